// The shared reading steps of the game handlers.
#include "client/network/FrameReads.h"

#include "client/network/port/IGameWorld.h"

#include "net/NetLog.h"

namespace net {

IGameCharacter* FindObject(uint16_t nUID)
{
    // Id 0 returns null here without a search of the game world.
    return nUID != 0 ? GetGameWorld().FindObjectByUID16(nUID) : nullptr;
}

bool CountFits(const cPacket& kPacket, uint32_t nCount, int nEntrySize, const char* szFunction)
{
    // Both factors are widened to 64 bits before multiplying: in 32 bits, 0x40000000 entries of 4
    // bytes would wrap to 0 and pass. An exact fit passes.
    if (static_cast<uint64_t>(nCount) * static_cast<uint64_t>(nEntrySize) <=
        static_cast<uint64_t>(kPacket.GetReadRemaining()))
        return true;
    NET_LOG_ERROR(szFunction, "count %u past the frame (type %d, %d bytes)", nCount,
                  static_cast<int>(kPacket.GetType()), static_cast<int>(kPacket.GetLength()));
    return false;
}

} // namespace net
