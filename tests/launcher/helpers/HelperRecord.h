#pragma once
// What the helper programs of the launcher tests share: where a program is, and writing a record beside
// it in one step (a temporary file renamed into place), so a test that sees the file sees all of it.

#include <windows.h>

#include <string>

namespace helper {

inline std::wstring OwnPath()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

inline std::wstring OwnFolder()
{
    const std::wstring path = OwnPath();
    return path.substr(0, path.find_last_of(L"\\/") + 1);
}

// Writes `units` as raw UTF-16 bytes to OwnPath() + suffix.
inline void WriteRecord(const wchar_t* suffix, const std::wstring& units)
{
    const std::wstring target = OwnPath() + suffix;
    const std::wstring temporary = target + L".part";
    const HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(file, units.data(), static_cast<DWORD>(units.size() * sizeof(wchar_t)), &written, nullptr);
    CloseHandle(file);
    MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING);
}

} // namespace helper
