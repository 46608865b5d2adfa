/*
 * Answers the calls an embedded browser control makes to its host, with one COM object playing
 * client site, in-place site, frame and UI handler. The control reaches each role through
 * QueryInterface, activates inside the pane using the window and rectangles given here, and has
 * its move requests and display questions passed on to the view. View and pane are borrowed
 * pointers that Detach clears, so the methods that use them test for null first. Many of the other
 * methods are fixed answers that decline a feature or accept a notification without acting.
 */
#include "platform/mfc/CFrameHtmlSite.h"

#include "platform/mfc/CFrameHtmlView.h"

CFrameHtmlSite::CFrameHtmlSite(CFrameHtmlView* view, HWND pane) : m_pView(view), m_hPane(pane)
{
}

// Clears only the borrowed pointers. The object itself lives on until its last reference is
// released, since the control may still hold one.
void CFrameHtmlSite::Detach()
{
    m_pView = nullptr;
    m_hPane = nullptr;
}

STDMETHODIMP CFrameHtmlSite::QueryInterface(REFIID iid, void** object)
{
    if (object == nullptr)
        return E_POINTER;
    // Each base has its own vtable pointer, so the cast must match the interface asked for.
    // IUnknown is answered through the same base every time, because COM compares that pointer to
    // decide whether two interfaces belong to one object. IOleWindow is inherited twice, and the
    // in-place site's copy is the one given out.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IOleClientSite))
        *object = static_cast<IOleClientSite*>(this);
    else if (IsEqualIID(iid, IID_IOleWindow) || IsEqualIID(iid, IID_IOleInPlaceSite))
        *object = static_cast<IOleInPlaceSite*>(this);
    else if (IsEqualIID(iid, IID_IOleInPlaceUIWindow) || IsEqualIID(iid, IID_IOleInPlaceFrame))
        *object = static_cast<IOleInPlaceFrame*>(this);
    else if (IsEqualIID(iid, IID_IDocHostUIHandler))
        *object = static_cast<IDocHostUIHandler*>(this);
    else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CFrameHtmlSite::AddRef()
{
    return static_cast<ULONG>(InterlockedIncrement(&m_nRefs));
}

STDMETHODIMP_(ULONG) CFrameHtmlSite::Release()
{
    // The count is kept in a local because the member may no longer be read after the delete. It
    // starts at 1 for the creator, so the object must live on the heap.
    const LONG left = InterlockedDecrement(&m_nRefs);
    if (left == 0)
        delete this;
    return static_cast<ULONG>(left);
}

// --- client site: the control is never saved and lives in no container of ours.

STDMETHODIMP CFrameHtmlSite::SaveObject()
{
    return E_NOTIMPL;
}

STDMETHODIMP CFrameHtmlSite::GetMoniker(DWORD, DWORD, IMoniker** moniker)
{
    // The out pointer is nulled even on failure, as COM callers expect; the other declining
    // methods with an out pointer do the same.
    if (moniker != nullptr)
        *moniker = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP CFrameHtmlSite::GetContainer(IOleContainer** container)
{
    if (container != nullptr)
        *container = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP CFrameHtmlSite::ShowObject()
{
    return S_OK;
}
STDMETHODIMP CFrameHtmlSite::OnShowWindow(BOOL)
{
    return S_OK;
}
STDMETHODIMP CFrameHtmlSite::RequestNewObjectLayout()
{
    return E_NOTIMPL;
}

// --- window and in-place activation: the control lives inside the pane.

STDMETHODIMP CFrameHtmlSite::GetWindow(HWND* window)
{
    if (window == nullptr)
        return E_POINTER;
    *window = m_hPane;
    return m_hPane != nullptr ? S_OK : E_FAIL;
}

STDMETHODIMP CFrameHtmlSite::ContextSensitiveHelp(BOOL)
{
    return E_NOTIMPL;
}
STDMETHODIMP CFrameHtmlSite::CanInPlaceActivate()
{
    // S_FALSE refuses activation once the site is detached, as there is no pane left to activate
    // in.
    return m_hPane != nullptr ? S_OK : S_FALSE;
}
STDMETHODIMP CFrameHtmlSite::OnInPlaceActivate()
{
    return S_OK;
}
STDMETHODIMP CFrameHtmlSite::OnUIActivate()
{
    return S_OK;
}

STDMETHODIMP CFrameHtmlSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT position,
                                              LPRECT clip, LPOLEINPLACEFRAMEINFO info)
{
    if (frame == nullptr || document == nullptr || position == nullptr || clip == nullptr || info == nullptr)
        return E_POINTER;
    *frame = static_cast<IOleInPlaceFrame*>(this);
    // The frame pointer handed out is a counted reference that the control releases. The null
    // document window tells it that frame and document window are the same.
    AddRef();
    *document = nullptr;
    // Position and clip are both the whole client area: a pane of 640 by 480 gives {0, 0, 640,
    // 480} twice. Without a pane both stay empty.
    RECT paneRect{};
    if (m_hPane != nullptr)
        GetClientRect(m_hPane, &paneRect);
    *position = paneRect;
    *clip = paneRect;
    info->cb = sizeof(OLEINPLACEFRAMEINFO);
    info->fMDIApp = FALSE;
    // The frame window is the top-level window above the pane, not the pane itself.
    info->hwndFrame = m_hPane != nullptr ? GetAncestor(m_hPane, GA_ROOT) : nullptr;
    info->haccel = nullptr;
    info->cAccelEntries = 0;
    return S_OK;
}

STDMETHODIMP CFrameHtmlSite::Scroll(SIZE)
{
    return E_NOTIMPL;
}
STDMETHODIMP CFrameHtmlSite::OnUIDeactivate(BOOL)
{
    return S_OK;
}
STDMETHODIMP CFrameHtmlSite::OnInPlaceDeactivate()
{
    return S_OK;
}
STDMETHODIMP CFrameHtmlSite::DiscardUndoState()
{
    return E_NOTIMPL;
}
STDMETHODIMP CFrameHtmlSite::DeactivateAndUndo()
{
    return E_NOTIMPL;
}
STDMETHODIMP CFrameHtmlSite::OnPosRectChange(LPCRECT position)
{
    // The control asks to be moved (its Left, Top, Width and Height properties end up here).
    if (position == nullptr)
        return E_POINTER;
    // The control does not move itself: it waits for the SetObjectRects call that PlaceBrowser
    // makes. A detached site answers E_FAIL.
    return m_pView != nullptr && m_pView->PlaceBrowser(*position) ? S_OK : E_FAIL;
}

// --- frame: no menus, tool bars or status line to share.

STDMETHODIMP CFrameHtmlSite::GetBorder(LPRECT)
{
    return INPLACE_E_NOTOOLSPACE;
}
STDMETHODIMP CFrameHtmlSite::RequestBorderSpace(LPCBORDERWIDTHS)
{
    return INPLACE_E_NOTOOLSPACE;
}
STDMETHODIMP CFrameHtmlSite::SetBorderSpace(LPCBORDERWIDTHS)
{
    return OLE_E_INVALIDRECT;
}
STDMETHODIMP CFrameHtmlSite::SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR)
{
    return S_OK;
}
STDMETHODIMP CFrameHtmlSite::InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS)
{
    return E_NOTIMPL;
}
STDMETHODIMP CFrameHtmlSite::SetMenu(HMENU, HOLEMENU, HWND)
{
    return S_OK;
}
STDMETHODIMP CFrameHtmlSite::RemoveMenus(HMENU)
{
    return E_NOTIMPL;
}
STDMETHODIMP CFrameHtmlSite::SetStatusText(LPCOLESTR)
{
    return S_OK;
}
STDMETHODIMP CFrameHtmlSite::EnableModeless(BOOL)
{
    return S_OK;
}
STDMETHODIMP CFrameHtmlSite::TranslateAccelerator(LPMSG, WORD)
{
    // S_FALSE means the key was not translated here. This is the frame's overload; the UI handler
    // has its own with a command group.
    return S_FALSE;
}

