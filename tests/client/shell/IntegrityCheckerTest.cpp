// The resource integrity check end to end: settings fired as game event 1, the list and the logs on
// loopback FTP servers, the files in a base archive written by the archive code, the box and the quit
// message answered and read here.
#include "client/shell/integrity/cResourectIntegrityChecker.h"

#include "client/shell/CServiceConfig.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"
#include "client/shell/event/sRESOURCE_CHECK_SETTINGS.h"

#include "IntegrityTestKey.h"

#include "base/Sha256.h"
#include "pack/PackArchives.h"

#include "support/MessageBoxRecorder.h"
#include "support/TableFileWriter.h"
#include "support/TempDir.h"
#include "support/net/LoopbackFtpServer.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using integrity_test::Scramble;
using integrity_test::ToHex;

// The two servers have different accounts, so a login at the wrong one fails, and the log tests
// can look for both passwords separately.
const char kListUser[] = "lister";
const char kListPassword[] = "list-pass-1";
const char kLogUser[] = "logger";
const char kLogPassword[] = "log-pass-2";
const char kPlayer[] = "player01";
// The boxes are expected to show these keys themselves, so the spelling must match the checker's
// letter for letter.
const char kModulationText[] = "RESOUREC_CHECK_RESULT_RESOURCE_MODEULATION";
const char kDownloadFailedText[] = "RESOUREC_CHECK_RESULT_HASHDATA_FILE_DOWNLOAD_FAILE";

// Compresses in one call. With 15 window bits zlib writes its own header and checksum; adding 16
// makes it write the gzip wrapping instead, which is how Gzip() uses this.
std::string Zlib(const std::string& strText, int nWindowBits = 15)
{
    z_stream kStream{};
    deflateInit2(&kStream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, nWindowBits, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the largest size the output can take, so a single deflate with Z_FINISH
    // completes; the resize below cuts the buffer to what was written.
    std::string strOut(deflateBound(&kStream, static_cast<uLong>(strText.size())) + 32, '\0');
    kStream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(strText.data()));
    kStream.avail_in = static_cast<uInt>(strText.size());
    kStream.next_out = reinterpret_cast<Bytef*>(strOut.data());
    kStream.avail_out = static_cast<uInt>(strOut.size());
    deflate(&kStream, Z_FINISH);
    strOut.resize(kStream.total_out);
    deflateEnd(&kStream);
    return strOut;
}

std::string Gzip(const std::string& strText)
{
    return Zlib(strText, 15 + 16);
}

std::string Digest(const std::string& strBytes)
{
    return Sha256HexStringOfBytes(strBytes.data(), strBytes.size());
}

// Widens byte by byte, which is right for ASCII, the only text the tests pass here.
std::wstring Widen(const std::string& strText)
{
    return std::wstring(strText.begin(), strText.end());
}

// The 13 fields of event 1's text.
struct sSettings
{
    // The digest of the list as it is served, compression included, not of the text inside. Empty
    // means that no digest is expected, which the check reports as result 8.
    std::string strListDigest;
    std::string strHost = "127.0.0.1";
    std::string strPort;
    std::string strUser = kListUser;
    std::string strPassword = kListPassword;
    // The file name is appended directly to the folder, so the closing slash belongs here. The log
    // prefix below also ends in one but has none in front.
    std::string strFolder = "/lists/";
    std::string strFile = "hash.gz";
    std::string strLogHost = "127.0.0.1";
    std::string strLogPort;
    std::string strLogUser = kLogUser;
    std::string strLogPassword = kLogPassword;
    std::string strLogPrefix = "Orv/";
    std::string strLogBase = "HashLog";

    std::string Text() const
    {
        return strListDigest + "," + strHost + "," + strPort + "," + strUser + "," + strPassword + "," + strFolder +
               "," + strFile + "," + strLogHost + "," + strLogPort + "," + strLogUser + "," + strLogPassword + "," +
               strLogPrefix + "," + strLogBase;
    }
};

// What one check did.
struct sOutcome
{
    // Result codes in the order the check found them; the tests expect the last one in the box,
    // such as 3 for {8, 3}.
    std::vector<int32_t> kResults;
    std::vector<test::RecordedBox> kBoxes;
    bool bQuit = false;
    std::map<std::string, std::string> kUploads; // path -> bytes, on the log server
};

