/*
 * Serves a small FTP dialogue on a loopback socket from one background thread, with folders and
 * files kept in memory. The constructor opens the listener and starts the thread; Run accepts one
 * control connection at a time and hands it to Serve, which reads command lines, answers them and
 * opens a separate data socket for a transfer. The test's thread reads and changes the same tree
 * through the public methods, so the maps, the command record, the hold flag and the passive
 * address are guarded by one mutex. Paths go through Resolve before they are looked up, which
 * gives each file and folder a single spelling.
 */
#include "support/net/LoopbackFtpServer.h"

#include "support/LoopbackListener.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <sstream>

namespace test {

namespace {

constexpr uintptr_t kNoSocket = static_cast<uintptr_t>(INVALID_SOCKET);

SOCKET AsSocket(uintptr_t handle)
{
    return static_cast<SOCKET>(handle);
}

// Sends one reply line and adds its CR LF. Serve ignores the result, because a lost peer shows up
// at the next ReadCommand.
bool SendText(SOCKET socket, const std::string& text)
{
    const std::string line = text + "\r\n";
    return send(socket, line.data(), static_cast<int>(line.size()), 0) == static_cast<int>(line.size());
}

// One command line without its CR LF; false when the peer closed.
bool ReadCommand(SOCKET socket, std::string& pending, std::string& line)
{
    for (;;) {
        // Bytes after the first CR LF stay in pending for the next call, so commands that arrive
        // together are still served one by one: "TYPE I\r\nPASV\r\n" yields "TYPE I" and leaves
        // "PASV\r\n".
        const size_t end = pending.find("\r\n");
        if (end != std::string::npos) {
            line = pending.substr(0, end);
            pending.erase(0, end + 2);
            return true;
        }
        char buffer[512];
        const int received = recv(socket, buffer, sizeof(buffer), 0);
        // Zero is an orderly close and a negative value an error, which includes the receive
        // timeout set in Run; both end the session.
        if (received <= 0)
            return false;
        pending.append(buffer, static_cast<size_t>(received));
    }
}

std::string ParentOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    // "/lists/hash.gz" gives "/lists", while "/lists" and "/" both give "/". The root being its
    // own parent is what lets the loop in PutFile end.
    return slash == 0 || slash == std::string::npos ? std::string("/") : path.substr(0, slash);
}

} // namespace

LoopbackFtpServer::LoopbackFtpServer(std::string user, std::string password)
    : m_user(std::move(user)), m_password(std::move(password)), m_listener(kNoSocket)
{
    WSADATA data;
    m_started = WSAStartup(MAKEWORD(2, 2), &data) == 0;
    // The root goes in before the thread starts, so no lock is needed here, and every walk up the
    // parents finds an existing folder.
    m_folders.insert("/");
    const SOCKET listener = ListenOnLoopback(m_port, 4);
    // Without a listener no thread is started; the destructor's checks then skip the socket and
    // the join.
    if (listener == INVALID_SOCKET)
        return;
    m_listener = static_cast<uintptr_t>(listener);
    m_thread = std::thread([this] { Run(); });
}

LoopbackFtpServer::~LoopbackFtpServer()
{
    // A RETR may be waiting on the hold. It has to be released first, or the join below would wait
    // for a thread that never wakes.
    HoldDownloads(false);
    if (m_listener != kNoSocket)
        closesocket(AsSocket(m_listener)); // ends the accept loop after the running session
    if (m_thread.joinable())
        m_thread.join();
    if (m_started)
        WSACleanup();
}

void LoopbackFtpServer::Run()
{
    for (;;) {
        // Further clients wait in the listener's backlog until the running session ends.
        const SOCKET control = accept(AsSocket(m_listener), nullptr, nullptr);
        if (control == INVALID_SOCKET)
            return;
        // A session that stalls ends after a while instead of holding the test's end.
        const DWORD timeout = 15000;
        setsockopt(control, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof(timeout));
        Serve(static_cast<uintptr_t>(control));
        closesocket(control);
    }
}

