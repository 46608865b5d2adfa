#pragma once
// The in-game controller: the hub through which the in-game flows drive the world once a frame. It
// shows the periodic shout-etiquette notice (two lines, 5 s apart, every 83 minutes), saves the settings
// every fifteen minutes after the last map change, and runs the world's update in the scene mode of the
// shell (g_nSceneMode). One instance (g_pInGameMng). Main thread only.
//
// Every period is measured as the unsigned 32-bit difference of two ticks of the client clock, so the
// timers survive the tick counter's wrap.

#include <cstdint>

class CInGameMng
{
public:
    static constexpr uint32_t kNoticePeriod = 4980000;   // ms, 83 minutes
    static constexpr uint32_t kNoticeSecondDelay = 5000; // ms
    static constexpr uint32_t kSavePeriod = 900000;      // ms, 15 minutes
    static constexpr int kNoticeMessageCode = 12000;

    CInGameMng(); // both timers start now, scene mode 0

    // The scene the world frame drives; the data trade centre (4) counts as the normal world.
    static int32_t GetSceneMode();
    static void SetSceneMode(int32_t nMode);

    // Leaves the current map: the world marks' per-map state goes and the save timer restarts.
    void ClearMap();
    // One frame: the notice lines, the periodic save, then the world of the scene mode.
    void Update(float fFrameTime, int nUIResult);

private:
    void UpdateNotice(uint32_t nNow);
    void UpdateSave(uint32_t nNow);

    uint32_t m_nNoticeLast;
    uint32_t m_nSecondLineStart = 0;
    bool m_bSecondLinePending = false;
    uint32_t m_nSaveLast;
};

extern CInGameMng* g_pInGameMng;
