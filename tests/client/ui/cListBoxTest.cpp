/*
 * Drives a list box through adding, hiding, drawing, scrolling, selecting and removing rows. The
 * fixture makes a new list for each test and hooks a recorder to its events, so a test acts on the
 * list and then compares the recorded pairs of event number and argument, in order. Rows are
 * allocated here but belong to the list once added, so the tests never delete them. Mouse tests go
 * through Frame, which places the cursor, runs the list's mouse pass and ends the cursor's frame;
 * a click takes two such frames, down and then up.
 */
#include "RichTextTestSupport.h"

#include "client/ui/cButton.h"
#include "client/ui/cListBox.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cSprite.h"
#include "client/ui/cStringList.h"

#include <windows.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace test {
namespace {

// Keeps (event, argument) of the list's events 3 to 7.
class ListEvents {
public:
    // The handlers are not told which event called them, so each event gets its own function that
    // writes its number.
    void Listen(UI::UIEventMng& kControl)
    {
        kControl.AddEvent(3, this, &ListEvents::On3);
        kControl.AddEvent(4, this, &ListEvents::On4);
        kControl.AddEvent(5, this, &ListEvents::On5);
        kControl.AddEvent(6, this, &ListEvents::On6);
        kControl.AddEvent(7, this, &ListEvents::On7);
    }
    std::vector<std::pair<int, void*>> kEvents;

private:
    void On3(UI::UIEventMng*, void* p) { kEvents.emplace_back(3, p); }
    void On4(UI::UIEventMng*, void* p) { kEvents.emplace_back(4, p); }
    void On5(UI::UIEventMng*, void* p) { kEvents.emplace_back(5, p); }
    void On6(UI::UIEventMng*, void* p) { kEvents.emplace_back(6, p); }
    void On7(UI::UIEventMng*, void* p) { kEvents.emplace_back(7, p); }
};

using Events = std::vector<std::pair<int, void*>>;

// A list at (100, 50), 200 x 100.
constexpr int kX = 100;
constexpr int kY = 50;

class cListBoxTest : public RichTextTest {
protected:
    void SetUp() override
    {
        RichTextTest::SetUp();
        m_pList = std::make_unique<cListBox>();
        m_pList->Init(nullptr, kX, kY, 200, 100, nullptr, false);
        m_kEvents.Listen(*m_pList);
        // One sprite serves the rows made by Row. It is 10 high itself; a row's height comes from
        // the nHeight given to AddSprite.
        m_kSprite.InitColor(nullptr, 0, 0, 50, 10, 1.0f, 1.0f, 1.0f, 1.0f, false);
    }
    void TearDown() override
    {
        // Members are destroyed in reverse order of declaration, so without this reset the sprite
        // and the recorder would go before the list whose rows and events point to them.
        m_pList.reset();
        RichTextTest::TearDown();
    }
    // A row whose line is one sprite element nHeight high.
    cListBoxItem* Row(int nHeight)
    {
        // Ownership passes along the chain: the row takes the line, and the list takes the row
        // when it is added.
        auto* pLine = new cString;
        pLine->AddSprite(&m_kSprite, 0, 0, 50, nHeight);
        auto* pItem = new cListBoxItem;
        pItem->SetItem(pLine);
        return pItem;
    }
    cScrollBar* Bar()
    {
        auto* pBar = new cScrollBar;
        pBar->Init(0, nullptr, 0, 0, 15, 100, 15, 15, 0, 0, 15, 100, 1, false);
        return pBar;
    }
    // Rows of 24 with a gap of 2 and a scroll bar: three fit whole (render count 3).
    void Standard(int nRows)
    {
        // Each row takes 24 + 2 = 26 pixels, the step InRow also counts on, so changing either
        // number here moves the points the mouse tests aim at. With three rows visible, n rows
        // scroll as far as position n - 3.
        m_pList->SetItemGap(0, 2);
        m_pList->SetItemHeight(24);
        m_pList->AddScrollBar(Bar());
        for (int i = 0; i < nRows; ++i)
            m_pList->AddItem(Row(24));
    }
    // Returns what the mouse pass returns: 1 over the list, 0 outside it.
    int Frame(int x, int y, int nState)
    {
        Mouse(x, y, nState);
        const int n = m_pList->Update_ForMouse(x, y);
        m_pCursor->EndFrame();
        return n;
    }
    // The screen point inside row k (no scroll, rows of 24 with gap 2).
    static CsPoint InRow(int k) { return {kX + 10, kY + k * 26 + 5}; }
    // Returned as void*, the type of the event arguments, so that it can stand directly in an
    // Events list. An index without a row gives null.
    void* Item(int n) const { return m_pList->GetItemFormIndex(n); }

