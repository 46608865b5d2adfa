// Collision data: the NIF block (with the older files' mode numbers), volumes in model and world
// space, the world vertices, the tree built from lists and strips, cloning, equality, debug lines.
#include "CollisionMeshSupport.h"
#include "VolumeTestSupport.h"
#include "support/NifFileBuilder.h"

#include "engine/collision/NiBoxTree.h"
#include "engine/collision/NiBoxTreeLeaf.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/object/NifStream.h"
#include "engine/system/NiMemObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using test::MeshArrays;

// The link value that stands for no object; a block carrying it loads with a null scene object.
constexpr uint32_t NULL_LINK = 0xFFFFFFFFu;

// The block of a collision data without a scene object, the volume's bytes after the flag.
std::vector<uint8_t> CollisionBlock(const test::NifFileSpec& spec, uint32_t propagation, uint32_t mode,
                                    uint8_t hasVolume, const std::vector<uint8_t>& volume = {})
{
    // The fields go out in the order in which the loader reads them. The flag and the volume's
    // bytes are separate arguments, so nothing here makes them agree: a caller that passes 1 must
    // also supply the bytes.
    test::NifBytes block = spec.NewBlock();
    block.U32(NULL_LINK).U32(propagation).U32(mode).U8(hasVolume).Bytes(volume);
    return block.Data();
}

std::vector<uint8_t> CollisionFile(uint32_t version, uint32_t propagation, uint32_t mode, uint8_t hasVolume,
                                   const std::vector<uint8_t>& volume = {})
{
    test::NifFileSpec spec;
    // Set before CollisionBlock is called below, because the block is started from this spec.
    spec.version = version;
    spec.types = {"NiCollisionData"};
    spec.blocks.push_back({0, CollisionBlock(spec, propagation, mode, hasVolume, volume), {}});
    spec.tops = {0};
    return test::BuildNif(spec);
}

// Loads the file; the collision data it holds, or null when the load failed.
NiCollisionDataPtr Load(const std::vector<uint8_t>& file)
{
    // The stream ends with this function, so the result is returned as a smart pointer, which
    // keeps the collision data alive beyond it.
    NifStream stream;
    if (!stream.LoadBuffer(file.data(), static_cast<uint32_t>(file.size()))) {
        return nullptr;
    }
    return NiTypeCastTo<NiCollisionData>(stream.GetTopObjectAt(0));
}

std::vector<uint8_t> Save(NiObject* top)
{
    NifStream stream;
    stream.InsertTopObject(top);
    // SaveBuffer hands over a buffer that the caller has to release with NiMemFree, so the bytes
    // are copied out first. Starting from null and 0 gives an empty vector if a failing save
    // leaves both untouched.
    char* buffer = nullptr;
    uint32_t size = 0;
    EXPECT_TRUE(stream.SaveBuffer(buffer, size));
    std::vector<uint8_t> bytes(buffer, buffer + size);
    NiMemFree(buffer);
    return bytes;
}

// Looks for the bytes at any offset, so a test can compare one block without knowing the size of
// what precedes it. An empty part counts as found in any file that is not empty.
bool Contains(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& part)
{
    return std::search(bytes.begin(), bytes.end(), part.begin(), part.end()) != bytes.end();
}

std::vector<std::string> DebugLines(const NiObject& object)
{
    NiDebugStringList list;
    // The list holds plain character pointers that FreeDebugStrings releases, so each line is
    // copied into a std::string before that call. A null entry becomes an empty line, which keeps
    // the positions.
    object.CollectDebugStrings(list);
    std::vector<std::string> lines;
    for (unsigned int i = 0; i < list.GetSize(); ++i) {
        lines.emplace_back(list.GetAt(i) ? list.GetAt(i) : "");
    }
    FreeDebugStrings(list);
    return lines;
}

