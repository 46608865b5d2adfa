// The quest arrow: targets reached on the current map, the distance colours, the heading, the distance
// text, the route over the portals of other maps, spawn and contents-supplied targets, and a missing model.
#include "support/ui/UITestSupport.h"

#include "client/shell/event/GameEventMng.h"
#include "client/table/CsMapMonsterMng.h"
#include "client/table/CsMapNpcMng.h"
#include "client/table/CsMapPortalMng.h"
#include "client/ui/cQuestArrow.h"

#include "support/MessageBoxRecorder.h"
#include "support/TableFileWriter.h"
#include "support/TempDir.h"
#include "support/animation/AnimatedModel.h"
#include "support/client/FakeMessageBoxes.h"
#include "support/client/FakeCameraView.h"
#include "support/client/FakeWorldView.h"

#include "engine/main/scene/NiNode.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace test {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr uint32_t kMapA = 1;
constexpr uint32_t kMapB = 2;
constexpr uint32_t kMapC = 3;

// One portal row in short form: it stands on nMap at (x, y) and leads to nDestination. For example
// {1, 1, 2, 100, 0} is portal 1 of map 1 at x 100, leading to map 2.
struct PortalAt {
    int32_t nMap, nID, nDestination, x, y;
};

// Runs the global g_pQuestArrow against fake world, camera and message views and against tables
// each test writes itself. The arrow reads NPCs, spawns and portals through global manager
// pointers, so the fixture points those at its own managers for the length of a test.
class cQuestArrowTest : public UITest {
public:
    // The contents' answer to event 306.
    void OnTargetPoint(void* pPayload)
    {
        // The payload is the arrow's own point, filled in place; only x and y are written, so z
        // keeps the value the arrow gave it.
        auto* afPoint = static_cast<float*>(pPayload);
        afPoint[0] = 1234.0f;
        afPoint[1] = 567.0f;
    }

protected:
    // CreateQuestArrow comes last because it already loads the model, through a path relative to
    // the working directory. The folder, the model file, the map and the managers therefore have
    // to be in place before it. A bare NiNode is enough of a model, as the tests only compare the
    // node and its rotation.
    void SetUp() override
    {
        UITest::SetUp();
        m_pCwd = std::make_unique<ScopedCurrentDirectory>(m_kFolder.Path());
        std::filesystem::create_directories(m_kFolder.Path() / "Data" / "EtcObject");
        NiPointer<NiNode> spArrow = new NiNode();
        ASSERT_TRUE(WriteNifFile((m_kFolder.Path() / "Data/EtcObject/QuestArrow.nif").string(), {spArrow}));
        m_kWorld.nMapID = kMapA;
        m_kWorld.kOwn.bTamer = true;
        m_pSaved = {g_pMapNpcMng, g_pMapMonsterMng, g_pMapPortalMng};
        g_pMapNpcMng = &m_kNpcs;
        g_pMapMonsterMng = &m_kMonsters;
        g_pMapPortalMng = &m_kPortals;
        m_pEvents = std::make_unique<GameEventMng>();
        CreateQuestArrow();
    }
    // Undoes SetUp in reverse: the arrow goes first, while the managers and events it works with
    // still exist. The globals must be put back because the managers they point to are members
    // that die with the fixture.
    void TearDown() override
    {
        DestroyQuestArrow();
        m_pEvents.reset();
        g_pMapNpcMng = std::get<0>(m_pSaved);
        g_pMapMonsterMng = std::get<1>(m_pSaved);
        g_pMapPortalMng = std::get<2>(m_pSaved);
        m_pCwd.reset();
        UITest::TearDown();
    }

