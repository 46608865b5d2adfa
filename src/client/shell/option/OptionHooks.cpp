/*
 * Holds a replaceable OptionHooks object in its own slot, separate from the IOptionHost one; the
 * default reports no channel filter.
 */
#include "client/shell/option/OptionHooks.h"

#include "base/InstalledSeam.h"

bool OptionHooks::GetChatChannelFilter(IUIContentBase* /*pChatContents*/, int /*nChannel*/, bool& /*bOn*/)
{
    return false;
}

namespace {
InstalledSeam<OptionHooks> s_kOptionHooks;
}

OptionHooks& GetOptionHooks()
{
    return s_kOptionHooks.Get();
}

OptionHooks* SetOptionHooks(OptionHooks* pHooks)
{
    return s_kOptionHooks.Set(pHooks);
}
