#pragma once
// The reader handle behind the ZipReader API (only the ZipReader sources see it).

#include "launcher/ZipReader.h"

#include <minizip/unzip.h>

#include <string>
#include <vector>

struct sZIP_READER {
    static constexpr uint32_t kReaderKind = 0x5A524452;  // tells a reader handle from any other kind

    uint32_t m_dwKind = kReaderKind;
    unzFile m_hZip = nullptr;
    int m_nEntryCount = 0;
    int m_nCurrentEntry = 0;     // minizip's current entry (opening leaves it on the first)
    std::wstring m_strFolder;    // extraction folder, ends with a separator
    int m_nCachedIndex = -1;     // entry described in m_CachedItem, -1 for none
    sZIP_ITEM m_CachedItem;
    bool m_bCachedEncrypted = false;
    uint16_t m_wCachedMethod = 0;
    std::vector<char> m_CopyBuffer;  // 16 KB, allocated on the first extraction
};

// Moves to entry `index` and describes it from its central record and local header; the name is
// cleaned but not judged. The description is cached in the reader, with the entry's encryption flag
// and compression method, which extraction checks.
uint32_t ZipDescribeEntry(sZIP_READER& reader, int index, sZIP_ITEM& item);
