// Buffer groups and their manager: records and their content flags, shared pages, unshared buffers,
// dynamic rings with their lock flags, and member counts changed from several threads.
#include "engine/dx9/NiDX9BufferGroupManager.h"

#include "BufferTestSupport.h"
#include "Dx9TestSupport.h"
#include "engine/dx9/NiDX9BufferGroup.h"
#include "engine/dx9/NiDX9BufferPage.h"
#include "engine/dx9/NiDX9BufferPool.h"
#include "engine/dx9/NiDX9BufferRing.h"
#include "engine/dx9/NiDX9BufferSlice.h"
#include "engine/dx9/NiDX9DynamicBufferGroup.h"
#include "engine/dx9/NiDX9GeometryBufferData.h"
#include "engine/dx9/NiDX9SharedBufferGroup.h"
#include "engine/main/geometry/NiScreenTexture.h"
#include "engine/main/geometry/NiTriStripsData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace {

// Three position floats take 12 bytes and one pair of texture coordinates takes 8.
constexpr DWORD kFVF = D3DFVF_XYZ | D3DFVF_TEX1;  // 20 bytes a vertex
// This has to stay equal to the vertex size of kFVF. Allocation sizes, offsets and base vertex
// indices in the tests are all worked out from it.
constexpr uint32_t kStride = 20;

// Fixture for the tests that need real vertex buffers. One recorded device serves the whole suite,
// while each test gets a new manager and its own objects. A test calls MakeRecord to join a group
// and describe the data, then Allocate to get a slice and store it on the record, where
// GetBaseVertexIndex and FreeStream find it.
class BufferGroups : public testing::Test {
protected:
    static void SetUpTestSuite() { s_pkReal = new test::RecordedRealDevice; }
    static void TearDownTestSuite()
    {
        delete s_pkReal;
        s_pkReal = nullptr;
    }
    void SetUp() override
    {
        // Skipping leaves SetUp before a manager exists. TearDown still runs, but no objects were
        // added, so its loop never touches the null manager.
        if (!s_pkReal->IsValid()) {
            GTEST_SKIP() << s_pkReal->Error();
        }
        device = s_pkReal->Device();
        groups = NiDX9BufferGroupManager::Create(device, nullptr);
    }
    void TearDown() override
    {
        // The objects leave their groups while the manager is still alive. Members are destroyed
        // in reverse order of declaration, so the objects go before the manager as well.
        for (auto& object : objects) {
            groups->RemoveOther(object);
        }
    }

    // A record of `group` with `streams` streams of `vertices` vertices in format kFVF (or by a
    // declaration of that stride when `fvf` is 0).
    NiDX9GeometryBufferData* MakeRecord(NiDX9BufferGroup* group, uint32_t vertices, uint32_t streams = 1,
                                        DWORD fvf = kFVF)
    {
        // The object goes into the list before AddOther, so the fixture keeps it alive for the
        // rest of the test. The record hangs on the object, and tests hold no more than a plain
        // pointer to it.
        objects.push_back(new NiScreenTexture());
        if (!groups->AddOther(group, objects.back())) {
            return nullptr;
        }
        // AddOther has put the group's record on the object as its renderer data, which is what
        // makes this cast valid.
        auto* record = static_cast<NiDX9GeometryBufferData*>(objects.back()->GetRendererData());
        record->SetFVF(fvf);
        record->SetStreamCount(streams);
        for (uint32_t s = 0; s < streams; ++s) {
            // Stride and vertex count must be set before a stream is allocated, because the slice
            // size is their product: 50 vertices of 20 bytes make 1,000.
            record->SetStride(s, kStride);
        }
        record->SetVertexCount(vertices);
        return record;
    }
    // Allocates `stream` of `record` and keeps the slice on the record, as the packers do.
    NiDX9BufferSlice* Allocate(NiDX9GeometryBufferData* record, uint32_t stream = 0)
    {
        NiDX9BufferSlice* slice = record->GetGroup()->AllocateStream(record, stream);
        // Without this step the record would not know its slice, and a later FreeStream or
        // GetVertexBuffer on that stream would have nothing to work with.
        record->SetSlice(stream, slice);
        return slice;
    }
    static UINT BufferSize(IDirect3DVertexBuffer9* buffer)
    {
        D3DVERTEXBUFFER_DESC desc{};
        // A null buffer or a failed GetDesc gives 0, so a size comparison in a test fails cleanly
        // and does not crash.
        return buffer && SUCCEEDED(buffer->GetDesc(&desc)) ? desc.Size : 0;
    }

