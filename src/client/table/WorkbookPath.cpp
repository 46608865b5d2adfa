/*
 * Builds file paths from the country code. The code picks a row of a folder table, the pieces are
 * joined in a temporary string, and Store copies the result into the one static buffer whose
 * address is returned. A caller that needs two paths at a time must therefore copy the first. The
 * existence test stands apart: it only asks the file system about the path it is given.
 */
#include "client/table/WorkbookPath.h"

#include "client/table/CsTableMng.h"
#include "client/table/TableText.h"

#include <cstring>
#include <iterator>
#include <string>
#include <windows.h>

namespace {

char g_szPath[kWorkbookPathSize];

struct sCOUNTRY_FOLDER {
    const char* szFolder;
    const char* szSuffix;
};

// Indexed by country code minus 100, so the order of the rows is the rule; a row put in the middle
// would shift the countries after it.
constexpr sCOUNTRY_FOLDER kFolders[] = {
    { "GameData\\Korea", "" },        // 100
    { "GameData\\Korea", "" },        // 101
    { "GameData\\English", "_E" },    // 102
    { "GameData\\Thailand", "_T" },   // 103
    { "GameData\\English_A", "_E" },  // 104
    { "GameData\\Taiwan", "_T" },     // 105
    { "GameData\\HongKong", "_T" },   // 106
};

const sCOUNTRY_FOLDER* CurrentFolder()
{
    const int nIndex = g_nCountryCode - 100;
    if (nIndex < 0 || nIndex >= static_cast<int>(std::size(kFolders)))
        return nullptr;
    // Code 104, for example, gives index 4: the English_A folder with the suffix "_E".
    return &kFolders[nIndex];
}

// Copies the text into the shared buffer; a text that does not fit leaves the buffer empty, never cut.
const char* Store(const std::string& kText)
{
    // The terminator needs a byte too: 63 characters still fit in the 64-byte buffer, 64 do not.
    if (kText.size() >= sizeof g_szPath) {
        g_szPath[0] = '\0';
        return g_szPath;
    }
    std::memcpy(g_szPath, kText.c_str(), kText.size() + 1);
    return g_szPath;
}

const char* WorkbookWithExtension(const char* szName, const char* szExtension)
{
    const sCOUNTRY_FOLDER* pFolder = CurrentFolder();
    if (pFolder == nullptr)
        return g_szPath;
    // With code 103 and the name "QV_Talk" this gives "GameData\Thailand\QV_Talk_T.xls". A null
    // name counts as an empty one.
    return Store(std::string(pFolder->szFolder) + "\\" + (szName ? szName : "") + pFolder->szSuffix + szExtension);
}

} // namespace

const char* GetWorkbookPath(const char* szName)
{
    return WorkbookWithExtension(szName, ".xls");
}

const char* GetCuidWorkbookPath() { return GetWorkbookPath("CUID"); }
const char* GetMapWorkbookPath() { return GetWorkbookPath("Map"); }
const char* GetUITextWorkbookPath() { return GetWorkbookPath("QV_UIText"); }
const char* GetRewardWorkbookPath() { return GetWorkbookPath("Recompense"); }
const char* GetAddEffectWorkbookPath() { return GetWorkbookPath("QV_Addeffect"); }
const char* GetTalkWorkbookPath() { return GetWorkbookPath("QV_Talk"); }
const char* GetBattleWorkbookPath() { return GetWorkbookPath("QV_Battle"); }
const char* GetServerTransferWorkbookPath() { return GetWorkbookPath("QV_Server_Transfer"); }
const char* GetCharCreateWorkbookPath() { return GetWorkbookPath("QV_CreatePlayerList"); }

const char* GetCashShopWorkbookPath()
{
    return WorkbookWithExtension("QV_CashShop", ".xlsm");
}

const char* GetSecondCashShopWorkbookPath()
{
    // Does not consult the country code, so the buffer is rewritten whatever the code is.
    return Store("GameData\\English\\\\QV_CashShop_E_Steam.xlsm");
}

const char* GetServerInfoWorkbookPath()
{
    switch (g_nCountryCode) {
    case 102:
        return Store("GameData\\English\\QV_ServerInfo_E.xls");
    case 104:
        return Store("GameData\\English_A\\QV_ServerInfo_E.xls");
    default:
        // A known country without such a workbook empties the buffer, so that no earlier path is
        // taken for its own.
        return CurrentFolder() ? Store(std::string()) : g_szPath;
    }
}

const char* GetHelpFilePath()
{
    if (CurrentFolder() == nullptr)
        return g_szPath;
    // Testing the upper end is enough, because codes below 100 have already returned.
    return Store(g_nCountryCode <= 101 ? "Data\\Interface\\Help\\Help.bin" : "Data\\Interface\\Help\\HelpEng.bin");
}

bool WorkbookExists(const char* szPath)
{
    const std::wstring kPath = TablePathToWide(szPath);
    return !kPath.empty() && GetFileAttributesW(kPath.c_str()) != INVALID_FILE_ATTRIBUTES;
}
