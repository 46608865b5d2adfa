#pragma once
// The launcher's only window: a skinned, borderless dialog (742 x 525) with the web page, three
// picture buttons (start, close, options), three progress bars and the status texts.
//
// Files: CVelquistDlg.cpp (life cycle, control binding, launch data), CVelquistDlg_window.cpp (window
// and control set-up), CVelquistDlg_paint.cpp (background and texts), CVelquistDlg_input.cpp (mouse,
// keys, buttons), CVelquistDlg_bars.cpp (progress bars), CVelquistDlg_patch.cpp (the patch sequence),
// CVelquistDlg_progress.cpp (worker messages and progress polls), CVelquistDlg_errors.cpp (error
// record and texts), CVelquistDlg_start.cpp (game start), CVelquistDlg_options.cpp (option dialog).
//
// The patch sequence: check the installed patch number, stop on maintenance, then for every missing
// patch in order download its archive and unpack it on the worker thread (the worker records the
// patch number after each unpack), fold the staged data files into the resource archive, and enable
// the start button. A patch that fails five times stops the sequence with the error list: no patch is
// ever skipped, so the version file always names the last patch really applied.
//
// Nothing ends the dialog but a quit message on its thread (close button, the patch sequence) or the
// game start: Escape does nothing and Enter starts the game only once the start button is enabled.

#include "base/CThreadSafeQueue.h"
#include "launcher/CBmpButton.h"
#include "launcher/CMyHtmlView.h"
#include "launcher/CProgressST.h"
#include "launcher/sCONFIG_INFO.h"
#include "launcher/sPATCH_TIMING.h"
#include "platform/mfc/CFrameDialog.h"

#include <cstdint>
#include <string>

