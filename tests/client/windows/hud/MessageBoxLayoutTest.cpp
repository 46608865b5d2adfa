/*
 * Checks the rules for where a message box stands, how large it is, which buttons it carries and
 * which input it ignores, by calling the MessageBoxLayout functions directly with plain numbers.
 * No box is created, so the tests share no state and can run in any order. Most answers depend on
 * the message code alone, while positions depend on the box's index, and the button labels are
 * also checked against the translation table.
 */
#include "client/windows/common/MessageBoxLayout.h"

#include "client/shell/TranslateKorToEng.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace Layout = MessageBoxLayout;

TEST(MessageBoxLayoutTest, BoxesCascadeAndStartAgainAfterForty)
{
    const int nLeft = Layout::Left(356, 0);
    const int nTop = Layout::Top(0, false);
    EXPECT_EQ(nLeft, (1024 - 356) / 2);
    EXPECT_EQ(nTop, 100);

    // The offset does not simply grow with the index: box 5 stands 30 to the right, box 10 only 10
    // but further down, and box 40 is back at the place of box 0.
    EXPECT_EQ(Layout::Left(356, 5) - nLeft, 30);
    EXPECT_EQ(Layout::Top(5, false) - nTop, 25);
    EXPECT_EQ(Layout::Left(356, 10) - nLeft, 10);
    EXPECT_EQ(Layout::Top(10, false) - nTop, 40);
    EXPECT_EQ(Layout::Left(356, 40), nLeft);
    EXPECT_EQ(Layout::Top(40, false), nTop);
}

TEST(MessageBoxLayoutTest, TheColumnStartsLowerWhileAnEditBoxOutsideTheLoginHasTheKeyboard)
{
    EXPECT_EQ(Layout::Top(0, true), 270);
}

TEST(MessageBoxLayoutTest, SpecialCodesHaveTheirOwnSizeAndWrap)
{
    struct SIZE_CASE
    {
        int nCode, nWidth, nHeight, nWrap;
        bool bCentred;
    };
    const SIZE_CASE kCases[] = {
        {10000, 356, 157, 310, true}, {20039, 700, 210, 310, true}, {20041, 700, 210, 310, true},
        {20061, 690, 140, 310, true}, {30621, 690, 140, 770, false}, {30463, 356, 187, 310, true},
        {30740, 690, 260, 643, false},
    };
    // The wrap width does not follow from the box width: 20039 is 700 wide and still wraps at 310.
    // The streamed code tells which row failed, since the loop goes on after a failure.
    for (const SIZE_CASE& kCase : kCases) {
        const sMESSAGE_BOX_SIZE kSize = Layout::Size(kCase.nCode);
        EXPECT_EQ(kSize.nWidth, kCase.nWidth) << kCase.nCode;
        EXPECT_EQ(kSize.nHeight, kCase.nHeight) << kCase.nCode;
        EXPECT_EQ(Layout::WrapWidth(kCase.nCode), kCase.nWrap) << kCase.nCode;
        EXPECT_EQ(Layout::IsCentred(kCase.nCode), kCase.bCentred) << kCase.nCode;
    }
}

TEST(MessageBoxLayoutTest, TimedCodesCountDownTheirSeconds)
{
    EXPECT_FLOAT_EQ(Layout::TimerSeconds(30018), 30.0f);
    EXPECT_FLOAT_EQ(Layout::TimerSeconds(30065), 10.0f);
    EXPECT_FLOAT_EQ(Layout::TimerSeconds(30492), 10.0f);
    EXPECT_FLOAT_EQ(Layout::TimerSeconds(99999), 5.0f);
    EXPECT_FLOAT_EQ(Layout::TimerSeconds(10000), 0.0f);
}

TEST(MessageBoxLayoutTest, ButtonSetsPlaceTheirButtonsOnAStandardBox)
{
    const auto kOk = Layout::Buttons(1, 356);
    // The assertion on the count ends the test before a button that was not filled in is read.
    ASSERT_EQ(kOk.nCount, 1);
    EXPECT_EQ(kOk.aButtons[0].x, 138);
    EXPECT_TRUE(kOk.aButtons[0].bOk);

    const auto kYesNo = Layout::Buttons(2, 356);
    ASSERT_EQ(kYesNo.nCount, 2);
    EXPECT_EQ(kYesNo.aButtons[0].x, 94);
    EXPECT_TRUE(kYesNo.aButtons[0].bOk);
    EXPECT_EQ(kYesNo.aButtons[1].x, 192);
    EXPECT_FALSE(kYesNo.aButtons[1].bOk);

    const auto kCancel = Layout::Buttons(3, 356);
    ASSERT_EQ(kCancel.nCount, 1);
    EXPECT_EQ(kCancel.aButtons[0].x, 138);
    EXPECT_FALSE(kCancel.aButtons[0].bOk);

    EXPECT_EQ(Layout::Buttons(4, 356).nCount, 0);
}

TEST(MessageBoxLayoutTest, EveryButtonLabelHasADictionaryRow)
{
    for (int nSet = 1; nSet <= 3; ++nSet) {
        const auto kSet = Layout::Buttons(nSet, 356);
        for (int i = 0; i < kSet.nCount; ++i) {
            bool bFound = false;
            // Labels are matched by their text against the Korean column, so a reworded label
            // needs its dictionary row changed with it.
            for (const sKOR_TO_ENG_ROW& kRow : GetKorToEngRows())
                bFound = bFound || kRow.strKorean == kSet.aButtons[i].szLabel;
            EXPECT_TRUE(bFound) << "set " << nSet << " button " << i;
        }
    }
}

TEST(MessageBoxLayoutTest, SomeCodesTakeKeysAndOutsideClicksWithoutActing)
{
    EXPECT_TRUE(Layout::IgnoresEnter(10019));
    // Enter and Escape are decided separately: code 3 answers to Enter but ignores Escape.
    EXPECT_FALSE(Layout::IgnoresEnter(3));
    EXPECT_TRUE(Layout::IgnoresEscape(3));
    EXPECT_FALSE(Layout::IgnoresEscape(99999));
    EXPECT_TRUE(Layout::IgnoresOutsideClick(20029));
    EXPECT_FALSE(Layout::IgnoresOutsideClick(10000));
}

} // namespace
