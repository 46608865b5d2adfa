#include "client/windows/commerce/CommerceWindows.h"

#include "client/ui/WindowFactory.h"
#include "client/windows/commerce/ElementItemWindows.h"
#include "client/windows/commerce/InventoryWindows.h"
#include "client/windows/commerce/WebWindows.h"
#include "client/windows/commerce/cItemProductionShop.h"
#include "client/windows/commerce/cPersonStore.h"
#include "client/windows/commerce/cStore.h"

void RegisterCommerceWindows()
{
    RegisterItemProductionWindows();
    RegisterWebWindows();
    RegisterInventoryWindows();
    RegisterStoreWindows();
    RegisterElementItemWindows();
    RegisterPersonStoreWindows();
}
