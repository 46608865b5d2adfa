// The loading screen's content: how it opens over the flow below, the world build step by step with its
// progress, the end of loading, the battle set-up taken from the battle system, and the portal move
// made without a game server.

#include "LobbyTestSupport.h"

#include "client/ui/cGameInterface.h"

#include "client/lobby/CLoading.h"
#include "client/lobby/InGameCamera.h"
#include "client/lobby/LoadingContents.h"
#include "client/map/CsGBCamera.h"
#include "client/network/GameProtocol.h"
#include "client/network/cCliGame.h"
#include "client/network/cCliGate.h"
#include "client/network/cNetwork.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/contents/AdaptBattleSystem.h"
#include "client/shell/contents/IUIContentObserver.h"
#include "client/shell/event/eGameEvent.h"
#include "client/ui/cGameInterface.h"
#include "client/table/CsMapPortalMng.h"
#include "client/ui/cImage.h"
#include "client/ui/cProgressBar.h"

#include "support/TableFileWriter.h"
#include "support/client/FakeLobbyHost.h"
#include "support/net/lobby/NetworkTestSupport.h"
#include "support/client/FakeContentsFactory.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace lobbytest {
namespace {

// The battle system as the loading content reads it.
class FakeBattleSystem final : public LobbyContents<FakeBattleSystem, CONTENTS_BATTLE_SYSTEM>,
                               public IBattleSystemQuery
{
public:
    bool IsBattlePlaying() const override { return bPlaying; }
    sBATTLE_SETUP GetBattleSetup() const override { return kSetup; }
    bool IsRegistered() const override { return false; }

    // Tests set these two through Battle() before they fire the event that makes the loading
    // content read them.
    bool bPlaying = false;
    sBATTLE_SETUP kSetup;
};

// Given to the fake factory as its maker. Ids other than these two get null, so no further content
// comes into being.
IUIContentBase* MakeLoadingContents(int nContentsID)
{
    switch (nContentsID) {
    case CONTENTS_LOADING:
        return new LoadingContents;
    case CONTENTS_BATTLE_SYSTEM:
        return new FakeBattleSystem;
    default:
        return nullptr;
    }
}

// Records every progress the window would be told.
class ProgressRecorder final : public IUIContentObserver<LoadingContents>
{
public:
    void Notify(const int& nNotifyID, ContentsStream& kStream) override
    {
        // Anything other than a progress notification is stored as a negative number, for example
        // id 1 as -1001, so it cannot pass for a progress value and breaks the comparison of the
        // list.
        int32_t nValue = -1;
        kStream.ReadInt(nValue);
        kValues.push_back(nNotifyID == LoadingContents::NOTIFY_PROGRESS ? nValue : -1000 - nNotifyID);
    }
    std::vector<int> kValues;
};

class LoadingTest : public LobbyTest
{
protected:
    void SetUp() override
    {
        LobbyTest::SetUp();
        m_pFakeContents = std::make_unique<test::FakeContentsFactory>(&MakeLoadingContents);
        // Both contents must exist before ConnectContents, because the loading content looks for
        // the battle system there.
        m_pContents->CreateContents(CONTENTS_BATTLE_SYSTEM);
        m_pContents->CreateContents(CONTENTS_LOADING);
        ASSERT_NE(nullptr, Loading());
        ASSERT_TRUE(Loading()->ConnectContents(m_pContents.get()));
        Loading()->AddObserver(LoadingContents::NOTIFY_PROGRESS, &m_kProgress);
        m_nSavedMap = net::g_nMapID;
        m_nSavedPrevMap = g_nPrevMapID;
        // Map 3 is the number the tests expect again in "EnterMap 3", "OnMapLoaded 3" and the name
        // of the map picture.
        net::g_nMapID = 3;
    }
    void TearDown() override
    {
        // The observer is taken off while the content still exists; after the factory and the base
        // fixture are gone there would be nothing to remove it from.
        Loading()->RemoveObserver(&m_kProgress);
        // The saved pointer is filled when the fixture is constructed, so this is also right for
        // tests that never call Portals.
        g_pMapPortalMng = m_pSavedPortals;
        net::g_nMapID = m_nSavedMap;
        g_nPrevMapID = m_nSavedPrevMap;
        m_pFakeContents.reset();
        // Without this the next test would find a window manager already made, and the check that
        // the first step creates it would fail.
        cGameInterface::DestroyGameIF(); // the world's window manager the first step made
        LobbyTest::TearDown();
    }

