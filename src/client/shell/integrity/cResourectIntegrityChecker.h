#pragma once
// Content 0: the resource integrity check (the class name keeps its old spelling).
//
// After login the account server sends the check's settings, scrambled (game event 1). The checker then,
// on a worker thread of its own: downloads a compressed list of file names and SHA-256 digests from the
// FTP server the settings name, checks the list's own digest, hashes every listed file inside the base
// archive (archive 0) and compares. Each finding becomes a numbered result with log lines; the log is
// uploaded to a second FTP server into a folder per user id. On the main thread, the per-frame update
// sees the finished check: a failed download, a changed or missing file (and any other result but 7)
// shows a box with the result code and ends the game.
//
// Nothing secret is built in: the scrambling key and the fallback log server come from section
// "ResourceCheck" of the program's settings file ("Orvanta.ini"). Without a key every settings text
// fails to unscramble (result 10); without the fallback server a log that needs it is not uploaded.
// No password reaches a log: the transcript masks PASS and result 11 masks the password fields.
//
// States: -1 idle, 0 check running, 1 check finished and logs uploading, 2 finished. The state, the
// result list and the user-id list are shared with the worker's completions under one lock.

#include "client/shell/contents/IUIContentSubject.h"
#include "client/shell/contents/eContentsID.h"
#include "client/shell/integrity/sFTPErrorLog.h"
#include "client/shell/integrity/sTheadUnit.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class cIntegrityWorker;

class cResourectIntegrityChecker : public IUIContentSubject<cResourectIntegrityChecker>
{
public:
    enum eState : int32_t { STATE_IDLE = -1, STATE_CHECKING = 0, STATE_UPLOADING = 1, STATE_FINISHED = 2 };

    enum eResult : int32_t {
        RESULT_LIST_DOWNLOAD_FAILED = 1, // also a list that does not inflate (detail "inflate failed")
        RESULT_FILES_DIFFER = 3,
        RESULT_FILES_MISSING = 4,
        RESULT_LIST_NOT_COMPRESSED = 5,
        RESULT_LIST_DIGEST_DIFFERS = 6,
        RESULT_NO_SETTINGS = 7,          // the player entered the world before any settings came
        RESULT_NO_LIST_DIGEST = 8,
        RESULT_SETTINGS_INCOMPLETE = 9,
        RESULT_SETTINGS_UNREADABLE = 10,
        RESULT_SETTINGS_FIELD_COUNT = 11,
        RESULT_LIST_EMPTY = 12,
    };

    // `szSettingsFile`: the ini file with section "ResourceCheck"; null: the program's own ini file
    // beside it. Reads and installs the scrambling key and registers the handler of game event 1.
    explicit cResourectIntegrityChecker(const char* szSettingsFile = nullptr);
    ~cResourectIntegrityChecker() override; // stops the worker; removes the event handlers

    // --- content slots ---
    int GetContentsID() const override { return CONTENTS_INTEGRITY_CHECKER; }
    bool Initialize() override { return true; }
    void Uninitialize() override; // back to idle: lists cleared, worker stopped and deleted
    bool ConnectContents(ContentsSystem* /*pRegistry*/) override { return true; }
    // While a worker exists and the check is finished: stops the worker; with findings, the box and the
    // quit message.
    void Update(float fFrameTime) override;
    void OnRouterEvent(const int& /*nRouterID*/) override {}
    void OnGameShow() override {}
    void OnGameHide() override {}
    void OnGameEnter() override; // the in-game flow started: the no-settings check
    void OnGameLeave() override; // forgets the observers

    // Handler of game event 1; the payload is an sRESOURCE_CHECK_SETTINGS.
    void OnResourceCheckSettings(void* pPayload);

    // --- state, for the shell and the tests ---
    int32_t GetState() const;
    std::vector<int32_t> GetResults() const;
    bool HasWorker() const { return m_pWorker != nullptr; }

private:
    struct sLOG_SERVER
    {
        std::string strHost;
        int32_t nPort = 0;
        std::string strUser;
        std::string strPassword;
        std::string strFolderPrefix;
        std::string strBaseName;
    };

    void StartWorker();
    void StopWorker();
    void Push(sTheadUnit* pUnit);

    // Worker thread.
    void Process(sTheadUnit& kUnit);
    void RunCheck(sCheckThead& kUnit);
    void ParseSettings(sCheckThead& kUnit);
    void DownloadList(sCheckThead& kUnit);
    void HashFiles(sCheckThead& kUnit);
    void UploadLog(sLogUpdateThead& kUnit);
    bool GetLogServer(const sTheadUnit& kUnit, sLOG_SERVER& kOut) const;
    bool StopRequested() const;

    // Completions (worker thread).
    void OnCheckComplete(sTheadUnit& kUnit);
    void OnLogComplete(sTheadUnit& kUnit);

    sLogUpdateThead* MakeLogUnit(const std::string& strUserID, const sTheadUnit& kFrom);

    std::string m_strSettingsFile;
    std::string m_strBuiltInHost;     // the fallback log server, scrambled hexadecimal as stored
    std::string m_strBuiltInPort;
    std::string m_strBuiltInUser;
    std::string m_strBuiltInPassword;

    mutable std::mutex m_kLock; // guards the four below
    std::string m_strServiceTypeName; // the edition's name, taken on the main thread
    int32_t m_nState = STATE_IDLE;
    std::list<int32_t> m_kResults;
    std::list<std::string> m_kUserIDs;

    std::unique_ptr<cIntegrityWorker> m_pWorker; // made and deleted on the main thread only
    sFTPErrorLog m_kFtpErrorLog;        // worker thread only
};
