#pragma once
// The two programs of the demo road, started and ended from another program (the demo tool of tools/run
// and the road test): the demo servers (DemoServers.exe) with their ports written as the installation's
// "__ChangeIP.ini" and their log in the installation, and the game client in the installation.

#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

namespace road {

// The DemoServers program. Its log lines are read back from its log file (DemoLog's line forms).
class DemoServersProcess
{
public:
    DemoServersProcess() = default;
    ~DemoServersProcess(); // a "quit" line, then, when that does not end it, by force
    DemoServersProcess(const DemoServersProcess&) = delete;
    DemoServersProcess& operator=(const DemoServersProcess&) = delete;

    // Starts `program` in `install` with the extra options (e.g. {"--fault", "silent-login"}) and waits
    // until its ports file, the installation's __ChangeIP.ini, is written. False, with the reason, when it
    // does not start or ends first.
    bool Start(const std::filesystem::path& program, const std::filesystem::path& install,
               const std::vector<std::wstring>& options, std::string& error);
    bool Running() const;
    // Ends it as its input expects (a "quit" line); true when it ended with exit code 0.
    bool Quit();
    // One of its commands (a line of its input, e.g. "grant 5003 1"); false when it could not be given.
    bool Command(const std::string& line) const;

    std::filesystem::path LogFile() const { return m_install / "DemoServers.log"; }
    std::vector<std::string> LogLines() const;
    // The lines of the messages received (" <- "), in order.
    std::vector<std::string> Received() const;
    // Waits up to `timeoutMs` for a log line that holds `text`; true when one does.
    bool WaitForLine(const std::string& text, int timeoutMs) const;
    bool HasLine(const std::string& text) const;

private:
    std::filesystem::path m_install;
    HANDLE m_process = nullptr;
    HANDLE m_input = nullptr;
};

// The game client, Orvanta.exe, started in its installation with the launcher's hand-over word.
class ClientProcess
{
public:
    ClientProcess() = default;
    ~ClientProcess(); // ended by force when still running
    ClientProcess(const ClientProcess&) = delete;
    ClientProcess& operator=(const ClientProcess&) = delete;

    bool Start(const std::filesystem::path& install, const std::wstring& word);
    bool Running() const;
    DWORD Id() const { return m_processId; }
    HANDLE Handle() const { return m_process; }
    // The "QVN" window, waiting up to `timeoutMs` for it; null when it does not come.
    HWND WaitForWindow(int timeoutMs);
    HWND Window() const { return m_window; }
    // A "CsMessage" box of the client's, or null.
    HWND FindBox() const;
    // The exit code, or -1 when it does not end within `timeoutMs`.
    int WaitForExit(int timeoutMs) const;

private:
    HANDLE m_process = nullptr;
    DWORD m_processId = 0;
    HWND m_window = nullptr;
};

// Where the build leaves DemoServers.exe for a program of this folder (ORV_DEMO_SERVERS_DIR relative to
// the program's own folder).
std::filesystem::path DemoServersProgram();

} // namespace road
