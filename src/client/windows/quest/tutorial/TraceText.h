#pragma once
// The texts of the tutorial model's notifications (a guide picture's path, a window or control name): a
// 4-byte byte count, then the bytes, without terminator; and the pointer's target (notification 1) made
// of them: window name, target kind, control name, target value, target value sub.

#include <string>

class ContentsStream;
struct sTraceData;

namespace TraceText {

void Write(ContentsStream& kStream, const std::string& strText);
// The next text; false (strOut unchanged) when fewer bytes remain than the count says. The read position
// then stays after whatever could be read of the count.
bool Read(ContentsStream& kStream, std::string& strOut);

// The pointer's target of a record, and back into a record (the fields a short stream lacks stay).
void WriteTarget(ContentsStream& kStream, const sTraceData& kData);
void ReadTarget(ContentsStream& kStream, sTraceData& kData);

} // namespace TraceText
