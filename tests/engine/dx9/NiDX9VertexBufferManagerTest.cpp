// Packing engine arrays into vertex buffers on Wine's device: the FVF layouts byte for byte, colour
// packing, buffer reuse, screen-space quads, the scratch copy under discarding locks and skin
// partitions for vertex blending.
#include "engine/dx9/NiDX9VertexBufferManager.h"

#include "BufferTestSupport.h"
#include "Dx9TestSupport.h"
#include "engine/dx9/NiDX9BufferGroup.h"
#include "engine/dx9/NiDX9BufferGroupManager.h"
#include "engine/dx9/NiDX9BufferSlice.h"
#include "engine/dx9/NiDX9GeometryBufferData.h"
#include "engine/main/geometry/NiScreenTexture.h"
#include "engine/main/geometry/NiSkinData.h"
#include "engine/main/geometry/NiSkinInstance.h"
#include "engine/main/geometry/NiSkinPartition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <thread>
#include <vector>

using test::ReadAt;

namespace {

using Manager = NiDX9VertexBufferManager;

// All tests in the suite share one recorded device, while each test gets its own vertex buffer
// manager and group manager. The device's call log therefore runs on from test to test: a test
// must compare counts before and after a step, or clear the log first, and not expect it to start
// empty.
class VertexPacking : public testing::Test {
protected:
    // Allocated once for the suite and owned by the raw static pointer, so TearDownTestSuite has
    // to free it.
    static void SetUpTestSuite() { s_pkReal = new test::RecordedRealDevice; }
    static void TearDownTestSuite()
    {
        delete s_pkReal;
        s_pkReal = nullptr;
    }
    void SetUp() override
    {
        // The skip returns from SetUp and keeps the test body from running, so a body never sees
        // the null device or the empty managers left behind here.
        if (!s_pkReal->IsValid()) {
            GTEST_SKIP() << s_pkReal->Error();
        }
        device = s_pkReal->Device();
        vertexBuffers = Manager::Create(device);
        // The group manager is built on the very vertex buffer manager the tests pack with, so it
        // has to be created second.
        groups = NiDX9BufferGroupManager::Create(device, vertexBuffers);
    }

    // The cast is unchecked. It holds only between EnsureGeometry, which attaches the record, and
    // RemoveGeometry, which sets the renderer data back to null.
    NiDX9GeometryBufferData* RecordOf(NiGeometryData* data)
    {
        return static_cast<NiDX9GeometryBufferData*>(data->GetRendererData());
    }
    // Counts what the log has gathered so far, so only the difference between two calls means
    // anything to a test.
    size_t Creations() const { return device->Log().Count("CreateVertexBuffer"); }

