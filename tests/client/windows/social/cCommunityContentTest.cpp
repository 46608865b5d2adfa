// The guild model: the log-in data, the notice, the log-out debounce, rank changes, departures, the
// creation and disband answers, joins and invitation failures, rank texts, the queries, the sort and
// leaving the in-game flow.
#include "GuildTestSupport.h"

#include "client/network/CommunityPayloads.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/shell/contents/UIContentsEventRounter.h"
#include "client/shell/event/ContentsStream.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/cString.h"
#include "client/windows/common/cTooltip.h"
#include "client/world/playerdata/cData_ServerSync.h"

#include <gtest/gtest.h>

namespace test {
namespace {

using Note = std::pair<int, int32_t>;

// Expected texts go through the same translation as the client's, so the tests compare what is
// shown in whichever language the table gives.
std::wstring T(const wchar_t* szKorean)
{
    return TranslateKorToEng(szKorean);
}

// --- log-in data and notice ---

TEST_F(GuildTest, LogInDataCountsTheMembersAndPostsTheNoticeOncePerEntry)
{
    // The numbers after the name are the rank and the map id. The player's map is 0 and Anna's is
    // 12, so one of the two members counts as online.
    LogIn({Member(kOwnName, 3, 0), Member(L"Anna", 4, 12)}, L"Raid at nine");
    const sGUILD_INFO& kInfo = m_pModel->GetInfo();
    EXPECT_EQ(kInfo.strName, L"Wolves");
    EXPECT_EQ(kInfo.nOnlineCount, 1) << "map id 0 is offline, 12 online";
    EXPECT_EQ(kInfo.nMemberCount, 2u);
    EXPECT_EQ(kInfo.nMemberLimit, static_cast<uint32_t>(kBaseLimit1 + 2)) << "the level's base plus the extra slots";
    EXPECT_EQ(kInfo.nLevel, 1u);
    EXPECT_EQ(kInfo.nFame, 1200);
    EXPECT_EQ(kInfo.strNotice, L"Raid at nine");
    EXPECT_EQ(OwnGuildLabel(), L"Wolves");
    EXPECT_EQ(m_pOwnTamer->GetLabel()->GetGuildID(), 77) << "the guild id is kept for the mark";
    EXPECT_TRUE(m_pModel->IsMember());
    ASSERT_NE(m_pModel->GetMember(1), nullptr);
    EXPECT_EQ(m_pModel->GetMember(1)->nLoginNoticed, 1) << "online in the first list";
    EXPECT_EQ(NoticeLines(), std::vector<std::wstring>{T(L"길드 공지 :") + L"Raid at nine"});
    EXPECT_EQ(m_pObserver->kTexts, std::vector<std::wstring>{L"Raid at nine"});
    // The whole list is compared, so the order counts as well: notification 0 comes before 1.
    EXPECT_EQ(NoteIds(), (std::vector<int>{0, 1}));

    // A second log-in without leaving the game in between. The stored notice is replaced, but the
    // chat keeps its single line because the model remembers that it has posted.
    LogIn({Member(kOwnName, 3, 0)}, L"Raid at ten");
    EXPECT_EQ(NoticeLines().size(), 1u) << "the notice goes to the chat in the first entry only";
    EXPECT_EQ(m_pModel->GetInfo().strNotice, L"Raid at ten");
}

TEST_F(GuildTest, AnEmptyNoticeStoresThePromptWhileNotificationsCarryWhatArrived)
{
    // No notice is passed, so the model stores the prompt in its place. The prompt reaches the
    // observer but not the chat.
    LogIn({Member(kOwnName, 3, 0)});
    EXPECT_EQ(m_pModel->GetInfo().strNotice, T(L"길드 공지를 작성해 주세요."));
    EXPECT_EQ(m_pObserver->kTexts, std::vector<std::wstring>{T(L"길드 공지를 작성해 주세요.")}) << "the log-in carries the stored text";
    EXPECT_TRUE(NoticeLines().empty());

    std::wstring strNotice = L"Meet at the gate";
    Fire(cCommunityContent::EVENT_NOTICE, &strNotice);
    EXPECT_EQ(NoticeLines(), std::vector<std::wstring>{T(L"길드 공지 :") + strNotice});
    std::wstring strEmpty;
    // Stored text and notified text part here: the model keeps the prompt, while the observer
    // receives the empty string as it came. It is the third text, after those of the log-in and
    // the gate notice, and it adds no chat line.
    Fire(cCommunityContent::EVENT_NOTICE, &strEmpty);
    EXPECT_EQ(m_pModel->GetInfo().strNotice, T(L"길드 공지를 작성해 주세요."));
    ASSERT_EQ(m_pObserver->kTexts.size(), 3u);
    EXPECT_EQ(m_pObserver->kTexts[2], L"") << "notification 0 carries the empty text";
    EXPECT_EQ(NoticeLines().size(), 1u);
}

// --- the log-out debounce ---

TEST_F(GuildTest, TheLogOutDebounceCountsAMemberOfflineOnlyAfterThirteenSeconds)
{
    struct sCASE
    {
        const char* szWhat;
        float fFirst;      // seconds after 263
        bool bBackOnline;  // 262 after the first wait
        float fSecond;     // seconds after that
        float fThird;      // and after that
        std::vector<int> kPrinted;
        int32_t nOnline;   // the online count at the end (two online at the start)
    };
    // In the second case 12.9 + 0.2 = 13.1 passes the limit, and the 20 seconds that follow must
    // not report the log-out again. In the third case the return after 5 seconds drops the pending
    // log-out, so 15 more seconds bring nothing.
    const sCASE kCases[] = {
        {"12.9 s", 12.9f, false, 0.0f, 0.0f, {}, 2},
        {"13.1 s, once", 12.9f, false, 0.2f, 20.0f, {30125}, 1},
        {"back after 5 s", 5.0f, true, 15.0f, 0.0f, {}, 2},
    };
    for (const sCASE& kCase : kCases) {
        // Each case starts from a fresh list with both members online, so no countdown or count is
        // carried over from the case before.
        LogIn({Member(kOwnName, 3, 12), Member(L"Anna", 4, 5)});
        // Throws away what the log-in printed, so that the comparison below sees the messages of
        // the debounce alone.
        TakePrinted();
        std::wstring strName = L"Anna";
        Fire(cCommunityContent::EVENT_OFFLINE, &strName);
        m_pModel->Update(kCase.fFirst);
        if (kCase.bBackOnline) {
            // Anna was not yet counted offline at this point, so her return prints no greeting and
            // the online count stays at 2.
            net::sGUILD_MEMBER_VALUES kValues{L"Anna", 11, 7, 2};
            Fire(cCommunityContent::EVENT_ONLINE, &kValues);
        }
        m_pModel->Update(kCase.fSecond);
        m_pModel->Update(kCase.fThird);
        EXPECT_EQ(TakePrinted(), kCase.kPrinted) << kCase.szWhat;
        EXPECT_EQ(m_pModel->GetInfo().nOnlineCount, kCase.nOnline) << kCase.szWhat;
    }
}

TEST_F(GuildTest, AMemberCountedOfflineIsGreetedAndCountedWhenItComesOnline)
{
    LogIn({Member(kOwnName, 3, 12), Member(L"Anna", 4, 0)});
    // The log-in has notified the observer as well; clearing leaves only what the online event
    // causes.
    m_pObserver->kSeen.clear();
    TakePrinted();
    // The values after the name are level, map and channel, and all three overwrite the member's
    // row.
    net::sGUILD_MEMBER_VALUES kValues{L"Anna", 11, 7, 2};
    Fire(cCommunityContent::EVENT_ONLINE, &kValues);
    EXPECT_EQ(TakePrinted(), std::vector<int>{30124});
    EXPECT_EQ(m_pModel->GetInfo().nOnlineCount, 2);
    const sGUILD_MEMBER* pAnna = m_pModel->GetMember(1);
    ASSERT_NE(pAnna, nullptr);
    EXPECT_EQ(pAnna->nLevel, 11u);
    EXPECT_EQ(pAnna->nMap, 7u);
    EXPECT_EQ(pAnna->nChannel, 2u);
    // A note pairs the notification with its value, for 5 the index of the member's row: Anna
    // stands at 1.
    EXPECT_EQ(m_pObserver->kSeen, (std::vector<Note>{{5, 1}}));

    // An unknown name must not create a row; new members come in through the join event.
    net::sGUILD_MEMBER_VALUES kStranger{L"Zed", 1, 1, 1};
    Fire(cCommunityContent::EVENT_ONLINE, &kStranger);
    EXPECT_TRUE(TakePrinted().empty()) << "a name not in the list";
}

// --- rank changes ---

TEST_F(GuildTest, RankChangesMoveTheMasterAndCountTheSubMasters)
{
    LogInAs(3);
    // Requests 22 to 24 are marked as pending beforehand. The kind in a rank answer is also the
    // number of the request it completes, which the IsPending checks below follow.
    for (int32_t nKind = 22; nKind <= 24; ++nKind)
        m_pData->GetServerSync().SimulateRequest(nKind, 0);
    // Passing on the master's rank changes two rows: Bert falls from master to rank 4 and Anna
    // rises to 1. Each row is notified, the old master's first, hence index 2 before index 1.
    net::sGUILD_MEMBER_KIND kMaster{22, L"Anna"};
    Fire(cCommunityContent::EVENT_RANK_CHANGED, &kMaster);
    EXPECT_EQ(m_pModel->FindMember(L"Bert")->nRank, 4u) << "the old master";
    EXPECT_EQ(m_pModel->FindMember(L"Anna")->nRank, 1u);
    EXPECT_EQ(m_pModel->GetInfo().strMaster, L"Anna");
    EXPECT_EQ(m_pObserver->kSeen, (std::vector<Note>{{5, 2}, {5, 1}}));
    EXPECT_EQ(kPrintedTexts, (std::vector<std::pair<int, std::wstring>>{{30133, L"Anna"}}));
    EXPECT_EQ(kSecondTexts, std::vector<std::wstring>{L"R1"}) << "the new rank's title";
    EXPECT_FALSE(m_pData->GetServerSync().IsPending(22));

    // The count is compared with its value at this point, so the test does not depend on how many
    // sub-masters the list starts with. Kind 23 for Bert adds one and kind 24 for Cleo takes one
    // off again.
    const int32_t nSubMasters = m_pModel->GetInfo().nSubMasterCount;
    net::sGUILD_MEMBER_KIND kSub{23, L"Bert"};
    Fire(cCommunityContent::EVENT_RANK_CHANGED, &kSub);
    EXPECT_EQ(m_pModel->GetInfo().nSubMasterCount, nSubMasters + 1);
    EXPECT_FALSE(m_pData->GetServerSync().IsPending(23));
    net::sGUILD_MEMBER_KIND kDown{24, L"Cleo"};
    Fire(cCommunityContent::EVENT_RANK_CHANGED, &kDown);
    EXPECT_EQ(m_pModel->GetInfo().nSubMasterCount, nSubMasters);
    EXPECT_EQ(m_pModel->FindMember(L"Cleo")->nRank, 3u);
    EXPECT_FALSE(m_pData->GetServerSync().IsPending(24));
    ASSERT_FALSE(kPrintedTexts.empty());
    EXPECT_EQ(kPrintedTexts.back().first, 30133);
    EXPECT_EQ(kSecondTexts.back(), L"R3") << "the new rank's title";
}

// --- departures ---

TEST_F(GuildTest, ThePlayerLeavingClearsTheGuildAndClosesTheShoutWindow)
{
    LogInAs(3);
    Open(WT_SHOUT);
    m_pData->GetServerSync().SimulateRequest(cCommunityContent::kRequestLeave, 0);
    // The name decides the branch: with the player's own name the event ends the whole guild, with
    // another name it removes a single row.
    std::wstring strName = kOwnName;
    Fire(cCommunityContent::EVENT_LEFT, &strName);
    EXPECT_FALSE(Exists(WT_SHOUT));
    EXPECT_FALSE(m_pModel->IsMember());
    EXPECT_TRUE(m_pModel->GetInfo().strName.empty());
    EXPECT_EQ(OwnGuildLabel(), L"");
    EXPECT_FALSE(m_pData->GetServerSync().IsPending(cCommunityContent::kRequestLeave));
    EXPECT_EQ(TakePrinted(), std::vector<int>{30141});
}

TEST_F(GuildTest, ThePlayerExpelledIsToldOnceAndLosesTheGuild)
{
    // The second pass pretends that box 30153 is already open. It must then not be opened again,
    // while message 30131 is printed in both passes.
    for (const bool bBoxOpen : {false, true}) {
        // The expulsion of the pass before cleared the guild, so the player has to be logged in as
        // a member again.
        LogInAs(3);
        Open(WT_GUILD);
        m_pPrinted->kOpenBoxes = bBoxOpen ? std::vector<int>{30153} : std::vector<int>{};
        std::wstring strName = kOwnName;
        Fire(cCommunityContent::EVENT_EXPELLED, &strName);
        const std::vector<int> kExpected = bBoxOpen ? std::vector<int>{30131} : std::vector<int>{30153, 30131};
        EXPECT_EQ(TakePrinted(), kExpected) << bBoxOpen;
        EXPECT_EQ(OwnGuildLabel(), L"");
        EXPECT_FALSE(Exists(WT_GUILD));
        EXPECT_FALSE(m_pModel->IsMember());
    }
}

TEST_F(GuildTest, AnotherMemberLeavingIsRemovedAndRecounted)
{
    LogInAs(3);
    Open(WT_GUILD);
    std::wstring strName = L"Anna";
    Fire(cCommunityContent::EVENT_LEFT, &strName);
    EXPECT_EQ(kPrintedTexts, (std::vector<std::pair<int, std::wstring>>{{30132, L"Anna"}}));
    EXPECT_EQ(MemberNames(), (std::vector<std::wstring>{kOwnName, L"Bert", L"Cleo"}));
    EXPECT_EQ(m_pModel->GetInfo().nMemberCount, 3u);
    // The index in notification 6 is the row Anna had before she was removed, 1, so an observer
    // can still match it with its own list. A missing, added or reordered notification fails this
    // comparison.
    EXPECT_EQ(m_pObserver->kSeen, (std::vector<Note>{{1, -1}, {6, 1}, {2, 0}, {1, -1}}));

    m_pObserver->kSeen.clear();
    TakePrinted();
    // Someone who is not in the list may be named by either event. Nothing is printed or notified
    // then.
    std::wstring strStranger = L"Zed";
    Fire(cCommunityContent::EVENT_LEFT, &strStranger);
    Fire(cCommunityContent::EVENT_EXPELLED, &strStranger);
    EXPECT_TRUE(TakePrinted().empty());
    EXPECT_TRUE(m_pObserver->kSeen.empty());
}

// --- creation, disband, joins ---

TEST_F(GuildTest, TheCreationAnswerUsesTheItemOrClearsTheGuild)
{
    // Result 1 is success and 0 is failure. Both close the two windows, but only success uses up
    // one item, 3 down to 2, and leaves the player a member.
    for (const int32_t nResult : {1, 0}) {
        LogInAs(1);
        cItemData* pItem = m_pData->GetInven().GetSlot(4);
        ASSERT_NE(pItem, nullptr);
        // Gives the item in slot 4 a count of 3. With more than one, the slot still holds an item
        // after the use and the count can be read back.
        pItem->m_nType = cItemData::PackType(26001, 3);
        Open(WT_GUILD);
        Open(WT_TALK);
        // The second value is the inventory slot of the item to use, the same slot 4 that was
        // filled above.
        cData_ServerSync::sGUILD_FOUNDED kAnswer{nResult, 4};
        Fire(cCommunityContent::EVENT_CREATED, &kAnswer);
        EXPECT_EQ(TakePrinted(), std::vector<int>{nResult != 0 ? 30122 : 30120});
        EXPECT_EQ(pItem->GetCount(), nResult != 0 ? 2u : 3u);
        EXPECT_EQ(m_pModel->IsMember(), nResult != 0);
        EXPECT_FALSE(Exists(WT_GUILD));
        EXPECT_FALSE(Exists(WT_TALK));
    }
}

TEST_F(GuildTest, TheOwnGuildDisbandedFinishesTheRequestAndClearsTheLabels)
{
    LogInAs(1);
    m_pData->GetServerSync().SimulateRequest(cCommunityContent::kRequestDisband, 0);
    // The event carries a guild's name and may concern any guild, so the model has to compare it
    // with its own before clearing anything.
    std::wstring strOther = L"Bears";
    Fire(cCommunityContent::EVENT_DISBANDED, &strOther);
    EXPECT_TRUE(TakePrinted().empty()) << "another guild";
    EXPECT_TRUE(m_pModel->IsMember());

    std::wstring strGuild = L"Wolves";
    Fire(cCommunityContent::EVENT_DISBANDED, &strGuild);
    EXPECT_FALSE(m_pData->GetServerSync().IsPending(cCommunityContent::kRequestDisband));
    EXPECT_EQ(TakePrinted(), std::vector<int>{30123});
    EXPECT_EQ(OwnGuildLabel(), L"");
    EXPECT_FALSE(m_pModel->IsMember());
}

TEST_F(GuildTest, JoinsAppendOthersAndGreetThePlayer)
{
    LogInAs(2);
    // Another player's joining is the successful answer to an invitation, so the event has to
    // finish this request.
    m_pData->GetServerSync().SimulateRequest(cCommunityContent::kRequestInvite, 0);
    net::sGUILD_MEMBER_NOTE kNote{3, 80003, L"Dora", 14, 9, 1, L"Wolves"};
    Fire(cCommunityContent::EVENT_JOINED, &kNote);
    EXPECT_EQ(MemberNames().back(), L"Dora");
    // The list had four members, so the new one is appended at index 4, the same index that
    // notification 5 carries below.
    const sGUILD_MEMBER* pDora = m_pModel->GetMember(4);
    ASSERT_NE(pDora, nullptr);
    EXPECT_EQ(pDora->nRank, 3u);
    EXPECT_EQ(pDora->nLevel, 14u);
    EXPECT_EQ(pDora->nMap, 9u);
    EXPECT_EQ(pDora->nOnline, 1);
    // Online but not yet marked as noticed, unlike a member who is already online in the log-in
    // list and gets 1.
    EXPECT_EQ(pDora->nLoginNoticed, 0);
    EXPECT_EQ(kPrintedTexts, (std::vector<std::pair<int, std::wstring>>{{30127, L"Dora"}}));
    EXPECT_EQ(m_pObserver->kSeen, (std::vector<Note>{{1, -1}, {5, 4}}));
    EXPECT_FALSE(m_pData->GetServerSync().IsPending(cCommunityContent::kRequestInvite));

    // The player joins a guild.
    TakePrinted();
    std::vector<uint32_t> kAchieve;
    struct Listener
    {
        // A local struct cannot use the test's local variables, so it gets a pointer to the list
        // it fills.
        std::vector<uint32_t>* pSeen;
        void On(void* p)
        {
            const auto* a = static_cast<const uint32_t*>(p);
            // Copies the three values during the call, so the check further down does not depend
            // on how long the sender keeps them.
            pSeen->assign(a, a + 3);
        }
    } kListener{&kAchieve};
    g_pGameEventMng->AddEvent(cCommunityContent::kEventAchieveCheck, &kListener, &Listener::On);
    net::sGUILD_MEMBER_NOTE kOwn{4, 80001, kOwnName, 10, 12, 3, L"Wolves"};
    // With the player's own name the same event takes the other branch: message 30140 instead of
    // 30127, and the achievement check is sent out.
    Fire(cCommunityContent::EVENT_JOINED, &kOwn);
    // The event manager was given the address of an object on this test's stack, so it has to be
    // removed before the test returns.
    g_pGameEventMng->RemoveOwnerEvents(&kListener);
    EXPECT_EQ(TakePrinted(), std::vector<int>{30140});
    EXPECT_EQ(kAchieve, (std::vector<uint32_t>{102, 0, 0}));
}

TEST_F(GuildTest, InvitationFailuresPrintTheirKindsMessage)
{
    LogInAs(1);
    // The kinds start at 1 and the array at 0: kind 3 reads entry 2, which is 30143.
    const int kExpected[] = {30129, 30137, 30143, 30130};
    for (uint32_t nKind = 1; nKind <= 4; ++nKind) {
        // Every failure finishes the request, so it is marked as pending again for each kind.
        // Otherwise the check below would hold for the later kinds without the model doing
        // anything.
        m_pData->GetServerSync().SimulateRequest(cCommunityContent::kRequestInvite, 0);
        net::sGUILD_VALUE_NAME kFailure{nKind, L"Dora"};
        Fire(cCommunityContent::EVENT_INVITE_FAILED, &kFailure);
        EXPECT_EQ(TakePrinted(), std::vector<int>{kExpected[nKind - 1]}) << nKind;
        EXPECT_FALSE(m_pData->GetServerSync().IsPending(cCommunityContent::kRequestInvite)) << nKind;
    }
}

// --- rank texts and queries ---

TEST_F(GuildTest, RankTextsAboveFiveAreIgnored)
{
    LogInAs(1);
    // Ranks go up to 5. The answer for 6 must store nothing and notify nobody, so asking for its
    // title still gives null.
    net::sGUILD_VALUE_PAIR kSix{6, L"Six", L"sixth"};
    Fire(cCommunityContent::EVENT_RANK_TEXTS, &kSix);
    EXPECT_EQ(m_pModel->GetRankTitle(6), nullptr);
    EXPECT_TRUE(m_pObserver->kSeen.empty());

    net::sGUILD_VALUE_PAIR kThree{3, L"Elders", L"keep watch"};
    Fire(cCommunityContent::EVENT_RANK_TEXTS, &kThree);
    ASSERT_NE(m_pModel->GetRankTitle(3), nullptr);
    EXPECT_EQ(*m_pModel->GetRankTitle(3), L"Elders");
    EXPECT_EQ(*m_pModel->GetRankDesc(3), L"keep watch");
    EXPECT_EQ(m_pObserver->kSeen, (std::vector<Note>{{2, 0}}));
}

TEST_F(GuildTest, TheQueriesFillTheRecordsTheOtherWindowsRead)
{
    sGUILD_INFO kInfo;
    sGUILD_MEMBER kOwn;
    // The caller owns the record and presets it; the model fills it in place. Since no guild is
    // there yet, the preset has to come back untouched, which is how a caller can tell that nobody
    // answered.
    kOwn.nModel = sGUILD_MEMBER::kOwnQueryModel;
    Fire(cCommunityContent::EVENT_OWN_QUERY, &kOwn);
    EXPECT_EQ(kOwn.nModel, sGUILD_MEMBER::kOwnQueryModel) << "the preset stands without a guild";

    LogInAs(2);
    Fire(cCommunityContent::EVENT_INFO_QUERY, &kInfo);
    EXPECT_EQ(kInfo.strName, L"Wolves");
    EXPECT_EQ(kInfo.nMemberCount, 4u);
    EXPECT_EQ(kInfo.strMaster, L"Bert");
    Fire(cCommunityContent::EVENT_OWN_QUERY, &kOwn);
    EXPECT_EQ(kOwn.strName, kOwnName);
    EXPECT_EQ(kOwn.nRank, 2u);
    EXPECT_EQ(kOwn.nModel, 80002u);

    sGUILD_MEMBER_QUERY kMember{1, nullptr};
    Fire(cCommunityContent::EVENT_MEMBER_QUERY, &kMember);
    ASSERT_NE(kMember.pMember, nullptr);
    EXPECT_EQ(kMember.pMember->strName, L"Anna");
    // The four members have the indices 0 to 3, so 4 is the first one past the end and must leave
    // the pointer null.
    kMember = {4, nullptr};
    Fire(cCommunityContent::EVENT_MEMBER_QUERY, &kMember);
    EXPECT_EQ(kMember.pMember, nullptr);

    sGUILD_RANK_QUERY kTitle{2, nullptr};
    Fire(cCommunityContent::EVENT_TITLE_QUERY, &kTitle);
    ASSERT_NE(kTitle.pTitle, nullptr);
    EXPECT_EQ(*kTitle.pTitle, L"R2");
    // The query for a rank's description uses the same record as the one for its title, so the
    // description comes back in pTitle.
    sGUILD_RANK_QUERY kDesc{5, nullptr};
    Fire(cCommunityContent::EVENT_DESC_QUERY, &kDesc);
    ASSERT_NE(kDesc.pTitle, nullptr);
    EXPECT_EQ(*kDesc.pTitle, L"duty 5");

    AdaptCommunityContesnt kAdapter;
    ASSERT_TRUE(kAdapter.SetContents(m_pModel));
    EXPECT_TRUE(kAdapter.IsGuildMember());
}

TEST_F(GuildTest, TheItemTooltipsGuildRowsAreMetOnceTheModelAnswers)
{
    // The value of each condition row (fame, the player's level, the members) is red while unmet.
    auto RedRows = [] {
        // Each call builds a new tooltip, so its rows are worked out from the model's state at
        // that moment and the two calls can be compared.
        cTooltip kTooltip;
        kTooltip.Create();
        kTooltip.SetTooltip(10, 10, 5, 5, 0, cTooltip::KIND_GUILD_RANK, 1, 0);
        int nRed = 0;
        cStringList& kLines = kTooltip.GetMainLines();
        // The first two lines carry no condition. With five lines in all, rows 2 to 4 are left, so
        // at most three can be red.
        for (int n = 2; n < kLines.GetSize(); ++n) {
            const cString* pLine = kLines.GetString(n);
            const auto* pValue = static_cast<const cString::sTEXT*>(pLine->GetElement(1));
            // A red value is recognised by its low green part; a met condition is drawn in a
            // colour with more green.
            if (pValue->m_kText.GetInfo().fGreen < 0.5f)
                ++nRed;
        }
        return std::make_pair(kLines.GetSize(), nRed);
    };
    EXPECT_EQ(RedRows(), std::make_pair(5, 3)) << "no guild: every condition unmet";
    LogInAs(1);
    EXPECT_EQ(RedRows(), std::make_pair(5, 0)) << "fame 1200, the player's level 10 and 4 members";
}

TEST_F(GuildTest, ThePlayersOwnRowFollowsChannelMapAndLevelWithoutNotifying)
{
    LogInAs(3);
    ContentsStream kStream;
    // The channel comes through the contents router as a stream, while map and level come as game
    // events with a pointer to the number. All three have to end up in the player's own row.
    kStream.WriteInt(4);
    g_pContentsRouter->Notify(cCommunityContent::kRouterChannel, kStream);
    uint32_t nMap = 31;
    Fire(cCommunityContent::EVENT_MAP_CHANGED, &nMap);
    int32_t nLevel = 44;
    Fire(cCommunityContent::EVENT_LEVEL_UP, &nLevel);
    const sGUILD_MEMBER* pSelf = m_pModel->GetMyInfo();
    ASSERT_NE(pSelf, nullptr);
    EXPECT_EQ(pSelf->nChannel, 4u);
    EXPECT_EQ(pSelf->nMap, 31u);
    EXPECT_EQ(pSelf->nLevel, 44u);
    // These changes are written to the row silently, so a window that shows them has to read the
    // row again by itself.
    EXPECT_TRUE(m_pObserver->kSeen.empty());
}

// --- sorting ---

TEST_F(GuildTest, SortingOrdersByTheViewsAndColumnsKey)
{
    // name, rank, map, level, contribution
    LogIn({Member(L"Dora", 3, 4, 20, 50), Member(L"Anna", 1, 9, 30, 10), Member(L"Cleo", 3, 7, 10, 40),
           Member(L"Bert", 2, 0, 25, 30)});
    struct sCASE
    {
        int nView;
        int nColumn;
        bool bAscending;
        std::vector<std::wstring> kOrder;
    };
    // Descending is not always the ascending order turned round. Column 2 of view 0 ascending goes
    // by the map ids 0, 4, 7, 9. Descending, it goes by rank first, 3, 3, 2, 1, and the map id
    // only settles the tie: Cleo with 7 before Dora with 4.
    const sCASE kCases[] = {
        {0, 0, true, {L"Cleo", L"Dora", L"Bert", L"Anna"}},  // level
        {0, 1, true, {L"Anna", L"Bert", L"Cleo", L"Dora"}},  // name
        {0, 2, true, {L"Bert", L"Dora", L"Cleo", L"Anna"}},  // map id
        {1, 2, true, {L"Anna", L"Bert", L"Cleo", L"Dora"}},  // contribution
        {2, 2, true, {L"Anna", L"Bert", L"Cleo", L"Dora"}},  // rank (stable among the two of rank 3)
        {0, 3, true, {L"Anna", L"Bert", L"Cleo", L"Dora"}},  // contribution
        {0, 0, false, {L"Anna", L"Bert", L"Dora", L"Cleo"}}, // level descending
        {0, 2, false, {L"Cleo", L"Dora", L"Bert", L"Anna"}}, // rank descending, map id descending among equals
    };
    for (const sCASE& kCase : kCases) {
        // Sorting by name first gives each case the same starting order. In the case with two
        // equal ranks this is what puts Cleo before Dora, because a stable sort keeps them as they
        // were.
        m_pModel->SortMembers(0, 1, true);
        m_pModel->SortMembers(kCase.nView, kCase.nColumn, kCase.bAscending);
        EXPECT_EQ(MemberNames(), kCase.kOrder) << kCase.nView << " " << kCase.nColumn << " " << kCase.bAscending;
    }
}

// --- leaving the game ---

TEST_F(GuildTest, LeavingTheGameEmptiesTheGuildButKeepsTheRankTexts)
{
    LogIn({Member(kOwnName, 1, 3)}, L"Hello");
    // Changed before leaving, so the last check of the first half can show that this setting
    // outlives the guild's data.
    m_pModel->SetShowOffline(false);
    m_pModel->OnGameLeave();
    EXPECT_FALSE(m_pModel->IsMember());
    EXPECT_TRUE(m_pModel->GetInfo().strName.empty());
    // Leaving clears the mark that held the notice back in a repeated log-in, so the next entry
    // may post it again.
    EXPECT_FALSE(m_pModel->IsNoticePosted());
    ASSERT_NE(m_pModel->GetRankTitle(1), nullptr);
    EXPECT_EQ(*m_pModel->GetRankTitle(1), L"R1");
    EXPECT_FALSE(m_pModel->GetShowOffline());

    LogIn({Member(kOwnName, 1, 3)}, L"Hello");
    // The chat lines of both entries add up: one from the first log-in and one from this one.
    EXPECT_EQ(NoticeLines().size(), 2u) << "a new entry posts the notice again";
}

} // namespace
} // namespace test
