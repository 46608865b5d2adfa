// The teleport list: which worlds and areas it lists, choosing them, the move request by key, what
// closing releases, the closes of its own accord, its bars, and the tamer skill sent when it closes.
#include "FinderTestSupport.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/ui/cButton.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cString.h"
#include "client/windows/common/LineBars.h"
#include "client/windows/hud/cJumpBuster.h"
#include "client/windows/common/cMessageBox.h"
#include "support/net/game/GameConnection.h"
#include "support/net/game/GameTables.h"

#include <string>
#include <vector>

namespace test {
namespace {

constexpr int kItem = 5001;  // an item of type 157: its id is the key
constexpr int kSkill = cJumpBuster::kSkillKey;
constexpr int kItemPos = 7;

// The cast is unchecked, so the line's first element must be a text element, as it is for the list
// lines read here.
std::wstring TextOf(const cString& kLine)
{
    return static_cast<const cString::sTEXT*>(kLine.GetElement(0))->m_kText.GetInfo().szText;
}

// World 1: area 10 opened and allowed, 11 allowed but not opened; world 2: area 20 opened, not allowed;
// world 3: area 30 opened and allowed. Both keys allow the same maps.
class JumpBusterTest : public FinderTest
{
protected:
    void SetUp() override
    {
        FinderTest::SetUp();
        ASSERT_TRUE(m_kTables.bLoaded);
        ASSERT_TRUE(m_kBoosters.Loaded());
        // Map 11 is left closed although both keys allow it, and map 20 is opened although neither
        // key allows it, so each of the two conditions is missing once.
        for (int32_t nMap : {10, 20, 30})
            ASSERT_TRUE(m_kData.GetMapOpen().OpenMap(nMap));
        // The player stands on a map outside the lists, so a move request is not answered with the
        // message for the map he is already on. The test for that message sets 10 here instead.
        m_kWorld.nMapID = 99;
    }

    // The key goes in as the window's last open argument. An item's list is also told which
    // inventory position it was used from, and that position is the one found locked while the
    // list is open. The skill has no item, so no position is set for it.
    cJumpBuster& Open(int nKey)
    {
        auto* pWindow = static_cast<cJumpBuster*>(m_pManager->Manager().OpenWindow(cJumpBuster::kWindowType, 0, nKey));
        EXPECT_NE(pWindow, nullptr);
        if (pWindow != nullptr && nKey != kSkill)
            pWindow->SetItemPos(kItemPos);
        return *pWindow;
    }
    // The list index picks both the lines and the x of their hit column, while top and line gap
    // are shared by the two lists. The state is passed through, so NONE gives a plain hover.
    int Mouse(cJumpBuster& kWindow, int nList, int nLine, int nState)
    {
        const CsPoint kRoot = kWindow.GetRootClient();
        return MouseOnLine(kWindow, kWindow.GetList(nList), kRoot.x + cJumpBuster::kHitX[nList],
                           kRoot.y + cJumpBuster::kHitTop, cJumpBuster::kLineGap, nLine, nState);
    }
    // A choice is a press followed by a release on the same line.
    void Choose(cJumpBuster& kWindow, int nList, int nLine)
    {
        Mouse(kWindow, nList, nLine, CCursor::PRIMARY_DOWN);
        Mouse(kWindow, nList, nLine, CCursor::PRIMARY_UP);
    }
    // The world at line 0 (world 1) and its area 10.
    cJumpBuster& OpenAndChooseArea10(int nKey)
    {
        cJumpBuster& kWindow = Open(nKey);
        Choose(kWindow, cJumpBuster::LIST_WORLD, 0);
        Choose(kWindow, cJumpBuster::LIST_AREA, 0);
        return kWindow;
    }

