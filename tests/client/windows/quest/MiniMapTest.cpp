// The mini map: its view over the loaded map, zoom, marks, arrow, names, the organisation centre and the
// quest arrow's target.
#include "MapWindowsTestSupport.h"

#include "client/shell/ShellGlobals.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cText.h"
#include "client/windows/quest/map/CMapContents.h"
#include "client/windows/quest/map/cMapSprite.h"
#include "client/windows/quest/map/cMiniMap.h"

#include "engine/main/image/NiSourceTexture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace test {
namespace {

constexpr float kPi = 3.14159265358979f;
// The screen position of the mini map's client area; expected mark positions and click points are
// offsets from it.
constexpr CsPoint kMiniRoot{842, 2};

// Four maps of equal size cover the cases: 1 and 3 are ordinary, 2 has area kind 4, and 4 has no
// area record. The tamer stands at (1000, 1000), the middle of each, so the view's centre falls on
// 0.5 of the picture.
class MiniMapTest : public MapWindowsTest {
protected:
    void SetUp() override
    {
        MapWindowsTest::SetUp();
        LoadMaps({MapRow(1, 2000, 2000, "Data\\Map\\Test\\Field.nif", L"Field", 0),
                  MapRow(2, 2000, 2000, "Data\\Map\\Test\\Empty.nif", L"Empty", 4),
                  MapRow(3, 2000, 2000, "Data\\Map\\Test\\Other.nif", L"Other", 0),
                  MapRow(4, 2000, 2000, "Data\\Map\\Test\\Lost.nif", L"Lost", -1)});
        WritePicture("Field_Mini.tga");
        WritePicture("KEST_IN_Mini.tga");
        SetTamer(1000.0f, 1000.0f);
    }
    // Tests assign these two globals freely; resetting them here also covers a test that an ASSERT
    // ended early.
    void TearDown() override
    {
        g_nSceneMode = 0;
        g_nPlayMode = 1;
        MapWindowsTest::TearDown();
    }
    // Follows the order of a real map change: the terrain names the new map, ChangeMap picks it
    // up, and one update brings the view up to date. The elapsed time is zero, so nothing that
    // depends on time moves on.
    void Enter(uint32_t nMapID, const char* szPath)
    {
        LoadTerrain(nMapID, 2000, 2000, szPath);
        Mini()->ChangeMap();
        float fElapsed = 0.0f;
        Mini()->Update(&fElapsed);
    }
    // An update without a map change, for what the window refreshes per frame, such as the zoom
    // buttons' enabled state and the arrow's angle.
    void Frame()
    {
        float fElapsed = 0.0f;
        Mini()->Update(&fElapsed);
    }
    // Empty when the view has no texture or one that did not come from a file. Tests search the
    // result for the picture's name, since the file name may carry a folder.
    std::string ViewTexture() const
    {
        const auto* pTexture = dynamic_cast<const NiSourceTexture*>(Mini()->GetView()->GetBaseTexture());
        return pTexture != nullptr ? std::string(static_cast<const char*>(pTexture->GetFilename())) : std::string();
    }
    // The middle of a control of the mini map given relative to the window.
    static CsPoint At(int x, int y) { return {kMiniRoot.x + x + 16, kMiniRoot.y + y + 16}; }
};

// The view is 176 pixels wide and the picture 512 at zoom 1.0, so the cut starts at 0.5 - 88 / 512
// = 0.328. At zoom 1.6 the picture measures 819.2 pixels and the cut shrinks, starting at about
// 0.393.
TEST_F(MiniMapTest, TheViewIsCentredOnTheTamerAtEachZoom)
{
    Enter(1, "Data\\Map\\Test\\Field.nif");
    cMiniMap& kMini = *Mini();
    EXPECT_EQ(kMini.GetLoadedMapID(), 1u);
    EXPECT_EQ(kMini.GetMapName(), L"Field");
    EXPECT_NE(ViewTexture().find("Field_Mini.tga"), std::string::npos) << ViewTexture();
    // A reference, so the checks after StepZoom read the new cut; no update is needed in between.
    const cMiniMap::sVIEW_CUT& kCut = kMini.GetViewCut();
    EXPECT_FLOAT_EQ(kCut.fLeft, 0.5f - 88.0f / 512.0f);
    EXPECT_FLOAT_EQ(kCut.fTop, 0.5f - 88.0f / 512.0f);
    EXPECT_FLOAT_EQ(kCut.fRight - kCut.fLeft, 176.0f / 512.0f);
    kMini.StepZoom(1);
    kMini.StepZoom(1);
    EXPECT_FLOAT_EQ(kMini.GetZoom(), 1.6f);
    EXPECT_FLOAT_EQ(kCut.fLeft, 0.5f - 88.0f / 819.2f);
    EXPECT_FLOAT_EQ(kCut.fBottom, 0.5f + 88.0f / 819.2f);
}

// The NPC is loaded after map 1 was entered, so its mark can appear only through a rebuild.
// Calling ChangeMap for the same id does not bring one.
TEST_F(MiniMapTest, TheSameMapAgainChangesNothingAndAMapWithoutAreaKeepsWhatIsShown)
{
    Enter(1, "Data\\Map\\Test\\Field.nif");
    LoadNpcs({npc_test::NpcRow(90001, 2)}, 1, {{1000, 1000}});
    Mini()->ChangeMap();
    EXPECT_TRUE(Mini()->GetMarks().empty()) << "the marks are rebuilt only for another map";
    // Map 4 becomes the loaded id although the name and picture of map 1 stay. That makes the
    // return to map 1 a real change, and the mark is built then.
    Enter(4, "Data\\Map\\Test\\Lost.nif");
    EXPECT_EQ(Mini()->GetLoadedMapID(), 4u);
    EXPECT_EQ(Mini()->GetMapName(), L"Field") << "no area record: the previous name stays";
    EXPECT_NE(ViewTexture().find("Field_Mini.tga"), std::string::npos);
    Enter(1, "Data\\Map\\Test\\Field.nif");
    EXPECT_EQ(Mini()->GetMarks().size(), 1u);
}

// Walks the levels 0.7, 1.0, 1.3 and 1.6 from the starting 1.0. Zoom out is the button at (112,
// 43), zoom in the one at (145, 43).
TEST_F(MiniMapTest, ZoomButtonsStopAtTheOuterLevels)
{
    Enter(1, "Data\\Map\\Test\\Field.nif");
    cMiniMap& kMini = *Mini();
    Click(kMini, At(112, 43));
    EXPECT_FLOAT_EQ(kMini.GetZoom(), 0.7f);
    // The buttons' enabled state follows the zoom at the next update, so a frame runs before it is
    // checked and between the clicks below.
    Frame();
    EXPECT_FALSE(kMini.GetZoomOutButton()->IsEnable()) << "zoom out disabled at 0.7";
    EXPECT_TRUE(kMini.GetZoomInButton()->IsEnable());
    Click(kMini, At(112, 43));
    EXPECT_FLOAT_EQ(kMini.GetZoom(), 0.7f);
    // From 0.7 two clicks lead over 1.0 to 1.3, and the third below reaches the end at 1.6.
    Click(kMini, At(145, 43));
    Frame();
    Click(kMini, At(145, 43));
    Frame();
    EXPECT_FLOAT_EQ(kMini.GetZoom(), 1.3f);
    Click(kMini, At(145, 43));
    Frame();
    EXPECT_FLOAT_EQ(kMini.GetZoom(), 1.6f) << "two steps from 1.0";
    EXPECT_FALSE(kMini.GetZoomInButton()->IsEnable());
    EXPECT_FLOAT_EQ(kMini.GetRememberedZoom(), 1.6f);
}

TEST_F(MiniMapTest, AMapWithoutZoneImageForcesTheLargestZoomUntilTheNextOrdinaryMap)
{
    Enter(1, "Data\\Map\\Test\\Field.nif");
    Mini()->StepZoom(-1);
    Enter(2, "Data\\Map\\Test\\Empty.nif");
    EXPECT_EQ(Mini()->GetZoneKind(), 4);
    EXPECT_FLOAT_EQ(Mini()->GetZoom(), 1.6f);
    EXPECT_FLOAT_EQ(Mini()->GetRememberedZoom(), 0.7f);
    Click(*Mini(), At(112, 43));
    EXPECT_FLOAT_EQ(Mini()->GetZoom(), 1.6f) << "the zoom buttons are not used on such a map";
    Enter(3, "Data\\Map\\Test\\Other.nif");
    EXPECT_FLOAT_EQ(Mini()->GetZoom(), 0.7f);
}

// A mark of 22 x 16 pixels is placed by its centre but returned by its top left corner, and it
// must lie wholly inside the view. With the tamer at the centre, (88, 88) in the view, a mark at
// the tamer's height has its top at 88 - 8 = 80; the view starts 43 below the window's top, which
// gives 123.
TEST_F(MiniMapTest, AMarkCrossingTheViewByOnePixelIsOutside)
{
    Enter(1, "Data\\Map\\Test\\Field.nif");
    const cMiniMap& kMini = *Mini();
    CsPoint kPoint;
    // 0.256 pixels a unit: 300.78125 units right is 77 pixels, 304.6875 is 78.
    ASSERT_TRUE(kMini.WorldToView(1.0f, 1300.78125f, 1000.0f, 22, 16, kPoint));
    // The centre is at 88 + 77 = 165, so the mark reaches from 154 to 176. The view starts 2
    // pixels into the window, hence 156.
    EXPECT_EQ(kPoint, (CsPoint{kMiniRoot.x + 156, kMiniRoot.y + 123})) << "the right edge at the view's 176";
    // One pixel further the right edge would be 177, past the view's 176.
    EXPECT_FALSE(kMini.WorldToView(1.0f, 1304.6875f, 1000.0f, 22, 16, kPoint));
    // A rejected mark also clears the point, so the caller does not keep the last position.
    EXPECT_EQ(kPoint, (CsPoint{0, 0}));
    // Mirrored, the left edge is 88 - 77 - 11 = 0 in the view; one pixel more makes it -1, which
    // the check after next rejects.
    EXPECT_TRUE(kMini.WorldToView(1.0f, 1000.0f - 300.78125f, 1000.0f, 22, 16, kPoint)) << "the left edge at 2";
    EXPECT_EQ(kPoint.x, kMiniRoot.x + 2);
    EXPECT_FALSE(kMini.WorldToView(1.0f, 1000.0f - 304.6875f, 1000.0f, 22, 16, kPoint));
    // World y grows upwards on the picture: 400 units are 102.4 pixels, more than the 88 above the
    // centre.
    EXPECT_FALSE(kMini.WorldToView(1.0f, 1000.0f, 1000.0f + 400.0f, 22, 16, kPoint)) << "above the view";
}

// Checks the angle twice, through the camera and an update, and from the function directly, so a
// failure shows which half is wrong.
TEST_F(MiniMapTest, TheArrowTurnsWithTheCamerasHeading)
{
    Enter(1, "Data\\Map\\Test\\Field.nif");
    struct Case {
        float x;
        float y;
        float fAngle;
    };
    // Angle 0 belongs to looking along negative y, and looking along positive x gives a negative
    // angle. Straight along positive y must give +pi, not -pi. The last case has length 3 and
    // shows that the length does not matter.
    for (const Case& c : {Case{0.0f, 1.0f, kPi}, Case{1.0f, 0.0f, -kPi / 2.0f}, Case{0.0f, -1.0f, 0.0f},
                          Case{-1.0f, 0.0f, kPi / 2.0f}, Case{0.0f, 3.0f, kPi}}) {
        LookAlong(c.x, c.y);
        Frame();
        EXPECT_NEAR(Mini()->GetArrowAngle(), c.fAngle, 1e-5f) << c.x << ", " << c.y;
        EXPECT_NEAR(cMiniMap::HeadingAngle(c.x, c.y), c.fAngle, 1e-5f);
    }
}

// The region line is hidden when it would repeat the map's name. A name that is too wide is
// shortened on screen only; the window still returns the whole name.
TEST_F(MiniMapTest, ARegionNameLikeTheMapsShowsOneLineAndALongOneIsCut)
{
    Enter(1, "Data\\Map\\Test\\Field.nif");
    cMiniMap& kMini = *Mini();
    ASSERT_TRUE(kMini.IsRegionLineShown());
    kMini.SetRegionName(L"Field");
    EXPECT_FALSE(kMini.IsRegionLineShown());
    kMini.SetRegionName(L"Lake");
    EXPECT_TRUE(kMini.IsRegionLineShown());
    EXPECT_EQ(kMini.GetRegionText()->GetInfo().szText, L"Lake");

    // The limit is in pixels, so the expected cut is computed from the measured width of one W and
    // not from a fixed count of characters.
    cText::sTEXTINFO kOne;
    kOne.InitDefaultFont(9, 0.0f, 1.0f, 0.0f);
    kOne.SetText(L"W");
    const int nAdvance = kOne.GetTextWidth();
    ASSERT_GT(nAdvance, 0);
    // With an advance of 10 this is 13: thirteen letters take 130 pixels and the next one would
    // reach 140. The long name of 18 letters is then cut to 12 and three dots, while 13 letters
    // are shown whole.
    const int nFirstPast = 135 / nAdvance; // the 0-based character whose advance first passes 135
    const std::wstring strLong(static_cast<size_t>(nFirstPast + 5), L'W');
    kMini.SetRegionName(strLong.c_str());
    EXPECT_EQ(kMini.GetRegionName(), strLong);
    EXPECT_EQ(kMini.GetRegionText()->GetInfo().szText,
              std::wstring(static_cast<size_t>(nFirstPast - 1), L'W') + L"...");
    const std::wstring strFits(static_cast<size_t>(nFirstPast), L'W');
    kMini.SetRegionName(strFits.c_str());
    EXPECT_EQ(kMini.GetRegionText()->GetInfo().szText, strFits);
}

// The image replaces the picture and takes the arrow away; switching back restores both without
// another map change.
TEST_F(MiniMapTest, TheOrganisationCentreShowsItsImageWithoutArrowAndBack)
{
    Enter(1, "Data\\Map\\Test\\Field.nif");
    ASSERT_NE(Mini()->GetArrow(), nullptr);
    // The scene mode is set before the switch in both directions, so the window and the global
    // agree while the image is changed.
    g_nSceneMode = 3;
    Mini()->SetOrganisationImage(true);
    EXPECT_EQ(Mini()->GetArrow(), nullptr);
    EXPECT_NE(ViewTexture().find("KEST_IN_Mini.tga"), std::string::npos) << ViewTexture();
    EXPECT_TRUE(cMiniMap::IsInOrganisationScene());
    g_nSceneMode = 0;
    Mini()->SetOrganisationImage(false);
    EXPECT_NE(Mini()->GetArrow(), nullptr);
    EXPECT_NE(ViewTexture().find("Field_Mini.tga"), std::string::npos) << ViewTexture();
    EXPECT_EQ(Mini()->GetMapName(), L"Field") << "names are not touched";
}

// Goes through an NPC in the table, an NPC outside it, another map and a point, on one window, so
// each step also shows what is kept from the step before.
TEST_F(MiniMapTest, TheTrackingTargetChoosesItsCancelButtonAndPortrait)
{
    Enter(1, "Data\\Map\\Test\\Field.nif");
    std::vector<npc_test::sNPC_ROW> kRows = {npc_test::NpcRow(90001, 2, L"Guide")};
    // The model id is set before LoadNpcs, which builds the table from these rows.
    kRows[0].kRecord.nModelID = 31;
    LoadNpcs(kRows, 1, {{1200, 1000}});
    m_kPlacements.Place(90050, 1, 900, 900); // placed, but not in the NPC table
    cMiniMap& kMini = *Mini();
    m_kHooks.kPortraitsAsked.clear(); // the NPC object's own

    ASSERT_TRUE(g_pQuestArrow->SetArrow(90001, 1, cQuestArrow::TARGET_NPC, L"Guide"));
    kMini.SetTrackingTarget();
    EXPECT_EQ(kMini.GetCurrentCancel(), kMini.GetCancelButton(0));
    EXPECT_EQ(m_kHooks.kPortraitsAsked, std::vector<uint32_t>{31});
    EXPECT_EQ(kMini.GetPortrait(), &m_akPortraits[31 % 3]);

    // The placement is enough for the arrow to accept this NPC, but without a table record there
    // is no model to take a portrait from. The old one is neither replaced nor released.
    ASSERT_TRUE(g_pQuestArrow->SetArrow(90050, 1, cQuestArrow::TARGET_NPC, L"Nobody"));
    kMini.SetTrackingTarget();
    EXPECT_EQ(kMini.GetPortrait(), &m_akPortraits[31 % 3]) << "an NPC outside the table keeps the portrait";
    EXPECT_TRUE(m_kHooks.kPortraitsReleased.empty());

    // A target on another map uses the second cancel button. It asks for no portrait either, as
    // the list checked at the end holds only 31 and 40.
    ASSERT_TRUE(g_pQuestArrow->SetArrow(0, 3, cQuestArrow::TARGET_MAP, L"Other"));
    kMini.SetTrackingTarget();
    EXPECT_EQ(kMini.GetCurrentCancel(), kMini.GetCancelButton(1));

    // Plays the shop's side of the event: the payload is an int32 that the handler fills with the
    // model id, here 40.
    struct ShopAnswer {
        void Answer(void* pPayload) { *static_cast<int32_t*>(pPayload) = 40; }
    } kShop;
    g_pGameEventMng->AddEvent(cMiniMap::kShopModelEvent, &kShop, &ShopAnswer::Answer);
    ASSERT_TRUE(g_pQuestArrow->SetArrow(0, 1, cQuestArrow::TARGET_POINT, L"Shop"));
    kMini.SetTrackingTarget();
    EXPECT_EQ(kMini.GetCurrentCancel(), kMini.GetCancelButton(0));
    EXPECT_EQ(m_kHooks.kPortraitsAsked, (std::vector<uint32_t>{31, 40}));
    // Models 31 and 40 both fall on portrait slot 1, so the asked and released lists are what
    // prove the exchange: the new one requested, the old one given back once.
    EXPECT_EQ(m_kHooks.kPortraitsReleased, std::vector<cCharImage*>{&m_akPortraits[31 % 3]});
    EXPECT_EQ(kMini.GetPortrait(), &m_akPortraits[40 % 3]);
    // The handler's owner is a local object, so its events are removed before it goes out of
    // scope.
    g_pGameEventMng->RemoveOwnerEvents(&kShop);
}

// The click opens a question and does nothing to the arrow yet.
TEST_F(MiniMapTest, TheCancelButtonAsksWithBox30113AndPlaysSound6)
{
    Enter(1, "Data\\Map\\Test\\Field.nif");
    LoadNpcs({npc_test::NpcRow(90001, 2, L"Guide")}, 1, {{1200, 1000}});
    ASSERT_TRUE(g_pQuestArrow->SetArrow(90001, 1, cQuestArrow::TARGET_NPC, L"Guide"));
    Mini()->SetTrackingTarget();
    // Both records are emptied just before the click, so what they hold afterwards comes from the
    // click alone.
    Printed().clear();
    m_kHost.kPlayed.clear();
    Click(*Mini(), At(145, 185));
    EXPECT_EQ(Printed(), std::vector<int>{30113});
    EXPECT_EQ(m_kHost.kPlayed,
              (std::vector<std::string>{"System\\Interface_button_02.wav", "System\\Interface_window_01.wav"}))
        << "the button's click, then UI sound 6";
    EXPECT_TRUE(g_pQuestArrow->IsActive()) << "only the box's confirmation releases the arrow";
}

// The finder needs at least one NPC and a play mode other than 3. The NPC is loaded after the map
// was entered, and the answer changes without a new map change.
TEST_F(MiniMapTest, TheNpcFinderIsOfferedWithNpcsOutsidePlayMode3)
{
    Enter(1, "Data\\Map\\Test\\Field.nif");
    EXPECT_FALSE(cMiniMap::IsFinderOffered()) << "no NPC";
    LoadNpcs({npc_test::NpcRow(90001, 2, L"Guide")}, 1, {{1200, 1000}});
    g_nPlayMode = 1;
    EXPECT_TRUE(cMiniMap::IsFinderOffered());
    g_nPlayMode = 3;
    EXPECT_FALSE(cMiniMap::IsFinderOffered());
    // The click goes to the finder's place in the window, and window 78 must stay closed.
    Click(*Mini(), At(2, 192));
    EXPECT_FALSE(g_pGameIF->IsShowWindow(78)) << "nor used in play mode 3";
}

} // namespace
} // namespace test
