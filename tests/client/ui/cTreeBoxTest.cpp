/*
 * Drives a tree control with simulated mouse frames and direct calls, then checks which rows open,
 * get selected, answer a hit or are drawn. The fixture makes the tree at a fixed place and builds
 * nodes whose line is one sprite of known height, so a row's pixels follow from plain arithmetic.
 * A listener attached before any node exists stores events as pairs of number and argument, in
 * order of arrival. Clicks pass through the cursor as a press frame and a release frame, while hit
 * tests take points relative to the tree.
 */
#include "RichTextTestSupport.h"

#include "client/ui/cButton.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cSprite.h"
#include "client/ui/cTreeBox.h"

#include <memory>
#include <utility>
#include <vector>

namespace test {
namespace {

using Events = std::vector<std::pair<int, void*>>;

// The callback gets the sender and an argument but no event number, so a handler template is
// instantiated per number. Events other than 1, 2, 5, 7 and 8 leave no trace in kEvents.
class TreeEvents {
public:
    void Listen(UI::UIEventMng& kControl)
    {
        kControl.AddEvent(1, this, &TreeEvents::On<1>);
        kControl.AddEvent(2, this, &TreeEvents::On<2>);
        kControl.AddEvent(5, this, &TreeEvents::On<5>);
        kControl.AddEvent(7, this, &TreeEvents::On<7>);
        kControl.AddEvent(8, this, &TreeEvents::On<8>);
    }
    Events kEvents;

private:
    template <int N> void On(UI::UIEventMng*, void* p) { kEvents.emplace_back(N, p); }
};

// A tree at (100, 50), 200 x 110; rows of 22 (no gap): row k spans y 50 + 22k .. 72 + 22k.
constexpr int kX = 100;
constexpr int kY = 50;

class cTreeBoxTest : public RichTextTest {
protected:
    void SetUp() override
    {
        RichTextTest::SetUp();
        m_kSprite.InitColor(nullptr, 0, 0, 10, 10, 1.0f, 1.0f, 1.0f, 1.0f, false);
        m_pTree = std::make_unique<cTreeBox>();
        m_pTree->Init(nullptr, kX, kY, 200, 110, nullptr, false);
        m_kEvents.Listen(*m_pTree);
    }
    void TearDown() override
    {
        // Members are destroyed in reverse order of declaration, so without this reset m_kSprite
        // would go before the tree whose lines were given its address.
        m_pTree.reset();
        RichTextTest::TearDown();
    }
    // The sprite's height becomes the row's height. The caller hands the node to the tree or to a
    // parent node, or else deletes it.
    cTreeBoxItem* Node(int nHeight = 22, bool bNoSelect = false)
    {
        auto* pNode = new cTreeBoxItem(m_nNextID++, bNoSelect);
        auto* pLine = new cString;
        pLine->AddSprite(&m_kSprite, 0, 0, 50, nHeight);
        pNode->SetItem(pLine);
        return pNode;
    }
    // The root starts closed, so Root(3) adds one row until it is opened.
    cTreeBoxItem* Root(int nChildren)
    {
        cTreeBoxItem* pRoot = Node();
        for (int i = 0; i < nChildren; ++i)
            pRoot->AddChildItem(Node());
        m_pTree->AddItem(pRoot);
        return pRoot;
    }
    cScrollBar* Bar()
    {
        auto* pBar = new cScrollBar;
        pBar->Init(0, nullptr, 0, 0, 15, 110, 15, 15, 0, 0, 15, 110, 1, false);
        return pBar;
    }
    // The cursor state is set first because Update_ForMouse works from it. EndFrame then closes
    // the cursor's frame, so a press and a release need two calls. Coordinates are on the screen.
    int Frame(int x, int y, int nState)
    {
        Mouse(x, y, nState);
        const int n = m_pTree->Update_ForMouse(x, y);
        m_pCursor->EndFrame();
        return n;
    }
    // nRow counts visible rows, open children included. Row 2 gives y = 50 + 44 + 5 = 99, inside
    // its span of 94 to 116.
    void ClickRow(int nRow)
    {
        Frame(kX + 20, kY + 22 * nRow + 5, CCursor::PRIMARY_DOWN);
        Frame(kX + 20, kY + 22 * nRow + 5, CCursor::PRIMARY_UP);
    }

