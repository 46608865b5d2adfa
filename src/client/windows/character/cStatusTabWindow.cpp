/*
 * Gives the tabbed status windows their shared base: reading and switching the tab through the
 * derived class's radio, drawing slot masks, converting between window and screen coordinates, and
 * storing controls made outside the script. The New methods put a control into one of two owning
 * vectors and hand back a raw pointer, which stays good until DeleteOwnedControls.
 * ShowStatusWindowTab works from outside: it looks up the shown window and switches its tab.
 */
#include "client/windows/character/cStatusTabWindow.h"

#include "client/ui/CCursor.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cIcon.h"
#include "client/ui/cRadioButton.h"
#include "client/ui/cSprite.h"
#include "client/ui/cText.h"
#include "client/ui/sSLOT_RECT.h"
#include "client/windows/OwnedControls.h"
#include "client/windows/character/SlotMouseState.h"

int cStatusTabWindow::GetTab() const
{
    const cRadioButton* pRadio = GetTabRadio();
    return pRadio != nullptr ? pRadio->GetCheckIndex() : -1;
}

void cStatusTabWindow::SelectTab(int nTab)
{
    if (cRadioButton* pRadio = GetTabRadio())
        pRadio->SetCheckIndex(nTab, true);
}

void cStatusTabWindow::RenderSlotState(sSLOT_RECT& kSlot, CsPoint kAt)
{
    if (g_pIcon != nullptr && kSlot.nState != SlotMouseState::NONE)
        g_pIcon->RenderMask(kSlot.nState, kAt.x, kAt.y, kSlotSize, kSlotSize);
    // Cleared even when nothing could be drawn, so mouse handling has to set the hover again for
    // the next frame. Pressed and FIXED states are left for others to end.
    if (kSlot.nState == SlotMouseState::HOVER)
        kSlot.nState = SlotMouseState::NONE;
}

cSprite* cStatusTabWindow::NewSprite(int x, int y, int nWidth, int nHeight, const char* pcTexture)
{
    return AdoptControl(MakeOwnedSprite(GetRoot(), x, y, nWidth, nHeight, pcTexture));
}

cText* cStatusTabWindow::NewText(int x, int y, const wchar_t* pText, int nPointSize, uint32_t uAlign)
{
    constexpr float kGrey = 0.98f;
    m_kOwnedTexts.push_back(MakeOwnedText(GetRoot(), x, y, pText, nPointSize, kGrey, kGrey, kGrey, uAlign));
    // Growth of the vector moves the unique_ptrs, not the texts, so pointers handed out earlier
    // stay valid.
    return m_kOwnedTexts.back().get();
}

cButton* cStatusTabWindow::NewButton(int x, int y, int nWidth, int nHeight, const char* pcTexture, int nCellX,
                                     int nCellY)
{
    cButton* pButton = AdoptControl(std::make_unique<cButton>());
    pButton->Init(GetRoot(), x, y, nWidth, nHeight, pcTexture, false);
    pButton->SetTexToken(nCellX, nCellY);
    return pButton;
}

void cStatusTabWindow::DeleteOwnedControls()
{
    m_kOwnedControls.clear();
    m_kOwnedTexts.clear();
}

void cStatusTabWindow::ResetOwnedControls()
{
    for (const std::unique_ptr<cWindow>& pControl : m_kOwnedControls)
        pControl->ResetDevice();
    for (const std::unique_ptr<cText>& pText : m_kOwnedTexts)
        pText->ResetDevice();
}

CsPoint cStatusTabWindow::WindowPoint() const
{
    const CsPoint kCursor = g_pCursor != nullptr ? g_pCursor->GetPos() : CsPoint{};
    const CsPoint kRoot = GetRootClient();
    return {kCursor.x - kRoot.x, kCursor.y - kRoot.y};
}

CsPoint cStatusTabWindow::ScreenOf(const CsRect& kRect) const
{
    const CsPoint kRoot = GetRootClient();
    return {kRoot.x + kRect.left, kRoot.y + kRect.top};
}

bool ShowStatusWindowTab(int nType, int nTab)
{
    if ((nType != WT_TAMER_STATUS && nType != WT_PARTNER_STATUS) ||
        g_pGameIF == nullptr)
        return false;
    auto* pWindow = cGameInterface::GetShownWindowSafe<cStatusTabWindow>(nType, 0);
    // The radio is tested apart from the tab: without it GetTab gives -1, which would pass as a
    // different tab and play the sound with nothing selected.
    if (pWindow == nullptr || pWindow->GetTabRadio() == nullptr || pWindow->GetTab() == nTab)
        return false;
    pWindow->SelectTab(nTab);
    PlayInterfaceSound(cStatusTabWindow::kTabSound);
    return true;
}
