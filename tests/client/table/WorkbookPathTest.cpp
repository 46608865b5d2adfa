/*
 * Checks the path texts that the workbook getters build from the global g_nCountryCode, without
 * needing a workbook on disk. ScopedCountry sets the code for the length of a scope, the getters
 * are called, and their results are compared as text. The results live in one shared buffer, so a
 * path has to be compared or copied before the next getter runs. The last tests cover the edges: a
 * code outside 100 to 106 and a name that does not fit.
 */
#include "client/table/WorkbookPath.h"

#include "client/table/CsTableMng.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Sets the country code for one test and puts the previous one back.
class ScopedCountry {
public:
    // The old code is read in the initialiser list, before the body overwrites the global. The
    // destructor then also undoes codes that a test assigns directly afterwards.
    explicit ScopedCountry(int nCode) : m_nPrevious(g_nCountryCode) { g_nCountryCode = nCode; }
    ~ScopedCountry() { g_nCountryCode = m_nPrevious; }

private:
    int m_nPrevious;
};

} // namespace

TEST(WorkbookPath, FollowsTheCountrysFolderAndSuffix)
{
    struct Case {
        int nCode;
        const char* szTalk;
        const char* szCashShop;
        const char* szServerInfo;
        const char* szHelp;
    };
    // 100 and 101 share a folder and have no suffix. 103, 105 and 106 share the suffix _T and
    // differ by folder alone. A server info path is expected for 102 and 104 and is empty for the
    // others.
    const Case kCases[] = {
        { 100, "GameData\\Korea\\QV_Talk.xls", "GameData\\Korea\\QV_CashShop.xlsm", "",
          "Data\\Interface\\Help\\Help.bin" },
        { 101, "GameData\\Korea\\QV_Talk.xls", "GameData\\Korea\\QV_CashShop.xlsm", "",
          "Data\\Interface\\Help\\Help.bin" },
        { 102, "GameData\\English\\QV_Talk_E.xls", "GameData\\English\\QV_CashShop_E.xlsm",
          "GameData\\English\\QV_ServerInfo_E.xls", "Data\\Interface\\Help\\HelpEng.bin" },
        { 103, "GameData\\Thailand\\QV_Talk_T.xls", "GameData\\Thailand\\QV_CashShop_T.xlsm", "",
          "Data\\Interface\\Help\\HelpEng.bin" },
        { 104, "GameData\\English_A\\QV_Talk_E.xls", "GameData\\English_A\\QV_CashShop_E.xlsm",
          "GameData\\English_A\\QV_ServerInfo_E.xls", "Data\\Interface\\Help\\HelpEng.bin" },
        { 105, "GameData\\Taiwan\\QV_Talk_T.xls", "GameData\\Taiwan\\QV_CashShop_T.xlsm", "",
          "Data\\Interface\\Help\\HelpEng.bin" },
        { 106, "GameData\\HongKong\\QV_Talk_T.xls", "GameData\\HongKong\\QV_CashShop_T.xlsm", "",
          "Data\\Interface\\Help\\HelpEng.bin" },
    };
    for (const Case& c : kCases) {
        ScopedCountry kCountry(c.nCode);
        EXPECT_STREQ(GetTalkWorkbookPath(), c.szTalk) << c.nCode;
        EXPECT_STREQ(GetCashShopWorkbookPath(), c.szCashShop) << c.nCode;
        EXPECT_STREQ(GetServerInfoWorkbookPath(), c.szServerInfo) << c.nCode;
        EXPECT_STREQ(GetHelpFilePath(), c.szHelp) << c.nCode;
        // This path does not follow the country: the same text is expected for all seven codes.
        EXPECT_STREQ(GetSecondCashShopWorkbookPath(), "GameData\\English\\\\QV_CashShop_E_Steam.xlsm") << c.nCode;
    }
}

TEST(WorkbookPath, NamedGettersUseTheirWorkbookNames)
{
    // 104 pairs the folder English_A with the suffix _E that 102 also uses, so a getter that took
    // the folder of 102 would show up here.
    ScopedCountry kCountry(104);
    EXPECT_STREQ(GetCuidWorkbookPath(), "GameData\\English_A\\CUID_E.xls");
    EXPECT_STREQ(GetMapWorkbookPath(), "GameData\\English_A\\Map_E.xls");
    EXPECT_STREQ(GetUITextWorkbookPath(), "GameData\\English_A\\QV_UIText_E.xls");
    EXPECT_STREQ(GetRewardWorkbookPath(), "GameData\\English_A\\Recompense_E.xls");
    EXPECT_STREQ(GetAddEffectWorkbookPath(), "GameData\\English_A\\QV_Addeffect_E.xls");
    EXPECT_STREQ(GetBattleWorkbookPath(), "GameData\\English_A\\QV_Battle_E.xls");
    EXPECT_STREQ(GetServerTransferWorkbookPath(), "GameData\\English_A\\QV_Server_Transfer_E.xls");
    EXPECT_STREQ(GetCharCreateWorkbookPath(), "GameData\\English_A\\QV_CreatePlayerList_E.xls");
}

TEST(WorkbookPath, GettersShareOneBufferThatTheNextCallOverwrites)
{
    ScopedCountry kCountry(103);
    const char* pFirst = GetWorkbookPath("QV_Buff");
    const char* pSecond = GetWorkbookPath("Gotcha");
    // Equal pointers prove the sharing, so pFirst now reads the second name.
    EXPECT_EQ(pFirst, pSecond);
    EXPECT_STREQ(pFirst, "GameData\\Thailand\\Gotcha_T.xls");
}

TEST(WorkbookPath, ACountryOutsideTheRangeLeavesTheBufferAsItWas)
{
    ScopedCountry kCountry(102);
    // The std::string takes a copy. A kept pointer would point at the shared buffer and compare
    // equal to itself whatever the getters wrote.
    const std::string kBefore = GetBattleWorkbookPath();
    g_nCountryCode = 99;
    EXPECT_EQ(std::string(GetTalkWorkbookPath()), kBefore);
    EXPECT_EQ(std::string(GetServerInfoWorkbookPath()), kBefore);
    EXPECT_EQ(std::string(GetHelpFilePath()), kBefore);
    g_nCountryCode = 107;
    EXPECT_EQ(std::string(GetCashShopWorkbookPath()), kBefore);
}

TEST(WorkbookPath, ANameTooLongForTheBufferGivesAnEmptyPathNotACutOne)
{
    ScopedCountry kCountry(100);
    // The full path would take 15 characters for the folder, 60 for the name and 4 for the
    // extension, 79 in all plus the ending null.
    EXPECT_STREQ(GetWorkbookPath(std::string(60, 'x').c_str()), "");
}
