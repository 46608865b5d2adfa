// The achievement model over a live game connection: the condition rules of event 311 with their 11007
// reports, banners and message 30345, the flag-granted achievements and the title they may drop, the
// offline rule, and the full re-check's wait (answered, timed out, interrupted by a quit message).
#include "AchieveTestSupport.h"

#include "client/network/cNetwork.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/event/GameEventMng.h"
#include "client/windows/character/AchieveContents.h"
#include "client/windows/hud/cAchieveBannerList.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CTamerUser.h"
#include "client/world/playerdata/cData_ServerSync.h"

#include "support/net/game/FixedServerClock.h"
#include "support/net/game/GameConnection.h"
#include "support/ui/FontTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <utility>
#include <vector>
#include <windows.h>

namespace {

// The server clock is fixed at this value, which makes the time inside each report predictable.
constexpr int32_t kNow = 500000;


// The player's tamer of a model.
class ModelTamer final : public CTamerUser
{
public:
    explicit ModelTamer(uint32_t nModel) : m_nModel(nModel) {}
    uint32_t GetModelID() override { return m_nModel; }

private:
    uint32_t m_nModel;
};

std::wstring BannerText(const sBANNER_RECORD& kBanner) { return kBanner.kText.GetTextInfo().GetText(); }

// The type selects the condition rule and the target is its operand. The second target matters in
// the 205 cases, where it is the slot. The name lets a test recognise the achievement in a banner.
test::AchieveRow Row(uint32_t nID, int32_t nType, int32_t nTarget, int32_t nSecond = 0)
{
    test::AchieveRow kRow;
    kRow.nID = nID;
    kRow.nType = nType;
    kRow.nTarget = nTarget;
    kRow.nSecondTarget = nSecond;
    kRow.strName = L"Feat " + std::to_wstring(nID);
    return kRow;
}

// Puts the test's own data, banner list and character manager behind the client's global pointers,
// then drives the model through game events and reads back both its sets and the messages sent
// over the connection.
class AchieveContentsTest : public test::FontTest
{
protected:
    void SetUp() override
    {
        FontTest::SetUp();
        SetScreen(1024, 768);
        m_kNet.Start();
        m_pData = std::make_unique<CDataMng>();
        // exchange installs the test's object and returns the previous pointer, which TearDown
        // puts back.
        m_pSavedData = std::exchange(g_pDataMng, m_pData.get());
        m_pBanners = std::make_unique<cAchieveBannerList>();
        m_pSavedBanners = std::exchange(g_pAchieveBannerList, m_pBanners.get());
        m_pSavedChars = std::exchange(g_pCharMng, &m_kChars);
    }
    void TearDown() override
    {
        // The model goes first, while the globals, its tables and the connection still exist. Each
        // global is restored before its object is deleted, so it never points to freed memory.
        m_pContents.reset();
        m_kChars.SetMyTamer(nullptr);
        g_pCharMng = m_pSavedChars;
        g_pAchieveBannerList = m_pSavedBanners;
        m_pBanners.reset();
        g_pDataMng = m_pSavedData;
        m_pData.reset();
        m_pTables.reset();
        m_kNet.Stop();
        FontTest::TearDown();
    }

