/*
 * Registers the warehouse window and passes two outside requests on to it: a bag item to store,
 * and the position the window was opened at. Both look the shown window up at the moment of the
 * call, so a request that arrives while none is shown is dropped.
 */
#include "client/windows/commerce/WarehouseWindows.h"

#include "client/windows/RegisterWindow.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/commerce/InventoryItemRoute.h"
#include "client/windows/commerce/cWarehouse.h"

namespace {

cWarehouse* ShownWarehouse()
{
    return cGameInterface::GetShownWindowSafe<cWarehouse>();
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

cInventoryItemTaker* cWarehouse::ItemTaker()
{
    return &s_kTaker;
}

void RegisterWarehouseWindows()
{
    RegisterWindow<cWarehouse>();
}

void SetWarehouseOpenPos(float x, float y)
{
    if (cWarehouse* pWindow = ShownWarehouse())
        pWindow->SetOpenPos(x, y);
}
