// The library's start-up and shutdown as a program sees them: the dated log with its banners, the
// processor block and the network block, the address values from HKEY_CURRENT_USER\Vexa, and the
// guards against a second start or stop.
#include "support/net/NetLogTail.h"

#include "net/NetLibrary.h"
#include "net/NetLog.h"
#include "net/cNetBase.h"
#include "net/packet/cPacketPool.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <regex>
#include <string>

namespace {

// The expected log text as raw bytes. The escapes keep them the same whatever encoding the source
// is read in.
constexpr char kAlreadyStarted[] =
    "\xC0\xCC\xB9\xCC \xC3\xCA\xB1\xE2\xC8\xAD \xBF\xCF\xB7\xE1 \xB5\xC7\xBE\xFA\xBD\xC0\xB4\xCF\xB4\xD9.";
constexpr char kAlreadyClosed[] =
    "\xC0\xCC\xB9\xCC \xC1\xA6\xB0\xC5 \xBF\xCF\xB7\xE1 \xB5\xC7\xBE\xFA\xBD\xC0\xB4\xCF\xB4\xD9.";

// Sets or removes the address values for a test and puts the user's values back afterwards.
class ScopedAddressValues
{
public:
    // Creates the key if it is missing and remembers both values before a test can change them.
    ScopedAddressValues()
    {
        RegCreateKeyExA(HKEY_CURRENT_USER, "Vexa", 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &m_hKey, nullptr);
        m_kSavedIn = Read("in-ip");
        m_kSavedEx = Read("ex-ip");
    }
    // Both values must go back before the handle is closed, since Put writes through it.
    ~ScopedAddressValues()
    {
        Put("in-ip", m_kSavedIn);
        Put("ex-ip", m_kSavedEx);
        RegCloseKey(m_hKey);
    }
    // An empty optional deletes the value, which is how a test asks for the fallback and how a
    // value that was absent before becomes absent again. The stored size counts the terminator.
    void Put(const char* szName, const std::optional<std::string>& kValue)
    {
        if (kValue)
            RegSetValueExA(m_hKey, szName, 0, REG_SZ, reinterpret_cast<const BYTE*>(kValue->c_str()),
                           static_cast<DWORD>(kValue->size() + 1));
        else
            RegDeleteValueA(m_hKey, szName);
    }

private:
    // Gives an empty optional when the value cannot be read or is not a plain string.
    std::optional<std::string> Read(const char* szName)
    {
        char szValue[256];
        DWORD dwSize = sizeof(szValue);
        DWORD dwType = 0;
        if (RegQueryValueExA(m_hKey, szName, nullptr, &dwType, reinterpret_cast<BYTE*>(szValue), &dwSize) !=
                ERROR_SUCCESS ||
            dwType != REG_SZ)
            return std::nullopt;
        // A registry string may come without a terminator, so the length is limited by the number
        // of bytes received.
        return std::string(szValue, strnlen(szValue, dwSize));
    }

    // Owned by this object from the constructor to the destructor.
    HKEY m_hKey = nullptr;
    std::optional<std::string> m_kSavedIn;
    std::optional<std::string> m_kSavedEx;
};

std::string FirstHostAddress()
{
    // Sixteen bytes hold the longest dotted address, 15 characters and the terminator. It starts
    // empty, so the caller gets an empty string if nothing is written to it.
    char szAddress[16] = "";
    cNetBase::GetFirstIP(szAddress, sizeof(szAddress));
    return szAddress;
}

// The begin banner, the processor block and the network block, as the start-up writes them.
const std::regex kStartupBlock(
    "\r\n\r\n\t\\*\\*\\* BEGIN \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d \\./test_net\\.exe  \\*\\*\\*\r\n\r\n"
    "\r\n[^\r\n]*\r\ncpu clock info \\d+MHz x \\d+EA\r\n[^\r\n]*\r\n\r\n"
    "\r\ninitialize global network modules\\.\\.\\.\r\n"
    "    Description :: [^\r\n]*\r\n"
    "        Version :: 2\\.2\r\n"
    "     Net Status :: [^\r\n]*\r\n"
    "    External IP :: \\[([^\r\n]*)\\]\r\n"
    "    Internal IP :: \\[([^\r\n]*)\\]\r\n"
    "   _WIN32_WINNT :: 0x0502, WINVER :: 0x0501\r\n"
    "\r\n");

// The network part is released before the end banner is written, so the order of these two pieces
// is part of the check. END is padded to the width of BEGIN.
const std::regex kEndBlock(
    "release global network modules\\.\\.\\.\r\n\r\n"
    "\r\n\r\n\t\\*\\*\\* END   \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d \\./test_net\\.exe  \\*\\*\\*\r\n\r\n");

} // namespace

