/*
 * Launches two child programs through Win32 and watches them from outside. For the demo servers,
 * Start clears old traces, connects a pipe to their input and polls for the ports file; afterwards
 * commands go down the pipe and their effects are read back from the log file. The client has no
 * such channel, so it is followed by its process handle, its id and its windows. Start comes
 * first: until then the handles are null and the running checks answer false.
 */
#include "client/app/road/RoadProcesses.h"

#include "support/ProcessWindows.h"

#include <fstream>
#include <sstream>

namespace road {

namespace fs = std::filesystem;

namespace {

constexpr int kProgramMs = 60000;
constexpr int kProgramLookMs = 50;

// Keeps a path with spaces as one argument. Nothing is escaped, so the text must hold no quote and
// not end in a backslash.
std::wstring Quoted(const std::wstring& text)
{
    return L"\"" + text + L"\"";
}

} // namespace

fs::path DemoServersProgram()
{
    wchar_t own[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, own, MAX_PATH);
    return (fs::path(own).parent_path() / ORV_DEMO_SERVERS_DIR / "DemoServers.exe").lexically_normal();
}

// ---------------------------------------------------------------------------------- the demo servers

DemoServersProcess::~DemoServersProcess()
{
    // Quit also answers false for a nonzero exit code; the forced end then finds a process that is
    // already over.
    if (m_process != nullptr && Running() && !Quit()) {
        TerminateProcess(m_process, 3);
        WaitForSingleObject(m_process, kProgramMs);
    }
    if (m_process != nullptr)
        CloseHandle(m_process);
    if (m_input != nullptr)
        CloseHandle(m_input);
}

bool DemoServersProcess::Start(const fs::path& program, const fs::path& install,
                               const std::vector<std::wstring>& options, std::string& error)
{
    m_install = install;
    const fs::path ports = install / "__ChangeIP.ini";
    std::error_code ignored;
    // The ports file's existence is the ready signal, so a leftover would end the wait below at
    // once. Old log lines would likewise satisfy HasLine. A file that is not there is no error.
    fs::remove(ports, ignored);
    fs::remove(LogFile(), ignored);

    // Its standard input is a pipe this program writes ("quit"); its output goes nowhere (the log file
    // holds every line).
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    if (!CreatePipe(&readEnd, &m_input, &inherit, 0)) {
        error = "no pipe for the demo servers' input";
        return false;
    }
    // Only the read end may pass to the child: if it inherited the write end too, its input would
    // never reach an end when this side closes.
    SetHandleInformation(m_input, HANDLE_FLAG_INHERIT, 0);
    HANDLE nowhere = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW start{};
    start.cb = sizeof(start);
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = readEnd;
    start.hStdOutput = nowhere;
    start.hStdError = nowhere;
    std::wstring commandLine = Quoted(program.wstring()) + L" --quiet --ports-file " + Quoted(ports.wstring()) +
                               L" --log " + Quoted(LogFile().wstring());
    for (const std::wstring& option : options)
        commandLine += L" " + Quoted(option);
    PROCESS_INFORMATION info{};
    // CreateProcessW may write into the command line, hence the mutable buffer. Handle inheritance
    // must be on for the three standard handles to arrive.
    const bool started = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        install.c_str(), &start, &info) != 0;
    CloseHandle(readEnd);
    CloseHandle(nowhere);
    if (!started) {
        error = "DemoServers.exe could not be started from " + program.string();
        return false;
    }
    CloseHandle(info.hThread);
    m_process = info.hProcess;

    // The wait on the process doubles as the pause between looks, so an early exit is noticed at
    // once: 60000 / 50 gives up to 1200 looks. After a timeout the process stays held, for the
    // destructor to end.
    for (int waited = 0; waited < kProgramMs; waited += kProgramLookMs) {
        if (fs::exists(ports))
            return true;
        if (WaitForSingleObject(m_process, kProgramLookMs) == WAIT_OBJECT_0) {
            DWORD code = 0;
            GetExitCodeProcess(m_process, &code);
            error = "DemoServers.exe ended with exit code " + std::to_string(code) + " before it listened";
            return false;
        }
    }
    error = "DemoServers.exe wrote no ports file within a minute";
    return false;
}

