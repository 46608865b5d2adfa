// The world flows: the in-game flow covered and uncovered by the special screens, its 3D pass, the frame's
// server time, leaving the world; the data trade centre, the battle and the battle result.
#include "FlowTestSupport.h"

#include "client/app/game/CInGameMng.h"
#include "client/app/startup/GameManagers.h"
#include "client/app/flow/CSideScreenFlows.h"
#include "client/map/MapGlobals.h"
#include "client/network/GameRules.h"
#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/cResist.h"
#include "client/shell/option/COptionMng.h"
#include "client/shell/flow/CFlow.h"
#include "client/shell/flow/eFlowID.h"
#include "client/windows/common/cMessageBox.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/scenes/CKestCenter.h"
#include "client/world/characters/CNpcMng.h"

#include "pack/PackPathHash.h"

#include "support/MessageBoxRecorder.h"
#include "support/TempDir.h"

#include "../WorldPartProbe.h"

#include <windows.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace flow_test {
namespace {

// A game server's clock that reads what the test sets.
class FixedServerClock final : public net::IGameServerClock
{
public:
    FixedServerClock() : m_pReplaced(net::SetGameServerClock(this)) {}
    ~FixedServerClock() override { net::SetGameServerClock(m_pReplaced); }
    int32_t GetTime() override { return nNow; }
    int32_t nNow = 0;

private:
    net::IGameServerClock* m_pReplaced;
};

// The player data made for the test, its map refresh written into the log as "RefreshPlayerMapData"
// (the refresh tells the contents of the opened maps through event 304).
class PlayerData
{
public:
    PlayerData() : m_pBus(g_pGameEventMng)
    {
        CreateDataMng();
        m_pBus->AddEvent(304, this, &PlayerData::OnRefresh);
    }
    ~PlayerData()
    {
        m_pBus->RemoveOwnerEvents(this); // the bus it listens on, whichever is current now
        DestroyDataMng();
    }
    void OnRefresh(void*) { FlowTest::Note("RefreshPlayerMapData"); }

private:
    GameEventMng* m_pBus;
};

class WorldFlowTest : public FlowTest
{
protected:
    WorldFlowTest()
    {
        Watch([] { return std::string(g_pKestCenter != nullptr ? "Create KestCenter" : "Release KestCenter"); });
    }
    ~WorldFlowTest() override
    {
        m_kFlows.Release();
        net::release();
        g_nFrameServerTime = 0;
        g_bWorldLeft = false;
        g_bSettingsSaved = false;
        g_bShadow = false;
        g_nSceneMode = 0;
        ReleaseKestCenter();
    }
    // Pushes the flow over the top one and lets both fades end.
    void Push(int nFlowID)
    {
        m_kFlows.PushFlow(nFlowID);
        SettleFades();
    }
    test::MessageBoxRecorder m_kBoxes; // the enchant-card scene's missing room model shows its box
    // Pops down to the flow; the log then starts with the pop.
    void PopTo(int nFlowID)
    {
        Log().clear();
        m_kFlows.PopFlow(nFlowID);
        SettleFades();
    }
};

TEST_F(WorldFlowTest, CoveredTheWorldSkipsFramesAndTellsTheContentsHiddenThenCovered)
{
    EnterFlow(FLOW_INGAME);
    Flow::CFlow* pWorld = m_kFlows.GetFlow(FLOW_INGAME);
    ASSERT_NE(nullptr, pWorld);
    Push(FLOW_KEST_CENTER);
    EXPECT_TRUE(pWorld->IsFrameSkipped());
    EXPECT_TRUE(InOrder({"content 2 OnGameHide", "content 2 OnGameCovered 10", "Create KestCenter"}));
}

TEST_F(WorldFlowTest, UncoveredFromASpecialScreenTheWorldFadesInAndTellsTheContentsShownThenUncovered)
{
    PlayerData kPlayer;
    EnterFlow(FLOW_INGAME);
    Flow::CFlow* pWorld = m_kFlows.GetFlow(FLOW_INGAME);
    Push(FLOW_KEST_CENTER);
    PopTo(FLOW_KEST_CENTER);
    ASSERT_EQ(FLOW_INGAME, m_kFlows.GetTopFlowID());
    EXPECT_FALSE(pWorld->IsFrameSkipped());
    EXPECT_TRUE(InOrder({"Release KestCenter", "host CursorReset", "content 2 OnGameShow",
                         "content 2 OnGameUncovered 10"}));
    EXPECT_EQ(0u, Count("RefreshPlayerMapData")) << "only back from the loading screen";
}

TEST_F(WorldFlowTest, UncoveredFromTheLoadingScreenTheWorldRefreshesTheMapDataFirst)
{
    PlayerData kPlayer;
    EnterFlow(FLOW_INGAME);
    Push(FLOW_LOADING);
    PopTo(FLOW_LOADING);
    ASSERT_EQ(FLOW_INGAME, m_kFlows.GetTopFlowID());
    EXPECT_TRUE(InOrder({"content 7 Initialize", "host CursorReset", "RefreshPlayerMapData", "content 2 OnGameShow",
                         "content 2 OnGameUncovered 8"}));
}

// The shadow pass is not wired to a shadow map yet: with the flag set the controller's shadow draw finds
// no centre and draws the world as without it.
TEST_F(WorldFlowTest, TheWorldIsDrawnWithAndWithoutTheShadowFlag)
{
    CInGameMng kController;
    g_pInGameMng = &kController;
    CreateCharMng();
    std::vector<std::string> kDrawn;
    std::vector<std::string>* pDrawn = &kDrawn;
    WorldPartProbe<CsC_AvObject> kCharacter("Characters", pDrawn);
    ASSERT_TRUE(g_pCharMng->AddMonster(5, &kCharacter));
    WatchLines([&kDrawn] { return std::exchange(kDrawn, {}); });
    EnterFlow(FLOW_INGAME);
    Frame();
    EXPECT_LT(0u, Count("Render Characters")) << "the controller drew the world";
    g_bShadow = true;
    Log().clear();
    Frame();
    EXPECT_EQ(1u, Count("Render Characters")) << "drawn once, with the shadow flag";
    g_pCharMng->Monsters().Remove(5); // before leaving the world, which lets every character go
    pDrawn = nullptr;
    m_kFlows.Release();
    ReleaseCharMng();
    g_pInGameMng = nullptr;
}

TEST_F(WorldFlowTest, TheFrameServerTimeFollowsTheServerOnlyWhileAGameClientExists)
{
    FixedServerClock kServer;
    kServer.nNow = 5000;
    EnterFlow(FLOW_INGAME);
    g_nFrameServerTime = 7;
    Frame();
    EXPECT_EQ(7, g_nFrameServerTime) << "no game client";
    net::g_pGame = new cCliGame;
    Frame();
    EXPECT_EQ(5000, g_nFrameServerTime);
    kServer.nNow = 5001;
    Frame();
    EXPECT_EQ(5001, g_nFrameServerTime);
}

TEST_F(WorldFlowTest, LeavingTheWorldRunsItsStepsInOrderAndReleasesTheGameClient)
{
    // The NPC manager with a target and the player's own tamer: each let go while the world is left.
    CsC_AvObject kTarget;
    CreateNpcMng();
    g_pNpcObjMng->SetTarget(&kTarget);
    CreateCharMng();
    g_pCharMng->SetMyTamer(&kTarget);
    Watch([] { return std::string(g_pNpcObjMng != nullptr && g_pNpcObjMng->GetTarget() == nullptr ? "ClearNpcTarget" : ""); });
    Watch([] {
        return std::string(g_pCharMng != nullptr && g_pCharMng->GetMyTamer() == nullptr ? "ClearPlayerCharacter" : "");
    });
    EnterFlow(FLOW_INGAME);
    net::g_pGame = new cCliGame;
    net::g_bFirstEntry = 0;
    m_kFlows.ChangeFlow(FLOW_LOGIN);
    SettleFades();
    ASSERT_EQ(FLOW_LOGIN, m_kFlows.GetTopFlowID());
    // The steps run together inside the world's teardown, between the cursor's reset and the contents'
    // leave; the log sees each of them there.
    for (const char* szStep : {"ClearNpcTarget", "ClearPlayerCharacter"})
        EXPECT_TRUE(InOrder({"host CursorReset", szStep, "content 2 OnGameLeave", "content 2 OnGameHide"})) << szStep;
    EXPECT_EQ(nullptr, net::g_pGame);
    EXPECT_EQ(1, net::g_bFirstEntry) << "the next entry goes through the gate again";
    EXPECT_TRUE(g_bWorldLeft);
    EXPECT_TRUE(g_bSettingsSaved);
    m_kFlows.Release();
    ReleaseCharMng();
    ReleaseNpcMng();
}

// Keeps the payload of the data trade centre's entry event.
struct EnterEvent
{
    explicit EnterEvent(GameEventMng& kBus) { kBus.AddEvent(70, this, &EnterEvent::On); }
    void On(void* pPayload)
    {
        ++nCount;
        nByte = *static_cast<const uint8_t*>(pPayload);
    }
    int nCount = 0;
    int nByte = -1;
};

TEST_F(WorldFlowTest, TheDataTradeCentreAnnouncesItselfAndKeepsTheCamera)
{
    EnterEvent kEvent(m_kBus);
    EnterFlow(FLOW_INGAME);
    m_kFlows.PushFlow(FLOW_DATA_TRADE_CENTER);
    SettleFades();
    EXPECT_EQ(1, kEvent.nCount);
    EXPECT_EQ(1, kEvent.nByte);
    EXPECT_TRUE(InOrder({"screen 11 Setup", "screen 11 Load", "content 14 Initialize"}));
    PopTo(FLOW_DATA_TRADE_CENTER);
    EXPECT_TRUE(InOrder({"content 14 Initialize"}));
}

TEST_F(WorldFlowTest, TheBattleRefreshesTheMapData)
{
    PlayerData kPlayer;
    EnterFlow(FLOW_INGAME);
    Log().clear();
    m_kFlows.ChangeFlow(FLOW_BATTLE);
    SettleFades();
    EXPECT_EQ(1u, Count("RefreshPlayerMapData"));
    m_kFlows.Release();
}

TEST_F(WorldFlowTest, TheBattleResultPassesMessagesOnlyToTheCursorAndTheBoxes)
{
    OverlayScope kUI;
    EnterFlow(FLOW_BATTLE_RESULT);
    SendMessage(WM_LBUTTONDOWN);
    const float fSavedDelta = std::exchange(g_fDeltaTime, 0.016f);
    cMessageBox* pBox = g_MessageBoxList.ShowBox(L"title", L"text", 30065, 2); // counts down when stepped
    ASSERT_NE(pBox, nullptr);
    WatchGrowth("UpdateMessageBoxes", [pBox] {
        return g_MessageBoxList.GetLastBox() == pBox ? static_cast<size_t>((10.0f - pBox->GetTimeLeft()) * 1000.0f) : 0u;
    });
    SendMessage(WM_LBUTTONDOWN);
    EXPECT_TRUE(InOrder({"host CursorMessage 513", "host CursorMessage 513", "UpdateMessageBoxes"}));
    EXPECT_EQ(0u, Count("screen 14 MsgProc"));
    g_MessageBoxList.CloseAll(false);
    g_fDeltaTime = fSavedDelta;
    m_kFlows.Release();
}

} // namespace
} // namespace flow_test

