/*
 * Passes each lookup to the profile functions with the stored path, keeping no parsed copy.
 */
#include "base/CsIniReader.h"

#include <windows.h>

#include <cstring>

CsIniReader::CsIniReader(const char* szPath)
    : m_szValue{}
    , m_szPath{}
{
    // The copy stops one short of the array, whose zeroed last byte then terminates a cut path.
    if (szPath != nullptr)
        std::strncpy(m_szPath, szPath, sizeof m_szPath - 1);
}

bool CsIniReader::Exists() const
{
    return GetFileAttributesA(m_szPath) != INVALID_FILE_ATTRIBUTES;
}

const char* CsIniReader::GetString(const char* szSection, const char* szKey)
{
    m_szValue[0] = '\0';
    GetPrivateProfileStringA(szSection, szKey, "", m_szValue, sizeof m_szValue, m_szPath);
    return m_szValue[0] != '\0' ? m_szValue : nullptr;
}

int CsIniReader::GetInt(const char* szSection, const char* szKey) const
{
    // A stored -1 cannot be told from a missing key.
    return static_cast<int>(GetPrivateProfileIntA(szSection, szKey, -1, m_szPath));
}
