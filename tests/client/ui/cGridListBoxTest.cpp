/*
 * Builds a grid list box at a fixed screen position, fills it with cells and checks layout,
 * scrolling, hit tests and the events raised by simulated mouse frames. Make replaces the grid and
 * connects the event recorder; Fill or the test itself then hands over cells made with new. Render
 * stores each cell's drawn position and places the buttons, so checks of either need a Render
 * first. Frame plays one mouse frame and Click plays two, after which the recorded (event,
 * argument) pairs are compared as a complete, ordered list.
 */
#include "RichTextTestSupport.h"

#include "client/ui/cButton.h"
#include "client/ui/cGridListBox.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cSprite.h"

#include <memory>
#include <utility>
#include <vector>

namespace test {
namespace {

using Events = std::vector<std::pair<int, void*>>;

// Keeps (event, argument) of the grid's events 3 to 12.
class GridEvents {
public:
    // The callback receives the control and an argument but no event number, so each event gets
    // its own instance of On that knows it. Event 11 isn't registered and would leave no trace in
    // kEvents.
    void Listen(UI::UIEventMng& kControl)
    {
        kControl.AddEvent(3, this, &GridEvents::On<3>);
        kControl.AddEvent(4, this, &GridEvents::On<4>);
        kControl.AddEvent(5, this, &GridEvents::On<5>);
        kControl.AddEvent(6, this, &GridEvents::On<6>);
        kControl.AddEvent(7, this, &GridEvents::On<7>);
        kControl.AddEvent(8, this, &GridEvents::On<8>);
        kControl.AddEvent(9, this, &GridEvents::On<9>);
        kControl.AddEvent(10, this, &GridEvents::On<10>);
        kControl.AddEvent(12, this, &GridEvents::On<12>);
    }
    Events kEvents;

private:
    template <int N> void On(UI::UIEventMng*, void* p) { kEvents.emplace_back(N, p); }
};

// The two offsets differ from each other and from zero, so a forgotten offset or swapped axes
// would change the expected screen positions.
constexpr int kX = 100;
constexpr int kY = 50;

class cGridListBoxTest : public RichTextTest {
protected:
    void SetUp() override
    {
        RichTextTest::SetUp();
        m_kSprite.InitColor(nullptr, 0, 0, 10, 10, 1.0f, 1.0f, 1.0f, 1.0f, false);
    }
    void TearDown() override
    {
        // Destroys the grid with its cells and strings while the base fixture is still set up. The
        // event recorder the grid points to is also still alive at this moment.
        m_pGrid.reset();
        RichTextTest::TearDown();
    }
    // A grid at (100, 50).
    cGridListBox& Make(int nWidth, int nHeight, int nGap, int nItemW, int nItemH, int nDirection, int nAnchor,
                       int nColumns)
    {
        // The previous grid is destroyed here, so references and cells from an earlier Make are
        // invalid afterwards. Recorded events are kept and need clearing separately.
        m_pGrid = std::make_unique<cGridListBox>();
        m_pGrid->Init(nullptr, kX, kY, nWidth, nHeight, nGap, nGap, nItemW, nItemH, nDirection, nAnchor, nullptr,
                      false, nColumns);
        m_kEvents.Listen(*m_pGrid);
        return *m_pGrid;
    }
    // Ids start at 0 and equal the cell's index in an empty grid.
    void Fill(int nCells, int nW, int nH)
    {
        for (int i = 0; i < nCells; ++i)
            m_pGrid->AddItem(new cGridListBoxItem(i, nW, nH));
    }
    cScrollBar* Bar(int nHeight)
    {
        auto* pBar = new cScrollBar;
        pBar->Init(0, nullptr, 0, 0, 15, nHeight, 15, 15, 0, 0, 15, nHeight, 1, false);
        return pBar;
    }
    // The order matters: the mouse state must be set before the update reads it, and EndFrame then
    // closes the frame so the next call starts a new one. Coordinates are screen coordinates, and
    // the result is that of Update_ForMouse.
    int Frame(int x, int y, int nState)
    {
        Mouse(x, y, nState);
        const int n = m_pGrid->Update_ForMouse(x, y);
        m_pCursor->EndFrame();
        return n;
    }
    void Click(int x, int y)
    {
        Frame(x, y, CCursor::PRIMARY_DOWN);
        Frame(x, y, CCursor::PRIMARY_UP);
    }
    // Returns void* so that a cell can be compared directly with an event's argument.
    void* Cell(int n) const { return m_pGrid->GetItemFormIndex(n); }

