/*
 * Holds the installed reader of the chat filter and supplies a default whose false result makes
 * Save keep the option's flags.
 */
#include "client/shell/option/IOptionHost.h"

#include "base/InstalledSeam.h"

bool IOptionHost::GetChatChannelFilter(IUIContentBase* /*pChatContents*/, int /*nChannel*/, bool& /*bOn*/)
{
    return false;
}

namespace {
InstalledSeam<IOptionHost> s_kOptionHost;
}

IOptionHost& GetOptionHost()
{
    return s_kOptionHost.Get();
}

IOptionHost* SetOptionHost(IOptionHost* pHooks)
{
    return s_kOptionHost.Set(pHooks);
}