    std::string BinFolder() const { return (m_kFolder.Path() / "bin").string(); }
    // Opening the stream truncates the file, so a second call replaces the earlier rows. The
    // stream is a temporary that closes at the end of the statement, which puts the whole table on
    // disk before a Load reads it.
    void WriteTable(const char* pcName, const std::string& kBytes) const
    {
        std::filesystem::create_directories(m_kFolder.Path() / "bin");
        std::ofstream(m_kFolder.Path() / "bin" / pcName, std::ios::binary) << kBytes;
    }
    void Npcs(const std::vector<CsMapNpcMng::sMAP_NPC>& kNpcs)
    {
        WriteTable("MapNpc.bin", TableFileWriter().PlainSection(kNpcs).Str());
        ASSERT_TRUE(m_kNpcs.Load(BinFolder().c_str(), FT_FILE));
    }
    // One monster's spawn points on one map: (x, y, radius).
    void Spawns(int32_t nMonster, int32_t nMap, const std::vector<std::array<int32_t, 3>>& kPoints)
    {
        TableFileWriter kFile;
        // The file nests by monster and then by map: one monster with its id, one map with its id,
        // then the number of points, followed by one record for each point.
        kFile.Count(1).I32(nMonster).Count(1).I32(nMap).Count(static_cast<int32_t>(kPoints.size()));
        for (const auto& kPoint : kPoints) {
            CsMapMonsterMng::sINFO kSpawn{};
            kSpawn.nMapId = nMap;
            kSpawn.nMonsterId = nMonster;
            kSpawn.nX = kPoint[0];
            kSpawn.nY = kPoint[1];
            kSpawn.aCol4[0] = kPoint[2];
            kFile.Record(kSpawn);
        }
        WriteTable("MapMonsterList.bin", kFile.Str());
        ASSERT_TRUE(m_kMonsters.Load(BinFolder().c_str(), FT_FILE, CsMapMonsterMng::kSourceFile));
    }
    void Portals(const std::vector<PortalAt>& kPortals)
    {
        TableFileWriter kFile;
        kFile.Count(static_cast<int32_t>(kPortals.size()));
        for (const PortalAt& kAt : kPortals) {
            CsMapPortalMng::sPORTAL kPortal{};
            kPortal.nPortalId = kAt.nID;
            kPortal.nMapId = kAt.nMap;
            kPortal.nTriggerKey = kAt.nDestination;
            kPortal.nCol3 = kAt.x;
            kPortal.nCol4 = kAt.y;
            // After the total, each portal is written as a group of one, hence a count of 1 before
            // every record.
            kFile.Count(1).Record(kPortal);
        }
        WriteTable("MapPortal.bin", kFile.Str());
        ASSERT_TRUE(m_kPortals.Load(BinFolder().c_str(), FT_FILE));
    }
    FakeWorldView m_kWorld;
    FakeCameraView m_kCamera;
    FakeMessageBoxes m_kMessages;
    CsMapNpcMng m_kNpcs;
    CsMapMonsterMng m_kMonsters;
    CsMapPortalMng m_kPortals;
    std::unique_ptr<GameEventMng> m_pEvents;

private:
    std::unique_ptr<ScopedCurrentDirectory> m_pCwd;
    std::tuple<CsMapNpcMng*, CsMapMonsterMng*, CsMapPortalMng*> m_pSaved;
};

TEST_F(cQuestArrowTest, LoadsTheModelOnApplicationTimeLooping)
{
    ASSERT_NE(g_pQuestArrow->GetNode(), nullptr);
    ASSERT_EQ(m_kCamera.kTimeControllers.size(), 1u);
    EXPECT_EQ(m_kCamera.kTimeControllers[0].pNode, g_pQuestArrow->GetNode());
    EXPECT_TRUE(m_kCamera.kTimeControllers[0].bAppInit);
    EXPECT_EQ(m_kCamera.kTimeControllers[0].nCycleType, 0);
}