    std::unique_ptr<cListBox> m_pList;
    ListEvents m_kEvents;
    cSprite m_kSprite;
};

TEST_F(cListBoxTest, RowsTakeTheTallestHeight)
{
    m_pList->AddItem(Row(20));
    m_pList->AddItem(Row(24));
    m_pList->AddItem(Row(18));
    // The tallest row sets the height for its neighbours in both directions: 24 raises the 20 that
    // was there before it and the 18 that comes after.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(m_pList->GetItemFormIndex(i)->m_nHeight, 24) << i;

    cListBoxItem* pTall = Row(30);
    EXPECT_TRUE(m_pList->InsertItem(1, pTall));
    EXPECT_EQ(m_pList->GetItemIndex(pTall), 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(m_pList->GetItemFormIndex(i)->m_nHeight, 30) << i;
    cListBoxItem* pShort = Row(10);
    EXPECT_TRUE(m_pList->InsertItem(-1, pShort)) << "a negative index appends";
    EXPECT_EQ(m_pList->GetItemIndex(pShort), 4);
    EXPECT_EQ(pShort->m_nHeight, 30);

    cListBoxItem* pOwn = Row(20);
    // This row keeps a height of its own, 20 - 4 = 16, and does not touch the shared 30.
    EXPECT_TRUE(m_pList->AddItemNoResize(pOwn, 4));
    EXPECT_EQ(pOwn->m_nHeight, 16);
    EXPECT_EQ(m_pList->GetItemFormIndex(0)->m_nHeight, 30);
}

TEST_F(cListBoxTest, AddLinesTakesEveryLineOfAListInOrder)
{
    cStringList kLines;
    for (const int nHeight : {12, 14, 16}) {
        auto* pLine = new cString;
        pLine->AddSprite(&m_kSprite, 0, 0, 50, nHeight);
        kLines.AddTail(pLine);
    }
    // AddLines empties kLines, so the pointers are copied first to have something to compare with.
    const std::vector<cString*> kExpected(kLines.GetList().begin(), kLines.GetList().end());
    m_pList->AddItem(Row(10));
    m_pList->AddLines(kLines);
    EXPECT_EQ(kLines.GetSize(), 0) << "the list owns the lines now";
    ASSERT_EQ(m_pList->GetItemCount(), 4);
    // Row 0 was there already, so line i becomes row i + 1.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(m_pList->GetItemFormIndex(i + 1)->GetItem(), kExpected[static_cast<size_t>(i)]) << i;
}

TEST_F(cListBoxTest, ARowIsRefusedTwiceAndDeletedOnce)
{
    cListBoxItem* pRow = Row(20);
    EXPECT_FALSE(m_pList->AddItem(nullptr));
    EXPECT_TRUE(m_pList->AddItem(pRow));
    // A row held twice would be deleted twice by RemoveAllItem, so all three ways of adding have
    // to turn down a pointer the list already has.
    EXPECT_FALSE(m_pList->AddItem(pRow));
    EXPECT_FALSE(m_pList->InsertItem(0, pRow));
    EXPECT_FALSE(m_pList->AddItemNoResize(pRow, 0));
    EXPECT_EQ(m_pList->GetItemCount(), 1);
    m_pList->RemoveAllItem();  // the engine's memory check at exit catches a double delete or a leak
    EXPECT_EQ(m_pList->GetItemCount(), 0);
}

TEST_F(cListBoxTest, IndexChecksDoNothingOutsideTheRows)
{
    Standard(2);
    m_pList->SetShowItem(false, 5, true);
    m_pList->SetShowItem(false, -1, true);
    m_pList->SetShowItems({{-3, false}, {7, false}});
    // With two rows, 2 is the first index past the end, the closest wrong value.
    m_pList->RemoveItemAt(2);
    m_pList->RemoveItemAt(-1);
    // The true asks for events, so the empty record at the end shows that a bad index fires none.
    m_pList->SetSelectIndex(9, true);
    EXPECT_EQ(m_pList->GetItemCount(), 2);
    EXPECT_TRUE(Item(0) != nullptr && m_pList->GetItemFormIndex(0)->m_bShow);
    EXPECT_TRUE(m_pList->GetItemFormIndex(1)->m_bShow);
    EXPECT_EQ(m_pList->GetItemFormIndex(2), nullptr);
    EXPECT_EQ(m_pList->GetSelectedItem(), nullptr);
    EXPECT_TRUE(m_kEvents.kEvents.empty());
}

TEST_F(cListBoxTest, ScrollRangeAndRenderCount)
{
    struct Case
    {
        int nRows, nMax, nMaxPos;
        float fTotal;
    };
    // Gaps lie between rows only: 3 x 24 + 2 x 2 = 76 and 4 x 24 + 3 x 2 = 102. Since 76 fits into
    // 100, the range stays 0. At 102 the maximum becomes the row count 4, and the last position is
    // 4 - 3 = 1.
    for (const Case& c : {Case{3, 0, 0, 76.0f}, Case{4, 4, 1, 102.0f}}) {
        m_pList = std::make_unique<cListBox>();
        m_pList->Init(nullptr, kX, kY, 200, 100, nullptr, false);
        Standard(c.nRows);
        cScrollBar* pBar = m_pList->GetScrollBar();
        EXPECT_EQ(pBar->GetRenderCount(), 3) << "100 / 26";
        EXPECT_FLOAT_EQ(m_pList->GetTotalHeight(), c.fTotal);
        EXPECT_EQ(pBar->GetRangeMin(), 0);
        EXPECT_EQ(pBar->GetRangeMax(), c.nMax) << c.nRows;
        EXPECT_EQ(pBar->GetMaxPos(), c.nMaxPos) << c.nRows;
        // The bar was made at x 0; adding it to the list moved it to 200 - 15 = 185.
        EXPECT_EQ(pBar->GetLocalPos(), (CsPoint{185, 0})) << "at the right edge";
    }
}

TEST_F(cListBoxTest, ARowThatOverrunsTheBottomStopsTheDrawing)
{
    m_pList->SetItemGap(0, 2);
    m_pList->AddItem(Row(24));
    m_pList->AddItem(Row(24));
    m_pList->AddItem(Row(24));
    m_pList->AddItem(Row(24));  // 78 + 24 > 100
    cListBoxItem* pShort = Row(10);
    m_pList->AddItemNoResize(pShort, 0);  // would fit, yet follows the cut
    // Set by hand, because a fresh false could not be told from a flag that Render had cleared.
    pShort->m_bDrawn = true;
    m_pList->Render();
    // The fourth row is reached and its flag becomes false; drawing ends there, so the short row
    // behind it is not looked at, although 78 + 10 would fit.
    const bool abDrawn[] = {true, true, true, false};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(m_pList->GetItemFormIndex(i)->IsDrawn(), abDrawn[i]) << i;
    EXPECT_TRUE(pShort->IsDrawn()) << "not reached: its flag is left as it was";
}

TEST_F(cListBoxTest, HiddenRowsMoveLaterRowsUpYetCountInTheRange)
{
    Standard(5);
    // Four rows stay shown, which gives 4 x 24 + 3 x 2 = 102 for the height, while the scroll
    // range goes on counting five.
    m_pList->SetShowItem(false, 1, true);
    EXPECT_FLOAT_EQ(m_pList->GetTotalHeight(), 24.0f * 4 + 2 * 3);
    EXPECT_EQ(m_pList->GetScrollBar()->GetRangeMax(), 5) << "hidden rows count";
    const CsPoint kRow1 = InRow(1);
    EXPECT_EQ(m_pList->HitTest(m_pList->ScreenToLocal(kRow1.x, kRow1.y)), Item(2)) << "row 2 moved up";
    m_pList->Render();
    // Rows 0, 2 and 3 now start at 0, 26 and 52. Row 4 starts at 78 and would end at 102, past the
    // 100 of the list.
    EXPECT_TRUE(m_pList->GetItemFormIndex(3)->IsDrawn());
    EXPECT_FALSE(m_pList->GetItemFormIndex(4)->IsDrawn());
    // The point is (110, 81) on the screen, (10, 31) in the list, and row 2 now starts at 26, so
    // 31 - 26 = 5 is left inside the row.
    const CsPoint kLocal = m_pList->GetItemLocalPos(kRow1.x, kRow1.y, m_pList->GetItemFormIndex(2));
    EXPECT_EQ(kLocal, (CsPoint{10, 5}));
    EXPECT_EQ(m_pList->GetItemLocalPos(kRow1.x, kRow1.y, m_pList->GetItemFormIndex(0)).y, 0) << "another row";

    // Hidden rows take up their place again, so the same point meets row 1.
    m_pList->SetShowHidden(true);
    EXPECT_EQ(m_pList->HitTest(m_pList->ScreenToLocal(kRow1.x, kRow1.y)), Item(1));
}

TEST_F(cListBoxTest, PrimaryClicks)
{
    Standard(3);
    const CsPoint k0 = InRow(0), k1 = InRow(1);
    // Pressed on row 0, released on row 1: nothing.
    EXPECT_EQ(Frame(k0.x, k0.y, CCursor::PRIMARY_DOWN), 1);
    EXPECT_EQ(Frame(k1.x, k1.y, CCursor::PRIMARY_UP), 1);
    EXPECT_TRUE(m_kEvents.kEvents.empty());
    EXPECT_EQ(m_pList->GetSelectedItem(), nullptr);
    // A click on row 1 selects it (3), a second one fires 4.
    Frame(k1.x, k1.y, CCursor::PRIMARY_DOWN);
    Frame(k1.x, k1.y, CCursor::PRIMARY_UP);
    Frame(k1.x, k1.y, CCursor::PRIMARY_DOWN);
    Frame(k1.x, k1.y, CCursor::PRIMARY_UP);
    // A click on a row that is not selected gives 3; a click on the one already selected gives 4,
    // with no time limit involved in this test.
    EXPECT_EQ(m_kEvents.kEvents, (Events{{3, Item(1)}, {4, Item(1)}}));
    EXPECT_EQ(m_pList->GetSelectIndex(), 1);

    // Click-only: row 0 reports 3 with itself, the selection stays.
    m_kEvents.kEvents.clear();
    m_pList->SetClickOnly(true);
    Frame(k0.x, k0.y, CCursor::PRIMARY_DOWN);
    Frame(k0.x, k0.y, CCursor::PRIMARY_UP);
    Frame(k1.x, k1.y, CCursor::PRIMARY_DOWN);
    Frame(k1.x, k1.y, CCursor::PRIMARY_UP);
    // Row 1 answers with 4 because it is still selected. Had the click on row 0 moved the
    // selection, this would be a 3.
    EXPECT_EQ(m_kEvents.kEvents, (Events{{3, Item(0)}, {4, Item(1)}}));
    EXPECT_EQ(m_pList->GetSelectIndex(), 1);
}

TEST_F(cListBoxTest, SecondaryClicksAndMouseOver)
{
    Standard(3);
    const CsPoint k0 = InRow(0), k2 = InRow(2);
    Frame(k2.x, k2.y, CCursor::SECONDARY_DOWN);
    Frame(k2.x, k2.y, CCursor::SECONDARY_UP);
    // One secondary click reports twice: 5 carries the row under the mouse, 6 the selected row,
    // which may be null, so a handler of 6 has to expect that.
    EXPECT_EQ(m_kEvents.kEvents, (Events{{5, Item(2)}, {6, nullptr}})) << "nothing selected";
    m_kEvents.kEvents.clear();
    // The false selects silently, so no event 3 gets between the two that are checked.
    m_pList->SetSelectIndex(0, false);
    Frame(k2.x, k2.y, CCursor::SECONDARY_DOWN);
    Frame(k2.x, k2.y, CCursor::SECONDARY_UP);
    EXPECT_EQ(m_kEvents.kEvents, (Events{{5, Item(2)}, {6, Item(0)}}));

    m_kEvents.kEvents.clear();
    EXPECT_EQ(Frame(k0.x, k0.y, CCursor::NONE), 1);
    EXPECT_EQ(Frame(k0.x, k0.y, CCursor::NONE), 1);
    // Event 7 comes again in each frame the mouse rests on the row, not just on entry. The frames
    // with a button pressed or released above recorded no 7.
    EXPECT_EQ(m_kEvents.kEvents, (Events{{7, Item(0)}, {7, Item(0)}}));
    EXPECT_EQ(m_pList->GetMouseOverItem(), Item(0));
    EXPECT_EQ(Frame(kX - 5, kY, CCursor::NONE), 0);
    EXPECT_EQ(m_pList->GetMouseOverItem(), nullptr) << "left the list";
}

TEST_F(cListBoxTest, TheWheelScrollsFromAnywhereOverTheList)
{
    Standard(6);
    // The wheel delta sits in the high word as a signed 16-bit number, hence the cast through
    // short. One notch is 120, so -240 is two notches down and moves the position from 0 to 2.
    m_pCursor->OnMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(-240))), 0);
    const CsPoint k0 = InRow(0);
    // These calls leave out EndFrame, so the wheel value read below is what the list's own pass
    // left behind.
    Mouse(k0.x, k0.y, CCursor::NONE);
    m_pList->Update_ForMouse(k0.x, k0.y);
    EXPECT_EQ(m_pList->GetScrollBar()->GetCurPos(), 2);
    EXPECT_EQ(m_pCursor->GetWheel(), 0) << "used up";
    EXPECT_EQ(m_pList->HitTest(m_pList->ScreenToLocal(k0.x, k0.y)), Item(2)) << "rows from position 2";
}

