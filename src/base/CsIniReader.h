#pragma once
// A small reader of one ini file through the Windows profile functions. A path without a folder part
// is looked up in the Windows folder by those functions: pass "./name.ini" for the working folder.

class CsIniReader
{
public:
    explicit CsIniReader(const char* szPath);

    bool Exists() const; // the ini file exists

    // The value (up to 259 characters) or null when it is missing or empty. The text lives in the
    // reader until the next GetString.
    const char* GetString(const char* szSection, const char* szKey);
    // The integer value, -1 when the key is missing.
    int GetInt(const char* szSection, const char* szKey) const;

private:
    char m_szValue[260];
    char m_szPath[260];
};
