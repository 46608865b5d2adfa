#include "client/windows/commerce/CommerceWindows.h"

#include "client/ui/WindowFactory.h"
#include "client/windows/commerce/cStore.h"

void RegisterCommerceWindows()
{
    RegisterStoreWindows();
}
