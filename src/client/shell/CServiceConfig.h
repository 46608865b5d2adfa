#pragma once
// Which edition of the game this client is, and what the edition selects.
//
// Each edition is a service type from 0 to 7 (this build starts as type 2; the launcher's hand-over may
// switch it to 3). The type selects the edition archive, the web pages, the kind of password that
// protects sensitive requests, whether the client offers to register a second password, whether the
// login happens on the publisher's page outside the client, and the built-in account server. The object
// also carries the login data the hand-over or the login screen delivers, the account server's address,
// the server list with its character-slot counts, and the server the player entered last.
//
// One instance (g_pServiceConfig), created first by start-up. Main thread only; no lock.

#include <cstdint>
#include <list>
#include <string>

class CServiceConfig
{
public:
    struct sSERVER
    {
        int32_t nServerID;
        std::wstring strName;
        int16_t nCharacters;  // characters the account has there
        int16_t nSlots;       // character slots of the server
        int16_t nLockedSlots; // slots minus the open slots the server gave
    };

    CServiceConfig();  // everything empty or 0; sets g_pServiceConfig
    ~CServiceConfig(); // frees the server list; clears g_pServiceConfig

    CServiceConfig(const CServiceConfig&) = delete;
    CServiceConfig& operator=(const CServiceConfig&) = delete;

    // --- the edition ---
    // Stores the type and the base archive "Data\Pack01". For types 1 to 7 also: the edition archive,
    // the type's web pages, the password kind, the second-password prompt (type 2; never cleared again)
    // and the built-in account server. What the type does not name keeps what an earlier call set.
    void SetServiceType(int32_t nType);
    int32_t GetServiceType() const { return m_nServiceType; }
    bool IsServiceType(int32_t nType) const { return m_nServiceType == nType; }
    const char* GetServiceTypeName() const; // "KTX" ...; "" outside 0 to 7
    // True for types 1, 3 and 4: the login happens on the publisher's page and the launcher hands the
    // result over, so the client shows no typed login and quits where it would return to the login.
    bool UsesOwnLoginPage() const;

    // The language (set by the hand-over) chooses the user interface's font file ("" when unset).
    void SetLanguage(int32_t nLanguage) { m_nLanguage = nLanguage; }
    // The configured country code (0 until set); some server answers have a text per country.
    void SetCountry(int32_t nCountry) { m_nCountry = nCountry; }
    bool IsCountry(int32_t nCountry) const { return m_nCountry == nCountry; }
    int32_t GetLanguage() const { return m_nLanguage; }
    const char* GetFontPath() const;

    // Start-up opens the base archive first, then the edition archive ("" when the type has none).
    const char* GetBaseArchiveName() const { return m_strBaseArchive.c_str(); }
    const char* GetEditionArchiveName() const { return m_strEditionArchive.c_str(); }

    // --- the account server ---
    // Called by the login screen before each connection. "./__ChangeIP.ini" in the working folder (the
    // program's folder), section "network", overrides the built-in server with a non-empty "ip" and its
    // "port" (-1 when missing); the override is recorded in the critical log. A host name is resolved to
    // its first IPv4 address; a name that does not resolve leaves the address empty, so the connection
    // fails visibly instead of reaching the built-in server.
    void LoadAccountServerAddress();
    const char* GetAccountServerIP() const { return m_strAccountServerIP.c_str(); }
    int32_t GetAccountServerPort() const { return m_nAccountServerPort; }

    // --- login data (never logged or shown) ---
    void SetUserID(const char* szUserID);
    const char* GetStoredUserID() const { return m_strUserID.c_str(); }
    std::wstring GetUserIDWide() const; // the user id converted from code page 949
    void SetPassword(const char* szPassword);
    const char* GetPassword() const { return m_strPassword.c_str(); }
    void SetSecondPassword(const char* szPassword);
    const char* GetSecondPassword() const { return m_strSecondPassword.c_str(); }
    void ClearSecondPassword() { m_strSecondPassword.clear(); }
    void SetLoginToken(const char* szToken);
    const char* GetLoginToken() const { return m_strLoginToken.c_str(); }
    void ClearLogin(); // user id, password and second password

