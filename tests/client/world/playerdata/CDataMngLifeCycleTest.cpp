// The player data manager's life cycle: set-up, release, the world reset, the map refresh, the
// "every request answered" clear, and the global made and destroyed by the application.
#include "WorldTestSupport.h"

#include "client/shell/ShellGlobals.h"
#include "client/world/playerdata/CDataMng.h"
#include "support/client/FakeWorldHost.h"

#include "engine/main/image/NiSourceTexture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using world_test::EventRecorder;
using world_test::FakeContentsRegistry;

namespace {

// Saves the game clock and puts it back.
class GameClock
{
public:
    // Tests that read g_dGameTime change it through Set. Because the destructor writes the saved
    // value back, a failed ASSERT that leaves a test early still restores the global for the tests
    // after it.
    GameClock() : m_dSaved(g_dGameTime) {}
    ~GameClock() { g_dGameTime = m_dSaved; }
    void Set(double dNow) { g_dGameTime = dNow; }

private:
    double m_dSaved;
};

// The cast is unchecked, so pass only textures that were loaded from a file. A null texture and a
// null file name both give an empty string; a search in it then finds nothing and the expectation
// fails instead of crashing.
std::string FileOf(const NiTexturePtr& spTexture)
{
    const auto* pSource = static_cast<const NiSourceTexture*>(spTexture.Get());
    const char* szName = pSource != nullptr ? pSource->GetFilename().CStr() : nullptr;
    return szName != nullptr ? szName : "";
}

} // namespace

TEST(CDataMng, InitBindsTheAdaptersToTheWarehouseAndThePartnerArchive)
{
    // The registry has to stand before Init, because Init is where the adapters pick up their
    // contents. With true it offers a warehouse and an archive; with false, as in the next test,
    // the adapters stay unbound.
    FakeContentsRegistry kRegistry(true);
    CDataMng kData;
    kData.Init();
    const CDataMng::sSHARED& kShared = kData.GetShared();
    ASSERT_NE(kShared.pWareHouse, nullptr);
    ASSERT_NE(kShared.pPelkoArchive, nullptr);
    EXPECT_EQ(kShared.pWareHouse->GetContents(), kRegistry.GetWareHouse());
    EXPECT_EQ(kShared.pPelkoArchive->GetContents(), kRegistry.GetPelkoArchive());
    EXPECT_EQ(kShared.pWareHouse->GetWarehouseSize(), 70);
    EXPECT_EQ(kShared.pWareHouse->GetShareWarehouseSize(), 28);
    EXPECT_EQ(kShared.pPelkoArchive->GetOpenedSlotCount(), 12);
    // The counts match the getters called above: two sizes asked of the warehouse and one slot
    // count asked of the archive. A query added to Init, or a getter that asks twice, would fail
    // here.
    EXPECT_EQ(kRegistry.GetWareHouse()->nQuestions, 2);
    EXPECT_EQ(kRegistry.GetPelkoArchive()->nQuestions, 1);
}

TEST(CDataMng, WithoutTheContentsTheAdaptersAnswerNothing)
{
    FakeContentsRegistry kRegistry(false);
    CDataMng kData;
    kData.Init();
    const CDataMng::sSHARED& kShared = kData.GetShared();
    // The adapters themselves exist even when there is nothing to bind, so callers may use the
    // shared pointers after Init and get 0 for each size.
    EXPECT_EQ(kShared.pWareHouse->GetContents(), nullptr);
    EXPECT_EQ(kShared.pWareHouse->GetWarehouseSize(), 0);
    EXPECT_EQ(kShared.pWareHouse->GetShareWarehouseSize(), 0);
    EXPECT_EQ(kShared.pPelkoArchive->GetContents(), nullptr);
    EXPECT_EQ(kShared.pPelkoArchive->GetOpenedSlotCount(), 0);
}

