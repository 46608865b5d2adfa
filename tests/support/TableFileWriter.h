#pragma once
// Writes game data table files for tests: a table file section by section, and a set of table files laid
// out loose under a folder (load mode FT_FILE) or packed into a resource archive (FT_FILEPACK).
//
//     test::TableFileWriter file;
//     file.Count(2).Record(first).Record(second);      // a plain section
//     file.WideText(L"text");                           // int32 length + UTF-16 units
//     test::TableFileSet files;
//     files.Add("Data\\Bin\\Korea_Tr\\UIText.bin", file.Str());
//     files.WriteLoose(dir);                            // dir\Data\Bin\Korea_Tr\UIText.bin
//     files.WriteArchive(dir / "Data\\Pack02");        // Pack02.hf + Pack02.pf

#include "support/ByteWriter.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace test {

class TableFileWriter {
public:
    // A section's record count (signed 32-bit).
    TableFileWriter& Count(int32_t n) { m_bytes.I32(n); return *this; }
    // One file record, byte for byte.
    template <typename T> TableFileWriter& Record(const T& kRecord)
    {
        static_assert(std::is_trivially_copyable_v<T>, "file records are raw bytes");
        m_bytes.Bytes(&kRecord, sizeof kRecord);
        return *this;
    }
    // A plain section: the count, then the records.
    template <typename T> TableFileWriter& PlainSection(const std::vector<T>& kRecords)
    {
        Count(static_cast<int32_t>(kRecords.size()));
        for (const T& kRecord : kRecords)
            Record(kRecord);
        return *this;
    }
    // A length-prefixed wide text: int32 count of UTF-16 units, then the units (no terminator).
    TableFileWriter& WideText(std::wstring_view kText);
    // A length-prefixed narrow text: int32 byte count, then the bytes.
    TableFileWriter& Text(std::string_view kText);

    TableFileWriter& I32(int32_t v) { m_bytes.I32(v); return *this; }
    TableFileWriter& U32(uint32_t v) { m_bytes.U32(v); return *this; }
    TableFileWriter& U64(uint64_t v) { m_bytes.U64(v); return *this; }
    TableFileWriter& U16(uint16_t v) { m_bytes.U16(v); return *this; }
    TableFileWriter& U8(uint8_t v) { m_bytes.U8(v); return *this; }
    // Raw access, for malformed files.
    ByteWriter& Bytes() { return m_bytes; }

    size_t Size() const { return m_bytes.Size(); }
    std::string Str() const { return m_bytes.Str(); }

private:
    ByteWriter m_bytes;
};

// Files by relative path ("Data\\Bin\\English\\UIText.bin"), as the program asks for them.
class TableFileSet {
public:
    TableFileSet& Add(std::string kRelativePath, std::string kBytes);
    // Adds every file of another set.
    TableFileSet& Add(const TableFileSet& kOther);

    // Writes every file below `root`.
    void WriteLoose(const std::filesystem::path& kRoot) const;
    // Writes an archive pair holding every file: "<base>.hf" (index) and "<base>.pf" (data).
    bool WriteArchive(const std::filesystem::path& kBaseName) const;
    // Every file as added: relative path and bytes.
    const std::vector<std::pair<std::string, std::string>>& Files() const { return m_files; }

private:
    std::vector<std::pair<std::string, std::string>> m_files;
};

} // namespace test