// Matches the whole line, not a part of it, so spacing and number format count as well.
bool HasLine(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A sphere that counts how many of its kind were destroyed.
class CountedSphere : public NiSphereBV
{
public:
    CountedSphere() = default;
    ~CountedSphere() override { ++s_iDestroyed; }
    // Without this override a world volume made from a counted model volume would be a plain
    // NiSphereBV, and its destruction would not be counted.
    NiBoundingVolume* CreateDefault() const override { return new CountedSphere(); }
    // Shared by all instances and never reset by the class; a test sets it to 0 before it starts
    // counting.
    static int s_iDestroyed;
};
int CountedSphere::s_iDestroyed = 0;

// Corner 1 at (2, 0, 0) is the one the world vertex test follows, since it shows an offset and a
// stale value clearly.
MeshArrays OneTriangle()
{
    return test::Triangles({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}});
}

} // namespace

TEST(NiCollisionData, OlderFilesTranslateTheCollisionMode)
{
    const uint32_t v20304 = NifPackVersion(20, 3, 0, 4);
    const uint32_t v20305 = NifPackVersion(20, 3, 0, 5);
    const struct
    {
        uint32_t version;
        uint32_t stored;
        uint32_t loaded;
    } cases[] = {
        {v20304, 0, NiCollisionData::USE_OBB},
        {v20304, 1, NiCollisionData::USE_TRI},
        {v20304, 2, NiCollisionData::USE_ABV},
        {v20304, 3, NiCollisionData::NOTEST},
        {v20304, 4, NiCollisionData::USE_NIBOUND},
        {v20304, 9, NiCollisionData::NOTEST},
        {v20305, 2, NiCollisionData::USE_TRI},
        {v20305, 4, NiCollisionData::USE_ABV},
        {NIF_VERSION_CURRENT, 8, NiCollisionData::USE_NIBOUND},
    };
    for (const auto& c : cases) {
        // The version is printed in hexadecimal because it packs one part per byte; the switch
        // back to decimal keeps the mode readable.
        SCOPED_TRACE(testing::Message() << std::hex << c.version << std::dec << " mode " << c.stored);
        NiCollisionDataPtr data = Load(CollisionFile(c.version, NiCollisionData::PROPAGATE_NEVER, c.stored, 0));
        ASSERT_TRUE(data);
        EXPECT_EQ(data->GetCollisionMode(), c.loaded);
        EXPECT_EQ(data->GetPropagationMode(), static_cast<uint32_t>(NiCollisionData::PROPAGATE_NEVER));
        EXPECT_EQ(data->GetSceneGraphObject(), nullptr);
    }
}

TEST(NiCollisionData, NoVolumeFlagLoadsNoVolumesAndSavesTheFlagAgain)
{
    NiCollisionDataPtr data =
        Load(CollisionFile(NIF_VERSION_CURRENT, NiCollisionData::PROPAGATE_ON_FAILURE, NiCollisionData::USE_ABV, 0));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->GetModelSpaceABV(), nullptr);
    EXPECT_EQ(data->GetWorldSpaceABV(), nullptr);

    const std::vector<uint8_t> saved = Save(data);
    test::NifFileSpec spec;
    // The data has no scene object, so the link is saved as NULL_LINK again and the whole block
    // can be compared byte for byte with the one that was loaded.
    EXPECT_TRUE(
        Contains(saved, CollisionBlock(spec, NiCollisionData::PROPAGATE_ON_FAILURE, NiCollisionData::USE_ABV, 0)))
        << "the same block, ending with the flag 0";
    NiCollisionDataPtr reloaded = Load(saved);
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(reloaded->GetModelSpaceABV(), nullptr);
    EXPECT_TRUE(reloaded->IsEqualTo(data));
}

