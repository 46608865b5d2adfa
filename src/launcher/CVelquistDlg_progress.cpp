// The patch sequence's side of the worker: the messages it posts (handed over by timer 101) and the
// progress polls of the unpack (timer 13), the download text (timer 12) and the pack (timer 14).
#include "launcher/CVelquistDlg.h"

#include "base/CsAutolock.h"
#include "launcher/CThread_Data.h"

#include <vector>

void CVelquistDlg::PostWorkerMessage(int kind, int value)
{
    CsAutolock lock(&m_kLock);
    KillTimer(TIMER_WORKER_MESSAGES);
    m_kWorkerMessages.Put(new sURL_INFO{kind, value});
    SetTimer(TIMER_WORKER_MESSAGES, kMessagePeriodMs);
}

void CVelquistDlg::OnTimer(UINT_PTR id)
{
    switch (id) {
    case TIMER_DOWNLOAD_TEXT:
        if (m_nStatus == STATUS_PATCHING)
            UpdateProgressText();
        break;
    case TIMER_UNZIP:
        OnUnzipProgress();
        break;
    case TIMER_PACK_TEXT:
        UpdateProgressText();
        break;
    case TIMER_WORKER_MESSAGES:
        ProcessWorkerMessages();
        break;
    case TIMER_RETRY:
        KillTimer(TIMER_RETRY);
        RequestNextPatch();
        break;
    default:
        CFrameDialog::OnTimer(id);
        break;
    }
}

void CVelquistDlg::ProcessWorkerMessages()
{
    // The lock is held only to take the messages: handling them may show a box, and a worker post
    // must never wait for one to be dismissed.
    std::vector<sURL_INFO*> messages;
    {
        CsAutolock lock(&m_kLock);
        KillTimer(TIMER_WORKER_MESSAGES);
        m_kWorkerMessages.PopAll(messages);
    }
    for (sURL_INFO* message : messages) {
        // After a quit (or once the worker is gone) the rest is only freed.
        if (!m_bQuitPosted && m_pWorker != nullptr)
            HandleWorkerMessage(*message);
        delete message;
    }
}

void CVelquistDlg::HandleWorkerMessage(const sURL_INFO& message)
{
    switch (message.nKind) {
    case WORKER_DOWNLOAD_STARTED:
        SetDownloadRange(message.nValue / 1000);
        SetDownloadPos(0);
        SetItemPos(0);
        break;
    case WORKER_DOWNLOAD_DATA:
        SetTimer(TIMER_DOWNLOAD_TEXT, kPollPeriodMs);
        break;
    case WORKER_DOWNLOAD_DONE:
        KillTimer(TIMER_DOWNLOAD_TEXT);
        RequestUnzip();
        break;
    case WORKER_DOWNLOAD_FAILED:
        // The same patch is downloaded again until its fifth failure, which stops the sequence: a
        // later patch is never applied over a missing one.
        if (RecordError(m_pWorker->GetProgress().nState)) {
            RetryPatchAfterPause();
        } else {
            ShowErrorList();
            Quit();
        }
        break;
    default:
        break;
    }
}

void CVelquistDlg::RetryPatchAfterPause()
{
    // A timer, not a sleep: the window stays responsive (and closable) during the pause.
    if (m_kTiming.uiRetryPauseMs == 0)
        RequestNextPatch();
    else
        SetTimer(TIMER_RETRY, m_kTiming.uiRetryPauseMs);
}

void CVelquistDlg::OnUnzipProgress()
{
    const sWORK_PROGRESS progress = m_pWorker ? m_pWorker->GetProgress() : sWORK_PROGRESS{};
    SetItemRange(progress.nTotal / CThread_Data::kUnitsPerItem);
    SetItemPos(progress.nDone / CThread_Data::kUnitsPerItem);
    const std::wstring text = progress.nState > 0 ? FormatUnzipText(m_nCurrentPatch, m_nErrorCount) : std::wstring();
    if (text != m_strProgress)
        SetProgressText(text);

    if (progress.nState == CThread_Data::STATE_UNZIP_DONE) {
        SetItemRange(100);
        SetItemPos(100);
        KillTimer(TIMER_UNZIP);
        ClearErrors();
        Sleep(m_kTiming.uiStepPauseMs);
        ++m_nPatchesDone;
        RequestNextPatch();
    } else if (progress.nState < -100) {
        // An unpack failure is retried like a download failure: the archive is downloaded again.
        SetItemRange(100);
        SetItemPos(100);
        KillTimer(TIMER_UNZIP);
        if (RecordError(progress.nState)) {
            RetryPatchAfterPause();
        } else {
            ShowErrorList();
            Quit();
        }
    }
}

void CVelquistDlg::UpdateProgressText()
{
    if (m_pWorker == nullptr)
        return;
    const sWORK_PROGRESS progress = m_pWorker->GetProgress();
    if (m_nStatus == STATUS_PATCHING) {
        const int kilobytesDone = progress.nDone / 1000;
        const int kilobytesTotal = progress.nTotal / 1000;
        SetDownloadPos(kilobytesDone);
        SetProgressText(FormatDownloadText(m_nCurrentPatch, kilobytesDone, kilobytesTotal, m_nErrorCount));
        return;
    }
    if (m_nStatus != STATUS_PACKING)
        return;

    std::wstring text;
    if (progress.nTotal != 0) {
        text = L"Copying [" + std::to_wstring(progress.nDone) + L" / " + std::to_wstring(progress.nTotal) + L"]";
        SetItemRange(progress.nTotal);
        SetItemPos(progress.nDone);
    }
    const bool finished =
        progress.nState == CThread_Data::STATE_PACK_FAILED || progress.nState == CThread_Data::STATE_PACK_DONE;
    SetProgressText(finished ? std::wstring() : text);
    if (progress.nState == CThread_Data::STATE_PACK_FAILED) {
        // The staging folder is kept: the next launch packs it again.
        KillTimer(TIMER_PACK_TEXT);
        RecordError(CThread_Data::STATE_PACK_FAILED);
        ShowErrorList();
        Quit();
    } else if (progress.nState == CThread_Data::STATE_PACK_DONE) {
        KillTimer(TIMER_PACK_TEXT);
        m_bPacked = true; // a staging folder that could not be deleted is not packed again
        Sleep(m_kTiming.uiStepPauseMs);
        CompleteUpdate();
    }
}

void CVelquistDlg::FreeWorkerMessages()
{
    std::vector<sURL_INFO*> messages;
    m_kWorkerMessages.PopAll(messages);
    for (sURL_INFO* message : messages)
        delete message;
}
