// The demo installation's interface files through the engine's image loader and NIF reader: the pictures
// the road's screens name read at the sizes the screens cut them by (the icon sheets at the icon table's
// size, each icon a cell of its own), and the lobby's background scene is a node.
#include "engine/main/image/NiPixelData.h"
#include "engine/main/image/NiStandardImageLoader.h"
#include "engine/main/object/NifStream.h"
#include "engine/main/scene/NiNode.h"

#include "support/TempDir.h"
#include "support/install/DemoContent.h"
#include "support/install/models/InstallFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class DemoInterfaceTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(demo::WriteDemoInterface(m_kDir.Path())); }

    std::string PathOf(const char* szFile) const { return (m_kDir.Path() / szFile).string(); }

    // The engine for the reading: the application's tests start none of their own.
    test::WritingEngine m_kEngine;
    test::TempDir m_kDir;
    NiPointer<NiStandardImageLoader> m_spLoader = new NiStandardImageLoader();
};

TEST_F(DemoInterfaceTest, ThePicturesOfTheRoadReadAtTheSizesTheScreensCutThemBy)
{
    struct Case
    {
        const char* szFile;
        uint32_t nSize;
    };
    for (const Case& c :
         {Case{"Data\\Interface\\Icon\\Icon03.bmp", 512}, Case{"Data\\Interface\\Icon\\sIcon01.bmp", 512},
          Case{"Data\\Interface\\loading\\loading_2.dds", 64}, Case{"Data\\Interface\\loading\\tip_03.tga", 32},
          Case{"Data\\Interface\\Lobby\\SelectServer\\lobby_server_window.tga", 32},
          Case{"Data\\Interface\\Lobby\\CharacterSelect\\Background.dds", 32},
          Case{"Data\\Interface\\MainBar\\Main_Bar.tga", 32},
          Case{"Data\\Interface\\OvrelTrade\\Ovrel_ScanWin.tga", 32}}) {
        NiPixelFormat kFormat;
        bool bMipmapped = false;
        uint32_t nWidth = 0, nHeight = 0, nFaces = 0;
        ASSERT_TRUE(
            m_spLoader->ReadImageFileInfo(PathOf(c.szFile).c_str(), kFormat, bMipmapped, nWidth, nHeight, nFaces))
            << c.szFile;
        EXPECT_EQ(nWidth, c.nSize) << c.szFile;
        EXPECT_EQ(nHeight, c.nSize) << c.szFile;
    }
}

TEST_F(DemoInterfaceTest, EachItemIconIsACellOfItsOwnOnTheItemSheet)
{
    const NiPixelDataPtr spSheet =
        m_spLoader->ReadImageFile(PathOf("Data\\Interface\\Icon\\Icon03.bmp").c_str(), nullptr);
    ASSERT_NE(spSheet, nullptr);
    constexpr uint32_t nCell = 32;
    const uint32_t nColumns = spSheet->GetWidth() / nCell;
    // The middle pixel of an icon's cell (cells counted row after row from the top left).
    const auto middle = [&](int32_t nIcon) {
        const uint32_t nIndex = static_cast<uint32_t>(nIcon % 1000);
        const uint32_t x = (nIndex % nColumns) * nCell + nCell / 2;
        const uint32_t y = (nIndex / nColumns) * nCell + nCell / 2;
        const uint32_t nStride = spSheet->GetPixelStride();
        std::string kPixel(nStride, '\0');
        std::memcpy(kPixel.data(), spSheet->GetPixels() + (y * spSheet->GetWidth() + x) * nStride, nStride);
        return kPixel;
    };
    EXPECT_NE(middle(demo::kFirstItemIcon), middle(demo::kFirstItemIcon + 1));
    EXPECT_NE(middle(demo::kFirstItemIcon + 1), middle(demo::kFirstItemIcon + 2));
}

TEST_F(DemoInterfaceTest, TheLobbysBackgroundSceneIsANode)
{
    NifStream kStream;
    ASSERT_TRUE(kStream.LoadFile(PathOf("Data\\Interface\\Lobby\\BackgroundEff.nif").c_str()));
    ASSERT_EQ(kStream.GetTopObjectCount(), 1u);
    const auto* pRoot = NiTypeCastTo<NiNode>(kStream.GetTopObjectAt(0));
    ASSERT_NE(pRoot, nullptr);
    EXPECT_GT(pRoot->GetChildCount(), 0u);
}

} // namespace
