#pragma once
// The texts of the tutorial model's notifications (a guide picture's path, a window or control name): a
// 4-byte byte count, then the bytes, without terminator.

#include <string>

class ContentsStream;

namespace TraceText {

void Write(ContentsStream& kStream, const std::string& strText);
// The next text; false (strOut unchanged) when fewer bytes remain than the count says. The read position
// then stays after whatever could be read of the count.
bool Read(ContentsStream& kStream, std::string& strOut);

} // namespace TraceText
