#pragma once
// The FTP client's texts are wide, its wire bytes narrow: each byte is one UTF-16 unit, and each unit
// goes out as its low byte. Callers with narrow texts widen them the same way, so bytes pass unchanged.

#include <cstddef>
#include <cstdint>
#include <string>

namespace nsFTP {

std::wstring WidenBytes(const char* pBytes, size_t uSize);
std::wstring WidenBytes(const std::string& strBytes);
std::string NarrowLowBytes(const std::wstring& strText);

// The port of a 227 reply "... (h1,h2,h3,h4,p1,p2)"; 0 when it names none.
uint16_t PassivePort(const std::wstring& strReply);

} // namespace nsFTP
