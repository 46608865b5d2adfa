#include "client/windows/commerce/CommerceWindows.h"

#include "client/ui/WindowFactory.h"
#include "client/windows/commerce/ElementItemWindows.h"

void RegisterCommerceWindows()
{
    RegisterElementItemWindows();
}
