#include "client/windows/character/SealWindows.h"

#include "client/ui/WindowFactory.h"
#include "client/windows/character/cZavoViruzi.h"

namespace {

cBaseWindow* MakeZavoViruzi()
{
    return new cZavoViruzi;
}

} // namespace

void RegisterSealWindows()
{
    UI::RegisterWindowCreator(cZavoViruzi::kWindowType, &MakeZavoViruzi);
}
