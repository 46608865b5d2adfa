// The checks of the tutorial's conditions that look at the world (the loaded map, the distance of an NPC
// to the tamer, the window manager) and the latching of stop checks.
#include "TutorialTestSupport.h"

#include "client/map/CsGBTerrainRoot.h"
#include "client/windows/quest/tutorial/cTraceBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace test {
namespace {

// Each check is built from the XML text of one condition element and asked again after every
// change to the world around it: the loaded map, the tamer's position, the tamer itself or the
// window manager. The same check object is kept through those changes, so a result that it
// remembers shows up in a later answer. The fixture replaces the base's characters with a set that
// has one NPC at the origin, which makes the tamer's x its distance to that NPC.
constexpr int32_t kNpc = 7;

class TutorialChecks : public TutorialModelTest
{
protected:
    void SetUp() override
    {
        TutorialModelTest::SetUp();
        // The characters again, with the NPC placed.
        m_pCharacters.reset();
        // The old set is destroyed by the reset above, because make_unique would otherwise build
        // the new one while the old one is still alive.
        m_pCharacters = std::make_unique<TutorialCharacters>(std::vector<int32_t>{kNpc});
        Npc()->SetPos(0.0f, 0.0f, 0.0f);
    }
    CsC_AvObject* Npc() const { return g_pNpcObjMng->GetNpc(kNpc); }
    void PlaceTamer(float fX) { m_pCharacters->kTamer.SetPos(fX, 0.0f, 0.0f); }

    int32_t m_nQuest = 100;
};

TEST_F(TutorialChecks, TheMapCheckPassesOnlyOnItsLoadedMap)
{
    auto pCheck = MakeTraceCheck(R"(<Condition Type="Map" TargetMapIDX="3"/>)");
    ASSERT_NE(pCheck, nullptr);
    EXPECT_FALSE(pCheck->Check(&m_nQuest)) << "no map loaded";
    {
        // The check is never handed this object: it finds the terrain while it exists and loses it
        // at the end of the block.
        CsGBTerrainRoot kTerrain;
        kTerrain.GetInfo().dwMapID = 4;
        EXPECT_FALSE(pCheck->Check(&m_nQuest));
        kTerrain.GetInfo().dwMapID = 3;
        EXPECT_TRUE(pCheck->Check(&m_nQuest));
    }
    EXPECT_FALSE(pCheck->Check(&m_nQuest)) << "a map check without Stop never latches";
}

TEST_F(TutorialChecks, ANearCheckPassesAt300AndWithStopKeepsPassingOnceItPassed)
{
    // The expected answers in the order the tamer moves: 800, 300, 301 and back to 800. The pass
    // at 300 is what Stop holds on to. The third row names NPC 8, which was not made, so no
    // distance passes.
    struct sCASE { const char* szElement; bool bAt300; bool bAt301; bool bBackAt800; };
    const sCASE kCases[] = {
        {R"(<Condition Type="ObjectNearCheck" TargetType="NPC" TargetID="7" Stop="true"/>)", true, true, true},
        {R"(<Condition Type="ObjectNearCheck" TargetType="NPC" TargetID="7"/>)", true, false, false},
        {R"(<Condition Type="ObjectNearCheck" TargetType="NPC" TargetID="8"/>)", false, false, false},
    };
    for (const sCASE& kCase : kCases) {
        auto pCheck = MakeTraceCheck(kCase.szElement);
        ASSERT_NE(pCheck, nullptr) << kCase.szElement;
        PlaceTamer(800.0f);
        EXPECT_FALSE(pCheck->Check(&m_nQuest)) << kCase.szElement;
        PlaceTamer(300.0f);
        EXPECT_EQ(pCheck->Check(&m_nQuest), kCase.bAt300) << kCase.szElement;
        PlaceTamer(301.0f);
        EXPECT_EQ(pCheck->Check(&m_nQuest), kCase.bAt301) << kCase.szElement;
        PlaceTamer(800.0f);
        EXPECT_EQ(pCheck->Check(&m_nQuest), kCase.bBackAt800) << kCase.szElement;
    }
}

TEST_F(TutorialChecks, ANearCheckOfAnotherTargetTypePassesWithATamerOnly)
{
    auto pCheck = MakeTraceCheck(R"(<Condition Type="ObjectNearCheck" TargetID="7"/>)");
    ASSERT_NE(pCheck, nullptr);
    // Far beyond the 300 of the NPC check, so a pass here shows that no distance is tested.
    PlaceTamer(5000.0f);
    EXPECT_TRUE(pCheck->Check(&m_nQuest));
    g_pCharMng->SetMyTamer(nullptr);
    EXPECT_FALSE(pCheck->Check(&m_nQuest));
    // Put back so that the teardown finds the tamer the characters registered.
    g_pCharMng->SetMyTamer(&m_pCharacters->kTamer);
}

TEST_F(TutorialChecks, AWindowCheckWithoutAWindowNamePassesWhileThereIsAWindowManager)
{
    auto pCheck = MakeTraceCheck(R"(<Condition Type="UI"/>)");
    ASSERT_NE(pCheck, nullptr);
    EXPECT_TRUE(pCheck->Check(&m_nQuest));
    EXPECT_FALSE(pCheck->IsLatched());
    auto pNamed = MakeTraceCheck(R"(<Condition Type="UI" Win="NoSuchWindow"/>)");
    ASSERT_NE(pNamed, nullptr);
    EXPECT_FALSE(pNamed->Check(&m_nQuest)) << "the named window does not exist";
    // The unnamed check passed above without latching, so it has to notice that the manager is
    // gone.
    m_pWindows.reset();
    EXPECT_FALSE(pCheck->Check(&m_nQuest)) << "no window manager";
}

} // namespace
} // namespace test
