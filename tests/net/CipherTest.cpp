// The frame cipher end to end: frames enciphered by one side come back identical from a second side built
// from the same seed and session key; every corruption is caught and ends the stream.
#include "net/WireProtocol.h"
#include "net/client/Fnv1a64.h"
#include "net/client/cCipherState.h"
#include "net/client/cDecryptor.h"
#include "net/client/cEncryptor.h"
#include "net/packet/cPacker.h"
#include "net/packet/cPacket.h"
#include "net/packet/cPacketPool.h"

#include "PacketTestPool.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
// Must not be 0, since a session key of 0 leaves the cipher off.
constexpr uint32_t kSessionKey = 0x5EED1234u;

// A finished plain frame of exactly `length` bytes (6 <= length <= MaxBufSize) with a recognisable
// payload, written straight into the buffer: frames near the largest size are beyond what the pushes
// allow, but a peer may still send them.
std::unique_ptr<cPacket> PlainFrame(int length, uint16_t type = 1000, uint8_t salt = 0)
{
    // The layout is length, type, payload and check word, each number low byte first. A frame of
    // 10 bytes has its payload at 4..7 and its check word at 8..9.
    auto packet = std::make_unique<cPacket>();
    uint8_t* frame = packet->GetBuffer();
    frame[0] = static_cast<uint8_t>(length);
    frame[1] = static_cast<uint8_t>(length >> 8);
    frame[2] = static_cast<uint8_t>(type);
    frame[3] = static_cast<uint8_t>(type >> 8);
    // With length 6 the loop does not run and the check word follows the type directly. The salt
    // shifts the whole pattern, so frames of equal length can be told apart.
    for (int i = 0; i < length - wire::MinFrameSize; ++i)
        frame[4 + i] = static_cast<uint8_t>(i * 13 + salt);
    // The check word depends on the length alone, so it says nothing about whether the payload is
    // intact.
    const uint16_t check = wire::CheckWordFor(static_cast<uint16_t>(length));
    frame[length - 2] = static_cast<uint8_t>(check);
    frame[length - 1] = static_cast<uint8_t>(check >> 8);
    return packet;
}

// Takes a copy, so the bytes can still be compared after the packet has been pushed or returned to
// the pool.
Bytes BytesOf(const cPacket& packet)
{
    return Bytes(packet.GetBuffer(), packet.GetBuffer() + packet.GetLength());
}

uint16_t LengthField(const Bytes& frame)
{
    return static_cast<uint16_t>(frame[0] | (frame[1] << 8));
}

// One side of a connection: the encryptor it sends with and the decryptor (and assembler) it receives with,
// set up from a seed as the client's cipher set-up does.
struct Side
{
    cEncryptor encryptor;
    cDecryptor decryptor;
    cPacker packer;

    // Both directions get the same key table from one seed hash, so two sides built with equal
    // seeds can read each other. Prepare ties the decryptor to this side's packer, where finished
    // frames are collected.
    explicit Side(int seed = wire::CipherSeed)
    {
        EXPECT_TRUE(encryptor.Prepare());
        EXPECT_TRUE(decryptor.Prepare(&packer));
        const uint32_t hash = CipherSeedHash(seed);
        encryptor.BuildKeyTable(hash);
        decryptor.BuildKeyTable(hash);
        // With no wait, a push into a full ring fails at once. Most tests run on one thread, where
        // nobody could drain the ring during a wait.
        encryptor.SetFullRingWait(0);
    }

    // Both sides of a connection need the same key before the first enciphered frame; the tests
    // call this on each side separately.
    void StartSession(uint32_t key)
    {
        encryptor.SetSessionKey(key);
        decryptor.SetSessionKey(key);
    }

    // Everything the encryptor queued, as the encryptor thread would send it.
    Bytes Sent()
    {
        Bytes wire;
        std::vector<uint8_t> buffer(wire::MaxBufSize);
        // PopFrame returns the number of bytes it copied, and 0 once nothing is queued, which ends
        // the loop.
        while (int n = encryptor.PopFrame(buffer.data(), static_cast<int>(buffer.size())))
            wire.insert(wire.end(), buffer.begin(), buffer.begin() + n);
        return wire;
    }