TEST(NetLibraryStartup, StaticStartupWroteBannerProcessorBlockAndNetworkBlock)
{
    // Nothing in this test starts the library, so whatever is found here was set up before main
    // ran.
    ASSERT_NE(GetNetLogOutput(), nullptr) << "the library starts before main";
    EXPECT_TRUE(cNetBase::IsStarted());
    EXPECT_NE(g_pPacketPool, nullptr);

    const std::string kPath = nettest::LogFilePath();
    SYSTEMTIME kToday;
    // The file name carries the local date, so 3 March 2024 gives 20240303.
    GetLocalTime(&kToday);
    char szSuffix[32];
    snprintf(szSuffix, sizeof(szSuffix), "\\log\\test_net%04d%02d%02d.log", kToday.wYear, kToday.wMonth, kToday.wDay);
    EXPECT_NE(kPath.find(szSuffix), std::string::npos) << kPath;

    const std::string kLog = nettest::ReadLog();
    // The file of one day can hold several runs, so the search goes for the last banner.
    const size_t uBegin = kLog.rfind("\r\n\r\n\t*** BEGIN ");
    ASSERT_NE(uBegin, std::string::npos);
    std::smatch kMatch;
    const std::string kLast = kLog.substr(uBegin);
    // The match must begin right at that banner; without the flag the search could skip text in
    // front of the block.
    ASSERT_TRUE(std::regex_search(kLast, kMatch, kStartupBlock, std::regex_constants::match_continuous)) << kLast;
}

TEST(NetLibraryStartup, RestartReadsAddressValuesAndFallsBackToTheHostAddress)
{
    // The values are set while the library still runs, because the restart below is what reads
    // them. When the test ends, the destructor puts the user's values back.
    ScopedAddressValues kValues;
    kValues.Put("ex-ip", std::string("203.0.113.7"));
    kValues.Put("in-ip", std::string("192.0.2.10"));

    // Made before the shutdown and read again after the restart, so it covers the end block and
    // the new start block.
    nettest::LogTail kStop;
    NetLibraryShutdown();
    // After a shutdown the log output and the packet pool are null, so code that runs then has to
    // expect that.
    EXPECT_EQ(GetNetLogOutput(), nullptr);
    EXPECT_FALSE(cNetBase::IsStarted());
    EXPECT_EQ(g_pPacketPool, nullptr);
    EXPECT_TRUE(std::regex_search(kStop.Tail(), kEndBlock)) << kStop.Tail();

    NetLibraryStartup();
    ASSERT_NE(GetNetLogOutput(), nullptr);
    std::smatch kMatch;
    // The match results point into the searched string, so the text needs a variable that lives as
    // long as they do; a temporary would leave them dangling.
    std::string kTail = kStop.Tail();
    ASSERT_TRUE(std::regex_search(kTail, kMatch, kStartupBlock)) << kTail;
    // Group 1 of the start block is the external address and group 2 the internal one.
    EXPECT_EQ(kMatch[1].str(), "203.0.113.7");
    EXPECT_EQ(kMatch[2].str(), "192.0.2.10");
    EXPECT_STREQ(GetExternalIP(), "203.0.113.7");
    EXPECT_STREQ(GetInternalIP(), "192.0.2.10");

    // Without the values both lines show the first address of the host.
    kValues.Put("ex-ip", std::nullopt);
    kValues.Put("in-ip", std::nullopt);
    nettest::LogTail kRestart;
    // Restarts the network part alone. The log stays open throughout, so no banner is expected and
    // just the two address lines are searched for.
    cNetBase::Close();
    cNetBase::Init();
    kTail = kRestart.Tail();
    ASSERT_TRUE(std::regex_search(
        kTail, kMatch, std::regex("    External IP :: \\[([^\r\n]*)\\]\r\n    Internal IP :: \\[([^\r\n]*)\\]")))
        << kTail;
    const std::string kHost = FirstHostAddress();
    // Without this check two empty lines would equal an empty host address and the test would
    // prove nothing.
    EXPECT_FALSE(kHost.empty());
    EXPECT_EQ(kMatch[1].str(), kHost);
    EXPECT_EQ(kMatch[2].str(), kHost);
}

