// The index buffer manager on Wine's device: packing with reuse, the temporary point and line
// buffers, and what is locked (proxy log).
#include "engine/dx9/NiDX9IndexBufferManager.h"

#include "BufferTestSupport.h"
#include "Dx9TestSupport.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

// Fixture that shares one real device across the suite but gives each test a new manager and an
// empty call log. If the device could not be made, SetUp skips the test, so the test bodies can
// use device and manager without null checks.
class IndexBuffers : public testing::Test {
protected:
    static void SetUpTestSuite() { s_pkReal = new test::RecordedRealDevice; }
    static void TearDownTestSuite()
    {
        delete s_pkReal;
        s_pkReal = nullptr;
    }
    void SetUp() override
    {
        if (!s_pkReal->IsValid()) {
            GTEST_SKIP() << s_pkReal->Error();
        }
        device = s_pkReal->Device();
        manager = NiDX9IndexBufferManager::Create(device);
        // Cleared after Create, so the log holds only calls made by the test body.
        device->Log().Clear();
    }
    // Reads back what the last unlocked index buffer contained, or an empty vector when nothing
    // was unlocked. The data can run past the count a method reports, so callers with a larger
    // buffer compare just the leading part.
    std::vector<uint16_t> LastUnlockedIndices() const
    {
        const auto calls = device->Log().Calls("IndexBuffer::Unlock");
        return calls.empty() ? std::vector<uint16_t>() : calls.back().DataAs<uint16_t>();
    }
    // Size in bytes. A null buffer or a failed GetDesc gives 0, which makes the caller's
    // comparison fail instead of crashing the test.
    static UINT SizeOf(IDirect3DIndexBuffer9* buffer)
    {
        D3DINDEXBUFFER_DESC desc{};
        return buffer && SUCCEEDED(buffer->GetDesc(&desc)) ? desc.Size : 0;
    }

    static test::RecordedRealDevice* s_pkReal;
    test::RecordingDevice* device = nullptr;
    NiDX9IndexBufferManagerPtr manager;
};

test::RecordedRealDevice* IndexBuffers::s_pkReal = nullptr;

}  // namespace

TEST_F(IndexBuffers, LineStripsBecomeLineListsOfTheVisibleSegments)
{
    struct Case {
        std::vector<uint8_t> flags;
        std::vector<uint16_t> indices;
    };
    // Segment i joins vertex i to i + 1, and the last one closes back to vertex 0. Flags {1, 0, 1,
    // 1} therefore keep 0-1, 2-3 and 3-0, and drop 1-2.
    const Case cases[] = {
        {{1, 0, 1, 1}, {0, 1, 2, 3, 3, 0}},
        {{1, 1, 1, 0}, {0, 1, 1, 2, 2, 3}},
        {{0, 0, 0, 0}, {}},
        {{1}, {0, 0}},  // one vertex closing onto itself
    };
    IDirect3DIndexBuffer9* first = nullptr;
    for (const Case& c : cases) {
        // Starts at a value no case expects, so the all-hidden case passes only if the method
        // really writes 0.
        uint32_t count = 99;
        IDirect3DIndexBuffer9* buffer = manager->ResizeTempLineConnectivity(static_cast<uint32_t>(c.flags.size()),
                                                                            c.flags.data(), count, 0, D3DPOOL_MANAGED);
        ASSERT_NE(buffer, nullptr);
        ASSERT_EQ(count, c.indices.size());
        const auto written = LastUnlockedIndices();
        ASSERT_GE(written.size(), count);
        EXPECT_EQ(std::vector<uint16_t>(written.begin(), written.begin() + count), c.indices);
        first = first ? first : buffer;
        EXPECT_EQ(buffer, first) << "the buffer made for four vertices serves the smaller strips";
    }
    // Twenty bytes are ten 16-bit indices, which equals two for each of 4 + 1 vertices. Four
    // visible segments write only eight of them.
    EXPECT_EQ(SizeOf(first), 20u);
    uint32_t count = 0;
    // Zero vertices give null even though a buffer already exists, and the flags pointer may then
    // be null.
    EXPECT_EQ(manager->ResizeTempLineConnectivity(0, nullptr, count, 0, D3DPOOL_MANAGED), nullptr);
}