    // Receives bytes as the receiver and decryptor threads do, one recv-sized piece at a time; the
    // number of frames handed to the assembler, or the first negative result.
    int Receive(const Bytes& bytes)
    {
        // A negative result replaces the count, so frames completed before the error are not
        // reported here; tests look in Frames for those.
        int frames = 0;
        for (size_t at = 0; at < bytes.size(); at += wire::MaxBufSize) {
            const int size = static_cast<int>(std::min<size_t>(wire::MaxBufSize, bytes.size() - at));
            const int pushed = decryptor.push(bytes.data() + at, size);
            if (pushed < 0)
                return pushed;
            const int processed = decryptor.Process();
            if (processed < 0)
                return processed;
            frames += processed;
        }
        return frames;
    }

    // Empties the packer. Each popped packet belongs to the caller, so its bytes are copied first
    // and the packet then goes back to the pool.
    std::vector<Bytes> Frames()
    {
        std::vector<Bytes> frames;
        while (cPacket* packet = packer.pop()) {
            frames.push_back(BytesOf(*packet));
            ReturnPacketToPool(packet);
        }
        return frames;
    }
};

// The client's first received frame (the new-session message) passes plain; a server peer has none.
void SkipFirstPlainFrame(Side& side)
{
    // Without this step a server side would take the first enciphered frame for the plain one and
    // pass it on undeciphered.
    auto hello = PlainFrame(6, wire::TypeNewSession);
    const Bytes bytes = BytesOf(*hello);
    ASSERT_EQ(1, side.Receive(bytes));
    // The result is dropped on purpose: it clears the greeting out of the packer, so later
    // comparisons see only the frames under test.
    side.Frames();
}

using CipherTest = PacketPoolFixture;

} // namespace

// One pair of sides carries all the lengths, so each frame also depends on the one before it
// having left both key indexes in step.
TEST_F(CipherTest, FramesOfEveryTailLengthComeBackIdentical)
{
    Side client, server;
    SkipFirstPlainFrame(server);
    client.StartSession(kSessionKey);
    server.StartSession(kSessionKey);

    // Enciphering works in 4-byte words from byte 2 on, so the tail is (length - 2) % 4: none for
    // 6, three bytes for 9, none again for 10.
    std::vector<int> lengths;
    for (int length = wire::MinFrameSize; length <= 40; ++length)
        lengths.push_back(length);                              // tails of 0..3 bytes, several times over
    lengths.push_back(2 + 30 * 4);                              // 30 whole words
    lengths.push_back(wire::MaxPlainFrameSize);                 // the largest frame that can be enciphered
    for (int length : lengths) {
        SCOPED_TRACE(length);
        auto packet = PlainFrame(length, static_cast<uint16_t>(length), static_cast<uint8_t>(length));
        const Bytes plain = BytesOf(*packet);
        ASSERT_TRUE(client.encryptor.push(packet.get()));
        const Bytes sent = client.Sent();
        ASSERT_EQ(static_cast<size_t>(length + 2), sent.size());
        EXPECT_EQ(length + 2, LengthField(sent)) << "the length field counts the CRC";
        // The length field is left out of the comparison because it grows by 2 anyway and would
        // make the frames differ even if nothing were enciphered.
        EXPECT_NE(Bytes(plain.begin() + 2, plain.end()), Bytes(sent.begin() + 2, sent.begin() + length));
        ASSERT_EQ(1, server.Receive(sent));
        EXPECT_FALSE(server.decryptor.HasCrcError());
        EXPECT_EQ(std::vector<Bytes>{plain}, server.Frames());
    }
    // Equal indexes show that both ends used up the same amount of keystream over the whole run.
    EXPECT_EQ(client.encryptor.GetCipher().GetKeyIndex(), server.decryptor.GetCipher().GetKeyIndex());
}

