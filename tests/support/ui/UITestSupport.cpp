/*
 * Saves the globals the UI code shares, replaces them with test values for one test and puts them
 * back. The other helpers write plain pictures and copy a quad's corners out of its geometry for
 * comparison.
 */
#include "support/ui/UITestSupport.h"

#include "client/shell/ShellGlobals.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cSprite.h"
#include "support/ImageFileWriters.h"

namespace test {

void UITest::SetUp()
{
    // Saving comes first, since SetScreen and SetInterfacePath below overwrite these values.
    m_pSavedAppWindow = g_hAppWindow;
    m_nSavedWidth = g_nScreenWidth;
    m_nSavedHeight = g_nScreenHeight;
    m_kSavedPath = GetInterfacePath();
    m_kSavedButtonText = cButton::GetSharedTextInfo();
    SetScreen(1024, 768);
    m_spRenderer = new TestRenderer();
    ASSERT_TRUE(SetInterfacePath(m_kFolder.Narrow().c_str()));
    cSprite::CreateSharedProperties();
}

void UITest::TearDown()
{
    // The shared properties are released while the renderer is still current, the reverse of the
    // order in SetUp.
    cSprite::DeleteSharedProperties();
    m_spRenderer = nullptr;
    SetInterfacePath(m_kSavedPath.c_str());
    cButton::GetSharedTextInfo() = m_kSavedButtonText;
    g_hAppWindow = m_pSavedAppWindow;
    g_nScreenWidth = m_nSavedWidth;
    g_nScreenHeight = m_nSavedHeight;
}

void UITest::SetScreen(int nWidth, int nHeight)
{
    g_nScreenWidth = nWidth;
    g_nScreenHeight = nHeight;
}

void UITest::WriteTga(const std::string& kName, uint16_t width, uint16_t height)
{
    TgaFile kTga;
    kTga.width = width;
    kTga.height = height;
    kTga.depth = 32;
    kTga.descriptor = 0x28;  // top-down, 8 alpha bits
    // Four bytes of 0xFF per texel give an opaque white picture.
    kTga.pixels.assign(size_t(width) * height * 4, 0xFF);
    const std::vector<uint8_t> kBytes = kTga.Bytes();
    m_kFolder.WriteFile(kName, kBytes.data(), kBytes.size());
}

// A polygon's vertices start at m_usVOffset in the shared array; polygon 0 must exist and have
// four of them.
std::array<NiPoint3, 4> UITest::Positions(const NiScreenElementsData* pData)
{
    std::array<NiPoint3, 4> akOut{};
    const NiScreenElementsData::Polygon* pPolygon = pData->GetPolygon(0);
    for (size_t i = 0; i < 4; ++i)
        akOut[i] = pData->GetVertices()[pPolygon->m_usVOffset + i];
    return akOut;
}

std::array<NiPoint2, 4> UITest::TexCoords(const NiScreenElementsData* pData)
{
    std::array<NiPoint2, 4> akOut{};
    const NiScreenElementsData::Polygon* pPolygon = pData->GetPolygon(0);
    for (size_t i = 0; i < 4; ++i)
        akOut[i] = pData->GetTextures()[pPolygon->m_usVOffset + i];
    return akOut;
}

} // namespace test
