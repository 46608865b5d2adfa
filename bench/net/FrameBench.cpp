// Throughput of the receive and send paths over a stream of typical game frames: enciphering,
// deciphering (with the frame assembler behind it) and cutting a plain stream, each against memcpy of
// the same bytes in the same run. Only the steady state is timed: the key
// tables, the session start and fresh rings are made before each round.
#include "support/Bench.h"

#include "net/WireProtocol.h"
#include "net/client/Fnv1a64.h"
#include "net/client/cCipherState.h"
#include "net/client/cDecryptor.h"
#include "net/client/cEncryptor.h"
#include "net/packet/cPacker.h"
#include "net/packet/cPacket.h"
#include "net/packet/cPacketPool.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
constexpr uint32_t kSessionKey = 0x1234ABCDu;
constexpr size_t kStreamBytes = 16u << 20;
// What one recv typically returns. (One push may cut at most cPacker::MaxFramesPerPush frames; a recv of
// 0xFFFD bytes of frames this small would exceed it and end a plain connection.)
constexpr size_t kRecvBytes = 8192;

// Frame sizes as the game sends them: mostly short moves and state changes, some chat and lists.
constexpr int kTypicalSizes[] = {12, 18, 22, 26, 30, 40, 48, 64, 96, 150, 300, 24};

struct Stream
{
    Bytes bytes;                 // the frames back to back
    std::vector<size_t> offsets; // where each frame starts
};

Stream MakePlainStream()
{
    Stream s;
    uint32_t fill = 1;
    auto built = std::make_unique<cPacket>();
    cPacket& packet = *built;
    for (size_t i = 0; s.bytes.size() < kStreamBytes; ++i) {
        const int length = kTypicalSizes[i % std::size(kTypicalSizes)];
        packet.Begin(static_cast<uint16_t>(1000 + i % 500));
        for (int b = 0; b < length - wire::MinFrameSize; ++b) {
            fill = fill * 1103515245u + 12345u;
            packet.push(static_cast<uint8_t>(fill >> 24));
        }
        packet.Finish();
        s.offsets.push_back(s.bytes.size());
        s.bytes.insert(s.bytes.end(), packet.GetBuffer(), packet.GetBuffer() + packet.GetLength());
    }
    return s;
}

// Every frame of the stream through one encryptor (push, then the sender thread's PopFrame); returns the
// bytes as they would go on the wire.
Bytes Encipher(const Stream& plain, cEncryptor& encryptor, cPacket& scratch)
{
    Bytes wireBytes;
    wireBytes.reserve(plain.bytes.size() + 2 * plain.offsets.size());
    std::vector<uint8_t> buffer(wire::MaxBufSize);
    auto drain = [&] {
        while (int n = encryptor.PopFrame(buffer.data(), static_cast<int>(buffer.size())))
            wireBytes.insert(wireBytes.end(), buffer.begin(), buffer.begin() + n);
    };
    for (size_t i = 0; i < plain.offsets.size(); ++i) {
        const uint8_t* frame = plain.bytes.data() + plain.offsets[i];
        const int length = frame[0] | (frame[1] << 8);
        std::memcpy(scratch.GetBuffer(), frame, static_cast<size_t>(length));
        if (encryptor.GetRing().GetFreeSize() <= length + 2)
            drain();
        encryptor.push(&scratch);
    }
    drain();
    return wireBytes;
}

void Prepare(cEncryptor& encryptor, cDecryptor& decryptor, cPacker& packer)
{
    const uint32_t hash = CipherSeedHash(wire::CipherSeed);
    encryptor.Prepare();
    encryptor.BuildKeyTable(hash);
    encryptor.SetSessionKey(kSessionKey);
    decryptor.Prepare(&packer);
    decryptor.BuildKeyTable(hash);
    // The first received frame is the plain new-session message.
    cPacket hello;
    hello.Begin(wire::TypeNewSession);
    hello.Finish();
    decryptor.push(hello.GetBuffer(), hello.GetLength());
    decryptor.Process();
    ReturnPacketToPool(packer.pop());
    decryptor.SetSessionKey(kSessionKey);
}

// Receives `bytes` in recv-sized pieces through the decryptor and the assembler, dispatching (returning)
// every frame; the number of frames.
size_t Receive(const Bytes& bytes, cDecryptor& decryptor, cPacker& packer)
{
    size_t frames = 0;
    for (size_t at = 0; at < bytes.size(); at += kRecvBytes) {
        const int n = static_cast<int>(std::min<size_t>(kRecvBytes, bytes.size() - at));
        decryptor.push(bytes.data() + at, n);
        decryptor.Process();
        while (cPacket* packet = packer.pop()) {
            ++frames;
            ReturnPacketToPool(packet);
        }
    }
    return frames;
}