TEST(NiCollisionData, AVolumeBlockGivesTheModelVolumeAndAWorldVolumeOfItsKind)
{
    test::BlockBytes sphere;
    // A sphere's block is its kind, the centre and the radius.
    sphere.I32(NiBoundingVolume::SPHERE_BV).Point(1, 2, 3).F32(4);
    NiCollisionDataPtr data = Load(CollisionFile(NIF_VERSION_CURRENT, NiCollisionData::PROPAGATE_ALWAYS,
                                                 NiCollisionData::USE_ABV, 1, sphere.Data()));
    ASSERT_TRUE(data);
    ASSERT_NE(data->GetModelSpaceABV(), nullptr);
    EXPECT_TRUE(data->GetModelSpaceABV()->IsEqual(NiSphereBV(NiPoint3(1, 2, 3), 4)));
    ASSERT_NE(data->GetWorldSpaceABV(), nullptr);
    // The world volume is created together with the model volume but not placed: without a scene
    // object there is no world transform to apply, so it differs from the sphere at (1, 2, 3).
    EXPECT_TRUE(data->GetWorldSpaceABV()->IsEqual(NiSphereBV())) << "a default sphere until the world update";

    NiCollisionDataPtr reloaded = Load(Save(data));
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsEqualTo(data));
}

TEST(NiCollisionData, AnUnknownVolumeKindLeavesBothVolumesNoneAndAMalformedOneFailsTheLoad)
{
    test::BlockBytes unknown;
    // Kind 7 has no maker. The two floats stand for a body the loader cannot interpret, and the
    // load must still succeed, only without volumes.
    unknown.I32(7).F32(1).F32(2);
    NiCollisionDataPtr data = Load(CollisionFile(NIF_VERSION_CURRENT, NiCollisionData::PROPAGATE_ALWAYS,
                                                 NiCollisionData::USE_ABV, 1, unknown.Data()));
    ASSERT_TRUE(data) << "the reader skips to the next block";
    EXPECT_EQ(data->GetModelSpaceABV(), nullptr);
    EXPECT_EQ(data->GetWorldSpaceABV(), nullptr);

    test::BlockBytes tooDeep;
    // The loop includes the limit, so it writes one union more than the permitted depth, each
    // announcing a single child.
    for (unsigned int i = 0; i <= NiBoundingVolume::MAX_STREAM_UNION_DEPTH; ++i) {
        tooDeep.I32(NiBoundingVolume::UNION_BV).U32(1);
    }
    // The innermost child is a complete sphere, so the data does not simply run out: the nesting
    // depth alone makes the load fail.
    tooDeep.I32(NiBoundingVolume::SPHERE_BV).Point(0, 0, 0).F32(1);
    EXPECT_FALSE(Load(CollisionFile(NIF_VERSION_CURRENT, NiCollisionData::PROPAGATE_ALWAYS, NiCollisionData::USE_ABV, 1,
                                    tooDeep.Data())));
}

TEST(NiCollisionData, ANewModelVolumeDeletesTheOldPairAndIsPlacedAtOnce)
{
    NiTriShapePtr shape = test::MakeShape(OneTriangle(), test::Placed(NiPoint3(5, 0, 0), 2.0f));
    // Constructing the data with an object links both directions: the shape holds the data, and
    // the data points back to the shape.
    NiCollisionDataPtr data = new NiCollisionData(shape);
    EXPECT_EQ(shape->GetCollisionObject(), data);
    EXPECT_EQ(data->GetSceneGraphObject(), shape);

    // The counter is static, so it is cleared before the first counted volume exists.
    CountedSphere::s_iDestroyed = 0;
    data->SetModelSpaceABV(new CountedSphere());
    EXPECT_EQ(CountedSphere::s_iDestroyed, 0);
    // The data owns the volumes it is given. Replacing the model volume destroys the old one and
    // the world volume derived from it, both CountedSphere, hence the count of 2.
    data->SetModelSpaceABV(new NiSphereBV(NiPoint3(1, 0, 0), 1.5f));
    EXPECT_EQ(CountedSphere::s_iDestroyed, 2) << "model and world volume";
    ASSERT_NE(data->GetWorldSpaceABV(), nullptr);
    // Placed without a call to Update. The shape is at (5, 0, 0) with scale 2, so the centre (1,
    // 0, 0) goes to 5 + 2 * 1 = 7 and the radius 1.5 becomes 3.
    EXPECT_TRUE(data->GetWorldSpaceABV()->IsEqual(NiSphereBV(NiPoint3(7, 0, 0), 3.0f)));

    // The world update carries the model volume along.
    shape->SetTranslate(NiPoint3(0, 10, 0));
    shape->Update(0.0f);
    EXPECT_TRUE(data->GetWorldSpaceABV()->IsEqual(NiSphereBV(NiPoint3(2, 10, 0), 3.0f)));

    // Null removes the pair; a world volume never stays behind without its model volume here.
    data->SetModelSpaceABV(nullptr);
    EXPECT_EQ(data->GetModelSpaceABV(), nullptr);
    EXPECT_EQ(data->GetWorldSpaceABV(), nullptr);
}

