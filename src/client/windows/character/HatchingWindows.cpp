#include "client/windows/character/HatchingWindows.h"

#include "client/ui/WindowFactory.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/character/cMakeTactics.h"

namespace {

cBaseWindow* MakeIncubator()
{
    return new cMakeTactics;
}

cMakeTactics* ShownIncubator()
{
    auto* pWindow = g_pGameIF != nullptr ? dynamic_cast<cMakeTactics*>(g_pGameIF->GetWindow(cMakeTactics::kWindowType))
                                         : nullptr;
    return pWindow != nullptr && pWindow->IsShowWindow() ? pWindow : nullptr;
}

} // namespace

void RegisterHatchingWindows()
{
    UI::RegisterWindowCreator(cMakeTactics::kWindowType, &MakeIncubator);
}

void SetHatchingResult(int32_t nResult)
{
    if (cMakeTactics* pWindow = ShownIncubator()) {
        pWindow->OnInsertResult(nResult);
        pWindow->ClearWaiting();
    }
}

void ApplyHatchingResult()
{
    if (cMakeTactics* pWindow = ShownIncubator())
        pWindow->ApplyInsertResult();
}

void UsePortableIncubator()
{
    if (cMakeTactics* pWindow = ShownIncubator())
        pWindow->SetTarget(nullptr, true);
}
