#pragma once
// The two TrueType faces of the text tests and benchmarks, written by TrueTypeFontWriter. Every glyph is
// one box (rounded for the round letters; '!' is a bar over a dot), so its advance, height and depth are
// known numbers: tests derive the widths and line heights they expect from them.
//
// Gothic stands in for the Korean edition's font: the Latin letters, digits, " !*-" and the Hangul
// syllables 가나다라마바불 (the tests' and the benchmark's texts, and the line-height probe). 'g' reaches
// deepest below the baseline. Latin stands in for the other editions' font: the same Latin characters with
// other widths and heights, on a larger em, and no Hangul.
// Both are drawn on a grid of sixteen steps per em, so every coordinate scales to an exact 26.6 value.

#include <cstdint>
#include <string>
#include <vector>

namespace test {

struct TestFontDesign;

struct TestGlyph {
    char32_t ch;       // 0: the .notdef glyph
    int16_t advance;   // font units
    int16_t xMin, yMin, xMax, yMax;  // the box, font units; all 0 for a blank glyph
};

class TestFont {
public:
    static const TestFont& Gothic();
    static const TestFont& Latin();

    const char* FileName() const { return m_pcFileName; }  // "gothic.ttf", "latin.ttf"
    const std::string& Bytes() const { return m_kBytes; }    // the .ttf file

    int UnitsPerEm() const { return m_nUnitsPerEm; }
    // The typographic ascender and descender (descender negative); FreeType makes up each glyph's
    // vertical advance from their distance.
    int Ascender() const { return m_nAscender; }
    int Descender() const { return m_nDescender; }

    bool Has(char32_t ch) const;
    // The glyph of a character; .notdef's for one the face lacks.
    const TestGlyph& Glyph(char32_t ch) const;

private:
    explicit TestFont(const TestFontDesign& kDesign);

    const char* m_pcFileName;
    int m_nUnitsPerEm;
    int m_nAscender;
    int m_nDescender;
    std::vector<TestGlyph> m_kGlyphs;  // .notdef first, then by character
    std::string m_kBytes;
};

} // namespace test
