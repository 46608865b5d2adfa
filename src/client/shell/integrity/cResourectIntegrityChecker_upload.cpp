// The worker's side of a log upload: which server, which folder, the local files written, uploaded and
// deleted.
#include "client/shell/integrity/cResourectIntegrityChecker.h"

#include "client/shell/ShellGlobals.h"
#include "client/shell/integrity/IntegrityFtp.h"
#include "client/shell/integrity/IntegritySettings.h"
#include "client/shell/integrity/SettingsScrambler.h"

#include "base/Sha256.h"
#include "engine/system/EnginePath.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr char kDefaultBaseName[] = "HashLog";
constexpr size_t kMaxBaseNameLength = 64;
constexpr size_t kLogServerFieldCount = 6;

// The server names the log's local file: only a plain file name is taken (letters, digits, '_', '-',
// '.', no leading dot, at most 64 characters), so it can name nothing outside the working folder.
std::string SafeBaseName(const std::string& strName)
{
    // The empty test has to come before strName[0] is looked at. "Hash-1.log" passes the character
    // test, while ".log" and "a/b" both turn into "HashLog".
    const bool bPlain = !strName.empty() && strName.size() <= kMaxBaseNameLength && strName[0] != '.' &&
                        std::all_of(strName.begin(), strName.end(), [](char c) {
                            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                   c == '_' || c == '-' || c == '.';
                        });
    return bPlain && IsConfinedPath(strName.c_str()) ? strName : std::string(kDefaultBaseName);
}

std::string TimeStamp()
{
    SYSTEMTIME kTime;
    GetLocalTime(&kTime);
    char szText[32];
    // Has no colon or slash, since the text becomes part of a file name. It is 23 characters long,
    // which fits the buffer with its terminator.
    snprintf(szText, sizeof(szText), "%04d-%02d-%02d %02d-%02d-%02d-%03d", kTime.wYear, kTime.wMonth, kTime.wDay,
             kTime.wHour, kTime.wMinute, kTime.wSecond, kTime.wMilliseconds);
    return szText;
}

bool WriteLocalFile(const std::string& strName, const std::string& strBytes)
{
    FILE* pFile = fopen(strName.c_str(), "wb");
    if (pFile == nullptr)
        return false;
    const bool bOk = fwrite(strBytes.data(), 1, strBytes.size(), pFile) == strBytes.size();
    // fclose stands first so that the file is closed even after a short write. Its result counts
    // too, because buffered bytes may fail to reach the disk only at this point.
    return fclose(pFile) == 0 && bOk;
}

// Writes the file, uploads it, deletes it; a failed upload is not reported.
void UploadOne(const sFTP_SERVER& kServer, const std::string& strFolder, const std::string& strName,
               const std::string& strBytes)
{
    if (!IsConfinedPath(strName.c_str()))
        return;
    if (WriteLocalFile(strName, strBytes))
        FtpUploadFile(kServer, strFolder, strName, strName);
    // Also reached after a failed write, so that a partly written file does not stay behind.
    DeleteFileA(strName.c_str());
}

} // namespace

// Tries the server in the unit's own settings, then the built-in one. A text that does not
// unscramble, or does not split into six fields, falls through to the second. On false kOut may be
// partly filled and is not to be used.
bool cResourectIntegrityChecker::GetLogServer(const sTheadUnit& kUnit, sLOG_SERVER& kOut) const
{
    kOut = sLOG_SERVER();
    std::string strPlain;
    if (!kUnit.strLogServerSettings.empty() && UnscrambleText(kUnit.strLogServerSettings, strPlain)) {
        const std::vector<std::string> kFields = SplitSettingsFields(strPlain);
        if (kFields.size() == kLogServerFieldCount) {
            kOut.strHost = kFields[0];
            kOut.nPort = ParseSettingsPort(kFields[1]);
            kOut.strUser = kFields[2];
            kOut.strPassword = kFields[3];
            kOut.strFolderPrefix = kFields[4];
            kOut.strBaseName = SafeBaseName(kFields[5]);
            return true;
        }
    }
    // The built-in server, from the settings file; without it the log stays here.
    std::string strPort;
    if (!UnscrambleHexText(m_strBuiltInHost, kOut.strHost) || !UnscrambleHexText(m_strBuiltInPort, strPort) ||
        !UnscrambleHexText(m_strBuiltInUser, kOut.strUser) ||
        !UnscrambleHexText(m_strBuiltInPassword, kOut.strPassword))
        return false;
    kOut.nPort = ParseSettingsPort(strPort);
    {
        // Needed for m_strServiceTypeName, which the main thread sets. The mutex is not recursive,
        // so this method must not be called with m_kLock held; Process calls UploadLog before the
        // completion that takes it.
        std::lock_guard<std::mutex> kGuard(m_kLock);
        kOut.strFolderPrefix = m_strServiceTypeName + "/default_live/";
    }
    kOut.strBaseName = kDefaultBaseName;
    return true;
}

void cResourectIntegrityChecker::UploadLog(sLogUpdateThead& kUnit)
{
    // A check in which every file matched has no results and so no log. Process still calls the
    // completion, so the state moves on.
    if (kUnit.kResults.empty() || kUnit.strUserID.empty())
        return;
    sLOG_SERVER kServer;
    if (!GetLogServer(kUnit, kServer))
        return;
    const bool bSettingsProblem = std::any_of(kUnit.kResults.begin(), kUnit.kResults.end(), [](int32_t nCode) {
        return nCode >= RESULT_LIST_DIGEST_DIFFERS && nCode <= RESULT_SETTINGS_INCOMPLETE;
    });
    char szFolder[1024];
    // One code from 6 to 9 is enough to choose the first format. With prefix "X/" and version 12,
    // result 3 alone gives "/X/Log_v1.0012/" and results 8 and 3 give "/X/_Log_v1.0012/", each
    // followed by the digest of the user id.
    snprintf(szFolder, sizeof(szFolder), bSettingsProblem ? "/%s_Log_v1.%04d/%s/" : "/%sLog_v1.%04d/%s/",
             kServer.strFolderPrefix.c_str(), g_nInstalledVersion, Sha256HexString(kUnit.strUserID).c_str());
    const sFTP_SERVER kFtp{kServer.strHost, kServer.nPort, kServer.strUser, kServer.strPassword};
    if (!kUnit.strLogText.empty())
        UploadOne(kFtp, szFolder, kServer.strBaseName + TimeStamp() + ".txt",
                  "UserID : " + kUnit.strUserID + "\r\n" + kUnit.strLogText);
    // Filled only on a digest mismatch. The bytes go up unchanged, without a user id line, and
    // "_Bin" keeps the name apart from the log's.
    if (!kUnit.strKeptList.empty())
        UploadOne(kFtp, szFolder, kServer.strBaseName + "_Bin" + TimeStamp() + ".txt", kUnit.strKeptList);
}
