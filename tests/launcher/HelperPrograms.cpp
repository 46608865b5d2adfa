/*
 * Finds, copies and cleans up the small programs that the launcher tests start, and reads what
 * those programs recorded. They are located beside the running test program, so the working folder
 * does not matter. Because a started program runs by itself, both waiting functions look again
 * every 20 ms until their time is up.
 */
#include "HelperPrograms.h"

#include "support/TempDir.h"

#include <windows.h>

namespace test {

std::filesystem::path HelperProgramPath(const std::string& name)
{
    wchar_t own[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, own, MAX_PATH);
    return std::filesystem::path(own).parent_path() / name;
}

std::string HelperProgramBytes(const std::string& name)
{
    return ReadFileBytes(HelperProgramPath(name));
}

bool CopyHelperProgram(const std::string& name, const std::filesystem::path& target)
{
    std::error_code error;
    std::filesystem::copy_file(HelperProgramPath(name), target, std::filesystem::copy_options::overwrite_existing,
                               error);
    return !error;
}

std::wstring WaitForRecord(const std::filesystem::path& program, const std::string& suffix, int timeoutMs)
{
    const std::filesystem::path record = program.string() + suffix;
    for (int waited = 0; waited < timeoutMs; waited += 20) {
        if (std::filesystem::exists(record)) {
            const std::string bytes = ReadFileBytes(record);
            // Two bytes make one character, so an odd last byte is dropped: 5 bytes give 2
            // characters.
            return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
        }
        Sleep(20);
    }
    return std::wstring();
}

bool RemoveWhenReleased(const std::filesystem::path& path, int timeoutMs)
{
    for (int waited = 0; waited < timeoutMs; waited += 20) {
        std::error_code error;
        // Fails while the program still runs; the error is ignored and the next round tries again.
        // A file already missing counts as removed.
        std::filesystem::remove(path, error);
        if (!std::filesystem::exists(path))
            return true;
        Sleep(20);
    }
    return false;
}

std::wstring CommandTail(const std::wstring& commandLine)
{
    size_t position = 0;
    // For "U.exe"  x the closing quote is at 6, the blanks at 7 and 8 are skipped and x is
    // returned. Without a closing quote the result is empty.
    if (!commandLine.empty() && commandLine[0] == L'"') {
        const size_t closing = commandLine.find(L'"', 1);
        position = closing == std::wstring::npos ? commandLine.size() : closing + 1;
    } else {
        while (position < commandLine.size() && commandLine[position] > L' ')
            ++position;
    }
    while (position < commandLine.size() && commandLine[position] <= L' ' && commandLine[position] != L'\0')
        ++position;
    return commandLine.substr(position);
}

} // namespace test
