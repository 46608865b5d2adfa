/*
 * Exercises a list of rich-text lines: stacking, alignment, scrolling, clicks, the blinking
 * cursor, and adding and removing lines. The tests fill the list with lines that hold one sprite
 * of known size, so an expected position is a plain sum of heights and gaps. Drawing is what
 * stores positions in the elements, so a test renders first and then reads the points back. The
 * sprite and the scroll bar belong to the fixture and are shared by pointer, while the frame time
 * is a global that the fixture holds at zero until a test moves it.
 */
#include "RichTextTestSupport.h"

#include "client/shell/ShellGlobals.h"
#include "client/ui/cButton.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cSprite.h"
#include "client/ui/cStringList.h"

#include <climits>

namespace test {
namespace {

class cStringListTest : public RichTextTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the list, sprite and bar live
        // entirely inside its lifetime.
        RichTextTest::SetUp();
        m_fSavedElapsed = g_fDeltaTime;
        m_kHost.pSecondFont = s_pFirstFont;
        // With no time passing, the cursor's blink phase stands still, and a test that needs it to
        // move sets its own step.
        g_fDeltaTime = 0.0f;
        m_kSprite.InitColor(nullptr, 0, 0, 10, 10, 1.0f, 1.0f, 1.0f, 1.0f, false);
    }
    void TearDown() override
    {
        // The lines hold pointers to m_kSprite, so they go before the sprite does. Passing true
        // also drops the cursor text, which Delete(false) keeps.
        m_kList.Delete(true);
        m_kSprite.Delete();
        m_kBar.Delete();
        g_fDeltaTime = m_fSavedElapsed;
        RichTextTest::TearDown();
    }
    // Lines of one sized sprite each, 50 wide and of the given heights.
    void Fill(std::initializer_list<int> kHeights)
    {
        for (int h : kHeights) {
            auto* pLine = new cString;
            // Each line points at the same sprite; the explicit 50 x h replaces the sprite's own
            // 10 x 10, which is how the lines get different heights.
            pLine->AddSprite(&m_kSprite, 0, 0, 50, h);
            m_kList.AddTail(pLine);
        }
    }
    int DrawnY(int n) const
    {
        // Reads the point stored by the last draw. The cast requires element 0 of line n to be a
        // sprite, which holds for lines made by Fill.
        return static_cast<cString::sSPRITE*>(m_kList.GetString(n)->GetElement(0))->GetPos().y;
    }
    // A bar at (0, 0) over three rows, render count 1, with a tall wheel area, at position nPos.
    void MakeBar(int nPos)
    {
        m_kBar.Init(0, nullptr, 0, 0, 15, 130, 15, 15, 0, 0, 100, 2000, 1, false);
        m_kBar.SetRange(0, 3);
        m_kBar.SetCurPosIndex(nPos);
        m_kList.SetScrollBar(&m_kBar);
    }

    cStringList m_kList;
    cSprite m_kSprite;
    cScrollBar m_kBar;

private:
    float m_fSavedElapsed = 0.0f;
};

TEST_F(cStringListTest, LinesStackWithTheGap)
{
    Fill({15, 20, 15});
    for (int i = 0; i < 3; ++i)
        DrawnY(i);  // built
    // The gap of 3 follows every line, the last one included: 100 + (15 + 3) + (20 + 3) + (15 + 3)
    // = 159. The same rule makes the height from CalMaxSize 50 + 9 = 59.
    EXPECT_EQ(m_kList.Render(5, 100, 3, 0), 159);
    EXPECT_EQ(DrawnY(0), 100);
    EXPECT_EQ(DrawnY(1), 118);
    EXPECT_EQ(DrawnY(2), 141);
    EXPECT_EQ(m_kList.CalMaxSize(3), (CsPoint{50, 59}));
    EXPECT_EQ(m_kList.GetStringPosY(100, 2, 3), 141);
    // Index 3 is one past the last line, and INT_MAX is the answer for a line that has no
    // position.
    EXPECT_EQ(m_kList.GetStringPosY(100, 3, 3), INT_MAX);

    m_kList.Render(200, 0, 0, 1);
    EXPECT_EQ(static_cast<cString::sSPRITE*>(m_kList.GetString(0)->GetElement(0))->GetPos().x, 175) << "centred";
    m_kList.Render(200, 0, 0, 2);
    EXPECT_EQ(static_cast<cString::sSPRITE*>(m_kList.GetString(0)->GetElement(0))->GetPos().x, 150) << "right";
    m_kList.SetLineGap(1);
    // Called without a gap argument, Render falls back on the gap of 1: 16 + 21 + 16 = 53.
    EXPECT_EQ(m_kList.Render(0, 0), 53) << "the list's own gap";
}

