// The actions of answered message boxes: each case opens a box, fills its caller data, answers it, and
// reads what reached the loopback game server, the game events, the player data, the windows, the shell's
// launch routine and the quit seam.
#include "client/windows/common/MessageBoxActions.h"
#include "client/windows/common/cMessageBox.h"

#include "client/network/GameProtocol.h"
#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/object/CsC_AvObject.h"
#include "client/shell/CServiceConfig.h"
#include "client/shell/ShellLaunch.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/shell/sSUNEUNG_EVENT_INFO.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cQuestArrow.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CNpc.h"
#include "client/world/characters/CNpcMng.h"
#include "client/world/skills/cBuffList.h"
#include "client/world/skills/cSkillList.h"

#include "support/client/FakeCharacters.h"
#include "support/client/FakeWorldHost.h"
#include "support/net/game/GameConnection.h"
#include "support/net/game/GameTables.h"
#include "support/ui/FontTestSupport.h"
#include "support/ui/PlainWindows.h"
#include "support/windows/QuitMessage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The window manager (g_pGameIF) while it lives, with plain windows of the types the rows look at.
using StubWindowManager = test::PlainWindowManager<12, 50, 54, 55, 56, 62, 76, 79, 86, 129, 132>;

// The player's tamer as the rows see it: an id, and the sounds and effects it is given.
class StubTamer : public CsC_AvObject
{
public:
    // The NPC event case expects this id as the first word of packet 3124.
    int32_t GetID() override { return 0x2005; }
    // Returns null, so the caller gets no sound object; the log entry is the evidence that a sound
    // was asked for.
    void* PlaySound(const char* szFile) override
    {
        kLog.push_back(std::string("sound ") + szFile);
        return nullptr;
    }
    void SetAnimation(int32_t nAniID, float) override { kLog.push_back("animation " + std::to_string(nAniID)); }
    bool AddEffect(const char* szFile, float, uint32_t, bool) override
    {
        kLog.push_back(std::string("effect ") + szFile);
        return true;
    }
    std::vector<std::string> kLog;
};

// What the shell's launch routine handed on, in order.
std::vector<std::wstring> g_kOpened;
// Takes the place of the real launch through SetShellOpen, so no program starts. It keeps the
// first argument and reports success.
bool RecordOpen(const wchar_t* szFile, const wchar_t*)
{
    g_kOpened.emplace_back(szFile);
    return true;
}

// A live game connection that the fixture below drives (the connection fixture's own steps).
class Connection final : public test::ReadyGameConnectionTest
{
public:
    // SetUp and TearDown are protected in gtest; the wrappers let the box fixture own a connection
    // and place its start and stop among its own steps.
    void Start() { SetUp(); }
    void Stop() { TearDown(); }
    using GameConnectionTest::ExpectNext;
    using GameConnectionTest::ExpectNothingBeforeMarker;
    using GameConnectionTest::printed;
    using GameConnectionTest::resist;

private:
    // Needed because gtest declares TestBody pure virtual and this class is created as a member,
    // not run as a test.
    void TestBody() override {}
};

// Packs the low 16 bits, low byte first, as the packet bodies are compared byte by byte: 9801
// (0x2649) becomes {0x49, 0x26}.
std::vector<uint8_t> U16(int nValue)
{
    return {static_cast<uint8_t>(nValue & 0xFF), static_cast<uint8_t>((nValue >> 8) & 0xFF)};
}

// The 32-bit form, also low byte first: 0x2005 becomes {0x05, 0x20, 0, 0}.
std::vector<uint8_t> U32(uint32_t nValue)
{
    return {static_cast<uint8_t>(nValue), static_cast<uint8_t>(nValue >> 8), static_cast<uint8_t>(nValue >> 16),
            static_cast<uint8_t>(nValue >> 24)};
}

// Appends the parts in order with nothing between them. A braced number is a one-byte part, so {2}
// joined with U16(40) gives {2, 40, 0}.
std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> kParts)
{
    std::vector<uint8_t> kAll;
    for (const auto& kPart : kParts)
        kAll.insert(kAll.end(), kPart.begin(), kPart.end());
    return kAll;
}

class MessageBoxActionsTest : public test::FontTest
{
protected:
    void SetUp() override
    {
        FontTest::SetUp();
        m_kNet.Start();
        m_kNet.resist->m_bWorldReady = 1;  // the senders that wait for the map send
        // A printed code opens its box, so a row can fill the box it asked for.
        m_kNet.printed->kOnPrint = [](int nCode, void*) { g_MessageBoxList.ShowBox(L"title", L"text", nCode, 2); };
        // The rows reach the player data through this global, so it points at the fixture's own
        // object until TearDown puts the old pointer back.
        m_pSavedData = g_pDataMng;
        g_pDataMng = &m_kData;
        // Slots 0 to 20 are open. Cases below lean on this: 20 is the last slot that gets locked,
        // 21 is out of range, and filling up to 20 leaves no room.
        m_kData.GetInven().SetOpenSlotCount(21);
        m_pfnSavedOpen = SetShellOpen(&RecordOpen);
        g_kOpened.clear();
        m_kEvents = std::make_unique<test::GameEventLog>(
            std::vector<int>{3, 22, 58, 59, 76, 85, 103, 116, 139, 176, 177, 212, 330, 347, 398, 400, 402});
        // m_kSeen is filled through this inspector alone; it also writes the answers of the events
        // that ask a question.
        m_kEvents->inspectors.push_back([this](int nId, void* pPayload) { OnEvent(nId, pPayload); });
        // Takes out a quit message left in the queue, so the first Quit() of a test reports that
        // test's own answer.
        test::TakeQuitMessage();
    }
    void TearDown() override
    {
        // The boxes go first, while the data, events and connection they may use are still in
        // place. The quit message is taken after that, so none is left for the next test.
        g_MessageBoxList.CloseAll(false);
        test::TakeQuitMessage();
        m_kEvents.reset();
        SetShellOpen(m_pfnSavedOpen);
        g_pDataMng = m_pSavedData;
        m_kNet.Stop();
        FontTest::TearDown();
    }

