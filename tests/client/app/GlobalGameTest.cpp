// The global set-up and teardown: every neighbour made in its place, a missing neighbour skipped, a
// second release harmless; the enchant-card scene's own pair.
#include "client/app/game/CInGameMng.h"
#include "client/app/startup/GameManagers.h"
#include "client/app/startup/GlobalGame.h"
#include "client/app/game/cWorldMarks.h"
#include "client/map/CsGBTerrainMng.h"
#include "client/map/MapGlobals.h"
#include "client/object/CEventDataMng.h"
#include "client/object/CsC_EffectTable.h"
#include "client/shell/cResist.h"
#include "client/shell/sound/CSoundMgr.h"
#include "client/ui/CDamageNumberMng.h"
#include "client/ui/cQuestArrow.h"
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/windows/common/cNoticeLines.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CItemTable.h"
#include "client/world/scenes/CKestCenter.h"
#include "client/world/characters/CNpcMng.h"
#include "client/world/characters/CPat_AI_Mng.h"
#include "client/world/scenes/cTacticsAni.h"
#include "client/world/scenes/cTalkScene.h"

#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"

#include "support/MessageBoxRecorder.h"
#include "support/TempDir.h"
#include "support/client/FakeClientClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Runs the whole set-up and teardown against an empty folder: with no installation files the steps
// still make their objects, and each missing file leaves a recorded box. The clock and the resist
// object are members, so they exist before SetUp and until after TearDown.
class GlobalGameTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_pHolder = std::make_unique<NiAllocatorHolder>(new NiStandardAllocator, true);
        EngineStartup(m_pHolder.get());
        // Starts at 0, so the 1 that Snapshot looks for can only come from the set-up.
        m_kResist.m_Global.bShaderEffects = 0;
    }
    void TearDown() override
    {
        // Also runs after tests that have released everything themselves, which relies on a second
        // release doing nothing.
        GlobalGameRelease();
        // The loader's stop frees the effect table after its threads are gone; the parser and the
        // element pools live as long as the program.
        delete g_pEffectTable;
        // The pointer is global and would otherwise still point at the deleted table when the next
        // test starts.
        g_pEffectTable = nullptr;
        cStringParser::Destroy();
        cString::DestroyElementPools();
        EngineShutdown();
    }

    std::unique_ptr<NiAllocatorHolder> m_pHolder;
    test::TempDir m_kDir;
    test::ScopedCurrentDirectory m_kCwd{m_kDir.Path()};
    test::MessageBoxRecorder m_kBoxes; // the missing files show their boxes
    test::FakeClientClock m_kClock{1000};
    cResist m_kResist;
};

// The neighbours the set-up makes, by name, and whether each exists now.
struct sNEIGHBOUR
{
    const char* szName;
    bool bPresent;
};

// Reads the globals at the moment of the call, so it is called anew after each set-up or release.
// The notice lines count as present only when both of them exist. The enchant-card scene is left
// out because the set-up does not make it.
std::vector<sNEIGHBOUR> Neighbours()
{
    return {{"PetAI", g_pPatAIMng != nullptr},
            {"Billboards", g_pDamageNumberMng != nullptr},
            {"NoticeLines", g_pNoticeLines[0] != nullptr && g_pNoticeLines[1] != nullptr},
            {"QuestArrow", g_pQuestArrow != nullptr},
            {"TacticsAni", g_pTacticsAni != nullptr},
            {"CharMng", g_pCharMng != nullptr},
            {"NpcMng", g_pNpcObjMng != nullptr},
            {"DropItemMng", g_pDropItemMng != nullptr},
            {"TerrainMng", g_pTerrainMng != nullptr},
            {"TalkScene", g_pTalkScene != nullptr}};
}

// What already exists at the moment each neighbour is made.
struct sSNAPSHOT
{
    bool bParser, bPools, bSound, bInGame, bMarks, bEffects, bEvents, bShaderSwitch;
    // Lets a test compare all the flags with one EXPECT_EQ.
    bool operator==(const sSNAPSHOT&) const = default;
};

sSNAPSHOT Snapshot()
{
    // The values are matched to the fields by position, so a new or moved flag must change here,
    // in the struct and in the expected value together. The null check on g_pResist comes before
    // its switch is read.
    return {g_pStringParser != nullptr, g_pTextElementPool != nullptr, g_pSoundMgr != nullptr,
            g_pInGameMng != nullptr,    g_pWorldMarks != nullptr,      g_pEffectTable != nullptr,
            g_pEventDataMng != nullptr, g_pResist != nullptr && g_pResist->m_Global.bShaderEffects == 1};
}