TEST_F(CipherTest, AStreamOfFramesSurvivesAnyReceiveBoundaries)
{
    Side client, server;
    SkipFirstPlainFrame(server);
    client.StartSession(kSessionKey);
    server.StartSession(kSessionKey);
    std::vector<Bytes> plains;
    // These frames take 379 bytes plain and 395 on the wire, as each gains two CRC bytes.
    for (int length : {6, 7, 8, 9, 10, 33, 300, 6}) {
        auto packet = PlainFrame(length, static_cast<uint16_t>(length));
        plains.push_back(BytesOf(*packet));
        ASSERT_TRUE(client.encryptor.push(packet.get()));
    }
    const Bytes stream = client.Sent();
    // Feed it in pieces of every size from 1 to 17 bytes.
    size_t at = 0;
    // The piece size runs 1, 2, ... 17 and then 1 again, so cuts fall inside length fields, words
    // and CRCs. One round covers 153 bytes; the third round ends at piece 13, which is cut to the
    // last 11 bytes.
    for (size_t piece = 1; at < stream.size(); piece = piece % 17 + 1) {
        const size_t n = std::min(piece, stream.size() - at);
        // A piece that completes no frame gives 0, so only a negative result is a failure here.
        ASSERT_GE(server.Receive(Bytes(stream.begin() + at, stream.begin() + at + n)), 0);
        at += n;
    }
    EXPECT_EQ(plains, server.Frames());
}

