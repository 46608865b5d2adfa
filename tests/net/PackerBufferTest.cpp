// cBuffer, the byte ring under the frame assembler and the cipher queues.
#include "net/cBuffer.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <numeric>
#include <vector>

namespace {
// Each byte is 7 times its position plus 3, cut to 8 bits: 3, 10, 17 and so on. As 7 is odd, 256
// neighbouring bytes are all different, so lost, doubled or swapped bytes show up in a comparison.
// A different start gives a shifted sequence.
std::vector<uint8_t> Pattern(int size, int start = 0)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<uint8_t>((start + i) * 7 + 3);
    return bytes;
}
} // namespace

TEST(cBuffer, CreateSizesTheRingAsUnitTimesCountPlusOne)
{
    cBuffer ring;
    // 0xFFFD is 65533, and 65533 * (5 + 1) = 393198. An empty ring reports this whole capacity as
    // free, although it can store one byte less.
    ASSERT_TRUE(ring.Create(0xFFFD, 5));
    EXPECT_EQ(393198, ring.GetCapacity());
    EXPECT_EQ(393198, ring.GetFreeSize());
    EXPECT_EQ(0, ring.GetUsedSize());
    EXPECT_FALSE(ring.Create(0, 3));
    EXPECT_FALSE(ring.push("x", 1)) << "a failed Create leaves a ring that stores nothing";
}

TEST(cBuffer, StoresAtMostCapacityMinusOneBytes)
{
    cBuffer ring;
    ASSERT_TRUE(ring.Create(8, 1)); // capacity 16
    const auto bytes = Pattern(16);
    // A push must be smaller than the free count, not equal to it. The byte that is never filled
    // is the usual way for a ring to tell full from empty. The same rule refuses a single byte
    // further down, when one is free.
    EXPECT_FALSE(ring.push(bytes.data(), 16)) << "a push of exactly the free byte count fails";
    EXPECT_EQ(0, ring.GetUsedSize()) << "and stores nothing";
    EXPECT_TRUE(ring.push(bytes.data(), 15));
    EXPECT_EQ(1, ring.GetFreeSize());
    EXPECT_FALSE(ring.push(bytes.data(), 1));
    std::vector<uint8_t> out(15);
    EXPECT_TRUE(ring.pop(out.data(), 15));
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 15), out);
    EXPECT_EQ(0, ring.GetUsedSize());
}

TEST(cBuffer, PushAndPopWrapAroundTheEndUnchanged)
{
    cBuffer ring;
    ASSERT_TRUE(ring.Create(5, 1)); // capacity 10
    // Move the cursors to every start position and push/pop across the end from each.
    for (int offset = 0; offset < 10; ++offset) {
        SCOPED_TRACE(offset);
        // Each round relies on Reset to start from the beginning of the ring; pushing and popping
        // offset bytes then brings both cursors to the position under test.
        ring.Reset();
        const auto skip = Pattern(offset);
        // One byte larger than needed, so that it is not empty in round 0. That round also
        // requires a push and a pop of zero bytes to succeed.
        std::vector<uint8_t> sink(static_cast<size_t>(offset) + 1);
        ASSERT_TRUE(ring.push(skip.data(), offset));
        ASSERT_TRUE(ring.pop(sink.data(), offset));
        // 9 bytes are the most that a capacity of 10 can hold. From offset 4 they fill positions 4
        // to 9 and then 0 to 2; from offset 2 upwards every round crosses the end.
        const auto bytes = Pattern(9, offset);
        ASSERT_TRUE(ring.push(bytes.data(), 9));
        EXPECT_EQ(9, ring.GetUsedSize());
        std::vector<uint8_t> out(9);
        ASSERT_TRUE(ring.pop(out.data(), 9));
        EXPECT_EQ(bytes, out);
    }
}

TEST(cBuffer, PopOfMoreThanStoredTakesNothing)
{
    cBuffer ring;
    ASSERT_TRUE(ring.Create(16, 1));
    ASSERT_TRUE(ring.push("abc", 3));
    // The dashes show whether a refused pop has written to the destination.
    char out[4] = {'-', '-', '-', '-'};
    EXPECT_FALSE(ring.pop(out, 4));
    EXPECT_EQ('-', out[0]);
    EXPECT_EQ(3, ring.GetUsedSize());
    EXPECT_TRUE(ring.CheckPopPossible(3));
    EXPECT_FALSE(ring.CheckPopPossible(4));
}