    static test::RecordedRealDevice* s_pkReal;
    // Borrowed from s_pkReal, which outlives each test, and set again in every SetUp.
    test::RecordingDevice* device = nullptr;
    NiDX9BufferGroupManagerPtr groups;
    std::vector<NiScreenTexturePtr> objects;
};

test::RecordedRealDevice* BufferGroups::s_pkReal = nullptr;

}  // namespace

TEST_F(BufferGroups, SharedSlicesFillOnePageAndTheEndRewinds)
{
    auto* group = static_cast<NiDX9SharedBufferGroup*>(groups->CreateGroup(NiDX9BufferGroup::SHARED));
    NiDX9GeometryBufferData* first = MakeRecord(group, 50);  // 1,000 bytes
    NiDX9GeometryBufferData* second = MakeRecord(group, 50);
    NiDX9BufferSlice* a = Allocate(first);
    NiDX9BufferSlice* b = Allocate(second);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->m_pkVB, b->m_pkVB) << "one page";
    EXPECT_EQ(a->m_uiOffset, 0u);
    EXPECT_EQ(b->m_uiOffset, 1000u);
    EXPECT_EQ(b->m_uiSize, 1000u);
    // The slice starts at byte 1,000, which is vertex 50 at 20 bytes each. Draws can use this
    // index to reach their part of the shared buffer.
    EXPECT_EQ(second->GetBaseVertexIndex(), 50u);
    EXPECT_EQ(BufferSize(a->m_pkVB), 65536u);
    EXPECT_EQ(device->Log().Texts("CreateVertexBuffer").size(), 1u);

    const NiDX9BufferPool* pool = group->FindPool(kFVF);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->GetUsage(), DWORD(D3DUSAGE_WRITEONLY));
    ASSERT_EQ(pool->GetPageCount(), 1u);
    const NiDX9BufferPage* page = pool->GetPage(0);
    EXPECT_EQ(page->m_uiNextOffset, 2000u);

    // The freed slice is the last one on the page, so its 1,000 bytes rejoin the free end: the
    // next offset falls from 2,000 to 1,000, and 65,536 - 1,000 = 64,536 bytes are free.
    group->FreeStream(second, 0);
    EXPECT_EQ(second->GetSlice(0), nullptr);
    EXPECT_EQ(page->m_uiNextOffset, 1000u) << "freeing the last slice rewinds";
    EXPECT_EQ(page->m_uiFreeAtEnd, 64536u);

    // A hole in the middle does not move the end; the page goes with its last slice.
    NiDX9BufferSlice* c = Allocate(second);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->m_uiOffset, 1000u);
    // The first slice lies before a live one, so its bytes become a hole and the next offset stays
    // at 2,000.
    group->FreeStream(first, 0);
    EXPECT_EQ(page->m_uiNextOffset, 2000u);
    // This was the last slice on the page, so the page goes too. From here on the test asks only
    // the pool and no longer touches `page`.
    group->FreeStream(second, 0);
    EXPECT_EQ(pool->GetPageCount(), 0u) << "an empty page gives its buffer up";
}

TEST_F(BufferGroups, BigRequestsAndSeveralStreamsGetPagesOfTheirOwn)
{
    auto* group = static_cast<NiDX9SharedBufferGroup*>(groups->CreateGroup(NiDX9BufferGroup::SHARED));
    // 5,000 vertices of 20 bytes exceed the 65,536 bytes of a normal page, so the page is made to
    // fit this request.
    NiDX9GeometryBufferData* big = MakeRecord(group, 5000);  // 100,000 bytes
    NiDX9BufferSlice* slice = Allocate(big);
    ASSERT_NE(slice, nullptr);
    EXPECT_EQ(BufferSize(slice->m_pkVB), 100000u) << "exactly the request, not a multiple of pages";

    NiDX9GeometryBufferData* small = MakeRecord(group, 10);
    NiDX9BufferSlice* smallSlice = Allocate(small);
    ASSERT_NE(smallSlice, nullptr);
    EXPECT_NE(smallSlice->m_pkVB, slice->m_pkVB) << "the full page has no room left";

    NiDX9GeometryBufferData* streams = MakeRecord(group, 10, 2, 0);  // a declaration: key by stride
    NiDX9BufferSlice* first = Allocate(streams, 0);
    ASSERT_NE(first, nullptr);
    NiDX9BufferSlice* again = Allocate(streams, 1);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(first->m_pkVB, again->m_pkVB) << "each stream of a multi-stream record starts a page";
    EXPECT_EQ(first->m_uiOffset, 0u);
    // Without an FVF the pool is found by its stride, here 20, combined with the KEY_STRIDE bit.
    EXPECT_NE(group->FindPool(kStride | NiDX9BufferGroup::KEY_STRIDE), nullptr);
    D3DVERTEXBUFFER_DESC desc{};
    ASSERT_EQ(first->m_pkVB->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.FVF, 0u) << "declaration-driven buffers carry no FVF";
}

