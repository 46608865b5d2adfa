// Each step of the map version chain on its own: a map written at the step's start version, the step
// run on its map root, and the blocks it rewrites checked byte by byte.
#include "MapObjectFixture.h"

#include "client/map/MapMigration.h"

#include "support/map/TestMapBuilder.h"

#include "engine/main/object/NiBinaryExtraData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using test::MapVersion;
using Bytes = std::vector<uint8_t>;

// Offsets such as 30 and 46 in the obstacle block are not multiples of four, so the word is copied
// out, not read through a cast pointer. The caller must know that four bytes exist at nAt.
uint32_t U32(const Bytes& kBytes, size_t nAt)
{
    uint32_t n = 0;
    std::memcpy(&n, kBytes.data() + nAt, 4);
    return n;
}

float F32(const Bytes& kBytes, size_t nAt)
{
    float f = 0;
    std::memcpy(&f, kBytes.data() + nAt, 4);
    return f;
}

// Holds the map root a step works on. A test describes a map with a builder, runs the step that
// starts at the builder's version, and reads the rewritten blocks back from the same root. Tests
// that damage the root or need its old blocks build it themselves first.
class MigrationStep : public map_test::MapObjects {
protected:
    MigrationStep() { RegisterCsNiNode(); }

    // Runs the step of the builder's version on a fresh map root; the blocks before are kept in m_kBefore.
    bool RunStep(const test::TestMapBuilder& kMap)
    {
        // The root is built anew here, so changes made to an earlier root are lost; a test that
        // edits the root must call the step itself. Blocks read from an earlier build of the same
        // builder still serve as the state before the step.
        m_spRoot = kMap.Build();
        const sMAP_MIGRATION_STEP* pStep = FindMapMigrationStep(kMap.Version());
        // False stands for a version without a step as well as for a step that failed.
        if (!pStep)
            return false;
        sMAP_MIGRATION kMigration = Migration();
        return pStep->fnStep(kMigration);
    }
    // A migration of the current map root.
    sMAP_MIGRATION Migration()
    {
        sMAP_MIGRATION kMigration;
        kMigration.pMapRoot = m_spRoot;
        kMigration.szMapPath = "Map\\Old.nif";
        // The callback looks at m_spRoot when it is called, while pMapRoot is taken now. Set the
        // root before asking for a migration, and do not replace it before the step has run.
        kMigration.fnLeafKeys = [this] { return m_kRoot.RebuildLeafKeys(m_spRoot); };
        return kMigration;
    }
    // Returns a copy, so bytes taken before a step stay as they were while the step replaces the
    // block. Use HasBlock where a missing block must be told from an empty one.
    Bytes Block(const char* szName) const
    {
        Bytes kBytes;
        map_migration::CopyBlock(m_spRoot, szName, kBytes);
        return kBytes;
    }
    bool HasBlock(const char* szName) const { return m_spRoot->FindExtraDataByName(szName) != nullptr; }

    NiPointer<CsNiNode> m_spRoot;
};

// A depth-1 map with 3 x 3 vertices per leaf: 5 x 5 = 25 grid vertices, heights 1, 2, 3 ...
test::TestMapBuilder MapAt(uint32_t nVersion)
{
    test::TestMapBuilder kMap(1, 3);
    kMap.SetVersion(nVersion);
    // Heights start at 1, so a vertex that a step wrongly clears differs from all real ones, and
    // vertex i holds i + 1.
    for (size_t i = 0; i < kMap.FieldHeights().size(); ++i)
        kMap.FieldHeights()[i] = static_cast<float>(i + 1);
    return kMap;
}
// Sizes the grids below: 16 bytes per vertex make 400 bytes in the old layout, and the 4 bytes of
// a bare height make 100 in the last one.
constexpr size_t VERTICES = 25;

