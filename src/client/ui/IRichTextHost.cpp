/*
 * Supplies the rich-text fallback, where null stands for a missing character or money display, and
 * keeps the installed host that GetRichTextHost hands out.
 */
#include "client/ui/IRichTextHost.h"

#include "base/InstalledSeam.h"

namespace UI {

const wchar_t* IRichTextHost::GetTamerName()
{
    return nullptr;
}

const wchar_t* IRichTextHost::GetPartnerName()
{
    return nullptr;
}

cWindow* IRichTextHost::CreateMoneyDisplay(sMONEY_DISPLAY&)
{
    return nullptr;
}

namespace {
InstalledSeam<IRichTextHost> s_kRichTextHost;
}

IRichTextHost& GetRichTextHost()
{
    return s_kRichTextHost.Get();
}

IRichTextHost* SetRichTextHost(IRichTextHost* pHooks)
{
    return s_kRichTextHost.Set(pHooks);
}

} // namespace UI
