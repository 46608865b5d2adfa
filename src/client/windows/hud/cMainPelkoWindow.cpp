/*
 * Keeps a frame of sprites, texts and bars in step with a partner object it only borrows. Update
 * pulls the partner's gauges into the texts and bars and advances the blink, and Render then draws
 * the layers back to front by hand. The experience figures Update stores are also what
 * Update_ForMouse gives to the tooltip, so bar and tooltip agree. SetPelko may come before or
 * after Create, since the pointer is kept and its name is filled in again at the end of Create.
 */
#include "client/windows/hud/cMainPelkoWindow.h"

#include "client/table/CsPelkoMng_records.h"
#include "client/ui/CCursor.h"
#include "client/ui/cIcon.h"
#include "client/ui/cProgressBar.h"
#include "client/ui/cSprite.h"
#include "client/ui/cText.h"
#include "client/windows/OwnedControls.h"
#include "client/windows/common/HudFrameSupport.h"
#include "client/windows/common/cTooltip.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CPelko.h"
#include "client/world/IWorldHost.h"

#include <cwchar>

namespace {

// Hover areas relative to the window's corner, as left, top, right, bottom. The experience area is
// 212 - 55 = 157 wide like its bar, and its rows 52 to 62 enclose the bar's 56 to 61, which makes
// the thin bar easier to hit.
const CsRect kItemArea = {2, 78, 24, 100};
const CsRect kExpArea = {55, 52, 212, 62};
constexpr int kItemTooltipWidth = 210;

} // namespace

cMainPelkoWindow::~cMainPelkoWindow()
{
    Destroy();
}

// The partner is forgotten here but not in Destroy: a Destroy followed by Create shows the same
// partner again, while after a close SetPelko has to be called anew.
void cMainPelkoWindow::CloseInternal()
{
    cBaseWindow::CloseInternal();
    m_pPelko = nullptr;
}

// DeleteScript frees the texts, so their raw pointers are cleared with it. Update, Render and
// SetPelko take a null pointer as the sign that the controls do not exist.
void cMainPelkoWindow::Destroy()
{
    DeleteScript();
    m_pName = m_pLevel = m_pExpText = m_pCount = nullptr;
    m_pFrame.reset();
    m_pSpecialFrame.reset();
    m_pBadge.reset();
    m_pSpecialBadge.reset();
    m_pBlinkMask.reset();
    m_pHealthBar.reset();
    m_pDSBar.reset();
    m_pExpBar.reset();
}

void cMainPelkoWindow::Create(int nValue)
{
    (void)nValue;
    if (!BeginCreate())
        return;
    InitScript(nullptr, 22, 96, 214, 65, false);
    // These sprites are held by the window and not by the control list, so that Render can pick
    // the normal or special look and put the portrait between frame and badge.
    m_pFrame = MakeOwnedSprite(GetRoot(), 0, 0, 214, 65, "TargetWindow\\PelkoTarget.tga");
    m_pSpecialFrame = MakeOwnedSprite(GetRoot(), 0, 0, 214, 65, "TargetWindow\\PelkoTarget_X.tga");
    m_pBlinkMask = MakeOwnedSprite(GetRoot(), 0, 0, 214, 65, "TargetWindow\\PelkoTarget_Mask.tga");
    m_pBadge = MakeOwnedSprite(GetRoot(), -5, 42, 28, 27, "TargetWindow\\PelknMonsterlevel.tga");
    m_pSpecialBadge = MakeOwnedSprite(GetRoot(), -5, 42, 28, 27, "TargetWindow\\PelknMonsterlevel_X.tga");

    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(9, 0.98f, 0.98f, 0.98f);
    kInfo.uAlign = cText::ALIGN_CENTER;
    m_pName = AddText(&kInfo, 139, 7);
    m_pLevel = AddText(&kInfo, 9, 49);
    kInfo.InitDefaultFont(8, 0.98f, 0.98f, 0.98f);
    kInfo.uAlign = cText::ALIGN_RIGHT;
    // Right aligned at x 212, the right end of the experience bar (55 + 157).
    m_pExpText = AddText(&kInfo, 212, 64);
    kInfo.uAlign = cText::ALIGN_LEFT;
    m_pCount = AddText(&kInfo, 38, 78);

    m_pHealthBar = hud_frames::MakeBar(GetRoot(), 80, 28, 126, 8, "TargetWindow\\HpBar1.tga");
    m_pDSBar = hud_frames::MakeBar(GetRoot(), 80, 42, 126, 8, "TargetWindow\\DsBar1.tga");
    m_pExpBar = hud_frames::MakeBar(GetRoot(), 55, 56, 157, 5, "TargetWindow\\Expbar.tga");
    m_fBlinkAlpha = -1.0f;
    // A partner set before the texts existed has only its pointer stored, so its name is written
    // now.
    if (m_pPelko != nullptr)
        SetPelko(m_pPelko);
}