TEST_F(MigrationStep, TheVersionOnlyStepsChangeNoBlock)
{
    for (uint32_t nFrom : {1026u, MapVersion(1, 0, 0), MapVersion(1, 0, 1), MapVersion(1, 0, 12)})
    {
        test::TestMapBuilder kMap = MapAt(nFrom);
        m_spRoot = kMap.Build();
        // The version word is part of this block, so the comparison also shows that a step leaves
        // the version alone.
        const Bytes kBefore = Block("RootInfo");
        ASSERT_TRUE(RunStep(kMap)) << nFrom;
        EXPECT_EQ(Block("RootInfo"), kBefore) << nFrom;
    }
}

TEST_F(MigrationStep, TheHeaderInsertionsGrowRootInfoAtTheirOffsets)
{
    struct Insertion {
        uint32_t nFrom;
        size_t nOffset;
        Bytes kInserted;
    };
    auto Floats = [](std::initializer_list<float> kValues) {
        Bytes kBytes;
        for (float f : kValues)
        {
            kBytes.resize(kBytes.size() + 4);
            std::memcpy(kBytes.data() + kBytes.size() - 4, &f, 4);
        }
        return kBytes;
    };
    // The offsets form a chain, as each insertion ends where the next one starts: 608 + 260 = 868,
    // + 24 = 892, + 8 = 900, + 4 = 904, and + 20 gives the 924-byte header that the split expects.
    const Insertion kCases[] = {
        {MapVersion(1, 0, 2), 608, Bytes(260, 0)},
        {MapVersion(1, 0, 3), 868, Floats({0.1f, 0.1f, 0.1f, 10000.0f, 30000.0f, 20000.0f})},
        {MapVersion(1, 0, 5), 892, Floats({15000.0f, 25000.0f})},
        {MapVersion(1, 0, 6), 900, Bytes(4, 0)},
        {MapVersion(1, 0, 7), 904, Bytes(20, 0)},
    };
    for (const Insertion& kCase : kCases)
    {
        test::TestMapBuilder kMap = MapAt(kCase.nFrom);
        kMap.Info().afFogColor[0] = 0.7f; // written from 1.0.4 on: shows where the old bytes went
        m_spRoot = kMap.Build();
        Bytes kExpected = Block("RootInfo");
        ASSERT_GE(kExpected.size(), kCase.nOffset);
        // The expected block is the old one with the new bytes pushed in, so a step that
        // overwrites bytes or moves the wrong part fails on the whole comparison.
        kExpected.insert(kExpected.begin() + static_cast<std::ptrdiff_t>(kCase.nOffset), kCase.kInserted.begin(),
                         kCase.kInserted.end());
        ASSERT_TRUE(RunStep(kMap)) << kCase.nFrom;
        const Bytes kAfter = Block("RootInfo");
        EXPECT_EQ(kAfter, kExpected) << "step from " << kCase.nFrom;
        // The grid directly follows the inserted bytes, so the insertion sits at the end of the
        // old header. From 1.0.2 this is 608 + 260 + 400 = 1268 bytes.
        EXPECT_EQ(kAfter.size(), kCase.nOffset + kCase.kInserted.size() + 16 * VERTICES) << kCase.nFrom;
    }
}

