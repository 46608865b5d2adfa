// Loading old maps: the chain of steps from the map's version to the current one, one box per step,
// then the ordinary load; the texture streams two steps rewrite beside the map; and the maps whose
// version or blocks refuse them.
#include "TerrainMapTest.h"

#include "client/map/CsGBObject.h"
#include "client/map/CsGBTerrainLeaf.h"
#include "client/map/MapGlobals.h"
#include "client/map/MapSideFiles.h"

#include "support/MessageBoxRecorder.h"

#include "engine/main/image/NiPixelData.h"
#include "engine/main/object/NiBinaryExtraData.h"
#include "engine/main/object/NifStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using map_test::TerrainMapTest;
using test::MapVersion;
using Bytes = std::vector<uint8_t>;

// The ending shared by the step boxes; a test puts the two version names in front and compares the
// whole text.
const std::wstring BOX_TAIL = L", version updated! Save the map with the map tool to keep the version.";

// Reads from the map that is loaded now, so call it after a successful load. A missing block and
// one of another type both come back empty, which the size checks in the tests then catch.
Bytes Block(const char* szName)
{
    const auto* pBlock = dynamic_cast<const NiBinaryExtraData*>(
        g_pTerrainRoot->GetMapRoot()->FindExtraDataByName(szName));
    return pBlock ? Bytes(pBlock->GetValue(), pBlock->GetValue() + pBlock->GetSize()) : Bytes();
}

// Copying the four bytes avoids an aligned float access into a byte array. There is no range
// check, so the tests assert the block's size before they read from it.
float F32(const Bytes& kBytes, size_t nAt)
{
    float f = 0;
    std::memcpy(&f, kBytes.data() + nAt, 4);
    return f;
}

// An image of the format whose bytes count up from a start value.
NiPixelData* CountingImage(const NiPixelFormat& kFormat, uint8_t nStart)
{
    // Two by two pixels make 16 bytes in RGBA32 and 12 in RGB24. Starting at 100, the RGBA32 bytes
    // run from 100 to 115, so a byte's value tells where it came from.
    auto* pImage = new NiPixelData(2, 2, kFormat);
    for (uint32_t i = 0; i < pImage->GetTotalSizeInBytes(); ++i)
        pImage->GetPixels()[i] = static_cast<uint8_t>(nStart + i);
    return pImage;
}

bool WriteImages(const std::string& strPath, const std::vector<NiPixelData*>& kImages)
{
    NifStream kStream;
    for (NiPixelData* pImage : kImages)
        kStream.InsertTopObject(pImage);
    return kStream.SaveFile(strPath.c_str());
}

// An unreadable file gives an empty list. A top object that is not pixel data gives a null entry,
// so the indices still match the stream's order. The smart pointers keep the images alive after
// the local stream is gone.
std::vector<NiPointer<NiPixelData>> ReadImages(const std::string& strPath)
{
    NifStream kStream;
    std::vector<NiPointer<NiPixelData>> kImages;
    if (!kStream.LoadFile(strPath.c_str()))
        return kImages;
    for (uint32_t i = 0; i < kStream.GetTopObjectCount(); ++i)
        kImages.push_back(dynamic_cast<NiPixelData*>(kStream.GetTopObjectAt(i)));
    return kImages;
}

class MigrationLoad : public TerrainMapTest {
protected:
    test::TestMapBuilder OldMap(uint32_t nVersion)
    {
        test::TestMapBuilder kMap(1);
        kMap.SetVersion(nVersion);
        // Every vertex gets its own height, and multiples of 0.5 are exact in a float, so the
        // loaded grid can be compared with == and a shifted or swapped vertex shows.
        for (size_t i = 0; i < kMap.FieldHeights().size(); ++i)
            kMap.FieldHeights()[i] = 0.5f * static_cast<float>(i);
        return kMap;
    }
    // Writes a small model to disk for a map object to refer to; the returned relative path is
    // what the object's record stores.
    std::string WriteBox()
    {
        std::filesystem::create_directories("Map");
        NifStream kOut;
        kOut.InsertTopObject(map_test::Node("Scene Root", {map_test::Triangle("Box")}));
        EXPECT_TRUE(kOut.SaveFile("Map\\Box.nif"));
        return "Map\\Box.nif";
    }
};

TEST_F(MigrationLoad, ACurrentMapShowsNoBox)
{
    ASSERT_TRUE(LoadableMap().Save(MAP_A));
    test::MessageBoxRecorder kBoxes;
    EXPECT_TRUE(m_kMng.ChangeMap(1));
    EXPECT_EQ(kBoxes.Count(), 0u);
}