    // The tables, then the model with its sets built as at the start of the in-game flow.
    void Start(const std::vector<test::AchieveRow>& kRows, const std::vector<test::PlainQuest>& kQuests = {},
               const std::vector<int32_t>& kMaps = {}, bool bEnter = true)
    {
        // The tables must exist before OnGameEnter builds the model's sets from them. With bEnter
        // false a test can fire events first and enter the game itself.
        m_pTables = std::make_unique<test::AchieveTables>(kRows, kQuests, kMaps);
        m_pContents = std::make_unique<AchieveContents>();
        if (bEnter)
            m_pContents->OnGameEnter();
    }
    static void Report(int32_t nType, int32_t nKind, int32_t nKey = 0)
    {
        // The payload lives on the stack, so it is valid just while FireEvent runs. The tests read
        // the outcome straight after this call.
        sACHIEVE_CHECK kCheck{nType, nKind, nKey};
        g_pGameEventMng->FireEvent(GE_ACHIEVE_CHECK, &kCheck);
    }
    std::vector<uint32_t> Completed() const
    {
        std::vector<uint32_t> kIDs;
        for (const auto& [nID, pInfo] : m_pContents->m_mapComplete)
            kIDs.push_back(nID);
        return kIDs;
    }
    // The report holds the ID, the time and their difference as three 32-bit values: ID 10 gives
    // 10, 500000 and 499990. Each call takes the next message sent, so calls must follow the order
    // of completion.
    void ExpectChosen(uint32_t nID)
    {
        const auto nTime = static_cast<uint32_t>(kNow);
        m_kNet.ExpectNext(11007, test::PayloadBuilder().U32(nID).U32(nTime).U32(nTime - nID).Data());
    }
    // Completion bits live in the player's data and not in the model, so they outlast a model that
    // is reset.
    nQuest::cInfo& Progress() { return m_pData->GetQuest().GetInfo(); }