TEST_F(CipherTest, ShortFramesUseTheKeystreamAsLaidDown)
{
    // (frame length, key words used by the tail, key index advance)
    struct Case
    {
        int length;
        int tailBytes;   // tail bytes plus the two CRC bytes
        uint32_t advance;
    };
    // Length 6 is one whole word and no tail, leaving just the two CRC bytes: the index moves 1 +
    // 4. Length 9 has three tail bytes plus the CRC, five in all, and moves 1 + 5. Up to four tail
    // bytes cost 4, the fifth one more.
    const Case cases[] = {{6, 2, 5}, {7, 3, 5}, {8, 4, 5}, {9, 5, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        cCipherState cipher;
        cipher.BuildKeyTable(CipherSeedHash(wire::CipherSeed));
        cipher.StartSession(kSessionKey);
        // Read before enciphering, which moves the index; the expected key words below are counted
        // from here.
        const uint32_t start = cipher.GetKeyIndex();
        auto packet = PlainFrame(c.length);
        // The two extra bytes are room for the CRC, which EncipherFrame writes in place behind the
        // frame.
        Bytes frame(static_cast<size_t>(c.length + 2));
        std::copy(packet->GetBuffer(), packet->GetBuffer() + c.length, frame.begin());
        const Bytes plain = frame;
        // The CRC covers the plain bytes from the type to the check word. The length field is not
        // part of it, and the start value has to be read while the session is still at this frame.
        const uint16_t crc = cipher.Crc16(plain.data() + 2, c.length - 2, cipher.GetCrcStart());
        ASSERT_TRUE(cipher.EncipherFrame(frame.data()));

        // Word 0 (bytes 2..5) meets key word `start`, lowest byte first.
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(plain[2 + j] ^ static_cast<uint8_t>(cipher.GetKeyWord(static_cast<int>(start)) >> (8 * j)),
                      frame[2 + j]);
        // The tail and the CRC (high byte first) meet key word start + 1; a fifth byte the next word's low byte.
        Bytes tail(plain.begin() + 6, plain.begin() + c.length);
        tail.push_back(static_cast<uint8_t>(crc >> 8));
        tail.push_back(static_cast<uint8_t>(crc));
        ASSERT_EQ(static_cast<size_t>(c.tailBytes), tail.size());
        for (int j = 0; j < c.tailBytes; ++j) {
            // For a frame of 9 bytes, j = 0..2 are the tail at 6..8 and j = 3..4 the CRC at 9..10.
            // Bytes 6..9 use the four bytes of word start + 1, and byte 10 uses the low byte of
            // word start + 2.
            const uint32_t key = cipher.GetKeyWord(static_cast<int>(start + 1 + (j == 4 ? 1 : 0)));
            const uint8_t keyByte = static_cast<uint8_t>(j == 4 ? key : key >> (8 * j));
            EXPECT_EQ(tail[j] ^ keyByte, frame[6 + j]) << "tail byte " << j;
        }
        EXPECT_EQ(start + c.advance, cipher.GetKeyIndex());
        EXPECT_EQ(c.length + 2, LengthField(frame));
    }
}

TEST_F(CipherTest, EncryptEnciphersOneFrameInPlaceAsTheQueueDoes)
{
    // The encryptor's own operation against the cipher laid down above, frame after frame.
    Side side;
    side.StartSession(kSessionKey);
    // Encrypt is called directly here, so the session is started by hand; the tests that go
    // through push do not need this call.
    side.encryptor.StartSession();
    cCipherState reference;
    reference.BuildKeyTable(CipherSeedHash(wire::CipherSeed));
    reference.StartSession(kSessionKey);
    // Both ciphers keep their state from frame to frame, so a wrong advance after one length would
    // spoil the next comparison.
    for (const int length : {6, 9, 40}) {
        SCOPED_TRACE(length);
        auto packet = PlainFrame(length);
        Bytes viaEncryptor(static_cast<size_t>(length + 2));
        std::copy(packet->GetBuffer(), packet->GetBuffer() + length, viaEncryptor.begin());
        Bytes viaReference = viaEncryptor;
        ASSERT_TRUE(side.encryptor.Encrypt(viaEncryptor.data()));
        ASSERT_TRUE(reference.EncipherFrame(viaReference.data()));
        EXPECT_EQ(viaEncryptor, viaReference);
        EXPECT_EQ(length + 2, LengthField(viaEncryptor));
    }
    // Only the length field is filled in, one above the largest plain size, since that alone must
    // cause the refusal.
    Bytes tooLong(wire::MaxBufSize + 2, 0);
    tooLong[0] = static_cast<uint8_t>((wire::MaxPlainFrameSize + 1) & 0xFF);
    tooLong[1] = static_cast<uint8_t>((wire::MaxPlainFrameSize + 1) >> 8);
    // A refused frame never reaches the peer, so using keystream for it would put the two ends out
    // of step.
    const uint32_t before = side.encryptor.GetCipher().GetKeyIndex();
    EXPECT_FALSE(side.encryptor.Encrypt(tooLong.data()));
    EXPECT_EQ(side.encryptor.GetCipher().GetKeyIndex(), before) << "no keystream used";
}

TEST_F(CipherTest, KeyIndexJumpsBeforeEverySixthWord)
{
    cCipherState cipher;
    cipher.BuildKeyTable(CipherSeedHash(wire::CipherSeed));
    cipher.StartSession(kSessionKey);
    const uint32_t start = cipher.GetKeyIndex();
    // 122 bytes: the length field and 30 whole words, with no tail, so only the CRC follows the
    // last word.
    constexpr int kLength = 2 + 30 * 4;
    auto packet = PlainFrame(kLength);
    Bytes frame(kLength + 2);
    std::copy(packet->GetBuffer(), packet->GetBuffer() + kLength, frame.begin());
    const Bytes plain = frame;
    ASSERT_TRUE(cipher.EncipherFrame(frame.data()));
    // Jumps of 3, 5, 3, 5 and 3 before words 5, 11, 17, 23 and 29.
    const uint32_t position[30] = {0,  1,  2,  3,  4,  8,  9,  10, 11, 12, 13, 19, 20, 21, 22,
                                   23, 24, 28, 29, 30, 31, 32, 33, 39, 40, 41, 42, 43, 44, 48};
    // XOR of the plain and enciphered word gives back the key word that was used, which shows the
    // position it came from. The words start at offset 2 and are not aligned, hence memcpy.
    for (int i = 0; i < 30; ++i) {
        uint32_t p, f;
        std::memcpy(&p, plain.data() + 2 + 4 * i, 4);
        std::memcpy(&f, frame.data() + 2 + 4 * i, 4);
        EXPECT_EQ(cipher.GetKeyWord(static_cast<int>(start + position[i])), p ^ f) << "word " << i;
    }
    // The last word uses position 48, so the index stands at 49 (30 words plus jumps of 19 in
    // all), and the two CRC bytes cost 4 more.
    EXPECT_EQ(start + 49 + 4, cipher.GetKeyIndex());
}

TEST_F(CipherTest, AFlippedByteIsCaughtAndNothingFromItOnIsDelivered)
{
    auto reference = PlainFrame(23);
    const Bytes plain = BytesOf(*reference);
    // Flip every enciphered byte (type, payload, check word, CRC) in turn.
    for (size_t at = 2; at < plain.size() + 2; ++at) {
        SCOPED_TRACE(at);
        // New sides are needed in each round because a CRC error stays with the decryptor.
        Side client, server;
        SkipFirstPlainFrame(server);
        client.StartSession(kSessionKey);
        server.StartSession(kSessionKey);
        auto packet = PlainFrame(23);
        ASSERT_TRUE(client.encryptor.push(packet.get()));
        auto next = PlainFrame(6);
        // A second, undamaged frame arrives in the same receive, to show that deciphering stops at
        // the bad one.
        ASSERT_TRUE(client.encryptor.push(next.get()));
        Bytes sent = client.Sent();
        sent[at] ^= 0x10;
        EXPECT_EQ(cDecryptor::ERR_CRC, server.Receive(sent));
        EXPECT_TRUE(server.decryptor.HasCrcError());
        EXPECT_TRUE(server.Frames().empty()) << "neither the bad frame nor the one after it";
        EXPECT_EQ(cDecryptor::ERR_CRC, server.decryptor.push(sent.data(), 1)) << "the next receive ends the connection";
    }
}

TEST_F(CipherTest, DifferentSeedOrKeyDoesNotDecipher)
{
    for (int variant = 0; variant < 2; ++variant) {
        // Variant 0 gives the server another key table as well as another starting state; variant
        // 1 keeps the table and changes only the session key. Either must be enough to fail the
        // CRC.
        Side client, server(variant == 0 ? wire::CipherSeed + 1 : wire::CipherSeed);
        SkipFirstPlainFrame(server);
        client.StartSession(kSessionKey);
        server.StartSession(variant == 1 ? kSessionKey + 1 : kSessionKey);
        auto packet = PlainFrame(40);
        ASSERT_TRUE(client.encryptor.push(packet.get()));
        EXPECT_EQ(cDecryptor::ERR_CRC, server.Receive(client.Sent())) << "variant " << variant;
    }
}

TEST_F(CipherTest, WithoutASessionKeyFramesTravelPlainBothWays)
{
    Side client, server;
    SkipFirstPlainFrame(server);
    client.StartSession(0); // a new-session message whose key flag is 0
    server.StartSession(0);
    auto packet = PlainFrame(17);
    const Bytes plain = BytesOf(*packet);
    ASSERT_TRUE(client.encryptor.push(packet.get()));
    // With key 0 the push goes through but leaves the cipher disabled, so the bytes sent are the
    // 17 plain ones with no CRC added.
    EXPECT_FALSE(client.encryptor.IsEnabled());
    const Bytes sent = client.Sent();
    EXPECT_EQ(plain, sent);
    EXPECT_EQ(1, server.Receive(sent));
    EXPECT_EQ(std::vector<Bytes>{plain}, server.Frames());
}

TEST_F(CipherTest, FirstReceivedFramePassesPlainEvenWithAPendingKey)
{
    Side client;
    client.StartSession(kSessionKey); // pending before anything arrives
    auto hello = PlainFrame(12, wire::TypeNewSession);
    const Bytes plain = BytesOf(*hello);
    EXPECT_EQ(1, client.Receive(plain));
    EXPECT_EQ(std::vector<Bytes>{plain}, client.Frames());
    // The pending key takes effect once the plain greeting has gone through, so the decryptor now
    // expects enciphered frames.
    EXPECT_TRUE(client.decryptor.IsEnabled());

    // After PassNextFramePlain (a new connection) the next frame is plain again.
    client.decryptor.PassNextFramePlain();
    EXPECT_EQ(1, client.Receive(plain));
    EXPECT_EQ(std::vector<Bytes>{plain}, client.Frames());
}

TEST_F(CipherTest, ImpossibleReceivedLengthsEndTheStream)
{
    struct Case
    {
        uint16_t length;
        bool enabled;
    };
    // Below the smallest frame (plain 6, enciphered 8) and above the largest.
    const Case cases[] = {{0, false}, {5, false}, {0xFFFE, false}, {0, true}, {6, true}, {7, true}, {0xFFFF, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << (c.enabled ? " enciphered" : " plain"));
        Side side;
        if (c.enabled) {
            // The greeting has to be used up first, or the bad length would be judged by the rules
            // for plain frames.
            SkipFirstPlainFrame(side);
            side.StartSession(kSessionKey);
        } else {
            side.decryptor.PassNextFramePlain();
        }
        // Eight bytes hold the whole length field and the smallest frame of either kind, so the
        // verdict does not come from waiting for more input.
        Bytes bytes(8, 0);
        bytes[0] = static_cast<uint8_t>(c.length);
        bytes[1] = static_cast<uint8_t>(c.length >> 8);
        EXPECT_EQ(cPacker::ERR_LENGTH, side.Receive(bytes));
        EXPECT_EQ(cPacker::ERR_LENGTH, side.decryptor.GetStreamError());
        EXPECT_EQ(cPacker::ERR_LENGTH, side.decryptor.push(bytes.data(), 1)) << "sticky, so the receiver ends the connection";
        EXPECT_TRUE(side.Frames().empty());
    }
}

TEST_F(CipherTest, ReceivedBytesThatDoNotFitTheRingEndTheStream)
{
    Side side;
    const int capacity = side.decryptor.GetRing().GetCapacity();
    // A push of exactly the capacity already fails, so the ring holds at most one byte less than
    // that.
    const Bytes flood(static_cast<size_t>(capacity), 0);
    EXPECT_EQ(cPacker::ERR_RING_FULL, side.decryptor.push(flood.data(), capacity));
    EXPECT_EQ(cPacker::ERR_RING_FULL, side.decryptor.push(flood.data(), 1));
    // A size of 0 gives 0 even though the stream has already failed.
    EXPECT_EQ(0, side.decryptor.push(flood.data(), 0)) << "an empty receive is not looked at";
}

TEST_F(CipherTest, CheckWordFailureAfterAGoodCrcDropsOnlyThatFrame)
{
    Side client, server;
    SkipFirstPlainFrame(server);
    client.StartSession(kSessionKey);
    server.StartSession(kSessionKey);
    auto bad = PlainFrame(10);
    // In a frame of 10 bytes, byte 9 is the high byte of the check word. It is changed before the
    // push, so the CRC is made over the wrong value and matches it.
    bad->GetBuffer()[9] ^= 0x01; // a sender bug: wrong check word, enciphered with a good CRC
    auto good = PlainFrame(11);
    const Bytes goodPlain = BytesOf(*good);
    ASSERT_TRUE(client.encryptor.push(bad.get()));
    ASSERT_TRUE(client.encryptor.push(good.get()));
    // Both frames count because both pass the CRC and reach the packer, which then drops the first
    // for its check word. The stream error stays 0, so the connection goes on.
    EXPECT_EQ(2, server.Receive(client.Sent()));
    EXPECT_EQ(std::vector<Bytes>{goodPlain}, server.Frames());
    EXPECT_EQ(0, server.decryptor.GetStreamError());
}

TEST_F(CipherTest, AFullSendRingFailsWholeWithoutUsingTheKeystream)
{
    Side client, server;
    SkipFirstPlainFrame(server);
    client.StartSession(kSessionKey);
    server.StartSession(kSessionKey);

    // Fill the send ring with large frames until one does not fit (nobody drains it).
    std::vector<Bytes> queued;
    for (;;) {
        // Large frames fill the ring in a few rounds, and the salt makes each one different, so a
        // lost or swapped frame would show in the final comparison.
        auto packet = PlainFrame(60000, 1, static_cast<uint8_t>(queued.size()));
        const Bytes plain = BytesOf(*packet);
        const int usedBefore = client.encryptor.GetRing().GetUsedSize();
        const uint32_t indexBefore = client.encryptor.GetCipher().GetKeyIndex();
        // The side was built with a wait of 0, so this push fails at once when the ring has no
        // room.
        if (!client.encryptor.push(packet.get())) {
            EXPECT_EQ(usedBefore, client.encryptor.GetRing().GetUsedSize()) << "no part of the frame is queued";
            EXPECT_EQ(indexBefore, client.encryptor.GetCipher().GetKeyIndex()) << "no keystream is used";
            EXPECT_EQ(plain, BytesOf(*packet)) << "the caller's frame is left plain";
            break;
        }
        queued.push_back(plain);
        // Ends the test if the ring never reports itself full, instead of looping for ever.
        ASSERT_LT(queued.size(), 10u);
    }
    EXPECT_TRUE(client.encryptor.HasFailed());
    auto small = PlainFrame(6);
    // Six bytes might well fit where 60000 did not; the refusal comes from the failed state and
    // not from lack of room.
    EXPECT_FALSE(client.encryptor.push(small.get())) << "a failed stream takes no more frames";

    // Every frame that was queued is whole and deciphers in order.
    EXPECT_EQ(static_cast<int>(queued.size()), server.Receive(client.Sent()));
    EXPECT_EQ(queued, server.Frames());
}

TEST_F(CipherTest, AFullSendRingWaitsForTheSenderThreadToDrainIt)
{
    Side client, server;
    SkipFirstPlainFrame(server);
    client.StartSession(kSessionKey);
    server.StartSession(kSessionKey);
    client.encryptor.SetFullRingWait(10000);

    std::vector<Bytes> plains;
    auto fill = [&]() {
        for (;;) {
            // The 2 is for the CRC. Stopping here leaves the ring too full for another large frame
            // without failing a push, which would end the stream.
            if (client.encryptor.GetRing().GetFreeSize() <= 60000 + 2)
                return;
            auto packet = PlainFrame(60000, 1, static_cast<uint8_t>(plains.size()));
            plains.push_back(BytesOf(*packet));
            // ASSERT_TRUE returns only from the lambda, so the test itself goes on after a failure
            // here.
            ASSERT_TRUE(client.encryptor.push(packet.get()));
        }
    };
    fill();
    // A drain thread plays the encryptor thread: after a moment it sends (collects) everything queued.
    struct Drain
    {
        Side* client;
        Bytes sent;
    } drain{&client, {}};
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](void* p) -> DWORD {
            auto* d = static_cast<Drain*>(p);
            // Gives the main thread time to reach the push below and find the ring still full.
            Sleep(100);
            std::vector<uint8_t> buffer(wire::MaxBufSize);
            // Each popped frame resets the count, so the thread ends after about 200 empty rounds
            // in a row. It must outlast the waiting push, whose frame is queued only after room
            // has been made.
            for (int idle = 0; idle < 200; ++idle) {
                while (int n = d->client->encryptor.PopFrame(buffer.data(), static_cast<int>(buffer.size()))) {
                    d->sent.insert(d->sent.end(), buffer.begin(), buffer.begin() + n);
                    idle = 0;
                }
                Sleep(1);
            }
            return 0;
        },
        &drain, 0, nullptr);
    ASSERT_NE(nullptr, thread);
    auto last = PlainFrame(60000, 2);
    plains.push_back(BytesOf(*last));
    EXPECT_TRUE(client.encryptor.push(last.get())) << "the push waits for room instead of losing the frame";
    // The thread appends to `sent` until it ends, so the bytes may be read only after this wait.
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, 10000));
    CloseHandle(thread);
    EXPECT_FALSE(client.encryptor.HasFailed());
    EXPECT_EQ(static_cast<int>(plains.size()), server.Receive(drain.sent));
    EXPECT_EQ(plains, server.Frames());
}