// An NPC target gets a radius of 300, so 250 away is already inside it. SetArrow still accepts the
// target, prints 30114 and 30115 and tells the world; only the Update that follows measures the
// distance, prints 30112, plays the sound and drops the target.
TEST_F(cQuestArrowTest, AnNpcTwoHundredFiftyAwayIsReachedInTheFirstUpdate)
{
    Npcs({{500, kMapA, 250, 0, 0.0f}});
    EXPECT_TRUE(g_pQuestArrow->SetArrow(500, kMapA, cQuestArrow::TARGET_NPC, L"Guide"));
    EXPECT_EQ(m_kMessages.kPrinted, (std::vector<int>{30114, 30115}));
    EXPECT_EQ(m_kWorld.kCalls, (std::vector<std::string>{"arrow target set"}));
    ASSERT_NE(g_pQuestArrow->GetTarget(), nullptr);
    EXPECT_EQ(g_pQuestArrow->GetTarget()->nRadius, 300);
    EXPECT_STREQ(g_pQuestArrow->GetTarget()->szName, L"Guide");
    g_pQuestArrow->Update();
    EXPECT_EQ(m_kMessages.kPrinted, (std::vector<int>{30114, 30115, 30112}));
    EXPECT_EQ(m_kHost.kPlayed, (std::vector<std::string>{"System\\System_quest_01.wav"}));
    EXPECT_FALSE(g_pQuestArrow->IsActive());
    EXPECT_EQ(g_pQuestArrow->GetTarget(), nullptr);
}

// Being on the map is the whole goal here, so SetArrow reports the arrival itself, without waiting
// for an Update, and returns false because no arrow is left to follow.
TEST_F(cQuestArrowTest, AMapTargetOnTheCurrentMapIsReachedWhenSet)
{
    EXPECT_FALSE(g_pQuestArrow->SetArrow(0, kMapA, cQuestArrow::TARGET_MAP, L""));
    EXPECT_EQ(m_kMessages.kPrinted, (std::vector<int>{30112}));
    EXPECT_EQ(m_kHost.kPlayed.size(), 1u);
    EXPECT_TRUE(m_kWorld.kCalls.empty()) << "the mini map is not told";
}

// Between 25000 and 40000 green falls from 0.696 to 0.196, which is 1/30000 for each unit, while
// blue stays at 1. The last case repeats the distance of the first on another map and must come
// out red, so there the map decides and not the distance.
TEST_F(cQuestArrowTest, TheColourRunsWithTheDistanceAndIsRedOnAnotherMap)
{
    struct Case {
        uint32_t nTargetMap;
        int32_t nDistance;
        NiColor kColor;
    };
    for (const Case& kCase : {Case{kMapA, 15000, {0.0f, 1.0f, 0.5f}}, Case{kMapA, 25000, {0.0f, 0.696f, 1.0f}},
                              Case{kMapA, 40000, {0.0f, 0.196f, 1.0f}}, Case{kMapB, 15000, {1.0f, 0.0f, 0.0f}}}) {
        // Every case rewrites the row of NPC 600, so the SetArrow below has to come after it to
        // pick up the new position.
        Npcs({{600, kCase.nTargetMap, kCase.nDistance, 0, 0.0f}});
        ASSERT_TRUE(g_pQuestArrow->SetArrow(600, static_cast<int32_t>(kCase.nTargetMap), cQuestArrow::TARGET_NPC, L""));
        g_pQuestArrow->Update();
        ASSERT_FALSE(m_kCamera.kColors.empty());
        // The camera fake collects colours over all cases; the last entry belongs to the Update
        // just made.
        const NiColor& kColor = m_kCamera.kColors.back();
        EXPECT_NEAR(kColor.r, kCase.kColor.r, 1e-3f) << kCase.nDistance << " on map " << kCase.nTargetMap;
        EXPECT_NEAR(kColor.g, kCase.kColor.g, 1e-3f) << kCase.nDistance << " on map " << kCase.nTargetMap;
        EXPECT_NEAR(kColor.b, kCase.kColor.b, 1e-3f) << kCase.nDistance << " on map " << kCase.nTargetMap;
        EXPECT_EQ(m_kCamera.kAlphas.back(), 0.6f);
    }
}

