/*
 * Accepts browser events without acting on them and manages the sink's own lifetime.
 * QueryInterface hands out the sink with a reference added, and the last Release deletes it. The
 * name lookup is a free function, so that the web container can give the same answer.
 */
#include "client/windows/commerce/CWebEventSink.h"

HRESULT AnswerUnknownNames(UINT nNames, DISPID* pIds)
{
    if (pIds != nullptr) {
        for (UINT i = 0; i < nNames; ++i)
            pIds[i] = DISPID_UNKNOWN;
    }
    return DISP_E_UNKNOWNNAME;
}

STDMETHODIMP CWebEventSink::QueryInterface(REFIID iid, void** ppObject)
{
    if (ppObject == nullptr)
        return E_POINTER;
    if (iid != IID_IUnknown && iid != IID_IDispatch) {
        *ppObject = nullptr;
        return E_NOINTERFACE;
    }
    *ppObject = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CWebEventSink::AddRef()
{
    return static_cast<ULONG>(InterlockedIncrement(&m_nRefs));
}

STDMETHODIMP_(ULONG) CWebEventSink::Release()
{
    // The new count is kept in a local because the member no longer exists after the delete, yet
    // the count must still be returned.
    const LONG nRefs = InterlockedDecrement(&m_nRefs);
    if (nRefs == 0)
        delete this;
    return static_cast<ULONG>(nRefs);
}

STDMETHODIMP CWebEventSink::GetTypeInfoCount(UINT*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CWebEventSink::GetTypeInfo(UINT, LCID, ITypeInfo** ppInfo)
{
    if (ppInfo != nullptr)
        *ppInfo = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP CWebEventSink::GetIDsOfNames(REFIID, LPOLESTR*, UINT nNames, LCID, DISPID* pIds)
{
    return AnswerUnknownNames(nNames, pIds);
}

STDMETHODIMP CWebEventSink::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*)
{
    return S_OK;
}