TEST_F(IndexBuffers, ThePointBufferOnlyGrows)
{
    IDirect3DIndexBuffer9* twenty = manager->ResizeTempPointConnectivity(20, false, 0, D3DPOOL_MANAGED);
    ASSERT_NE(twenty, nullptr);
    // Each element is a quad of two triangles: 20 * 6 indices * 2 bytes = 240.
    EXPECT_EQ(SizeOf(twenty), 240u);
    const auto quads = LastUnlockedIndices();
    ASSERT_EQ(quads.size(), 120u);
    // Quad q uses vertices 4q to 4q + 3 in the pattern 0, 1, 2, 0, 2, 3, so the second quad starts
    // at vertex 4.
    EXPECT_EQ(std::vector<uint16_t>(quads.begin() + 6, quads.begin() + 12), (std::vector<uint16_t>{4, 5, 6, 4, 6, 7}));

    device->Log().Clear();
    EXPECT_EQ(manager->ResizeTempPointConnectivity(10, false, 0, D3DPOOL_MANAGED), twenty);
    EXPECT_EQ(device->Log().Count("IndexBuffer::Lock"), 0u) << "unchanged without the regenerate flag";
    EXPECT_EQ(manager->ResizeTempPointConnectivity(10, true, 0, D3DPOOL_MANAGED), twenty);
    EXPECT_EQ(device->Log().Count("IndexBuffer::Lock"), 1u) << "refilled with it";
    EXPECT_EQ(SizeOf(twenty), 240u);

    manager->PurgeTemporaries();
    IDirect3DIndexBuffer9* remade = manager->ResizeTempPointConnectivity(10, false, 0, D3DPOOL_MANAGED);
    ASSERT_NE(remade, nullptr);
    // 10 * 6 * 2 = 120 bytes. The size is compared rather than the pointer, because a new buffer
    // may get the old address.
    EXPECT_EQ(SizeOf(remade), 120u) << "after a purge the next request makes a buffer of its own size";
    EXPECT_EQ(manager->ResizeTempPointConnectivity(0, false, 0, D3DPOOL_MANAGED), nullptr);
}