TEST_F(GlobalGameTest, TheSetUpMakesEveryNeighbourInItsPlace)
{
    GlobalGameInit();
    for (const sNEIGHBOUR& kNeighbour : Neighbours())
        EXPECT_TRUE(kNeighbour.bPresent) << kNeighbour.szName;
    EXPECT_EQ(g_pKestCenter, nullptr) << "the enchant-card scene is made on demand, never by the set-up";
    EXPECT_EQ(Snapshot(), (sSNAPSHOT{true, true, true, true, true, true, true, true}));
    EXPECT_EQ(CInGameMng::GetSceneMode(), 0);
    EXPECT_NE(g_pWorldMarks->GetCharacterLight(), nullptr) << "the marks were initialised";
    // Kept to compare addresses after the second set-up, which must find the manager there and
    // leave it alone.
    const CsGBTerrainMng* pTerrain = g_pTerrainMng;
    GlobalGameInit();
    EXPECT_EQ(g_pTerrainMng, pTerrain) << "a second set-up makes nothing again";
}

TEST_F(GlobalGameTest, TheLandedStepsFallBetweenTheNeighboursInOrder)
{
    // The switch is a global that other tests may have left on, so it is turned off before the
    // set-up is watched.
    g_bShaderEffect = false;
    GlobalGameInit();
    EXPECT_TRUE(g_bShaderEffect) << "the shader-effects switch is set before the world engine starts, which reads it";
    // The installation's files are missing: each step that reads one shows its box, in the set-up's order:
    // the billboards (4), the quest arrow (8), the world marks (11), the event data (17).
    std::vector<std::wstring> kBoxes;
    // The texts are copied in the order shown, so the comparison fails on a missing, an extra or a
    // swapped box.
    for (const test::RecordedBox& kBox : m_kBoxes.Boxes())
        kBoxes.push_back(kBox.text);
    // Eight boxes: one for the billboards, one for the arrow, five for the world marks and one for
    // the event data. The texts must match to the character, down to the forward slashes in the
    // gate's path.
    const std::vector<std::wstring> kExpected = {
        L"A file is damaged. Please uninstall the game and download it again.",
        L"The arrow object was not found in the path\nData\\EtcObject\\QuestArrow.nif.",
        L"The object was not found in the path\nData/Effect/System/Pelko_Gate.nif.",
        L"The move point object was not found in the path\nData\\EtcObject\\MovePoint.nif.",
        L"The targeting object was not found in the path\nData\\EtcObject\\TargetMark_Green.nif.",
        L"The object was not found in the path\nData\\EtcObject\\Mark_Train.nif.",
        L"The object was not found in the path\nData\\EtcObject\\FigureTamer.nif.",
        L"EventData.dat\xD30C\xC77C \xC5C6\xC74C",
    };
    EXPECT_EQ(kBoxes, kExpected);
}

TEST_F(GlobalGameTest, TheTeardownFreesEveryNeighbourAndASecondReleaseDoesNothing)
{
    GlobalGameInit();
    // Made by hand, so that the release has the on-demand scene and the player data to free as
    // well.
    CreateKestCenter();
    CreateDataMng();
    GlobalGameRelease();
    for (const sNEIGHBOUR& kNeighbour : Neighbours())
        EXPECT_FALSE(kNeighbour.bPresent) << kNeighbour.szName;
    EXPECT_EQ(g_pKestCenter, nullptr);
    EXPECT_EQ(g_pDataMng, nullptr) << "the player data goes too";
    EXPECT_EQ(g_pInGameMng, nullptr);
    EXPECT_EQ(g_pWorldMarks, nullptr);
    EXPECT_EQ(g_pEventDataMng, nullptr);
    EXPECT_EQ(g_pSoundMgr, nullptr);

    // Now every global is already null, so each release step has to find nothing to do.
    GlobalGameRelease();
    for (const sNEIGHBOUR& kNeighbour : Neighbours())
        EXPECT_FALSE(kNeighbour.bPresent) << kNeighbour.szName << ": nothing is left to release";
}

TEST_F(GlobalGameTest, MissingNeighboursAreSkippedWithoutAFault)
{
    GlobalGameInit();
    // Four neighbours go ahead of time. The full release then meets these gaps between objects
    // that still exist, and must go on past each gap to free the rest.
    ReleaseNpcMng();
    ReleaseTalkScene();
    CDamageNumberMng::Destroy();
    cTacticsAni::Destroy();
    ASSERT_EQ(g_pNpcObjMng, nullptr);
    GlobalGameRelease();
    for (const sNEIGHBOUR& kNeighbour : Neighbours())
        EXPECT_FALSE(kNeighbour.bPresent) << kNeighbour.szName;
    EXPECT_EQ(g_pInGameMng, nullptr);
}

TEST_F(GlobalGameTest, TheEnchantCardSceneIsMadeOnceAndEndedOnce)
{
    // Needs no GlobalGameInit: the scene's create and release work as a pair of their own.
    CreateKestCenter();
    const CKestCenter* pScene = g_pKestCenter;
    ASSERT_NE(pScene, nullptr);
    CreateKestCenter();
    EXPECT_EQ(g_pKestCenter, pScene) << "made once";
    ReleaseKestCenter();
    EXPECT_EQ(g_pKestCenter, nullptr);
    // The second release finds the global null and must leave it so.
    ReleaseKestCenter();
    EXPECT_EQ(g_pKestCenter, nullptr) << "ended once";
}

} // namespace
