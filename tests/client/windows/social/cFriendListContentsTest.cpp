// The friend model: the adds with their checks, the server's answers, the lists per in-game entry, memos,
// deletes, the queries and the window toggle.
#include "FriendListTestSupport.h"

#include "client/network/CommunityPayloads.h"
#include "client/network/GamePayloads.h"
#include "client/network/GameProtocol.h"
#include "client/network/cNetwork.h"
#include "client/ui/cRadioButton.h"
#include "client/windows/common/MessageBoxActions.h"
#include "client/windows/social/cFriendList.h"
#include "client/windows/system/cCreateName.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/cCharLabel.h"

#include "support/client/FakeCharacters.h"

#include <functional>
#include <list>
#include <string>
#include <utility>
#include <vector>

namespace test {
namespace {

using Names = std::vector<std::wstring>;
using Seen = std::vector<std::pair<int, int32_t>>;

// Without a game connection for the holder's lifetime.
class Offline
{
public:
    // The destructor puts the pointer back even when a failed assertion leaves the test early, so
    // later tests have their connection again.
    Offline() : m_pSaved(net::g_pGame) { net::g_pGame = nullptr; }
    ~Offline() { net::g_pGame = m_pSaved; }
    // A copy's destructor would restore the connection while the first holder still relies on its
    // absence.
    Offline(const Offline&) = delete;
    Offline& operator=(const Offline&) = delete;

private:
    cCliGame* m_pSaved;
};

// Fires the events that windows, menus and the network would send to the friend model, then checks
// four results: its two lists, the notifications to observers, the printed message codes and the
// packets. Lists are filled as if by the server, and adds go through the pending requests, whose
// count shows whether an add is still waiting for an answer.
class FriendContentsTest : public FriendListTest
{
protected:
    // The lists of the given sizes: friends "Fri0".."Frin" (online), blocked names "Blo0".."Blon".
    static void FillLists(int nFriends, int nBlocked)
    {
        // FillLists(2, 1) gives Fri0, Fri1 and Blo0. The model appends what it receives, so a
        // caller that wants exactly these sizes must empty the lists first.
        std::vector<std::pair<uint8_t, std::wstring>> kFriends;
        for (int i = 0; i < nFriends; ++i)
            kFriends.emplace_back(1, L"Fri" + std::to_wstring(i));
        Names kBlocked;
        for (int i = 0; i < nBlocked; ++i)
            kBlocked.push_back(L"Blo" + std::to_wstring(i));
        GiveFriends(kFriends);
        GiveBlocked(kBlocked);
    }
    // The text printed with the codes (the first argument, read while it lives).
    void RecordPrintedTexts()
    {
        // The argument is read as wide text without a check, so this suits only messages whose
        // first argument is a text or null. Null is stored as an empty string, which keeps one
        // entry per printed code.
        m_pPrinted->kOnPrint = [this](int, void* p) {
            kPrintedTexts.push_back(p != nullptr ? std::wstring(static_cast<const wchar_t*>(p)) : std::wstring());
        };
    }
    void Memo(bool bFriend, const wchar_t* szMemo)
    {
        // The payload names the list but no position: the model applies the memo to the selected
        // entry, so tests call SetSelected first.
        cCreateName::sMEMO kMemo{static_cast<uint8_t>(bFriend ? 1 : 0), szMemo};
        Fire(cFriendListContents::EVENT_MEMO, &kMemo);
    }
    void Delete(bool bFriend, int32_t nIndex)
    {
        // Unlike a memo, a delete carries its own position and does not depend on the selection.
        MessageBoxActions::sFLAG_VALUE kDelete{static_cast<uint8_t>(bFriend ? 1 : 0), nIndex};
        Fire(cFriendListContents::EVENT_DELETE, &kDelete);
    }