    // Whether an answer posted the quit message since the last look (taken from the thread's queue).
    static bool Quit() { return test::TakeQuitMessage(); }
    // Opens a Yes/No box of the code with the values; the caller answers it.
    static cMessageBox& Open(int nCode, int nV1 = 0, int nV2 = 0, int nV3 = 0)
    {
        cMessageBox* pBox = g_MessageBoxList.ShowBox(L"title", L"text", nCode, 2);
        EXPECT_NE(pBox, nullptr);
        pBox->m_nValue1 = nV1;
        pBox->m_nValue2 = nV2;
        pBox->m_nValue3 = nV3;
        return *pBox;
    }
    // Answers the newest box the way the list settles it.
    static void Answer(cMessageBox& kBox, bool bOk)
    {
        // The result must be set before the close. CloseLastBox picks the box by its place in the
        // list, so kBox has to be the newest one; a box opened by a printed code in between would
        // be closed in its stead.
        kBox.SetResult(bOk ? cMessageBox::RESULT_OK : cMessageBox::RESULT_CANCEL);
        g_MessageBoxList.CloseLastBox(0.0f);
    }
    static void Ok(int nCode, int nV1 = 0, int nV2 = 0, int nV3 = 0) { Answer(Open(nCode, nV1, nV2, nV3), true); }
    static void Cancel(int nCode, int nV1 = 0, int nV2 = 0, int nV3 = 0) { Answer(Open(nCode, nV1, nV2, nV3), false); }

    cCliGame& Game() { return *net::g_pGame; }
    std::vector<int>& Printed() { return m_kNet.printed->kPrinted; }

    // The payloads of the events, as the rows' records or integer lists.
    void OnEvent(int nId, void* pPayload)
    {
        // Some events are questions: 330, 347 and 212 get their answer written into the payload
        // before they are logged. The rest are notices, and their payload is read by the layout
        // that belongs to the id.
        switch (nId) {
        case 330:
        case 347:
            // The answer is a single byte. With no payload there is nowhere to write it, and the
            // event is just logged.
            if (pPayload != nullptr)
                *static_cast<uint8_t*>(pPayload) = m_bAnswerSet ? 1 : 0;
            m_kSeen.push_back({nId});
            return;
        // The answer is a 32-bit count, and this event must come with a payload.
        case 212:
            *static_cast<int32_t*>(pPayload) = m_nHatchCount;
            m_kSeen.push_back({nId});
            return;
        case 103:
        // The payload is a flag and a value: accepting box 30018 with value 41 is logged as {103,
        // 1, 41}.
        case 139: {
            const auto* pRecord = static_cast<const MessageBoxActions::sFLAG_VALUE*>(pPayload);
            m_kSeen.push_back({nId, pRecord->bFlag, pRecord->nValue});
            return;
        }
        case 58:
        case 59:
        // The payload is two 32-bit integers: a sale of value 3 and value 2 is logged as {85, 3,
        // 2}.
        case 85: {
            const auto* pValues = static_cast<const int32_t*>(pPayload);
            m_kSeen.push_back({nId, pValues[0], pValues[1]});
            return;
        }
        // Other events are logged by id alone, so an expectation on them says nothing about their
        // payload.
        default:
            m_kSeen.push_back({nId});
        }
    }

    Connection m_kNet;
    CDataMng m_kData;
    std::unique_ptr<test::GameEventLog> m_kEvents;
    // Grows through the whole test in the order of the events; a test that checks in stages clears
    // it itself.
    std::vector<std::vector<int>> m_kSeen;  // {id, payload values...}
    bool m_bAnswerSet = false;              // what events 330 and 347 answer
    int32_t m_nHatchCount = 0;              // what event 212 answers

private:
    CDataMng* m_pSavedData = nullptr;
    ShellOpenFn m_pfnSavedOpen = nullptr;
};

using Seen = std::vector<std::vector<int>>;

TEST_F(MessageBoxActionsTest, AMoveAskedWhileRefusedPrintsAndSendsNothingElseItSendsThePositions)
{
    // Event 330 is the question here. A set answer refuses the move with 40013; a clear one lets
    // it through as {4, 0, 9, 0}. The two logged 330s show that each attempt asked anew.
    m_bAnswerSet = true;
    Ok(30055, 4, 9);
    EXPECT_EQ(Printed(), std::vector<int>{40013});
    m_kNet.ExpectNothingBeforeMarker();

    m_bAnswerSet = false;
    Ok(30055, 4, 9);
    m_kNet.ExpectNext(1057, Join({U16(4), U16(9)}));
    EXPECT_EQ(m_kSeen, (Seen{{330}, {330}}));
}

