#pragma once
// The fixture of the font and text tests: the FreeType library started, the two fonts of the editions
// copied at run time from the machine's font packages into the test's folder (never committed), and the
// engine's first font of the host hooks pointing at a font the test owns.
//
// Nanum Gothic Bold (fonts-nanum) has Korean and Latin glyphs, as the font of service type 1; Tahoma
// (fonts-wine) has Latin only, as the font of types 2 and 3. tools/setup installs both packages; a
// missing file fails the test naming its package.

#include "UITestSupport.h"

#include "client/ui/CFont.h"

#include <string>

namespace test {

struct SystemFont
{
    const char* pcFileName;  // as the editions name it
    const char* pcHostPath;  // where the package installs it (seen through Wine's Z: drive)
    const char* pcPackage;
};

extern const SystemFont kNanumFont;
extern const SystemFont kTahomaFont;

class FontTest : public UITest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The font's bytes (read once per run); empty, with a failure naming the package, when missing.
    static const std::string& FontBytes(const SystemFont& kFont);
    // Copies the font into the test's folder; its narrow path, or empty (with a failure) when missing.
    std::string InstallFont(const SystemFont& kFont);
    // InstallFont, then Create; asserts success.
    void MakeFont(CFont& kFont, const SystemFont& kSource);

    // The engine's first font as the host hooks give it (CFont::GetFirstFont).
    static CFont* s_pFirstFont;
    CFont m_kFont;  // Nanum Gothic Bold, created by SetUp and made the first font
};

} // namespace test
