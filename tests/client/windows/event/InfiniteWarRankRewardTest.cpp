// The infinite war's ranking and reward model (content 38): the notice board's opening and what it asks,
// the daily points with the insert item and the insert request and answer, the rankings with their
// rewards and previous rankings, and the hall of fame's seasons. Windows 169, 173 and 174 are plain
// stand-ins here.
#include "InfiniteWarTestSupport.h"

#include "client/shell/event/ContentsStream.h"
#include "client/windows/event/infinitewar/CInfiniteWarRankRewardContents.h"
#include "support/client/FakeStringConverter.h"
#include "support/ui/PlainWindows.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace test {
namespace {

using Model = CInfiniteWarRankRewardContents;

// A creator is called without arguments, so the window type has to be fixed at compile time, with
// one function for each type.
template <int N> cBaseWindow* MakePlain()
{
    return new PlainWindow(N);
}

// Records the model's notifications with their value (-1 for an empty stream).
class RankObserver : public IUIContentObserver<CInfiniteWarRankRewardContents>
{
public:
    explicit RankObserver(CInfiniteWarRankRewardContents& kModel) : m_kModel(kModel)
    {
        // Id 2 is not subscribed, so kSeen cannot show whether it was sent.
        for (const int nID : {0, 1, 3, 4, 5, 6, 7})
            m_kModel.AddObserver(nID, this);
    }
    ~RankObserver() override { m_kModel.RemoveObserver(this); }
    void Notify(const int& nNotifyID, ContentsStream& kStream) override
    {
        int32_t nValue = -1;
        kStream.ReadInt(nValue);
        kSeen.emplace_back(nNotifyID, nValue);
    }

    // Order and repeats are kept, so a test can compare the exact sequence of notifications.
    std::vector<std::pair<int, int32_t>> kSeen;

private:
    CInfiniteWarRankRewardContents& m_kModel;
};

class InfiniteWarRankTest : public InfiniteWarTest
{
protected:
    void SetUp() override
    {
        InfiniteWarTest::SetUp();
        // Registering returns the creator that was there before. It is kept under its window type
        // so that TearDown can restore it.
        m_kSaved[169] = UI::RegisterWindowCreator(169, &MakePlain<169>);
        m_kSaved[173] = UI::RegisterWindowCreator(173, &MakePlain<173>);
        m_kSaved[174] = UI::RegisterWindowCreator(174, &MakePlain<174>);
    }
    void TearDown() override
    {
        // The registry outlives the test, so without this step later tests would get the plain
        // windows. It runs before the base class's tear-down, in the reverse order of SetUp.
        for (const auto& [nType, pCreator] : m_kSaved)
            UI::RegisterWindowCreator(nType, pCreator);
        InfiniteWarTest::TearDown();
    }

