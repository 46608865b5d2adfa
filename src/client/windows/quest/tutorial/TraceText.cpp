/*
 * Serializes tutorial texts and pointer targets to a ContentsStream and back; fields carry no
 * tags, so WriteTarget and ReadTarget have to keep the same field order.
 */
#include "client/windows/quest/tutorial/TraceText.h"

#include "client/shell/event/ContentsStream.h"
#include "client/windows/quest/tutorial/sTraceData.h"

#include <cstdint>

namespace TraceText {

void Write(ContentsStream& kStream, const std::string& strText)
{
    kStream.WriteFixedArray(static_cast<uint32_t>(strText.size()), strText.data(), strText.size());
}

bool Read(ContentsStream& kStream, std::string& strOut)
{
    // Remains negative if ReadInt stores nothing, so a missing count is refused below.
    int32_t nCount = -1;
    kStream.ReadInt(nCount);
    if (nCount < 0)
        return false;
    const size_t nAt = kStream.GetReadPos();
    const size_t nEnd = kStream.GetWritePos();
    // The first test keeps the unsigned subtraction from wrapping. With nAt 4, nEnd 10 and a count
    // of 7, only 6 bytes remain and the read fails.
    if (nAt > nEnd || nEnd - nAt < static_cast<size_t>(nCount))
        return false;
    strOut.assign(reinterpret_cast<const char*>(kStream.GetData()) + nAt, static_cast<size_t>(nCount));
    // The bytes were copied straight from the buffer, so the position is moved past them by hand.
    kStream.SetReadPos(nAt + static_cast<size_t>(nCount));
    return true;
}

void WriteTarget(ContentsStream& kStream, const sTraceData& kData)
{
    Write(kStream, kData.strWindowName);
    kStream.WriteInt(kData.nTargetKind);
    Write(kStream, kData.strControlName);
    kStream.WriteInt(kData.nTargetValue);
    kStream.WriteInt(kData.nTargetValueSub);
}

void ReadTarget(ContentsStream& kStream, sTraceData& kData)
{
    Read(kStream, kData.strWindowName);
    kStream.ReadInt(kData.nTargetKind);
    Read(kStream, kData.strControlName);
    kStream.ReadInt(kData.nTargetValue);
    kStream.ReadInt(kData.nTargetValueSub);
}

} // namespace TraceText