    static test::RecordedRealDevice* s_pkReal;
    // Borrowed from s_pkReal and not freed by the fixture; stays null when the test is skipped.
    test::RecordingDevice* device = nullptr;
    // Declared before groups, so on destruction the group manager's pointer is released first and
    // this one after it.
    NiDX9VertexBufferManagerPtr vertexBuffers;
    NiDX9BufferGroupManagerPtr groups;
};

test::RecordedRealDevice* VertexPacking::s_pkReal = nullptr;

// Expects the vertex at `base` of `bytes` to hold vertex i of `arrays` in the given layout.
void ExpectVertex(const std::vector<uint8_t>& bytes, size_t base, const test::MeshArrays& arrays, size_t i,
                  uint32_t normalOffset, uint32_t colorOffset, D3DCOLOR color, uint32_t textureOffset,
                  uint32_t textureSets, const char* what)
{
    // Exact comparison is right here: positions are copied as floats and not computed, so even a
    // difference in the last bit means wrong bytes were packed. A position always sits at offset 0
    // of the vertex.
    EXPECT_EQ(ReadAt<float>(bytes, base + 0), arrays.positions[i].x) << what << " vertex " << i;
    EXPECT_EQ(ReadAt<float>(bytes, base + 4), arrays.positions[i].y) << what << " vertex " << i;
    EXPECT_EQ(ReadAt<float>(bytes, base + 8), arrays.positions[i].z) << what << " vertex " << i;
    // An element that the arrays lack is not read at all, which is why the case tables may give 0
    // as its offset.
    if (!arrays.normals.empty()) {
        EXPECT_EQ(ReadAt<float>(bytes, base + normalOffset), arrays.normals[i].x) << what << " vertex " << i;
        EXPECT_EQ(ReadAt<float>(bytes, base + normalOffset + 8), arrays.normals[i].z) << what << " vertex " << i;
    }
    if (!arrays.colors.empty()) {
        // One colour is expected for whatever vertex is passed, so a caller whose vertices differ
        // in colour must hand in the right one for each call.
        EXPECT_EQ(ReadAt<uint32_t>(bytes, base + colorOffset), color) << what << " vertex " << i;
    }
    for (uint32_t set = 0; set < textureSets; ++set) {
        const size_t at = base + textureOffset + 8 * set;
        // A layout can have more coordinate sets than the mesh. The extra sets must hold (0, 0): a
        // mesh without coordinates but with textureSets 1 expects eight zero bytes at
        // textureOffset.
        const NiPoint2 expected = set < arrays.textureSets.size() ? arrays.textureSets[set][i] : NiPoint2(0, 0);
        EXPECT_EQ(ReadAt<float>(bytes, at), expected.x) << what << " vertex " << i << " set " << set;
        EXPECT_EQ(ReadAt<float>(bytes, at + 4), expected.y) << what << " vertex " << i << " set " << set;
    }
}

}  // namespace

TEST_F(VertexPacking, EveryLayoutReadsBackByteForByte)
{
    struct Case {
        const char* what;
        bool normals;
        bool colors;
        uint16_t sets;
        DWORD fvf;
        uint32_t stride;
        uint32_t normalOffset;
        uint32_t colorOffset;
        // Each set takes 8 bytes from here on, so with an offset of 28 the second set begins at
        // 36.
        uint32_t textureOffset;
        uint32_t textureSets;
    };
    // Strides and offsets follow the fixed FVF order of position, normal, diffuse and texture
    // coordinates. The last case adds up to 12 + 12 + 4 + 2 * 8 = 44 bytes, with the normal at 12,
    // the colour at 24 and the pairs at 28 and 36.
    const Case cases[] = {
        {"positions only still get TEX1", false, false, 0, D3DFVF_XYZ | D3DFVF_TEX1, 20, 0, 0, 12, 1},
        {"normals", true, false, 0, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1, 32, 12, 0, 24, 1},
        {"colours and one set", false, true, 1, D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1, 24, 0, 12, 16, 1},
        {"everything, two sets", true, true, 2, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX2, 44, 12, 24,
         28, 2},
    };
    // One group serves all the cases, so the check at the end that it is empty also shows that
    // each case took its record out again.
    NiDX9BufferGroup* group = groups->CreateGroup(NiDX9BufferGroup::SHARED);
    for (const Case& c : cases) {
        const test::MeshArrays arrays = test::NumberedMesh(3, c.normals, c.colors, c.sets);
        NiPointer<NiTriShapeData> data = test::MakeMesh(arrays);
        // The record must exist before packing, because PackGeometry leaves its format, stride,
        // count and slice there for the checks below.
        ASSERT_TRUE(groups->EnsureGeometry(group, data, nullptr, false)) << c.what;

        // The layout is asked for before the pack and compared with the same expected values as
        // the record afterwards, so the two cannot drift apart unnoticed.
        const Manager::VertexLayout layout = vertexBuffers->CalculateFVF(data, nullptr);
        EXPECT_EQ(layout.m_uiFVF, c.fvf) << c.what;
        EXPECT_EQ(layout.m_uiStride, c.stride) << c.what;
        EXPECT_EQ(layout.m_uiTextureOffset, c.textureOffset) << c.what;

        NiDX9BufferSlice* slice = vertexBuffers->PackGeometry(data, nullptr, Manager::CHANGED_ALL, nullptr, nullptr);
        ASSERT_NE(slice, nullptr) << c.what;
        NiDX9GeometryBufferData* record = RecordOf(data);
        EXPECT_EQ(record->GetFVF(), c.fvf) << c.what;
        EXPECT_EQ(record->GetStride(0), c.stride) << c.what;
        EXPECT_EQ(record->GetVertexCount(), 3u) << c.what;
        EXPECT_EQ(record->GetSlice(0), slice) << c.what;

        // Reading starts at the slice's own offset, since a slice of a shared buffer need not
        // begin at byte 0.
        const auto bytes = test::ReadVertexBuffer(slice->m_pkVB, slice->m_uiOffset, 3 * c.stride);
        ASSERT_EQ(bytes.size(), 3u * c.stride) << c.what;
        for (size_t i = 0; i < 3; ++i) {
            // 0xFF00FF80 is alpha 255, red 0, green 255 and blue 128. It is compared only in the
            // two cases whose mesh has colours.
            ExpectVertex(bytes, i * c.stride, arrays, i, c.normalOffset, c.colorOffset, 0xFF00FF80u, c.textureOffset,
                         c.textureSets, c.what);
        }
        groups->RemoveGeometry(data, nullptr);
        EXPECT_EQ(data->GetRendererData(), nullptr) << c.what;
    }
    EXPECT_TRUE(groups->IsGroupEmpty(group));
}

