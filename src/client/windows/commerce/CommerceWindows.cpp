#include "client/windows/commerce/CommerceWindows.h"

#include "client/ui/WindowFactory.h"
#include "client/windows/commerce/ElementItemWindows.h"
#include "client/windows/commerce/InventoryWindows.h"
#include "client/windows/commerce/WarehouseWindows.h"
#include "client/windows/commerce/WebWindows.h"
#include "client/windows/commerce/cItemProductionShop.h"
#include "client/windows/commerce/cPcbangInven.h"
#include "client/windows/commerce/cPersonStore.h"
#include "client/windows/commerce/cServer_Reward.h"
#include "client/windows/commerce/cStore.h"
#include "client/windows/commerce/cTrade.h"
#include "client/windows/commerce/cUnionStore.h"

void RegisterCommerceWindows()
{
    RegisterItemProductionWindows();
    RegisterWebWindows();
    RegisterInventoryWindows();
    RegisterStoreWindows();
    RegisterElementItemWindows();
    RegisterWarehouseWindows();
    RegisterTradeWindows();
    RegisterPcbangWindows();
    RegisterGiftStorageWindows();
    RegisterUnionStoreWindows();
    RegisterPersonStoreWindows();
}
