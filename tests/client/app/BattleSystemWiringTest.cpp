// The battle arena model as the running game wires it: the contents factory makes the model (content 30),
// the questions other libraries fire reach it, and the loading screen's adapter reads the teams of the
// battle it announces at the battle's start.
#include "client/lobby/LoadingContents.h"
#include "client/network/BattlePayloads.h"
#include "client/shell/contents/AdaptBattleSystem.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/contents/eContentsID.h"
#include "client/shell/event/GameEventMng.h"
#include "client/windows/event/battle/CBattleSystemContents.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"

#include "support/client/FakeCharacters.h"
#include "support/client/FakeMessageBoxes.h"
#include "ProgramRegistries.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Follows one battle from its offer to its start, with game events as the only link between the
// sender and the two models. The offer fills the battle model, a query event has the model write
// its answer through the pointer it is given, and the begin event makes the loading screen take
// over the teams before the model resets itself. The fixture adds what has to stand around that: a
// started engine, whose allocator holder outlives the shutdown, and fake message boxes.
class BattleSystemWiring : public testing::Test
{
protected:
    BattleSystemWiring() : m_pHolder(std::make_unique<NiAllocatorHolder>(new NiStandardAllocator, true))
    {
        EngineStartup(m_pHolder.get());
    }
    ~BattleSystemWiring() override { EngineShutdown(); }

    std::unique_ptr<NiAllocatorHolder> m_pHolder;
    test::FakeMessageBoxes m_kMessages;
};

TEST_F(BattleSystemWiring, ContentThirtyAnswersTheQuestionsAndTheLoadingScreenReadsItsTeams)
{
    GameEventMng kEvents;
    // Held by pointer so that the registrations can be dropped at the end, after the inner scope
    // has destroyed the registry and its contents.
    auto pProgramContents = std::make_unique<app_test::ProgramContents>();
    {
        CsC_AvObject kTamer; // object id 0
        test::FakeCharacters kCharacters;
        kCharacters.pTamer = &kTamer;
        ContentsSystem kRegistry;
        for (const int nID : {CONTENTS_PARTY, CONTENTS_BATTLE_SYSTEM, CONTENTS_LOADING})
            kRegistry.CreateContents(nID);
        // Comes after the loop, so each content can find the others in the registry whatever the
        // order of their ids.
        kRegistry.ConnectAll();
        auto* pModel = dynamic_cast<CBattleSystemContents*>(kRegistry.GetContents(CONTENTS_BATTLE_SYSTEM));
        auto* pLoading = dynamic_cast<LoadingContents*>(kRegistry.GetContents(CONTENTS_LOADING));
        ASSERT_NE(pModel, nullptr);
        ASSERT_NE(pLoading, nullptr);

        net::sBATTLE_OFFER kOffer;
        kOffer.nMatchID = 9;
        kOffer.nThird = 1;
        kOffer.nFourth = 2;
        // The second field, 0, is the object id of kTamer, so this entry is the own tamer in team
        // 1; 4102 in team 2 is somebody else.
        kOffer.kTeams[1].push_back({31001, 0, L"Me"});
        kOffer.kTeams[2].push_back({31002, 4102, L"Other"});
        kEvents.FireEvent(net::GE_BATTLE_OFFER, &kOffer);
        // Starts at 0, so the 1 below can only be the model's answer.
        uint8_t nRegistered = 0;
        kEvents.FireEvent(CBattleSystemContents::GE_BATTLE_IS_REGISTERED, &nRegistered);
        EXPECT_EQ(nRegistered, 1) << "the player data's question";

        kEvents.FireEvent(net::GE_BATTLE_BEGIN, nullptr);
        const LoadingContents::sBATTLE_INFO& kBattle = pLoading->GetBattleInfo();
        EXPECT_EQ(kBattle.bBattle, 1) << "router event 6 reached the loading screen";
        EXPECT_EQ(kBattle.nOwnTeam, 1);
        EXPECT_EQ(kBattle.nType, 2);
        EXPECT_EQ(kBattle.kOwnTeam.size(), 1u);
        EXPECT_EQ(kBattle.kOtherTeam.size(), 1u);
        EXPECT_FALSE(pModel->IsRegistered()) << "the match block is reset after the broadcast";
    }
    pProgramContents.reset();
}

} // namespace