TEST_F(MessageBoxActionsTest, TheTeleportBySkillNeedsTheSelectedSkillAndSendsItWithTheMap)
{
    StubTamer kTamer;
    test::FakeCharacters kSeam;
    kSeam.pTamer = &kTamer;
    // The three attempts each get one step further: no skill list for the tamer, a list with
    // nothing selected, then a selected skill while the move is refused. The first two print
    // 30586, the third 40013.
    Ok(30544, 0, 4);
    cSkillList kSkills;
    kSeam.kSkillList[&kTamer] = &kSkills;
    Ok(30544, 0, 4);
    kSkills.SetLastOpened(5);
    m_bAnswerSet = true;
    Ok(30544, 0, 4);
    EXPECT_EQ(Printed(), (std::vector<int>{30586, 30586, 40013}));
    m_kNet.ExpectNothingBeforeMarker();

    m_bAnswerSet = false;
    Ok(30544, 0, 4);
    // Two packets leave in this order: the selected skill index as 32 bits, then the map request
    // with 9801 and the box's second value.
    m_kNet.ExpectNext(1327, U32(5));
    m_kNet.ExpectNext(1113, Join({U16(9801), U16(4)}));
}

TEST_F(MessageBoxActionsTest, TheSummonBySkillAsksOnlyWithASkillTheTamerHasAndForgetsIt)
{
    CsSkillMng::sINFO kSkill{};
    kSkill.nCode = 8001;
    test::SkillTable kTable({kSkill}, {});
    ASSERT_TRUE(kTable.Loaded());
    StubTamer kTamer;
    test::FakeCharacters kSeam;
    kSeam.pTamer = &kTamer;
    cSkillList kSkills;
    kSeam.kSkillList[&kTamer] = &kSkills;
    // This is the list's one entry, at index 0, which is why index 1 below counts as a missing
    // skill.
    kSkills.AddSkill(8001, 0);
    ASSERT_NE(kSkills.GetSkill(0), nullptr);

    kSkills.SetLastOpened(1);  // no such entry
    Ok(30548, 6);
    EXPECT_EQ(Printed(), std::vector<int>{30586});
    m_kNet.ExpectNothingBeforeMarker();

    kSkills.SetLastOpened(0);
    Ok(30548, 6);
    // The body is {4, 2} followed by the box value as 32 bits: {4, 2, 6, 0, 0, 0}. Once it is
    // sent, the selection reads -1.
    m_kNet.ExpectNext(1114, Join({{4, 2}, U32(6)}));
    EXPECT_EQ(kSkills.GetLastOpened(), -1);
}

TEST_F(MessageBoxActionsTest, TheGotchaMachineClosesOnlyWhenItExistsAndEndsTheNpcInteraction)
{
    StubWindowManager kWindows;
    CNpcMng kNpcs;
    kNpcs.Init();
    CNpcMng* pSaved = g_pNpcObjMng;
    g_pNpcObjMng = &kNpcs;
    // Stands for an interaction in progress. The first answer finds no window 132 and must leave
    // it alone; the second closes the window and resets the type to kNoWindow.
    kNpcs.SetWindowType(WT_GOTCHA);
    Ok(30562);
    EXPECT_EQ(kNpcs.GetWindowType(), WT_GOTCHA);
    kWindows.Manager().OpenWindow(132);
    Ok(30562);
    EXPECT_FALSE(kWindows.Manager().IsShowWindow(132));
    EXPECT_EQ(kNpcs.GetWindowType(), CNpcMng::kNoWindow);
    // The global is put back before the local manager is destroyed, so it does not point at a
    // manager that is gone.
    g_pNpcObjMng = pSaved;
    kNpcs.Destroy();
}

TEST_F(MessageBoxActionsTest, TheNpcFindersGoToSendsThePartnerToTheNpcAndClosesTheFinder)
{
    using StubFinder = test::PlainWindowManager<WT_NPC_FIND>;
    StubFinder kWindows;
    CNpcMng kNpcs;
    kNpcs.Init();
    CNpcMng* pSaved = g_pNpcObjMng;
    g_pNpcObjMng = &kNpcs;
    CNpc kNpc;
    constexpr uint32_t kNpcID = 90201; // slot 201
    // The manager stores NPCs by slot, the remainder of the id, while the box carries the full id;
    // the row has to make the same conversion to find this NPC.
    ASSERT_TRUE(kNpcs.Insert(kNpcID % CNpc::kFirstNpcID, &kNpc));
    StubTamer kPartner;
    test::FakeCharacters kSeam;
    kSeam.pPartner = &kPartner;
    // The names make the recorded calls readable: the expected line below has the partner as the
    // one that moves and the NPC as its target.
    kSeam.kNames[&kPartner] = "partner";
    kSeam.kNames[&kNpc] = "npc";

    kWindows.Manager().OpenWindow(WT_NPC_FIND);
    Ok(30026, static_cast<int>(kNpcID));
    EXPECT_FALSE(kWindows.Manager().IsShowWindow(WT_NPC_FIND));
    EXPECT_EQ(kSeam.kCalls, (std::vector<std::string>{"SetBehaviourByMode partner 5 npc"}));

    kSeam.kCalls.clear();
    Ok(30026, 90202); // no NPC there: the partner stays
    EXPECT_TRUE(kSeam.kCalls.empty());
    test::FakeWorldHost kHooks;
    kHooks.KeepDeleted(); // the NPC is the test's own
    kNpcs.RemoveAt(kNpcID % CNpc::kFirstNpcID);
    g_pNpcObjMng = pSaved;
    kNpcs.Destroy();
}

