// A map's texture streams: one image per leaf with content, in leaf order.
#include "client/map/CsGBTerrainLeaf.h"
#include "client/map/CsGBTerrainRoot.h"
#include "client/map/MapGlobals.h"

#include "support/TempDir.h"
#include "support/map/TestMapBuilder.h"

#include "engine/main/geometry/NiGeometry.h"
#include "engine/main/image/NiPixelData.h"
#include "engine/main/object/NifStream.h"
#include "engine/main/scene/NiTexturingProperty.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// Checks that the images of a map's .cst streams end up on the right terrain leaves. The fixture
// builds a tree of four leaves, of which 0 and 3 have content; a test writes streams under bare
// names into a temporary current directory, loads them through the root as F.nif and reads the
// textures back from the leaf geometry. The order of the images in a stream is what ties them to
// leaves.
class TerrainStreamTest : public testing::Test {
protected:
    TerrainStreamTest() : m_kCwd(m_kDir.Path())
    {
        RegisterCsNiNode();
        g_nLoadMode = LOAD_MODE_GAME;
        test::TestMapBuilder kMap(1);
        // Column and row map to child column + 2 * row of the root, so these two are children 1
        // and 2.
        kMap.Leaf(1, 0).content = false;
        kMap.Leaf(0, 1).content = false;
        m_kRoot.GetInfo() = kMap.Info();
        m_kRoot.SetMapRoot(kMap.Build());
        EXPECT_TRUE(m_kRoot.CreateTree());
        // Every leaf the game builds has content; the map tool's leaves 1 and 2 have none.
        for (int i : {1, 2})
            m_kRoot.GetRootNode().GetChild(i)->GetBlock().bContent = 0;
    }
    ~TerrainStreamTest() override { g_nLoadMode = 0; }

    // A stream of images whose widths tell them apart.
    static void WriteStream(const char* szName, std::initializer_list<uint32_t> kWidths)
    {
        NifStream kStream;
        for (uint32_t nWidth : kWidths)
            kStream.InsertTopObject(new NiPixelData(nWidth, 2, NiPixelFormat::RGB24));
        ASSERT_TRUE(kStream.SaveFile(szName));
    }
    // Null while the leaf has no texturing property, which is how the tests recognise a leaf that
    // got no image.
    NiTexturingProperty* Texturing(int i)
    {
        NiGeometry* pGeometry = static_cast<CsGBTerrainLeaf*>(m_kRoot.GetRootNode().GetChild(i))->GetGeometry();
        return static_cast<NiTexturingProperty*>(pGeometry->GetPropertyByType(NiProperty::TYPE_TEXTURING));
    }
    static uint32_t Width(const NiTexturingProperty::Map* pMap)
    {
        // A missing map or texture gives 0, so a wrong result fails the comparison instead of
        // crashing.
        return pMap && pMap->GetTexture() ? pMap->GetTexture()->GetWidth() : 0;
    }

    // Must come before m_kCwd, which is constructed from its path.
    test::TempDir m_kDir;
    test::ScopedCurrentDirectory m_kCwd;
    CsGBTerrainRoot m_kRoot;
};

TEST_F(TerrainStreamTest, ImagesGoToTheLeavesWithContentInLeafOrder)
{
    WriteStream("F_BM.cst", {4, 8});
    WriteStream("F_SM.cst", {16, 32});
    m_kRoot.LoadBaseMaps("F.nif");
    m_kRoot.LoadShadowMaps("F.nif");

    ASSERT_NE(Texturing(0), nullptr);
    ASSERT_NE(Texturing(3), nullptr);
    EXPECT_EQ(Texturing(1), nullptr);
    EXPECT_EQ(Texturing(2), nullptr);
    EXPECT_EQ(Width(Texturing(0)->GetBaseMap()), 4u);
    // The second image goes to leaf 3: the leaves without content use up no image.
    EXPECT_EQ(Width(Texturing(3)->GetBaseMap()), 8u);
    EXPECT_EQ(Width(Texturing(0)->GetShaderMap(1)), 16u);
    EXPECT_EQ(Width(Texturing(3)->GetShaderMap(1)), 32u);
}

TEST_F(TerrainStreamTest, WithoutShaderSupportTheBaseMapReplacesOnTheSecondSetAndNoAlphaStreamIsRead)
{
    ASSERT_FALSE(g_bShaderSupport);
    WriteStream("F_BM.cst", {4, 8});
    WriteStream("F_AM.cst", {64, 64});
    m_kRoot.LoadBaseMaps("F.nif");
    m_kRoot.LoadAlphaMaps("F.nif");
    ASSERT_NE(Texturing(0), nullptr);
    EXPECT_EQ(Texturing(0)->GetApplyMode(), NiTexturingProperty::APPLY_REPLACE);
    EXPECT_EQ(Texturing(0)->GetBaseMap()->GetTextureIndex(), 1u);
    // F_AM.cst exists, so the empty slot 5 shows that it was not read, not that it was missing.
    EXPECT_EQ(Texturing(0)->GetShaderMap(5), nullptr);
}

TEST_F(TerrainStreamTest, AShortStreamStopsAtItsEndAndAMissingOneIsSkipped)
{
    WriteStream("F_BM.cst", {4});
    m_kRoot.LoadBaseMaps("F.nif");
    m_kRoot.LoadShadowMaps("F.nif"); // no file: nothing, and no box
    EXPECT_EQ(Width(Texturing(0)->GetBaseMap()), 4u);
    // The single image went to leaf 0, and the stream ended before leaf 3 got one.
    EXPECT_EQ(Texturing(3), nullptr);
    EXPECT_EQ(Texturing(0)->GetShaderMap(1), nullptr);
}

} // namespace
