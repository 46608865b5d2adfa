// A map saved by the test map builder: the map NIF with its map-wide blocks, read back by the engine's
// reader, and the side files beside it, read by the terrain root and the path finder's ground reader.
#include "client/map/CsGBTerrainLeaf.h"
#include "client/map/CsGBTerrainRoot.h"
#include "client/map/MapGlobals.h"

#include "support/TempDir.h"
#include "support/map/TestMapBuilder.h"

#include "engine/main/geometry/NiGeometry.h"
#include "engine/main/image/NiPixelData.h"
#include "engine/main/image/NiSourceTexture.h"
#include "engine/main/object/NiBinaryExtraData.h"
#include "engine/main/object/NifStream.h"
#include "engine/main/scene/NiTexturingProperty.h"
#include "platform/pathfinding/GroundFormat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

TEST(SavedMap, TheMapAndItsSideFilesLoadAsTheGameReadsThem)
{
    // Has to come before LoadFile, since the file's top object is expected back as a CsNiNode.
    RegisterCsNiNode();
    test::TempDir kDir;
    // The relative paths below resolve inside the temporary directory. Being declared after kDir,
    // this object is destroyed before it.
    test::ScopedCurrentDirectory kCwd(kDir.Path());
    test::TestMapBuilder kMap(1);
    kMap.Leaf(0, 0).color = 0xFFFF0000;
    kMap.Leaf(1, 1).color = 0xFF0000FF;
    const int32_t nGridX = kMap.Info().nGridX;
    // Vertex (3, 2) is element 3 + 2 x 33 = 69 of the height field.
    kMap.FieldHeights()[3 + 2 * nGridX] = 42.0f;
    kMap.Grid().Block(4, 5);
    ASSERT_TRUE(kMap.Save("Data\\Map\\F.nif"));

    NifStream kStream;
    ASSERT_TRUE(kStream.LoadFile("Data\\Map\\F.nif"));
    // The smart pointer shares ownership of the root with the stream.
    NiPointer<CsNiNode> spRoot = dynamic_cast<CsNiNode*>(kStream.GetTopObjectAt(0));
    ASSERT_NE(spRoot, nullptr);
    const auto* pInfo = dynamic_cast<const NiBinaryExtraData*>(spRoot->FindExtraDataByName("RootInfo"));
    ASSERT_NE(pInfo, nullptr);
    EXPECT_EQ(pInfo->GetSize(), 700u);
    const auto* pField = dynamic_cast<const NiBinaryExtraData*>(spRoot->FindExtraDataByName("FieldExtra"));
    ASSERT_NE(pField, nullptr);
    EXPECT_EQ(nGridX, 33) << "two leaves of 16 cells and the last vertex";
    // One 4-byte float per vertex: 4 x 33 x 33 = 4356 bytes.
    ASSERT_EQ(pField->GetSize(), 4u * 33 * 33);
    float fHeight = 0.0f;
    // Element 69 starts at byte 276. Copying the bytes avoids reading a float through a byte
    // pointer.
    std::memcpy(&fHeight, pField->GetValue() + 4 * (3 + 2 * nGridX), 4);
    EXPECT_FLOAT_EQ(fHeight, 42.0f) << "vertex (x, y) at x + y x grid X";

    std::ifstream kGroundFile("Data\\Map\\F.xml", std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::string strGround((std::istreambuf_iterator<char>(kGroundFile)), std::istreambuf_iterator<char>());
    pathfinding::GroundData kGround;
    std::string strError;
    ASSERT_TRUE(pathfinding::ReadGround(strGround.data(), strGround.size(), kGround, strError)) << strError;
    EXPECT_EQ(kGround.vertices.size(), 4u);
    EXPECT_EQ(kGround.vertices[2].x, 2000) << "the ground covers the map's square";

    // A global shared with other tests, set before the terrain is built and reset at the end.
    g_nLoadMode = LOAD_MODE_GAME;
    CsGBTerrainRoot kRoot;
    // The map information is copied in by hand, since this test reads the block itself. It must be
    // in place before CreateTree.
    std::memcpy(&kRoot.GetInfo(), pInfo->GetValue(), sizeof(CsGBTerrainRoot::sINFO));
    kRoot.SetMapRoot(spRoot);
    ASSERT_TRUE(kRoot.CreateTree());
    kRoot.LoadMoveGrid("Data\\Map\\F.nif");
    EXPECT_EQ(kRoot.GetGridColumns(), 21u);
    // Cell (4, 5) was blocked before saving. Its neighbour shows that the flag came back at the
    // right place and did not spread.
    EXPECT_FALSE(kRoot.IsFreeCell(4, 5));
    EXPECT_TRUE(kRoot.IsFreeCell(5, 5));

    kRoot.LoadBaseMaps("Data\\Map\\F.nif");
    // Follows a leaf's geometry to the first pixel of its base texture. A missing property, map,
    // texture or pixel block gives 0, which matches none of the expected colours. The pixel bytes
    // are ordered red, green, blue, alpha, so 255, 0, 0, 255 becomes 0xFFFF0000.
    auto colorOf = [&](int i) -> uint32_t {
        NiGeometry* pGeometry = static_cast<CsGBTerrainLeaf*>(kRoot.GetRootNode().GetChild(i))->GetGeometry();
        auto* pTexturing = static_cast<NiTexturingProperty*>(pGeometry->GetPropertyByType(NiProperty::TYPE_TEXTURING));
        const NiTexturingProperty::Map* pBase = pTexturing ? pTexturing->GetBaseMap() : nullptr;
        const auto* pTexture = pBase ? dynamic_cast<const NiSourceTexture*>(pBase->GetTexture()) : nullptr;
        const NiPixelData* pPixels = pTexture ? pTexture->GetSourcePixelData() : nullptr;
        if (!pPixels)
            return 0;
        const uint8_t* p = pPixels->GetPixels();
        return (uint32_t{p[3]} << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    };
    EXPECT_EQ(colorOf(0), 0xFFFF0000u);
    // This leaf was given no colour and comes back opaque grey. Leaves (0, 0) and (1, 1) are
    // children 0 and 3.
    EXPECT_EQ(colorOf(1), 0xFF808080u);
    EXPECT_EQ(colorOf(3), 0xFF0000FFu);
    kRoot.ReleaseTree();
    g_nLoadMode = 0;
}

} // namespace
