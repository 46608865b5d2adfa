#pragma once
// The launcher's only window: a skinned, borderless dialog (742 x 525) with the web page, three
// picture buttons (start, close, options), three progress bars and the status texts.
//
// Files: CVelquistDlg.cpp (life cycle, control binding, launch data), CVelquistDlg_window.cpp (window
// and control set-up), CVelquistDlg_paint.cpp (background and texts), CVelquistDlg_input.cpp (mouse,
// keys, buttons), CVelquistDlg_bars.cpp (progress bars).
//
// Nothing ends the dialog but a quit message on its thread (close button, the patch sequence) or the
// game start: Escape does nothing and Enter starts the game only once the start button is enabled.

#include "launcher/CBmpButton.h"
#include "launcher/CMyHtmlView.h"
#include "launcher/CProgressST.h"
#include "launcher/sCONFIG_INFO.h"
#include "platform/mfc/CFrameDialog.h"

#include <cstdint>
#include <string>

class CVelquistDlg : public CFrameDialog
{
public:
    // The window title; a second launcher recognises a running one by it.
    static constexpr const wchar_t* kWindowTitle = L"Orvanta Launcher";
    static constexpr int kWidth = 742;
    static constexpr int kHeight = 525;
    static constexpr int kTitleBandHeight = 26; // presses above this line drag the window
    // The page set whose main page the web view shows.
    static constexpr const wchar_t* kPageSet = L"KTX";

    enum eBUTTON_INDEX { BUTTON_START = 0, BUTTON_CLOSE = 1, BUTTON_OPTIONS = 3 };

    explicit CVelquistDlg(HWND owner = nullptr);
    ~CVelquistDlg() override;

    // Launch data, given before the dialog runs: launcher folder (ends with a separator), own build
    // number and the configuration (copied).
    void SetLaunchInfo(const std::wstring& folder, uint16_t build, const sCONFIG_INFO& config);
    const std::wstring& GetLauncherFolder() const { return m_strLauncherFolder; }
    uint16_t GetBuildNumber() const { return m_nBuildNumber; }
    const sCONFIG_INFO& GetConfig() const { return m_config; }

    // A picture button was clicked (called by CBmpButton): start, close or options.
    void OnButtonClicked(int index);

    // Progress bars: each range is 0..n. Setting a position repaints the part of the dialog it changed.
    void SetPatchRange(int count);
    void SetDownloadRange(int count);
    void SetItemRange(int count);
    void SetPatchPos(int position);
    void SetDownloadPos(int position);
    void SetItemPos(int position);

    // Status and progress lines under the web page; each repaints its own area.
    void SetStatusText(const std::wstring& text);
    void SetProgressText(const std::wstring& text);
    const std::wstring& GetStatusText() const { return m_strStatus; }
    const std::wstring& GetProgressText() const { return m_strProgress; }

    CBmpButton& GetStartButton() { return m_btnStart; }
    CBmpButton& GetCloseButton() { return m_btnClose; }
    CBmpButton& GetOptionsButton() { return m_btnOptions; }
    CProgressST& GetPatchBar() { return m_barPatches; }
    CProgressST& GetDownloadBar() { return m_barDownload; }
    CProgressST& GetItemBar() { return m_barItems; }
    CMyHtmlView& GetWebView() { return m_webView; }
    bool IsDragging() const { return m_bDragging; }

protected:
    void DoDataExchange() override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnEraseBkgnd(HDC dc) override;
    void OnPaint() override;
    void OnLButtonDown(UINT flags, POINT point) override;
    void OnLButtonUp(UINT flags, POINT point) override;
    void OnMouseMove(UINT flags, POINT point) override;
    void OnClose() override;
    void OnDestroy() override;

    // Where the rest of the launcher plugs in.
    virtual void StartGame();        // start button and Enter, once the update is complete
    virtual void OpenOptionDialog(); // options button
    void StopWorker();               // before the window closes or goes away

private:
    void InitWindow();
    void InitControls();
    void DrawTexts(HDC dc);
    void CreateFonts();
    void FreeResources();
    void RepaintFillStrip(const CProgressST& bar);

    // Launch data.
    std::wstring m_strLauncherFolder;
    uint16_t m_nBuildNumber = 0;
    sCONFIG_INFO m_config;

    // Window.
    int m_nWindowX = 0;
    int m_nWindowY = 0;
    bool m_bDragging = false;
    POINT m_ptLastCursor{}; // screen coordinates of the last drag step
    HICON m_hIcon = nullptr;
    HICON m_hSmallIcon = nullptr;
    HBITMAP m_hBackground = nullptr;
    HFONT m_hTextFont = nullptr;      // status and progress texts
    HFONT m_hVersionFont = nullptr;   // version text
    HFONT m_hCopyrightFont = nullptr; // copyright notice

    // Controls.
    CMyHtmlView m_webView;
    CBmpButton m_btnStart;
    CBmpButton m_btnClose;
    CBmpButton m_btnOptions;
    CProgressST m_barPatches;
    CProgressST m_barDownload;
    CProgressST m_barItems;

    std::wstring m_strStatus;
    std::wstring m_strProgress;
};
