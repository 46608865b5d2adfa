// What the web container's five parts answer the embedded browser: the window and its client area, and
// "not implemented" for everything a page-showing control does not need from its host.
#include "client/windows/commerce/CWebContainer.h"

#include "client/windows/commerce/CWebEventSink.h"

// The frame information is the record's own size: 20 bytes in the 32-bit program, more where handles are
// 64 bits wide.
static_assert(sizeof(void*) != 4 || sizeof(OLEINPLACEFRAMEINFO) == 20);

// --- IOleClientSite ---

STDMETHODIMP CWebContainer::SaveObject()
{
    // E_NOTIMPL tells the browser that this host does not store the embedded object; nothing is
    // written anywhere.
    return E_NOTIMPL;
}

STDMETHODIMP CWebContainer::GetMoniker(DWORD, DWORD, IMoniker** ppMoniker)
{
    // COM wants an out pointer to be null when the call fails, so a caller that releases whatever
    // it got does no harm. A null ppMoniker is tolerated and gives the same answer.
    if (ppMoniker != nullptr)
        *ppMoniker = nullptr;
    return E_NOTIMPL;
}

// E_NOINTERFACE says the site belongs to no container the browser could walk through to find
// sibling objects; the out pointer is nulled here as well.
STDMETHODIMP CWebContainer::GetContainer(IOleContainer** ppContainer)
{
    if (ppContainer != nullptr)
        *ppContainer = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP CWebContainer::ShowObject()
{
    return S_OK;
}

STDMETHODIMP CWebContainer::OnShowWindow(WINBOOL)
{
    return S_OK;
}

STDMETHODIMP CWebContainer::RequestNewObjectLayout()
{
    return E_NOTIMPL;
}

// --- IOleWindow ---

STDMETHODIMP CWebContainer::GetWindow(HWND* phWindow)
{
    // The handle is given as it stands, without a test that a window exists. The browser uses it
    // as the parent of its own window.
    if (phWindow == nullptr)
        return E_POINTER;
    *phWindow = m_hWindow;
    return S_OK;
}

STDMETHODIMP CWebContainer::ContextSensitiveHelp(WINBOOL)
{
    return E_NOTIMPL;
}

// --- IOleInPlaceSite ---

STDMETHODIMP CWebContainer::CanInPlaceActivate()
{
    // S_OK permits activation inside the window; S_FALSE would refuse it, and the page would not
    // be shown in place.
    return S_OK;
}

STDMETHODIMP CWebContainer::OnInPlaceActivate()
{
    return S_OK;
}

STDMETHODIMP CWebContainer::OnUIActivate()
{
    return S_OK;
}

// Tells the browser where to draw and who its frame is. This object is the frame too, and the null
// document window means that the document window and the frame window are the same.
STDMETHODIMP CWebContainer::GetWindowContext(IOleInPlaceFrame** ppFrame, IOleInPlaceUIWindow** ppDocument,
                                             LPRECT pPosition, LPRECT pClip, LPOLEINPLACEFRAMEINFO pInfo)
{
    // The five pointers are tested before anything is written, so a refused call leaves the
    // outputs untouched and takes no reference.
    if (ppFrame == nullptr || ppDocument == nullptr || pPosition == nullptr || pClip == nullptr || pInfo == nullptr)
        return E_POINTER;
    *ppFrame = static_cast<IOleInPlaceFrame*>(this);
    // The frame pointer handed out is a counted reference that the caller releases. Without this
    // call that release would use up a reference held by somebody else.
    AddRef();
    *ppDocument = nullptr;
    // Zeroed first, so that a failing GetClientRect yields an empty area instead of stray numbers.
    // A client area of 800 by 600 gives {0, 0, 800, 600} for both position and clip, so nothing is
    // cut off.
    RECT kClient{};
    GetClientRect(m_hWindow, &kClient);
    *pPosition = {0, 0, kClient.right - kClient.left, kClient.bottom - kClient.top};
    *pClip = *pPosition;
    pInfo->cb = sizeof(OLEINPLACEFRAMEINFO);
    pInfo->fMDIApp = FALSE;
    pInfo->hwndFrame = m_hWindow;
    // A null table goes with the count of 0 below: the frame has no accelerators for the browser
    // to look up.
    pInfo->haccel = nullptr;
    pInfo->cAccelEntries = 0;
    return S_OK;
}

STDMETHODIMP CWebContainer::Scroll(SIZE)
{
    return E_NOTIMPL;
}

STDMETHODIMP CWebContainer::OnUIDeactivate(WINBOOL)
{
    return E_NOTIMPL;
}

STDMETHODIMP CWebContainer::OnInPlaceDeactivate()
{
    return S_OK;
}

STDMETHODIMP CWebContainer::DiscardUndoState()
{
    return E_NOTIMPL;
}

STDMETHODIMP CWebContainer::DeactivateAndUndo()
{
    return E_NOTIMPL;
}

STDMETHODIMP CWebContainer::OnPosRectChange(LPCRECT)
{
    // The requested rectangle is accepted but not applied.
    return S_OK;
}

// --- IOleInPlaceUIWindow and IOleInPlaceFrame ---

STDMETHODIMP CWebContainer::GetBorder(LPRECT)
{
    return E_NOTIMPL;
}

STDMETHODIMP CWebContainer::RequestBorderSpace(LPCBORDERWIDTHS)
{
    return E_NOTIMPL;
}

STDMETHODIMP CWebContainer::SetBorderSpace(LPCBORDERWIDTHS)
{
    return E_NOTIMPL;
}

STDMETHODIMP CWebContainer::SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR)
{
    // The active object is not kept, so there is no reference to give back later.
    return E_NOTIMPL;
}

