// The loading screen's world build in the program: the lobby's loading content drives the application's
// lobby host, which hands each step to the in-game controller; the world engine loads a map written by the
// map builder, the NPC manager takes the map, the progress reaches 100 and the enter-world message (1703)
// goes to the game server; its initial game data (1003) applies the map's settings.
#include "client/app/CInGameMng.h"
#include "client/app/GameManagers.h"
#include "client/app/GameTerrain.h"
#include "client/lobby/LoadingContents.h"
#include "client/map/CsGBTerrainMng.h"
#include "client/map/CsGBTerrainRoot.h"
#include "client/map/MapGlobals.h"
#include "client/network/GameProtocol.h"
#include "client/network/cNetwork.h"
#include "client/shell/contents/IUIContentObserver.h"
#include "client/shell/event/ContentsStream.h"
#include "client/shell/event/eGameEvent.h"
#include "client/table/CsMapListMng.h"
#include "client/table/CsWorldMapMng.h"
#include "client/ui/cGameInterface.h"
#include "client/world/CNpcMng.h"

#include "engine/main/object/NiSharedString.h"
#include "engine/main/render/NiShaderAttributeInfo.h"
#include "engine/main/render/NiShaderRegistry.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"

#include "support/TableFileWriter.h"
#include "support/TempDir.h"
#include "support/client/FakeClientClock.h"
#include "support/d3d9/RendererTestSupport.h"
#include "support/engine/TestRenderer.h"
#include "support/map/TestMapBuilder.h"
#include "support/net/game/GameConnection.h"
#include "support/net/game/InitGameDataWriter.h"

#include "AppSeams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t kMapID = 7;
constexpr const char* kMapPath = "Data\\Map\\Harbour.nif";
constexpr float kBlur[3] = {0.25f, 0.5f, 0.75f}; // the world-map table's area record of the map

// Every progress the loading window is told.
class ProgressRecorder final : public IUIContentObserver<LoadingContents>
{
public:
    void Notify(const int& /*nNotifyID*/, ContentsStream& kStream) override
    {
        int32_t nValue = -1;
        kStream.ReadInt(nValue);
        kValues.push_back(nValue);
    }
    std::vector<int> kValues;
};

// A game connection (the client's game server is the loopback peer) with the world the loading screen
// builds: the engine, the world engine over the recording renderer, the map list naming map 7, the
// world-map table with its area, the NPC manager, the in-game controller and the application's lobby host.
class LoadingRoadTest : public test::GameConnectionTest
{
protected:
    void SetUp() override
    {
        test::GameConnectionTest::SetUp();
        EngineStartup(&m_kHolder);
        m_spRenderer = new test::TestRenderer; // current
        m_spRenderer->SetDefaultMaterial(m_spRenderer->GetInitialDefaultMaterial());
        m_pRegistry = std::make_unique<test::ScopedRegistry>();
        const float afInitial[4] = {9.0f, 9.0f, 9.0f, 9.0f};
        ASSERT_TRUE(NiShaderRegistry::AddGlobalConstant(NiSharedString("g_GaussianVal"),
                                                        NiShaderAttributeInfo::ATTRIB_TYPE_POINT4,
                                                        sizeof(afInitial), afInitial));
        WriteTables();
        test::TestMapBuilder kMap(1);
        kMap.SetPathExtra(test::PathExtraBytes({}, {}));
        kMap.Info().dwMapID = kMapID;
        ASSERT_TRUE(kMap.Save(kMapPath));

        CreateTerrainMng();
        CreateNpcMng();
        g_pInGameMng = &m_kMng;
        app_test::InstallLobbyHost();
        m_pLoading = std::make_unique<LoadingContents>();
        m_pLoading->AddObserver(LoadingContents::NOTIFY_PROGRESS, &m_kProgress);
        net::g_nMapID = kMapID;
        net::g_bFirstEntry = 0; // entered before: the game server takes the message
    }
    void TearDown() override
    {
        if (m_pLoading != nullptr)
            m_pLoading->RemoveObserver(&m_kProgress);
        m_pLoading.reset();
        cGameInterface::DestroyGameIF(); // the world's window manager the loading screen's first step made
        app_test::RemoveLobbyHost();
        g_pInGameMng = nullptr;
        ReleaseNpcMng();
        ReleaseTerrainMng();
        g_bMapChanged = false;
        g_nLoadMode = 0;
        NiShaderRegistry::ReleaseGlobalConstant(NiSharedString("g_GaussianVal"));
        g_pMapListMng = m_pSavedMapList;
        g_pWorldMapMng = m_pSavedWorldMap;
        m_kMapList.Delete();
        m_kWorldMap.Delete();
        m_pRegistry.reset();
        m_spRenderer = nullptr;
        EngineShutdown();
        test::GameConnectionTest::TearDown();
    }