TEST_F(MigrationStep, TheSplitMakesTheHeaderTheHeightsTheObstaclesAndTheSkyBox)
{
    test::TestMapBuilder kMap = MapAt(MapVersion(1, 0, 9));
    kMap.Info().afFogColor[1] = 0.6f;
    kMap.Info().fFogStart = 1234.0f;
    kMap.Info().fTerrainViewDistance = 777.0f;
    kMap.Info().dwMaxObjectID = 20005;
    kMap.SetOldObstacles({{10, 20, {1, 2, 3, 4, 5, 6, 7, 8}}, {30, 40, {9, 10, 11, 12, 13, 14, 15, 16}}});
    ASSERT_TRUE(RunStep(kMap));

    const Bytes kInfo = Block("RootInfo");
    // The 924-byte header shrinks to 700, since the grid, the obstacles and the sky box move to
    // blocks of their own.
    ASSERT_EQ(kInfo.size(), 700u);
    EXPECT_EQ(U32(kInfo, 0), MapVersion(1, 0, 9)) << "the version word is the caller's";
    EXPECT_EQ(U32(kInfo, 596), 20005u);
    // The second colour component was set, so it lies one float after the start of the fog colour
    // at 600.
    EXPECT_FLOAT_EQ(F32(kInfo, 604), 0.6f) << "the fog at 600";
    EXPECT_FLOAT_EQ(F32(kInfo, 612), 1234.0f);
    EXPECT_FLOAT_EQ(F32(kInfo, 628), 777.0f);
    // The last 64 bytes, 636 to 699, have no old counterpart in this map and must be zero.
    EXPECT_EQ(Bytes(kInfo.begin() + 636, kInfo.end()), Bytes(64, 0));

    const Bytes kField = Block("FieldExtra");
    // The split moves the grid with its full 16 bytes per vertex. The 25 heights come first as one
    // array, so the last of them is at byte 96.
    ASSERT_EQ(kField.size(), 16 * VERTICES);
    EXPECT_FLOAT_EQ(F32(kField, 0), 1.0f);
    EXPECT_FLOAT_EQ(F32(kField, 4 * (VERTICES - 1)), 25.0f);

    const Bytes kPath = Block("PathExtra");
    // A 20-byte header, then 40 bytes per obstacle: 8 for the position and 32 for eight
    // coordinates. All positions precede all vertices, so with two obstacles the vertices begin at
    // 20 + 2 * 8 = 36.
    ASSERT_EQ(kPath.size(), 20u + 2 * 40);
    EXPECT_EQ(U32(kPath, 0), 2u);
    EXPECT_EQ(U32(kPath, 20), 10u) << "first position x";
    EXPECT_EQ(U32(kPath, 36), 1u) << "first vertex coordinate after the positions";
    EXPECT_EQ(Block("SkyBoxInfo"), Bytes(264, 0));
}

TEST_F(MigrationStep, TheLastStepCutsTheHeightsAndRebuildsTheObstacles)
{
    test::TestMapBuilder kMap = MapAt(MapVersion(1, 0, 18));
    kMap.SetOldObstacles({{10, 20, {1, 2, 3, 4, 5, 6, 7, 8}}, {30, 40, {9, 10, 11, 12, 13, 14, 15, 16}}});
    ASSERT_TRUE(RunStep(kMap));

    const Bytes kField = Block("FieldExtra");
    // Of the 400 bytes only the leading height array stays; vertex 7 still reads 8.
    ASSERT_EQ(kField.size(), 4 * VERTICES);
    EXPECT_FLOAT_EQ(F32(kField, 4 * 7), 8.0f);
    const Bytes kPath = Block("PathExtra");
    // The header grows to 28 bytes and the obstacles gain a type byte: 28 + 18 + 64 = 110 bytes.
    // The two type bytes are at 28 and 29, the positions start at 30 and the coordinates at 30 +
    // 16 = 46.
    ASSERT_EQ(kPath.size(), 28u + 9 * 2 + 4 * 16);
    EXPECT_EQ(U32(kPath, 0), 2u);
    EXPECT_EQ(U32(kPath, 24), 16u) << "m = 8n";
    EXPECT_EQ(kPath[28], 0);
    EXPECT_EQ(kPath[29], 0);
    EXPECT_EQ(U32(kPath, 30), 10u);
    EXPECT_EQ(U32(kPath, 46), 1u);
    // The last coordinate of the second obstacle closes the block, which shows that nothing was
    // cut or added at the end.
    EXPECT_EQ(U32(kPath, kPath.size() - 4), 16u);
}

