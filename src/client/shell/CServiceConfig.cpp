/*
 * Holds the settings that follow from the service type, together with the login data and the
 * server list. SetServiceType copies a type's table row into the members and builds its page
 * addresses; SetChannelCode can later replace those pages, and LoadAccountServerAddress the
 * account server. Later calls overwrite earlier ones, so the type has to be set before the channel
 * code. The slot queries all search the list that AddServer fills.
 */
#include "client/shell/CServiceConfig.h"

#include "client/shell/ServiceEditions.h"
#include "client/shell/cResist.h"

#include "base/CsIniReader.h"
#include "base/CsLogFile.h"
#include "net/NetText.h"
#include "net/ServerTime.h"
#include "net/cNetBase.h"

#include <array>
#include <cstring>

CServiceConfig* g_pServiceConfig = nullptr;

namespace {

constexpr char kBaseArchiveName[] = "Data\\Pack01";
constexpr char kChangeIpFile[] = "./__ChangeIP.ini";
constexpr unsigned int kCodePage949 = 949;

// The type is itself the index into the table, so the rows must stay in type order.
const sSERVICE_TYPE_ROW* FindTypeRow(int32_t nType)
{
    if (nType < 0 || nType >= kServiceTypeCount)
        return nullptr;
    return &kServiceTypes[static_cast<size_t>(nType)];
}

// Type 0 has a table row but is not an edition here: it gets the base archive and none of the
// row's settings.
bool IsEditionType(int32_t nType)
{
    return nType >= 1 && nType <= 7;
}

// Each byte becomes one wide character, which is right for ASCII addresses only. Text that may
// hold Korean, such as the user id, goes through ToWideString with code page 949.
std::wstring Widen(const std::string& strAscii)
{
    return std::wstring(strAscii.begin(), strAscii.end());
}

std::string PageAddress(const char* szScheme, const char* szHost, const char* szPath)
{
    return std::string(szScheme) + "://" + szHost + szPath;
}

// The channel a code names (0 to 3), or -1.
int FindChannel(const char* szCode)
{
    for (size_t i = 0; i < kServiceChannels.size(); ++i) {
        for (const char* szChannelCode : kServiceChannels[i].aszCodes) {
            // Empty table entries are skipped; otherwise an unset channel code would match the
            // first of them and select that channel.
            if (szChannelCode[0] != '\0' && std::strcmp(szChannelCode, szCode) == 0)
                return static_cast<int>(i);
        }
    }
    return -1;
}

// The address as given when it is numeric, else its first IPv4 address; "" when it does not resolve.
std::string ResolveAddress(const char* szAddress)
{
    const char* szResolved = ResolveHost(szAddress);
    return szResolved != nullptr ? std::string(szResolved) : std::string();
}

} // namespace

CServiceConfig::CServiceConfig()
{
    g_pServiceConfig = this;
}

CServiceConfig::~CServiceConfig()
{
    m_kServers.clear();
    // The pointer is cleared only while it still names this object, so destroying an older
    // instance leaves a newer one registered.
    if (g_pServiceConfig == this)
        g_pServiceConfig = nullptr;
}

void CServiceConfig::SetServiceType(int32_t nType)
{
    // Stored first because SetBuiltInAccountServer, called at the end, looks the address up by
    // this member.
    m_nServiceType = nType;
    m_strBaseArchive = kBaseArchiveName;
    if (!IsEditionType(nType))
        return;
    const sSERVICE_TYPE_ROW& kRow = *FindTypeRow(nType);
    m_strEditionArchive = kRow.szEditionArchive;
    SetPagesOfType(nType);
    m_nPasswordKind = kRow.nPasswordKind;
    if (kRow.bSecondPasswordPrompt)
        m_bSecondPasswordPrompt = true;
    SetBuiltInAccountServer();
}

const char* CServiceConfig::GetServiceTypeName() const
{
    const sSERVICE_TYPE_ROW* pRow = FindTypeRow(m_nServiceType);
    return pRow != nullptr ? pRow->szName : "";
}

bool CServiceConfig::UsesOwnLoginPage() const
{
    const sSERVICE_TYPE_ROW* pRow = FindTypeRow(m_nServiceType);
    return pRow != nullptr && pRow->bOwnLoginPage;
}

const char* CServiceConfig::GetFontPath() const
{
    return GetLanguageFontPath(m_nLanguage);
}

