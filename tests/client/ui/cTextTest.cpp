/*
 * Exercises cText from its text record down to the quad on screen. A record (font, size, colour,
 * alignment, shadow, bold, line gap) goes in through Init or InitStencil, and SetText then
 * measures and wraps the string, draws glyph coverage into an alpha buffer, turns that into RGBA
 * pixels and hands a copy to a texture on the sprite. Tests on cTextTest take the created font,
 * the host with its first font and the test renderer from FontTest; the record and pixel tests
 * need none of these. Expected widths come from the TestFont source as well as from the FreeType
 * faces, so measuring is not checked only against itself.
 */
#include "support/ui/FontTestSupport.h"

#include "client/ui/cText.h"

// After cText.h: FreeType's FT_FILE macro would break the table headers it includes.
#include <ft2build.h>
#include FT_FREETYPE_H

#include "support/TrueTypeFontWriter.h"

#include "engine/main/image/NiPixelFormat.h"
#include "engine/main/scene/NiStencilProperty.h"
#include "engine/main/scene/NiTexturingProperty.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace test {
namespace {

// --- the text-info record ---

TEST(cTextInfo, DefaultsAndInit)
{
    // A fresh record has no font, so it cannot measure or build a text until Init, InitDefaultFont
    // or SetHelpStyle supplies one.
    cText::sTEXTINFO kInfo;
    EXPECT_FLOAT_EQ(kInfo.fRed, 0.98f);
    EXPECT_FLOAT_EQ(kInfo.fGreen, 0.98f);
    EXPECT_FLOAT_EQ(kInfo.fBlue, 0.98f);
    EXPECT_TRUE(kInfo.szText.empty());
    EXPECT_EQ(kInfo.bShadow, 1);
    EXPECT_EQ(kInfo.uAlign, cText::ALIGN_LEFT);
    EXPECT_EQ(kInfo.pFont, nullptr);
    EXPECT_EQ(kInfo.nFontSize, 9);
    EXPECT_EQ(kInfo.nBoldLevel, 0);
    EXPECT_EQ(kInfo.nLineGap, 0);

    // Fields are first moved off their defaults, so that what Init resets can be told from what it
    // leaves alone. Shadow, bold level and alignment go back to their defaults, while the string
    // and the line gap survive. A caller may therefore set text and gap before Init.
    CFont kFont;
    kInfo.SetText(L"kept");
    kInfo.SetLineGap(4);
    kInfo.bShadow = 0;
    kInfo.nBoldLevel = 3;
    kInfo.uAlign = cText::ALIGN_RIGHT;
    kInfo.Init(&kFont, 12, 0.1f, 0.2f, 0.3f);
    EXPECT_EQ(kInfo.pFont, &kFont);
    EXPECT_EQ(kInfo.nFontSize, 12);
    EXPECT_FLOAT_EQ(kInfo.fRed, 0.1f);
    EXPECT_FLOAT_EQ(kInfo.fGreen, 0.2f);
    EXPECT_FLOAT_EQ(kInfo.fBlue, 0.3f);
    EXPECT_EQ(kInfo.bShadow, 1);
    EXPECT_EQ(kInfo.nBoldLevel, 0);
    EXPECT_EQ(kInfo.uAlign, cText::ALIGN_LEFT);
    EXPECT_EQ(kInfo.szText, L"kept");
    EXPECT_EQ(kInfo.nLineGap, 4);

    // AddText appends to the stored string: "kept" (4) and " more" (5) give the length 9.
    kInfo.AddText(L" more");
    EXPECT_STREQ(kInfo.GetText(), L"kept more");
    EXPECT_EQ(kInfo.GetTextLength(), 9);
    // The smallest int, written as a subtraction because 2147483648 does not fit an int before it
    // is negated. It has no positive counterpart in an int, so a conversion that negates first
    // would overflow here. The next call shows that the number replaces the old string instead of
    // being added to it.
    kInfo.SetTextNumber(-2147483647 - 1);
    EXPECT_EQ(kInfo.szText, L"-2147483648");
    kInfo.SetTextNumber(1234);
    EXPECT_EQ(kInfo.szText, L"1234");
}

TEST(cTextInfo, BoldPercentOfEachLevel)
{
    // Indexed by level: 1 to 5 give 4 to 8 percent, that is level + 3. Level 0 and levels outside
    // the range, here 6 and -1, give 0, so a bad level means no emboldening.
    const int anPercent[] = {0, 4, 5, 6, 7, 8, 0};
    for (int nLevel = 0; nLevel <= 6; ++nLevel)
        EXPECT_EQ(cText::sTEXTINFO::GetBoldPercent(nLevel), anPercent[nLevel]) << "level " << nLevel;
    EXPECT_EQ(cText::sTEXTINFO::GetBoldPercent(-1), 0);
}

// Fixture for the tests that need a real font. Its helpers make a ready record, look up the face
// behind a point size, and sum a text's alpha buffer by column, by row or by covered pixel, so
// that tests can tell where ink landed without comparing exact glyph shapes.
class cTextTest : public FontTest {
protected:
    cText::sTEXTINFO Info(int nFontSize = 12, CFont* pFont = nullptr) const
    {
        cText::sTEXTINFO kInfo;
        // The method is const, which makes m_kFont const as well, while the record stores a plain
        // CFont pointer; hence the cast. The colour is pure red, so a test can tell the record's
        // colour from the white of the picture.
        kInfo.Init(pFont != nullptr ? pFont : const_cast<CFont*>(&m_kFont), nFontSize, 1.0f, 0.0f, 0.0f);
        return kInfo;
    }
    FT_Face Face(int nFontSize = 12, const CFont* pFont = nullptr) const
    {
        // Uses the same default font as Info, so Info(12) and Face(12) describe the same glyphs
        // and their measurements can be compared.
        return (pFont != nullptr ? pFont : &m_kFont)->GetFace(nFontSize);
    }
    // Coverage of column c over all rows.
    static int ColumnCoverage(const cText& kText, int c)
    {
        // The buffer holds one byte per pixel, row after row with no padding, so pixel (r, c) is
        // at r * width + c. A sum of 0 means that no glyph touched the column. The caller must
        // keep c below the width, as it is not checked here.
        int nSum = 0;
        for (int r = 0; r < kText.GetHeight(); ++r)
            nSum += kText.GetAlphaBuffer()[size_t(r) * kText.GetWidth() + c];
        return nSum;
    }
    static int RowCoverage(const cText& kText, int r)
    {
        int nSum = 0;
        for (int c = 0; c < kText.GetWidth(); ++c)
            nSum += kText.GetAlphaBuffer()[size_t(r) * kText.GetWidth() + c];
        return nSum;
    }
    static int CoveredPixels(const cText& kText)
    {
        // Counts pixels with any coverage at all, however faint, and not only those that pass the
        // drawing threshold of the shadow mode.
        return int(std::count_if(kText.GetAlphaBuffer().begin(), kText.GetAlphaBuffer().end(),
                                 [](uint8_t a) { return a != 0; }));
    }
};

TEST_F(cTextTest, RecordMeasuresWithTheFirstFont)
{
    cText::sTEXTINFO kInfo = Info(12);
    EXPECT_EQ(kInfo.GetLineHeight(), m_kFont.GetLineHeight(12));
    EXPECT_EQ(kInfo.GetBaseline(), m_kFont.GetBaseline(12));
    // The carriage return sits in the middle to show that it adds no width and does not end the
    // measuring: the c after it still counts.
    kInfo.SetText(L"Ab\rc");
    const int nExpected = cText::GetCharAdvance(Face(12), L'A') + cText::GetCharAdvance(Face(12), L'b') +
                          cText::GetCharAdvance(Face(12), L'c');
    EXPECT_EQ(nExpected, ExpectedWidth(TestFont::Gothic(), Face(12), L"Abc"));
    EXPECT_EQ(cText::GetCharAdvance(Face(12), L'\r'), 0);
    EXPECT_EQ(kInfo.GetTextWidth(), nExpected);
    EXPECT_EQ(cText::GetStringAdvance(Face(12), L"Ab\rc"), nExpected);

    // Whatever font the record names, the width is the first font's.
    CFont kLatin;
    // A second font with other widths is put in the record, to separate the two sources: text
    // width follows the host's first font, line height and baseline follow the record's own font.
    MakeFont(kLatin, TestFont::Latin());
    kInfo.pFont = &kLatin;
    // Without this difference the next check would pass whichever font was used.
    ASSERT_NE(cText::GetStringAdvance(kLatin.GetFace(12), L"Abc"), nExpected) << "the faces must differ";
    EXPECT_EQ(kInfo.GetTextWidth(), nExpected);
    EXPECT_EQ(kInfo.GetLineHeight(), kLatin.GetLineHeight(12));

    // The record still names kLatin here, yet the width drops to 0, because only the host's first
    // font is asked. Clearing pFont afterwards takes away line height and baseline as well. A
    // missing font yields 0 in each case instead of failing.
    m_kHost.pFirstFont = nullptr;
    EXPECT_EQ(kInfo.GetTextWidth(), 0) << "no first font";
    kInfo.pFont = nullptr;
    EXPECT_EQ(kInfo.GetLineHeight(), 0);
    EXPECT_EQ(kInfo.GetBaseline(), 0);
}

TEST_F(cTextTest, HelpStyleAndDefaultFont)
{
    CsHelp::sSTRING::sPIECE kPiece;
    // The help piece's size comes out one smaller in the record, 13 becoming 12. Its colour bytes
    // are divided by 255, so 51 becomes 0.2, and nValue2 becomes the bold level.
    kPiece.nFontSize = 13;
    kPiece.nValue2 = 2;
    kPiece.aColor[0] = 255;
    kPiece.aColor[1] = 51;
    kPiece.aColor[2] = 0;
    cText::sTEXTINFO kInfo;
    // Alignment and shadow are set to other values first, which shows that SetHelpStyle resets
    // them the way Init does. The font it picks is the host's, as the piece names none.
    kInfo.uAlign = cText::ALIGN_CENTER;
    kInfo.bShadow = 0;
    kInfo.SetHelpStyle(kPiece);
    EXPECT_EQ(kInfo.nFontSize, 12);
    EXPECT_EQ(kInfo.nBoldLevel, 2);
    EXPECT_FLOAT_EQ(kInfo.fRed, 1.0f);
    EXPECT_FLOAT_EQ(kInfo.fGreen, 0.2f);
    EXPECT_FLOAT_EQ(kInfo.fBlue, 0.0f);
    EXPECT_EQ(kInfo.pFont, &m_kFont);
    EXPECT_EQ(kInfo.bShadow, 1);
    EXPECT_EQ(kInfo.uAlign, cText::ALIGN_LEFT);

    cText::sTEXTINFO kDefault;
    kDefault.InitDefaultFont(10, 0.5f, 0.5f, 0.5f);
    EXPECT_EQ(kDefault.pFont, &m_kFont);
    EXPECT_EQ(kDefault.nFontSize, 10);
}

TEST_F(cTextTest, StringSizeAndItsOutputsWithoutAFont)
{
    cText::sTEXTINFO kInfo = Info(12);
    CsPoint kSize;
    int nBaseline = 0;
    cText::GetStringSize(kInfo, kSize, nBaseline, L"Orvanta\r");
    // A text is two pixels wider than the sum of its advances, since drawing starts one pixel in
    // from the left. The trailing carriage return adds nothing.
    EXPECT_EQ(kSize.x, ExpectedWidth(TestFont::Gothic(), Face(12), L"Orvanta") + 2);
    EXPECT_EQ(kSize.y, ExpectedLineHeight(TestFont::Gothic(), Face(12)));
    // The baseline is returned in 26.6 fixed point, 64 units to the pixel, as FreeType measures; a
    // baseline of 10 pixels is reported as 640.
    EXPECT_EQ(nBaseline, m_kFont.GetBaseline(12) << 6);

    // A font that was never created has no faces. GetStringSize then returns without writing its
    // outputs, so callers must initialise them; the odd negative values would reveal any write,
    // even one of 0.
    CFont kEmpty;
    kInfo.pFont = &kEmpty;
    CsPoint kUntouched{-5, -6};
    int nUntouched = -7;
    cText::GetStringSize(kInfo, kUntouched, nUntouched, L"Orvanta");
    EXPECT_EQ(kUntouched, (CsPoint{-5, -6}));
    EXPECT_EQ(nUntouched, -7);
}

// --- measuring and drawing ---

TEST_F(cTextTest, EveryCharacterMeasuresItsFacesAdvanceAtEverySize)
{
    CFont kLatin;
    MakeFont(kLatin, TestFont::Latin());
    // Mixes narrow and wide letters, descenders, digits, a space, punctuation and Hangul, so that
    // a wrong rounding of the advance has many chances to show. Latin lacks the Hangul, which
    // makes those characters test the width of its substitute glyph.
    const wchar_t* pChars = L"AIJMOWabgijlmortw09 !*-가나다라마바불";
    struct Case {
        const CFont* pFont;
        const TestFont* pSource;
        const char* what;
    };
    for (const Case& c : {Case{&m_kFont, &TestFont::Gothic(), "Gothic"}, Case{&kLatin, &TestFont::Latin(), "Latin"}}) {
        for (int i = 0; i < CFont::FONT_COUNT; ++i) {
            // Walks the faces by index instead of by point size, so each size the font holds is
            // covered. The assertion stops the test before a missing face is handed to the
            // measuring code.
            FT_Face hFace = c.pFont->GetFaceByIndex(i);
            ASSERT_NE(hFace, nullptr);
            for (const wchar_t* p = pChars; *p != 0; ++p)
                EXPECT_EQ(cText::GetCharAdvance(hFace, *p), ExpectedAdvance(*c.pSource, hFace, *p))
                    << c.what << ", face " << i << ", character " << int(p - pChars);
        }
    }
    // Widths scale with the point size: the widest letter at 31 points is more than three times as
    // wide as at 7.
    EXPECT_GT(cText::GetCharAdvance(Face(31), L'W'), 3 * cText::GetCharAdvance(Face(7), L'W'));
}

TEST_F(cTextTest, OneLineDrawsOnlyUpToTheFirstCarriageReturn)
{
    // The same letter is drawn alone and in front of "\rB". Measuring steps over the carriage
    // return, while unwrapped drawing stops at it, so the second text is wider but holds the same
    // ink.
    cText kA;
    kA.Init(nullptr, 0, 0, Info(12), false);
    ASSERT_TRUE(kA.SetText(L"A"));
    cText kAB;
    kAB.Init(nullptr, 0, 0, Info(12), false);
    ASSERT_TRUE(kAB.SetText(L"A\rB"));

    const int nAdvA = cText::GetCharAdvance(Face(12), L'A');
    const int nAdvB = cText::GetCharAdvance(Face(12), L'B');
    EXPECT_EQ(nAdvA, ExpectedAdvance(TestFont::Gothic(), Face(12), L'A'));
    EXPECT_EQ(kA.GetWidth(), nAdvA + 2);
    EXPECT_EQ(kAB.GetWidth(), nAdvA + nAdvB + 2) << "both letters are measured";
    EXPECT_EQ(kAB.GetHeight(), m_kFont.GetLineHeight(12));
    // Must hold before the loop below, which uses one row index for both buffers.
    ASSERT_EQ(kA.GetHeight(), kAB.GetHeight());
    EXPECT_GT(CoveredPixels(kA), 0);
    for (int r = 0; r < kAB.GetHeight(); ++r) {
        for (int c = 0; c < kAB.GetWidth(); ++c) {
            const uint8_t uAB = kAB.GetAlphaBuffer()[size_t(r) * kAB.GetWidth() + c];
            // The buffers differ in width, so each is indexed with its own. Columns past the end
            // of the narrow text are compared with 0, which is where a drawn B would show up.
            const uint8_t uA = c < kA.GetWidth() ? kA.GetAlphaBuffer()[size_t(r) * kA.GetWidth() + c] : 0;
            ASSERT_EQ(uAB, uA) << "row " << r << ", column " << c << ": only the A is drawn";
        }
    }
}

TEST_F(cTextTest, WrappingInsertsLineFeedsAndCountsLineGaps)
{
    cText::sTEXTINFO kInfo = Info(12);
    // A gap other than 0 makes the heights tell how often it is counted. It belongs between lines,
    // not after the last one: n lines take n line heights and n - 1 gaps.
    kInfo.SetLineGap(3);
    const int nLineHeight = m_kFont.GetLineHeight(12);
    const int nAdvW = cText::GetCharAdvance(Face(12), L'W');

    cText kText;
    kText.Init(nullptr, 0, 0, kInfo, false);
    // A limit narrower than the first character: the first line is empty.
    ASSERT_TRUE(kText.SetText(L"WW", 1));
    // With a limit of 1 the first W is already too wide, so a line feed is put before it as well
    // as before the second. That gives three lines, the first one empty, and a height of three
    // lines plus two gaps of 3.
    EXPECT_EQ(kText.GetInfo().szText, L"\nW\nW");
    EXPECT_EQ(kText.GetHeight(), 3 * nLineHeight + 2 * 3);
    EXPECT_EQ(kText.GetWidth(), nAdvW + 2) << "a character alone on its line still counts";
    // Covers the empty line and the gap below it; the first ink may only appear from row
    // nLineHeight + 3 on.
    for (int r = 0; r < nLineHeight + 3; ++r)
        EXPECT_EQ(RowCoverage(kText, r), 0) << "row " << r << " of the empty first line";
    EXPECT_GT(CoveredPixels(kText), 0);

    // A last line made of one character wider than every line before it is measured whole.
    const int nAdvI = cText::GetCharAdvance(Face(12), L'i');
    ASSERT_LT(nAdvI, nAdvW);
    cText kLast;
    kLast.Init(nullptr, 0, 0, kInfo, false);
    // The limit is exactly the width of i, which stays on the first line: a character moves down
    // only when it would go past the limit, not when it reaches it. The limit does not cap the
    // picture either, which is as wide as its widest line.
    ASSERT_TRUE(kLast.SetText(L"iW", nAdvI));
    EXPECT_EQ(kLast.GetInfo().szText, L"i\nW");
    EXPECT_EQ(kLast.GetWidth(), nAdvW + 2);

    // Two line feeds in a row: an empty line of line height + gap.
    cText kGap;
    kGap.Init(nullptr, 0, 0, kInfo, false);
    // A limit of 1000 is far wider than the text, so no line feed is added and the two given ones
    // must come through unchanged.
    ASSERT_TRUE(kGap.SetText(L"A\n\nA", 1000));
    EXPECT_EQ(kGap.GetInfo().szText, L"A\n\nA");
    EXPECT_EQ(kGap.GetHeight(), 3 * nLineHeight + 2 * 3);
    EXPECT_EQ(kGap.GetWidth(), cText::GetCharAdvance(Face(12), L'A') + 2);
    // Lines start nLineHeight + 3 rows apart. Summing the first and the third band and comparing
    // them shows that the same letter was drawn whole in both, neither cut off nor spilling into
    // the empty band between.
    int nFirst = 0;
    for (int r = 0; r < nLineHeight + 3; ++r)
        nFirst += RowCoverage(kGap, r);
    EXPECT_GT(nFirst, 0);
    for (int r = nLineHeight + 3; r < 2 * (nLineHeight + 3); ++r)
        EXPECT_EQ(RowCoverage(kGap, r), 0) << "row " << r << " of the empty line";
    int nLast = 0;
    for (int r = 2 * (nLineHeight + 3); r < kGap.GetHeight(); ++r)
        nLast += RowCoverage(kGap, r);
    EXPECT_EQ(nLast, nFirst) << "the third line holds the same letter";

    // Every character that would pass the limit starts a line.
    const int nLimit = 2 * nAdvW + nAdvW / 2;
    cText kCut;
    kCut.Init(nullptr, 0, 0, kInfo, false);
    ASSERT_TRUE(kCut.SetText(L"WWWWWW", nLimit));
    EXPECT_EQ(kCut.GetInfo().szText, L"WW\nWW\nWW");
    EXPECT_EQ(kCut.GetWidth(), 2 * nAdvW + 2);
    EXPECT_EQ(kCut.GetHeight(), 3 * nLineHeight + 2 * 3);

    // The stored text holds the inserted line feeds: the unwrapped text given again rebuilds.
    NiSourceTexture* pBefore = kCut.GetTexture();
    ASSERT_NE(pBefore, nullptr);
    EXPECT_TRUE(kCut.SetText(L"WWWWWW", nLimit));
    EXPECT_NE(kCut.GetTexture(), pBefore);
    EXPECT_FALSE(kCut.SetText(L"WW\nWW\nWW", nLimit)) << "the stored (wrapped) text is the current one";
}

TEST_F(cTextTest, MaskModeMakesTextsOfEqualLengthEquallyWide)
{
    cText kA;
    // The mask is set before any text is given, so the very first build already uses it. Both
    // measuring and drawing replace each character by the mask character.
    kA.SetMask(true, L'*');
    kA.Init(nullptr, 0, 0, Info(12), false);
    ASSERT_TRUE(kA.SetText(L"iii"));
    cText kB;
    kB.SetMask(true, L'*');
    kB.Init(nullptr, 0, 0, Info(12), false);
    ASSERT_TRUE(kB.SetText(L"WWW"));
    EXPECT_EQ(kA.GetWidth(), 3 * cText::GetCharAdvance(Face(12), L'*') + 2);
    EXPECT_EQ(kA.GetWidth(), kB.GetWidth());
    EXPECT_EQ(kA.GetAlphaBuffer(), kB.GetAlphaBuffer()) << "one mask glyph per character";
    EXPECT_GT(CoveredPixels(kA), 0);

    // The control case: without a mask the same string has another width, so the equality above is
    // due to the mask and not to the font.
    cText kPlain;
    kPlain.Init(nullptr, 0, 0, Info(12), false);
    ASSERT_TRUE(kPlain.SetText(L"WWW"));
    EXPECT_NE(kPlain.GetWidth(), kB.GetWidth());
    // Bold is not drawn in mask mode.
    cText::sTEXTINFO kBold = Info(12);
    kBold.nBoldLevel = 5;
    cText kBoldMask;
    kBoldMask.SetMask(true, L'*');
    kBoldMask.Init(nullptr, 0, 0, kBold, false);
    ASSERT_TRUE(kBoldMask.SetText(L"iii"));
    EXPECT_EQ(kBoldMask.GetAlphaBuffer(), kA.GetAlphaBuffer());
}

TEST_F(cTextTest, KoreanAndLatinLineWithAndWithoutHangulGlyphs)
{
    const wchar_t* pText = L"가나다 Orvanta";
    CFont kLatinFont;
    MakeFont(kLatinFont, TestFont::Latin());

    // Gothic: every glyph lands in its own columns.
    cText kGothic;
    kGothic.Init(nullptr, 0, 0, Info(12), false);
    ASSERT_TRUE(kGothic.SetText(pText));
    EXPECT_EQ(kGothic.GetWidth(), ExpectedWidth(TestFont::Gothic(), Face(12), pText) + 2);
    // Follows the pen as drawing does: it starts one pixel in and moves on by each character's
    // advance. The columns between two pen positions must hold ink for each character except the
    // space, which catches a glyph that is missing or drawn on top of its neighbour.
    int nPen = 1;
    for (const wchar_t* p = pText; *p != 0; ++p) {
        const int nAdvance = cText::GetCharAdvance(Face(12), *p);
        int nSum = 0;
        for (int c = nPen; c < nPen + nAdvance && c < kGothic.GetWidth(); ++c)
            nSum += ColumnCoverage(kGothic, c);
        if (*p != L' ') {
            EXPECT_GT(nSum, 0) << "character " << int(p - pText);
        }
        nPen += nAdvance;
    }

    // Latin has no Hangul: those glyphs are skipped when drawing (the pen stays) but measured with the
    // width of the font's .notdef glyph.
    FT_Face hLatin = kLatinFont.GetFace(12);
    // FreeType returns index 0 for a character the font does not have, and 0xAC00 is the first of
    // the three Hangul characters in the text.
    ASSERT_EQ(FT_Get_Char_Index(hLatin, 0xAC00), 0u) << "the test needs a font without Hangul";
    cText kLatin;
    kLatin.Init(nullptr, 0, 0, Info(12, &kLatinFont), false);
    ASSERT_TRUE(kLatin.SetText(pText));
    const int nNotdef = cText::GetCharAdvance(hLatin, 0xAC00);
    EXPECT_EQ(nNotdef, ExpectedAdvance(TestFont::Latin(), hLatin, 0xAC00));
    EXPECT_GT(nNotdef, 0);
    const int nLatin = cText::GetStringAdvance(hLatin, L" Orvanta");
    EXPECT_EQ(nLatin, ExpectedWidth(TestFont::Latin(), hLatin, L" Orvanta"));
    // Three missing characters are measured at the substitute width each, then the Latin part,
    // then the usual two pixels. The picture is therefore wider than its ink.
    EXPECT_EQ(kLatin.GetWidth(), 3 * nNotdef + nLatin + 2);
    int nLatinCoverage = 0;
    for (int c = 0; c < kLatin.GetWidth(); ++c) {
        // Since skipped glyphs do not move the pen, the Latin part occupies the columns from 1 up
        // to nLatin. Two more are allowed for ink that reaches past an advance; from nLatin + 3 on
        // the picture must be blank.
        if (c >= nLatin + 3) {
            EXPECT_EQ(ColumnCoverage(kLatin, c), 0) << "column " << c << " is where the Hangul would be";
        } else {
            nLatinCoverage += ColumnCoverage(kLatin, c);
        }
    }
    EXPECT_GT(nLatinCoverage, 0) << "the Latin letters are drawn from the start of the line";
}

TEST_F(cTextTest, AGlyphIsDrawnInsideItsBoxOnTheBaseline)
{
    cText::sTEXTINFO kInfo = Info(12);
    kInfo.bShadow = 0;
    FT_Face hFace = Face(12);
    const int nUnitsPerEm = TestFont::Gothic().UnitsPerEm();
    // Font units to 26.6 pixels (exact: the faces' coordinates are sixteenths of the em), then whole pixels.
    auto Scaled = [nUnitsPerEm](int nUnits, int nPpem) { return long(nUnits) * nPpem * 64 / nUnitsPerEm; };
    // Shifting by 6 divides by 64 and rounds down, also below zero: -1 becomes -1, and 63 becomes
    // 0.
    auto Floor = [](long value) { return int(value >> 6); };
    // Adding 63 first rounds up: 64 gives 1, 65 gives 2, and -1 gives 0. Together the two widen a
    // box to the whole pixels it touches.
    auto Ceil = [](long value) { return int((value + 63) >> 6); };
    const int nBaseline = m_kFont.GetBaseline(12);
    // The set includes a letter with a descender, so the box must reach below the baseline, and a
    // Hangul character beside the Latin ones.
    for (wchar_t ch : {L'W', L'g', L'O', L'!', L'불'}) {
        cText kText;
        kText.Init(nullptr, 0, 0, kInfo, false);
        const wchar_t acText[] = {ch, 0};
        ASSERT_TRUE(kText.SetText(acText));
        const TestGlyph& kGlyph = TestFont::Gothic().Glyph(char32_t(ch));
        const int x = hFace->size->metrics.x_ppem;
        const int y = hFace->size->metrics.y_ppem;
        // The pen starts one pixel in; the box widens to whole pixels.
        const int nLeft = 1 + Floor(Scaled(kGlyph.xMin, x));
        const int nRight = 1 + Ceil(Scaled(kGlyph.xMax, x));
        // Font coordinates grow upwards and rows grow downwards, so heights are subtracted from
        // the baseline, and the highest point yMax gives the first row. The bottom and the right
        // edge are exclusive.
        const int nTop = nBaseline - Ceil(Scaled(kGlyph.yMax, y));
        const int nBottom = nBaseline - Floor(Scaled(kGlyph.yMin, y));
        // The expected box must lie within the buffer; otherwise clipping could cut ink away and
        // the row and column checks would compare against the wrong edges.
        ASSERT_GE(nTop, 0) << int(ch);
        ASSERT_LE(nBottom, kText.GetHeight()) << int(ch);
        ASSERT_LE(nRight, kText.GetWidth()) << int(ch);
        for (int r = 0; r < kText.GetHeight(); ++r) {
            const bool bInside = r >= nTop && r < nBottom;
            if (!bInside) {
                EXPECT_EQ(RowCoverage(kText, r), 0) << int(ch) << ", row " << r << " is outside the box";
            } else if (ch != L'!') {  // the exclamation mark has a gap between bar and dot
                EXPECT_GT(RowCoverage(kText, r), 0) << int(ch) << ", row " << r;
            }
        }
        for (int c = 0; c < kText.GetWidth(); ++c) {
            const bool bInside = c >= nLeft && c < nRight;
            if (bInside) {
                EXPECT_GT(ColumnCoverage(kText, c), 0) << int(ch) << ", column " << c;
            } else {
                EXPECT_EQ(ColumnCoverage(kText, c), 0) << int(ch) << ", column " << c << " is outside the box";
            }
        }
    }
}

TEST_F(cTextTest, BoldLevelFiveCoversMorePixels)
{
    cText kPlain;
    kPlain.Init(nullptr, 0, 0, Info(12), false);
    ASSERT_TRUE(kPlain.SetText(L"Orvanta"));
    cText::sTEXTINFO kBoldInfo = Info(12);
    // Level 5 is the strongest one, 8 percent. Strokes get thicker while the advances stay, so
    // changing the bold level does not move the layout or the line breaks.
    kBoldInfo.nBoldLevel = 5;
    cText kBold;
    kBold.Init(nullptr, 0, 0, kBoldInfo, false);
    ASSERT_TRUE(kBold.SetText(L"Orvanta"));
    EXPECT_EQ(kBold.GetWidth(), kPlain.GetWidth()) << "emboldening does not change the measure";
    EXPECT_GT(CoveredPixels(kBold), CoveredPixels(kPlain));
}

// --- coverage to pixels ---

TEST(cTextPixels, ShadowAndDrawThresholds)
{
    // 3 x 3 coverage; each case puts one value at (0, 0) and reads pixels (0, 0) and (1, 1).
    struct Case {
        uint8_t uCoverage;
        bool bDrawn;   // (0, 0) white with alpha = coverage
        bool bShadow;  // (1, 1) dark grey, opaque
    };
    // The values sit on both sides of each limit. Coverage above 70 is drawn in white, and
    // coverage above 100 also casts a shadow one pixel down and right, so 71 to 100 is drawn
    // without a shadow.
    const Case akCases[] = {
        {0, false, false}, {70, false, false}, {71, true, false},
        {100, true, false}, {101, true, true},  {255, true, true},
    };
    for (const Case& c : akCases) {
        uint8_t auAlpha[9] = {};
        auAlpha[0] = c.uCoverage;
        uint8_t auPixels[36];
        // Starts from a pattern that is no valid result, so a pixel FillPixelsShadow left
        // unwritten would show. Callers need not clear the target first.
        std::fill(std::begin(auPixels), std::end(auPixels), uint8_t(0xAB));
        cText::FillPixelsShadow(auAlpha, 3, 3, auPixels);
        const uint8_t auWhite[4] = {0xFF, 0xFF, 0xFF, c.uCoverage};
        const uint8_t auGrey[4] = {0x10, 0x10, 0x10, 0xFF};
        const uint8_t auClear[4] = {0, 0, 0, 0};
        EXPECT_TRUE(std::equal(auPixels, auPixels + 4, c.bDrawn ? auWhite : auClear)) << int(c.uCoverage);
        // Pixel (1, 1) of a picture 3 wide is number 4, at byte offset 16 with four bytes each.
        EXPECT_TRUE(std::equal(auPixels + 16, auPixels + 20, c.bShadow ? auGrey : auClear)) << int(c.uCoverage);
        for (int i : {1, 2, 3, 5, 6, 7, 8})
            EXPECT_EQ(auPixels[i * 4 + 3], 0) << int(c.uCoverage) << ", pixel " << i;

        // Runs over the output of the shadow version, so leftover grey would be noticed. Without a
        // shadow there is no threshold, and the colour is white even where alpha is 0.
        cText::FillPixels(auAlpha, 3, 3, auPixels);
        for (int i = 0; i < 9; ++i) {
            EXPECT_EQ(auPixels[i * 4 + 0], 0xFF);
            EXPECT_EQ(auPixels[i * 4 + 1], 0xFF);
            EXPECT_EQ(auPixels[i * 4 + 2], 0xFF);
            EXPECT_EQ(auPixels[i * 4 + 3], auAlpha[i]) << "without the shadow alpha = coverage, 0 included";
        }
    }
}

TEST(cTextPixels, StrokesAreDrawnOverTheShadow)
{
    // (0, 0) casts its shadow onto (1, 1); a stroke there is drawn over it, a faint pixel is not.
    struct Case {
        uint8_t uCoverage;  // at (1, 1)
        uint8_t auExpected[4];
    };
    // The corner's coverage of 200 is above 100, so grey is cast onto (1, 1) each time. Coverage
    // 255 and 80 pass 70 and replace the grey completely, alpha included, with no blending; 60
    // does not, and the opaque grey stays.
    const Case akCases[] = {{255, {0xFF, 0xFF, 0xFF, 255}}, {80, {0xFF, 0xFF, 0xFF, 80}}, {60, {0x10, 0x10, 0x10, 0xFF}}};
    for (const Case& c : akCases) {
        const uint8_t auAlpha[4] = {200, 0, 0, c.uCoverage};
        uint8_t auPixels[16] = {};
        cText::FillPixelsShadow(auAlpha, 2, 2, auPixels);
        // In a picture 2 wide, (1, 1) is pixel number 3, at byte offset 12.
        EXPECT_TRUE(std::equal(auPixels + 12, auPixels + 16, c.auExpected)) << int(c.uCoverage);
    }
}

TEST(cTextPixels, GlyphCopyStaysInsideTheBitmapAndTheBuffer)
{
    // A 3 x 2 grey bitmap (pitch 4) with values 1..6, copied with metrics of 5 x 4 (larger than the
    // bitmap) at several places of a 4 x 3 buffer.
    uint8_t auBits[8] = {1, 2, 3, 99, 4, 5, 6, 99};
    FT_Bitmap kBitmap{};
    kBitmap.rows = 2;
    kBitmap.width = 3;
    kBitmap.pitch = 4;
    kBitmap.buffer = auBits;
    kBitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
    struct Case {
        int x, y;
        std::vector<uint8_t> kExpected;  // 4 x 3
    };
    const Case akCases[] = {
        {0, 0, {1, 2, 3, 0, 4, 5, 6, 0, 0, 0, 0, 0}},
        {2, 2, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2}},   // cut at the right and bottom edges
        {-1, -1, {5, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}, // a negative bearing
        {-3, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},  // wholly left of the buffer
        {4, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},   // wholly right of it
    };
    for (const Case& c : akCases) {
        std::vector<uint8_t> kDest(12, 0);
        // The requested 5 x 4 exceeds both the 3 x 2 bitmap and, in places, the 4 x 3 buffer, so
        // the copy must be limited by both. At (-1, -1) the first row and column fall away: 1, 2,
        // 3 and 4 are lost, and 5 and 6 land at the start of the buffer.
        cText::CopyGlyph(kDest.data(), 4, 3, c.x, c.y, kBitmap, 5, 4);
        EXPECT_EQ(kDest, c.kExpected) << "at (" << c.x << ", " << c.y << ")";
    }
    // Metrics narrower than the bitmap copy only what they cover.
    std::vector<uint8_t> kDest(12, 0);
    cText::CopyGlyph(kDest.data(), 4, 3, 0, 0, kBitmap, 2, 1);
    EXPECT_EQ(kDest, (std::vector<uint8_t>{1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // A one-bit bitmap counts a set bit as full coverage.
    uint8_t auMono[2] = {0xA0, 0x40};
    FT_Bitmap kMono{};
    kMono.rows = 2;
    kMono.width = 3;
    kMono.pitch = 1;
    kMono.buffer = auMono;
    kMono.pixel_mode = FT_PIXEL_MODE_MONO;
    std::vector<uint8_t> kMonoDest(12, 0);
    cText::CopyGlyph(kMonoDest.data(), 4, 3, 0, 0, kMono, 3, 2);
    EXPECT_EQ(kMonoDest, (std::vector<uint8_t>{255, 0, 255, 0, 0, 255, 0, 0, 0, 0, 0, 0}));
}

TEST_F(cTextTest, PictureIsWhiteWithTheShadowFlagsRule)
{
    cText kShadow;
    kShadow.Init(nullptr, 0, 0, Info(12), false);
    ASSERT_TRUE(kShadow.SetText(L"가 Orvanta"));
    // The text keeps its own pixel data beside the texture's, both in RGBA at the size of the
    // alpha buffer and without further mipmap levels. That lets the checks below pair pixel i with
    // coverage i.
    NiPixelData* pPixels = kShadow.GetPixelData();
    ASSERT_NE(pPixels, nullptr);
    EXPECT_EQ(pPixels->GetPixelFormat(), NiPixelFormat::RGBA32);
    EXPECT_EQ(pPixels->GetWidth(), uint32_t(kShadow.GetWidth()));
    EXPECT_EQ(pPixels->GetHeight(), uint32_t(kShadow.GetHeight()));
    EXPECT_EQ(pPixels->GetNumMipmapLevels(), 1u);
    ASSERT_NE(kShadow.GetTexture(), nullptr);
    EXPECT_NE(kShadow.GetTexture()->GetSourcePixelData(), pPixels) << "the texture holds a copy";
    const NiTexture::FormatPrefs& kPrefs = kShadow.GetTexture()->GetFormatPreferences();
    EXPECT_EQ(kPrefs.m_ePixelLayout, 2u);
    EXPECT_EQ(kPrefs.m_eAlphaFmt, 1u);
    EXPECT_EQ(kPrefs.m_eMipMapped, NiTexture::FormatPrefs::MIPMAP_NO);

    const uint8_t* pRGBA = pPixels->GetPixels();
    const std::vector<uint8_t>& kAlpha = kShadow.GetAlphaBuffer();
    const int w = kShadow.GetWidth();
    int nShadow = 0;
    for (int i = 0; i < w * kShadow.GetHeight(); ++i) {
        const uint8_t* p = pRGBA + i * 4;
        // The same limits as in FillPixelsShadow, now on real glyphs. Pixels above 70 must be
        // white with alpha equal to coverage; any other visible pixel can only be shadow.
        if (kAlpha[i] > 70) {
            EXPECT_EQ(p[0], 0xFF);
            EXPECT_EQ(p[3], kAlpha[i]);
        } else if (p[3] != 0) {
            ++nShadow;
            EXPECT_EQ(p[0], 0x10);
            EXPECT_EQ(p[3], 0xFF);
            const int r = i / w;
            const int c = i % w;
            // Guards the lookup one row up and one column left. In the first row or column there
            // is nothing that could cast a shadow there.
            ASSERT_TRUE(r > 0 && c > 0);
            EXPECT_GT(kAlpha[size_t(r - 1) * w + (c - 1)], 100) << "cast from one up and left";
        }
    }
    // Makes sure that the shadow branch above ran at all.
    EXPECT_GT(nShadow, 0);

    cText::sTEXTINFO kFlat = Info(12);
    kFlat.bShadow = 0;
    cText kPlain;
    kPlain.Init(nullptr, 0, 0, kFlat, false);
    ASSERT_TRUE(kPlain.SetText(L"가 Orvanta"));
    // The shadow flag affects only the step from coverage to pixels. Equal buffers also mean equal
    // sizes, which lets the loop below reuse w and kAlpha from the first text.
    ASSERT_EQ(kPlain.GetAlphaBuffer(), kAlpha);
    for (int i = 0; i < w * kPlain.GetHeight(); ++i) {
        const uint8_t* p = kPlain.GetPixelData()->GetPixels() + i * 4;
        EXPECT_EQ(p[0], 0xFF);
        EXPECT_EQ(p[3], kAlpha[i]);
    }
}

// --- building ---

TEST_F(cTextTest, InitBuildsATexturedQuadOrOneWithoutATexture)
{
    // Returns the texture the quad is really drawn with, or null if it has no texturing property
    // or no base map. Comparing it with GetTexture shows that text and quad agree.
    auto BoundTexture = [](cText& kText) -> NiTexture* {
        auto* pTexturing = static_cast<NiTexturingProperty*>(
            kText.GetSprite()->GetScreen()->GetPropertyByType(NiProperty::TYPE_TEXTURING));
        return pTexturing != nullptr && pTexturing->GetBaseMap() != nullptr ? pTexturing->GetBaseMap()->GetTexture()
                                                                            : nullptr;
    };
    // GetNext returns the current entry and moves the position on, so the loop has no step of its
    // own and ends when the position becomes null.
    auto HasProperty = [](cText& kText, NiProperty* pProperty) {
        const NiPropertyList& kList = kText.GetSprite()->GetScreen()->GetPropertyList();
        for (NiTListIterator pos = kList.GetHeadPos(); pos != nullptr;)
            if (kList.GetNext(pos) == pProperty)
                return true;
        return false;
    };
    // Held by a smart pointer, so the property outlives each text in the loop that attaches it.
    NiStencilPropertyPtr spStencil = new NiStencilProperty();
    cText::sTEXTINFO kInfo = Info(12);
    kInfo.SetText(L"Orvanta");
    struct Case {
        const wchar_t* pText;
        bool bStencil;
    };
    // Pairs text and empty string with and without a stencil. The quad, its size, colour and
    // position must be right in all four; only the texture depends on there being text, and only
    // the property on the stencil.
    for (const Case& c : {Case{L"Orvanta", false}, Case{L"Orvanta", true}, Case{L"", false}, Case{L"", true}}) {
        kInfo.SetText(c.pText);
        cText kText;
        if (c.bStencil)
            kText.InitStencil(nullptr, 7, 8, kInfo, false, spStencil);
        else
            kText.Init(nullptr, 7, 8, kInfo, false);
        const bool bEmpty = c.pText[0] == 0;
        ASSERT_NE(kText.GetSprite()->GetScreen(), nullptr);
        EXPECT_EQ(kText.GetTexture() == nullptr, bEmpty);
        EXPECT_EQ(BoundTexture(kText), kText.GetTexture());
        EXPECT_EQ(HasProperty(kText, spStencil), c.bStencil);
        EXPECT_EQ(kText.GetSprite()->GetSize(), (CsPoint{kText.GetWidth(), kText.GetHeight()}));
        // Built from an empty string through Init, a text still has the two extra pixels as its
        // width and a full line as its height.
        EXPECT_EQ(kText.GetWidth(), bEmpty ? 2 : cText::GetStringAdvance(Face(12), L"Orvanta") + 2);
        EXPECT_EQ(kText.GetHeight(), m_kFont.GetLineHeight(12));
        EXPECT_FLOAT_EQ(kText.GetSprite()->GetColor().r, 1.0f);
        EXPECT_FLOAT_EQ(kText.GetSprite()->GetColor().g, 0.0f);
        EXPECT_EQ(kText.GetClientPos(), (CsPoint{7, 8}));
    }
}

// --- changing the text ---

TEST_F(cTextTest, SetTextDetectsChangesAndEmptyTexts)
{
    cText kText;
    kText.Init(nullptr, 10, 20, Info(12), false);
    EXPECT_EQ(kText.GetTexture(), nullptr) << "an empty text has no texture";
    EXPECT_EQ(kText.GetWidth(), 2);
    ASSERT_NE(kText.GetSprite()->GetScreen(), nullptr) << "but a quad";

    ASSERT_TRUE(kText.SetText(L"Orvanta"));
    NiSourceTexture* pTexture = kText.GetTexture();
    ASSERT_NE(pTexture, nullptr);
    EXPECT_EQ(kText.GetSprite()->GetSize(), (CsPoint{kText.GetWidth(), kText.GetHeight()}));
    EXPECT_FALSE(kText.SetText(L"Orvanta")) << "the current text";
    EXPECT_EQ(kText.GetTexture(), pTexture) << "keeps the texture object";

    // Emptying a text that had content is a change and returns true; it drops the texture and sets
    // the size to 0 x 0. This differs from the 2-pixel width after Init with an empty string.
    EXPECT_TRUE(kText.SetText(L""));
    EXPECT_EQ(kText.GetTexture(), nullptr);
    EXPECT_EQ(kText.GetWidth(), 0);
    EXPECT_EQ(kText.GetHeight(), 0);
    EXPECT_FALSE(kText.SetText(L"")) << "empty twice";
    EXPECT_FALSE(kText.SetText(nullptr));
    EXPECT_EQ(kText.RenderAlign(0, 0, 0), 0);

    // A text of only carriage returns measures 2 wide and gets no texture.
    EXPECT_FALSE(kText.SetText(L"\r\r"));
    EXPECT_EQ(kText.GetTexture(), nullptr);
    EXPECT_EQ(kText.GetWidth(), 2);

    kText.SetTextNumber(-42);
    EXPECT_EQ(kText.GetInfo().szText, L"-42");
    EXPECT_NE(kText.GetTexture(), nullptr);
}

TEST_F(cTextTest, WithoutACreatedFontNothingChanges)
{
    cText kNone;
    cText::sTEXTINFO kInfo = Info(12);
    // Without a font Init creates no quad, and SetText then refuses as well. The sprite object
    // itself exists all the same, so GetSprite can still be called.
    kInfo.pFont = nullptr;
    kNone.Init(nullptr, 0, 0, kInfo, false);
    EXPECT_EQ(kNone.GetSprite()->GetScreen(), nullptr) << "Init does nothing";
    EXPECT_FALSE(kNone.SetText(L"Orvanta"));
    EXPECT_EQ(kNone.GetTexture(), nullptr);

    cText kText;
    kText.Init(nullptr, 0, 0, Info(12), false);
    ASSERT_TRUE(kText.SetText(L"Orvanta"));
    NiSourceTexture* pTexture = kText.GetTexture();
    const int nWidth = kText.GetWidth();
    // Deleting the font drops its faces while the text still points to it. SetText checks for this
    // before it changes anything, even for an empty string, so the old string, size and texture
    // remain and the last picture stays usable.
    m_kFont.Delete();  // as on a lost device
    EXPECT_FALSE(kText.SetText(L"Other"));
    EXPECT_FALSE(kText.SetText(L""));
    EXPECT_EQ(kText.GetTexture(), pTexture);
    EXPECT_EQ(kText.GetWidth(), nWidth);
    EXPECT_EQ(kText.GetInfo().szText, L"Orvanta");
    cText kLate;
    kLate.Init(nullptr, 0, 0, Info(12), false);
    EXPECT_EQ(kLate.GetSprite()->GetScreen(), nullptr);
}

TEST_F(cTextTest, AGlyphAdvancingManyEmsCountsAsOneThatCannotLoad)
{
    // "W" advances twenty ems, "M" six: only the first is out of all proportion.
    using Writer = TrueTypeFontWriter;
    // Builds a font with 1024 units to the em, so the advances below can be read off directly: 512
    // is half an em. All glyphs are plain boxes, and A, M and W share the same one, so they differ
    // only in advance.
    Writer kWriter({"Wide", "Regular", 1024, 896, -256});
    kWriter.Glyph(U'A', 512, {Writer::Box(32, 0, 480, 704)});
    kWriter.Glyph(U'M', 6 * 1024, {Writer::Box(32, 0, 480, 704)});
    kWriter.Glyph(U'W', 20 * 1024, {Writer::Box(32, 0, 480, 704)});
    kWriter.Glyph(U'b', 512, {Writer::Box(32, 0, 480, 896)});
    kWriter.Glyph(U'g', 512, {Writer::Box(32, -256, 480, 512)});
    const std::string kPath = m_kFolder.WriteFile("wide.ttf", kWriter.Bytes()).string();
    CFont kWide;
    ASSERT_TRUE(kWide.Create(kPath.c_str()));
    const FT_Face hFace = kWide.GetFace(12);
    const int nA = cText::GetCharAdvance(hFace, L'A');
    ASSERT_GT(nA, 0);
    // Six ems at this size are six times the pixels per em; one pixel of tolerance allows for
    // rounding. The wide W next to it is measured as 0, like a glyph that failed to load.
    EXPECT_NEAR(cText::GetCharAdvance(hFace, L'M'), 6 * hFace->size->metrics.x_ppem, 1) << "six ems are a glyph's own";
    EXPECT_EQ(cText::GetCharAdvance(hFace, L'W'), 0);

    cText kText;
    kText.Init(nullptr, 0, 0, Info(12, &kWide), false);
    ASSERT_TRUE(kText.SetText(L"AWA"));
    EXPECT_EQ(kText.GetWidth(), 2 * nA + 2) << "measured and drawn without it";
    EXPECT_NE(kText.GetTexture(), nullptr);
    // With W counted as 0 the line needs only 2 * nA and fits the limit of 4 * nA. Counted at
    // twenty ems it would force a break, so wrapping must use the same rule as measuring.
    EXPECT_TRUE(kText.SetText(L"WAA", 4 * nA));
    EXPECT_EQ(kText.GetWidth(), 2 * nA + 2) << "wrapped alike";
}

TEST_F(cTextTest, APictureTheDeviceCannotTakeLeavesNoTextureAndDoesNotFail)
{
    cText kText;
    kText.Init(nullptr, 0, 0, Info(12), false);
    // Makes the renderer refuse to create texture data until SucceedOperation is called. The text
    // is still taken over and measured, so SetText returns true, but it has no texture, and
    // drawing reports a width of 0 in spite of the measured one.
    m_spRenderer->FailOperation("CreateSourceTextureRendererData");
    EXPECT_TRUE(kText.SetText(L"Orvanta"));
    EXPECT_EQ(kText.GetTexture(), nullptr);
    EXPECT_EQ(kText.GetWidth(), cText::GetStringAdvance(Face(12), L"Orvanta") + 2);
    EXPECT_EQ(kText.RenderAlign(0, 0, 0), 0) << "draws nothing";
    m_spRenderer->SucceedOperation("CreateSourceTextureRendererData");
    // Another string is used, so the rebuild does not depend on how an unchanged text is treated.
    EXPECT_TRUE(kText.SetText(L"Orvanta!"));
    EXPECT_NE(kText.GetTexture(), nullptr);
}

// --- drawing ---

TEST_F(cTextTest, RenderAlignPlacesTheQuad)
{
    cText kText;
    kText.Init(nullptr, 100, 200, Info(12), false);
    ASSERT_TRUE(kText.SetText(L"Orvanta"));
    const int w = kText.GetWidth();
    const int h = kText.GetHeight();
    struct Case {
        uint32_t uFlags;
        int x, y;  // the quad's top-left pixel
    };
    // The text stands at (100, 200) and is drawn with an offset of (10, 20), hence the base point
    // (110, 220). Flag 1 centres horizontally and 2 puts the right edge on the point; 4 and 8 do
    // the same vertically. Half sizes are cut towards zero: a width of 51 shifts by -25, not -26.
    const Case akCases[] = {
        {0, 110, 220},
        {1, 110 + int(w * -0.5f), 220},
        {2, 110 - w, 220},
        {3, 110 + int(w * -0.5f), 220},  // 1 wins over 2
        {4, 110, 220 + int(h * -0.5f)},
        {8, 110, 220 - h},
        {12, 110, 220 + int(h * -0.5f)},  // 4 wins over 8
        {15, 110 + int(w * -0.5f), 220 + int(h * -0.5f)},
    };
    for (const Case& c : akCases) {
        // Cleared for each case, so that the size of 1 below counts the quad of this call alone.
        m_spRenderer->m_kDrawn.clear();
        EXPECT_EQ(kText.RenderAlign(10, 20, c.uFlags), w) << c.uFlags;
        // Vertices are fractions of a 1024 x 768 screen. Index 0 is the top-left corner and index
        // 2 the bottom-right one, so the two together check both place and size.
        const auto akPos = Positions(kText.GetSprite()->GetScreenData());
        EXPECT_NEAR(akPos[0].x, c.x / 1024.0f, 1e-6f) << c.uFlags;
        EXPECT_NEAR(akPos[0].y, c.y / 768.0f, 1e-6f) << c.uFlags;
        EXPECT_NEAR(akPos[2].x, (c.x + w) / 1024.0f, 1e-6f) << c.uFlags;
        EXPECT_NEAR(akPos[2].y, (c.y + h) / 768.0f, 1e-6f) << c.uFlags;
        EXPECT_EQ(m_spRenderer->m_kDrawn.size(), 1u) << c.uFlags;
    }

    cText::sTEXTINFO kCentred = Info(12);
    // RenderAt takes no flags and uses the alignment stored in the record. Font and text are the
    // same as in kText, so w and h from there apply here too.
    kCentred.uAlign = cText::ALIGN_CENTER | cText::ALIGN_BOTTOM;
    cText kAt;
    kAt.Init(nullptr, 100, 200, kCentred, false);
    ASSERT_TRUE(kAt.SetText(L"Orvanta"));
    kAt.RenderAt(0, 0);
    const auto akPos = Positions(kAt.GetSprite()->GetScreenData());
    EXPECT_NEAR(akPos[0].x, (100 + int(w * -0.5f)) / 1024.0f, 1e-6f);
    EXPECT_NEAR(akPos[0].y, (200 - h) / 768.0f, 1e-6f);

    kText.SetVisible(false);
    EXPECT_FALSE(kText.IsVisible());
    m_spRenderer->m_kDrawn.clear();
    kText.Render();
    EXPECT_TRUE(m_spRenderer->m_kDrawn.empty()) << "an invisible text draws nothing";
}

TEST_F(cTextTest, ColourAlphaAndPositionGoToTheSprite)
{
    cText kText;
    kText.Init(nullptr, 5, 6, Info(12), false);
    ASSERT_TRUE(kText.SetText(L"Orvanta"));
    NiSourceTexture* pTexture = kText.GetTexture();
    // The picture is white, so colour and alpha can be applied by the sprite while drawing.
    // SetColor also updates the record, which keeps it in step with what is shown.
    kText.SetColor(0.25f, 0.5f, 0.75f);
    kText.SetAlpha(0.5f);
    EXPECT_EQ(kText.GetTexture(), pTexture) << "colour and alpha never rebuild the picture";
    EXPECT_FLOAT_EQ(kText.GetInfo().fRed, 0.25f);
    EXPECT_FLOAT_EQ(kText.GetSprite()->GetColor().r, 0.25f);
    EXPECT_FLOAT_EQ(kText.GetSprite()->GetColor().g, 0.5f);
    EXPECT_FLOAT_EQ(kText.GetSprite()->GetColor().b, 0.75f);
    EXPECT_FLOAT_EQ(kText.GetSprite()->GetColor().a, 0.5f);
    EXPECT_EQ(kText.GetClientPos(), (CsPoint{5, 6}));
    kText.SetPos(30, 40);
    EXPECT_EQ(kText.GetClientPos(), (CsPoint{30, 40}));

    // Delete releases texture, pixels, coverage and quad together, but the sprite object stays, so
    // its getters can still be called afterwards.
    kText.Delete();
    EXPECT_EQ(kText.GetTexture(), nullptr);
    EXPECT_EQ(kText.GetPixelData(), nullptr);
    EXPECT_TRUE(kText.GetAlphaBuffer().empty());
    EXPECT_EQ(kText.GetSprite()->GetScreen(), nullptr);
}

} // namespace
} // namespace test