STDMETHODIMP CWebContainer::InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS)
{
    return E_NOTIMPL;
}

STDMETHODIMP CWebContainer::SetMenu(HMENU, HOLEMENU, HWND)
{
    return E_NOTIMPL;
}

STDMETHODIMP CWebContainer::RemoveMenus(HMENU)
{
    return E_NOTIMPL;
}

STDMETHODIMP CWebContainer::SetStatusText(LPCOLESTR)
{
    return E_NOTIMPL;
}

STDMETHODIMP CWebContainer::EnableModeless(WINBOOL)
{
    return E_NOTIMPL;
}

STDMETHODIMP CWebContainer::TranslateAccelerator(LPMSG, WORD)
{
    return S_OK;
}

// --- IOleControlSite ---

STDMETHODIMP CWebContainer::OnControlInfoChanged()
{
    return E_NOTIMPL;
}

STDMETHODIMP CWebContainer::LockInPlaceActive(WINBOOL)
{
    return E_NOTIMPL;
}

STDMETHODIMP CWebContainer::GetExtendedControl(IDispatch** ppControl)
{
    if (ppControl != nullptr)
        *ppControl = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP CWebContainer::TransformCoords(POINTL*, POINTF*, DWORD)
{
    return E_NOTIMPL;
}

// This overload differs from the frame's by its DWORD modifiers in place of a WORD; the two belong
// to different interfaces and answer differently, so keep the signatures apart.
STDMETHODIMP CWebContainer::TranslateAccelerator(MSG*, DWORD)
{
    return E_NOTIMPL;
}

STDMETHODIMP CWebContainer::OnFocus(WINBOOL)
{
    return E_NOTIMPL;
}

STDMETHODIMP CWebContainer::ShowPropertyFrame()
{
    return E_NOTIMPL;
}

// --- IDispatch ---

STDMETHODIMP CWebContainer::GetTypeInfoCount(UINT*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CWebContainer::GetTypeInfo(UINT, LCID, ITypeInfo** ppInfo)
{
    if (ppInfo != nullptr)
        *ppInfo = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP CWebContainer::GetIDsOfNames(REFIID, LPOLESTR*, UINT nNames, LCID, DISPID* pIds)
{
    return AnswerUnknownNames(nNames, pIds);
}

STDMETHODIMP CWebContainer::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*)
{
    // Controls ask their host for ambient properties by number through this call. "Member not
    // found" makes them fall back on their defaults.
    return DISP_E_MEMBERNOTFOUND;
}