TEST_F(cListBoxTest, KeyboardMoves)
{
    Standard(5);
    EXPECT_EQ(m_pList->SelectPrev(), 4) << "nothing selected: the last row";
    EXPECT_EQ(m_pList->GetSelectIndex(), 4);
    EXPECT_EQ(m_kEvents.kEvents, (Events{{3, Item(4)}}));
    // With three visible rows, row 4 is the last one shown when the first is 4 - 2 = 2.
    EXPECT_EQ(m_pList->GetScrollBar()->GetCurPos(), 2) << "scrolled so that it is the last visible row";
    m_kEvents.kEvents.clear();
    // The selection does not wrap round to row 0, and staying on the same row fires nothing,
    // unlike selecting it again by a click.
    EXPECT_EQ(m_pList->SelectNext(), 4) << "already the last row";
    EXPECT_TRUE(m_kEvents.kEvents.empty());
    m_pList->SetSelectIndex(0, false);
    m_pList->EnsureSelectVisible();
    EXPECT_EQ(m_pList->GetScrollBar()->GetCurPos(), 0);
    EXPECT_EQ(m_pList->SelectNext(), 1);
    EXPECT_EQ(m_kEvents.kEvents, (Events{{3, Item(1)}}));

    cListBox kEmpty;
    // An empty list also returns 0, so the result alone does not tell that row 0 was selected.
    EXPECT_EQ(kEmpty.SelectNext(), 0);
    EXPECT_EQ(kEmpty.SelectPrev(), 0);
}

