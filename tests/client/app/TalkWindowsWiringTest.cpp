// The NPC talk window, the quest dialogues, the tamer skill window and the speech editor as the running game
// wires them: their creators registered at start-up; the world hooks open the talk window on the NPC the
// tamer reached and answer the NPC it talks to; the windows port answers that NPC to the capsule handlers
// and keeps the team match's and the card vote's data in the window manager.
#include "client/network/port/IGameWindows.h"
#include "client/ui/WindowFactory.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cSprite.h"
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/windows/quest/cPelkoTalk.h"
#include "client/windows/quest/cQuestRev.h"
#include "client/windows/quest/cSkillForster.h"
#include "client/windows/quest/cTalk.h"
#include "client/windows/quest/cVokarQuest.h"
#include "client/world/IWorldHost.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"

#include "support/client/FakeMessageBoxes.h"
#include "support/engine/TestRenderer.h"
#include "AppSeams.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

// An arbitrary id; the test just needs the same number back.
constexpr uint32_t kNpcID = 90007;

// Sets up the engine, the string and sprite pools and the three application seams, then makes its
// own window manager the global one. The destructor undoes this in reverse order.
class TalkWindowsWiring : public testing::Test
{
protected:
    TalkWindowsWiring() : m_pHolder(std::make_unique<NiAllocatorHolder>(new NiStandardAllocator, true))
    {
        EngineStartup(m_pHolder.get());
        m_spRenderer = new test::TestRenderer();
        cSprite::CreateSharedProperties();
        cString::CreateElementPools();
        cStringParser::Create();
        app_test::InstallGameWindows();
        app_test::InstallWorldHost();
        app_test::InstallGameWindowsPort();
        // Swaps the fixture's manager in and keeps the former one for the destructor to put back.
        m_pSavedManager = std::exchange(g_pGameIF, &m_kManager);
    }
    ~TalkWindowsWiring() override
    {
        // Destroyed explicitly while the seams, pools and engine still stand. m_kManager is a
        // member, so its own destructor runs after EngineShutdown, too late for the windows it
        // holds.
        m_kManager.Destroy();
        g_pGameIF = m_pSavedManager;
        app_test::RemoveGameWindowsPort();
        app_test::RemoveWorldHost();
        app_test::RemoveGameWindows();
        cStringParser::Destroy();
        cString::DestroyElementPools();
        cSprite::DeleteSharedProperties();
        // Drops the renderer before the engine goes; the smart pointer would otherwise release it
        // afterwards.
        m_spRenderer = nullptr;
        EngineShutdown();
    }

    std::unique_ptr<NiAllocatorHolder> m_pHolder;
    NiPointer<test::TestRenderer> m_spRenderer;
    test::FakeMessageBoxes m_kMessages;
    cGameInterface m_kManager;
    cGameInterface* m_pSavedManager = nullptr;
};

TEST_F(TalkWindowsWiring, TheStartUpRegistersTheTalkWindowAndTheQuestDialogues)
{
    // The test registers nothing itself, so the creators found here come from the fixture's
    // install calls.
    for (int nType : { cTalk::kWindowType, cQuestRev::kWindowType, cQuestComp::kWindowType, cVokarQuest::kWindowType,
                       cSkillForster::kWindowType, cPelkoTalk::kWindowType })
        EXPECT_NE(UI::GetWindowCreator(nType), nullptr) << "window type " << nType;
}

TEST_F(TalkWindowsWiring, TheTamerReachingAnNpcOpensTheTalkAndTheCapsuleHandlersHearTheMachineNpc)
{
    // The two sides report a missing NPC differently: the world host returns false and leaves the
    // id to its out parameter, the port returns the id 0.
    uint32_t nTalkNpc = 0;
    EXPECT_FALSE(GetWorldHost().GetTalkNpc(nTalkNpc));
    EXPECT_EQ(net::GetGameWindows().GetTalkNpcID(), 0u);

    // A null NPC still opens the window, which separates an open talk from a talk that has an NPC
    // to name.
    GetWorldHost().OpenNpcWindow(nullptr);
    ASSERT_NE(cGameInterface::GetShownWindowSafe<cTalk>(), nullptr);
    EXPECT_FALSE(GetWorldHost().GetTalkNpc(nTalkNpc)) << "a talk without an NPC names none";

    // With the talk window closed, the id returned next can come from nGotchaNpcID alone.
    m_kManager.CloseWindow(cTalk::kWindowType);
    m_kManager.GetEventState().nGotchaNpcID = kNpcID;
    EXPECT_EQ(net::GetGameWindows().GetTalkNpcID(), kNpcID) << "the machine the player asked to use";
}

TEST_F(TalkWindowsWiring, TheHandlersTeamMatchAndCardVoteDataStayWithTheWindowManager)
{
    net::IGameWindows& kPort = net::GetGameWindows();
    kPort.SetVantorMatchTimes("12:00", 500);
    // Teams are numbered from 1 in the call but stored from 0: the total 70 for team 1 is found in
    // aTotal[0], and 80 for team 2 in aTotal[1].
    kPort.SetVantorMatchTotal(1, 70);
    kPort.SetVantorMatchTotal(2, 80);
    // The arguments are contribution 9, ranking 3 and team 2, as the checks below show.
    kPort.SetVantorMatchOwn(9, 3, 2);
    net::sVANTOR_ROW aFirst[net::kVantorRows];
    net::sVANTOR_ROW aSecond[net::kVantorRows];
    // Marks the first row of one list and the tenth of the other, so swapped lists or a copy that
    // stops early would show.
    aFirst[0].strName = L"First";
    aSecond[9].strName = L"Last";
    kPort.SetVantorMatchLists(aFirst, aSecond);
    // Reads the contribution back through the port and raises it, 9 + 4 = 13, which is the value
    // expected below.
    kPort.SetVantorMatchContribution(kPort.GetVantorMatchContribution() + 4);
    // All ten counts differ, so the two samples checked below, the last of A and the first of B,
    // would reveal swapped arrays or shifted entries.
    const uint32_t aCountsA[5] = { 1, 2, 3, 4, 5 };
    const uint32_t aCountsB[5] = { 6, 7, 8, 9, 10 };
    kPort.SetCardVoteData(900, aCountsA, aCountsB);

    // Read from the manager itself and not through the port, which proves where the data is kept.
    const sEVENT_WINDOW_STATE& kState = m_kManager.GetEventState();
    EXPECT_EQ(kState.kVantorMatch.kUpdateTime, "12:00");
    EXPECT_EQ(kState.kVantorMatch.nValidUntil, 500u);
    EXPECT_EQ(kState.kVantorMatch.aTotal[0], 70u);
    EXPECT_EQ(kState.kVantorMatch.aTotal[1], 80u);
    EXPECT_EQ(kState.kVantorMatch.nContribution, 13u);
    EXPECT_EQ(kState.kVantorMatch.nRanking, 3);
    EXPECT_EQ(kState.kVantorMatch.nTeam, 2);
    EXPECT_EQ(kState.kVantorMatch.aFirst[0].strName, L"First");
    EXPECT_EQ(kState.kVantorMatch.aSecond[9].strName, L"Last");
    EXPECT_EQ(kState.kCardVote.nRenewTime, 900u);
    EXPECT_EQ(kState.kCardVote.aCountsA[4], 5u);
    EXPECT_EQ(kState.kCardVote.aCountsB[0], 6u);
}

} // namespace
