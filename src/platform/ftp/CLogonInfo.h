#pragma once
// Where and as whom an FTP client logs on. The password is only sent (PASS); nothing here logs it.

#include <cstdint>
#include <string>

namespace nsFTP {

class CLogonInfo
{
public:
    CLogonInfo(const std::wstring& strHost, uint16_t uPort, const std::wstring& strUser,
               const std::wstring& strPassword, const std::wstring& strAccount = std::wstring())
        : m_strHost(strHost), m_uPort(uPort), m_strUser(strUser), m_strPassword(strPassword),
          m_strAccount(strAccount)
    {
    }

    const std::wstring& Hostname() const { return m_strHost; }
    uint16_t Hostport() const { return m_uPort; }
    const std::wstring& Username() const { return m_strUser; }
    const std::wstring& Password() const { return m_strPassword; }
    const std::wstring& FwAccount() const { return m_strAccount; } // sent with ACCT when the server asks

private:
    std::wstring m_strHost;
    uint16_t m_uPort;
    std::wstring m_strUser;
    std::wstring m_strPassword;
    std::wstring m_strAccount;
};

} // namespace nsFTP
