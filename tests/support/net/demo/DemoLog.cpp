/*
 * Keeps every line in memory and passes it on to the log file and the standard output as Open set
 * them. One lock covers the list and both outputs, so lines from different threads stay whole and
 * come in the same order in each.
 */
#include "DemoLog.h"

#include <cstdio>

namespace demo {

bool DemoLog::Open(const std::string& path, bool echo)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_echo = echo;
    // With an empty path no file is opened, and Write goes on with memory and echo.
    if (path.empty())
        return true;
    m_file.open(path, std::ios::binary | std::ios::app);
    return m_file.is_open();
}

void DemoLog::Write(const std::string& line)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_lines.push_back(line);
    if (m_file.is_open())
        m_file << line << "\r\n" << std::flush;
    if (m_echo) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout); // a caller follows the output while the program runs
    }
}

std::vector<std::string> DemoLog::Lines() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_lines;
}

std::vector<std::string> DemoLog::Lines(const char* marker) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    std::vector<std::string> picked;
    for (const std::string& line : m_lines)
        if (line.find(marker) != std::string::npos)
            picked.push_back(line);
    return picked;
}

} // namespace demo
