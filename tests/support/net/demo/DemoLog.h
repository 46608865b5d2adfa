#pragma once
// The demo servers' log: one line per event (a connection, a message received with its fields, a
// message sent, a fault), written at once to the log file and, when asked, to the standard output, and
// kept in memory for the tests. Safe from any thread.
//
// Line forms (S is account, gate or game; N the connection's number on that server, from 1):
//   S#N <- TYPE Name field=value ...      a message received; a trailing "MALFORMED: ..." when its
//                                         payload does not fit the layout, "not handled" for a type the
//                                         server does not take
//   S#N -> TYPE Name field=value ...      a message sent
//   S#N ** text                           a connection event or a fault

#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace demo {

class DemoLog
{
public:
    static constexpr char kReceived[] = " <- ";
    static constexpr char kSent[] = " -> ";

    // Appends to the file from now on (none for an empty path); false when it cannot be opened.
    bool Open(const std::string& path, bool echo);
    void Write(const std::string& line);

    std::vector<std::string> Lines() const;
    // The lines that hold the marker (kReceived, kSent), in order.
    std::vector<std::string> Lines(const char* marker) const;

private:
    mutable std::mutex m_lock;
    std::ofstream m_file;
    bool m_echo = false;
    std::vector<std::string> m_lines;
};

} // namespace demo