TEST_F(cStringListTest, ScrollBarChoosesTheVisibleLines)
{
    Fill({15, 20, 15});
    MakeBar(1);
    ASSERT_EQ(m_kBar.GetCurPos(), 1);
    ASSERT_EQ(m_kBar.GetRenderCount(), 1);
    EXPECT_EQ(m_kList.Render(0, 100, 3, 0), 123) << "only line 1 is drawn";
    EXPECT_EQ(DrawnY(1), 100);
    EXPECT_EQ(m_kList.GetStringPosY(100, 0, 3), INT_MAX) << "scrolled away";
    EXPECT_EQ(m_kList.GetStringPosY(100, 1, 3), 100);
    EXPECT_EQ(m_kList.GetStringPosY(100, 2, 3), INT_MAX) << "beyond the render count";

    m_kBar.SetCurPosIndex(m_kBar.GetMaxPos());
    // A maximum of 0 would make both ends of the bar the same position, and the reversed order
    // could not be told from the normal one.
    ASSERT_GT(m_kBar.GetMaxPos(), 0);
    m_kList.RenderReverse(0, 300, 3, 0);
    EXPECT_EQ(DrawnY(0), 300) << "the bar's maximum shows the first line";
}

TEST_F(cStringListTest, ScrollBarBottomEndsTheWalk)
{
    Fill({15, 20, 15});
    m_kBar.Init(0, nullptr, 0, 0, 15, 130, 15, 15, 0, 0, 100, 30, 3, false);
    m_kBar.SetRange(0, 3);
    m_kList.SetScrollBar(&m_kBar);
    EXPECT_EQ(m_kList.Render(0, 0, 3, 0), 18) << "the second line would pass the wheel area's bottom";
}

TEST_F(cStringListTest, OnlyTaggedLinesAreClicked)
{
    Fill({15, 20, 15});
    m_kList.GetString(1)->m_anTag[0] = 7;
    m_kList.GetString(1)->m_anTag[1] = 8;
    cString* pLine = nullptr;
    int nValue = 0;
    int nSub = 0;

    Mouse(20, 105, CCursor::PRIMARY_DOWN);  // over line 0, which has no tag
    // The point is passed by reference and moved along the lines by the call, so it has to be set
    // again before the next one.
    CsPoint kPos{0, 100};
    EXPECT_EQ(m_kList.CheckClickLine(&pLine, &nValue, &nSub, kPos, 3, 50, 15), CCursor::OUTSIDE);
    EXPECT_EQ(pLine, nullptr);
    // Both values started at 0, so INT_MAX shows that the call overwrites them even when no line
    // answers.
    EXPECT_EQ(nValue, INT_MAX);
    EXPECT_EQ(nSub, INT_MAX);

    Mouse(20, 120, CCursor::PRIMARY_DOWN);  // over line 1
    kPos = {0, 100};
    EXPECT_EQ(m_kList.CheckClickLine(&pLine, &nValue, &nSub, kPos, 3, 50, 20), CCursor::PRIMARY_DOWN);
    EXPECT_EQ(pLine, m_kList.GetString(1));
    EXPECT_EQ(nValue, 7);
    EXPECT_EQ(nSub, 8);
    EXPECT_EQ(kPos.y, 118) << "left at the answering line";
}

