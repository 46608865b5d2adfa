/*
 * Gives the browser object a visible form: a pane with the address and a button, or no window at
 * all, with the page handed to the page opener. In EMBEDDED mode DoVerb builds the pane and a
 * click reaches OpenPage through PaneProc; in EXTERNAL mode put_Visible calls OpenPage when the
 * object turns visible, so the address has to be set before that. The pane and the object point at
 * each other, through the window's user data and m_hPane, and both links must be cut before either
 * side goes away.
 */
#include "platform/browser/CBrowserStandIn.h"

#include "platform/browser/BrowserPageOpener.h"

#include <new>

namespace {

constexpr int kMargin = 8;
constexpr int kLabelHeight = 20;
constexpr int kLinkWidth = 140;
constexpr int kLinkHeight = 24;

HINSTANCE ProgramModule()
{
    return GetModuleHandleW(nullptr);
}

// For a child window CreateWindowExW takes the control id in its menu parameter; going through
// INT_PTR widens the int to pointer size first.
HMENU ControlId(int nId)
{
    return reinterpret_cast<HMENU>(static_cast<INT_PTR>(nId));
}

} // namespace

// The pane's user data holds a raw pointer to this object, so the pane must not outlive it.
CBrowserStandIn::~CBrowserStandIn()
{
    DestroyPane();
}

bool CBrowserStandIn::RegisterPaneClass()
{
    WNDCLASSEXW kExisting{};
    kExisting.cbSize = sizeof(kExisting);
    // Registering the same class name twice fails, so a class left by an earlier pane counts as
    // success.
    if (GetClassInfoExW(ProgramModule(), kBrowserStandInPaneClass, &kExisting))
        return true;
    WNDCLASSEXW kClass{};
    kClass.cbSize = sizeof(kClass);
    kClass.lpfnWndProc = &CBrowserStandIn::PaneProc;
    kClass.hInstance = ProgramModule();
    kClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    kClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    kClass.lpszClassName = kBrowserStandInPaneClass;
    return RegisterClassExW(&kClass) != 0;
}

