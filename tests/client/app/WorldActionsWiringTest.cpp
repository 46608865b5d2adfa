// What the player does in the world, as the application answers the libraries that ask: the window
// manager's scene mode and partner-in-battle question, the game input's questions about the player's
// tamer and the player data, the protocol's map questions (reachable points, door actors) and the
// world's view of character stat ratios.
#include "client/network/port/IGameWorld.h"
#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_PathFinder.h"
#include "client/object/CsC_Property.h"
#include "client/shell/ShellGlobals.h"
#include "client/ui/IInterfaceHost.h"
#include "client/ui/IWorldView.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CPelko.h"
#include "client/world/characters/CTamer.h"

#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"

#include "support/client/FakeCharacters.h"
#include "support/client/FakeWorld.h"
#include "AppSeams.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Character objects take their stat blocks and properties from the engine's allocator.
class EngineObjects : public testing::Test
{
protected:
    // The engine is started before a test body creates characters, whose memory comes from its
    // allocator.
    void SetUp() override
    {
        m_pHolder = std::make_unique<NiAllocatorHolder>(new NiStandardAllocator, true);
        EngineStartup(m_pHolder.get());
    }
    // A test's local characters are already destroyed when this runs, so their properties are back
    // in the pools and can be freed before the engine goes.
    void TearDown() override
    {
        CsC_DestroyPropertyPools(); // the properties the test's characters gave back, made by this engine
        EngineShutdown();
    }

private:
    // Kept as a member so that it outlives EngineShutdown in TearDown; it is released with the
    // fixture.
    std::unique_ptr<NiAllocatorHolder> m_pHolder;
};

// The host reads its answers at the time of the call: a changed scene mode or battle state shows
// in the next question, with no new installation.
TEST(InterfaceHostWiring, TheWindowManagerSeesTheSceneModeAndThePartnersBattle)
{
    app_test::InstallGameWindows();
    UI::IInterfaceHost& kHost = UI::GetInterfaceHost();
    const int32_t nSaved = g_nSceneMode;
    // Each mode has to come through unchanged, so a host that mapped or limited the values would
    // fail here.
    for (int32_t nMode : {0, 1, 2, 3, 4}) {
        g_nSceneMode = nMode;
        EXPECT_EQ(kHost.GetGameMode(), nMode);
    }
    g_nSceneMode = nSaved;

    test::FakeCharacters kCharacters;
    CsC_AvObject kPartner;
    EXPECT_FALSE(kHost.IsPartnerInBattle()) << "no partner";
    kCharacters.pPartner = &kPartner;
    EXPECT_FALSE(kHost.IsPartnerInBattle());
    // The fake keeps battle states by character pointer. Before this entry exists the partner
    // counts as not in battle, which the check above relies on.
    kCharacters.kBattleState[&kPartner] = CPelko::BS_BATTLE;
    EXPECT_TRUE(kHost.IsPartnerInBattle());
    app_test::RemoveGameWindows();
}

// The player's tamer with a chosen riding state.
class RidingTamer : public CTamer
{
public:
    // Sets the state directly, without the mounting steps of the game, so a test can switch it at
    // will.
    void Ride(bool bOn) { m_nRideState = bOn ? RIDE_ON : RIDE_OFF; }
};

// Three stages follow one another: no manager and no player data, then a tamer that mounts, then
// player data with the PC-room flag. The view must answer false or 0 for what is absent instead of
// failing.
TEST(WorldViewWiring, TheGameInputAsksThePlayersTamerAndThePlayerData)
{
    app_test::InstallWorldView();
    UI::IWorldView& kView = UI::GetWorldView();
    CCharMng* pSavedManager = g_pCharMng;
    CDataMng* pSavedData = g_pDataMng;
    // Both globals are cleared so that the first answers do not depend on what an earlier test
    // left behind.
    g_pCharMng = nullptr;
    g_pDataMng = nullptr;
    EXPECT_FALSE(kView.IsTamerRiding()) << "no tamer";
    EXPECT_EQ(kView.GetTamerAnimation(), 0u);
    EXPECT_FALSE(kView.HasPlayerData());
    EXPECT_FALSE(kView.IsPcRoom());
    kView.ClearActionTarget(); // nobody to clear
    {
        CCharMng kManager;
        kManager.InitTables();
        g_pCharMng = &kManager;
        RidingTamer kTamer;
        kManager.SetMyTamer(&kTamer);
        EXPECT_FALSE(kView.IsTamerRiding());
        kTamer.Ride(true);
        EXPECT_TRUE(kView.IsTamerRiding());
        kTamer.Ride(false);
        // The tamer is declared after the manager and is destroyed first, so the manager must let
        // go of it here.
        kManager.SetMyTamer(nullptr);
        g_pCharMng = pSavedManager;
    }
    {
        CDataMng kData;
        g_pDataMng = &kData;
        EXPECT_TRUE(kView.HasPlayerData());
        EXPECT_FALSE(kView.IsPcRoom());
        kData.GetPcRoom().nFlag = 1;
        EXPECT_TRUE(kView.IsPcRoom()) << "the PC-room bag closes with the others";
        // kData ends with this block, so the global has to leave it before then.
        g_pDataMng = pSavedData;
    }
    app_test::RemoveWorldView();
}

