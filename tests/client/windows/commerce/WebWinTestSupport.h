#pragma once
// The web pages' tests: a browser object that records every call its hosts make (and can be told to
// fail one, or to hold its navigation), installed through the browser creation seam by a recording
// factory, so no browser of the system is ever made; and the set-up of the web window's tests.

#include "client/shell/CServiceConfig.h"
#include "client/ui/CCursor.h"
#include "client/ui/ICursorHost.h"
#include "client/ui/WindowFactory.h"
#include "client/windows/commerce/IWebBrowserFactory.h"
#include "platform/browser/CBrowserObject.h"
#include "support/client/FakeMessageBoxes.h"
#include "support/ui/PlainWindows.h"
#include "support/ui/UITestSupport.h"
#include "support/windows/TestGameWindow.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

class cWebWin;

namespace test {

// A browser object the test owns. kCalls lists the calls in order ("SetClientSite site", "SetClientSite
// null", "InitNew", "Advise", "DoVerb -5", "Navigate2", "Close 1", "UIDeactivate", "InPlaceDeactivate",
// "Unadvise", "put_ToolBar 0", "put_Width 700", "Navigate", "put_Visible -1", "Quit", ...); the addresses
// navigated to are in kAddresses. Its last release is counted and signalled, never a deletion.
class RecordingBrowser final : public CBrowserObject
{
public:
    RecordingBrowser();
    ~RecordingBrowser() override;
    RecordingBrowser(const RecordingBrowser&) = delete;
    RecordingBrowser& operator=(const RecordingBrowser&) = delete;

    // The calls of one name, in order.
    std::vector<std::string> CallsNamed(const std::string& kName) const;

    // --- what the test sets ---
    std::string kFailing;             // the call ("InitNew", "Advise", "DoVerb -1", "Navigate", ...) that fails
    HANDLE hNavigateGate = nullptr;   // when set, Navigate waits for it before it answers

    // --- records ---
    std::vector<std::string> kCalls;
    std::vector<std::wstring> kAddresses;
    IOleClientSite* pSiteGiven = nullptr; // the last site set (not referenced)
    std::vector<HWND> kVerbWindows;
    std::vector<RECT> kVerbRects;
    std::vector<IOleClientSite*> kVerbSites;
    DWORD dwUnadvised = 0;
    int nFinalReleases = 0;
    HANDLE hReleased; // signalled by the last release

    // --- the calls it records ---
    STDMETHODIMP SetClientSite(IOleClientSite* pSite) override;
    STDMETHODIMP Close(DWORD dwSaveOption) override;
    STDMETHODIMP DoVerb(LONG nVerb, LPMSG pMessage, IOleClientSite* pActiveSite, LONG nIndex, HWND hParent,
                        LPCRECT pPosition) override;
    STDMETHODIMP InPlaceDeactivate() override;
    STDMETHODIMP UIDeactivate() override;
    STDMETHODIMP InitNew() override;
    HRESULT AdviseEvents(IUnknown* pSink, DWORD* pdwCookie) override;
    HRESULT UnadviseEvents(DWORD dwCookie) override;
    STDMETHODIMP Navigate(BSTR szAddress, VARIANT* pFlags, VARIANT* pTarget, VARIANT* pPostData,
                          VARIANT* pHeaders) override;
    STDMETHODIMP Navigate2(VARIANT* pAddress, VARIANT* pFlags, VARIANT* pTarget, VARIANT* pPostData,
                           VARIANT* pHeaders) override;
    STDMETHODIMP put_Width(LONG nWidth) override;
    STDMETHODIMP put_Height(LONG nHeight) override;
    STDMETHODIMP Quit() override;
    STDMETHODIMP put_Visible(VARIANT_BOOL bVisible) override;
    STDMETHODIMP put_StatusBar(VARIANT_BOOL bOn) override;
    STDMETHODIMP put_ToolBar(int nOn) override;
    STDMETHODIMP put_MenuBar(VARIANT_BOOL bOn) override;
    STDMETHODIMP put_AddressBar(VARIANT_BOOL bOn) override;
    STDMETHODIMP put_Resizable(VARIANT_BOOL bResizable) override;

protected:
    void OnFinalRelease() override;

private:
    // Records the call; true when it is the failing one (it then answers E_FAIL and does nothing).
    bool Fails(const std::string& kCall);
};

// The browser creation seam for the test's lifetime: hands out the browser (one reference each time), or
// fails with hCreate; records the names and contexts asked for.
class RecordingBrowserFactory final : public IWebBrowserFactory
{
public:
    explicit RecordingBrowserFactory(RecordingBrowser* pBrowser);
    ~RecordingBrowserFactory() override;
    RecordingBrowserFactory(const RecordingBrowserFactory&) = delete;
    RecordingBrowserFactory& operator=(const RecordingBrowserFactory&) = delete;

    HRESULT CreateBrowser(const wchar_t* szProgId, DWORD dwContext, IUnknown** ppObject) override;

    HRESULT hCreate = S_OK;
    std::vector<std::wstring> kProgIds;
    std::vector<DWORD> kContexts;

private:
    RecordingBrowser* m_pBrowser;
    IWebBrowserFactory* m_pSaved;
};

// The web window's tests: a 1024 x 768 screen, a visible game window, the window manager with the
// commerce windows registered (the web control's class too), a cursor the test moves, the message
// printing recorded, the recording browser installed through the creation seam, and the service
// configuration on server 100.
class WebWinTest : public UITest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The cursor at the point with the button state.
    void Mouse(CsPoint kPoint, int nState);
    cWebWin* WebWindow() const;
    // The web control's place and size in the game window's client area.
    RECT ChildRect(HWND hChild) const;

    std::unique_ptr<TestGameWindow> m_pGame;
    FakeMessageBoxes m_kMessages;
    RecordingBrowser m_kBrowser;
    RecordingBrowserFactory m_kFactory{&m_kBrowser};
    std::unique_ptr<CServiceConfig> m_pConfig;
    std::unique_ptr<CCursor> m_pCursor;
    std::unique_ptr<PlainWindowManager<>> m_pManager;

private:
    UI::ICursorHost* m_pSavedCursorHost = nullptr;
    UI::WindowCreator m_pfnSavedCreator = nullptr;
};

} // namespace test