TEST_F(MessageBoxActionsTest, TakingTheNpcsItemHoldsThePlayerUntilTheServerAnswers)
{
    StubWindowManager kWindows;
    StubTamer kTamer;
    StubTamer kNpc;
    test::FakeCharacters kSeam;
    kSeam.pTamer = &kTamer;
    kWindows.Manager().OpenWindow(54);
    cMessageBox& kBox = Open(20022, 9);
    // Open fills the three integers only, so the target is set by hand before the box is answered.
    kBox.m_pTarget = &kNpc;
    Answer(kBox, true);
    // The animation plays on the box's target, not on the player's tamer.
    EXPECT_EQ(kNpc.kLog, std::vector<std::string>{"animation 901112"});
    for (int nSlot = 0; nSlot < 3; ++nSlot)
        EXPECT_TRUE(kTamer.IsControlLocked(nSlot)) << nSlot;
    for (int nKind : {10, 11, 12, 13})
        EXPECT_TRUE(m_kData.GetServerSync().IsPending(nKind)) << nKind;
    // Slots 0 and 20 are the first and last open ones; checking both ends shows that the lock
    // covers the whole bag and not just one slot.
    EXPECT_TRUE(m_kData.IsLockedPos(0));
    EXPECT_TRUE(m_kData.IsLockedPos(20));
    m_kNet.ExpectNext(3937, U32(9));
    EXPECT_FALSE(kWindows.Manager().IsShowWindow(54));
}

TEST_F(MessageBoxActionsTest, CancellingABuffAsksOnlyForABuffItsOwnerHas)
{
    CsBuffMng::sBUFF_INFO kBuff{};
    kBuff.nID = 40;
    kBuff.nClass = 1;
    test::BuffTable kBuffs({kBuff});
    ASSERT_TRUE(kBuffs.Loaded());
    StubTamer kTamer;
    StubTamer kPartner;
    test::FakeCharacters kSeam;
    kSeam.pTamer = &kTamer;
    kSeam.pPartner = &kPartner;
    cBuffList kTamerBuffs;
    cBuffList kPartnerBuffs;
    ASSERT_TRUE(kPartnerBuffs.AddBuff(40, 0, 0, 1, 0));
    kSeam.kBuffList[&kTamer] = &kTamerBuffs;
    // Characters not listed by name share the partner's list. The null entry is set apart, so that
    // asking for no character does not find the partner's buffs.
    kSeam.kBuffList.kOther = &kPartnerBuffs; // every other character's
    kSeam.kBuffList[nullptr] = nullptr;

    // The first value picks the owner, 13 for the tamer and 11 for the partner, and the second is
    // the buff id. Each of the three calls misses in one way, so nothing is sent.
    Ok(30451, 13, 40);  // the tamer has no such buff
    Ok(30451, 11, 41);  // nor the partner this one
    Ok(30451, 12, 40);  // nobody's kind
    m_kNet.ExpectNothingBeforeMarker();
    Ok(30451, 11, 40);
    // The first byte tells the server whose buff it is: the partner's goes out as {2, 40, 0} and
    // the tamer's, further down, as {1, 40, 0}.
    m_kNet.ExpectNext(4005, Join({{2}, U16(40)}));
    // The same answer that was dropped above now sends, because the tamer has the buff.
    ASSERT_TRUE(kTamerBuffs.AddBuff(40, 0, 0, 1, 0));
    Ok(30451, 13, 40);
    m_kNet.ExpectNext(4005, Join({{1}, U16(40)}));
}

TEST_F(MessageBoxActionsTest, ASummonItemBoxAsksAgainWithItsValueAndUsesItOnlyWithAConnection)
{
    Ok(30160, 6);
    // Printing 30161 opens the second box through the fixture's hook, and the row then copies its
    // own value 6 into it.
    ASSERT_EQ(Printed(), std::vector<int>{30161});
    cMessageBox* pNext = g_MessageBoxList.GetLastBox();
    ASSERT_NE(pNext, nullptr);
    EXPECT_EQ(pNext->GetCode(), 30161);
    EXPECT_EQ(pNext->m_nValue1, 6);

    // Without a game client the second box changes nothing.
    cCliGame* pGame = net::g_pGame;
    // The game pointer is null just for the answer. It comes back before the marker check, which
    // has to show that nothing was sent.
    net::g_pGame = nullptr;
    Answer(*pNext, true);
    net::g_pGame = pGame;
    // The item's slot must stay open: without a request no server reply would come to unlock it.
    EXPECT_FALSE(m_kData.IsLockedPos(6));
    m_kNet.ExpectNothingBeforeMarker();
}

