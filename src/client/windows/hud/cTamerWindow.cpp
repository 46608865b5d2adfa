/*
 * Shows the tamer's gauges in a fixed frame. Update reads them once per call, feeds the bars and
 * texts and keeps the health and experience numbers, which Render and the tooltip then use without
 * asking the tamer again. Create builds all the controls together, so the methods test a single
 * pointer to learn whether the window is built. The tamer is only borrowed: closing forgets it,
 * while Destroy keeps it for the next Create.
 */
#include "client/windows/hud/cTamerWindow.h"

#include "client/ui/IUiHost.h"
#include "client/ui/CCursor.h"
#include "client/ui/cProgressBar.h"
#include "client/ui/cSprite.h"
#include "client/ui/cText.h"
#include "client/windows/common/HudFrameSupport.h"
#include "client/windows/common/cPopUpWindow.h"
#include "client/windows/common/cTooltip.h"
#include "client/world/IWorldHost.h"
#include "client/object/CsC_AvObject.h"

#include <cstdint>
#include <cwchar>

namespace {

constexpr int kBarX = 101;
constexpr int kHealthY = 49;
constexpr int kBarWidth = 126;
constexpr int kBarHeight = 8;
// Window coordinates of the experience tooltip: as wide as the bar (87 to 233) but 10 pixels high
// instead of 5, which makes it easier to hit.
const CsRect kExpArea = {87, 75, 233, 85};
constexpr int kMenuWidth = 130;

} // namespace

cTamerWindow::~cTamerWindow()
{
    Destroy();
}

void cTamerWindow::CloseInternal()
{
    cBaseWindow::CloseInternal();
    m_pTamer = nullptr;
}

void cTamerWindow::Destroy()
{
    DeleteScript();
    // These point into the text list that DeleteScript empties; Update and SetTamer take null as
    // "not built".
    m_pName = m_pLevel = m_pExpText = nullptr;
    m_pFrame.reset();
    for (std::unique_ptr<cProgressBar>& pBar : m_apHealth)
        pBar.reset();
    m_pDSBar.reset();
    m_pExpBar.reset();
    m_pLeaderMark.reset();
}

void cTamerWindow::Create(int nValue)
{
    (void)nValue;
    if (!BeginCreate())
        return;
    // The root gets no picture of its own. The frame is a separate sprite so that Render can put
    // the portrait between it and the script's level badge and texts.
    InitScript(nullptr, 0, 0, 236, 96, false);
    m_pFrame = std::make_unique<cSprite>();
    m_pFrame->Init(GetRoot(), 0, 0, 236, 96, "TargetWindow\\TamerTarget.tga", false, 1.0f, 1.0f, 1.0f);
    AddSprite(0, 69, 35, 35, "TargetWindow\\TamerLevel.tga");

    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(11, 0.98f, 0.98f, 0.98f);
    kInfo.uAlign = cText::ALIGN_CENTER;
    m_pName = AddText(&kInfo, 162, 20);
    m_pLevel = AddText(&kInfo, 18, 78);
    kInfo.InitDefaultFont(8, 0.98f, 0.98f, 0.98f);
    kInfo.uAlign = cText::ALIGN_RIGHT;
    m_pExpText = AddText(&kInfo, 235, 85);

    const char* const kHealthFiles[HP_BAR_COUNT] = {"TargetWindow\\Hp3Bar1.tga", "TargetWindow\\HpBar1.tga",
                                                     "TargetWindow\\Hp2Bar1.tga"};
    // The three bars share one rectangle; GetHealthDrawOrder picks the two that are drawn.
    for (int i = 0; i < HP_BAR_COUNT; ++i)
        m_apHealth[static_cast<size_t>(i)] = hud_frames::MakeBar(GetRoot(), kBarX, kHealthY, kBarWidth, kBarHeight, kHealthFiles[i]);
    m_pDSBar = hud_frames::MakeBar(GetRoot(), kBarX, 64, kBarWidth, kBarHeight, "TargetWindow\\DsBar1.tga");
    m_pExpBar = hud_frames::MakeBar(GetRoot(), 87, 79, 146, 5, "TargetWindow\\Expbar.tga");
    m_pLeaderMark = std::make_unique<cSprite>();
    m_pLeaderMark->Init(GetRoot(), 4, 5, 22, 25, "Party\\Host.tga", false, 1.0f, 1.0f, 1.0f);
    m_bLeaderMark = false;
    // A tamer set before the window was built has no name text yet, so it is applied again here.
    if (m_pTamer != nullptr)
        SetTamer(m_pTamer);
}

// The name is written here and not in Update, so a changed name shows only after another call.
void cTamerWindow::SetTamer(CsC_AvObject* pTamer)
{
    m_pTamer = pTamer;
    if (m_pName != nullptr)
        m_pName->SetText(pTamer != nullptr && pTamer->GetName() != nullptr ? pTamer->GetName() : L"");
}

void cTamerWindow::SetPartyLeaderMark(bool bShow)
{
    m_bLeaderMark = bShow;
}