TEST(NiCollisionData, BoxAndTriangleModesKeepTheGeometryArrays)
{
    const struct
    {
        uint32_t mode;
        uint8_t keep;
    } cases[] = {
        {NiCollisionData::NOTEST, 0x00},  {NiCollisionData::USE_OBB, 0x33},     {NiCollisionData::USE_TRI, 0x33},
        {NiCollisionData::USE_ABV, 0x00}, {NiCollisionData::USE_NIBOUND, 0x00},
    };
    for (const auto& c : cases) {
        NiTriShapePtr shape = test::MakeShape(OneTriangle());
        // A bit that is set beforehand shows that the mode's flags are added and do not replace
        // what is there: 0x04 with 0x33 gives 0x37, and the other modes leave 0x04.
        shape->GetModelData()->SetKeepFlags(0x04);
        NiCollisionDataPtr data = new NiCollisionData();
        data->SetCollisionMode(c.mode);
        // The mode was set while the data had no geometry to act on, so it is the attaching that
        // has to raise the keep flags.
        shape->SetCollisionObject(data);
        EXPECT_EQ(shape->GetModelData()->GetKeepFlags(), 0x04 | c.keep) << c.mode;
    }
}

TEST(NiCollisionData, WorldVerticesStayStaleUntilUpdated)
{
    NiTriShapePtr shape = test::MakeShape(OneTriangle(), test::Placed(NiPoint3(1, 0, 0)));
    NiCollisionDataPtr data = new NiCollisionData(shape);
    // Creating only provides the array, one entry per vertex, and marks it as out of date. The
    // positions can be relied on only after UpdateWorldVertices.
    data->CreateWorldVertices();
    ASSERT_NE(data->GetWorldVertices(), nullptr);
    EXPECT_EQ(data->GetWorldVertexCount(), 3);
    EXPECT_EQ(data->GetTriangleCount(), 1);
    EXPECT_TRUE(data->GetWorldVerticesNeedUpdate());
    data->UpdateWorldVertices();
    EXPECT_FALSE(data->GetWorldVerticesNeedUpdate());
    // Corner 1 at (2, 0, 0) moved by the shape's (1, 0, 0).
    EXPECT_EQ(data->GetWorldVertices()[1], NiPoint3(3, 0, 0));

    shape->SetTranslate(NiPoint3(0, 0, 4));
    shape->Update(0.0f);
    // The scene update only raises the flag and leaves the array alone, so code that reads the
    // vertices must look at the flag and call UpdateWorldVertices itself.
    EXPECT_TRUE(data->GetWorldVerticesNeedUpdate());
    EXPECT_EQ(data->GetWorldVertices()[1], NiPoint3(3, 0, 0)) << "stale";
    data->UpdateWorldVertices();
    EXPECT_EQ(data->GetWorldVertices()[1], NiPoint3(2, 0, 4));

    // Objects that are not geometry get none.
    NiPointer<NiNode> node = new NiNode();
    NiCollisionDataPtr nodeData = new NiCollisionData(node);
    // A node has no vertices or triangles, so both calls leave the pointers null, and callers have
    // to expect that.
    nodeData->CreateWorldVertices();
    nodeData->CreateOBB(1);
    EXPECT_EQ(nodeData->GetWorldVertices(), nullptr);
    EXPECT_EQ(nodeData->GetOBBTree(), nullptr);
}

