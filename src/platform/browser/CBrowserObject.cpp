// The browser object's identity, reference count, the calls its hosts make and its connection point.
// The operations no host calls are in CBrowserObject_unused.cpp.
#include "platform/browser/CBrowserObject.h"

#include <oleauto.h>

CBrowserObject::CBrowserObject() : m_kEvents(*this) {}

CBrowserObject::~CBrowserObject()
{
    if (m_pSite != nullptr)
        m_pSite->Release();
    if (m_kEvents.pSink != nullptr)
        m_kEvents.pSink->Release();
}

void CBrowserObject::OnFinalRelease()
{
    delete this;
}

STDMETHODIMP CBrowserObject::QueryInterface(REFIID iid, void** ppObject)
{
    if (ppObject == nullptr)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IOleObject)
        *ppObject = static_cast<IOleObject*>(this);
    else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceObject)
        *ppObject = static_cast<IOleInPlaceObject*>(this);
    else if (iid == IID_IPersist || iid == IID_IPersistStreamInit)
        *ppObject = static_cast<IPersistStreamInit*>(this);
    else if (iid == IID_IConnectionPointContainer)
        *ppObject = static_cast<IConnectionPointContainer*>(this);
    else if (iid == IID_IDispatch || iid == IID_IWebBrowser || iid == IID_IWebBrowserApp || iid == IID_IWebBrowser2)
        *ppObject = static_cast<IWebBrowser2*>(this);
    else {
        *ppObject = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CBrowserObject::AddRef()
{
    return static_cast<ULONG>(InterlockedIncrement(&m_nRefs));
}

STDMETHODIMP_(ULONG) CBrowserObject::Release()
{
    const LONG nRefs = InterlockedDecrement(&m_nRefs);
    if (nRefs == 0)
        OnFinalRelease();
    return static_cast<ULONG>(nRefs);
}

STDMETHODIMP CBrowserObject::SetClientSite(IOleClientSite* pSite)
{
    if (pSite != nullptr)
        pSite->AddRef();
    if (m_pSite != nullptr)
        m_pSite->Release();
    m_pSite = pSite;
    return S_OK;
}

STDMETHODIMP CBrowserObject::GetClientSite(IOleClientSite** ppSite)
{
    if (ppSite == nullptr)
        return E_POINTER;
    *ppSite = m_pSite;
    if (m_pSite != nullptr)
        m_pSite->AddRef();
    return S_OK;
}

STDMETHODIMP CBrowserObject::Close(DWORD)
{
    return S_OK;
}

STDMETHODIMP CBrowserObject::DoVerb(LONG, LPMSG, IOleClientSite*, LONG, HWND, LPCRECT)
{
    return S_OK;
}

STDMETHODIMP CBrowserObject::InPlaceDeactivate()
{
    return S_OK;
}

STDMETHODIMP CBrowserObject::UIDeactivate()
{
    return S_OK;
}

STDMETHODIMP CBrowserObject::InitNew()
{
    return S_OK;
}

STDMETHODIMP CBrowserObject::FindConnectionPoint(REFIID iid, IConnectionPoint** ppPoint)
{
    if (ppPoint == nullptr)
        return E_POINTER;
    if (iid != DIID_DWebBrowserEvents2) {
        *ppPoint = nullptr;
        return CONNECT_E_NOCONNECTION;
    }
    *ppPoint = &m_kEvents;
    m_kEvents.AddRef();
    return S_OK;
}

void CBrowserObject::SetAddress(const wchar_t* szAddress)
{
    m_strAddress = szAddress != nullptr ? szAddress : L"";
    OnAddressChanged();
}

STDMETHODIMP CBrowserObject::Navigate(BSTR szAddress, VARIANT*, VARIANT*, VARIANT*, VARIANT*)
{
    if (szAddress == nullptr)
        return E_INVALIDARG;
    SetAddress(szAddress);
    return S_OK;
}

STDMETHODIMP CBrowserObject::Navigate2(VARIANT* pAddress, VARIANT*, VARIANT*, VARIANT*, VARIANT*)
{
    if (pAddress == nullptr || pAddress->vt != VT_BSTR || pAddress->bstrVal == nullptr)
        return E_INVALIDARG;
    SetAddress(pAddress->bstrVal);
    return S_OK;
}

STDMETHODIMP CBrowserObject::get_LocationURL(BSTR* pszAddress)
{
    if (pszAddress == nullptr)
        return E_POINTER;
    *pszAddress = SysAllocString(m_strAddress.c_str());
    return *pszAddress != nullptr ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP CBrowserObject::put_Width(LONG nWidth)
{
    m_nWidth = nWidth;
    return S_OK;
}

STDMETHODIMP CBrowserObject::put_Height(LONG nHeight)
{
    m_nHeight = nHeight;
    return S_OK;
}

STDMETHODIMP CBrowserObject::Quit()
{
    return S_OK;
}

STDMETHODIMP CBrowserObject::put_Visible(VARIANT_BOOL bVisible)
{
    m_bVisible = bVisible != VARIANT_FALSE;
    return S_OK;
}

STDMETHODIMP CBrowserObject::put_StatusBar(VARIANT_BOOL bOn)
{
    m_bStatusBar = bOn != VARIANT_FALSE;
    return S_OK;
}

STDMETHODIMP CBrowserObject::put_ToolBar(int nOn)
{
    m_bToolBar = nOn != 0;
    return S_OK;
}

STDMETHODIMP CBrowserObject::put_MenuBar(VARIANT_BOOL bOn)
{
    m_bMenuBar = bOn != VARIANT_FALSE;
    return S_OK;
}

STDMETHODIMP CBrowserObject::put_AddressBar(VARIANT_BOOL bOn)
{
    m_bAddressBar = bOn != VARIANT_FALSE;
    return S_OK;
}

STDMETHODIMP CBrowserObject::put_Resizable(VARIANT_BOOL bResizable)
{
    m_bResizable = bResizable != VARIANT_FALSE;
    return S_OK;
}

// --- the connection point ---

STDMETHODIMP CBrowserObject::CEventPoint::QueryInterface(REFIID iid, void** ppObject)
{
    if (ppObject == nullptr)
        return E_POINTER;
    if (iid != IID_IUnknown && iid != IID_IConnectionPoint) {
        *ppObject = nullptr;
        return E_NOINTERFACE;
    }
    *ppObject = static_cast<IConnectionPoint*>(this);
    AddRef();
    return S_OK;
}

STDMETHODIMP CBrowserObject::CEventPoint::GetConnectionInterface(IID* pIID)
{
    if (pIID == nullptr)
        return E_POINTER;
    *pIID = DIID_DWebBrowserEvents2;
    return S_OK;
}

STDMETHODIMP CBrowserObject::CEventPoint::GetConnectionPointContainer(IConnectionPointContainer** ppContainer)
{
    if (ppContainer == nullptr)
        return E_POINTER;
    *ppContainer = &m_kOwner;
    m_kOwner.AddRef();
    return S_OK;
}

HRESULT CBrowserObject::AdviseEvents(IUnknown* pSink, DWORD* pdwCookie)
{
    if (pSink == nullptr || pdwCookie == nullptr)
        return E_POINTER;
    *pdwCookie = 0;
    if (m_kEvents.pSink != nullptr)
        return CONNECT_E_ADVISELIMIT;
    pSink->AddRef();
    m_kEvents.pSink = pSink;
    // Cookies are never 0 and not reused, so a stale cookie cannot end a later connection.
    DWORD dwCookie = ++m_kEvents.dwLastCookie;
    if (dwCookie == 0)
        dwCookie = ++m_kEvents.dwLastCookie;
    m_kEvents.dwCookie = dwCookie;
    *pdwCookie = dwCookie;
    return S_OK;
}

HRESULT CBrowserObject::UnadviseEvents(DWORD dwCookie)
{
    if (m_kEvents.pSink == nullptr || dwCookie == 0 || dwCookie != m_kEvents.dwCookie)
        return CONNECT_E_NOCONNECTION;
    IUnknown* pOld = m_kEvents.pSink;
    m_kEvents.pSink = nullptr;
    m_kEvents.dwCookie = 0;
    pOld->Release();
    return S_OK;
}

STDMETHODIMP CBrowserObject::CEventPoint::EnumConnections(IEnumConnections** ppEnum)
{
    if (ppEnum != nullptr)
        *ppEnum = nullptr;
    return E_NOTIMPL;
}