TEST_F(BufferGroups, DynamicRingsDiscardWhenFullAndGrowInSixteens)
{
    auto* group = static_cast<NiDX9DynamicBufferGroup*>(groups->CreateGroup(NiDX9BufferGroup::DYNAMIC));
    EXPECT_TRUE(group->IsDynamic());
    struct Request {
        uint32_t vertices;
        uint32_t offset;
        DWORD lockFlags;
        uint32_t ringSize;
    };
    // The rows run in order on one ring, and each depends on where the last one ended. After 1,500
    // bytes, 1,000 more would reach 2,500 of 2,048, so the ring restarts at 0. The next 500 bytes
    // fit at 1,000. For 3,000 bytes the size rounds up to 3,008 and gains 16, giving 3,024. 3,200
    // is 200 times 16 and is used as it stands.
    const Request requests[] = {
        {75, 0, D3DLOCK_DISCARD, 2048},         // 1,500 bytes in a new 2,048-byte ring
        {50, 0, D3DLOCK_DISCARD, 2048},         // 1,000 more do not fit: start again
        {25, 1000, D3DLOCK_NOOVERWRITE, 2048},  // 500 do
        {150, 0, D3DLOCK_DISCARD, 3024},        // 3,000 bytes grow the ring to a multiple of 16, plus 16
        {160, 0, D3DLOCK_DISCARD, 3200},        // 3,200 is one already
    };
    NiDX9GeometryBufferData* record = MakeRecord(group, 0);
    for (const Request& r : requests) {
        record->SetVertexCount(r.vertices);
        // Clearing the log here means that any CreateVertexBuffer found below belongs to this
        // request.
        device->Log().Clear();
        NiDX9BufferSlice* slice = Allocate(record);
        ASSERT_NE(slice, nullptr) << r.vertices;
        EXPECT_EQ(slice->m_uiOffset, r.offset) << r.vertices;
        // NOOVERWRITE promises not to touch data the device may still be reading, which holds when
        // writing behind the earlier slice. Restarting at 0 would break that promise, so it needs
        // DISCARD.
        EXPECT_EQ(slice->m_uiLockFlags, r.lockFlags) << r.vertices;
        EXPECT_EQ(slice->m_uiSize, r.vertices * kStride);
        EXPECT_EQ(record->GetBaseVertexIndex(), r.offset / kStride);
        const NiDX9BufferRing* ring = group->FindRing(kFVF);
        ASSERT_NE(ring, nullptr);
        EXPECT_EQ(ring->GetSize(), r.ringSize) << r.vertices;
        EXPECT_EQ(BufferSize(slice->m_pkVB), r.ringSize) << r.vertices;
        const auto created = device->Log().Calls("CreateVertexBuffer");
        // Requests that fit into the present ring create nothing, so the arguments are checked
        // only when a call was logged.
        if (!created.empty()) {
            EXPECT_EQ(created[0].args[1], D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY);
            // Direct3D 9 does not allow dynamic buffers in the managed pool. Buffers in the
            // default pool must be released before a device reset, which is why ReleaseBuffers
            // exists.
            EXPECT_EQ(created[0].args[3], D3DPOOL_DEFAULT);
        }
    }

    // Before a reset the rings let their buffers go and the slices forget them; the next request
    // makes a new buffer.
    group->ReleaseBuffers();
    EXPECT_EQ(record->GetVertexBuffer(0), nullptr);
    // The ring itself stays listed and has merely lost its buffer.
    EXPECT_EQ(group->FindRing(kFVF)->GetBuffer(), nullptr);
    device->Log().Clear();
    ASSERT_NE(Allocate(record), nullptr);
    EXPECT_EQ(device->Log().Count("CreateVertexBuffer"), 1u);

    // Records with several streams take turns over the stream rings, always from the start.
    NiDX9GeometryBufferData* streams = MakeRecord(group, 10, 2, 0);
    NiDX9BufferSlice* first = Allocate(streams, 0);
    NiDX9BufferSlice* second = Allocate(streams, 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_NE(first->m_pkVB, second->m_pkVB);
    EXPECT_EQ(second->m_uiOffset, 0u);
    EXPECT_EQ(second->m_uiLockFlags, DWORD(D3DLOCK_DISCARD));
    // One base vertex index applies to all streams of a draw, so streams in separate rings must
    // start at the same vertex. Starting each at offset 0 keeps the index at 0.
    EXPECT_EQ(streams->GetBaseVertexIndex(), 0u);
}

TEST_F(BufferGroups, UnsharedStreamsOwnTheirBuffers)
{
    NiDX9BufferGroup* group = groups->CreateGroup(NiDX9BufferGroup::UNSHARED);
    NiDX9GeometryBufferData* record = MakeRecord(group, 7);
    // This must come before Allocate, because it decides the usage flags the buffer is created
    // with.
    record->SetSoftwareVP(true);
    device->Log().Clear();
    NiDX9BufferSlice* slice = Allocate(record);
    ASSERT_NE(slice, nullptr);
    // 7 vertices of 20 bytes: the buffer is exactly 140 bytes, with no page size or rounding
    // applied.
    EXPECT_EQ(BufferSize(slice->m_pkVB), 7 * kStride);
    const auto created = device->Log().Calls("CreateVertexBuffer");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].args[1], D3DUSAGE_WRITEONLY | D3DUSAGE_SOFTWAREPROCESSING);
    EXPECT_EQ(created[0].args[3], D3DPOOL_MANAGED);
    EXPECT_EQ(record->GetBaseVertexIndex(), 0u);
}