TEST(CDataMng, AdaptersBindOnlyTheContentOfTheirOwnId)
{
    world_test::FakeWareHouse kWareHouse;
    world_test::FakePelkoArchive kArchive;
    world_test::QuietContents kIdEightWithoutQueries(8);
    AdaptWareHouse kWareAdapter;
    AdaptPelkoArchiveSystem kArchiveAdapter;
    EXPECT_FALSE(kWareAdapter.SetContents(&kArchive));
    EXPECT_FALSE(kWareAdapter.SetContents(nullptr));
    // This content is built with 8 and is still refused, like the archive and the null pointer
    // before it. All refusals come before the first successful binding, so the null checks below
    // show that none of them was stored.
    EXPECT_FALSE(kWareAdapter.SetContents(&kIdEightWithoutQueries));
    EXPECT_FALSE(kArchiveAdapter.SetContents(&kWareHouse));
    EXPECT_EQ(kWareAdapter.GetContents(), nullptr);
    EXPECT_EQ(kArchiveAdapter.GetContents(), nullptr);
    EXPECT_TRUE(kWareAdapter.SetContents(&kWareHouse));
    EXPECT_TRUE(kArchiveAdapter.SetContents(&kArchive));
    // The check has to come before the store: an adapter that cleared its pointer first would be
    // left unbound by this refusal.
    EXPECT_FALSE(kWareAdapter.SetContents(&kArchive));
    EXPECT_EQ(kWareAdapter.GetContents(), &kWareHouse) << "a refused binding keeps the one before";
}

TEST(CDataMng, InitLoadsTheTeamIconAndReleaseDropsIt)
{
    FakeContentsRegistry kRegistry(false);
    // The recorder is set up ahead of Init, so an event fired during loading would show in kFired.
    // It listens for 304 and 160, and the whole list is compared at the end: Release fires 304
    // once and 160 not at all.
    EventRecorder kEvents({304, 160});
    CDataMng kData;
    kData.Init();
    ASSERT_NE(kData.GetShared().spTeamIcon, nullptr);
    // Only the file name is searched for, so the folder in front of it may differ from one set-up
    // to another.
    EXPECT_NE(FileOf(kData.GetShared().spTeamIcon).find("VantorMatch_TeamIcon.tga"), std::string::npos)
        << FileOf(kData.GetShared().spTeamIcon);
    EXPECT_TRUE(kEvents.kFired.empty());
    ASSERT_NE(kData.GetAchieve().GetIcon(), nullptr);
    ASSERT_NE(kData.GetAchieve().GetSecondIcon(), nullptr);
    EXPECT_NE(FileOf(kData.GetAchieve().GetIcon()).find("Achieve_Icon.tga"), std::string::npos);
    EXPECT_NE(FileOf(kData.GetAchieve().GetSecondIcon()).find("Achieve_Icon_02.tga"), std::string::npos);

    kData.Release();
    EXPECT_EQ(kData.GetShared().spTeamIcon, nullptr);
    EXPECT_EQ(kEvents.kFired, std::vector<int>{304});
}

TEST(CDataMng, InitEmptiesTheLocksAndThePendingMove)
{
    FakeContentsRegistry kRegistry(false);
    CDataMng kData;
    // The lock is taken before Init on purpose. On a fresh manager the list is empty anyway, and
    // the test could not tell whether Init clears it.
    kData.LockPos(12);
    kData.Init();
    EXPECT_EQ(kData.GetLockList().GetSize(), 0);
    EXPECT_EQ(kData.GetPendingMoveCount(), 0);
    EXPECT_EQ(kData.GetShared().nMapObjectState, 0);
}

TEST(CDataMng, RefreshMapOpenTellsTheConsignmentStoreThenTheEncyclopedia)
{
    EventRecorder kEvents({304, 160});
    CDataMng kData;
    // Init has not run, so the refresh must work without the shared adapters. Comparing the whole
    // vector fixes the order as well: 304 first, then 160.
    kData.RefreshMapOpen();
    EXPECT_EQ(kEvents.kFired, (std::vector<int>{304, 160}));
}

