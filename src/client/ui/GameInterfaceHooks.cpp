#include "client/ui/GameInterfaceHooks.h"

namespace UI {

GameInterfaceHooks& GetGameInterfaceHooks()
{
    static GameInterfaceHooks s_kHooks;
    return s_kHooks;
}

} // namespace UI
