#pragma once
// The event sprite pop-ups (window type 84, "BGSprite"): one window class whose open value chooses a
// small event pop-up built from sprites. The openers use the mode as sub id and open value, so several
// modes stand at once:
//   0 the drop-rate banner;            1 the capsule opening (closes itself after 2.5 s);
//   2 the attendance-check banner;     3 the internet-cafe banner (its close button closes it);
//   5 the three-second countdown;      6 the timed item's clock;
//   7 the received items falling in turn (closes after the last); 9 the quiz button.
// No mode is movable; the window closes without sound whatever is asked and has no Esc handling.
// Time: the one-shot timer counts on the client's millisecond clock (GetClientTick), the capsule's
// background on the shell's random source. Files: cBGSprite.cpp (building, setters, life),
// cBGSprite_update.cpp (per frame and mouse), cBGSprite_render.cpp. Main thread only.

#include "client/network/port/WindowTypes.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cButton.h"
#include "client/ui/cSprite.h"
#include "client/ui/cSpriteAni.h"
#include "client/ui/cStringList.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class cBGSprite : public cBaseWindow
{
public:
    static constexpr int kWindowType = WT_BG_SPRITE;
    enum eMODE : int {
        MODE_DROP_RATE = 0, MODE_CAPSULE = 1, MODE_ATTENDANCE = 2, MODE_PC_ROOM = 3, MODE_COUNTDOWN = 5,
        MODE_TIMED_ITEM = 6, MODE_ITEMS = 7, MODE_QUIZ = 9,
    };
    // Mode 9's state.
    enum eQUIZ_STATE : int { QUIZ_NONE = 0, QUIZ_ANNOUNCED = 2, QUIZ_OPENED = 3 };
    static constexpr uint32_t kCapsuleMilliseconds = 2500;
    static constexpr int kNumeralCount = 5;
    static constexpr int kAttendanceX = 809;
    static constexpr int kAttendanceY = 641;
    static constexpr int kAttendanceRaisedY = 600;  // while the daily event gauge (window 159) is shown

    cBGSprite() = default;
    ~cBGSprite() override;

    // --- cBaseWindow ---
    int GetWindowType() const override { return kWindowType; }
    void Create(int nValue) override;
    void Destroy() override;
    bool Close(bool bSound = true) override;  // always without sound
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;

    // The window manager's pop-up of the sub id (the mode its openers use), or null.
    static cBGSprite* Find(int nSubID);

    // --- the openers' setters ---
    void SetItemID(uint32_t nItemID) { m_nItemID = nItemID; }
    void SetState(int nState) { m_nState = nState; }
    void SetValue(float fValue) { m_fValue = fValue; }
    void AddIconID(uint32_t nItemID) { m_kIcons.push_back(nItemID); }
    // Arms the one-shot timer: once the length has passed the window finishes and closes.
    void StartTimer(uint32_t nMilliseconds);

    // --- state ---
    int GetMode() const { return m_nMode; }
    uint32_t GetItemID() const { return m_nItemID; }
    int GetState() const { return m_nState; }
    float GetValue() const { return m_fValue; }
    bool IsTimerArmed() const { return m_bTimer; }
    bool IsMoved() const { return m_bMoved; }
    const std::vector<uint32_t>& GetIcons() const { return m_kIcons; }
    float GetIconAlpha() const { return m_fIconAlpha; }
    float GetIconX() const { return m_fIconX; }
    float GetIconY() const { return m_fIconY; }
    int GetBackground() const { return m_nBackground; }  // mode 1: 1 to 3
    float GetCapsuleAlpha() const { return m_fCapsuleAlpha; }
    float GetBackgroundAlpha() const { return m_fBackgroundAlpha; }
    int GetCapsuleCell() const { return m_nCapsuleCell; }  // set by Render
    const cStringList& GetLines() const { return m_kLines; }
    cSprite* GetNumeral(int n) const { return n >= 0 && n < kNumeralCount ? m_apNumeral[n].get() : nullptr; }
    cSprite* GetCellImage() const { return m_pCellImage.get(); }
    cSpriteAni* GetStar() const { return m_pStar.get(); }
    cButton* GetEnabledButton() const { return m_pEnabledButton.get(); }
    cButton* GetDisabledButton() const { return m_pDisabledButton.get(); }
    cButton* GetTabletButton() const { return m_pTabletButton.get(); }
    cButton* GetCloseButton() const { return m_pCloseButton.get(); }
    // The attendance tooltip's text: the event period as "year + 1900, month + 1, day".
    static std::wstring AttendancePeriodText();
    // Mode 2's second line for the player data's attendance state at the server time.
    static std::wstring AttendanceLine(bool bAvailable, int64_t nAttendanceTime, int64_t nServerTime);
    // A numeral cell's texture rectangle: mode 5's cell d + 1 and mode 6's cell v of a 5 x 2 grid.
    struct sUV { float l, t, r, b; };
    static sUV NumeralUV(int nCell, int nRowOf);

private:
    void BuildMode();
    void BuildCapsule();
    void BuildAttendance();
    void BuildTimedItem();
    void BuildItems();
    void RefreshAttendanceLines();
    void StartNextIcon();
    // The end of the one-shot timer (and of the falling icons): mode 1's finish, then closing.
    void Finish();

    void UpdateCapsule(float fElapsed);
    void UpdateAttendance();
    void UpdateTimedItem();
    void UpdateItems(float fElapsed);
    void UpdateQuiz();
    int MouseAttendance(int nResult);
    void MouseQuiz();

    void RenderCountdown();
    void RenderTimedItem(CsPoint kAt);
    void RenderItems(CsPoint kAt);

    int m_nMode = MODE_DROP_RATE;
    bool m_bTimer = false;
    uint32_t m_nTimerStart = 0;
    uint32_t m_nTimerLength = 0;
    uint32_t m_nItemID = 0;      // mode 1: the capsule item; mode 7: the index of the icon falling
    int m_nState = QUIZ_NONE;
    float m_fValue = 0.0f;       // mode 1 elapsed, modes 5 and 6 seconds left, mode 7 end height
    bool m_bMoved = false;       // mode 2: placed higher; mode 7: the star is due for the icon falling
    float m_fIconAlpha = 0.0f;
    float m_fIconX = 0.0f;
    float m_fIconY = 0.0f;
    std::vector<uint32_t> m_kIcons;
    int m_nBackground = 0;
    float m_fBackgroundAlpha = 1.0f;
    float m_fCapsuleAlpha = 0.0f;
    int m_nCapsuleCell = 0;
    std::unique_ptr<cSpriteAni> m_pStar;
    cStringList m_kLines;
    std::array<std::unique_ptr<cSprite>, kNumeralCount> m_apNumeral;
    std::unique_ptr<cSprite> m_pCellImage;
    std::unique_ptr<cButton> m_pEnabledButton;
    std::unique_ptr<cButton> m_pDisabledButton;
    std::unique_ptr<cButton> m_pTabletButton;
    std::unique_ptr<cButton> m_pCloseButton;
};
