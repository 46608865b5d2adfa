#pragma once
// Our own web-browser object, in place of the system's: under Wine the system's embedded control
// ("Shell.Explorer") and external browser ("InternetExplorer.Application") have no page engine and may
// ask to install one. The stand-in fetches no page; reading the page is left to the system's browser,
// which it opens through the installed page opener (BrowserPageOpener.h).
//
// - Embedded: activated in a window (DoVerb with a parent), it shows in a child pane of that window the
//   page's address and a link "open in browser" that opens the page; navigating changes the address
//   shown. Close and InPlaceDeactivate take the pane down.
// - External: making it visible opens the page (once per time it becomes visible); Quit forgets it.
//
// Main thread of its window (the pane's window procedure runs there).

#include "platform/browser/CBrowserObject.h"

// The pane's window class and its two children's control ids (tests read the label, click the link).
constexpr wchar_t kBrowserStandInPaneClass[] = L"OrvBrowserStandIn";
constexpr int kBrowserStandInAddressId = 1;
constexpr int kBrowserStandInLinkId = 2;
constexpr wchar_t kBrowserStandInLinkText[] = L"open in browser";

// The programmatic names the stand-in answers.
constexpr wchar_t kEmbeddedBrowserProgId[] = L"Shell.Explorer";
constexpr wchar_t kExternalBrowserProgId[] = L"InternetExplorer.Application";

class CBrowserStandIn final : public CBrowserObject
{
public:
    enum class eMODE { EMBEDDED, EXTERNAL };

    explicit CBrowserStandIn(eMODE eMode) : m_eMode(eMode) {}

    eMODE GetMode() const { return m_eMode; }
    HWND GetPane() const { return m_hPane; } // null while not activated in a window

    // --- the calls it answers ---
    STDMETHODIMP DoVerb(LONG nVerb, LPMSG pMessage, IOleClientSite* pActiveSite, LONG nIndex, HWND hParent,
                        LPCRECT pPosition) override;
    STDMETHODIMP Close(DWORD dwSaveOption) override;
    STDMETHODIMP InPlaceDeactivate() override;
    STDMETHODIMP GetWindow(HWND* phWindow) override;
    STDMETHODIMP put_Visible(VARIANT_BOOL bVisible) override;
    STDMETHODIMP Quit() override;

private:
    ~CBrowserStandIn() override; // takes the pane down

    void OnAddressChanged() override;
    bool MakePane(HWND hParent);
    void DestroyPane();
    void OpenPage();
    static bool RegisterPaneClass();
    static LRESULT CALLBACK PaneProc(HWND hWindow, UINT uMessage, WPARAM wParam, LPARAM lParam);

    eMODE m_eMode;
    HWND m_hPane = nullptr;
};

// Makes the stand-in for a programmatic name: the embedded control for "Shell.Explorer", the external
// browser for "InternetExplorer.Application" (case-insensitive). *ppObject receives its IUnknown (one
// reference, the caller's); REGDB_E_CLASSNOTREG and null for any other name.
HRESULT CreateBrowserStandIn(const wchar_t* szProgId, IUnknown** ppObject);