TEST_F(VertexPacking, AColourOutsideZeroToOneIsHeldPerChannel)
{
    test::MeshArrays arrays = test::NumberedMesh(1, false, true, 0);
    // Red 1.2 is held at 255, green -0.1 at 0, blue 0.5 rounds to 128 and alpha 1.0 gives 255,
    // which packs to 0xFFFF0080.
    arrays.colors[0] = NiColorRGBA(1.2f, -0.1f, 0.5f, 1.0f);
    NiPointer<NiTriShapeData> data = test::MakeMesh(arrays);
    ASSERT_TRUE(groups->EnsureGeometry(groups->CreateGroup(NiDX9BufferGroup::UNSHARED), data, nullptr, false));
    NiDX9BufferSlice* slice = vertexBuffers->PackGeometry(data, nullptr, Manager::CHANGED_ALL, nullptr, nullptr);
    ASSERT_NE(slice, nullptr);
    // One vertex takes 24 bytes: 12 for the position, 4 for the colour and 8 for the coordinate
    // pair that is there even without texture sets. The colour is thus at offset 12.
    const auto bytes = test::ReadVertexBuffer(slice->m_pkVB, slice->m_uiOffset, 24);
    EXPECT_EQ(ReadAt<uint32_t>(bytes, 12), 0xFFFF0080u);
    groups->RemoveGeometry(data, nullptr);
}

