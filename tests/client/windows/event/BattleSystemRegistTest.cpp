// The battle model's registration block: the mode table, the two steps, the mode steps, the checks before a
// registration and the three packets the model sends.
#include "BattleSystemTestSupport.h"

#include "client/network/cNetwork.h"
#include "client/windows/event/battle/CBattleSystemContents.h"
#include "client/world/characters/CPelko.h"

#include <gtest/gtest.h>

#include <list>

namespace test {
namespace {

using Model = CBattleSystemContents;
using BattleRegistTest = BattleSystemTest;

// --- the mode table and the steps ---

TEST_F(BattleRegistTest, TheModeTableKeepsEnabledRowsAndSelectsTheFirstOfAMode)
{
    // Type 1 has three rows for mode 1: map 1000 is disabled, 1001 and 1002 are enabled. Only
    // reward list 10 is written, so win reward 10 resolves to two entries while lose reward 11
    // resolves to none.
    LoadBattleTable({{2, 1, 1, 2001}, {1, 0, 1, 1000}, {1, 1, 1, 1001, 3, 4, 5, 10, 11}, {1, 1, 1, 1002}, {1, 1, 2, 1003}},
                    {kTall}, {{10, {{kItem, 2}, {4444, 1}}}});
    Model::sRegistScene kScene;
    kScene.BuildModeTable();
    const auto& kModes = kScene.kModeTable.at(1);
    ASSERT_EQ(kModes.at(1).size(), 2u) << "the disabled row is absent";
    // Taken by reference, because the selection is compared with this row by address further down;
    // a copy would not match.
    const Model::sModeInfo& kFirst = kModes.at(1).front();
    EXPECT_EQ(kFirst.nMapID, 1001u);
    EXPECT_EQ(kFirst.nMinLevel, 3u);
    EXPECT_EQ(kFirst.nTicketsNeeded, 4u);
    EXPECT_EQ(kFirst.nEntryLimit, 5u);
    EXPECT_EQ(kFirst.GetPicture(), "Battle\\map.tga");
    EXPECT_EQ(kFirst.GetWinRewards().size(), 2u);
    EXPECT_TRUE(kFirst.GetLoseRewards().empty()) << "a reward id the table lacks";
    EXPECT_TRUE(kFirst.GetMapName().empty()) << "no map list";

    ASSERT_TRUE(kScene.SelectType(1));
    EXPECT_EQ(kScene.pModeInfo, &kFirst);
    EXPECT_EQ(kScene.nMapID, 1001u);
    // The step goes by mode number, not by row: from map 1001 it lands on 1003 in mode 2 and
    // passes over 1002, the second row of mode 1.
    ASSERT_TRUE(kScene.NextMode());
    EXPECT_EQ(kScene.nMapID, 1003u);
    ASSERT_TRUE(kScene.PrevMode());
    EXPECT_EQ(kScene.pModeInfo, &kFirst) << "only the first of a mode is ever selected";
    // No row has type 3, so the call is refused and type 1 stays selected.
    EXPECT_FALSE(kScene.SelectType(3));
    EXPECT_EQ(kScene.nType, 1u);
}

TEST_F(BattleRegistTest, ModeStepsNeverSkipAndStopAtOneAndSix)
{
    // Type 1 has a gap at mode 2, and type 2 lists mode 6 before mode 5.
    LoadBattleTable({{1, 1, 1, 1001}, {1, 1, 3, 1003}, {2, 1, 6, 2006}, {2, 1, 5, 2005}}, {kTall});
    Model::sRegistScene kScene;
    kScene.BuildModeTable();
    ASSERT_TRUE(kScene.SelectType(1));
    EXPECT_FALSE(kScene.PrevMode()) << "mode 1";
    // Mode 3 exists, but a step moves by exactly one, so the missing mode 2 blocks the way to it.
    EXPECT_FALSE(kScene.NextMode()) << "mode 2 is missing";
    EXPECT_EQ(kScene.nMode, 1u);
    ASSERT_TRUE(kScene.SelectType(2));
    // Selecting a type takes its lowest mode, not its first row in the table, which here is mode
    // 6.
    EXPECT_EQ(kScene.nMode, 5u);
    ASSERT_TRUE(kScene.NextMode());
    EXPECT_FALSE(kScene.NextMode()) << "mode 6";
    EXPECT_EQ(kScene.nMode, 6u);
}

TEST_F(BattleRegistTest, TheScreensStepsNotifyOnlyWhatChanged)
{
    LoadBattleTable({{1, 1, 1, 1001}, {1, 1, 2, 1002}, {2, 1, 1, 2001}}, {kTall});
    // The score arrives before the screen is opened, so the model has to hold the count of 2 for
    // type 1 until the mode table is built. Type 2 has no entry in the score and stays at 0.
    net::sBATTLE_SCORE kInfo;
    kInfo.kTeams[1] = {2, 0};
    Fire(net::GE_BATTLE_SCORE, &kInfo);
    OpenRegistration();
    for (const auto& [nMode, kList] : m_pModel->GetModeTable().at(1))
        EXPECT_EQ(kList.front().nEntriesUsed, 2u) << "the type's entry count in every mode";
    EXPECT_EQ(m_pModel->GetModeTable().at(2).at(1).front().nEntriesUsed, 0u);
    // The list starts with a stray 9 to show that the call replaces the contents instead of
    // appending to them.
    std::list<uint32_t> kTypes{9};
    m_pModel->GetBattleTypes(kTypes);
    EXPECT_EQ(kTypes, (std::list<uint32_t>{1, 2}));
    // An unknown type leaves the current one in place, while 0 is accepted although no row has it.
    // Type 1 is set again afterwards because the next step selects from it.
    m_pModel->SetBattleType(3);
    EXPECT_EQ(m_pModel->GetBattleType(), 1u);
    m_pModel->SetBattleType(0);
    EXPECT_EQ(m_pModel->GetBattleType(), 0u);
    m_pModel->SetBattleType(1);

    // Attached only after the set-up, so the recorded ids belong to the steps below alone.
    BattleObserver kObserver(*m_pModel);
    m_pModel->PrevMode();
    EXPECT_TRUE(kObserver.kIds.empty()) << "nothing selected yet";
    m_pModel->NextStep();
    EXPECT_EQ(m_pModel->GetRegistStep(), 1u);
    EXPECT_EQ(m_pModel->GetSelectedMapID(), 1001u);
    EXPECT_EQ(m_pModel->GetShownPreview(), m_pModel->GetOwnPartnerPreviews().at(kTall).pObject);
    // Of these three calls only the middle one changes anything: mode 1 has no predecessor and
    // mode 3 is missing. That leaves one mode notification after the one for the step.
    m_pModel->PrevMode();
    m_pModel->NextMode();
    m_pModel->NextMode();
    EXPECT_EQ(m_pModel->GetBattleMode(), 2u);
    EXPECT_EQ(kObserver.kIds, (std::vector<int>{BN_STEP_CHANGED, BN_MODE_CHANGED}));

    m_pModel->CancelStep();
    EXPECT_EQ(m_pModel->GetRegistStep(), 0u);
    EXPECT_EQ(m_pModel->GetModeInfo(), nullptr);
    EXPECT_EQ(m_pModel->GetShownPreview(), nullptr);
    EXPECT_EQ(kObserver.kIds.back(), BN_STEP_CHANGED);
    // Cancelling at step 0 closes the screen, but only once the flow commands run; the top flow is
    // then -1.
    m_pModel->CancelStep();
    EXPECT_EQ(RunFlows(), -1) << "step 0 leaves the screen";
}

// --- the checks ---

TEST_F(BattleRegistTest, TheChecksRefuseInOrderAtTheirBoundaries)
{
    struct sCASE
    {
        const char* pcWhat;
        uint64_t nTickets;
        int32_t nTicketsNeeded, nUsed, nLimit, nMinLevel;
        uint32_t nPartnerType;
        int nMessage; // 0: passes
    };
    // Each refused row differs from the passing one in a single condition. Tickets and level are
    // sufficient when equal to what is needed, entries are refused when equal to the limit. A
    // limit of 0 therefore refuses even with 0 used; it does not mean unlimited.
    const sCASE kCases[] = {
        {"tickets equal", 4, 4, 1, 2, 10, kTall, 0},
        {"one ticket short", 3, 4, 1, 2, 10, kTall, Model::MSG_NO_TICKETS},
        {"entries at the limit", 4, 4, 2, 2, 10, kTall, Model::MSG_NO_ENTRIES},
        {"a limit of 0", 4, 4, 0, 0, 10, kTall, Model::MSG_NO_ENTRIES},
        {"level one below", 4, 4, 1, 2, 11, kTall, Model::MSG_LEVEL_TOO_LOW},
        {"not enterable", 4, 4, 1, 2, 10, kSmall, Model::MSG_NOT_ENTERABLE},
    };
    for (const sCASE& c : kCases) {
        SCOPED_TRACE(c.pcWhat);
        // The fixture lives through all cases, so the model is emptied before its table and
        // partner are replaced.
        m_pModel->Reset();
        LoadBattleTable({{1, 1, 1, kMapID, c.nMinLevel, c.nTicketsNeeded, c.nLimit}}, {kTall});
        net::sBATTLE_SCORE kInfo;
        kInfo.nValue = c.nTickets;
        kInfo.kTeams[1] = {static_cast<uint32_t>(c.nUsed), 0};
        Fire(net::GE_BATTLE_SCORE, &kInfo);
        m_pCharacters->pPartner = nullptr;
        // Has to come before the screen is opened: OpenRegistration would otherwise supply a
        // partner of type kTall, and the case that is not enterable would pass.
        MakePartner(c.nPartnerType, 10);
        OpenRegistration();
        m_pModel->NextStep();
        // Drops whatever opening and stepping printed, so that the check's own message is the only
        // one compared.
        m_pPrinted->kPrinted.clear();
        EXPECT_EQ(m_pModel->CheckRegister(), c.nMessage == 0);
        EXPECT_EQ(Printed(), c.nMessage != 0 ? std::vector<int>{c.nMessage} : std::vector<int>{});
    }
}

TEST_F(BattleRegistTest, PartyAndRegistrationRefuseFirst)
{
    LoadBattleTable({{1, 1, 1, kMapID}}, {kTall});
    OpenRegistration();
    m_pModel->NextStep();
    m_pPrinted->kPrinted.clear();
    m_pParty->bInviting = true;
    EXPECT_FALSE(m_pModel->CheckRegister());
    m_pParty->bInParty = true;
    EXPECT_FALSE(m_pModel->CheckRegister());
    // The party flags are still set here. That only the registration message is printed shows that
    // this check comes before the party checks.
    net::sBATTLE_REGISTER kTaken{9, 1, 1, 0};
    Fire(net::GE_BATTLE_REGISTER, &kTaken);
    m_pPrinted->kPrinted.clear();
    EXPECT_FALSE(m_pModel->CheckRegister());
    EXPECT_EQ(Printed(), std::vector<int>{Model::MSG_REGISTERED});
}

// --- the packets ---

TEST_F(BattleRegistTest, TheRegistrationRequestLeavesByteExactUnlessTwoBoxesAreOpen)
{
    LoadBattleTable({{1, 1, 1, kMapID}, {1, 1, 2, kMapID + 1}}, {kTall});
    OpenRegistration();
    m_pModel->NextStep();
    // Moving to mode 2 gives type and mode different values, so swapped bytes in the request would
    // show.
    m_pModel->NextMode();
    m_pPrinted->nMessageBoxes = 2;
    EXPECT_FALSE(m_pModel->RequestRegister());
    EXPECT_TRUE(Printed().empty());
    m_kNet.ExpectNothingBeforeMarker();

    m_pPrinted->nMessageBoxes = 1;
    EXPECT_TRUE(m_pModel->RequestRegister());
    // The payload is type 1, mode 2, the NPC 90040 and the map 1402, in that order.
    m_kNet.ExpectNext(30002, PayloadBuilder().U8(1).U8(2).U32(kNpcID).U32(kMapID + 1).Data());
}

TEST_F(BattleRegistTest, AnswersAndCancelsFollowTheMatch)
{
    EXPECT_FALSE(m_pModel->AcceptMatch());
    EXPECT_FALSE(m_pModel->CancelMatch());
    m_kNet.ExpectNothingBeforeMarker();

    // Registered, but not yet matched: in this state cancelling withdraws the registration with an
    // empty packet 30003 and hides window 162.
    net::sBATTLE_REGISTER kTaken{9, 1, 1, 0};
    Fire(net::GE_BATTLE_REGISTER, &kTaken);
    ASSERT_TRUE(Shown(162));
    EXPECT_TRUE(m_pModel->CancelMatch());
    m_kNet.ExpectNext(30003, {});
    EXPECT_FALSE(m_pModel->AcceptMatch()) << "no match yet: the match block is reset";
    EXPECT_FALSE(m_pModel->IsRegistered());
    EXPECT_FALSE(Shown(162));

    net::sBATTLE_OFFER kOffer;
    // Four different bytes, so a wrong byte order in the answer would be noticed.
    kOffer.nMatchID = 0x01020304;
    Fire(net::GE_BATTLE_OFFER, &kOffer);
    EXPECT_TRUE(m_pModel->AcceptMatch());
    m_kNet.ExpectNext(30005, PayloadBuilder().U8(1).U32(0x01020304).Data());
    // With an offer pending the same call sends 30005 instead, the packet that also accepts; its
    // first byte tells them apart, 1 for accept and 0 for decline.
    EXPECT_TRUE(m_pModel->CancelMatch());
    m_kNet.ExpectNext(30005, PayloadBuilder().U8(0).U32(0x01020304).Data());

    m_pModel->ToggleWaitWindow();
    EXPECT_FALSE(Shown(163)) << "the offer opened it; the toggle hides it";
    m_pModel->ToggleWaitWindow();
    EXPECT_TRUE(Shown(163));
}

} // namespace
} // namespace test