TEST(NiDX9BufferGroupManager, CreatesListsAndDestroysGroups)
{
    auto device = test::MakeDevice();
    NiDX9BufferGroupManagerPtr manager = NiDX9BufferGroupManager::Create(device.Get(), nullptr);
    // Creating a manager also makes it the current one; letting go of it at the end of the test
    // clears that again.
    EXPECT_EQ(NiDX9BufferGroupManager::GetCurrent(), manager);

    NiDX9BufferGroup* shared = manager->CreateGroup(NiDX9BufferGroup::SHARED);
    EXPECT_NE(manager->CreateGroup(NiDX9BufferGroup::SHARED), shared) << "every shared request makes one";
    NiDX9BufferGroup* unshared = manager->CreateGroup(NiDX9BufferGroup::UNSHARED);
    EXPECT_EQ(manager->CreateGroup(NiDX9BufferGroup::UNSHARED), unshared) << "one instance";
    NiDX9BufferGroup* dynamic = manager->CreateGroup(NiDX9BufferGroup::DYNAMIC);
    EXPECT_EQ(manager->CreateGroup(NiDX9BufferGroup::DYNAMIC), dynamic);
    // An unknown kind gives null and adds nothing to the list, so the count below is two shared
    // groups, one unshared and one dynamic.
    EXPECT_EQ(manager->CreateGroup(3), nullptr);
    EXPECT_EQ(manager->GetGroupCount(), 4u);

    NiScreenTexturePtr object = new NiScreenTexture();
    ASSERT_TRUE(manager->AddOther(unshared, object));
    EXPECT_FALSE(manager->IsGroupEmpty(unshared));
    // The failed call must leave the group intact and listed, since the same pointer is destroyed
    // successfully two steps later.
    EXPECT_FALSE(manager->DestroyGroup(unshared)) << "a group with members stays";
    manager->RemoveOther(object);
    EXPECT_TRUE(manager->DestroyGroup(unshared));
    EXPECT_EQ(manager->GetGroupCount(), 3u);
    // The list was shared, shared, unshared, dynamic. Removing index 2 moves the entry from index
    // 3 into the gap, so group indices don't stay valid across DestroyGroup.
    EXPECT_EQ(manager->GetGroup(2), dynamic) << "the last entry took the destroyed group's place";
    // The pointer is stale by now. The call is expected to answer from the list of groups, where
    // it is no longer found.
    EXPECT_FALSE(manager->DestroyGroup(unshared)) << "no longer listed";
    EXPECT_NE(manager->CreateGroup(NiDX9BufferGroup::UNSHARED), nullptr) << "a new instance on the next request";

    manager = nullptr;
    EXPECT_EQ(NiDX9BufferGroupManager::GetCurrent(), nullptr);
}

