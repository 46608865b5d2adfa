#pragma once
// A bounded cursor over the bytes of one table file (loose or out of the archive).
//
// Table files come from outside the program, so nothing read here is trusted: every read is checked
// against what remains, every count against the bytes its records need, every text length against its
// destination. The first failed read makes the reader fail for good (sticky), so a loader may read a whole
// record or section and test `Failed` once.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

class CsTableReader {
public:
    // The texts of table files are at most this many code units (bytes for narrow texts); the readers'
    // buffers hold that much plus a terminator.
    static constexpr int32_t kMaxTextLength = 2047;

    CsTableReader(const uint8_t* pData, size_t nSize);
    explicit CsTableReader(const std::vector<uint8_t>& kBytes);

    bool   Failed() const { return m_bFailed; }
    size_t Remaining() const { return m_bFailed ? 0 : m_nSize - m_nPos; }
    bool   AtEnd() const { return !m_bFailed && m_nPos == m_nSize; }
    size_t Position() const { return m_nPos; }

    // Copies the next `nSize` bytes; false (and failed from now on) when fewer remain.
    bool ReadBytes(void* pDest, size_t nSize);

    // One plain value or whole file record, copied byte for byte as stored.
    template <typename T> bool Read(T& kOut)
    {
        static_assert(std::is_trivially_copyable_v<T>, "table records are copied as raw bytes");
        return ReadBytes(&kOut, sizeof(T));
    }

    // A section's signed 32-bit record count. A count of 0 or less is an empty section (nOut = 0).
    // Fails when the count's records cannot all be there: nOut × nMinRecordBytes must not exceed what
    // remains (pass the smallest size one record can take in the file).
    bool ReadCount(int32_t& nOut, size_t nMinRecordBytes);

    // Marks the file as malformed (a loader's own check failed, e.g. an unknown type word).
    void Fail() { m_bFailed = true; }

private:
    const uint8_t* m_pData;
    size_t m_nSize;
    size_t m_nPos = 0;
    bool m_bFailed = false;
};

// A length-prefixed wide text: int32 count n, then n UTF-16 units without terminator. The text is kept up
// to its first zero unit. Fails when n is negative, above kMaxTextLength, or more than what remains.
bool ReadBinWideText(CsTableReader& kReader, std::wstring& kOut);

// The same for a narrow (code page 949) text: int32 byte count n, then n bytes.
bool ReadBinText(CsTableReader& kReader, std::string& kOut);