TEST_F(MessageBoxActionsTest, ASaleConfirmedAtTheNpcStoreGoesToTheStoreOnlyWhileItIsShown)
{
    StubWindowManager kWindows;
    // Window 55 is not open yet, so this sale is dropped without an event. That is why three
    // answers leave two entries.
    Ok(11028, 3, 2);
    kWindows.Manager().OpenWindow(55);
    Ok(11028, 3, 2);
    // Box 20082 leads to the same event 85 as 11028 does.
    Ok(20082, 5, 1);
    EXPECT_EQ(m_kSeen, (Seen{{85, 3, 2}, {85, 5, 1}}));
}

TEST_F(MessageBoxActionsTest, AnItemOfAConfirmedGradeIsAskedForASecondTimeWithItsValues)
{
    // The two items differ in name and in the last field, 13 for item 6102. That field makes the
    // sale of 6102 ask twice, while 6101 sells at the first answer.
    test::GameTables kItems({{6101, 61, L"Potion"}, {6102, 61, L"Relic", 0, 0, 0, 0, 0, "", 0, 13}}, {}, 0, 0);
    ASSERT_TRUE(kItems.Loaded());
    cItemData kSlot{};
    // PackType joins the item type and the stack count in one word.
    kSlot.m_nType = cItemData::PackType(6102, 1);
    m_kData.GetInven().SetSlot(3, kSlot);
    kSlot.m_nType = cItemData::PackType(6101, 1);
    m_kData.GetInven().SetSlot(4, kSlot);
    StubWindowManager kWindows;
    kWindows.Manager().OpenWindow(55);

    Ok(11028, 3, 2);
    ASSERT_EQ(Printed(), std::vector<int>{20082});
    cMessageBox* pNext = g_MessageBoxList.GetLastBox();
    ASSERT_NE(pNext, nullptr);
    EXPECT_EQ(pNext->GetCode(), 20082);
    EXPECT_EQ(pNext->m_nValue1, 3);
    EXPECT_EQ(pNext->m_nValue2, 2);
    // The first answer has opened the second box and told the store nothing. The event follows
    // when that box is accepted, with the same slot 3 and count 2.
    EXPECT_TRUE(m_kSeen.empty());
    Answer(*pNext, true);
    Ok(11028, 4, 1);
    EXPECT_EQ(m_kSeen, (Seen{{85, 3, 2}, {85, 4, 1}}));
}

TEST_F(MessageBoxActionsTest, TheNpcEventOpensEveryBagAndAsksTheNpcTheTamerTalksTo)
{
    StubWindowManager kWindows;
    StubTamer kTamer;
    test::FakeCharacters kSeam;
    kSeam.pTamer = &kTamer;
    test::FakeWorldHost kHooks;
    kHooks.nTalkNpc = 77;
    m_kData.GetInven().SetOpenSlotCount(42);
    // The page count has to be brought up to date after the slot count changes; 42 open slots then
    // give two pages.
    m_kData.GetInven().UpdatePageCount();
    ASSERT_EQ(m_kData.GetInven().GetPageCount(), 2u);
    Ok(30621);
    // Window 50 is opened once per page, with the page as its index: 0 and 1 exist, and 2 would be
    // one too many.
    EXPECT_TRUE(kWindows.Manager().IsShowWindow(50, 0));
    EXPECT_TRUE(kWindows.Manager().IsShowWindow(50, 1));
    EXPECT_FALSE(kWindows.Manager().IsShowWindow(50, 2));
    // The tamer's id comes first, then the id of the NPC it talks to, which the fake world answers
    // as 77.
    m_kNet.ExpectNext(3124, Join({U32(0x2005), U32(77)}));
    EXPECT_EQ(Printed(), std::vector<int>{10019});
}

TEST_F(MessageBoxActionsTest, StartingAnItemsTimeTakesOneOfItsStackOrSaysThereIsNoRoom)
{
    cData_Inven& kInven = m_kData.GetInven();
    cItemData kOne{};
    kOne.m_nType = cItemData::PackType(6101, 1);
    kInven.SetSlot(2, kOne);
    // A stack of one needs no splitting, so the packet names the item's own slot.
    Ok(30176, 2);
    m_kNet.ExpectNext(3984, U16(2));

    cItemData kThree{};
    kThree.m_nType = cItemData::PackType(6101, 3);
    kInven.SetSlot(0, kThree);
    // With slots 0, 1 and 2 taken, the search for room has to pass over the occupied ones.
    kInven.SetSlot(1, kOne);
    Ok(30177, 0);
    // Slot 3 is the first empty one: one unit moves there, then its time starts.
    m_kNet.ExpectNext(3907, Join({U16(0), U16(3), U16(1)}));
    m_kNet.ExpectNext(3984, U16(3));

    // The move above is still waiting for its answer. Its locks and pending state are cleared so
    // that the refusal below comes from the full bag alone.
    m_kData.ClearLockList();
    m_kData.ClearPendingMove();
    // Slots 3 to 20 are filled and 0 to 2 already hold items, so none of the 21 open slots can
    // take the split unit.
    for (int nSlot = 3; nSlot < 21; ++nSlot)
        kInven.SetSlot(nSlot, kOne);
    Ok(30176, 0);
    EXPECT_EQ(Printed(), std::vector<int>{30501});
    m_kNet.ExpectNothingBeforeMarker();
}