    std::unique_ptr<cGridListBox> m_pGrid;
    GridEvents m_kEvents;
    cSprite m_kSprite;
};

TEST_F(cGridListBoxTest, ColumnsFromTheWidth)
{
    // Both 0 and 1 mean "work it out". Four cells need 4 x 40 + 3 x 5 = 175 of the 200 pixels, a
    // fifth would need 220.
    for (int nColumns : {0, 1}) {
        EXPECT_EQ(Make(200, 100, 5, 40, 40, 0, 2, nColumns).GetColumns(), 4) << nColumns;
        EXPECT_EQ(m_pGrid->GetVisibleLines(), 2) << "100 / 45";
    }
    EXPECT_EQ(Make(200, 100, 5, 40, 40, 0, 2, 3).GetColumns(), 3) << "given";
    EXPECT_EQ(Make(30, 100, 5, 40, 40, 0, 2, 0).GetColumns(), 1) << "not even one fits";
    EXPECT_EQ(Make(200, 100, 5, 40, 20, 4, 2, 0).GetColumns(), 4) << "columns down: 4 x 20 + 3 x 5 <= 100";
}

TEST_F(cGridListBoxTest, ZeroCellSizesLeaveOneColumnAndNoDivision)
{
    // Cell size plus gap is the divisor for columns and lines, and here it is 0. The grid has to
    // fall back to one column and no visible lines, and stay usable for scrolling, drawing and
    // mouse input.
    cGridListBox& kGrid = Make(200, 100, 0, 0, 0, 0, 2, 0);
    EXPECT_EQ(kGrid.GetColumns(), 1);
    EXPECT_EQ(kGrid.GetVisibleLines(), 0);
    kGrid.ResetColumns();
    EXPECT_EQ(kGrid.GetColumns(), 1);
    kGrid.AddScrollBar(Bar(130));
    Fill(3, 0, 0);
    EXPECT_EQ(kGrid.SetCurRow(1), 0) << "with a scroll bar";
    kGrid.Render();
    EXPECT_EQ(Frame(kX + 5, kY + 5, CCursor::NONE), 0);
}

TEST_F(cGridListBoxTest, CellsTakeTheLargestSize)
{
    cGridListBox& kGrid = Make(200, 100, 5, 0, 0, 0, 2, 4);
    kGrid.AddItem(new cGridListBoxItem(0, 32, 32));
    kGrid.AddItem(new cGridListBoxItem(1, 40, 36));
    // Adding the 40 x 36 cell also enlarges the 32 x 32 one already there, because the cells of a
    // grid share one size.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(kGrid.GetItemFormIndex(i)->m_nWidth, 40) << i;
        EXPECT_EQ(kGrid.GetItemFormIndex(i)->m_nHeight, 36) << i;
    }
    // Inserting at 0 shifts the others, and ids follow the position: the new cell's 9 becomes 0
    // and the last cell gets 2. The same pointer is refused a second time, so the count stays at
    // 3.
    auto* pCell = new cGridListBoxItem(9, 10, 10);
    EXPECT_TRUE(kGrid.InsertItem(0, pCell));
    EXPECT_FALSE(kGrid.InsertItem(1, pCell)) << "already in the grid";
    EXPECT_FALSE(kGrid.AddItem(pCell));
    EXPECT_EQ(pCell->m_nID, 0) << "renumbered";
    EXPECT_EQ(kGrid.GetItemFormIndex(2)->m_nID, 2);
    EXPECT_EQ(kGrid.GetItemCount(), 3);
    EXPECT_EQ(kGrid.GetItemFromID(7), nullptr);
    EXPECT_EQ(kGrid.GetItemID(nullptr), -1);
}

TEST_F(cGridListBoxTest, ScrollingByLines)
{
    cGridListBox& kGrid = Make(200, 80, 4, 40, 36, 0, 2, 0);
    EXPECT_EQ(kGrid.GetColumns(), 4);
    kGrid.AddScrollBar(Bar(110));
    // Ten cells at four per line make 3 lines of 36 + 4 pixels, 120 in total. The height of 80
    // shows 2 of them.
    Fill(10, 40, 36);
    cScrollBar* pBar = kGrid.GetScrollBar();
    EXPECT_EQ(pBar->GetRenderCount(), 2);
    EXPECT_FLOAT_EQ(kGrid.GetTotalHeight(), 120.0f);
    EXPECT_EQ(pBar->GetRangeMax(), 3);
    EXPECT_EQ(pBar->GetLocalPos(), (CsPoint{185, -7}));

    kGrid.Render();
    EXPECT_EQ(kGrid.GetItemFormIndex(7)->GetDrawnPos(), (CsPoint{kX + 132, kY + 40}));
    EXPECT_EQ(kGrid.GetItemFormIndex(8)->GetDrawnPos(), (CsPoint{})) << "a third line is not drawn";
    // Scrolling by one line skips four cells, so cell 4 takes the place of cell 0 and cell 9
    // appears in the second visible line.
    pBar->SetCurPosIndex(1);
    kGrid.Render();
    EXPECT_EQ(kGrid.GetItemFormIndex(4)->GetDrawnPos(), (CsPoint{kX, kY}));
    EXPECT_EQ(kGrid.GetItemFormIndex(9)->GetDrawnPos(), (CsPoint{kX + 44, kY + 40}));
}

TEST_F(cGridListBoxTest, DirectionsAndAnchors)
{
    // A 200 x 200 grid, cells 40 x 30, gap 5, margin (3, 4), two cells per line.
    struct Case
    {
        int nDirection, nAnchor;
        CsPoint akCell[4];
    };
    // The grid covers x 100 to 300 and y 50 to 250. From the left edge the first cell starts at
    // 100 + 3 = 103, from the right edge at 300 - 3 - 40 = 257, from the bottom at 250 - 4 - 30 =
    // 216. Steps are 45 across and 35 down; in directions 5 and 6 the cells run vertically first.
    const Case kCases[] = {
        {0, 2, {{103, 54}, {148, 54}, {103, 89}, {148, 89}}},
        {3, 1, {{257, 216}, {212, 216}, {257, 181}, {212, 181}}},
        {5, 0, {{257, 54}, {257, 89}, {212, 54}, {212, 89}}},
        {6, 3, {{103, 216}, {103, 181}, {148, 216}, {148, 181}}},
    };
    for (const Case& c : kCases) {
        cGridListBox& kGrid = Make(200, 200, 5, 40, 30, c.nDirection, c.nAnchor, 2);
        kGrid.SetMargin(3, 4);
        Fill(4, 40, 30);
        kGrid.Render();
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(kGrid.GetItemFormIndex(i)->GetDrawnPos(), c.akCell[i]) << c.nDirection << " cell " << i;
            // A point one pixel inside the drawn cell must lead back to that cell. This ties the
            // hit test to the drawing, so a change to one layout calculation needs the same change
            // in the other.
            const CsPoint kIn = kGrid.ScreenToLocal(c.akCell[i].x + 1, c.akCell[i].y + 1);
            EXPECT_EQ(kGrid.HitTest(kIn), Cell(i)) << c.nDirection << " cell " << i;
        }
    }
    // Direction 0: the margins belong to the first cell and line, the gaps to nobody.
    cGridListBox& kGrid = Make(200, 200, 5, 40, 30, 0, 2, 2);
    kGrid.SetMargin(3, 4);
    Fill(4, 40, 30);
    // Cell 0 starts at (3, 4), yet the corner still belongs to it. Across, it ends at 42 and cell
    // 1 begins at 48, so 45 hits nothing. Downwards, the first line ends at 33 and the second
    // begins at 39, so 36 hits nothing either.
    EXPECT_EQ(kGrid.HitTest({0, 0}), Cell(0));
    EXPECT_EQ(kGrid.HitTest({45, 10}), nullptr) << "the gap between cells 0 and 1";
    EXPECT_EQ(kGrid.HitTest({1, 40}), Cell(2)) << "the margin before line 2";
    EXPECT_EQ(kGrid.HitTest({60, 36}), nullptr) << "the gap between lines";
}

