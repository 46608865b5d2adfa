// The party model's state: the map entry's party block, members joining, leaving and being expelled, the
// leader, the loot rule, the queries, the target and the members' visibility, and its read view.
#include "PartyTestSupport.h"

#include "client/network/CommunityPayloads.h"
#include "client/network/GamePayloads.h"
#include "client/shell/contents/AdaptPartySystem.h"
#include "client/windows/common/PopUpEvents.h"
#include "client/windows/hud/cTamerWindow.h"
#include "client/world/characters/CPelko.h"
#include "client/world/characters/cCharLabel.h"
#include "client/world/characters/cCharImage.h"
#include "support/windows/WindowsTestSupport.h"

#include <algorithm>
#include <list>
#include <string>
#include <vector>

namespace test {
namespace {

using Names = std::vector<std::wstring>;
using Texts = std::vector<std::pair<int, std::wstring>>;
using Routes = std::vector<std::pair<int, std::wstring>>;

// Drives the party model through Fire and reads what comes out of it in four records: printed
// messages, observer notifications, routed events and played sounds. Joining fills these records
// too, so a test that compares them exactly calls ClearRecords between its set-up and the step it
// checks.
class CPartyContentsTest : public PartyTest
{
protected:
    // Event 170 with the party id and the members (the player's own record among them at slot 0).
    void Sync(uint32_t nPartyID, const std::vector<sPARTY_MEMBER>& kOthers, uint8_t nLeader = 0)
    {
        ::sPARTY_INFO kInfo;
        kInfo.nPartyID = nPartyID;
        kInfo.nValue3 = 1;
        // The field's name does not tell, but this one carries the leader's slot.
        kInfo.nValue4 = nLeader;
        // A block with id 0 means no party, so it goes out without the player's own record and
        // key.
        if (nPartyID != 0) {
            kInfo.listMember.push_back(Member(0, kOwnName));
            kInfo.nOwnKey = 0;
        }
        for (const sPARTY_MEMBER& kMember : kOthers)
            kInfo.listMember.push_back(kMember);
        Fire(CPartyContents::EVENT_PARTY_SYNC, &kInfo);
    }
    // Empties all the records together; one left out would let results of the set-up leak into the
    // exact comparisons.
    void ClearRecords()
    {
        kPrintedTexts.clear();
        Printed().clear();
        m_pObserver->kSeen.clear();
        m_pRouted->kSeen.clear();
        m_kHost.kPlayed.clear();
    }
    bool PlayedJoinSound() const
    {
        // Asks for exactly one, so a sound played twice fails as well as a missing one.
        return std::count(m_kHost.kPlayed.begin(), m_kHost.kPlayed.end(), CPartyContents::kJoinSound) == 1;
    }
    // For the events that carry the slot as a single byte. The leader, removal and target events
    // take 32-bit values and are fired directly with their own variables.
    void Slot8(int nEvent, uint8_t nSlot) { Fire(nEvent, &nSlot); }
    // True only while all three are shown; it turns false as soon as one of them is hidden.
    static bool PartyWindowsShown()
    {
        return Shown(WT_PARTY) && Shown(WT_PARTY_ITEM_LOOT) && Shown(WT_MY_ITEM_LOOT);
    }
    static bool LeaderMarkShown()
    {
        return cGameInterface::GetWindowSafe<cTamerWindow>()->IsLeaderMarkShown();
    }
    // Two others, Ann in slot 1 and Bob in slot 2; the player in slot 0 leads.
    void JoinWithAnnAndBob() { Join(77, 0, 0, {Member(1, L"Ann"), Member(2, L"Bob")}); }
};

// --- event 170: the map entry's party block ---

TEST_F(CPartyContentsTest, TheMapEntryWithoutPartyWhileInNoneChangesNothing)
{
    Sync(0, {});
    EXPECT_FALSE(m_pModel->IsInParty());
    EXPECT_TRUE(Printed().empty());
    EXPECT_TRUE(m_pObserver->kSeen.empty());
    EXPECT_TRUE(m_pRouted->kSeen.empty());
}

TEST_F(CPartyContentsTest, TheMapEntryWithoutPartyEndsTheOneHeld)
{
    JoinWithAnnAndBob();
    ClearRecords();
    Sync(0, {});
    EXPECT_FALSE(m_pModel->IsInParty());
    EXPECT_TRUE(m_pModel->GetPartyInfo().kMembers.empty());
    EXPECT_EQ(Printed(), (std::vector<int>{CPartyContents::kMsgPartyEnded}));
    // An empty name in the routed event stands for the player; another member's leaving carries
    // that member's name.
    EXPECT_EQ(Routed(), (Routes{{CPartyContents::ROUTER_LEFT, L""}}));
    EXPECT_FALSE(PartyWindowsShown());
}

TEST_F(CPartyContentsTest, TheMapEntryWithAPartyJoinsIt)
{
    Sync(55, {Member(1, L"Ann")});
    EXPECT_TRUE(m_pModel->IsInParty());
    EXPECT_EQ(m_pModel->GetPartyInfo().nMySlot, 0) << "the key of the player's own name";
    // The block held two records, the player's and Ann's. The member list keeps the others only,
    // so counts taken from it leave the player out.
    EXPECT_EQ(MemberNames(), (Names{L"Ann"})) << "the player's own record is no member";
    EXPECT_TRUE(PartyWindowsShown());
    // The records were not cleared and joining may print more than this message, so it is searched
    // for instead of comparing the whole list.
    EXPECT_NE(std::find(Printed().begin(), Printed().end(), CPartyContents::kMsgPartyFormed), Printed().end());
    EXPECT_TRUE(PlayedJoinSound());
    // Only the last routed event is checked: the values have to follow whatever else joining
    // sends.
    EXPECT_EQ(Routed().back(), (std::pair<int, std::wstring>{CPartyContents::ROUTER_VALUES, L""}));
}

TEST_F(CPartyContentsTest, TheMapEntryWithAMemberRenamedRebuildsTheMembers)
{
    JoinWithAnnAndBob();
    ClearRecords();
    // The id is the one already held, so this is an update and not a new party. Slot 2 changes
    // from Bob to Cid, which is printed as one leaving and one joining, while the observer gets a
    // single rebuild instead of a notice for each.
    Sync(77, {Member(1, L"Ann"), Member(2, L"Cid")});
    EXPECT_EQ(MemberNames(), (Names{L"Ann", L"Cid"}));
    EXPECT_EQ(m_pObserver->Ids(), (std::vector<int>{CPartyContents::NOTIFY_REBUILT}));
    EXPECT_EQ(kPrintedTexts, (Texts{{CPartyContents::kMsgMemberLeft, L"Bob"},
                                      {CPartyContents::kMsgMemberJoined, L"Cid"}}));
}

// --- members ---

TEST_F(CPartyContentsTest, APartyJoinedWithIdZeroIsNoParty)
{
    // Id 0 is the mark for no party, so the members that come with it must be dropped too.
    Join(0, 0, 0, {Member(1, L"Ann")});
    EXPECT_FALSE(m_pModel->IsInParty());
    EXPECT_TRUE(m_pModel->GetPartyInfo().kMembers.empty());
    EXPECT_FALSE(PartyWindowsShown());
}

TEST_F(CPartyContentsTest, APartyFormedMakesThePlayerTheLeader)
{
    uint32_t aCreated[2] = {9, 0};
    Fire(CPartyContents::EVENT_PARTY_CREATED, aCreated);
    EXPECT_EQ(m_pModel->GetLeaderSlot(), 0);
    EXPECT_TRUE(m_pModel->IsLeader());
    // A new party starts with grade 1, the same value that the loot rule handler puts in place of
    // 0.
    EXPECT_EQ(m_pModel->GetPartyInfo().nGradeRule, 1);
    EXPECT_TRUE(LeaderMarkShown());
    EXPECT_TRUE(PartyWindowsShown());
    // The order counts: the leader is set, and its message printed, before the party is announced.
    EXPECT_EQ(Printed(), (std::vector<int>{CPartyContents::kMsgLeader, CPartyContents::kMsgPartyFormed}));
}

TEST_F(CPartyContentsTest, AMemberJoinedForTheOwnSlotChangesNothing)
{
    JoinWithAnnAndBob();
    ClearRecords();
    // The name differs from the player's on purpose: the own record is recognised by its slot, 0,
    // and not by its name.
    sPARTY_MEMBER kOwn = Member(0, L"Dan");
    Fire(CPartyContents::EVENT_MEMBER_JOINED, &kOwn);
    EXPECT_EQ(MemberNames(), (Names{L"Ann", L"Bob"}));
    EXPECT_TRUE(Printed().empty());
    EXPECT_TRUE(m_pObserver->kSeen.empty());
    EXPECT_TRUE(m_pRouted->kSeen.empty());
    EXPECT_TRUE(m_kHost.kPlayed.empty());
}

TEST_F(CPartyContentsTest, AMemberJoinedIsAddedAndTold)
{
    JoinWithAnnAndBob();
    ClearRecords();
    sPARTY_MEMBER kCid = Member(3, L"Cid");
    Fire(CPartyContents::EVENT_MEMBER_JOINED, &kCid);
    EXPECT_EQ(MemberNames(), (Names{L"Ann", L"Bob", L"Cid"}));
    EXPECT_EQ(kPrintedTexts, (Texts{{CPartyContents::kMsgMemberJoined, L"Cid"}}));
    ASSERT_EQ(m_pObserver->kSeen.size(), 1u);
    EXPECT_EQ(m_pObserver->kSeen[0].nID, CPartyContents::NOTIFY_JOINED);
    // The joined notice carries the slot as one byte, unlike the target and sight notices, which
    // send it as 32 bits.
    EXPECT_EQ(m_pObserver->kSeen[0].kBytes, (std::vector<uint8_t>{3}));
    EXPECT_EQ(Routed(), (Routes{{CPartyContents::ROUTER_JOINED, L"Cid"}}));
    EXPECT_TRUE(PlayedJoinSound());
}

TEST_F(CPartyContentsTest, AMemberLeavingIsRemovedAndTheLastOneEndsTheParty)
{
    JoinWithAnnAndBob();
    ClearRecords();
    Slot8(CPartyContents::EVENT_MEMBER_LEFT, 1);
    EXPECT_EQ(MemberNames(), (Names{L"Bob"}));
    EXPECT_EQ(m_pObserver->Ids(), (std::vector<int>{CPartyContents::NOTIFY_LEFT}));
    EXPECT_EQ(kPrintedTexts, (Texts{{CPartyContents::kMsgMemberLeft, L"Ann"}}));
    EXPECT_EQ(Routed(), (Routes{{CPartyContents::ROUTER_LEFT, L"Ann"}}));
    // Bob is still there, so the party goes on with two people. Only the removal of the last other
    // member below ends it.
    EXPECT_TRUE(m_pModel->IsInParty());

    ClearRecords();
    Slot8(CPartyContents::EVENT_MEMBER_LEFT, 2);
    // The name has to be read before the reset, because the reset frees the member it belongs to.
    EXPECT_EQ(kPrintedTexts, (Texts{{CPartyContents::kMsgMemberLeft, L"Bob"}})) << "the name, then the reset";
    EXPECT_FALSE(m_pModel->IsInParty());
    EXPECT_FALSE(PartyWindowsShown());
}

TEST_F(CPartyContentsTest, TheOwnSlotLeavingOrExpelledEndsTheParty)
{
    struct sCASE
    {
        int nEvent;
        Routes kRoutes;
        std::vector<int> kPrinted;
    };
    // Both events clear the party in the same way when they name the own slot; only the routed
    // event and the message tell leaving from being expelled.
    const sCASE kCases[] = {
        {CPartyContents::EVENT_MEMBER_LEFT, {{CPartyContents::ROUTER_LEFT, L""}}, {CPartyContents::kMsgPartyEnded}},
        {CPartyContents::EVENT_MEMBER_EXPELLED, {{CPartyContents::ROUTER_EXPELLED, L""}}, {CPartyContents::kMsgExpelled}},
    };
    for (const sCASE& kCase : kCases) {
        // Each case ends the party, so the next one has to join again.
        JoinWithAnnAndBob();
        ClearRecords();
        Slot8(kCase.nEvent, 0);
        EXPECT_FALSE(m_pModel->IsInParty()) << kCase.nEvent;
        EXPECT_TRUE(m_pModel->GetPartyInfo().kMembers.empty()) << kCase.nEvent;
        EXPECT_EQ(Routed(), kCase.kRoutes) << kCase.nEvent;
        EXPECT_EQ(Printed(), kCase.kPrinted) << kCase.nEvent;
    }
}

TEST_F(CPartyContentsTest, AMemberExpelledIsRemovedAndTold)
{
    JoinWithAnnAndBob();
    ClearRecords();
    Slot8(CPartyContents::EVENT_MEMBER_EXPELLED, 2);
    EXPECT_EQ(MemberNames(), (Names{L"Ann"}));
    // Expelling has its own notification, message and routed event, so a listener for leaving
    // members does not hear of it.
    EXPECT_EQ(m_pObserver->Ids(), (std::vector<int>{CPartyContents::NOTIFY_EXPELLED}));
    EXPECT_EQ(kPrintedTexts, (Texts{{CPartyContents::kMsgMemberExpelled, L"Bob"}}));
    EXPECT_EQ(Routed(), (Routes{{CPartyContents::ROUTER_EXPELLED, L"Bob"}}));
}

TEST_F(CPartyContentsTest, AMemberRemovedByTheServerIsTold)
{
    JoinWithAnnAndBob();
    ClearRecords();
    // The slot is the first 32-bit word, so this removes Ann in slot 1.
    uint32_t aRemoved[2] = {1, 0};
    Fire(CPartyContents::EVENT_MEMBER_REMOVED, aRemoved);
    EXPECT_EQ(MemberNames(), (Names{L"Bob"}));
    // Observers see an ordinary leaving; only the printed message tells that the member was
    // removed.
    EXPECT_EQ(m_pObserver->Ids(), (std::vector<int>{CPartyContents::NOTIFY_LEFT}));
    EXPECT_EQ(kPrintedTexts, (Texts{{CPartyContents::kMsgMemberRemoved, L"Ann"}}));
    uint32_t aUnknown[2] = {3, 0};
    ClearRecords();
    Fire(CPartyContents::EVENT_MEMBER_REMOVED, aUnknown);
    EXPECT_TRUE(Printed().empty()) << "a slot without member ends the handler without a message";
}

TEST_F(CPartyContentsTest, MemberUpdatesReachOnlyAKnownMember)
{
    JoinWithAnnAndBob();
    ClearRecords();
    net::sPARTY_MEMBER_VALUES kValues;
    kValues.nKey = 2;
    // The plain field names hide the meaning, which the checks below show: nValue is the partner's
    // type, nValue9 the tamer's level and nValue10 the partner's level.
    kValues.nValue = 31002;
    // The order within the array matters: the first two are the tamer's HP and maximum HP (50 and
    // 100), the last one is the partner's maximum DS (8).
    kValues.aValue = {50, 100, 7, 9, 30, 60, 4, 8};
    kValues.nValue9 = 33;
    kValues.nValue10 = 44;
    Fire(CPartyContents::EVENT_MEMBER_VALUES, &kValues);
    const party::sPARTY_MEMBER* pBob = m_pModel->FindMemberBySlot(2);
    ASSERT_NE(pBob, nullptr);
    EXPECT_EQ(pBob->kTamer.nLevel, 33);
    EXPECT_EQ(pBob->kPartner.nLevel, 44);
    EXPECT_EQ(pBob->kTamer.GetHP(), 50);
    EXPECT_EQ(pBob->kTamer.GetMaxHP(), 100);
    EXPECT_EQ(pBob->kPartner.GetMaxDS(), 8);
    EXPECT_EQ(pBob->kPartner.nTypeID, 31002u);
    EXPECT_EQ(m_pObserver->Ids(), (std::vector<int>{CPartyContents::NOTIFY_VALUES}));

    // The object ids are those of number 5 and not of slot 1, so the check below can see that the
    // old ids were replaced.
    net::sPARTY_MEMBER_STATS kPlace{1, 205, 3, TamerID(5), PartnerID(5)};
    // Each position packs y into the high 32 bits and x into the low ones: (200 << 32) | 100 gives
    // the tamer x 100 and y 200, and the second word gives the partner y 400.
    net::sPARTY_MEMBER_WORDS kWords{1, (uint64_t{200} << 32) | 100u, (uint64_t{400} << 32) | 300u};
    Fire(CPartyContents::EVENT_MEMBER_PLACE, &kPlace);
    Fire(CPartyContents::EVENT_MEMBER_POSITION, &kWords);
    const party::sPARTY_MEMBER* pAnn = m_pModel->FindMemberBySlot(1);
    EXPECT_EQ(pAnn->nMapID, 205);
    EXPECT_EQ(pAnn->kTamer.nObjectID, TamerID(5));
    EXPECT_EQ(pAnn->nTamerX, 100);
    EXPECT_EQ(pAnn->nTamerY, 200);
    EXPECT_EQ(pAnn->nPartnerY, 400);

    ClearRecords();
    // The same values again, but for a slot that nobody holds: the update must end without a
    // notification.
    kValues.nKey = 3;
    Fire(CPartyContents::EVENT_MEMBER_VALUES, &kValues);
    EXPECT_TRUE(m_pObserver->kSeen.empty()) << "no member in slot 3";
}

TEST_F(CPartyContentsTest, APartnerTypeChangeExchangesThePortrait)
{
    // Static, so that the lambda can name them without a capture and they outlive the fixture's
    // teardown, when the model may still hold pointers to them.
    static cCharImage s_kFirst(1);
    static cCharImage s_kSecond(2);
    // Only the tamer's model 80001 gets the first image; every other model, the partner's
    // included, gets the second. The released pointers therefore show whose portrait was given
    // back.
    m_pWorld->kPortraitOf = [](uint32_t nModelID) { return nModelID == 80001 ? &s_kFirst : &s_kSecond; };
    Join(77, 0, 0, {Member(1, L"Ann")});
    const party::sPARTY_MEMBER* pAnn = m_pModel->FindMemberBySlot(1);
    EXPECT_EQ(pAnn->kTamer.pPortrait, &s_kFirst) << "a tamer's type is its model";
    EXPECT_EQ(pAnn->kTamer.strPortraitPath, "Data\\Dummy\\dummyS.tga") << "an unknown model";
    EXPECT_EQ(pAnn->kPartner.pPortrait, &s_kSecond);

    net::sPARTY_MEMBER_NAME kPartner;
    kPartner.nKey = 1;
    kPartner.nValue = 31001; // the same type: nothing exchanged
    kPartner.strName = L"Gabu";
    Fire(CPartyContents::EVENT_MEMBER_PARTNER, &kPartner);
    EXPECT_TRUE(m_pWorld->kPortraitsReleased.empty());
    // The name is taken over even when the type stays the same; only the portrait exchange depends
    // on the type.
    EXPECT_EQ(pAnn->kPartner.strName, L"Gabu");
    // A new type gives back the old portrait, and only that one: the tamer's stays.
    kPartner.nValue = 31009;
    Fire(CPartyContents::EVENT_MEMBER_PARTNER, &kPartner);
    EXPECT_EQ(m_pWorld->kPortraitsReleased, (std::vector<cCharImage*>{&s_kSecond}));

    Slot8(CPartyContents::EVENT_MEMBER_LEFT, 1);
    // One portrait was released by the type change and two more, the tamer's and the partner's, by
    // the leaving: 1 + 2 = 3.
    EXPECT_EQ(m_pWorld->kPortraitsReleased.size(), 3u) << "a freed member gives both portraits back";
}

// --- the leader ---

TEST_F(CPartyContentsTest, TheLeaderChangeTellsWhoLeads)
{
    // Ann in slot 1 leads at first, so making slot 0 the leader is a real change.
    Join(77, 0, 1, {Member(1, L"Ann"), Member(2, L"Bob")});
    ClearRecords();
    uint32_t nSlot = 0;
    Fire(CPartyContents::EVENT_NEW_LEADER, &nSlot);
    EXPECT_EQ(Printed(), (std::vector<int>{CPartyContents::kMsgLeader}));
    // The mark belongs to the player alone: it appears when the own slot leads and goes again
    // below, when Bob takes over.
    EXPECT_TRUE(LeaderMarkShown());
    EXPECT_EQ(m_pObserver->Ids(), (std::vector<int>{CPartyContents::NOTIFY_LEADER}));

    ClearRecords();
    nSlot = 2;
    Fire(CPartyContents::EVENT_NEW_LEADER, &nSlot);
    EXPECT_EQ(kPrintedTexts, (Texts{{CPartyContents::kMsgNewLeader, L"Bob"}}));
    EXPECT_FALSE(LeaderMarkShown());
    EXPECT_EQ(m_pObserver->Ids(), (std::vector<int>{CPartyContents::NOTIFY_LEADER}));

    ClearRecords();
    // Nobody is in slot 3. The slot is still stored, but with no name to tell, the handler prints
    // nothing and notifies nobody.
    nSlot = 3;
    Fire(CPartyContents::EVENT_NEW_LEADER, &nSlot);
    EXPECT_EQ(m_pModel->GetLeaderSlot(), 3) << "stored";
    EXPECT_TRUE(Printed().empty());
    EXPECT_TRUE(m_pObserver->kSeen.empty());
}

// --- the loot rule ---

TEST_F(CPartyContentsTest, TheLootRuleIsStoredAndShownOnceWithItsTexts)
{
    UITextTable kTexts({{"PARTY_ITEM_LOOTING_RULE_RANDOM", L"Dice"},
                        {"PARTY_ITEM_LOOTING_RULE_ITEM_RARE_MAGIC", L"Magic+"},
                        {"PARTY_ITEM_LOOTING_RULE_ITEM_RARE_ALL", L"All"}});
    JoinWithAnnAndBob();
    ClearRecords();
    // The fields are the rule, its random value and the grade, in the order in which the loot
    // query returns them.
    net::sPARTY_RULE kRule{1, 1, 2};
    Fire(CPartyContents::EVENT_LOOT_RULE, &kRule);
    EXPECT_EQ(kPrintedTexts, (Texts{{CPartyContents::kMsgLootRule, L"Dice : Magic+"}}));
    EXPECT_EQ(m_pObserver->Ids(), (std::vector<int>{CPartyContents::NOTIFY_LOOT_RULE}));

    ClearRecords();
    // Sending the same rule again prints nothing, but the observers are still notified, so a
    // window can refresh each time.
    Fire(CPartyContents::EVENT_LOOT_RULE, &kRule);
    EXPECT_TRUE(Printed().empty()) << "the stored values again";
    EXPECT_EQ(m_pObserver->Ids(), (std::vector<int>{CPartyContents::NOTIFY_LOOT_RULE}));

    // Grade 0 is never stored as it came; it is raised to 1.
    net::sPARTY_RULE kGradeZero{2, 0, 0};
    Fire(CPartyContents::EVENT_LOOT_RULE, &kGradeZero);
    EXPECT_EQ(m_pModel->GetPartyInfo().nGradeRule, 1) << "grade 0 counts as 1";
}

// --- queries ---

TEST_F(CPartyContentsTest, TheQueriesAnswerFromTheParty)
{
    JoinWithAnnAndBob();
    net::sPARTY_RULE kRule{2, 0, 3};
    Fire(CPartyContents::EVENT_LOOT_RULE, &kRule);

    // The queries answer by writing into the payload they were fired with, so the 0 here is
    // replaced by 77.
    uint32_t nPartyID = 0;
    Fire(CPartyContents::EVENT_PARTY_ID_QUERY, &nPartyID);
    EXPECT_EQ(nPartyID, 77u);
    sPARTY_NAME_QUERY kName{2, L"preset"};
    Fire(CPartyContents::EVENT_NAME_QUERY, &kName);
    EXPECT_EQ(kName.strName, L"Bob");
    // The preset text shows that a slot without a member empties the name and does not leave the
    // caller's text standing.
    sPARTY_NAME_QUERY kAbsent{3, L"preset"};
    Fire(CPartyContents::EVENT_NAME_QUERY, &kAbsent);
    EXPECT_EQ(kAbsent.strName, L"");
    sPARTY_LOOT_QUERY kLoot;
    Fire(CPartyContents::EVENT_LOOT_QUERY, &kLoot);
    EXPECT_EQ(kLoot.nRule, 2);
    EXPECT_EQ(kLoot.nRandom, 0);
    EXPECT_EQ(kLoot.nRarity, 3);

    struct sCASE
    {
        uint32_t nID;
        bool bTamer;
        bool bPartner;
    };
    // Each id is put to both queries. A tamer's id must not match as a partner or the other way
    // round, and the ids of number 3 belong to nobody in the party.
    const sCASE kCases[] = {{TamerID(1), true, false}, {PartnerID(2), false, true}, {TamerID(3), false, false}};
    for (const sCASE& kCase : kCases) {
        cCharLabel::sPARTY_QUERY kTamer;
        kTamer.nObjectID = kCase.nID;
        Fire(CPartyContents::EVENT_TAMER_QUERY, &kTamer);
        EXPECT_EQ(kTamer.bPartyMember, kCase.bTamer) << kCase.nID;
        CPelko::sNAME_COLOR_QUERY kPartner;
        kPartner.nObjectID = kCase.nID;
        Fire(CPartyContents::EVENT_PARTNER_QUERY, &kPartner);
        EXPECT_EQ(kPartner.nResult != 0, kCase.bPartner) << kCase.nID;
    }
}

TEST_F(CPartyContentsTest, TheReadViewAnswersFromTheModel)
{
    // The view is bound before the party exists, so the answers after Join show that it reads the
    // model live and keeps no copy.
    AdaptPartySystem kAdapter;
    ASSERT_TRUE(kAdapter.SetContents(m_pModel));
    EXPECT_FALSE(kAdapter.IsInParty());
    Join(77, 0, 2, {Member(1, L"Ann"), Member(2, L"Bob")});
    EXPECT_TRUE(kAdapter.IsInParty());
    // This asks about a slot, IsLeader about the player. With Bob leading from slot 2 the two
    // answers differ.
    EXPECT_TRUE(kAdapter.IsPartyLeader(2));
    EXPECT_FALSE(kAdapter.IsLeader());
    ASSERT_NE(kAdapter.GetMemberInfo(1), nullptr);
    EXPECT_EQ(kAdapter.GetMemberInfo(1)->strTamerName, L"Ann");
    EXPECT_EQ(kAdapter.GetMemberInfo(1)->nMapId, 101);
    EXPECT_EQ(kAdapter.GetMemberInfo(1)->strPartnerName, L"AnnMon");
    // The same pointer as the model's own, so it is valid only as long as the model keeps that
    // member.
    EXPECT_EQ(kAdapter.GetMember(2), m_pModel->FindMemberBySlot(2));
    EXPECT_EQ(kAdapter.GetPartyInfo().kMembers.size(), 2u);
    EXPECT_TRUE(kAdapter.IsMemberTamer(TamerID(2)));
    EXPECT_TRUE(kAdapter.IsMemberPartner(PartnerID(1)));
    EXPECT_FALSE(kAdapter.HasSentInvitations());
    // The player is not in the member list, so the model builds this record on request.
    party::sPARTY_MEMBER kOwn;
    ASSERT_TRUE(m_pModel->MakeOwnMemberRecord(kOwn));
    EXPECT_EQ(kOwn.kTamer.strName, kOwnName);
    EXPECT_EQ(m_pModel->GetSlotByName(kOwnName), 0);
    EXPECT_EQ(m_pModel->GetSlotByName(L"Bob"), 2);
    // Slot 0 is a valid answer, the player's own, so an unknown name has to give -1.
    EXPECT_EQ(m_pModel->GetSlotByName(L"Zed"), -1);
}

// --- the target ---

TEST_F(CPartyContentsTest, TheTargetFollowsTheMembers)
{
    JoinWithAnnAndBob();
    ClearRecords();
    // The event carries an object id and the model looks up the slot from it. A partner's id leads
    // to its tamer's slot as well, here Ann's.
    uint32_t nReleased = PartnerID(1);
    Fire(CPartyContents::EVENT_TARGET_RELEASED, &nReleased);
    EXPECT_EQ(m_pModel->GetTargetedSlot(), 1) << "a release marks the member as the targeted one";
    // An id that belongs to no member: the targeted slot becomes -1 and the one held before, 1, is
    // reported as untargeted.
    uint32_t nMonster = 0x3005;
    Fire(CPartyContents::EVENT_TARGET_SET, &nMonster);
    EXPECT_EQ(m_pModel->GetTargetedSlot(), -1);
    uint32_t nBob = TamerID(2);
    Fire(CPartyContents::EVENT_TARGET_SET, &nBob);
    EXPECT_EQ(m_pModel->GetTargetedSlot(), 2);
    // Three events give three notices. Choosing Bob adds no untargeted one, because the monster
    // had already left the slot at -1.
    ASSERT_EQ(m_pObserver->kSeen.size(), 3u);
    const std::vector<int> kIds = m_pObserver->Ids();
    EXPECT_EQ(kIds, (std::vector<int>{CPartyContents::NOTIFY_UNTARGETED, CPartyContents::NOTIFY_UNTARGETED,
                                      CPartyContents::NOTIFY_TARGETED}));
    EXPECT_EQ(m_pObserver->kSeen[1].kBytes, (std::vector<uint8_t>{1, 0, 0, 0})) << "the old slot, 32-bit";
    EXPECT_EQ(m_pObserver->kSeen[2].kBytes, (std::vector<uint8_t>{2, 0, 0, 0}));
}

// --- the members' visibility ---

TEST_F(CPartyContentsTest, AMemberOutOfSightIsToldOnceAndBackInView)
{
    // Placed before the join, so that the first Update finds Ann in view and has no change to
    // report.
    PlaceTamer(1, L"Ann");
    Join(77, 0, 0, {Member(1, L"Ann")});
    ClearRecords();
    m_pModel->Update(0.1f);
    EXPECT_TRUE(m_pObserver->kSeen.empty()) << "in view";
    RemoveTamer(1);
    m_pModel->Update(0.1f);
    // The second frame without Ann must add nothing: a notice goes out when the visibility
    // changes, not on each frame.
    m_pModel->Update(0.1f);
    ASSERT_EQ(m_pObserver->kSeen.size(), 1u);
    EXPECT_EQ(m_pObserver->kSeen[0].nID, CPartyContents::NOTIFY_OUT_OF_SIGHT);
    // The slot as 32 bits, low byte first, then one byte that is 1 for out of sight; Ann's return
    // below sends the same with 0.
    EXPECT_EQ(m_pObserver->kSeen[0].kBytes, (std::vector<uint8_t>{1, 0, 0, 0, 1}));
    ASSERT_EQ(m_pRouted->kSeen.size(), 1u);
    EXPECT_EQ(m_pRouted->kSeen[0].nID, CPartyContents::ROUTER_SIGHT);
    EXPECT_EQ(TextOf(m_pRouted->kSeen[0].kBytes), L"Ann");
    // The routed event names the member by text instead of the slot, with the same flag as its
    // last byte.
    EXPECT_EQ(m_pRouted->kSeen[0].kBytes.back(), 1);

    PlaceTamer(1, L"Ann");
    m_pModel->Update(0.1f);
    ASSERT_EQ(m_pObserver->kSeen.size(), 2u);
    EXPECT_EQ(m_pObserver->kSeen[1].kBytes, (std::vector<uint8_t>{1, 0, 0, 0, 0}));
}

TEST_F(CPartyContentsTest, EnteringTheGameKeepsTheMapEntrysPartyAndLeavingForgetsIt)
{
    Sync(55, {Member(1, L"Ann")});
    m_pModel->OnGameEnter(); // the in-game screen is entered after the map entry's party block
    EXPECT_TRUE(m_pModel->IsInParty());
    // Leaving has to drop the party together with its windows, or the next entry would start with
    // old members.
    m_pModel->OnGameLeave();
    EXPECT_FALSE(m_pModel->IsInParty());
    EXPECT_TRUE(m_pModel->GetPartyInfo().kMembers.empty());
    EXPECT_FALSE(PartyWindowsShown());
}

TEST_F(CPartyContentsTest, TheRulePopUpOpensWithItsList)
{
    Fire(CPartyContents::EVENT_RULE_WINDOW);
    auto* pWindow = dynamic_cast<PartyStandInWindow*>(g_pGameIF->GetWindow(WT_DIVISION));
    ASSERT_NE(pWindow, nullptr);
    // Both events open the same kind of window; the value handed over on opening decides which
    // list it shows.
    EXPECT_EQ(pWindow->m_nOpenValue, CPartyContents::kRuleList);
    Fire(CPartyContents::EVENT_GRADE_WINDOW);
    // The window is fetched again because the second event may have replaced the one the pointer
    // refers to.
    pWindow = dynamic_cast<PartyStandInWindow*>(g_pGameIF->GetWindow(WT_DIVISION));
    ASSERT_NE(pWindow, nullptr);
    EXPECT_EQ(pWindow->m_nOpenValue, CPartyContents::kGradeList);
}

} // namespace
} // namespace test
