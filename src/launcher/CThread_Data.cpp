// The patch worker's queue, progress record, thread body and result reporting.
#include "launcher/CThread_Data.h"

#include "base/CsAutolock.h"
#include "base/CsThreadBase.h"
#include "launcher/CIniFile.h"
#include "launcher/CVelquistDlg.h"
#include "launcher/InstallPath.h"

#include <windows.h>

#include <vector>

namespace {

constexpr uint32_t kStopWaitMs = 10; // each round first waits this long on the stop event

} // namespace

CThread_Data::CThread_Data(const sPATCH_TIMING& timing) : m_pLock(std::make_unique<CRITICAL_SECTION>()), m_kTiming(timing)
{
    InitializeCriticalSection(m_pLock.get());
}

CThread_Data::~CThread_Data()
{
    std::vector<sTHREAD_INPUT*> left;
    m_kRequests.PopAll(left);
    for (sTHREAD_INPUT* request : left)
        delete request;
    DeleteCriticalSection(m_pLock.get());
}

void CThread_Data::PushRequest(const sTHREAD_INPUT& request)
{
    m_kRequests.Put(new sTHREAD_INPUT(request));
    SetState(STATE_READY);
}

void CThread_Data::SetState(int nState)
{
    CsAutolock kLock(m_pLock.get());
    m_nState = nState;
}

void CThread_Data::ResetProgress()
{
    SetProgress(0, 0);
}

sWORK_PROGRESS CThread_Data::GetProgress() const
{
    CsAutolock kLock(m_pLock.get());
    return sWORK_PROGRESS{m_nState, m_nTotal, m_nDone};
}

void CThread_Data::SetProgress(int nDone, int nTotal)
{
    CsAutolock kLock(m_pLock.get());
    m_nTotal = nTotal;
    m_nDone = nDone;
}

void CThread_Data::AddDone(int nDelta)
{
    CsAutolock kLock(m_pLock.get());
    m_nDone += nDelta;
}

int CThread_Data::Run(sThreadStartBlock* pBlock)
{
    m_pStopFlag = pBlock->pStopFlag;
    while (!IsStopRequested()) {
        pBlock->pStopEvent->Wait(kStopWaitMs);
        if (IsStopRequested())
            break;
        // A request is taken only once the dialog has released the state (PushRequest sets it to 0).
        sTHREAD_INPUT* pRequest = nullptr;
        if (GetProgress().nState != STATE_READY || !m_kRequests.Get(pRequest)) {
            pBlock->pStopEvent->Wait(m_kTiming.uiWorkerIdleMs);
            continue;
        }
        m_nError = 0;
        m_bCancelled = false;
        ResetProgress();
        switch (pRequest->nType) {
        case sTHREAD_INPUT::TYPE_UNZIP:
            UnzipPatch(*pRequest);
            break;
        case sTHREAD_INPUT::TYPE_DOWNLOAD:
            DownloadFile(*pRequest);
            break;
        case sTHREAD_INPUT::TYPE_PACK:
            PackFiles(*pRequest);
            break;
        default:
            break;
        }
        // An abandoned download is nobody's business any more: the dialog is going away.
        if (!m_bCancelled)
            ReportResult(*pRequest);
        delete pRequest;
    }
    return 0;
}

void CThread_Data::ReportResult(const sTHREAD_INPUT& request)
{
    if (m_nError != 0) {
        const bool packFailed = request.nType == sTHREAD_INPUT::TYPE_PACK && m_nError == ERROR_PACK;
        SetState(packFailed ? STATE_PACK_FAILED : m_nError);
        // The dialog decides about retries; an unzip failure is found by its progress poll.
        if (request.nType == sTHREAD_INPUT::TYPE_DOWNLOAD)
            PostToDialog(CVelquistDlg::WORKER_DOWNLOAD_FAILED, 0);
        return;
    }
    switch (request.nType) {
    case sTHREAD_INPUT::TYPE_UNZIP:
        // Written only here, after every item of patch N is in place: the version file always names
        // the last patch that was really applied.
        RecordInstalledVersion(request.strPath, request.nId);
        SetState(STATE_UNZIP_DONE);
        break;
    case sTHREAD_INPUT::TYPE_DOWNLOAD:
        SetState(STATE_DOWNLOAD_DONE);
        PostToDialog(CVelquistDlg::WORKER_DOWNLOAD_DONE, 0);
        break;
    case sTHREAD_INPUT::TYPE_PACK:
        SetState(STATE_PACK_DONE);
        break;
    default:
        break;
    }
}

void CThread_Data::PostToDialog(int nKind, int nValue)
{
    if (g_pVelquistDlg != nullptr)
        g_pVelquistDlg->PostWorkerMessage(nKind, nValue);
}

void CThread_Data::RecordInstalledVersion(const std::wstring& folder, int nPatch)
{
    // The profile writer makes the file but not its folder.
    CreateDirectoryW((folder + kVersionFolderName).c_str(), nullptr);
    CIniFile kIni;
    kIni.SetFileName(folder + kVersionFileName);
    // A failed write leaves an older number: the next launch applies the patch again, which is safe.
    kIni.WriteString(L"VERSION", L"version", std::to_wstring(nPatch));
}