TEST_F(VertexPacking, ABufferIsReusedOnlyWhileItFitsAndNeverForEveryFrameData)
{
    struct Case {
        const char* what;
        uint32_t kind;
    };
    // The same steps run for both kinds of group, because the rule for reuse must depend on the
    // slice's size and not on the size of the buffer around it.
    for (const Case& c :
         {Case{"own buffers", NiDX9BufferGroup::UNSHARED}, Case{"shared pages", NiDX9BufferGroup::SHARED}}) {
        NiDX9BufferGroup* group = groups->CreateGroup(c.kind);
        NiPointer<NiTriShapeData> data = test::MakeMesh(test::NumberedMesh(4, true, false, 0));
        ASSERT_TRUE(groups->EnsureGeometry(group, data, nullptr, false));
        NiDX9GeometryBufferData* record = RecordOf(data);
        // Position 12, normal 12 and one coordinate pair 8.
        const uint32_t stride = 32;

        ASSERT_NE(vertexBuffers->PackGeometry(data, nullptr, Manager::CHANGED_ALL, nullptr, nullptr), nullptr);
        // Taken after the first pack, so buffers created for that pack do not count in the
        // comparisons below.
        size_t made = Creations();

        // One vertex more: one stride too small, replaced (in a shared page too, whose buffer is larger).
        test::ReplaceArrays(*data, test::NumberedMesh(5, true, false, 0, 100.0f));
        // The old slice is offered for reuse, but five vertices need 5 * 32 = 160 bytes and it was
        // packed for four, which take 128.
        NiDX9BufferSlice* grown =
            vertexBuffers->PackGeometry(data, nullptr, Manager::CHANGED_ALL, record->GetSlice(0), nullptr);
        ASSERT_NE(grown, nullptr) << c.what;
        EXPECT_EQ(Creations(), made + 1) << c.what;
        EXPECT_GE(grown->m_uiSize, 5 * stride) << c.what;
        made = Creations();

        // Fewer vertices fit: the same slice, only the changed elements rewritten.
        const test::MeshArrays fewer = test::NumberedMesh(3, true, false, 0, 200.0f);
        // Three vertices need 96 bytes and the grown slice has at least 160. Numbering from 200
        // instead of 100 lets the checks tell new bytes from those of the previous pack.
        test::ReplaceArrays(*data, fewer);
        // The change flags count only because the slice is reused. With a newly made buffer all
        // elements would be written, and the check on the old normals below would fail.
        EXPECT_EQ(vertexBuffers->PackGeometry(data, nullptr, Manager::CHANGED_POSITIONS, grown, nullptr), grown)
            << c.what;
        EXPECT_EQ(Creations(), made) << c.what;
        const auto bytes = test::ReadVertexBuffer(grown->m_pkVB, grown->m_uiOffset, 3 * stride);
        EXPECT_EQ(ReadAt<float>(bytes, 0), fewer.positions[0].x) << c.what << ": positions rewritten";
        // The -100 belongs to the five-vertex mesh numbered from 100, so finding it shows that the
        // normals of the mesh numbered from 200 were not written.
        EXPECT_EQ(ReadAt<float>(bytes, 12), -100.0f) << c.what << ": normals kept from the last pack";

        // Every-frame data never reuses, even when it fits.
        data->SetConsistency(NiGeometryData::VOLATILE);
        // The same data and slice would fit, so the one extra creation counted below can only come
        // from the change to VOLATILE.
        EXPECT_NE(vertexBuffers->PackGeometry(data, nullptr, Manager::CHANGED_ALL, record->GetSlice(0), nullptr),
                  nullptr)
            << c.what;
        EXPECT_EQ(Creations(), made + 1) << c.what;
        groups->RemoveGeometry(data, nullptr);
    }
}

