/*
 * Connects the incubator window with the bag, the server's answers and the item that opens it.
 * Each route looks the window up at the moment of the call and keeps no pointer, so the window may
 * close between an insertion's result and the animation end that applies it. The bag gets there
 * through a static taker object.
 */
#include "client/windows/character/HatchingWindows.h"

#include "client/windows/RegisterWindow.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/character/cMakeTactics.h"
#include "client/windows/character/cMinigame.h"
#include "client/windows/commerce/InventoryItemRoute.h"

namespace {

// A bag item right-clicked while the incubator is the window in use goes into it.
class IncubatorItemTaker final : public cInventoryItemTaker
{
public:
    void TakeItem(int32_t nIndex) override
    {
        if (auto* pWindow = cGameInterface::GetShownWindowSafe<cMakeTactics>())
            pWindow->RegisterItem(nIndex);
    }
};

IncubatorItemTaker s_kItemTaker;

} // namespace

// The returned object is static, so callers must not delete it.
cInventoryItemTaker* cMakeTactics::ItemTaker()
{
    return &s_kItemTaker;
}

void RegisterHatchingWindows()
{
    RegisterWindow<cMakeTactics>();
    RegisterWindow<cMinigame>();
}

void SetHatchingResult(int32_t nResult)
{
    if (auto* pWindow = cGameInterface::GetShownWindowSafe<cMakeTactics>()) {
        pWindow->OnInsertResult(nResult);
        pWindow->ClearWaiting();
    }
}

void ApplyHatchingResult()
{
    if (auto* pWindow = cGameInterface::GetShownWindowSafe<cMakeTactics>())
        pWindow->ApplyInsertResult();
}

void UsePortableIncubator()
{
    if (auto* pWindow = cGameInterface::GetShownWindowSafe<cMakeTactics>())
        pWindow->SetTarget(nullptr, true);
}
