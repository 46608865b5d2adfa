/*
 * Makes archive pairs and raw index bytes for the pack tests, and turns an index file back into
 * records. WriteArchive goes through cPackArchive, so its pairs have the writer's own layout,
 * while IndexBytes stores whatever it is given without checking that the count matches the
 * records. ReadIndex relies on the field order that IndexBytes writes.
 */
#include "PackTestSupport.h"

#include "pack/PackPathHash.h"
#include "pack/cPackArchive.h"
#include "support/ByteWriter.h"
#include "support/TempDir.h"

#include <cstring>

namespace packtest {

bool WriteArchive(const std::string& baseName, const FileList& files)
{
    const std::filesystem::path folder = std::filesystem::path(baseName).parent_path();
    // A bare name such as "Pack01" has an empty parent path, so there is no folder to make.
    if (!folder.empty())
        std::filesystem::create_directories(folder);
    cPackArchive archive;
    if (!archive.Create(baseName.c_str()))
        return false;
    for (const auto& file : files) {
        if (!archive.AddFileData(file.first.c_str(), file.second.data(), static_cast<uint32_t>(file.second.size())))
            return false;
    }
    return archive.SaveIndex();
}

std::vector<sHashRecord> ReadIndex(const std::filesystem::path& path, uint32_t* pVersion, uint32_t* pCount)
{
    const std::string bytes = test::ReadFileBytes(path);
    std::vector<sHashRecord> records;
    // A file shorter than the header gives no records and leaves both outputs untouched.
    if (bytes.size() < kPackHeaderSize)
        return records;
    uint32_t header[2];
    std::memcpy(header, bytes.data(), sizeof header);
    if (pVersion)
        *pVersion = header[0];
    if (pCount)
        *pCount = header[1];
    // The number of records comes from the file size, not from the header's count, so a test can
    // compare the two. Division drops a partial record at the end.
    records.resize((bytes.size() - kPackHeaderSize) / sizeof(sHashRecord));
    std::memcpy(records.data(), bytes.data() + kPackHeaderSize, records.size() * sizeof(sHashRecord));
    return records;
}

std::string IndexBytes(uint32_t version, uint32_t count, const std::vector<sHashRecord>& records, const std::string& tail)
{
    test::ByteWriter writer;
    writer.U32(version).U32(count);
    for (const sHashRecord& record : records)
        writer.U32(record.kind).U32(record.size).U32(record.capacity).U32(record.key).U64(record.offset);
    writer.Bytes(tail);
    return writer.Str();
}

sHashRecord Record(uint32_t kind, const char* path, uint64_t offset, uint32_t size)
{
    // Capacity equals size, so the record has no spare room.
    return sHashRecord{kind, size, size, PackPathHash(path), offset};
}

} // namespace packtest