    LoadingContents* Loading() const
    {
        return dynamic_cast<LoadingContents*>(m_pContents->GetContents(CONTENTS_LOADING));
    }
    FakeBattleSystem* Battle() const
    {
        return dynamic_cast<FakeBattleSystem*>(m_pContents->GetContents(CONTENTS_BATTLE_SYSTEM));
    }
    // Puts the flows on the stack, bottom first.
    void StackFlows(const std::vector<int>& kFlows)
    {
        for (const int nFlow : kFlows) {
            ASSERT_TRUE(m_pFlows->PushFlow(nFlow));
            // A pushed flow reaches the stack only with an update, so there is one update for each
            // push.
            m_pFlows->Update();
        }
    }
    std::vector<int> FlowStack() const
    {
        std::vector<int> kStack;
        // The result is in the order of the flow ids, not of the stack. Loading above the world
        // therefore reads as {FLOW_LOADING, FLOW_INGAME}, and a test that cares about the top has
        // to ask for it separately.
        for (int nFlow = 0; nFlow < FLOW_COUNT; ++nFlow)
            if (m_pFlows->IsFlowOnStack(nFlow))
                kStack.push_back(nFlow);
        return kStack;
    }
    void Fire(int nEvent, void* pPayload = nullptr) { m_pEvents->FireEvent(nEvent, pPayload); }
    // Entered and faded in: the step machine runs.
    void StartLoading()
    {
        // The flow must be entered before the fade event, as the event starts the steps only for a
        // loading that is waiting for it. The record is cleared last, so the tests see just the
        // values of the steps.
        Fire(GE_GAME_SERVER_ENTER);
        m_pFlows->Update();
        Fire(GE_FADE_IN_DONE);
        m_kProgress.kValues.clear();
    }
    // Portals of map 3: (portal id, destination map, kind, destination x, y).
    void Portals(const std::vector<std::vector<int32_t>>& kRows)
    {
        test::TableFileWriter kFile;
        kFile.Count(1).Count(static_cast<int32_t>(kRows.size()));
        for (const auto& kRow : kRows) {
            CsMapPortalMng::sPORTAL kPortal{};
            // The row's destination map goes into nTriggerKey, while nMapId is the map the portal
            // stands on. The row {2, 6, 0, 300, 400} is thus portal 2 on map 3, leading to map 6
            // at 300, 400.
            kPortal.nPortalId = kRow[0];
            kPortal.nMapId = 3;
            kPortal.nTriggerKey = kRow[1];
            kPortal.nKind = kRow[2];
            kPortal.nPosX = kRow[3];
            kPortal.nPosY = kRow[4];
            kFile.Record(kPortal);
        }
        const std::filesystem::path kBin = m_pProgram->Path() / "bin";
        std::filesystem::create_directories(kBin);
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete when Load reads it.
        std::ofstream(kBin / "MapPortal.bin", std::ios::binary) << kFile.Str();
        ASSERT_TRUE(m_kPortals.Load(kBin.string().c_str(), FT_FILE));
        m_pSavedPortals = g_pMapPortalMng;
        g_pMapPortalMng = &m_kPortals;
    }

