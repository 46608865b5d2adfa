// The checker's life on the main thread: the content slots, game event 1, the in-game start, the
// per-frame update with its box, and the completions that the worker calls.
#include "client/shell/integrity/cResourectIntegrityChecker.h"

#include "client/shell/CServiceConfig.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"
#include "client/shell/event/sRESOURCE_CHECK_SETTINGS.h"
#include "client/shell/integrity/SettingsScrambler.h"
#include "client/shell/integrity/cIntegrityWorker.h"
#include "client/table/CsUITextMng.h"

#include "base/CsMessage.h"
#include "net/cIni.h"

#include <windows.h>

#include <algorithm>

namespace {

const char kDownloadFailedTextKey[] = "RESOUREC_CHECK_RESULT_HASHDATA_FILE_DOWNLOAD_FAILE";
const char kModulationTextKey[] = "RESOUREC_CHECK_RESULT_RESOURCE_MODEULATION";

// Service types whose edition runs no check at all.
bool IsUncheckedServiceType(int32_t nType)
{
    return nType == 0 || nType == 3 || nType == 5 || nType == 6 || nType == 7;
}

std::string ServiceTypeName()
{
    return g_pServiceConfig != nullptr ? g_pServiceConfig->GetServiceTypeName() : "";
}

std::string StoredUserID()
{
    return g_pServiceConfig != nullptr ? g_pServiceConfig->GetStoredUserID() : "";
}

} // namespace

cResourectIntegrityChecker::cResourectIntegrityChecker(const char* szSettingsFile)
{
    cIni kIni = szSettingsFile != nullptr ? cIni(szSettingsFile) : cIni();
    // The path cIni settled on, not the argument, which may be null: the scrambling key has to
    // come from the same file.
    m_strSettingsFile = kIni.GetPath();
    m_strBuiltInHost = kIni.GetString("ResourceCheck", "LogHost");
    m_strBuiltInPort = kIni.GetString("ResourceCheck", "LogPort");
    m_strBuiltInUser = kIni.GetString("ResourceCheck", "LogUser");
    m_strBuiltInPassword = kIni.GetString("ResourceCheck", "LogPassword");
    sSCRAMBLE_KEY kKey;
    SetScrambleKey(ReadScrambleKey(m_strSettingsFile.c_str(), kKey) ? &kKey : nullptr);
    if (g_pGameEventMng != nullptr)
        g_pGameEventMng->AddEvent(GE_RESOURCE_CHECK_SETTINGS, this, &cResourectIntegrityChecker::OnResourceCheckSettings);
}

cResourectIntegrityChecker::~cResourectIntegrityChecker()
{
    // First, since units still queued call back into this object through Process and their
    // completions.
    StopWorker();
    if (g_pGameEventMng != nullptr)
        g_pGameEventMng->RemoveOwnerEvents(this);
}

void cResourectIntegrityChecker::Uninitialize()
{
    // Joined before the reset, because a completion running later would write its state and
    // results over the cleared ones.
    StopWorker();
    std::lock_guard<std::mutex> kGuard(m_kLock);
    m_nState = STATE_IDLE;
    m_kResults.clear();
    m_kUserIDs.clear();
}

int32_t cResourectIntegrityChecker::GetState() const
{
    std::lock_guard<std::mutex> kGuard(m_kLock);
    return m_nState;
}

std::vector<int32_t> cResourectIntegrityChecker::GetResults() const
{
    std::lock_guard<std::mutex> kGuard(m_kLock);
    return std::vector<int32_t>(m_kResults.begin(), m_kResults.end());
}

void cResourectIntegrityChecker::StartWorker()
{
    if (m_pWorker != nullptr)
        return;
    // m_pWorker is set before the thread starts, because code on that thread (StopRequested, and
    // Push from OnCheckComplete) reads it.
    m_pWorker = std::make_unique<cIntegrityWorker>([this](sTheadUnit& kUnit) { Process(kUnit); });
    m_pWorker->Start();
}

void cResourectIntegrityChecker::StopWorker()
{
    // Never under m_kLock: the completions the worker still runs take it.
    if (m_pWorker == nullptr)
        return;
    // Stop returns once the thread has ended. Until then that thread may still read m_pWorker, so
    // the reset has to come second.
    m_pWorker->Stop();
    m_pWorker.reset();
}

void cResourectIntegrityChecker::Push(sTheadUnit* pUnit)
{
    m_pWorker->Push(pUnit);
}

bool cResourectIntegrityChecker::StopRequested() const
{
    return m_pWorker != nullptr && m_pWorker->IsStopRequested();
}

// An event in the idle state starts the check. One that comes while the check runs only adds its
// user id, so that the log is uploaded for that user too, and its settings text is dropped. Once
// the uploads have begun, events are ignored.
void cResourectIntegrityChecker::OnResourceCheckSettings(void* pPayload)
{
    const std::string strUserID = StoredUserID();
    bool bStart = false;
    {
        std::lock_guard<std::mutex> kGuard(m_kLock);
        if (m_nState == STATE_UPLOADING || m_nState == STATE_FINISHED)
            return;
        if (m_nState == STATE_IDLE) {
            m_nState = STATE_CHECKING;
            m_strServiceTypeName = ServiceTypeName();
            bStart = true;
        }
        // Recorded before the check is queued, so a check that ends at once still finds it.
        if (!strUserID.empty() && std::find(m_kUserIDs.begin(), m_kUserIDs.end(), strUserID) == m_kUserIDs.end())
            m_kUserIDs.push_back(strUserID);
    }
    if (!bStart)
        return;
    StopWorker();
    StartWorker();
    auto* pUnit = new sCheckThead(sTheadUnit::TYPE_CHECK, this, &cResourectIntegrityChecker::OnCheckComplete);
    // Without a payload the text stays empty, which ParseSettings turns into result 9.
    if (pPayload != nullptr)
        pUnit->strSettings = static_cast<const sRESOURCE_CHECK_SETTINGS*>(pPayload)->strSettings;
    Push(pUnit);
}

