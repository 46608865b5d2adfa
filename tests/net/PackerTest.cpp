// cPacker: cutting a byte stream into frames, whatever the receive boundaries, and every way a stream
// can be broken.
#include "net/WireProtocol.h"
#include "net/packet/cPacker.h"
#include "net/packet/cPacket.h"
#include "net/packet/cPacketPool.h"

#include "PacketTestPool.h"
#include "support/ByteWriter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Builds a frame as length, type, payload and check word, with the numbers low byte first. The
// length covers the whole frame, itself included: 4 payload bytes give 10. It has 16 bits, so the
// payload must leave room for wire::MinFrameSize below 65536. The check word is computed from the
// length alone, so it does not depend on the payload.
Bytes Frame(uint16_t type, const Bytes& payload)
{
    const auto length = static_cast<uint16_t>(payload.size() + wire::MinFrameSize);
    test::ByteWriter w;
    w.U16(length).U16(type).Bytes(payload.data(), payload.size()).U16(wire::CheckWordFor(length));
    return w.Data();
}

Bytes Concat(const std::vector<Bytes>& parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Pops every queued frame, returning each to the pool, as the dispatcher does.
std::vector<Bytes> Drain(cPacker& packer)
{
    std::vector<Bytes> frames;
    while (cPacket* packet = packer.pop()) {
        // The bytes are copied before the packet goes back, because after that the pool may hand
        // it out again.
        const uint8_t* p = packet->GetBuffer();
        frames.emplace_back(p, p + packet->GetLength());
        ReturnPacketToPool(packet);
    }
    return frames;
}

// Pushes the bytes from 'from' up to but not including 'to'; by default that is everything to the
// end. The result is the packer's own: the number of frames queued by this call, or a negative
// error.
int Push(cPacker& packer, const Bytes& bytes, size_t from = 0, size_t to = SIZE_MAX)
{
    to = std::min(to, bytes.size());
    return packer.push(bytes.data() + from, static_cast<int>(to - from));
}

// Frames of several shapes: empty, small, odd sizes, a long text, and a keep-alive the assembler drops.
std::vector<Bytes> SampleFrames()
{
    // With 300 payload bytes the frame is 306 long, so both bytes of its length are non-zero,
    // unlike in the short samples.
    Bytes text(300, 0);
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<uint8_t>(i);
    return {
        Frame(1, {}),
        Frame(0xFFFF, {0x34, 0x12}),
        Frame(3301, {1, 2, 3}),
        Frame(wire::TypeKeepAlive, {}),
        Frame(1000, text),
        Frame(7, {9}),
        Frame(0xFFF9, {1, 2, 3, 4, 5, 6, 7}),
    };
}

std::vector<Bytes> WithoutKeepAlive(const std::vector<Bytes>& frames)
{
    std::vector<Bytes> kept;
    // The type follows the two length bytes, so it is put together from bytes 2 and 3, low byte
    // first.
    for (const Bytes& f : frames)
        if (static_cast<uint16_t>(f[2] | (f[3] << 8)) != wire::TypeKeepAlive)
            kept.push_back(f);
    return kept;
}

using cPackerTest = PacketPoolFixture;

} // namespace

TEST_F(cPackerTest, FrameInTwoPiecesIsQueuedWhenComplete)
{
    cPacker packer;
    const Bytes frame = Frame(42, {1, 2, 3, 4});
    ASSERT_EQ(10u, frame.size());
    EXPECT_EQ(0, Push(packer, frame, 0, 3)) << "only the length is known";
    EXPECT_EQ(nullptr, packer.pop());
    EXPECT_EQ(1, Push(packer, frame, 3));
    cPacket* packet = packer.pop();
    ASSERT_NE(nullptr, packet);
    EXPECT_EQ(42, packet->GetType());
    uint32_t value = 0;
    // The first read returns the payload 01 02 03 04 as a little-endian number, so reading starts
    // behind the length and type.
    packet->pop(value);
    EXPECT_EQ(0x04030201u, value) << "queued frames are ready to read";
    ReturnPacketToPool(packet);
}

TEST_F(cPackerTest, FramesOfOneCallComeOutInOrderOfReceipt)
{
    cPacker packer;
    const Bytes a = Frame(1, {0xAA}), b = Frame(2, {0xBB, 0xBB});
    EXPECT_EQ(2, Push(packer, Concat({a, b})));
    EXPECT_EQ((std::vector<Bytes>{a, b}), Drain(packer));
}

