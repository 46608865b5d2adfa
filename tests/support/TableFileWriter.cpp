/*
 * Builds table files in memory and puts sets of them on disk. The text writers prefix each text
 * with its length, and the set keeps path and content pairs in the order they were added. The same
 * set can go out as loose files or into an archive, and writing does not change it.
 */
#include "support/TableFileWriter.h"

#include "pack/cPackArchive.h"

#include <fstream>

namespace test {

TableFileWriter& TableFileWriter::WideText(std::wstring_view kText)
{
    // The prefix counts wchar_t units, not bytes: L"abc" writes 3, then six bytes of text on
    // Windows.
    m_bytes.I32(static_cast<int32_t>(kText.size()));
    m_bytes.Wide(kText);
    return *this;
}

TableFileWriter& TableFileWriter::Text(std::string_view kText)
{
    m_bytes.I32(static_cast<int32_t>(kText.size()));
    m_bytes.Bytes(kText);
    return *this;
}

TableFileSet& TableFileSet::Add(std::string kRelativePath, std::string kBytes)
{
    m_files.emplace_back(std::move(kRelativePath), std::move(kBytes));
    return *this;
}

// Appends without looking for paths already present, so a path added twice stays in the list
// twice.
TableFileSet& TableFileSet::Add(const TableFileSet& kOther)
{
    m_files.insert(m_files.end(), kOther.m_files.begin(), kOther.m_files.end());
    return *this;
}

void TableFileSet::WriteLoose(const std::filesystem::path& kRoot) const
{
    for (const auto& [kPath, kBytes] : m_files) {
        const std::filesystem::path kFull = kRoot / kPath;
        std::filesystem::create_directories(kFull.parent_path());
        std::ofstream out(kFull, std::ios::binary | std::ios::trunc);
        out.write(kBytes.data(), static_cast<std::streamsize>(kBytes.size()));
    }
}

bool TableFileSet::WriteArchive(const std::filesystem::path& kBaseName) const
{
    // The archive code writes the fixture archives, as the launcher writes the real ones.
    if (kBaseName.has_parent_path())
        std::filesystem::create_directories(kBaseName.parent_path());
    cPackArchive kArchive;
    if (!kArchive.Create(kBaseName.string().c_str()))
        return false;
    kArchive.ReserveRecords(static_cast<uint32_t>(m_files.size()));
    // The first file that cannot be added ends the write before SaveIndex is reached.
    for (const auto& [kPath, kBytes] : m_files)
        if (!kArchive.AddFileData(kPath.c_str(), kBytes.data(), static_cast<uint32_t>(kBytes.size())))
            return false;
    return kArchive.SaveIndex();
}

} // namespace test