    // Stands in for the host the loading content calls. It keeps the calls by name in order and
    // lets a test run code of its own inside some of them.
    test::FakeLobbyHost m_kHooks;
    ProgressRecorder m_kProgress;
    CsMapPortalMng m_kPortals;

private:
    std::unique_ptr<test::FakeContentsFactory> m_pFakeContents;
    CsMapPortalMng* m_pSavedPortals = g_pMapPortalMng;
    uint32_t m_nSavedMap = 0;
    uint32_t m_nSavedPrevMap = 0;
};

// kBelow is pushed in order, bottom first, whereas kAfter is in flow id order because it is
// compared with FlowStack().
struct sENTER_CASE
{
    std::vector<int> kBelow;
    std::vector<int> kAfter;
};

TEST_F(LoadingTest, EnteringReplacesTheScreensItFollowsAndGoesOverAnyOther)
{
    // Character selection, battle and the server change give way to loading. The world stays below
    // it, whether it was on top or under one of the others.
    const std::vector<sENTER_CASE> kCases = {
        {{FLOW_CHARACTER_SELECT}, {FLOW_LOADING}},
        {{FLOW_INGAME, FLOW_BATTLE}, {FLOW_LOADING, FLOW_INGAME}},
        {{FLOW_INGAME, FLOW_CHARACTER_SERVER_RELOCATE}, {FLOW_LOADING, FLOW_INGAME}},
        {{FLOW_INGAME}, {FLOW_LOADING, FLOW_INGAME}},
    };
    for (const sENTER_CASE& kCase : kCases) {
        // Each case begins with an empty stack.
        m_pFlows->Release();
        StackFlows(kCase.kBelow);
        Fire(GE_GAME_SERVER_ENTER);
        m_pFlows->Update();
        EXPECT_EQ(kCase.kAfter, FlowStack()) << "below: " << kCase.kBelow.back();
        EXPECT_EQ(FLOW_LOADING, m_pFlows->GetTopFlowID());
    }
}

TEST_F(LoadingTest, NothingRunsBeforeTheFadeInEnds)
{
    // The flow is entered, but GE_FADE_IN_DONE is held back, so five frames must pass without a
    // call or a progress value.
    Fire(GE_GAME_SERVER_ENTER);
    for (int i = 0; i < 5; ++i)
        Loading()->Update(0.0f);
    EXPECT_FALSE(Loading()->IsRunning());
    EXPECT_TRUE(m_kHooks.kCalls.empty());
    EXPECT_TRUE(m_kProgress.kValues.empty());
}

TEST_F(LoadingTest, TheWorldIsBuiltOneStepAFrameWithItsProgress)
{
    // The hooks play the part of the map loader: they report progress by event from inside the
    // step that called them. That is how 62 to 70 come to lie between 58 and 72, and 84 and 88
    // between 80 and 100.
    m_kHooks.kOnEnterMap = [this] {
        for (int nValue : {62, 64, 66, 68, 70})
            Fire(GE_MAP_LOAD, &nValue);
    };
    m_kHooks.kOnLoadMapNpcs = [this] {
        for (int nValue : {84, 88})
            Fire(GE_MAP_LOAD, &nValue);
    };
    ASSERT_EQ(nullptr, g_pGameIF);
    StartLoading();
    Loading()->Update(0.0f);
    ASSERT_NE(nullptr, g_pGameIF) << "the first step makes the world's window manager";
    const cGameInterface* pWindows = g_pGameIF;
    // With the frame above this makes twelve, enough to reach 100. The exact list below also shows
    // that no value is sent after it.
    for (int i = 1; i < 12; ++i)
        Loading()->Update(0.0f);

    EXPECT_EQ(pWindows, g_pGameIF) << "and keeps it";
    EXPECT_EQ((std::vector<int>{54, 56, 58, 62, 64, 66, 68, 70, 72, 80, 84, 88, 100}), m_kProgress.kValues);
    EXPECT_EQ((std::vector<std::string>{"ClearMapObjects", "ClearMap", "EnterMap 3", "RefillMapObjects",
                                        "LoadMapNpcs"}),
              m_kHooks.kCalls);
    EXPECT_EQ(100, Loading()->GetProgress());
    EXPECT_TRUE(Loading()->IsRunning()); // waiting for the server
}

struct sENTER_WORLD_CASE
{
    int32_t nKind;
    uint8_t bFirstEntry;
};

TEST_F(LoadingTest, TheBuiltWorldIsAnnouncedOnTheGateFirstAndOnTheGameServerLater)
{
    // The first entry is announced on the gate connection and a later one on the game server's
    // connection; the flag and the kind of connection change together.
    const sENTER_WORLD_CASE kCases[] = {{net::KIND_GATE, 1}, {net::KIND_GAME, 0}};
    const uint8_t bSavedFirstEntry = net::g_bFirstEntry;
    for (const sENTER_WORLD_CASE& kCase : kCases) {
        // Drops the connection of the case before, so the frame can only come from the one started
        // here.
        nettest::ResetNetwork();
        auto pServer = nettest::MakePumpedServer();
        ASSERT_TRUE(net::start(kCase.nKind, pServer->Address(), pServer->Port()));
        ASSERT_TRUE(pServer->WaitForSession(kWaitMs));
        net::g_bFirstEntry = kCase.bFirstEntry;
        Loading()->SetProgress(80);
        StartLoading();
        // From 80 a single frame reaches 100 and sends the enter-game message, so the case does
        // not have to go through the earlier steps.
        Loading()->SetProgress(80);
        Loading()->Update(0.0f);
        EXPECT_EQ(100, Loading()->GetProgress());
        test::PeerFrame kFrame;
        EXPECT_TRUE(pServer->WaitForFrameOfType(protocol::TypeEnterGame, kFrame, kWaitMs)) << "kind " << kCase.nKind;
        // Ends this loading, so that the next case can enter and start again.
        Fire(GE_INIT_GAME_DATA);
        m_pFlows->Update();
    }
    net::g_bFirstEntry = bSavedFirstEntry;
}

TEST_F(LoadingTest, AnUnchangedProgressTellsTheWindowNothing)
{
    // The same value comes twice by call and once by event, yet only the first one is passed on.
    Loading()->SetProgress(40);
    Loading()->SetProgress(40);
    int nSame = 40;
    Fire(GE_MAP_LOAD, &nSame);
    EXPECT_EQ(std::vector<int>{40}, m_kProgress.kValues);
}

TEST_F(LoadingTest, TheCameraLooksAtTheWorldFromTheViewRangeDistance)
{
    SetInGameCamera(6, 3); // no camera: nothing happens
    auto pCamera = std::make_unique<CsGBCamera>();
    const float kPi = 3.1415927f;
    const struct
    {
        // The yaw depends on the map: half a turn for map 3 and a full turn for map 4.
        uint32_t nMap;
        float fYaw;
    } kCases[] = {{3, kPi}, {4, 2.0f * kPi}};
    for (const auto& kCase : kCases) {
        SetInGameCamera(6, kCase.nMap);
        const sCAMERA_SETUP& kSetup = pCamera->GetSetup();
        // View range 6 stands for a distance of 4000.
        EXPECT_FLOAT_EQ(4000.0f, kSetup.s_fDist);
        EXPECT_FLOAT_EQ(1.0f, kSetup.s_fNear);
        EXPECT_FLOAT_EQ(200000.0f, kSetup.s_fFar);
        EXPECT_FLOAT_EQ(45.0f, kSetup.s_fFOV);
        EXPECT_FLOAT_EQ(0.0f, kSetup.s_fTargetX);
        EXPECT_FLOAT_EQ(kCase.fYaw, kSetup.s_fYaw) << "map " << kCase.nMap;
        // In degrees this is -90 + 72 = -18. The limits below are -35 and 70, so the starting
        // pitch lies within them.
        EXPECT_FLOAT_EQ(-kPi / 2.0f + 1.2566371f, kSetup.s_fPitch);
        EXPECT_FLOAT_EQ(-0.61086524f, pCamera->GetPitchLimitMin());
        EXPECT_FLOAT_EQ(1.2217305f, pCamera->GetPitchLimitMax());
    }
}

TEST_F(LoadingTest, TheCameraStepTakesThePlayersViewRangeOption)
{
    auto pCamera = std::make_unique<CsGBCamera>();
    m_kHooks.nViewRange = 6;
    // The hook reports 70 as the last value of the enter-map step, the same value the loader ends
    // with in the step-by-step test.
    m_kHooks.kOnEnterMap = [this] {
        int nValue = 70;
        Fire(GE_MAP_LOAD, &nValue);
    };
    StartLoading();
    // Six frames lead to 80, by which point the camera has been set.
    for (int i = 0; i < 6; ++i)
        Loading()->Update(0.0f);
    ASSERT_EQ(80, Loading()->GetProgress());
    // The expected distance is asked of the camera class, so this test checks that the option is
    // passed on and not the distance itself.
    EXPECT_FLOAT_EQ(CsGBCamera::GetViewRangeDistance(6), pCamera->GetSetup().s_fDist);
}

struct sEND_CASE
{
    std::vector<int> kStack;
    bool bBattle;
    std::vector<int> kAfter;
};

TEST_F(LoadingTest, TheEndOfLoadingLeavesForTheWorldTheBattleOrTheFlowBelow)
{
    // The battle flow is opened only when the world already lies below. With loading alone on the
    // stack the result is the world, battle or not.
    const std::vector<sEND_CASE> kCases = {
        {{FLOW_LOADING}, false, {FLOW_INGAME}},
        {{FLOW_LOADING}, true, {FLOW_INGAME}},
        {{FLOW_INGAME, FLOW_LOADING}, true, {FLOW_INGAME, FLOW_BATTLE}},
        {{FLOW_INGAME, FLOW_LOADING}, false, {FLOW_INGAME}},
    };
    for (const sEND_CASE& kCase : kCases) {
        // The content must really be running before its end is tested. The stack is then replaced
        // by the one of the case, which leaves the content's own state as it is.
        StartLoading();
        Loading()->Update(0.0f);
        m_pFlows->Release();
        StackFlows(kCase.kStack);
        if (kCase.bBattle)
            g_pContentsRouter->NotifyId(LoadingContents::kRouterBattle);
        // Forgets the calls made by the first step, so that "OnMapLoaded 3" has to be the only one
        // left.
        m_kHooks.kCalls.clear();
        // Both flags are set to the opposite of what the end of loading must leave, so an
        // untouched flag would be noticed.
        m_pResist->m_bWorldReady = 0;
        m_pResist->SetPortalState(true);

        Fire(GE_INIT_GAME_DATA);
        m_pFlows->Update();
        EXPECT_EQ(kCase.kAfter, FlowStack()) << kCase.kStack.size() << " flows, battle " << kCase.bBattle;
        EXPECT_EQ(std::vector<std::string>{"OnMapLoaded 3"}, m_kHooks.kCalls);
        EXPECT_EQ(1, m_pResist->m_bWorldReady);
        EXPECT_FALSE(m_pResist->IsPortalState());
        EXPECT_EQ(0, Loading()->GetProgress());
        EXPECT_FALSE(Loading()->IsRunning());
        EXPECT_EQ(0, Loading()->GetBattleInfo().bBattle);
        EXPECT_TRUE(Loading()->GetBattleInfo().kOwnTeam.empty());
        // The fade of a later loading no longer starts this one.
        Fire(GE_FADE_IN_DONE);
        EXPECT_FALSE(Loading()->IsRunning());
    }
}

TEST_F(LoadingTest, TheBattleSetUpSplitsTheMembersByTeam)
{
    // The set-up holds the own team, a value, the battle type and then the members as team,
    // highlight and picture. Members of team 2 go to the own list and those of teams 1 and 3 to
    // the other, each list keeping the order of the set-up.
    Battle()->kSetup = {2, 77, 5, {{1, 0, "a.tga"}, {2, 1, "b.tga"}, {2, 0, "c.tga"}, {3, 0, "d.tga"}}};
    g_pContentsRouter->NotifyId(LoadingContents::kRouterBattle);

    const LoadingContents::sBATTLE_INFO& kInfo = Loading()->GetBattleInfo();
    EXPECT_EQ(1, kInfo.bBattle);
    EXPECT_EQ(2, kInfo.nOwnTeam);
    EXPECT_EQ(77, kInfo.nValue);
    EXPECT_EQ(5, kInfo.nType);
    std::vector<std::string> kOwn, kOther;
    for (const auto& kMember : kInfo.kOwnTeam)
        kOwn.push_back(kMember.strPicture + (kMember.bHighlight != 0 ? "*" : ""));
    for (const auto& kMember : kInfo.kOtherTeam)
        kOther.push_back(kMember.strPicture);
    EXPECT_EQ((std::vector<std::string>{"b.tga*", "c.tga"}), kOwn);
    EXPECT_EQ((std::vector<std::string>{"a.tga", "d.tga"}), kOther);
}

TEST_F(LoadingTest, TheTeamSizeFollowsTheBattleType)
{
    // Types 1 to 4 equal their team size, while 5 gives 8 and 6 gives 16. Types outside 1 to 6,
    // including negative ones, give 0.
    const int kSizes[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 8}, {6, 16}, {7, 0}, {-1, 0}};
    for (const auto& kRow : kSizes)
        EXPECT_EQ(kRow[1], LoadingContents::GetTeamSize(kRow[0])) << "type " << kRow[0];
}