    void WriteTables()
    {
        CsMapListMng::sMAP kMap{};
        kMap.nMapId = static_cast<int32_t>(kMapID);
        std::strncpy(kMap.szMapPath, kMapPath, sizeof(kMap.szMapPath) - 1);
        std::wcsncpy(kMap.szName, L"Harbour", std::size(kMap.szName) - 1);
        CsWorldMapMng::sAREA kArea{};
        kArea.nAreaId = static_cast<uint16_t>(kMapID);
        std::copy(std::begin(kBlur), std::end(kBlur), kArea.afScale);
        test::TableFileWriter kWorldMap;
        kWorldMap.Count(0).PlainSection(std::vector<CsWorldMapMng::sAREA>{kArea});
        test::TableFileSet()
            .Add("Data\\Bin\\MapList.bin", test::TableFileWriter().PlainSection(std::vector{kMap}).Str())
            .Add("Data\\Bin\\WorldMap.bin", kWorldMap.Str())
            .WriteLoose(m_kDir.Path());
        ASSERT_TRUE(m_kMapList.Load("Data\\Bin", FT_FILE));
        ASSERT_TRUE(m_kWorldMap.Load("Data\\Bin", FT_FILE));
        m_pSavedMapList = std::exchange(g_pMapListMng, &m_kMapList);
        m_pSavedWorldMap = std::exchange(g_pWorldMapMng, &m_kWorldMap);
    }

    // The screen is entered and faded in: the step machine runs from 0.
    void StartLoading()
    {
        events->FireEvent(GE_GAME_SERVER_ENTER, nullptr);
        events->FireEvent(GE_FADE_IN_DONE, nullptr);
    }

    // The blur values the shaders hold now.
    static std::vector<float> Blur()
    {
        uint32_t uSize = 0;
        const void* pvData = nullptr;
        if (!NiShaderRegistry::GetGlobalConstant(NiSharedString("g_GaussianVal"), uSize, pvData) || uSize < 12)
            return {};
        const float* pfValue = static_cast<const float*>(pvData);
        return {pfValue[0], pfValue[1], pfValue[2]};
    }

    NiAllocatorHolder m_kHolder{new NiStandardAllocator, true};
    NiPointer<test::TestRenderer> m_spRenderer;
    std::unique_ptr<test::ScopedRegistry> m_pRegistry;
    test::TempDir m_kDir;
    test::ScopedCurrentDirectory m_kCwd{m_kDir.Path()};
    test::FakeClientClock m_kClock{1000};
    CsMapListMng m_kMapList;
    CsWorldMapMng m_kWorldMap;
    CsMapListMng* m_pSavedMapList = nullptr;
    CsWorldMapMng* m_pSavedWorldMap = nullptr;
    CInGameMng m_kMng;
    std::unique_ptr<LoadingContents> m_pLoading;
    ProgressRecorder m_kProgress;
};

TEST_F(LoadingRoadTest, TheWorldIsBuiltFromTheMapAndAnnouncedToTheGameServer)
{
    g_pNpcObjMng->SetWindowType(132); // an NPC talk of the map being left
    StartLoading();
    for (int nFrame = 0; nFrame < 20 && m_pLoading->GetProgress() < 100; ++nFrame)
        m_pLoading->Update(0.016f);

    // 62 to 70 come from the controller's map steps, 82 and 84 from the NPC manager taking the new map.
    EXPECT_EQ(m_kProgress.kValues, (std::vector<int>{54, 56, 58, 62, 64, 66, 68, 70, 72, 80, 82, 84, 100}));
    EXPECT_EQ(g_pNpcObjMng->GetWindowType(), CNpcMng::kNoWindow) << "the map left ended the NPC talk";
    ASSERT_NE(g_pTerrainRoot, nullptr) << "the world engine loaded the map";
    EXPECT_EQ(g_pTerrainRoot->GetInfo().dwMapID, kMapID);
    EXPECT_EQ(g_pNpcObjMng->GetMapID(), static_cast<int32_t>(kMapID)) << "the NPCs are the map's";
    test::PeerFrame kFrame;
    EXPECT_TRUE(peer->WaitForFrameOfType(protocol::TypeEnterGame, kFrame, kWaitMs));
    EXPECT_TRUE(kFrame.payload.empty());
    EXPECT_TRUE(m_pLoading->IsRunning()) << "waiting for the server";

    EXPECT_EQ(Blur(), (std::vector<float>{9.0f, 9.0f, 9.0f})) << "no map settings before the game data";
    test::InitGameData kData;
    kData.warehouseSlots = 0; // a client without tables
    kData.shareStashSlots = 0;
    Deliver(1003, kData.Build());
    EXPECT_EQ(Blur(), (std::vector<float>(std::begin(kBlur), std::end(kBlur)))) << "the entered map's blur";
    EXPECT_FALSE(m_pLoading->IsRunning());
}

} // namespace
