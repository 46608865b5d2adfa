/*
 * Supplies the window factory with creators for the shop window, its button and the storage
 * window, in that order.
 */
#include "client/windows/commerce/CashshopWindows.h"

#include "client/windows/RegisterWindow.h"
#include "client/windows/commerce/NewCashshopStorageViewer.h"
#include "client/windows/commerce/NewCashshopViewer.h"
#include "client/windows/commerce/cCashShopButton.h"

void RegisterCashshopWindows()
{
    RegisterWindow<NewCashshopViewer>();
    RegisterWindow<cCashShopButton>();
    RegisterWindow<NewCashshopStorageViewer>();
}