TEST_F(cListBoxTest, SelectionEventsAndReleases)
{
    Standard(3);
    m_pList->SetSelectMark(true);
    m_pList->SetSelectIndex(1, true);
    // Selecting by item follows the same rule as by index: the row is already selected, so this
    // gives 4 instead of a second 3.
    m_pList->SetSelectItem(m_pList->GetItemFormIndex(1), true);
    EXPECT_EQ(m_kEvents.kEvents, (Events{{3, Item(1)}, {4, Item(1)}}));
    EXPECT_TRUE(m_pList->GetItemFormIndex(1)->m_bSelected);
    m_pList->ReleaseSelectIndex(0);
    EXPECT_EQ(m_pList->GetSelectIndex(), 1) << "row 0 is not the selected one";
    m_pList->ReleaseSelectIndex(1);
    EXPECT_EQ(m_pList->GetSelectIndex(), -1);
    EXPECT_FALSE(m_pList->GetItemFormIndex(1)->m_bSelected);
    m_pList->SetSelectIndex(2, false);
    // The list deletes the row it removes, so a selection still pointing to it would dangle.
    m_pList->RemoveItemAt(2);
    EXPECT_EQ(m_pList->GetSelectedItem(), nullptr) << "the removed row is forgotten";
}

} // namespace
} // namespace test