bool DemoServersProcess::Running() const
{
    return m_process != nullptr && WaitForSingleObject(m_process, 0) == WAIT_TIMEOUT;
}

bool DemoServersProcess::Command(const std::string& line) const
{
    if (m_input == nullptr || !Running())
        return false;
    const std::string text = line + "\n";
    DWORD written = 0;
    // True means the whole line entered the pipe, not that it was acted on; the log tells that.
    return WriteFile(m_input, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) != 0 &&
           written == text.size();
}

bool DemoServersProcess::Quit()
{
    if (m_process == nullptr)
        return false;
    if (m_input != nullptr) {
        DWORD written = 0;
        // The result is not needed: if the process has already ended, the wait returns at once and
        // the exit code decides.
        WriteFile(m_input, "quit\n", 5, &written, nullptr);
    }
    if (WaitForSingleObject(m_process, kProgramMs) != WAIT_OBJECT_0)
        return false;
    DWORD code = 1;
    GetExitCodeProcess(m_process, &code);
    return code == 0;
}

// Reads the whole file anew at each call, so later calls see newer lines; a missing file gives
// none.
std::vector<std::string> DemoServersProcess::LogLines() const
{
    std::vector<std::string> lines;
    std::ifstream file(LogFile(), std::ios::binary);
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> DemoServersProcess::Received() const
{
    std::vector<std::string> received;
    for (const std::string& line : LogLines())
        if (line.find(" <- ") != std::string::npos)
            received.push_back(line);
    return received;
}

bool DemoServersProcess::HasLine(const std::string& text) const
{
    for (const std::string& line : LogLines())
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

// Lines logged before the call count too. Only the pauses are timed, not the reading: a timeout of
// 100 looks at 0, 50 and 100, and 0 still looks once.
bool DemoServersProcess::WaitForLine(const std::string& text, int timeoutMs) const
{
    for (int waited = 0; waited <= timeoutMs; waited += kProgramLookMs) {
        if (HasLine(text))
            return true;
        Sleep(kProgramLookMs);
    }
    return false;
}

// ------------------------------------------------------------------------------------- the client

ClientProcess::~ClientProcess()
{
    if (m_process == nullptr)
        return;
    if (Running()) {
        TerminateProcess(m_process, 99);
        WaitForSingleObject(m_process, kProgramMs);
    }
    CloseHandle(m_process);
}

bool ClientProcess::Start(const fs::path& install, const std::wstring& word)
{
    // With no separate program name passed, Windows takes it from this line, so the quotes keep a
    // path with spaces whole. The word goes in unquoted: spaces would split it.
    std::wstring commandLine = Quoted((install / "Orvanta.exe").wstring());
    if (!word.empty())
        commandLine += L" " + word;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, install.c_str(), &startup,
                        &info))
        return false;
    CloseHandle(info.hThread);
    m_process = info.hProcess;
    m_processId = info.dwProcessId;
    return true;
}

bool ClientProcess::Running() const
{
    return m_process != nullptr && WaitForSingleObject(m_process, 0) == WAIT_TIMEOUT;
}

HWND ClientProcess::WaitForWindow(int timeoutMs)
{
    // Replaces the window kept for Window(), with null when none came.
    m_window = test::WaitForProcessWindow(m_processId, L"QVN", L"QVN", timeoutMs, m_process);
    return m_window;
}

HWND ClientProcess::FindBox() const
{
    return test::FindProcessWindow(m_processId, L"#32770", L"CsMessage");
}

int ClientProcess::WaitForExit(int timeoutMs) const
{
    // A client that was never started gives -1 as well.
    if (m_process == nullptr || WaitForSingleObject(m_process, static_cast<DWORD>(timeoutMs)) != WAIT_OBJECT_0)
        return -1;
    DWORD code = 0;
    GetExitCodeProcess(m_process, &code);
    return static_cast<int>(code);
}

} // namespace road
