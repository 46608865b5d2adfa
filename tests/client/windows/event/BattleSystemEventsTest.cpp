// The battle model (content 30): the registrant NPC, the server's answers, the match offer, the round and
// the result, the questions of other code and the read view through AdaptBattleSystem.
#include "BattleSystemTestSupport.h"

#include "client/shell/ShellGlobals.h"
#include "client/world/characters/CNpc.h"
#include "client/world/characters/CPelko.h"
#include "client/world/characters/CTamer.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/windows/event/battle/CBattleSystemContents.h"

#include <gtest/gtest.h>

#include <string>

namespace test {
namespace {

using Model = CBattleSystemContents;

// The tests fire server and client events into the model, then read the effect from its getters,
// the printed messages, the shown windows, the flow stack and the notifications an observer
// collects.
class BattleSystemEventsTest : public BattleSystemTest
{
protected:
    // An offer of match 77 (type 1, mode 2): team 1 another tamer and the player, team 2 another.
    net::sBATTLE_OFFER Offer(bool bWithPlayer) const
    {
        net::sBATTLE_OFFER kOffer;
        kOffer.nMatchID = 77;
        kOffer.nSecond = 5;
        kOffer.nThird = 1;
        kOffer.nFourth = 2;
        // Order matters to the tests: the player is the last member of team 1, and team 2 has a
        // single member. Code below relies on this through back(), front() and fixed indexes.
        kOffer.kTeams[1].push_back({kTall, 4101, L"Other"});
        if (bWithPlayer)
            kOffer.kTeams[1].push_back({kSmall, OwnID(), L"Me"});
        kOffer.kTeams[2].push_back({kTall, 4102, L"Third"});
        return kOffer;
    }
    // Needs MakeTamer first, since it reads the tamer. Offer(true) has the same condition, while
    // Offer(false) works without a tamer.
    uint32_t OwnID() const { return static_cast<uint32_t>(m_pCharacters->pTamer->GetID()); }
    void Register()
    {
        // The first number is the answer code, and 9 is taken as accepted. The next two are the
        // match type 1 and mode 2; a refusal such as 5 is printed as its own message.
        net::sBATTLE_REGISTER kTaken{9, 1, 2, 3};
        Fire(net::GE_BATTLE_REGISTER, &kTaken);
    }
};

// --- the registrant NPC ---

TEST_F(BattleSystemEventsTest, TheRegistrantNpcPassesItsChecksInOrder)
{
    WriteRoom({10.0f, 20.0f, 0.0f}, 50.0f);
    LoadBattleTable({{1, 1, 1, kMapID}}, {kTall});
    MakeTamer();
    MakePartner(kTall, 10);
    CNpc* pRegistrant = Npc();
    ASSERT_NE(pRegistrant, nullptr);
    CDataMng kData;
    // The model reads the busy marker through this global, so the test puts its own object there
    // and restores the old one at the end.
    CDataMng* pSavedData = std::exchange(g_pDataMng, &kData);

    // The calls are compared as a list, so their order counts: the attack target is cleared first,
    // then the tamer stops, then the partner.
    const std::vector<std::string> kStopped{"ClearTamerAttackTarget", "StopCharacter " + m_pCharacters->NameOf(m_pCharacters->pTamer),
                                            "StopCharacter " + m_pCharacters->NameOf(m_pCharacters->pPartner)};
    struct sCASE
    {
        const char* pcWhat;
        CsC_AvObject* pObject;
        bool bBusy, bInParty, bInviting, bRegistered;
        bool bStops;
        int nMessage; // 0: none
        bool bPushes;
    };
    // The rows follow the order of the checks. Busy ends the event before the characters are
    // stopped; a wrong object or NPC type ends it after that, without a message. The row with both
    // party and registration expects the party message alone, so that check comes first. The free
    // row stays last because the flow it pushes is run after the loop.
    const sCASE kCases[] = {
        {"a busy marker", pRegistrant, true, false, false, false, false, 0, false},
        {"a monster", m_pCharacters->pPartner, false, false, false, false, true, 0, false},
        {"NPC type 20", Npc(false), false, false, false, false, true, 0, false},
        {"in a party and registered", pRegistrant, false, true, false, true, true, Model::MSG_IN_PARTY, false},
        {"inviting", pRegistrant, false, false, true, false, true, Model::MSG_INVITING, false},
        {"registered", pRegistrant, false, false, false, true, true, Model::MSG_REGISTERED, false},
        {"free", pRegistrant, false, false, false, false, true, 0, true},
    };
    for (const sCASE& c : kCases) {
        SCOPED_TRACE(c.pcWhat);
        // Clears the registration and the NPC id left by the row before.
        m_pModel->Reset();
        if (c.bRegistered)
            Register();
        // Flow commands left over from the set-up are run off here, so HasQueuedCommand below
        // speaks for this event alone. The recorded calls and messages are cleared for the same
        // reason, as Register prints one itself.
        m_pFlows->Update();
        m_pCharacters->kCalls.clear();
        m_pPrinted->kPrinted.clear();
        kData.SetBusy(0, c.bBusy);
        m_pParty->bInParty = c.bInParty;
        m_pParty->bInviting = c.bInviting;
        Fire(Model::GE_BATTLE_REGIST_NPC, c.pObject);
        EXPECT_EQ(m_pCharacters->kCalls, c.bStops ? kStopped : std::vector<std::string>{});
        EXPECT_EQ(Printed(), c.nMessage != 0 ? std::vector<int>{c.nMessage} : std::vector<int>{});
        EXPECT_EQ(m_pFlows->HasQueuedCommand(), c.bPushes);
        // The NPC id is stored only when every check has passed; a stopped event leaves it at 0.
        EXPECT_EQ(m_pModel->GetNpcID(), c.bPushes ? kNpcID : 0u);
    }
    // Runs the push queued by the free row. The mode table and the room previews are checked after
    // it, once flow 12 has been entered.
    EXPECT_EQ(RunFlows(), FLOW_BATTLE_REGISTER);
    EXPECT_EQ(m_pModel->GetModeTable().size(), 1u) << "the mode table is built";
    EXPECT_EQ(m_pModel->GetEnterablePreviews().count(kTall), 1u) << "the room is entered";
    g_pDataMng = pSavedData;
}

// --- the server's answers ---

TEST_F(BattleSystemEventsTest, ARegistrationTakenOpensTheWaitingButtonAndLeavesTheScreen)
{
    // Flow 12 has to be on the stack for the answer to have a screen to leave. It is the only
    // flow, so its pop leaves the stack empty and RunFlows gives -1.
    m_pFlows->PushFlow(FLOW_BATTLE_REGISTER);
    ASSERT_EQ(RunFlows(), FLOW_BATTLE_REGISTER);
    Register();
    EXPECT_EQ(Printed(), std::vector<int>{Model::MSG_REGIST_TAKEN});
    EXPECT_TRUE(m_pModel->IsRegistered());
    EXPECT_EQ(m_pModel->GetMatchType(), 1u);
    EXPECT_EQ(m_pModel->GetMatchMode(), 2u);
    EXPECT_TRUE(Shown(162));
    EXPECT_EQ(RunFlows(), -1) << "flow 12 is popped";
}

TEST_F(BattleSystemEventsTest, ARefusedRegistrationShowsItsCodeAndResetsTheMatch)
{
    // The observer is there before the accepted registration, yet one id is expected at the end:
    // acceptance sends no notification, refusal does.
    BattleObserver kObserver(*m_pModel);
    Register();
    m_pPrinted->kPrinted.clear();
    net::sBATTLE_REGISTER kRefused{5, 2, 3, 4};
    Fire(net::GE_BATTLE_REGISTER, &kRefused);
    EXPECT_EQ(Printed(), std::vector<int>{5});
    EXPECT_FALSE(m_pModel->IsRegistered());
    // Type and mode go back to 1 and 1. Neither the 1 and 2 of the accepted registration nor the 2
    // and 3 of the refusal is kept.
    EXPECT_EQ(m_pModel->GetMatchType(), 1u);
    EXPECT_EQ(m_pModel->GetMatchMode(), 1u);
    EXPECT_EQ(kObserver.kIds, std::vector<int>{BN_REGIST_FAILED});
}

TEST_F(BattleSystemEventsTest, TheCancelAnswerClosesBothWaitWindows)
{
    Register();
    // The registration opened window 162, and the toggle opens 163, so the cancel answer has both
    // to close.
    m_pModel->ToggleWaitWindow();
    ASSERT_TRUE(Shown(163));
    // Zero is the code for a cancellation that went through.
    uint32_t nResult = 0;
    Fire(net::GE_BATTLE_CANCEL, &nResult);
    EXPECT_EQ(Printed().back(), Model::MSG_REGIST_CANCELLED);
    EXPECT_FALSE(m_pModel->IsRegistered());
    EXPECT_FALSE(Shown(162));
    EXPECT_FALSE(Shown(163));
}

TEST_F(BattleSystemEventsTest, AnOfferFindsThePlayersTeamAndAnOfferWithoutThePlayerClearsIt)
{
    MakeTamer();
    BattleObserver kObserver(*m_pModel);
    net::sBATTLE_OFFER kOffer = Offer(true);
    Fire(net::GE_BATTLE_OFFER, &kOffer);
    // No Register came before, so the offer by itself sets the registered state.
    EXPECT_TRUE(m_pModel->IsRegistered());
    EXPECT_EQ(m_pModel->GetMatchID(), 77u);
    EXPECT_EQ(m_pModel->GetOwnTeam(), 1);
    // Counted over both teams, so a second member wrongly marked as the player would show up as 2.
    int nMe = 0;
    for (const auto& [nTeam, kMembers] : m_pModel->GetMatchTeams()) {
        for (const Model::sMemberInfo& kMember : kMembers)
            nMe += kMember.bIsMe ? 1 : 0;
    }
    EXPECT_EQ(nMe, 1);
    const Model::sMemberInfo& kFirst = m_pModel->GetMatchTeams().at(1).front();
    EXPECT_EQ(kFirst.strTamerName, L"Other");
    EXPECT_EQ(kFirst.nPelkoType, kTall);
    EXPECT_EQ(kFirst.strPortrait, "Data\\Pelko\\P31101\\P31101XL.tga");
    EXPECT_TRUE(Shown(163));
    EXPECT_EQ(kObserver.kIds, std::vector<int>{BN_MATCH_FOUND});

    // The second offer replaces the first. Team 1 still has a member, but none with the player's
    // id, so the own team falls from 1 to 0.
    net::sBATTLE_OFFER kWithout = Offer(false);
    Fire(net::GE_BATTLE_OFFER, &kWithout);
    EXPECT_EQ(m_pModel->GetOwnTeam(), 0) << "no team kept from the earlier offer";
}

TEST_F(BattleSystemEventsTest, AnswersMarkTheMembersThatAreKnown)
{
    MakeTamer();
    net::sBATTLE_OFFER kOffer = Offer(true);
    Fire(net::GE_BATTLE_OFFER, &kOffer);
    BattleObserver kObserver(*m_pModel);

    // Code 0 means the answer was accepted, and the 1 is the answer itself. No object id comes
    // with it; the model marks the member flagged as the player, here the last of team 1.
    net::sBATTLE_READY_RESULT kOwn{0, 1};
    Fire(net::GE_BATTLE_READY_RESULT, &kOwn);
    EXPECT_TRUE(m_pModel->GetMatchTeams().at(1).back().bReady);
    ASSERT_EQ(kObserver.kIds, std::vector<int>{BN_MY_ANSWER});
    EXPECT_EQ(kObserver.kStreams.back().size(), 5u);

    // Id 4999 belongs to no member of the offer, while 4102 below is the one in team 2.
    net::sBATTLE_READY kUnknown{1, 4999};
    Fire(net::GE_BATTLE_READY, &kUnknown);
    EXPECT_EQ(kObserver.kIds.size(), 1u) << "an unknown object id changes nothing";
    net::sBATTLE_READY kOther{1, 4102};
    Fire(net::GE_BATTLE_READY, &kOther);
    EXPECT_TRUE(m_pModel->GetMatchTeams().at(2).front().bReady);
    EXPECT_EQ(kObserver.kIds.back(), BN_MEMBER_ANSWER);

    // A code other than 0 is printed as the message number and sends no notification, so the count
    // stays at the two from before.
    net::sBATTLE_READY_RESULT kRefused{30, 1};
    Fire(net::GE_BATTLE_READY_RESULT, &kRefused);
    EXPECT_EQ(Printed().back(), 30);
    EXPECT_EQ(kObserver.kIds.size(), 2u);
}

TEST_F(BattleSystemEventsTest, AWithdrawnOfferResetsTheMatchAndClosesOnlyTheWaitingButton)
{
    MakeTamer();
    Register();
    net::sBATTLE_OFFER kOffer = Offer(true);
    Fire(net::GE_BATTLE_OFFER, &kOffer);
    // Created after the offer, so that BN_MATCH_FOUND is not in its list.
    BattleObserver kObserver(*m_pModel);
    uint32_t nValue = 0;
    Fire(net::GE_BATTLE_WITHDRAWN, &nValue);
    EXPECT_FALSE(m_pModel->IsRegistered());
    EXPECT_EQ(m_pModel->GetMatchID(), 0u);
    EXPECT_EQ(kObserver.kIds, std::vector<int>{BN_MATCH_CLOSED});
    EXPECT_FALSE(Shown(162));
    EXPECT_TRUE(Shown(163)) << "the wait window closes itself";
}

// --- the battle ---

TEST_F(BattleSystemEventsTest, TheRoundCountdownNeverCountsFromAStartAlreadyPast)
{
    BattleObserver kObserver(*m_pModel);
    // The first three numbers give the countdown: the current time 900, the end 1000 and the
    // length 60. The round starts at 1000 - 60 = 940, which leaves 40 to count. The others are 12
    // tickets, type 1 and 3 entries used.
    net::sBATTLE_START kRound{900, 1000, 60, 12, 1, 3};
    Fire(net::GE_BATTLE_START, &kRound);
    EXPECT_TRUE(Shown(165));
    ASSERT_NE(Window(11), nullptr);
    EXPECT_EQ(Window(11)->nOpenValue, 2);
    EXPECT_EQ(kObserver.kIds, std::vector<int>{BN_START_COUNTDOWN});
    EXPECT_FLOAT_EQ(kObserver.LastFloat(), 40.0f);
    EXPECT_EQ(m_pModel->GetTickets64(), 12u);
    EXPECT_EQ(m_pModel->GetTypeRecords().at(1).nEntriesUsed, 3u);

    // The start is now 950 - 60 = 890, ten before the current time 900, and the -10 is raised to
    // 0.
    net::sBATTLE_START kLate{900, 950, 60, 12, 1, 3};
    Fire(net::GE_BATTLE_START, &kLate);
    EXPECT_FLOAT_EQ(kObserver.LastFloat(), 0.0f);

    // The notification carries the round length 60 kept from the last start event, not the
    // countdown.
    m_pModel->StartRound();
    EXPECT_TRUE(Shown(164));
    EXPECT_EQ(kObserver.kIds.back(), BN_ROUND_START);
    EXPECT_FLOAT_EQ(kObserver.LastFloat(), 60.0f);
}

TEST_F(BattleSystemEventsTest, TheOutcomeIsADrawAWinOrALoss)
{
    MakeTamer();
    net::sBATTLE_OFFER kOffer = Offer(true);
    Fire(net::GE_BATTLE_OFFER, &kOffer);
    Fire(net::GE_BATTLE_BEGIN);
    // Begin copies the own team and match id to saved values and ends the registration, so the
    // outcome no longer depends on the offer's state.
    EXPECT_EQ(m_pModel->GetSavedOwnTeam(), 1);
    EXPECT_EQ(m_pModel->GetSavedMatchID(), 77u);
    EXPECT_FALSE(m_pModel->IsRegistered());
    // Pairs of winning team and expected outcome for a player in team 1. The end event may come
    // again, and the latest winner replaces the one before.
    const std::pair<uint8_t, int> kCases[] = {{0, 0}, {1, 1}, {2, -1}};
    for (const auto& [nWinner, nOutcome] : kCases) {
        uint8_t nTeam = nWinner;
        Fire(net::GE_BATTLE_END, &nTeam);
        EXPECT_EQ(m_pModel->GetBattleOutcome(), nOutcome) << int(nWinner);
    }
    EXPECT_TRUE(Shown(166));
}

TEST_F(BattleSystemEventsTest, AResultAddsSignedPointsAndListsTheKnownItems)
{
    net::sBATTLE_SCORE kInfo;
    // The value is 2 to the power of 32 plus 2. The model keeps 64 bits, and GetTicketCount gives
    // the low half, which is 2.
    kInfo.nValue = 0x100000002ull;
    kInfo.kTeams[1] = {4, 10};
    kInfo.kTeams[2] = {1, 3};
    Fire(net::GE_BATTLE_SCORE, &kInfo);
    EXPECT_EQ(m_pModel->GetTicketCount(), 2u) << "the low 32 bits";
    net::sBATTLE_SCORE kLater;
    // Only type 1 is sent this time, so the 3 points of type 2 have to survive from the first
    // score.
    kLater.kTeams[1] = {5, 10};
    Fire(net::GE_BATTLE_SCORE, &kLater);
    EXPECT_EQ(m_pModel->GetTypeRecords().at(2).nPoints, 3u) << "a type the payload leaves out is kept";

    // The points travel as an unsigned 32-bit number but are read as signed: 3 + (-5) = -2.
    // Reading 4294967291 as it stands would add billions. Item 4444 is not in the item table and
    // gets no reward line.
    net::sBATTLE_POINTS kResult{2, static_cast<uint32_t>(-5), {{4444, 1}, {kItem, 3}}};
    Fire(net::GE_BATTLE_POINTS, &kResult);
    // The record's field is unsigned, so the cast is needed to see the negative total.
    EXPECT_EQ(static_cast<int64_t>(m_pModel->GetTypeRecords().at(2).nPoints), -2);
    EXPECT_EQ(m_pModel->GetPointsChange(), -5);
    ASSERT_EQ(m_pModel->GetRewardLines().size(), 1u);
    EXPECT_EQ(m_pModel->GetRewardLines()[0].nItemID, static_cast<uint32_t>(kItem));
    EXPECT_EQ(m_pModel->GetRewardLines()[0].nCount, 3u);
    EXPECT_EQ(m_pModel->GetRewardLines()[0].strItemName, L"Chip");
}

TEST_F(BattleSystemEventsTest, EnteringTheResultWaitsForItAndPushesOrChangesFlowFourteen)
{
    m_pModel->EnterResult();
    EXPECT_FALSE(m_pFlows->HasQueuedCommand()) << "no result yet";
    net::sBATTLE_POINTS kResult{1, 5, {}};
    Fire(net::GE_BATTLE_POINTS, &kResult);

    m_pFlows->PushFlow(FLOW_INGAME);
    ASSERT_EQ(RunFlows(), FLOW_INGAME);
    m_pModel->EnterResult();
    EXPECT_EQ(RunFlows(), FLOW_BATTLE_RESULT);
    EXPECT_EQ(m_pFlows->GetFlowCount(), 2) << "pushed over the game";
    // Leaving pops the flow but keeps the result, which is why EnterResult works again below
    // without another points event.
    m_pModel->LeaveResult();
    EXPECT_EQ(RunFlows(), FLOW_INGAME);

    // The stack is now game and loading. Changing the top gives game and result, so the count is 2
    // again; a push would have made it 3.
    m_pFlows->PushFlow(FLOW_LOADING);
    ASSERT_EQ(RunFlows(), FLOW_LOADING);
    m_pModel->EnterResult();
    EXPECT_EQ(RunFlows(), FLOW_BATTLE_RESULT);
    EXPECT_EQ(m_pFlows->GetFlowCount(), 2) << "the top replaced";
}

// --- questions and tickets ---

TEST_F(BattleSystemEventsTest, QueriesAnswerInTheirPayloadsAndTicketsAdd)
{
    // The 7 is neither possible answer, so a 0 afterwards proves that the model wrote into the
    // payload. The 5 in the team query and the 7 in the playing query do the same job.
    uint8_t nRegistered = 7;
    Fire(Model::GE_BATTLE_IS_REGISTERED, &nRegistered);
    EXPECT_EQ(nRegistered, 0);
    Register();
    Fire(Model::GE_BATTLE_IS_REGISTERED, &nRegistered);
    EXPECT_EQ(nRegistered, 1);

    MakeTamer();
    net::sBATTLE_OFFER kOffer = Offer(true);
    Fire(net::GE_BATTLE_OFFER, &kOffer);
    Fire(net::GE_BATTLE_BEGIN);
    // The player was in team 1 when the battle began, so team 1 answers 1 and team 2 answers 0.
    for (const auto& [nTeam, nAnswer] : {std::pair{1, 1}, std::pair{2, 0}}) {
        CPelko::sTEAM_QUERY kQuery{nTeam, 5};
        Fire(Model::GE_BATTLE_IS_MY_TEAM, &kQuery);
        EXPECT_EQ(kQuery.nResult, nAnswer) << nTeam;
    }

    // The play mode is a global shared with other tests, so it is saved here and restored after
    // the loop. Of the two modes tried, 2 counts as playing.
    const int32_t nSavedMode = g_nPlayMode;
    for (const int32_t nMode : {0, 2}) {
        g_nPlayMode = nMode;
        uint8_t nPlaying = 7;
        Fire(Model::GE_BATTLE_IS_PLAYING, &nPlaying);
        EXPECT_EQ(nPlaying, nMode == 2 ? 1 : 0);
    }
    g_nPlayMode = nSavedMode;

    net::sBATTLE_SCORE kInfo;
    // 0xFFFFFFFF + 3 is 0x100000002. A 32-bit sum would wrap round to 2.
    kInfo.nValue = 0xFFFFFFFFull;
    Fire(net::GE_BATTLE_SCORE, &kInfo);
    int32_t nUsed = 3;
    Fire(Model::GE_BATTLE_TICKET_ADD, &nUsed);
    EXPECT_EQ(m_pModel->GetTickets64(), 0x100000002ull) << "64-bit";
}

TEST_F(BattleSystemEventsTest, TheAdapterAnswersFromTheModel)
{
    AdaptBattleSystem kAdapter;
    ASSERT_TRUE(kAdapter.SetContents(m_pModel));
    MakeTamer();
    net::sBATTLE_OFFER kOffer = Offer(true);
    Fire(net::GE_BATTLE_OFFER, &kOffer);
    EXPECT_TRUE(kAdapter.IsRegistered());
    const sBATTLE_SETUP kSetup = kAdapter.GetBattleSetup();
    EXPECT_EQ(kSetup.nOwnTeam, 1);
    EXPECT_EQ(kSetup.nValue, 1) << "the battle type";
    EXPECT_EQ(kSetup.nType, 2) << "the mode";
    // The teams are flattened in order: the two members of team 1, then the one of team 2. Index 1
    // is therefore the player and index 2 the opponent.
    ASSERT_EQ(kSetup.kMembers.size(), 3u);
    EXPECT_EQ(kSetup.kMembers[1].nTeam, 1);
    EXPECT_EQ(kSetup.kMembers[1].bHighlight, 1);
    EXPECT_EQ(kSetup.kMembers[1].strPicture, "Data\\Pelko\\P31102\\P31102XL.tga");
    EXPECT_EQ(kSetup.kMembers[2].nTeam, 2);

    const int32_t nSavedMode = g_nPlayMode;
    g_nPlayMode = 2;
    EXPECT_TRUE(kAdapter.IsBattlePlaying());
    EXPECT_TRUE(kAdapter.IsBattleMode());
    // Mode 1 has to turn both answers to false, so they follow the play mode and not the offer,
    // which is still open.
    g_nPlayMode = 1;
    EXPECT_FALSE(kAdapter.IsBattlePlaying());
    EXPECT_FALSE(kAdapter.IsBattleMode());
    g_nPlayMode = nSavedMode;
}

} // namespace
} // namespace test
