#pragma once
// A child pane that shows a web page through the system's browser control.
//
// Create makes the pane first and then tries to embed the browser control in it. Where the control
// cannot be had (no COM on the thread, no browser engine installed), the pane stays an empty, plain
// pane: everything else (navigation, placement) then does nothing and reports false.

#include "platform/mfc/CFrameWindow.h"

#include <string>

struct IOleObject;
struct IWebBrowser2;
class CFrameHtmlSite;

class CFrameHtmlView : public CFrameWindow
{
public:
    CFrameHtmlView() = default;
    ~CFrameHtmlView() override;

    bool Create(HWND parent, int controlId, const RECT& rect); // false only when the pane itself failed
    bool HasBrowser() const { return m_pBrowser != nullptr; }

    bool SetBrowserRect(const RECT& rect); // the browser's place inside the pane (pane coordinates)
    bool GetBrowserRect(RECT& rect) const;
    bool Navigate(const std::wstring& url);

    // DOCHOSTUIFLAG_* bits the view answers when the browser asks its host how to show pages.
    virtual DWORD GetHostFlags() const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    friend class CFrameHtmlSite;
    bool PlaceBrowser(const RECT& rect); // moves the in-place control, clipped to the pane

    static bool RegisterPaneClass();
    bool EmbedBrowser();
    void ReleaseBrowser();

    CFrameHtmlSite* m_pSite = nullptr;
    IOleObject* m_pOleObject = nullptr;
    IWebBrowser2* m_pBrowser = nullptr;
};
