#pragma once
// Paths of the development workbooks (load mode FT_EXCEL) and of the help file, by country code.
//
// Every getter copies the path for `g_nCountryCode` into one shared 64-character buffer and returns it;
// the text stays valid until the next getter runs (loader thread only, like the loads that use it).
// A code outside 100-106 leaves the buffer as it was.
//
// A workbook path is the country's folder under "GameData", a backslash, the workbook name, the
// country's suffix and ".xls": "GameData\Korea\QV_Talk.xls" (100, 101), "GameData\English\QV_Talk_E.xls"
// (102), "GameData\Thailand\..._T" (103), "GameData\English_A\..._E" (104), "GameData\Taiwan\..._T"
// (105), "GameData\HongKong\..._T" (106).

// The buffer every getter writes.
constexpr int kWorkbookPathSize = 64;

// The path of workbook `szName` ("QV_Buff", "Gotcha" ...) with the ".xls" extension.
const char* GetWorkbookPath(const char* szName);

const char* GetCuidWorkbookPath();            // CUID
const char* GetMapWorkbookPath();             // Map
const char* GetUITextWorkbookPath();          // QV_UIText
const char* GetRewardWorkbookPath();          // Recompense
const char* GetAddEffectWorkbookPath();       // QV_Addeffect
const char* GetTalkWorkbookPath();            // QV_Talk
const char* GetBattleWorkbookPath();          // QV_Battle
const char* GetServerTransferWorkbookPath();  // QV_Server_Transfer
const char* GetCharCreateWorkbookPath();      // QV_CreatePlayerList
// QV_CashShop with ".xlsm".
const char* GetCashShopWorkbookPath();
// "GameData\English\\QV_CashShop_E_Steam.xlsm" (two backslashes, as the file is named) for every code.
const char* GetSecondCashShopWorkbookPath();
// "GameData\English\QV_ServerInfo_E.xls" for 102, "GameData\English_A\QV_ServerInfo_E.xls" for 104,
// empty for the other codes 100-106.
const char* GetServerInfoWorkbookPath();
// "Data\Interface\Help\Help.bin" for 100 and 101, "Data\Interface\Help\HelpEng.bin" for 102-106.
const char* GetHelpFilePath();

// True when the workbook file of a path (code page 949) is there; the loaders that show a box for a
// missing workbook ask this before opening its sheets.
bool WorkbookExists(const char* szPath);
