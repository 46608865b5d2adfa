// The option page frame on a stub page: the 15 rows drawn from the scroll position, the open combo's
// list above the rows below it, the check groups' rules, the slider's value tooltip and the brightness,
// the item kinds and lookups, and a current value no entry carries.
#include "OptionTestSupport.h"

#include "client/shell/ShellGlobals.h"
#include "client/ui/cButton.h"
#include "client/ui/cCheckBox.h"
#include "client/ui/cComboBox.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cSlider.h"
#include "client/windows/common/cTooltip.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace test {
namespace {

// Texts, colours and values belong together by index: entry 0 is "사용 안함" with value 0, entry 1 is
// "사용" with value 1.
constexpr const wchar_t* kOnOff[] = {L"사용 안함", L"사용"};
constexpr float kColours[][3] = {{1.0f, 0.0f, 0.0f}, {0.98f, 0.98f, 0.98f}};
constexpr int kValues[] = {0, 1};

// Gives the tests a page whose rows they choose themselves, and clicks that run through the page's
// own mouse update.
class OptionBaseTest : public OptionTest
{
protected:
    // The fill function is static and must be stored before Open, because the page takes its rows
    // from there when it is made. A failed open is reported here but does not stop the test, so
    // callers assert the pointer again before they use it.
    StubOptionPage* OpenStub(std::function<void(cOptionBase&)> fnFill)
    {
        StubOptionPage::s_fnFill = std::move(fnFill);
        StubOptionPage* pPage = Open<StubOptionPage>();
        EXPECT_NE(pPage, nullptr);
        return pPage;
    }
    // A button's centre after the page placed its rows.
    static CsPoint ButtonOf(const cOptionBase::sOP_BASE* pItem)
    {
        return Centre(*static_cast<const cOptionBase::sOP_CHECK_RADIO*>(pItem)->pButton);
    }
    // The frames of one click at a point.
    void ClickAt(CsPoint kAt, cOptionBase& kPage)
    {
        // The page's Update_ForMouse is handed to Click as the step to run for the frames of the
        // press and the release.
        Click(kAt, [&kPage] { return kPage.Update_ForMouse(); });
    }
};

TEST_F(OptionBaseTest, FifteenRowsAreDrawnFromTheScrollPosition29PixelsApart)
{
    StubOptionPage* pPage = OpenStub([](cOptionBase& kPage) {
        for (int i = 0; i < 20; ++i)
            kPage.AddCheckRadio(L"슬롯 1", L"", 1, i);
    });
    ASSERT_NE(pPage, nullptr);
    EXPECT_EQ(pPage->GetRootSize(), (CsPoint{446, 595}));
    // The page is centred on the 1024 x 768 screen: 512 - 223 = 289 across and 384 - 297 = 87
    // down, where 297 is 595 / 2 rounded down.
    EXPECT_EQ(pPage->GetRootClient(), (CsPoint{1024 / 2 - 223, 768 / 2 - 297}));
    EXPECT_EQ(pPage->GetScrollBar()->GetRangeMax(), 20);
    // With 20 rows and 15 shown, position 5 brings rows 5 to 19 into view, so the last row is just
    // visible.
    pPage->GetScrollBar()->SetCurPosIndex(5);
    ASSERT_EQ(pPage->GetScrollPos(), 5);
    // Rendering is what gives the rows their places. A row that is not drawn keeps its button at
    // (0, 0), which is how the loop below tells it was skipped.
    pPage->Render();
    const CsPoint kRoot = pPage->GetRootClient();
    // With the page at (289, 87), row 5 has its button at x 289 + 35 + 175 = 499 and y 87 + 87 - 6
    // = 168. Row 19 is 14 steps of 29 further down, at y 574.
    for (int i = 0; i < 20; ++i) {
        const auto* pItem = static_cast<const cOptionBase::sOP_CHECK_RADIO*>(pPage->GetItems()[i]);
        if (i < 5) {
            EXPECT_EQ(pItem->pButton->GetClient(), (CsPoint{0, 0})) << "row " << i << " is above the list";
            continue;
        }
        // The row's origin is (x + 35, y + 87 + 29 n); its button sits 175 right and 6 up.
        EXPECT_EQ(pItem->pButton->GetClient(), (CsPoint{kRoot.x + 35 + 175, kRoot.y + 87 + 29 * (i - 5) - 6})) << i;
    }
}

TEST_F(OptionBaseTest, AnOpenComboKeepsTheRowsBelowFromTheMouseUntilAnEntryIsChosen)
{
    // The title and the two check rows come first, so that each combo's id is also its row number:
    // 3, 4 and 5.
    StubOptionPage* pPage = OpenStub([](cOptionBase& kPage) {
        kPage.AddTitle(L"기타사항", 0);
        for (int i = 1; i <= 2; ++i)
            kPage.AddCheckRadio(L"슬롯 1", L"", 1, i);
        for (int i = 3; i <= 5; ++i)
            kPage.AddCombo(L"소리", 2, kOnOff, kColours, kValues, 1, i);
    });
    ASSERT_NE(pPage, nullptr);
    // The first Render places the combos; their centres mean nothing before it.
    pPage->Render();
    auto* pRow3 = pPage->FindCombo(3);
    auto* pRow4 = pPage->FindCombo(4);
    ASSERT_NE(pRow3, nullptr);
    ASSERT_NE(pRow4, nullptr);
    // Taken while the list is closed, as the point where row 4 would normally receive a click.
    const CsPoint kRow4Head = Centre(*pRow4->pCombo);
    ClickAt(Centre(*pRow3->pCombo), *pPage);
    ASSERT_TRUE(pRow3->pCombo->IsOpen());
    EXPECT_EQ(pPage->GetOpenCombo(), pRow3);

    // Row 4's head lies under the open list: the click there chooses the list's first entry ("사용 안함",
    // value 0) and row 4 never sees it.
    pPage->Render();  // the open row stores its place and is drawn after the others
    ClickAt(kRow4Head, *pPage);
    EXPECT_FALSE(pRow4->pCombo->IsOpen());
    // One click gives one change, and it is reported for row 3 although the cursor was on row 4's
    // head.
    EXPECT_EQ(pPage->nChanges, 1);
    EXPECT_EQ(pPage->pLastChanged, pRow3);
    EXPECT_FALSE(pRow3->pCombo->IsOpen());
    EXPECT_EQ(pPage->GetOpenCombo(), nullptr);
    // The row started at value 1, so choosing the first entry both changes the value and marks the
    // row as changed.
    EXPECT_EQ(pRow3->GetValue(), 0);
    EXPECT_TRUE(pRow3->IsChanged());
    EXPECT_FALSE(pRow4->IsChanged());

    // Opened again, a press on row 5's head reaches neither row 5 nor row 4.
    ClickAt(Centre(*pRow3->pCombo), *pPage);
    ASSERT_EQ(pPage->GetOpenCombo(), pRow3);
    // Only the press is sent, without a release: a head that received it would now be in the
    // pressed state, which the two checks rule out.
    Cursor(Centre(*pPage->FindCombo(5)->pCombo), CCursor::PRIMARY_DOWN);
    pPage->Update_ForMouse();
    EXPECT_NE(pPage->FindCombo(5)->pCombo->GetState(), cButton::STATE_PRESSED);
    EXPECT_NE(pRow4->pCombo->GetState(), cButton::STATE_PRESSED);
}

TEST_F(OptionBaseTest, CheckGroupsSettleAClickAgainstTheStateBeforeIt)
{
    // The boxes before one click and after it. bExclusive lets a single box be checked, as with
    // radio buttons, and nPlayMode is the mode the page is opened and clicked in.
    struct sCASE
    {
        bool bExclusive;
        int anBefore[2];
        int nClicked;
        int nPlayMode;
        bool abAfter[2];
    };
    // In an exclusive group the clicked box takes over, and clicking the checked one changes
    // nothing. In the other groups a click toggles its box, except that the last checked box
    // stays: from (1, 0) a click on box 0 leaves (1, 0), while from (1, 1) it gives (0, 1). The
    // last case is the second one again in play mode 2, where the click has no effect.
    const sCASE kCases[] = {
        {true, {1, 0}, 0, 1, {true, false}},
        {true, {1, 0}, 1, 1, {false, true}},
        {false, {1, 0}, 0, 1, {true, false}},
        {false, {1, 1}, 0, 1, {false, true}},
        {false, {1, 0}, 1, 1, {true, true}},
        {true, {1, 0}, 1, 2, {true, false}},  // battle mode: the group was not allowed in battle
    };
    const int nSavedPlayMode = g_nPlayMode;
    for (const sCASE& kCase : kCases) {
        g_nPlayMode = kCase.nPlayMode;
        StubOptionPage* pPage = OpenStub([&kCase](cOptionBase& kPage) {
            constexpr const wchar_t* kTexts[] = {L"사용", L"사용 안함"};
            // The false before bExclusive is the permission for battle, which the last case
            // depends on.
            kPage.AddCheckBox(L"소리", 2, kTexts, kCase.anBefore, false, kCase.bExclusive, 7);
        });
        ASSERT_NE(pPage, nullptr);
        pPage->Render();
        cOptionBase::sOP_CHECK_BOX* pGroup = pPage->FindCheckBox(7);
        ASSERT_NE(pGroup, nullptr);
        ClickAt(Centre(*pGroup->apBox[static_cast<size_t>(kCase.nClicked)]), *pPage);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(pGroup->IsChecked(i), kCase.abAfter[i])
                << "exclusive " << kCase.bExclusive << ", before (" << kCase.anBefore[0] << ", " << kCase.anBefore[1]
                << "), click " << kCase.nClicked << ", play mode " << kCase.nPlayMode << ": box " << i;
        // Closing alone leaves the page with the window manager. It is deleted here so that the
        // next pass opens a fresh page with that pass's boxes.
        pPage->Close(false);
        g_pGameIF->DeleteClosedWindows();
    }
    g_nPlayMode = nSavedPlayMode;
}

TEST_F(OptionBaseTest, ASliderShowsItsValueAboveTheThumbAndSliderOneMovesTheBrightness)
{
    StubOptionPage* pPage = OpenStub([](cOptionBase& kPage) {
        // The last argument is the id, so slider 2 is the first row and slider 1 the second. The
        // value 91 is not a multiple of 10 and has to come back unrounded.
        kPage.AddSlider(L"볼륨", 0, 200, 10, 91, L"작음", L"큼", 2);
        kPage.AddSlider(L"볼륨", 0, 50, 5, 10, L"작음", L"큼", 1);
    });
    ASSERT_NE(pPage, nullptr);
    pPage->Render();
    cOptionBase::sOP_SLIDER* pSlider = pPage->FindSlider(2);
    ASSERT_NE(pSlider, nullptr);
    EXPECT_EQ(pSlider->GetValue(), 91);
    // The centre of the thumb on the screen: the control's place, plus the thumb's offset inside
    // it, plus half the thumb's size.
    const auto Thumb = [](const cOptionBase::sOP_SLIDER& kItem) {
        const CsPoint kAt = kItem.pSlider->GetClient();
        const CsPoint kThumb = kItem.pSlider->GetThumbPos();
        return CsPoint{kAt.x + kThumb.x + cSlider::THUMB_SIZE / 2, kAt.y + kThumb.y + cSlider::THUMB_SIZE / 2};
    };
    // The cursor rests on the thumb with no button down, so hovering alone must bring up the
    // tooltip.
    Cursor(Thumb(*pSlider), CCursor::NONE);
    pPage->Update_ForMouse();
    const cTooltip* pTooltip = m_pTooltips->GetTooltip();
    ASSERT_NE(pTooltip->GetRequestText(), nullptr);
    EXPECT_EQ(std::wstring(pTooltip->GetRequestText()), L"91.00");
    EXPECT_EQ(pTooltip->GetAnchor(), pSlider->ptTooltip);
    const CsPoint kSliderAt = pSlider->pSlider->GetClient();
    // The tooltip is anchored at the thumb's own left edge and 30 pixels above its top, so it
    // moves along with the thumb.
    EXPECT_EQ(pSlider->ptTooltip, (CsPoint{kSliderAt.x + pSlider->pSlider->GetThumbPos().x,
                                            kSliderAt.y + pSlider->pSlider->GetThumbPos().y - 30}));

    // Slider 2 moving leaves the overlay; slider 1 moving draws it again from the stored brightness.
    m_pResist->m_Global.fBrightness = 0.5f;
    Cursor(Thumb(*pSlider), CCursor::PRIMARY_DOWN);
    pPage->Update_ForMouse();
    // The button is let go before the cursor moves on, so slider 2 is no longer held when slider 1
    // is pressed.
    Cursor(Thumb(*pSlider), CCursor::NONE);
    pPage->Update_ForMouse();
    EXPECT_FLOAT_EQ(g_pGameIF->GetBrightnessOverlay()->GetColor().a, 0.0f);
    cOptionBase::sOP_SLIDER* pBrightness = pPage->FindSlider(1);
    Cursor(Thumb(*pBrightness), CCursor::PRIMARY_DOWN);
    pPage->Update_ForMouse();
    // The alpha of 0.1 comes from the stored brightness of 0.5, not from the slider's own value.
    EXPECT_FLOAT_EQ(g_pGameIF->GetBrightnessOverlay()->GetColor().a, 0.1f);
}

TEST_F(OptionBaseTest, ItemsAreMadeByKindAndFoundByKindAndId)
{
    EXPECT_EQ(cOptionBase::CreateItem(5), nullptr);
    EXPECT_EQ(cOptionBase::CreateItem(-1), nullptr);
    // The valid kinds are 0 to 4, which is why 5 and -1 above give null. The caller owns an item
    // made this way and returns it through DeleteItem.
    for (int nKind = 0; nKind <= 4; ++nKind) {
        cOptionBase::sOP_BASE* pItem = cOptionBase::CreateItem(nKind);
        ASSERT_NE(pItem, nullptr);
        EXPECT_EQ(pItem->GetType(), nKind);
        cOptionBase::DeleteItem(pItem);
    }
    StubOptionPage* pPage = OpenStub([](cOptionBase& kPage) {
        // The combo and the slider share id 1 on purpose: a lookup has to match the kind as well
        // as the id, so neither hides the other.
        kPage.AddCombo(L"소리", 2, kOnOff, kColours, kValues, 1, 1);
        kPage.AddSlider(L"볼륨", 0, 50, 5, 35, L"작음", L"큼", 1);
    });
    ASSERT_NE(pPage, nullptr);
    ASSERT_NE(pPage->FindCombo(1), nullptr);
    ASSERT_NE(pPage->FindSlider(1), nullptr);
    EXPECT_EQ(pPage->FindCombo(1)->GetType(), cOptionBase::KIND_COMBO);
    EXPECT_EQ(pPage->FindSlider(1)->GetType(), cOptionBase::KIND_SLIDER);
    EXPECT_EQ(pPage->FindCheckBox(1), nullptr);
    EXPECT_EQ(pPage->FindCombo(2), nullptr);
}

TEST_F(OptionBaseTest, AStoredValueNoEntryCarriesSelectsNothingAndStaysTheValue)
{
    StubOptionPage* pPage = OpenStub([](cOptionBase& kPage) {
        // The stored value 2 is missing from kValues, which holds 0 and 1. The second combo stores
        // 1 and serves as the ordinary case.
        kPage.AddCombo(L"소리", 2, kOnOff, kColours, kValues, 2, 1);
        kPage.AddCombo(L"소리", 2, kOnOff, kColours, kValues, 1, 2);
    });
    ASSERT_NE(pPage, nullptr);
    cOptionBase::sOP_COMBO* pUnknown = pPage->FindCombo(1);
    EXPECT_FALSE(pUnknown->pCombo->HasCurItem()) << "nothing preselected";
    EXPECT_FALSE(pUnknown->IsChanged());
    // If the first entry were selected instead, pressing OK without touching the row would
    // overwrite the stored value.
    EXPECT_EQ(pUnknown->GetValue(), 2) << "what a page writes back on OK is the stored value";
    cOptionBase::sOP_COMBO* pKnown = pPage->FindCombo(2);
    EXPECT_EQ(pKnown->pCombo->GetCurSelData(), 1);
    EXPECT_FALSE(pKnown->IsChanged());
    // Picks the entry at index 1, whose value is also 1. It differs from the stored 2, so the row
    // now counts as changed.
    pUnknown->pCombo->SetCurSel(1);
    EXPECT_TRUE(pUnknown->IsChanged()) << "the player chose an entry";
    EXPECT_EQ(pUnknown->GetValue(), 1);
}

TEST_F(OptionBaseTest, EscCancelsThePageAndItsCloseReopensTheHubWithoutTheCloseSound)
{
    // An empty fill function: the page opens without rows, which is enough to test how it closes.
    StubOptionPage* pPage = OpenStub(nullptr);
    ASSERT_NE(pPage, nullptr);
    // Opening the page may have played sounds of its own, so the list is emptied and the checks
    // below see just what Esc causes.
    m_kHost.kPlayed.clear();
    EXPECT_TRUE(g_pGameIF->OnEscape());
    EXPECT_FALSE(g_pGameIF->IsShowWindow(StubOptionPage::kWindowType));
    EXPECT_TRUE(g_pGameIF->IsShowWindow(WT_MAIN_OPTION));
    EXPECT_FALSE(Played(UI_SOUND_WINDOW_CLOSE));
    EXPECT_TRUE(Played(UI_SOUND_WINDOW_OPEN)) << "the hub opens with its sound";
}

} // namespace
} // namespace test
