/*
 * Walks a cursor through the bytes of one table file and hands out raw values, record counts and
 * length-prefixed texts. Every read ends in ReadBytes, which alone moves the position. Counts and
 * text lengths are tested against the remaining bytes before anything is sized by them. The reader
 * keeps a pointer into the caller's buffer, so that buffer must outlive it.
 */
#include "client/table/CsTableReader.h"

#include <algorithm>

CsTableReader::CsTableReader(const uint8_t* pData, size_t nSize)
    : m_pData(pData), m_nSize(pData ? nSize : 0)
{
}

CsTableReader::CsTableReader(const std::vector<uint8_t>& kBytes)
    : CsTableReader(kBytes.data(), kBytes.size())
{
}

bool CsTableReader::ReadBytes(void* pDest, size_t nSize)
{
    // The position never passes the size, so this subtraction cannot wrap, while adding nSize to
    // the position could. With 2 bytes left, a read of 4 copies nothing.
    if (m_bFailed || nSize > m_nSize - m_nPos) {
        m_bFailed = true;
        return false;
    }
    if (nSize != 0)
        std::memcpy(pDest, m_pData + m_nPos, nSize);
    m_nPos += nSize;
    return true;
}

bool CsTableReader::ReadCount(int32_t& nOut, size_t nMinRecordBytes)
{
    nOut = 0;
    int32_t nCount = 0;
    if (!Read(nCount))
        return false;
    if (nCount <= 0)
        return true;
    // Divide rather than multiply: no overflow for any count on a 32-bit build.
    if (nMinRecordBytes != 0 && static_cast<size_t>(nCount) > Remaining() / nMinRecordBytes) {
        // With 100 bytes left and 48-byte records, 100 / 48 is 2, so a count of 3 ends here.
        Fail();
        return false;
    }
    nOut = nCount;
    return true;
}

namespace {

// Reads the length word of a text and checks it against the text buffer and the file.
bool ReadTextLength(CsTableReader& kReader, size_t nUnitBytes, int32_t& nLength)
{
    if (!kReader.Read(nLength))
        return false;
    if (nLength < 0 || nLength > CsTableReader::kMaxTextLength ||
        static_cast<size_t>(nLength) * nUnitBytes > kReader.Remaining()) {
        kReader.Fail();
        return false;
    }
    return true;
}

} // namespace

bool ReadBinWideText(CsTableReader& kReader, std::wstring& kOut)
{
    static_assert(sizeof(wchar_t) == sizeof(uint16_t), "wide texts are UTF-16 on this platform");
    kOut.clear();
    int32_t nLength = 0;
    if (!ReadTextLength(kReader, sizeof(wchar_t), nLength))
        return false;
    std::wstring kText(static_cast<size_t>(nLength), L'\0');
    kReader.ReadBytes(kText.data(), kText.size() * sizeof(wchar_t)); // fits: checked above
    // Without a zero unit find gives npos, and min then keeps the whole text.
    kText.resize(std::min(kText.find(L'\0'), kText.size()));
    kOut = std::move(kText);
    return true;
}

bool ReadBinText(CsTableReader& kReader, std::string& kOut)
{
    kOut.clear();
    int32_t nLength = 0;
    if (!ReadTextLength(kReader, 1, nLength))
        return false;
    std::string kText(static_cast<size_t>(nLength), '\0');
    kReader.ReadBytes(kText.data(), kText.size()); // fits: checked above
    kText.resize(std::min(kText.find('\0'), kText.size()));
    kOut = std::move(kText);
    return true;
}
