/*
 * Wraps the profile functions for one path; each call goes to the system and no values are kept
 * here.
 */
#include "launcher/CIniFile.h"

#include <windows.h>

namespace {

constexpr DWORD kValueBufferSize = 1000; // 999 characters and the terminator
constexpr wchar_t kMissingValue[] = L"NULL";

} // namespace

void CIniFile::SetFileName(const std::wstring& path)
{
    m_strPath = path;
}

std::wstring CIniFile::GetString(const std::wstring& section, const std::wstring& key) const
{
    wchar_t value[kValueBufferSize] = {};
    // An empty value gives an empty string; a stored "NULL" looks the same as a missing key.
    const DWORD length = GetPrivateProfileStringW(section.c_str(), key.c_str(), kMissingValue, value, kValueBufferSize,
                                                  m_strPath.c_str());
    return std::wstring(value, length);
}

bool CIniFile::WriteString(const std::wstring& section, const std::wstring& key, const std::wstring& value) const
{
    // An empty value is written as empty: c_str() is never null, which would delete the key.
    return WritePrivateProfileStringW(section.c_str(), key.c_str(), value.c_str(), m_strPath.c_str()) != FALSE;
}
