// The rich text's money element: its display comes from the rich-text seam (the windows' money widget in
// the game; a plain control of the test's size here).
#include "RichTextTestSupport.h"

#include "support/client/FakeRichTextHost.h"

#include <memory>

namespace test {
namespace {

// A display control that reports its drawing point and its destruction.
class FakeMoneyDisplay : public cWindow {
public:
    // Counts itself in here and out in the destructor, so the counter behind pnAlive has to
    // outlive the display.
    FakeMoneyDisplay(int nWidth, int nHeight, int* pnAlive) : m_pnAlive(pnAlive)
    {
        SetSize(nWidth, nHeight);
        ++*m_pnAlive;
    }
    ~FakeMoneyDisplay() override { --*m_pnAlive; }
    void Render() override { m_ptDrawn = GetClient(); }

    // Starts at a point that the tests never draw at, so a display that was not rendered can be
    // recognised.
    CsPoint m_ptDrawn{-1, -1};

private:
    int* m_pnAlive;
};

class cStringMoneyTest : public RichTextTest {
protected:
    void SetUp() override
    {
        RichTextTest::SetUp();
        // Constructing the host installs it as the answer to money requests and destroying it
        // brings the base back, so its lifetime is the span in which displays can be made.
        m_pHooks = std::make_unique<FakeRichTextHost>();
        // The widget's answer for the amount form; the currency form grows 46 a part set.
        m_pHooks->kMakeMoneyDisplay = [this](UI::sMONEY_DISPLAY& kDisplay) -> cWindow* {
            if (kDisplay.bCurrency) {
                int nWidth = 0;
                // The walk ends with the shorter list. A part counts when either its amount or its
                // item is set, and the stored widths are running totals: amounts {10, 0, 3, 0}
                // with items {1, 0, 1, 0} give 46 and 92.
                for (size_t i = 0; i < kDisplay.kParts.size() && i < kDisplay.kItems.size(); ++i) {
                    if (kDisplay.kParts[i] != 0 || kDisplay.kItems[i] != 0) {
                        nWidth += 46;
                        kDisplay.kPartWidths.push_back(nWidth);
                    }
                }
                kDisplay.nWidth = nWidth;
            } else {
                kDisplay.nWidth = 144;
            }
            kDisplay.nHeight = 20;
            // The element that receives the display deletes it, so m_pLast is a plain observer and
            // is valid while that element lives.
            m_pLast = new FakeMoneyDisplay(kDisplay.nWidth, kDisplay.nHeight, &m_nAlive);
            return m_pLast;
        };
    }
    void TearDown() override
    {
        m_pHooks.reset();
        RichTextTest::TearDown();
    }

