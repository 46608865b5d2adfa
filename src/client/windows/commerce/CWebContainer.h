#pragma once
// The OLE container of one web control window ("WebCtrl32"): the client site, in-place site, frame,
// control site and dispatch parts the embedded browser object talks to, the browser object itself (made
// through IWebBrowserFactory as "Shell.Explorer") and the event sink connected to its DWebBrowserEvents2
// point.
//
// Embed runs the embedding steps and checks each one: at the first failure it undoes what it set up,
// drops the object and logs one line, so the control stays blank. TearDown undoes only what Embed set
// up. Reference counted (interlocked, starts at 0); the last release drops the browser object and the
// sink and deletes the container. Main thread (the control window's).

#include <windows.h>
#include <ocidl.h>
#include <oleidl.h>

class CWebEventSink;

class CWebContainer final : public IOleClientSite,
                            public IOleInPlaceSite,
                            public IOleInPlaceFrame,
                            public IOleControlSite,
                            public IDispatch
{
public:
    // The container of the window; makes and references its event sink.
    explicit CWebContainer(HWND hWindow);
    CWebContainer(const CWebContainer&) = delete;
    CWebContainer& operator=(const CWebContainer&) = delete;

    // Containers alive in this process (tests prove the last release deletes).
    static LONG GetLiveCount();

    // Makes the browser object and embeds it: client site, InitNew, the event connection, then the
    // in-place activation, show and UI activation verbs. False when any step failed (see above).
    bool Embed();
    // Close without saving and drop the site, UI and in-place deactivation, end the event connection:
    // each only when Embed did its counterpart.
    void TearDown();

    IUnknown* GetBrowserObject() const { return m_pBrowser; } // null while blank
    CWebEventSink* GetEventSink() const { return m_pSink; }
    DWORD GetCookie() const { return m_dwCookie; }
    HWND GetHwnd() const { return m_hWindow; }

    // --- IUnknown: the table of the five parts ---
    STDMETHODIMP QueryInterface(REFIID iid, void** ppObject) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    // --- IOleClientSite ---
    STDMETHODIMP SaveObject() override;
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** ppMoniker) override;
    STDMETHODIMP GetContainer(IOleContainer** ppContainer) override;
    STDMETHODIMP ShowObject() override;
    STDMETHODIMP OnShowWindow(WINBOOL) override;
    STDMETHODIMP RequestNewObjectLayout() override;

    // --- IOleWindow (shared by the in-place site and the frame) ---
    STDMETHODIMP GetWindow(HWND* phWindow) override;
    STDMETHODIMP ContextSensitiveHelp(WINBOOL) override;

    // --- IOleInPlaceSite ---
    STDMETHODIMP CanInPlaceActivate() override;
    STDMETHODIMP OnInPlaceActivate() override;
    STDMETHODIMP OnUIActivate() override;
    STDMETHODIMP GetWindowContext(IOleInPlaceFrame** ppFrame, IOleInPlaceUIWindow** ppDocument, LPRECT pPosition,
                                  LPRECT pClip, LPOLEINPLACEFRAMEINFO pInfo) override;
    STDMETHODIMP Scroll(SIZE) override;
    STDMETHODIMP OnUIDeactivate(WINBOOL) override;
    STDMETHODIMP OnInPlaceDeactivate() override;
    STDMETHODIMP DiscardUndoState() override;
    STDMETHODIMP DeactivateAndUndo() override;
    STDMETHODIMP OnPosRectChange(LPCRECT) override;

    // --- IOleInPlaceUIWindow and IOleInPlaceFrame ---
    STDMETHODIMP GetBorder(LPRECT) override;
    STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS) override;
    STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS) override;
    STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override;
    STDMETHODIMP InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override;
    STDMETHODIMP SetMenu(HMENU, HOLEMENU, HWND) override;
    STDMETHODIMP RemoveMenus(HMENU) override;
    STDMETHODIMP SetStatusText(LPCOLESTR) override;
    STDMETHODIMP EnableModeless(WINBOOL) override;
    STDMETHODIMP TranslateAccelerator(LPMSG, WORD) override;

    // --- IOleControlSite: nothing implemented ---
    STDMETHODIMP OnControlInfoChanged() override;
    STDMETHODIMP LockInPlaceActive(WINBOOL) override;
    STDMETHODIMP GetExtendedControl(IDispatch** ppControl) override;
    STDMETHODIMP TransformCoords(POINTL*, POINTF*, DWORD) override;
    STDMETHODIMP TranslateAccelerator(MSG*, DWORD) override;
    STDMETHODIMP OnFocus(WINBOOL) override;
    STDMETHODIMP ShowPropertyFrame() override;

    // --- IDispatch ---
    STDMETHODIMP GetTypeInfoCount(UINT* pnCount) override;
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** ppInfo) override;
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* pszNames, UINT nNames, LCID, DISPID* pIds) override;
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override;

private:
    ~CWebContainer(); // drops the browser object and the sink

    bool EmbedSteps();
    // The embedding steps after the creation, in order; each records what it set up.
    HRESULT SetSiteStep();
    HRESULT InitNewStep();
    HRESULT AdviseStep();
    HRESULT ActivateStep(); // in-place activation, show, UI activation
    // The browser object's DWebBrowserEvents2 point, or null (one reference, the caller's).
    IConnectionPoint* EventPoint() const;
    // The browser object's interface, or null (one reference, the caller's).
    template <class T> T* Query(REFIID iid) const;

    volatile LONG m_nRefs = 0;
    HWND m_hWindow;
    IUnknown* m_pBrowser = nullptr; // referenced
    RECT m_kRect{};                  // empty: what the activation verbs are given
    CWebEventSink* m_pSink;          // referenced
    DWORD m_dwCookie = 0;
    bool m_bSiteSet = false;
    bool m_bActivated = false;
};
