/*
 * Holds the constant tables and small lookups that tell the service types apart. The type table is
 * indexed by position, so its row order is the type numbering. The page table instead names its
 * type in each row and borrows the web host from a row of the type table; type 4's news page, for
 * example, uses type 2's host. Type 2's charge path is a format with four %s places, while the %2f
 * in the paths of types 5 and 7 is a URL escape and must not pass through a printf-style
 * formatter.
 */
#include "client/shell/ServiceEditions.h"

// clang-format off
const std::array<sSERVICE_TYPE_ROW, kServiceTypeCount> kServiceTypes = {{
    // name        edition archive  kind  prompt  own login  web host
    {"None",      "",               0,    false,  false,     ""},
    {"Korea",     "Data\\Pack02",   3,    false,  true,      "kr.orvanta.example"},
    {"KTX",       "Data\\Pack03",   1,    true,   false,     "www.orvanta.example"},
    {"Ostrel",    "Data\\Pack03",   2,    false,  true,      "ostrel.orvanta.example"},
    {"Steam",     "Data\\Pack03",   4,    false,  true,      ""},
    {"Hongkong",  "Data\\Pack07",   2,    false,  false,     "hk.orvanta.example"},
    {"Thailand",  "Data\\Pack04",   2,    false,  false,     "th.orvanta.example"},
    {"Taiwan",    "Data\\Pack06",   2,    false,  false,     "tw.orvanta.example"},
}};

// Type 2's charge page carries an access token: it goes over https.
const std::array<sSERVICE_PAGE_ROW, 14> kServicePages = {{
    {1, SERVICE_PAGE_CHARGE, "http",  1, "/cash/main.aspx?"},
    {1, SERVICE_PAGE_HOME,   "http",  1, "/"},
    {2, SERVICE_PAGE_NEWS,   "http",  2, "/News/NoticeList.aspx"},
    {2, SERVICE_PAGE_HOME,   "http",  2, "/Main/Main.aspx"},
    {2, SERVICE_PAGE_CHARGE, "https", 2, "/Common/InGameXSolla.aspx?userid=%s&useremail=%s&ticketingtime=%s&accesstoken=%s"},
    {3, SERVICE_PAGE_NEWS,   "http",  3, "/playnow/qvus"},
    {3, SERVICE_PAGE_CHARGE, "https", 3, "/"},
    {4, SERVICE_PAGE_NEWS,   "http",  2, "/News/NoticeList.aspx"},
    {5, SERVICE_PAGE_CHARGE, "https", 5, "/Login.aspx?ReturnUrl=%2fDeposit.aspx"},
    {5, SERVICE_PAGE_HOME,   "http",  5, "/index.aspx"},
    {6, SERVICE_PAGE_CHARGE, "https", 6, "/pelko/fillup/pelkofillup.php"},
    {6, SERVICE_PAGE_HOME,   "http",  6, "/home.php"},
    {7, SERVICE_PAGE_HOME,   "http",  7, "/index.aspx"},
    {7, SERVICE_PAGE_CHARGE, "https", 7, "/Login.aspx?ReturnUrl=%2fWA_billing%2ftopup%2ftopup.aspx"},
}};

// The ids are not positions, so a lookup has to search for the id. The array size is fixed in the
// header: a missing row would still compile and leave a null key.
const std::array<sRANKING_SERVER_ROW, 4> kRankingServers = {{
    {100, "ORV100"},
    {200, "ORV200"},
    {300, "ORV300"},
    {400, "ORV400"},
}};

// Several codes can name one channel: ORV, ORK and ORM all belong to the first host.
const std::array<sSERVICE_CHANNEL, 4> kServiceChannels = {{
    {"ch1.orvanta.example", {"ORV", "ORK", "ORM"}, "/"},
    {"ch2.orvanta.example", {"PNB", "PNM", ""},    "/"},
    {"ch3.orvanta.example", {"DGG", "",    ""},    "/index.aspx"},
    {"ch4.orvanta.example", {"HJN", "",    ""},    "/index.aspx"},
}};
// clang-format on

const char* GetBuiltInAccountServerIP(int32_t nType)
{
    // Numbers outside the type table also get the shared address, so no range check is needed
    // here.
    return nType == 3 ? "127.0.0.2" : "127.0.0.1";
}

const char* GetLanguageFontPath(int32_t nLanguage)
{
    // Languages 2 and 3 share one font, as do 4 and 5. The paths are relative, so they depend on
    // the working folder.
    switch (nLanguage) {
    case 1:
        return "data\\font\\NanumGothicBold.ttf";
    case 2:
    case 3:
        return "data\\font\\tahoma.ttf";
    case 4:
    case 5:
        return "data\\font\\msjh.ttc";
    default:
        return "";
    }
}

// Filled by position: department, telephone, then question. Swapping two lines would still
// compile.
const sSCANNER_SUPPORT_TEXTS kScannerSupportTexts = {
    L"Orvanta player support desk",
    L"Support line: 000-0000-0000",
    L"Would you like to open the Orvanta home page?",
};
