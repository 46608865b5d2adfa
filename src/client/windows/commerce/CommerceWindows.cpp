/*
 * Gathers the registration of the commerce windows into a single call. Single windows are
 * registered directly by type, while related ones go through their own group function, which keeps
 * their headers out of here. A window added to this group needs a line here or in one of those
 * functions, or this call will not register it.
 */
#include "client/windows/commerce/CommerceWindows.h"

#include "client/windows/RegisterWindow.h"
#include "client/windows/commerce/CashshopWindows.h"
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
    RegisterWindow<cItemProductionShop>();
    RegisterWebWindows();
    RegisterInventoryWindows();
    RegisterWindow<cStore>();
    RegisterElementItemWindows();
    RegisterWarehouseWindows();
    RegisterWindow<cTrade>();
    RegisterWindow<cPcbangInven>();
    RegisterWindow<cServer_Reward>();
    RegisterWindow<cUnionStore>();
    RegisterWindow<cPersonStore>();
    RegisterCashshopWindows();
}