void CServiceConfig::SetPagesOfType(int32_t nType)
{
    for (const sSERVICE_PAGE_ROW& kPage : kServicePages) {
        if (kPage.nType != nType)
            continue;
        // The host comes from the row of nHostType, not of nType, so a type's page can lie on
        // another type's host. A page without a row for this type keeps its earlier address.
        const std::string strAddress =
            PageAddress(kPage.szScheme, kServiceTypes[static_cast<size_t>(kPage.nHostType)].szWebHost, kPage.szPath);
        switch (kPage.ePage) {
        case SERVICE_PAGE_SHOP:
            m_strShopPage = Widen(strAddress);
            break;
        case SERVICE_PAGE_NEWS:
            m_strNewsPage = Widen(strAddress);
            break;
        case SERVICE_PAGE_CHARGE:
            m_strChargePage = strAddress;
            break;
        case SERVICE_PAGE_SECOND_SHOP:
            m_strSecondShopPage = Widen(strAddress);
            break;
        case SERVICE_PAGE_HOME:
            m_strHomePage = Widen(strAddress);
            break;
        }
    }
}

void CServiceConfig::SetBuiltInAccountServer()
{
    m_strAccountServerIP = ResolveAddress(GetBuiltInAccountServerIP(m_nServiceType));
    m_nAccountServerPort = kAccountServerPort;
}

void CServiceConfig::LoadAccountServerAddress()
{
    CsIniReader kIni(kChangeIpFile);
    // A missing file and a missing entry both end as null and so take the same way to the built-in
    // server.
    const char* szOverride = kIni.Exists() ? kIni.GetString("network", "ip") : nullptr;
    if (szOverride == nullptr) {
        SetBuiltInAccountServer();
        return;
    }
    const std::string strGiven(szOverride);
    m_nAccountServerPort = kIni.GetInt("network", "port");
    m_strAccountServerIP = ResolveAddress(strGiven.c_str());
    std::wstring strGivenW, strResolvedW;
    // The log takes wide text, so the given and the resolved address are both converted; logging
    // both shows whether the name or its resolution is at fault.
    ToWideString(strGiven, strGivenW, kCodePage949);
    ToWideString(m_strAccountServerIP, strResolvedW, kCodePage949);
    WriteTextLog(g_pCriticalLog, L"__ChangeIP.ini overrides the account server: %s (%s) port %d", strGivenW.c_str(),
                 strResolvedW.empty() ? L"not resolved" : strResolvedW.c_str(), m_nAccountServerPort);
}

void CServiceConfig::SetUserID(const char* szUserID)
{
    m_strUserID = szUserID != nullptr ? szUserID : "";
}

std::wstring CServiceConfig::GetUserIDWide() const
{
    std::wstring strWide;
    ToWideString(m_strUserID, strWide, kCodePage949);
    return strWide;
}

void CServiceConfig::SetPassword(const char* szPassword)
{
    m_strPassword = szPassword != nullptr ? szPassword : "";
}

void CServiceConfig::SetSecondPassword(const char* szPassword)
{
    m_strSecondPassword = szPassword != nullptr ? szPassword : "";
}

void CServiceConfig::SetLoginToken(const char* szToken)
{
    m_strLoginToken = szToken != nullptr ? szToken : "";
}

// The login token and the channel code stay, as they are not part of what this clears.
void CServiceConfig::ClearLogin()
{
    m_strUserID.clear();
    m_strPassword.clear();
    m_strSecondPassword.clear();
}

void CServiceConfig::SetChannelCode(const char* szCode)
{
    // The code is kept even when it names no channel; the pages then stay those of the service
    // type.
    m_strChannelCode = szCode != nullptr ? szCode : "";
    const int iChannel = FindChannel(m_strChannelCode.c_str());
    if (iChannel < 0)
        return;
    const sSERVICE_CHANNEL& kChannel = kServiceChannels[static_cast<size_t>(iChannel)];
    m_strShopPage = Widen(PageAddress("http", kChannel.szWebHost, "/shop/main.aspx"));
    m_strNewsPage = Widen(PageAddress("http", kChannel.szWebHost, "/news/main.aspx"));
    // A channel has one shop, so both shop pages get the same address, replacing any second shop
    // the type had set.
    m_strSecondShopPage = m_strShopPage;
    m_strChargePage = PageAddress("http", kChannel.szWebHost, "/cash/main.aspx?");
    m_strHomePage = Widen(PageAddress("http", kChannel.szWebHost, kChannel.szHomePath));
}

