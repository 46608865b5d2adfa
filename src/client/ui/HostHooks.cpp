#include "client/ui/HostHooks.h"

namespace UI {

HostHooks& GetHostHooks()
{
    static HostHooks s_kHooks;
    return s_kHooks;
}

} // namespace UI
