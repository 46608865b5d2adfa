#include "client/app/services/RichTextHostApp.h"

#include "client/ui/IRichTextHost.h"
#include "client/windows/system/MoneyDisplay.h"
#include "client/windows/system/cMoneyIF.h"

namespace {

class RichTextHostApp : public UI::IRichTextHost
{
public:
    cWindow* CreateMoneyDisplay(UI::sMONEY_DISPLAY& kDisplay) override { return MakeMoneyDisplay(kDisplay); }
};

RichTextHostApp s_kHooks;

} // namespace

UI::IRichTextHost& GetRichTextHostApp()
{
    return s_kHooks;
}