TEST_F(LoadingTest, APortalDuringABattleIsRefused)
{
    Portals({{1, 5, 0, 100, 200}});
    // The portal itself is valid, so the running battle is the only reason to refuse it. The
    // refusal prints one message and leaves the map and the sound alone.
    Battle()->bPlaying = true;
    int nPortal = 1;
    Fire(GE_PORTAL_MOVE, &nPortal);
    EXPECT_EQ(1, Printed(LoadingContents::kMsgPortalInBattle));
    EXPECT_EQ(3u, net::g_nMapID);
    EXPECT_TRUE(m_kHost.kPlayed.empty());
}

TEST_F(LoadingTest, APortalWithoutDestinationDoesNothing)
{
    Portals({{1, 0, 0, 100, 200}});
    // Portal 1 is in the table with destination 0 and portal 2 is not in the table at all; both
    // are passed over without a message.
    for (int nPortal : {1, 2}) {
        Fire(GE_PORTAL_MOVE, &nPortal);
        EXPECT_EQ(3u, net::g_nMapID) << "portal " << nPortal;
    }
    EXPECT_TRUE(m_kHooks.kCalls.empty());
    EXPECT_TRUE(m_kHost.kPlayed.empty());
    EXPECT_EQ(0, Printed(LoadingContents::kMsgPortalInBattle));
}

