#include "client/windows/hud/QuickSlotWindows.h"

#include "client/ui/WindowFactory.h"
#include "client/windows/hud/cCenterbar.h"
#include "client/windows/hud/cQuickSlot.h"

namespace {

template <class T> cBaseWindow* Make()
{
    return new T;
}

} // namespace

void RegisterQuickSlotWindows()
{
    UI::RegisterWindowCreator(cQuickSlot::kWindowType, &Make<cQuickSlot>);
    UI::RegisterWindowCreator(cCenterbar::kWindowType, &Make<cCenterbar>);
}