TEST(cBuffer, PeekShortLeavesTheRingUnchanged)
{
    cBuffer ring;
    ASSERT_TRUE(ring.Create(3, 1)); // capacity 6: the short straddles the end below
    uint16_t value = 0xBEEF;
    EXPECT_FALSE(ring.PeekShort(&value));
    ASSERT_TRUE(ring.push("\x01", 1));
    EXPECT_FALSE(ring.PeekShort(&value));
    EXPECT_EQ(0xBEEF, value) << "with fewer than 2 bytes the destination is left as it was";

    char sink[8];
    ASSERT_TRUE(ring.pop(sink, 1));
    // The earlier byte left both cursors at 1. These five fill offsets 1 to 5, so popping them
    // brings the cursors round to 0, and the next five move them to 5, the last position, where
    // the short must be split.
    ASSERT_TRUE(ring.push("\0\0\0\0\0", 5));
    ASSERT_TRUE(ring.pop(sink, 5)); // read and write now at offset 0 again after wrapping
    ASSERT_TRUE(ring.push("abcde", 5));
    ASSERT_TRUE(ring.pop(sink, 5));
    ASSERT_TRUE(ring.PushShort(0x1234)); // written at offsets 5 and 0
    EXPECT_TRUE(ring.PeekShort(&value));
    EXPECT_EQ(0x1234, value);
    EXPECT_EQ(2, ring.GetUsedSize());
    uint8_t raw[2];
    ASSERT_TRUE(ring.pop(raw, 2));
    EXPECT_EQ(0x34, raw[0]) << "little-endian";
    EXPECT_EQ(0x12, raw[1]);
}

TEST(cBuffer, OneProducerAndOneConsumerMoveEveryByteInOrder)
{
    cBuffer ring;
    // The capacity is 97 * 2 = 194. The two sides cannot both be stuck: pops ask for at most 53
    // bytes, and with fewer than that stored more than 140 are free, enough for the largest push
    // of 61.
    ASSERT_TRUE(ring.Create(97, 1)); // small and odd, so pushes wrap at every offset
    constexpr int kTotal = 1 << 20;
    const auto bytes = Pattern(kTotal);
    // The thread function captures nothing, which lets it convert to the plain function pointer
    // that CreateThread takes, so its data travels through this struct.
    struct Shared
    {
        cBuffer* ring;
        const std::vector<uint8_t>* bytes;
    } shared{&ring, &bytes};
    HANDLE producer = CreateThread(
        nullptr, 0,
        [](void* p) -> DWORD {
            auto* s = static_cast<Shared*>(p);
            int sent = 0, chunk = 1;
            while (sent < kTotal) {
                // Only this thread adds bytes, so the room found by the check cannot shrink before
                // the push. The consumer relies on the same rule when it checks before a pop.
                const int n = std::min(chunk, kTotal - sent);
                // Check first: a push that does not fit is refused with an error log line.
                if (s->ring->CheckPushPossible(n) && s->ring->push(s->bytes->data() + sent, n)) {
                    sent += n;
                    // Push sizes run from 1 to 61 and pop sizes from 1 to 53. As the cycles differ
                    // in length, the pieces keep meeting the end of the ring, and each other, in
                    // new ways.
                    chunk = chunk % 61 + 1;
                } else {
                    SwitchToThread();
                }
            }
            return 0;
        },
        &shared, 0, nullptr);
    ASSERT_NE(nullptr, producer);
    std::vector<uint8_t> received;
    received.reserve(kTotal);
    uint8_t chunk[64];
    int want = 1;
    while (static_cast<int>(received.size()) < kTotal) {
        const int n = std::min(want, kTotal - static_cast<int>(received.size()));
        if (ring.CheckPopPossible(n) && ring.pop(chunk, n)) {
            received.insert(received.end(), chunk, chunk + n);
            want = want % 53 + 1;
        } else {
            SwitchToThread();
        }
    }
    // The thread uses shared, ring and bytes, all on this test's stack, so it has to finish before
    // they go out of scope.
    WaitForSingleObject(producer, 10000);
    CloseHandle(producer);
    EXPECT_TRUE(bytes == received);
}