TEST_F(IndexBuffers, PackBufferReusesWhatFitsWithTheSameUsage)
{
    // One index more than a 600-byte buffer can hold. Each value equals its position, so a shifted
    // or shortened copy shows up.
    std::vector<uint16_t> indices(301);
    std::iota(indices.begin(), indices.end(), uint16_t(0));
    // Adopt takes over the reference that CreateIndexBuffer returns without adding another.
    test::ComRef<IDirect3DIndexBuffer9> plain =
        test::ComRef<IDirect3DIndexBuffer9>::Adopt(manager->CreateIndexBuffer(600, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED));
    test::ComRef<IDirect3DIndexBuffer9> software = test::ComRef<IDirect3DIndexBuffer9>::Adopt(
        manager->CreateIndexBuffer(600, D3DUSAGE_SOFTWAREPROCESSING, D3DFMT_INDEX16, D3DPOOL_MANAGED));
    ASSERT_TRUE(plain);
    ASSERT_TRUE(software);

    // Capacity is the number of indices the buffer must have room for, while count is the number
    // copied into it. Only capacity decides the fit and the size of a new buffer: 10 indices of
    // room and a count of 0 still make 20 bytes.
    struct Case {
        const char* what;
        IDirect3DIndexBuffer9* existing;
        uint32_t capacity;
        uint32_t count;
        bool reused;
        uint32_t bytes;  // what the out size says (unchanged: 7)
        size_t locks;
    };
    const Case cases[] = {
        {"300 indices fit 600 bytes", plain.Get(), 300, 300, true, 7, 1},
        {"301 need a new 602-byte buffer", plain.Get(), 301, 301, false, 602, 1},
        {"usage 16 is never reused for usage 0", software.Get(), 300, 300, false, 600, 1},
        {"no indices: a buffer, nothing locked", plain.Get(), 300, 0, true, 7, 0},
        {"no indices in a new buffer", nullptr, 10, 0, false, 20, 0},
    };
    for (const Case& c : cases) {
        device->Log().Clear();
        // An odd number cannot be a size in 16-bit indices, so a 7 afterwards proves that the out
        // parameter was left alone.
        uint32_t bytes = 7;
        IDirect3DIndexBuffer9* result =
            manager->PackBuffer(indices.data(), c.count, c.capacity, c.existing, bytes, D3DPOOL_MANAGED, 0);
        ASSERT_NE(result, nullptr) << c.what;
        EXPECT_EQ(result == c.existing, c.reused) << c.what;
        EXPECT_EQ(bytes, c.bytes) << c.what;
        EXPECT_EQ(device->Log().Count("IndexBuffer::Lock"), c.locks) << c.what;
        if (c.locks) {
            const auto written = LastUnlockedIndices();
            EXPECT_EQ(written, std::vector<uint16_t>(indices.begin(), indices.begin() + c.count)) << c.what;
        }
        if (!c.reused) {
            EXPECT_EQ(SizeOf(result), c.bytes) << c.what;
            result->Release();  // a new buffer is the caller's
        }
    }
    uint32_t bytes = 0;
    EXPECT_EQ(manager->PackBuffer(nullptr, 3, 3, nullptr, bytes, D3DPOOL_MANAGED, 0), nullptr) << "no indices array";
}

TEST(NiDX9IndexBufferManager, AFailedLockReleasesOnlyWhatItMade)
{
    auto device = test::MakeDevice();
    NiDX9IndexBufferManagerPtr manager = NiDX9IndexBufferManager::Create(device.Get());
    const uint16_t indices[] = {0, 1, 2};
    uint32_t bytes = 0;
    // Makes one Lock call fail; later locks succeed again. PackBuffer had to create this buffer
    // itself, so on failure it returns null and the caller has nothing to release.
    device->Script().QueueResult("IndexBuffer::Lock", D3DERR_INVALIDCALL);
    EXPECT_EQ(manager->PackBuffer(indices, 3, 3, nullptr, bytes, D3DPOOL_MANAGED, 0), nullptr);

    test::ComRef<IDirect3DIndexBuffer9> mine =
        test::ComRef<IDirect3DIndexBuffer9>::Adopt(manager->CreateIndexBuffer(6, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED));
    ASSERT_TRUE(mine);
    device->Script().QueueResult("IndexBuffer::Lock", D3DERR_INVALIDCALL);
    EXPECT_EQ(manager->PackBuffer(indices, 3, 3, mine.Get(), bytes, D3DPOOL_MANAGED, 0), nullptr);
    // Release returns the count that remains, so this pair reads the reference count without
    // changing it.
    mine->AddRef();
    EXPECT_EQ(mine->Release(), 1u) << "the caller's buffer keeps the caller's reference";

    device->Script().QueueResult("IndexBuffer::Lock", D3DERR_INVALIDCALL);
    EXPECT_EQ(manager->ResizeTempPointConnectivity(4, false, 0, D3DPOOL_MANAGED), nullptr);
    device->Log().Clear();
    EXPECT_NE(manager->ResizeTempPointConnectivity(4, false, 0, D3DPOOL_MANAGED), nullptr);
    // One creation in the second request shows that the first buffer, whose fill failed, was
    // dropped. Had it been cached, the request would have returned a buffer with no valid indices.
    EXPECT_EQ(device->Log().Count("CreateIndexBuffer"), 1u) << "the failed buffer was not kept";

    manager = nullptr;
    EXPECT_EQ(device->Log().Texts("SetIndices").back(), "SetIndices(0)") << "destruction unbinds the indices";
}