// Turns a name into an absolute path without empty, "." or ".." parts. With cwd "/lists", the name
// "../a//b/." is joined to "/lists/../a//b/." and becomes "/a/b". It reads no member, so it may be
// called with or without the lock.
std::string LoopbackFtpServer::Resolve(const std::string& cwd, const std::string& name) const
{
    const std::string joined = !name.empty() && name[0] == '/' ? name : cwd + "/" + name;
    std::vector<std::string> parts;
    std::stringstream stream(joined);
    std::string part;
    while (std::getline(stream, part, '/')) {
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            // A ".." at the root is dropped, so a path cannot climb above "/".
            if (!parts.empty())
                parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string path;
    for (const std::string& each : parts)
        path += "/" + each;
    return path.empty() ? std::string("/") : path;
}

void LoopbackFtpServer::Serve(uintptr_t handle)
{
    const SOCKET control = AsSocket(handle);
    // The hyphen after the code marks a reply of several lines, so the client has to read on to
    // the "220 " line before it sends a command.
    SendText(control, "220-Loopback FTP test server");
    SendText(control, "220 Ready");
    std::string pending;
    std::string line;
    std::string user;
    bool loggedIn = false;
    std::string cwd = "/";
    SOCKET passive = INVALID_SOCKET;
    // Shared by PASV, the transfers and the session's end. Resetting the handle makes a second
    // call harmless and marks that no data listener is open.
    auto closePassive = [&passive] {
        if (passive != INVALID_SOCKET)
            closesocket(passive);
        passive = INVALID_SOCKET;
    };
    while (ReadCommand(control, pending, line)) {
        {
            // Recorded before the command is carried out, so a test that has seen the reply also
            // finds the line in Commands().
            std::lock_guard<std::mutex> guard(m_lock);
            m_commands.push_back(line);
        }
        const size_t space = line.find(' ');
        // Without a space, find gives npos and substr takes the whole line as the verb. Verbs are
        // compared as they came, in capitals only.
        const std::string verb = line.substr(0, space);
        const std::string argument = space == std::string::npos ? std::string() : line.substr(space + 1);
        if (verb == "QUIT") {
            SendText(control, "221 Goodbye");
            break;
        }
        if (verb == "USER") {
            // A new USER drops an earlier login until the next PASS succeeds.
            user = argument;
            loggedIn = false;
            SendText(control, "331 Password required");
            continue;
        }
        if (verb == "PASS") {
            loggedIn = user == m_user && argument == m_password;
            SendText(control, loggedIn ? "230 Logged in" : "530 Login incorrect");
            continue;
        }
        // Commands below this point need a login; QUIT, USER and PASS are handled above it.
        if (!loggedIn) {
            SendText(control, "530 Not logged in");
            continue;
        }
        if (verb == "TYPE") {
            SendText(control, argument == "I" ? "200 Type set to I" : "504 Only TYPE I");
        } else if (verb == "PASV") {
            // A repeated PASV replaces the earlier listener instead of leaking it.
            closePassive();
            uint16_t port = 0;
            passive = ListenOnLoopback(port, 4);
            if (passive == INVALID_SOCKET) {
                SendText(control, "425 Cannot open a data connection");
                continue;
            }
            std::string address;
            {
                std::lock_guard<std::mutex> guard(m_lock);
                address = m_passiveAddress;
            }
            // The port travels as two decimal bytes, high one first: 50000 is sent as 195,80,
            // since 195 * 256 + 80 = 50000.
            SendText(control, "227 Entering Passive Mode (" + address + "," + std::to_string(port / 256) + "," +
                                  std::to_string(port % 256) + ")");
        } else if (verb == "RETR" || verb == "STOR") {
            const std::string path = Resolve(cwd, argument);
            // A transfer needs a PASV before it; without one it gets the same refusal as a missing
            // file or folder.
            bool refused = passive == INVALID_SOCKET;
            std::string bytes;
            {
                std::unique_lock<std::mutex> guard(m_lock);
                if (verb == "RETR")
                    m_released.wait(guard, [this] { return !m_holdDownloads; });
                if (verb == "RETR") {
                    const auto file = m_files.find(path);
                    refused = refused || file == m_files.end();
                    // Copied under the lock, so the transfer can run without it and a later
                    // PutFile does not change the bytes being sent.
                    if (!refused)
                        bytes = file->second;
                } else {
                    refused = refused || m_folders.count(ParentOf(path)) == 0;
                }
            }
            if (refused) {
                closePassive();
                SendText(control, verb == "RETR" ? "550 No such file" : "553 No such folder");
                continue;
            }
            SendText(control, "150 Opening BINARY mode data connection");
            const SOCKET data = accept(passive, nullptr, nullptr);
            // One PASV serves one transfer: the listener closes as soon as its connection is
            // taken, and the next RETR or STOR needs a new PASV.
            closePassive();
            if (data == INVALID_SOCKET) {
                SendText(control, "425 No data connection");
                continue;
            }
            if (verb == "RETR") {
                send(data, bytes.data(), static_cast<int>(bytes.size()), 0);
                // The protocol gives no length here; the end of the stream tells the client that
                // the file is complete.
                shutdown(data, SD_SEND);
            } else {
                char buffer[4096];
                int received = 0;
                while ((received = recv(data, buffer, sizeof(buffer), 0)) > 0)
                    bytes.append(buffer, static_cast<size_t>(received));
                std::lock_guard<std::mutex> guard(m_lock);
                // Stored in one step after the stream has ended and before the 226 goes out, so a
                // client that has read the reply can count on the file being there. An existing
                // file is replaced.
                m_files[path] = bytes;
            }
            closesocket(data);
            SendText(control, "226 Transfer complete");
        } else if (verb == "CWD") {
            const std::string path = Resolve(cwd, argument);
            std::lock_guard<std::mutex> guard(m_lock);
            if (m_folders.count(path) != 0) {
                cwd = path;
                SendText(control, "250 Folder changed");
            } else {
                SendText(control, "550 No such folder");
            }
        } else if (verb == "MKD") {
            const std::string path = Resolve(cwd, argument);
            std::lock_guard<std::mutex> guard(m_lock);
            // Only one level is made at a time: MKD "/a/b" fails until "/a" exists. This keeps the
            // rule that every folder's parent is in the set too.
            if (m_folders.count(path) != 0 || m_folders.count(ParentOf(path)) == 0) {
                SendText(control, "550 Cannot create the folder");
            } else {
                m_folders.insert(path);
                SendText(control, "257 \"" + path + "\" created");
            }
        } else {
            SendText(control, "502 Command not implemented");
        }
    }
    closePassive();
}

void LoopbackFtpServer::PutFile(const std::string& path, const std::string& bytes)
{
    const std::string resolved = Resolve("/", path);
    std::lock_guard<std::mutex> guard(m_lock);
    // Adds the missing folders from the innermost outwards and stops at the first one already
    // present, whose own parents must exist as well. For "/a/b/c.txt" it adds "/a/b" and "/a",
    // then stops at "/".
    for (std::string folder = ParentOf(resolved); m_folders.insert(folder).second; folder = ParentOf(folder)) {
    }
    m_files[resolved] = bytes;
}

bool LoopbackFtpServer::HasFile(const std::string& path) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Resolved from the root, so "lists/x" and "/lists/x" name the same file.
    return m_files.count(Resolve("/", path)) != 0;
}

std::string LoopbackFtpServer::GetFile(const std::string& path) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    const auto file = m_files.find(Resolve("/", path));
    // An empty file also gives an empty string; HasFile tells the two cases apart.
    return file == m_files.end() ? std::string() : file->second;
}

std::map<std::string, std::string> LoopbackFtpServer::Files() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    // A copy, so the caller can walk it while the server goes on changing the tree.
    return m_files;
}

bool LoopbackFtpServer::HasFolder(const std::string& path) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_folders.count(Resolve("/", path)) != 0;
}

std::vector<std::string> LoopbackFtpServer::Commands() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_commands;
}

void LoopbackFtpServer::ClearCommands()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_commands.clear();
}

void LoopbackFtpServer::SetPassiveAddress(std::string address)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Read at each PASV, so a change counts from the next PASV reply on.
    m_passiveAddress = std::move(address);
}

void LoopbackFtpServer::HoldDownloads(bool hold)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Changed under the mutex so that a RETR between testing the flag and falling asleep
        // cannot miss the notification.
        m_holdDownloads = hold;
    }
    // Also sent when a hold begins, which does no harm: a waiter tests the flag again before it
    // goes on.
    m_released.notify_all();
}

} // namespace test
