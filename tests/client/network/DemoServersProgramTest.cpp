// The DemoServers program: its command line, and a run as tools/run and the road test start it - the
// ports file, a login against it, its log file and its end on "quit".
#include "support/net/demo/DemoSettings.h"

#include "support/TempDir.h"
#include "support/net/lobby/LobbyTestSupport.h"

#include "client/shell/event/eGameEvent.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Calls the parser directly, without starting the program. One argument list sets many options and
// is read back field by field; after that, a table of short lists must be refused, with the exact
// error text compared.
TEST(DemoServersProgram, ReadsItsOptions)
{
    demo::DemoSettings settings;
    std::string error;
    // The values sit at the edges of what is accepted: port 0, an empty log name and a wander time
    // of 0. --quiet takes no value, so the --user right behind it must still be read as an option.
    ASSERT_TRUE(demo::ParseDemoSettings({"--account-port", "7029", "--gate-port", "0", "--game-port", "7100",
                                         "--ports-file", "C:\\ports.ini", "--log", "", "--quiet", "--user", "someone1",
                                         "--password", "secret", "--second-password", "654321",
                                         "--second-password-state", "register", "--service-type", "3", "--fault",
                                         "bad-frames", "--wander-ms", "0"},
                                        settings, error))
        << error;
    EXPECT_EQ(7029, settings.accountPort);
    EXPECT_EQ(0, settings.gatePort);
    EXPECT_EQ(7100, settings.gamePort);
    EXPECT_EQ("C:\\ports.ini", settings.portsFile);
    EXPECT_EQ("", settings.logFile);
    EXPECT_FALSE(settings.echo);
    EXPECT_EQ("someone1", settings.userID);
    EXPECT_EQ("secret", settings.password);
    EXPECT_EQ("654321", settings.secondPassword);
    EXPECT_EQ(demo::SecondPasswordState::Register, settings.secondPasswordState);
    EXPECT_EQ(3, settings.serviceType);
    EXPECT_EQ(demo::Fault::BadFrames, settings.fault);
    EXPECT_EQ(0, settings.wanderMs);

    // Each row fails for one reason. 65536 is one above the largest 16-bit port, "70x" would pass
    // as 70 if the parser stopped at the first letter, and --fault stands last with no value
    // behind it. An empty user is refused although an empty --log is accepted above.
    const struct
    {
        std::vector<std::string> args;
        const char* error;
    } refused[] = {
        {{"--port", "1"}, "unknown option --port"},
        {{"--fault"}, "--fault needs a value"},
        {{"--fault", "sometimes"}, "bad value for --fault: \"sometimes\""},
        {{"--game-port", "65536"}, "bad value for --game-port: \"65536\""},
        {{"--account-port", "70x"}, "bad value for --account-port: \"70x\""},
        {{"--second-password-state", "maybe"}, "bad value for --second-password-state: \"maybe\""},
        {{"--user", ""}, "bad value for --user: \"\""},
    };
    for (const auto& c : refused) {
        // The settings are fresh per row while the error string is shared, so a refusal must
        // replace the text the row before left there.
        demo::DemoSettings ignored;
        EXPECT_FALSE(demo::ParseDemoSettings(c.args, ignored, error));
        EXPECT_EQ(c.error, error);
    }
}

// Runs the real program as a child process while the lobby fixture's client in this process talks
// to it over loopback. Start fills m_process and m_input and TearDown releases them, so a case may
// leave at a failed ASSERT without cleaning up itself.
class DemoServersProgramRun : public nettest::LobbyTest
{
protected:
    void TearDown() override
    {
        if (m_process.hProcess != nullptr) {
            // A wait of zero milliseconds asks whether the process still runs, without blocking.
            if (WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT) {
                TerminateProcess(m_process.hProcess, 3); // a failed case leaves it running
                // TerminateProcess returns before the process is gone; this wait lets it let go of
                // its files in the test folder.
                WaitForSingleObject(m_process.hProcess, nettest::kWaitMs);
            }
            CloseHandle(m_process.hProcess);
            CloseHandle(m_process.hThread);
        }
        // Kept apart from the process handles: the pipe exists even when CreateProcessW failed and
        // m_process stayed empty.
        if (m_input != nullptr)
            CloseHandle(m_input);
        LobbyTest::TearDown(); // the folder goes last: the program wrote into it
    }

