// The icon renderer, on the polygons it hands the renderer.
#include "support/ui/IconTestSupport.h"

#include "client/shell/ShellGlobals.h"
#include "client/ui/CCursor.h"
#include "client/ui/cSprite.h"
#include "client/ui/cString.h"
#include "client/ui/cText.h"
#include "support/client/FakeCursorHost.h"

#include <memory>

namespace test {
namespace {

using Points = std::vector<NiPoint2>;

// Calls the icon renderer and checks the polygons it passed on, each recorded with its shape,
// pixel corners and texture coordinates. Draws add up until Clear, so a test clears before a new
// group and reads Drawn by index, which makes draw order part of what is checked. Sheet and state
// sprites are shared between icons, so several tests also check that a stretched sprite gets its
// 32 x 32 size back.
class cIconTest : public IconTest {
protected:
    // The drawn polygons are the pie's triangles with these points (relative to the square's corner).
    void ExpectTriangles(const std::vector<Points>& kExpected, int x, int y)
    {
        ASSERT_EQ(Drawn().size(), kExpected.size());
        for (size_t i = 0; i < kExpected.size(); ++i) {
            // One pie sprite is refilled for every triangle, so the shape is the same throughout
            // and only the recorded pixels tell the triangles apart.
            EXPECT_EQ(Drawn()[i].pShape, g_pIcon->GetPieSprite()->GetScreen());
            ASSERT_EQ(Drawn()[i].kPixels.size(), 3u);
            for (size_t v = 0; v < 3; ++v) {
                EXPECT_NEAR(Drawn()[i].kPixels[v].x, static_cast<float>(x) + kExpected[i][v].x, 0.01f)
                    << "triangle " << i << " vertex " << v;
                EXPECT_NEAR(Drawn()[i].kPixels[v].y, static_cast<float>(y) + kExpected[i][v].y, 0.01f)
                    << "triangle " << i << " vertex " << v;
            }
        }
    }
    // The first texture coordinate of a drawn quad.
    static void ExpectUV(const sDRAWN& kDrawn, float u, float v)
    {
        ASSERT_EQ(kDrawn.kUV.size(), 4u);
        EXPECT_FLOAT_EQ(kDrawn.kUV[0].x, u);
        EXPECT_FLOAT_EQ(kDrawn.kUV[0].y, v);
    }
    static int CentredLeft(int x, int nNumeral)
    {
        const int nWidth = g_pIconNumeralText[static_cast<size_t>(nNumeral)]->GetWidth();
        // The cast cuts toward zero, so a width of 9 gives -4.5 and then -4, not -5. Rounding
        // otherwise here would put the expected left side one pixel off for odd widths.
        return x + static_cast<int>(static_cast<float>(nWidth) * -0.5f);
    }
};

TEST_F(cIconTest, CoolPieSweepsCounterClockwiseFromTheTopMiddle)
{
    // 3/8 left: three full octants, to the bottom-left corner.
    g_pIcon->RenderCoolPie(100, 200, 16.0f, 3.0, 8.0);
    // 16 is half the square's side, so the centre is (16, 16). Each triangle is the centre, then
    // the octant's start and end; octant 0 runs from the top middle to the top-left corner.
    ExpectTriangles({{{16, 16}, {16, 0}, {0, 0}}, {{16, 16}, {0, 0}, {0, 16}}, {{16, 16}, {0, 16}, {0, 32}}}, 100,
                    200);
    // 1/16 left: half of octant 0, along the edge.
    Clear();
    g_pIcon->RenderCoolPie(100, 200, 16.0f, 1.0, 16.0);
    // The cut moves evenly along the edge, not by angle: half of the octant's 16 pixels gives x =
    // 16 - 8 = 8, while an angle of 22.5 degrees would give about 9.4.
    ExpectTriangles({{{16, 16}, {16, 0}, {8, 0}}}, 100, 200);
    // More than all: the full square; no total: nothing.
    Clear();
    g_pIcon->RenderCoolPie(0, 0, 16.0f, 2.0, 1.0);
    EXPECT_EQ(Drawn().size(), 8u);
    Clear();
    g_pIcon->RenderCoolPie(0, 0, 16.0f, 1.0, 0.0);
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(cIconTest, ClockwisePieDrawsWhatIsLeftOfTheElapsedTime)
{
    // This one takes the time passed, not the time left: 1 of 1 and 1.5 of 1 have nothing left,
    // and a negative time draws nothing either.
    for (float fElapsed : {1.0f, 1.5f, -0.1f}) {
        g_pIcon->RenderCoolPieCW(0, 0, 10.0f, fElapsed, 1.0f);
        EXPECT_TRUE(Drawn().empty()) << "elapsed " << fElapsed;
    }
    g_pIcon->RenderCoolPieCW(0, 0, 10.0f, 0.5f, 1.0f);
    // Half of the time is left, so 4 of 8 octants, on the right side of a 20-pixel square. Point 1
    // of a triangle is where its octant starts and point 2 where it ends.
    ASSERT_EQ(Drawn().size(), 4u);
    Points kFirst = Drawn()[0].kPixels;
    EXPECT_NEAR(kFirst[2].x, 20.0f, 0.01f) << "octant 0 runs right to the top-right corner";
    EXPECT_NEAR(Drawn()[3].kPixels[1].x, 20.0f, 0.01f) << "octant 3 starts at the bottom-right corner";
    EXPECT_NEAR(Drawn()[3].kPixels[2].x, 10.0f, 0.01f);
}

TEST_F(cIconTest, CoolTimeRebasesAFutureStartAndReadsTheItemsTimeGroup)
{
    CsItemMng::sCOOLDOWN kCooldown;
    kCooldown.dLastStart = 60.0;
    kCooldown.dDuration = 10.0;
    g_dGameTime = 50.0;
    g_pIcon->RenderCoolTime(0, 0, 16.0f, &kCooldown);
    EXPECT_EQ(Drawn().size(), 8u) << "a start in the future shows the full square";
    // The record itself is changed: its start moves from 60 to the current 50. Without that the
    // cooldown would still show full at 60, where it has now run its 10 seconds.
    EXPECT_DOUBLE_EQ(kCooldown.dLastStart, 50.0);
    Clear();
    g_dGameTime = 60.0;
    g_pIcon->RenderCoolTime(0, 0, 16.0f, &kCooldown);
    g_pIcon->RenderCoolTime(0, 0, 16.0f, nullptr);
    EXPECT_TRUE(Drawn().empty()) << "run out, and no record";

    // Item 102's group lasts 10 s: 2.5 s left is a quarter.
    const CsItemMng::sINFO* pTimed = FindRecord(g_pItemMng->GetItemMap(), ITEM_TIMED);
    ASSERT_NE(pTimed, nullptr);
    // 7.5 of 10 seconds have passed, and 2.5 / 10 x 8 octants = 2 triangles. The start is kept in
    // the item's time group, not in the item record.
    g_pItemMng->GetTimeGroup(*pTimed)->dLastStart = g_dGameTime - 7.5;
    g_pIcon->RenderCoolTimeObj(0, 0, 16.0f, pTimed);
    EXPECT_EQ(Drawn().size(), 2u);
    Clear();
    g_pIcon->RenderCoolTimeObj(0, 0, 16.0f, FindRecord(g_pItemMng->GetItemMap(), ITEM_FLAGGABLE));
    EXPECT_TRUE(Drawn().empty()) << "no time group";
}

TEST_F(cIconTest, StackCountShowsFromTwoWithTensSixPixelsLeft)
{
    const cItemData kOne = Slot(ITEM_FLAGGABLE, 1);
    EXPECT_EQ(g_pIcon->RenderItem(&kOne, 40, 60, true), 1);
    ASSERT_EQ(Drawn().size(), 2u) << "icon and grade frame, no number";
    EXPECT_EQ(Drawn()[0].pShape, SheetShape(3));
    EXPECT_EQ(Drawn()[1].pShape, SheetShape(cIcon::SHEET_GRADE));

    Clear();
    const cItemData kTen = Slot(ITEM_FLAGGABLE, 10);
    g_pIcon->RenderItem(&kTen, 40, 60, true);
    ASSERT_EQ(Drawn().size(), 4u);
    // Units are drawn first, then tens. The units numeral is centred on x = 40 + 32 - 7 = 65 and
    // the tens on 59, with their top at 60 + 32 - 15 = 77.
    EXPECT_EQ(Drawn()[2].pShape, NumeralShape(0));
    EXPECT_EQ(Drawn()[3].pShape, NumeralShape(1));
    EXPECT_EQ(Drawn()[2].Left(), CentredLeft(40 + 32 - 7, 0));
    EXPECT_EQ(Drawn()[3].Left(), CentredLeft(40 + 32 - 7 - 6, 1));
    EXPECT_EQ(Drawn()[2].Top(), 60 + 32 - 15);

    // Stretched: the numerals keep to the stretched icon's corner; the sheet sprite gets its size back.
    Clear();
    const cItemData kTwelve = Slot(ITEM_FLAGGABLE, 12);
    g_pIcon->RenderItemSize(&kTwelve, 0, 0, 64, 64, true);
    ASSERT_EQ(Drawn().size(), 4u);
    EXPECT_EQ(Drawn()[0].Width(), 64);
    EXPECT_EQ(Drawn()[2].Left(), CentredLeft(64 - 7, 2));
    // The sprite serves every icon of sheet 3; left at 64 x 64 it would stretch the next one
    // drawn.
    EXPECT_EQ(g_pIcon->GetSheetSprite(3)->GetSize(), (CsPoint{32, 32}));
}

TEST_F(cIconTest, FlagByteMovesSheetThreeToFourAndGradeZeroHasNoFrame)
{
    for (uint8_t nFlag : {uint8_t(1), uint8_t(0)}) {
        Clear();
        const cItemData kItem = Slot(ITEM_FLAGGABLE, 1, nFlag);
        g_pIcon->RenderItem(&kItem, 0, 0, false);
        ASSERT_EQ(Drawn().size(), 2u);
        EXPECT_EQ(Drawn()[0].pShape, SheetShape(nFlag != 0 ? 4 : 3)) << "flag " << int(nFlag);
        // Icon number 3007 is sheet 3, cell 7, and cell 7 of 16 columns starts at u = 7 / 16. The
        // flag changes the sheet but not the cell.
        ExpectUV(Drawn()[0], 7.0f / 16.0f, 0.0f);
        ExpectUV(Drawn()[1], 0.25f, 0.0f);  // grade 2: cell 1 of the 4 x 4 frames
    }
    int nSheet = 0, nCell = 0;
    const cItemData kFlagged = Slot(ITEM_FLAGGABLE, 1, 1);
    cIcon::SplitItemIconNumber(nSheet, nCell, &kFlagged, 3007);
    EXPECT_EQ(nSheet, 4);
    EXPECT_EQ(nCell, 7);
    cIcon::SplitItemIconNumber(nSheet, nCell, nullptr, 3007);
    EXPECT_EQ(nSheet, 3);

    // By item id the flag rule does not apply.
    Clear();
    g_pIcon->RenderItemById(ITEM_FLAGGABLE, 0, 0, 3);
    ASSERT_EQ(Drawn().size(), 3u);
    EXPECT_EQ(Drawn()[0].pShape, SheetShape(3));

    Clear();
    const cItemData kNoGrade = Slot(ITEM_NO_GRADE, 1);
    g_pIcon->RenderItem(&kNoGrade, 0, 0, false);
    ASSERT_EQ(Drawn().size(), 1u);
    EXPECT_EQ(Drawn()[0].pShape, SheetShape(1));

    Clear();
    // No table record has id 999: nothing is drawn, and RenderItem gives 0 instead of 1.
    const cItemData kUnknown = Slot(999, 1);
    EXPECT_EQ(g_pIcon->RenderItem(&kUnknown, 0, 0, true), 0);
    g_pIcon->RenderItemCursor(&kUnknown, 0, 0);
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(cIconTest, AlphaDrawPutsSizeAndAlphaBackOnBothSprites)
{
    cSprite* pIcon = g_pIcon->GetSheetSprite(3);
    cSprite* pGrade = g_pIcon->GetSheetSprite(cIcon::SHEET_GRADE);
    const float fIconAlpha = pIcon->GetColor().a;
    const float fGradeAlpha = pGrade->GetColor().a;
    g_pIcon->RenderItemIdAlpha(ITEM_FLAGGABLE, 0, 0, 48, 48, 0.25f);
    ASSERT_EQ(Drawn().size(), 2u);
    EXPECT_EQ(Drawn()[0].Width(), 48);
    EXPECT_EQ(Drawn()[1].Width(), 48);
    EXPECT_EQ(pIcon->GetSize(), (CsPoint{32, 32}));
    EXPECT_EQ(pGrade->GetSize(), (CsPoint{32, 32}));
    EXPECT_FLOAT_EQ(pIcon->GetColor().a, fIconAlpha);
    EXPECT_FLOAT_EQ(pGrade->GetColor().a, fGradeAlpha);

    // The mask's alpha stays as set.
    g_pIcon->RenderMaskIndexAlpha(4, 0, 0, 32, 32, 0.3f);
    EXPECT_FLOAT_EQ(g_pIcon->GetStateSprite(4)->GetColor().a, 0.3f);
}

TEST_F(cIconTest, SkillNumbersPickTheirSheetAndPartnerSlotsTheirPortrait)
{
    // The sheet is 10 + number / 1000, except that 4000 goes to 15, there being no sheet 14.
    const struct {
        int nNumber;
        int nSheet;
    } kCases[] = {{1999, 11}, {2999, 12}, {3000, 13}, {4000, 15}};
    for (const auto& k : kCases) {
        Clear();
        g_pIcon->RenderSkillIconCursor(k.nNumber, 10, 20);
        ASSERT_EQ(Drawn().size(), 2u) << k.nNumber;
        EXPECT_EQ(Drawn()[0].pShape, SheetShape(k.nSheet)) << k.nNumber;
        // The cursor frame is 27 pixels wide at x = 10; the icon is 25 wide at 11, leaving a
        // 1-pixel rim on each side.
        EXPECT_EQ(Drawn()[0].Left(), 11);
        EXPECT_EQ(Drawn()[0].Width(), 25);
        EXPECT_EQ(Drawn()[1].pShape, StateShape(cIcon::STATE_CURSOR_FRAME));
        EXPECT_EQ(Drawn()[1].Left(), 10);
        EXPECT_EQ(Drawn()[1].Width(), 27);
        EXPECT_EQ(g_pIcon->GetSheetSprite(k.nSheet)->GetSize(), (CsPoint{32, 32}));
    }
    Clear();
    // 50001 is a partner slot, not a skill: its portrait here is cell 15 of sheet 11, drawn at the
    // full 27 with the face frame between it and the cursor frame.
    g_pIcon->RenderSkillIconCursor(50001, 10, 20);
    ASSERT_EQ(Drawn().size(), 3u);
    EXPECT_EQ(Drawn()[0].pShape, SheetShape(11));
    ExpectUV(Drawn()[0], 15.0f / 16.0f, 0.0f);
    EXPECT_EQ(Drawn()[0].Width(), 27);
    EXPECT_EQ(Drawn()[1].pShape, g_pIcon->GetFaceFrame()->GetScreen());
    EXPECT_EQ(Drawn()[2].pShape, StateShape(cIcon::STATE_CURSOR_FRAME));
    EXPECT_EQ(g_pIcon->GetFaceFrame()->GetSize(), (CsPoint{32, 32}));

    Clear();
    g_pIcon->RenderPartnerSlot(12345, 0, 0);
    ASSERT_EQ(Drawn().size(), 1u) << "not a slot: only the face frame";
    EXPECT_EQ(Drawn()[0].pShape, g_pIcon->GetFaceFrame()->GetScreen());
}

TEST_F(cIconTest, ASkillRecordDrawsItsCellAtThirtyTwoOrItsSlotPortraitAndTheCursorItsHeldIcon)
{
    CsSkillMng::sINFO kSkill{};
    // nCol31 holds the icon number from which the renderer picks the sheet: 3007 leads to sheet
    // 13, and 50002 below to a slot portrait.
    kSkill.nCol31 = 3007;
    g_pIcon->RenderSkill(&kSkill, 40, 50);
    ASSERT_EQ(Drawn().size(), 1u);
    EXPECT_EQ(Drawn()[0].pShape, SheetShape(13));
    EXPECT_EQ(Drawn()[0].Left(), 40);
    EXPECT_EQ(Drawn()[0].Width(), 32);
    EXPECT_EQ(Drawn()[0].Height(), 32);

    Clear();
    g_pIcon->RenderSkillCursor(&kSkill, 10, 20);
    ASSERT_EQ(Drawn().size(), 2u);
    EXPECT_EQ(Drawn()[0].Width(), 25);
    EXPECT_EQ(Drawn()[1].pShape, StateShape(cIcon::STATE_CURSOR_FRAME));

    Clear();
    kSkill.nCol31 = 50002;
    g_pIcon->RenderSkill(&kSkill, 0, 0);
    ASSERT_EQ(Drawn().size(), 2u) << "the slot portrait and the face frame";
    EXPECT_EQ(Drawn()[1].pShape, g_pIcon->GetFaceFrame()->GetScreen());

    Clear();
    g_pIcon->RenderSkill(nullptr, 0, 0);
    g_pIcon->RenderSkillCursor(nullptr, 0, 0);
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(cIconTest, MaskKindsDrawTheirStateSprite)
{
    // Kinds are mapped, not used as an index: kinds 3 and 4 share state 2, and 0 and 5 fall
    // outside the mapping. RenderMaskIndex below takes the state number directly, 0 to 8.
    const struct {
        int nKind;
        int nState;  // -1: nothing
    } kCases[] = {{0, -1}, {1, 0}, {2, 1}, {3, 2}, {4, 2}, {5, -1}};
    for (const auto& k : kCases) {
        Clear();
        g_pIcon->RenderMask(k.nKind, 5, 6, 40, 40);
        if (k.nState < 0) {
            EXPECT_TRUE(Drawn().empty()) << "kind " << k.nKind;
            continue;
        }
        ASSERT_EQ(Drawn().size(), 1u) << "kind " << k.nKind;
        EXPECT_EQ(Drawn()[0].pShape, StateShape(k.nState)) << "kind " << k.nKind;
        EXPECT_EQ(Drawn()[0].Width(), 40);
    }
    Clear();
    g_pIcon->RenderMaskIndex(9, 0, 0, 32, 32);
    EXPECT_TRUE(Drawn().empty()) << "no tenth state";
}

TEST_F(cIconTest, MinimapMarksBlinkEveryHalfSecond)
{
    // Draws the cell through both entry points, so 2 means both show it and 0 means the blink
    // hides it in both.
    auto Shown = [this](int nCell) {
        Clear();
        g_pIcon->RenderIconAt(cIcon::SHEET_MINIMAP, 0, 0, nCell);
        g_pIcon->RenderIcon(cIcon::SHEET_MINIMAP, 0, 0, 22, 16, nCell, 0);
        return Drawn().size();
    };
    EXPECT_EQ(Shown(11), 2u);
    g_fDeltaTime = 0.3f;
    UpdateIcon();
    EXPECT_EQ(Shown(11), 2u);
    UpdateIcon();  // 0.6 s: the hidden half
    EXPECT_EQ(Shown(11), 0u);
    EXPECT_EQ(Shown(3), 2u) << "cell 3 never blinks";
    // Checked at 0.6 s, in the hidden half, because that is when a blinking cell and a steady one
    // differ.
    for (int nCell : {0, 1, 2, 10, 12})
        EXPECT_TRUE(IsIconBlinkOff(nCell)) << nCell;
    for (int nCell : {3, 9, 13})
        EXPECT_FALSE(IsIconBlinkOff(nCell)) << nCell;
    g_fDeltaTime = 0.5f;
    UpdateIcon();
    EXPECT_EQ(Shown(11), 2u);
}

TEST_F(cIconTest, LargeNumbersByNumeralCountAlignAndSuffix)
{
    g_pIcon->RenderNumber(0, 0, 100000, 10, 20, 34, 40, false);
    g_pIcon->RenderNumber(0, 0, -1, 10, 20, 34, 40, true);
    EXPECT_TRUE(Drawn().empty()) << "no numerals from 100000 on; nothing for a negative value";
    g_pIcon->RenderNumber(0, 0, 100000, 10, 20, 34, 40, true);
    ASSERT_EQ(Drawn().size(), 1u) << "the suffix alone";
    // The suffix is the cell in column 4 of the bottom row; the numerals count from 0 at the top
    // left, six to a row, so 7 is column 1 and 8 column 2 of that row.
    ExpectUV(Drawn()[0], 4.0f / 6.0f, 0.5f);

    Clear();
    g_pIcon->RenderNumber(0, 2, 0, 10, 20, 34, 40, false);
    ASSERT_EQ(Drawn().size(), 1u);
    EXPECT_EQ(Drawn()[0].pShape, g_pIcon->GetNumberSprite(2)->GetScreen());
    ExpectUV(Drawn()[0], 0.0f, 0.0f);

    // Three figures, advance trunc(29 / 1.7) = 17: centred, the start moves 25 left.
    Clear();
    g_pIcon->RenderNumber(1, 0, 178, 300, 20, 29, 40, false);
    ASSERT_EQ(Drawn().size(), 3u);
    // 3 x 17 = 51, and half of it, cut to 25, is taken from 300: the first figure is at 275 and
    // the next at 275 + 17 = 292.
    EXPECT_EQ(Drawn()[0].Left(), 275);
    EXPECT_EQ(Drawn()[1].Left(), 292);
    ExpectUV(Drawn()[0], 1.0f / 6.0f, 0.0f);
    ExpectUV(Drawn()[1], 1.0f / 6.0f, 0.5f);  // 7: the bottom row
    ExpectUV(Drawn()[2], 2.0f / 6.0f, 0.5f);
}

TEST_F(cIconTest, SheetTableAndItsLookups)
{
    const struct {
        int nSheet;
        int nColumns;
        int nRows;
    } kCases[] = {{1, 16, 16}, {8, 32, 32}, {15, 16, 16}, {21, 1, 6}, {23, 1, 4}, {31, 5, 5}, {36, 10, 2},
                  {37, 5, 1}, {101, 8, 8}, {202, 16, 16}, {500, 4, 4}, {5103, 6, 6}};
    for (const auto& k : kCases) {
        const cIcon::sIcon_Sheet* pSheet = g_pIcon->GetSheet(k.nSheet);
        ASSERT_NE(pSheet, nullptr) << k.nSheet;
        EXPECT_EQ(pSheet->nColumns, k.nColumns) << k.nSheet;
        EXPECT_EQ(pSheet->nRows, k.nRows) << k.nSheet;
    }
    EXPECT_EQ(g_pIcon->GetSheet(14), nullptr) << "there is no sheet 14";
    EXPECT_EQ(g_pIcon->GetSheetSprite(14), nullptr);
    EXPECT_FALSE(g_pIcon->GetSheetTexture(14));
    const NiTexturePtr spTalk = g_pIcon->GetSheetTexture(cIcon::SHEET_TALK);
    ASSERT_TRUE(spTalk);
    EXPECT_EQ(spTalk->GetWidth(), 128u);

    g_pIcon->RenderIcon(14, 0, 0, 32, 32, 1, 5);
    g_pIcon->RenderIconAt(14, 0, 0, 1);
    EXPECT_TRUE(Drawn().empty()) << "an unknown sheet draws nothing";

    // Stretched, then the sprite gets its size back; a count goes 10 left and 8 up.
    g_pIcon->RenderIcon(3, 5, 6, 64, 64, 7, 5);
    ASSERT_EQ(Drawn().size(), 2u);
    EXPECT_EQ(Drawn()[0].Width(), 64);
    EXPECT_EQ(Drawn()[1].pShape, NumeralShape(5));
    // The corner is taken from the normal 32, not the stretched 64: 5 - 10 + 32 - 7 = 20.
    // RenderItemSize differs, counting from the stretched side.
    EXPECT_EQ(Drawn()[1].Left(), CentredLeft(5 - 10 + 32 - 7, 5));
    EXPECT_EQ(g_pIcon->GetSheetSprite(3)->GetSize(), (CsPoint{32, 32}));
}

TEST_F(cIconTest, EvolutionLabelsFollowTheNameMapsOrder)
{
    const cIcon::sIcon_Sheet* pSheet = g_pIcon->GetSheet(cIcon::SHEET_EVOLUTION);
    // Labels are keyed by cell from 0, while RenderEvolIcon takes a number one higher, so number 2
    // uses the label at key 1.
    ASSERT_EQ(pSheet->mapText.size(), 3u);
    const wchar_t* apNames[] = {L"A", L"B", L"C"};
    for (int i = 0; i < 3; ++i) {
        const cIcon::sIcon_Text* pLabel = pSheet->mapText.at(i).get();
        EXPECT_EQ(std::wstring(pLabel->pText->GetInfo().GetText()), apNames[i]) << "cell " << i;
        EXPECT_EQ(pLabel->nX, 40);
        EXPECT_EQ(pLabel->nY, 2);
    }
    // Number 2 is cell 1, drawn with its label centred 40 right and 2 down.
    g_pIcon->RenderEvolIcon(2, 100, 50, 60, 19);
    ASSERT_EQ(Drawn().size(), 2u);
    ExpectUV(Drawn()[0], 0.0f, 1.0f / 6.0f);
    cText* pLabel = pSheet->mapText.at(1)->pText;
    EXPECT_EQ(Drawn()[1].pShape, pLabel->GetSprite()->GetScreen());
    EXPECT_EQ(Drawn()[1].Left(), 140 + static_cast<int>(static_cast<float>(pLabel->GetWidth()) * -0.5f));
    EXPECT_EQ(Drawn()[1].Top(), 52);
}

TEST_F(cIconTest, TypeAndTalkIconsPickTheirCells)
{
    // Each call adds one draw and nothing is cleared, so the index in Drawn follows the calls. The
    // first argument selects the block of rows: 1 starts at row 1, 2 at row 3, 7 at row 0.
    g_pIcon->RenderTypeIcon(1, 8, 0, 0, 19, 19);  // column 2, row 8 / 6 + 1 = 2
    g_pIcon->RenderTypeIcon(2, 1, 0, 0, 19, 19);  // column 1, row 3
    g_pIcon->RenderTypeIcon(7, 3, 0, 0, 19, 19);  // column 3, row 0
    g_pIcon->RenderTalkIcon(0, 0, 16, 16, 9);     // column 1, row 1 of 8 x 8
    ASSERT_EQ(Drawn().size(), 4u);
    ExpectUV(Drawn()[0], 2.0f / 6.0f, 2.0f / 6.0f);
    ExpectUV(Drawn()[1], 1.0f / 6.0f, 3.0f / 6.0f);
    ExpectUV(Drawn()[2], 3.0f / 6.0f, 0.0f);
    ExpectUV(Drawn()[3], 1.0f / 8.0f, 1.0f / 8.0f);
}

TEST_F(cIconTest, RichTextIconElementDrawsByKind)
{
    // The pools must exist before the line gets an element and outlast it; the inner braces end
    // kLine before DestroyElementPools.
    cString::CreateElementPools();
    {
        cString kLine;
        cString::sICON* pItem = kLine.AddIcon(32, 32, 3, static_cast<int>(ITEM_FLAGGABLE), 5);
        kLine.AddIcon(40, 40, 400, 123);
        // Cell 3 does not blink, so the count of draws does not depend on the blink clock.
        kLine.AddIcon(22, 16, cIcon::SHEET_MINIMAP, 3);
        kLine.AddIcon(32, 32, 14, 50000);
        kLine.AddIcon(32, 32, 6, 22);
        kLine.Render(10, 20);
        ASSERT_EQ(Drawn().size(), 3u + 3u + 1u + 2u + 1u);
        EXPECT_EQ(Drawn()[0].pShape, SheetShape(3)) << "an item by id, with its grade frame and count";
        EXPECT_EQ(Drawn()[2].pShape, NumeralShape(5));
        EXPECT_EQ(pItem->m_rcScreen, (CsRect{10, 20, 42, 52}));
        EXPECT_EQ(Drawn()[3].pShape, g_pIcon->GetNumberSprite(4)->GetScreen());
        EXPECT_EQ(Drawn()[6].pShape, SheetShape(cIcon::SHEET_MINIMAP));
        EXPECT_EQ(Drawn()[7].pShape, SheetShape(11)) << "mercenary slot 0";
        EXPECT_EQ(Drawn()[8].pShape, g_pIcon->GetFaceFrame()->GetScreen());
        EXPECT_EQ(Drawn()[9].pShape, SheetShape(6)) << "cells 21-26 of sheet 6";

        Clear();
        pItem->SetVisible(false);
        pItem->SetIcon(3, 999, 0, 0);
        kLine.Render(10, 20);
        EXPECT_EQ(Drawn().size(), 3u + 1u + 2u + 1u) << "a hidden element draws nothing";
    }
    cString::DestroyElementPools();
}

TEST_F(cIconTest, HeldItemDrawsThroughTheRendererAtTheCursor)
{
    // Supplies the slot contents the cursor asks for, so it is declared first and outlives the
    // cursor in the inner braces.
    FakeCursorHost kHooks;
    kHooks.kSlotItems[{CCursor::ICON_INVENTORY, 4}] = Slot(ITEM_FLAGGABLE, 3, 1);
    {
        auto pCursor = std::make_unique<CCursor>();
        pCursor->SetIcon(CCursor::ICON_INVENTORY, 4, 3, nullptr);
        pCursor->SetPos({100, 50});
        pCursor->RenderIcon();
        ASSERT_EQ(Drawn().size(), 2u) << "the picture and the frame: no grade frame, no count";
        EXPECT_EQ(Drawn()[0].pShape, SheetShape(4));
        EXPECT_EQ(Drawn()[0].Left(), 101);
        EXPECT_EQ(Drawn()[0].Top(), 51);
        EXPECT_EQ(Drawn()[0].Width(), 25);
        EXPECT_EQ(Drawn()[1].pShape, StateShape(cIcon::STATE_CURSOR_FRAME));

        // A quick-slot item by table id: no flag byte.
        Clear();
        pCursor->SetIcon(CCursor::ICON_QUICK_SLOT, 0, 1, nullptr);
        // The slot item before it was flagged and came from sheet 4; a bare id has no flag, so the
        // same item comes from sheet 3.
        pCursor->SetIconSubInfo(0, 1, static_cast<int>(ITEM_FLAGGABLE));
        pCursor->SetPos({100, 50});
        pCursor->RenderIcon();
        ASSERT_EQ(Drawn().size(), 2u);
        EXPECT_EQ(Drawn()[0].pShape, SheetShape(3));

        // The slot emptied: released, nothing drawn.
        Clear();
        kHooks.kSlotItems[{CCursor::ICON_INVENTORY, 4}].m_nType = 0;
        pCursor->SetIcon(CCursor::ICON_INVENTORY, 4, 3, nullptr);
        // By the end of this call the cursor has found the slot empty and holds nothing, so the
        // kind is ICON_NONE.
        pCursor->RenderIcon();
        EXPECT_TRUE(Drawn().empty());
        EXPECT_EQ(pCursor->GetIconKind(), CCursor::ICON_NONE);
    }
}

} // namespace
} // namespace test
