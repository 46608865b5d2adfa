#pragma once
// The infinite war's countdown (type 172, "InfiniteWarStartTimerWindow"), opened when the server accepts
// a start: the seconds left as two large figures cut from a 5 x 2 sheet of figures, then the start
// banner for 3 s, after which it closes itself without sound. It takes no mouse input and ignores Esc;
// the stage model's reset leaves it running. Main thread only.
//
// The seconds come from the server's milliseconds: the figures drawn are clamped to 0-99, and a negative
// or non-finite countdown shows 00.

#include "client/network/port/WindowTypes.h"
#include "client/shell/contents/ContentsBinding.h"
#include "client/shell/contents/IUIContentObserver.h"
#include "client/ui/cBaseWindow.h"
#include "client/windows/event/infinitewar/CInfiniteWarContents.h"

#include <memory>
#include <utility>

class cSprite;

class CInfiniteWarStartTimerWindow : public cBaseWindow, public IUIContentObserver<CInfiniteWarContents>
{
public:
    static constexpr int kWindowType = WT_INFINITE_WAR_START_TIMER;
    static constexpr const char* kWindowName = "InfiniteWarStartTimerWindow";
    static constexpr float kBannerSeconds = 3.0f;
    static constexpr int kFigureSize = 90;

    enum eSTATE : int { STATE_IDLE, STATE_COUNTING, STATE_BANNER };

    // The texture rectangle of a figure's cell: column d mod 5, row d div 5.
    struct sCELL
    {
        float fLeft, fTop, fRight, fBottom;
    };
    static sCELL FigureCell(int nFigure);
    // The tens and units figures shown for a countdown.
    static std::pair<int, int> CountdownFigures(float fSeconds);

    CInfiniteWarStartTimerWindow();
    ~CInfiniteWarStartTimerWindow() override;

    // --- cBaseWindow ---
    bool BindContents() override; // content 37, IWN_START_COUNTDOWN
    int GetWindowType() const override { return kWindowType; }
    void Destroy() override;
    void Create(int nValue) override; // built once
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override { return 0; }
    void Render() override;
    void ResetDevice() override;

    // --- IUIContentObserver ---
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;

    int GetState() const { return m_nState; }
    float GetRemain() const { return m_fRemain; }
    bool IsBannerShown() const;

private:
    ContentsBinding<CInfiniteWarContents> m_kContents;
    std::unique_ptr<cSprite> m_pNumbers;
    std::unique_ptr<cSprite> m_pBanner;
    float m_fRemain = 0.0f; // seconds; 0 idle
    int m_nState = STATE_IDLE;
};