TEST_F(LoadingTest, WithoutAGameServerThePortalMovesThePlayerAtOnce)
{
    // With two rows, the result proves that the portal is found by its id and not by its place in
    // the table.
    Portals({{1, 5, 0, 100, 200}, {2, 6, 0, 300, 400}});
    int nPortal = 2;
    Fire(GE_PORTAL_MOVE, &nPortal);
    // The old map has to be kept before the new one is written: 3 becomes the previous map and 6
    // the current one.
    EXPECT_EQ(3u, g_nPrevMapID);
    EXPECT_EQ(6u, net::g_nMapID);
    EXPECT_EQ(std::vector<std::string>{"MovePlayerTo 300 400"}, m_kHooks.kCalls);
    EXPECT_EQ(std::vector<std::string>{LoadingContents::kPortalSound}, m_kHost.kPlayed);
}

// --- the window ---

// A team's pictures cell by cell, a highlighted one marked.
std::vector<std::string> Cells(const CLoading::sGRID& kGrid)
{
    std::vector<std::string> kCells;
    for (const LoadingContents::sMEMBER& kMember : kGrid.kCells)
        kCells.push_back(kMember.strPicture + (kMember.bHighlight != 0 ? "*" : ""));
    return kCells;
}

TEST_F(LoadingTest, TheBattleWindowLaysBothTeamsOutInGridsByBattleType)
{
    struct sCASE
    {
        int nType;
        int nColumns, nRows;
    };
    // Each row gives the battle type with the grid it should lead to. Sixteen members of type 6
    // make two rows of 8, while the unknown type 7 has no columns but still counts one row.
    const sCASE akCases[] = {{5, 8, 1}, {6, 8, 2}, {3, 3, 1}, {7, 0, 1}};
    for (const sCASE& kCase : akCases) {
        Battle()->kSetup = {1, 0, kCase.nType, {{1, 0, "a.tga"}, {1, 1, "b.tga"}, {2, 0, "c.tga"}}};
        // The content must have taken the battle before the window is built, since Build decides
        // by it whether there is a battle panel.
        g_pContentsRouter->NotifyId(LoadingContents::kRouterBattle);
        CLoading kWindow;
        ASSERT_TRUE(kWindow.BindContents());
        kWindow.Build();

        EXPECT_TRUE(kWindow.HasBattlePanel());
        EXPECT_FALSE(kWindow.HasTip()) << "no tip before a battle";
        const CLoading::sGRID& kOwn = kWindow.GetOwnGrid();
        const CLoading::sGRID& kOther = kWindow.GetOtherGrid();
        for (const CLoading::sGRID* pGrid : {&kOwn, &kOther}) {
            EXPECT_EQ(kCase.nColumns, pGrid->nColumns) << "type " << kCase.nType;
            EXPECT_EQ(kCase.nRows, pGrid->nRows) << "type " << kCase.nType;
            // Every column moves the left edge 43 to the left of the centre at 512, so 8 columns
            // start at 168 and 3 at 383. Without columns x stays 512.
            EXPECT_EQ(512 - kCase.nColumns * 43, pGrid->x) << "type " << kCase.nType;
        }
        // The rows are centred in the same way about 298 and 623: one row starts at 255 and 580,
        // two rows at 212 and 537.
        EXPECT_EQ(298 - kCase.nRows * 43, kOwn.y) << "type " << kCase.nType;
        EXPECT_EQ(623 - kCase.nRows * 43, kOther.y) << "type " << kCase.nType;
        if (kCase.nColumns == 0) {
            EXPECT_TRUE(kOwn.kCells.empty()) << "an unknown type shows empty grids";
            EXPECT_TRUE(kOther.kCells.empty());
        } else {
            // The highlighted member is second in the set-up, so its first place comes from the
            // layout.
            EXPECT_EQ((std::vector<std::string>{"b.tga*", "a.tga"}), Cells(kOwn)) << "the highlight comes first";
            EXPECT_EQ(std::vector<std::string>{"c.tga"}, Cells(kOther));
        }
        ASSERT_NE(nullptr, kWindow.GetVersusImage());
        // The versus picture has one cell for each battle type, counted from 0, so type 5 shows
        // cell 4.
        EXPECT_EQ(kCase.nType - 1, kWindow.GetVersusImage()->GetCurrentCell());
        Fire(GE_INIT_GAME_DATA); // the end of loading forgets the battle
    }
}