    test::AchieveConnection m_kNet;
    test::FixedServerClock m_kServerClock{kNow};
    std::unique_ptr<CDataMng> m_pData;
    std::unique_ptr<cAchieveBannerList> m_pBanners;
    CCharMng m_kChars;
    std::unique_ptr<test::AchieveTables> m_pTables;
    std::unique_ptr<AchieveContents> m_pContents;

private:
    CDataMng* m_pSavedData = nullptr;
    cAchieveBannerList* m_pSavedBanners = nullptr;
    CCharMng* m_pSavedChars = nullptr;
};

TEST_F(AchieveContentsTest, OneReportCompletesEveryOpenAchievementItSatisfiesInTableOrder)
{
    Start({Row(10, 100, 10), Row(11, 100, 20), Row(12, 100, 30)});
    // 25 reaches the targets 10 and 20 but not 30, so the third achievement stays in progress.
    Report(100, 25);
    ExpectChosen(10);
    ExpectChosen(11);
    m_kNet.ExpectNothingBeforeMarker();
    EXPECT_EQ((std::vector<uint32_t>{10, 11}), Completed());
    ASSERT_EQ(1u, m_pContents->m_listProgress.size());
    EXPECT_EQ(12u, m_pContents->m_listProgress.front()->nID);
    EXPECT_EQ(nQuest::STATE_COMPLETED, nQuest::TestCompletedBit(Progress(), 10));
    EXPECT_EQ(nQuest::STATE_COMPLETED, nQuest::TestCompletedBit(Progress(), 11));
    // One printed message per completed achievement, matching the two banners.
    EXPECT_EQ((std::vector<int>{30345, 30345}), m_kNet.printed->kPrinted);
    ASSERT_EQ(2u, m_pBanners->GetBanners().size());
    EXPECT_NE(std::wstring::npos, BannerText(*m_pBanners->GetBanners().front()).find(L"Feat 10"));
    EXPECT_NE(std::wstring::npos, BannerText(*m_pBanners->GetBanners().back()).find(L"Feat 11"));
}

TEST_F(AchieveContentsTest, EachConditionTypeFollowsItsRule)
{
    struct sCASE
    {
        const char* pWhat;
        test::AchieveRow kRow;
        std::array<int32_t, 3> aReport;
        bool bCompletes;
    };
    // A report holds type, kind and key. For 103 the limit is a fixed 84 and the row's target is
    // ignored. For 205 the kind must equal the target and the key the second target. 300 and 306
    // look the kind up in an item set that the row does not name. 501, 600 and 700 compare for
    // equality, whereas 800 accepts anything from the target upwards.
    const sCASE kCases[] = {
        {"103 below 84", Row(20, 103, 5), {103, 83, 0}, false},
        {"103 at 84, whatever the target", Row(20, 103, 500), {103, 84, 0}, true},
        {"205 with another slot", Row(20, 205, 5, 4), {205, 5, 3}, false},
        {"205 with model and slot", Row(20, 205, 5, 4), {205, 5, 4}, true},
        {"205 with another model", Row(20, 205, 5, 4), {205, 6, 4}, false},
        {"300 in its item set", Row(20, 300, 0), {300, 67016, 0}, true},
        {"300 outside its item set", Row(20, 300, 0), {300, 67017, 0}, false},
        {"306 in its item set", Row(20, 306, 0), {306, 2203, 0}, true},
        {"501 by equality", Row(20, 501, 77), {501, 77, 0}, true},
        {"501 is no threshold", Row(20, 501, 77), {501, 78, 0}, false},
        {"600 by equality", Row(20, 600, 9001), {600, 9001, 0}, true},
        {"700 by equality", Row(20, 700, 4500), {700, 4499, 0}, false},
        {"800 by threshold", Row(20, 800, 100), {800, 150, 0}, true},
        {"800 below", Row(20, 800, 100), {800, 99, 0}, false},
        {"a type outside the table", Row(20, 999, 0), {999, 0, 0}, false},
        {"another type's report", Row(20, 101, 1), {100, 50, 0}, false},
    };
    for (const sCASE& kCase : kCases) {
        SCOPED_TRACE(kCase.pWhat);
        Start({kCase.kRow});
        Report(kCase.aReport[0], kCase.aReport[1], kCase.aReport[2]);
        EXPECT_EQ(kCase.bCompletes, m_pContents->m_mapComplete.count(20) == 1);
        if (kCase.bCompletes)
            ExpectChosen(20);
        // Also proves that a case which must not complete sends no report.
        m_kNet.ExpectNothingBeforeMarker();
        m_pContents.reset();
        m_pTables.reset();
        // Each case reuses ID 20, and its completion bit outlives the model, so a leftover bit
        // would make the next case start completed.
        Progress().Clear(20);
    }
}

TEST_F(AchieveContentsTest, AnAchievementWithoutAQuestIsNeverTested)
{
    test::AchieveRow kRow = Row(30, 100, 1);
    kRow.bWithQuest = false;
    Start({kRow});
    // 50 would easily reach the target of 1, so the missing quest is what prevents completion.
    Report(100, 50);
    EXPECT_TRUE(m_pContents->m_mapComplete.empty());
}

TEST_F(AchieveContentsTest, MapAchievementsNeedEveryMapOfTheirList)
{
    const std::vector<int32_t> kTown = {1, 100, 101, 102, 103, 104, 110, 111, 112, 113};
    std::vector<int32_t> kMaps = kTown;
    kMaps.push_back(500);
    // Type 400 needs the ten maps in kTown. Type 406 also needs map 500, which is added to the
    // table alone.
    Start({Row(40, 400, 0), Row(41, 406, 0)}, {}, kMaps);
    // Opens all but the last town map, leaving 113 as the one obstacle.
    for (size_t i = 0; i + 1 < kTown.size(); ++i)
        ASSERT_TRUE(m_pData->GetMapOpen().OpenMap(kTown[i]));
    Report(400, 0);
    EXPECT_TRUE(m_pContents->m_mapComplete.empty()) << "map 113 is still closed";
    ASSERT_TRUE(m_pData->GetMapOpen().OpenMap(113));
    Report(400, 0);
    Report(406, 0);
    EXPECT_EQ((std::vector<uint32_t>{40}), Completed()) << "406 stops at map 500";
    ASSERT_TRUE(m_pData->GetMapOpen().OpenMap(500));
    Report(406, 0);
    EXPECT_EQ((std::vector<uint32_t>{40, 41}), Completed());
}

TEST_F(AchieveContentsTest, TheRestartedTamerCountsThirtyNineQuestsLess)
{
    std::vector<test::PlainQuest> kQuests;
    // Thirty quests of a counted kind. For the restarted tamer 30 - 39 would be -9, and the count
    // stops at 0, which misses even the target of 1.
    for (uint32_t nID = 100; nID < 130; ++nID)
        kQuests.push_back({nID, 1});
    kQuests.push_back({200, 5}); // an uncounted kind
    Start({Row(50, 500, 1), Row(51, 500, 30)}, kQuests);
    for (uint32_t nID = 100; nID < 130; ++nID)
        ASSERT_TRUE(Progress().MarkCompleted(static_cast<int32_t>(nID)));
    ASSERT_TRUE(Progress().MarkCompleted(200));
    ModelTamer kTamer(80004);
    m_kChars.SetMyTamer(&kTamer);
    EXPECT_EQ(0, m_pContents->GetCompleteQuestCount());
    Report(500, 0);
    EXPECT_TRUE(m_pContents->m_mapComplete.empty());
    ModelTamer kOther(80001);
    m_kChars.SetMyTamer(&kOther);
    // The same completed quests count in full for another model: 30 reaches both targets, the
    // larger one exactly.
    Report(500, 0);
    EXPECT_EQ(30, m_pContents->GetCompleteQuestCount()) << "kind 5 is not counted";
    EXPECT_EQ((std::vector<uint32_t>{50, 51}), Completed());
    // The tamers are local to this test, so the manager must let go of them before they leave
    // scope.
    m_kChars.SetMyTamer(nullptr);
}

TEST_F(AchieveContentsTest, TheFlagWordDecidesTheFourFlagAchievements)
{
    ASSERT_TRUE(Progress().MarkCompleted(1501));
    // The game is not entered yet, because OnGameEnter evaluates the flag word and the word has to
    // arrive first.
    Start({Row(1500, 0, 0), Row(1501, 0, 0), Row(1502, 0, 0), Row(1503, 0, 0)}, {}, {}, false);
    uint32_t nFlags = 0x1 | 0x2 | 0x8;
    g_pGameEventMng->FireEvent(GE_ACHIEVE_SET_FLAGS, &nFlags);
    m_pContents->OnGameEnter();
    // An achievement that was already completed joins the set like the others but is not reported
    // to the server again.
    EXPECT_EQ((std::vector<uint32_t>{1500, 1501, 1502, 1503}), Completed());
    EXPECT_TRUE(m_pContents->m_listProgress.empty());
    // 1501 was completed already; the others in the order 1502, 1503, 1500.
    ExpectChosen(1502);
    ExpectChosen(1503);
    ExpectChosen(1500);
    m_kNet.ExpectNothingBeforeMarker();
    EXPECT_TRUE(m_pBanners->GetBanners().empty()) << "nothing is announced";
}

TEST_F(AchieveContentsTest, ALostFlagDropsItsShownTitle)
{
    // All four start out completed, and the flag word then keeps just 1501.
    for (const int32_t nID : {1500, 1501, 1502, 1503})
        ASSERT_TRUE(Progress().MarkCompleted(nID));
    Start({Row(1500, 0, 0), Row(1501, 0, 0), Row(1502, 0, 0), Row(1503, 0, 0)}, {}, {}, false);
    uint32_t nFlags = 0x2;
    g_pGameEventMng->FireEvent(GE_ACHIEVE_SET_FLAGS, &nFlags);
    // The shown title is set before entering the game, so that OnGameEnter finds it among the
    // achievements it takes away.
    int32_t nTitle = 1500;
    g_pGameEventMng->FireEvent(GE_ACHIEVE_SET_DISP_TITLE, &nTitle);
    m_pContents->OnGameEnter();
    // Dropping the title sends message 15 with a 16-bit zero, and no 11007 report goes out for the
    // losses.
    m_kNet.ExpectNext(15, test::PayloadBuilder().U16(0).Data());
    m_kNet.ExpectNothingBeforeMarker();
    EXPECT_EQ(0, m_pContents->GetDispTitle());
    EXPECT_EQ((std::vector<uint32_t>{1501}), Completed());
    // The query writes its answer into the payload. Starting from -1 shows that the 0 was really
    // written.
    int32_t nAsked = -1;
    g_pGameEventMng->FireEvent(GE_ACHIEVE_GET_DISP_TITLE, &nAsked);
    EXPECT_EQ(0, nAsked);
}

TEST_F(AchieveContentsTest, WithoutAGameClientNothingIsCompleted)
{
    Start({Row(60, 100, 10)});
    cCliGame* pSaved = std::exchange(net::g_pGame, nullptr);
    // 25 would satisfy the target of 10. With no game client the bit, the banner and the message
    // all stay untouched, so the achievement remains open.
    Report(100, 25);
    net::g_pGame = pSaved;
    EXPECT_TRUE(m_pContents->m_mapComplete.empty());
    EXPECT_EQ(nQuest::STATE_AVAILABLE, nQuest::TestCompletedBit(Progress(), 60));
    EXPECT_TRUE(m_pBanners->GetBanners().empty());
    EXPECT_TRUE(m_kNet.printed->kPrinted.empty());
}

TEST_F(AchieveContentsTest, ANullPayloadIsIgnored)
{
    Start({Row(61, 100, 1)});
    // A handler that read its payload without a check would crash on any of these three events.
    g_pGameEventMng->FireEvent(GE_ACHIEVE_CHECK, nullptr);
    g_pGameEventMng->FireEvent(GE_ACHIEVE_SET_DISP_TITLE, nullptr);
    g_pGameEventMng->FireEvent(GE_ACHIEVE_GET_DISP_TITLE, nullptr);
    EXPECT_TRUE(m_pContents->m_mapComplete.empty());
}

// --- the full re-check ---

// A message-only window whose message answers the storage list request (kind 3), as the server's answer
// would while the re-check waits.
LRESULT CALLBACK AnswerProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_APP && g_pDataMng != nullptr)
        g_pDataMng->GetServerSync().RecvServer(cData_ServerSync::CARE_SLOTS, 0);
    return DefWindowProcW(hWnd, uMsg, wParam, lParam);
}

