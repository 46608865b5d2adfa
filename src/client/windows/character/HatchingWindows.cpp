#include "client/windows/character/HatchingWindows.h"

#include "client/ui/WindowFactory.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/character/cMakeTactics.h"
#include "client/windows/commerce/InventoryItemRoute.h"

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

// A bag item right-clicked while the incubator is the window in use goes into it.
class IncubatorItemTaker final : public cInventoryItemTaker
{
public:
    void TakeItem(int32_t nIndex) override
    {
        if (cMakeTactics* pWindow = ShownIncubator())
            pWindow->RegisterItem(nIndex);
    }
};

IncubatorItemTaker s_kItemTaker;

} // namespace

void RegisterHatchingWindows()
{
    UI::RegisterWindowCreator(cMakeTactics::kWindowType, &MakeIncubator);
    InventoryItemRoute::RegisterTaker(cMakeTactics::kWindowType, &s_kItemTaker);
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
