// The zone map: its levels and their buttons, zones without a picture, the jump gate, the tracked
// target's mark, closing and reopening, and what the rest of the program tells it.
#include "ZoneMapTestSupport.h"

#include "client/shell/ShellGlobals.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cQuestArrow.h"
#include "client/windows/common/HudFrameSupport.h"
#include "client/windows/common/cMessageBox.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/quest/map/MapWindows.h"
#include "client/windows/quest/map/cMapSprite.h"
#include "client/windows/quest/map/cMiniMap.h"
#include "client/windows/quest/map/cZoneMap.h"
#include "client/world/characters/CPelko.h"

#include "support/client/FakeInterfaceHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test {
namespace {

// Works out to (256, 128), the corner of a 512 pixel square centred on a 1024 by 768 screen. The
// click and hover points below are offsets from it, so they hold only for that screen size.
constexpr CsPoint kRoot{1024 / 2 - 256, 768 / 2 - 256};

// Keeps the list's order, so a comparison with an expected vector checks the order of the buttons
// as well as their ids.
std::vector<uint32_t> IdsOf(const cZoneMap::ButtonList& kList)
{
    std::vector<uint32_t> kIds;
    for (const auto& pInfo : kList)
        kIds.push_back(pInfo->nID);
    return kIds;
}

// Walks the list in the same order as IdsOf, so entry i here belongs to entry i there and the two
// results can be read side by side.
std::vector<bool> EnabledOf(const cZoneMap::ButtonList& kList)
{
    std::vector<bool> kEnabled;
    for (const auto& pInfo : kList)
        kEnabled.push_back(pInfo->pButton->IsEnable());
    return kEnabled;
}

// The size test has to come first: with a text shorter than the ending the unsigned subtraction
// would wrap and compare would throw. It lets the tests ignore the folder in front of a picture's
// name.
bool EndsWith(const std::string& kText, const std::string& kEnd)
{
    return kText.size() >= kEnd.size() && kText.compare(kText.size() - kEnd.size(), kEnd.size(), kEnd) == 0;
}

// A missing sprite becomes an empty name, so the EndsWith check fails with a readable message and
// the test run does not crash.
std::string FileOf(const cSprite* pSprite)
{
    return pSprite != nullptr ? pSprite->GetFileName() : "";
}

// Adds nothing to the fixture; it gives the level tests a suite name of their own.
class ZoneMapLevelsTest : public ZoneMapTest {};

// Follows one climb from a foreign zone through area, world and overview. The steps depend on each
// other, since each GoUp starts from the level the step before left.
TEST_F(ZoneMapLevelsTest, TheZoneOfTheCurrentMapIsLevelZeroAndBackClimbsToTheOverviewWhichStays)
{
    cZoneMap* pZone = OpenZone();
    ASSERT_NE(pZone, nullptr);
    EXPECT_EQ(pZone->GetRootClient(), kRoot) << "centred on the screen";
    EXPECT_EQ(pZone->GetLevel(), cZoneMap::LEVEL_ZONE);
    EXPECT_EQ(pZone->GetShownMapID(), 1);
    EXPECT_EQ(pZone->GetFindMode(), cZoneMap::FIND_GENERAL);
    EXPECT_TRUE(EndsWith(FileOf(pZone->GetZoneImage()), "Field_Zone.tga")) << FileOf(pZone->GetZoneImage());

    // Map 2 is not the loaded map, so the same call that shows a zone ends on LEVEL_OTHER_ZONE
    // here.
    pZone->ShowZone(2);
    EXPECT_EQ(pZone->GetLevel(), cZoneMap::LEVEL_OTHER_ZONE);
    EXPECT_EQ(pZone->GetShownMapID(), 2);

    // The point is screen (279, 151), ten pixels inside the button in both directions, so the
    // click goes through the window's own mouse pass and not through GoUp.
    ClickAt({kRoot.x + 13 + 10, kRoot.y + 13 + 10});  // the back button
    EXPECT_EQ(pZone->GetLevel(), cZoneMap::LEVEL_AREA);
    EXPECT_EQ(pZone->GetShownWorldID(), 1) << "the world of map 2's area";
    pZone->GoUp();
    EXPECT_EQ(pZone->GetLevel(), cZoneMap::LEVEL_WORLD);
    EXPECT_TRUE(EndsWith(FileOf(pZone->GetWorldImage()), "WorldMap\\RealWorld.tga"));
    pZone->GoUp();
    EXPECT_EQ(pZone->GetLevel(), cZoneMap::LEVEL_OVERVIEW);
    EXPECT_EQ(IdsOf(pZone->GetOverviewButtons()), (std::vector<uint32_t>{1, 2}));
    // One more step up from the top must change nothing; the overview is the end of the climb.
    pZone->GoUp();
    EXPECT_EQ(pZone->GetLevel(), cZoneMap::LEVEL_OVERVIEW);

    // The argument is the world kind, not a world id: of the fixture's records only world 3 has
    // kind 2, hence the single button 3.
    pZone->ShowWorld(2);
    EXPECT_TRUE(EndsWith(FileOf(pZone->GetWorldImage()), "WorldMap\\World2.tga"));
    EXPECT_EQ(IdsOf(pZone->GetWorldButtons()), (std::vector<uint32_t>{3})) << "the worlds of the second list";
    // A map id of -1 stands for the map the player is on, which brings back map 1 and LEVEL_ZONE
    // from any other level shown here.
    pZone->ShowZone(-1);
    EXPECT_EQ(pZone->GetLevel(), cZoneMap::LEVEL_ZONE);
    EXPECT_EQ(pZone->GetShownMapID(), 1);
}

// The expected order is 1, 2, 4, 3: first the pictured areas, then those of kind 4 by rising order
// value, 1 before 3. Area 7 has order 2 and would fall between them, but its position (0, 0) gives
// it no button.
TEST_F(ZoneMapLevelsTest, AreasWithoutAPictureComeLastByOrderValueAndOnlyOpenedMapsAreEnabled)
{
    // World 1: 1 and 2 with pictures; 3 (order 3), 4 (order 1) and 7 (order 2, at (0, 0)) without.
    LoadWorldMap({WorldRecord(1, 1, 100, 100), WorldRecord(2, 1, 300, 300), WorldRecord(3, 2, 200, 200)},
                 {AreaRecord(1, 1, 0, 0, 40, 40), AreaRecord(2, 1, 0, 0, 140, 40), AreaRecord(3, 1, 4, 3, 240, 40),
                  AreaRecord(4, 1, 4, 1, 340, 40), AreaRecord(7, 1, 4, 2, 0, 0)});
    // Opens one pictured and one unpictured map, so the enabled flags for 1, 2, 4, 3 come out as
    // true, false, true, false and show that the picture has no say in them.
    OpenMaps({1, 4});
    cZoneMap* pZone = OpenZone();
    ASSERT_NE(pZone, nullptr);
    pZone->ShowArea(1);
    EXPECT_TRUE(EndsWith(FileOf(pZone->GetAreaImage()), "AreaMap\\Area1.tga"));
    EXPECT_EQ(IdsOf(pZone->GetAreaButtons()), (std::vector<uint32_t>{1, 2, 4, 3}));
    EXPECT_EQ(EnabledOf(pZone->GetAreaButtons()), (std::vector<bool>{true, false, true, false}));
    // Area 1 is recorded at (40, 40), and the button's place is that position added to the
    // window's corner: (296, 168) on the screen.
    const cButton* pFirst = pZone->GetAreaButtons().front()->pButton.get();
    EXPECT_EQ(pFirst->GetClient(), (CsPoint{kRoot.x + 40, kRoot.y + 40}));

    // World 1 is enabled through maps 1 and 4. World 2 owns no area in this table, so nothing can
    // open it.
    pZone->ShowWorld(1);
    EXPECT_EQ(IdsOf(pZone->GetWorldButtons()), (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(EnabledOf(pZone->GetWorldButtons()), (std::vector<bool>{true, false})) << "world 2 has no opened map";
}

// The rows form one walk downwards: the click of a row produces the level the next row asserts. A
// wrong level ends the test there, since the later points would hit other buttons.
TEST_F(ZoneMapLevelsTest, HoversShowTheWorldInfoTooltipOfTheLevelsClassAndClicksDescend)
{
    // The walk clicks world 1 and area 2, and their buttons are enabled only through opened maps.
    OpenMaps({1, 2});
    cZoneMap* pZone = OpenZone();
    ASSERT_NE(pZone, nullptr);
    // One step of the walk: the level it starts on, the point to hover and click, the tooltip's
    // expected main id and first value, and the level the click leads to.
    struct Case {
        int nLevel;
        CsPoint kButton;  // inside the button, relative to the window
        int nClass;
        int nValue;
        int nNextLevel;
    };
    pZone->ShowOverview();
    for (const Case& c : {Case{cZoneMap::LEVEL_OVERVIEW, {89 + 20, 129 + 20}, 2, 1, cZoneMap::LEVEL_WORLD},
                          Case{cZoneMap::LEVEL_WORLD, {100 + 20, 100 + 20}, 1, 1, cZoneMap::LEVEL_AREA},
                          Case{cZoneMap::LEVEL_AREA, {140 + 20, 40 + 20}, 0, 2, cZoneMap::LEVEL_OTHER_ZONE}}) {
        ASSERT_EQ(pZone->GetLevel(), c.nLevel);
        const CsPoint kAt{kRoot.x + c.kButton.x, kRoot.y + c.kButton.y};
        // The hover comes before the click because the click changes the level, and with it the
        // buttons under the cursor.
        HoverAt(kAt);
        const cTooltip* pTooltip = hud_frames::MainTooltip();
        ASSERT_NE(pTooltip, nullptr);
        EXPECT_EQ(pTooltip->GetKind(), cTooltip::KIND_WORLD_INFO) << c.nLevel;
        EXPECT_EQ(pTooltip->GetMainId(), c.nClass) << c.nLevel;
        EXPECT_EQ(pTooltip->GetRequestValue(0), c.nValue) << c.nLevel;
        ClickAt(kAt);
        EXPECT_EQ(pZone->GetLevel(), c.nNextLevel) << c.nLevel;
    }
    // The last click was on area 2, so the zone now shown has to be map 2 and not the player's own
    // map 1.
    EXPECT_EQ(pZone->GetShownMapID(), 2);
}

// Covers the two cases in which the picture is not derived from the map's own name: an empty zone,
// and scene mode 3, which overrides the picture even for map 1.
TEST_F(ZoneMapLevelsTest, AnEmptyZoneShowsTheEmptyPictureAndTheOrganisationCentreItsOwn)
{
    cZoneMap* pZone = OpenZone();
    ASSERT_NE(pZone, nullptr);
    EXPECT_FALSE(pZone->IsEmptyZone());
    pZone->ShowZone(3);
    EXPECT_TRUE(pZone->IsEmptyZone());
    EXPECT_TRUE(EndsWith(FileOf(pZone->GetZoneImage()), "__Map_Eng\\_EmptyZone.tga"));
    EXPECT_TRUE(pZone->GetMarks().empty());

    // The mode is a global, so it goes back to 0 straight after ShowZone and cannot leak into
    // another test. As the checks run after that, they also show that the picture was chosen
    // inside ShowZone and stays.
    g_nSceneMode = 3;
    pZone->ShowZone(1);
    g_nSceneMode = 0;
    EXPECT_FALSE(pZone->IsEmptyZone());
    EXPECT_TRUE(EndsWith(FileOf(pZone->GetZoneImage()), "__Map_Eng\\KEST_IN_Zone.tga"));
}

class ZoneMapJumpGateTest : public ZoneMapTest {
protected:
    void SetUp() override
    {
        ZoneMapTest::SetUp();
        ASSERT_TRUE(m_kBoosters.Loaded());
        OpenMaps({1, 2, 7});
        // The text argument is kept as a string of its own, with a null pointer stored as empty
        // text. The box must exist when this returns, because the jump gate test reads the gate's
        // values from the last box in the list.
        m_kMessages.kOnPrint = [this](int nCode, void* P1) {
            m_kArgument = P1 != nullptr ? static_cast<const wchar_t*>(P1) : L"";
            g_MessageBoxList.ShowBox(L"title", L"text", nCode, 2);
        };
    }
    void TearDown() override
    {
        // The box list is global and would carry open boxes into the next test, so it is emptied
        // before the base fixture goes down.
        g_MessageBoxList.CloseAll(false);
        ZoneMapTest::TearDown();
    }

    static constexpr uint32_t kFirstBooster = 5001;
    static constexpr uint32_t kSecondBooster = 5002;
    // Each entry is a booster's item id and the maps it leads to. Both reach map 2, only the
    // second reaches map 4, and none reaches map 7.
    JumpBoosterTable m_kBoosters{{{kFirstBooster, {2}}, {kSecondBooster, {2, 4}}}};
    std::wstring m_kArgument;
};

// Goes through the gate's answers in turn: the player's own map, a map without a booster, a map
// whose booster is not in the bag, and a map whose booster is held.
TEST_F(ZoneMapJumpGateTest, TheGateAsksWithTheFirstHeldBoosterOrNamesTheFirstItem)
{
    cZoneMap* pZone = OpenZone();
    ASSERT_NE(pZone, nullptr);
    pZone->UseJumpGate();
    EXPECT_EQ(Printed(), std::vector<int>{30056}) << "the map the player is on: no booster asked for";

    // Printed collects codes across calls, so it is cleared to make the next check see only what
    // the next call prints.
    Printed().clear();
    pZone->ShowZone(7);
    pZone->UseJumpGate();
    EXPECT_TRUE(Printed().empty()) << "no booster leads to map 7";

    pZone->ShowZone(2);
    pZone->UseJumpGate();
    EXPECT_EQ(Printed(), std::vector<int>{11040}) << "no booster in the bag";

    Printed().clear();
    // Only the second booster goes into the bag. Map 2 is also served by the first, so the gate
    // has to pass over an item the player lacks and settle on slot 5.
    PutInBag(5, kSecondBooster);
    float fElapsed = 0.0f;
    // One frame brings the button's enabled state up to date before the click on it.
    pZone->Update(&fElapsed);
    ASSERT_TRUE(pZone->GetJumpGateButton()->IsEnable());
    // The button starts 518 pixels below the corner, so it lies under the 512 pixel square used
    // for centring; the click lands at screen (704, 656).
    ClickAt({kRoot.x + 408 + 40, kRoot.y + 518 + 10});
    ASSERT_EQ(Printed(), std::vector<int>{30055});
    EXPECT_EQ(m_kArgument, L"Other");
    const cMessageBox* pBox = g_MessageBoxList.GetLastBox();
    ASSERT_NE(pBox, nullptr);
    EXPECT_EQ(pBox->m_nValue1, 5) << "the booster's slot";
    EXPECT_EQ(pBox->m_nValue2, 2) << "the map";
}

// The rows after the first vary one condition each: map 4 was never opened, map 7 is open but has
// no booster, then battle, then an NPC window. Map 7 staying enabled shows that the button does
// not depend on boosters; that is settled when the gate is used.
TEST_F(ZoneMapJumpGateTest, TheGateIsEnabledForAnOpenedMapWhileThePartnerRestsAndNoNpcWindowIsOpen)
{
    cZoneMap* pZone = OpenZone();
    ASSERT_NE(pZone, nullptr);
    CsC_AvObject kPartner;
    m_kCharacters.pPartner = &kPartner;
    FakeInterfaceHost kInterface;
    struct Case {
        int32_t nMap;
        int32_t nBattle;
        int nGameMode;  // 1 to 3: a window of an NPC's service is in use
        bool bEnabled;
    };
    for (const Case& c : {Case{2, 0, 0, true}, Case{4, 0, 0, false}, Case{7, 0, 0, true}, Case{2, CPelko::BS_BATTLE, 0, false},
                          Case{2, 0, 1, false}}) {
        m_kCharacters.kBattleState[&kPartner] = c.nBattle;
        kInterface.nGameMode = c.nGameMode;
        // Battle state and game mode are set before the zone is shown and updated, so the button
        // is judged on this row's values and not on those of the row before.
        pZone->ShowZone(c.nMap);
        float fElapsed = 0.0f;
        pZone->Update(&fElapsed);
        EXPECT_EQ(pZone->GetJumpGateButton()->IsEnable(), c.bEnabled) << c.nMap << " " << c.nBattle << " " << c.nGameMode;
    }
    // The partner lives on this function's stack, so the pointer to it must be gone before the
    // function returns and TearDown runs.
    m_kCharacters.pPartner = nullptr;
}

// Places the tamer at (1000, 1000) among the spawns of monster 500. On map 1 the spawn at (1100,
// 900) is about 141 units away and the other two about 1273. The spawn on map 2 lies at the
// tamer's very coordinates, so it would win if the search did not keep to the target's map.
class ZoneMapTargetTest : public ZoneMapTest {
protected:
    void SetUp() override
    {
        ZoneMapTest::SetUp();
        LoadMonsters({{500, 1, 10, L"Boar", L"", 61}},
                     {{500, 1, 100, 100}, {500, 1, 1100, 900}, {500, 1, 1900, 1900}, {500, 2, 1000, 1000}});
        m_kView.kOwn.bTamer = true;
        m_kView.kOwn.kTamerPos = NiPoint3(1000.0f, 1000.0f, 0.0f);
        m_kView.bPlayerData = true;
    }
};

// The arrow is set before the window opens, because opening is the moment at which the find mode
// and the shown map are taken from it.
TEST_F(ZoneMapTargetTest, ATrackedMonsterOpensTheZoneInFindModeThreeOnItsSpawnNearestTheTamer)
{
    ASSERT_TRUE(g_pQuestArrow->SetArrow(500, 1, cQuestArrow::TARGET_MONSTER, L"Boar"));
    cZoneMap* pZone = OpenZone();
    ASSERT_NE(pZone, nullptr);
    EXPECT_EQ(pZone->GetFindMode(), cZoneMap::FIND_POSITION);
    EXPECT_EQ(pZone->GetShownMapID(), 1);
    EXPECT_FALSE(pZone->GetBackButton()->IsEnable());
    // The expected anchor is built from the window's own frame: the corner of a 22 by 22 picture
    // centred on the spawn, then 20 right and 12 down.
    const CsPoint kCorner = pZone->GetFrame().WorldToImage(1100.0f, 900.0f, 22, 22);
    EXPECT_EQ(pZone->GetTargetAnchor(), (CsPoint{kCorner.x + 20, kCorner.y + 12}));
    EXPECT_EQ(g_pQuestArrow->GetTarget()->kPos.x, 1100.0f) << "the spawn is written back into the target";
    EXPECT_EQ(pZone->GetRing(2)->GetSize(), (CsPoint{120, 120}));
    // Compares addresses, so it has to be the very portrait the test supplies: model 61 leaves
    // remainder 1 and selects the second.
    EXPECT_EQ(pZone->GetTargetPortrait(), &m_akPortraits[61 % 3]);
    EXPECT_FLOAT_EQ(pZone->GetTargetAngle(), 3.14159265358979f);
}

// With radius 500 the ring measures 500 / 100 + 22 = 27 pixels, where 22 is the marker's size. The
// model has to be set before the window opens, since the portrait is asked for through the event;
// 62 leaves remainder 2.
TEST_F(ZoneMapTargetTest, AConsignmentTargetsSecondRingIsItsRadiusOverAHundredAndTheMarker)
{
    m_nShopModel = 62;
    ASSERT_TRUE(g_pQuestArrow->SetArrow(0, 1, cQuestArrow::TARGET_POINT, L"Shop"));
    ASSERT_EQ(g_pQuestArrow->GetTarget()->nRadius, 500);
    cZoneMap* pZone = OpenZone();
    ASSERT_NE(pZone, nullptr);
    EXPECT_EQ(pZone->GetRing(2)->GetSize(), (CsPoint{27, 27}));
    EXPECT_EQ(pZone->GetTargetPortrait(), &m_akPortraits[62 % 3]) << "the model event 307 answers";
}

// The growth is uneven: the width gains one pixel in the first half second and then runs from 25
// to 49. The second part drives the timer through Render, which adds the global frame time.
TEST_F(ZoneMapTargetTest, ThePulseGrowsForOneSecondAndStartsAgain)
{
    struct Case {
        float t;
        CsPoint kSize;
    };
    for (const Case& c : {Case{0.0f, {24, 22}}, Case{0.5f, {25, 22}}, Case{0.99f, {49, 41}}})
        EXPECT_EQ(cZoneMap::PulseSize(c.t), c.kSize) << c.t;

    ASSERT_TRUE(g_pQuestArrow->SetArrow(500, 1, cQuestArrow::TARGET_MONSTER, L"Boar"));
    cZoneMap* pZone = OpenZone();
    ASSERT_NE(pZone, nullptr);
    // The frame time is global, so it is saved here and put back at the end. Two frames of 0.6
    // make 1.2, and the expected 0 shows that the excess of 0.2 is not carried over.
    const float fSaved = g_fDeltaTime;
    g_fDeltaTime = 0.6f;
    pZone->Render();
    EXPECT_FLOAT_EQ(pZone->GetPulseTime(), 0.6f);
    pZone->Render();
    EXPECT_EQ(pZone->GetPulseTime(), 0.0f) << "past one second the pulse starts again";
    g_fDeltaTime = fSaved;
}

// The reset must give the same corner and anchor as the first placement. The second reset runs on
// a closed window while the arrow still points at its map, and must not bring the window back.
TEST_F(ZoneMapTargetTest, ADeviceResetPlacesTheMarkAgainAndSparesAHiddenWindow)
{
    ASSERT_TRUE(g_pQuestArrow->SetArrow(500, 1, cQuestArrow::TARGET_MONSTER, L"Boar"));
    cZoneMap* pZone = OpenZone();
    ASSERT_NE(pZone, nullptr);
    const CsPoint kAnchor = pZone->GetTargetAnchor();
    pZone->ResetDevice();
    EXPECT_EQ(pZone->GetRootClient(), kRoot);
    EXPECT_EQ(pZone->GetTargetAnchor(), kAnchor);
    ASSERT_TRUE(pZone->Close(false));
    pZone->ResetDevice();  // no controls, the arrow still on the shown map
    EXPECT_FALSE(pZone->IsShowWindow());
}

// The interval follows the driven clock, not the elapsed time passed in: the three updates add up
// to less than 0.05 seconds. 1199 milliseconds after the first sound is too early, one more is
// enough.
TEST_F(ZoneMapTargetTest, TheTrackingSoundPlaysAtOnceThenEvery1200Milliseconds)
{
    ASSERT_TRUE(g_pQuestArrow->SetArrow(500, 1, cQuestArrow::TARGET_MONSTER, L"Boar"));
    cZoneMap* pZone = OpenZone();
    ASSERT_NE(pZone, nullptr);
    // Opening the window may have played sounds of its own, so the record is emptied before
    // counting starts.
    m_kHost.kPlayed.clear();
    // Counts just the tracking sound, so other sounds in the record do not disturb the numbers.
    auto Played = [this] {
        int n = 0;
        for (const std::string& kFile : m_kHost.kPlayed)
            n += kFile == "System\\Interface_button_02.wav" ? 1 : 0;
        return n;
    };
    float fElapsed = 0.016f;
    pZone->Update(&fElapsed);
    EXPECT_EQ(Played(), 1) << "at once";
    m_kClock.uNow += 1199;
    pZone->Update(&fElapsed);
    EXPECT_EQ(Played(), 1);
    m_kClock.uNow += 1;
    pZone->Update(&fElapsed);
    EXPECT_EQ(Played(), 2);
}

// The same window object is used throughout: the release hides it, and the mini map's button shows
// it again. Reopening must start from the general mode, with no trace of the earlier target.
TEST_F(ZoneMapTargetTest, TheArrowsReleaseClosesAndForgetsTheFindModeTheMiniMapReopensAtTheCurrentMapAndEscCloses)
{
    ASSERT_TRUE(g_pQuestArrow->SetArrow(500, 1, cQuestArrow::TARGET_MONSTER, L"Boar"));
    cZoneMap* pZone = OpenZone();
    ASSERT_NE(pZone, nullptr);
    ASSERT_EQ(pZone->GetFindMode(), cZoneMap::FIND_POSITION);
    g_pQuestArrow->ReleaseArrow();
    EXPECT_FALSE(pZone->IsShowWindow()) << "the arrow's release closes the zone map";
    MapWindows::ArrowReleased();
    EXPECT_EQ(pZone->GetFindMode(), cZoneMap::FIND_GENERAL);

    const CsPoint kToggle = Mini()->GetToggleButton()->GetClient();
    // Goes through the mini map's real button, five pixels inside its corner, so the path from
    // that button to the zone map is covered too.
    Click(*Mini(), {kToggle.x + 5, kToggle.y + 5});
    ASSERT_TRUE(pZone->IsShowWindow());
    EXPECT_EQ(pZone->GetShownMapID(), 1);
    EXPECT_EQ(pZone->GetLevel(), cZoneMap::LEVEL_ZONE);
    EXPECT_EQ(pZone->GetFindMode(), cZoneMap::FIND_GENERAL);

    EXPECT_TRUE(pZone->OnEscape());
    EXPECT_FALSE(pZone->IsShowWindow());
}

// The region is handed over through MapWindows and read back from the window, first with no zone
// map to receive it and then with one open.
TEST_F(ZoneMapTargetTest, TheTamersRegionReachesTheZoneMap)
{
    MapWindows::SetTamerRegion(1, 2);  // no zone map yet: nothing
    cZoneMap* pZone = OpenZone();
    ASSERT_NE(pZone, nullptr);
    MapWindows::SetTamerRegion(1, 1);
    EXPECT_EQ(pZone->GetTamerRegionMap(), 1u);
    EXPECT_EQ(pZone->GetTamerRegion(), 1);
}

} // namespace
} // namespace test
