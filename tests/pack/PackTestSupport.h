#pragma once
// Archive fixtures for the pack tests: pairs written by the archive writer, and hand-made index bytes
// for what the writer never produces (other record kinds, duplicate keys, damaged headers).

#include "pack/sHashRecord.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace packtest {

using FileList = std::vector<std::pair<std::string, std::string>>; // archive path, bytes

// Creates "<base>.hf"/"<base>.pf" (and their folder) with the files through cPackArchive; false on any
// failure.
bool WriteArchive(const std::string& baseName, const FileList& files);

// The records of an index file as they lie in it (after the 8-byte header); `count` gets the header's.
std::vector<sHashRecord> ReadIndex(const std::filesystem::path& path, uint32_t* pVersion = nullptr,
                                   uint32_t* pCount = nullptr);

// Index bytes: {version, count} then the records, then `tail` extra bytes.
std::string IndexBytes(uint32_t version, uint32_t count, const std::vector<sHashRecord>& records,
                       const std::string& tail = std::string());

sHashRecord Record(uint32_t kind, const char* path, uint64_t offset, uint32_t size);

} // namespace packtest
