#pragma once
// One web-browser object as its hosts see it: the OLE object a container embeds in a window, and the
// automation object that drives a browser of its own. It speaks the interfaces the game's hosts call
// (IOleObject, IOleInPlaceObject, IPersistStreamInit, IConnectionPointContainer with one connection point
// for DWebBrowserEvents2, IWebBrowser2) and keeps what they set: the client site, the event sink, the
// address, the size, the bars, the resizable and visible flags. Everything else answers E_NOTIMPL.
//
// It shows nothing and fetches nothing itself: our stand-in (CBrowserStandIn) and the tests' recording
// objects derive from it and override what they do with the calls (every operation stays virtual, as
// COM's are).
//
// Reference counted (interlocked; the count starts at 0, the creator's QueryInterface takes the first
// reference); the last Release calls OnFinalRelease, which deletes the object unless a derived class
// owns its life otherwise. The connection point shares the object's count.

#include <windows.h>
#include <exdisp.h>
#include <ocidl.h>
#include <olectl.h>
#include <oleidl.h>

#include <string>

class CBrowserObject : public IOleObject,
                       public IOleInPlaceObject,
                       public IPersistStreamInit,
                       public IConnectionPointContainer,
                       public IWebBrowser2
{
public:
    CBrowserObject();
    CBrowserObject(const CBrowserObject&) = delete;
    CBrowserObject& operator=(const CBrowserObject&) = delete;

    // --- what the hosts set, for the derived objects ---
    LONG GetRefCount() const { return m_nRefs; }
    IOleClientSite* GetSite() const { return m_pSite; }       // borrowed; null without one
    IUnknown* GetEventSink() const { return m_kEvents.pSink; } // borrowed; null while not advised
    DWORD GetEventCookie() const { return m_kEvents.dwCookie; } // 0 while not advised
    const std::wstring& GetAddress() const { return m_strAddress; }
    LONG GetWidthSet() const { return m_nWidth; }
    LONG GetHeightSet() const { return m_nHeight; }
    bool IsResizableSet() const { return m_bResizable; }
    bool IsVisibleSet() const { return m_bVisible; }
    // The four bars: tool bar, address bar, menu bar, status bar (on until a host turns them off).
    bool IsToolBarOn() const { return m_bToolBar; }
    bool IsAddressBarOn() const { return m_bAddressBar; }
    bool IsMenuBarOn() const { return m_bMenuBar; }
    bool IsStatusBarOn() const { return m_bStatusBar; }

    // --- the event connection point's two operations (its IConnectionPoint forwards them here) ---
    // Connects the sink (one at a time; referenced) and gives it a cookie that is never 0 or reused.
    virtual HRESULT AdviseEvents(IUnknown* pSink, DWORD* pdwCookie);
    // Ends the connection of the cookie.
    virtual HRESULT UnadviseEvents(DWORD dwCookie);

    // --- IUnknown: IUnknown, IOleObject, IOleWindow, IOleInPlaceObject, IPersist, IPersistStreamInit,
    // IConnectionPointContainer, IDispatch, IWebBrowser, IWebBrowserApp, IWebBrowser2 ---
    STDMETHODIMP QueryInterface(REFIID iid, void** ppObject) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    // --- IOleObject: the site is kept (referenced); Close, DoVerb succeed doing nothing ---
    STDMETHODIMP SetClientSite(IOleClientSite* pSite) override;
    STDMETHODIMP GetClientSite(IOleClientSite** ppSite) override;
    STDMETHODIMP SetHostNames(LPCOLESTR, LPCOLESTR) override;
    STDMETHODIMP Close(DWORD dwSaveOption) override;
    STDMETHODIMP SetMoniker(DWORD, IMoniker*) override;
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** ppMoniker) override;
    STDMETHODIMP InitFromData(IDataObject*, WINBOOL, DWORD) override;
    STDMETHODIMP GetClipboardData(DWORD, IDataObject** ppData) override;
    STDMETHODIMP DoVerb(LONG nVerb, LPMSG pMessage, IOleClientSite* pActiveSite, LONG nIndex, HWND hParent,
                        LPCRECT pPosition) override;
    STDMETHODIMP EnumVerbs(IEnumOLEVERB** ppVerbs) override;
    STDMETHODIMP Update() override;
    STDMETHODIMP IsUpToDate() override;
    STDMETHODIMP GetUserClassID(CLSID* pClassID) override;
    STDMETHODIMP GetUserType(DWORD, LPOLESTR* ppType) override;
    STDMETHODIMP SetExtent(DWORD, SIZEL*) override;
    STDMETHODIMP GetExtent(DWORD, SIZEL*) override;
    STDMETHODIMP Advise(IAdviseSink*, DWORD* pdwConnection) override;
    STDMETHODIMP Unadvise(DWORD) override;
    STDMETHODIMP EnumAdvise(IEnumSTATDATA** ppAdvise) override;
    STDMETHODIMP GetMiscStatus(DWORD, DWORD* pdwStatus) override;
    STDMETHODIMP SetColorScheme(LOGPALETTE*) override;

    // --- IOleWindow and IOleInPlaceObject: the deactivations succeed doing nothing ---
    STDMETHODIMP GetWindow(HWND* phWindow) override;
    STDMETHODIMP ContextSensitiveHelp(WINBOOL) override;
    STDMETHODIMP InPlaceDeactivate() override;
    STDMETHODIMP UIDeactivate() override;
    STDMETHODIMP SetObjectRects(LPCRECT, LPCRECT) override;
    STDMETHODIMP ReactivateAndUndo() override;

    // --- IPersist and IPersistStreamInit: InitNew succeeds ---
    STDMETHODIMP GetClassID(CLSID* pClassID) override;
    STDMETHODIMP IsDirty() override;
    STDMETHODIMP Load(LPSTREAM) override;
    STDMETHODIMP Save(LPSTREAM, WINBOOL) override;
    STDMETHODIMP GetSizeMax(ULARGE_INTEGER*) override;
    STDMETHODIMP InitNew() override;

    // --- IConnectionPointContainer: one point, DWebBrowserEvents2 ---
    STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints** ppEnum) override;
    STDMETHODIMP FindConnectionPoint(REFIID iid, IConnectionPoint** ppPoint) override;

    // --- IDispatch: no type information, no names ---
    STDMETHODIMP GetTypeInfoCount(UINT* pnCount) override;
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** ppInfo) override;
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override;

    // --- IWebBrowser: Navigate keeps the address; the size setters keep the size ---
    STDMETHODIMP GoBack() override;
    STDMETHODIMP GoForward() override;
    STDMETHODIMP GoHome() override;
    STDMETHODIMP GoSearch() override;
    STDMETHODIMP Navigate(BSTR szAddress, VARIANT* pFlags, VARIANT* pTarget, VARIANT* pPostData,
                          VARIANT* pHeaders) override;
    STDMETHODIMP Refresh() override;
    STDMETHODIMP Refresh2(VARIANT*) override;
    STDMETHODIMP Stop() override;
    STDMETHODIMP get_Application(IDispatch** ppDispatch) override;
    STDMETHODIMP get_Parent(IDispatch** ppDispatch) override;
    STDMETHODIMP get_Container(IDispatch** ppDispatch) override;
    STDMETHODIMP get_Document(IDispatch** ppDispatch) override;
    STDMETHODIMP get_TopLevelContainer(VARIANT_BOOL*) override;
    STDMETHODIMP get_Type(BSTR*) override;
    STDMETHODIMP get_Left(LONG*) override;
    STDMETHODIMP put_Left(LONG) override;
    STDMETHODIMP get_Top(LONG*) override;
    STDMETHODIMP put_Top(LONG) override;
    STDMETHODIMP get_Width(LONG*) override;
    STDMETHODIMP put_Width(LONG nWidth) override;
    STDMETHODIMP get_Height(LONG*) override;
    STDMETHODIMP put_Height(LONG nHeight) override;
    STDMETHODIMP get_LocationName(BSTR*) override;
    STDMETHODIMP get_LocationURL(BSTR* pszAddress) override; // the kept address
    STDMETHODIMP get_Busy(VARIANT_BOOL*) override;

    // --- IWebBrowserApp: Quit succeeds; the bar and visible setters keep their values ---
    STDMETHODIMP Quit() override;
    STDMETHODIMP ClientToWindow(int*, int*) override;
    STDMETHODIMP PutProperty(BSTR, VARIANT) override;
    STDMETHODIMP GetProperty(BSTR, VARIANT*) override;
    STDMETHODIMP get_Name(BSTR*) override;
    STDMETHODIMP get_HWND(SHANDLE_PTR*) override;
    STDMETHODIMP get_FullName(BSTR*) override;
    STDMETHODIMP get_Path(BSTR*) override;
    STDMETHODIMP get_Visible(VARIANT_BOOL*) override;
    STDMETHODIMP put_Visible(VARIANT_BOOL bVisible) override;
    STDMETHODIMP get_StatusBar(VARIANT_BOOL*) override;
    STDMETHODIMP put_StatusBar(VARIANT_BOOL bOn) override;
    STDMETHODIMP get_StatusText(BSTR*) override;
    STDMETHODIMP put_StatusText(BSTR) override;
    STDMETHODIMP get_ToolBar(int*) override;
    STDMETHODIMP put_ToolBar(int nOn) override;
    STDMETHODIMP get_MenuBar(VARIANT_BOOL*) override;
    STDMETHODIMP put_MenuBar(VARIANT_BOOL bOn) override;
    STDMETHODIMP get_FullScreen(VARIANT_BOOL*) override;
    STDMETHODIMP put_FullScreen(VARIANT_BOOL) override;

    // --- IWebBrowser2: Navigate2 takes a text address; the address bar and resizable setters ---
    STDMETHODIMP Navigate2(VARIANT* pAddress, VARIANT* pFlags, VARIANT* pTarget, VARIANT* pPostData,
                           VARIANT* pHeaders) override;
    STDMETHODIMP QueryStatusWB(OLECMDID, OLECMDF*) override;
    STDMETHODIMP ExecWB(OLECMDID, OLECMDEXECOPT, VARIANT*, VARIANT*) override;
    STDMETHODIMP ShowBrowserBar(VARIANT*, VARIANT*, VARIANT*) override;
    STDMETHODIMP get_ReadyState(READYSTATE*) override;
    STDMETHODIMP get_Offline(VARIANT_BOOL*) override;
    STDMETHODIMP put_Offline(VARIANT_BOOL) override;
    STDMETHODIMP get_Silent(VARIANT_BOOL*) override;
    STDMETHODIMP put_Silent(VARIANT_BOOL) override;
    STDMETHODIMP get_RegisterAsBrowser(VARIANT_BOOL*) override;
    STDMETHODIMP put_RegisterAsBrowser(VARIANT_BOOL) override;
    STDMETHODIMP get_RegisterAsDropTarget(VARIANT_BOOL*) override;
    STDMETHODIMP put_RegisterAsDropTarget(VARIANT_BOOL) override;
    STDMETHODIMP get_TheaterMode(VARIANT_BOOL*) override;
    STDMETHODIMP put_TheaterMode(VARIANT_BOOL) override;
    STDMETHODIMP get_AddressBar(VARIANT_BOOL*) override;
    STDMETHODIMP put_AddressBar(VARIANT_BOOL bOn) override;
    STDMETHODIMP get_Resizable(VARIANT_BOOL*) override;
    STDMETHODIMP put_Resizable(VARIANT_BOOL bResizable) override;