TEST(NiCollisionData, UpdatingAfterTheDataGrewWritesNoMoreThanTheArrayHolds)
{
    NiTriShapePtr shape = test::MakeShape(OneTriangle());
    NiCollisionDataPtr data = new NiCollisionData(shape);
    data->CreateWorldVertices();
    ASSERT_EQ(data->GetWorldVertexCount(), 3);

    // New data with twice the vertices.
    MeshArrays bigger = test::Triangles({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {5, 5, 5}, {6, 5, 5}, {5, 6, 5}});
    NiTriShapePtr source = test::MakeShape(bigger);
    shape->SetGeometryData(source->GetModelData());
    shape->SetTranslate(NiPoint3(0, 0, 1));
    shape->Update(0.0f);
    // The array was made for 3 vertices while the geometry now has 6. The update has to stop at
    // the smaller count, and corner 2 still receives the new translation: (0, 2, 0) becomes (0, 2,
    // 1).
    data->UpdateWorldVertices();
    EXPECT_EQ(data->GetWorldVertexCount(), 3) << "the array keeps its size";
    EXPECT_EQ(data->GetWorldVertices()[2], NiPoint3(0, 2, 1));
    // An overrun would damage the allocator's guard bytes, which the environment checks at the end.
}

TEST(NiCollisionData, AStripMeshBuildsItsTreeWithoutTheDegenerateJoiningTriangles)
{
    // Two strips joined into one by repeating indices 3 and 4: triangles (0 1 2), (2 1 3), then the
    // joins (2 3 3), (3 3 4), (3 4 4), (4 4 5) with repeated corners, then (4 5 6), (6 5 7).
    MeshArrays arrays;
    arrays.vertices = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {3, 0, 0}, {3, 1, 0}, {4, 0, 0}, {4, 1, 0}};
    // Ten indices give 10 - 2 = 8 triangles. Four of them repeat a corner and are dropped, which
    // leaves the four leaves expected below.
    arrays.triangles = {0, 1, 2, 3, 3, 4, 4, 5, 6, 7};
    arrays.stripLengths = {10};
    NiTriStripsPtr strips = test::MakeStrips(arrays);
    NiCollisionDataPtr data = new NiCollisionData();
    // The mode comes before the attaching, as USE_TRI makes the geometry keep the arrays from
    // which the tree is built.
    data->SetCollisionMode(NiCollisionData::USE_TRI);
    strips->SetCollisionObject(data);
    data->CreateOBB(1);
    ASSERT_NE(data->GetOBBTree(), nullptr);

    std::vector<const NiBoxTreeLeaf*> leaves;
    test::CollectLeaves(data->GetOBBTree()->GetRoot(), leaves);
    ASSERT_EQ(leaves.size(), 4u);
    std::vector<std::vector<int>> corners;
    for (const NiBoxTreeLeaf* leaf : leaves) {
        std::vector<int> triangle;
        for (int k = 0; k < 3; ++k) {
            // A leaf stores pointers into the world vertex array, so subtracting the start of the
            // array gives back the vertex index.
            triangle.push_back(static_cast<int>(leaf->GetVertices()[k] - data->GetWorldVertices()));
        }
        corners.push_back(triangle);
    }
    // The order of the leaves depends on how the tree was split, so the triangles are sorted. The
    // corners within one are not, so the winding is compared too: every second strip triangle has
    // its first two corners exchanged, (1, 2, 3) becoming (2, 1, 3).
    std::sort(corners.begin(), corners.end());
    const std::vector<std::vector<int>> expected = {{0, 1, 2}, {2, 1, 3}, {4, 5, 6}, {6, 5, 7}};
    EXPECT_EQ(corners, expected);
}

