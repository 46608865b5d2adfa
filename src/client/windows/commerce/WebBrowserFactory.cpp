#include "client/windows/commerce/WebBrowserFactory.h"

#include "base/InstalledSeam.h"
#include "platform/browser/CBrowserStandIn.h"

namespace {
InstalledSeam<WebBrowserFactory> s_kFactory;
}

HRESULT WebBrowserFactory::CreateBrowser(const wchar_t* szProgId, DWORD, IUnknown** ppObject)
{
    // The stand-in lives in this process whatever context the caller allows.
    return CreateBrowserStandIn(szProgId, ppObject);
}

WebBrowserFactory& GetWebBrowserFactory()
{
    return s_kFactory.Get();
}

WebBrowserFactory* SetWebBrowserFactory(WebBrowserFactory* pFactory)
{
    return s_kFactory.Set(pFactory);
}
