// The zone map's search panel: NPC and monster rows, a page of six, tracking a row, the play mode that
// tracks only one map, the consignment merchant's tab, the tutorial's row pointer, and the administrator
// move of Ctrl + left press against the loopback game server.
#include "QuestGameConnection.h"
#include "ZoneMapTestSupport.h"

#include "client/shell/ShellGlobals.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/ui/CCursor.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInput.h"
#include "client/ui/cQuestArrow.h"
#include "client/ui/cRadioButton.h"
#include "client/ui/cScrollBar.h"
#include "client/world/characters/CNpc.h"
#include "client/windows/quest/map/cZoneMap.h"

#include "support/ByteWriter.h"
#include "support/client/FakeGameWorld.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace test {
namespace {

// The map's upper left corner on a 1024 x 768 screen, (256, 128); the click points below are
// worked out from it.
constexpr CsPoint kRoot{1024 / 2 - 256, 768 / 2 - 256};

// The ids in list order, so a comparison checks both which rows exist and how they are sorted.
std::vector<uint32_t> RowIds(const cZoneMap& kZone)
{
    std::vector<uint32_t> kIds;
    for (const auto& pRow : kZone.GetRows())
        kIds.push_back(pRow->nID);
    return kIds;
}

// The screen point inside the drawn row slot.
CsPoint Slot(int nSlot)
{
    // Slots count from the top of the visible page, not from the start of the list: after one
    // scroll step slot 0 shows the second row.
    return {kRoot.x + cZoneMap::kRowX + 100, kRoot.y + cZoneMap::kRowY + nSlot * cZoneMap::kRowHeight + 18};
}

bool IsTabEnabled(const cZoneMap& kZone, int nTab)
{
    return kZone.GetFindTabs()->GetNode(nTab)->GetState() != cCheckBox::STATE_DISABLED;
}

class ZoneMapSearchTest : public ZoneMapTest {
protected:
    void TearDown() override
    {
        // The play mode is a global that one test changes, so it is cleared after each of them.
        g_nPlayMode = 0;
        ZoneMapTest::TearDown();
    }
    // NPCs 90001 .. 90000 + n placed on map 1, listed and shown.
    void PlaceNpcs(int n)
    {
        std::vector<npc_test::sNPC_ROW> kRows;
        std::vector<std::pair<int, int>> kPlaces;
        // Each NPC gets a place of its own, (100, 100) for the first and (700, 700) for the
        // seventh.
        for (int i = 1; i <= n; ++i) {
            kRows.push_back(npc_test::NpcRow(90000 + i, 0, L"Npc"));
            kPlaces.emplace_back(100 * i, 100 * i);
        }
        LoadNpcs(kRows, 1, kPlaces);
    }
    cZoneMap* OpenOnTab(int nTab)
    {
        cZoneMap* pZone = OpenZone();
        if (pZone != nullptr)
            pZone->ChangeTab(nTab);
        return pZone;
    }
};

TEST_F(ZoneMapSearchTest, SevenNpcRowsShowSixAndOneScrollStepShowsRowsTwoToSevenOfWhichTheFirstTracks)
{
    PlaceNpcs(7);
    cZoneMap* pZone = OpenOnTab(cZoneMap::FIND_NPC);
    ASSERT_NE(pZone, nullptr);
    ASSERT_EQ(pZone->GetRows().size(), 7u);
    EXPECT_EQ(pZone->FirstShownRow(), 0u);
    // The end is exclusive: rows 0 to 5 are shown, and row 6 waits below the page.
    EXPECT_EQ(pZone->ShownRowEnd(), 6u);
    ASSERT_NE(pZone->GetScrollBar(), nullptr);
    // A negative step moves the list down, so the shown range goes from 0..6 to 1..7.
    pZone->GetScrollBar()->MoveCurPos(-1);  // one step down
    EXPECT_EQ(pZone->FirstShownRow(), 1u);
    EXPECT_EQ(pZone->ShownRowEnd(), 7u);

    ClickAt(Slot(0));
    ASSERT_TRUE(g_pQuestArrow->IsActive()) << "the first slot holds row two now";
    EXPECT_EQ(g_pQuestArrow->GetTarget()->nID, 90002);
    EXPECT_EQ(g_pQuestArrow->GetTarget()->nType, cQuestArrow::TARGET_NPC);
    // Tracking a row also moves the panel to the position tab, in its mode as well as in its radio
    // button.
    EXPECT_EQ(pZone->GetFindMode(), cZoneMap::FIND_POSITION);
    EXPECT_EQ(pZone->GetFindTabs()->GetCheckIndex(), cZoneMap::FIND_POSITION);
    EXPECT_EQ(pZone->GetShownMapID(), 1);
}

TEST_F(ZoneMapSearchTest, OnlyListedNpcsThatAreShownOrNotLoadedGetARow)
{
    // One NPC for each case: 90011 is hidden on maps, 90012 differs in the last argument, 90013 is
    // hidden by its quest extra, 90014 is never created and 90015 is plain.
    std::vector<npc_test::sNPC_ROW> kRows = {npc_test::NpcRow(90011, 0), npc_test::NpcRow(90012, 0, L"", 1),
                                             npc_test::NpcRow(90013, 0), npc_test::NpcRow(90014, 0),
                                             npc_test::NpcRow(90015, 0)};
    kRows[0].kRecord.nCol3 = 1;  // hidden on maps
    ByteWriter kHidden;          // one quest extra: hidden by default, no rule
    kHidden.I32(1).I32(0).I32(0).I32(0);
    kRows[2].kExtras = kHidden.Str();
    m_pNpcTable = std::make_unique<npc_test::ScopedNpcTable>(kRows);
    ASSERT_TRUE(m_pNpcTable->bLoaded);
    for (const auto& kRow : kRows) {
        const auto nID = static_cast<uint32_t>(kRow.kRecord.nNpcID);
        // All five are placed on map 1, so a missing row is due to the NPC's own data and not to
        // its place.
        m_kPlacements.Place(nID, 1, 500, 500);
        if (nID != 90014)  // not in the NPC manager
            m_kNpcs.CreateNpc(nID % 90000, nID);
    }
    // Visibility is worked out after the NPCs are created; the assertion makes sure 90013 really
    // is hidden before the list is built.
    m_kNpcs.RefreshVisibility();
    ASSERT_FALSE(m_kNpcs.GetNpc(90013)->IsShown());

    cZoneMap* pZone = OpenOnTab(cZoneMap::FIND_NPC);
    ASSERT_NE(pZone, nullptr);
    // An NPC that is not loaded cannot be known to be hidden, so 90014 is listed beside the plain
    // one.
    EXPECT_EQ(RowIds(*pZone), (std::vector<uint32_t>{90014, 90015}));
}

TEST_F(ZoneMapSearchTest, AMonsterGetsOneRowAndKindsThreeFourAndSixNone)
{
    std::vector<sSPAWN_ROW> kSpawns;
    // Ten spawns of one monster on map 1 must collapse into a single row.
    for (int i = 0; i < 10; ++i)
        kSpawns.push_back({600, 1, 100 * i, 100});
    // Map 1 also gets kinds 3, 2 and 6, and map 2 gets just the one of kind 4.
    for (const sSPAWN_ROW& kOther : {sSPAWN_ROW{601, 1, 10, 10}, sSPAWN_ROW{604, 1, 20, 20},
                                     sSPAWN_ROW{603, 1, 10, 10}, sSPAWN_ROW{602, 2, 10, 10}})
        kSpawns.push_back(kOther);
    LoadMonsters({{600, 1, 12, L"Boar"}, {601, 3}, {602, 4}, {603, 6}, {604, 2, 30, L"Bear", L"Chief"}}, kSpawns);

    cZoneMap* pZone = OpenOnTab(cZoneMap::FIND_MONSTER);
    ASSERT_NE(pZone, nullptr);
    // 604 is spawned before 603 but after 601, and only it and 600 are of kinds that are listed.
    ASSERT_EQ(RowIds(*pZone), (std::vector<uint32_t>{600, 604}));
    const cZoneMap::sFIND_INFO& kBoar = *pZone->GetRows()[0];
    EXPECT_EQ(kBoar.nKind, cZoneMap::ROW_MONSTER);
    EXPECT_EQ(kBoar.nMapID, 1u);
    EXPECT_EQ(kBoar.pTitle, nullptr) << "no title line";
    EXPECT_NE(kBoar.pLevel, nullptr);
    EXPECT_NE(pZone->GetRows()[1]->pTitle, nullptr);
    EXPECT_TRUE(IsTabEnabled(*pZone, cZoneMap::FIND_MONSTER));

    // The monster tab is left before the map changes, so the tab's state is judged while another
    // one is selected.
    pZone->ChangeTab(cZoneMap::FIND_GENERAL);
    pZone->ShowZone(2);
    EXPECT_FALSE(IsTabEnabled(*pZone, cZoneMap::FIND_MONSTER)) << "map 2 has only a monster of kind 4";
    EXPECT_FALSE(cZoneMap::HasListableMonster(2));
}

TEST_F(ZoneMapSearchTest, InPlayModeThreeOnlyARowOfMapFourTracks)
{
    std::vector<npc_test::sNPC_ROW> kRows = {npc_test::NpcRow(90021, 0), npc_test::NpcRow(90022, 0)};
    // Both NPCs are placed on map 1 and so are listed there, but their records name maps 7 and 4,
    // and tracking goes by the record.
    kRows[0].kRecord.nMapID = 7;
    kRows[1].kRecord.nMapID = 4;
    LoadNpcs(kRows, 1, {{100, 100}, {200, 200}});
    g_nPlayMode = 3;
    cZoneMap* pZone = OpenOnTab(cZoneMap::FIND_NPC);
    ASSERT_NE(pZone, nullptr);
    ASSERT_EQ(RowIds(*pZone), (std::vector<uint32_t>{90021, 90022}));

    ClickAt(Slot(0));
    EXPECT_FALSE(g_pQuestArrow->IsActive()) << "a row of map 7";
    // A refused row leaves the tab alone too, whereas a tracked one would have moved it to the
    // position tab.
    EXPECT_EQ(pZone->GetFindMode(), cZoneMap::FIND_NPC);

    ClickAt(Slot(1));
    ASSERT_TRUE(g_pQuestArrow->IsActive()) << "a row of map 4";
    EXPECT_EQ(g_pQuestArrow->GetTarget()->nMapID, 4);
    EXPECT_EQ(pZone->GetShownMapID(), 4);
    // Map 4 is not the map the zone map was opened on, so it is shown as another zone.
    EXPECT_EQ(pZone->GetLevel(), cZoneMap::LEVEL_OTHER_ZONE);
}

TEST_F(ZoneMapSearchTest, TheConsignmentTabFollowsTheMerchantsMapAndTracksIt)
{
    cZoneMap* pZone = OpenZone();
    ASSERT_NE(pZone, nullptr);
    EXPECT_FALSE(IsTabEnabled(*pZone, cZoneMap::FIND_CONSIGNMENT)) << "no merchant";
    EXPECT_FALSE(IsTabEnabled(*pZone, cZoneMap::FIND_POSITION)) << "no tracked target";
    // The window is closed because the merchant's map is set next, and the tabs are judged anew
    // when it opens.
    pZone->Close(false);

    m_nShopMap = 7;
    pZone = OpenZone();
    ASSERT_NE(pZone, nullptr);
    ASSERT_TRUE(IsTabEnabled(*pZone, cZoneMap::FIND_CONSIGNMENT));
    // The point lies 35 right and 11 below the tab's corner at (330, 519) of the window, which is
    // (621, 658) on the screen.
    const CsPoint kTab{kRoot.x + 330 + 35, kRoot.y + 519 + 11};
    ClickAt(kTab);
    EXPECT_EQ(pZone->GetFindMode(), cZoneMap::FIND_CONSIGNMENT);
    EXPECT_EQ(pZone->GetShownMapID(), 7);
    EXPECT_FALSE(pZone->GetBackButton()->IsEnable());
    ASSERT_TRUE(g_pQuestArrow->IsActive());
    const cQuestArrow::sTARGET& kTarget = *g_pQuestArrow->GetTarget();
    // The merchant is tracked as a plain point on the map with id 0, and not as an NPC.
    EXPECT_EQ(kTarget.nID, 0);
    EXPECT_EQ(kTarget.nMapID, 7);
    EXPECT_EQ(kTarget.nType, cQuestArrow::TARGET_POINT);
    EXPECT_EQ(std::wstring(kTarget.szName), TranslateKorToEng(L"위탁상인"));
}

TEST_F(ZoneMapSearchTest, TheTutorialFindsARowOnlyInItsFindModeAndScrollsToIt)
{
    PlaceNpcs(7);
    LoadMonsters({{600, 1}}, {{600, 1, 10, 10}});
    cZoneMap* pZone = OpenOnTab(cZoneMap::FIND_MONSTER);
    ASSERT_NE(pZone, nullptr);
    // The NPC is on the map, but its row is not looked for while the monster tab is open.
    EXPECT_EQ(pZone->GetSearchRowButton(cZoneMap::FIND_NPC, 90007), nullptr);

    pZone->ChangeTab(cZoneMap::FIND_NPC);
    cButton* pButton = pZone->GetSearchRowButton(cZoneMap::FIND_NPC, 90007);
    ASSERT_NE(pButton, nullptr);
    EXPECT_EQ(pButton, pZone->GetRows()[6]->pButton.get());
    // With seven rows and a page of six the bar can move by one at most, so asking for index 6
    // ends at 1, which is enough to show the last row.
    EXPECT_EQ(pZone->GetScrollBar()->GetCurPos(), 1) << "moved as far towards row seven as it goes";
    // An id without a row gives null even in the right mode.
    EXPECT_EQ(pZone->GetSearchRowButton(cZoneMap::FIND_NPC, 12345), nullptr);
}

TEST_F(ZoneMapSearchTest, TheFindTabsAreTheNamedControlsOfTheTutorial)
{
    cZoneMap* pZone = OpenZone();
    ASSERT_NE(pZone, nullptr);
    // The steps of the tutorial name controls by these strings, so each must lead to the very
    // button the panel uses.
    EXPECT_EQ(pZone->GetControl("FindNpcBtn"), pZone->GetFindTabs()->GetNode(cZoneMap::FIND_NPC));
    EXPECT_EQ(pZone->GetControl("FindMonsterBtn"), pZone->GetFindTabs()->GetNode(cZoneMap::FIND_MONSTER));
    EXPECT_EQ(pZone->GetControl("CloseBtn"), pZone->GetCloseButton());
}

// --- the administrator move ---

class ZoneMapGmMoveTest : public ZoneMapTest {
protected:
    void SetUp() override
    {
        ZoneMapTest::SetUp();
        // The fixture's own handlers are taken off the bus before it is destroyed, as the
        // connection supplies another one.
        m_pEvents->RemoveOwnerEvents(this);
        m_pEvents.reset();  // the connection brings the game-event bus
        m_kNet.Start();
        // Points the global at the fixture's settings again once the connection has started.
        g_pResist = m_pResist.get();
        m_pInput = std::make_unique<cGameInput>();
    }
    void TearDown() override
    {
        // The input and the connection go before the base fixture takes down what they were set up
        // on.
        m_pInput.reset();
        m_kNet.Stop();
        ZoneMapTest::TearDown();
    }
    void Key(uint32_t uMessage, bool bExtended)
    {
        cGameInput::sKEY_MESSAGE kMessage;
        kMessage.uMessage = uMessage;
        kMessage.wParam = VK_CONTROL;
        // Both Ctrl keys arrive as VK_CONTROL with the same scan code; bit 24 alone marks the
        // right one. With scan code 0x1D the left key gives 0x001D0001 and the right 0x011D0001,
        // the low 1 being the repeat count.
        const uint32_t uScan = MapVirtualKeyW(VK_LCONTROL, MAPVK_VK_TO_VSC);
        kMessage.lParam = static_cast<intptr_t>((uScan << 16) | (bExtended ? 1u << 24 : 0u) | 1u);
        m_pInput->OnMessage(kMessage);
    }
    void PressAt(CsPoint kPoint)
    {
        // The mouse first rests on the point with no button, then presses and releases, with one
        // update for each state so that the window sees every change.
        SetCursor(kPoint, CCursor::NONE);
        Zone()->Update_ForMouse();
        SetCursor(kPoint, CCursor::PRIMARY_DOWN);
        Zone()->Update_ForMouse();
        SetCursor(kPoint, CCursor::PRIMARY_UP);
        Zone()->Update_ForMouse();
    }