size_t Cut(const Bytes& bytes, cPacker& packer)
{
    size_t frames = 0;
    for (size_t at = 0; at < bytes.size(); at += kRecvBytes) {
        const int n = static_cast<int>(std::min<size_t>(kRecvBytes, bytes.size() - at));
        packer.push(bytes.data() + at, n);
        while (cPacket* packet = packer.pop()) {
            ++frames;
            ReturnPacketToPool(packet);
        }
    }
    return frames;
}

} // namespace

int main()
{
    const bool ownPool = g_pPacketPool == nullptr;
    if (ownPool)
        g_pPacketPool = new cPacketPool(5, 3000);

    const Stream plain = MakePlainStream();
    const size_t bytes = plain.bytes.size();
    std::printf("%zu frames, %zu bytes, %.1f bytes per frame\n", plain.offsets.size(), bytes,
                static_cast<double>(bytes) / static_cast<double>(plain.offsets.size()));

    const bench::sTIMING copy = bench::MemcpyBaseline(bytes);
    const double megabytes = bench::Megabytes(bytes);
    bench::Report("memcpy", megabytes, "MB/s", copy, copy, "memcpy");

    // The cipher alone: every frame enciphered in place in one buffer.
    {
        Bytes work(bytes + 2 * plain.offsets.size());
        std::unique_ptr<cCipherState> cipher;
        const bench::sTIMING timing = bench::Measure(
            [&] {
                size_t out = 0;
                for (size_t i = 0; i < plain.offsets.size(); ++i) {
                    const uint8_t* frame = plain.bytes.data() + plain.offsets[i];
                    const int length = frame[0] | (frame[1] << 8);
                    std::memcpy(work.data() + out, frame, static_cast<size_t>(length));
                    cipher->EncipherFrame(work.data() + out);
                    out += static_cast<size_t>(length) + 2;
                }
            },
            bench::kDefaultRounds,
            [&] {
                cipher = std::make_unique<cCipherState>();
                cipher->BuildKeyTable(CipherSeedHash(wire::CipherSeed));
                cipher->StartSession(kSessionKey);
            });
        bench::Report("encipher frames in place", megabytes, "MB/s", timing, copy, "memcpy");
    }

    // Send path: cEncryptor::push and the sender thread's PopFrame.
    Bytes enciphered;
    {
        auto scratch = std::make_unique<cPacket>();
        std::unique_ptr<cEncryptor> encryptor;
        const bench::sTIMING timing = bench::Measure(
            [&] { enciphered = Encipher(plain, *encryptor, *scratch); }, bench::kDefaultRounds,
            [&] {
                encryptor = std::make_unique<cEncryptor>();
                cDecryptor unused;
                cPacker packer;
                Prepare(*encryptor, unused, packer);
            });
        bench::Report("send path (encryptor ring)", megabytes, "MB/s", timing, copy, "memcpy");
    }

    // Receive path with the cipher: decryptor ring, decipher, CRC, assembler, dispatch.
    {
        size_t frames = 0;
        std::unique_ptr<cDecryptor> decryptor;
        std::unique_ptr<cPacker> packer;
        const bench::sTIMING timing = bench::Measure(
            [&] { frames = Receive(enciphered, *decryptor, *packer); }, bench::kDefaultRounds,
            [&] {
                decryptor.reset(); // before the assembler it feeds
                packer = std::make_unique<cPacker>();
                decryptor = std::make_unique<cDecryptor>();
                cEncryptor unused;
                Prepare(unused, *decryptor, *packer);
            });
        if (frames != plain.offsets.size())
            std::printf("decipher delivered %zu of %zu frames\n", frames, plain.offsets.size());
        bench::Report("receive path, deciphered", megabytes, "MB/s", timing, copy, "memcpy");
        decryptor.reset();
    }

    // Receive path without the cipher: the assembler alone cutting the plain stream.
    {
        size_t frames = 0;
        std::unique_ptr<cPacker> packer;
        const bench::sTIMING timing = bench::Measure([&] { frames = Cut(plain.bytes, *packer); },
                                                     bench::kDefaultRounds,
                                                     [&] { packer = std::make_unique<cPacker>(); });
        if (frames != plain.offsets.size())
            std::printf("cut delivered %zu of %zu frames\n", frames, plain.offsets.size());
        bench::Report("receive path, plain (cut only)", megabytes, "MB/s", timing, copy, "memcpy");
    }

    if (ownPool) {
        delete g_pPacketPool;
        g_pPacketPool = nullptr;
    }
    return 0;
}