// Only the name changes at once; level, bars and experience follow with the next Update. A null
// partner or a null name gives an empty text.
void cMainPelkoWindow::SetPelko(CsC_AvObject* pPelko)
{
    m_pPelko = pPelko;
    if (m_pName != nullptr)
        m_pName->SetText(pPelko != nullptr && pPelko->GetName() != nullptr ? pPelko->GetName() : L"");
}

// False as well when there is no partner, when AsPelko yields null or when the partner has no
// table record.
bool cMainPelkoWindow::IsSpecial() const
{
    const CPelko* pPelko = AsPelko(m_pPelko);
    const CsPelkoMng::sINFO* pRecord = pPelko != nullptr ? pPelko->GetTableInfo() : nullptr;
    return pRecord != nullptr && pRecord->IsSpecialEvoType();
}

void cMainPelkoWindow::Update(float* pfElapsed)
{
    const float fElapsed = pfElapsed != nullptr ? *pfElapsed : 0.0f;
    // The level text stands for the whole set: Create makes the texts and bars together and
    // Destroy clears them together, so the others are used without a test.
    if (m_pLevel != nullptr) {
        const hud_frames::sGAUGES kGauges = hud_frames::GaugesOf(m_pPelko);
        wchar_t szText[64] = {};
        hud_frames::FormatLevel(szText, std::size(szText), kGauges.nLevel);
        m_pLevel->SetText(szText);
        hud_frames::SetBar(m_pHealthBar.get(), kGauges.nMaxHP, kGauges.nHP);
        hud_frames::SetBar(m_pDSBar.get(), kGauges.nMaxDS, kGauges.nDS);
        m_nExp = kGauges.nExp;
        m_nNeededExp = hud_frames::NeededPartnerExp(kGauges.nLevel);
        hud_frames::SetExpBar(m_pExpBar.get(), m_nExp, m_nNeededExp);
        hud_frames::FormatExpPercent(szText, std::size(szText), m_nExp, m_nNeededExp);
        m_pExpText->SetText(szText);
    }

    // The mask fades out and back in, once a second, while the partner is dead.
    if (!m_bBlink) {
        // -1 keeps Render from drawing the mask and makes the next blink start again at full
        // strength.
        m_fBlinkAlpha = -1.0f;
        return;
    }
    // The first step only sets the mask to full; the elapsed time counts from the next Update on.
    if (m_fBlinkAlpha < 0.0f) {
        m_fBlinkAlpha = 1.0f;
        m_bBlinkFalling = true;
        return;
    }
    if (m_bBlinkFalling) {
        // At 2.0 per second each direction takes half a second. A step past the end is clamped and
        // its rest dropped: 0.1 with a 0.1 s frame would give -0.1, becomes 0, and the next frame
        // rises to 0.2.
        m_fBlinkAlpha -= 2.0f * fElapsed;
        if (m_fBlinkAlpha <= 0.0f) {
            m_fBlinkAlpha = 0.0f;
            m_bBlinkFalling = false;
        }
    } else {
        m_fBlinkAlpha += 2.0f * fElapsed;
        if (m_fBlinkAlpha >= 1.0f) {
            m_fBlinkAlpha = 1.0f;
            m_bBlinkFalling = true;
        }
    }
}

