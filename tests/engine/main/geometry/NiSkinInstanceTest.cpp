// Skin instances and skin data: software deformation in its three modes, the skinned bound, the
// questions the material system asks, cloning, the debug listing and the NIF layouts old and new.
#include "support/NifFileBuilder.h"
#include "SkinTestSupport.h"
#include "support/engine/TestRenderer.h"

#include "engine/main/object/NiCloneContext.h"
#include "engine/main/geometry/NiGeometryData.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/geometry/NiSkinInstance.h"
#include "engine/main/object/NifStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

using test::BoneWeights;
using test::NifBytes;
using test::NifFileSpec;

namespace {

constexpr float EPSILON = 1e-4f;  // the fast normalisation is table-based

void ExpectNear(const NiPoint3& actual, const NiPoint3& expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, EPSILON) << what;
    EXPECT_NEAR(actual.y, expected.y, EPSILON) << what;
    EXPECT_NEAR(actual.z, expected.z, EPSILON) << what;
}

NiPoint3 Unit(const NiPoint3& vector)
{
    return vector / vector.Length();
}

// The engine's elementary rotation about z by +90 degrees: (1,0,0) -> (0,-1,0), (0,1,0) -> (1,0,0).
NiMat3 QuarterTurnZ()
{
    NiMat3 rotation;
    rotation.MakeZRotation(std::numbers::pi_v<float> / 2);
    return rotation;
}

NiTransform Translation(float x, float y, float z)
{
    NiTransform transform;
    transform.m_Translate = NiPoint3(x, y, z);
    return transform;
}

// A root node at (10, 0, 0) with two bones: "b0" moved by (0, 2, 0), "b1" turned a quarter about z
// and scaled by 2. Root-parent-to-skin is a shift by (5, 0, 0), so world space reaches skin space
// through a shift by -5, and the skinning transforms are
//   bone 0: shift by (5, 2, 0)            bone 1: shift by (5, 0, 0) after 2 x QuarterTurnZ.
// Vertex 0 = (1, 0, 0) takes bone 0 at 0.25 and bone 1 at 0.75; vertex 1 = (0, 0, 1) bone 0 only;
// vertex 2 no bone.
struct SkinnedScene {
    SkinnedScene()
    {
        root->SetName("root");
        root->SetTranslate(NiPoint3(10, 0, 0));
        bone0->SetName("b0");
        bone0->SetTranslate(NiPoint3(0, 2, 0));
        bone1->SetName("b1");
        bone1->SetRotate(QuarterTurnZ());
        bone1->SetScale(2.0f);
        root->AttachChild(bone0);
        root->AttachChild(bone1);
        root->Update(0.0f);
        skin = test::MakeSkinData({BoneWeights{{0, 0.25f}, {1, 1.0f}}, BoneWeights{{0, 0.75f}}}, Translation(5, 0, 0));
        NiAVObject* bones[] = {bone0, bone1};
        instance = new NiSkinInstance(skin, root, bones);
    }

    // Positions, and for vertex k the normal blocks of `normals` (1 or 3 blocks).
    NiPointer<NiTriShapeData> MakeData(bool withNormals, bool withBinormalsAndTangents) const
    {
        std::vector<NiPoint3> positions{{1, 0, 0}, {0, 0, 1}, {3, 3, 3}};
        std::vector<NiPoint3> normals;
        if (withNormals) {
            normals = {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}};
        }
        if (withBinormalsAndTangents) {
            normals.insert(normals.end(), {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}});  // binormals
            normals.insert(normals.end(), {{0, 0, 1}, {1, 0, 0}, {0, 0, 1}});  // tangents
        }
        return test::MakeTriangleData(positions, {}, normals, withBinormalsAndTangents ? 0x1000 : 0);
    }

    NiPointer<NiNode> root = new NiNode();
    NiPointer<NiNode> bone0 = new NiNode();
    NiPointer<NiNode> bone1 = new NiNode();
    NiSkinDataPtr skin;
    NiSkinInstancePtr instance;
};

const NiPoint3 SENTINEL(9, 9, 9);

} // namespace