TEST_F(cGridListBoxTest, DisabledCellsKeepTheirPlaceAndSortToTheEnd)
{
    cGridListBox& kGrid = Make(200, 200, 5, 40, 10, 0, 2, 4);
    for (int i = 0; i < 4; ++i) {
        auto* pCell = new cGridListBoxItem(i, 40, 10);
        auto* pButton = new cButton;
        pButton->InitType(nullptr, 0, 0, 20, 10, 0, nullptr, false);
        auto* pLine = new cString;
        // Button data starts at 100, so it can't equal a cell index by chance. After sorting it
        // must have been rewritten to the cell's new index.
        pLine->AddButton(pButton, 100 + i, 0, 0, 20, 10);
        pCell->SetItem(pLine);
        kGrid.AddItem(pCell);
    }
    cGridListBoxItem* pOff = kGrid.GetItemFormIndex(1);
    pOff->m_bEnable = false;
    EXPECT_EQ(kGrid.GetEnableCount(), 3);
    kGrid.Render();
    EXPECT_EQ(pOff->GetDrawnPos(), (CsPoint{})) << "not drawn";
    // Cell 2 stays at 2 x 45 = 90: a disabled cell leaves a hole until SortEnableItem moves it to
    // the end.
    EXPECT_EQ(kGrid.GetItemFormIndex(2)->GetDrawnPos(), (CsPoint{kX + 90, kY})) << "its place kept";

    kGrid.SortEnableItem();
    EXPECT_EQ(kGrid.GetItemFormIndex(3), pOff);
    for (int i = 0; i < 4; ++i) {
        cGridListBoxItem* pCell = kGrid.GetItemFormIndex(i);
        EXPECT_EQ(pCell->m_nID, i);
        EXPECT_EQ(static_cast<cString::sBUTTON*>(pCell->GetItem()->GetElement(0))->m_nData, i);
    }
    // Enables by position: the first two cells stay enabled and those from index 2 on are
    // disabled.
    kGrid.SetEnableCount(2);
    EXPECT_EQ(kGrid.GetEnableCount(), 2);
    EXPECT_FALSE(kGrid.GetItemFormIndex(2)->IsEnable());
}