TEST_F(VertexPacking, ScreenTextureVerticesAreXYZRHWColourAndOnePair)
{
    NiScreenTexturePtr screen = new NiScreenTexture();
    NiDX9BufferGroup* group = groups->CreateGroup(NiDX9BufferGroup::SHARED);
    ASSERT_TRUE(groups->AddOther(group, screen));
    // The refused second call must leave the first record in place, as the rest of the test packs
    // into it.
    EXPECT_FALSE(groups->AddOther(group, screen)) << "one record per object";
    auto* record = static_cast<NiDX9GeometryBufferData*>(screen->GetRendererData());
    EXPECT_EQ(record->GetFlags(), NiDX9BufferGroup::OTHER_FLAGS);

    const NiPoint2 positions[] = {{10.5f, 20.5f}, {10.5f, 40.5f}, {30.5f, 20.5f}, {30.5f, 40.5f}};
    const NiColorRGBA colors[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 0.5f}};
    const NiPoint2 uvs[] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    // Each value is alpha, red, green, blue from the top byte down. The last colour's alpha of 0.5
    // becomes 127.5 and rounds up to 0x80.
    const D3DCOLOR packed[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0x80FFFFFFu};
    struct Case {
        const char* what;
        const NiColorRGBA* colors;
        DWORD fvf;
        uint32_t stride;
        uint32_t uvOffset;
    };
    // A transformed position takes 16 bytes. With a colour the pair starts at 16 + 4 = 20 and the
    // stride is 28; without one the pair moves up to 16 and the stride is 24.
    const Case cases[] = {
        {"with colours", colors, D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1, 28, 20},
        {"without colours", nullptr, D3DFVF_XYZRHW | D3DFVF_TEX1, 24, 16},
    };
    for (const Case& c : cases) {
        // The second pass uses the same record, so its format and stride must change along with
        // the layout and not keep the values of the pass with colours.
        NiDX9BufferSlice* slice =
            vertexBuffers->PackScreenTexture(record, 4, positions, c.colors, uvs, 7, record->GetSlice(0), nullptr);
        ASSERT_NE(slice, nullptr) << c.what;
        EXPECT_EQ(record->GetFVF(), c.fvf) << c.what;
        EXPECT_EQ(record->GetStride(0), c.stride) << c.what;
        const auto bytes = test::ReadVertexBuffer(slice->m_pkVB, slice->m_uiOffset, 4 * c.stride);
        for (size_t k = 0; k < 4; ++k) {
            const size_t base = k * c.stride;
            EXPECT_EQ(ReadAt<float>(bytes, base), positions[k].x) << c.what;
            EXPECT_EQ(ReadAt<float>(bytes, base + 4), positions[k].y) << c.what;
            // The caller gives only x and y. The packer has to supply z = 0 and the reciprocal w =
            // 1 itself, otherwise these eight bytes would be whatever the buffer held.
            EXPECT_EQ(ReadAt<float>(bytes, base + 8), 0.0f) << c.what;
            EXPECT_EQ(ReadAt<float>(bytes, base + 12), 1.0f) << c.what;
            if (c.colors) {
                EXPECT_EQ(ReadAt<uint32_t>(bytes, base + 16), packed[k]) << c.what;
            }
            EXPECT_EQ(ReadAt<float>(bytes, base + c.uvOffset), uvs[k].x) << c.what;
            EXPECT_EQ(ReadAt<float>(bytes, base + c.uvOffset + 4), uvs[k].y) << c.what;
        }
    }
    // A count of zero hands back the slice that was passed in, here null, so null is not a sign of
    // failure in this call.
    EXPECT_EQ(vertexBuffers->PackScreenTexture(record, 0, positions, colors, uvs, 7, nullptr, nullptr), nullptr)
        << "no vertices: the existing buffer (none) comes back";
    groups->RemoveOther(screen);
    EXPECT_EQ(screen->GetRendererData(), nullptr);
    EXPECT_TRUE(groups->IsGroupEmpty(group));
}

