#include "client/windows/character/CharacterWindows.h"

#include "client/ui/WindowFactory.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/character/cEncyclopedia.h"
#include "client/windows/character/cTamerStatus.h"

namespace {

cBaseWindow* MakeTamerStatus()
{
    return new cTamerStatus;
}

cBaseWindow* MakeEncyclopedia()
{
    return new cEncyclopedia;
}

cTamerStatus* FindTamerStatus()
{
    return g_pGameIF != nullptr ? dynamic_cast<cTamerStatus*>(g_pGameIF->GetWindow(cTamerStatus::kWindowType)) : nullptr;
}

} // namespace

void RegisterCharacterWindows()
{
    UI::RegisterWindowCreator(cTamerStatus::kWindowType, &MakeTamerStatus);
    UI::RegisterWindowCreator(cEncyclopedia::kWindowType, &MakeEncyclopedia);
}

void CloseTamerDeleteDialog()
{
    if (cTamerStatus* pWindow = FindTamerStatus())
        pWindow->CloseDeleteDialog();
}

void RefreshTamerNameAndGuild()
{
    if (cTamerStatus* pWindow = FindTamerStatus())
        pWindow->RefreshNameAndGuild();
}
