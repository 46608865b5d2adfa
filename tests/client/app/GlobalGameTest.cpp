// The global set-up and teardown: their steps in order, a missing neighbour skipped, a second release
// harmless; the enchant-card scene's own pair.
#include "client/app/CInGameMng.h"
#include "client/app/GlobalGame.h"
#include "client/app/cWorldMarks.h"
#include "client/object/CEventDataMng.h"
#include "client/object/CsC_EffectTable.h"
#include "client/shell/cResist.h"
#include "client/shell/sound/CSoundMgr.h"
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"

#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"

#include "support/MessageBoxRecorder.h"
#include "support/TempDir.h"
#include "support/client/FakeClientClock.h"
#include "support/client/FakeGameServices.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

class GlobalGameTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_pHolder = std::make_unique<NiAllocatorHolder>(new NiStandardAllocator, true);
        EngineStartup(m_pHolder.get());
        m_kResist.m_Global.bShaderEffects = 0;
    }
    void TearDown() override
    {
        GlobalGameRelease();
        // The loader's stop frees the effect table after its threads are gone; the parser and the
        // element pools live as long as the program.
        delete g_pEffectTable;
        g_pEffectTable = nullptr;
        cStringParser::Destroy();
        cString::DestroyElementPools();
        EngineShutdown();
    }

    std::unique_ptr<NiAllocatorHolder> m_pHolder;
    test::TempDir m_kDir;
    test::ScopedCurrentDirectory m_kCwd{m_kDir.Path()};
    test::MessageBoxRecorder m_kBoxes; // the missing event data file shows its box
    test::FakeClientClock m_kClock{1000};
    cResist m_kResist;
    test::FakeGameServices m_kServices;
};

// What already exists at the moment each neighbour is made.
struct sSNAPSHOT
{
    bool bParser, bPools, bSound, bInGame, bMarks, bEffects, bEvents, bShaderSwitch;
    bool operator==(const sSNAPSHOT&) const = default;
};

sSNAPSHOT Snapshot()
{
    return {g_pStringParser != nullptr, g_pTextElementPool != nullptr, g_pSoundMgr != nullptr,
            g_pInGameMng != nullptr,    g_pWorldMarks != nullptr,      g_pEffectTable != nullptr,
            g_pEventDataMng != nullptr, g_pResist != nullptr && g_pResist->m_Global.bShaderEffects == 1};
}

TEST_F(GlobalGameTest, TheSetUpMakesEveryNeighbourInItsPlace)
{
    GlobalGameInit();
    const Log kExpected = {"Create PetAI",      "Create Billboards", "Create NoticeLines", "Create QuestArrow",
                           "Create TacticsAni", "Create CharMng",    "Create NpcMng",      "Create DropItemMng",
                           "Create TerrainMng", "Create TalkScene"};
    EXPECT_EQ(m_kServices.kLog, kExpected);
    EXPECT_EQ(Snapshot(), (sSNAPSHOT{true, true, true, true, true, true, true, true}));
    EXPECT_EQ(CInGameMng::GetSceneMode(), 0);
    EXPECT_NE(g_pWorldMarks->GetCharacterLight(), nullptr) << "the marks were initialised";
}

TEST_F(GlobalGameTest, TheLandedStepsFallBetweenTheServicesInOrder)
{
    class OrderServices final : public CGameServices
    {
    public:
        bool Create(eSERVICE e) override
        {
            kSeen.emplace_back(e, Snapshot());
            return true;
        }
        std::vector<std::pair<eSERVICE, sSNAPSHOT>> kSeen;
    } kOrder;
    CGameServices* pPrevious = SetGameServices(&kOrder);
    GlobalGameInit();
    SetGameServices(pPrevious);
    std::map<CGameServices::eSERVICE, sSNAPSHOT> kAt(kOrder.kSeen.begin(), kOrder.kSeen.end());
    ASSERT_EQ(kAt.size(), 10u);
    EXPECT_FALSE(kAt[CGameServices::PET_AI].bParser) << "step 1 comes before the parser";
    EXPECT_TRUE(kAt[CGameServices::BILLBOARDS].bPools) << "pools (3) before the billboards (4)";
    EXPECT_FALSE(kAt[CGameServices::BILLBOARDS].bSound) << "the sound manager (5) after the billboards";
    EXPECT_TRUE(kAt[CGameServices::NOTICE_LINES].bSound);
    EXPECT_FALSE(kAt[CGameServices::TACTICS_ANI].bInGame) << "the controller (10) after the capture (9)";
    EXPECT_TRUE(kAt[CGameServices::CHAR_MNG].bInGame);
    EXPECT_TRUE(kAt[CGameServices::CHAR_MNG].bMarks) << "the world marks (11) before the characters (12)";
    EXPECT_FALSE(kAt[CGameServices::DROP_ITEM_MNG].bShaderSwitch);
    EXPECT_TRUE(kAt[CGameServices::TERRAIN_MNG].bShaderSwitch) << "the switch is set just before the world engine";
    EXPECT_FALSE(kAt[CGameServices::TERRAIN_MNG].bEffects) << "the effect table (16) after the world engine";
    EXPECT_TRUE(kAt[CGameServices::TALK_SCENE].bEffects);
    EXPECT_TRUE(kAt[CGameServices::TALK_SCENE].bEvents) << "the event data (17) before the talk scenes (19)";
}

TEST_F(GlobalGameTest, TheTeardownFreesInItsOrderAndASecondReleaseDoesNothing)
{
    GlobalGameInit();
    m_kServices.kLog.clear();
    GlobalGameRelease();
    const Log kExpected = {"Release PetAI",      "Release Billboards", "ReleaseDataMng",
                           "Release TacticsAni", "Release NoticeLines", "Release QuestArrow",
                           "Release DropItemMng", "Release NpcMng",     "Release CharMng",
                           "Release TalkScene",  "ResetLoaderCache",   "Release TerrainMng",
                           "DrainRecycledObjects"};
    EXPECT_EQ(m_kServices.kLog, kExpected);
    EXPECT_EQ(g_pInGameMng, nullptr);
    EXPECT_EQ(g_pWorldMarks, nullptr);
    EXPECT_EQ(g_pEventDataMng, nullptr);
    EXPECT_EQ(g_pSoundMgr, nullptr);

    m_kServices.kLog.clear();
    GlobalGameRelease();
    for (const std::string& kLine : m_kServices.kLog)
        EXPECT_EQ(kLine.rfind("Release ", 0), std::string::npos) << kLine << ": nothing is left to release";
}

TEST_F(GlobalGameTest, MissingNeighboursAreSkippedWithoutAFault)
{
    m_kServices.bAllPresent = false;
    GlobalGameInit();
    EXPECT_NE(g_pInGameMng, nullptr);
    EXPECT_NE(g_pWorldMarks, nullptr);
    m_kServices.kLog.clear();
    GlobalGameRelease();
    EXPECT_EQ(m_kServices.kLog, (Log{"ReleaseDataMng", "ResetLoaderCache", "DrainRecycledObjects"}));
    EXPECT_EQ(g_pInGameMng, nullptr);
}

TEST_F(GlobalGameTest, TheEnchantCardSceneIsMadeOnceAndEndedOnce)
{
    CreateKestCenterScene();
    CreateKestCenterScene();
    DestroyKestCenterScene();
    DestroyKestCenterScene();
    EXPECT_EQ(m_kServices.kLog, (Log{"Create KestCenter", "Release KestCenter"}));
}

} // namespace
