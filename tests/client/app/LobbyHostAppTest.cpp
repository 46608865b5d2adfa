// The lobby screens' questions as the application answers them.
#include "client/lobby/ILobbyHost.h"
#include "client/lobby/LoadingContents.h"
#include "client/network/cNetwork.h"
#include "client/object/CsC_AvObject.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/cResist.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"
#include "client/table/CsMapPortalMng.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CTamerUser.h"
#include "support/TableFileWriter.h"
#include "support/TempDir.h"
#include "AppSeams.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

class LobbyHostAppTest : public testing::Test
{
protected:
    LobbyHostAppTest() : m_pPreviousManager(g_pCharMng) { app_test::InstallLobbyHost(); }
    ~LobbyHostAppTest() override
    {
        g_pCharMng = m_pPreviousManager;
        app_test::RemoveLobbyHost();
    }

    CCharMng* m_pPreviousManager;
};

// The relocation screen's "too early" check reads the stamp the player's tamer keeps.
TEST_F(LobbyHostAppTest, TheRelocationStampIsThePlayersTamers)
{
    g_pCharMng = nullptr;
    EXPECT_EQ(GetLobbyHost().GetRelocateTimeStamp(), 0u) << "no character manager";

    CCharMng kManager;
    kManager.InitTables();
    g_pCharMng = &kManager;
    EXPECT_EQ(GetLobbyHost().GetRelocateTimeStamp(), 0u) << "no tamer yet";

    CsC_AvObject kOther;
    kManager.SetMyTamer(&kOther);
    EXPECT_EQ(GetLobbyHost().GetRelocateTimeStamp(), 0u) << "not a player's tamer";

    CTamerUser kTamer;
    EXPECT_EQ(kTamer.GetRelocateTimeStamp(), 0u) << "a new tamer has none";
    kTamer.SetRelocateTimeStamp(1800000000u);
    kManager.SetMyTamer(&kTamer);
    EXPECT_EQ(GetLobbyHost().GetRelocateTimeStamp(), 1800000000u);
    kManager.SetMyTamer(nullptr);
}

// The loading screen's camera takes the distance level stored with the character's own options.
TEST_F(LobbyHostAppTest, TheViewRangeIsTheCharactersCameraDistance)
{
    ASSERT_EQ(g_pResist, nullptr);
    EXPECT_EQ(GetLobbyHost().GetViewRangeOption(), 3) << "no settings yet";
    {
        cResist kResist;
        kResist.m_AccountC.SetDefaults();
        EXPECT_EQ(GetLobbyHost().GetViewRangeOption(), 4) << "a new character's default";
        kResist.m_AccountC.nCameraDistance = 1;
        EXPECT_EQ(GetLobbyHost().GetViewRangeOption(), 1);
    }
    EXPECT_EQ(GetLobbyHost().GetViewRangeOption(), 3) << "the settings are gone";
}

// A portal move without a game server (the client alone): the loading content moves to the portal's map
// and the player data's position to its destination, from which the next build places the tamer; the old
// position becomes the previous one.
TEST_F(LobbyHostAppTest, APortalWithoutAServerMovesThePlayerDataToTheDestination)
{
    ASSERT_EQ(net::g_pGame, nullptr);
    test::TempDir kDir;
    CsMapPortalMng::sPORTAL kPortal{};
    kPortal.nPortalId = 2;
    kPortal.nMapId = 3;
    kPortal.nTriggerKey = 6; // the destination map
    kPortal.nPosX = 300;
    kPortal.nPosY = 400;
    test::TableFileSet()
        .Add("Bin\\MapPortal.bin", test::TableFileWriter().Count(1).Count(1).Record(kPortal).Str())
        .WriteLoose(kDir.Path());
    CsMapPortalMng kPortals;
    ASSERT_TRUE(kPortals.Load((kDir.Narrow() + "\\Bin").c_str(), FT_FILE));
    CDataMng kData;
    kData.GetPostLoad().SetPosition(100, 200);
    CsMapPortalMng* const pSavedPortals = std::exchange(g_pMapPortalMng, &kPortals);
    CDataMng* const pSavedData = std::exchange(g_pDataMng, &kData);
    const uint32_t nSavedMap = std::exchange(net::g_nMapID, 3u);
    const uint32_t nSavedPrevious = g_nPrevMapID;
    {
        GameEventMng kEvents;
        LoadingContents kLoading;
        int nPortal = 2;
        kEvents.FireEvent(GE_PORTAL_MOVE, &nPortal);
    }
    const cData_PostLoad& kStart = kData.GetPostLoad();
    EXPECT_EQ(net::g_nMapID, 6u);
    EXPECT_EQ(std::pair(kStart.GetX(), kStart.GetY()), std::pair(300, 400));
    EXPECT_EQ(std::pair(kStart.GetPrevX(), kStart.GetPrevY()), std::pair(100, 200));
    g_pMapPortalMng = pSavedPortals;
    g_pDataMng = pSavedData;
    net::g_nMapID = nSavedMap;
    g_nPrevMapID = nSavedPrevious;
    kPortals.Delete();
}

} // namespace