TEST_F(cStringListTest, CursorBlinksAndRestartsAfterDelete)
{
    Fill({15});
    m_kList.SetCursorText(1.0f, 1.0f, 1.0f);
    ASSERT_NE(m_kList.GetCursorText(), nullptr);
    ASSERT_GT(m_kList.GetCursorText()->GetWidth(), 2);
    struct Step {
        float fElapsed;
        bool bDrawn;
    };
    // The phase runs 0.2, 0.4, 0.6, 0.9 and then past 1.0. The cursor shows in the first part of
    // the cycle and is hidden at 0.6 and 0.9. A shown cursor makes two draws, the line's sprite
    // and the cursor text.
    const Step akSteps[] = {{0.2f, true}, {0.2f, true}, {0.2f, false}, {0.3f, false}, {0.2f, true}};
    for (const Step& s : akSteps) {
        g_fDeltaTime = s.fElapsed;
        m_spRenderer->m_kDrawn.clear();
        m_kList.Render(10, 100, 0, 0);
        EXPECT_EQ(m_spRenderer->m_kDrawn.size(), s.bDrawn ? 2u : 1u) << m_kList.GetBlinkPhase();
    }
    EXPECT_EQ(m_kList.GetCursorText()->GetClientPos().x, 0);
    g_fDeltaTime = 0.6f;
    m_kList.Render(10, 100, 0, 0);
    // Ending at exactly 0.6 means the step past 1.0 left the phase at 0 instead of carrying the
    // extra 0.1 into the next cycle.
    EXPECT_FLOAT_EQ(m_kList.GetBlinkPhase(), 0.6f);
    m_kList.Delete(false);
    EXPECT_FLOAT_EQ(m_kList.GetBlinkPhase(), 0.0f);
    EXPECT_NE(m_kList.GetCursorText(), nullptr) << "kept without the argument";
    Fill({15});
    g_fDeltaTime = 0.1f;
    m_spRenderer->m_kDrawn.clear();
    m_kList.Render(10, 100, 0, 0);
    EXPECT_EQ(m_spRenderer->m_kDrawn.size(), 2u) << "shown again from the start of the blink";
}

TEST_F(cStringListTest, RenderStackUsesEachLinesTextAlignmentWithoutABar)
{
    cText::sTEXTINFO kCentred = Info(L"centre");
    kCentred.uAlign = cText::ALIGN_CENTER;
    auto* pText = new cString;
    cString::sTEXT* pElement = pText->AddText(&kCentred);
    m_kList.AddTail(pText);
    Fill({15});
    EXPECT_EQ(m_kList.RenderStack(200, 100, 2), 100);
    EXPECT_EQ(DrawnY(1), 100) << "every line at the same point";
    EXPECT_EQ(static_cast<cString::sSPRITE*>(m_kList.GetString(1)->GetElement(0))->GetPos().x, 200)
        << "a line without a text is left aligned";
    const int w = pElement->m_nWidth;
    // The line is centred on 200 by its own alignment; the text then centres itself on that point too.
    EXPECT_EQ(QuadCorner(pElement).x, 200 - static_cast<int>(w * 0.5 + 0.0001) + static_cast<int>(w * -0.5f));

    MakeBar(0);
    m_kBar.SetRenderCount(2);
    m_kList.RenderStack(200, 100, 2);
    EXPECT_EQ(static_cast<cString::sSPRITE*>(m_kList.GetString(1)->GetElement(0))->GetPos().x, 150)
        << "with a bar the argument aligns every line";
}