namespace test {
namespace {

TEST_F(cListBoxTest, SelectMarkTellsTheLines)
{
    WriteTga("System\\Btn_Nor1.tga", 76, 130);
    std::vector<cButton*> kButtons;
    for (int i = 0; i < 2; ++i) {
        auto* pButton = new cButton;
        pButton->InitType(nullptr, 0, 0, 20, 10, 0, nullptr, false);
        auto* pLine = new cString;
        pLine->AddButton(pButton, 0, 0, 0, 20, 10);
        auto* pItem = new cListBoxItem;
        pItem->SetItem(pLine);
        m_pList->AddItem(pItem);
        kButtons.push_back(pButton);
    }
    m_pList->SetSelectIndex(0, false);
    EXPECT_FALSE(kButtons[0]->IsOverLook()) << "select-mark off";
    // Row 0 is released first so that selecting it again, now with the mark on, is a real change
    // of selection.
    m_pList->ReleaseSelect();
    m_pList->SetSelectMark(true);
    m_pList->SetSelectIndex(0, false);
    // Moving the selection has to reach both lines: the button in row 0 loses its look and the one
    // in row 1 gets it.
    m_pList->SetSelectIndex(1, false);
    EXPECT_FALSE(kButtons[0]->IsOverLook());
    EXPECT_TRUE(kButtons[1]->IsOverLook());
    m_pList->ReleaseSelect();
    EXPECT_FALSE(kButtons[1]->IsOverLook());
}

} // namespace
} // namespace test
