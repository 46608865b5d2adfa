// Skin partitions: MakePartitions on small meshes whose partitions can be worked out by hand (bone
// cuts, seams, bone-set merging, padding, degenerate triangles), and the NIF layout.
#include "support/NifFileBuilder.h"
#include "SkinTestSupport.h"
#include "support/engine/TestRenderer.h"

#include "engine/main/geometry/NiSkinPartition.h"
#include "engine/main/object/NifStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <vector>

using test::BoneWeights;
using test::NifBytes;
using test::NifFileSpec;
using Partition = NiSkinPartition::Partition;
using Triangle = std::array<uint16_t, 3>;

namespace {

constexpr float EPSILON = 1e-6f;

std::vector<uint16_t> Palette(const Partition& partition)
{
    return {partition.m_pusBones, partition.m_pusBones + partition.m_usBones};
}

std::vector<uint16_t> VertexMap(const Partition& partition)
{
    return {partition.m_pusVertexMap, partition.m_pusVertexMap + partition.m_usVertices};
}

std::vector<uint16_t> TriList(const Partition& partition)
{
    return {partition.m_pusTriList, partition.m_pusTriList + partition.GetIndexCount()};
}

std::vector<float> Weights(const Partition& partition, uint16_t local)
{
    const float* first = partition.m_pfWeights + local * partition.m_usBonesPerVertex;
    return {first, first + partition.m_usBonesPerVertex};
}

std::vector<int> PaletteIndices(const Partition& partition, uint16_t local)
{
    const uint8_t* first = partition.m_pucBonePalette + local * partition.m_usBonesPerVertex;
    return {first, first + partition.m_usBonesPerVertex};
}

// Bone -> weight of a local vertex as the partition stores it (zero weights left out).
std::map<uint16_t, float> BoneWeightsOf(const Partition& partition, uint16_t local)
{
    std::map<uint16_t, float> weights;
    for (uint16_t k = 0; k < partition.m_usBonesPerVertex; ++k) {
        const float weight = partition.m_pfWeights[local * partition.m_usBonesPerVertex + k];
        const uint16_t slot =
            partition.m_pucBonePalette ? partition.m_pucBonePalette[local * partition.m_usBonesPerVertex + k] : k;
        if (weight != 0.0f) {
            weights[partition.m_pusBones[slot]] += weight;
        }
    }
    return weights;
}

// Every stored triangle mapped back to mesh vertices; checks along the way that every weight the
// triangle's vertices use names a bone of the partition's palette and that the weights sum to 1.
std::multiset<Triangle> CheckedMeshTriangles(const NiSkinPartition& skinPartition)
{
    std::multiset<Triangle> triangles;
    for (uint32_t p = 0; p < skinPartition.GetPartitionCount(); ++p) {
        const Partition& partition = skinPartition.GetPartitions()[p];
        EXPECT_EQ(partition.m_usStrips, 0u);
        for (uint16_t t = 0; t < partition.m_usTriangles; ++t) {
            Triangle mesh{};
            for (int k = 0; k < 3; ++k) {
                const uint16_t local = partition.m_pusTriList[3 * t + k];
                EXPECT_LT(local, partition.m_usVertices);
                mesh[k] = partition.m_pusVertexMap[local];
                float sum = 0.0f;
                for (uint16_t j = 0; j < partition.m_usBonesPerVertex; ++j) {
                    sum += partition.m_pfWeights[local * partition.m_usBonesPerVertex + j];
                    if (partition.m_pucBonePalette) {
                        EXPECT_LT(partition.m_pucBonePalette[local * partition.m_usBonesPerVertex + j],
                                  partition.m_usBones);
                    }
                }
                EXPECT_NEAR(sum, 1.0f, EPSILON) << "partition " << p << " vertex " << mesh[k];
            }
            triangles.insert(mesh);
        }
    }
    return triangles;
}

// Columns c = 0..4 of two vertices at (c, 0) and (c, 1); column c is bound to bone c (raw weight 3)
// and bone c + 1 (raw weight 1), so six bones in all. Quad c is two triangles touching bones
// c, c + 1, c + 2. A degenerate triangle sits between quads 1 and 2.
struct Ribbon {
    Ribbon()
    {
        std::vector<NiPoint3> positions;
        for (uint16_t c = 0; c < 5; ++c) {
            positions.emplace_back(c, 0.0f, 0.0f);
            positions.emplace_back(c, 1.0f, 0.0f);
        }
        for (uint16_t c = 0; c < 4; ++c) {
            const uint16_t v = static_cast<uint16_t>(2 * c);
            triangles.push_back({v, static_cast<uint16_t>(v + 2), static_cast<uint16_t>(v + 1)});
            triangles.push_back(
                {static_cast<uint16_t>(v + 1), static_cast<uint16_t>(v + 2), static_cast<uint16_t>(v + 3)});
            if (c == 1) {
                triangles.push_back({4, 4, 5});
            }
        }
        std::vector<BoneWeights> bones(6);
        for (uint16_t c = 0; c < 5; ++c) {
            for (uint16_t v : {static_cast<uint16_t>(2 * c), static_cast<uint16_t>(2 * c + 1)}) {
                bones[c].push_back({v, 3.0f});
                bones[c + 1].push_back({v, 1.0f});
            }
        }
        data = test::MakeTriangleData(positions, triangles);
        skin = test::MakeSkinData(bones);
    }

