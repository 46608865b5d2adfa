/*
 * Answers null for both names and for the money display, and keeps the one slot through which an
 * installed implementation takes over from these defaults.
 */
#include "client/ui/RichTextHooks.h"

#include "base/InstalledSeam.h"

namespace UI {

const wchar_t* RichTextHooks::GetTamerName()
{
    return nullptr;
}

const wchar_t* RichTextHooks::GetPartnerName()
{
    return nullptr;
}

cWindow* RichTextHooks::CreateMoneyDisplay(sMONEY_DISPLAY&)
{
    return nullptr;
}

namespace {
InstalledSeam<RichTextHooks> s_kRichTextHooks;
}

RichTextHooks& GetRichTextHooks()
{
    return s_kRichTextHooks.Get();
}

RichTextHooks* SetRichTextHooks(RichTextHooks* pHooks)
{
    return s_kRichTextHooks.Set(pHooks);
}

} // namespace UI
