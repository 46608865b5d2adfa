#include "platform/browser/BrowserPageOpener.h"

#include "base/InstalledSeam.h"

namespace {
InstalledSeam<IBrowserPageOpener> s_kOpener;
}

IBrowserPageOpener& GetBrowserPageOpener()
{
    return s_kOpener.Get();
}

IBrowserPageOpener* SetBrowserPageOpener(IBrowserPageOpener* pOpener)
{
    return s_kOpener.Set(pOpener);
}
