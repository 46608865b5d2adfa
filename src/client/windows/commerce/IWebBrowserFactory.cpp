#include "client/windows/commerce/IWebBrowserFactory.h"

#include "base/InstalledSeam.h"
#include "platform/browser/CBrowserStandIn.h"

namespace {
InstalledSeam<IWebBrowserFactory> s_kFactory;
}

HRESULT IWebBrowserFactory::CreateBrowser(const wchar_t* szProgId, DWORD, IUnknown** ppObject)
{
    // The stand-in lives in this process whatever context the caller allows.
    return CreateBrowserStandIn(szProgId, ppObject);
}

IWebBrowserFactory& GetWebBrowserFactory()
{
    return s_kFactory.Get();
}

IWebBrowserFactory* SetWebBrowserFactory(IWebBrowserFactory* pFactory)
{
    return s_kFactory.Set(pFactory);
}