TEST_F(cStringListTest, ElementClicksReportTheLineTags)
{
    WriteTga("System\\Btn_Nor1.tga", 76, 130);
    Fill({15});
    auto* pLine = new cString;
    auto* pButton = new cButton;
    pButton->InitType(nullptr, 0, 0, 0, 0, 0, nullptr, false);
    cString::sELEMENT* pElement = pLine->AddButton(pButton, 0, 0, 0, 76, 26);
    pLine->m_anTag[0] = 3;
    pLine->m_anTag[1] = 4;
    m_kList.AddTail(pLine);

    // Plays one frame of mouse input at a fixed point. A click needs a press in one frame and a
    // release in a later one, so EndFrame has to close each of them.
    auto Frame = [&](int nState, cString::sELEMENT** ppOut, int* pnValue, int* pnSub) {
        Mouse(20, 30, nState);
        CsPoint kPos{0, 0};
        cString::sELEMENT* pResult = m_kList.Update_ForMouseElement(pnValue, pnSub, kPos, 5, ppOut);
        m_pCursor->EndFrame();
        return pResult;
    };
    cString::sELEMENT* pOut = nullptr;
    int nValue = 0;
    int nSub = 0;
    EXPECT_EQ(Frame(CCursor::NONE, &pOut, &nValue, &nSub), nullptr);
    EXPECT_EQ(pOut, pElement) << "the hover is reported through the out element";
    pOut = nullptr;
    EXPECT_EQ(Frame(CCursor::PRIMARY_DOWN, &pOut, &nValue, &nSub), nullptr);
    EXPECT_EQ(pOut, pElement) << "and the press";
    EXPECT_EQ(nValue, INT_MAX);
    // 15 for the first line plus the gap of 5 gives 20, so the mouse at y 30 is over the 26 high
    // button.
    EXPECT_EQ(pButton->GetClient(), (CsPoint{0, 20})) << "the second line starts below the first and the gap";
    EXPECT_EQ(Frame(CCursor::PRIMARY_UP, &pOut, &nValue, &nSub), pElement);
    EXPECT_EQ(nValue, 3);
    EXPECT_EQ(nSub, 4);
}

TEST_F(cStringListTest, BuildingAndRemoving)
{
    Fill({1, 2, 3});
    auto* pInserted = new cString;
    m_kList.InsertString(pInserted, 0);
    EXPECT_EQ(m_kList.GetString(1), pInserted);
    auto* pRefused = new cString;
    m_kList.InsertString(pRefused, 4);
    EXPECT_EQ(m_kList.GetSize(), 4);
    // An index past the last line is refused and the list does not take the line over, so the
    // caller still has to delete it.
    delete pRefused;
    m_kList.RemoveAt(1);
    // An index out of range removes nothing. The heights go from 1, 2, 3 to 2, 3 after RemoveHead,
    // then to 2 alone after RemoveTail.
    m_kList.RemoveAt(9);
    m_kList.RemoveHead();
    EXPECT_EQ(m_kList.GetString(0)->GetMaxSize().y, 2);
    m_kList.RemoveTail();
    EXPECT_EQ(m_kList.GetSize(), 1);
    m_kList.SetWidthAll(77);
    EXPECT_EQ(m_kList.CalMaxSize(0).x, 77);
    m_kList.AddEmptyString(12);
    EXPECT_EQ(m_kList.GetLastString()->GetMaxSize().y, s_pFirstFont->GetLineHeight(12));
    const cText::sTEXTINFO kInfo = Info(L"find me");
    m_kList.GetLastString()->AddText(&kInfo);
    EXPECT_EQ(m_kList.FindText(L"find me"), 1);
    EXPECT_EQ(m_kList.FindText(L"nope"), INT_MAX);
    EXPECT_EQ(m_kList.GetString(2), nullptr);
    m_kList.Delete(false);
    // This also covers the lines removed one by one above: an element they had not given back
    // would leave the free count below the capacity.
    EXPECT_EQ(g_pTextElementPool->GetFreeCount(), g_pTextElementPool->GetCapacity());
    EXPECT_EQ(g_pSpriteElementPool->GetFreeCount(), g_pSpriteElementPool->GetCapacity());
}

} // namespace
} // namespace test
