#include "client/ui/RichTextHooks.h"

namespace UI {

RichTextHooks& GetRichTextHooks()
{
    static RichTextHooks s_kHooks;
    return s_kHooks;
}

} // namespace UI