protected:
    virtual ~CBrowserObject(); // drops the site and the sink
    // The last reference went: deletes the object.
    virtual void OnFinalRelease();
    // The address changed (Navigate, Navigate2).
    virtual void OnAddressChanged() {}

private:
    // The one connection point: DWebBrowserEvents2, one sink at a time. Its count is the object's.
    class CEventPoint final : public IConnectionPoint
    {
    public:
        explicit CEventPoint(CBrowserObject& kOwner) : m_kOwner(kOwner) {}
        STDMETHODIMP QueryInterface(REFIID iid, void** ppObject) override;
        STDMETHODIMP_(ULONG) AddRef() override { return m_kOwner.AddRef(); }
        STDMETHODIMP_(ULONG) Release() override { return m_kOwner.Release(); }
        STDMETHODIMP GetConnectionInterface(IID* pIID) override;
        STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** ppContainer) override;
        STDMETHODIMP Advise(IUnknown* pSink, DWORD* pdwCookie) override
        {
            return m_kOwner.AdviseEvents(pSink, pdwCookie);
        }
        STDMETHODIMP Unadvise(DWORD dwCookie) override { return m_kOwner.UnadviseEvents(dwCookie); }
        STDMETHODIMP EnumConnections(IEnumConnections** ppEnum) override;

        IUnknown* pSink = nullptr; // referenced
        DWORD dwCookie = 0;
        DWORD dwLastCookie = 0;

    private:
        CBrowserObject& m_kOwner;
    };

    void SetAddress(const wchar_t* szAddress);

    volatile LONG m_nRefs = 0;
    IOleClientSite* m_pSite = nullptr; // referenced
    CEventPoint m_kEvents;
    std::wstring m_strAddress;
    LONG m_nWidth = 0;
    LONG m_nHeight = 0;
    bool m_bResizable = true;
    bool m_bVisible = false;
    bool m_bToolBar = true;
    bool m_bAddressBar = true;
    bool m_bMenuBar = true;
    bool m_bStatusBar = true;
};
