// The browser object's operations that no host of the game calls: each answers E_NOTIMPL and clears
// its output pointer, so a caller that ignores the result finds nothing to release.
#include "platform/browser/CBrowserObject.h"

// Supplies the COM methods that CBrowserObject has to define to be a concrete class but does not
// carry out. The methods here are independent of one another: none reads or changes the object's
// members, so they can be called in any order without affecting the site, sink, address or flags.
// The failing HRESULT tells the caller that nothing was done. Output interface pointers are nulled
// after a null test, and so are a few handles, counts and cookies. As the methods stay virtual, a
// derived class takes one over by overriding it, as CBrowserStandIn does with GetWindow.
STDMETHODIMP CBrowserObject::SetHostNames(LPCOLESTR, LPCOLESTR)
{
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserObject::SetMoniker(DWORD, IMoniker*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserObject::GetMoniker(DWORD, DWORD, IMoniker** ppMoniker)
{
    // A null argument is tolerated and leads to the same E_NOTIMPL, not to E_POINTER; the other
    // methods here that clear an output follow this rule too.
    if (ppMoniker != nullptr)
        *ppMoniker = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserObject::InitFromData(IDataObject*, WINBOOL, DWORD)
{
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserObject::GetClipboardData(DWORD, IDataObject** ppData)
{
    if (ppData != nullptr)
        *ppData = nullptr;
    return E_NOTIMPL;
}

// With no enumerator to walk, a host has to know the verbs it passes to DoVerb.
STDMETHODIMP CBrowserObject::EnumVerbs(IEnumOLEVERB** ppVerbs)
{
    if (ppVerbs != nullptr)
        *ppVerbs = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserObject::Update()
{
    return E_NOTIMPL;
}

// E_NOTIMPL is a failure, so it reads neither as S_OK (up to date) nor as S_FALSE (out of date).
STDMETHODIMP CBrowserObject::IsUpToDate()
{
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserObject::GetUserClassID(CLSID*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserObject::GetUserType(DWORD, LPOLESTR* ppType)
{
    if (ppType != nullptr)
        *ppType = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserObject::SetExtent(DWORD, SIZEL*)
{
    return E_NOTIMPL;
}

// The SIZEL is not written, and the size kept by put_Width and put_Height plays no part here; that
// one is read through GetWidthSet and GetHeightSet.
STDMETHODIMP CBrowserObject::GetExtent(DWORD, SIZEL*)
{
    return E_NOTIMPL;
}

// This is IOleObject's advisory connection, separate from the browser events: a sink for those
// goes through CEventPoint::Advise to AdviseEvents. The sink passed here is neither stored nor
// referenced, and the cookie 0 stands for no connection.
STDMETHODIMP CBrowserObject::Advise(IAdviseSink*, DWORD* pdwConnection)
{
    if (pdwConnection != nullptr)
        *pdwConnection = 0;
    return E_NOTIMPL;
}

// No cookie can be valid here, since Advise hands out none; event cookies are ended by
// UnadviseEvents instead.
STDMETHODIMP CBrowserObject::Unadvise(DWORD)
{
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserObject::EnumAdvise(IEnumSTATDATA** ppAdvise)
{
    if (ppAdvise != nullptr)
        *ppAdvise = nullptr;
    return E_NOTIMPL;
}

// The status 0 has no OLEMISC bit set, so a caller that reads it regardless of the result sees no
// special traits.
STDMETHODIMP CBrowserObject::GetMiscStatus(DWORD, DWORD* pdwStatus)
{
    if (pdwStatus != nullptr)
        *pdwStatus = 0;
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserObject::SetColorScheme(LOGPALETTE*)
{
    return E_NOTIMPL;
}

// The base object has no window to report, hence the null handle. CBrowserStandIn overrides this
// to return its pane, and there a null argument gives E_POINTER.
STDMETHODIMP CBrowserObject::GetWindow(HWND* phWindow)
{
    if (phWindow != nullptr)
        *phWindow = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserObject::ContextSensitiveHelp(WINBOOL)
{
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserObject::SetObjectRects(LPCRECT, LPCRECT)
{
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserObject::ReactivateAndUndo()
{
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserObject::GetClassID(CLSID*)
{
    return E_NOTIMPL;
}

// As a failure code this claims neither S_OK (changed) nor S_FALSE (unchanged), so a host must not
// take it for either answer.
STDMETHODIMP CBrowserObject::IsDirty()
{
    return E_NOTIMPL;
}

// Nothing is read from the stream; a host sets the object up through InitNew, which succeeds.
STDMETHODIMP CBrowserObject::Load(LPSTREAM)
{
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserObject::Save(LPSTREAM, WINBOOL)
{
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserObject::GetSizeMax(ULARGE_INTEGER*)
{
    return E_NOTIMPL;
}

// The single event point is reached by asking FindConnectionPoint for it by interface id, not by
// enumeration.
STDMETHODIMP CBrowserObject::EnumConnectionPoints(IEnumConnectionPoints** ppEnum)
{
    if (ppEnum != nullptr)
        *ppEnum = nullptr;
    return E_NOTIMPL;
}

// The count 0 agrees with GetTypeInfo below, which has no type information to give.
STDMETHODIMP CBrowserObject::GetTypeInfoCount(UINT* pnCount)
{
    if (pnCount != nullptr)
        *pnCount = 0;
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserObject::GetTypeInfo(UINT, LCID, ITypeInfo** ppInfo)
{
    if (ppInfo != nullptr)
        *ppInfo = nullptr;
    return E_NOTIMPL;
}

// Names are not resolved and the DISPID array is left unwritten, so a late-bound caller gets no id
// to pass to Invoke.
STDMETHODIMP CBrowserObject::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*)
{
    return E_NOTIMPL;
}

// No DISPID is dispatched, not even for operations the object does support: callers have to use
// the IWebBrowser2 methods directly. The result, exception and argument-index outputs are not
// written.
STDMETHODIMP CBrowserObject::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*)
{
    return E_NOTIMPL;
}

// Only one address string is kept, with no list of earlier ones, so there is nothing to step back
// or forward to.
STDMETHODIMP CBrowserObject::GoBack()
{
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserObject::GoForward()
{
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserObject::GoHome()
{
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserObject::GoSearch()
{
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserObject::Refresh()
{
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserObject::Refresh2(VARIANT*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserObject::Stop()
{
    return E_NOTIMPL;
}

// The four IDispatch getters from here on null their output, so a caller that tests only the
// pointer does not call into a stale one.
STDMETHODIMP CBrowserObject::get_Application(IDispatch** ppDispatch)
{
    if (ppDispatch != nullptr)
        *ppDispatch = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserObject::get_Parent(IDispatch** ppDispatch)
{
    if (ppDispatch != nullptr)
        *ppDispatch = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserObject::get_Container(IDispatch** ppDispatch)
{
    if (ppDispatch != nullptr)
        *ppDispatch = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserObject::get_Document(IDispatch** ppDispatch)
{
    if (ppDispatch != nullptr)
        *ppDispatch = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserObject::get_TopLevelContainer(VARIANT_BOOL*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserObject::get_Type(BSTR*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserObject::get_Left(LONG*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserObject::put_Left(LONG)
{
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserObject::get_Top(LONG*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserObject::put_Top(LONG)
{
    return E_NOTIMPL;
}

// Setting and reading are split: put_Width keeps a value, but it is read back through GetWidthSet,
// not through COM. Height works the same way.
STDMETHODIMP CBrowserObject::get_Width(LONG*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserObject::get_Height(LONG*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserObject::get_LocationName(BSTR*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserObject::get_Busy(VARIANT_BOOL*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserObject::ClientToWindow(int*, int*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserObject::PutProperty(BSTR, VARIANT)
{
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserObject::GetProperty(BSTR, VARIANT*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserObject::get_Name(BSTR*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserObject::get_HWND(SHANDLE_PTR*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserObject::get_FullName(BSTR*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserObject::get_Path(BSTR*)
{
    return E_NOTIMPL;
}

// The flag kept by put_Visible is not reported here; code that holds the class reads it with
// IsVisibleSet. The bar and resizable getters below likewise have plain accessors in the class.
STDMETHODIMP CBrowserObject::get_Visible(VARIANT_BOOL*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserObject::get_StatusBar(VARIANT_BOOL*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserObject::get_StatusText(BSTR*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserObject::put_StatusText(BSTR)
{
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserObject::get_ToolBar(int*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserObject::get_MenuBar(VARIANT_BOOL*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserObject::get_FullScreen(VARIANT_BOOL*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserObject::put_FullScreen(VARIANT_BOOL)
{
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserObject::QueryStatusWB(OLECMDID, OLECMDF*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserObject::ExecWB(OLECMDID, OLECMDEXECOPT, VARIANT*, VARIANT*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserObject::ShowBrowserBar(VARIANT*, VARIANT*, VARIANT*)
{
    return E_NOTIMPL;
}

// The state is not written, so a host that polls for completion must test the result and not wait
// on its own variable.
STDMETHODIMP CBrowserObject::get_ReadyState(READYSTATE*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserObject::get_Offline(VARIANT_BOOL*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserObject::put_Offline(VARIANT_BOOL)
{
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserObject::get_Silent(VARIANT_BOOL*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserObject::put_Silent(VARIANT_BOOL)
{
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserObject::get_RegisterAsBrowser(VARIANT_BOOL*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserObject::put_RegisterAsBrowser(VARIANT_BOOL)
{
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserObject::get_RegisterAsDropTarget(VARIANT_BOOL*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserObject::put_RegisterAsDropTarget(VARIANT_BOOL)
{
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserObject::get_TheaterMode(VARIANT_BOOL*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserObject::put_TheaterMode(VARIANT_BOOL)
{
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserObject::get_AddressBar(VARIANT_BOOL*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CBrowserObject::get_Resizable(VARIANT_BOOL*)
{
    return E_NOTIMPL;
}