TEST_F(MessageBoxActionsTest, TheHatchGameStartsOnlyWhenTheMoneyCoversEveryItem)
{
    m_nHatchCount = 3;
    // One short of the limit for three items: 19999 is refused with 11003, and 20000 is accepted.
    m_kData.GetInven().SetMoney(19999, false);
    Ok(30540);
    EXPECT_EQ(Printed(), std::vector<int>{11003});
    m_kNet.ExpectNothingBeforeMarker();

    m_kData.GetInven().SetMoney(20000, false);
    Ok(30540);
    // The second byte is the count that event 212 gave.
    m_kNet.ExpectNext(5005, {1, 3});
}

TEST_F(MessageBoxActionsTest, TheTutorialAnswersSendTheirKindAndRefusalsSayWhy)
{
    // The first byte names the tutorial box, 3 for 30550 and 2 for 30549. The second is 1 only
    // when 30550 is accepted while the asked event answers no; a cancel sends 0, and so does an
    // acceptance met by a yes.
    m_bAnswerSet = true;
    Ok(30550);
    m_kNet.ExpectNext(1114, {3, 0});
    m_bAnswerSet = false;
    Ok(30550);
    m_kNet.ExpectNext(1114, {3, 1});
    Cancel(30549);
    m_kNet.ExpectNext(1114, {2, 0});
    Cancel(30550);
    m_kNet.ExpectNext(1114, {3, 0});
    EXPECT_EQ(Printed(), (std::vector<int>{30412, 30551, 30551}));
}

TEST_F(MessageBoxActionsTest, EventRowsCarryTheBoxValues)
{
    Ok(30018, 41);
    // For event 103 the flag follows the answer, 1 for Ok and 0 for Cancel. For event 139 both
    // boxes are accepted and the code decides: 30045 gives 1, 30046 gives 0.
    Cancel(30018, 42);
    Cancel(30019, 43);
    Ok(30045, 5);
    Ok(30046, 6);
    Ok(10017, 7);
    Ok(20031, 8);
    Ok(30065);
    Cancel(30065);
    Cancel(20038);
    Ok(30312);
    Cancel(30314);
    // Twelve answers leave eleven entries, so the expected list does not match the calls above one
    // to one.
    EXPECT_EQ(m_kSeen, (Seen{{103, 1, 41}, {103, 0, 42}, {103, 0, 43}, {139, 1, 5}, {139, 0, 6}, {116}, {398},
                             {176}, {177}, {3}, {402}}));
}

TEST_F(MessageBoxActionsTest, AnItemNoticeRemovesOrMarksTheNamedSlotOnlyWhereThePlayerDataHasIt)
{
    cItemData kItem{};
    kItem.m_nType = cItemData::PackType(6101, 2);
    kItem.m_nEndTime = 5000;
    cData_Inven& kInven = m_kData.GetInven();
    struct sCASE
    {
        // These go into the box as its first, second and third value.
        int nWhat, nContainer, nIndex;
        bool bOk;
        int nEndTime;    // what inventory slot 4 holds afterwards (0 when cleared)
        uint32_t nType;  // and its first word
        Seen kEvents;
    };
    // The container picks the target: 0 is the inventory, and 2 and 9 are passed on as events 58
    // and 59, where answer 1 arrives as 0 and answer 2 as 1. Marking sets the end time to -1 and
    // leaves the type and count as they were.
    const sCASE aCases[] = {
        {1, 0, 4, true, 0, 0, {}},                                       // removed
        {1, 0, 4, false, 0, 0, {}},                                      // the Cancel answer is the same
        {2, 0, 4, true, -1, kItem.m_nType, {}},                          // marked
        {3, 0, 4, false, -1, kItem.m_nType, {}},
        {1, 0, 21, true, 5000, kItem.m_nType, {}},                       // past the open slots
        {1, 0, -1, true, 5000, kItem.m_nType, {}},
        {1, 7, 4, true, 5000, kItem.m_nType, {}},                        // no such container
        {4, 0, 4, true, 5000, kItem.m_nType, {}},                        // no such answer
        {1, 2, 4, true, 5000, kItem.m_nType, {{58, 0, 4}}},              // the warehouses hear of it
        {2, 9, 6, false, 5000, kItem.m_nType, {{59, 1, 6}}},
    };
    for (const sCASE& kCase : aCases) {
        // Earlier cases clear or mark the slot, so each one starts from a full stack with end time
        // 5000.
        kInven.SetSlot(4, kItem);
        m_kSeen.clear();
        Answer(Open(20029, kCase.nWhat, kCase.nContainer, kCase.nIndex), kCase.bOk);
        SCOPED_TRACE(testing::Message() << kCase.nWhat << " " << kCase.nContainer << " " << kCase.nIndex);
        EXPECT_EQ(kInven.GetSlot(4)->m_nType, kCase.nType);
        EXPECT_EQ(kInven.GetSlot(4)->m_nEndTime, kCase.nEndTime);
        EXPECT_EQ(m_kSeen, kCase.kEvents);
    }

    // Equipment: a removal empties the slot, a mark tells the tamer's parts or rebuilds its equipment's effects.
    m_kData.GetEquip().SetSlot(2, &kItem, true);
    StubTamer kTamer;
    test::FakeCharacters kSeam;
    kSeam.pTamer = &kTamer;
    // Answer 2 on container 1 marks slot 2 and reports the changed part to the tamer; answer 3
    // below marks it too but refreshes the effects. Each check also rules out the other call.
    Ok(20029, 2, 1, 2);
    EXPECT_EQ(m_kData.GetEquip().GetSlot(2)->m_nEndTime, -1);
    EXPECT_EQ(kSeam.Calls("ChangeEquipPart"), std::vector<std::string>{kSeam.Line("ChangeEquipPart", &kTamer, 0, 2, 0)});
    EXPECT_TRUE(kSeam.Calls("RefreshEquipEffects").empty());
    // Puts the end time back to 5000; otherwise the -1 from the first mark would satisfy the next
    // check by itself.
    m_kData.GetEquip().SetSlot(2, &kItem, true);
    kSeam.kCalls.clear();
    Ok(20029, 3, 1, 2);
    EXPECT_EQ(m_kData.GetEquip().GetSlot(2)->m_nEndTime, -1);
    EXPECT_TRUE(kSeam.Calls("ChangeEquipPart").empty());
    EXPECT_EQ(kSeam.Calls("RefreshEquipEffects"), std::vector<std::string>{kSeam.Line("RefreshEquipEffects", &kTamer)});
    Ok(20029, 1, 1, 2);
    EXPECT_FALSE(m_kData.GetEquip().HasItem(2));
}