TEST_F(MigrationStep, TheCellObjectStepsSetTheGridAndGrowTheKinds)
{
    test::TestMapBuilder kGrid = MapAt(MapVersion(1, 0, 16));
    ASSERT_TRUE(RunStep(kGrid));
    EXPECT_EQ(U32(Block("RootInfo"), 660), 20u);
    EXPECT_EQ(U32(Block("RootInfo"), 664), 500u);

    test::TestMapBuilder kKinds = MapAt(MapVersion(1, 0, 17));
    kKinds.SetCellObjects(2, {0xAB, 0xCD});
    ASSERT_TRUE(RunStep(kKinds));
    const Bytes kCells = Block("CellObjectInfo");
    // A count word, two kinds of 176 bytes and the two placement bytes, 358 in all.
    ASSERT_EQ(kCells.size(), 4u + 2 * 176 + 2);
    // Byte 159 of the first kind and the first byte of the second enclose the 16 new bytes, so
    // these two checks show that the floats went in after the kind's old data and pushed the next
    // kind back.
    EXPECT_EQ(kCells[4 + 159], 1);
    EXPECT_FLOAT_EQ(F32(kCells, 4 + 160), 2.0f);
    EXPECT_FLOAT_EQ(F32(kCells, 4 + 164), 5.0f);
    EXPECT_FLOAT_EQ(F32(kCells, 4 + 168), 0.2f);
    EXPECT_FLOAT_EQ(F32(kCells, 4 + 172), 1.2f);
    EXPECT_EQ(kCells[4 + 176], 2) << "the second kind";
    EXPECT_EQ(kCells[kCells.size() - 2], 0xAB) << "the placement data is kept";

    // A map without cell objects passes the step, and no empty block is made for it.
    test::TestMapBuilder kNone = MapAt(MapVersion(1, 0, 17));
    EXPECT_TRUE(RunStep(kNone));
    EXPECT_FALSE(HasBlock("CellObjectInfo"));
}

TEST_F(MigrationStep, TheLeafDataHeadersGainAFifthLayer)
{
    test::TestMapBuilder kMap = MapAt(MapVersion(1, 0, 10));
    // Leaves are numbered along x first: (1, 0) is leaf 1 and (0, 1) is leaf 2, as the block names
    // below show.
    kMap.Leaf(1, 0).content = false;
    kMap.Leaf(0, 1).objects.push_back({});
    ASSERT_TRUE(RunStep(kMap));
    const Bytes kData = Block("_5_0_data");
    // The header ends at 1336, and the leaf's 3 x 3 heights follow as 36 bytes.
    ASSERT_EQ(kData.size(), 1336u + 4 * 9);
    EXPECT_EQ(U32(kData, 1328), 10000u) << "1000 x 10";
    // The new layer fills 260 zero bytes from 1068, and the word behind it moves to 1328.
    EXPECT_EQ(Bytes(kData.begin() + 1068, kData.begin() + 1328), Bytes(260, 0));
    EXPECT_FLOAT_EQ(F32(kData, 1336 + 4), 10.0f) << "the heights follow";
    EXPECT_FALSE(HasBlock("_5_1_data")) << "a leaf without terrain stays without";
    // Leaf 2 was given one object; its count in front of the insertion must not move.
    EXPECT_EQ(U32(Block("_5_2_data"), 24), 1u);
}

TEST_F(MigrationStep, TheLightStepMakesADefaultDirectionalLightWithoutALegacyLight)
{
    test::TestMapBuilder kMap = MapAt(MapVersion(1, 0, 11));
    // No legacy light was set on the builder, so the step has nothing to convert and fills in its
    // own values.
    ASSERT_TRUE(RunStep(kMap));
    const Bytes kLight = Block("LightInfo");
    ASSERT_EQ(kLight.size(), 124u);
    EXPECT_EQ(U32(kLight, 0), 1u);
    EXPECT_EQ(U32(kLight, 4), 0u) << "directional";
    EXPECT_FLOAT_EQ(F32(kLight, 4 + 12), 0.3f) << "the default diffuse";
    // Element 1 of the matrix, row 0 and column 1, lies 4 bytes into the rotation at 68.
    EXPECT_FLOAT_EQ(F32(kLight, 4 + 68 + 4), -1.0f) << "the default rotation";
}

// --- the object records ---