    // --- publisher channel (type 1) and web pages ---
    // Stores the code; a code that names one of the four channels sets that channel's pages.
    void SetChannelCode(const char* szCode);
    const char* GetChannelCode() const { return m_strChannelCode.c_str(); }
    // True for type 1 when the channel code is none of the first channel's codes.
    bool IsNonDefaultChannel() const;
    const wchar_t* GetShopPage() const { return m_strShopPage.c_str(); }
    const wchar_t* GetNewsPage() const { return m_strNewsPage.c_str(); }
    const wchar_t* GetSecondShopPage() const { return m_strSecondShopPage.c_str(); }
    const wchar_t* GetHomePage() const { return m_strHomePage.c_str(); }
    // For type 2 a format with four %s: user id, e-mail, ticketing time, access token.
    const char* GetChargePage() const { return m_strChargePage.c_str(); }

    // --- password kind and the second password ---
    int32_t GetPasswordKind() const { return m_nPasswordKind; }
    void SetPasswordKind(int32_t nKind) { m_nPasswordKind = nKind; }
    bool IsPasswordKind(int32_t nKind) const { return m_nPasswordKind == nKind; }
    // Back to the type's kind (types 1 to 7), leaving the prompt flag.
    void ResetPasswordKind();
    // True when the senders of protected requests send the MD5 digest of the typed text: kind 3, or
    // kind 2 on a type other than 3 and 6. (The digest is what the servers of those editions expect.)
    bool UsesPasswordDigest() const;
    bool AsksSecondPasswordRegistration() const { return m_bSecondPasswordPrompt; }
    // True while the prompt flag is set and the global settings' skip stamp falls on the server's today.
    bool IsSecondPasswordAskSkippedToday() const;
    // The second-password state number the in-game windows read (0 until set).
    void SetSecondPasswordState(int32_t nState) { m_nSecondPasswordState = nState; }
    int32_t GetSecondPasswordState() const { return m_nSecondPasswordState; }
    // The state of a registration put off, by service type (1: 3, 2: 1, 4: 4, 3 and 5 to 7: 2); other
    // types leave the state as it is.
    void SetSkippedSecondPasswordState();

    // --- server list ---
    void ClearServerList() { m_kServers.clear(); }
    void AddServer(int32_t nServerID, const wchar_t* szName, int16_t nCharacters, int16_t nSlots, int16_t nOpenSlots);
    const std::list<sSERVER>& GetServerList() const { return m_kServers; }
    // Open slots minus characters of the first entry with the id; 0 without one.
    int32_t GetFreeSlotCount(int32_t nServerID) const;
    int32_t GetCurrentServerLockedSlots() const; // 0 when the current server is not listed
    // Open and locked slots of the first entry with the id; both 0 without one.
    void GetSlotCounts(int32_t nServerID, int32_t& nOpen, int32_t& nLocked) const;
    void SetCurrentServer(int32_t nServerID, const wchar_t* szName);
    int32_t GetCurrentServerID() const { return m_nCurrentServerID; }
    const wchar_t* GetCurrentServerName() const { return m_strCurrentServerName.c_str(); }

private:
    const sSERVER* FindServer(int32_t nServerID) const;
    void SetPagesOfType(int32_t nType);
    void SetBuiltInAccountServer();

    int32_t m_nServiceType = 0;
    int32_t m_nLanguage = 0;
    int32_t m_nCountry = 0;
    std::string m_strAccountServerIP;
    int32_t m_nAccountServerPort = 0;
    std::string m_strUserID;
    std::string m_strPassword;
    int32_t m_nPasswordKind = 0;
    std::string m_strSecondPassword;
    std::string m_strEditionArchive;
    std::string m_strBaseArchive;
    std::string m_strLoginToken;
    std::string m_strChannelCode;
    std::wstring m_strShopPage;
    std::wstring m_strNewsPage;
    std::string m_strChargePage;
    std::wstring m_strSecondShopPage;
    std::wstring m_strHomePage;
    bool m_bSecondPasswordPrompt = false;
    int32_t m_nSecondPasswordState = 0;
    std::list<sSERVER> m_kServers;
    int32_t m_nCurrentServerID = 0;
    std::wstring m_strCurrentServerName;
};

extern CServiceConfig* g_pServiceConfig;
