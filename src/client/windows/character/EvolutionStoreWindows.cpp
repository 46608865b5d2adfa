#include "client/windows/character/EvolutionStoreWindows.h"

#include "client/ui/WindowFactory.h"
#include "client/windows/character/cExtraEvolutionUI.h"

namespace {

cBaseWindow* MakeExtraEvolutionUI()
{
    return new cExtraEvolutionUI;
}

} // namespace

void RegisterEvolutionStoreWindows()
{
    UI::RegisterWindowCreator(cExtraEvolutionUI::kWindowType, &MakeExtraEvolutionUI);
}
