#pragma once
// Extracts an archive into its own folder: what the patch worker and the self-update step use.

#include <string>

struct sZIP_READER;

class CZipExtractor {
public:
    CZipExtractor() = default;
    ~CZipExtractor();  // closes an archive left open
    CZipExtractor(const CZipExtractor&) = delete;
    CZipExtractor& operator=(const CZipExtractor&) = delete;

    // Opens the archive at `path` (made a full path of at most 260 characters) with its own folder as
    // the extraction folder. The handle stays owned by the extractor; null on failure.
    sZIP_READER* Open(const wchar_t* path);
    void Close();

    // Extracts every entry under its own name into the archive's folder. False when the archive
    // cannot be opened or when any entry fails (the extraction stops at the first failed entry).
    bool ExtractAll(const wchar_t* path);

    sZIP_READER* GetReader() const { return m_pReader; }
    const std::wstring& GetFolder() const { return m_strFolder; }

private:
    sZIP_READER* m_pReader = nullptr;
    std::wstring m_strFolder;  // drive and directory of the archive, with the trailing separator
};