TEST_F(CipherTest, ConcurrentSendersNeverInterleaveFrames)
{
    Side client, server;
    SkipFirstPlainFrame(server);
    client.StartSession(kSessionKey);
    server.StartSession(kSessionKey);
    // Two senders may fill the ring faster than it is drained, so they are allowed to wait for
    // room rather than fail.
    client.encryptor.SetFullRingWait(10000);

    constexpr int kPerThread = 300;
    struct Sender
    {
        cEncryptor* encryptor;
        uint16_t type;
        bool ok;
    };
    Sender senders[2] = {{&client.encryptor, 100, true}, {&client.encryptor, 200, true}};
    HANDLE threads[2];
    for (int t = 0; t < 2; ++t) {
        threads[t] = CreateThread(
            nullptr, 0,
            [](void* p) -> DWORD {
                auto* s = static_cast<Sender*>(p);
                for (int i = 0; i < kPerThread; ++i) {
                    // Lengths run from 6 to 95: i = 12 gives 90, i = 13 gives 7. The index fixes
                    // length and salt, so the check at the end can rebuild each frame from its
                    // number alone.
                    auto packet = PlainFrame(6 + (i * 7) % 90, s->type, static_cast<uint8_t>(i));
                    // The push stands on the left of &&, so it still runs after an earlier failure
                    // and the frame count is not cut short.
                    s->ok = s->encryptor->push(packet.get()) && s->ok;
                }
                return 0;
            },
            &senders[t], 0, nullptr);
        ASSERT_NE(nullptr, threads[t]);
    }
    // Drain while they send, as the encryptor thread does.
    Bytes sent;
    std::vector<uint8_t> buffer(wire::MaxBufSize);
    // A timeout of 0 only asks whether both threads have ended. Draining between the polls keeps
    // the senders from waiting on a full ring.
    while (WaitForMultipleObjects(2, threads, TRUE, 0) == WAIT_TIMEOUT) {
        while (int n = client.encryptor.PopFrame(buffer.data(), static_cast<int>(buffer.size())))
            sent.insert(sent.end(), buffer.begin(), buffer.begin() + n);
    }
    CloseHandle(threads[0]);
    CloseHandle(threads[1]);
    // Frames pushed between the last drain and the end of the threads are still queued and are
    // collected here.
    const Bytes rest = client.Sent();
    sent.insert(sent.end(), rest.begin(), rest.end());
    // Each flag is written by its own thread, so both are read only after the threads have ended.
    EXPECT_TRUE(senders[0].ok && senders[1].ok);

    // The server deciphers in wire order, so all 600 frames pass only if they were queued in the
    // order in which they took their keystream.
    EXPECT_EQ(2 * kPerThread, server.Receive(sent));
    EXPECT_FALSE(server.decryptor.HasCrcError());
    // Each sender's frames arrive whole and in its own order.
    int next[2] = {0, 0};
    for (const Bytes& frame : server.Frames()) {
        const uint16_t type = static_cast<uint16_t>(frame[2] | (frame[3] << 8));
        const int t = type == 100 ? 0 : 1;
        // Type 100 or 200 tells which thread sent the frame, and that thread's counter gives the
        // number it must have. The two senders may mix in any order; only the order within each is
        // checked.
        auto expected = PlainFrame(6 + (next[t] * 7) % 90, type, static_cast<uint8_t>(next[t]));
        EXPECT_EQ(BytesOf(*expected), frame);
        ++next[t];
    }
    EXPECT_EQ(kPerThread, next[0]);
    EXPECT_EQ(kPerThread, next[1]);
}

TEST_F(CipherTest, DisablingGoesBackToPlainAndDropsQueuedBytes)
{
    Side client;
    client.StartSession(kSessionKey);
    auto packet = PlainFrame(20);
    ASSERT_TRUE(client.encryptor.push(packet.get()));
    EXPECT_TRUE(client.encryptor.IsEnabled());
    // The enciphered frame is still queued at this point and is thrown away, so the next one is
    // the first thing sent.
    client.encryptor.DisableCipher();
    EXPECT_FALSE(client.encryptor.IsEnabled());
    EXPECT_EQ(0, client.encryptor.GetRing().GetUsedSize());
    auto plain = PlainFrame(20);
    const Bytes plainBytes = BytesOf(*plain);
    ASSERT_TRUE(client.encryptor.push(plain.get()));
    EXPECT_EQ(plainBytes, client.Sent());

    // Three bytes are pushed without a call to Process, so they are still in the ring when the
    // cipher is disabled.
    const Bytes partial = {1, 2, 3};
    client.decryptor.push(partial.data(), 3);
    client.decryptor.DisableCipher();
    EXPECT_EQ(0, client.decryptor.GetRing().GetUsedSize());
}
