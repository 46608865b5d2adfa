/*
 * Turns two small tables of grid numbers into complete TrueType fonts, together with the glyph
 * measurements tests can compare against. GridGlyphs lays out each character as a box in grid
 * steps. The constructor scales those boxes to font units, keeps them in m_kGlyphs and passes the
 * same numbers to the font writer, so the lookup table and the font file agree. Glyph then finds a
 * character by binary search and falls back to the first entry, which has to be .notdef.
 */
#include "support/TestFont.h"

#include "support/TrueTypeFontWriter.h"

#include <algorithm>
#include <cstring>

namespace test {

// A face's numbers in grid units (sixteen per em).
struct TestFontDesign {
    const char* pcFileName;
    const char* pcFamily;
    const char* pcStyle;
    uint16_t weightClass;
    // Font units per grid step; the em is sixteen times this, so 64 gives an em of 1024 and 128
    // one of 2048.
    int nUnitsPerGrid;
    int nAscender, nDescender;
    int nCapHeight, nXHeight, nTallHeight, nDepth;  // ascending lower-case letters reach nTallHeight
    int nUpper, nUpperI, nUpperJ, nUpperM, nUpperW;
    int nLower, nLowerNarrow, nLowerMedium, nLowerWide;
    int nDigit, nSpace, nBang, nStar, nDash;
    int nHangul;  // advance; 0: no Hangul
    int nHangulBottom, nHangulTop;
    int nNotdef;
};

namespace {

constexpr char32_t kHangul[] = {U'가', U'나', U'다', U'라', U'마', U'바', U'불'};
constexpr const char* kRound = "COQo0";
constexpr const char* kTall = "bdfhklt";
constexpr const char* kDeep = "gjpqy";
constexpr const char* kNarrow = "ijl";
constexpr const char* kMedium = "frt";
constexpr const char* kWide = "mw";

// The range check comes before the narrowing cast, so a Hangul code cannot be cut down to a
// matching ASCII letter. Zero is ruled out because strchr would find the string's terminator.
bool In(const char* pcSet, char32_t ch)
{
    return ch < 0x80 && ch != 0 && std::strchr(pcSet, static_cast<char>(ch)) != nullptr;
}

// One glyph in grid units: its advance, its box and the shape drawn in it.
struct GridGlyph {
    char32_t ch;
    int nAdvance;
    int x0, y0, x1, y1;  // the outline's box
    bool bRound = false;
    bool bBang = false;  // a bar over a dot
    bool bHollow = false;  // a frame (the .notdef glyph)
};

// Lists the glyphs with .notdef first, the place the constructor and Glyph rely on. Most boxes
// leave one grid step free on either side of the advance: a Gothic 'A' with advance 10 runs from x
// 1 to 9.
std::vector<GridGlyph> GridGlyphs(const TestFontDesign& d)
{
    std::vector<GridGlyph> kOut;
    kOut.push_back({0, d.nNotdef, 1, 0, d.nNotdef - 1, d.nCapHeight, false, false, true});
    kOut.push_back({U' ', d.nSpace, 0, 0, 0, 0});
    // The bar is one step wide and near the middle: Gothic's advance of 5 puts it from x 2 to 3,
    // Latin's 4 from 1 to 2.
    kOut.push_back({U'!', d.nBang, (d.nBang - 1) / 2, 0, (d.nBang - 1) / 2 + 1, d.nCapHeight, false, true});
    kOut.push_back({U'*', d.nStar, 1, d.nCapHeight / 2, d.nStar - 1, d.nCapHeight});
    kOut.push_back({U'-', d.nDash, 1, d.nXHeight / 2, d.nDash - 1, d.nXHeight / 2 + 1});
    for (char32_t ch = U'0'; ch <= U'9'; ++ch)
        kOut.push_back({ch, d.nDigit, 1, 0, d.nDigit - 1, d.nCapHeight, In(kRound, ch)});
    for (char32_t ch = U'A'; ch <= U'Z'; ++ch) {
        const int nAdvance = ch == U'I' ? d.nUpperI : ch == U'J' ? d.nUpperJ : ch == U'M' ? d.nUpperM
                             : ch == U'W' ? d.nUpperW : d.nUpper;
        kOut.push_back({ch, nAdvance, 1, 0, nAdvance - 1, d.nCapHeight, In(kRound, ch)});
    }
    for (char32_t ch = U'a'; ch <= U'z'; ++ch) {
        const int nAdvance = In(kNarrow, ch) ? d.nLowerNarrow : In(kMedium, ch) ? d.nLowerMedium
                             : In(kWide, ch) ? d.nLowerWide : d.nLower;
        // A letter can be in several sets. 'j' is narrow and deep, so in Gothic its box runs from
        // x 1 to 3 and from y -3 up to the x-height of 8.
        kOut.push_back({ch, nAdvance, 1, In(kDeep, ch) ? d.nDepth : 0, nAdvance - 1,
                        In(kTall, ch) ? d.nTallHeight : d.nXHeight, In(kRound, ch)});
    }
    // An advance of 0 leaves the syllables out, so Glyph answers them with .notdef.
    if (d.nHangul != 0)
        for (char32_t ch : kHangul)
            kOut.push_back({ch, d.nHangul, 1, d.nHangulBottom, d.nHangul - 1, d.nHangulTop});
    return kOut;
}

// The values follow the field order of TestFontDesign, so a field added or moved there has to be
// matched in both tables.
const TestFontDesign kGothic{
    "gothic.ttf", "Orvanta Test Gothic", "Bold", 700, 64,
    14, -4,
    11, 8, 12, -3,
    10, 5, 7, 13, 14,
    9, 4, 6, 13,
    9, 4, 5, 9, 6,
    16, -2, 13,
    10,
};

const TestFontDesign kLatin{
    "latin.ttf", "Orvanta Test Latin", "Regular", 400, 128,
    16, -4,
    12, 9, 13, -3,
    9, 4, 6, 12, 15,
    8, 3, 5, 12,
    8, 5, 4, 8, 5,
    0, 0, 0,
    12,
};

} // namespace

TestFont::TestFont(const TestFontDesign& d)
    : m_pcFileName(d.pcFileName), m_nUnitsPerEm(16 * d.nUnitsPerGrid), m_nAscender(d.nAscender * d.nUnitsPerGrid),
      m_nDescender(d.nDescender * d.nUnitsPerGrid)
{
    const int u = d.nUnitsPerGrid;
    // The scaled value must fit a signed 16-bit font unit. Gothic's ascender of 14 steps becomes
    // 896.
    auto U = [u](int nGrid) { return static_cast<int16_t>(nGrid * u); };
    using W = TrueTypeFontWriter;
    W kWriter({d.pcFamily, d.pcStyle, static_cast<uint16_t>(m_nUnitsPerEm), U(d.nAscender), U(d.nDescender), 0,
               d.weightClass});
    for (const GridGlyph& g : GridGlyphs(d)) {
        // Only the space has a box without width. It gets no contour but still an advance and an
        // entry in m_kGlyphs.
        const bool bBlank = g.x0 == g.x1;
        m_kGlyphs.push_back({g.ch, U(g.nAdvance), U(g.x0), U(g.y0), U(g.x1), U(g.y1)});
        std::vector<W::Contour> kContours;
        if (g.bHollow) {
            // The hole lies one step inside the box on all sides, which leaves a frame one step
            // thick.
            kContours = {W::Box(U(g.x0), U(g.y0), U(g.x1), U(g.y1)), W::Hole(U(g.x0 + 1), U(g.y0 + 1), U(g.x1 - 1), U(g.y1 - 1))};
        } else if (g.bBang) {
            // The dot takes the lowest two steps and the bar starts at the third, with one step
            // between them. In Gothic that is 0 to 2 and 3 to 11.
            kContours = {W::Box(U(g.x0), U(g.y0 + 3), U(g.x1), U(g.y1)), W::Box(U(g.x0), U(g.y0), U(g.x1), U(g.y0 + 2))};
        } else if (g.bRound) {
            kContours = {W::RoundBox(U(g.x0), U(g.y0), U(g.x1), U(g.y1))};
        } else if (!bBlank) {
            kContours = {W::Box(U(g.x0), U(g.y0), U(g.x1), U(g.y1))};
        }
        if (g.ch == 0)
            kWriter.Notdef(static_cast<uint16_t>(U(g.nAdvance)), kContours);
        else
            kWriter.Glyph(g.ch, static_cast<uint16_t>(U(g.nAdvance)), kContours);
    }
    // The binary search needs ascending characters. The first entry is left out of the sort
    // because .notdef must stay at the front as the fallback.
    std::sort(m_kGlyphs.begin() + 1, m_kGlyphs.end(), [](const TestGlyph& a, const TestGlyph& b) { return a.ch < b.ch; });
    m_kBytes = kWriter.Bytes();
}

// The font is built on the first call and kept until the program ends, so references to it and its
// glyphs stay valid between tests.
const TestFont& TestFont::Gothic()
{
    static const TestFont s_kFont(kGothic);
    return s_kFont;
}

const TestFont& TestFont::Latin()
{
    static const TestFont s_kFont(kLatin);
    return s_kFont;
}

bool TestFont::Has(char32_t ch) const
{
    // Compares addresses, not contents: a missing character yields the very entry at the front of
    // the list.
    return ch != 0 && &Glyph(ch) != &m_kGlyphs.front();
}

const TestGlyph& TestFont::Glyph(char32_t ch) const
{
    auto it = std::lower_bound(m_kGlyphs.begin() + 1, m_kGlyphs.end(), ch,
                               [](const TestGlyph& g, char32_t c) { return g.ch < c; });
    // lower_bound stops at the first character not below `ch`, which may be a later one, so the
    // match is checked before it is used.
    return it != m_kGlyphs.end() && it->ch == ch ? *it : m_kGlyphs.front();
}

} // namespace test