// One test runs a whole check: OpenArchive() provides the files, Run() serves the list and fires
// the settings, and Finish() waits and gathers results, boxes, quit message and uploads. A checker
// runs one check in its life unless it is uninitialised, so tests with several cases reset
// m_pChecker between them.
class IntegrityCheckerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Type 2 is an edition that is checked; type 3 is used below for one that is not.
        m_kConfig.SetServiceType(2);
        m_kConfig.SetUserID(kPlayer);
        // The version appears in the log folder as four digits, so 7 becomes "v1.0007" in
        // LogFolder().
        g_nInstalledVersion = 7;
        const sSCRAMBLE_KEY kKey = integrity_test::TestKey();
        // The key is installed before WriteSettingsFile(), which scrambles the log server's
        // fields.
        ASSERT_TRUE(SetScrambleKey(&kKey));
        WriteSettingsFile(true);
        // The contents cover plain text, binary data and an empty file. The explicit length 8
        // keeps the null byte inside the second one, which would otherwise end the string after
        // "DDS ".
        m_kFiles = {{"Data\\Model\\a.nif", "model bytes"},
                    {"Data\\Tex\\b.dds", std::string("DDS \0\r\n\x9C", 8) + std::string(5000, 'b')},
                    {"Data\\Sound\\c.wav", ""}};
    }

    void TearDown() override
    {
        // The checker goes first, while the archives and the key its check works with are still in
        // place.
        m_pChecker.reset();
        PackShutdown();
        SetScrambleKey(nullptr);
        g_nInstalledVersion = m_nVersion;
        MSG kMessage;
        // A quit message left in this thread's queue would be taken by the next test as its own,
        // so whatever is still there is removed.
        while (PeekMessageW(&kMessage, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }

    // "check.ini" with the test key and, when asked, the built-in log server (the log server here).
    void WriteSettingsFile(bool bWithLogServer)
    {
        // The log server lines follow the key section's text directly, so they join the section
        // that text leaves open.
        std::string strText = integrity_test::KeySection();
        if (bWithLogServer)
            strText += "LogHost=" + ToHex(Scramble("127.0.0.1")) + "\r\nLogPort=" +
                       ToHex(Scramble(std::to_string(m_kLogServer.Port()))) + "\r\nLogUser=" +
                       ToHex(Scramble(kLogUser)) + "\r\nLogPassword=" + ToHex(Scramble(kLogPassword)) + "\r\n";
        m_strSettingsFile = m_kDir.WriteFile("check.ini", strText).string();
    }

    // Data\Pack01 with the files, opened as archive 0.
    void OpenArchive(const std::map<std::string, std::string>& kFiles)
    {
        test::TableFileSet kSet;
        for (const auto& [strName, strBytes] : kFiles)
            kSet.Add(strName, strBytes);
        ASSERT_TRUE(kSet.WriteArchive(m_kDir / "Data\\Pack01"));
        // The path is relative and resolves because m_kCwd has made the temporary folder the
        // current one; the archive was written there under the same name.
        ASSERT_TRUE(PackInit(true, {"Data\\Pack01"}, false));
    }

    // The list text of the fixture's files, as the server writes it.
    std::string ListText() const
    {
        std::string strText;
        for (const auto& [strName, strBytes] : m_kFiles)
            strText += strName + ":" + Digest(strBytes) + "\r\n";
        return strText;
    }

    // Takes the list as the server will send it. Passing the plain text while serving the
    // compressed form would give a digest that does not match, and result 6.
    sSettings DefaultSettings(const std::string& strList) const
    {
        sSettings kSettings;
        kSettings.strListDigest = Digest(strList);
        // The loopback servers' ports are known at run time only, so they cannot be defaults in
        // sSettings.
        kSettings.strPort = std::to_string(m_kListServer.Port());
        kSettings.strLogPort = std::to_string(m_kLogServer.Port());
        return kSettings;
    }

    // Built on first use, so a test can still change m_strSettingsFile or the service type before
    // the checker reads them. After m_pChecker.reset() the next call builds a new one.
    cResourectIntegrityChecker& Checker()
    {
        if (m_pChecker == nullptr)
            m_pChecker = std::make_unique<cResourectIntegrityChecker>(m_strSettingsFile.c_str());
        return *m_pChecker;
    }

    void Fire(const std::string& strScrambled)
    {
        // The checker registers for the event when it is built, so it has to exist before the
        // event is fired; otherwise nobody would receive it.
        Checker();
        sRESOURCE_CHECK_SETTINGS kPayload{10003, strScrambled};
        m_kBus.FireEvent(GE_RESOURCE_CHECK_SETTINGS, &kPayload);
    }

    // Waits for the check's end (the worker's), then runs the per-frame update once.
    sOutcome Finish()
    {
        // The deadline turns a check that hangs into a failed expectation instead of a test run
        // that never ends.
        const auto kDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (Checker().GetState() != cResourectIntegrityChecker::STATE_FINISHED &&
               std::chrono::steady_clock::now() < kDeadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(cResourectIntegrityChecker::STATE_FINISHED, Checker().GetState()) << "the check never finished";
        // The update has to come after the finished state: once it has run, the worker is expected
        // to be gone.
        Checker().Update(0.0f);
        EXPECT_FALSE(Checker().HasWorker());
        sOutcome kOutcome;
        kOutcome.kResults = Checker().GetResults();
        const std::vector<test::RecordedBox> kAll = m_kBoxes.Boxes(); // those since the last Finish
        // The recorder keeps the boxes of the whole test, so those seen by earlier calls are
        // skipped. With one box before and two now, the outcome holds the second.
        kOutcome.kBoxes.assign(kAll.begin() + static_cast<std::ptrdiff_t>(m_uBoxesSeen), kAll.end());
        m_uBoxesSeen = kAll.size();
        MSG kMessage;
        // Removes the message as well as looking for it, so the next case in the same test sees
        // only its own quit. PostQuitMessage carries the exit code in wParam, expected to be 0.
        kOutcome.bQuit = PeekMessageW(&kMessage, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0;
        if (kOutcome.bQuit) {
            EXPECT_EQ(0u, kMessage.wParam);
        }
        // These are all files on the log server, also those from earlier cases of the same test.
        kOutcome.kUploads = m_kLogServer.Files();
        return kOutcome;
    }

    // Serves the list, fires the settings and runs the check to its end.
    sOutcome Run(const std::string& strListBytes, const sSettings& kSettings)
    {
        // The list must be on the server before the event, because firing starts the check.
        m_kListServer.PutFile(kSettings.strFolder + kSettings.strFile, strListBytes);
        Fire(Scramble(kSettings.Text()));
        return Finish();
    }

    static std::wstring BoxText(const char* szTextKey, int nCode)
    {
        return Widen(szTextKey) + L"\nErrorCode : " + std::to_wstring(nCode);
    }

    // Gives, for example, "/Orv/Log_v1.0007/" and the SHA-256 of the user name, which does not
    // appear in the path itself. A settings problem, one of the results 6 to 9, puts an underscore
    // before "Log".
    std::string LogFolder(bool bSettingsProblem, const std::string& strPrefix = "Orv/",
                          const std::string& strUser = kPlayer) const
    {
        return "/" + strPrefix + (bSettingsProblem ? "_Log_v1.0007/" : "Log_v1.0007/") + Sha256HexString(strUser) +
               "/";
    }

    // Used when the log server comes from "check.ini" because the settings gave none that could be
    // read.
    std::string BuiltInPrefix() const { return std::string(m_kConfig.GetServiceTypeName()) + "/default_live/"; }

    test::TempDir m_kDir;
    // Declared after m_kDir because it needs the path. Members are destroyed in reverse order, so
    // the current folder is left before the temporary one is removed.
    test::ScopedCurrentDirectory m_kCwd{m_kDir.Path()};
    CServiceConfig m_kConfig;
    GameEventMng m_kBus;
    test::LoopbackFtpServer m_kListServer{kListUser, kListPassword};
    test::LoopbackFtpServer m_kLogServer{kLogUser, kLogPassword};
    test::MessageBoxRecorder m_kBoxes;
    std::map<std::string, std::string> m_kFiles;
    std::string m_strSettingsFile;
    std::unique_ptr<cResourectIntegrityChecker> m_pChecker;
    // Boxes that earlier calls of Finish() have already returned.
    size_t m_uBoxesSeen = 0;

private:
    // Read while the fixture is built, before SetUp() puts 7 into the global, so TearDown() can
    // restore the old value.
    int32_t m_nVersion = g_nInstalledVersion;
};

// One uploaded file: its name below the folder and its bytes.
struct sUpload
{
    std::string strName;
    std::string strBytes;
};

std::vector<sUpload> UploadsIn(const sOutcome& kOutcome, const std::string& strFolder)
{
    std::vector<sUpload> kFound;
    // rfind with position 0 tests the start of the path only. The uploads come from a map, so the
    // logs of one folder with the same base name are returned in order of time.
    for (const auto& [strPath, strBytes] : kOutcome.kUploads)
        if (strPath.rfind(strFolder, 0) == 0)
            kFound.push_back({strPath.substr(strFolder.size()), strBytes});
    return kFound;
}

// The local time as log names carry it: "%04d-%02d-%02d %02d-%02d-%02d-%03d" (year, month, day, hour,
// minute, second, millisecond). Stamps of that fixed width sort as the times they give.
std::string LocalStamp()
{
    SYSTEMTIME kTime;
    GetLocalTime(&kTime);
    // The stamp takes 23 characters and the terminator, so 48 leaves room.
    char szText[48];
    snprintf(szText, sizeof(szText), "%04d-%02d-%02d %02d-%02d-%02d-%03d", kTime.wYear, kTime.wMonth, kTime.wDay,
             kTime.wHour, kTime.wMinute, kTime.wSecond, kTime.wMilliseconds);
    return szText;
}

// A log's name is the base name, the local time of its writing and ".txt": the stamp has the form above
// and lies between the stamps taken before and after the run that wrote it.
void ExpectStampedName(const std::string& strName, const std::string& strBase, const std::string& strBefore,
                       const std::string& strAfter)
{
    const std::string strForm = "dddd-dd-dd dd-dd-dd-ddd";
    // This one is an assertion because the lines below cut and index by these lengths. For
    // "HashLog" the whole name has 7 + 23 + 4 = 34 characters.
    ASSERT_EQ(strBase.size() + strForm.size() + 4, strName.size()) << strName;
    EXPECT_EQ(strBase, strName.substr(0, strBase.size())) << strName;
    EXPECT_EQ(".txt", strName.substr(strName.size() - 4)) << strName;
    const std::string strStamp = strName.substr(strBase.size(), strForm.size());
    for (size_t i = 0; i < strForm.size(); ++i) {
        const bool bDigit = strStamp[i] >= '0' && strStamp[i] <= '9';
        // Each 'd' of the form stands for a digit; the dashes and blanks must be equal as they
        // are.
        EXPECT_TRUE(strForm[i] == 'd' ? bDigit : strStamp[i] == strForm[i]) << strName << " at " << i;
    }
    EXPECT_LE(strBefore, strStamp) << strName;
    EXPECT_LE(strStamp, strAfter) << strName;
}

TEST_F(IntegrityCheckerTest, IntactFilesAndTheRightListGiveNothingAtAll)
{
    OpenArchive(m_kFiles);
    // Served as gzip here and as zlib in the next test, so both wrappings have to be recognised.
    const std::string strList = Gzip(ListText());
    const sOutcome kOutcome = Run(strList, DefaultSettings(strList));
    EXPECT_TRUE(kOutcome.kResults.empty());
    EXPECT_TRUE(kOutcome.kBoxes.empty());
    EXPECT_FALSE(kOutcome.bQuit);
    EXPECT_TRUE(kOutcome.kUploads.empty());
    EXPECT_EQ(cResourectIntegrityChecker::STATE_FINISHED, Checker().GetState());
}

TEST_F(IntegrityCheckerTest, AChangedFileIsReportedLoggedUnderTheUserAndEndsTheGame)
{
    std::map<std::string, std::string> kChanged = m_kFiles;
    // The list keeps the digest of the original bytes, so this file alone differs: result 3 with a
    // count of 1.
    kChanged["Data\\Tex\\b.dds"] = "changed bytes";
    OpenArchive(kChanged);
    const std::string strList = Zlib(ListText());
    const std::string strBefore = LocalStamp();
    const sOutcome kOutcome = Run(strList, DefaultSettings(strList));
    const std::string strAfter = LocalStamp();

    EXPECT_EQ(std::vector<int32_t>{3}, kOutcome.kResults);
    ASSERT_EQ(1u, kOutcome.kBoxes.size());
    EXPECT_EQ(BoxText(kModulationText, 3), kOutcome.kBoxes[0].text);
    EXPECT_TRUE(kOutcome.bQuit);
    const std::vector<sUpload> kLogs = UploadsIn(kOutcome, LogFolder(false));
    ASSERT_EQ(1u, kLogs.size());
    EXPECT_EQ(kOutcome.kUploads.size(), 1u);
    ExpectStampedName(kLogs[0].strName, "HashLog", strBefore, strAfter);
    // The digest in the log is that of the bytes found in the archive, not the one the list asked
    // for.
    EXPECT_EQ(std::string("UserID : player01\r\nError Code : 3(Not Equal Count:1)\r\nData\\Tex\\b.dds:") +
                  Digest("changed bytes") + "\r\n",
              kLogs[0].strBytes);
    // The checker's own copy would lie in the current folder under the name of the upload.
    EXPECT_FALSE(std::filesystem::exists(m_kDir / kLogs[0].strName)) << "the local log is deleted";
}

TEST_F(IntegrityCheckerTest, ANameOnlyOnDiskIsMissing)
{
    std::map<std::string, std::string> kArchived = m_kFiles;
    kArchived.erase("Data\\Model\\a.nif");
    OpenArchive(kArchived);
    // The loose copy has the right bytes, so falling back to the disk would give no result at all
    // instead of 4.
    m_kDir.WriteFile("Data\\Model\\a.nif", m_kFiles["Data\\Model\\a.nif"]); // loose files are not looked at
    const std::string strList = Gzip(ListText());
    const sOutcome kOutcome = Run(strList, DefaultSettings(strList));

    EXPECT_EQ(std::vector<int32_t>{4}, kOutcome.kResults);
    ASSERT_EQ(1u, kOutcome.kBoxes.size());
    EXPECT_EQ(BoxText(kModulationText, 4), kOutcome.kBoxes[0].text);
    EXPECT_TRUE(kOutcome.bQuit);
    const std::vector<sUpload> kLogs = UploadsIn(kOutcome, LogFolder(false));
    ASSERT_EQ(1u, kLogs.size());
    EXPECT_NE(std::string::npos, kLogs[0].strBytes.find("Error Code : 4(Missing Count:1)\r\nData\\Model\\a.nif\r\n"));
}

TEST_F(IntegrityCheckerTest, AListWithAnotherDigestIsKeptAndNoFileIsHashed)
{
    std::map<std::string, std::string> kChanged = m_kFiles;
    kChanged["Data\\Model\\a.nif"] = "would be result 3 if hashed";
    OpenArchive(kChanged);
    const std::string strList = Gzip(ListText());
    sSettings kSettings = DefaultSettings(strList);
    // The served bytes do not match this digest, so the check must stop before the list is used;
    // otherwise the changed file would add result 3 after the 6.
    kSettings.strListDigest = Digest("another list");
    const std::string strBefore = LocalStamp();
    const sOutcome kOutcome = Run(strList, kSettings);
    const std::string strAfter = LocalStamp();

    EXPECT_EQ(std::vector<int32_t>{6}, kOutcome.kResults);
    ASSERT_EQ(1u, kOutcome.kBoxes.size());
    EXPECT_EQ(BoxText(kDownloadFailedText, 6), kOutcome.kBoxes[0].text);
    EXPECT_TRUE(kOutcome.bQuit);
    const std::vector<sUpload> kLogs = UploadsIn(kOutcome, LogFolder(true));
    ASSERT_EQ(2u, kLogs.size());
    ASSERT_EQ(2u, kOutcome.kUploads.size());
    // Both names begin with "HashLog", so the longer base name decides which log holds the raw
    // list. The order of the two uploads is not relied on.
    const sUpload& kBin = kLogs[0].strName.rfind("HashLog_Bin", 0) == 0 ? kLogs[0] : kLogs[1];
    const sUpload& kText = &kBin == &kLogs[0] ? kLogs[1] : kLogs[0];
    ExpectStampedName(kBin.strName, "HashLog_Bin", strBefore, strAfter);
    ExpectStampedName(kText.strName, "HashLog", strBefore, strAfter);
    EXPECT_EQ(strList, kBin.strBytes) << "the downloaded bytes as they came";
    // The text log names the digest of the list that arrived, which can be compared with the bytes
    // in the other log.
    EXPECT_EQ("UserID : player01\r\nError Code : 6(" + Digest(strList) + ")\r\n", kText.strBytes);
}

TEST_F(IntegrityCheckerTest, NoExpectedDigestIsReportedAndTheCheckGoesOn)
{
    std::map<std::string, std::string> kChanged = m_kFiles;
    kChanged["Data\\Model\\a.nif"] = "changed";
    OpenArchive(kChanged);
    const std::string strList = Gzip(ListText());
    sSettings kSettings = DefaultSettings(strList);
    kSettings.strListDigest.clear();
    const sOutcome kOutcome = Run(strList, kSettings);

    // Without an expected digest nothing can be compared, so result 8 is noted and the files are
    // still hashed, which adds 3 for the changed one.
    EXPECT_EQ((std::vector<int32_t>{8, 3}), kOutcome.kResults);
    ASSERT_EQ(1u, kOutcome.kBoxes.size());
    EXPECT_EQ(BoxText(kModulationText, 3), kOutcome.kBoxes[0].text) << "the last code found decides";
    // The folder is the one for settings problems although the last result is 3, so the 8 earlier
    // in the list is enough to choose it.
    EXPECT_EQ(1u, UploadsIn(kOutcome, LogFolder(true)).size()) << "8 is a settings problem";
}

TEST_F(IntegrityCheckerTest, NoExpectedDigestAloneStillEndsTheGame)
{
    OpenArchive(m_kFiles);
    const std::string strList = Gzip(ListText());
    sSettings kSettings = DefaultSettings(strList);
    kSettings.strListDigest.clear();
    const sOutcome kOutcome = Run(strList, kSettings);
    // The files are intact, so nothing follows the 8, and it decides both the box and the quit.
    EXPECT_EQ(std::vector<int32_t>{8}, kOutcome.kResults);
    ASSERT_EQ(1u, kOutcome.kBoxes.size());
    EXPECT_EQ(BoxText(kModulationText, 8), kOutcome.kBoxes[0].text);
    EXPECT_TRUE(kOutcome.bQuit);
    const std::vector<sUpload> kLogs = UploadsIn(kOutcome, LogFolder(true));
    ASSERT_EQ(1u, kLogs.size());
    EXPECT_EQ("UserID : player01\r\nError Code : 8\r\n", kLogs[0].strBytes);
}

TEST_F(IntegrityCheckerTest, AnUncompressedListIsReportedAndStillChecked)
{
    std::map<std::string, std::string> kChanged = m_kFiles;
    kChanged["Data\\Tex\\b.dds"] = "changed";
    OpenArchive(kChanged);
    // The digest is taken from the plain text and matches. Result 5 is therefore about the missing
    // compression, and the check goes on with the text as it is.
    const std::string strList = ListText();
    const sOutcome kOutcome = Run(strList, DefaultSettings(strList));

    EXPECT_EQ((std::vector<int32_t>{5, 3}), kOutcome.kResults);
    ASSERT_EQ(1u, kOutcome.kBoxes.size());
    EXPECT_EQ(BoxText(kModulationText, 3), kOutcome.kBoxes[0].text);
    const std::vector<sUpload> kLogs = UploadsIn(kOutcome, LogFolder(false));
    ASSERT_EQ(1u, kLogs.size());
    // After the 5 the log repeats the list as received, then comes the section for result 3.
    EXPECT_EQ(0u, kLogs[0].strBytes.find("UserID : player01\r\nError Code : 5\r\n" + strList + "\r\nError Code : 3"));
}

TEST_F(IntegrityCheckerTest, ALineWithoutAColonEndsTheList)
{
    OpenArchive(m_kFiles);
    // "Data\Absent.nif" is in no archive, so reading past the broken line would give result 4. The
    // 64 characters have the length of a real SHA-256 in hex.
    const std::string strList = Gzip(ListText() + "no colon\r\nData\\Absent.nif:" + std::string(64, 'F') + "\r\n");
    const sOutcome kOutcome = Run(strList, DefaultSettings(strList));
    EXPECT_TRUE(kOutcome.kResults.empty()) << "the name after the broken line is not checked";
    EXPECT_TRUE(kOutcome.kBoxes.empty());
    EXPECT_FALSE(kOutcome.bQuit);
}

TEST_F(IntegrityCheckerTest, AListMissingOnTheServerIsLoggedWithATranscriptWithoutThePassword)
{
    OpenArchive(m_kFiles);
    // The digest of "x" never matters, because the download fails before there is anything to
    // compare.
    sSettings kSettings = DefaultSettings("x");
    kSettings.strFile = "absent.gz";
    // Fired directly instead of through Run(), which would put a file of that name on the server
    // and let the download succeed.
    Fire(Scramble(kSettings.Text()));
    const sOutcome kOutcome = Finish();

    EXPECT_EQ(std::vector<int32_t>{1}, kOutcome.kResults);
    ASSERT_EQ(1u, kOutcome.kBoxes.size());
    EXPECT_EQ(BoxText(kDownloadFailedText, 1), kOutcome.kBoxes[0].text);
    EXPECT_TRUE(kOutcome.bQuit);
    const std::vector<sUpload> kLogs = UploadsIn(kOutcome, LogFolder(false));
    ASSERT_EQ(1u, kLogs.size());
    const std::string& strLog = kLogs[0].strBytes;
    EXPECT_EQ(0u, strLog.find("UserID : player01\r\nError Code : 1(127.0.0.1,lister,/lists/,absent.gz)\r\n"));
    EXPECT_NE(std::string::npos, strLog.find("> USER lister\r\n"));
    // The mask has 10 stars while the list password has 11 characters, so its length does not
    // follow the password.
    EXPECT_NE(std::string::npos, strLog.find("< PASS **********\r\n"));
    EXPECT_NE(std::string::npos, strLog.find("> RETR /lists/absent.gz\r\n< 550 No such file\r\n"));
    EXPECT_EQ(std::string::npos, strLog.find(kListPassword));
    EXPECT_EQ(std::string::npos, strLog.find(kLogPassword));
}

// Settings and lists that cannot be used: each ends the game; no log holds a password.
TEST_F(IntegrityCheckerTest, UnusableSettingsAndListsEndTheGameWithoutLeakingPasswords)
{
    const std::string strGoodList = Gzip(ListText());
    // The first two bytes form a valid zlib header and the rest is no proper stream. The digest of
    // kBrokenList matches these bytes, so the failure comes from inflating and gives 1, not 6.
    const std::string strBroken = std::string("\x78\x9C", 2) + std::string(40, '\x55');
    sSettings kNoHost = DefaultSettings(strGoodList);
    kNoHost.strHost.clear();
    sSettings kBadPort = DefaultSettings(strGoodList);
    // One field over the range of a port, which ends at 65535.
    kBadPort.strPort = "70000";
    sSettings kEmptyList = DefaultSettings("");
    // The digest is cleared too, yet 12 is the only result expected: an empty list is reported
    // before the absent digest could add an 8.
    kEmptyList.strListDigest.clear();
    sSettings kBrokenList = DefaultSettings(strBroken);
    const std::string strThirteen = DefaultSettings(strGoodList).Text();
    // Cutting at the last comma leaves 12 fields, which is result 11. That log must show the stars
    // of the mask in place of the passwords.
    const std::string strTwelve = strThirteen.substr(0, strThirteen.rfind(',')); // the base name left out
    // An alphabet of one character and rotated characters it does not hold (their shifts are not 0).
    std::string strGarbage;
    // The alphabet and three characters make up the text whose length result 10 reports: 95 + 3 =
    // 98.
    XorBytes(std::string(kScrambleAlphabetSize, 'A') + "Kzz", strGarbage);

    const struct {
        const char* szName;
        std::string kScrambled; // event 1's text
        std::string kList;      // served as /lists/hash.gz
        std::vector<int32_t> kResults;
        const char* szBoxText;
        bool bBuiltInServer; // the log goes to the built-in server (the settings gave none)
        std::string kLogHas;
    } cases[] = {
        {"empty settings", "", strGoodList, {9}, kModulationText, true, "Error Code : 9\r\n"},
        {"no host", Scramble(kNoHost.Text()), strGoodList, {9}, kModulationText, false,
         "Error Code : 9(,lister,/lists/,hash.gz)\r\n"},
        {"port out of range", Scramble(kBadPort.Text()), strGoodList, {9}, kModulationText, false,
         "Error Code : 9(127.0.0.1,lister,/lists/,hash.gz)\r\n"},
        {"12 fields", Scramble(strTwelve), strGoodList, {11}, kModulationText, true, "**********"},
        {"not unscrambled", strGarbage, strGoodList, {10}, kModulationText, true, "Error Code : 10(Length:98)\r\n"},
        {"empty list", Scramble(kEmptyList.Text()), "", {12}, kModulationText, false, "Error Code : 12\r\n"},
        {"list does not inflate", Scramble(kBrokenList.Text()), strBroken, {1}, kDownloadFailedText, false,
         "inflate failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        // A finished checker ignores further events, so each case needs a new one.
        m_pChecker.reset();
        // Uploads add up over the cases, so one log per case is checked as a difference.
        const size_t uBefore = m_kLogServer.Files().size();
        m_kListServer.PutFile("/lists/hash.gz", c.kList);
        Fire(c.kScrambled);
        const sOutcome kOutcome = Finish();
        EXPECT_EQ(c.kResults, kOutcome.kResults);
        ASSERT_EQ(1u, kOutcome.kBoxes.size());
        EXPECT_EQ(BoxText(c.szBoxText, c.kResults.back()), kOutcome.kBoxes[0].text);
        EXPECT_TRUE(kOutcome.bQuit);
        EXPECT_EQ(uBefore + 1, kOutcome.kUploads.size()) << "one log";
        // The last code is enough here because each case expects a single result. 1, 10, 11 and 12
        // lie outside 6 to 9 and use the ordinary folder.
        const bool bSettingsProblem = c.kResults.back() >= 6 && c.kResults.back() <= 9;
        const std::string strFolder =
            c.bBuiltInServer ? LogFolder(bSettingsProblem, BuiltInPrefix()) : LogFolder(bSettingsProblem);
        std::string strLog;
        for (const sUpload& kUpload : UploadsIn(kOutcome, strFolder))
            strLog = kUpload.strBytes; // the newest name sorts last: the time stamp grows
        EXPECT_NE(std::string::npos, strLog.find(c.kLogHas)) << strFolder << "\n" << strLog;
        EXPECT_EQ(std::string::npos, strLog.find(kListPassword)) << strLog;
        EXPECT_EQ(std::string::npos, strLog.find(kLogPassword)) << strLog;
    }
}

TEST_F(IntegrityCheckerTest, WithoutTheKeyEverySettingsTextIsUnreadable)
{
    OpenArchive(m_kFiles);
    const std::string strList = Gzip(ListText());
    const std::string strScrambled = Scramble(DefaultSettings(strList).Text());
    // This has to happen before the first call of Checker(), which Fire() makes. The file has the
    // section but neither a key nor a log server, so the text cannot be read and the log has
    // nowhere to go.
    m_strSettingsFile = m_kDir.WriteFile("nokey.ini", "[ResourceCheck]\r\nStep=B\r\n").string();
    Fire(strScrambled);
    const sOutcome kOutcome = Finish();
    EXPECT_EQ(std::vector<int32_t>{10}, kOutcome.kResults);
    EXPECT_TRUE(kOutcome.bQuit);
    EXPECT_TRUE(kOutcome.kUploads.empty()) << "no built-in log server either";
}

TEST_F(IntegrityCheckerTest, EventsDuringTheCheckOnlyAddUsersAndLaterOnesAreIgnored)
{
    std::map<std::string, std::string> kChanged = m_kFiles;
    kChanged["Data\\Model\\a.nif"] = "changed";
    OpenArchive(kChanged);
    const std::string strList = Gzip(ListText());
    m_kListServer.PutFile("/lists/hash.gz", strList);
    const std::string strScrambled = Scramble(DefaultSettings(strList).Text());

    // Holding the download keeps the check running for as long as the test needs to fire more
    // events into it.
    m_kListServer.HoldDownloads(true);
    Fire(strScrambled);
    const auto kDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    auto retrSeen = [this] {
        for (const std::string& strCommand : m_kListServer.Commands())
            if (strCommand.rfind("RETR", 0) == 0)
                return true;
        return false;
    };
    // Waits for the server to see the download command, which shows that the worker is really in
    // the middle of the check. The assertion below turns a timeout into a failure.
    while (!retrSeen() && std::chrono::steady_clock::now() < kDeadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(retrSeen());
    EXPECT_EQ(cResourectIntegrityChecker::STATE_CHECKING, Checker().GetState());
    m_kConfig.SetUserID("second");
    Fire(strScrambled);                  // adds the user only
    // The text is not a usable set of settings. If it were read during the check it would add a
    // result, but the list expected below is {3} alone.
    Fire(Scramble("other,settings"));    // the same user again: nothing
    // Released before Finish(), which would otherwise wait until its deadline for a check that
    // cannot go on.
    m_kListServer.HoldDownloads(false);
    const sOutcome kOutcome = Finish();

    EXPECT_EQ(std::vector<int32_t>{3}, kOutcome.kResults);
    // One check, but one log for each user seen while it ran, each in the folder of that user's
    // name.
    EXPECT_EQ(1u, UploadsIn(kOutcome, LogFolder(false, "Orv/", kPlayer)).size());
    EXPECT_EQ(1u, UploadsIn(kOutcome, LogFolder(false, "Orv/", "second")).size());
    EXPECT_EQ(2u, kOutcome.kUploads.size());

    // Finished: another event starts nothing.
    m_kConfig.SetUserID("third");
    Fire(strScrambled);
    EXPECT_FALSE(Checker().HasWorker());
    EXPECT_EQ(cResourectIntegrityChecker::STATE_FINISHED, Checker().GetState());
    // Gives an unwanted upload time to arrive before the files are counted.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(2u, m_kLogServer.Files().size());
}

TEST_F(IntegrityCheckerTest, ACheckWithoutAUserStillShowsTheBoxAndQuits)
{
    // The log folder is made from the user name, so without one nothing is uploaded. The result,
    // the box and the quit do not depend on it.
    m_kConfig.SetUserID("");
    std::map<std::string, std::string> kChanged = m_kFiles;
    kChanged["Data\\Model\\a.nif"] = "changed";
    OpenArchive(kChanged);
    const std::string strList = Gzip(ListText());
    const sOutcome kOutcome = Run(strList, DefaultSettings(strList));
    EXPECT_EQ(std::vector<int32_t>{3}, kOutcome.kResults);
    ASSERT_EQ(1u, kOutcome.kBoxes.size());
    EXPECT_TRUE(kOutcome.bQuit);
    EXPECT_TRUE(kOutcome.kUploads.empty());
}

TEST_F(IntegrityCheckerTest, AServerChosenLogNameIsUsedOnlyWhenItIsAPlainFileName)
{
    std::map<std::string, std::string> kChanged = m_kFiles;
    kChanged["Data\\Model\\a.nif"] = "changed";
    OpenArchive(kChanged);
    const std::string strList = Gzip(ListText());
    // The first name shows that underscores, dashes and inner dots are allowed. Separators, a
    // drive, a leading dot or an empty name lead to the default "HashLog".
    const struct {
        const char* szBase;
        const char* szUsed;
    } cases[] = {
        {"My_Log-1.v2", "My_Log-1.v2"}, {"..\\..\\evil", "HashLog"}, {"../up", "HashLog"},
        {"C:\\abs", "HashLog"},         {"a/b", "HashLog"},          {".hidden", "HashLog"},
        {"", "HashLog"},
    };
    int nCase = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szBase);
        m_pChecker.reset();
        sSettings kSettings = DefaultSettings(strList);
        // Each case logs into its own folder, "case1/", "case2/" and so on, so the single log
        // found there belongs to this case although the server keeps them all.
        kSettings.strLogPrefix = "case" + std::to_string(++nCase) + "/";
        kSettings.strLogBase = c.szBase;
        const sOutcome kOutcome = Run(strList, kSettings);
        const std::vector<sUpload> kLogs = UploadsIn(kOutcome, LogFolder(false, kSettings.strLogPrefix));
        ASSERT_EQ(1u, kLogs.size());
        // Only the start is compared, because the time stamp and ".txt" follow the base name.
        EXPECT_EQ(0u, kLogs[0].strName.rfind(c.szUsed, 0)) << kLogs[0].strName;
        EXPECT_EQ(std::string::npos, kLogs[0].strName.find_first_of("\\/"));
    }
}

TEST_F(IntegrityCheckerTest, EnteringTheWorldWithoutSettingsLogsResult7AndShowsNothing)
{
    // No event has been fired, so the checker has no settings when the world is entered. That is
    // result 7, sent to the built-in server because no other one is known.
    Checker().OnGameEnter();
    const sOutcome kOutcome = Finish();
    EXPECT_EQ(std::vector<int32_t>{7}, kOutcome.kResults);
    EXPECT_TRUE(kOutcome.kBoxes.empty());
    EXPECT_FALSE(kOutcome.bQuit);
    const std::vector<sUpload> kLogs = UploadsIn(kOutcome, LogFolder(true, BuiltInPrefix())); // 7 is among 6 to 9
    ASSERT_EQ(1u, kLogs.size());
    EXPECT_EQ("UserID : player01\r\nError Code : 7\r\n", kLogs[0].strBytes);

    // Only once, and the settings that come later are ignored.
    Checker().OnGameEnter();
    // Result 7 has used up this checker's run: neither a second entry nor late settings may start
    // a worker again.
    Fire(Scramble("late"));
    EXPECT_FALSE(Checker().HasWorker());
}

TEST_F(IntegrityCheckerTest, EnteringTheWorldOnAnUncheckedEditionUploadsNothing)
{
    m_kConfig.SetServiceType(3);
    Checker().OnGameEnter();
    // On service type 3 the state is finished at once, within the call and without a worker, so
    // there is no need for Finish() here.
    EXPECT_EQ(cResourectIntegrityChecker::STATE_FINISHED, Checker().GetState());
    EXPECT_FALSE(Checker().HasWorker());
    Checker().Update(0.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(m_kLogServer.Files().empty());
    EXPECT_EQ(0u, m_kBoxes.Count());
}

TEST_F(IntegrityCheckerTest, WithoutTheBuiltInServerTheResult7LogStaysUnsent)
{
    // Written again before Checker() is first called, so the checker reads a file that has the key
    // but no log server.
    WriteSettingsFile(false);
    Checker().OnGameEnter();
    const sOutcome kOutcome = Finish();
    // The result is still recorded; what is lost without a server is the upload.
    EXPECT_EQ(std::vector<int32_t>{7}, kOutcome.kResults);
    EXPECT_TRUE(kOutcome.kUploads.empty());
    EXPECT_TRUE(kOutcome.kBoxes.empty());
}

TEST_F(IntegrityCheckerTest, UninitialiseReturnsToIdleAndTheContentIsRegisteredForEvent1)
{
    EXPECT_EQ(0, Checker().GetContentsID());
    EXPECT_EQ(1u, m_kBus.GetHandlerCount(GE_RESOURCE_CHECK_SETTINGS));
    Checker().OnGameEnter();
    // Runs the check to its end first, so that Uninitialize() has a result and a finished state to
    // clear.
    Finish();
    Checker().Uninitialize();
    EXPECT_EQ(cResourectIntegrityChecker::STATE_IDLE, Checker().GetState());
    EXPECT_TRUE(Checker().GetResults().empty());
    EXPECT_FALSE(Checker().HasWorker());
    // Destroying the checker must remove its handler from the bus, which outlives it and would
    // otherwise call an object that is gone.
    m_pChecker.reset();
    EXPECT_EQ(0u, m_kBus.GetHandlerCount(GE_RESOURCE_CHECK_SETTINGS));
}

} // namespace
