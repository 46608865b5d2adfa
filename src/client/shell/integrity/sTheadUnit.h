#pragma once
// The work units of the resource integrity checker's worker (names as the checker has always spelt
// them). A unit belongs to the worker's queue until the worker has processed it, then the worker
// deletes it. Each carries what its completion gets: the result codes, the log text built from them,
// the list bytes kept for a digest mismatch and the log server's settings (scrambled).

#include <cstdint>
#include <list>
#include <map>
#include <string>

class cResourectIntegrityChecker;
struct sTheadUnit;

using IntegrityCompletionFn = void (cResourectIntegrityChecker::*)(sTheadUnit& kUnit);

struct sTheadUnit
{
    enum eType : int32_t { TYPE_CHECK = 1, TYPE_LOG_UPLOAD = 2 };

    sTheadUnit(int32_t nUnitType, cResourectIntegrityChecker* pUnitOwner, IntegrityCompletionFn pfnUnitCompletion)
        : nType(nUnitType), pOwner(pUnitOwner), pfnCompletion(pfnUnitCompletion)
    {
    }
    virtual ~sTheadUnit() = default;

    // Appends the code and its log lines: "Error Code : <code>", "(<text>)" when the text is not empty,
    // CR LF; then the detail and CR LF when the detail is not empty.
    void AddResult(int32_t nCode, const std::string& strText = std::string(),
                   const std::string& strDetail = std::string());

    int32_t nType;
    cResourectIntegrityChecker* pOwner;
    IntegrityCompletionFn pfnCompletion;
    std::list<int32_t> kResults;
    std::string strLogText;
    std::string strKeptList;          // the downloaded list's bytes, only for result 6
    std::string strLogServerSettings; // settings fields 7 to 12, scrambled; empty: the built-in server
};

// A whole check: parse the settings, download and read the list, hash the listed files.
struct sCheckThead : sTheadUnit
{
    struct sFTP_SETTINGS
    {
        std::string strHost;
        int32_t nPort = 0;
        std::string strUser;
        std::string strPassword;
        std::string strFolder;
        std::string strFileName;
    };

    // Step 0 parse, 1 download and read, 2 hash, 3 completion, 4 done.
    enum eStep : int32_t { STEP_PARSE = 0, STEP_DOWNLOAD = 1, STEP_HASH = 2, STEP_COMPLETE = 3, STEP_DONE = 4 };

    using sTheadUnit::sTheadUnit;

    std::map<std::string, std::string> kDigests; // file name -> expected digest
    std::string strSettings;                     // event 1's text, scrambled
    std::string strExpectedListDigest;           // field 0
    sFTP_SETTINGS kFtp;
    int32_t nStep = STEP_PARSE;
};

// One log upload for one user id.
struct sLogUpdateThead : sTheadUnit
{
    using sTheadUnit::sTheadUnit;

    std::string strUserID;
};