// An unknown or empty code gives -1 from FindChannel, which also differs from 0, so type 1 without
// a code counts as non-default.
bool CServiceConfig::IsNonDefaultChannel() const
{
    return m_nServiceType == 1 && FindChannel(m_strChannelCode.c_str()) != 0;
}

void CServiceConfig::ResetPasswordKind()
{
    // The range check also keeps FindTypeRow from returning null here, since types 1 to 7 all have
    // a row.
    if (IsEditionType(m_nServiceType))
        m_nPasswordKind = FindTypeRow(m_nServiceType)->nPasswordKind;
}

bool CServiceConfig::UsesPasswordDigest() const
{
    if (m_nPasswordKind == 3)
        return true;
    return m_nPasswordKind == 2 && m_nServiceType != 3 && m_nServiceType != 6;
}

bool CServiceConfig::IsSecondPasswordAskSkippedToday() const
{
    if (!m_bSecondPasswordPrompt || g_pResist == nullptr)
        return false;
    const uint32_t nStamp = g_pResist->m_Global.nSecondPasswordSkipTime;
    // 0 means that no skip was recorded.
    if (nStamp == 0)
        return false;
    // Both times are cut to whole days of 86400 seconds and compared by day number, not by
    // distance. Second 86399 is day 0 and 86400 is day 1, so a skip made just before the day
    // changes ends a moment later.
    const uint32_t nToday = static_cast<uint32_t>(GetServerTime()) / 86400u;
    return nStamp / 86400u == nToday;
}

void CServiceConfig::SetSkippedSecondPasswordState()
{
    // The state of a put-off registration per service type 0 to 7; 0: the type leaves the state alone.
    constexpr std::array<int32_t, 8> kSkippedStates = {0, 3, 1, 2, 4, 2, 2, 2};
    // A new service type needs its own entry here, or the build stops.
    static_assert(kSkippedStates.size() == kServiceTypeCount, "one state per service type");
    if (m_nServiceType < 0 || m_nServiceType >= kServiceTypeCount)
        return;
    const int32_t nState = kSkippedStates[static_cast<size_t>(m_nServiceType)];
    if (nState != 0)
        m_nSecondPasswordState = nState;
}

// The server reports open slots but the list keeps locked ones: 8 slots with 5 open are stored as
// 3 locked. With 2 characters GetFreeSlotCount then gives 8 - 2 - 3 = 3. Ids are not checked for
// duplicates and lookups take the first match, so the list has to be cleared before it is filled
// again.
void CServiceConfig::AddServer(int32_t nServerID, const wchar_t* szName, int16_t nCharacters, int16_t nSlots,
                               int16_t nOpenSlots)
{
    m_kServers.push_back(
        {nServerID, szName != nullptr ? szName : L"", nCharacters, nSlots, static_cast<int16_t>(nSlots - nOpenSlots)});
}

// The pointer refers into the list: adding servers leaves it valid, clearing the list does not.
const CServiceConfig::sSERVER* CServiceConfig::FindServer(int32_t nServerID) const
{
    for (const sSERVER& kServer : m_kServers) {
        if (kServer.nServerID == nServerID)
            return &kServer;
    }
    return nullptr;
}

int32_t CServiceConfig::GetFreeSlotCount(int32_t nServerID) const
{
    const sSERVER* pServer = FindServer(nServerID);
    if (pServer == nullptr)
        return 0;
    return pServer->nSlots - pServer->nCharacters - pServer->nLockedSlots;
}

int32_t CServiceConfig::GetCurrentServerLockedSlots() const
{
    const sSERVER* pServer = FindServer(m_nCurrentServerID);
    return pServer != nullptr ? pServer->nLockedSlots : 0;
}

// For 8 slots with 3 locked this gives 5 open and 3 locked; slots already used by characters still
// count as open.
void CServiceConfig::GetSlotCounts(int32_t nServerID, int32_t& nOpen, int32_t& nLocked) const
{
    const sSERVER* pServer = FindServer(nServerID);
    nOpen = pServer != nullptr ? pServer->nSlots - pServer->nLockedSlots : 0;
    nLocked = pServer != nullptr ? pServer->nLockedSlots : 0;
}

// The name is copied instead of being looked up, so it outlives a cleared server list. The id need
// not be listed; the locked-slot query then gives 0.
void CServiceConfig::SetCurrentServer(int32_t nServerID, const wchar_t* szName)
{
    m_nCurrentServerID = nServerID;
    m_strCurrentServerName = szName != nullptr ? szName : L"";
}