    // Today's daily data (event 355) with the reset that many seconds ahead of the server's clock.
    void Daily(int32_t nPoints, int64_t nResetIn = 3600, uint8_t nKey = kDailyKey)
    {
        sINFINITE_WAR_RESULT kResult;
        // For this event nResult carries the daily key, which selects the tier table, and not a
        // success code. A key without tiers is used to test the failing lookup.
        kResult.nResult = nKey;
        // The reset is an absolute time on the server's clock. The default of 3600 puts it an hour
        // ahead, well clear of the last minute in which inserts are refused.
        kResult.nTime = static_cast<uint64_t>(m_pServerClock->now + nResetIn);
        kResult.nValue = static_cast<uint32_t>(nPoints);
        Fire(Model::EVENT_DAILY_POINT_INFO, &kResult);
    }
    static net::sRANK_BOARD Ranking(uint8_t nKind, uint32_t nRank, uint8_t nPercentile, uint32_t nRefresh)
    {
        net::sRANK_BOARD kBoard;
        kBoard.nBoardKind = nKind;
        kBoard.nC = 1;
        kBoard.nD = 900;
        kBoard.nE = nRank;
        // The cast wraps -2 to 4294967294. The model is expected to read it back as a signed -2.
        kBoard.nF = static_cast<uint32_t>(-2);
        kBoard.nG = 1;
        kBoard.nH = nPercentile;
        kBoard.nI = nRefresh;
        kBoard.nJ = 0xFFFFFFF0u;
        // The second row ends in 0xFE, which read as a signed byte is 254 - 256 = -2. Its guild
        // name is empty and must stay empty after the conversion.
        kBoard.kRows = {{1, "Alpha", "Wolves", 5000, 1, 0}, {2, "Beta", "", 4000, 0, 0xFE}};
        return kBoard;
    }
    void ExpectBoardRequests()
    {
        // Messages are checked in the order they were sent: the daily data first, then the
        // rankings of kinds 1, 2 and 3. The season list, 16026, follows and is checked by the
        // calling test.
        m_kNet.ExpectNext(4130, {});
        for (const uint8_t nKind : {1, 2, 3})
            m_kNet.ExpectNext(16023, PayloadBuilder().U8(nKind).Data());
    }

private:
    std::map<int, UI::WindowCreator> m_kSaved;
    FakeStringConverter m_kConverter; // the board's names arrive in code page 949
};

// --- the board ---

TEST_F(InfiniteWarRankTest, TheBoardOpensOnceAndAsksForWhatItLacks)
{
    Fire(Model::EVENT_TALK_NOTICEBOARD, &m_kWarNpc);
    EXPECT_TRUE(Shown(169));
    EXPECT_EQ(m_pRank->GetTargetNpc(), &m_kWarNpc);
    ExpectBoardRequests();
    m_kNet.ExpectNext(16026, {});
    EXPECT_FALSE(Window(169)->IsEnableWindow()) << "its closing waits for the daily data";
    Daily(10);
    // The arrival of the daily data lifts the block, so a board whose answer has not come yet
    // cannot be closed.
    EXPECT_TRUE(Window(169)->IsEnableWindow());

    // The same NPC again: nothing.
    Fire(Model::EVENT_TALK_NOTICEBOARD, &m_kWarNpc);
    m_kNet.ExpectNothingBeforeMarker();

    // Closed, then talked to again: the board opens; fresh data is not asked again.
    net::sRANK_BOARD_VALUES kSeasons;
    // An empty season list still counts as received, so the second opening does not ask for it
    // again.
    Fire(Model::EVENT_FAME_SEASON_LIST, &kSeasons);
    for (const uint8_t nKind : {1, 2, 3}) {
        // The refresh time is 60 seconds ahead of the server's clock, which keeps the ranking
        // fresh for the second opening.
        net::sRANK_BOARD kBoard = Ranking(nKind, 3, 10, static_cast<uint32_t>(m_pServerClock->now + 60));
        Fire(Model::EVENT_RANKING, &kBoard);
    }
    m_pRank->ShowNoticeBoard(false);
    EXPECT_FALSE(Shown(169));
    Fire(Model::EVENT_TALK_NOTICEBOARD, &m_kWarNpc);
    EXPECT_TRUE(Shown(169));
    // Daily data, seasons and all three rankings are now cached and current, so opening the board
    // sends nothing.
    m_kNet.ExpectNothingBeforeMarker();
}

// --- daily points ---

TEST_F(InfiniteWarRankTest, TheInsertItemIsThatOfTheFirstTierNotYetReached)
{
    LoadWar({}, {{100, kTokenA}, {300, kTokenB}, {600, kTokenC}});
    // An item id of 0 means that there is nothing to insert.
    EXPECT_EQ(m_pRank->GetInsertItemId(), 0) << "not received";
    // A tier counts as reached at its exact threshold: 99 points still ask for the first item, 100
    // already for the second. Past the last tier its item stays, so 600 and 5000 both give
    // kTokenC.
    const std::pair<int32_t, int32_t> kCases[] = {
        {0, kTokenA}, {99, kTokenA}, {100, kTokenB}, {300, kTokenC}, {600, kTokenC}, {5000, kTokenC}};
    for (const auto& [nPoints, nItem] : kCases) {
        Daily(nPoints);
        EXPECT_EQ(m_pRank->GetInsertItemId(), nItem) << nPoints;
    }
    // The new key replaces the valid one, so the item found for the earlier points must not
    // linger.
    Daily(10, 3600, 99); // a key the table lacks
    EXPECT_EQ(m_pRank->GetInsertItemId(), 0);
}

TEST_F(InfiniteWarRankTest, AnInsertTakesFromTheSlotsInOrderUntilTheCountIsCovered)
{
    LoadWar({}, {{100, kTokenA}});
    Daily(0);
    for (const int nSlot : {3, 7, 9})
        GiveItems(nSlot, kTokenA, 10);
    // The count adds up every slot holding the item: 3 x 10 = 30.
    EXPECT_EQ(m_pRank->GetInsertItemCount(), 30);
    // 25 is covered by 10 from slot 3, 10 from slot 7 and the remaining 5 from slot 9. The request
    // starts with the number of slots used, then gives slot, count and item for each.
    m_pRank->SubmitDailyItems(25);
    m_kNet.ExpectNext(4131, PayloadBuilder()
                                .U16(3)
                                .U16(3).U16(10).U32(kTokenA)
                                .U16(7).U16(10).U32(kTokenA)
                                .U16(9).U16(5).U32(kTokenA)
                                .Data());
    EXPECT_EQ(Owned(kTokenA), 30u) << "the bag changes with the answer";
}

TEST_F(InfiniteWarRankTest, NothingIsInsertedInTheLastMinuteBeforeTheReset)
{
    LoadWar({}, {{100, kTokenA}});
    GiveItems(0, kTokenA, 5);
    // Exactly 60 seconds before the reset is already refused, 61 is still accepted. The next
    // message expected is the second submit's, which shows that the refused one sent nothing.
    Daily(0, 60);
    m_pRank->SubmitDailyItems(5);
    EXPECT_EQ(Printed(), (std::vector<int>{30901}));
    Daily(0, 61);
    m_pRank->SubmitDailyItems(1);
    m_kNet.ExpectNext(4131, PayloadBuilder().U16(1).U16(0).U16(1).U32(kTokenA).Data());
    // Still the one message from the refused submit: the accepted one prints nothing.
    EXPECT_EQ(Printed().size(), 1u);
}

TEST_F(InfiniteWarRankTest, OnlyAnAcceptedInsertAnswerChangesThePointsAndTheBag)
{
    LoadWar({}, {{100, kTokenA}});
    Daily(40);
    GiveItems(3, kTokenA, 10);
    RankObserver kObserver(*m_pRank);
    // Results 1 and 2 are dropped silently, even though the answer carries points and a list of
    // taken items. Applying them would change both the points and the bag.
    for (const uint8_t nIgnored : {1, 2}) {
        sINFINITE_WAR_REWARD kReward;
        kReward.nResult = nIgnored;
        kReward.nValue = 99;
        kReward.listTaken = {{3, 10, static_cast<uint32_t>(kTokenA)}};
        Fire(Model::EVENT_INSERT_RESULT, &kReward);
    }
    EXPECT_TRUE(kObserver.kSeen.empty());
    EXPECT_EQ(Owned(kTokenA), 10u);
    sINFINITE_WAR_REWARD kLate;
    // Result 3 is the server's own refusal and prints the same 30901 as the check made before
    // sending.
    kLate.nResult = 3;
    Fire(Model::EVENT_INSERT_RESULT, &kLate);
    EXPECT_EQ(Printed(), (std::vector<int>{30901}));

    // From the server: 4 of slot 3 taken (a slot outside the bag skipped), 2 prizes given.
    m_kNet.Deliver(4131, PayloadBuilder()
                             .U8(0).U32(140)
                             .I16(2).U16(3).U16(4).U32(kTokenA).U16(300).U16(1).U32(kTokenA)
                             .I16(1).U16(2).U32(kRewardItem));
    // The answer holds the new total, not an increase: 140 replaces the 40 from before and is not
    // added to it.
    EXPECT_EQ(m_pRank->GetDailyPoint(), 140);
    // One notification for the whole answer, and none from the three refused ones.
    EXPECT_EQ(kObserver.kSeen, (std::vector<std::pair<int, int32_t>>{{Model::IRN_DAILY_POINT, 140}}));
    // 10 owned less the 4 taken from slot 3. The entry for slot 300 takes nothing, though it names
    // the same item.
    EXPECT_EQ(Owned(kTokenA), 6u);
    EXPECT_EQ(Owned(kRewardItem), 2u);
}

// --- rankings ---

TEST_F(InfiniteWarRankTest, ARankingFillsItsEntriesAndTheRewardsItsStandingEarns)
{
    // Kind 1 gets three tiers: ranks 1 to 3, ranks 4 to 10, and a percentile of 0 to 50. A
    // standing of rank 7 and percentile 30 fits the last two.
    LoadWar({}, {}, {{1, 0, 1, 3, kRewardItem, 5}, {1, 0, 4, 10, kTokenB, 2}, {1, 1, 0, 50, kTokenC, 1}});
    RankObserver kObserver(*m_pRank);
    net::sRANK_BOARD kBoard = Ranking(1, 7, 30, 0xFFFFFFFFu);
    Fire(Model::EVENT_RANKING, &kBoard);
    const Model::sRankInfos* pInfo = m_pRank->GetRankInfo(1);
    ASSERT_NE(pInfo, nullptr);
    EXPECT_TRUE(pInfo->received);
    EXPECT_EQ(pInfo->nMyRank, 7);
    EXPECT_EQ(pInfo->nRankChange, -2);
    EXPECT_TRUE(pInfo->bPercentMode);
    // Read as a signed 32-bit number this would be -1, a time long past, and the ranking would be
    // stale at once.
    EXPECT_EQ(pInfo->nRefreshTime, 4294967295LL) << "unsigned 32-bit seconds";
    EXPECT_EQ(pInfo->nPeriodTime, 4294967280LL);
    // Only one reward is given although two tiers fit: rank 7 lies in 4 to 10, and that tier goes
    // before the percent tier.
    ASSERT_EQ(pInfo->rewards.size(), 1u);
    EXPECT_EQ(pInfo->rewards[0].nItemID, kTokenB);
    EXPECT_EQ(pInfo->rewards[0].nCount, 2);
    ASSERT_EQ(pInfo->entries.size(), 2u);
    EXPECT_EQ(pInfo->entries[0].strName, L"Alpha");
    EXPECT_EQ(pInfo->entries[0].strGuild, L"Wolves");
    EXPECT_TRUE(pInfo->entries[0].bNew);
    EXPECT_EQ(pInfo->entries[1].nRankChange, -2);
    EXPECT_EQ(pInfo->entries[1].strGuild, L"");
    // The value sent along is the ranking's kind, so a window can tell whether its own list has
    // changed.
    EXPECT_EQ(kObserver.kSeen, (std::vector<std::pair<int, int32_t>>{{Model::IRN_RANKING, 1}}));

    // Not ranked: no reward, though the percent tier would take a percentile of 30.
    kBoard = Ranking(1, 0, 30, 0xFFFFFFFFu);
    Fire(Model::EVENT_RANKING, &kBoard);
    // The reward earned by rank 7 has to go as well: each accepted ranking rebuilds the list
    // instead of adding to it.
    EXPECT_TRUE(m_pRank->GetRankInfo(1)->rewards.empty());

    // A non-zero result changes nothing.
    kBoard = Ranking(1, 2, 30, 0xFFFFFFFFu);
    kBoard.nResult = 1;
    Fire(Model::EVENT_RANKING, &kBoard);
    // The refused answer carried rank 2. The 0 left by the ranking before it shows that nothing
    // was taken over.
    EXPECT_EQ(m_pRank->GetRankInfo(1)->nMyRank, 0);
}

TEST_F(InfiniteWarRankTest, ARankingIsStaleOnceItsRefreshTimeHasCome)
{
    // A ranking that has not been received counts as stale, so the first opening asks for it.
    EXPECT_TRUE(m_pRank->IsRankStale(2));
    net::sRANK_BOARD kBoard = Ranking(2, 1, 1, static_cast<uint32_t>(m_pServerClock->now + 10));
    Fire(Model::EVENT_RANKING, &kBoard);
    EXPECT_FALSE(m_pRank->IsRankStale(2));
    // The clock now stands exactly on the refresh time, and that already makes the ranking stale.
    m_pServerClock->now += 10;
    EXPECT_TRUE(m_pRank->IsRankStale(2));
    // Kind 2 has run out and kinds 1 and 3 were not received, so all three are requested, in order
    // of kind.
    m_pRank->RequestStaleRankings();
    for (const uint8_t nKind : {1, 2, 3})
        m_kNet.ExpectNext(16023, PayloadBuilder().U8(nKind).Data());
}

TEST_F(InfiniteWarRankTest, ThePreviousRankingIsAskedForUntilCachedAndAgainAfterANewRanking)
{
    Fire(Model::EVENT_TALK_NOTICEBOARD, &m_kWarNpc);
    // The opening's own requests are taken off first, so that the checks below see only those for
    // the previous ranking.
    ExpectBoardRequests();
    m_kNet.ExpectNext(16026, {});
    RankObserver kObserver(*m_pRank);
    net::sRANK_BOARD kBoard = Ranking(3, 4, 1, 0xFFFFFFFFu);
    Fire(Model::EVENT_RANKING, &kBoard);
    m_pRank->OpenRankReward(3);
    EXPECT_TRUE(Shown(174));
    m_pRank->OpenPrevRankList(3);
    EXPECT_TRUE(Shown(173));
    // The previous ranking takes the place of the reward pop-up, so the two are not open together.
    EXPECT_FALSE(Shown(174));
    m_kNet.ExpectNext(16024, PayloadBuilder().U8(3).Data());

    net::sRANK_BOARD_DETAIL kPrevious;
    kPrevious.nBoardKind = 3;
    kPrevious.nC = 9;
    kPrevious.kRows = {{1, "Gamma", "Owls", 700, 0, 0}};
    Fire(Model::EVENT_PREV_RANKING, &kPrevious);
    EXPECT_EQ(m_pRank->GetRankInfo(3)->nMyPrevRank, 9);
    ASSERT_EQ(m_pRank->GetRankInfo(3)->previous.entries.size(), 1u);
    EXPECT_EQ(m_pRank->GetRankInfo(3)->previous.entries[0].strName, L"Gamma");

    // The window is closed directly, so that the next call is a real second opening. It finds the
    // cached rows and sends no request.
    g_pGameIF->CloseWindow(173, 0, true);
    m_pRank->OpenPrevRankList(3);
    m_kNet.ExpectNothingBeforeMarker();
    // IRN_PREV_RANKING comes three times: for the first opening, for the arrival of the answer and
    // for the second opening from the cache.
    EXPECT_EQ(kObserver.kSeen, (std::vector<std::pair<int, int32_t>>{{Model::IRN_RANKING, 3},
                                                                      {Model::IRN_REWARD_POPUP, 3},
                                                                      {Model::IRN_PREV_RANKING, 3},
                                                                      {Model::IRN_PREV_RANKING, 3},
                                                                      {Model::IRN_PREV_RANKING, 3}}));

    // A new ranking of the same kind makes the cached previous one outdated. It is dropped even
    // though the same board is delivered again, and the next opening asks once more.
    Fire(Model::EVENT_RANKING, &kBoard);
    EXPECT_TRUE(m_pRank->GetRankInfo(3)->previous.entries.empty());
    g_pGameIF->CloseWindow(173, 0, true);
    m_pRank->OpenPrevRankList(3);
    m_kNet.ExpectNext(16024, PayloadBuilder().U8(3).Data());
}

// --- hall of fame ---

TEST_F(InfiniteWarRankTest, ASeasonListArrivingTwiceDropsTheCachedSeasons)
{
    RankObserver kObserver(*m_pRank);
    net::sRANK_BOARD_VALUES kList;
    kList.kValues = {3, 1, 2};
    Fire(Model::EVENT_FAME_SEASON_LIST, &kList);
    // The seasons come out in ascending order, whatever order the server sent: 3, 1, 2 becomes 1,
    // 2, 3.
    EXPECT_EQ(m_pRank->CollectFameSeasons(), (std::vector<int32_t>{1, 2, 3}));
    net::sRANK_BOARD_KEY kSeason;
    kSeason.nBoardKey = 2;
    kSeason.kRows = {{1, "Delta", "Foxes", 12345, 0, 0}};
    Fire(Model::EVENT_FAME_SEASON, &kSeason);
    ASSERT_NE(m_pRank->GetFameEntries(2), nullptr);
    EXPECT_EQ(m_pRank->GetFameEntries(2)->at(0).nPoints, 12345);

    // Cached: notified without a request; stale: requested.
    kObserver.kSeen.clear();
    // A cached season is still announced, so a caller can wait for the notification in both cases
    // and need not check the cache first.
    m_pRank->RequestFameSeason(2);
    m_kNet.ExpectNothingBeforeMarker();
    EXPECT_EQ(kObserver.kSeen, (std::vector<std::pair<int, int32_t>>{{Model::IRN_FAME_SEASON, 2}}));
    // Season 3 is in the list but its rows have not arrived, so it is stale and gets requested.
    m_pRank->RequestFameSeason(3);
    m_kNet.ExpectNext(16025, PayloadBuilder().U16(3).Data());

    Fire(Model::EVENT_FAME_SEASON_LIST, &kList);
    // The season itself stays listed and keeps a valid pointer. Only its rows are gone, which
    // makes it stale again.
    EXPECT_TRUE(m_pRank->GetFameEntries(2)->empty());
    EXPECT_TRUE(m_pRank->IsFameSeasonStale(2));
}

TEST_F(InfiniteWarRankTest, TheResetForgetsEverything)
{
    // Target NPC, daily data and one ranking are filled first, so that the reset has real state to
    // forget.
    Fire(Model::EVENT_TALK_NOTICEBOARD, &m_kWarNpc);
    Daily(10);
    net::sRANK_BOARD kBoard = Ranking(1, 1, 1, 0xFFFFFFFFu);
    Fire(Model::EVENT_RANKING, &kBoard);
    m_pRank->ResetRankReward();
    EXPECT_EQ(m_pRank->GetTargetNpc(), nullptr);
    // The ranking's record is gone altogether, so callers get null and not an empty record.
    EXPECT_EQ(m_pRank->GetRankInfo(1), nullptr);
    EXPECT_FALSE(m_pRank->GetDaily().received);
    // -1 marks that no daily key is known. A received key is an unsigned byte and cannot take this
    // value.
    EXPECT_EQ(m_pRank->GetDaily().nDailyKey, -1);
    EXPECT_FALSE(m_pRank->GetHallOfFame().received);
}

} // namespace
} // namespace test