TEST(NiCollisionData, NoTreeForAMeshWithoutTriangles)
{
    MeshArrays arrays;
    arrays.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    NiTriShapePtr shape = test::MakeShape(arrays);
    NiCollisionDataPtr data = new NiCollisionData(shape);
    // There are vertices but no triangles, so no root can be made. CreateOBB leaves the tree null,
    // and the direct call below with a count of 0 and a null list returns null as well.
    data->CreateOBB(1);
    EXPECT_EQ(data->GetOBBTree(), nullptr);
    EXPECT_EQ(NiBoxTree::Create(0, nullptr, 3, arrays.vertices.data(), arrays.vertices.data(), 1), nullptr);
}

TEST(NiCollisionData, ACloneOfARecordWithATreeGetsItsOwnTree)
{
    test::TreeMesh mesh =
        test::MakeTreeMesh(test::Triangles({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 1}, {2, 0, 1}, {0, 2, 1}}));
    mesh.data->SetModelSpaceABV(new NiSphereBV(NiPoint3(1, 1, 0), 2));
    // Not zero, so that the zero velocity found in the copy below means something.
    mesh.data->SetLocalVelocity(NiPoint3(1, 0, 0));
    ASSERT_NE(mesh.Tree(), nullptr);

    // Cloning the shape clones its collision data along with it, and the new data must point to
    // the new shape, not to the original.
    NiPointer<NiObject> copy = mesh.shape->Clone();
    auto* shapeCopy = NiTypeCastTo<NiTriShape>(copy);
    ASSERT_NE(shapeCopy, nullptr);
    auto* dataCopy = NiTypeCastTo<NiCollisionData>(shapeCopy->GetCollisionObject());
    ASSERT_NE(dataCopy, nullptr);
    ASSERT_NE(dataCopy, mesh.data);
    EXPECT_EQ(dataCopy->GetSceneGraphObject(), shapeCopy);
    EXPECT_EQ(dataCopy->GetCollisionMode(), static_cast<uint32_t>(NiCollisionData::USE_TRI));
    EXPECT_TRUE(dataCopy->GetModelSpaceABV()->IsEqual(*mesh.data->GetModelSpaceABV()));
    // Equal in value but a separate object, since each record deletes its own volume.
    EXPECT_NE(dataCopy->GetModelSpaceABV(), mesh.data->GetModelSpaceABV());
    EXPECT_EQ(dataCopy->GetLocalVelocity(), NiPoint3::ZERO) << "velocities are not copied";

    ASSERT_NE(dataCopy->GetOBBTree(), nullptr);
    EXPECT_NE(dataCopy->GetOBBTree(), mesh.Tree());
    std::vector<const NiBoxTreeLeaf*> leaves;
    test::CollectLeaves(dataCopy->GetOBBTree()->GetRoot(), leaves);
    ASSERT_EQ(leaves.size(), 2u);
    // Leaves hold raw pointers to vertices. If the copy's leaves kept the original's, they would
    // follow the wrong shape and dangle once the original is gone. The range is the copy's 6
    // vertices.
    for (const NiBoxTreeLeaf* leaf : leaves) {
        const NiPoint3* corner = leaf->GetVertices()[0];
        EXPECT_TRUE(corner >= dataCopy->GetWorldVertices() && corner < dataCopy->GetWorldVertices() + 6)
            << "the copy's leaves point into the copy's vertices";
    }
}

