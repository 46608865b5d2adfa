#include "client/windows/commerce/WarehouseWindows.h"

#include "client/ui/WindowFactory.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/commerce/InventoryItemRoute.h"
#include "client/windows/commerce/cWarehouse.h"

namespace {

cBaseWindow* MakeWarehouse()
{
    return new cWarehouse;
}

cWarehouse* ShownWarehouse()
{
    return cGameInterface::GetShownWindowSafe<cWarehouse>(cWarehouse::kWindowType);
}

// A bag item right-clicked while the warehouse is the window in use goes into it.
class WarehouseTaker final : public cInventoryItemTaker
{
public:
    void TakeItem(int32_t nIndex) override
    {
        if (cWarehouse* pWindow = ShownWarehouse())
            pWindow->StoreFromInventory(nIndex, -1, 0);
    }
};

WarehouseTaker s_kTaker;

} // namespace

void RegisterWarehouseWindows()
{
    UI::RegisterWindowCreator(cWarehouse::kWindowType, &MakeWarehouse);
    InventoryItemRoute::RegisterTaker(cWarehouse::kWindowType, &s_kTaker);
}

void SetWarehouseOpenPos(float x, float y)
{
    if (cWarehouse* pWindow = ShownWarehouse())
        pWindow->SetOpenPos(x, y);
}
