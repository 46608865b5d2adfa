/*
 * Exercises the combo box: opening and closing its list, choosing a line with the mouse, flipping
 * between two items without a list, the size of the frame and selection by data value. A click on
 * the head takes three frames, hover, press and release, and the release gives the answer. The
 * mouse pass answers with an item's data or a MOUSE_ code, whereas the selection event carries the
 * item's index.
 */
#include "RichTextTestSupport.h"

#include "client/ui/cComboBox.h"
#include "client/ui/cPopUp.h"

#include <memory>
#include <vector>

namespace test {
namespace {

// A combo box at (100, 50), 120 x 20, its items at 12 points.
constexpr int kX = 100;
constexpr int kY = 50;
constexpr int kWidth = 120;
constexpr int kHeight = 20;

class cComboBoxTest : public RichTextTest {
protected:
    void SetUp() override
    {
        // The base sets up the environment first, and the picture has to be on disk before Make()
        // builds the box.
        RichTextTest::SetUp();
        WriteTga("Control_G\\ComboBox\\Combo.tga", 128, 104);
        m_pCombo = std::make_unique<cComboBox>();
    }
    void TearDown() override
    {
        // The box goes before the base takes down the environment it was built in.
        m_pCombo.reset();
        RichTextTest::TearDown();
    }
    void Make(bool bToggle)
    {
        m_pCombo->Init(nullptr, 0, kX, kY, kWidth, kHeight, 12, 0, true, bToggle, false);
        m_pCombo->AddEvent(3, this, &cComboBoxTest::OnSelected);
    }
    // One frame of the cursor at (x, y) in the state; the box's answer.
    int Frame(int x, int y, int nState)
    {
        float fElapsed = 0.0f;
        m_pCombo->Update(&fElapsed);
        Mouse(x, y, nState);
        return m_pCombo->Update_ForMouse();
    }
    // Hover, press and release on the head; the answer of the release.
    int ClickHead()
    {
        Frame(kX + 5, kY + 5, CCursor::NONE);
        Frame(kX + 5, kY + 5, CCursor::PRIMARY_DOWN);
        return Frame(kX + 5, kY + 5, CCursor::PRIMARY_UP);
    }
    // The argument points to the item's index, which is copied while the event is being handled.
    void OnSelected(UI::UIEventMng*, void* pArgument) { m_kSelected.push_back(*static_cast<int*>(pArgument)); }