    std::vector<Triangle> triangles;
    NiPointer<NiTriShapeData> data;
    NiSkinDataPtr skin;
};

} // namespace

TEST(NiSkinPartition, SixBonesWithFourPerPartitionSplitIntoTwoPalettes)
{
    Ribbon ribbon;
    NiSkinPartitionPtr skinPartition = new NiSkinPartition();
    ASSERT_TRUE(skinPartition->MakePartitions(ribbon.data, ribbon.skin, 4, 2, false));

    // {0,1,2} and {1,2,3} merge first (the first pair of overlap 2); the last set {3,4,5} moves into
    // the freed place, and {2,3,4} then merges with it.
    ASSERT_EQ(skinPartition->GetPartitionCount(), 2u);
    const Partition& first = skinPartition->GetPartitions()[0];
    const Partition& second = skinPartition->GetPartitions()[1];
    EXPECT_EQ(Palette(first), (std::vector<uint16_t>{0, 1, 2, 3}));
    EXPECT_EQ(Palette(second), (std::vector<uint16_t>{2, 3, 4, 5}));

    // Quads 0 and 1 in the first partition, vertices numbered by first use.
    EXPECT_EQ(first.m_usTriangles, 4u);
    EXPECT_EQ(VertexMap(first), (std::vector<uint16_t>{0, 2, 1, 3, 4, 5}));
    EXPECT_EQ(TriList(first), (std::vector<uint16_t>{0, 1, 2, 2, 1, 3, 1, 4, 3, 3, 4, 5}));

    // Two weights per vertex (V), strongest first, with their palette places.
    EXPECT_EQ(first.m_usBonesPerVertex, 2u);
    EXPECT_EQ(Weights(first, 4), (std::vector<float>{0.75f, 0.25f})) << "mesh vertex 4, column 2";
    EXPECT_EQ(PaletteIndices(first, 4), (std::vector<int>{2, 3}));
    EXPECT_EQ(PaletteIndices(second, 0), (std::vector<int>{0, 1})) << "mesh vertex 4 again: bones 2, 3";

    // Every non-degenerate triangle in exactly one partition, its bones in that palette.
    std::multiset<Triangle> expected;
    for (const Triangle& triangle : ribbon.triangles) {
        if (triangle[0] != triangle[1]) {
            expected.insert(triangle);
        }
    }
    EXPECT_EQ(CheckedMeshTriangles(*skinPartition), expected) << "the degenerate triangle is dropped";
}

TEST(NiSkinPartition, OverlappingSetsMergeWhenTheUnionFits)
{
    // Triangle 0 on bones {1, 2}, triangle 1 on bones {2, 3}; bone 0 influences nothing.
    NiPointer<NiTriShapeData> data = test::MakeTriangleData(
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 0, 0}, {6, 0, 0}, {5, 1, 0}}, {{0, 1, 2}, {3, 4, 5}});
    NiSkinDataPtr skin = test::MakeSkinData({BoneWeights{}, BoneWeights{{0, 1.0f}, {1, 1.0f}},
                                             BoneWeights{{2, 1.0f}, {3, 1.0f}}, BoneWeights{{4, 1.0f}, {5, 1.0f}}});
    NiSkinPartitionPtr skinPartition = new NiSkinPartition();
    ASSERT_TRUE(skinPartition->MakePartitions(data, skin, 3, 3, false));

    ASSERT_EQ(skinPartition->GetPartitionCount(), 1u);
    const Partition& partition = skinPartition->GetPartitions()[0];
    EXPECT_EQ(Palette(partition), (std::vector<uint16_t>{1, 2, 3}));
    // B = V: one weight per palette entry, no palette indices without the flag.
    EXPECT_EQ(partition.m_usBonesPerVertex, 3u);
    EXPECT_EQ(partition.m_pucBonePalette, nullptr);
    EXPECT_EQ(Weights(partition, 0), (std::vector<float>{1, 0, 0}));
    EXPECT_EQ(Weights(partition, 2), (std::vector<float>{0, 1, 0}));
    EXPECT_EQ(Weights(partition, 4), (std::vector<float>{0, 0, 1}));

    // With one bone less per partition the sets stay apart.
    ASSERT_TRUE(skinPartition->MakePartitions(data, skin, 2, 2, false));
    ASSERT_EQ(skinPartition->GetPartitionCount(), 2u);
    EXPECT_EQ(Palette(skinPartition->GetPartitions()[0]), (std::vector<uint16_t>{1, 2}));
    EXPECT_EQ(Palette(skinPartition->GetPartitions()[1]), (std::vector<uint16_t>{2, 3}));
}