bool CBrowserStandIn::MakePane(HWND hParent)
{
    // An existing pane is kept as it is, even when hParent is a different window this time.
    if (m_hPane != nullptr)
        return true;
    if (hParent == nullptr || !IsWindow(hParent) || !RegisterPaneClass())
        return false;
    RECT kClient{};
    GetClientRect(hParent, &kClient);
    const int nWidth = kClient.right - kClient.left;
    const int nHeight = kClient.bottom - kClient.top;
    const HWND hPane = CreateWindowExW(0, kBrowserStandInPaneClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0,
                                       0, nWidth, nHeight, hParent, nullptr, ProgramModule(), nullptr);
    if (hPane == nullptr)
        return false;
    // Set only after creation, so PaneProc runs with a null owner for the messages sent inside
    // CreateWindowExW; its null tests depend on this.
    SetWindowLongPtrW(hPane, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    m_hPane = hPane;

    const HFONT hFont = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    const HWND hLabel =
        CreateWindowExW(0, L"STATIC", GetAddress().c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, kMargin,
                        kMargin, nWidth - 2 * kMargin, kLabelHeight, hPane, ControlId(kBrowserStandInAddressId),
                        ProgramModule(), nullptr);
    // The button's top is 8 * 2 + 20 = 36, one margin below the label, which ends at 8 + 20 = 28.
    const HWND hLink = CreateWindowExW(0, L"BUTTON", kBrowserStandInLinkText, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                                       kMargin, kMargin * 2 + kLabelHeight, kLinkWidth, kLinkHeight, hPane,
                                       ControlId(kBrowserStandInLinkId), ProgramModule(), nullptr);
    // A child that could not be created is skipped; the pane still counts as made.
    for (const HWND hChild : {hLabel, hLink}) {
        if (hChild != nullptr)
            SendMessageW(hChild, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
    }
    return true;
}

void CBrowserStandIn::DestroyPane()
{
    if (m_hPane == nullptr)
        return;
    // Both links are cut before DestroyWindow, because it sends WM_NCDESTROY to PaneProc
    // synchronously, which then finds no owner.
    const HWND hPane = m_hPane;
    m_hPane = nullptr;
    SetWindowLongPtrW(hPane, GWLP_USERDATA, 0);
    DestroyWindow(hPane);
}

void CBrowserStandIn::OpenPage()
{
    if (!GetAddress().empty())
        GetBrowserPageOpener().OpenPage(GetAddress().c_str());
}

void CBrowserStandIn::OnAddressChanged()
{
    // Without a pane nothing is lost: MakePane reads the current address for its label.
    if (m_hPane != nullptr)
        SetDlgItemTextW(m_hPane, kBrowserStandInAddressId, GetAddress().c_str());
}

LRESULT CALLBACK CBrowserStandIn::PaneProc(HWND hWindow, UINT uMessage, WPARAM wParam, LPARAM lParam)
{
    auto* pOwner = reinterpret_cast<CBrowserStandIn*>(GetWindowLongPtrW(hWindow, GWLP_USERDATA));
    switch (uMessage) {
    case WM_COMMAND:
        // The low word is the control id and the high word the notification, so other button
        // notifications fall through to the default handling.
        if (pOwner != nullptr && LOWORD(wParam) == kBrowserStandInLinkId && HIWORD(wParam) == BN_CLICKED) {
            pOwner->OpenPage();
            return 0;
        }
        break;
    case WM_NCDESTROY:
        // Taken down with its parent: the object must not destroy it again.
        if (pOwner != nullptr && pOwner->m_hPane == hWindow)
            pOwner->m_hPane = nullptr;
        break;
    default:
        break;
    }
    return DefWindowProcW(hWindow, uMessage, wParam, lParam);
}

STDMETHODIMP CBrowserStandIn::DoVerb(LONG nVerb, LPMSG, IOleClientSite*, LONG, HWND hParent, LPCRECT)
{
    switch (nVerb) {
    case OLEIVERB_SHOW:
    case OLEIVERB_INPLACEACTIVATE:
    case OLEIVERB_UIACTIVATE:
        // OLEOBJ_S_INVALIDVERB is a success code: a host that tests with SUCCEEDED will not notice
        // that no pane was made.
        if (m_eMode != eMODE::EMBEDDED)
            return OLEOBJ_S_INVALIDVERB;
        return MakePane(hParent) ? S_OK : E_FAIL;
    default:
        return OLEOBJ_S_INVALIDVERB;
    }
}

STDMETHODIMP CBrowserStandIn::Close(DWORD)
{
    DestroyPane();
    return S_OK;
}

STDMETHODIMP CBrowserStandIn::InPlaceDeactivate()
{
    DestroyPane();
    return S_OK;
}

STDMETHODIMP CBrowserStandIn::GetWindow(HWND* phWindow)
{
    if (phWindow == nullptr)
        return E_POINTER;
    *phWindow = m_hPane;
    return m_hPane != nullptr ? S_OK : E_FAIL;
}

STDMETHODIMP CBrowserStandIn::put_Visible(VARIANT_BOOL bVisible)
{
    // Read before the base call overwrites it, so that only the change from hidden to visible
    // opens the page: showing twice opens it once.
    const bool bWasVisible = IsVisibleSet();
    CBrowserObject::put_Visible(bVisible);
    if (m_eMode == eMODE::EXTERNAL && !bWasVisible && IsVisibleSet())
        OpenPage();
    return S_OK;
}

STDMETHODIMP CBrowserStandIn::Quit()
{
    // Clearing the flag lets a later put_Visible count as a new change and open the page again.
    CBrowserObject::put_Visible(VARIANT_FALSE);
    DestroyPane();
    return S_OK;
}

HRESULT CreateBrowserStandIn(const wchar_t* szProgId, IUnknown** ppObject)
{
    if (ppObject == nullptr)
        return E_POINTER;
    *ppObject = nullptr;
    if (szProgId == nullptr)
        return REGDB_E_CLASSNOTREG;
    CBrowserStandIn::eMODE eMode = CBrowserStandIn::eMODE::EMBEDDED;
    // The comparison ignores case; an id that matches neither name is reported as an unregistered
    // class.
    if (lstrcmpiW(szProgId, kEmbeddedBrowserProgId) == 0)
        eMode = CBrowserStandIn::eMODE::EMBEDDED;
    else if (lstrcmpiW(szProgId, kExternalBrowserProgId) == 0)
        eMode = CBrowserStandIn::eMODE::EXTERNAL;
    else
        return REGDB_E_CLASSNOTREG;
    auto* pObject = new (std::nothrow) CBrowserStandIn(eMode);
    if (pObject == nullptr)
        return E_OUTOFMEMORY;
    // The count starts at 0, so this QueryInterface takes the first reference, which the caller
    // owns and must release.
    return pObject->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(ppObject));
}