// --- host UI handler: the browser's own defaults, except the flags the view asks for.

STDMETHODIMP CFrameHtmlSite::ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*)
{
    // S_FALSE says the host showed no menu, so the browser shows its own.
    return S_FALSE;
}

STDMETHODIMP CFrameHtmlSite::GetHostInfo(DOCHOSTUIINFO* info)
{
    if (info == nullptr)
        return E_POINTER;
    info->cbSize = sizeof(DOCHOSTUIINFO);
    // The view's virtual GetHostFlags decides; a detached site reports no flags.
    info->dwFlags = m_pView != nullptr ? m_pView->GetHostFlags() : 0;
    info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
    info->pchHostCss = nullptr;
    info->pchHostNS = nullptr;
    return S_OK;
}

STDMETHODIMP CFrameHtmlSite::ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*, IOleInPlaceFrame*,
                                    IOleInPlaceUIWindow*)
{
    return S_FALSE;
}

STDMETHODIMP CFrameHtmlSite::HideUI()
{
    return S_OK;
}
STDMETHODIMP CFrameHtmlSite::UpdateUI()
{
    return S_OK;
}
STDMETHODIMP CFrameHtmlSite::OnDocWindowActivate(BOOL)
{
    return S_OK;
}
STDMETHODIMP CFrameHtmlSite::OnFrameWindowActivate(BOOL)
{
    return S_OK;
}
STDMETHODIMP CFrameHtmlSite::ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL)
{
    return S_OK;
}
STDMETHODIMP CFrameHtmlSite::TranslateAccelerator(LPMSG, const GUID*, DWORD)
{
    return S_FALSE;
}

STDMETHODIMP CFrameHtmlSite::GetOptionKeyPath(LPOLESTR* key, DWORD)
{
    if (key != nullptr)
        *key = nullptr;
    return S_FALSE;
}

STDMETHODIMP CFrameHtmlSite::GetDropTarget(IDropTarget*, IDropTarget** target)
{
    if (target != nullptr)
        *target = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP CFrameHtmlSite::GetExternal(IDispatch** external)
{
    // With no object given, scripts in the page get nothing from the host through window.external.
    if (external != nullptr)
        *external = nullptr;
    return S_FALSE;
}

STDMETHODIMP CFrameHtmlSite::TranslateUrl(DWORD, LPWSTR, LPWSTR* translated)
{
    // S_FALSE with a null result leaves the address as it was.
    if (translated != nullptr)
        *translated = nullptr;
    return S_FALSE;
}

STDMETHODIMP CFrameHtmlSite::FilterDataObject(IDataObject*, IDataObject** filtered)
{
    if (filtered != nullptr)
        *filtered = nullptr;
    return S_FALSE;
}