class ObjectStep : public MigrationStep {
protected:
    test::TestMapObject Object(int32_t nID, const std::string& strModel, uint32_t nFlags = 0)
    {
        test::TestMapObject kObject;
        kObject.id = nID;
        kObject.path = strModel;
        kObject.flags = nFlags;
        // All numbers differ, so a body whose fields were moved cannot match by chance.
        kObject.position = {1.0f, 2.0f, 3.0f};
        kObject.bound = {4.0f, 5.0f, 6.0f, 7.0f};
        return kObject;
    }
    // The records of leaf 0's "_object" block.
    std::vector<Bytes> Records() const
    {
        const Bytes kBlock = Block("_5_0_object");
        std::vector<Bytes> kRecords;
        // A record starts with two words, the second being its whole size with these 8 bytes
        // included, which leads to the next record.
        for (size_t nPos = 0; nPos + 8 <= kBlock.size();)
        {
            const uint32_t nSize = U32(kBlock, nPos + 4);
            // A size under 8 would keep the loop in place or cut the header, and one past the end
            // would read outside the block. The walk stops there, and the test then sees too few
            // records.
            if (nSize < 8 || nPos + nSize > kBlock.size())
                break;
            kRecords.emplace_back(kBlock.begin() + static_cast<std::ptrdiff_t>(nPos),
                                  kBlock.begin() + static_cast<std::ptrdiff_t>(nPos + nSize));
            nPos += nSize;
        }
        return kRecords;
    }
    std::string m_strPlain = WriteModel("Plain", nullptr);
    std::string m_strTable = WriteModel("Tabled", "table");
    std::string m_strPortal = WriteModel("Gate", "pt");
    std::string m_strShadow = WriteModel("Shade", "shadow");
};

TEST_F(ObjectStep, TheOldestRecordsLoseTheirTailsAndKeep336BytesOfBody)
{
    test::TestMapBuilder kMap = MapAt(MapVersion(1, 0, 4));
    test::TestMapObject kTabled = Object(20001, m_strTable);
    // A vertex count of 1 (at body 336) and its 8 bytes, then the two arrays of a 0x40 model.
    kTabled.tail = {1, 2, 3, 4, 5, 6, 7, 8, 1, 0, 0, 0, 9, 9, 9, 9, 9, 9, 9, 9, 2, 0, 0, 0, 7, 7};
    test::TestMapObject kReference = Object(20001, "");
    kReference.reference = true;
    Bytes kOld = test::ObjectRecordBytesAt(kTabled, MapVersion(1, 0, 4));
    // The body starts after the 8-byte record header. This sets the low byte of the word at body
    // offset 336, and kOld stays as the reference for the comparison below.
    kOld[8 + 336] = 1; // the vertex count
    Bytes kRaw = kOld;
    for (const test::TestMapObject& kObject : {Object(20002, m_strPlain), kReference})
    {
        const Bytes kRecord = test::ObjectRecordBytesAt(kObject, MapVersion(1, 0, 4));
        kRaw.insert(kRaw.end(), kRecord.begin(), kRecord.end());
    }
    // Raw bytes take the place of the object list, so the count is set by hand: two objects and
    // one reference.
    kMap.Leaf(0, 0).rawObjectBytes = kRaw;
    kMap.Leaf(0, 0).objectCount = 3;
    ASSERT_TRUE(RunStep(kMap));

    const std::vector<Bytes> kRecords = Records();
    ASSERT_EQ(kRecords.size(), 3u);
    for (int i = 0; i < 2; ++i)
    {
        // 8 + 336 + 20 = 364: the kept body, then 20 zero bytes where the vertex count and the
        // tail used to be.
        ASSERT_EQ(kRecords[i].size(), 364u) << i;
        EXPECT_EQ(U32(kRecords[i], 8), static_cast<uint32_t>(20001 + i));
        EXPECT_EQ(Bytes(kRecords[i].begin() + 8 + 336, kRecords[i].end()), Bytes(20, 0));
    }
    EXPECT_EQ(Bytes(kRecords[0].begin() + 8, kRecords[0].begin() + 8 + 336),
              Bytes(kOld.begin() + 8, kOld.begin() + 8 + 336));
    // A reference has no body to convert; it is its 8-byte header and one word.
    EXPECT_EQ(kRecords[2].size(), 12u) << "the reference is copied";
}

