#include "client/windows/character/cStatusTabWindow.h"

#include "client/ui/InterfaceResources.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cRadioButton.h"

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

bool ShowStatusWindowTab(int nType, int nTab)
{
    if ((nType != cStatusTabWindow::kTamerStatusType && nType != cStatusTabWindow::kPartnerStatusType) ||
        g_pGameIF == nullptr)
        return false;
    auto* pWindow = dynamic_cast<cStatusTabWindow*>(g_pGameIF->GetWindow(nType));
    if (pWindow == nullptr || !pWindow->IsShowWindow() || pWindow->GetTabRadio() == nullptr ||
        pWindow->GetTab() == nTab)
        return false;
    pWindow->SelectTab(nTab);
    PlayInterfaceSound(cStatusTabWindow::kTabSound);
    return true;
}