TEST_F(VertexPacking, TheSecondGeometryInADynamicRingShowsOnlyItsOwnBytes)
{
    // Both have the same format (positions, colours, one coordinate pair), so they share a ring. The
    // first has coordinates, the second none: its pair must be zeros, not what the scratch held.
    const test::MeshArrays first = test::NumberedMesh(3, false, true, 1, 50.0f);
    test::MeshArrays second = test::NumberedMesh(3, false, true, 0, 70.0f);
    // Plain blue for all three vertices, so that one expected value, 0xFF0000FF, serves the whole
    // loop below.
    second.colors.assign(3, NiColorRGBA(0.0f, 0.0f, 1.0f, 1.0f));
    NiPointer<NiTriShapeData> a = test::MakeMesh(first);
    NiPointer<NiTriShapeData> b = test::MakeMesh(second);
    NiDX9BufferGroup* dynamic = groups->CreateGroup(NiDX9BufferGroup::DYNAMIC);
    // Joining the dynamic group also changes the data: it turns volatile and is marked fully
    // dirty, as the checks on b show.
    ASSERT_TRUE(groups->EnsureGeometry(dynamic, a, nullptr, false));
    ASSERT_TRUE(groups->EnsureGeometry(dynamic, b, nullptr, false));
    EXPECT_EQ(b->GetConsistency(), NiGeometryData::VOLATILE) << "the dynamic group makes its data volatile";
    EXPECT_EQ(b->GetChangeMarks(), NiGeometryData::DIRTY_MASK);

    // Cleared after the set-up, so that the locks recorded below are just those of the two packs
    // and can be indexed from 0.
    device->Log().Clear();
    ASSERT_NE(vertexBuffers->PackGeometry(a, nullptr, Manager::CHANGED_ALL, nullptr, nullptr), nullptr);
    // Only the positions are said to have changed: the ring's lock does not read back, so all is written.
    NiDX9BufferSlice* slice = vertexBuffers->PackGeometry(b, nullptr, Manager::CHANGED_POSITIONS, nullptr, nullptr);
    ASSERT_NE(slice, nullptr);
    const uint32_t stride = 24;
    // The first geometry fills 3 * 24 = 72 bytes, so the second begins at 72. Dividing by the
    // stride gives its base vertex index of 3, which works only while every range in the ring
    // starts on a multiple of the stride.
    EXPECT_EQ(slice->m_uiOffset, 3 * stride);
    EXPECT_EQ(RecordOf(b)->GetBaseVertexIndex(), 3u);

    const auto locks = device->Log().Texts("VertexBuffer::Lock");
    ASSERT_EQ(locks.size(), 2u);
    const auto lockCalls = device->Log().Calls("VertexBuffer::Lock");
    EXPECT_EQ(lockCalls[0].args[1], 0) << "offset";
    // Discarding hands out fresh memory, which is right only at the start of the ring. Doing it
    // again for the second range would throw away the vertices just written for the first.
    EXPECT_EQ(lockCalls[0].args[3], D3DLOCK_DISCARD) << "the first range discards";
    EXPECT_EQ(lockCalls[1].args[1], 3 * stride);
    EXPECT_EQ(lockCalls[1].args[3], D3DLOCK_NOOVERWRITE) << "later ranges do not overwrite";

    // The last unlock was that of the second geometry, so these are its 72 bytes alone and vertex
    // i sits at i * stride with no slice offset added.
    const auto bytes = test::LastUnlockedVertices(device);
    ASSERT_EQ(bytes.size(), 3u * stride);
    for (size_t i = 0; i < 3; ++i) {
        // One coordinate set is expected although the second mesh has none, so the pair at offset
        // 16 is checked for zeros. The normal offset of 0 is not used, as there are no normals.
        ExpectVertex(bytes, i * stride, second, i, 0, 12, 0xFF0000FFu, 16, 1, "second geometry");
    }
    groups->RemoveGeometry(a, nullptr);
    groups->RemoveGeometry(b, nullptr);
}

TEST_F(VertexPacking, TextureSetsAreLimitedByTheBlendStages)
{
    // The capability has to be changed before the manager is created, so this test makes its own
    // device and leaves the shared one alone.
    auto limited =
        test::MakeDevice(D3DCREATE_HARDWARE_VERTEXPROCESSING, [](D3DCAPS9& caps) { caps.MaxTextureBlendStages = 2; });
    NiDX9VertexBufferManagerPtr manager = Manager::Create(limited.Get());
    NiPointer<NiTriShapeData> data = test::MakeMesh(test::NumberedMesh(3, false, false, 3));
    // The layout needs no renderer record, so the data is not put into a group. Of the mesh's
    // three sets only two are kept: 12 + 2 * 8 = 28 bytes.
    const Manager::VertexLayout layout = manager->CalculateFVF(data, nullptr);
    EXPECT_EQ(layout.m_uiFVF, DWORD(D3DFVF_XYZ | D3DFVF_TEX2));
    EXPECT_EQ(layout.m_uiStride, 28u);
    EXPECT_EQ(layout.m_uiTextureSets, 2u);
}