TEST(NiCollisionData, EqualityComparesTheVolumesThemselves)
{
    // Hands the volume over to the new data, so each call needs a volume of its own. Null is
    // allowed and gives data without volumes.
    const auto make = [](uint32_t mode, NiBoundingVolume* volume) {
        NiCollisionDataPtr data = new NiCollisionData();
        data->SetCollisionMode(mode);
        data->SetModelSpaceABV(volume);
        return data;
    };
    NiCollisionDataPtr small = make(NiCollisionData::USE_ABV, new NiSphereBV(NiPoint3::ZERO, 1.0f));
    EXPECT_TRUE(small->IsEqualTo(make(NiCollisionData::USE_ABV, new NiSphereBV(NiPoint3::ZERO, 1.0f))));
    EXPECT_FALSE(small->IsEqualTo(make(NiCollisionData::USE_ABV, new NiSphereBV(NiPoint3::ZERO, 2.0f))))
        << "another radius";
    EXPECT_FALSE(small->IsEqualTo(make(NiCollisionData::USE_OBB, new NiSphereBV(NiPoint3::ZERO, 1.0f))));
    // A volume on one side only makes the two unequal, while none on either side counts as equal.
    // Comparing with a null object gives false.
    EXPECT_FALSE(small->IsEqualTo(make(NiCollisionData::USE_ABV, nullptr)));
    EXPECT_TRUE(make(NiCollisionData::USE_ABV, nullptr)->IsEqualTo(make(NiCollisionData::USE_ABV, nullptr)));
    EXPECT_FALSE(small->IsEqualTo(nullptr));
}

TEST(NiCollisionData, DebugLinesNameTheModesTheVolumeAndTheVelocities)
{
    // The propagation mode is not set in this test, so PROPAGATE_ALWAYS below is what new data
    // starts with.
    NiCollisionDataPtr data = new NiCollisionData();
    data->SetCollisionMode(NiCollisionData::USE_NIBOUND);
    data->SetModelSpaceABV(new NiSphereBV(NiPoint3(1, 2, 3), 4));
    data->SetWorldVelocity(NiPoint3(0, 0, 2));
    std::vector<std::string> lines = DebugLines(*data);
    EXPECT_TRUE(HasLine(lines, "--- NiCollisionObject ---"));
    EXPECT_TRUE(HasLine(lines, "--- NiCollisionData ---"));
    EXPECT_TRUE(HasLine(lines, "m_ePropagationMode = PROPAGATE_ALWAYS"));
    EXPECT_TRUE(HasLine(lines, "m_eCollisionMode = USE_NIBOUND"));
    EXPECT_TRUE(HasLine(lines, "m_pkModelABV->Type = SPHERE_BV"));
    // Setting the world velocity leaves the local one at zero.
    EXPECT_TRUE(HasLine(lines, "m_kLocalVelocity = (0,0,0)"));
    EXPECT_TRUE(HasLine(lines, "m_kWorldVelocity = (0,0,2)"));

    // The setters take any number as it comes. 7 and 3 match no single named mode, so the debug
    // lines fall back to the marker for unknown values.
    data->SetPropagationMode(7);
    data->SetCollisionMode(3);
    lines = DebugLines(*data);
    EXPECT_TRUE(HasLine(lines, "m_ePropagationMode = UNKNOWN!!!"));
    EXPECT_TRUE(HasLine(lines, "m_eCollisionMode = UNKNOWN!!!"));
}

TEST(NiCollisionData, InitializeTakesTheSceneObjectAndPropagationModeOfItsRecord)
{
    NiTriShapePtr shape = test::MakeShape(OneTriangle());
    NiCollisionDataPtr data = new NiCollisionData();
    // The last two fields say that there is no volume, so Initialize must leave the model volume
    // null.
    NiCollisionData::StreamBoundRecord record = {shape, NiCollisionData::PROPAGATE_NEVER, false, nullptr};
    data->Initialize(&record);
    EXPECT_EQ(data->GetSceneGraphObject(), shape);
    // Initialize also attaches the data to the object in the record, just as the constructor with
    // an object does.
    EXPECT_EQ(shape->GetCollisionObject(), data);
    EXPECT_EQ(data->GetPropagationMode(), static_cast<uint32_t>(NiCollisionData::PROPAGATE_NEVER));
    EXPECT_EQ(data->GetModelSpaceABV(), nullptr);
}