TEST(NiSkinInstance, DeformsPositionsAndNormalsToTheWeightedSums)
{
    SkinnedScene scene;
    NiPointer<NiTriShapeData> data = scene.MakeData(true, false);
    std::vector<NiPoint3> positions(3, SENTINEL);
    std::vector<NiPoint3> normals(3, SENTINEL);
    ASSERT_TRUE(scene.instance->Deform(data, positions.data(), normals.data(), nullptr, nullptr, sizeof(NiPoint3)));

    // 0.25 x (6, 2, 0) + 0.75 x (5, -2, 0)
    ExpectNear(positions[0], NiPoint3(5.25f, -1.0f, 0), "vertex between two bones");
    ExpectNear(positions[1], NiPoint3(5, 2, 1), "vertex of one bone");
    ExpectNear(positions[2], NiPoint3::ZERO, "a vertex no bone moves is cleared");
    // Normals turn without scale or shift, then are made unit length.
    ExpectNear(normals[0], Unit(NiPoint3(0.25f, -0.75f, 0)), "blended normal");
    ExpectNear(normals[1], NiPoint3(0, 0, 1), "normal of one bone");
    ExpectNear(normals[2], NiPoint3::ZERO, "an untouched normal stays zero");
}

TEST(NiSkinInstance, PositionModeLeavesNormalsAloneAndUnnormalised)
{
    SkinnedScene scene;
    // Interleaved vertices: the normal slots between the positions must survive the clear and the sums.
    struct Vertex {
        NiPoint3 position;
        NiPoint3 normal;
    };
    std::vector<Vertex> vertices(3, Vertex{SENTINEL, SENTINEL});

    // The data have normals, but no normal output is asked for.
    NiPointer<NiTriShapeData> data = scene.MakeData(true, false);
    ASSERT_TRUE(scene.instance->Deform(data, &vertices[0].position, nullptr, nullptr, nullptr, sizeof(Vertex)));
    ExpectNear(vertices[0].position, NiPoint3(5.25f, -1.0f, 0), "strided output");
    ExpectNear(vertices[2].position, NiPoint3::ZERO, "strided clear");
    for (const Vertex& vertex : vertices) {
        EXPECT_EQ(vertex.normal, SENTINEL);
    }

    // A normal output without input normals is not touched either.
    NiPointer<NiTriShapeData> bare = scene.MakeData(false, false);
    std::vector<NiPoint3> positions(3);
    std::vector<NiPoint3> normals(3, SENTINEL);
    ASSERT_TRUE(scene.instance->Deform(bare, positions.data(), normals.data(), nullptr, nullptr, sizeof(NiPoint3)));
    EXPECT_EQ(normals, std::vector<NiPoint3>(3, SENTINEL));
}

TEST(NiSkinInstance, FullModeCarriesBinormalsAndTangentsOnlyWhenTheDataHoldThem)
{
    SkinnedScene scene;
    NiPointer<NiTriShapeData> data = scene.MakeData(true, true);
    std::vector<NiPoint3> positions(3), normals(3), binormals(3), tangents(3);
    ASSERT_TRUE(scene.instance->Deform(data, positions.data(), normals.data(), binormals.data(), tangents.data(),
                                       sizeof(NiPoint3)));
    ExpectNear(normals[0], Unit(NiPoint3(0.25f, -0.75f, 0)), "normal");
    // Binormal (0, 1, 0): bone 0 keeps it, bone 1 turns it to (1, 0, 0).
    ExpectNear(binormals[0], Unit(NiPoint3(0.75f, 0.25f, 0)), "binormal");
    ExpectNear(tangents[0], NiPoint3(0, 0, 1), "tangent along the turning axis");
    ExpectNear(tangents[1], NiPoint3(1, 0, 0), "tangent of vertex 1");

    // Data with normals only have no further blocks to read: the extra outputs stay as they were.
    NiPointer<NiTriShapeData> plain = scene.MakeData(true, false);
    std::vector<NiPoint3> untouched(3, SENTINEL), untouched2(3, SENTINEL);
    ASSERT_TRUE(scene.instance->Deform(plain, positions.data(), normals.data(), untouched.data(), untouched2.data(),
                                       sizeof(NiPoint3)));
    ExpectNear(normals[0], Unit(NiPoint3(0.25f, -0.75f, 0)), "normal mode instead");
    EXPECT_EQ(untouched, std::vector<NiPoint3>(3, SENTINEL));
    EXPECT_EQ(untouched2, std::vector<NiPoint3>(3, SENTINEL));
}