TEST_F(cPackerTest, KeepAliveIsConsumedAndNotCounted)
{
    cPacker packer;
    const Bytes a = Frame(5, {}), b = Frame(6, {});
    EXPECT_EQ(2, Push(packer, Concat({a, Frame(wire::TypeKeepAlive, {}), b})));
    EXPECT_EQ((std::vector<Bytes>{a, b}), Drain(packer));
    EXPECT_EQ(0, packer.GetBufferedSize());
}

TEST_F(cPackerTest, EveryTwoPieceCutOfAStreamGivesTheSameFrames)
{
    const std::vector<Bytes> frames = SampleFrames();
    const Bytes stream = Concat(frames);
    const std::vector<Bytes> expected = WithoutKeepAlive(frames);
    // The bounds include 0 and the full size, so one of the two pushes may be empty. A fresh
    // packer for each cut keeps one round from affecting the next.
    for (size_t cut = 0; cut <= stream.size(); ++cut) {
        cPacker packer;
        const int first = Push(packer, stream, 0, cut);
        const int second = Push(packer, stream, cut);
        ASSERT_GE(first, 0) << "cut " << cut;
        ASSERT_GE(second, 0) << "cut " << cut;
        // The sum is 6 wherever the cut falls, as the keep-alive is not counted. A cut at 10,
        // inside the second frame, gives 1 and then 5.
        ASSERT_EQ(static_cast<int>(expected.size()), first + second) << "cut " << cut;
        ASSERT_EQ(expected, Drain(packer)) << "cut " << cut;
        ASSERT_EQ(0, packer.GetBufferedSize());
    }
}

TEST_F(cPackerTest, ByteByBytePushesGiveTheSameFrames)
{
    const std::vector<Bytes> frames = SampleFrames();
    const Bytes stream = Concat(frames);
    cPacker packer;
    int total = 0;
    for (size_t i = 0; i < stream.size(); ++i) {
        // A call returns 1 only when its byte completes a frame that is queued; the last byte of
        // the keep-alive returns 0.
        const int n = Push(packer, stream, i, i + 1);
        ASSERT_GE(n, 0);
        total += n;
    }
    EXPECT_EQ(WithoutKeepAlive(frames), Drain(packer));
    EXPECT_EQ(static_cast<int>(WithoutKeepAlive(frames).size()), total);
}

TEST_F(cPackerTest, WrongCheckWordDropsTheFrameWithMinusOne)
{
    cPacker packer;
    Bytes bad = Frame(3, {1, 2});
    // Flips one bit in the last byte, which belongs to the check word. Length and type stay valid,
    // so the frame is cut at the right place and only the check fails.
    bad.back() ^= 0x80;
    const Bytes good = Frame(4, {});
    // Assembly stops at the bad frame. The good one behind it is complete but stays in the ring,
    // neither queued nor counted.
    EXPECT_EQ(cPacker::ERR_CHECK_WORD, Push(packer, Concat({bad, good})));
    EXPECT_EQ(nullptr, packer.pop()) << "the bad frame is not queued";
    EXPECT_EQ(static_cast<int>(good.size()), packer.GetBufferedSize()) << "the bad frame has left the ring";
}

TEST_F(cPackerTest, ImpossibleLengthsAreACorruptStreamForEveryLaterCall)
{
    // Above the largest frame, and below the smallest (0 used to stall the stream for ever, 1..5 read
    // before the frame).
    for (uint16_t length : {uint16_t{0xFFFE}, uint16_t{0xFFFF}, uint16_t{0}, uint16_t{1}, uint16_t{2},
                            uint16_t{3}, uint16_t{4}, uint16_t{5}}) {
        SCOPED_TRACE(length);
        cPacker packer;
        const Bytes good = Frame(8, {1});
        test::ByteWriter w;
        w.U16(length).U16(1).U16(0).U16(0);
        EXPECT_EQ(cPacker::ERR_LENGTH, Push(packer, Concat({w.Data(), good})));
        // The length is the only guide to where the next frame begins. After an impossible one the
        // packer cannot find its place again, so even a valid frame is refused.
        EXPECT_EQ(cPacker::ERR_LENGTH, Push(packer, good)) << "sticky";
        EXPECT_EQ(nullptr, packer.pop());
    }
}

TEST_F(cPackerTest, FramesBeforeABadLengthAreStillQueued)
{
    cPacker packer;
    const Bytes good = Frame(8, {1});
    test::ByteWriter w;
    // Two bytes are enough: a length that is too large is refused without waiting for more of the
    // frame.
    w.U16(0xFFFF);
    // The error replaces the count, so a caller that sees it still has to pop the frames queued
    // before it.
    EXPECT_EQ(cPacker::ERR_LENGTH, Push(packer, Concat({good, w.Data()})));
    EXPECT_EQ(std::vector<Bytes>{good}, Drain(packer));
}

