/*
 * Opens a compound file held in memory and copies named streams out of it. Open checks the header,
 * collects the numbers of the sectors that hold the allocation table, loads that table into
 * m_kFat, and follows its chains to read the directory and the short streams. ReadStream then
 * looks a name up in the directory and follows m_kFat or m_kShortFat, depending on the stream's
 * size. The order inside Open matters: no chain can be followed before m_kFat is filled.
 */
#include "platform/xls/CXlsCompoundFile.h"

#include <cstring>

namespace {

constexpr uint32_t kMaxRegularSector = 0xFFFFFFFA;
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr size_t kHeaderSize = 512;
constexpr size_t kEntrySize = 128;
constexpr size_t kHeaderDifatEntries = 109;

// Reads little-endian whatever the machine; the caller makes sure the two bytes exist. The casts
// through uint8_t matter where char is signed: without them a byte such as 0xFE would widen to a
// negative number and set the upper bits.
uint16_t U16(const char* p)
{
    return static_cast<uint16_t>(static_cast<uint8_t>(p[0]) | static_cast<uint8_t>(p[1]) << 8);
}

uint32_t U32(const char* p)
{
    return static_cast<uint32_t>(U16(p)) | static_cast<uint32_t>(U16(p + 2)) << 16;
}

wchar_t FoldAscii(wchar_t c)
{
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

} // namespace

// Gives a pointer into m_kBytes, or null unless the whole sector lies inside the file. The header
// takes the place of one sector, hence the + 1: with 512-byte sectors, sector 3 starts at 2048.
// The pointer holds only while m_kBytes is unchanged.
const char* CXlsCompoundFile::Sector(uint32_t nSector) const
{
    if (nSector > kMaxRegularSector)
        return nullptr;
    // In 32 bits, sector 0x7FFFFF of 512 bytes would wrap to offset 0 and pass the check below.
    const uint64_t nOffset = (static_cast<uint64_t>(nSector) + 1) * m_nSectorSize;
    if (nOffset + m_nSectorSize > m_kBytes.size())
        return nullptr;
    return m_kBytes.data() + nOffset;
}

// Copies exactly nSize bytes; the last sector is cut to what is left, so 1000 bytes come as 512 +
// 488. A chain that ends too early fails, because the end mark is no sector number. With nSize 0
// it succeeds without looking at nStart.
bool CXlsCompoundFile::ReadChain(uint32_t nStart, uint64_t nSize, std::string& kOut) const
{
    kOut.clear();
    // A chain visits each sector once at most: more steps than the table has entries is a loop.
    size_t nSteps = 0;
    for (uint32_t n = nStart; kOut.size() < nSize; ++nSteps) {
        const char* p = Sector(n);
        if (p == nullptr || n >= m_kFat.size() || nSteps > m_kFat.size())
            return false;
        const uint64_t nLeft = nSize - kOut.size();
        kOut.append(p, static_cast<size_t>(nLeft < m_nSectorSize ? nLeft : m_nSectorSize));
        n = m_kFat[n];
    }
    return true;
}

// The same walk inside m_kShortStream, which has no header in front: with 64-byte short sectors,
// number 3 starts at 192.
bool CXlsCompoundFile::ReadShortChain(uint32_t nStart, uint64_t nSize, std::string& kOut) const
{
    kOut.clear();
    size_t nSteps = 0;
    for (uint32_t n = nStart; kOut.size() < nSize; ++nSteps) {
        const uint64_t nOffset = static_cast<uint64_t>(n) * m_nShortSectorSize;
        if (n >= m_kShortFat.size() || nSteps > m_kShortFat.size() ||
            nOffset + m_nShortSectorSize > m_kShortStream.size())
            return false;
        const uint64_t nLeft = nSize - kOut.size();
        kOut.append(m_kShortStream.data() + nOffset,
                    static_cast<size_t>(nLeft < m_nShortSectorSize ? nLeft : m_nShortSectorSize));
        n = m_kShortFat[n];
    }
    return true;
}

bool CXlsCompoundFile::Open(std::string kBytes)
{
    m_kBytes = std::move(kBytes);
    m_kFat.clear();
    m_kShortFat.clear();
    m_kShortStream.clear();
    m_kEntries.clear();
    if (m_kBytes.size() < kHeaderSize || std::memcmp(m_kBytes.data(), kSignature, sizeof kSignature) != 0)
        return false;
    const char* h = m_kBytes.data();
    const uint16_t nMajor = U16(h + 26);
    const uint16_t nSectorShift = U16(h + 30);
    const uint16_t nShortShift = U16(h + 32);
    if (U16(h + 28) != 0xFFFE || !((nMajor == 3 && nSectorShift == 9) || (nMajor == 4 && nSectorShift == 12)) ||
        nShortShift != 6)
        return false;
    m_nSectorSize = 1u << nSectorShift;
    m_nShortSectorSize = 1u << nShortShift;
    m_nCutoff = U32(h + 56);
    const uint32_t nFatSectors = U32(h + 44);
    const uint32_t nFirstDirectory = U32(h + 48);
    const uint32_t nFirstShortFat = U32(h + 60);
    const uint32_t nShortFatSectors = U32(h + 64);
    uint32_t nDifat = U32(h + 68);
    const uint32_t nDifatSectors = U32(h + 72);

    // The sectors of the allocation table: 109 in the header, the rest in a chain of DIFAT sectors.
    const uint64_t nSectorsInFile = m_kBytes.size() / m_nSectorSize;
    // Bounds both counts by the file's size before anything is collected by them.
    if (nFatSectors > nSectorsInFile || nDifatSectors > nSectorsInFile)
        return false;
    std::vector<uint32_t> kFatSectors;
    for (size_t i = 0; i < kHeaderDifatEntries && kFatSectors.size() < nFatSectors; ++i)
        kFatSectors.push_back(U32(h + 76 + 4 * i));
    const uint32_t nPerSector = m_nSectorSize / 4;
    for (uint32_t k = 0; k < nDifatSectors && kFatSectors.size() < nFatSectors; ++k) {
        const char* p = Sector(nDifat);
        if (p == nullptr)
            return false;
        for (uint32_t i = 0; i + 1 < nPerSector && kFatSectors.size() < nFatSectors; ++i)
            kFatSectors.push_back(U32(p + 4 * i));
        // The last number in a DIFAT sector links to the next one, so a 512-byte sector lists 127
        // table sectors, not 128.
        nDifat = U32(p + 4 * (nPerSector - 1));
    }
    if (kFatSectors.size() != nFatSectors)
        return false;
    for (const uint32_t nSector : kFatSectors) {
        const char* p = Sector(nSector);
        if (p == nullptr)
            return false;
        for (uint32_t i = 0; i < nPerSector; ++i)
            m_kFat.push_back(U32(p + 4 * i));
    }

    // The directory: a chain of 128-byte entries; the first is the root, whose stream holds the short
    // streams.
    std::string kDirectory;
    size_t nSteps = 0;
    // The directory's length is not known beforehand, so this walk runs to the end mark. The
    // checks in the body come before the loop step reads m_kFat[n].
    for (uint32_t n = nFirstDirectory; n != kEndOfChain; n = m_kFat[n]) {
        const char* p = Sector(n);
        if (p == nullptr || n >= m_kFat.size() || ++nSteps > m_kFat.size())
            return false;
        kDirectory.append(p, m_nSectorSize);
    }
    for (size_t nOffset = 0; nOffset + kEntrySize <= kDirectory.size(); nOffset += kEntrySize) {
        const char* e = kDirectory.data() + nOffset;
        Entry kEntry;
        kEntry.nType = static_cast<uint8_t>(e[66]);
        const uint16_t nNameBytes = U16(e + 64);
        // The byte count includes the closing zero, which is left out: "Workbook" has 18 bytes and
        // gives 8 characters. The limit of 62 keeps the loop inside the name field.
        for (uint16_t i = 0; i + 2 < nNameBytes && i < 62; i += 2)
            kEntry.kName.push_back(static_cast<wchar_t>(U16(e + i)));
        kEntry.nStart = U32(e + 116);
        kEntry.nSize = U32(e + 120);
        // Only version 4 uses the upper half of the size; for version 3 it is ignored.
        if (nMajor == 4)
            kEntry.nSize |= static_cast<uint64_t>(U32(e + 124)) << 32;
        m_kEntries.push_back(kEntry);
    }
    if (m_kEntries.empty() || m_kEntries[0].nType != 5)
        return false;

    // The short streams and their table.
    if (nShortFatSectors > 0) {
        std::string kShortFat;
        if (!ReadChain(nFirstShortFat, static_cast<uint64_t>(nShortFatSectors) * m_nSectorSize, kShortFat))
            return false;
        for (size_t i = 0; i + 4 <= kShortFat.size(); i += 4)
            m_kShortFat.push_back(U32(kShortFat.data() + i));
        // The root's stream is read through the regular table whatever its size, since
        // ReadShortChain itself reads from it.
        if (!ReadChain(m_kEntries[0].nStart, m_kEntries[0].nSize, m_kShortStream))
            return false;
    }
    return true;
}

bool CXlsCompoundFile::ReadStream(std::wstring_view kName, std::string& kOut) const
{
    kOut.clear();
    for (const Entry& kEntry : m_kEntries) {
        if (kEntry.nType != 2 || kEntry.kName.size() != kName.size())
            continue;
        bool bSame = true;
        for (size_t i = 0; i < kName.size() && bSame; ++i)
            bSame = FoldAscii(kEntry.kName[i]) == FoldAscii(kName[i]);
        if (!bSame)
            continue;
        if (kEntry.nSize > m_kBytes.size())
            return false;  // no stream is longer than its file
        // With a cutoff of 4096, a stream of 4095 bytes is short and one of 4096 is regular.
        return kEntry.nSize < m_nCutoff ? ReadShortChain(kEntry.nStart, kEntry.nSize, kOut)
                                        : ReadChain(kEntry.nStart, kEntry.nSize, kOut);
    }
    return false;
}