TEST(NiSkinInstance, DeformRefusesIncompleteInstancesAndSkipsVerticesOutsideTheMesh)
{
    SkinnedScene scene;
    NiPointer<NiTriShapeData> data = scene.MakeData(false, false);
    std::vector<NiPoint3> positions(3, SENTINEL);

    NiAVObject* oneBone[] = {scene.bone0, nullptr};
    NiSkinInstancePtr missingBone = new NiSkinInstance(scene.skin, scene.root, oneBone);
    EXPECT_FALSE(missingBone->Deform(data, positions.data(), nullptr, nullptr, nullptr, sizeof(NiPoint3)));
    NiAVObject* bones[] = {scene.bone0, scene.bone1};
    NiSkinInstancePtr noRoot = new NiSkinInstance(scene.skin, nullptr, bones);
    EXPECT_FALSE(noRoot->Deform(data, positions.data(), nullptr, nullptr, nullptr, sizeof(NiPoint3)));
    EXPECT_EQ(positions, std::vector<NiPoint3>(3, SENTINEL)) << "nothing written";

    // Bone 1 also names vertex 7 of a 3-vertex mesh: that entry is passed over.
    NiSkinData::BoneVertData entries[] = {{0, 0.75f}, {7, 1.0f}};
    scene.skin->SetBoneVertData(1, 2, entries);
    ASSERT_TRUE(scene.instance->Deform(data, positions.data(), nullptr, nullptr, nullptr, sizeof(NiPoint3)));
    ExpectNear(positions[0], NiPoint3(5.25f, -1.0f, 0), "in-range entries still count");

    // After the renderer freed the lists there is nothing to deform with, but nothing breaks.
    scene.skin->FreeBoneVertData();
    ASSERT_TRUE(scene.instance->Deform(data, positions.data(), nullptr, nullptr, nullptr, sizeof(NiPoint3)));
    ExpectNear(positions[0], NiPoint3::ZERO, "cleared only");
}

TEST(NiSkinInstance, ModelBoundMergesSelectedBonesInSkinSpace)
{
    SkinnedScene scene;
    scene.skin->SetRootParentToSkin(NiTransform());  // world to skin: a shift by -10
    scene.bone1->SetRotate(NiMat3::IDENTITY);
    scene.bone1->SetScale(1.0f);
    scene.bone1->SetTranslate(NiPoint3(0, -2, 0));
    scene.root->Update(0.0f);
    scene.skin->SetBoneTransform(0, NiTransform(), NiBound(NiPoint3::ZERO, 1.0f));
    scene.skin->SetBoneTransform(1, NiTransform(), NiBound(NiPoint3::ZERO, 1.0f));

    NiBound bound;
    scene.instance->UpdateModelBound(bound);
    ExpectNear(bound.GetCenter(), NiPoint3(0, 2, 0), "bone 1 without its selective-update flag is left out");
    EXPECT_NEAR(bound.GetRadius(), 1.0f, EPSILON);

    scene.bone1->SetFlags(scene.bone1->GetFlags() | NiAVObject::SELECTIVE_UPDATE_MASK);
    scene.instance->UpdateModelBound(bound);
    ExpectNear(bound.GetCenter(), NiPoint3::ZERO, "both bones");
    EXPECT_NEAR(bound.GetRadius(), 3.0f, EPSILON);
}