TEST(NiSkinPartition, SmallPalettesArePaddedWithBoneZero)
{
    // One triangle on bones 2 and 5.
    NiPointer<NiTriShapeData> data = test::MakeTriangleData({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    std::vector<BoneWeights> bones(6);
    bones[2] = {{0, 0.5f}, {1, 1.0f}};
    bones[5] = {{0, 0.5f}, {2, 1.0f}};
    NiSkinDataPtr skin = test::MakeSkinData(bones);
    NiSkinPartitionPtr skinPartition = new NiSkinPartition();
    ASSERT_TRUE(skinPartition->MakePartitions(data, skin, 4, 4, true));

    ASSERT_EQ(skinPartition->GetPartitionCount(), 1u);
    const Partition& partition = skinPartition->GetPartitions()[0];
    EXPECT_EQ(Palette(partition), (std::vector<uint16_t>{2, 5, 0, 0}));
    EXPECT_EQ(partition.m_usBonesPerVertex, 4u);
    EXPECT_EQ(Weights(partition, 0), (std::vector<float>{0.5f, 0.5f, 0, 0}));
    EXPECT_EQ(Weights(partition, 2), (std::vector<float>{0, 1, 0, 0}));
    for (uint16_t v = 0; v < 3; ++v) {
        EXPECT_EQ(PaletteIndices(partition, v), (std::vector<int>{0, 1, 2, 3})) << "the palette flag";
    }

    // B != V: padding entries are (weight 0, palette place 0) after the real ones.
    ASSERT_TRUE(skinPartition->MakePartitions(data, skin, 3, 4, false));
    const Partition& padded = skinPartition->GetPartitions()[0];
    EXPECT_EQ(Palette(padded), (std::vector<uint16_t>{2, 5, 0, 0}));
    EXPECT_EQ(Weights(padded, 2), (std::vector<float>{1, 0, 0, 0}));
    EXPECT_EQ(PaletteIndices(padded, 2), (std::vector<int>{1, 0, 0, 0}));
}

namespace {

// Triangle 0 = (v0, v1, v2) touches bones 0, 1, 2; v0 = {0: 0.9, 1: 0.1}, v1 = {0}, v2 = {2}.
// v3 sits where v0 is with the same bones, in triangle 1 = (v3, v4, v5) of bone 0 otherwise.
// v6 sits there too but on bone 1 only, in triangle 2 = (v6, v7, v8) of bone 1.
struct Seam {
    Seam()
    {
        data = test::MakeTriangleData(
            {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {-1, 0, 0}, {0, -1, 0}, {0, 0, 0}, {2, 2, 0}, {3, 3, 0}},
            {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}});
        skin = test::MakeSkinData({BoneWeights{{0, 9.0f}, {1, 1.0f}, {3, 9.0f}, {4, 1.0f}, {5, 1.0f}},
                                   BoneWeights{{0, 1.0f}, {3, 1.0f}, {6, 1.0f}, {7, 1.0f}, {8, 1.0f}},
                                   BoneWeights{{2, 1.0f}}});
    }

    NiPointer<NiTriShapeData> data;
    NiSkinDataPtr skin;
};

// The partition and local number under which a mesh vertex is stored (first found).
std::map<uint16_t, float> StoredWeights(const NiSkinPartition& skinPartition, uint16_t meshVertex)
{
    for (uint32_t p = 0; p < skinPartition.GetPartitionCount(); ++p) {
        const Partition& partition = skinPartition.GetPartitions()[p];
        for (uint16_t local = 0; local < partition.m_usVertices; ++local) {
            if (partition.m_pusVertexMap[local] == meshVertex) {
                return BoneWeightsOf(partition, local);
            }
        }
    }
    ADD_FAILURE() << "vertex " << meshVertex << " is in no partition";
    return {};
}

} // namespace

TEST(NiSkinPartition, CuttingATrianglesWeakestBoneTakesItOffVerticesAtTheSamePlace)
{
    Seam seam;
    NiSkinPartitionPtr skinPartition = new NiSkinPartition();
    ASSERT_TRUE(skinPartition->MakePartitions(seam.data, seam.skin, 2, 4, false));

    using Weights = std::map<uint16_t, float>;
    EXPECT_EQ(StoredWeights(*skinPartition, 0), (Weights{{0, 1.0f}})) << "bone 1 was the weakest of triangle 0";
    EXPECT_EQ(StoredWeights(*skinPartition, 3), (Weights{{0, 1.0f}})) << "same place, same bones: cut too";
    EXPECT_EQ(StoredWeights(*skinPartition, 6), (Weights{{1, 1.0f}})) << "same place, other bones: kept";
    EXPECT_EQ(StoredWeights(*skinPartition, 2), (Weights{{2, 1.0f}}));
    // Triangle 1's set {0} lies inside triangle 0's {0, 2}: two partitions.
    ASSERT_EQ(skinPartition->GetPartitionCount(), 2u);
    EXPECT_EQ(Palette(skinPartition->GetPartitions()[0]), (std::vector<uint16_t>{0, 2, 0, 0}));
    EXPECT_EQ(Palette(skinPartition->GetPartitions()[1]), (std::vector<uint16_t>{1, 0, 0, 0}));
    EXPECT_EQ(CheckedMeshTriangles(*skinPartition).size(), 3u);

    // A triangle within B keeps its bones; only the per-vertex cut to V applies (strongest kept).
    ASSERT_TRUE(skinPartition->MakePartitions(seam.data, seam.skin, 3, 1, false));
    EXPECT_EQ(StoredWeights(*skinPartition, 0), (Weights{{0, 1.0f}}));
    EXPECT_EQ(StoredWeights(*skinPartition, 2), (Weights{{2, 1.0f}}));
}

TEST(NiSkinPartition, MakePartitionsFailsWithoutLeavingPartitions)
{
    Seam seam;
    NiSkinPartitionPtr skinPartition = new NiSkinPartition();
    ASSERT_TRUE(skinPartition->MakePartitions(seam.data, seam.skin, 4, 4, false));
    ASSERT_GT(skinPartition->GetPartitionCount(), 0u);

    // One bone per partition: after bone 1 goes, triangle 0's bones 0 and 2 tie at 1.0; bone 0 comes
    // first in the map and is all that v0 has left.
    EXPECT_FALSE(skinPartition->MakePartitions(seam.data, seam.skin, 1, 1, false));
    EXPECT_EQ(skinPartition->GetPartitionCount(), 0u);
    EXPECT_EQ(skinPartition->GetPartitions(), nullptr);

    EXPECT_FALSE(skinPartition->MakePartitions(seam.data, seam.skin, 0, 4, false)) << "no bones per partition";
    EXPECT_FALSE(skinPartition->MakePartitions(seam.data, seam.skin, 4, 0, false)) << "no bones per vertex";
    NiSkinDataPtr outside = test::MakeSkinData({BoneWeights{{0, 1.0f}, {9, 1.0f}}});
    EXPECT_FALSE(skinPartition->MakePartitions(seam.data, outside, 4, 4, false)) << "a bone names vertex 9 of 9";
    NiPointer<NiTriShapeData> badTriangle = test::MakeTriangleData({{0, 0, 0}, {1, 0, 0}}, {{0, 1, 2}});
    EXPECT_FALSE(skinPartition->MakePartitions(badTriangle, outside, 4, 4, false)) << "a triangle past the vertices";
}

TEST(NiSkinPartition, RebuildingAndDestructionLetTheRendererDropItsData)
{
    test::TestRenderer renderer;
    Ribbon ribbon;
    const void* address = nullptr;
    {
        NiSkinPartitionPtr skinPartition = new NiSkinPartition();
        address = skinPartition;
        ASSERT_TRUE(skinPartition->MakePartitions(ribbon.data, ribbon.skin, 4, 4, false));
        EXPECT_TRUE(renderer.m_kPurged.empty()) << "nothing to drop before the first build";
        ASSERT_TRUE(skinPartition->MakePartitions(ribbon.data, ribbon.skin, 4, 4, false));
        EXPECT_EQ(renderer.m_kPurged, (std::vector<const void*>{address}));
    }
    EXPECT_EQ(renderer.m_kPurged, (std::vector<const void*>{address, address}));
}

// --- NIF layout --------------------------------------------------------------------------------

namespace {

bool LoadPartition(const NifBytes& block, NiSkinPartitionPtr& loaded, uint32_t* error = nullptr)
{
    test::RegisterSkinClasses();
    NifFileSpec spec;
    spec.types = {"NiSkinPartition"};
    spec.AddBlock(0, block);
    spec.tops = {0};
    const std::vector<uint8_t> bytes = test::BuildNif(spec);
    NifStream stream;
    const bool ok = stream.LoadBuffer(bytes.data(), static_cast<uint32_t>(bytes.size()));
    if (error) {
        *error = stream.GetLastError();
    }
    loaded = ok ? NiTypeCastTo<NiSkinPartition>(stream.GetTopObjectAt(0)) : nullptr;
    return ok;
}

// One strip partition: 4 vertices, 2 triangles, 2 bones, 1 strip of 4, 1 weight per vertex.
NifBytes StripPartition(bool withFaces, uint8_t paletteIndex = 1, uint16_t stripIndex = 3)
{
    NifBytes bytes;
    bytes.U32(1);
    bytes.U16(4).U16(2).U16(2).U16(1).U16(1);
    bytes.U16(7).U16(8);
    bytes.U8(1).U16(10).U16(11).U16(12).U16(13);
    bytes.U8(1).F32(1).F32(1).F32(1).F32(1);
    bytes.U16(4);
    bytes.U8(withFaces ? 1 : 0);
    if (withFaces) {
        bytes.U16(0).U16(1).U16(2).U16(stripIndex);
    }
    bytes.U8(1).U8(0).U8(paletteIndex).U8(0).U8(1);
    return bytes;
}

} // namespace

TEST(NiSkinPartition, StreamKeepsStripsAndMissingArrays)
{
    NiSkinPartitionPtr loaded;
    ASSERT_TRUE(LoadPartition(StripPartition(true), loaded));
    ASSERT_EQ(loaded->GetPartitionCount(), 1u);
    const Partition& strips = loaded->GetPartitions()[0];
    EXPECT_EQ(strips.GetIndexCount(), 4u) << "the strip lengths, not 3 x triangles";
    EXPECT_EQ(TriList(strips), (std::vector<uint16_t>{0, 1, 2, 3}));
    EXPECT_EQ(VertexMap(strips), (std::vector<uint16_t>{10, 11, 12, 13}));
    EXPECT_TRUE(loaded->CheckIndices(9, 14));
    EXPECT_FALSE(loaded->CheckIndices(8, 14)) << "palette bone 8";
    EXPECT_FALSE(loaded->CheckIndices(9, 13)) << "mapped vertex 13";

    NiSkinPartitionPtr faceless;
    ASSERT_TRUE(LoadPartition(StripPartition(false), faceless));
    EXPECT_EQ(faceless->GetPartitions()[0].m_pusTriList, nullptr);
    EXPECT_EQ(faceless->GetPartitions()[0].GetIndexCount(), 4u);
    EXPECT_FALSE(faceless->IsEqualTo(loaded));

    // Saved and read back, both are what they were; so is a built partition.
    for (NiSkinPartition* original : {loaded.Get(), faceless.Get()}) {
        NiPointer<NiObject> copy = original->StreamCopy();
        ASSERT_NE(copy, nullptr);
        EXPECT_TRUE(copy->IsEqualTo(original));
    }
    Ribbon ribbon;
    NiSkinPartitionPtr built = new NiSkinPartition();
    ASSERT_TRUE(built->MakePartitions(ribbon.data, ribbon.skin, 4, 2, false));
    test::RegisterSkinClasses();
    NiPointer<NiObject> copy = built->StreamCopy();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsEqualTo(built));
}

TEST(NiSkinPartition, MalformedPartitionsFailTheLoad)
{
    struct Case {
        const char* what;
        NifBytes bytes;
    };
    NifBytes huge;
    huge.U32(1).U16(0xFFFF).U16(0).U16(0).U16(0).U16(0xFFFF).U8(0).U8(1).U32(0);  // 16 GB of weights claimed
    const std::vector<Case> cases{
        {"a palette index past the palette", StripPartition(true, 2)},
        {"a strip index past the vertices", StripPartition(true, 1, 4)},
        {"weights past the block", huge},
    };
    for (const Case& c : cases) {
        NiSkinPartitionPtr loaded;
        uint32_t error = 0;
        EXPECT_FALSE(LoadPartition(c.bytes, loaded, &error)) << c.what;
        EXPECT_EQ(error, NifStream::NIF_ERROR_MALFORMED) << c.what;
    }
}
