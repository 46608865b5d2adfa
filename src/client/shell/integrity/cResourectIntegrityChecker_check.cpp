// The worker's side of a check: parse the settings, download and read the list, hash the listed files.
#include "client/shell/integrity/cResourectIntegrityChecker.h"

#include "client/shell/integrity/IntegrityFtp.h"
#include "client/shell/integrity/IntegrityHashList.h"
#include "client/shell/integrity/IntegritySettings.h"
#include "client/shell/integrity/SettingsScrambler.h"

#include "base/Sha256.h"
#include "platform/ftp/FtpText.h"
#include "pack/PackArchives.h"

#include <memory>
#include <vector>

namespace {

constexpr size_t kSettingsFieldCount = 13;
constexpr size_t kListPasswordField = 4;
constexpr size_t kLogPasswordField = 10; // the log server's password (its fourth field)
constexpr char kMaskedPassword[] = "**********";

// Leaves out the password and the port, since the text goes into the log.
std::string DescribeList(const sCheckThead::sFTP_SETTINGS& kFtp)
{
    return kFtp.strHost + "," + kFtp.strUser + "," + kFtp.strFolder + "," + kFtp.strFileName;
}

} // namespace

// The casts rely on nType matching the class the unit was created as. A log unit's completion runs
// even when UploadLog returned early, otherwise the state would stay at uploading.
void cResourectIntegrityChecker::Process(sTheadUnit& kUnit)
{
    if (kUnit.nType == sTheadUnit::TYPE_CHECK) {
        RunCheck(static_cast<sCheckThead&>(kUnit));
        return;
    }
    UploadLog(static_cast<sLogUpdateThead&>(kUnit));
    if (kUnit.pfnCompletion != nullptr)
        (this->*kUnit.pfnCompletion)(kUnit);
}

// Each step sets nStep to STEP_COMPLETE on entry, and parsing and downloading name the next step
// only as their last act. An early return therefore leads straight to the completion with the
// results gathered so far.
void cResourectIntegrityChecker::RunCheck(sCheckThead& kUnit)
{
    while (kUnit.nStep != sCheckThead::STEP_DONE) {
        switch (kUnit.nStep) {
        case sCheckThead::STEP_PARSE:
            ParseSettings(kUnit);
            break;
        case sCheckThead::STEP_DOWNLOAD:
            DownloadList(kUnit);
            break;
        case sCheckThead::STEP_HASH:
            HashFiles(kUnit);
            break;
        default:
            if (kUnit.pfnCompletion != nullptr)
                (this->*kUnit.pfnCompletion)(kUnit);
            kUnit.nStep = sCheckThead::STEP_DONE;
            break;
        }
    }
}

void cResourectIntegrityChecker::ParseSettings(sCheckThead& kUnit)
{
    kUnit.nStep = sCheckThead::STEP_COMPLETE;
    if (kUnit.strSettings.empty()) {
        kUnit.AddResult(RESULT_SETTINGS_INCOMPLETE);
        return;
    }
    std::string strPlain;
    if (!UnscrambleText(kUnit.strSettings, strPlain)) {
        // The raw text may hold the passwords to anyone with the key: its length is all the log gets.
        kUnit.AddResult(RESULT_SETTINGS_UNREADABLE, "Length:" + std::to_string(kUnit.strSettings.size()));
        return;
    }
    std::vector<std::string> kFields = SplitSettingsFields(strPlain);
    if (kFields.size() != kSettingsFieldCount) {
        // The count is wrong here, so a position may not exist: with 8 fields there is a position
        // 4 but no position 10.
        for (size_t uField : {kListPasswordField, kLogPasswordField})
            if (uField < kFields.size())
                kFields[uField] = kMaskedPassword;
        kUnit.AddResult(RESULT_SETTINGS_FIELD_COUNT, JoinSettingsFields(kFields, 0, kFields.size()));
        return;
    }
    kUnit.strExpectedListDigest = kFields[0];
    kUnit.kFtp.strHost = kFields[1];
    kUnit.kFtp.nPort = ParseSettingsPort(kFields[2]);
    kUnit.kFtp.strUser = kFields[3];
    kUnit.kFtp.strPassword = kFields[4];
    kUnit.kFtp.strFolder = kFields[5];
    kUnit.kFtp.strFileName = kFields[6];
    // The log server's part stays scrambled in memory until the upload.
    if (!ScrambleText(JoinSettingsFields(kFields, 7, kSettingsFieldCount), kUnit.strLogServerSettings))
        kUnit.strLogServerSettings.clear();
    const sCheckThead::sFTP_SETTINGS& kFtp = kUnit.kFtp;
    // Password and folder may be empty; a port of 0 counts as missing.
    if (kFtp.strHost.empty() || kFtp.nPort == 0 || kFtp.strUser.empty() || kFtp.strFileName.empty()) {
        kUnit.AddResult(RESULT_SETTINGS_INCOMPLETE, DescribeList(kFtp));
        return;
    }
    kUnit.nStep = sCheckThead::STEP_DOWNLOAD;
}

