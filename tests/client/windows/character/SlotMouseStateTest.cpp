// The slot mouse-state rule the status windows share.
#include "client/windows/character/SlotMouseState.h"

#include "client/ui/CCursor.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using namespace SlotMouseState;

// Tests Next alone, without rectangles. Each row runs twice, once from its listed state and once
// from FIXED, which has to survive every cursor state in the table. The held rows show that a
// press lasts only under its own button: LEFT_PRESSED stays under PRIMARY_HELD but becomes HOVER
// under SECONDARY_HELD.
TEST(SlotMouseState, EachSlotMovesByTheCursorStateWhereItStandsAndItsPreviousState)
{
    struct sCASE
    {
        int nCursor;
        bool bInside;
        int nPrevious;
        int nExpected;
    };
    const sCASE kCases[] = {
        {CCursor::PRIMARY_DOWN, true, NONE, LEFT_PRESSED},
        {CCursor::PRIMARY_DOWN, false, HOVER, NONE},
        {CCursor::SECONDARY_DOWN, true, NONE, RIGHT_PRESSED},
        {CCursor::SECONDARY_DOWN, false, RIGHT_PRESSED, NONE},
        {CCursor::PRIMARY_UP, true, LEFT_PRESSED, NONE},
        {CCursor::SECONDARY_UP, true, RIGHT_PRESSED, NONE},
        {CCursor::PRIMARY_HELD, true, NONE, HOVER},
        {CCursor::PRIMARY_HELD, true, LEFT_PRESSED, LEFT_PRESSED},
        {CCursor::PRIMARY_HELD, false, HOVER, NONE},
        {CCursor::SECONDARY_HELD, true, RIGHT_PRESSED, RIGHT_PRESSED},
        {CCursor::SECONDARY_HELD, true, LEFT_PRESSED, HOVER},
    };
    for (const sCASE& kCase : kCases) {
        bool bFirstHover = false;
        EXPECT_EQ(Next(kCase.nCursor, kCase.bInside, kCase.nPrevious, bFirstHover), kCase.nExpected)
            << "cursor " << kCase.nCursor << (kCase.bInside ? " inside" : " outside") << ", was " << kCase.nPrevious;
        // Next takes the flag by reference, so it is reset to keep the first call from affecting
        // the second.
        bFirstHover = false;
        EXPECT_EQ(Next(kCase.nCursor, kCase.bInside, FIXED, bFirstHover), FIXED) << "a fixed slot keeps its state";
    }
}

// The point (10, 10) lies in both of the first two slots, and array order decides which one
// hovers. The third slot starts at x 100, outside the cursor, and loses its press.
TEST(SlotMouseState, WithNoButtonOnlyTheFirstHoveredSlotShowsTheHover)
{
    std::array<sSLOT_RECT, 3> akSlots{};
    akSlots[0].SetPosSize(0, 0, 32, 32);
    akSlots[1].SetPosSize(0, 0, 32, 32);  // overlaps the first
    akSlots[2].SetPosSize(100, 0, 32, 32);
    akSlots[2].nState = LEFT_PRESSED;
    std::array<sSLOT_RECT*, 3> apSlots{&akSlots[0], &akSlots[1], &akSlots[2]};

    EXPECT_TRUE(Apply(CCursor::NONE, {10, 10}, apSlots)) << "the mouse counts as taken";
    EXPECT_EQ(akSlots[0].nState, HOVER);
    EXPECT_EQ(akSlots[1].nState, NONE);
    EXPECT_EQ(akSlots[2].nState, NONE);

    // (60, 60) is outside all three rectangles, so the mouse isn't taken and the earlier hover is
    // cleared.
    EXPECT_FALSE(Apply(CCursor::NONE, {60, 60}, apSlots));
    EXPECT_EQ(akSlots[0].nState, NONE);

    akSlots[1].nState = FIXED;
    Apply(CCursor::NONE, {10, 10}, apSlots);
    EXPECT_EQ(akSlots[1].nState, FIXED);
}

TEST(SlotMouseState, ATabMayKeepTheStatesOfAnIdleMouseOrCountAReleaseAsIdle)
{
    sSLOT_RECT kSlot;
    kSlot.SetPosSize(0, 0, 32, 32);
    std::array<sSLOT_RECT*, 1> apSlots{&kSlot};

    sSLOT_RULE kNoHover;
    kNoHover.bIdleHover = false;
    kSlot.nState = LEFT_PRESSED;
    EXPECT_FALSE(Apply(CCursor::NONE, {5, 5}, apSlots, kNoHover));
    EXPECT_EQ(kSlot.nState, LEFT_PRESSED) << "states stay with no button";

    sSLOT_RULE kReleaseIdle;
    kReleaseIdle.bReleaseIsIdle = true;
    // In the table above, the same release over a pressed slot gives NONE; this rule turns it into
    // HOVER and the mouse counts as taken.
    kSlot.nState = LEFT_PRESSED;
    EXPECT_TRUE(Apply(CCursor::PRIMARY_UP, {5, 5}, apSlots, kReleaseIdle));
    EXPECT_EQ(kSlot.nState, HOVER) << "a release counts as a hover";
}

} // namespace
