#pragma once
// The one call log the recording fakes of the game protocol's ports share: every call a handler makes is
// a line such as "SetHP 40" or "AddTableEffect system\ClosedScene.nif" (a character's lines begin with
// its name and a colon), so a test reads what happened, and in which order, as text.

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace test {

class CallLog
{
public:
    void Add(std::string line) { m_lines.push_back(std::move(line)); }
    const std::vector<std::string>& Lines() const { return m_lines; }
    bool Has(const std::string& line) const { return Count(line) > 0; }
    int Count(const std::string& line) const
    {
        return static_cast<int>(std::count(m_lines.begin(), m_lines.end(), line));
    }
    // The lines that begin with the prefix, in order.
    std::vector<std::string> StartingWith(const std::string& prefix) const
    {
        std::vector<std::string> found;
        for (const std::string& line : m_lines)
            if (line.compare(0, prefix.size(), prefix) == 0)
                found.push_back(line);
        return found;
    }
    void Clear() { m_lines.clear(); }

private:
    std::vector<std::string> m_lines;
};

// How the lines write their values: numbers as printf's %g, wide text narrowed ('?' past ASCII).
namespace call_log {

inline std::string Num(double value)
{
    char text[32];
    snprintf(text, sizeof(text), "%g", value);
    return text;
}

inline std::string Narrow(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text)
        out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

} // namespace call_log

} // namespace test