class AnswerWindow
{
public:
    AnswerWindow()
    {
        WNDCLASSW kClass{};
        kClass.lpfnWndProc = &AnswerProc;
        kClass.hInstance = GetModuleHandleW(nullptr);
        kClass.lpszClassName = L"AchieveRecheckAnswer";
        RegisterClassW(&kClass);
        // A message-only window is never shown but still receives posted messages on the thread
        // that created it.
        m_hWnd = CreateWindowW(L"AchieveRecheckAnswer", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    }
    ~AnswerWindow() { DestroyWindow(m_hWnd); }
    // Posting only queues the message. The answer arrives once the waiting re-check dispatches
    // messages, not during this call.
    void PostAnswer() const { PostMessageW(m_hWnd, WM_APP, 0, 0); }

private:
    HWND m_hWnd = nullptr;
};

// Answers the friend count query (138) by posting (101, count), as the friend list does.
struct FriendAnswerer
{
    void On(void*)
    {
        ++nAsked;
        sACHIEVE_CHECK kCheck{101, 5, 0};
        // Fires from inside the query's own handler, so the count reaches the model before the
        // query returns.
        g_pGameEventMng->FireEvent(GE_ACHIEVE_CHECK, &kCheck);
    }
    int nAsked = 0;
};

TEST_F(AchieveContentsTest, ARecheckMayStartOnceEveryThirtySecondsEvenWhenAbandoned)
{
    Start({});
    const double fSavedTime = g_dGameTime;
    g_dGameTime = 1000.0;
    EXPECT_TRUE(m_pContents->CanRecheck());
    // The pending quit message makes RecheckAll give up at once, yet the thirty seconds still run
    // from this attempt.
    PostQuitMessage(3);
    m_pContents->RecheckAll();
    MSG kMessage{};
    // Takes the quit message out of the thread's queue, where it would otherwise end the wait of a
    // later test.
    ASSERT_TRUE(PeekMessageW(&kMessage, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    g_dGameTime = 1029.9;
    EXPECT_FALSE(m_pContents->CanRecheck());
    // Exactly 30 seconds after the attempt is enough; 29.9 was not.
    g_dGameTime = 1030.0;
    EXPECT_TRUE(m_pContents->CanRecheck());
    g_dGameTime = fSavedTime;
}

TEST_F(AchieveContentsTest, TheRecheckAsksTheStorageListAndEvaluatesOnceItIsAnswered)
{
    // The friend count of 5 reaches the target of 3. Type 100 depends on the tamer's level, and no
    // tamer is set.
    Start({Row(70, 101, 3), Row(71, 100, 1)});
    FriendAnswerer kFriends;
    g_pGameEventMng->AddEvent(AchieveContents::QUERY_FRIEND_COUNT, &kFriends, &FriendAnswerer::On);
    test::SteppingClock kClock(1);
    AnswerWindow kAnswer;
    // Queued beforehand because RecheckAll does not return until its wait is over.
    kAnswer.PostAnswer();
    m_pContents->RecheckAll();
    // kFriends is local, so its handler is removed before the object leaves scope.
    g_pGameEventMng->DeleteEventHandler(AchieveContents::QUERY_FRIEND_COUNT, &kFriends);
    m_kNet.ExpectNext(3204, test::PayloadBuilder().U32(0).U32(0).Data());
    EXPECT_EQ(0, m_pData->GetServerSync().GetPendingCount(cData_ServerSync::CARE_SLOTS));
    EXPECT_LT(kClock.nReads, 100) << "the wait ended with the answer, long before its limit";
    EXPECT_EQ(1, kFriends.nAsked);
    EXPECT_EQ((std::vector<uint32_t>{70}), Completed()) << "no tamer: level 0 does not reach 1";
    ExpectChosen(70);
}

TEST_F(AchieveContentsTest, AnUnansweredRecheckStopsWaitingAfterTenSeconds)
{
    Start({Row(72, 103, 0)});
    // Meets the limit of type 103, so completion proves that the evaluation runs even without an
    // answer.
    m_pData->GetInven().SetOpenSlotCount(84);
    // Each reading moves the clock on by 500 ms, so the ten-second limit takes about 20 readings
    // and no real waiting.
    test::SteppingClock kClock(500);
    m_pContents->RecheckAll();
    m_kNet.ExpectNext(3204, test::PayloadBuilder().U32(0).U32(0).Data());
    // The request stays pending, since giving up the wait does not withdraw it.
    EXPECT_EQ(1, m_pData->GetServerSync().GetPendingCount(cData_ServerSync::CARE_SLOTS));
    EXPECT_GE(kClock.nReads, 20);
    EXPECT_EQ((std::vector<uint32_t>{72}), Completed());
}

TEST_F(AchieveContentsTest, AQuitMessageAbandonsTheRecheckAndStaysForTheMainLoop)
{
    Start({Row(73, 103, 0)});
    // The condition is met, so an empty set below shows that evaluation was skipped and not that
    // it failed.
    m_pData->GetInven().SetOpenSlotCount(84);
    PostQuitMessage(42);
    m_pContents->RecheckAll();
    EXPECT_TRUE(m_pContents->m_mapComplete.empty()) << "nothing is evaluated";
    MSG kMessage{};
    ASSERT_TRUE(PeekMessageW(&kMessage, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    // The exit code survives, so the main loop can still end with the value that was posted.
    EXPECT_EQ(42u, kMessage.wParam);
}

} // namespace