    // The tables are members, so they stand before the window is opened and stay for the whole
    // test.
    WorldTables m_kTables{{{1, L"One", {{10, L"Ten"}, {11, L"Eleven"}}}, {2, L"Two", {{20, L"Twenty"}}},
                           {3, L"Three", {{30, L"Thirty"}}}}};
    JumpBoosterTable m_kBoosters{{{kItem, {10, 11, 30}}, {kSkill, {10, 11, 30}}}};
};

TEST_F(JumpBusterTest, ListsTheWorldsWithAnOpenedAllowedAreaInIdOrderAndOnlyThoseAreas)
{
    cJumpBuster& kWindow = Open(kItem);
    EXPECT_EQ(kWindow.GetKey(), kItem);
    EXPECT_EQ(kWindow.GetWindowName(), "JumpBuster");
    EXPECT_EQ(kWindow.GetTitle()->GetInfo().szText, TranslateKorToEng(L"맵 리스트"));
    const cStringList& kWorlds = kWindow.GetList(cJumpBuster::LIST_WORLD);
    ASSERT_EQ(kWorlds.GetSize(), 2) << "world 2's only opened area is not allowed";
    EXPECT_EQ(TextOf(*kWorlds.GetString(0)), L"One");
    EXPECT_EQ(TextOf(*kWorlds.GetString(1)), L"Three");
    // A world line carries 0 as its value, while an area line carries its map id. The index tag is
    // the place in the list and not the world's id: world 3 has index 1 because world 2 is left
    // out.
    EXPECT_EQ(kWorlds.GetString(1)->m_anTag[cJumpBuster::TAG_VALUE], 0);
    EXPECT_EQ(kWorlds.GetString(1)->m_anTag[cJumpBuster::TAG_INDEX], 1);
    EXPECT_EQ(kWindow.GetList(cJumpBuster::LIST_AREA).GetSize(), 0);
    EXPECT_FALSE(kWindow.GetMoveButton()->IsEnable());

    // The area list is empty until a world is chosen. Choosing world 1 fills it with area 10
    // alone, and the move button still waits for an area.
    Choose(kWindow, cJumpBuster::LIST_WORLD, 0);
    const cStringList& kAreas = kWindow.GetList(cJumpBuster::LIST_AREA);
    ASSERT_EQ(kAreas.GetSize(), 1) << "area 11 is not opened";
    EXPECT_EQ(TextOf(*kAreas.GetString(0)), L"Ten");
    EXPECT_EQ(kAreas.GetString(0)->m_anTag[cJumpBuster::TAG_VALUE], 10);
    EXPECT_FALSE(kWindow.GetMoveButton()->IsEnable()) << "no area chosen yet";
}

TEST_F(JumpBusterTest, AnotherWorldClearsTheAreaChoiceAndTheSameWorldChangesNothing)
{
    cJumpBuster& kWindow = OpenAndChooseArea10(kItem);
    EXPECT_EQ(kWindow.GetSelectedIndex(cJumpBuster::LIST_AREA), 0);
    EXPECT_TRUE(kWindow.IsSelectionShown(cJumpBuster::LIST_AREA));
    EXPECT_TRUE(kWindow.GetMoveButton()->IsEnable());

    // Clicking the world that is already chosen must not rebuild the area list, or the area choice
    // and the enabled button would be lost.
    Choose(kWindow, cJumpBuster::LIST_WORLD, 0);
    EXPECT_EQ(kWindow.GetSelectedIndex(cJumpBuster::LIST_AREA), 0);
    EXPECT_TRUE(kWindow.GetMoveButton()->IsEnable());

    Choose(kWindow, cJumpBuster::LIST_WORLD, 1);
    EXPECT_EQ(kWindow.GetSelectedIndex(cJumpBuster::LIST_WORLD), 1);
    EXPECT_EQ(kWindow.GetSelectedIndex(cJumpBuster::LIST_AREA), -1);
    EXPECT_FALSE(kWindow.IsSelectionShown(cJumpBuster::LIST_AREA));
    EXPECT_FALSE(kWindow.GetMoveButton()->IsEnable());
    ASSERT_EQ(kWindow.GetList(cJumpBuster::LIST_AREA).GetSize(), 1);
    EXPECT_EQ(kWindow.GetList(cJumpBuster::LIST_AREA).GetString(0)->m_anTag[cJumpBuster::TAG_VALUE], 30);
}

TEST_F(JumpBusterTest, TheMapThePlayerIsOnPrintsAMessageByKeyAndOpensNoBox)
{
    // Area 10, chosen below, is now the map the player stands on.
    m_kWorld.nMapID = 10;
    for (const auto& [nKey, nCode] : {std::pair{kItem, 30056}, std::pair{kSkill, 30545}}) {
        // Both keys run through the same recorder, so it is emptied for each round; the exact
        // comparison then also shows that the question 30055 or 30544 was not printed.
        Printed().clear();
        cJumpBuster& kWindow = OpenAndChooseArea10(nKey);
        kWindow.RequestMove();
        EXPECT_EQ(Printed(), std::vector<int>{nCode}) << nKey;
        // The list is closed so that the next round opens it anew with the other key.
        kWindow.Close(false);
    }
}

TEST_F(JumpBusterTest, TheMoveButtonAsksWithBox30055ForTheItemsPositionAndTheMap)
{
    cJumpBuster& kWindow = OpenAndChooseArea10(kItem);
    std::wstring kName;
    // The hook opens a real box under the printed code, which gives the window a box to store its
    // two values in. The first print parameter is the map's name, copied here because the pointer
    // is not kept.
    m_kMessages.kOnPrint = [&kName](int nCode, void* P1) {
        kName = P1 != nullptr ? static_cast<const wchar_t*>(P1) : L"";
        g_MessageBoxList.ShowBox(L"title", L"text", nCode, 2);
    };
    const CsPoint kRoot = kWindow.GetRootClient();
    // The button's corner is at (392, 354) in the window; 30 and 15 more put the cursor inside it.
    const CsPoint kButton{kRoot.x + 392 + 30, kRoot.y + 354 + 15};
    // The cursor hovers, presses and releases over the button, so the request comes from the mouse
    // handling and not from a direct RequestMove call.
    for (const int nState : {CCursor::NONE, CCursor::PRIMARY_DOWN, CCursor::PRIMARY_UP}) {
        SetCursor(kButton, nState);
        kWindow.Update_ForMouse();
    }
    ASSERT_EQ(Printed(), std::vector<int>{30055});
    // The name given to the box is the map's own, Map 10, and not the text of the area line, which
    // is Ten.
    EXPECT_EQ(kName, L"Map 10");
    const cMessageBox* pBox = g_MessageBoxList.GetLastBox();
    ASSERT_NE(pBox, nullptr);
    // The box carries what its answer needs: the item's position in the first value and the target
    // map in the second.
    EXPECT_EQ(pBox->m_nValue1, kItemPos);
    EXPECT_EQ(pBox->m_nValue2, 10);
}

TEST_F(JumpBusterTest, TheTeleportSkillAsksWithBox30544AndNoPosition)
{
    cJumpBuster& kWindow = OpenAndChooseArea10(kSkill);
    kWindow.RequestMove();
    ASSERT_EQ(Printed(), std::vector<int>{30544});
    const cMessageBox* pBox = g_MessageBoxList.GetLastBox();
    ASSERT_NE(pBox, nullptr);
    // The skill uses up no inventory position, so the first value is -1; the map is passed as it
    // is for an item.
    EXPECT_EQ(pBox->m_nValue1, -1);
    EXPECT_EQ(pBox->m_nValue2, 10);
}

TEST_F(JumpBusterTest, ClosingAnItemsListReleasesThePositionAndClosesItsBoxWithoutItsAction)
{
    cJumpBuster& kWindow = OpenAndChooseArea10(kItem);
    EXPECT_TRUE(m_kData.IsLockedPos(kItemPos)) << "the item waits while the list is open";
    kWindow.RequestMove();
    ASSERT_TRUE(g_MessageBoxList.IsOpen(30055));
    // The request itself printed 30055. Emptying the record leaves only what closing prints, so
    // the last check speaks for the box's action alone.
    m_kMessages.kPrinted.clear();

    // Escape reports that it was handled and closes the list at once, without an Update in
    // between.
    EXPECT_TRUE(kWindow.OnEscape());
    EXPECT_FALSE(kWindow.IsShowWindow());
    EXPECT_FALSE(m_kData.IsLockedPos(kItemPos));
    EXPECT_FALSE(g_MessageBoxList.IsOpen(30055));
    EXPECT_TRUE(Printed().empty()) << "the box's action did not run";
}

TEST_F(JumpBusterTest, ClosingTheSkillsListReleasesNothingAndLeavesTheBoxAlone)
{
    // The test locks the item's position and opens the item's box itself. A close that treated the
    // skill like an item would release the one and shut the other.
    m_kData.LockPos(kItemPos);
    g_MessageBoxList.ShowBox(L"title", L"text", 30055, 2);
    cJumpBuster& kWindow = Open(kSkill);
    kWindow.Close(true);
    EXPECT_FALSE(kWindow.IsShowWindow());
    EXPECT_TRUE(m_kData.IsLockedPos(kItemPos));
    EXPECT_TRUE(g_MessageBoxList.IsOpen(30055));
}

TEST_F(JumpBusterTest, BattleAnNpcWindowOrAFlowChangeClosesItWithoutSound)
{
    float fElapsed = 0.0f;
    cJumpBuster* pWindow = &Open(kItem);
    // The count is taken after opening, so the open sound is already in it and a sound made by the
    // close would show as a difference.
    size_t nSounds = m_kHost.kPlayed.size();
    // This first step shows that the list stays open when nothing disturbs it, so the close after
    // the next step is due to the battle state.
    pWindow->Update(&fElapsed);
    ASSERT_TRUE(pWindow->IsShowWindow());
    m_kSeam.kBattleState[&m_kPartner] = 1;
    pWindow->Update(&fElapsed);
    EXPECT_FALSE(pWindow->IsShowWindow()) << "battle";
    EXPECT_EQ(m_kHost.kPlayed.size(), nSounds);
    // The battle state is keyed by the partner and must be cleared, or the next list would close
    // for battle and not for the talk window.
    m_kSeam.kBattleState[&m_kPartner] = 0;

    pWindow = &Open(kItem);
    m_pManager->Manager().OpenWindow(WT_TALK, 0, 0, false);
    nSounds = m_kHost.kPlayed.size();
    pWindow->Update(&fElapsed);
    EXPECT_FALSE(pWindow->IsShowWindow()) << "the talk window counts as an NPC window";
    EXPECT_EQ(m_kHost.kPlayed.size(), nSounds);
    // With the talk window gone, the last part depends on the flow change alone. OnFlowChange and
    // OnExtraClose close the list directly, without an Update.
    m_pManager->Manager().CloseWindow(WT_TALK);

    pWindow = &Open(kItem);
    nSounds = m_kHost.kPlayed.size();
    pWindow->OnFlowChange();
    EXPECT_FALSE(pWindow->IsShowWindow()) << "a flow change";
    pWindow = &Open(kItem);
    pWindow->OnExtraClose();
    EXPECT_FALSE(pWindow->IsShowWindow()) << "the hook after it";
    // The count dates from before the second open, so it grows by that open's one sound; the two
    // closes add nothing.
    EXPECT_EQ(m_kHost.kPlayed.size(), nSounds + 1) << "only the second open's sound";
}

TEST_F(JumpBusterTest, TheHoverBarShowsOnlyInTheFrameAfterTheMouseWasOverALine)
{
    cJumpBuster& kWindow = Open(kItem);
    // No button is pressed, so the line is hovered but not chosen.
    Mouse(kWindow, cJumpBuster::LIST_WORLD, 1, CCursor::NONE);
    EXPECT_TRUE(kWindow.IsHoverShown(cJumpBuster::LIST_WORLD));
    EXPECT_EQ(kWindow.GetHoverIndex(cJumpBuster::LIST_WORLD), 1);
    EXPECT_FALSE(kWindow.IsSelectionShown(cJumpBuster::LIST_WORLD));
    // Drawing uses up the hover mark. The mouse handling has to set it again before the next draw,
    // which it does not do once the cursor has left the list.
    kWindow.Render();
    EXPECT_FALSE(kWindow.IsHoverShown(cJumpBuster::LIST_WORLD)) << "drawn once, then forgotten";
    SetCursor({0, 0}, CCursor::NONE);
    kWindow.Update_ForMouse();
    EXPECT_FALSE(kWindow.IsHoverShown(cJumpBuster::LIST_WORLD));
}

TEST_F(JumpBusterTest, ALineScrolledOutOfViewOrNotInTheListGetsNoBar)
{
    cJumpBuster& kWindow = Open(kItem);
    Choose(kWindow, cJumpBuster::LIST_WORLD, 0);
    ASSERT_EQ(kWindow.GetSelectedIndex(cJumpBuster::LIST_WORLD), 0);
    // One world line in view, scrolled down by one.
    cScrollBar* pBar = kWindow.GetScrollBar(cJumpBuster::LIST_WORLD);
    pBar->SetRenderCount(1);
    pBar->SetCurPosIndex(1);
    const cStringList& kWorlds = kWindow.GetList(cJumpBuster::LIST_WORLD);
    const CsPoint kRoot = kWindow.GetRootClient();
    // The bar drawing is called directly, because its return value tells whether it drew. That
    // covers a line out of view, an index past the end, the -1 of an empty choice and a missing
    // sprite.
    const auto Draws = [&](cSprite* pSprite, int nLine) {
        return RenderLineBar(pSprite, kWorlds, nLine, kRoot.x + 9, kRoot.y + cJumpBuster::kHitTop,
                             cJumpBuster::kLineGap);
    };
    EXPECT_FALSE(Draws(kWindow.GetSelectionBar(), 0)) << "the selected line is scrolled away";
    EXPECT_TRUE(Draws(kWindow.GetSelectionBar(), 1));
    EXPECT_FALSE(Draws(kWindow.GetSelectionBar(), 2)) << "no such line";
    EXPECT_FALSE(Draws(kWindow.GetSelectionBar(), -1)) << "no line chosen";
    EXPECT_FALSE(Draws(nullptr, 1));
}

// Closing sends the tamer skill kept under kind 2 to the game server and forgets it.
class JumpBusterCloseTest : public ReadyGameConnectionTest
{
protected:
    void SetUp() override
    {
        ReadyGameConnectionTest::SetUp();
        // The window reaches the skill list through the player's tamer, so the seam has to supply
        // both the tamer and the list that belongs to it.
        m_kSeam.pTamer = &m_kTamer;
        m_kSeam.kSkillList[&m_kTamer] = &m_kSkills;
    }