TEST_F(MigrationLoad, TheLastOldVersionShowsOneBoxAndLoadsItsHeightsAndObstacles)
{
    test::TestMapBuilder kMap = OldMap(MapVersion(1, 0, 18));
    // One obstacle: a position and four vertices, that is eight coordinates.
    kMap.SetOldObstacles({{100, 200, {0, 0, 50, 0, 50, 50, 0, 50}}});
    ASSERT_TRUE(kMap.Save(MAP_A));
    test::MessageBoxRecorder kBoxes;
    ASSERT_TRUE(m_kMng.ChangeMap(1));

    ASSERT_EQ(kBoxes.Count(), 1u);
    EXPECT_EQ(kBoxes.Boxes()[0].text, L"Version 1.0.18 => Version 1.0.19" + BOX_TAIL);
    // The low four bits of a message box style select its buttons, and 0 is the single OK button.
    EXPECT_EQ(kBoxes.Boxes()[0].style & 0xF, 0u) << "OK only";
    const size_t nVertices = kMap.FieldHeights().size();
    EXPECT_EQ(Block("FieldExtra").size(), 4 * nVertices);
    EXPECT_EQ(g_pTerrainRoot->GetHeightGrid(), kMap.FieldHeights());
    const Bytes kPath = Block("PathExtra");
    // The header takes 28 bytes, the obstacle a type byte and an 8-byte position, and its eight
    // coordinates 32 bytes, 69 in all. The word at 24 counts coordinates, so one obstacle gives 8.
    ASSERT_EQ(kPath.size(), 28u + 9 + 32);
    EXPECT_EQ(kPath[24], 8) << "m = 8n";
    EXPECT_EQ(kPath[28], 0) << "a four-vertex shape";
}

TEST_F(MigrationLoad, TheOldestMapClimbsTwentyStepsAndLoadsWhole)
{
    const std::string strBox = WriteBox();
    // 1026 is 4 * 256 + 2, the version the first box prints as 0.4.2.
    test::TestMapBuilder kMap = OldMap(1026);
    test::TestMapObject kObject;
    kObject.id = 20001;
    kObject.path = strBox;
    kObject.bound = {100, 100, 200, 200};
    kObject.position = {150, 150, 0};
    kMap.Leaf(0, 0).objects = {kObject};
    test::LegacyLight kLight;
    kLight.diffuse = {0.25f, 0.5f, 0.75f};
    kLight.ambient = {0.125f, 0.25f, 0.375f};
    // Swapping rows and columns would exchange the 1 and the -1, so the checks below also fix the
    // row-major order of the stored matrix.
    kLight.rotation = {0, 0, 1, 0, 1, 0, -1, 0, 0};
    kMap.SetLegacyLight(kLight);
    kMap.SetCellObjects(1, {});
    ASSERT_TRUE(kMap.Save(MAP_A));

    test::MessageBoxRecorder kBoxes;
    ASSERT_TRUE(m_kMng.ChangeMap(1));

    const std::vector<test::RecordedBox> kShown = kBoxes.Boxes();
    // One step leads from 0.4.2 to 1.0.0 and nineteen more lead to 1.0.19. Box k after the first
    // therefore announces 1.0.k, which puts 1.0.10 at index 10.
    ASSERT_EQ(kShown.size(), 20u);
    EXPECT_EQ(kShown.front().text, L"Version 0.4.2 => Version 1.0.0" + BOX_TAIL);
    EXPECT_EQ(kShown[10].text, L"Version 1.0.9 => Version 1.0.10" + BOX_TAIL);
    EXPECT_EQ(kShown.back().text, L"Version 1.0.18 => Version 1.0.19" + BOX_TAIL);

    EXPECT_EQ(g_pTerrainRoot->GetHeightGrid(), kMap.FieldHeights());
    CsGBObject* pObject = g_pTerrainRoot->GetRootNode().GetLeaf(0, 0)->FindObject(20001);
    ASSERT_NE(pObject, nullptr);
    // The old record is given no animation values here; these three are what the step from 1.0.15
    // writes into the body.
    EXPECT_EQ(pObject->GetInfo().bAnimate, 1);
    EXPECT_FLOAT_EQ(pObject->GetInfo().fFixedTime, 0.0f);
    EXPECT_FLOAT_EQ(pObject->GetInfo().fAniSpeed, 1.0f);
    EXPECT_FLOAT_EQ(pObject->GetInfo().afTranslate[0], 150.0f);

    const Bytes kLightInfo = Block("LightInfo");
    // A count word and one 120-byte light. Inside the light the diffuse colour starts at 12, the
    // ambient at 24 and the rotation at 68, so green of the diffuse lies at 4 + 12 + 4 = 20.
    ASSERT_EQ(kLightInfo.size(), 124u);
    EXPECT_FLOAT_EQ(F32(kLightInfo, 4 + 12 + 4), 0.5f) << "diffuse green";
    EXPECT_FLOAT_EQ(F32(kLightInfo, 4 + 24 + 8), 0.375f) << "ambient blue";
    EXPECT_FLOAT_EQ(F32(kLightInfo, 4 + 68 + 8), 1.0f) << "rotation row 0, column 2";
    EXPECT_FLOAT_EQ(F32(kLightInfo, 4 + 68 + 24), -1.0f) << "rotation row 2, column 0";

    const Bytes kCells = Block("CellObjectInfo");
    // A count word and one kind of 176 bytes, whose last 16 bytes are the four floats checked
    // here; the first lies at 4 + 160 = 164.
    ASSERT_EQ(kCells.size(), 4u + 176);
    EXPECT_FLOAT_EQ(F32(kCells, 164), 2.0f);
    EXPECT_FLOAT_EQ(F32(kCells, 168), 5.0f);
    EXPECT_FLOAT_EQ(F32(kCells, 172), 0.2f);
    EXPECT_FLOAT_EQ(F32(kCells, 176), 1.2f);
    EXPECT_EQ(g_pTerrainRoot->GetInfo().nCellObjectSize, 500);
}