class CThread_Data;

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

    // ---- Patch sequence
    // Status of the update; only STATUS_COMPLETE lets the game start.
    enum eSTATUS : int { STATUS_NONE = 0, STATUS_PATCHING = 3, STATUS_PACKING = 4, STATUS_COMPLETE = 5 };
    // Kinds of worker messages.
    enum eWORKER_MESSAGE : int {
        WORKER_DOWNLOAD_FAILED = 4,  // value 0; the error code is the worker's state
        WORKER_DOWNLOAD_STARTED = 5, // value: size in bytes from Content-Length (0 when not announced)
        WORKER_DOWNLOAD_DATA = 6,    // value 0
        WORKER_DOWNLOAD_DONE = 7,    // value 0
    };
    // A worker-to-dialog message, allocated by the worker and freed by the dialog after handling.
    struct sURL_INFO
    {
        int nKind;
        int nValue;
    };
    static constexpr int kMaxErrors = 5; // attempts per patch; the fifth failure stops the sequence

    // The sequence's pauses; set before the dialog is created (the worker takes its own at creation).
    void SetPatchTiming(const sPATCH_TIMING& timing) { m_kTiming = timing; }

    // Called on the worker thread: queues the message and (re)starts the 10 ms timer that hands the
    // queued messages, in posting order, to the user-interface thread.
    void PostWorkerMessage(int kind, int value);

    int GetStatus() const { return m_nStatus; }
    int GetLocalVersion() const { return m_nLocalVersion; }
    int GetPatchCount() const { return m_nPatchCount; }
    int GetPatchesDone() const { return m_nPatchesDone; }
    int GetCurrentPatch() const { return m_nCurrentPatch; }
    int GetErrorCount() const { return m_nErrorCount; }
    int GetError(int index) const { return index >= 0 && index < kMaxErrors ? m_aErrors[index] : 0; }
    bool IsQuitPosted() const { return m_bQuitPosted; }

    // Error record: stores the code in the first free slot and counts it; false when this was the
    // fifth error (or no slot was free).
    bool RecordError(int code);
    void ClearErrors();
    // The text of an error code; empty for a code without one.
    static std::wstring GetErrorText(int code);
    // "Update stop due to repeated errors. Please retry.\n" and one line per recorded error, at most
    // 2047 characters.
    std::wstring BuildErrorListText() const;
    // The progress lines of a download (kilobytes) and of an unpack, with " [retry:n]" once errors
    // were recorded.
    static std::wstring FormatDownloadText(int patch, int kilobytesDone, int kilobytesTotal, int retries);
    static std::wstring FormatUnzipText(int patch, int retries);
    // True for an http or https address without blanks, quotes or control characters: the only kind
    // of downloaded address the launcher hands to the system shell.
    static bool IsWebAddress(const std::wstring& address);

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
    void OnTimer(UINT_PTR id) override;

    // Where the rest of the launcher plugs in.
    virtual void StartGame();        // start button and Enter, once the update is complete
    virtual void OpenOptionDialog(); // options button
    // Starts the game client elevated with `parameters`; on failure a box tells why. True when it started.
    virtual bool LaunchGameExe(const std::wstring& parameters);
    void StopWorker();               // before the window closes or goes away

    // Timers of the patch sequence.
    enum eTIMER : UINT_PTR {
        TIMER_DOWNLOAD_TEXT = 12,    // 80 ms while data arrives: the download's progress text
        TIMER_UNZIP = 13,            // 80 ms while an archive is unpacked
        TIMER_PACK_TEXT = 14,        // 80 ms while staged files are packed
        TIMER_RETRY = 15,            // once, the retry pause after a failed attempt at a patch
        TIMER_WORKER_MESSAGES = 101, // 10 ms after a worker post: hands the messages over
    };
    static constexpr UINT kPollPeriodMs = 80;
    static constexpr UINT kMessagePeriodMs = 10;

    // Patch sequence steps, in the order they run.
    virtual void StartWorker();        // first in OnInitDialog: the worker thread
    virtual void StartPatchSequence(); // last in OnInitDialog: counters, version check, update
    void ResetCounters();
    bool CheckLocalVersion(); // false: the user has been told, the launcher quits
    void BeginUpdate();
    bool ComputePatchCount(); // true when patches are to be done
    void RequestNextPatch();
    void RetryPatchAfterPause(); // the same patch again, once the retry pause has passed (timer 15)
    void ProcessWorkerMessages(); // timer 101
    void HandleWorkerMessage(const sURL_INFO& message);
    void RequestUnzip();
    void OnUnzipProgress(); // timer 13
    void CompleteUpdate();
    bool RequestPacking(); // true when a pack request was queued
    void UpdateProgressText(); // timers 12 and 14
    void ShowErrorList();
    void Quit(); // posts the quit message that ends the dialog's run
    // Opens a web page with "explorer.exe" (the too-old prompt's download page).
    virtual void OpenInExplorer(const std::wstring& address);

private:
    void InitWindow();
    void InitControls();
    void DrawTexts(HDC dc);
    void RepaintTextLine(const RECT& area); // erases and repaints one text line, with the controls under it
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
    bool m_bStartOnce = false; // set by the first start attempt and never cleared

    // Patch sequence.
    std::wstring PatchArchiveName(int patch) const; // "WQVN<patch>.zip"
    void FreeWorkerMessages();

    sPATCH_TIMING m_kTiming;
    CThread_Data* m_pWorker = nullptr; // the worker of g_pThreadMng while this dialog runs it
    void* m_hSession = nullptr;        // internet session (HINTERNET) of the patch downloads
    std::wstring m_strLocalVersion;    // as read from the version file ("NULL" when missing)
    int m_nLocalVersion = 0;
    int m_nPatchCount = 0;   // newest - local
    int m_nPatchesDone = 0;
    int m_nCurrentPatch = 0; // N
    int m_nNewestPatch = 0;
    int m_nStatus = STATUS_NONE;
    int m_aErrors[kMaxErrors] = {}; // 0 = free slot
    int m_nErrorCount = 0;
    bool m_bQuitPosted = false;
    bool m_bPacked = false; // the pack step ran once in this launch
    CRITICAL_SECTION m_kLock; // orders the worker's posts with the timer that hands them over
    CThreadSafeQueue<sURL_INFO*> m_kWorkerMessages;
};

// The running launcher dialog, through which the worker posts its messages; null while none runs.
extern CVelquistDlg* g_pVelquistDlg;
