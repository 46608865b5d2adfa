/*
 * Embeds the system's browser control in a child pane and drives it through COM. Create registers
 * the pane class, makes and binds the window, then EmbedBrowser creates the control, gives it a
 * site and activates it in place. The three COM pointers are the shared state: m_pBrowser is set
 * last, so a non-null value means embedding is complete. ReleaseBrowser undoes it all and may run
 * repeatedly, being reached from a failed embedding, WM_DESTROY and the destructor.
 */
#include "platform/mfc/CFrameHtmlView.h"

#include "platform/mfc/CFrameApp.h"
#include "platform/mfc/CFrameHtmlSite.h"

#include <exdisp.h>
#include <oleauto.h>

namespace {

constexpr wchar_t kPaneClassName[] = L"OrvFrameHtmlPane";

} // namespace

CFrameHtmlView::~CFrameHtmlView()
{
    // The browser goes first, while its parent pane exists. Unbinding before DestroyWindow keeps
    // the destruction messages away from an object that is already being torn down.
    ReleaseBrowser();
    if (IsBound()) {
        const HWND pane = GetSafeHwnd();
        UnbindWindow();
        ::DestroyWindow(pane);
    }
}

bool CFrameHtmlView::RegisterPaneClass()
{
    const HINSTANCE module = CFrameApp::GetResourceModule();
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof(existing);
    // The class is shared by all views of the module, so a second registration is skipped.
    if (GetClassInfoExW(module, kPaneClassName, &existing))
        return true;
    WNDCLASSEXW paneClass{};
    paneClass.cbSize = sizeof(paneClass);
    paneClass.lpfnWndProc = DefWindowProcW;
    paneClass.hInstance = module;
    paneClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    paneClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    paneClass.lpszClassName = kPaneClassName;
    return RegisterClassExW(&paneClass) != 0;
}

bool CFrameHtmlView::Create(HWND parent, int controlId, const RECT& rect)
{
    if (IsBound() || !RegisterPaneClass())
        return false;
    // WS_CLIPCHILDREN keeps the pane's white background from being painted over the browser.
    const HWND pane = CreateWindowExW(0, kPaneClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect.left,
                                      rect.top, rect.right - rect.left, rect.bottom - rect.top, parent,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)),
                                      CFrameApp::GetResourceModule(), nullptr);
    if (pane == nullptr)
        return false;
    if (!BindWindow(pane)) {
        ::DestroyWindow(pane);
        return false;
    }
    EmbedBrowser(); // without it the pane stays empty, which is not a failure of the view
    return true;
}

bool CFrameHtmlView::EmbedBrowser()
{
    IOleObject* oleObject = nullptr;
    if (FAILED(CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                reinterpret_cast<void**>(&oleObject))))
        return false;

    // The site starts with one reference, which m_pSite owns; the control takes its own in
    // SetClientSite. The site must be set before DoVerb, because in-place activation asks it for
    // the window and rectangles.
    m_pSite = new CFrameHtmlSite(this, GetSafeHwnd());
    m_pOleObject = oleObject;
    RECT paneRect = GetClientRect();
    IWebBrowser2* browser = nullptr;
    if (FAILED(m_pOleObject->SetClientSite(m_pSite)) ||
        FAILED(m_pOleObject->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, m_pSite, 0, GetSafeHwnd(), &paneRect)) ||
        FAILED(m_pOleObject->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&browser)))) {
        ReleaseBrowser();
        return false;
    }
    m_pBrowser = browser;
    return true;
}

void CFrameHtmlView::ReleaseBrowser()
{
    if (m_pBrowser != nullptr) {
        m_pBrowser->Release();
        m_pBrowser = nullptr;
    }
    if (m_pOleObject != nullptr) {
        // Close comes before the site is taken away, so the control can still call its host while
        // deactivating. Detach then covers a control that keeps its site reference longer.
        m_pOleObject->Close(OLECLOSE_NOSAVE);
        m_pOleObject->SetClientSite(nullptr);
        m_pOleObject->Release();
        m_pOleObject = nullptr;
    }
    if (m_pSite != nullptr) {
        m_pSite->Detach();
        m_pSite->Release();
        m_pSite = nullptr;
    }
}

bool CFrameHtmlView::SetBrowserRect(const RECT& rect)
{
    return m_pBrowser != nullptr && PlaceBrowser(rect);
}

bool CFrameHtmlView::PlaceBrowser(const RECT& rect)
{
    // Tests the OLE object, not m_pBrowser, so a move the control requests during activation is
    // served before m_pBrowser is set.
    if (m_pOleObject == nullptr)
        return false;
    IOleInPlaceObject* inPlace = nullptr;
    if (FAILED(m_pOleObject->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlace))))
        return false;
    const RECT clip = GetClientRect();
    const HRESULT result = inPlace->SetObjectRects(&rect, &clip);
    inPlace->Release();
    return SUCCEEDED(result);
}

bool CFrameHtmlView::GetBrowserRect(RECT& rect) const
{
    if (m_pBrowser == nullptr)
        return false;
    long left = 0, top = 0, width = 0, height = 0;
    if (FAILED(m_pBrowser->get_Left(&left)) || FAILED(m_pBrowser->get_Top(&top)) ||
        FAILED(m_pBrowser->get_Width(&width)) || FAILED(m_pBrowser->get_Height(&height)))
        return false;
    // Left and width become edges: left 10 and width 200 give right 210. On failure the caller's
    // rect is left untouched.
    rect = {left, top, left + width, top + height};
    return true;
}

bool CFrameHtmlView::Navigate(const std::wstring& url)
{
    if (m_pBrowser == nullptr)
        return false;
    BSTR address = SysAllocString(url.c_str());
    if (address == nullptr)
        return false;
    VARIANT flags;
    VariantInit(&flags);
    flags.vt = VT_I4;
    flags.lVal = 0;
    VARIANT empty;
    VariantInit(&empty);
    // The empty variants omit target frame, post data and headers. Success means the navigation
    // was accepted, not that the page has loaded.
    const HRESULT result = m_pBrowser->Navigate(address, &flags, &empty, &empty, &empty);
    SysFreeString(address);
    return SUCCEEDED(result);
}

DWORD CFrameHtmlView::GetHostFlags() const
{
    return 0;
}

LRESULT CFrameHtmlView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY)
        ReleaseBrowser(); // the control's windows are children of the pane: let go while they exist
    return DefaultProc(message, wParam, lParam);
}