TEST_F(cGridListBoxTest, ClicksOnCellsAndOnButtons)
{
    WriteTga("System\\Btn_Nor1.tga", 76, 130);
    cGridListBox& kGrid = Make(200, 200, 5, 40, 30, 0, 2, 4);
    for (int i = 0; i < 2; ++i) {
        auto* pCell = new cGridListBoxItem(i, 40, 30);
        auto* pButton = new cButton;
        pButton->InitType(nullptr, 0, 0, 20, 10, 0, nullptr, false);
        auto* pLine = new cString;
        pLine->AddButton(pButton, i, 0, 0, 20, 10);
        pCell->SetItem(pLine);
        kGrid.AddItem(pCell);
    }
    kGrid.Render();  // places the buttons
    void* pButton0 = kGrid.GetItemFormIndex(0)->GetItem()->GetElement(0);

    // The point (5, 5) lies on the 20 x 10 button. The cell still reports press and release, but
    // the click itself goes to the button as event 10, and the cell isn't selected.
    Click(kX + 5, kY + 5);
    EXPECT_EQ(m_kEvents.kEvents, (Events{{7, Cell(0)}, {8, Cell(0)}, {10, pButton0}}));
    EXPECT_EQ(kGrid.GetSelectedItem(), nullptr);

    m_kEvents.kEvents.clear();
    // The point (30, 20) is in the cell but beside the button, so the click selects. The first one
    // ends with event 3; the second, on the cell already selected, ends with 4.
    Click(kX + 30, kY + 20);
    Click(kX + 30, kY + 20);
    EXPECT_EQ(m_kEvents.kEvents, (Events{{7, Cell(0)}, {8, Cell(0)}, {5, Cell(0)}, {3, Cell(0)},
                                         {7, Cell(0)}, {8, Cell(0)}, {5, Cell(0)}, {4, Cell(0)}}));

    m_kEvents.kEvents.clear();
    // Turning selection off also drops the current one. A click then still raises event 5, but
    // neither 3 nor 4 follows.
    kGrid.SetUseSelect(false);
    EXPECT_EQ(kGrid.GetSelectedItem(), nullptr);
    Click(kX + 75, kY + 20);
    EXPECT_EQ(m_kEvents.kEvents, (Events{{7, Cell(1)}, {8, Cell(1)}, {5, Cell(1)}}));

    m_kEvents.kEvents.clear();
    // Press and release each name the cell under the mouse at that moment. As the cells differ, no
    // click event follows.
    Frame(kX + 30, kY + 20, CCursor::PRIMARY_DOWN);
    Frame(kX + 75, kY + 20, CCursor::PRIMARY_UP);
    EXPECT_EQ(m_kEvents.kEvents, (Events{{7, Cell(0)}, {8, Cell(1)}})) << "released on another cell";
}

