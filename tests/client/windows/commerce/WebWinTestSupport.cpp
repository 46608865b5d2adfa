/*
 * Supplies a browser that logs what is done to it, a factory that hands it out in place of a real
 * one, and the fixture for the web window tests. The browser's overridden calls pass through
 * Fails, which logs the call and tells whether the test wants it to fail; if not, the work goes on
 * to CBrowserObject. The factory is installed for as long as it lives and then puts its
 * predecessor back. The fixture does the same with the cursor host and the window creator.
 */
#include "WebWinTestSupport.h"

#include "client/ui/InterfaceResources.h"
#include "client/windows/commerce/CommerceWindows.h"
#include "client/windows/commerce/cWebWin.h"

#include <oleauto.h>

namespace test {

// A manual-reset event, unset at first: once the final release sets it, it stays set, so a later
// wait returns at once.
RecordingBrowser::RecordingBrowser() : hReleased(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

RecordingBrowser::~RecordingBrowser()
{
    CloseHandle(hReleased);
}

std::vector<std::string> RecordingBrowser::CallsNamed(const std::string& kName) const
{
    std::vector<std::string> kNamed;
    for (const std::string& kCall : kCalls) {
        // Matches the beginning of the entry, so "DoVerb" finds the verbs with any number, and
        // "Navigate" finds "Navigate2" as well.
        if (kCall.compare(0, kName.size(), kName) == 0)
            kNamed.push_back(kCall);
    }
    return kNamed;
}

void RecordingBrowser::OnFinalRelease()
{
    // Counted before the event is set, so a thread woken by it sees the new count.
    ++nFinalReleases;
    SetEvent(hReleased);
}

bool RecordingBrowser::Fails(const std::string& kCall)
{
    // Logged before the comparison, so a call made to fail is in the list too. With kFailing
    // "DoVerb -4" the other verbs still work.
    kCalls.push_back(kCall);
    return kCall == kFailing;
}

STDMETHODIMP RecordingBrowser::SetClientSite(IOleClientSite* pSite)
{
    // Setting and withdrawing the site have separate names, so a test can fail one without the
    // other.
    if (Fails(pSite != nullptr ? "SetClientSite site" : "SetClientSite null"))
        return E_FAIL;
    // The withdrawal leaves this alone, so the site can still be compared afterwards.
    if (pSite != nullptr)
        pSiteGiven = pSite;
    return CBrowserObject::SetClientSite(pSite);
}

STDMETHODIMP RecordingBrowser::Close(DWORD dwSaveOption)
{
    if (Fails("Close " + std::to_string(dwSaveOption)))
        return E_FAIL;
    return CBrowserObject::Close(dwSaveOption);
}

STDMETHODIMP RecordingBrowser::DoVerb(LONG nVerb, LPMSG pMessage, IOleClientSite* pActiveSite, LONG nIndex,
                                      HWND hParent, LPCRECT pPosition)
{
    if (Fails("DoVerb " + std::to_string(nVerb)))
        return E_FAIL;
    kVerbWindows.push_back(hParent);
    // A missing position is stored as -1 in all four fields, which keeps it apart from an empty
    // rectangle of zeros.
    kVerbRects.push_back(pPosition != nullptr ? *pPosition : RECT{-1, -1, -1, -1});
    kVerbSites.push_back(pActiveSite);
    return CBrowserObject::DoVerb(nVerb, pMessage, pActiveSite, nIndex, hParent, pPosition);
}

STDMETHODIMP RecordingBrowser::InPlaceDeactivate()
{
    return Fails("InPlaceDeactivate") ? E_FAIL : CBrowserObject::InPlaceDeactivate();
}

STDMETHODIMP RecordingBrowser::UIDeactivate()
{
    return Fails("UIDeactivate") ? E_FAIL : CBrowserObject::UIDeactivate();
}

STDMETHODIMP RecordingBrowser::InitNew()
{
    return Fails("InitNew") ? E_FAIL : CBrowserObject::InitNew();
}

HRESULT RecordingBrowser::AdviseEvents(IUnknown* pSink, DWORD* pdwCookie)
{
    // A failed connection also clears the cookie, so the caller is not left with a stale one.
    if (Fails("Advise")) {
        *pdwCookie = 0;
        return E_FAIL;
    }
    return CBrowserObject::AdviseEvents(pSink, pdwCookie);
}

HRESULT RecordingBrowser::UnadviseEvents(DWORD dwCookie)
{
    if (Fails("Unadvise"))
        return E_FAIL;
    // Reached only when the call is not made to fail, so it holds the cookie actually passed on.
    dwUnadvised = dwCookie;
    return CBrowserObject::UnadviseEvents(dwCookie);
}

STDMETHODIMP RecordingBrowser::Navigate(BSTR szAddress, VARIANT* pFlags, VARIANT* pTarget, VARIANT* pPostData,
                                        VARIANT* pHeaders)
{
    // With a gate set, the calling thread stops here before anything is logged, until the test
    // signals the event; the wait has no time limit.
    if (hNavigateGate != nullptr)
        WaitForSingleObject(hNavigateGate, INFINITE);
    kAddresses.emplace_back(szAddress != nullptr ? szAddress : L"(null)");
    if (Fails("Navigate"))
        return E_FAIL;
    return CBrowserObject::Navigate(szAddress, pFlags, pTarget, pPostData, pHeaders);
}

STDMETHODIMP RecordingBrowser::Navigate2(VARIANT* pAddress, VARIANT* pFlags, VARIANT* pTarget, VARIANT* pPostData,
                                         VARIANT* pHeaders)
{
    const bool bText = pAddress != nullptr && pAddress->vt == VT_BSTR && pAddress->bstrVal != nullptr;
    // Stored ahead of the failure check, so a refused navigation still shows its address. Anything
    // but a non-null string gets the placeholder.
    kAddresses.emplace_back(bText ? pAddress->bstrVal : L"(not text)");
    if (Fails("Navigate2"))
        return E_FAIL;
    return CBrowserObject::Navigate2(pAddress, pFlags, pTarget, pPostData, pHeaders);
}

STDMETHODIMP RecordingBrowser::put_Width(LONG nWidth)
{
    // The value is part of the entry, so kFailing has to name it too, as in "put_Width 800".
    return Fails("put_Width " + std::to_string(nWidth)) ? E_FAIL : CBrowserObject::put_Width(nWidth);
}

STDMETHODIMP RecordingBrowser::put_Height(LONG nHeight)
{
    return Fails("put_Height " + std::to_string(nHeight)) ? E_FAIL : CBrowserObject::put_Height(nHeight);
}

STDMETHODIMP RecordingBrowser::Quit()
{
    return Fails("Quit") ? E_FAIL : CBrowserObject::Quit();
}

STDMETHODIMP RecordingBrowser::put_Visible(VARIANT_BOOL bVisible)
{
    // VARIANT_TRUE is -1, so showing the window is logged as "put_Visible -1" and hiding it as
    // "put_Visible 0".
    return Fails("put_Visible " + std::to_string(bVisible)) ? E_FAIL : CBrowserObject::put_Visible(bVisible);
}

STDMETHODIMP RecordingBrowser::put_StatusBar(VARIANT_BOOL bOn)
{
    return Fails("put_StatusBar " + std::to_string(bOn)) ? E_FAIL : CBrowserObject::put_StatusBar(bOn);
}

STDMETHODIMP RecordingBrowser::put_ToolBar(int nOn)
{
    return Fails("put_ToolBar " + std::to_string(nOn)) ? E_FAIL : CBrowserObject::put_ToolBar(nOn);
}

STDMETHODIMP RecordingBrowser::put_MenuBar(VARIANT_BOOL bOn)
{
    return Fails("put_MenuBar " + std::to_string(bOn)) ? E_FAIL : CBrowserObject::put_MenuBar(bOn);
}

STDMETHODIMP RecordingBrowser::put_AddressBar(VARIANT_BOOL bOn)
{
    return Fails("put_AddressBar " + std::to_string(bOn)) ? E_FAIL : CBrowserObject::put_AddressBar(bOn);
}

STDMETHODIMP RecordingBrowser::put_Resizable(VARIANT_BOOL bResizable)
{
    return Fails("put_Resizable " + std::to_string(bResizable)) ? E_FAIL
                                                                 : CBrowserObject::put_Resizable(bResizable);
}

// Installs itself and keeps the factory that was there before. The browser is borrowed and must
// outlive the factory's use.
RecordingBrowserFactory::RecordingBrowserFactory(RecordingBrowser* pBrowser)
    : m_pBrowser(pBrowser), m_pSaved(SetWebBrowserFactory(this))
{
}

RecordingBrowserFactory::~RecordingBrowserFactory()
{
    // Nested factories must go in reverse order, or an earlier one would be put back too late.
    SetWebBrowserFactory(m_pSaved);
}

HRESULT RecordingBrowserFactory::CreateBrowser(const wchar_t* szProgId, DWORD dwContext, IUnknown** ppObject)
{
    // The request is noted before the outcome is decided, so refused ones are in the lists as
    // well.
    kProgIds.emplace_back(szProgId != nullptr ? szProgId : L"(null)");
    kContexts.push_back(dwContext);
    *ppObject = nullptr;
    // A failure code set by the test wins; with no browser the answer is a class that is not
    // registered.
    if (FAILED(hCreate) || m_pBrowser == nullptr)
        return FAILED(hCreate) ? hCreate : REGDB_E_CLASSNOTREG;
    // The query adds a reference, which the caller has to release.
    return m_pBrowser->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(ppObject));
}

void WebWinTest::SetUp()
{
    UITest::SetUp();
    SetScreen(1024, 768);
    // The sound table, so that the open and close sounds reach the host's record.
    InitInterfaceResources();
    ASSERT_TRUE(SetInterfacePath(m_kFolder.Narrow().c_str()));
    m_pGame = std::make_unique<TestGameWindow>();
    m_pSavedCursorHost = UI::SetCursorHost(nullptr);
    m_pCursor = std::make_unique<CCursor>();
    // Read before RegisterCommerceWindows replaces it, so that TearDown can restore it.
    m_pfnSavedCreator = UI::GetWindowCreator(cWebWin::kWindowType);
    RegisterCommerceWindows();
    m_pManager = std::make_unique<PlainWindowManager<>>();
    m_pConfig = std::make_unique<CServiceConfig>();
    m_pConfig->SetCurrentServer(100, L"One");
}

void WebWinTest::TearDown()
{
    m_pManager.reset(); // the windows it made go with it
    m_pConfig.reset();
    UI::RegisterWindowCreator(cWebWin::kWindowType, m_pfnSavedCreator);
    m_pCursor.reset();
    UI::SetCursorHost(m_pSavedCursorHost);
    m_pGame.reset();
    UITest::TearDown();
}

void WebWinTest::Mouse(CsPoint kPoint, int nState)
{
    m_pCursor->SetPos(kPoint);
    m_pCursor->SetButtonState(nState);
}

cWebWin* WebWinTest::WebWindow() const
{
    // Null when no such window is there or it is of another class.
    return dynamic_cast<cWebWin*>(m_pManager->Manager().GetWindow(cWebWin::kWindowType));
}

RECT WebWinTest::ChildRect(HWND hChild) const
{
    RECT kRect{};
    GetWindowRect(hChild, &kRect);
    // Turns screen coordinates into the game window's own, taking the rectangle as two points.
    // With the client area at 200, 100, a child from 210, 120 to 510, 320 becomes 10, 20 to 310,
    // 220.
    MapWindowPoints(nullptr, m_pGame->Get(), reinterpret_cast<POINT*>(&kRect), 2);
    return kRect;
}

} // namespace test