TEST_F(cPackerTest, OneCallQueuesAtMost513Frames)
{
    const Bytes frame = Frame(10, {});
    std::vector<Bytes> many(514, frame);
    cPacker packer;
    // A negative result, yet 513 frames are queued and nothing is lost.
    EXPECT_EQ(cPacker::ERR_TOO_MANY, Push(packer, Concat(many)));
    EXPECT_EQ(513, packer.GetQueuedCount());
    EXPECT_EQ(static_cast<int>(frame.size()), packer.GetBufferedSize()) << "the 514th waits in the ring";
    // The frame left in the ring and the new one make 2, which brings the queue to 513 + 2 = 515.
    EXPECT_EQ(2, Push(packer, frame)) << "and comes out with the next call";
    EXPECT_EQ(515u, Drain(packer).size());

    many.pop_back();
    EXPECT_EQ(513, Push(packer, Concat(many))) << "exactly 513 is allowed";
    EXPECT_EQ(513u, Drain(packer).size());
}

TEST_F(cPackerTest, BytesThatDoNotFitTheRingAreRefusedWhole)
{
    cPacker packer;
    // A largest frame missing its last byte waits in the ring ...
    Bytes big = Frame(11, Bytes(wire::MaxBufSize - wire::MinFrameSize, 0x77));
    // All but one byte of the frame is stored, so no frame is complete and the result is 0.
    ASSERT_EQ(0, Push(packer, big, 0, big.size() - 1));
    const int waiting = packer.GetBufferedSize();
    ASSERT_EQ(wire::MaxBufSize - 1, waiting);
    // ... and a receive larger than the room left is refused without storing any of it.
    const int ringCapacity = cPacker::RingUnit * (cPacker::RingCount + 1);
    // As large as the whole free space. The ring always keeps one byte unused, so this is the
    // smallest push that it must refuse.
    const Bytes flood(static_cast<size_t>(ringCapacity - waiting), 0);
    EXPECT_EQ(cPacker::ERR_RING_FULL, Push(packer, flood));
    EXPECT_EQ(waiting, packer.GetBufferedSize());
    // The single missing byte completes the frame, which could not match if any of the refused
    // zeros had been stored in between.
    EXPECT_EQ(1, Push(packer, big, big.size() - 1)) << "the stream itself is intact";
    EXPECT_EQ(std::vector<Bytes>{big}, Drain(packer));
}

TEST_F(cPackerTest, EmptyOrNegativePushDoesNothing)
{
    cPacker packer;
    EXPECT_EQ(0, packer.push(nullptr, 0));
    EXPECT_EQ(0, packer.push("abc", -3));
    EXPECT_EQ(0, packer.GetBufferedSize());
}

TEST_F(cPackerTest, ClearReturnsQueuedFramesAndKeepsAPartialOne)
{
    cPacker packer;
    const Bytes a = Frame(1, {}), b = Frame(2, {}), c = Frame(3, {5, 5, 5});
    // Taken as a baseline, so the checks do not depend on the pool starting with no packets in
    // use.
    const int inUse = g_pPacketPool->GetInUseCount();
    Bytes stream = Concat({a, b, c});
    // The stream has 6 + 6 + 9 = 21 bytes and 19 are pushed: two whole frames and 7 bytes of the
    // third. Only the two queued frames take packets from the pool; the partial one waits as bytes
    // in the ring.
    EXPECT_EQ(2, Push(packer, stream, 0, stream.size() - 2));
    EXPECT_EQ(inUse + 2, g_pPacketPool->GetInUseCount());
    packer.clear();
    EXPECT_EQ(inUse, g_pPacketPool->GetInUseCount()) << "returned to the pool unread";
    EXPECT_EQ(nullptr, packer.pop());
    // The two bytes held back are the check word of the third frame, so it completes only if clear
    // left the ring alone.
    EXPECT_EQ(1, Push(packer, stream, stream.size() - 2));
    EXPECT_EQ(std::vector<Bytes>{c}, Drain(packer));
}

TEST_F(cPackerTest, DestroyingThePackerReturnsItsFrames)
{
    const int inUse = g_pPacketPool->GetInUseCount();
    {
        // The inner scope makes the destructor run before the pool is counted again. The frame is
        // deliberately not popped, so only the packer can return it.
        cPacker packer;
        EXPECT_EQ(1, Push(packer, Frame(1, {})));
    }
    EXPECT_EQ(inUse, g_pPacketPool->GetInUseCount());
}
