/*
 * Shows a countdown and then a banner, driven by one state and one timer that both phases share.
 * Notify loads the timer and starts counting, Update drains it by the elapsed time and moves from
 * counting to banner to idle, and Render draws whatever the state calls for. The sprites belong to
 * this window and exist from Create until Destroy, so the code that uses them checks for null.
 */
#include "client/windows/event/infinitewar/CInfiniteWarStartTimerWindow.h"

#include "client/shell/ShellGlobals.h"
#include "client/shell/event/ContentsStream.h"
#include "client/ui/cSprite.h"
#include "client/windows/OwnedControls.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kColumns = 5;
constexpr int kLargestShown = 99;

} // namespace

// Expects a figure from 0 to 9. Figure 7 is column 2 of the lower row, which gives left 0.4, top
// 0.5, right 0.6 and bottom 1.0.
CInfiniteWarStartTimerWindow::sCELL CInfiniteWarStartTimerWindow::FigureCell(int nFigure)
{
    const int nColumn = nFigure % kColumns;
    const float fTop = nFigure < kColumns ? 0.0f : 0.5f;
    return {static_cast<float>(nColumn) / kColumns, fTop, static_cast<float>(nColumn + 1) / kColumns, fTop + 0.5f};
}

// Fractions are cut off: 12.7 gives 1 and 2, and 250 gives 9 and 9. The clamp comes before the
// conversion because turning a float too large for int into one is undefined.
std::pair<int, int> CInfiniteWarStartTimerWindow::CountdownFigures(float fSeconds)
{
    int nSeconds = 0;
    if (std::isfinite(fSeconds) && fSeconds > 0.0f)
        nSeconds = static_cast<int>(std::min(fSeconds, static_cast<float>(kLargestShown)));
    return {nSeconds / 10, nSeconds % 10};
}

CInfiniteWarStartTimerWindow::CInfiniteWarStartTimerWindow()
    : m_kContents(this, {CInfiniteWarContents::IWN_START_COUNTDOWN})
{
    SetWindowName(kWindowName);
}

CInfiniteWarStartTimerWindow::~CInfiniteWarStartTimerWindow()
{
    Destroy();
}

bool CInfiniteWarStartTimerWindow::BindContents()
{
    return m_kContents.Bind() != nullptr;
}

void CInfiniteWarStartTimerWindow::Destroy()
{
    m_pNumbers.reset();
    m_pBanner.reset();
    DeleteScript();
}

void CInfiniteWarStartTimerWindow::Create(int)
{
    if (!BeginCreate())
        return;
    InitScript(nullptr, g_nScreenWidth / 2, g_nScreenHeight / 4, 0, 0, false);
    m_pNumbers = MakeOwnedSprite(nullptr, 0, 0, 83, 102, "CommonUI\\Image_Num_Count.tga");
    // The offset of 251 is half the banner's width of 502, which centres it.
    m_pBanner = MakeOwnedSprite(nullptr, g_nScreenWidth / 2 - 251, g_nScreenHeight / 7, 502, 97,
                                "InfiniteMatch\\Infinite_Match_Start.tga");
    m_pBanner->SetVisible(false);
}

bool CInfiniteWarStartTimerWindow::IsBannerShown() const
{
    return m_pBanner != nullptr && m_pBanner->IsVisible();
}

// A new countdown restarts the counting state whatever the window was doing.
void CInfiniteWarStartTimerWindow::Notify(const int& nNotifyID, ContentsStream& kStream)
{
    if (nNotifyID != CInfiniteWarContents::IWN_START_COUNTDOWN)
        return;
    kStream.ReadFloat(m_fRemain);
    m_nState = STATE_COUNTING;
}

void CInfiniteWarStartTimerWindow::Update(float* pfElapsed)
{
    // Exactly 0 means idle. The test can be exact because Update stores 0 itself when time runs
    // out; a negative countdown gets past it and goes straight to the banner.
    if (m_fRemain == 0.0f)
        return;
    m_fRemain -= pfElapsed != nullptr ? *pfElapsed : 0.0f;
    if (m_fRemain > 0.0f)
        return;
    // Drops the overshoot, so a long frame does not shorten the banner, which gets its full time
    // below.
    m_fRemain = 0.0f;
    if (m_nState == STATE_COUNTING) {
        m_nState = STATE_BANNER;
        if (m_pBanner != nullptr)
            m_pBanner->SetVisible(true);
        m_fRemain = kBannerSeconds;
    } else if (m_nState == STATE_BANNER) {
        if (m_pBanner != nullptr)
            m_pBanner->SetVisible(false);
        m_nState = STATE_IDLE;
        // Comes last, when the state and timer are already back to idle.
        CloseNoSound();
    }
}

void CInfiniteWarStartTimerWindow::Render()
{
    RenderScript();
    if (m_nState == STATE_BANNER && m_pBanner != nullptr) {
        m_pBanner->Render();
        return;
    }
    if (m_nState != STATE_COUNTING || m_pNumbers == nullptr)
        return;
    // The figures are 90 wide and start 92 left and 2 right of the centre, so they span -92 to -2
    // and 2 to 92, with a gap of 4 in the middle.
    const auto [nTens, nUnits] = CountdownFigures(m_fRemain);
    const int y = g_nScreenHeight / 4 - 45;
    const int aX[] = {g_nScreenWidth / 2 - 92, g_nScreenWidth / 2 + 2};
    const int aFigure[] = {nTens, nUnits};
    for (int i = 0; i < 2; ++i) {
        const sCELL kCell = FigureCell(aFigure[i]);
        m_pNumbers->RenderUV(aX[i], y, kFigureSize, kFigureSize, kCell.fLeft, kCell.fTop, kCell.fRight,
                             kCell.fBottom);
    }
}

void CInfiniteWarStartTimerWindow::ResetDevice()
{
    ResetDeviceScript();
    if (m_pNumbers != nullptr)
        m_pNumbers->ResetDevice();
    if (m_pBanner != nullptr)
        m_pBanner->ResetDevice();
}