TEST_F(ObjectStep, TheBodyGrowsTo360WithTheModelsFlagWord)
{
    test::TestMapBuilder kMap = MapAt(MapVersion(1, 0, 6));
    test::TestMapObject kShade = Object(20001, m_strShadow);
    kShade.tail = {1, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 2, 0, 0, 0, 0xEE, 0xFF}; // the 0x80 model's arrays
    kMap.Leaf(0, 0).objects = {kShade, Object(20002, m_strPortal)};
    m_spRoot = kMap.Build();
    const Bytes kOldFirst = test::ObjectRecordBytesAt(kShade, MapVersion(1, 0, 6));
    ASSERT_TRUE(RunStep(kMap));

    const std::vector<Bytes> kRecords = Records();
    ASSERT_EQ(kRecords.size(), 2u);
    ASSERT_EQ(kRecords[0].size(), 8u + 360 + kShade.tail.size());
    // The flags word is new in the body. It goes in at 332 with the bits taken from the model,
    // here 0x80.
    EXPECT_EQ(U32(kRecords[0], 8 + 332), 0x80u);
    EXPECT_EQ(Bytes(kRecords[0].begin() + 8 + 264, kRecords[0].begin() + 8 + 332),
              Bytes(kOldFirst.begin() + 8 + 264, kOldFirst.begin() + 8 + 332));
    // The 24 bytes that stood from 332 to 355 move up by the four bytes of the new word; the bytes
    // before 332 stay in place.
    EXPECT_EQ(Bytes(kRecords[0].begin() + 8 + 336, kRecords[0].begin() + 8 + 360),
              Bytes(kOldFirst.begin() + 8 + 332, kOldFirst.begin() + 8 + 356));
    EXPECT_EQ(kRecords[0].back(), 0xFF) << "the tail is copied";
    // The path follows the 8-byte record header and the 4-byte id.
    EXPECT_STREQ(reinterpret_cast<const char*>(kRecords[1].data() + 12), m_strPortal.c_str());
    EXPECT_EQ(U32(kRecords[1], 8 + 332), 0u) << "the portal bit is cleared";
    // The same step also inserts the zero word at 900 in the root header, so both parts of its
    // work are covered.
    EXPECT_EQ(U32(Block("RootInfo"), 900), 0u);
}

TEST_F(ObjectStep, DarkMapAndPickedRecordsGainTheDarkMapBit)
{
    test::TestMapBuilder kMap = MapAt(MapVersion(1, 0, 8));
    // The first two flags each call for the extra bit 0x10000, so 0x80 becomes 0x10080 and 0x800
    // becomes 0x10800. The third, 0x40, must come through unchanged.
    kMap.Leaf(0, 0).objects = {Object(20001, m_strPlain, 0x80), Object(20002, m_strPlain, 0x800),
                               Object(20003, m_strPlain, 0x40)};
    ASSERT_TRUE(RunStep(kMap));
    const std::vector<Bytes> kRecords = Records();
    ASSERT_EQ(kRecords.size(), 3u);
    EXPECT_EQ(U32(kRecords[0], 8 + 332), 0x10080u);
    EXPECT_EQ(U32(kRecords[1], 8 + 332), 0x10800u);
    EXPECT_EQ(U32(kRecords[2], 8 + 332), 0x40u);
    EXPECT_EQ(kRecords[0].size(), 368u);
}

TEST_F(ObjectStep, TheDarkMapTexelsAreCountedThreeTimes)
{
    test::TestMapBuilder kMap = MapAt(MapVersion(1, 0, 14));
    test::TestMapObject kDark = Object(20001, m_strPlain, 0x10080);
    // A count of 1 with its 8 bytes, then a count of 2 with one byte for each texel.
    kDark.tail = {1, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 2, 0, 0, 0, 0xEE, 0xFF};
    kMap.Leaf(0, 0).objects = {kDark, Object(20002, m_strPlain)};
    ASSERT_TRUE(RunStep(kMap));
    const std::vector<Bytes> kRecords = Records();
    ASSERT_EQ(kRecords.size(), 2u);
    // Two texels at three bytes need 6 bytes where 2 were stored, so the record grows by 4. The
    // old 18 tail bytes, with the count still 2, stay in front and the new ones are zero.
    ASSERT_EQ(kRecords[0].size(), 368u + kDark.tail.size() + 4);
    EXPECT_EQ(Bytes(kRecords[0].begin() + 368, kRecords[0].begin() + 368 + 18), kDark.tail);
    EXPECT_EQ(Bytes(kRecords[0].end() - 4, kRecords[0].end()), Bytes(4, 0));
    // Without the dark map bit there is no texel array to widen.
    EXPECT_EQ(kRecords[1].size(), 368u);
}

