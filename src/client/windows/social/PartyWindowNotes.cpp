/*
 * Reads one value at a time from a stream, falling back to a default.
 */
#include "client/windows/social/PartyWindowNotes.h"

#include "client/shell/event/ContentsStream.h"

namespace party_windows {

int32_t ReadByte(ContentsStream& kStream, int32_t nDefault)
{
    const size_t nPos = kStream.GetReadPos();
    // Both limits are tested because the byte is taken straight from the buffer.
    if (nPos >= kStream.GetWritePos() || nPos >= kStream.GetSize())
        return nDefault;
    const int32_t nByte = kStream.GetData()[nPos];
    kStream.SetReadPos(nPos + 1);
    return nByte;
}

int32_t ReadInt(ContentsStream& kStream, int32_t nDefault)
{
    // Preset, so the default remains if ReadInt writes nothing.
    int32_t nValue = nDefault;
    kStream.ReadInt(nValue);
    return nValue;
}

} // namespace party_windows
