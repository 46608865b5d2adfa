#include "support/ui/FontTestSupport.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

namespace test {
namespace {

// Font units to 26.6 pixels at a number of pixels per em. Every coordinate of the test faces is a
// multiple of a sixteenth of the em, so the product is exact.
long Scaled(int nUnits, int nPpem, int nUnitsPerEm)
{
    return long(nUnits) * nPpem * 64 / nUnitsPerEm;
}

long RoundToPixel(long value)
{
    return (value + 32) & -64;
}

long CeilToPixel(long value)
{
    return (value + 63) & -64;
}

} // namespace

CFont* FontTest::s_pFirstFont = nullptr;

void FontTest::SetUp()
{
    UITest::SetUp();
    ASSERT_TRUE(CFont::InitLibrary());
    s_pFirstFont = &m_kFont;
    m_kHost.pFirstFont = s_pFirstFont;
    MakeFont(m_kFont, TestFont::Gothic());
}

void FontTest::TearDown()
{
    m_kFont.Delete();
    s_pFirstFont = nullptr;
    CFont::ReleaseLibrary();
    UITest::TearDown();
}

std::string FontTest::InstallFont(const TestFont& kFont)
{
    return m_kFolder.WriteFile(kFont.FileName(), kFont.Bytes()).string();
}

void FontTest::MakeFont(CFont& kFont, const TestFont& kSource)
{
    const std::string kPath = InstallFont(kSource);
    ASSERT_TRUE(kFont.Create(kPath.c_str())) << kPath;
}

int FontTest::ExpectedAdvance(const TestFont& kFont, FT_Face hFace, wchar_t ch)
{
    if (ch == L'\r')
        return 0;
    const int nPpem = hFace->size->metrics.x_ppem;
    return int(RoundToPixel(Scaled(kFont.Glyph(char32_t(ch)).advance, nPpem, kFont.UnitsPerEm())) >> 6);
}

int FontTest::ExpectedWidth(const TestFont& kFont, FT_Face hFace, const wchar_t* pText)
{
    int nSum = 0;
    for (const wchar_t* p = pText; *p != 0; ++p)
        nSum += ExpectedAdvance(kFont, hFace, *p);
    return nSum;
}

int FontTest::ExpectedLineHeight(const TestFont& kFont, FT_Face hFace)
{
    const int nPpem = hFace->size->metrics.y_ppem;
    // Without vertical metrics FreeType gives every glyph the typographic ascender-to-descender distance
    // as its vertical advance.
    const long vertAdvance = RoundToPixel(Scaled(kFont.Ascender() - kFont.Descender(), nPpem, kFont.UnitsPerEm()));
    long largest = 0;
    for (char32_t ch : {U'b', U'g', U'불'}) {
        // height - bearing: the depth below the baseline, widened to whole pixels.
        const long depth = CeilToPixel(Scaled(-kFont.Glyph(ch).yMin, nPpem, kFont.UnitsPerEm()));
        largest = std::max(largest, depth + vertAdvance - vertAdvance / 6);
    }
    return CFont::CalLineHeight(largest);
}

} // namespace test
