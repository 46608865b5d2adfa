#pragma once
// Reads and writes one ini file through the system's profile functions.

class cIni
{
public:
    // The ini file beside the program, named like it ("./Orvanta.ini" for "./Orvanta.exe").
    cIni();
    // A name with a ':' (a drive) is used as the path; any other name is opened in the current
    // directory ("./" + name). The path holds at most 255 characters.
    explicit cIni(const char* szName);

    int GetInt(const char* szSection, const char* szKey);            // 0 when missing
    const char* GetString(const char* szSection, const char* szKey); // "" when missing; valid until the next call
    void SetInt(const char* szSection, const char* szKey, int iValue);

    const char* GetPath() const { return m_szPath; }

private:
    char m_szPath[256];
    char m_szValue[1024];
};
