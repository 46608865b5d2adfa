// The game client's data trade centre: the request and the exchange results, which the data-trade
// content receives as streams.
#include "client/network/cCliGame.h"

#include "client/network/CarePayloads.h"
#include "client/network/GameEvents.h"
#include "client/network/GameProtocol.h"
#include "client/network/MessageFields.h"

#include "client/shell/event/ContentsStream.h"

#include "net/packet/cPacket.h"

namespace {

using Entry = sStartCharacterEntry;

// The answer's result must equal this value. With any other result RecvDataTrade_3242 returns
// before it builds a stream, so no event is fired.
constexpr int32_t kTradeDone = 1;
// These are the kinds the answer's first field can hold. Each picks both the layout of the rest of
// the frame and the event that carries the stream.
enum eTradeKind : int32_t {
    TRADE_SIZE = 0,
    TRADE_ENCHANT = 1,
    TRADE_EVOLUTION = 2,
};
constexpr int kEnchantWords = 6;

using EnchantArray = uint16_t[kEnchantWords];
using EvoSlots = uint8_t[Entry::kEvoSlotCount][Entry::kEvoSlotSize];

// A six-word enchant array as a block: taken only when it lies inside the frame, else zeros.
void ReadEnchantArray(cPacket& kPacket, EnchantArray& aWords)
{
    // sizeof sees the whole 12-byte array because aWords is a reference to an array, not a
    // pointer. With 11 bytes left nothing is read, and the zeros come from the caller's own
    // initialiser.
    if (kPacket.GetReadRemaining() >= static_cast<int>(sizeof(EnchantArray)))
        kPacket.PopBlock(aWords, static_cast<int>(sizeof(EnchantArray)));
}

void WriteEnchantArray(ContentsStream& kStream, const EnchantArray& aWords)
{
    kStream.WriteFixedArray(kEnchantWords, aWords, sizeof(EnchantArray));
}

// The frame holds level, size, level, size, but the stream gets both sizes first and then both
// levels. A consumer has to read in the stream's order.
void ReadSizeTrade(cPacket& kPacket, ContentsStream& kStream)
{
    uint8_t nFirstLevel = 0;
    uint16_t nFirstSize = 0;
    uint8_t nSecondLevel = 0;
    uint16_t nSecondSize = 0;
    kPacket.pop(nFirstLevel);
    kPacket.pop(nFirstSize);
    kPacket.pop(nSecondLevel);
    kPacket.pop(nSecondSize);
    kStream.WriteShort(nFirstSize);
    kStream.WriteShort(nSecondSize);
    kStream.WriteByte(nFirstLevel);
    kStream.WriteByte(nSecondLevel);
}

void ReadEnchantTrade(cPacket& kPacket, ContentsStream& kStream)
{
    // Each side is a level word and two 12-byte arrays, 26 bytes, so two sides take 52 bytes of
    // the frame.
    for (int nSide = 0; nSide < 2; ++nSide) {
        uint16_t nLevel = 0;
        EnchantArray aFirst = {};
        EnchantArray aSecond = {};
        kPacket.pop(nLevel);
        ReadEnchantArray(kPacket, aFirst);
        ReadEnchantArray(kPacket, aSecond);
        kStream.WriteShort(nLevel);
        WriteEnchantArray(kStream, aFirst);
        WriteEnchantArray(kStream, aSecond);
    }
}

void ReadEvolutionTrade(cPacket& kPacket, ContentsStream& kStream)
{
    for (int nSide = 0; nSide < 2; ++nSide) {
        uint8_t nCount = 0;
        EvoSlots aSlots = {};
        kPacket.pop(nCount);
        // The stream gets the count this call returns, not the count popped from the frame. The
        // slot array follows at its full fixed size whatever the count is, so the stream's layout
        // does not vary.
        const uint8_t nKept = cCliGame::ReadEvoSlotsFromOne(kPacket, nCount, aSlots);
        kStream.WriteByte(nKept);
        kStream.WriteFixedArray(Entry::kEvoSlotCount, aSlots, sizeof(EvoSlots));
    }
}

} // namespace

// The request puts the kind and the value before the two slots. The answer has a different order:
// kind, both slots, then the result.
void cCliGame::SendDataTrade_3242(uint32_t nKind, uint32_t nValue, uint8_t nFirstSlot, uint8_t nSecondSlot)
{
    m_Packet.Begin(protocol::TypeDataTrade);
    m_Packet.push(nKind);
    m_Packet.push(nValue);
    m_Packet.push(nFirstSlot);
    m_Packet.push(nSecondSlot);
    m_Packet.Finish();
    SendGuarded();
}

void cCliGame::RecvDataTrade_3242()
{
    cPacket& kPacket = *GetPacket();
    int32_t nKind = 0;
    uint8_t nFirstSlot = 0;
    uint8_t nSecondSlot = 0;
    int32_t nResult = 0;
    kPacket.pop(nKind);
    kPacket.pop(nFirstSlot);
    kPacket.pop(nSecondSlot);
    kPacket.pop(nResult);
    // The header is checked for a short frame before its result is trusted, so a frame cut off
    // inside the header fires no event.
    if (IsShortFrame(kPacket, "cCliGame::RecvDataTrade_3242") || nResult != kTradeDone)
        return;
    ContentsStream kStream;
    // Both slots lead the stream for every kind, and the kind's own data follows them.
    kStream.WriteByte(nFirstSlot);
    kStream.WriteByte(nSecondSlot);
    switch (nKind) {
    case TRADE_SIZE:
        ReadSizeTrade(kPacket, kStream);
        net::FireGameEvent(net::GE_DATA_TRADE_SIZE, &kStream);
        break;
    case TRADE_ENCHANT:
        ReadEnchantTrade(kPacket, kStream);
        net::FireGameEvent(net::GE_DATA_TRADE_ENCHANT, &kStream);
        break;
    case TRADE_EVOLUTION:
        ReadEvolutionTrade(kPacket, kStream);
        net::FireGameEvent(net::GE_DATA_TRADE_EVOLUTION, &kStream);
        break;
    // A kind outside 0 to 2 fires nothing, and the stream built so far is dropped.
    default:
        break;
    }
}
