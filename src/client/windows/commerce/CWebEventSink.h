#pragma once
// The event sink of an embedded web browser: connected to the browser's DWebBrowserEvents2 point, it
// accepts every event and does nothing with it. Reference counted (interlocked, starts at 0; deleted at 0).

#include <windows.h>
#include <oaidl.h>

class CWebEventSink final : public IDispatch
{
public:
    CWebEventSink() = default;
    CWebEventSink(const CWebEventSink&) = delete;
    CWebEventSink& operator=(const CWebEventSink&) = delete;

    // IUnknown: IDispatch and IUnknown give the sink itself.
    STDMETHODIMP QueryInterface(REFIID iid, void** ppObject) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    // IDispatch: no type information; no names (DISPID -1, DISP_E_UNKNOWNNAME); every event S_OK.
    STDMETHODIMP GetTypeInfoCount(UINT* pnCount) override;
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** ppInfo) override;
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* pszNames, UINT nNames, LCID, DISPID* pIds) override;
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override;

private:
    ~CWebEventSink() = default;

    volatile LONG m_nRefs = 0;
};

// Both dispatch parts of the web control answer every name they are asked for as unknown.
HRESULT AnswerUnknownNames(UINT nNames, DISPID* pIds);
