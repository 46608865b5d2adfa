// Data streams: which Direct3D 10 buffers their access flags make, and how locks reach them.
#include "D3D10RendererFixture.h"

#include "engine/d3d10/NiD3D10DataStream.h"
#include "support/engine/TestRenderer.h"

namespace {

using test::D3D10RendererFixture;
using Stream = NiD3D10DataStream;

// Adds nothing to the shared fixture beyond a suite name. The tests judge a stream by the fake
// device: Buffers() lists the buffers in order of creation, and the log keeps the calls with their
// arguments.
class NiD3D10DataStreamTest : public D3D10RendererFixture {};

TEST_F(NiD3D10DataStreamTest, StaticDataAreWrittenThroughStagingAndBecomeImmutableAtTheUnlock)
{
    NiD3D10DataStreamPtr stream;
    ASSERT_TRUE(Stream::Create(12, Stream::ACCESS_STATIC, Stream::TYPE_VERTEX, stream));
    ASSERT_EQ(m_pkDevice->Buffers().size(), 1u);
    // An immutable buffer needs its contents when it is created, and none exist yet. Create
    // therefore makes a staging buffer to collect them, and the real buffer follows at the unlock.
    test::FakeD3D10Buffer* staging = m_pkDevice->Buffers()[0];
    EXPECT_EQ(staging->Desc().Usage, D3D10_USAGE_STAGING);
    // 0x30000 is CPU write access (0x10000) together with read access (0x20000). The bind flags
    // are 0 because Direct3D 10 does not let a staging resource be bound to the pipeline.
    EXPECT_EQ(staging->Desc().CPUAccessFlags, 0x30000u);
    EXPECT_EQ(staging->Desc().BindFlags, 0u);
    EXPECT_EQ(stream->GetTypeFlags(), Stream::TYPE_VERTEX) << "the type it will have";

    auto* data = static_cast<uint8_t*>(stream->Lock(Stream::LOCK_WRITE));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(staging->Maps(), (std::vector<D3D10_MAP>{D3D10_MAP_WRITE}));
    const uint8_t written[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    std::memcpy(data, written, sizeof written);
    // An extra reference keeps the staging buffer alive after the stream lets go of it, so its
    // count can still be read below. The 1 found there is this reference.
    staging->AddRef();
    stream->Unlock();

    ASSERT_EQ(m_pkDevice->Buffers().size(), 2u);
    const auto created = m_pkDevice->Log().Calls("CreateBuffer");
    // The arguments follow the buffer description: size, usage, bind flags, CPU access and misc
    // flags. The vertex binding that the staging buffer lacked appears here.
    EXPECT_EQ(created[1].args, (std::vector<int64_t>{12, D3D10_USAGE_IMMUTABLE, D3D10_BIND_VERTEX_BUFFER, 0, 0}));
    EXPECT_EQ(created[1].data, std::vector<uint8_t>(written, written + 12)) << "initial data are the written bytes";
    EXPECT_EQ(stream->GetBuffer(), m_pkDevice->Buffers()[1]);
    EXPECT_EQ(stream->GetUsage(), D3D10_USAGE_IMMUTABLE);
    EXPECT_EQ(staging->GetRefCount(), 1u) << "the stream released the staging buffer";
    staging->Release();

    // Once the data are immutable the CPU can neither read nor write them. Both locks return null,
    // and a refused lock must not leave the stream marked as locked.
    EXPECT_EQ(stream->Lock(Stream::LOCK_READ), nullptr);
    EXPECT_EQ(stream->Lock(Stream::LOCK_WRITE), nullptr);
    EXPECT_FALSE(stream->IsLocked());
}

TEST_F(NiD3D10DataStreamTest, LocksWithoutALowByteOrWhileLockedGiveNothing)
{
    NiD3D10DataStreamPtr stream;
    ASSERT_TRUE(Stream::Create(16, Stream::ACCESS_VOLATILE, Stream::TYPE_INDEX, stream));

    // 0x100 has nothing in its low byte, where a lock must name its kind of access, so the request
    // is refused.
    EXPECT_EQ(stream->Lock(0x100), nullptr);
    EXPECT_FALSE(stream->IsLocked()) << "a refused lock leaves the stream unlocked";
    ASSERT_NE(stream->Lock(Stream::LOCK_WRITE), nullptr);
    EXPECT_EQ(stream->Lock(Stream::LOCK_WRITE), nullptr) << "a second lock before the unlock";
    stream->Unlock();
    EXPECT_FALSE(stream->IsLocked());
}

TEST_F(NiD3D10DataStreamTest, MutableDataAreCopiedFromAStagingCopyIntoTheDefaultBuffer)
{
    NiD3D10DataStreamPtr stream;
    ASSERT_TRUE(Stream::Create(8, Stream::ACCESS_MUTABLE, Stream::TYPE_VERTEX, stream));
    // The default buffer is made by Create and stays the stream's buffer throughout. The CPU
    // cannot map it, so Lock makes a second, staging buffer and hands out that one's memory.
    test::FakeD3D10Buffer* target = m_pkDevice->Buffers()[0];
    EXPECT_EQ(target->Desc().Usage, D3D10_USAGE_DEFAULT);
    EXPECT_EQ(target->Desc().BindFlags, static_cast<UINT>(D3D10_BIND_VERTEX_BUFFER));

    auto* data = static_cast<uint8_t*>(stream->Lock(Stream::LOCK_WRITE));
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(m_pkDevice->Buffers().size(), 2u);
    test::FakeD3D10Buffer* copy = m_pkDevice->Buffers()[1];
    EXPECT_EQ(copy->Desc().Usage, D3D10_USAGE_STAGING);
    std::memset(data, 0x5A, 8);
    stream->Unlock();

    const auto copies = m_pkDevice->Log().Calls("CopyResource");
    ASSERT_EQ(copies.size(), 1u);
    // CopyResource takes the destination first. Swapped arguments would overwrite the caller's new
    // bytes with the old contents.
    EXPECT_EQ(copies[0].args[0], test::D3D9Arg(static_cast<ID3D10Buffer*>(target))) << "destination first";
    EXPECT_EQ(copies[0].args[1], test::D3D9Arg(static_cast<ID3D10Buffer*>(copy)));
    EXPECT_EQ(target->Bytes(), std::vector<uint8_t>(8, 0x5A));
    EXPECT_EQ(stream->GetBuffer(), target);
}

TEST_F(NiD3D10DataStreamTest, VolatileDataAreMappedWithDiscard)
{
    NiD3D10DataStreamPtr stream;
    ASSERT_TRUE(Stream::Create(8, Stream::ACCESS_VOLATILE, Stream::TYPE_VERTEX, stream));
    test::FakeD3D10Buffer* buffer = m_pkDevice->Buffers()[0];
    EXPECT_EQ(buffer->Desc().Usage, D3D10_USAGE_DYNAMIC);
    EXPECT_EQ(buffer->Desc().CPUAccessFlags, static_cast<UINT>(D3D10_CPU_ACCESS_WRITE));

    ASSERT_NE(stream->Lock(Stream::LOCK_WRITE), nullptr);
    stream->Unlock();

    // Discard gives the caller fresh memory without waiting for the GPU. The earlier contents are
    // lost, so a writer has to fill in whatever the next draw reads.
    EXPECT_EQ(buffer->Maps(), (std::vector<D3D10_MAP>{D3D10_MAP_WRITE_DISCARD}));
    EXPECT_EQ(buffer->Unmaps(), 1u);
}

TEST_F(NiD3D10DataStreamTest, AFailingCreationReportsError8AndLeavesAnEmptyStream)
{
    struct Case {
        const char* name;
        HRESULT result;
        const char* message;
    };
    // The second row has the device report success and yet hand back no buffer. The stream must
    // check the pointer as well as the HRESULT, and the message tells the two cases apart.
    const Case cases[] = {
        {"failure", static_cast<HRESULT>(0x8007000E), "Error HRESULT = 0x8007000E."},
        {"success without a buffer", S_OK, "No error message from D3D10, but buffer is NULL."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The result is queued before Create, because the next CreateBuffer call consumes it.
        m_pkDevice->Script().QueueResult("CreateBuffer", c.result);
        NiD3D10DataStreamPtr stream;

        EXPECT_FALSE(Stream::Create(12, Stream::ACCESS_VOLATILE, Stream::TYPE_VERTEX, stream));

        EXPECT_EQ(NiD3D10Error::GetInstance()->GetLastErrorCode(), 8u);
        EXPECT_NE(std::string(NiD3D10Error::GetInstance()->GetLastErrorMessage()).find(c.message), std::string::npos);
        EXPECT_TRUE(Warned("NiD3D10DataStream::AllocateBuffer failed because buffer could not be created."));
        // Create returns false but still sets the pointer, to a stream with no buffer and zeroed
        // fields. Callers must go by the return value and not by a null check.
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(stream->GetBuffer(), nullptr);
        EXPECT_EQ(stream->GetSize(), 0u);
        EXPECT_EQ(stream->GetAccessFlags(), 0u);
        EXPECT_EQ(stream->GetTypeFlags(), 0u);
        // 0 is also the value of D3D10_USAGE_DEFAULT, so the usage alone does not reveal an empty
        // stream.
        EXPECT_EQ(stream->GetUsage(), 0);
        EXPECT_EQ(stream->Lock(Stream::LOCK_WRITE), nullptr);
    }
}

TEST_F(NiD3D10DataStreamTest, AccessFlagsChooseTheUsage)
{
    // 0x16 is 0x10 + 0x04 + 0x02 and 0x0E is 0x08 + 0x04 + 0x02. These two rows differ in 0x10
    // against 0x08, which decides between dynamic and default; 0x04 by itself means immutable.
    EXPECT_EQ(Stream::GetUsageForAccess(0x16), D3D10_USAGE_DYNAMIC);
    EXPECT_EQ(Stream::GetUsageForAccess(0x04), D3D10_USAGE_IMMUTABLE);
    EXPECT_EQ(Stream::GetUsageForAccess(0x0E), D3D10_USAGE_DEFAULT);
    EXPECT_EQ(Stream::GetUsageForAccess(0x01), D3D10_USAGE_STAGING);
}

TEST_F(NiD3D10DataStreamTest, ResizeMakesANewBufferOfTheSameKind)
{
    NiD3D10DataStreamPtr stream;
    ASSERT_TRUE(Stream::Create(8, Stream::ACCESS_VOLATILE, Stream::TYPE_INDEX, stream));

    EXPECT_TRUE(stream->Resize(32));

    ASSERT_EQ(m_pkDevice->Buffers().size(), 2u);
    // Entry 1 is the buffer made by Resize. Its size is the new 32, while the usage, binding and
    // CPU access repeat those of the first.
    EXPECT_EQ(m_pkDevice->Log().Calls("CreateBuffer")[1].args,
              (std::vector<int64_t>{32, D3D10_USAGE_DYNAMIC, D3D10_BIND_INDEX_BUFFER, D3D10_CPU_ACCESS_WRITE, 0}));
    EXPECT_EQ(stream->GetSize(), 32u);
}

TEST_F(NiD3D10DataStreamTest, WithAnotherRendererCurrentNoStreamIsMade)
{
    // The fixture's renderer goes first so that the test renderer can become the current one. The
    // fake device outlives it and can still show that no buffer was asked for.
    m_pkRenderer.reset();
    {
        test::TestRenderer other;
        NiD3D10DataStreamPtr stream;

        EXPECT_FALSE(Stream::Create(12, Stream::ACCESS_VOLATILE, Stream::TYPE_VERTEX, stream));

        EXPECT_EQ(stream, nullptr);
        EXPECT_TRUE(Warned("NiD3D10DataStream::Create failed because no Direct3D 10 renderer is current."));
        EXPECT_EQ(m_pkDevice->Log().Count("CreateBuffer"), 0u);
    }
}

TEST_F(NiD3D10DataStreamTest, ALockedStreamUnlocksWhenDestroyed)
{
    NiD3D10DataStreamPtr stream;
    ASSERT_TRUE(Stream::Create(8, Stream::ACCESS_VOLATILE, Stream::TYPE_VERTEX, stream));
    test::FakeD3D10Buffer* buffer = m_pkDevice->Buffers()[0];
    // Keeps the buffer alive past the stream, so that its unmap count and its last reference can
    // be read after the stream is gone.
    buffer->AddRef();
    ASSERT_NE(stream->Lock(Stream::LOCK_WRITE), nullptr);

    stream = nullptr;

    EXPECT_EQ(buffer->Unmaps(), 1u);
    EXPECT_EQ(buffer->GetRefCount(), 1u);
    buffer->Release();
}

} // namespace
