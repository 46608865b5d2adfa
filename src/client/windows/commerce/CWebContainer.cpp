// The web container's identity, reference count and the embedding of its browser object. The answers
// of its five parts are in CWebContainer_site.cpp.
#include "client/windows/commerce/CWebContainer.h"

#include "client/windows/commerce/CWebEventSink.h"
#include "client/windows/commerce/IWebBrowserFactory.h"
#include "net/NetLog.h"

#include <exdisp.h>
#include <olectl.h>

#include <initializer_list>

namespace {

// Hosts a browser object in a window through OLE. Embed creates the object and runs the step
// table; the steps record their success in m_bSiteSet, m_dwCookie and m_bActivated, and TearDown
// undoes what these say, so it copes with a partly finished embedding and with a second call. The
// object references the container as its site while the container references the object, so
// TearDown has to break this cycle before the last Release can come.
constexpr wchar_t kEmbeddedProgId[] = L"Shell.Explorer";
volatile LONG s_nLive = 0;

} // namespace

// The count starts at 0, so the creator must take a reference before Embed; otherwise the
// browser's first AddRef and Release pair would delete the container.
CWebContainer::CWebContainer(HWND hWindow) : m_hWindow(hWindow), m_pSink(new CWebEventSink)
{
    m_pSink->AddRef();
    InterlockedIncrement(&s_nLive);
}

// Does not call TearDown: the site and the event connection must already be gone when the last
// reference is dropped.
CWebContainer::~CWebContainer()
{
    if (m_pBrowser != nullptr)
        m_pBrowser->Release();
    m_pSink->Release();
    InterlockedDecrement(&s_nLive);
}

LONG CWebContainer::GetLiveCount()
{
    return s_nLive;
}

