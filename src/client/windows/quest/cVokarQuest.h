#pragma once
// The notice that the player's handheld device has quest business (window type 15, "VokarQuest"): an
// animation appears in the middle of the screen with a sound, stands two seconds, flies to the lower
// right in 0.4 s and turns into a small animated button there. The button opens the NPC talk window with
// the device's event NPC. The player data's quest lists open it (and replay its appearance while it is
// shown) and close it when nothing is left to notify.
//
// Positions of the flight are screen pixels of the actual resolution.

#include "client/network/port/WindowTypes.h"
#include "client/ui/UITypes.h"
#include "client/ui/cBaseWindow.h"

class cButton;
class cSpriteAni;

class cVokarQuest : public cBaseWindow
{
public:
    static constexpr int kWindowType = WT_VOKAR_QUEST;
    static constexpr const char* kWindowName = "VokarQuest";
    static constexpr int kSize = 41;
    static constexpr float kStandSeconds = 2.0f;
    static constexpr float kFlightSeconds = 0.4f;

    enum ePHASE : int { PHASE_STAND = 0, PHASE_FLY = 1, PHASE_BUTTON = 2 };

    cVokarQuest() = default;
    ~cVokarQuest() override = default;

    // --- cBaseWindow's operations ---
    int GetWindowType() const override { return kWindowType; }
    void Create(int nValue) override;
    void Destroy() override;
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    void Render() override { RenderScript(); }
    void ResetDevice() override { ResetDeviceScript(); }

    // The appearance starts (again): the sound, the notice in the middle, the button hidden.
    void StartAppear();
    // The talk window opens with the device's event NPC; false when the talk, accept or complete window
    // is shown or the talk window did not open.
    bool OpenDeviceTalk();
    // A quest waiting at the device to be handed in is ready.
    static bool HasReadyDeviceQuest();

    // --- for the owner's tests ---
    int GetPhase() const { return m_nPhase; }
    CsPoint GetNoticePos() const { return m_ptNotice; }
    cButton* GetButton() const { return m_pButton; }

private:
    cButton* m_pButton = nullptr;        // the script's controls own these
    cSpriteAni* m_pNotice = nullptr;
    int m_nPhase = PHASE_STAND;
    float m_fTimer = 0.0f;
    CsPoint m_ptNotice;
};