    std::unique_ptr<cTreeBox> m_pTree;
    TreeEvents m_kEvents;
    cSprite m_kSprite;
    int m_nNextID = 0;
};

TEST_F(cTreeBoxTest, ClickingARootOpensItAndTheRangeFollows)
{
    m_pTree->AddScrollBar(Bar());
    // No node exists yet, so the count comes from the tree's height and not from its content.
    EXPECT_EQ(m_pTree->GetScrollBar()->GetRenderCount(), 5) << "110 / 22";
    cTreeBoxItem* pRoot = Root(3);
    Root(0);
    Root(0);
    Root(0);
    Root(0);
    EXPECT_EQ(m_pTree->GetRowCount(), 5);
    EXPECT_EQ(m_pTree->GetScrollBar()->GetRangeMax(), 0) << "110 high, 5 rows of 22";
    ClickRow(0);
    EXPECT_EQ(m_kEvents.kEvents, (Events{{5, pRoot}})) << "no 2 for a node with children";
    EXPECT_TRUE(pRoot->IsOpen());
    // Five roots plus the three children now showing. Eight rows need 176 pixels and no longer fit
    // in 110, so the range leaves 0.
    EXPECT_EQ(m_pTree->GetRowCount(), 8);
    EXPECT_EQ(m_pTree->GetScrollBar()->GetRangeMax(), 8);
    EXPECT_EQ(m_pTree->GetSelectedItem(), nullptr);
    EXPECT_FALSE(m_pTree->AddItem(pRoot)) << "already a root";
}

TEST_F(cTreeBoxTest, SingleOpen)
{
    m_pTree->SetSingleOpen(true);
    cTreeBoxItem* pA = Root(1);
    cTreeBoxItem* pB = Root(1);
    pA->SetOpen(true);
    // Closing comes before toggling, so in this mode a click on an open root leaves it open
    // instead of closing it.
    m_pTree->Click(pA);
    EXPECT_TRUE(pA->IsOpen()) << "closed with the others, then toggled open";
    m_pTree->Click(pB);
    EXPECT_TRUE(pB->IsOpen());
    EXPECT_FALSE(pA->IsOpen());
    cTreeBoxItem* pLeaf = Root(0);
    pLeaf->SetOpen(true);
    EXPECT_FALSE(pLeaf->IsOpen()) << "a leaf never opens";
}

TEST_F(cTreeBoxTest, ALeafClickedTwice)
{
    cTreeBoxItem* pRoot = Root(2);
    pRoot->SetOpen(true);
    cTreeBoxItem* pLeaf = pRoot->GetChildren().back();  // row 2
    ClickRow(2);
    ClickRow(2);
    // The first click sends 5 and then 2, the second just 5: event 2 tells of a new selection, not
    // of a click.
    EXPECT_EQ(m_kEvents.kEvents, (Events{{5, pLeaf}, {2, pLeaf}, {5, pLeaf}}));
    EXPECT_EQ(m_pTree->GetSelectedItem(), pLeaf);
    EXPECT_TRUE(pLeaf->m_bSelected);
}

TEST_F(cTreeBoxTest, NoSelectNodesPassTheHitOn)
{
    m_pTree->AddItem(Node());
    cTreeBoxItem* pHeader = Node(22, true);
    m_pTree->AddItem(pHeader);
    cTreeBoxItem* pNext = Node();
    m_pTree->AddItem(pNext);
    // Relative to the tree, row 1 spans 22 to 44 and row 2 spans 44 to 66, so y 30 falls on the
    // header and y 70 below the last row.
    EXPECT_EQ(m_pTree->HitTest({5, 30}), pNext) << "row 1 cannot be chosen: row 2 answers";
    EXPECT_EQ(m_pTree->HitTest({5, 50}), pNext);
    EXPECT_EQ(m_pTree->HitTest({5, 70}), nullptr) << "below every row";
    pNext->m_bNoSelect = true;
    EXPECT_EQ(m_pTree->HitTest({5, 30}), nullptr) << "nothing after it can be chosen";
}

TEST_F(cTreeBoxTest, ARowThatDoesNotFitStopsTheDrawing)
{
    // Three rows end at 90 and the fourth would end at 120. The row of 5 would fit at 90 to 95,
    // yet drawing has already stopped.
    for (int i = 0; i < 4; ++i)
        m_pTree->AddItem(Node(30));
    cTreeBoxItem* pShort = Node(5);
    m_pTree->AddItem(pShort);
    std::list<cTreeBoxItem*> kAll;
    m_pTree->GetAllItem(kAll);
    m_pTree->Render();
    // Each node's line is one sprite element: it is placed only when drawn.
    std::vector<CsPoint> kDrawn;
    for (cTreeBoxItem* pNode : kAll)
        kDrawn.push_back(pNode->GetItem()->GetFirstPos());
    EXPECT_EQ(kDrawn[2], (CsPoint{kX, kY + 60}));
    EXPECT_EQ(kDrawn[3], (CsPoint{})) << "30 more would pass 110";
    EXPECT_EQ(kDrawn[4], (CsPoint{})) << "nor the short row after it";
}

TEST_F(cTreeBoxTest, AButtonInALineFiresBeforeTheClick)
{
    WriteTga("System\\Btn_Nor1.tga", 76, 130);
    auto* pButton = new cButton;
    pButton->InitType(nullptr, 0, 0, 20, 10, 0, nullptr, false);
    auto* pLine = new cString;
    pLine->AddButton(pButton, 0, 0, 0, 20, 10);
    pLine->AddSprite(&m_kSprite, 0, 0, 50, 22);
    auto* pNode = new cTreeBoxItem(1, false);
    pNode->SetItem(pLine);
    m_pTree->AddItem(pNode);
    // Elements are placed when drawn, so without this pass the button would not lie under the
    // cursor at (105, 55).
    m_pTree->Render();
    Frame(kX + 5, kY + 5, CCursor::PRIMARY_DOWN);
    Frame(kX + 5, kY + 5, CCursor::PRIMARY_UP);
    // Event 1 carries the line's element, not the button or the node.
    EXPECT_EQ(m_kEvents.kEvents, (Events{{1, pLine->GetElement(0)}, {5, pNode}, {2, pNode}}));
}

TEST_F(cTreeBoxTest, MouseOverAndLeave)
{
    cTreeBoxItem* pA = Root(0);
    cTreeBoxItem* pB = Root(0);
    Frame(kX + 5, kY + 5, CCursor::NONE);
    Frame(kX + 5, kY + 6, CCursor::NONE);
    Frame(kX + 5, kY + 27, CCursor::NONE);
    Frame(kX + 5, kY + 90, CCursor::NONE);  // empty space
    Frame(kX + 5, kY + 91, CCursor::NONE);
    Frame(kX - 5, kY + 5, CCursor::NONE);   // outside
    // Staying on a row repeats nothing: y 5 and y 6 give a single 7. The last three frames have no
    // row under the cursor and send 8 twice, with a null argument.
    EXPECT_EQ(m_kEvents.kEvents, (Events{{7, pA}, {7, pB}, {8, nullptr}, {8, nullptr}}));
    EXPECT_EQ(m_pTree->GetMouseOverItem(), nullptr);
}

TEST_F(cTreeBoxTest, QueriesAndSelectChild)
{
    cTreeBoxItem* pA = Root(2);
    cTreeBoxItem* pB = Root(1);
    pA->GetChildren().front()->AddChildItem(Node());
    std::list<cTreeBoxItem*> kAll;
    m_pTree->GetAllItem(kAll);
    // pA, its two children and one grandchild, then pB and its child.
    EXPECT_EQ(kAll.size(), 6u);
    EXPECT_EQ(kAll.front(), pA);
    std::list<cTreeBoxItem*> kChildren;
    pA->GetAllChild(kChildren);
    EXPECT_EQ(kChildren.size(), 3u) << "closed nodes too";
    EXPECT_EQ(m_pTree->GetRootIndex(pB), 1);
    EXPECT_EQ(m_pTree->GetRootIndex(kChildren.front()), -1);
    EXPECT_EQ(pA->GetText(), L"") << "no text element";
    m_pTree->RemoveAllItem();
    EXPECT_TRUE(m_pTree->GetRoots().empty());

    // Children whose lines hold a button show the mark through the button's over-look.
    WriteTga("System\\Btn_Nor1.tga", 76, 130);
    std::vector<cButton*> kButtons;
    for (int r = 0; r < 2; ++r) {
        cTreeBoxItem* pRoot = Root(0);
        for (int c = 0; c < 2; ++c) {
            auto* pButton = new cButton;
            pButton->InitType(nullptr, 0, 0, 20, 10, 0, nullptr, false);
            auto* pLine = new cString;
            pLine->AddButton(pButton, 0, 0, 0, 20, 10);
            auto* pChild = new cTreeBoxItem;
            pChild->SetItem(pLine);
            pRoot->AddChildItem(pChild);
            kButtons.push_back(pButton);
        }
    }
    // Buttons were stored root by root, so child c of root r is at 2r + c, and (1, 0) marks index
    // 2.
    m_pTree->SetSelectChild(1, 0);
    EXPECT_EQ((std::vector<bool>{kButtons[0]->IsOverLook(), kButtons[1]->IsOverLook(), kButtons[2]->IsOverLook(),
                                 kButtons[3]->IsOverLook()}),
              (std::vector<bool>{false, false, true, false}));
    // An index past the roots still clears the earlier mark.
    m_pTree->SetSelectChild(5, 0);  // outside: marks none
    for (const cButton* pButton : kButtons)
        EXPECT_FALSE(pButton->IsOverLook());
    EXPECT_EQ(m_pTree->GetSelectedItem(), nullptr);
    m_pTree->RemoveAllItem();
    EXPECT_TRUE(m_pTree->GetRoots().empty());

    auto* pNode = new cTreeBoxItem;
    const cText::sTEXTINFO kInfo = Info(L"Group");
    auto* pLine = new cString;
    pLine->AddText(&kInfo);
    pNode->SetItem(pLine);
    EXPECT_EQ(pNode->GetText(), L"Group");
    EXPECT_EQ(pNode->m_nID, -1);
    // This node was never given to a tree, so the test deletes it.
    delete pNode;
}

} // namespace
} // namespace test
