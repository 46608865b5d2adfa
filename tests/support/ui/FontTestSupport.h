#pragma once
// The fixture of the font and text tests: the FreeType library started, the two test faces (Gothic with
// Korean and Latin glyphs, as the font of service type 1; Latin with no Hangul, as the font of types 2
// and 3) written into the test's folder, and the engine's first font of the host hooks pointing at a font
// the test owns.
//
// The expectations come from the faces' own numbers, scaled the way FreeType scales a TrueType font whose
// header asks for whole pixels per em: font units x pixels per em / units per em, advances and the made-up
// vertical advance rounded to whole pixels, a glyph's box widened to whole pixels.

#include "support/ui/UITestSupport.h"

#include "client/ui/CFont.h"
#include "support/TestFont.h"

#include <string>

namespace test {

class FontTest : public UITest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the face into the test's folder; its narrow path.
    std::string InstallFont(const TestFont& kFont);
    // InstallFont, then Create; asserts success.
    void MakeFont(CFont& kFont, const TestFont& kSource);

    // --- what the face's numbers say, at the pixels per em of a face of a created font ---
    // The whole-pixel advance of a character (.notdef's where the face lacks it); 0 for '\r'.
    static int ExpectedAdvance(const TestFont& kFont, FT_Face hFace, wchar_t ch);
    static int ExpectedWidth(const TestFont& kFont, FT_Face hFace, const wchar_t* pText);
    // The line height CFont measures on the probe characters "b", "g" and "불".
    static int ExpectedLineHeight(const TestFont& kFont, FT_Face hFace);

    // The engine's first font as the host hooks give it (CFont::GetFirstFont).
    static CFont* s_pFirstFont;
    CFont m_kFont;  // the Gothic face, created by SetUp and made the first font
};

} // namespace test