    // Starts DemoServers.exe (built beside the support libraries) with the arguments; its standard input is
    // a pipe this test writes, its output goes nowhere.
    bool Start(const std::wstring& arguments)
    {
        wchar_t own[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, own, MAX_PATH);
        // Built from the test executable's own folder and not from the working directory, so the
        // place the test is started from does not matter.
        const fs::path program =
            (fs::path(own).parent_path() / ORV_DEMO_SERVERS_DIR / "DemoServers.exe").lexically_normal();
        // TRUE makes the handles created with it inheritable, which the child needs for its
        // standard input and output.
        SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
        HANDLE readEnd = nullptr;
        if (!CreatePipe(&readEnd, &m_input, &inherit, 0))
            return false;
        // The write end is taken out of the inheritance. If the child held a copy of it, closing
        // m_input here would not bring its standard input to an end.
        SetHandleInformation(m_input, HANDLE_FLAG_INHERIT, 0);
        HANDLE nowhere = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
        STARTUPINFOW start{};
        start.cb = sizeof(start);
        start.dwFlags = STARTF_USESTDHANDLES;
        start.hStdInput = readEnd;
        start.hStdOutput = nowhere;
        start.hStdError = nowhere;
        // The program path is quoted because it may hold spaces. The string is not const because
        // CreateProcessW may write into the command line buffer.
        std::wstring commandLine = L"\"" + program.wstring() + L"\" " + arguments;
        const bool started = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                            m_folder->Path().c_str(), &start, &m_process) != 0;
        // The child has its own copies by now. With this one closed, a write to m_input fails once
        // the program is gone.
        CloseHandle(readEnd);
        CloseHandle(nowhere);
        return started;
    }

    // Waits (without pumping: nothing of the client runs yet) until the file exists or the process ended.
    bool WaitForFile(const fs::path& path) const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(3 * nettest::kWaitMs);
        while (!fs::exists(path)) {
            // The 20 ms wait on the process is also the pause between two looks at the file, and
            // it ends at once when the program exits early.
            if (WaitForSingleObject(m_process.hProcess, 20) == WAIT_OBJECT_0 ||
                std::chrono::steady_clock::now() >= deadline)
                return false;
        }
        return true;
    }

    // A null hProcess means that nothing was started; TearDown relies on it.
    PROCESS_INFORMATION m_process{};
    HANDLE m_input = nullptr;
};

TEST_F(DemoServersProgramRun, WritesItsPortsServesALoginAndEndsOnQuit)
{
    const fs::path ports = m_folder->Path() / "ports.ini";
    const fs::path log = m_folder->Path() / "demo.log";
    ASSERT_TRUE(Start(L"--ports-file \"" + ports.wstring() + L"\" --log \"" + log.wstring() + L"\" --wander-ms 0"));
    ASSERT_TRUE(WaitForFile(ports));

    // The ports file reads as __ChangeIP.ini does, with the three ports beside.
    const std::wstring file = ports.wstring();
    // A missing key reads as 0. Two missing keys would therefore compare equal below, which is why
    // the account port is also checked against 0 before it is used.
    const int account = static_cast<int>(GetPrivateProfileIntW(L"network", L"port", 0, file.c_str()));
    wchar_t ip[32] = {};
    GetPrivateProfileStringW(L"network", L"ip", L"", ip, 32, file.c_str());
    EXPECT_STREQ(L"127.0.0.1", ip);
    EXPECT_EQ(account, static_cast<int>(GetPrivateProfileIntW(L"demo", L"account", 0, file.c_str())));
    EXPECT_NE(0, static_cast<int>(GetPrivateProfileIntW(L"demo", L"gate", 0, file.c_str())));
    EXPECT_NE(0, static_cast<int>(GetPrivateProfileIntW(L"demo", L"game", 0, file.c_str())));
    ASSERT_NE(0, account);

    m_config->SetUserID(demo::kUserID);
    m_config->SetPassword(demo::kPassword);
    // The port comes out of the file, so a login that works shows that the file names the port
    // really listened on.
    ASSERT_TRUE(net::start(net::KIND_ACCOUNT, "127.0.0.1", account));
    ASSERT_TRUE(PumpUntil([this] { return m_driver->Count(GE_LOGIN_RESULT) == 1; }));
    EXPECT_EQ(0, m_driver->login.nResult);
    EXPECT_EQ(2, m_driver->login.nSecondPassState);

    DWORD written = 0;
    // Five bytes: the four letters and the line end, without the terminating null.
    ASSERT_TRUE(WriteFile(m_input, "quit\n", 5, &written, nullptr));
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(m_process.hProcess, 3 * nettest::kWaitMs));
    // Starts at 1 so that a failed GetExitCodeProcess cannot pass for a clean exit.
    DWORD exitCode = 1;
    GetExitCodeProcess(m_process.hProcess, &exitCode);
    EXPECT_EQ(0u, exitCode);

    // Read after the process has ended, when no further line can be added to it.
    std::ifstream logFile(log, std::ios::binary);
    std::stringstream logged;
    logged << logFile.rdbuf();
    EXPECT_NE(std::string::npos, logged.str().find("account#1 <- 3301 Login word=0x0B5E2019")) << logged.str();
    EXPECT_NE(std::string::npos, logged.str().find("account#1 -> 3301 LoginResult result=0 state=2")) << logged.str();
}

} // namespace
