#pragma once
// The one way the game makes a web-browser object: by programmatic name ("Shell.Explorer" for the
// control embedded in a window, "InternetExplorer.Application" for the external browser), never by a
// class id written into the code. The default is our own stand-in (src/platform/browser), never the
// system's objects: under Wine those have no page engine and may ask to install one. Tests install a
// recording factory.
//
// Installed before any browser is made; the external browser request calls it from its worker thread
// while the requesting thread waits.

#include <windows.h>
#include <unknwn.h>

class IWebBrowserFactory
{
public:
    virtual ~IWebBrowserFactory() = default;
    // Makes the object of the programmatic name with the server context asked for; *ppObject receives
    // its IUnknown (one reference, the caller's), null on failure.
    virtual HRESULT CreateBrowser(const wchar_t* szProgId, DWORD dwContext, IUnknown** ppObject);
};

// The installed factory, or the stand-in's; never null.
IWebBrowserFactory& GetWebBrowserFactory();
// Installs a factory (null restores the stand-in's) and returns the one it replaces (null for none).
IWebBrowserFactory* SetWebBrowserFactory(IWebBrowserFactory* pFactory);