// The targets lie 5000 from the tamer, one along +y and one along +x, far outside the NPC radius
// of 300, so Update turns the arrow and does not end it.
TEST_F(cQuestArrowTest, TheArrowTurnsTowardsTheWaypointAtTheTamersFeet)
{
    struct Case {
        int32_t x, y;
        float fHeading;
    };
    m_kWorld.kOwn.kTamerPos = {10.0f, 20.0f, 5.0f};
    for (const Case& kCase : {Case{10, 5020, kPi}, Case{5010, 20, -kPi / 2.0f}}) {
        Npcs({{700, kMapA, kCase.x, kCase.y, 0.0f}});
        ASSERT_TRUE(g_pQuestArrow->SetArrow(700, kMapA, cQuestArrow::TARGET_NPC, L""));
        g_pQuestArrow->Update();
        const NiMat3& kRotation = g_pQuestArrow->GetNode()->GetRotate();
        EXPECT_NEAR(kRotation.GetEntry(0, 0), std::cos(kCase.fHeading), 1e-5f);
        EXPECT_NEAR(kRotation.GetEntry(0, 1), std::sin(kCase.fHeading), 1e-5f);
        EXPECT_NEAR(kRotation.GetEntry(1, 0), -std::sin(kCase.fHeading), 1e-5f);
        EXPECT_NEAR(g_pQuestArrow->GetAnchor().z, 35.0f, 1e-5f) << "30 above the tamer";
    }
    // HeadingOf takes the direction from the waypoint back to the tamer, so a target along +y is
    // passed as (0, -1, 0) and gives pi, the same heading as the first case above.
    EXPECT_NEAR(cQuestArrow::HeadingOf({0.0f, -1.0f, 0.0f}), kPi, 1e-6f) << "due north";
    EXPECT_NEAR(cQuestArrow::HeadingOf({-1.0f, 0.0f, 0.0f}), -kPi / 2.0f, 1e-6f) << "due east";
}

TEST_F(cQuestArrowTest, TheDistanceTextReadsMetresOfTheRemainderAndTheWaypointDistance)
{
    // The two distances are added and 100 units make a metre: 12000 + 345 = 12345 units, shown as
    // 123.45m.
    EXPECT_EQ(cQuestArrow::FormatDistance(12000.0f, 345.0f), L"123.45m");
}

TEST_F(cQuestArrowTest, TheRouteLeavesThroughThePortalOfTheShortestWay)
{
    // A -> B -> C is 100 + 200, A -> C 5000.
    Portals({{1, 1, 2, 100, 0}, {1, 2, 3, 5000, 0}, {2, 1, 1, 0, 0}, {2, 2, 3, 200, 0}, {3, 1, 2, 0, 0}});
    EXPECT_TRUE(g_pQuestArrow->SetArrow(0, kMapC, cQuestArrow::TARGET_MAP, L"C"));
    // The waypoint is the portal to leave the current map by, here the one to B at x 100, since
    // 300 in all beats 5000. The remainder holds only what follows that portal: on B the portals
    // stand at x 0 and x 200, so 200 is left.
    EXPECT_EQ(g_pQuestArrow->GetWaypoint(), NiPoint3(100.0f, 0.0f, 0.0f));
    EXPECT_EQ(g_pQuestArrow->GetRouteRemainder(), 200.0f);
}

TEST_F(cQuestArrowTest, MapsThatOnlyLeadBackLeaveTheWaypointUnchanged)
{
    Npcs({{800, kMapA, 777, 0, 0.0f}});
    ASSERT_TRUE(g_pQuestArrow->SetArrow(800, kMapA, cQuestArrow::TARGET_NPC, L""));
    // A and B lead only to each other, so C has no route. SetArrow still accepts the target, and
    // the waypoint keeps the 777 of the NPC set before.
    Portals({{1, 1, 2, 100, 0}, {2, 1, 1, 0, 0}});
    EXPECT_TRUE(g_pQuestArrow->SetArrow(0, kMapC, cQuestArrow::TARGET_MAP, L""));
    EXPECT_EQ(g_pQuestArrow->GetWaypoint(), NiPoint3(777.0f, 0.0f, 0.0f));
}