STDMETHODIMP CWebContainer::QueryInterface(REFIID iid, void** ppObject)
{
    if (ppObject == nullptr)
        return E_POINTER;
    // Each base has its own IUnknown, so the casts choose one. IUnknown must give the same pointer
    // every time, as COM compares objects by it; here it is the client site part.
    if (iid == IID_IOleClientSite || iid == IID_IOleWindow || iid == IID_IUnknown)
        *ppObject = static_cast<IOleClientSite*>(this);
    else if (iid == IID_IOleInPlaceSite)
        *ppObject = static_cast<IOleInPlaceSite*>(this);
    else if (iid == IID_IOleInPlaceFrame || iid == IID_IOleInPlaceUIWindow)
        *ppObject = static_cast<IOleInPlaceFrame*>(this);
    else if (iid == IID_IOleControlSite)
        *ppObject = static_cast<IOleControlSite*>(this);
    else if (iid == IID_IDispatch)
        *ppObject = static_cast<IDispatch*>(this);
    else {
        *ppObject = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CWebContainer::AddRef()
{
    return static_cast<ULONG>(InterlockedIncrement(&m_nRefs));
}

STDMETHODIMP_(ULONG) CWebContainer::Release()
{
    // Kept in a local because m_nRefs no longer exists after delete this.
    const LONG nRefs = InterlockedDecrement(&m_nRefs);
    if (nRefs == 0)
        delete this;
    return static_cast<ULONG>(nRefs);
}

// Also covers a missing browser, so callers test only the result. Each non-null result needs one
// Release.
template <class T> T* CWebContainer::Query(REFIID iid) const
{
    T* pInterface = nullptr;
    if (m_pBrowser == nullptr || FAILED(m_pBrowser->QueryInterface(iid, reinterpret_cast<void**>(&pInterface))))
        return nullptr;
    return pInterface;
}

bool CWebContainer::Embed()
{
    if (m_pBrowser != nullptr)
        return true;
    if (EmbedSteps())
        return true;
    // A browser that cannot be had leaves a blank control; nothing later may reach a half-embedded object.
    TearDown();
    // Released only after TearDown, which still queries the object for its interfaces. Setting it
    // to null lets a later Embed start afresh.
    if (m_pBrowser != nullptr) {
        m_pBrowser->Release();
        m_pBrowser = nullptr;
    }
    return false;
}

bool CWebContainer::EmbedSteps()
{
    const HRESULT hCreated = GetWebBrowserFactory().CreateBrowser(
        kEmbeddedProgId, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, &m_pBrowser);
    // Success with a null object counts as a failure too.
    if (FAILED(hCreated) || m_pBrowser == nullptr) {
        m_pBrowser = nullptr;
        LogLine("CWebContainer: the web browser object could not be made (0x%08lX); the page stays blank",
                static_cast<unsigned long>(hCreated));
        return false;
    }
    struct sSTEP
    {
        const char* szName;
        HRESULT (CWebContainer::*pfnStep)();
    };
    // The order is part of the protocol: the object gets its site before it is initialised, and
    // the sink is connected before activation so that events raised from then on reach it.
    static constexpr sSTEP kSteps[] = {
        {"SetClientSite", &CWebContainer::SetSiteStep},
        {"InitNew", &CWebContainer::InitNewStep},
        {"Advise", &CWebContainer::AdviseStep},
        {"DoVerb", &CWebContainer::ActivateStep},
    };
    for (const sSTEP& kStep : kSteps) {
        const HRESULT hResult = (this->*kStep.pfnStep)();
        if (FAILED(hResult)) {
            LogLine("CWebContainer: embedding the web browser failed at %s (0x%08lX); the page stays blank",
                    kStep.szName, static_cast<unsigned long>(hResult));
            return false;
        }
    }
    return true;
}

HRESULT CWebContainer::SetSiteStep()
{
    IOleObject* pObject = Query<IOleObject>(IID_IOleObject);
    if (pObject == nullptr)
        return E_NOINTERFACE;
    const HRESULT hResult = pObject->SetClientSite(static_cast<IOleClientSite*>(this));
    pObject->Release();
    // Set only on success, so TearDown does not close an object that refused the site.
    m_bSiteSet = SUCCEEDED(hResult);
    return hResult;
}

HRESULT CWebContainer::InitNewStep()
{
    IPersistStreamInit* pPersist = Query<IPersistStreamInit>(IID_IPersistStreamInit);
    if (pPersist == nullptr)
        return E_NOINTERFACE;
    const HRESULT hResult = pPersist->InitNew();
    pPersist->Release();
    return hResult;
}

HRESULT CWebContainer::AdviseStep()
{
    IConnectionPoint* pPoint = EventPoint();
    if (pPoint == nullptr)
        return CONNECT_E_NOCONNECTION;
    DWORD dwCookie = 0;
    const HRESULT hResult = pPoint->Advise(static_cast<IDispatch*>(m_pSink), &dwCookie);
    pPoint->Release();
    // Zero stands for no connection in TearDown, so the cookie is stored only when Advise
    // succeeded.
    if (SUCCEEDED(hResult))
        m_dwCookie = dwCookie;
    return hResult;
}

HRESULT CWebContainer::ActivateStep()
{
    IOleObject* pObject = Query<IOleObject>(IID_IOleObject);
    if (pObject == nullptr)
        return E_NOINTERFACE;
    HRESULT hResult = S_OK;
    // The first failing verb ends the loop and its code is returned.
    for (const LONG nVerb : {LONG{OLEIVERB_INPLACEACTIVATE}, LONG{OLEIVERB_SHOW}, LONG{OLEIVERB_UIACTIVATE}}) {
        hResult = pObject->DoVerb(nVerb, nullptr, static_cast<IOleClientSite*>(this), 0, m_hWindow, &m_kRect);
        if (FAILED(hResult))
            break;
        // Set after the first verb that works: if activation succeeds and show fails, TearDown
        // still deactivates the object.
        m_bActivated = true;
    }
    pObject->Release();
    return hResult;
}

IConnectionPoint* CWebContainer::EventPoint() const
{
    IConnectionPointContainer* pPoints = Query<IConnectionPointContainer>(IID_IConnectionPointContainer);
    if (pPoints == nullptr)
        return nullptr;
    IConnectionPoint* pPoint = nullptr;
    // An object without this event point gives null, which AdviseStep reports as
    // CONNECT_E_NOCONNECTION.
    if (FAILED(pPoints->FindConnectionPoint(DIID_DWebBrowserEvents2, &pPoint)))
        pPoint = nullptr;
    pPoints->Release();
    return pPoint;
}

void CWebContainer::TearDown()
{
    if (m_pBrowser == nullptr)
        return;
    if (m_bSiteSet) {
        if (IOleObject* pObject = Query<IOleObject>(IID_IOleObject)) {
            // Closed while it still has its site; clearing the site then makes the object give up
            // its reference to this container.
            pObject->Close(OLECLOSE_NOSAVE);
            pObject->SetClientSite(nullptr);
            pObject->Release();
        }
        m_bSiteSet = false;
    }
    if (m_bActivated) {
        if (IOleInPlaceObject* pInPlace = Query<IOleInPlaceObject>(IID_IOleInPlaceObject)) {
            // The reverse of the activation: the user interface goes before the in-place state.
            pInPlace->UIDeactivate();
            pInPlace->InPlaceDeactivate();
            pInPlace->Release();
        }
        m_bActivated = false;
    }
    if (m_dwCookie != 0) {
        if (IConnectionPoint* pPoint = EventPoint()) {
            pPoint->Unadvise(m_dwCookie);
            pPoint->Release();
        }
        // Cleared even when the point could not be fetched, so a second call does not try again.
        m_dwCookie = 0;
    }
}
