// The party model's requests and results: invitations sent with their checks in order, invitations
// received and answered, the answers to the player's invitations, leave, expel and hand-over through
// the real senders, loot rule requests, the experience share and the loot roll, and one invitation and
// one joined party through the protocol.
#include "PartyTestSupport.h"

#include "client/network/CommunityPayloads.h"
#include "client/network/GameProtocol.h"
#include "client/network/ItemPayloads.h"
#include "client/network/cNetwork.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/shell/cResist.h"
#include "client/world/characters/CPelkoUser.h"
#include "client/world/characters/CTamerUser.h"
#include "support/net/game/GameTables.h"

#include "base/StringFormat.h"

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace test {
namespace {

using Texts = std::vector<std::pair<int, std::wstring>>;

// Without a game connection for the holder's lifetime.
class Offline
{
public:
    // The constructor keeps the connection it finds and the destructor puts exactly that pointer
    // back, so holders may be nested. Code that needs the connection must run after the holder's
    // block has ended.
    Offline() : m_pSaved(net::g_pGame) { net::g_pGame = nullptr; }
    ~Offline() { net::g_pGame = m_pSaved; }
    // A copy would write the saved pointer back a second time, perhaps after the connection had
    // been changed, so copying is ruled out.
    Offline(const Offline&) = delete;
    Offline& operator=(const Offline&) = delete;

private:
    cCliGame* m_pSaved;
};

// Tests fire contents events into the model and check two outputs: the recorded message codes, and
// the packets sent. Each ExpectNext takes one packet in sending order, so a packet that a test
// leaves unread turns up in its next check. ExpectNothingBeforeMarker proves that nothing else
// went out.
class CPartyRequestsTest : public PartyTest
{
protected:
    void SetUp() override
    {
        PartyTest::SetUp();
        // With this option at 0 an incoming invitation is refused before it is shown, so it is
        // switched on here for the tests that need to see one.
        g_pResist->m_Global.nPartyRequests = 1;
    }
    // The event takes an address, so the name is passed by value: the copy can be written to and
    // lives until Fire has returned.
    void Invite(std::wstring strName) { Fire(CPartyContents::EVENT_INVITE_NAME, &strName); }
    void Answer(int32_t nResult, const std::wstring& strName)
    {
        // Results can be negative, and the cast keeps their bits: -3 travels as 0xFFFFFFFD.
        net::sGUILD_VALUE_NAME kAnswer{static_cast<uint32_t>(nResult), strName};
        Fire(CPartyContents::EVENT_INVITE_ANSWER, &kAnswer);
    }
    // The same prints are recorded twice, as codes with texts and as codes alone. Both lists must
    // be emptied together, or one of them would still show messages from the set-up.
    void Clear()
    {
        kPrintedTexts.clear();
        Printed().clear();
    }
    // The state every row of a check table starts from: no party, nothing open, play mode 1.
    void Plain()
    {
        m_pModel->ResetParty();
        // Without this a name invited by an earlier row would still be waiting, and inviting it
        // again would be silent instead of giving the message under test.
        m_pModel->Update(60.0f); // every sent invitation expires
        m_pPrinted->nMessageBoxes = 0;
        m_pBattle->bRegistered = false;
        m_pTutorial->bRunning = false;
        m_kOwnTamer.m_bDie = 0;
        g_nPlayMode = 1;
        g_nSceneMode = 0;
        g_pGameIF->CloseWindow(WT_TRADE);
        // Closing the window does not cover this set: the leave test marks the trade window as
        // shown here directly, without opening one.
        m_kNet.ports->byType.kShown.clear();
        // This comes last so that nothing printed by the steps above is counted as a result of the
        // test.
        Clear();
    }
    static std::vector<uint8_t> AnswerWire(int32_t nAnswer, const std::wstring& strName)
    {
        // The answer on the wire is a signed 32-bit result followed by the inviter's name.
        return PayloadBuilder().I32(nAnswer).Str(strName).Data();
    }
    static std::vector<uint8_t> Slot32(uint32_t nSlot) { return PayloadBuilder().U32(nSlot).Data(); }
    void Slot(int nEvent, int32_t nSlot) { Fire(nEvent, &nSlot); }
    // Led by the player in slot 0 with Ann (1) and Bob (2); or led by Ann.
    void Party(bool bLeading) { Join(77, 0, bLeading ? 0 : 1, {Member(1, L"Ann"), Member(2, L"Bob")}); }
};

// --- invitations sent ---

TEST_F(CPartyRequestsTest, TheInvitationChecksStopAtTheFirstThatApplies)
{
    // A row sets up one obstacle, invites one name, and gives the single message expected and
    // whether a packet leaves. Two rows expect neither, so silence is a result of its own and
    // differs from a refusal with a message.
    struct sROW
    {
        const char* szCase;
        std::function<void()> fnSet;
        std::wstring strName;
        int nMessage; // 0: none
        bool bSent;
    };
    // The functions are only stored here. They run later in the loop, each after Plain, so a row
    // needs to set just what differs from the plain state. The row with three others also uses a
    // name that breaks the rule; getting the full-party message shows that the party size is
    // checked before the name.
    const sROW kRows[] = {
        {"a message box is open", [this] { this->m_pPrinted->nMessageBoxes = 1; }, L"Amy",
         CPartyContents::kMsgBusy, false},
        {"registered for a battle", [this] { this->m_pBattle->bRegistered = true; }, L"Amy",
         CPartyContents::kMsgBattleRegistered, false},
        {"battle mode", [] { g_nPlayMode = 2; }, L"Amy", 0, false},
        {"a tutorial runs", [this] { this->m_pTutorial->bRunning = true; }, L"Amy",
         CPartyContents::kMsgTutorial, false},
        {"play mode 0", [] { g_nPlayMode = 0; }, L"Amy", CPartyContents::kMsgPlayMode, false},
        {"the trade window is shown", [] { g_pGameIF->OpenWindow(WT_TRADE); }, L"Amy",
         CPartyContents::kMsgBusy, false},
        {"not the leader", [this] { this->Party(false); }, L"Amy", CPartyContents::kMsgNotLeader,
         false},
        {"three others, before the name",
         [this] { this->Join(77, 0, 0, {Member(1, L"Ann"), Member(2, L"Bob"), Member(3, L"Cid")}); },
         L"ab", CPartyContents::kMsgPartyFull, false},
        {"a name against the rule", [] {}, L"ab", CPartyContents::kMsgBadName, false},
        {"the own name", [] {}, kOwnName, CPartyContents::kMsgNotTamer, false},
        {"a name sent 5 s ago",
         [this] {
             this->Invite(L"Amy");
             // The first invitation is meant to go out, so its packet is taken here. Left unread,
             // it would fail the loop's check that the second one sends nothing.
             this->m_kNet.ExpectNext(protocol::TypeParty2301, this->Wire(L"Amy"));
             // Five of the ten seconds have passed, so the name is still blocked.
             this->m_pModel->Update(5.0f);
             this->Clear();
         },
         L"Amy", 0, false},
        {"everything allowed", [] {}, L"Amy", CPartyContents::kMsgInviteSent, true},
    };
    for (const sROW& kRow : kRows) {
        Plain();
        kRow.fnSet();
        // The set-up may print messages of its own, as joining a party or the earlier invitation
        // can, so the records are emptied again just before the call under test.
        Clear();
        Invite(kRow.strName);
        const std::vector<int> kExpected = kRow.nMessage != 0 ? std::vector<int>{kRow.nMessage} : std::vector<int>{};
        EXPECT_EQ(Printed(), kExpected) << kRow.szCase;
        if (kRow.bSent)
            m_kNet.ExpectNext(protocol::TypeParty2301, Wire(kRow.strName));
        // This runs for sent rows too, where it proves that there was one packet and not two.
        m_kNet.ExpectNothingBeforeMarker();
    }
    // The last row left Amy as a sent invitation. Inviting her again would be silent for that
    // reason alone, and the check without a connection would prove nothing.
    Plain();
    {
        // The inner block ends before the packet check below, so the connection is back when the
        // marker is needed.
        Offline kOffline;
        Invite(L"Amy");
        EXPECT_TRUE(Printed().empty()) << "without a game client nothing";
    }
    m_kNet.ExpectNothingBeforeMarker();
}

TEST_F(CPartyRequestsTest, TheSameNameMayBeInvitedAgainAfterTenSeconds)
{
    Plain();
    Invite(L"Amy");
    EXPECT_EQ(kPrintedTexts, (Texts{{CPartyContents::kMsgInviteSent, L"Amy"}}));
    EXPECT_TRUE(m_pModel->HasSentInvitations());
    // The second invitation comes at 9.5 s and must be silent. It must not restart the wait
    // either: half a second later, at exactly 10 s, the name is free. Both steps are exact in
    // binary, so the sum hits the limit without rounding.
    m_pModel->Update(9.5f);
    Invite(L"Amy");
    m_pModel->Update(0.5f);
    EXPECT_FALSE(m_pModel->HasSentInvitations());
    Invite(L"Amy");
    // Three calls give two packets, from the first and the third.
    m_kNet.ExpectNext(protocol::TypeParty2301, Wire(L"Amy"));
    m_kNet.ExpectNext(protocol::TypeParty2301, Wire(L"Amy"));
    m_kNet.ExpectNothingBeforeMarker();
    EXPECT_EQ(Printed().size(), 2u);
}

TEST_F(CPartyRequestsTest, AnEmptyNameOrAMissingTargetIsNoOne)
{
    Plain();
    Invite(L"");
    int32_t nNone = 0;
    Fire(CPartyContents::EVENT_INVITE_TARGET, &nNone);
    // The number is 0x1200F. Cut to 16 bits it would be 0x200F, a valid tamer number, so the
    // expected message shows that the whole value is checked before it is used as an ID.
    int32_t nWide = 0x12000 | 15; // the low half would name Tom below
    PlaceTamer(5, L"Tom");
    Fire(CPartyContents::EVENT_INVITE_TARGET, &nWide);
    EXPECT_EQ(Printed(), (std::vector<int>{CPartyContents::kMsgNoTarget, CPartyContents::kMsgNoTarget,
                                           CPartyContents::kMsgNoTarget}));
    m_kNet.ExpectNothingBeforeMarker();
}

TEST_F(CPartyRequestsTest, ATargetTamerIsInvitedByItsName)
{
    Plain();
    PlaceTamer(5, L"Tom");
    int32_t nTom = TamerID(5);
    Fire(CPartyContents::EVENT_INVITE_TARGET, &nTom);
    // The event carries an object number, but the packet carries the name found through it, just
    // as when inviting by name.
    m_kNet.ExpectNext(protocol::TypeParty2301, Wire(L"Tom"));

    PartyTestCharacter kPartner(12, L"Agu");
    m_kCharacters.AddPelko(40, &kPartner);
    Clear();
    // The number 0x1028 has the partner type in its upper bits and index 40 in its low twelve. The
    // object exists, so the answer is that it is no tamer, not that there is no target.
    int32_t nPartner = 0x1000 | 40;
    Fire(CPartyContents::EVENT_INVITE_TARGET, &nPartner);
    EXPECT_EQ(Printed(), (std::vector<int>{CPartyContents::kMsgNotTamer}));
    // The manager was given the address of a local object, so it has to be taken out before the
    // function ends.
    m_kCharacters.Pelkos().Remove(40);
    Clear();
    int32_t nOwn = 0x2000 | kOwnTamerIndex;
    Fire(CPartyContents::EVENT_INVITE_TARGET, &nOwn);
    EXPECT_EQ(Printed(), (std::vector<int>{CPartyContents::kMsgNotTamer})) << "the player's own tamer";
    m_kNet.ExpectNothingBeforeMarker();
}

// --- answers to the player's invitations ---

TEST_F(CPartyRequestsTest, AnAnswerFreesTheFirstSentInvitationAndTellsTheResult)
{
    Plain();
    // Zed is invited before Amy, so that the order of sending and the order by name differ and the
    // check below can tell them apart.
    Invite(L"Zed");
    Invite(L"Amy");
    Clear();
    // The answer carries a name that was never invited, and one entry is freed all the same: the
    // choice does not depend on the name in the answer.
    Answer(-1, L"Whoever");
    ASSERT_EQ(m_pModel->GetSentInvitations().size(), 1u);
    EXPECT_EQ(m_pModel->GetSentInvitations().begin()->first, L"Zed") << "the first by name went";

    const std::pair<int32_t, int> kResults[] = {{0, CPartyContents::kMsgAnswerZero},
                                                {-3, CPartyContents::kMsgAnswerCannot},
                                                {-2, CPartyContents::kMsgAnswerMinus2},
                                                {-1, CPartyContents::kMsgAnswerRefused}};
    for (const auto& [nResult, nMessage] : kResults) {
        Clear();
        // Kim was never invited either. The message takes its text from the answer and does not
        // need a matching sent invitation.
        Answer(nResult, L"Kim");
        EXPECT_EQ(kPrintedTexts, (Texts{{nMessage, L"Kim"}})) << nResult;
    }
    Clear();
    // A result outside the four listed ones prints nothing.
    Answer(5, L"Kim");
    EXPECT_TRUE(Printed().empty());
}

// --- invitations received ---

TEST_F(CPartyRequestsTest, AnInvitationIsRefusedAtOnceWhenTheOptionIsOff)
{
    Plain();
    g_pResist->m_Global.nPartyRequests = 0;
    std::wstring strInviter = L"Ann";
    Fire(CPartyContents::EVENT_INVITED, &strInviter);
    // The refusal is the same -1 that the player sends when refusing by hand, so the inviter
    // cannot tell the two apart by the number.
    m_kNet.ExpectNext(protocol::TypeParty2302, AnswerWire(-1, L"Ann"));
    EXPECT_TRUE(Printed().empty());
    EXPECT_TRUE(m_pModel->GetInviterName().empty());
}

TEST_F(CPartyRequestsTest, AnInvitationThatCannotBeShownIsAnsweredMinusThree)
{
    struct sROW
    {
        const char* szCase;
        std::function<void()> fnSet;
    };
    // Each row is a single state that keeps the invitation from being shown. Nothing empties the
    // records after the set-up here, so a new row must use a set-up that prints nothing itself.
    const sROW kRows[] = {
        {"the tamer is dead", [this] { this->m_kOwnTamer.m_bDie = 1; }},
        {"a box is open", [this] { this->m_pPrinted->nMessageBoxes = 1; }},
        {"controller mode 1", [] { g_nSceneMode = 1; }},
        {"controller mode 3", [] { g_nSceneMode = 3; }},
        {"play mode 2", [] { g_nPlayMode = 2; }},
        {"registered for a battle", [this] { this->m_pBattle->bRegistered = true; }},
        {"a tutorial runs", [this] { this->m_pTutorial->bRunning = true; }},
        {"the gacha window exists", [] { g_pGameIF->OpenWindow(WT_GOTCHA); }},
    };
    for (const sROW& kRow : kRows) {
        Plain();
        kRow.fnSet();
        std::wstring strInviter = L"Ann";
        Fire(CPartyContents::EVENT_INVITED, &strInviter);
        // The answer -3 is kept apart from the refusal -1: on the inviting side the two results
        // print different messages.
        m_kNet.ExpectNext(protocol::TypeParty2302, AnswerWire(-3, L"Ann"));
        EXPECT_TRUE(Printed().empty()) << kRow.szCase;
        // Plain does not touch this window, and its mere existence blocks the invitation, so it is
        // deleted and not just closed. A row added after this one would otherwise get -3 for the
        // wrong reason.
        if (g_pGameIF->GetWindow(WT_GOTCHA) != nullptr)
            g_pGameIF->DeleteWindow(g_pGameIF->GetWindow(WT_GOTCHA));
    }
    m_kNet.ExpectNothingBeforeMarker();
}

TEST_F(CPartyRequestsTest, AnInvitationIsShownThenAcceptedOrRefused)
{
    for (const int nEvent : {CPartyContents::EVENT_INVITE_ACCEPT, CPartyContents::EVENT_INVITE_REFUSE}) {
        Plain();
        // Plain and Clear leave the chat lines alone. Without this the second round would count
        // the line of the first one as well.
        m_kNet.lines.clear();
        std::wstring strInviter = L"Ann";
        Fire(CPartyContents::EVENT_INVITED, &strInviter);
        EXPECT_EQ(kPrintedTexts, (Texts{{CPartyContents::kMsgInvited, L"Ann"}}));
        EXPECT_EQ(m_pModel->GetInviterName(), L"Ann");
        std::wstring strLine;
        // The expected line goes through the same translation call, so the comparison holds
        // whatever text that call returns for the format.
        FormatW(strLine, TranslateKorToEng(L"파티초대:%s"), L"Ann");
        ASSERT_EQ(m_kNet.lines.size(), 1u);
        EXPECT_EQ(m_kNet.lines[0].nCode, CPartyContents::kInviteLineCode);
        EXPECT_EQ(m_kNet.lines[0].strText, strLine);
        // Showing the invitation sends nothing; the inviter gets an answer only when the player
        // has chosen.
        m_kNet.ExpectNothingBeforeMarker();

        Fire(nEvent);
        const int32_t nAnswer = nEvent == CPartyContents::EVENT_INVITE_ACCEPT ? 1 : -1;
        m_kNet.ExpectNext(protocol::TypeParty2302, AnswerWire(nAnswer, L"Ann"));
        // Either answer forgets the inviter, which leaves the model ready for the next invitation.
        EXPECT_TRUE(m_pModel->GetInviterName().empty());
    }
}

// --- the member actions, through the real senders ---

TEST_F(CPartyRequestsTest, LeavingIsCheckedBySenderAndSent)
{
    struct sROW
    {
        const char* szCase;
        std::function<void()> fnSet;
        int nMessage;
    };
    const sROW kRows[] = {
        {"no party", [] {}, CPartyContents::kMsgNoParty},
        {"the trade window",
         [this] {
             this->Party(true);
             // The leave check asks the port which windows are shown, not the game interface.
             // Marking the type in this set is enough, and no real window is opened.
             this->m_kNet.ports->byType.kShown.insert(WT_TRADE);
         },
         CPartyContents::kMsgBusy},
        {"play mode 2",
         [this] {
             this->Party(true);
             g_nPlayMode = 2;
         },
         CPartyContents::kMsgPlayMode},
        {"in a party", [this] { this->Party(true); }, 0},
    };
    for (const sROW& kRow : kRows) {
        Plain();
        kRow.fnSet();
        // The port's flag does not follow the model by itself. It is copied after the set-up,
        // because that is where a row joins its party.
        m_kNet.ports->windows.hasParty = m_pModel->IsInParty();
        Clear();
        Fire(CPartyContents::EVENT_LEAVE);
        const std::vector<int> kExpected = kRow.nMessage != 0 ? std::vector<int>{kRow.nMessage} : std::vector<int>{};
        EXPECT_EQ(Printed(), kExpected) << kRow.szCase;
        // The leave packet has no payload.
        if (kRow.nMessage == 0)
            m_kNet.ExpectNext(protocol::TypeParty2307, {});
        m_kNet.ExpectNothingBeforeMarker();
    }
}

TEST_F(CPartyRequestsTest, ExpelAndHandOverAreCheckedThenSent)
{
    // Every row here must end without a packet; the two allowed requests follow after the loop.
    // The party has slots 0 to 2, so slot 3 is the empty one.
    struct sROW
    {
        const char* szCase;
        bool bParty;
        bool bLeading;
        bool bTrade;
        int nEvent;
        int32_t nSlot;
        int nMessage;
    };
    // The two events differ for an empty slot: expelling prints the no-party message, while
    // handing over stays silent. The trading rows use a leader and a filled slot, so only the open
    // window can stop them.
    const sROW kRows[] = {
        {"expel without party", false, false, false, CPartyContents::EVENT_EXPEL, 1, CPartyContents::kMsgNoParty},
        {"expel by a member", true, false, false, CPartyContents::EVENT_EXPEL, 2, CPartyContents::kMsgNotLeader},
        {"expel of an empty slot", true, true, false, CPartyContents::EVENT_EXPEL, 3, CPartyContents::kMsgNoParty},
        {"expel while trading", true, true, true, CPartyContents::EVENT_EXPEL, 2, CPartyContents::kMsgBusy},
        {"hand-over without party", false, false, false, CPartyContents::EVENT_HAND_OVER, 1,
         CPartyContents::kMsgNoParty},
        {"hand-over by a member", true, false, false, CPartyContents::EVENT_HAND_OVER, 2,
         CPartyContents::kMsgNotLeader},
        {"hand-over of an empty slot", true, true, false, CPartyContents::EVENT_HAND_OVER, 3, 0},
        {"hand-over while trading", true, true, true, CPartyContents::EVENT_HAND_OVER, 2, CPartyContents::kMsgBusy},
    };
    for (const sROW& kRow : kRows) {
        Plain();
        if (kRow.bParty)
            Party(kRow.bLeading);
        if (kRow.bTrade)
            g_pGameIF->OpenWindow(WT_TRADE);
        Clear();
        Slot(kRow.nEvent, kRow.nSlot);
        const std::vector<int> kExpected = kRow.nMessage != 0 ? std::vector<int>{kRow.nMessage} : std::vector<int>{};
        EXPECT_EQ(Printed(), kExpected) << kRow.szCase;
        m_kNet.ExpectNothingBeforeMarker();
    }
    // The last row leaves the trade window open, and both requests below would be turned away as
    // busy without this.
    Plain();
    Party(true);
    Slot(CPartyContents::EVENT_EXPEL, 2);
    // Expelling sends the name of the member in the slot, so slot 2 becomes Bob, while the
    // hand-over below sends the slot number itself.
    m_kNet.ExpectNext(protocol::TypeParty2306, Wire(L"Bob"));
    Slot(CPartyContents::EVENT_HAND_OVER, 1);
    m_kNet.ExpectNext(protocol::TypeParty2308, Slot32(1));
}

TEST_F(CPartyRequestsTest, ALootRuleRequestIsSentOnlyForOtherValues)
{
    Plain();
    m_pModel->RequestLootRule(1, 1, 2);
    EXPECT_EQ(Printed(), (std::vector<int>{CPartyContents::kMsgNoParty}));
    Party(true); // rule 0, random 0, grade 1
    Clear();
    // These are the values the party already has, so the request is dropped without a message.
    m_pModel->RequestLootRule(0, 0, 1);
    m_kNet.ExpectNothingBeforeMarker();
    m_pModel->RequestLootRule(1, 1, 2);
    // The payload is the rule in 32 bits, then the random setting and the grade in one byte each.
    m_kNet.ExpectNext(protocol::TypeParty2309, PayloadBuilder().U32(1).U8(1).U8(2).Data());
    m_pModel->RequestGradeRule(3);
    // The rule and random setting are still 0 although 1 and 1 were requested just before: sending
    // a request does not change the party's own values.
    m_kNet.ExpectNext(protocol::TypeParty2309, PayloadBuilder().U32(0).U8(0).U8(3).Data());
    EXPECT_TRUE(Printed().empty());
}

// --- results ---

TEST_F(CPartyRequestsTest, TheExperienceShareIsAppliedAndShownInWholeUnits)
{
    CTamerUser kTamer;
    kTamer.m_pBaseStat = new CTamerUser::sUSER_STAT(&kTamer);
    CPelkoUser kPartner;
    kPartner.m_pBaseStat = new CPelkoUser::sUSER_STAT(&kPartner);
    // The test needs a tamer with stats, so a local one replaces the fixture's. Both locals die
    // with this function, which is why the end of the test takes them out of the manager again.
    m_kCharacters.SetMyTamer(&kTamer);
    m_kCharacters.AddPelko(30, &kPartner);
    std::vector<std::array<int32_t, 4>> kShown;
    // The message arguments come as pointers, so their values are copied during the call. The
    // first pointer is left out, the other four are read as integers, and -1 marks one that was
    // null.
    m_pPrinted->kOnPrintAll = [&kShown](int nCode, const std::array<void*, 5>& kArgs) {
        std::array<int32_t, 4> kValues{-1, -1, -1, -1};
        for (size_t i = 0; i < 4; ++i) {
            if (kArgs[i + 1] != nullptr)
                kValues[i] = *static_cast<const int32_t*>(kArgs[i + 1]);
        }
        kShown.push_back(kValues);
        (void)nCode;
    };

    net::sPARTY_WORDS kShare;
    // Amounts arrive in hundredths and are cut to whole units: 12345 becomes 123, 1000 becomes 10,
    // and the partner's total of 55500 becomes 555.
    kShare.nFirst = 12345;  // 123.45 gained
    kShare.nSecond = 0;
    kShare.nThird = 987600; // 9876 in total
    kShare.nValue = 0x1000 | 30;
    kShare.nFourth = 1000;
    kShare.nFifth = 0;
    kShare.nSixth = 55500;
    kShare.strName = L"Ann";
    Fire(CPartyContents::EVENT_EXP_SHARE, &kShare);
    EXPECT_EQ(Printed(), (std::vector<int>{CPartyContents::kMsgExp}));
    ASSERT_EQ(kShown.size(), 1u);
    // Without a bonus the last two arguments are null, hence the two -1.
    EXPECT_EQ(kShown[0], (std::array<int32_t, 4>{123, 10, -1, -1}));
    EXPECT_EQ(kTamer.GetUserStat()->GetExp(), 9876);
    EXPECT_EQ(kPartner.GetUserStat()->GetExp(), 555);

    kShare.nFifth = 250; // 2.5 bonus
    kShare.nValue = 0x1000 | 31; // no object there
    // This would be 999 if it were written, so a partner still at 555 proves that no stats were
    // touched.
    kShare.nSixth = 99900;
    Fire(CPartyContents::EVENT_EXP_SHARE, &kShare);
    EXPECT_EQ(Printed().back(), CPartyContents::kMsgExpBonus);
    // The second value is nSecond, which is 0. The third is 1000 plus 250, so 12.5 cut to 12, and
    // the fourth is the bonus alone, 2.5 cut to 2.
    EXPECT_EQ(kShown.back(), (std::array<int32_t, 4>{123, 0, 12, 2}));
    EXPECT_EQ(kPartner.GetUserStat()->GetExp(), 555) << "an id naming no partner writes nothing";

    m_kCharacters.Pelkos().Remove(30);
    m_kCharacters.SetMyTamer(&m_kOwnTamer);
}

TEST_F(CPartyRequestsTest, TheLootRollPostsEveryRollAndTellsWhoGotTheItem)
{
    // Only item 5001 is in the table. The row with 5002 relies on that to show that an unknown
    // item gives no lines and no notification.
    GameTables kTables({{5001, 4001, L"Sword"}}, {}, 0, 0);
    ASSERT_TRUE(kTables.Loaded());
    Party(true);
    struct sROW
    {
        std::wstring strWinner;
        uint32_t nItem;
        int nNotify; // 0: none
        int32_t nSlot;
        int32_t nRoll;
        size_t nLines;
    };
    // The player sits in slot 0 and Bob in slot 2, and the expected roll is the winner's own, 71
    // or 12. Zed is in no slot, so nothing is told even though the item is known.
    const sROW kRows[] = {
        {kOwnName, 5001, CPartyContents::NOTIFY_MY_LOOT, 0, 71, 2},
        {L"Bob", 5001, CPartyContents::NOTIFY_MEMBER_LOOT, 2, 12, 2},
        {L"Zed", 5001, 0, 0, 0, 0},
        {kOwnName, 5002, 0, 0, 0, 0},
    };
    for (const sROW& kRow : kRows) {
        m_pObserver->kSeen.clear();
        kNotices.clear();
        net::sITEM_LETTER kLetter;
        kLetter.strText = kRow.strWinner;
        // The word packs the item number below bit 17 and the count from there up: 5001 with a
        // count of 3 gives 398217. The notification must show the two apart again.
        kLetter.nItemWord = kRow.nItem | (3u << 17);
        kLetter.kLines = {{71, kOwnName}, {12, L"Bob"}};
        Fire(CPartyContents::EVENT_LOOT_ROLL, &kLetter);
        EXPECT_EQ(kNotices.size(), kRow.nLines) << kRow.nItem;
        if (kRow.nNotify == 0) {
            EXPECT_TRUE(m_pObserver->kSeen.empty());
            // Leaving here matters: the checks below read the first notice line, and these rows
            // have none.
            continue;
        }
        std::wstring strFirst;
        FormatW(strFirst, TranslateKorToEng(L"%s님이 %s아이템에 대해 %d의 랜덤수가 나왔습니다."), kOwnName, L"Sword", 71);
        EXPECT_EQ(NoticeLines()[0], strFirst);
        ASSERT_EQ(m_pObserver->kSeen.size(), 1u);
        const PartyNote& kNote = m_pObserver->kSeen[0];
        EXPECT_EQ(kNote.nID, kRow.nNotify);
        // Twelve 32-bit fields take 48 bytes and the item name starts right behind them, so a
        // shorter note must stop the test before the copy reads past its end.
        ASSERT_GE(kNote.kBytes.size(), 48u);
        int32_t aFields[12];
        // The bytes are copied because a byte buffer need not be aligned for reading integers in
        // place.
        std::memcpy(aFields, kNote.kBytes.data(), sizeof(aFields));
        EXPECT_EQ(aFields[0], 3) << "count";
        EXPECT_EQ(aFields[1], 5001);
        EXPECT_EQ(aFields[4], kRow.nSlot);
        EXPECT_EQ(aFields[5], kRow.nRoll);
        EXPECT_EQ(aFields[11], 1) << "the grade rule";
        EXPECT_EQ(TextOf(kNote.kBytes, 48), L"Sword");
    }
}

// --- through the protocol ---

TEST_F(CPartyRequestsTest, AnInvitationGoesOutAndTheJoinedPartyOpensTheWindows)
{
    Plain();
    Invite(L"Amy");
    m_kNet.ExpectNext(protocol::TypeParty2301, Wire(L"Amy"));
    PayloadBuilder kParty;
    // The header starts with the party number 88, which is checked below once the message has been
    // read.
    kParty.U32(88).U32(1).U32(0).U8(0).U8(0).U8(1);
    kParty.U32(0).U32(80001).U16(9).Str(L"Amy").U32(31001).U16(8).Str(L"Pal").U32(101).U32(2).U16(TamerID(0)).U16(
        PartnerID(0));
    // This stands where the next member's slot would be and ends the list, so Amy in slot 0 is the
    // only member read.
    kParty.U32(0xFFFFFFFFu);
    m_kNet.Deliver(protocol::TypeParty2310, kParty);
    EXPECT_TRUE(m_pModel->IsInParty());
    EXPECT_EQ(m_pModel->GetPartyInfo().nPartyID, 88u);
    EXPECT_EQ(MemberNames(), (std::vector<std::wstring>{L"Amy"}));
    EXPECT_EQ(m_pModel->FindMemberBySlot(0)->kTamer.nObjectID, TamerID(0));
    // No test code opens these windows; the joined party alone brings them up.
    EXPECT_TRUE(Shown(WT_PARTY));
    EXPECT_TRUE(Shown(WT_PARTY_ITEM_LOOT));
    EXPECT_TRUE(Shown(WT_MY_ITEM_LOOT));
}

} // namespace
} // namespace test
