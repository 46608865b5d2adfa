/*
 * Answers the rich text's request for a money display with a window from MakeMoneyDisplay, which
 * spares the UI library a dependency on the windows library.
 */
#include "client/app/AppRichTextHooks.h"

#include "client/ui/RichTextHooks.h"
#include "client/windows/system/MoneyDisplay.h"
#include "client/windows/system/cMoneyIF.h"

namespace {

class CAppRichTextHooks : public UI::RichTextHooks
{
public:
    cWindow* CreateMoneyDisplay(UI::sMONEY_DISPLAY& kDisplay) override { return MakeMoneyDisplay(kDisplay); }
};

CAppRichTextHooks s_kHooks;

} // namespace

UI::RichTextHooks& GetAppRichTextHooks()
{
    return s_kHooks;
}
