#pragma once
// The resource check's hash list: lines "name:DIGEST" separated by CR LF (the name a path inside the base
// archive, the digest 64 upper-case hexadecimal characters), downloaded as a zlib or gzip stream.

#include <cstddef>
#include <map>
#include <string>

// The largest list the check inflates.
constexpr size_t kMaxHashListSize = 1000000000;

// At least 3 bytes starting 0x78 then 0x01, 0x5E, 0x9C or 0xDA (zlib), or 0x1F 0x8B (gzip).
bool IsCompressedHashList(const std::string& strData);
// Inflates a zlib or gzip stream (header detected). The output buffer starts at twice the input's size
// and grows by that much until the stream ends. False when the stream is broken or cut short, when the
// output or a growth step would pass kMaxHashListSize, or when the memory cannot be had.
bool InflateHashList(const std::string& strCompressed, std::string& strOut);
// Adds each line's name and digest (split at its last ':') until the first line without ':'; a name met
// again keeps its first digest.
void ParseHashList(const std::string& strText, std::map<std::string, std::string>& kOut);
