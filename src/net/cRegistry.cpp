/*
 * Wraps one registry key whose handle is opened in the constructor and released by Close or the
 * destructor. An open flag guards the reads, the write and the release, so an object whose key
 * failed to open can still be used and yields empty results. Strings are returned from a buffer
 * inside the object.
 */
#include "net/cRegistry.h"

#include "net/NetLog.h"

#include <windows.h>

cRegistry::cRegistry(const char* szSubKey, HKEY hRoot, unsigned long dwOptions, eAccess eAccessMode)
    : m_hKey(nullptr), m_dwValueSize(0), m_bOpened(false)
{
    m_szValue[0] = '\0';
    const REGSAM samDesired = (eAccessMode == ACCESS_READWRITE) ? (KEY_READ | KEY_WRITE) : KEY_READ;
    DWORD dwDisposition = 0;
    const LONG lResult =
        RegCreateKeyExA(hRoot, szSubKey, 0, nullptr, dwOptions, samDesired, nullptr, &m_hKey, &dwDisposition);
    m_bOpened = (lResult == ERROR_SUCCESS);
    if (!m_bOpened) {
        m_hKey = nullptr;
        // Registry functions return their error code instead of setting the last error, so it is
        // stored there before LogSystemError is called.
        SetLastError(static_cast<DWORD>(lResult));
        LogSystemError(__FILE__, __LINE__, "cRegistry::cRegistry");
    }
}

cRegistry::~cRegistry()
{
    Close();
}

const char* cRegistry::GetString(const char* szName)
{
    m_szValue[0] = '\0';
    if (!m_bOpened)
        return m_szValue;
    DWORD dwType = 0;
    DWORD dwSize = sizeof(m_szValue);
    const LONG lResult =
        RegQueryValueExA(m_hKey, szName, nullptr, &dwType, reinterpret_cast<BYTE*>(m_szValue), &dwSize);
    // A stored value need not be terminated: one that fills the whole buffer without a terminator is
    // too long.
    const bool bFits = dwSize < sizeof(m_szValue) || m_szValue[sizeof(m_szValue) - 1] == '\0';
    if (lResult != ERROR_SUCCESS || (dwType != REG_SZ && dwType != REG_EXPAND_SZ) || !bFits) {
        m_szValue[0] = '\0';
        m_dwValueSize = 0;
        return m_szValue;
    }
    // The size counts a stored terminator: "abc" normally gives 4. A terminated value of exactly
    // 256 bytes would put the extra terminator past the buffer, so the size is lowered to 255.
    if (dwSize >= sizeof(m_szValue))
        dwSize = sizeof(m_szValue) - 1;
    m_szValue[dwSize] = '\0';
    m_dwValueSize = dwSize;
    return m_szValue;
}

unsigned long cRegistry::GetDword(const char* szName)
{
    if (!m_bOpened)
        return 0;
    DWORD dwType = 0;
    DWORD dwValue = 0;
    DWORD dwSize = sizeof(dwValue);
    const LONG lResult = RegQueryValueExA(m_hKey, szName, nullptr, &dwType, reinterpret_cast<BYTE*>(&dwValue), &dwSize);
    // The size and type must both match; a stored 0 looks the same to the caller as a missing
    // value.
    if (lResult != ERROR_SUCCESS || dwType != REG_DWORD || dwSize != sizeof(dwValue))
        return 0;
    return dwValue;
}

bool cRegistry::SetDword(const char* szName, unsigned long dwValue)
{
    if (!m_bOpened)
        return false;
    const DWORD dwData = dwValue;
    // On a key opened with ACCESS_READ the call is refused and the result is false, with no log
    // entry.
    return RegSetValueExA(m_hKey, szName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwData), sizeof(dwData)) ==
           ERROR_SUCCESS;
}

void cRegistry::Close()
{
    // Clearing the flag makes a second call, such as the destructor's after an explicit Close, do
    // nothing.
    if (m_bOpened) {
        RegCloseKey(m_hKey);
        m_hKey = nullptr;
        m_bOpened = false;
    }
}