void cResourectIntegrityChecker::OnGameEnter()
{
    // Without a service config the type is 0, one of the unchecked types: the state goes straight
    // to finished with no worker, so Update does nothing and later settings events are ignored.
    const int32_t nType = g_pServiceConfig != nullptr ? g_pServiceConfig->GetServiceType() : 0;
    {
        std::lock_guard<std::mutex> kGuard(m_kLock);
        if (m_nState != STATE_IDLE)
            return;
        if (IsUncheckedServiceType(nType)) {
            m_nState = STATE_FINISHED;
            return;
        }
        m_nState = STATE_UPLOADING;
        m_strServiceTypeName = ServiceTypeName();
        m_kResults.push_back(RESULT_NO_SETTINGS);
    }
    StartWorker();
    // Only a carrier for MakeLogUnit to copy from. Its strLogServerSettings is empty, which makes
    // GetLogServer choose the built-in server. Update does not react to result 7, so the game goes
    // on.
    sTheadUnit kFindings(sTheadUnit::TYPE_LOG_UPLOAD, this, nullptr);
    kFindings.AddResult(RESULT_NO_SETTINGS);
    Push(MakeLogUnit(StoredUserID(), kFindings)); // to the built-in log server
}

void cResourectIntegrityChecker::OnGameLeave()
{
    RemoveAllObservers();
}

// Copies the findings, since each upload needs its own set after the check's unit is deleted. The
// caller owns the new unit until it hands it to Push.
sLogUpdateThead* cResourectIntegrityChecker::MakeLogUnit(const std::string& strUserID, const sTheadUnit& kFrom)
{
    auto* pUnit = new sLogUpdateThead(sTheadUnit::TYPE_LOG_UPLOAD, this, &cResourectIntegrityChecker::OnLogComplete);
    pUnit->strUserID = strUserID;
    pUnit->kResults = kFrom.kResults;
    pUnit->strLogText = kFrom.strLogText;
    pUnit->strKeptList = kFrom.strKeptList;
    pUnit->strLogServerSettings = kFrom.strLogServerSettings;
    return pUnit;
}

// Runs on the worker thread inside Process, so the log units join the queue that Run is still
// draining: two recorded user ids give two uploads. Push does not take m_kLock, so it can be
// called under the guard.
void cResourectIntegrityChecker::OnCheckComplete(sTheadUnit& kUnit)
{
    std::lock_guard<std::mutex> kGuard(m_kLock);
    m_kResults = kUnit.kResults;
    m_nState = STATE_UPLOADING;
    for (const std::string& strUserID : m_kUserIDs)
        Push(MakeLogUnit(strUserID, kUnit));
    // With nobody to upload for, nothing would ever finish the check: it is finished now, so that its
    // findings still stop the game.
    if (m_kUserIDs.empty())
        m_nState = STATE_FINISHED;
    m_kUserIDs.clear();
}

// The first upload to end already sets the state. Uploads still queued are not dropped:
// StopWorker, called from Update, waits until Run has drained them.
void cResourectIntegrityChecker::OnLogComplete(sTheadUnit& /*kUnit*/)
{
    std::lock_guard<std::mutex> kGuard(m_kLock);
    m_nState = STATE_FINISHED;
}

void cResourectIntegrityChecker::Update(float /*fFrameTime*/)
{
    if (m_pWorker == nullptr || GetState() != STATE_FINISHED)
        return;
    // Also makes m_pWorker null, so the next frame returns at the first test and the box comes up
    // once.
    StopWorker();
    const std::vector<int32_t> kResults = GetResults();
    const char* szTextKey = nullptr;
    int32_t nCode = 0;
    // The last matching result wins, in the order the check found them: 8 then 1 shows the
    // download text with code 1, while 3 then 4 shows the other text with code 4.
    for (int32_t nResult : kResults) {
        if (nResult == RESULT_LIST_DOWNLOAD_FAILED || nResult == RESULT_LIST_DIGEST_DIFFERS) {
            szTextKey = kDownloadFailedTextKey;
            nCode = nResult;
        } else if (nResult == RESULT_FILES_DIFFER || nResult == RESULT_FILES_MISSING ||
                   nResult == RESULT_LIST_NOT_COMPRESSED ||
                   (nResult >= RESULT_NO_LIST_DIGEST && nResult <= RESULT_LIST_EMPTY)) {
            szTextKey = kModulationTextKey;
            nCode = nResult;
        }
    }
    if (szTextKey == nullptr)
        return;
    CsMessageW(MB_OK, L"%s\nErrorCode : %d", GetUIText(szTextKey).c_str(), nCode);
    // Posts WM_QUIT to the calling thread's own queue, so this has to run on the main thread.
    PostQuitMessage(0);
}