void cTamerWindow::Update(float* pfElapsed)
{
    (void)pfElapsed;
    if (m_pLevel == nullptr)
        return;
    const hud_frames::sGAUGES kGauges = hud_frames::GaugesOf(m_pTamer);
    wchar_t szText[64] = {};
    hud_frames::FormatLevel(szText, std::size(szText), kGauges.nLevel);
    m_pLevel->SetText(szText);
    // Both current-health bars get the same values; they differ in picture, and the draw order
    // decides which one is seen.
    hud_frames::SetBar(m_apHealth[HP_CURRENT_OVER].get(), kGauges.nMaxHP, kGauges.nHP);
    hud_frames::SetBar(m_apHealth[HP_CURRENT].get(), kGauges.nMaxHP, kGauges.nHP);
    hud_frames::SetBar(m_apHealth[HP_TRAIL].get(), kGauges.nMaxHP, kGauges.nTrailingHP);
    m_nCurrentHP = kGauges.nHP;
    m_nTrailingHP = kGauges.nTrailingHP;
    hud_frames::SetBar(m_pDSBar.get(), kGauges.nMaxDS, kGauges.nDS);
    m_nExp = kGauges.nExp;
    m_nNeededExp = hud_frames::NeededTamerExp(kGauges.nLevel);
    hud_frames::SetExpBar(m_pExpBar.get(), m_nExp, m_nNeededExp);
    hud_frames::FormatExpPercent(szText, std::size(szText), m_nExp, m_nNeededExp);
    m_pExpText->SetText(szText);
}

std::array<cProgressBar*, 2> cTamerWindow::GetHealthDrawOrder() const
{
    // With health 80 and trail 100, the trail is drawn first and the current bar over it, leaving
    // the lost 20 visible. With health 80 and trail 50, the current bar comes first and the trail
    // covers its lower part. Equal values take the second way.
    if (m_nTrailingHP < m_nCurrentHP)
        return {m_apHealth[HP_CURRENT].get(), m_apHealth[HP_TRAIL].get()};
    return {m_apHealth[HP_TRAIL].get(), m_apHealth[HP_CURRENT_OVER].get()};
}

int cTamerWindow::Update_ForMouse()
{
    const int nResult = cBaseWindow::Update_ForMouse();
    if (nResult == 0 || g_pCursor == nullptr)
        return nResult;
    // The area is in window coordinates, so the cursor is converted for the test and the root
    // position is added back for the tooltip.
    const CsPoint kLocal = MousePosToWindowPos(g_pCursor->GetPos().x, g_pCursor->GetPos().y);
    if (kExpArea.PtInRect(kLocal.x, kLocal.y)) {
        const CsPoint kRoot = GetRootClient();
        hud_frames::ShowExpTooltip(kRoot.x + kExpArea.left, kRoot.y + kExpArea.top, kExpArea.right - kExpArea.left,
                                   kExpArea.bottom - kExpArea.top, m_nExp, m_nNeededExp);
    }
    return nResult;
}

bool cTamerWindow::OnLButtonUp(CsPoint kPos)
{
    if (!IsShowWindow() || !IsInWindow(kPos) || hud_frames::IsRefusingPlayMode() || m_pTamer == nullptr)
        return false;
    GetWorldHost().SetTarget(m_pTamer, true);
    return true;
}

bool cTamerWindow::GetPartyState(bool& bLeader) const
{
    // The party query adapter comes with the party windows; without it no party is known.
    bLeader = false;
    return false;
}

bool cTamerWindow::OnRButtonUp(CsPoint kPos)
{
    if (!IsShowWindow() || !IsInWindow(kPos) || hud_frames::IsRefusingPlayMode())
        return false;
    bool bLeader = false;
    if (!GetPartyState(bLeader))
        return false;
    hud_frames::OpenPopup(kPos.x + 15, kPos.y, kMenuWidth, 0, cPopUpWindow::KIND_PARTY, bLeader ? 2 : 0);
    return true;
}

// Draws from back to front: frame, portrait, level badge and texts, then the bars with the health
// numbers, and the leader mark last.
void cTamerWindow::Render()
{
    if (m_pFrame == nullptr)
        return;
    m_pFrame->Render();
    const CsPoint kRoot = GetRootClient();
    hud_frames::RenderPortrait(m_pTamer, kRoot.x + 6, kRoot.y + 6, 84, 84);
    RenderScript();
    for (cProgressBar* pBar : GetHealthDrawOrder())
        pBar->Render();
    // NO_VALUE means there is no health to show, so the numbers are left out. The maximum is not
    // kept as a member and is read back from the bar's range.
    if (m_nCurrentHP != cProgressBar::NO_VALUE) {
        wchar_t szText[64] = {};
        std::swprintf(szText, std::size(szText), L"%d / %d", m_nCurrentHP, m_apHealth[HP_CURRENT]->m_nRangeMax);
        UI::GetUiHost().DrawTextShadow(kRoot.x + 164, kRoot.y + 48, 0xFFFFFFFFu, szText, UI::TEXT_CENTER);
    }
    m_pDSBar->Render();
    m_pExpBar->Render();
    if (m_bLeaderMark)
        m_pLeaderMark->Render();
}

void cTamerWindow::ResetDevice()
{
    ResetDeviceScript();
    // The frame stands for all the controls made in Create, so the bars and the mark are used
    // below without tests of their own.
    if (m_pFrame == nullptr)
        return;
    m_pFrame->ResetDevice();
    for (const std::unique_ptr<cProgressBar>& pBar : m_apHealth)
        pBar->ResetDevice();
    m_pDSBar->ResetDevice();
    m_pExpBar->ResetDevice();
    m_pLeaderMark->ResetDevice();
}