TEST(NiDX9BufferGroupManager, RecordsDescribeTheirData)
{
    // Two blend stages are set here so that the mesh with three texture coordinate sets has to be
    // cut down to two.
    auto device =
        test::MakeDevice(D3DCREATE_HARDWARE_VERTEXPROCESSING, [](D3DCAPS9& caps) { caps.MaxTextureBlendStages = 2; });
    NiDX9BufferGroupManagerPtr manager = NiDX9BufferGroupManager::Create(device.Get(), nullptr);
    NiDX9BufferGroup* group = manager->CreateGroup(NiDX9BufferGroup::SHARED);

    test::MeshArrays tangents = test::NumberedMesh(3, true, false, 3);
    // Three vertices need nine vectors, because each has a normal and two tangent-space vectors.
    tangents.normals.resize(9, NiPoint3(0, 0, 1));
    tangents.nbtMethod = 0x1000;
    NiPointer<NiTriShapeData> shape = test::MakeMesh(tangents);
    NiPointer<NiTriShapeData> colored = test::MakeMesh(test::NumberedMesh(3, false, true, 0));
    NiPointer<NiTriStripsData> strips = new NiTriStripsData();
    struct Case {
        const char* what;
        NiGeometryData* data;
        uint32_t flags;
        D3DPRIMITIVETYPE type;
        std::vector<unsigned int> contains;  // vertex-data kinds answered true
    };
    auto Kinds = [](std::initializer_list<unsigned int> kinds) { return std::vector<unsigned int>(kinds); };
    // In the flags, the number of texture coordinate sets starts at bit 24. The first mesh has 3
    // sets and the device 2 blend stages, so the value there is 2. Bit 21 goes with normals, bit
    // 22 with colours and bit 23 with tangents.
    const Case cases[] = {
        {"normals with tangents, sets held to the blend stages", shape, (2u << 24) | (1u << 23) | (1u << 21),
         D3DPT_TRIANGLELIST, Kinds({3, 5, 6, 13, 14})},
        {"colours", colored, 1u << 22, D3DPT_TRIANGLELIST, Kinds({4})},
        {"strips", strips, 0, D3DPT_TRIANGLESTRIP, Kinds({})},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(manager->EnsureGeometry(group, c.data, nullptr, false)) << c.what;
        // False here means that no new record was made. The data still has the one from the first
        // call, which the checks below read.
        EXPECT_FALSE(manager->EnsureGeometry(group, c.data, nullptr, false)) << c.what << ": already has one";
        auto* record = static_cast<NiDX9GeometryBufferData*>(c.data->GetRendererData());
        EXPECT_EQ(record->GetFlags(), c.flags) << c.what;
        EXPECT_EQ(record->GetPrimitiveType(), c.type) << c.what;
        EXPECT_EQ(record->GetGroup(), group) << c.what;
        // All 16 kinds are tried, so a record that claims data it does not have fails as well as
        // one that misses some.
        for (unsigned int kind = 0; kind < 16; ++kind) {
            const bool expected = std::find(c.contains.begin(), c.contains.end(), kind) != c.contains.end();
            EXPECT_EQ(record->ContainsVertexData(kind), expected) << c.what << ", kind " << kind;
        }
    }
    EXPECT_EQ(group->GetMemberCount(), 3);
    EXPECT_TRUE(shape->ContainsVertexData(NiGeometryData::VERTEX_TEXCOORD0 + 1)) << "the data asks its record";
    // Each mesh must leave the group before it can count as empty; the three members come from the
    // three cases above.
    for (const Case& c : cases) {
        manager->RemoveGeometry(c.data, nullptr);
    }
    EXPECT_TRUE(manager->IsGroupEmpty(group));
}

TEST(NiDX9BufferGroupManager, FourThreadsAddingAndRemovingLeaveNoMembers)
{
    auto device = test::MakeDevice();
    NiDX9BufferGroupManagerPtr manager = NiDX9BufferGroupManager::Create(device.Get(), nullptr);
    NiDX9BufferGroup* group = manager->CreateGroup(NiDX9BufferGroup::SHARED);
    constexpr int kThreads = 4;
    constexpr int kObjects = 16;
    constexpr int kRounds = 200;
    // Each thread has its own 16 objects, so no object is touched by two threads. What they share
    // is the manager and the group's member count.
    std::vector<std::vector<NiScreenTexturePtr>> objects(kThreads);
    for (auto& list : objects) {
        for (int i = 0; i < kObjects; ++i) {
            list.push_back(new NiScreenTexture());
        }
    }
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value because the loop changes `t` while threads start.
        // The rest is captured by reference, which holds because all threads are joined before
        // these locals go away.
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round) {
                for (auto& object : objects[t]) {
                    // Failures are counted in an atomic and checked once after the join, so the
                    // threads make no test assertions themselves.
                    failures += manager->AddOther(group, object) ? 0 : 1;
                }
                for (auto& object : objects[t]) {
                    manager->RemoveOther(object);
                }
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures.load(), 0);
    // Each thread adds and removes 16 objects in 200 rounds, so the four make 12,800 additions and
    // as many removals. A single lost update to the count would most likely leave it off zero.
    EXPECT_EQ(group->GetMemberCount(), 0);
    EXPECT_TRUE(manager->IsGroupEmpty(group));
}