    std::unique_ptr<cComboBox> m_pCombo;
    std::vector<int> m_kSelected;
};

TEST_F(cComboBoxTest, TwoItemsWithTheToggleFlipWithoutOpening)
{
    Make(true);
    m_pCombo->AddItem(L"one", 10);
    m_pCombo->AddItem(L"two", 20);
    EXPECT_EQ(-1, m_pCombo->GetCurSelData()) << "nothing selected yet";
    // With no selection the first flip goes to index 0, and later ones swap: the answers are the
    // data 10, 20, 10 and the events the indexes 0, 1, 0.
    EXPECT_EQ(10, ClickHead());
    EXPECT_EQ(20, ClickHead());
    EXPECT_EQ(10, ClickHead());
    EXPECT_EQ((std::vector<int>{0, 1, 0}), m_kSelected);
    EXPECT_FALSE(m_pCombo->IsOpen());

    m_pCombo->AddItem(L"three", 30);
    EXPECT_EQ(cComboBox::MOUSE_TOGGLED, ClickHead()) << "the toggle needs exactly two items";
    EXPECT_TRUE(m_pCombo->IsOpen());
}

TEST_F(cComboBoxTest, AClickOnALineSelectsItAndClosesTheList)
{
    Make(false);
    m_pCombo->AddItem(L"one", 10);
    m_pCombo->AddItem(L"two", 20);
    ASSERT_EQ(cComboBox::MOUSE_TOGGLED, ClickHead());
    ASSERT_TRUE(m_pCombo->IsOpen());

    // The first line's hit box starts 9 pixels below the head.
    EXPECT_EQ(cComboBox::MOUSE_OVER, Frame(kX + 20, kY + kHeight + 12, CCursor::NONE));
    EXPECT_TRUE(m_pCombo->IsHover());
    EXPECT_EQ(kY + kHeight + 9, m_pCombo->GetHoverPoint().y);
    // The release alone selects; no press on the line is needed.
    EXPECT_EQ(10, Frame(kX + 20, kY + kHeight + 12, CCursor::PRIMARY_UP));
    EXPECT_FALSE(m_pCombo->IsOpen());
    EXPECT_EQ(0, m_pCombo->GetCurSel());
    EXPECT_EQ((std::vector<int>{0}), m_kSelected);

    ClickHead();
    EXPECT_EQ(cComboBox::MOUSE_SAME_LINE, Frame(kX + 20, kY + kHeight + 12, CCursor::PRIMARY_UP))
        << "the selected line again: closed, no event";
    EXPECT_FALSE(m_pCombo->IsOpen());
    EXPECT_EQ(1u, m_kSelected.size());
}

TEST_F(cComboBoxTest, AReleaseOutsideTheOpenListClosesIt)
{
    Make(false);
    m_pCombo->AddItem(L"one", 10);
    ClickHead();
    ASSERT_TRUE(m_pCombo->IsOpen());
    EXPECT_EQ(cComboBox::MOUSE_NONE, Frame(600, 600, CCursor::SECONDARY_UP));
    EXPECT_FALSE(m_pCombo->IsOpen());
}

TEST_F(cComboBoxTest, TheFrameFitsTheWidestItemButNeverNarrowerThanTheBox)
{
    Make(false);
    m_pCombo->AddItem(L"a", 1);
    EXPECT_EQ(kWidth, m_pCombo->GetPopUp()->GetFrameSize().x);
    const std::wstring kLong(40, L'W');
    m_pCombo->AddItem(kLong.c_str(), 2);
    const CsPoint kMax = m_pCombo->GetItems().CalMaxSize(2);
    // Without this the item might fit the 120 of the box, and the minimum width would be measured
    // instead of the fit.
    ASSERT_GT(kMax.x + 20, kWidth);
    EXPECT_EQ(kMax.x + 20, m_pCombo->GetPopUp()->GetFrameSize().x);
    EXPECT_EQ(kMax.y + 20, m_pCombo->GetPopUp()->GetFrameSize().y);
    EXPECT_EQ(kMax.x + 20, m_pCombo->GetHighlight()->GetSize().x);
}

TEST_F(cComboBoxTest, SelectionByDataValue)
{
    Make(false);
    EXPECT_EQ(-1, m_pCombo->GetItemData(0)) << "an empty list";
    m_pCombo->AddItem(L"one", 10);
    m_pCombo->AddItem(L"two", 20);
    EXPECT_TRUE(m_pCombo->SetCurSelData(20));
    EXPECT_EQ(1, m_pCombo->GetCurSel());
    EXPECT_FALSE(m_pCombo->SetCurSelData(20)) << "already selected";
    // An unknown value leaves the index at 1 but takes away the shown item, so GetCurSel() alone
    // does not tell whether an item is current; HasCurItem() does.
    EXPECT_FALSE(m_pCombo->SetCurSelData(99));
    EXPECT_EQ(1, m_pCombo->GetCurSel()) << "an unknown value keeps the index";
    EXPECT_FALSE(m_pCombo->HasCurItem()) << "and shows no item";
    EXPECT_EQ(-1, m_pCombo->GetCurSelData());
    EXPECT_FALSE(m_pCombo->SetCurSel(2, true));
    // With two items, index 7 is cut to 1, whose data is 20. The empty list above had nothing to
    // clamp to and gave -1.
    EXPECT_EQ(20, m_pCombo->GetItemData(7)) << "the index is clamped";
    EXPECT_EQ((std::vector<int>{1}), m_kSelected);
}

} // namespace
} // namespace test