int cMainPelkoWindow::Update_ForMouse()
{
    const int nResult = cBaseWindow::Update_ForMouse();
    if (nResult == 0 || g_pCursor == nullptr)
        return nResult;
    // The areas are tested in window coordinates, but the tooltips are placed in screen
    // coordinates, hence the root added below.
    const CsPoint kLocal = MousePosToWindowPos(g_pCursor->GetPos().x, g_pCursor->GetPos().y);
    const CsPoint kRoot = GetRootClient();
    if (kItemArea.PtInRect(kLocal.x, kLocal.y) && hud_frames::BattleTagSlot() >= 0) {
        if (cTooltip* pTooltip = hud_frames::MainTooltip())
            pTooltip->SetTooltip(kRoot.x + kItemArea.left, kRoot.y + kItemArea.top, kItemArea.right - kItemArea.left,
                                 kItemArea.bottom - kItemArea.top, kItemTooltipWidth, cTooltip::KIND_BATTLE_TAG, 0, 0);
    } else if (kExpArea.PtInRect(kLocal.x, kLocal.y)) {
        hud_frames::ShowExpTooltip(kRoot.x + kExpArea.left, kRoot.y + kExpArea.top, kExpArea.right - kExpArea.left,
                                   kExpArea.bottom - kExpArea.top, m_nExp, m_nNeededExp);
    }
    return nResult;
}

// False leaves the release unhandled: window hidden, position outside it, or no partner to target.
bool cMainPelkoWindow::OnLButtonUp(CsPoint kPos)
{
    if (!IsShowWindow() || !IsInWindow(kPos) || m_pPelko == nullptr)
        return false;
    GetWorldHost().SetTarget(m_pPelko, true);
    return true;
}

void cMainPelkoWindow::Render()
{
    if (m_pFrame == nullptr)
        return;
    const CsPoint kRoot = GetRootClient();
    const bool bSpecial = IsSpecial();
    // Drawing order matters: the mask lies over the frame but under the portrait, and the badge
    // comes last because it overlaps the portrait's lower left corner (badge x -5 to 23, y 42 to
    // 69; portrait 4 to 61 both ways).
    if (m_pPelko != nullptr) {
        (bSpecial ? m_pSpecialFrame.get() : m_pFrame.get())->Render();
        if (m_bBlink && m_fBlinkAlpha >= 0.0f) {
            m_pBlinkMask->SetColorA(1.0f, 1.0f, 1.0f, m_fBlinkAlpha);
            m_pBlinkMask->Render();
        }
        hud_frames::RenderPortrait(m_pPelko, kRoot.x + 4, kRoot.y + 4, 57, 57);
        (bSpecial ? m_pSpecialBadge.get() : m_pBadge.get())->Render();
    }
    const int32_t nSlot = hud_frames::BattleTagSlot();
    if (m_pCount != nullptr) {
        // Stays empty when no battle tag slot is found, which wipes the count shown before.
        wchar_t szCount[32] = {};
        if (nSlot >= 0)
            std::swprintf(szCount, std::size(szCount), L"x%u", hud_frames::BattleTagCount());
        m_pCount->SetText(szCount);
    }
    RenderScript();
    m_pHealthBar->Render();
    m_pDSBar->Render();
    m_pExpBar->Render();
    if (nSlot >= 0 && g_pIcon != nullptr && g_pDataMng != nullptr)
        g_pIcon->RenderItemSize(g_pDataMng->GetInven().GetSlot(nSlot), kRoot.x + 2, kRoot.y + 73, 22, 22, false);
}

void cMainPelkoWindow::ResetDevice()
{
    ResetDeviceScript();
    if (m_pFrame == nullptr)
        return;
    // The base's script reset does not reach the sprites and bars the window holds itself. They
    // are made together, so the frame test above covers them all.
    for (cSprite* pSprite :
         {m_pFrame.get(), m_pSpecialFrame.get(), m_pBadge.get(), m_pSpecialBadge.get(), m_pBlinkMask.get()})
        pSprite->ResetDevice();
    for (cProgressBar* pBar : {m_pHealthBar.get(), m_pDSBar.get(), m_pExpBar.get()})
        pBar->ResetDevice();
}