TEST(NetLibraryStartup, SecondStartOrStopOnlyLogsThatItHappenedAlready)
{
    nettest::LogTail kTail;
    // The library already runs, so the call ends in the guard of cNetBase::Init, whose message is
    // the one line expected.
    NetLibraryStartup();
    const std::string kStarted = kTail.Tail();
    EXPECT_TRUE(std::regex_search(
        kStarted, std::regex("^\\d{4} \\d{6} cNetBase::Init " + std::string(kAlreadyStarted) + "\r\n$")))
        << kStarted;
    EXPECT_EQ(kStarted.find("BEGIN"), std::string::npos) << "the running log is kept";
    EXPECT_TRUE(cNetBase::IsStarted());

    cNetBase::Close();
    // Made after the first close, so it holds just the output of the second one.
    nettest::LogTail kClosedTwice;
    cNetBase::Close();
    EXPECT_TRUE(std::regex_search(
        kClosedTwice.Tail(), std::regex("^\\d{4} \\d{6} cNetBase::Close " + std::string(kAlreadyClosed) + "\r\n$")))
        << kClosedTwice.Tail();
    // Starts the network part again, because later tests expect the library to be running.
    cNetBase::Init();
    EXPECT_TRUE(cNetBase::IsStarted());
    EXPECT_NE(g_pPacketPool, nullptr);
}

TEST(NetLibraryStartup, ProgramThatEndsWritesTheEndBanner)
{
    // A second run of this program that runs no test: its start-up and exit alone write to the log.
    char szModule[MAX_PATH];
    ASSERT_GT(GetModuleFileNameA(nullptr, szModule, MAX_PATH), 0u);
    // The quotes keep a path with spaces together as one argument. The string is not const because
    // CreateProcessA takes a writable command line.
    std::string kCommand = std::string("\"") + szModule + "\" --gtest_list_tests";

    nettest::LogTail kTail;
    STARTUPINFOA kStartup = {};
    kStartup.cb = sizeof(kStartup);
    PROCESS_INFORMATION kProcess = {};
    ASSERT_TRUE(CreateProcessA(szModule, kCommand.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                               &kStartup, &kProcess));
    // A hang guard: a second Wine process can take long to start on a loaded machine.
    ASSERT_EQ(WaitForSingleObject(kProcess.hProcess, 300000), WAIT_OBJECT_0);
    // Starts at 1, so a failed query cannot look like a clean exit.
    DWORD dwExit = 1;
    GetExitCodeProcess(kProcess.hProcess, &dwExit);
    // The caller owns both handles that come with a new process, the thread's as well as the
    // process's.
    CloseHandle(kProcess.hThread);
    CloseHandle(kProcess.hProcess);
    EXPECT_EQ(dwExit, 0u);

    const std::string kWritten = kTail.Tail();
    std::smatch kMatch;
    ASSERT_TRUE(std::regex_search(kWritten, kMatch, kStartupBlock)) << kWritten;
    // The search goes on where the start block ended, so an end banner counts only if it follows
    // the start. The suffix points into kWritten, and therefore the end of the range must come
    // from that same string.
    EXPECT_TRUE(std::regex_search(kMatch.suffix().first, kWritten.cend(), kEndBlock)) << kWritten;
}
