#pragma once
// Reads and writes one ini file through the system's profile functions.
//
// A path without any folder part is looked up by the system in the Windows folder, and a relative
// path with a folder part is taken from the current folder: give paths as the callers document them.

#include <string>

class CIniFile
{
public:
    void SetFileName(const std::wstring& path);
    const std::wstring& GetFileName() const { return m_strPath; }

    // The value (at most 999 characters), or "NULL" when the key or the whole file is missing.
    std::wstring GetString(const std::wstring& section, const std::wstring& key) const;
    // Writes the value; the file and the section are created when needed. False when it failed.
    bool WriteString(const std::wstring& section, const std::wstring& key, const std::wstring& value) const;

private:
    std::wstring m_strPath;
};
