#pragma once
// One registry key, opened (and created when missing) under a root key. Reads return empty texts or 0
// when a value is missing, so callers need no error handling.

struct HKEY__;
typedef HKEY__* HKEY;

class cRegistry
{
public:
    enum eAccess { ACCESS_READ = 0, ACCESS_READWRITE = 1 };

    // Opens the subkey of the root key, creating it when missing (dwOptions: REG_OPTION_VOLATILE or
    // REG_OPTION_NON_VOLATILE, used only when the key is created). Read access unless write access is
    // asked for, so that reading works for a user without write rights. A failure writes the
    // system-error log; the object then reads nothing.
    cRegistry(const char* szSubKey, HKEY hRoot, unsigned long dwOptions, eAccess eAccessMode = ACCESS_READ);
    ~cRegistry(); // closes the key if Close was not called

    cRegistry(const cRegistry&) = delete;
    cRegistry& operator=(const cRegistry&) = delete;

    bool IsOpen() const { return m_bOpened; }

    // A string value (at most 255 characters); "" when missing, not a string, or longer. Valid until
    // the next GetString of this object.
    const char* GetString(const char* szName);
    unsigned long GetDword(const char* szName);               // 0 when missing or not a DWORD
    bool SetDword(const char* szName, unsigned long dwValue); // needs ACCESS_READWRITE
    void Close();

private:
    HKEY m_hKey;
    char m_szValue[256];
    unsigned long m_dwValueSize;
    bool m_bOpened;
};
