#include "client/windows/commerce/CommerceWindows.h"

#include "client/ui/WindowFactory.h"

void RegisterCommerceWindows()
{
}