void cResourectIntegrityChecker::DownloadList(sCheckThead& kUnit)
{
    kUnit.nStep = sCheckThead::STEP_COMPLETE;
    // Built now, because kFtp is wiped after the download and the failure results below need the
    // text.
    const std::string strDescription = DescribeList(kUnit.kFtp);
    std::string strData;
    // The transcript grows in a member that outlives the unit; clearing it keeps an earlier
    // download's lines out of this one.
    m_kFtpErrorLog.strTranscript.clear();
    const sFTP_SERVER kServer{kUnit.kFtp.strHost, kUnit.kFtp.nPort, kUnit.kFtp.strUser, kUnit.kFtp.strPassword};
    const bool bDownloaded =
        FtpDownloadText(kServer, kUnit.kFtp.strFolder + kUnit.kFtp.strFileName, strData, &m_kFtpErrorLog);
    const std::string strTranscript = nsFTP::NarrowLowBytes(m_kFtpErrorLog.strTranscript);
    m_kFtpErrorLog.strTranscript.clear();
    kUnit.kFtp = sCheckThead::sFTP_SETTINGS();
    if (!bDownloaded) {
        kUnit.AddResult(RESULT_LIST_DOWNLOAD_FAILED, strDescription, strTranscript);
        return;
    }

    kUnit.kDigests.clear();
    if (strData.empty()) {
        kUnit.AddResult(RESULT_LIST_EMPTY);
        return;
    }
    std::string strList;
    if (IsCompressedHashList(strData)) {
        if (!kUnit.strExpectedListDigest.empty()) {
            // Taken over the bytes as downloaded, before inflating, and compared as text, so
            // letter case counts.
            const std::string strDigest = Sha256HexStringOfBytes(strData.data(), strData.size());
            if (strDigest != kUnit.strExpectedListDigest) {
                kUnit.AddResult(RESULT_LIST_DIGEST_DIFFERS, strDigest);
                kUnit.strKeptList = strData;
                return;
            }
        } else {
            // Recorded, yet the check goes on, so 8 can be followed by 1, 3 or 4.
            kUnit.AddResult(RESULT_NO_LIST_DIGEST);
        }
        if (!InflateHashList(strData, strList)) {
            kUnit.AddResult(RESULT_LIST_DOWNLOAD_FAILED, strDescription, "inflate failed");
            return;
        }
    } else {
        // An uncompressed list is logged whole and still used, so file results can follow 5.
        // AddResult has to come before the swap, which leaves strData empty.
        kUnit.AddResult(RESULT_LIST_NOT_COMPRESSED, std::string(), strData);
        strList.swap(strData);
    }
    ParseHashList(strList, kUnit.kDigests);
    kUnit.nStep = sCheckThead::STEP_HASH;
}

void cResourectIntegrityChecker::HashFiles(sCheckThead& kUnit)
{
    kUnit.nStep = sCheckThead::STEP_COMPLETE;
    std::vector<std::string> kDiffering;
    std::vector<std::string> kMissing;
    // One buffer for every file, grown only when a larger one comes.
    std::unique_ptr<char[]> pBuffer(new char[1]);
    uint32_t uCapacity = 1;
    for (const auto& [strName, strExpected] : kUnit.kDigests) {
        // A stop leaves the remaining files unhashed; what was found so far is still turned into
        // results below.
        if (StopRequested())
            break;
        const sHashRecord* pRecord = PackFindFile(0, strName.c_str());
        if (pRecord == nullptr) {
            kMissing.push_back(strName);
            continue;
        }
        if (pRecord->size > uCapacity) {
            pBuffer.reset(new char[pRecord->size]);
            uCapacity = pRecord->size;
        }
        // PackReadAt takes the pointer's address, so it gets a copy and pBuffer keeps owning the
        // array.
        char* pData = pBuffer.get();
        // A failed read puts the word "unreadable" in place of the digest, so the file is listed
        // as differing and not as missing.
        const std::string strDigest = PackReadAt(0, &pData, pRecord->offset, pRecord->size)
                                          ? Sha256HexStringOfBytes(pData, pRecord->size)
                                          : std::string("unreadable");
        if (strDigest != strExpected)
            kDiffering.push_back(strName + ":" + strDigest);
    }
    auto joinLines = [](const std::vector<std::string>& kLines) {
        std::string strText;
        for (const std::string& strLine : kLines)
            strText += (strText.empty() ? "" : "\r\n") + strLine;
        return strText;
    };
    // Result 3 goes in before 4, so Update shows code 4 when there are both. With both lists empty
    // nothing is added here, and a check that ends without results uploads no log and shows no
    // box.
    if (!kDiffering.empty())
        kUnit.AddResult(RESULT_FILES_DIFFER, "Not Equal Count:" + std::to_string(kDiffering.size()),
                        joinLines(kDiffering));
    if (!kMissing.empty())
        kUnit.AddResult(RESULT_FILES_MISSING, "Missing Count:" + std::to_string(kMissing.size()), joinLines(kMissing));
    kUnit.kDigests.clear();
}