TEST(CDataMng, TheSortCooldownStartsLongAgoAndAfterAWorldResetLastsTwentySeconds)
{
    FakeContentsRegistry kRegistry(false);
    GameClock kClock;
    CDataMng kData;
    // The far negative start matters once Init sets the duration to 20. With a start of 0 the sort
    // would be blocked while the clock runs from 0 to 20; with -100000000 it is ready at time 0.
    EXPECT_EQ(kData.GetSortCooldown().dLastStart, -100000000.0);
    EXPECT_EQ(kData.GetSortCooldown().dDuration, 0.0);
    kData.Init();
    EXPECT_EQ(kData.GetSortCooldown().dDuration, 20.0);
    kClock.Set(0.0);
    EXPECT_TRUE(kData.GetSortCooldown().IsReady(g_dGameTime)) << "before any reset the sort may run";

    kClock.Set(100.0);
    kData.LockPos(5);
    // The host is created just before the reset, so kBagsEnabled holds only what ResetForWorld
    // asked for: a single call that enables the bags.
    test::FakeWorldHost kHost;
    kData.ResetForWorld();
    EXPECT_EQ(kHost.kBagsEnabled, (std::vector<bool>{true})) << "the shown bags take input again";
    EXPECT_EQ(kData.GetLockList().GetSize(), 0);
    EXPECT_EQ(kData.GetPendingMoveCount(), 0);
    EXPECT_TRUE(kData.GetSortQueue().empty());
    EXPECT_EQ(kData.GetSortDestination(), 0);
    // The reset takes the current game time as the start of the cooldown: 100 + 20 = 120. At 119.9
    // the sort is still blocked and at exactly 120 it is ready, so the comparison includes the
    // end.
    EXPECT_FALSE(kData.GetSortCooldown().IsReady(119.9));
    EXPECT_TRUE(kData.GetSortCooldown().IsReady(120.0));
}

TEST(CDataMng, TheSortButtonsTimeStartsTheCooldownFromThere)
{
    FakeContentsRegistry kRegistry(false);
    CDataMng kData;
    kData.Init();
    // The start is the value passed in, not the game clock, which this test never sets. With the
    // 20 seconds from Init the sort is ready again at 300 + 20 = 320.
    kData.SetSortTime(300.0);
    EXPECT_EQ(kData.GetSortCooldown().dLastStart, 300.0);
    EXPECT_FALSE(kData.GetSortCooldown().IsReady(319.9));
    EXPECT_TRUE(kData.GetSortCooldown().IsReady(320.0));
}

TEST(CDataMng, ClearAllLocksEmptiesTheListAndClearsThePartnersPendingActions)
{
    test::FakeCharacters kSeam;
    CDataMng kData;
    kData.LockPos(1);
    kData.LockPos(2);
    kData.ClearAllLocks();
    EXPECT_EQ(kData.GetLockList().GetSize(), 0);
    // The list of calls is compared as a whole: two locks were taken, yet the partner's actions
    // are cleared once, and LockPos itself makes no recorded call.
    EXPECT_EQ(kSeam.kCalls, std::vector<std::string>{"ClearPartnerPendingActions"});
}

TEST(CDataMng, TheGlobalLivesFromCreateToDestroyAndASecondDestroyDoesNothing)
{
    FakeContentsRegistry kRegistry(true);
    EventRecorder kEvents({304});
    // A manager left over from another test would be kept by CreateDataMng, and everything below
    // would then check the wrong object. The test stops here in that case.
    ASSERT_EQ(g_pDataMng, nullptr);
    CreateDataMng();
    ASSERT_NE(g_pDataMng, nullptr);
    EXPECT_EQ(g_pDataMng->GetSortCooldown().dDuration, 20.0) << "Init ran";
    EXPECT_EQ(g_pDataMng->GetShared().pWareHouse->GetContents(), kRegistry.GetWareHouse());
    CDataMng* pFirst = g_pDataMng;
    // Keeping the first object means that pointers already taken from g_pDataMng stay valid after
    // a second create.
    CreateDataMng();
    EXPECT_EQ(g_pDataMng, pFirst) << "an existing manager is kept";

    DestroyDataMng();
    EXPECT_EQ(g_pDataMng, nullptr);
    EXPECT_EQ(kEvents.kFired, std::vector<int>{304}) << "Release ran";
    // The global is null by now, so this call finds nothing to release. Event 304 stays at one,
    // which shows that Release did not run a second time.
    DestroyDataMng();
    EXPECT_EQ(kEvents.kFired.size(), 1u);
}