TEST_F(cGridListBoxTest, AwayEveryPassAndKeyboardMoves)
{
    cGridListBox& kGrid = Make(200, 200, 5, 40, 30, 0, 2, 4);
    Fill(3, 40, 30);
    EXPECT_EQ(Frame(10, 10, CCursor::NONE), 0);
    EXPECT_EQ(Frame(10, 10, CCursor::NONE), 0);
    // Event 12 comes with each update while the mouse is outside, not just once on leaving.
    EXPECT_EQ(m_kEvents.kEvents, (Events{{12, nullptr}, {12, nullptr}}));

    m_kEvents.kEvents.clear();
    EXPECT_EQ(kGrid.SelectPrev(), 2) << "nothing selected: the last cell";
    EXPECT_EQ(kGrid.SelectNext(), 2) << "already the last";
    EXPECT_EQ(kGrid.SelectPrev(), 1);
    // The SelectNext at the last cell moved nothing and therefore left no events.
    EXPECT_EQ(m_kEvents.kEvents, (Events{{5, Cell(2)}, {3, Cell(2)}, {5, Cell(1)}, {3, Cell(1)}}));
    m_kEvents.kEvents.clear();
    // Selecting the cell already selected raises 5 and 4, as a second click does. Index 5 is
    // beyond the three cells and raises nothing.
    kGrid.SetSelectIndex(1, true);
    kGrid.SetSelectIndex(5, true);
    EXPECT_EQ(m_kEvents.kEvents, (Events{{5, Cell(1)}, {4, Cell(1)}}));
    EXPECT_EQ(kGrid.SetCurRow(0), 1) << "one line without a scroll bar";
}

} // namespace
} // namespace test

namespace test {
namespace {

TEST_F(cGridListBoxTest, HoverEveryFrameAndWhileHeldWhenAsked)
{
    cGridListBox& kGrid = Make(200, 200, 5, 40, 30, 0, 2, 4);
    Fill(2, 40, 30);
    kGrid.GetItemFormIndex(1)->m_bEnable = false;
    EXPECT_EQ(Frame(kX + 5, kY + 5, CCursor::NONE), 1);
    EXPECT_EQ(kGrid.GetMouseOverItem(), Cell(0));
    EXPECT_EQ(Frame(kX + 50, kY + 5, CCursor::NONE), 0) << "a disabled cell";
    EXPECT_EQ(kGrid.GetMouseOverItem(), nullptr);
    EXPECT_EQ(Frame(kX + 150, kY + 150, CCursor::NONE), 0) << "no cell";
    EXPECT_EQ(Frame(kX + 5, kY + 5, CCursor::PRIMARY_HELD), 1);
    // Event 9 names the cell under the mouse even if it is disabled, and null between cells, while
    // GetMouseOverItem reports only enabled ones. The frame with the button held added no event;
    // SetUseMouseOver(true) below changes that.
    EXPECT_EQ(m_kEvents.kEvents, (Events{{9, Cell(0)}, {9, Cell(1)}, {9, nullptr}}));
    m_kEvents.kEvents.clear();
    kGrid.SetUseMouseOver(true);
    Frame(kX + 5, kY + 5, CCursor::PRIMARY_HELD);
    EXPECT_EQ(m_kEvents.kEvents, (Events{{9, Cell(0)}}));
    EXPECT_EQ(Frame(kX + 50, kY + 5, CCursor::PRIMARY_DOWN), 0) << "a disabled cell is not pressed";
    EXPECT_EQ(kGrid.GetPressedItem(), nullptr);
}

} // namespace
} // namespace test