TEST_F(VertexPacking, AFailedUnlockFailsThePack)
{
    // A device of its own keeps the queued failures away from the device that the other tests
    // share.
    auto standalone = test::MakeDevice();
    NiDX9VertexBufferManagerPtr manager = Manager::Create(standalone.Get());
    NiDX9BufferGroupManagerPtr localGroups = NiDX9BufferGroupManager::Create(standalone.Get(), manager);
    NiPointer<NiTriShapeData> data = test::MakeMesh(test::NumberedMesh(3, false, false, 0));
    ASSERT_TRUE(
        localGroups->EnsureGeometry(localGroups->CreateGroup(NiDX9BufferGroup::UNSHARED), data, nullptr, false));

    // A queued result is used up by one call, so the second pack gets past its lock and reaches
    // the failing unlock, and the third meets no failure at all.
    standalone->Script().QueueResult("VertexBuffer::Lock", D3DERR_INVALIDCALL);
    EXPECT_EQ(manager->PackGeometry(data, nullptr, Manager::CHANGED_ALL, nullptr, nullptr), nullptr) << "lock refused";
    standalone->Script().QueueResult("VertexBuffer::Unlock", D3DERR_INVALIDCALL);
    EXPECT_EQ(manager->PackGeometry(data, nullptr, Manager::CHANGED_ALL, nullptr, nullptr), nullptr)
        << "unlock refused";
    // The manager's lock was left both times: a later pack (on another thread too) goes through.
    NiDX9BufferSlice* slice = nullptr;
    // A fresh thread is needed for this check: if the lock allowed re-entry, a pack on this same
    // thread would succeed even with the lock still held. Were it still held, the join would hang
    // and no expectation would fail.
    std::thread([&] { slice = manager->PackGeometry(data, nullptr, Manager::CHANGED_ALL, nullptr, nullptr); }).join();
    EXPECT_NE(slice, nullptr);
    localGroups->RemoveGeometry(data, nullptr);
}

namespace {

// Four vertices, two triangles, every vertex weighted by all `bones` bones (weights 1, 2, 3 scaled
// to a sum of 1). The partition's vertex map is reversed, so packed vertex k is mesh vertex 3 - k.
struct SkinnedMesh {
    test::MeshArrays arrays;
    NiPointer<NiTriShapeData> data;
    NiSkinPartitionPtr partitions;

    explicit SkinnedMesh(uint8_t bones)
    {
        arrays = test::NumberedMesh(4, true, true, 1);
        arrays.colors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};
        data = test::MakeMesh(arrays);
        data->Replace(2, [] {
            auto* list = static_cast<uint16_t*>(NiMemAlloc(6 * sizeof(uint16_t)));
            // The two triangles share the edge 1-2 and together use all four vertices, so the
            // single partition must hold four as well.
            const uint16_t indices[] = {0, 1, 2, 2, 1, 3};
            std::copy(std::begin(indices), std::end(indices), list);
            return list;
        }());
        NiPointer<NiSkinData> skin = new NiSkinData(bones, NiTransform());
        // Dividing by this sum makes the weights of each vertex add up to 1. Two bones get 1/3 and
        // 2/3, three bones get 1/6, 2/6 and 3/6; as they all differ, a swapped or repeated weight
        // shows.
        float sum = 0.0f;
        for (uint8_t b = 0; b < bones; ++b) {
            sum += float(b + 1);
        }
        for (uint8_t b = 0; b < bones; ++b) {
            std::vector<NiSkinData::BoneVertData> entries;
            for (uint16_t v = 0; v < 4; ++v) {
                entries.push_back({v, float(b + 1) / sum});
            }
            skin->SetBoneVertData(b, 4, entries.data());
        }
        partitions = new NiSkinPartition();
        // EXPECT is used because the ASSERT macros return from the function and cannot be used in
        // a constructor. With the limits equal to the bone count, one partition can hold the whole
        // mesh.
        EXPECT_TRUE(partitions->MakePartitions(data, skin, bones, bones, false));
        NiSkinPartition::Partition& part = partitions->GetPartitions()[0];
        EXPECT_EQ(part.m_usVertices, 4);
        // With the map reversed, a packer that ignored it and copied the vertices in mesh order
        // would put the wrong position in every slot.
        std::reverse(part.m_pusVertexMap, part.m_pusVertexMap + part.m_usVertices);
    }
    // Gives access to the live partition even from a const mesh; the test uses this to spoil the
    // vertex map in place.
    NiSkinPartition::Partition& Partition() const { return partitions->GetPartitions()[0]; }
};

}  // namespace

