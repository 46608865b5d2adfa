#pragma once
// The patch worker: the procedure of the launcher's worker thread "Data" (CsThread<CThread_Data>).
//
// The dialog queues one request at a time (download, unzip or pack), polls the progress record and
// receives the worker's messages through CVelquistDlg::PostWorkerMessage (kinds 4 to 7). The worker
// never retries: it records one error code per request and leaves retries to the dialog.
//
// Files: CThread_Data.cpp (queue, progress, thread body, results), CThread_Data_download.cpp (patch
// archive download), CThread_Data_unzip.cpp (unzip and pack steps).
//
// Threads: the state code, total and done are read and written only under the worker's own lock; the
// request queue has its own lock; the error code belongs to the worker thread alone.

#include "base/CThreadSafeQueue.h"
#include "launcher/sPATCH_TIMING.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

struct _RTL_CRITICAL_SECTION;
struct sThreadStartBlock;

// One work request. The worker owns the queued copy and frees it after handling.
struct sTHREAD_INPUT {
    enum eTYPE : int { TYPE_UNZIP = 0, TYPE_DOWNLOAD = 1, TYPE_PACK = 2 };

    int nType = TYPE_UNZIP;
    int nId = 0;            // unzip: patch number N; download: 9001 (a patch archive); pack: 0
    std::wstring strUrl;    // download: remote address of the archive
    std::wstring strPath;   // unzip: folder holding the archive; download: local file; pack: staging folder
    int nPatchNumber = 0;   // download: N
};

// A snapshot of the worker's progress, taken under its lock.
struct sWORK_PROGRESS {
    int nState = -1;
    int nTotal = 0;
    int nDone = 0;
};

class CThread_Data {
public:
    // State codes. A positive state is the number of the patch archive being unpacked; a failed request
    // leaves its error code (below) as the state.
    enum eSTATE : int {
        STATE_HELD = -1,           // the dialog is preparing a request
        STATE_READY = 0,           // a request may be taken; stays 0 while a download or pack runs
        STATE_UNZIP_DONE = -2,
        STATE_DOWNLOAD_DONE = -3,
        STATE_PACK_DONE = -4,
        STATE_PACK_FAILED = -5,
    };
    // Error codes of failed requests.
    enum eERROR : int {
        ERROR_UNZIP_ITEM = -103,     // an item could not be extracted
        ERROR_UNZIP_OPEN = -106,     // the archive could not be opened
        ERROR_URL = -1001,           // the address failed, the status was not 200, or the transfer broke off
        ERROR_LOCAL_FILE = -1002,    // the local file could not be created or written
        ERROR_PACK = -2001,          // the pack step failed (reported as STATE_PACK_FAILED)
    };
    static constexpr int kUnitsPerItem = 100; // unzip progress counts 100 per archive item

    explicit CThread_Data(const sPATCH_TIMING& timing = sPATCH_TIMING());
    ~CThread_Data(); // frees the requests still queued
    CThread_Data(const CThread_Data&) = delete;
    CThread_Data& operator=(const CThread_Data&) = delete;

    // The dialog's internet session (an HINTERNET) used for downloads; set before the first download.
    void SetSession(void* hSession) { m_hSession.store(hSession); }
    // The launcher window (an HWND), owner of the worker's message boxes so that they open in front of
    // it and take Enter; null: boxes without owner.
    void SetOwnerWindow(void* hWnd) { m_hOwner.store(hWnd); }
    // Queues a heap copy of the request, then sets the state to STATE_READY.
    void PushRequest(const sTHREAD_INPUT& request);
    void SetState(int nState);
    void ResetProgress();                // total = done = 0
    sWORK_PROGRESS GetProgress() const;  // state, total and done as one consistent snapshot

    // The thread body: takes a request whenever the state is STATE_READY, until the stop flag is set.
    int Run(sThreadStartBlock* pBlock);

private:
    void DownloadFile(const sTHREAD_INPUT& request);
    void UnzipPatch(const sTHREAD_INPUT& request);
    void PackFiles(const sTHREAD_INPUT& request);
    void ReportResult(const sTHREAD_INPUT& request);
    static void RecordInstalledVersion(const std::wstring& folder, int nPatch);
    static void PostToDialog(int nKind, int nValue); // through g_pVelquistDlg; dropped without a dialog

    void SetProgress(int nDone, int nTotal);
    void AddDone(int nDelta);
    bool IsStopRequested() const { return m_pStopFlag != nullptr && m_pStopFlag->load() != 0; }

    std::unique_ptr<_RTL_CRITICAL_SECTION> m_pLock; // guards the three fields below
    int m_nState = STATE_HELD;
    int m_nTotal = 0;
    int m_nDone = 0;

    std::atomic<void*> m_hSession{nullptr};
    std::atomic<void*> m_hOwner{nullptr};
    CThreadSafeQueue<sTHREAD_INPUT*> m_kRequests;
    int m_nError = 0;          // worker thread only: 0 while the current request succeeds
    bool m_bCancelled = false; // worker thread only: the current request was abandoned for a stop
    sPATCH_TIMING m_kTiming;
    const std::atomic<uint32_t>* m_pStopFlag = nullptr;
};
