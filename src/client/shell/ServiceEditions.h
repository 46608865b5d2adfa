#pragma once
// The editions' fixed data, read by CServiceConfig: what each service type selects, its web pages, the
// publisher channels of type 1 and the built-in account servers. The web hosts, channel codes and
// server addresses are this project's own values.

#include <array>
#include <cstdint>

constexpr int32_t kServiceTypeCount = 8; // types 0 to 7
constexpr int32_t kAccountServerPort = 7029;

struct sSERVICE_TYPE_ROW
{
    const char* szName;
    const char* szEditionArchive; // "" for none
    int32_t nPasswordKind;        // 0: not set
    bool bSecondPasswordPrompt;   // the client offers to register a second password
    bool bOwnLoginPage;           // the login happens outside the client
    const char* szWebHost;        // the edition's web host ("" for none)
};
extern const std::array<sSERVICE_TYPE_ROW, kServiceTypeCount> kServiceTypes;

enum eSERVICE_PAGE {
    SERVICE_PAGE_SHOP,
    SERVICE_PAGE_NEWS,
    SERVICE_PAGE_CHARGE,
    SERVICE_PAGE_SECOND_SHOP,
    SERVICE_PAGE_HOME,
};

// One web page a service type sets: scheme + "://" + the web host of nHostType + path.
struct sSERVICE_PAGE_ROW
{
    int32_t nType;
    eSERVICE_PAGE ePage;
    const char* szScheme;
    int32_t nHostType;
    const char* szPath;
};
extern const std::array<sSERVICE_PAGE_ROW, 14> kServicePages;

// The game ranking page of a character (plain http: it carries no secret): the ranking host and each
// game server's own ranking key (the page's "v").
constexpr const char* kRankingWebHost = "rank.orvanta.example";
constexpr const char* kRankingPagePath = "/ranking/game_pop.aspx";
struct sRANKING_SERVER_ROW
{
    int32_t nServerID;
    const char* szKey;
};
extern const std::array<sRANKING_SERVER_ROW, 4> kRankingServers;

// A publisher channel of service type 1: its web host and the codes that name it ("" unused).
struct sSERVICE_CHANNEL
{
    const char* szWebHost;
    std::array<const char*, 3> aszCodes;
    const char* szHomePath;
};
extern const std::array<sSERVICE_CHANNEL, 4> kServiceChannels;

// The built-in account server of a type: type 3 has its own, every other type shares one.
const char* GetBuiltInAccountServerIP(int32_t nType);

// The language's font file of the user interface ("" for an unknown language).
const char* GetLanguageFontPath(int32_t nLanguage);

// The support lines of the game-scanner trouble box: the service department, the telephone line and
// the question whether to open the edition's home page.
struct sSCANNER_SUPPORT_TEXTS
{
    const wchar_t* szDepartment;
    const wchar_t* szTelephone;
    const wchar_t* szHomePageQuestion;
};
extern const sSCANNER_SUPPORT_TEXTS kScannerSupportTexts;
