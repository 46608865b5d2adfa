// The small map: builds, zoom steps in single precision, points, the organisation centre, maps without a
// zone image, closing and region labels.
#include "MapWindowsTestSupport.h"

#include "client/shell/ShellGlobals.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cText.h"
#include "client/windows/common/HudFrameSupport.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/quest/map/CMapContents.h"
#include "client/windows/quest/map/cMapSprite.h"
#include "client/windows/quest/map/cSmallMap.h"

#include <gtest/gtest.h>

#include <string>

namespace test {
namespace {

// Sets up two maps of 2000 x 2000 units and starts on map 1 with the tamer at its centre. The map
// is 256 pixels wide at scale 1, so 1000 units come to 128 pixels.
class SmallMapTest : public MapWindowsTest {
protected:
    void SetUp() override
    {
        MapWindowsTest::SetUp();
        LoadMaps({MapRow(1, 2000, 2000, "Data\\Map\\Test\\Field.nif", L"Field", 0,
                         {{500, 1500, L"North"}, {1500, 500, L"South"}}),
                  MapRow(2, 2000, 2000, "Data\\Map\\Test\\Odd.nif", L"Odd", 2, {{1000, 1000, L"Middle"}})});
        // Pictures are written for map 1 and the organisation centre but not for "Odd", which is
        // what makes map 2 an area without a zone image.
        WritePicture("Field_Zone.tga");
        WritePicture("KEST_IN_Zone.tga");
        LoadTerrain(1, 2000, 2000, "Data\\Map\\Test\\Field.nif");
        SetTamer(1000.0f, 1000.0f);
    }
    void TearDown() override
    {
        // The scene mode is a global, and a test that stops early could leave it changed for the
        // next one.
        g_nSceneMode = 0;
        MapWindowsTest::TearDown();
    }
    // A missing sprite gives an empty name, so a search in it fails the check instead of crashing
    // the test.
    static std::string FileOf(const cSprite* pSprite) { return pSprite != nullptr ? pSprite->GetFileName() : ""; }
};

TEST_F(SmallMapTest, ZoomStepsAreAcceptedStrictlyInsideTheRangeInSinglePrecision)
{
    cSmallMap* pSmall = OpenSmall();
    ASSERT_NE(pSmall, nullptr);
    EXPECT_EQ(pSmall->GetRootSize(), (CsPoint{256, 256}));
    EXPECT_EQ(pSmall->GetSwitchButton()->GetClient().x - pSmall->GetRootClient().x, 211);
    EXPECT_TRUE(pSmall->StepZoom(-1));
    EXPECT_FLOAT_EQ(pSmall->GetScale(), 0.7f);
    EXPECT_EQ(pSmall->GetRootSize(), (CsPoint{179, 179}));
    // The step after this would lead to 0.4, outside the range; the build count shows that a
    // refusal leaves the window as it was.
    const int nBuilds = pSmall->GetBuildCount();
    EXPECT_FALSE(pSmall->StepZoom(-1));
    EXPECT_EQ(pSmall->GetBuildCount(), nBuilds) << "a refused step rebuilds nothing";
    EXPECT_TRUE(pSmall->StepZoom(1));
    EXPECT_TRUE(pSmall->StepZoom(1));
    // Compared exactly, with the sums written in the order the steps are taken: in single
    // precision 1.0 + 0.3 + 0.3 ends just below the literal 1.6, and that difference decides
    // whether the step is accepted.
    EXPECT_EQ(pSmall->GetScale(), 1.0f + 0.3f);
    EXPECT_EQ(pSmall->GetRootSize(), (CsPoint{332, 332}));
    EXPECT_TRUE(pSmall->StepZoom(1)) << "1.5999999 lies below 1.6";
    EXPECT_EQ(pSmall->GetScale(), (1.0f + 0.3f) + 0.3f);
    EXPECT_EQ(pSmall->GetRootSize(), (CsPoint{409, 409}));
    EXPECT_FALSE(pSmall->StepZoom(1)) << "1.8999999 is refused";
    struct Case {
        float fScale;
        int nSide;
        int nSwitch;
    };
    // The side is 256 times the scale with the fraction cut off: 179.2 gives 179, 332.8 gives 332
    // and 409.6 gives 409. The switch button stays 44 or 45 pixels from the right edge.
    for (const Case& c : {Case{1.0f - 0.3f, 179, 135}, Case{1.0f, 256, 211}, Case{1.0f + 0.3f, 332, 288},
                          Case{(1.0f + 0.3f) + 0.3f, 409, 365}}) {
        EXPECT_EQ(cSmallMap::SideOf(c.fScale), c.nSide) << c.fScale;
        EXPECT_EQ(cSmallMap::SwitchXOf(c.fScale), c.nSwitch) << c.fScale;
    }
}

TEST_F(SmallMapTest, TheZoomButtonsStepThroughTheMousePass)
{
    cSmallMap* pSmall = OpenSmall();
    ASSERT_NE(pSmall, nullptr);
    const CsPoint kRoot = pSmall->GetRootClient();
    // The zoom-out button starts 45 pixels right of the corner and the zoom-in button 24; 10 more
    // pixels reach into the button. The corner is read once, so the second click also needs it to
    // stay put after the first step.
    Click(*pSmall, {kRoot.x + 45 + 10, kRoot.y + 1 + 10});
    EXPECT_FLOAT_EQ(pSmall->GetScale(), 0.7f);
    Click(*pSmall, {kRoot.x + 24 + 10, kRoot.y + 1 + 10});
    EXPECT_FLOAT_EQ(pSmall->GetScale(), 1.0f);
}

TEST_F(SmallMapTest, TheTargetPointShowsOnlyForAnActiveTargetOnThisMap)
{
    LoadNpcs({npc_test::NpcRow(90001, 2, L"Guide")}, 1, {{1500, 500}});
    // This NPC is placed on map 2, while the terrain shown is map 1.
    m_kPlacements.Place(90002, 2, 100, 100);
    cSmallMap* pSmall = OpenSmall();
    ASSERT_NE(pSmall, nullptr);
    EXPECT_EQ(pSmall->GetTargetPoint()->GetColor().a, 0.0f) << "no arrow";
    const CsPoint kRoot = pSmall->GetRootClient();
    // The tamer at 1000 of 2000 falls on pixel 128, and the point is moved back by 8 to be centred
    // there.
    EXPECT_EQ(pSmall->GetTamerPoint()->GetClient(), (CsPoint{kRoot.x + 128 - 8, kRoot.y + 128 - 8}));

    ASSERT_TRUE(g_pQuestArrow->SetArrow(90001, 1, cQuestArrow::TARGET_NPC, L"Guide"));
    pSmall->UpdatePoints();
    EXPECT_EQ(pSmall->GetTargetPoint()->GetColor().a, 1.0f);
    // x is 1500 / 2000 * 256 = 192. The map's y runs upwards and the picture's downwards, so y is
    // (2000 - 500) / 2000 * 256 = 192 as well. Unlike the tamer's point, this one is not moved
    // back by 8.
    EXPECT_EQ(pSmall->GetTargetPoint()->GetClient(), (CsPoint{kRoot.x + 192, kRoot.y + 192}));

    // Eight pixels inside the target point, so that the update asks for the tooltip with the
    // arrow's name.
    SetCursor({kRoot.x + 200, kRoot.y + 200}, 0);
    pSmall->UpdatePoints();
    ASSERT_NE(hud_frames::MainTooltip(), nullptr);
    EXPECT_STREQ(hud_frames::MainTooltip()->GetRequestText(), L"Guide");

    ASSERT_TRUE(g_pQuestArrow->SetArrow(90002, 2, cQuestArrow::TARGET_NPC, L"Far"));
    pSmall->UpdatePoints();
    // The point is hidden through its alpha alone and keeps its last position.
    EXPECT_EQ(pSmall->GetTargetPoint()->GetColor().a, 0.0f) << "a target on another map";
    EXPECT_EQ(pSmall->GetTargetPoint()->GetClient(), (CsPoint{kRoot.x + 192, kRoot.y + 192})) << "in place";
}

TEST_F(SmallMapTest, TheOrganisationCentreShowsItsImageWithoutTamerPoint)
{
    cSmallMap* pSmall = OpenSmall();
    ASSERT_NE(pSmall, nullptr);
    EXPECT_NE(FileOf(pSmall->GetImage()).find("Field_Zone.tga"), std::string::npos) << FileOf(pSmall->GetImage());
    EXPECT_NE(pSmall->GetTamerPoint(), nullptr);
    g_nSceneMode = 3;
    // The image and the tamer point are chosen during a build, so a change of scene mode needs one
    // to show.
    pSmall->Build();
    EXPECT_NE(FileOf(pSmall->GetImage()).find("Map\\__Map_Eng\\KEST_IN_Zone.tga"), std::string::npos);
    EXPECT_EQ(pSmall->GetTamerPoint(), nullptr);
    g_nSceneMode = 0;
    pSmall->Build();
    EXPECT_NE(pSmall->GetTamerPoint(), nullptr);
}

TEST_F(SmallMapTest, AnAreaWithoutZoneImageKeepsMarkersAndButtons)
{
    // The terrain is changed before the window is opened, so its first build is already that of
    // map 2.
    LoadTerrain(2, 2000, 2000, "Data\\Map\\Test\\Odd.nif");
    cSmallMap* pSmall = OpenSmall();
    ASSERT_NE(pSmall, nullptr);
    EXPECT_EQ(pSmall->GetMapID(), 2u);
    EXPECT_EQ(pSmall->GetImage(), nullptr);
    // A missing image is not the same state as an empty zone, so the markers and buttons are still
    // made.
    EXPECT_FALSE(pSmall->IsEmptyZone());
    EXPECT_NE(pSmall->GetCloseButton(), nullptr);
    EXPECT_NE(pSmall->GetSwitchButton(), nullptr);
    EXPECT_NE(pSmall->GetTamerPoint(), nullptr);
    // "Middle" at (1000, 1000) lies on pixel (128, 128), right under the cursor.
    SetCursor({pSmall->GetRootClient().x + 128, pSmall->GetRootClient().y + 128}, 0);
    pSmall->Render();
    EXPECT_STREQ(hud_frames::MainTooltip()->GetRequestText(), L"Middle") << "the region marker stays";
}

TEST_F(SmallMapTest, CloseThenOpenRebuildsAtTheSamePlaceAndScale)
{
    cSmallMap* pSmall = OpenSmall();
    ASSERT_NE(pSmall, nullptr);
    pSmall->StepZoom(1);
    pSmall->SetRootClientDirect(300, 200);
    // Built again so that the controls follow the moved corner; the count is read afterwards so
    // that this build is not included.
    pSmall->Build();
    const int nBuilds = pSmall->GetBuildCount();
    const CsPoint kRoot = pSmall->GetRootClient();
    // The close button starts 20 pixels left of the right edge. At scale 1.3 the side is 332, so
    // the click lands 322 pixels from the corner.
    Click(*pSmall, {kRoot.x + cSmallMap::SideOf(pSmall->GetScale()) - 20 + 10, kRoot.y + 11});
    EXPECT_FALSE(pSmall->IsShowWindow());
    EXPECT_EQ(pSmall->GetCloseButton(), nullptr) << "closing destroyed the controls";
    cSmallMap* pAgain = OpenSmall();
    // Closing hides the window and keeps the object, which is how place and scale survive;
    // reopening costs exactly one build.
    ASSERT_EQ(pAgain, pSmall);
    EXPECT_TRUE(pSmall->IsShowWindow());
    EXPECT_EQ(pSmall->GetBuildCount(), nBuilds + 1);
    EXPECT_EQ(pSmall->GetRootClient(), (CsPoint{300, 200}));
    EXPECT_FLOAT_EQ(pSmall->GetScale(), 1.3f);
}

TEST_F(SmallMapTest, RegionNamesCanBeHiddenWhileMarkersAndTooltipsStay)
{
    cSmallMap* pSmall = OpenSmall();
    ASSERT_NE(pSmall, nullptr);
    const CsPoint kRoot = pSmall->GetRootClient();
    // "South" at (1500, 500): image point (192, 192), its 10 x 10 marker from (187, 187).
    SetCursor({kRoot.x + 190, kRoot.y + 190}, 0);
    pSmall->Render();
    EXPECT_STREQ(hud_frames::MainTooltip()->GetRequestText(), L"South");
    // One text object serves every region in turn, so after a pass it holds the name of the last
    // row, "South".
    EXPECT_EQ(pSmall->GetRegionNameText()->GetInfo().szText, L"South") << "the last name written";
    m_pModel->SetShowRegionName(false);
    pSmall->Build();
    // The marker is 10 pixels wide and starts at 59, so 60 lies just inside it.
    SetCursor({kRoot.x + 60, kRoot.y + 60}, 0); // "North" at (500, 1500): (64, 64)
    pSmall->Render();
    EXPECT_STREQ(hud_frames::MainTooltip()->GetRequestText(), L"North") << "the hover tooltip stays";
    EXPECT_EQ(pSmall->GetRegionNameText()->GetInfo().szText, L"") << "no name written";
}

} // namespace
} // namespace test