TEST_F(LoadingTest, MembersBeyondTheGridsCellsAreNotPlaced)
{
    std::list<LoadingContents::sMEMBER> kMembers;
    for (const char* szPicture : {"a", "b", "c"})
        kMembers.push_back({0, szPicture});
    kMembers.push_back({1, "d"}); // beyond a grid of 2: not placed, highlight or not
    // The list is cut to the number of cells before the highlight is moved forward. In the other
    // order "d" would come first and push "b" out.
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), Cells(CLoading::LayOutGrid(2, 298, kMembers)));
    EXPECT_TRUE(CLoading::LayOutGrid(0, 298, kMembers).kCells.empty());
}

TEST_F(LoadingTest, TheWindowShowsTheMapPictureAndItsBarFollowsTheProgress)
{
    CLoading kWindow;
    ASSERT_TRUE(kWindow.BindContents());
    kWindow.Build();
    // The name is made from the current map id, which the fixture set to 3.
    EXPECT_EQ("loading\\loading_3.dds", kWindow.GetMapPicture());
    EXPECT_FALSE(kWindow.HasBattlePanel());
    EXPECT_FALSE(kWindow.HasTip()) << "no tip table: no tip";
    cProgressBar* pBar = kWindow.GetProgressBar();
    ASSERT_NE(nullptr, pBar);
    EXPECT_EQ(0, pBar->GetValue());

    // The value reaches the bar through the notification that the bound window receives from the
    // content.
    Loading()->SetProgress(50);
    EXPECT_EQ(50, pBar->GetValue());
    ContentsStream kShort;
    // A single byte is too short for the integer the window reads, so the bar must keep its 50
    // instead of taking a partial value.
    kShort.WriteByte(80);
    kWindow.Notify(LoadingContents::NOTIFY_PROGRESS, kShort);
    EXPECT_EQ(50, pBar->GetValue()) << "fewer than 4 bytes leave the bar alone";
    ContentsStream kOther;
    kOther.WriteInt(90);
    kWindow.Notify(1, kOther);
    EXPECT_EQ(50, pBar->GetValue()) << "another notification does nothing";
}

TEST_F(LoadingTest, AnUnboundWindowBuildsNothing)
{
    CLoading kWindow;
    // Without BindContents there is no content to build from. Build must return without making the
    // bar, and Render must cope with a window that has no controls.
    kWindow.Build();
    kWindow.Render();
    EXPECT_EQ(nullptr, kWindow.GetProgressBar());
}

} // namespace
} // namespace lobbytest