TEST_F(ObjectStep, EveryBodyIsAnimatedAtSpeedOne)
{
    test::TestMapBuilder kMap = MapAt(MapVersion(1, 0, 15));
    kMap.Leaf(0, 0).objects = {Object(20001, m_strPlain)};
    m_spRoot = kMap.Build();
    // Makes sure the old value is not already the 0 that the step writes; otherwise the check
    // below would prove nothing.
    ASSERT_FLOAT_EQ(F32(Records()[0], 8 + 168), 0.5f);
    ASSERT_TRUE(RunStep(kMap));
    const std::vector<Bytes> kRecords = Records();
    ASSERT_EQ(kRecords.size(), 1u);
    EXPECT_EQ(kRecords[0][8 + 164], 1);
    EXPECT_FLOAT_EQ(F32(kRecords[0], 8 + 168), 0.0f);
    EXPECT_FLOAT_EQ(F32(kRecords[0], 8 + 172), 1.0f);
}

TEST_F(ObjectStep, ALeafCountingObjectsWithoutABlockStopsTheStep)
{
    test::TestMapBuilder kMap = MapAt(MapVersion(1, 0, 4));
    // The count says two, but no object was added, so there is no block to read them from.
    kMap.Leaf(1, 1).objectCount = 2;
    EXPECT_FALSE(RunStep(kMap));

    test::TestMapBuilder kShort = MapAt(MapVersion(1, 0, 15));
    // A record of this version needs 8 + 360 bytes, so 100 cannot hold one.
    kShort.Leaf(0, 0).rawObjectBytes = Bytes(100, 0);
    kShort.Leaf(0, 0).objectCount = 1;
    EXPECT_FALSE(RunStep(kShort)) << "a record shorter than a body";
}

TEST_F(MigrationStep, ALeafWithTerrainButNoDataBlockStopsTheLeafSteps)
{
    for (uint32_t nFrom : {MapVersion(1, 0, 10), MapVersion(1, 0, 15)})
    {
        test::TestMapBuilder kMap = MapAt(nFrom);
        m_spRoot = kMap.Build();
        // The block is removed from the finished root, so RunStep cannot be used here: it would
        // build the root again and bring the block back. One version rewrites the leaf data
        // itself, the other the object records.
        m_spRoot->RemoveExtraDataByName("_5_3_data");
        sMAP_MIGRATION kMigration = Migration();
        EXPECT_FALSE(FindMapMigrationStep(nFrom)->fnStep(kMigration)) << nFrom;
    }
}

TEST_F(MigrationStep, ASplitOfAHeaderShorterThanItsGridStops)
{
    test::TestMapBuilder kMap = MapAt(MapVersion(1, 0, 9));
    m_spRoot = kMap.Build();
    Bytes kInfo = Block("RootInfo");
    ASSERT_EQ(kInfo.size(), 924u + 16 * VERTICES);
    // The header needs 924 + 400 = 1324 bytes for its 25 vertices, so even one byte less must be
    // refused.
    kInfo.pop_back();
    map_migration::ReplaceBlock(m_spRoot, "RootInfo", kInfo);
    sMAP_MIGRATION kMigration = Migration();
    EXPECT_FALSE(map_migration::SplitRootInfo(kMigration));
    // The refusal has to come before the first new block is made, leaving the root without a
    // half-done split.
    EXPECT_FALSE(HasBlock("FieldExtra"));
}

} // namespace
