// The party model as the running game wires it: the contents factory makes it (content 31), the
// protocol's party events reach it through the event bus, and the game-windows port answers the leave
// sender's question "is there a party" from it.
#include "client/network/CommunityPayloads.h"
#include "client/network/port/IGameWindows.h"
#include "client/shell/contents/AdaptPartySystem.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/contents/eContentsID.h"
#include "client/shell/event/GameEventMng.h"
#include "client/windows/social/CPartyContents.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"

#include "support/client/FakeMessageBoxes.h"
#include "ProgramRegistries.h"
#include "AppSeams.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Keeps the engine and the game-windows port up for one test. The allocator holder is a member, so
// it is destroyed only after the destructor body has run EngineShutdown.
class PartyWiring : public testing::Test
{
protected:
    PartyWiring() : m_pHolder(std::make_unique<NiAllocatorHolder>(new NiStandardAllocator, true))
    {
        EngineStartup(m_pHolder.get());
        app_test::InstallGameWindowsPort();
    }
    ~PartyWiring() override
    {
        app_test::RemoveGameWindowsPort();
        EngineShutdown();
    }

    std::unique_ptr<NiAllocatorHolder> m_pHolder;
    test::FakeMessageBoxes m_kMessages;
};

TEST_F(PartyWiring, ContentThirtyOneIsThePartyModelAndThePortAsksIt)
{
    GameEventMng kEvents;
    auto pProgramContents = std::make_unique<app_test::ProgramContents>();
    {
        // The inner scope ends the registry, and the model with it, while the port is still
        // installed, so the last check can ask the port with no model left.
        ContentsSystem kRegistry;
        kRegistry.CreateContents(CONTENTS_PARTY);
        auto* pModel = dynamic_cast<CPartyContents*>(kRegistry.GetContents(CONTENTS_PARTY));
        ASSERT_NE(pModel, nullptr);
        EXPECT_FALSE(net::GetGameWindows().HasParty()) << "no party yet";

        net::sPARTY_WHOLE kParty;
        kParty.nValue1 = 12;
        kParty.nValue2 = 0;
        kParty.nValue3 = 0;
        sPARTY_MEMBER kAnn;
        // This key is the one GetMember is asked for below.
        kAnn.nKey = 1;
        kAnn.strTamerName = L"Ann";
        kParty.listMember.push_back(kAnn);
        // The event carries a pointer to a local, and the model is checked on the next line, so
        // delivery has to finish inside FireEvent.
        kEvents.FireEvent(net::GE_PARTY_WHOLE, &kParty);
        EXPECT_TRUE(pModel->IsInParty()) << "the protocol's event reaches the model";
        EXPECT_TRUE(net::GetGameWindows().HasParty());

        AdaptPartySystem kAdapter;
        // The adapter never sees the event; the name and the leadership it reports come from the
        // model it is given here.
        ASSERT_TRUE(kAdapter.SetContents(&*pModel));
        EXPECT_EQ(kAdapter.GetMember(1)->kTamer.strName, L"Ann");
        EXPECT_TRUE(kAdapter.IsLeader());
    }
    EXPECT_FALSE(net::GetGameWindows().HasParty()) << "no registry, no party";
    pProgramContents.reset();
}

} // namespace