namespace {

class AnsweringPartitionData : public NiSkinPartition::RendererData {
public:
    bool ContainsVertexData(unsigned int kind) const override { return kind == NiGeometryData::VERTEX_NORMAL; }
};

// One partition over a single triangle whose three vertices use `bones` bones each.
NiSkinPartitionPtr MakeOnePartition(uint8_t bones)
{
    std::vector<BoneWeights> weights(bones);
    for (uint16_t b = 0; b < bones; ++b) {
        weights[b] = {{0, 1.0f}, {1, 1.0f}, {2, 1.0f}};
    }
    NiSkinDataPtr skin = test::MakeSkinData(weights);
    NiPointer<NiTriShapeData> data = test::MakeTriangleData({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    NiSkinPartitionPtr partition = new NiSkinPartition();
    EXPECT_TRUE(partition->MakePartitions(data, skin, bones, bones, false));
    return partition;
}

} // namespace

TEST(NiSkinInstance, ContainsVertexDataAnswersFromThePartition)
{
    SkinnedScene scene;
    using Kind = NiGeometryData::VertexDataKind;
    EXPECT_FALSE(scene.instance->ContainsVertexData(Kind::VERTEX_BLEND_WEIGHT)) << "no partition";
    EXPECT_FALSE(scene.instance->ContainsVertexData(Kind::VERTEX_BLEND_INDICES));

    scene.instance->SetSkinPartition(new NiSkinPartition());
    EXPECT_TRUE(scene.instance->ContainsVertexData(Kind::VERTEX_BLEND_WEIGHT)) << "a partition object, even empty";
    EXPECT_FALSE(scene.instance->ContainsVertexData(Kind::VERTEX_NORMAL)) << "no partitions to ask";

    scene.instance->SetSkinPartition(MakeOnePartition(4));
    EXPECT_FALSE(scene.instance->ContainsVertexData(Kind::VERTEX_BLEND_INDICES)) << "4 bones";
    scene.instance->SetSkinPartition(MakeOnePartition(5));
    EXPECT_TRUE(scene.instance->ContainsVertexData(Kind::VERTEX_BLEND_INDICES)) << "5 bones";

    EXPECT_FALSE(scene.instance->ContainsVertexData(Kind::VERTEX_NORMAL)) << "no renderer data yet";
    NiSkinPartition::Partition& first = scene.instance->GetSkinPartition()->GetPartitions()[0];
    AnsweringPartitionData rendererData;
    first.m_pkRendererData = &rendererData;
    EXPECT_TRUE(scene.instance->ContainsVertexData(Kind::VERTEX_NORMAL));
    EXPECT_FALSE(scene.instance->ContainsVertexData(Kind::VERTEX_COLOR));
    first.m_pkRendererData = nullptr;
}

TEST(NiSkinInstance, DestructionLetsTheRendererDropItsData)
{
    test::TestRenderer renderer;
    const void* instanceAddress = nullptr;
    const void* partitionAddress = nullptr;
    {
        SkinnedScene scene;
        scene.instance->SetSkinPartition(new NiSkinPartition());
        instanceAddress = scene.instance;
        partitionAddress = scene.instance->GetSkinPartition();
        EXPECT_EQ(scene.instance->GetRendererFrame(), 0xFFFFFFFFu);
        EXPECT_EQ(scene.instance->GetRendererWord(0), nullptr);
    }
    ASSERT_EQ(renderer.m_kPurged.size(), 2u);
    EXPECT_EQ(renderer.m_kPurged[0], instanceAddress) << "the instance first, while it still holds its partition";
    EXPECT_EQ(renderer.m_kPurged[1], partitionAddress);
}

TEST(NiSkinInstance, CloneSharesDataAndMapsBonesToTheirCopies)
{
    SkinnedScene scene;
    scene.instance->SetSkinPartition(new NiSkinPartition());
    NiPointer<NiNode> outsider = new NiNode();
    scene.instance->SetBone(1, outsider);  // a bone outside the cloned tree

    NiCloneContext context;
    NiPointer<NiNode> rootCopy = static_cast<NiNode*>(scene.root->CreateClone(context));
    NiSkinInstancePtr copy = static_cast<NiSkinInstance*>(scene.instance->CreateClone(context));

    EXPECT_EQ(copy->GetSkinData(), scene.skin.Get()) << "shared, not copied";
    EXPECT_EQ(copy->GetSkinPartition(), scene.instance->GetSkinPartition());
    EXPECT_EQ(copy->GetRootParent(), rootCopy.Get());
    EXPECT_EQ(copy->GetBone(0), context.FindClone(scene.bone0));
    EXPECT_NE(copy->GetBone(0), scene.bone0.Get());
    EXPECT_EQ(copy->GetBone(1), outsider.Get()) << "a bone without a copy stays the source's";
    EXPECT_EQ(context.FindClone(scene.instance), copy.Get());
    EXPECT_TRUE(copy->IsEqualTo(scene.instance));
}

TEST(NiSkinInstance, DebugListingSortsBonesByName)
{
    SkinnedScene scene;
    scene.bone0->SetName("b");
    scene.bone1->SetName("a");
    NiDebugStringList strings;
    scene.instance->CollectDebugStrings(strings);
    std::vector<std::string> lines;
    for (unsigned int i = 0; i < strings.GetSize(); ++i) {
        lines.emplace_back(strings.GetAt(i));
    }
    FreeDebugStrings(strings);

    const std::vector<std::string> expected{"--- NiSkinInstance ---", "Root Parent = root", "Hardware partitions = 0",
                                            "Bone Count = 2",         "    0 = a",          "    1 = b"};
    ASSERT_GE(lines.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(expected.size()), lines.end()), expected);

    // Without skin data the listing stops after the root parent; an unnamed bone reads "<noname>".
    scene.bone1->SetName(NiSharedString());
    scene.instance->CollectDebugStrings(strings);
    EXPECT_STREQ(strings.GetAt(strings.GetSize() - 2), "    0 = <noname>");
    FreeDebugStrings(strings);
    NiSkinInstancePtr bare = new NiSkinInstance(nullptr, scene.root, nullptr);
    bare->CollectDebugStrings(strings);
    EXPECT_STREQ(strings.GetAt(strings.GetSize() - 1), "Root Parent = root");
    FreeDebugStrings(strings);
}

// --- NIF layouts -------------------------------------------------------------------------------

TEST(NiSkinInstance, RoundTripKeepsDataPartitionRootAndBones)
{
    test::RegisterSkinClasses();
    SkinnedScene scene;
    NiPointer<NiTriShapeData> mesh = test::MakeTriangleData({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    NiSkinPartitionPtr partition = new NiSkinPartition();
    ASSERT_TRUE(partition->MakePartitions(mesh, scene.skin, 2, 2, true));
    scene.instance->SetSkinPartition(partition);
    scene.skin->SetBoneTransform(1, Translation(1, 2, 3), NiBound(NiPoint3(1, 1, 1), 4.0f));

    // The instance does not hold its root and bones: the scene does (in a model file the skinned
    // geometry sits in that scene), so the scene is a top object too.
    NifStream saver;
    saver.InsertTopObject(scene.root);
    saver.InsertTopObject(scene.instance);
    char* buffer = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(saver.SaveBuffer(buffer, size));
    NifStream loader;
    const bool loaded = loader.LoadBuffer(buffer, size);
    NiMemFree(buffer);
    ASSERT_TRUE(loaded) << loader.GetLastErrorText();

    auto* copy = NiTypeCastTo<NiSkinInstance>(loader.GetTopObjectAt(1));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsEqualTo(scene.instance));
    EXPECT_TRUE(copy->GetSkinData()->IsEqualTo(scene.skin));
    ASSERT_NE(copy->GetSkinPartition(), nullptr);
    EXPECT_TRUE(copy->GetSkinPartition()->IsEqualTo(partition));
    ASSERT_NE(copy->GetRootParent(), nullptr);
    EXPECT_EQ(copy->GetRootParent(), loader.GetTopObjectAt(0));
    ASSERT_EQ(copy->GetBoneSlotCount(), 2u);
    EXPECT_STREQ(copy->GetBone(0)->GetName().CStr(), "b0");
    EXPECT_STREQ(copy->GetBone(1)->GetName().CStr(), "b1");
    EXPECT_EQ(copy->GetBone(0)->GetParent(), copy->GetRootParent()) << "the bones are the reloaded tree's";

    // Equality looks at the data: another weight makes the instances differ.
    NiSkinData::BoneVertData changed[] = {{0, 0.5f}};
    copy->GetSkinData()->SetBoneVertData(1, 1, changed);
    EXPECT_FALSE(copy->IsEqualTo(scene.instance));
}

namespace {

// The bytes of a skin data block as saved on its own (the file ends with the top-object list).
std::vector<uint8_t> SavedSkinDataBlock(NiSkinData* skin, size_t blockSize)
{
    NifStream saver;
    saver.InsertTopObject(skin);
    char* buffer = nullptr;
    uint32_t size = 0;
    EXPECT_TRUE(saver.SaveBuffer(buffer, size));
    std::vector<uint8_t> block(buffer + size - 8 - blockSize, buffer + size - 8);
    NiMemFree(buffer);
    return block;
}

constexpr size_t TRANSFORM_BYTES = 13 * 4;
constexpr size_t HAS_WEIGHTS_OFFSET = TRANSFORM_BYTES + 4;

} // namespace

TEST(NiSkinData, SavesTheWeightsFlagFromTheFirstBone)
{
    NiSkinDataPtr none = new NiSkinData();
    EXPECT_EQ(SavedSkinDataBlock(none, HAS_WEIGHTS_OFFSET + 1)[HAS_WEIGHTS_OFFSET], 0) << "no bones: no weights";

    // One bone with two pairs: transform, bound, count, 2 x (u16, float).
    NiSkinDataPtr weighted = test::MakeSkinData({BoneWeights{{4, 0.5f}, {9, 0.5f}}});
    const size_t boneBytes = TRANSFORM_BYTES + 16 + 2;
    std::vector<uint8_t> block = SavedSkinDataBlock(weighted, HAS_WEIGHTS_OFFSET + 1 + boneBytes + 12);
    EXPECT_EQ(block[HAS_WEIGHTS_OFFSET], 1);
    uint16_t vertex = 0;
    std::memcpy(&vertex, &block[HAS_WEIGHTS_OFFSET + 1 + boneBytes + 6], 2);
    EXPECT_EQ(vertex, 9) << "pairs of 6 bytes";

    // Once the lists are freed the count stays but no pairs are written.
    weighted->FreeBoneVertData();
    block = SavedSkinDataBlock(weighted, HAS_WEIGHTS_OFFSET + 1 + boneBytes);
    EXPECT_EQ(block[HAS_WEIGHTS_OFFSET], 0);
    uint16_t count = 0;
    std::memcpy(&count, &block[block.size() - 2], 2);
    EXPECT_EQ(count, 2u) << "the count is kept";
}

namespace {

// A 10.1.0.100 file: instance, skin data of one bone linking the partition, a one-triangle
// partition on bone `partitionBone`, and `instanceBones` null bone links.
std::vector<uint8_t> OldSkinFile(uint16_t partitionBone, uint32_t instanceBones)
{
    NifFileSpec spec;
    spec.version = NifPackVersion(10, 1, 0, 100);
    spec.types = {"NiSkinInstance", "NiSkinData", "NiSkinPartition"};

    NifBytes instance = spec.NewBlock();
    instance.U32(0).U32(1).U32(NifStream::NULL_LINK).U32(instanceBones);  // group, data, root, bones
    for (uint32_t i = 0; i < instanceBones; ++i) {
        instance.U32(NifStream::NULL_LINK);
    }
    spec.AddBlock(0, instance);

    NifBytes data = spec.NewBlock();
    data.U32(0);
    for (float value : {1.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f}) {
        data.F32(value);
    }
    data.U32(1).U32(2).U8(0);  // one bone, partition link, no weights
    for (float value : {1.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f}) {
        data.F32(value);  // skin-to-bone and bound
    }
    data.U16(0);
    spec.AddBlock(1, data);

    NifBytes partition = spec.NewBlock();
    partition.U32(0).U32(1);
    partition.U16(3).U16(1).U16(1).U16(0).U16(1);  // vertices, triangles, bones, strips, per vertex
    partition.U16(partitionBone);
    partition.U8(1).U16(0).U16(1).U16(2);  // vertex map
    partition.U8(1).F32(1).F32(1).F32(1);  // weights
    partition.U8(1).U16(0).U16(1).U16(2);  // triangle
    partition.U8(1).U8(0).U8(0).U8(0);     // palette indices
    spec.AddBlock(2, partition);
    spec.tops = {0};
    return test::BuildNif(spec);
}

} // namespace

TEST(NiSkinInstance, OldFileMovesThePartitionFromTheDataToTheInstance)
{
    test::RegisterSkinClasses();
    const std::vector<uint8_t> bytes = OldSkinFile(0, 1);
    NifStream stream;
    ASSERT_TRUE(stream.LoadBuffer(bytes.data(), static_cast<uint32_t>(bytes.size()))) << stream.GetLastErrorText();
    auto* instance = NiTypeCastTo<NiSkinInstance>(stream.GetTopObjectAt(0));
    ASSERT_NE(instance, nullptr);
    ASSERT_NE(instance->GetSkinData(), nullptr);
    ASSERT_NE(instance->GetSkinPartition(), nullptr);
    EXPECT_EQ(instance->GetSkinData()->GetSkinPartition(), nullptr) << "the data let go of it";
    ASSERT_EQ(instance->GetSkinPartition()->GetPartitionCount(), 1u);
    const NiSkinPartition::Partition& partition = instance->GetSkinPartition()->GetPartitions()[0];
    EXPECT_EQ(partition.m_usTriangles, 1u);
    EXPECT_EQ(partition.m_pusTriList[2], 2u);
}

TEST(NiSkinInstance, LoadRejectsBonesTheSkinDataCannotCover)
{
    test::RegisterSkinClasses();
    struct Case {
        const char* what;
        uint16_t partitionBone;
        uint32_t instanceBones;
    };
    for (const Case& c : {Case{"a partition bone past the skin data's bones", 1, 1},
                          Case{"fewer bone links than the skin data has bones", 0, 0}}) {
        const std::vector<uint8_t> bytes = OldSkinFile(c.partitionBone, c.instanceBones);
        NifStream stream;
        EXPECT_FALSE(stream.LoadBuffer(bytes.data(), static_cast<uint32_t>(bytes.size()))) << c.what;
        EXPECT_EQ(stream.GetLastError(), NifStream::NIF_ERROR_MALFORMED) << c.what;
    }
}