    std::unique_ptr<FakeRichTextHost> m_pHooks;
    FakeMoneyDisplay* m_pLast = nullptr;
    int m_nAlive = 0;
};

TEST_F(cStringMoneyTest, TheAmountFormAppendsADisplayOfItsSize)
{
    cString kLine;
    cString::sMONEYIF* pMoney = kLine.AddMoneyIF(0, 1005020, 0.5f, 0.6f, 0.7f, 2, 9, 6, 3, 1, nullptr);
    ASSERT_NE(pMoney, nullptr);
    EXPECT_EQ(pMoney->GetType(), cString::MONEYIF);
    EXPECT_EQ(pMoney->m_nWidth, 144);
    EXPECT_EQ(pMoney->m_nHeight, 20);
    // The horizontal offset of 6 widens the line to 150, but the vertical offset of 3 does not add
    // to its height.
    EXPECT_EQ(kLine.GetMaxSize(), (CsPoint{144 + 6, 20}));
    ASSERT_EQ(m_pHooks->kMoneyRequests.size(), 1u);
    const UI::sMONEY_DISPLAY& kAsked = m_pHooks->kMoneyRequests[0];
    EXPECT_EQ(kAsked.nKind, 0);
    EXPECT_EQ(kAsked.nAmount, 1005020);
    EXPECT_FLOAT_EQ(kAsked.afColor[2], 0.7f);
    EXPECT_EQ(kAsked.nAlign, 2);
    EXPECT_EQ(kAsked.nPointSize, 9);
    EXPECT_EQ(kAsked.bBox, 1);
    EXPECT_FALSE(kAsked.bCurrency);

    kLine.Render(100, 50);
    EXPECT_EQ(m_pLast->m_ptDrawn, (CsPoint{106, 53})) << "drawn at the element's point plus its offsets";
    // The right and bottom edges are the drawn point plus the display's size: 106 + 144 = 250 and
    // 53 + 20 = 73.
    EXPECT_EQ(pMoney->GetRect(), (CsRect{106, 53, 250, 73}));
}

TEST_F(cStringMoneyTest, ClearingTheLineDeletesTheDisplay)
{
    cString kLine;
    ASSERT_NE(kLine.AddMoneyIF(0, 5, 1.0f, 1.0f, 1.0f, 0, 9, 0, 0, 0, nullptr), nullptr);
    ASSERT_NE(kLine.AddMoneyIF(1, 7, 1.0f, 1.0f, 1.0f, 0, 9, 0, 0, 0, nullptr), nullptr);
    EXPECT_EQ(m_nAlive, 2);
    kLine.Delete();
    EXPECT_EQ(m_nAlive, 0) << "money elements are not pooled: each goes with its display";
    EXPECT_EQ(kLine.GetElementCount(), 0);
}

TEST_F(cStringMoneyTest, TheCurrencyFormSetsThePartsThatAreNotZero)
{
    cString kLine;
    cString::sMONEYIF* pMoney = kLine.AddMoneyIF(40, {10, 0, 3, 0}, {1, 0, 1, 0});
    ASSERT_NE(pMoney, nullptr);
    ASSERT_EQ(m_pHooks->kMoneyRequests.size(), 1u);
    const UI::sMONEY_DISPLAY& kAsked = m_pHooks->kMoneyRequests[0];
    EXPECT_TRUE(kAsked.bCurrency);
    EXPECT_EQ(kAsked.nKind, 40) << "the exchange key";
    // The widths are filled in by the hook, so finding them here shows that the recorded request
    // includes the answer.
    EXPECT_EQ(kAsked.kPartWidths, (std::vector<int>{46, 92})) << "parts 1 and 3";
    EXPECT_EQ(pMoney->m_nOffsetX, 115);
    EXPECT_EQ(pMoney->m_nOffsetY, 35);
    EXPECT_EQ(pMoney->m_nWidth, 92) << "the display's final size";
    // The line grows once for each part, by that part's running width plus the offset of 115: 161
    // + 207 = 368. As in the amount form, the vertical offset of 35 is left out of the height.
    EXPECT_EQ(kLine.GetMaxSize(), (CsPoint{(46 + 115) + (92 + 115), 20}));
}

TEST_F(cStringMoneyTest, TheCurrencyFormNeedsBothLists)
{
    cString kLine;
    EXPECT_EQ(kLine.AddMoneyIF(40, {}, {1}), nullptr);
    EXPECT_EQ(kLine.AddMoneyIF(40, {1}, {}), nullptr);
    // An empty list is turned down before the host is asked, so no display is created that would
    // need deleting.
    EXPECT_TRUE(m_pHooks->kMoneyRequests.empty());
    EXPECT_EQ(kLine.GetElementCount(), 0);
}

TEST_F(cStringMoneyTest, WithoutAMoneyDisplayNothingIsAppended)
{
    // From here neither form gets a display. The first call has an offset of 4, which must not
    // widen the line when nothing is appended. The second reset in TearDown then finds an empty
    // pointer and does nothing.
    m_pHooks.reset();  // the seam's base
    cString kLine;
    EXPECT_EQ(kLine.AddMoneyIF(0, 5, 1.0f, 1.0f, 1.0f, 0, 9, 4, 0, 0, nullptr), nullptr);
    EXPECT_EQ(kLine.AddMoneyIF(40, {1}, {1}), nullptr);
    EXPECT_EQ(kLine.GetElementCount(), 0);
    EXPECT_EQ(kLine.GetMaxSize(), (CsPoint{0, 0}));
}

} // namespace
} // namespace test