TEST_F(MigrationLoad, TheAlphaStreamKeepsOnlyItsThirtyTwoBitImagesWithoutAlpha)
{
    ASSERT_TRUE(OldMap(MapVersion(1, 0, 10)).Save(MAP_A));
    const std::string strAlpha = MakeMapStreamFileName(MAP_A, "_AM.cst");
    // The middle image has no alpha channel and must be dropped; different start values on the
    // other two show that both survive in their order.
    ASSERT_TRUE(WriteImages(strAlpha, {CountingImage(NiPixelFormat::RGBA32, 1), CountingImage(NiPixelFormat::RGB24, 1),
                                       CountingImage(NiPixelFormat::RGBA32, 100)}));
    test::MessageBoxRecorder kBoxes;
    ASSERT_TRUE(m_kMng.ChangeMap(1));
    // From 1.0.10 to 1.0.19 there are nine steps.
    EXPECT_EQ(kBoxes.Count(), 9u);

    const auto kImages = ReadImages(strAlpha);
    ASSERT_EQ(kImages.size(), 2u);
    for (const auto& spImage : kImages)
    {
        ASSERT_NE(spImage, nullptr);
        EXPECT_EQ(spImage->GetPixelFormat(), NiPixelFormat::RGBA32);
        // Bytes 3 and 15 are the alpha of the first and the last pixel. They were written as 4 and
        // 16 in the first image, so a zero proves the rewrite.
        EXPECT_EQ(spImage->GetPixels()[3], 0);
        EXPECT_EQ(spImage->GetPixels()[15], 0);
    }
    EXPECT_EQ(kImages[0]->GetPixels()[0], 1);
    EXPECT_EQ(kImages[1]->GetPixels()[2], 102);
    // No temporary file may stay beside the stream once the rewrite is over.
    EXPECT_FALSE(std::filesystem::exists(strAlpha + ".tmp"));
}

TEST_F(MigrationLoad, TheShadowStreamsBecomeGreyAndCopyTheirFirstByte)
{
    ASSERT_TRUE(OldMap(MapVersion(1, 0, 13)).Save(MAP_A));
    const std::string strOriginal = MakeMapStreamFileName(MAP_A, "_SMorg.cst");
    const std::string strEmissive = MakeMapStreamFileName(MAP_A, "_EM.cst");
    ASSERT_TRUE(WriteImages(strOriginal, {CountingImage(NiPixelFormat::RGB24, 10)}));
    ASSERT_TRUE(WriteImages(strEmissive, {CountingImage(NiPixelFormat::RGBA32, 40)}));
    test::MessageBoxRecorder kBoxes;
    ASSERT_TRUE(m_kMng.ChangeMap(1));

    const auto kGrey = ReadImages(strOriginal);
    ASSERT_EQ(kGrey.size(), 1u);
    // The grey of pixel k is byte k of the written image, so the four pixels hold 10, 11, 12 and
    // 13, repeated in all three channels.
    for (uint32_t k = 0; k < 4; ++k)
        for (uint32_t c = 0; c < 3; ++c)
            EXPECT_EQ(kGrey[0]->GetPixels()[3 * k + c], 10 + k) << "pixel " << k;
    const auto kEmissive = ReadImages(strEmissive);
    ASSERT_EQ(kEmissive.size(), 1u);
    // Pixel 1 was written as 44, 45, 46, 47. Its first byte is copied over green and blue, while
    // the alpha keeps its 47.
    const uint8_t* pPixel = kEmissive[0]->GetPixels() + 4;
    EXPECT_EQ(pPixel[0], 44);
    EXPECT_EQ(pPixel[1], 44);
    EXPECT_EQ(pPixel[2], 44);
    EXPECT_EQ(pPixel[3], 47);
}

