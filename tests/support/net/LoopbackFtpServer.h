#pragma once
// An FTP server on 127.0.0.1 for the tests of the FTP client and of what uses it: RFC 959 replies to the
// commands the client sends (USER, PASS, TYPE, PASV, RETR, STOR, CWD, MKD, QUIT; anything else gets 502),
// over an in-memory tree of folders and files. One session at a time, served by the server's own thread.
//
// Files and folders are absolute paths ("/lists/hash.gz"); "/" always exists. STOR into a folder that
// does not exist is refused (553), MKD of an existing folder answers 550, CWD into a missing one 550.
// Every command line received is recorded as it came (the password included: this is the test's own
// server).

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace test {

class LoopbackFtpServer
{
public:
    // Listens on a free loopback port and serves until destroyed.
    LoopbackFtpServer(std::string user, std::string password);
    ~LoopbackFtpServer();
    LoopbackFtpServer(const LoopbackFtpServer&) = delete;
    LoopbackFtpServer& operator=(const LoopbackFtpServer&) = delete;

    uint16_t Port() const { return m_port; }

    void PutFile(const std::string& path, const std::string& bytes); // makes its folders too
    bool HasFile(const std::string& path) const;
    std::string GetFile(const std::string& path) const;              // "" when absent
    std::map<std::string, std::string> Files() const;                // every file by path
    bool HasFolder(const std::string& path) const;                   // path without a trailing '/'
    std::vector<std::string> Commands() const;                       // every command line received
    void ClearCommands();
    // The address the PASV reply names ("h1,h2,h3,h4"); the data listener is on 127.0.0.1 whatever it says.
    void SetPassiveAddress(std::string address);
    // While held, a RETR waits (after it is recorded, before it is answered) until the hold ends.
    void HoldDownloads(bool hold);

private:
    void Run();
    void Serve(uintptr_t control);
    std::string Resolve(const std::string& cwd, const std::string& name) const;

    std::string m_user;
    std::string m_password;
    uintptr_t m_listener;
    uint16_t m_port = 0;
    bool m_started = false;
    mutable std::mutex m_lock;
    std::map<std::string, std::string> m_files;
    std::set<std::string> m_folders;
    std::vector<std::string> m_commands;
    bool m_holdDownloads = false;
    std::string m_passiveAddress = "127,0,0,1";
    std::condition_variable m_released;
    std::thread m_thread;
};

} // namespace test
