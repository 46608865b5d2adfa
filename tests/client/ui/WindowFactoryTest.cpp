/*
 * Checks the factory that turns a window type id into a new window, and the fixed table of types
 * behind it. A type needs both a row in the table and a registered creator before a window comes
 * out; otherwise the result is null. The creators are shared by the whole program, so the fixture
 * borrows the slot of type 50 for a stub creator and returns it afterwards. The table test needs
 * no creator and therefore runs without the fixture.
 */
#include "StubWindow.h"

#include "client/ui/WindowFactory.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>

namespace test {
namespace {

class WindowFactoryTest : public testing::Test {
protected:
    // Registering returns the creator that was there before, which may be null. Keeping it lets
    // TearDown restore the slot whatever the test did to it in between.
    void SetUp() override { m_pfnSaved = UI::RegisterWindowCreator(50, &MakeBag); }
    void TearDown() override { UI::RegisterWindowCreator(50, m_pfnSaved); }
    // A stub copies its type from s_nNextType while it is constructed, so the id has to be set
    // before the new. The caller owns the window that comes back.
    static cBaseWindow* MakeBag()
    {
        StubWindow::s_nNextType = 50;
        return new StubWindow;
    }
    UI::WindowCreator m_pfnSaved = nullptr;
};

TEST_F(WindowFactoryTest, UnknownAndUnregisteredTypesGiveNull)
{
    // These ids have no row in the table: 0 and -1 lie below its first id, 177 lies above its last
    // id 176, and 2, 20, 124 and 137 fall into gaps between listed ids.
    for (int nType : {0, 2, 20, 124, 137, 177, -1})
        EXPECT_EQ(CreateWindowByType(nType, 0), nullptr) << nType;
    // Null here could also mean that no creator was registered before, so the result alone does
    // not prove a refusal. Creating the window on the next line does, since MakeBag would have
    // returned one.
    EXPECT_EQ(UI::RegisterWindowCreator(124, &MakeBag), nullptr);
    EXPECT_EQ(CreateWindowByType(124, 0), nullptr) << "an unlisted type cannot be registered";
    // Shows first that type 51 has a row, so that the null below can only come from the missing
    // creator.
    ASSERT_NE(FindWindowType(51), nullptr);
    EXPECT_EQ(CreateWindowByType(51, 0), nullptr) << "a listed type without a creator";
}

TEST_F(WindowFactoryTest, BagWindowIsNamedAndGetsItsSubIdAfterBinding)
{
    // The factory hands the window over to its caller, so the test holds it in a unique_ptr;
    // otherwise it would leak.
    std::unique_ptr<cBaseWindow> pFirst(CreateWindowByType(50, 3));
    ASSERT_NE(pFirst, nullptr);
    // The cast is valid because the fixture registered MakeBag for type 50, and that creates
    // nothing but stubs.
    const StubWindow* pStub = static_cast<const StubWindow*>(pFirst.get());
    EXPECT_EQ(pFirst->GetWindowType(), 50);
    EXPECT_EQ(pFirst->GetSubID(), 3);
    // The stub never names itself: the name comes from the table row of type 50.
    EXPECT_TRUE(pFirst->IsName("Inventory"));
    EXPECT_TRUE(pStub->m_bBound);
    // The stub notes its sub id inside BindContents. It saw 0 there and answers 3 now, so code
    // that runs while binding must not rely on the sub id.
    EXPECT_EQ(pStub->m_nSubIDWhenBound, 0) << "the sub id is not set while binding";
    // Creating a window object does not open it: its contents are not built and it stays hidden.
    EXPECT_FALSE(pFirst->IsCreated());
    EXPECT_FALSE(pFirst->IsShowWindow());

    // The same type and sub id are asked for while the first window is still alive, so getting
    // another object shows that the factory does not look for an existing one.
    std::unique_ptr<cBaseWindow> pSecond(CreateWindowByType(50, 3));
    EXPECT_NE(pSecond.get(), pFirst.get()) << "the factory keeps nothing";
}

TEST_F(WindowFactoryTest, RegistrationReturnsThePreviousCreator)
{
    // The three calls build on each other. SetUp registered MakeBag, so clearing the slot returns
    // it; the empty slot then creates nothing; and filling it again returns null, the creator that
    // the first call left there.
    EXPECT_EQ(UI::RegisterWindowCreator(50, nullptr), &MakeBag);
    EXPECT_EQ(CreateWindowByType(50, 0), nullptr);
    EXPECT_EQ(UI::RegisterWindowCreator(50, &MakeBag), nullptr);
}

TEST(WindowTypeTable, EveryRow)
{
    struct Row {
        int type;
        const char* name;
        int subsystem;
    };
    // The rows stand in the table's own order and are compared by position, so adding, removing or
    // moving a type means changing this list too. An id is not an index: ids have gaps, and type
    // 50, for instance, is at index 18, right after type 19.
    const Row kExpected[] = {
        {1, "MainBar", 16},
        {3, "TamerWindow", 16},
        {4, "MainPelkoWindow", 16},
        {5, "TargetWindow", 16},
        {6, "TacticsWindow", 16},
        {7, "XaiGuageWindow", 22},
        {8, "QuickSlot", 16},
        {9, "QuickEvol", 22},
        {10, "Centerbar", 16},
        {11, "BattleEvol", 21},
        {12, "ChatOption", 19},
        {13, "MiniMap", 20},
        {14, "ZoneMap", 20},
        {15, "VokarQuest", 20},
        {16, "PartyWindow", 19},
        {17, "BuffInfo", 16},
        {18, "PartyItemLoot", 19},
        {19, "MyItemLoot", 19},
        {50, "Inventory", 18},
        {51, "PcbangInven", 18},
        {52, "TamerStatus", 17},
        {53, "PelkoStatus", 17},
        {54, "Talk", 20},
        {55, "Store", 18},
        {56, "PersonStore", 18},
        {57, "OvrelSell", 17},
        {58, "OvrelScan", 17},
        {59, "QuestRev", 20},
        {60, "QuestComp", 20},
        {61, "QuestList", 20},
        {62, "QuestDiscript", 20},
        {63, "QuestHelper", 20},
        {64, "MakeTactics", 17},
        {66, "EnchantTactics", 17},
        {67, "MainOption", 22},
        {68, "OptionSound", 22},
        {69, "OptionMacro", 22},
        {70, "OptionGraphic", 22},
        {71, "OptionInterface", 22},
        {72, "OptionUserGrade", 22},
        {73, "ElementItemCheck", 18},
        {74, "ElementItemAttach", 18},
        {75, "Warehouse", 18},
        {76, "UnionStore", 18},
        {77, "Trade", 18},
        {78, "NpcFind", 16},
        {79, "Community", 19},
        {80, "GuildSet", 19},
        {81, "RankView", 19},
        {82, "CashShopButton", 18},
        {83, "TacticsHouse", 17},
        {84, "BGSprite", 16},
        {85, "JumpBuster", 16},
        {86, "ChangeTamer", 22},
        {87, "Tutorial", 20},
        {88, "TutorialTrace", 20},
        {93, "HelpText", 16},
        {94, "HelpTextBtn", 16},
        {95, "Publicity", 16},
        {96, "Channel", 16},
        {98, "SmallMap", 20},
        {99, "WebWin", 18},
        {100, "Mail", 19},
        {101, "MailButton", 19},
        {102, "Letter", 19},
        {103, "SkillForster", 20},
        {104, "PelkoTalk", 20},
        {106, "Achieve", 17},
        {107, "Division", 19},
        {108, "Shout", 19},
        {109, "RecommendEvent", 21},
        {110, "RecommendEventButton", 21},
        {126, "Minigame", 17},
        {127, "CardEvent", 21},
        {128, "RaidRank", 16},
        {129, "ChangeAdventureTamer", 22},
        {130, "Simplification", 22},
        {131, "TamerSummon", 22},
        {132, "GotchaMachine", 21},
        {133, "ServerReward", 18},
        {134, "VantorMatching", 21},
        {135, "SuneungEvent", 21},
        {136, "Accessory", 17},
        {138, "ZavoViruzi", 17},
        {139, "CardIdentify", 17},
        {140, "CardReSeal", 17},
        {141, "Encyclopedia", 17},
        {142, "EncyclopediaStatistics", 17},
        {143, "CapsuleEvolution", 17},
        {144, "FriendList", 19},
        {146, "SpiritEvo", 17},
        {147, "DamageMeter", 16},
        {148, "Event_Tavrik", 21},
        {149, "ItemProduction", 18},
        {150, "ChatEditWindow", 19},
        {151, "ChatMainWindow", 19},
        {152, "ChatSystemWindow", 19},
        {153, "ChatBattleLogWindow", 19},
        {154, "DataTradeSelect", 21},
        {155, "DataTradePelkoScale", 21},
        {156, "DataTradePelkoUpgrade", 21},
        {157, "DataTradePelkoEvolution", 21},
        {158, "ExpWindowUI", 21},
        {159, "DailyEventUI", 21},
        {160, "RewardEventUI", 21},
        {162, "BattleMatchingWaitButton", 21},
        {163, "BattleWaitWindow", 21},
        {164, "BattleRoundTimer", 21},
        {165, "BattleStartCounter", 21},
        {166, "BattleEndWindow", 21},
        {167, "InfiniteWarStartWindow", 21},
        {168, "InfiniteWarGiveupWindow", 21},
        {169, "InfiniteWarNoticeBoardWindow", 21},
        {170, "InfiniteWarNextStageWindow", 21},
        {171, "InfiniteWarAllClearWindow", 21},
        {172, "InfiniteWarStartTimerWindow", 21},
        {173, "InfiniteNoticeBoardPreRankListWindow", 21},
        {174, "InfiniteNoticeBoardRankRewardWindow", 21},
        {175, "NewCashShop", 18},
        {176, "NewCashWarehouse", 18},
    };
    size_t nCount = 0;
    const sWINDOW_TYPE_INFO* pTable = GetWindowTypeTable(&nCount);
    // Stops the test when the counts differ, because the loop runs to the table's count and would
    // otherwise read past the end of kExpected.
    ASSERT_EQ(nCount, std::size(kExpected));
    for (size_t i = 0; i < nCount; ++i) {
        EXPECT_EQ(pTable[i].nType, kExpected[i].type) << i;
        EXPECT_STREQ(pTable[i].pcName, kExpected[i].name) << kExpected[i].type;
        EXPECT_EQ(pTable[i].nSubsystem, kExpected[i].subsystem) << kExpected[i].type;
        // Comparing addresses shows that the lookup returns the row in the table itself, not a
        // copy. It would also fail on a repeated id, since one lookup cannot return both rows.
        EXPECT_EQ(FindWindowType(kExpected[i].type), &pTable[i]);
    }
    // The class name is a separate column and need not resemble the window name: type 83 is named
    // "TacticsHouse". This is the one class name checked here.
    EXPECT_STREQ(FindWindowType(83)->pcClassName, "CPelkoArchiveViewer");
}

} // namespace
} // namespace test
