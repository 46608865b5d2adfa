/*
 * Gives each font test a running library and one created font that the engine's first-font hook
 * returns. SetUp starts the library before MakeFont, which copies the font's cached bytes into the
 * test's folder and creates the font from that copy. TearDown goes the opposite way.
 */
#include "FontTestSupport.h"

#include "client/ui/HostHooks.h"

#include <map>

namespace test {

const SystemFont kNanumFont{"NanumGothicBold.ttf", "Z:\\usr\\share\\fonts\\truetype\\nanum\\NanumGothicBold.ttf",
                            "fonts-nanum"};
const SystemFont kTahomaFont{"tahoma.ttf", "Z:\\usr\\share\\wine\\fonts\\tahoma.ttf", "fonts-wine"};

CFont* FontTest::s_pFirstFont = nullptr;

void FontTest::SetUp()
{
    UITest::SetUp();
    ASSERT_TRUE(CFont::InitLibrary());
    s_pFirstFont = &m_kFont;
    // The lambda reads the static pointer at each call, so it returns null once TearDown has
    // cleared it.
    UI::GetHostHooks().pfnFirstFont = [] { return s_pFirstFont; };
    MakeFont(m_kFont, kNanumFont);
}

void FontTest::TearDown()
{
    // The faces belong to the library, so the font goes before ReleaseLibrary.
    m_kFont.Delete();
    s_pFirstFont = nullptr;
    CFont::ReleaseLibrary();
    UITest::TearDown();
}

const std::string& FontTest::FontBytes(const SystemFont& kFont)
{
    static std::map<std::string, std::string> s_kCache;
    auto it = s_kCache.find(kFont.pcHostPath);
    if (it == s_kCache.end())
        it = s_kCache.emplace(kFont.pcHostPath, ReadFileBytes(kFont.pcHostPath)).first;
    // An empty result stays cached too, so each later request fails again without another read.
    if (it->second.empty())
        ADD_FAILURE() << kFont.pcHostPath << " is missing: install the package " << kFont.pcPackage
                      << " (tools/setup does)";
    return it->second;
}

std::string FontTest::InstallFont(const SystemFont& kFont)
{
    const std::string& kBytes = FontBytes(kFont);
    if (kBytes.empty())
        return std::string();
    return m_kFolder.WriteFile(kFont.pcFileName, kBytes).string();
}

void FontTest::MakeFont(CFont& kFont, const SystemFont& kSource)
{
    const std::string kPath = InstallFont(kSource);
    ASSERT_FALSE(kPath.empty());
    ASSERT_TRUE(kFont.Create(kPath.c_str())) << kPath;
}

} // namespace test