TEST_F(MigrationLoad, AMissingStreamIsSkipped)
{
    ASSERT_TRUE(OldMap(MapVersion(1, 0, 13)).Save(MAP_A));
    test::MessageBoxRecorder kBoxes;
    EXPECT_TRUE(m_kMng.ChangeMap(1));
    EXPECT_FALSE(std::filesystem::exists(MakeMapStreamFileName(MAP_A, "_EM.cst")));
    // Six steps lead from 1.0.13 to 1.0.19, so the absent streams neither end the chain nor
    // suppress a box.
    EXPECT_EQ(kBoxes.Count(), 6u);
}

TEST_F(MigrationLoad, AMapPathThroughTheParentFolderWritesNoStreamAndStillLoads)
{
    ASSERT_TRUE(OldMap(MapVersion(1, 0, 10)).Save(MAP_A));
    const std::string strAlpha = MakeMapStreamFileName(MAP_A, "_AM.cst");
    ASSERT_TRUE(WriteImages(strAlpha, {CountingImage(NiPixelFormat::RGBA32, 1)}));
    test::MessageBoxRecorder kBoxes;
    EXPECT_TRUE(m_kMng.LoadMapFile("Data\\Map\\..\\Map\\A.nif", LOAD_MODE_GAME));
    const auto kImages = ReadImages(strAlpha);
    ASSERT_EQ(kImages.size(), 1u);
    // The image started at 1, so its first alpha byte is 4; a rewrite would have made it 0.
    EXPECT_EQ(kImages[0]->GetPixels()[3], 4) << "not rewritten";
}

TEST_F(MigrationLoad, DamagedOldMapsFailWithoutFurtherBoxes)
{
    test::TestMapBuilder kCounted = OldMap(MapVersion(1, 0, 4));
    // The leaf claims three objects but has no records for them, which the step that rewrites the
    // object records must refuse.
    kCounted.Leaf(1, 0).objectCount = 3;
    ASSERT_TRUE(kCounted.Save(MAP_A));
    test::MessageBoxRecorder kBoxes;
    EXPECT_FALSE(m_kMng.ChangeMap(1));
    EXPECT_EQ(kBoxes.Count(), 1u) << "the step's own box, then nothing";

    test::TestMapBuilder kShort = OldMap(MapVersion(1, 0, 9));
    ASSERT_TRUE(kShort.Save(MAP_B));
    NiPointer<CsNiNode> spRoot = kShort.Build();
    const auto* pInfo = dynamic_cast<const NiBinaryExtraData*>(spRoot->FindExtraDataByName("RootInfo"));
    ASSERT_NE(pInfo, nullptr);
    // Sixteen bytes are the share of one vertex in the old grid, so the header still promises one
    // vertex more than the block holds.
    Bytes kInfo(pInfo->GetValue(), pInfo->GetValue() + pInfo->GetSize() - 16);
    auto* pCut = new NiBinaryExtraData;
    pCut->SetValue(static_cast<uint32_t>(kInfo.size()), kInfo.data());
    // The old block goes first, so that the name leads to the shortened one.
    spRoot->RemoveExtraDataByName("RootInfo");
    spRoot->AddExtraData("RootInfo", pCut);
    NifStream kOut;
    kOut.InsertTopObject(spRoot);
    ASSERT_TRUE(kOut.SaveFile(MAP_B));
    EXPECT_FALSE(m_kMng.ChangeMap(2)) << "a header shorter than its grid";
    // The recorder is still the one from above: one box from the first map and one from this one.
    EXPECT_EQ(kBoxes.Count(), 2u);
}

} // namespace