namespace flow_test {
namespace {

// Leaving the world with a character loaded, in a program folder of its own.
class WorldLeaveSavesTest : public WorldFlowTest
{
protected:
    WorldLeaveSavesTest()
    {
        m_kSettings.LoadAccount(L"tester");
        m_kSettings.LoadServer(L"Server1");
        m_kSettings.LoadCharacter(L"Hero");
        m_kOptions.Load(L"OPTION.info");
    }
    static std::filesystem::path CharacterFolder()
    {
        return std::filesystem::path("UserData") / "tester" / "Server1" / std::to_string(PackPathHashW(L"Hero"));
    }

    test::TempDir m_kFolder;
    test::ScopedCurrentDirectory m_kInFolder{m_kFolder.Path()};
    cResist m_kSettings;
    COptionMng m_kOptions;
};

TEST_F(WorldLeaveSavesTest, LeavingTheWorldSavesTheCharacterSettingsAndTheChatLayout)
{
    EnterFlow(FLOW_INGAME);
    EXPECT_FALSE(std::filesystem::exists(m_kFolder.Path() / CharacterFolder() / "OPTION.info"));
    m_kFlows.ChangeFlow(FLOW_LOGIN);
    SettleFades();
    ASSERT_EQ(FLOW_LOGIN, m_kFlows.GetTopFlowID());
    EXPECT_TRUE(std::filesystem::exists(m_kFolder.Path() / CharacterFolder() / "AccountC.arf"));
    EXPECT_TRUE(std::filesystem::exists(m_kFolder.Path() / CharacterFolder() / "OPTION.info"));
    EXPECT_TRUE(g_bSettingsSaved);
}

} // namespace
} // namespace flow_test