TEST_F(cQuestArrowTest, AMonsterTargetTakesTheNearestSpawnAndItsRadius)
{
    // From the origin the points are 5000, 1000 and 3000 away. The one at x -3000 makes sure
    // distances are compared and not signed coordinates, and 250 shows that the radius comes from
    // the chosen point.
    Spawns(900, kMapA, {{5000, 0, 400}, {1000, 0, 250}, {-3000, 0, 100}});
    ASSERT_TRUE(g_pQuestArrow->SetArrow(900, kMapA, cQuestArrow::TARGET_MONSTER, L""));
    EXPECT_EQ(g_pQuestArrow->GetWaypoint(), NiPoint3(1000.0f, 0.0f, 0.0f));
    EXPECT_EQ(g_pQuestArrow->GetTarget()->nRadius, 250);
}

TEST_F(cQuestArrowTest, APointTargetTakesWhatTheContentsAnswer)
{
    m_kWorld.bPlayerData = true;
    ASSERT_TRUE(g_pQuestArrow->SetArrow(0, kMapA, cQuestArrow::TARGET_POINT, L""));
    EXPECT_EQ(g_pQuestArrow->GetWaypoint(), NiPoint3(0.0f, 0.0f, 0.0f)) << "the default point without a handler";
    // Inside a TEST_F body, this is a class derived from the fixture; the cast gives AddEvent an
    // object pointer of the same class as the member function.
    m_pEvents->AddEvent(cQuestArrow::EVENT_TARGET_POINT, static_cast<cQuestArrowTest*>(this), &cQuestArrowTest::OnTargetPoint);
    ASSERT_TRUE(g_pQuestArrow->SetArrow(0, kMapA, cQuestArrow::TARGET_POINT, L""));
    EXPECT_EQ(g_pQuestArrow->GetWaypoint(), NiPoint3(1234.0f, 567.0f, 0.0f));
    EXPECT_EQ(g_pQuestArrow->GetTarget()->nRadius, 500);
}

TEST_F(cQuestArrowTest, ActiveArrowsDrawTheirNode)
{
    g_pQuestArrow->Render();
    EXPECT_TRUE(m_kWorld.kRenderedNodes.empty()) << "inactive";
    Npcs({{600, kMapA, 5000, 0, 0.0f}});
    ASSERT_TRUE(g_pQuestArrow->SetArrow(600, kMapA, cQuestArrow::TARGET_NPC, L""));
    g_pQuestArrow->Render();
    EXPECT_EQ(m_kWorld.kRenderedNodes, (std::vector<NiAVObject*>{g_pQuestArrow->GetNode()}));
}

TEST_F(cQuestArrowTest, AMissingModelShowsTheBoxAndLeavesTheArrowWithoutANode)
{
    std::filesystem::remove(m_kFolder.Path() / "Data/EtcObject/QuestArrow.nif");
    MessageBoxRecorder kBoxes;
    // Loading again after the file is gone must also drop the node that SetUp loaded. The recorder
    // has to exist before this call to catch the box.
    g_pQuestArrow->LoadModel();
    EXPECT_EQ(g_pQuestArrow->GetNode(), nullptr);
    ASSERT_EQ(kBoxes.Count(), 1u);
    EXPECT_NE(kBoxes.Boxes()[0].text.find(L"Data\\EtcObject\\QuestArrow.nif"), std::wstring::npos);
    // At 5000 the target is not reached, so the arrow is still active when Render runs, and the
    // empty list below comes from the missing node alone.
    Npcs({{600, kMapA, 5000, 0, 0.0f}});
    EXPECT_TRUE(g_pQuestArrow->SetArrow(600, kMapA, cQuestArrow::TARGET_NPC, L""));
    g_pQuestArrow->Update();
    g_pQuestArrow->Render();
    EXPECT_TRUE(m_kWorld.kRenderedNodes.empty());
}

} // namespace
} // namespace test
