/*
 * Settles the ini path once in the constructor, then hands each read or write straight to the
 * Windows profile functions, with no cached values in between.
 */
#include "net/cIni.h"

#include "net/ProgramPath.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

cIni::cIni()
{
    m_szValue[0] = '\0';
    snprintf(m_szPath, sizeof(m_szPath), "%s", GetProgramTitle());
    // Replace the extension; a title that is cut short or has none gets ".ini" appended where it fits.
    char* pDot = strrchr(m_szPath, '.');
    const char* pSlash = strrchr(m_szPath, '/');
    // A dot before the last slash belongs to a directory, as in "./Game", so the extension goes at
    // the end of the string.
    if (pDot == nullptr || (pSlash != nullptr && pDot < pSlash))
        pDot = m_szPath + strlen(m_szPath);
    const size_t uRoom = sizeof(m_szPath) - static_cast<size_t>(pDot - m_szPath);
    // Strictly greater, because the copy also writes the terminator: 5 bytes in all.
    if (uRoom > strlen(".ini"))
        memcpy(pDot, ".ini", strlen(".ini") + 1);
}

cIni::cIni(const char* szName)
{
    m_szValue[0] = '\0';
    if (szName == nullptr)
        szName = "";
    // The "./" prefix matters because the profile functions look for a bare file name in the
    // Windows directory.
    if (strchr(szName, ':') != nullptr)
        snprintf(m_szPath, sizeof(m_szPath), "%s", szName);
    else
        snprintf(m_szPath, sizeof(m_szPath), "./%s", szName);
}

int cIni::GetInt(const char* szSection, const char* szKey)
{
    return static_cast<int>(GetPrivateProfileIntA(szSection, szKey, 0, m_szPath));
}

const char* cIni::GetString(const char* szSection, const char* szKey)
{
    m_szValue[0] = '\0';
    GetPrivateProfileStringA(szSection, szKey, "", m_szValue, sizeof(m_szValue), m_szPath);
    return m_szValue;
}

void cIni::SetInt(const char* szSection, const char* szKey, int iValue)
{
    char szValue[16];
    snprintf(szValue, sizeof(szValue), "%d", iValue);
    WritePrivateProfileStringA(szSection, szKey, szValue, m_szPath);
}