TEST_F(VertexPacking, SkinPartitionsWriteBlendWeightsAndFollowTheVertexMap)
{
    struct Case {
        uint8_t bones;
        uint32_t written;  // weights written per vertex
    };
    // With two bones only the first weight, 1/3, is stored and the other two places are zero. With
    // three bones all three are stored.
    const Case cases[] = {{2, 1}, {3, 3}};
    NiDX9BufferGroup* group = groups->CreateGroup(NiDX9BufferGroup::SHARED);
    for (const Case& c : cases) {
        SkinnedMesh mesh(c.bones);
        NiPointer<NiSkinInstance> instance = new NiSkinInstance();
        instance->SetSkinPartition(mesh.partitions);
        ASSERT_TRUE(groups->EnsureGeometry(group, mesh.data, instance, true));
        // Here false means that a record was already there, so nothing new was attached.
        EXPECT_FALSE(groups->EnsureGeometry(group, mesh.data, instance, true)) << "the first partition has a record";
        NiSkinPartition::Partition& part = mesh.Partition();

        NiDX9BufferSlice* slice =
            vertexBuffers->PackSkinPartition(mesh.data, instance, &part, Manager::CHANGED_POSITIONS, nullptr, nullptr);
        ASSERT_NE(slice, nullptr) << int(c.bones);
        // For skinned data the record hangs on the partition and not on the geometry data, so
        // RecordOf cannot be used.
        auto* record = static_cast<NiDX9GeometryBufferData*>(part.m_pkRendererData);
        const DWORD fvf = D3DFVF_XYZB3 | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1;
        EXPECT_EQ(record->GetFVF(), fvf);
        // Position, three blend weights, normal, colour and one pair make 48 bytes. The normal is
        // therefore at 24, the colour at 36 and the pair at 40. The format keeps room for three
        // weights even with two bones.
        const uint32_t stride = 12 + 12 + 12 + 4 + 8;
        EXPECT_EQ(record->GetStride(0), stride);

        const auto bytes = test::ReadVertexBuffer(slice->m_pkVB, slice->m_uiOffset, 4 * stride);
        ASSERT_EQ(bytes.size(), 4u * stride);
        const D3DCOLOR colors[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
        for (uint32_t k = 0; k < 4; ++k) {
            // Two numberings meet here: k is the place in the packed buffer, source the vertex in
            // the mesh. With the reversed map, k = 0 reads mesh vertex 3.
            const uint16_t source = part.m_pusVertexMap[k];
            const size_t base = size_t(k) * stride;
            EXPECT_EQ(ReadAt<float>(bytes, base), mesh.arrays.positions[source].x) << "vertex " << k;
            EXPECT_EQ(ReadAt<float>(bytes, base + 8), mesh.arrays.positions[source].z) << "vertex " << k;
            for (uint32_t w = 0; w < 3; ++w) {
                // Weights are stored in the partition's own order, so they are indexed by k, while
                // positions, normals, colours and pairs go through the map.
                const float expected = w < c.written ? part.m_pfWeights[k * part.m_usBonesPerVertex + w] : 0.0f;
                EXPECT_EQ(ReadAt<float>(bytes, base + 12 + 4 * w), expected)
                    << int(c.bones) << " weights, vertex " << k << ", weight " << w;
            }
            // A new buffer packs everything, whatever the flags said.
            EXPECT_EQ(ReadAt<float>(bytes, base + 24), mesh.arrays.normals[source].x) << "vertex " << k;
            EXPECT_EQ(ReadAt<uint32_t>(bytes, base + 36), colors[source]) << "vertex " << k;
            EXPECT_EQ(ReadAt<float>(bytes, base + 40), mesh.arrays.textureSets[0][source].x) << "vertex " << k;
        }

        // A map naming a vertex the mesh does not have packs nothing.
        part.m_pusVertexMap[0] = 4;
        EXPECT_EQ(vertexBuffers->PackSkinPartition(mesh.data, instance, &part, Manager::CHANGED_ALL, slice, nullptr),
                  nullptr);
        // The instance must be given too, since the record to be removed belongs to its partition.
        groups->RemoveGeometry(mesh.data, instance);
        EXPECT_EQ(part.m_pkRendererData, nullptr);
    }
    EXPECT_TRUE(groups->IsGroupEmpty(group));
}
