#include "client/ui/CursorHooks.h"

namespace UI {

CursorHooks& GetCursorHooks()
{
    static CursorHooks s_kHooks;
    return s_kHooks;
}

} // namespace UI