TEST_F(MessageBoxActionsTest, TheTamerChangeSendsTakesTheItemClosesItsWindowsAndCelebrates)
{
    StubWindowManager kWindows;
    StubTamer kTamer;
    test::FakeCharacters kSeam;
    kSeam.pTamer = &kTamer;
    cItemData kItem{};
    kItem.m_nType = cItemData::PackType(16300, 2);
    m_kData.GetInven().SetSlot(5, kItem);
    kWindows.Manager().OpenWindow(86);
    kWindows.Manager().OpenWindow(129);
    Ok(30180, 31, 5);
    // Both box values go out as 32-bit words, although the second is an inventory slot.
    m_kNet.ExpectNext(1314, Join({U32(31), U32(5)}));
    // The item is taken on sending, without waiting for a reply: the stack goes from 2 to 1 here
    // and to 0 in the second round.
    EXPECT_EQ(m_kData.GetInven().GetSlot(5)->GetCount(), 1u);
    EXPECT_FALSE(kWindows.Manager().IsShowWindow(86));
    EXPECT_FALSE(kWindows.Manager().IsShowWindow(129));
    EXPECT_EQ(kTamer.kLog,
              (std::vector<std::string>{"sound Game\\Character_levelup_01.wav", "effect System/levelup.nif"}));

    // Without the windows it only sends and takes the item.
    Ok(30180, 31, 5);
    m_kNet.ExpectNext(1314, Join({U32(31), U32(5)}));
    EXPECT_EQ(m_kData.GetInven().GetSlot(5)->GetCount(), 0u);
}

TEST_F(MessageBoxActionsTest, TheQuestRowsReleaseTheArrowAndGiveUpOnlyTheShownQuest)
{
    cQuestArrow kArrow;
    cQuestArrow* pSaved = g_pQuestArrow;
    g_pQuestArrow = &kArrow;
    // The arrow gets a target first, so that its release can be seen.
    kArrow.SetArrow(5, 99, cQuestArrow::TARGET_NPC, L"npc");
    ASSERT_NE(kArrow.GetTarget(), nullptr);
    Ok(30113);
    EXPECT_EQ(kArrow.GetTarget(), nullptr);
    EXPECT_FALSE(kArrow.IsActive());
    g_pQuestArrow = pSaved;

    // The quest to give up is the one the description window shows, asked only while it is shown.
    StubWindowManager kWindows;
    test::FakeWorldHost kHooks;
    kHooks.nTalkNpc = 77;
    kHooks.nSelectedQuest = 12;
    Ok(30001);
    // The fake counts how often the selected quest is asked for. It stays at 0 while window 62 is
    // closed and becomes 1 once the window is shown.
    EXPECT_EQ(kHooks.nSelectedQuestAsked, 0);
    kWindows.Manager().OpenWindow(62);
    Ok(30001);
    EXPECT_EQ(kHooks.nSelectedQuestAsked, 1);
}

TEST_F(MessageBoxActionsTest, FinishActionQuitsConfirmsTheDeathAndOpensTheUnionStore)
{
    StubWindowManager kWindows;
    Ok(10013);
    // Quit() removes the message it finds, so each check speaks for the answers since the one
    // before.
    EXPECT_TRUE(Quit());
    Cancel(10014);
    EXPECT_TRUE(Quit());
    Ok(30371);
    EXPECT_TRUE(kWindows.Manager().IsShowWindow(76));
    Ok(12001);
    // The body is four 32-bit words: a check word computed from the two access values, those two
    // values, and a fixed word.
    m_kNet.ExpectNext(1022, Join({U32(protocol::DieConfirmCheck(net::g_nAccessValue1, net::g_nAccessValue2)),
                                  U32(net::g_nAccessValue1), U32(net::g_nAccessValue2), U32(protocol::FixedClientWord)}));
    // Covers both answers above, the store window and the death confirmation: neither may end the
    // program.
    EXPECT_FALSE(Quit());
    // A code with a row finishes only where its row says so.
    Ok(1);
    EXPECT_TRUE(Quit());
    Ok(19999);
    EXPECT_TRUE(Quit());
}