    QuestGameConnection m_kNet;
    FakeGameWorld m_kGameWorld;  // every point is free
    std::unique_ptr<cGameInput> m_pInput;
};

TEST_F(ZoneMapGmMoveTest, LeftCtrlWithALeftPressSendsTheWorldPointAndOtherModifiersNothing)
{
    cZoneMap* pZone = OpenZone();
    ASSERT_NE(pZone, nullptr);
    const CsPoint kPoint{kRoot.x + 256, kRoot.y + 128};
    // The same point measured from the window's corner: kPoint less kRoot is (256, 128).
    const CsPoint kWorld = pZone->GetFrame().ImageToWorld(256.0f, 128.0f);

    // The right key and no key at all are tried first, so anything they sent would be waiting
    // ahead of the expected message.
    Key(WM_KEYDOWN, true);  // right Ctrl: modifier 2
    ASSERT_EQ(g_pGameInput->GetModifier(), 2u);
    PressAt(kPoint);
    Key(WM_KEYUP, true);
    ASSERT_EQ(g_pGameInput->GetModifier(), 0u);
    PressAt(kPoint);

    Key(WM_KEYDOWN, false);
    ASSERT_EQ(g_pGameInput->GetModifier(), 1u);
    PressAt(kPoint);
    // The next message must be the move of the left Ctrl press, which also proves that the two
    // presses before it sent nothing.
    m_kNet.ExpectNext(9901, PayloadBuilder().I32(kWorld.x).I32(kWorld.y).Data());
    // Nothing may follow either, so one press and release sends a single move.
    m_kNet.ExpectNothingBeforeMarker();
}

} // namespace
} // namespace test