    Names kPrintedTexts;
};

// --- adds (event 134, through the pending request as the menus and the chat start them) ---

TEST_F(FriendContentsTest, AddRequestsAreCheckedBeforeAnythingIsSent)
{
    // In each row exactly one of nMessage and nSent is set: an add is either refused with a
    // message or sent silently.
    struct sCASE
    {
        const char* szWhat;
        int nFriends, nBlocked;
        bool bFriend;
        std::wstring strName;
        int nMessage;    // 0: none
        uint16_t nSent;  // 0: nothing reaches the server
        Names kFriendsAfter;
        Names kBlockedAfter;
    };
    const Names kFull;  // the full lists are not compared again
    // The lists expected after a valid add lack the name in both places. Adding Blo1 as a friend
    // takes it out of the block list at once, but the friend list stays at Fri0, because the new
    // entry comes only with the server's answer.
    const sCASE kCases[] = {
        {"a full friend list", 100, 0, true, L"Newcomer", 30035, 0, kFull, kFull},
        {"the own name", 1, 0, true, kOwnName, 11101, 0, {L"Fri0"}, {}},
        {"an existing friend", 2, 0, true, L"Fri1", 30036, 0, {L"Fri0", L"Fri1"}, {}},
        {"a full block list", 0, 100, false, L"Newcomer", 30038, 0, kFull, kFull},
        {"an existing blocked name", 0, 1, false, L"Blo0", 30036, 0, {}, {L"Blo0"}},
        {"the own name blocked", 0, 0, false, kOwnName, 11101, 0, {}, {}},
        {"a name with a blank", 0, 0, false, L"Two words", 10021, 0, {}, {}},
        {"a valid friend leaves the block list", 1, 2, true, L"Blo1", 0, protocol::TypeFriend2401, {L"Fri0"}, {L"Blo0"}},
        {"a valid block leaves the friend list", 2, 0, false, L"Fri0", 0, protocol::TypeFriend2403, {L"Fri1"}, {}},
    };
    for (const sCASE& kCase : kCases) {
        SCOPED_TRACE(kCase.szWhat);
        // Leaving the game empties both lists. Without it FillLists would append, and the second
        // row would start with 101 friends and be refused for a full list instead of for the own
        // name.
        m_pModel->OnGameLeave();
        Printed().clear();
        FillLists(kCase.nFriends, kCase.nBlocked);
        // Request kind 27 adds a friend and 28 blocks a name.
        const int nKind = kCase.bFriend ? 27 : 28;
        std::wstring strName = kCase.strName;
        // AddWait itself starts the add, so the message, the pending count and the packet can be
        // checked right after it.
        m_pData->GetServerSync().AddWait(nKind, 0, strName.data());
        EXPECT_EQ(Printed(), kCase.nMessage != 0 ? std::vector<int>{kCase.nMessage} : std::vector<int>{});
        EXPECT_EQ(Pending(nKind), kCase.nSent != 0 ? 1 : 0) << "a refusal finishes the request at once";
        if (kCase.nSent != 0)
            m_kNet.ExpectNext(kCase.nSent, Wire(kCase.strName));
        m_kNet.ExpectNothingBeforeMarker();
        if (kCase.nFriends < 100 && kCase.nBlocked < 100) {
            EXPECT_EQ(FriendNames(), kCase.kFriendsAfter);
            EXPECT_EQ(BlockedNames(), kCase.kBlockedAfter);
        }
        // No server answers here, so an accepted request is finished by hand; otherwise it would
        // still be pending when a later row uses the same kind.
        m_pData->GetServerSync().RecvServer(nKind, 0);
    }
}

TEST_F(FriendContentsTest, ARefusedAddKeepsTheNameInTheOtherList)
{
    // The server's list may hold a name that the add's own check refuses. "ab" gets the same code
    // 10021 as the name with a blank, so the check must come before the name is taken out of the
    // block list.
    GiveBlocked({L"ab"});
    Add(true, L"ab");
    EXPECT_EQ(Printed(), std::vector<int>{10021});
    EXPECT_EQ(BlockedNames(), Names{L"ab"}) << "its chat stays hidden";
    m_kNet.ExpectNothingBeforeMarker();
}

TEST_F(FriendContentsTest, AFriendRequestWaitsWhileTheOwnShopIsBeingSetUp)
{
    GiveBlocked({L"Rival"});
    // A refusal needs both the open shop window and a query answer that stands for the own shop.
    // The steps below change one of the two at a time: mode 0 refuses, while mode 4, no answer or
    // a closed window let the add through.
    ASSERT_NE(g_pGameIF->OpenWindow(WT_PERSON_STORE), nullptr);
    {
        FriendTestShopMode kMode(0);
        std::wstring strName = L"Rival";
        m_pData->GetServerSync().AddWait(27, 0, strName.data());
        EXPECT_EQ(Printed(), std::vector<int>{30357});
        EXPECT_EQ(Pending(27), 0) << "the request is finished";
        m_kNet.ExpectNothingBeforeMarker();
        EXPECT_EQ(BlockedNames(), Names{L"Rival"}) << "nothing sent, nothing removed";

        Add(false, L"Pest");
        m_kNet.ExpectNext(protocol::TypeFriend2403, Wire(L"Pest")); // blocking does not ask the shop
    }
    {
        FriendTestShopMode kMode(4);
        Add(true, L"Friendly");
        m_kNet.ExpectNext(protocol::TypeFriend2401, Wire(L"Friendly")); // mode 4 is no own shop
    }
    Add(true, L"Quiet");
    m_kNet.ExpectNext(protocol::TypeFriend2401, Wire(L"Quiet")); // an unanswered query means no own shop

    g_pGameIF->CloseWindow(WT_PERSON_STORE);
    FriendTestShopMode kMode(0);
    Add(true, L"Another");
    m_kNet.ExpectNext(protocol::TypeFriend2401, Wire(L"Another")); // the shop's window is closed
    // Still the one message from the first block: none of the later adds was refused.
    EXPECT_EQ(Printed(), std::vector<int>{30357});
}

TEST_F(FriendContentsTest, OfflineAnAddSendsNothingAndRemovesNothing)
{
    FillLists(1, 1);
    Offline kOffline;
    // Each name stands in the opposite list, so an add that went ahead without a connection would
    // show as a missing entry.
    Add(true, L"Blo0");
    Add(false, L"Fri0");
    EXPECT_EQ(FriendNames(), Names{L"Fri0"});
    EXPECT_EQ(BlockedNames(), Names{L"Blo0"});
    EXPECT_TRUE(Printed().empty());
}

// --- the server's answers ---

TEST_F(FriendContentsTest, AnAddedFriendIsAppendedCountedAndAnnounced)
{
    // The observer records pairs of change and position. Change 0 is the friend list and 1 the
    // block list, both with -1 for the list as a whole; 2 is a friend's memo, 3 a blocked name's
    // memo and 4 a friend's status, each with the entry's position.
    FriendObserver kObserver(*m_pModel);
    GameEventLog kLog({cFriendListContents::kEventAchieveCheck});
    std::vector<uint32_t> kCheck;
    // The three values are copied during the event, so the test does not rely on the payload
    // outliving it.
    kLog.inspectors.push_back([&](int, void* p) {
        const auto* aValues = static_cast<const uint32_t*>(p);
        kCheck.assign(aValues, aValues + 3);
    });
    RecordPrintedTexts();
    // The list from the server notifies nobody, so the single notification expected below belongs
    // to Buddy alone.
    GiveFriends({{1, L"Old"}});
    std::wstring strName = L"Buddy";
    m_pData->GetServerSync().AddWait(27, 0, strName.data());
    ASSERT_EQ(Pending(27), 1);

    net::sGUILD_VALUE_NAME kAdded{2, L"Buddy"};
    Fire(cFriendListContents::EVENT_FRIEND_ADDED, &kAdded);
    EXPECT_EQ(Pending(27), 0);
    EXPECT_EQ(FriendNames(), (Names{L"Old", L"Buddy"}));
    EXPECT_EQ(m_pModel->GetFriend(1)->nOnline, 2);
    EXPECT_TRUE(m_pModel->GetFriend(1)->strMemo.empty());
    EXPECT_EQ(kObserver.kSeen, (Seen{{0, -1}}));
    // The middle value is the number of friends after the add: Old and Buddy make 2, so the entry
    // must be appended before the check is fired.
    EXPECT_EQ(kCheck, (std::vector<uint32_t>{101, 2, 0}));
    EXPECT_EQ(Printed(), std::vector<int>{30037});
    EXPECT_EQ(kPrintedTexts, Names{L"Buddy"});
}

TEST_F(FriendContentsTest, AnAddAnsweringARecommendationFinishesItInsteadOfAnnouncing)
{
    int32_t nKey = 7;
    m_pData->GetServerSync().AddWait(cFriendListContents::kRequestRecommend, nKey);
    // Shows that kind 38 is really waiting; otherwise the missing announcement below would prove
    // nothing about recommendations.
    ASSERT_EQ(Pending(38), 1);
    net::sGUILD_VALUE_NAME kAdded{1, L"Buddy"};
    Fire(cFriendListContents::EVENT_FRIEND_ADDED, &kAdded);
    EXPECT_TRUE(Printed().empty());
    EXPECT_EQ(Pending(38), 0);
    EXPECT_EQ(FriendNames(), Names{L"Buddy"});

    // The first answer finished the recommendation, so the block half needs a new one.
    m_pData->GetServerSync().AddWait(cFriendListContents::kRequestRecommend, nKey);
    std::wstring strBlocked = L"Pest";
    Fire(cFriendListContents::EVENT_BLOCK_ADDED, &strBlocked);
    EXPECT_TRUE(Printed().empty());
    EXPECT_EQ(Pending(38), 0);
    EXPECT_EQ(BlockedNames(), Names{L"Pest"});
}

TEST_F(FriendContentsTest, ABlockedNameIsAppendedAndAnnounced)
{
    FriendObserver kObserver(*m_pModel);
    RecordPrintedTexts();
    std::wstring strName = L"Pest";
    m_pData->GetServerSync().AddWait(28, 0, strName.data());
    // Sending does not finish the request: it stays pending until the server's answer arrives
    // below.
    ASSERT_EQ(Pending(28), 1);
    Fire(cFriendListContents::EVENT_BLOCK_ADDED, &strName);
    EXPECT_EQ(Pending(28), 0);
    EXPECT_EQ(BlockedNames(), Names{L"Pest"});
    EXPECT_EQ(kObserver.kSeen, (Seen{{1, -1}}));
    EXPECT_EQ(Printed(), std::vector<int>{30039});
    EXPECT_EQ(kPrintedTexts, Names{L"Pest"});
}

TEST_F(FriendContentsTest, ARefusalFinishesBothAddsOrTheRecommendation)
{
    std::wstring strFriend = L"Buddy";
    std::wstring strBlocked = L"Pest";
    // Both kinds wait at once to show that a refusal is not matched by name: the refused name is
    // Buddy, yet the request for Pest is finished too.
    m_pData->GetServerSync().AddWait(27, 0, strFriend.data());
    m_pData->GetServerSync().AddWait(28, 0, strBlocked.data());
    ASSERT_EQ(Pending(27), 1);
    ASSERT_EQ(Pending(28), 1);
    std::wstring strRefused = L"Buddy"; // the protocol hands over the refused name
    Fire(cFriendListContents::EVENT_ADD_REFUSED, &strRefused);
    EXPECT_EQ(Pending(27), 0);
    EXPECT_EQ(Pending(28), 0);
    EXPECT_EQ(Printed(), std::vector<int>{11101});

    int32_t nKey = 3;
    // With a recommendation waiting, the refusal goes to it alone: the friend add stays pending
    // and no message is printed.
    m_pData->GetServerSync().AddWait(cFriendListContents::kRequestRecommend, nKey);
    m_pData->GetServerSync().AddWait(27, 0, strFriend.data());
    // Removes the 11101 of the first half, so that the empty log below speaks for the second
    // refusal only.
    Printed().clear();
    Fire(cFriendListContents::EVENT_ADD_REFUSED, &strRefused);
    EXPECT_EQ(Pending(38), 0);
    EXPECT_EQ(Pending(27), 1) << "only the recommendation is finished";
    EXPECT_TRUE(Printed().empty());
}

TEST_F(FriendContentsTest, AStatusChangeNotifiesThePositionAndAnnouncesAFriendComingOnline)
{
    FriendObserver kObserver(*m_pModel);
    RecordPrintedTexts();
    // Both start offline, so Bob's later status 1 is a real change to online.
    GiveFriends({{0, L"Ann"}, {0, L"Bob"}});
    net::sFRIEND_ONLINE kOnline{1, L"Bob"};
    Fire(cFriendListContents::EVENT_STATUS, &kOnline);
    EXPECT_EQ(m_pModel->GetFriend(1)->nOnline, 1);
    EXPECT_EQ(kObserver.kSeen, (Seen{{4, 1}}));
    EXPECT_EQ(Printed(), std::vector<int>{30124});
    EXPECT_EQ(kPrintedTexts, Names{L"Bob"});

    // Going offline still notifies position 1, so a view can redraw the entry, but prints nothing.
    net::sFRIEND_ONLINE kGone{0, L"Bob"};
    Fire(cFriendListContents::EVENT_STATUS, &kGone);
    EXPECT_EQ(m_pModel->GetFriend(1)->nOnline, 0);
    EXPECT_EQ(kObserver.kSeen, (Seen{{4, 1}, {4, 1}}));
    EXPECT_EQ(Printed(), std::vector<int>{30124}) << "going offline is not announced";

    net::sFRIEND_ONLINE kStranger{1, L"Zed"};
    Fire(cFriendListContents::EVENT_STATUS, &kStranger);
    EXPECT_EQ(kObserver.kSeen.size(), 2u) << "a name not in the list changes nothing";
}

TEST_F(FriendContentsTest, ARenameChangesTheFirstEntryOfEachListThatHasIt)
{
    FriendObserver kObserver(*m_pModel);
    // The same name stands twice to show that the search stops at the first hit: only position 0
    // becomes "New".
    GiveFriends({{1, L"Old"}, {1, L"Old"}});
    GiveBlocked({L"Other"});
    net::sGUILD_VALUE_PAIR kRename{0, L"Old", L"New"};
    Fire(cFriendListContents::EVENT_LIST_RENAME, &kRename);
    EXPECT_EQ(FriendNames(), (Names{L"New", L"Old"}));
    EXPECT_EQ(BlockedNames(), Names{L"Other"});
    EXPECT_EQ(kObserver.kSeen, (Seen{{0, -1}})) << "only the list that had the name";

    kObserver.kSeen.clear();
    net::sGUILD_VALUE_PAIR kBlocked{0, L"Other", L"Renamed"};
    Fire(cFriendListContents::EVENT_LIST_RENAME, &kBlocked);
    EXPECT_EQ(BlockedNames(), Names{L"Renamed"});
    EXPECT_EQ(kObserver.kSeen, (Seen{{1, -1}}));
}

TEST_F(FriendContentsTest, ARenamedTamerInViewShowsItsNewNameOverItsHead)
{
    FriendTestTamer kTamer(L"Oldname");
    ASSERT_TRUE(g_pCharMng->AddTamer(7, &kTamer));
    cCharLabel kLabel;
    kLabel.SetName(L"Oldname");
    FakeCharacters kSeam; // the labels of the characters in view
    // Ties the tamer to its label, through which the model finds what to rename. The event carries
    // only the old and the new name, so the tamer is matched by its current name.
    kSeam.kLabel[&kTamer] = &kLabel;
    sTEXT_PAIR kElsewhere{L"Stranger", L"Other"};
    Fire(cFriendListContents::EVENT_LABEL_RENAME, &kElsewhere);
    EXPECT_EQ(std::wstring(kLabel.GetName()), L"Oldname") << "a name not in view changes nothing";
    sTEXT_PAIR kRename{L"Oldname", L"Newname"};
    Fire(cFriendListContents::EVENT_LABEL_RENAME, &kRename);
    EXPECT_EQ(std::wstring(kLabel.GetName()), L"Newname");
    kLabel.Delete();
    // The manager was given the address of a local object, so the entry must go before kTamer
    // leaves scope.
    g_pCharMng->Tamers().Remove(7);
}

// --- the lists per in-game entry ---

TEST_F(FriendContentsTest, TheServersListsAreAppendedUntilAFlowHookEmptiesThem)
{
    FriendObserver kObserver(*m_pModel);
    // Each of the four hooks must empty both lists by itself, so the loop fills them again before
    // every call.
    const std::function<void()> kHooks[] = {
        [this] { m_pModel->OnGameEnter(); },
        [this] { m_pModel->OnGameLeave(); },
        [this] { m_pModel->OnGameCovered(5); },
        [this] { m_pModel->OnGameUncovered(5); },
    };
    for (const auto& fnHook : kHooks) {
        GiveFriends({{1, L"Ann"}, {0, L"Bob"}});
        GiveFriends({{1, L"Ann"}, {0, L"Bob"}});
        GiveBlocked({L"Pest"});
        EXPECT_EQ(FriendNames(), (Names{L"Ann", L"Bob", L"Ann", L"Bob"})) << "appended, not replaced";
        EXPECT_EQ(m_pModel->GetFriend(1)->strMemo, L"memo of Bob");
        EXPECT_EQ(BlockedNames(), Names{L"Pest"});
        EXPECT_TRUE(kObserver.kSeen.empty()) << "the lists arrive without notifications";
        m_pModel->SetShowOffline(true);
        // Position 3 is the last of the four friends. The hook keeps this number although its
        // entry is gone, so code that uses the selection must expect a position past the end.
        m_pModel->SetSelected(3);
        fnHook();
        EXPECT_TRUE(FriendNames().empty());
        EXPECT_TRUE(BlockedNames().empty());
        EXPECT_TRUE(m_pModel->GetShowOffline()) << "kept";
        EXPECT_EQ(m_pModel->GetSelected(), 3) << "kept";
    }
    // The lists are empty here, so 0 is already past the end; both getters answer a bad position
    // with null.
    EXPECT_EQ(m_pModel->GetFriend(0), nullptr);
    EXPECT_EQ(m_pModel->GetBlocked(-1), nullptr);
}

TEST_F(FriendContentsTest, TheListsAreAskedForOncePerInGameEntry)
{
    Fire(cFriendListContents::EVENT_REQUEST_LISTS);
    m_kNet.ExpectNext(protocol::TypeFriend2404, {});
    // The first request marked the lists as asked for, so the second sends nothing until a flow
    // hook clears the mark.
    Fire(cFriendListContents::EVENT_REQUEST_LISTS);
    m_kNet.ExpectNothingBeforeMarker();

    m_pModel->OnGameEnter();
    Fire(cFriendListContents::EVENT_REQUEST_LISTS);
    m_kNet.ExpectNext(protocol::TypeFriend2404, {});

    // Leaving clears the mark as entering does: the next request gets as far as the shop check,
    // which prints its refusal.
    m_pModel->OnGameLeave();
    ASSERT_NE(g_pGameIF->OpenWindow(WT_PERSON_STORE), nullptr);
    FriendTestShopMode kMode(2);
    // The mark is set even though the shop refuses and nothing is sent, so closing the shop does
    // not bring the lists by itself.
    Fire(cFriendListContents::EVENT_REQUEST_LISTS);
    EXPECT_EQ(Printed(), std::vector<int>{30357});
    m_kNet.ExpectNothingBeforeMarker();
    EXPECT_TRUE(m_pModel->IsRequested()) << "not asked again before the next entry";
}

// --- memos and deletes ---

TEST_F(FriendContentsTest, AMemoOfTheSelectedEntryIsCheckedSentAndNotified)
{
    FriendObserver kObserver(*m_pModel);
    GiveFriends({{1, L"Ann"}, {1, L"Bob"}});
    GiveBlocked({L"Pest"});
    m_pModel->SetSelected(1);
    // One character is too short and 24 are too long, and neither is sent, stored or notified. The
    // accepted memos below have 2 and 9 characters.
    Memo(true, L"x");
    m_kNet.ExpectNothingBeforeMarker();
    EXPECT_EQ(m_pModel->GetFriend(1)->strMemo, L"memo of Bob") << "one character is too short";
    Memo(true, L"123456789012345678901234");
    m_kNet.ExpectNothingBeforeMarker();
    EXPECT_TRUE(kObserver.kSeen.empty());

    // The memo is stored and notified at once, without an answer from the server. The packet names
    // the entry by its name, not by its position.
    Memo(true, L"ok");
    m_kNet.ExpectNext(protocol::TypeFriend2405, Wire(L"Bob", L"ok"));
    EXPECT_EQ(m_pModel->GetFriend(1)->strMemo, L"ok");
    EXPECT_EQ(kObserver.kSeen, (Seen{{2, 1}}));

    // Both lists share one selection, and the payload's flag decides which of them it applies to:
    // 0 now means Pest and not Ann.
    m_pModel->SetSelected(0);
    Memo(false, L"noisy one");
    m_kNet.ExpectNext(protocol::TypeFriend2405, Wire(L"Pest", L"noisy one"));
    EXPECT_EQ(m_pModel->GetBlocked(0)->strMemo, L"noisy one");
    EXPECT_EQ(kObserver.kSeen, (Seen{{2, 1}, {3, 0}}));

    m_pModel->SetSelected(1);
    Memo(false, L"nobody");
    m_kNet.ExpectNothingBeforeMarker();
    EXPECT_EQ(kObserver.kSeen.size(), 2u) << "no blocked entry at position 1";

    // The connection is gone for the rest of the test, and a valid memo must then leave the stored
    // one untouched.
    Offline kOffline;
    m_pModel->SetSelected(0);
    Memo(true, L"offline");
    EXPECT_EQ(m_pModel->GetFriend(0)->strMemo, L"memo of Ann") << "offline nothing is stored";
}

TEST_F(FriendContentsTest, DeletingAFriendOrABlockedNameSendsTheSamePacket)
{
    FriendObserver kObserver(*m_pModel);
    GiveFriends({{1, L"Ann"}, {1, L"Bob"}});
    GiveBlocked({L"Pest"});
    // The packet holds only the name, so one type serves both lists; the flag just tells the model
    // where to look the name up.
    Delete(false, 0);
    m_kNet.ExpectNext(protocol::TypeFriend2402, Wire(L"Pest"));
    EXPECT_TRUE(BlockedNames().empty());
    Delete(true, 1);
    m_kNet.ExpectNext(protocol::TypeFriend2402, Wire(L"Bob"));
    EXPECT_EQ(FriendNames(), Names{L"Ann"});
    EXPECT_EQ(kObserver.kSeen, (Seen{{1, -1}, {0, -1}}));

    // One friend and no blocked name are left, so 5 lies past the end and -1 before the start;
    // neither sends nor removes anything.
    Delete(true, 5);
    Delete(false, -1);
    m_kNet.ExpectNothingBeforeMarker();

    ASSERT_NE(g_pGameIF->OpenWindow(WT_PERSON_STORE), nullptr);
    {
        // Mode 1 refuses here like 0 and 2 in the tests above. The shop check comes before the
        // packet and the removal, so Ann stays.
        FriendTestShopMode kMode(1);
        Delete(true, 0);
        EXPECT_EQ(Printed(), std::vector<int>{30357});
        m_kNet.ExpectNothingBeforeMarker();
        EXPECT_EQ(FriendNames(), Names{L"Ann"});
    }
    // With the shop closed, only the missing connection can stop the next delete.
    g_pGameIF->CloseWindow(WT_PERSON_STORE);
    Offline kOffline;
    Delete(true, 0);
    EXPECT_EQ(FriendNames(), Names{L"Ann"}) << "offline the server keeps it";
}

// --- the queries ---

TEST_F(FriendContentsTest, TheQueriesCopyTheListsTheSelectionAndTheCount)
{
    GiveFriends({{1, L"Ann"}, {2, L"Bob"}});
    GiveBlocked({L"Pest"});
    m_pModel->SetSelected(1);
    // The stale entry shows that the query replaces the caller's list: appending would give 3
    // entries instead of 2.
    std::list<sFRIEND_INFO> kFriends{{0, L"stale", L""}};
    Fire(cFriendListContents::EVENT_FRIEND_QUERY, &kFriends);
    ASSERT_EQ(kFriends.size(), 2u);
    EXPECT_EQ(kFriends.back().strName, L"Bob");
    EXPECT_EQ(kFriends.back().nOnline, 2);
    std::list<sBLOCK_INFO> kBlocked;
    Fire(cFriendListContents::EVENT_BLOCK_QUERY, &kBlocked);
    ASSERT_EQ(kBlocked.size(), 1u);
    EXPECT_EQ(kBlocked.front().strMemo, L"memo of Pest");
    int32_t nSelected = -1;
    Fire(cFriendListContents::EVENT_SELECTED_QUERY, &nSelected);
    EXPECT_EQ(nSelected, 1);

    GameEventLog kLog({cFriendListContents::kEventAchieveCheck});
    std::vector<uint32_t> kCheck;
    kLog.inspectors.push_back([&](int, void* p) {
        const auto* aValues = static_cast<const uint32_t*>(p);
        kCheck.assign(aValues, aValues + 3);
    });
    Fire(cFriendListContents::EVENT_ACHIEVE_COUNT);
    // The count covers friends only: Ann and Bob make 2, and the blocked Pest is left out.
    EXPECT_EQ(kCheck, (std::vector<uint32_t>{101, 2, 0}));
}

// --- the window toggle (event 140) ---

TEST_F(FriendContentsTest, TheWindowEventOpensClosesAndSwitchesToTheFriendTab)
{
    FriendObserver kObserver(*m_pModel);
    // Mode 0 depends on the state: it opens a closed window, closes one that shows the friend tab
    // and switches one that shows the block tab. The steps below go through these in turn.
    ToggleWindow(0);
    ASSERT_TRUE(Shown(cFriendList::kWindowType)) << "closed: opened";
    EXPECT_EQ(kObserver.kSeen, (Seen{{0, -1}}));
    EXPECT_EQ(Window()->GetCurrentTab(), cFriendList::TAB_FRIENDS);
    EXPECT_EQ(Window()->GetTabs()->GetCheckIndex(), 0) << "the notification selects the friend tab";

    ToggleWindow(0);
    EXPECT_FALSE(Shown(cFriendList::kWindowType)) << "open on the friend tab: closed";

    // Mode 1 opens a closed window as well; unlike mode 0, its second call is checked only for
    // closing.
    ToggleWindow(1);
    ASSERT_TRUE(Shown(cFriendList::kWindowType));
    ToggleWindow(2);
    EXPECT_TRUE(Shown(cFriendList::kWindowType)) << "another mode does nothing";
    ToggleWindow(1);
    EXPECT_FALSE(Shown(cFriendList::kWindowType)) << "mode 1 closes";

    ToggleWindow(0);
    Window()->GetTabs()->SetCheckIndex(cFriendList::TAB_BLOCKED, false);
    // Update runs before the check so that the window can take over the tab just set on the
    // buttons.
    Window()->Update(nullptr);
    ASSERT_EQ(Window()->GetCurrentTab(), cFriendList::TAB_BLOCKED);
    // Drops the notifications of the earlier openings, so that the one expected below comes from
    // the switch to the friend tab.
    kObserver.kSeen.clear();
    ToggleWindow(0);
    ASSERT_TRUE(Shown(cFriendList::kWindowType)) << "open on the block tab: reopened";
    EXPECT_EQ(Window()->GetCurrentTab(), cFriendList::TAB_FRIENDS);
    EXPECT_EQ(kObserver.kSeen, (Seen{{0, -1}}));

    // The window is open on the friend tab at this point, the state in which mode 0 closes it.
    Fire(cFriendListContents::EVENT_WINDOW, nullptr);
    EXPECT_FALSE(Shown(cFriendList::kWindowType)) << "the hot key's empty payload is mode 0";
}

} // namespace
} // namespace test