    CsSkillMng::sTAMER_SKILL TamerSkill(uint16_t nIndex, int32_t nCode)
    {
        CsSkillMng::sTAMER_SKILL kSkill{};
        kSkill.nIndex = nIndex;
        kSkill.nSkillCode = nCode;
        return kSkill;
    }

    FakeCharacters m_kSeam;
    CsC_AvObject m_kTamer;
    cSkillList m_kSkills;
    // The first list is left empty and the second holds the tamer skills, pairing index 11 with
    // code 7000 and index 12 with code 7001.
    SkillTable m_kTable{{}, {TamerSkill(11, 7000), TamerSkill(12, 7001)}};
    // The window is a plain member that no manager opened, so CloseInternal is called on it
    // directly.
    cJumpBuster m_kWindow;
};

TEST_F(JumpBusterCloseTest, TheKindTwoSkillGoesOutAsPacket1329WithItsTamerSkillIndexAndIsForgotten)
{
    ASSERT_TRUE(m_kTable.Loaded());
    // Kind 2 keeps code 7001, which the table maps to index 12; that index, not the code, starts
    // the packet. The skill under kind 1 is there to show that it is neither sent nor removed.
    m_kSkills.SetKeyedSkill(2, 7001);
    m_kSkills.SetKeyedSkill(1, 7000);
    m_kWindow.CloseInternal();
    ExpectNext(1329, {12, 0, 0, 0});
    int32_t nCode = 0;
    EXPECT_FALSE(m_kSkills.FindKeyedSkill(2, nCode));
    EXPECT_TRUE(m_kSkills.FindKeyedSkill(1, nCode)) << "other kinds stay";

    // The first close removed the kind 2 entry, so a second close finds nothing to send and the
    // skill cannot go out twice.
    m_kWindow.CloseInternal();
    ExpectNothingBeforeMarker();
}

TEST_F(JumpBusterCloseTest, WithoutATamerNothingIsSentAndTheSkillStays)
{
    m_kSkills.SetKeyedSkill(2, 7001);
    // The skill is still kept under kind 2, but without a tamer the list is not reached: nothing
    // is sent and the entry is not lost.
    m_kSeam.pTamer = nullptr;
    m_kWindow.CloseInternal();
    ExpectNothingBeforeMarker();
    int32_t nCode = 0;
    EXPECT_TRUE(m_kSkills.FindKeyedSkill(2, nCode));
}

} // namespace
} // namespace test
