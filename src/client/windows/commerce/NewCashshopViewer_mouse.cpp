// The cash shop window's mouse passes: the enabled one (its own controls, then the panels, then the search
// box) and the one the window manager runs while the purchase dialog is up.
#include "client/windows/commerce/NewCashshopViewer.h"

#include "client/ui/CCursor.h"
#include "client/ui/cButton.h"
#include "client/ui/cEditBox.h"
#include "client/ui/cGameInput.h"
#include "client/ui/cRadioButton.h"
#include "client/windows/commerce/ItemViewer.h"
#include "client/windows/commerce/NewCashshopSeliingItemViewer.h"
#include "client/windows/commerce/NewCashshopWebViewer.h"

namespace {

constexpr int kNothing = -1;  // a tab group's answer without the mouse
constexpr int kClicked = 4;   // a button's completed click

int TabMouse(cRadioButton* pTabs)
{
    return pTabs != nullptr ? pTabs->Update_ForMouse() : kNothing;
}

bool Clicked(cButton* pButton)
{
    return pButton != nullptr && pButton->Update_ForMouse() == kClicked;
}

} // namespace

int NewCashshopViewer::Update_ForMouse()
{
    const int nResult = cBaseWindow::Update_ForMouse();
    // The window covers the screen: the mouse is its own even where it draws nothing.
    if (nResult == 0)
        return 1;
    if (ControlsTakeMouse())
        return nResult; // the close button may have closed the window: nothing of it is touched again
    if (PanelsTakeMouse())
        return 1;
    if (Clicked(m_pSearchClear)) {
        OnSearchClear();
        return 1;
    }
    SearchBoxMouse();
    return 1;
}

bool NewCashshopViewer::ControlsTakeMouse()
{
    for (cRadioButton* pTabs : {m_pMainTabs, m_pSubTabs, m_pCartTab}) {
        if (TabMouse(pTabs) != kNothing)
            return true;
    }
    if (m_pClose != nullptr) {
        const int nState = m_pClose->Update_ForMouse();
        if (nState != 0) {
            if (nState == kClicked && m_kModel != nullptr)
                m_kModel->CloseShop();
            return true;
        }
    }
    if (m_kModel == nullptr)
        return false;
    if (Clicked(m_pCharge)) {
        m_kModel->OpenChargePage();
        return true;
    }
    if (Clicked(m_pBuyCart)) {
        m_kModel->PurchaseCart();
        return true;
    }
    if (Clicked(m_pRefresh)) {
        m_kModel->RequestBalance();
        return true;
    }
    if (Clicked(m_pStorage)) {
        m_kModel->OpenStorage();
        return true;
    }
    return false;
}

bool NewCashshopViewer::PanelsTakeMouse()
{
    const auto Takes = [](NewCashshopPanel* pPanel, bool bOnlyShown) {
        return pPanel != nullptr && (!bOnlyShown || pPanel->IsVisible()) && pPanel->Update_ForMouse() == 1;
    };
    return Takes(m_pBestViewer, false) || Takes(m_pCartViewer, true) || Takes(m_pWebViewer, false) ||
           Takes(m_pAvatarViewer, false) || Takes(m_pCurrentViewer, false);
}

void NewCashshopViewer::SearchBoxMouse()
{
    if (m_pSearch == nullptr)
        return;
    // Esc let go while typing a search empties it; the keyboard is given back without clearing again.
    if (g_pGameInput != nullptr && g_pGameInput->IsEscapeUp() && m_pSearch->HasFocus()) {
        m_pSearch->SetText(L"");
        if (m_kModel != nullptr)
            m_kModel->SetSearchText(L"");
        m_pSearch->ReleaseFocus(false);
        return;
    }
    if (m_pSearch->Update_ForMouse() == 0 && g_pCursor != nullptr &&
        g_pCursor->GetButtonState() == CCursor::PRIMARY_DOWN && m_pSearch->HasFocus())
        m_pSearch->ReleaseFocus(false);
}

int NewCashshopViewer::Update_ForMouse_Disable()
{
    if (IsPurchaseShown())
        m_pPurchase->Update_ForMouse();
    return 1;
}