// Adds nothing to the engine fixture; it gives these tests a suite name of their own.
class WorldViewRatios : public EngineObjects
{
};

// The ratio has to travel from the character's stat block through FindObject into the overlay's
// record.
TEST_F(WorldViewRatios, AnOverlayReadsTheHpRatioOfACharactersStatBlock)
{
    app_test::InstallWorldView();
    test::FakeCharacters kCharacters;
    CsC_AvObject kMonster;
    CsC_AvObject::sCREATE_INFO kCreate;
    // This load option gives the character a stat block; the test needs one to set its HP.
    kCreate.dwLoadOption = CsC_AvObject::kLoadOptionStatBlock;
    kMonster.Init(3, 1, 0.0f, 0.0f, 0.0f, 0.0f, &kCreate);
    kCharacters.Place(4, kMonster);
    ASSERT_NE(kMonster.GetBaseStat(), nullptr);
    // Half of an odd whole maximum is rounded down, for example 50 of 101, or 0.495. The tolerance
    // of 0.01 below allows for that.
    kMonster.GetBaseStat()->SetHP(kMonster.GetBaseStat()->GetMaxHP() / 2);
    UI::sWORLD_OBJECT kOut;
    ASSERT_TRUE(UI::GetWorldView().FindObject(UI::OBJECT_CHARACTER, 0x4003, kOut));
    EXPECT_NEAR(kOut.fHpRatio, 0.5f, 0.01f) << "the bar is drawn at the character's HP fraction";
    EXPECT_EQ(kOut.fDsRatio, 0.0f) << "only the player's own characters have a second gauge";
    app_test::RemoveWorldView();
}

// The world with a path finder that accepts the points left of x = 100 and records the doors.
class DoorsWorld : public test::FakeWorld
{
public:
    class LeftFinder : public CsC_PathFinder
    {
    public:
        // The limit is strict: x = 99 is accepted and x = 100 is not. The path record and y play
        // no part.
        bool IsMovablePosition(CsPath&, float fX, float) override { return fX < 100.0f; }
    };
    CsC_PathFinder& GetPathFinder() override { return m_kFinder; }
    void SetDoorState(int32_t nObjectID, bool bOpen) override
    {
        // Doors are written down as text in the order of the calls, so one comparison checks
        // number, state and order together.
        kDoors.push_back(std::to_string(nObjectID) + (bOpen ? " open" : " close"));
    }
    void SetAllDoors(bool bOpen) override { kDoors.push_back(bOpen ? "all open" : "all close"); }

    std::vector<std::string> kDoors;

private:
    LeftFinder m_kFinder;
};

// The test below creates a character with a path property, so it needs the engine that the base
// fixture starts.
class GameWorldPortWiring : public EngineObjects
{
};

// The port must combine two sources: the tamer supplies the path record and the world supplies the
// path finder.
TEST_F(GameWorldPortWiring, SyncedWalksNeedAReachablePointAndDoorActorsMoveTheMapsDoors)
{
    DoorsWorld kWorld;
    app_test::InstallGameWorldPort();
    net::IGameWorld& kPort = net::GetGameWorld();
    CCharMng* pSaved = g_pCharMng;
    CCharMng kManager;
    kManager.InitTables();
    g_pCharMng = &kManager;
    // The finder would accept x = 10, so the refusal here comes from the missing tamer alone.
    EXPECT_FALSE(kPort.CanReach(10.0f, 0.0f)) << "no tamer lends its path record";
    CsC_AvObject kTamer;
    CsC_AvObject::sCREATE_INFO kCreate;
    kCreate.dwPropFlags = 0x10; // a path property
    kTamer.Init(1, 1, 0.0f, 0.0f, 0.0f, 0.0f, &kCreate);
    kManager.SetMyTamer(&kTamer);
    EXPECT_TRUE(kPort.CanReach(10.0f, 0.0f));
    // The tamer is the same as in the line before; only x = 150 lies beyond the finder's limit of
    // 100.
    EXPECT_FALSE(kPort.CanReach(150.0f, 0.0f));

    // A reset opens all doors, and the actors then set single ones. The order matters, since a
    // reset after them would open door 7 again.
    kPort.ResetDoorActors();
    kPort.ApplyDoorActor(7, false);
    kPort.ApplyDoorActor(8, true);
    EXPECT_EQ(kWorld.kDoors, (std::vector<std::string>{"all open", "7 close", "8 open"}));

    // The manager and the tamer are locals, so both pointers to them are taken back before the
    // test returns.
    kManager.SetMyTamer(nullptr);
    g_pCharMng = pSaved;
    app_test::RemoveGameWorldPort();
}

} // namespace
