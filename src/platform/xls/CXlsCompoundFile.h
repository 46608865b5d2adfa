#pragma once
// The streams of a compound file (the container of an .xls workbook): a small file system of sectors,
// with a sector allocation table, a short-stream table for streams below the cutoff and a directory.
//
// The whole file is given as bytes; every offset, sector number and chain in it is checked, so a damaged
// or cut file fails instead of reading outside it or looping.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CXlsCompoundFile {
public:
    // The eight bytes every compound file starts with.
    static constexpr unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

    // Reads the header, the allocation tables and the directory; false for anything malformed.
    bool Open(std::string kBytes);

    // The stream of that name (compared without regard to ASCII case) anywhere in the directory; false
    // when there is none or its chain is broken.
    bool ReadStream(std::wstring_view kName, std::string& kOut) const;

private:
    struct Entry {
        std::wstring kName;
        uint8_t nType = 0;  // 1 storage, 2 stream, 5 root
        uint32_t nStart = 0;
        uint64_t nSize = 0;
    };

    const char* Sector(uint32_t nSector) const;
    bool ReadChain(uint32_t nStart, uint64_t nSize, std::string& kOut) const;
    bool ReadShortChain(uint32_t nStart, uint64_t nSize, std::string& kOut) const;

    std::string m_kBytes;
    uint32_t m_nSectorSize = 512;
    uint32_t m_nShortSectorSize = 64;
    uint32_t m_nCutoff = 4096;
    std::vector<uint32_t> m_kFat;
    std::vector<uint32_t> m_kShortFat;
    std::string m_kShortStream;
    std::vector<Entry> m_kEntries;
};