TEST_F(MessageBoxActionsTest, LoggingOutLeavesForTheServerSelectionWithTheQuizForgotten)
{
    std::unique_ptr<CFlowMgr> pFlows;
    // A flow manager is made only if none is there; pFlows then owns it until the test ends.
    if (g_pFlowMgr == nullptr) {
        pFlows = std::make_unique<CFlowMgr>();
        pFlows->Init();
    }
    // Non-zero values, so that the reset to 0 can be told from fields that were never set.
    g_SuneungEventInfo.nPhase = 3;
    g_SuneungEventInfo.nOwnRank = 9;
    Ok(99998);
    // The answer merely queues the change of flow. It takes effect in Update(), after which flow 3
    // is the only one left.
    EXPECT_TRUE(g_pFlowMgr->HasQueuedCommand());
    g_pFlowMgr->Update();
    EXPECT_EQ(g_pFlowMgr->GetTopFlowID(), 3);
    EXPECT_EQ(g_pFlowMgr->GetFlowCount(), 1);
    EXPECT_EQ(g_SuneungEventInfo.nPhase, 0);
    EXPECT_EQ(g_SuneungEventInfo.nOwnRank, 0);
}

TEST_F(MessageBoxActionsTest, CancellingTheAccountWaitDropsTheConnectionAndQuitsOnlyForOwnLoginEditions)
{
    CServiceConfig kConfig;
    kConfig.SetServiceType(2);
    Cancel(10020);
    EXPECT_EQ(net::g_pActive, nullptr);
    EXPECT_EQ(net::g_pAccount, nullptr);
    EXPECT_FALSE(Quit());
    kConfig.SetServiceType(3);
    // The connection pointers are already null from the first cancel, so the row must also cope
    // with having nothing to drop. Type 3 adds the quit.
    Cancel(10020);
    EXPECT_TRUE(Quit());
}

TEST_F(MessageBoxActionsTest, WebRowsHandTheShellOnlyTheirAddresses)
{
    CServiceConfig kConfig;
    kConfig.SetServiceType(2);
    cMessageBox& kBox = Open(2);
    // The address travels in the box's caller text, which Open leaves for the test to fill.
    std::wcscpy(kBox.m_szCallerText, L"https://example.test/a");
    Answer(kBox, true);
    EXPECT_EQ(g_kOpened, std::vector<std::wstring>{L"https://example.test/a"});
    EXPECT_FALSE(Quit());

    kConfig.SetServiceType(3);
    cMessageBox& kOwnLogin = Open(2);
    std::wcscpy(kOwnLogin.m_szCallerText, L"https://example.test/a");
    Answer(kOwnLogin, true);
    // The same code quits under type 3 but not under type 2, so the service type decides and not
    // the box.
    EXPECT_TRUE(Quit());

    // A text that is no web address is refused by the launch routine.
    kConfig.SetServiceType(2);
    g_kOpened.clear();
    cMessageBox& kBad = Open(2);
    std::wcscpy(kBad.m_szCallerText, L"calc.exe");
    Answer(kBad, true);
    // RecordOpen was not reached, so the refusal happens before the launch routine hands anything
    // on.
    EXPECT_TRUE(g_kOpened.empty());
    EXPECT_FALSE(Quit());

    // The edition's pages: 10051 its second address, then quit; 20061 its home page.
    Ok(10051);
    EXPECT_TRUE(Quit());
    Ok(20061);
    // The list was empty after the refused text, so entry 0 belongs to 10051 and entry 1 to 20061.
    ASSERT_EQ(g_kOpened.size(), 2u);
    EXPECT_EQ(g_kOpened[0], std::wstring(kConfig.GetNewsPage()));
    EXPECT_EQ(g_kOpened[1], std::wstring(kConfig.GetHomePage()));
    EXPECT_FALSE(Quit()) << "the home page does not quit";

    // Type 2 has no shop page: 20090 opens nothing.
    g_kOpened.clear();
    Ok(20090);
    EXPECT_TRUE(g_kOpened.empty());
}

TEST_F(MessageBoxActionsTest, ABoxActsOnceOkThenCancelRunsOnlyTheOkRow)
{
    cMessageBox* pBox = g_MessageBoxList.ShowBox(L"title", L"text", 30018, 2);
    ASSERT_NE(pBox, nullptr);
    pBox->m_nValue1 = 4;
    // OnOk and OnCancel are called directly on one box, without the list closing it in between. If
    // the box acted twice, the cancel row would add {103, 0, 4}.
    pBox->OnOk(true);
    pBox->OnCancel(true);
    EXPECT_EQ(m_kSeen, (Seen{{103, 1, 4}}));
}

TEST_F(MessageBoxActionsTest, ARowLeftToALaterWindowIssueDoesNothingButClose)
{
    StubWindowManager kWindows;
    kWindows.Manager().OpenWindow(12);
    Ok(20004);
    // An empty list also shows that no code was printed, since the fixture opens a box for each
    // printed code.
    EXPECT_EQ(g_MessageBoxList.GetCount(), 0);
    EXPECT_TRUE(m_kSeen.empty());
    EXPECT_FALSE(Quit());
    m_kNet.ExpectNothingBeforeMarker();
}

} // namespace
