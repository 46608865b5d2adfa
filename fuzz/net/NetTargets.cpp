// The receive side of a connection: a stream of frames as the receiver thread hands it over, cut at
// arbitrary receive boundaries. The plain target feeds the frame assembler directly; the ciphered one
// goes through the decryptor (first frame plain, the rest enciphered after the session starts), as the
// connection does with the cipher on. Every frame that comes out is read as a handler reads it, and
// every packet must be back in the pool afterwards.
#include "fuzz/support/FuzzDriver.h"
#include "fuzz/support/FuzzRandom.h"
#include "net/WireProtocol.h"
#include "net/client/Fnv1a64.h"
#include "net/client/cDecryptor.h"
#include "net/client/cEncryptor.h"
#include "net/packet/cPacker.h"
#include "net/packet/cPacket.h"
#include "net/packet/cPacketPool.h"

#include <cstring>
#include <string>

namespace {

using Bytes = fuzz::Bytes;

constexpr int kSeedInteger = 7321;
constexpr uint32_t kSessionKey = 0x5EED1234;

// Frames as servers send them: numbers, texts, blocks, an empty frame and a keep-alive.
std::vector<cPacket*> BuildFrames()
{
    std::vector<cPacket*> frames;
    const auto make = [&frames](uint16_t type) {
        cPacket* packet = GetPacketFromPool();
        packet->Begin(type);
        frames.push_back(packet);
        return packet;
    };
    cPacket* login = make(101);
    login->push(uint32_t{42});
    login->push("player name");
    login->push(int16_t{-7});
    login->push(std::string(200, 'x'));
    login->Finish();
    cPacket* empty = make(102);
    empty->Finish();
    cPacket* block = make(103);
    uint8_t bytes[64];
    for (int i = 0; i < 64; ++i) {
        bytes[i] = static_cast<uint8_t>(i * 5);
    }
    block->push(bytes, sizeof bytes);
    block->push(1.5f);
    block->Finish();
    cPacket* keepAlive = make(wire::TypeKeepAlive);
    keepAlive->Finish();
    cPacket* text = make(wire::TypeErrorText);
    text->push("서버 점검 중입니다");
    text->Finish();
    return frames;
}

Bytes FrameBytes(cPacket* packet)
{
    return Bytes(packet->GetBuffer(), packet->GetBuffer() + packet->GetLength());
}

std::vector<Bytes> PlainSeeds()
{
    Bytes stream;
    for (cPacket* packet : BuildFrames()) {
        const Bytes frame = FrameBytes(packet);
        stream.insert(stream.end(), frame.begin(), frame.end());
        ReturnPacketToPool(packet);
    }
    return {stream};
}

std::vector<Bytes> CipherSeeds()
{
    cEncryptor encryptor;
    encryptor.Prepare();
    encryptor.BuildKeyTable(CipherSeedHash(kSeedInteger));
    encryptor.SetSessionKey(kSessionKey);
    encryptor.StartSession();
    std::vector<cPacket*> frames = BuildFrames();
    // The first frame goes plain, as the server's new-session message does.
    Bytes stream = FrameBytes(frames[0]);
    for (size_t i = 1; i < frames.size(); ++i) {
        if (!encryptor.push(frames[i])) {
            fuzz::Fail("a seed frame could not be enciphered");
        }
        uint8_t buffer[wire::MaxBufSize + 8];
        const int length = encryptor.PopFrame(buffer, sizeof buffer);
        stream.insert(stream.end(), buffer, buffer + length);
    }
    for (cPacket* packet : frames) {
        ReturnPacketToPool(packet);
    }
    return {stream};
}

// What a handler does with a frame: its header, then fields of every kind until the payload ends.
void ReadFrame(cPacket& packet)
{
    if (!packet.IsCheckWordValid()) {
        fuzz::Fail("a frame with a wrong check word was delivered");
    }
    if (packet.GetLength() < wire::MinFrameSize) {
        fuzz::Fail("a frame of %u bytes was delivered", packet.GetLength());
    }
    packet.BeginRead();
    packet.GetType();
    for (int round = 0; round < 64 && packet.GetReadRemaining() > 0 && !packet.IsMalformed(); ++round) {
        uint32_t number = 0;
        packet.pop(number);
        std::string text;
        packet.pop(text);
        char shortText[16];
        packet.pop(shortText);
        std::wstring wide;
        packet.pop(wide);
        uint8_t block[40];
        packet.PopBlock(block, static_cast<int>(number % sizeof block));
        if (packet.GetReadRemaining() < 0) {
            fuzz::Fail("a read ran %d bytes past a frame's payload", -packet.GetReadRemaining());
        }
    }
}

// The number of frames read.
int Drain(cPacker& packer)
{
    int frames = 0;
    while (cPacket* packet = packer.pop()) {
        ReadFrame(*packet);
        ReturnPacketToPool(packet);
        ++frames;
    }
    return frames;
}

// Receive boundaries chosen from the input itself, so that an input always cuts the same way.
template <class Push>
void FeedInPieces(const Bytes& input, Push push)
{
    uint64_t hash = input.size();
    for (size_t i = 0; i < input.size() && i < 16; ++i) {
        hash = hash * 131 + input[i];
    }
    fuzz::FuzzRandom random(hash);
    for (size_t at = 0; at < input.size();) {
        const size_t piece = 1 + random.Below(random.OneIn(3) ? 4 : 1500);
        const size_t length = piece < input.size() - at ? piece : input.size() - at;
        if (!push(input.data() + at, static_cast<int>(length))) {
            return;
        }
        at += length;
    }
}

void CheckPool(int inUseBefore)
{
    if (g_pPacketPool->GetInUseCount() != inUseBefore) {
        fuzz::Fail("%d packets did not go back to the pool", g_pPacketPool->GetInUseCount() - inUseBefore);
    }
}

bool RunPlain(const Bytes& input)
{
    const int inUse = g_pPacketPool->GetInUseCount();
    int frames = 0;
    {
        cPacker packer;
        FeedInPieces(input, [&](const uint8_t* data, int size) {
            const int result = packer.push(data, size);
            frames += Drain(packer);
            return result >= 0 || result == cPacker::ERR_CHECK_WORD || result == cPacker::ERR_TOO_MANY;
        });
        frames += Drain(packer);
    }
    CheckPool(inUse);
    return frames > 0;
}

bool RunCiphered(const Bytes& input)
{
    const int inUse = g_pPacketPool->GetInUseCount();
    int frames = 0;
    {
        cPacker packer;
        cDecryptor decryptor;
        decryptor.Prepare(&packer);
        decryptor.BuildKeyTable(CipherSeedHash(kSeedInteger));
        decryptor.SetSessionKey(kSessionKey);
        FeedInPieces(input, [&](const uint8_t* data, int size) {
            if (decryptor.push(data, size) < 0) {
                return false;
            }
            const int result = decryptor.Process();
            frames += Drain(packer);
            return result >= 0;
        });
        frames += Drain(packer);
    }
    CheckPool(inUse);
    return frames > 0;
}

void MakePool()
{
    if (g_pPacketPool == nullptr) {
        g_pPacketPool = new cPacketPool(5, 3000);
    }
}

} // namespace

int main(int argc, char** argv)
{
    fuzz::Target plain;
    plain.name = "frames";
    plain.what = "received byte streams cut into frames by the frame assembler, each frame read";
    plain.setUp = MakePool;
    plain.makeSeeds = PlainSeeds;
    plain.run = RunPlain;
    fuzz::Target ciphered;
    ciphered.name = "frames-cipher";
    ciphered.what = "enciphered streams through the decryptor and the assembler, each frame read";
    ciphered.setUp = MakePool;
    ciphered.makeSeeds = CipherSeeds;
    ciphered.run = RunCiphered;
    return fuzz::RunFuzzTargets(argc, argv, {plain, ciphered});
}
