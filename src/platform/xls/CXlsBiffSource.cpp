#include "platform/xls/CXlsBiffSource.h"

#include "platform/xls/CXlsCompoundFile.h"
#include "platform/xls/CXlsSheet.h"
#include "platform/xls/XlsDate.h"
#include "platform/xls/XlsNumberFormat.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string_view>

namespace {

// No workbook this program reads comes near this; a larger file is refused, not read into memory.
constexpr std::streamoff kMaxFileSize = 256 * 1024 * 1024;

enum eRECORD : uint16_t {
    FORMULA = 0x0006,
    EOF_ = 0x000A,
    FILEPASS = 0x002F,
    DATEMODE = 0x0022,
    CONTINUE = 0x003C,
    BOUNDSHEET = 0x0085,
    MULRK = 0x00BD,
    RSTRING = 0x00D6,
    XF = 0x00E0,
    SST = 0x00FC,
    LABELSST = 0x00FD,
    NUMBER = 0x0203,
    LABEL = 0x0204,
    BOOLERR = 0x0205,
    STRING = 0x0207,
    RK = 0x027E,
    FORMAT = 0x041E,
    BOF = 0x0809,
};

constexpr uint16_t kBiff8 = 0x0600;
constexpr uint16_t kGlobalsSubstream = 0x0005;
constexpr uint16_t kWorksheetSubstream = 0x0010;

// One record with the CONTINUE records after it: the parts a long record is cut into. A text that runs
// over a cut starts its rest with a fresh option byte (whether its characters are one byte or two).
class CRecord {
public:
    uint16_t nType = 0;

    void Reset(uint16_t nRecordType, std::string_view kData)
    {
        nType = nRecordType;
        m_kParts.assign(1, kData);
        m_nPart = 0;
        m_nOffset = 0;
    }
    void AddPart(std::string_view kData) { m_kParts.push_back(kData); }

    bool Bytes(void* pOut, size_t nCount)
    {
        auto* p = static_cast<char*>(pOut);
        while (nCount > 0) {
            if (!NextPartIfDone())
                return false;
            const size_t n = std::min(nCount, m_kParts[m_nPart].size() - m_nOffset);
            if (p != nullptr) {
                std::memcpy(p, m_kParts[m_nPart].data() + m_nOffset, n);
                p += n;
            }
            m_nOffset += n;
            nCount -= n;
        }
        return true;
    }
    bool Skip(size_t nCount) { return Bytes(nullptr, nCount); }
    bool U8(uint8_t& n) { return Bytes(&n, 1); }
    bool U16(uint16_t& n)
    {
        unsigned char b[2];
        if (!Bytes(b, 2))
            return false;
        n = static_cast<uint16_t>(b[0] | b[1] << 8);
        return true;
    }
    bool U32(uint32_t& n)
    {
        uint16_t nLow = 0, nHigh = 0;
        if (!U16(nLow) || !U16(nHigh))
            return false;
        n = nLow | static_cast<uint32_t>(nHigh) << 16;
        return true;
    }
    bool F64(double& d)
    {
        uint32_t nLow = 0, nHigh = 0;
        if (!U32(nLow) || !U32(nHigh))
            return false;
        const uint64_t nBits = nLow | static_cast<uint64_t>(nHigh) << 32;
        std::memcpy(&d, &nBits, sizeof d);
        return true;
    }

    // nCount characters, one byte (Latin-1) or two (UTF-16LE) each.
    bool Chars(size_t nCount, bool bWide, std::wstring& kOut)
    {
        kOut.clear();
        while (nCount > 0) {
            if (m_nOffset == m_kParts[m_nPart].size()) {
                uint8_t nOptions = 0;
                if (!NextPartIfDone() || !U8(nOptions))
                    return false;
                bWide = (nOptions & 1) != 0;
            }
            const size_t nUnit = bWide ? 2 : 1;
            const size_t n = std::min(nCount, (m_kParts[m_nPart].size() - m_nOffset) / nUnit);
            if (n == 0)
                return false;  // half a character before the cut
            const auto* p = reinterpret_cast<const unsigned char*>(m_kParts[m_nPart].data() + m_nOffset);
            for (size_t i = 0; i < n; ++i)
                kOut.push_back(static_cast<wchar_t>(bWide ? p[2 * i] | p[2 * i + 1] << 8 : p[i]));
            m_nOffset += n * nUnit;
            nCount -= n;
        }
        return true;
    }

    // A text with a 16-bit (or, short, 8-bit) count and an option byte.
    bool UnicodeString(std::wstring& kOut, bool bShort = false)
    {
        uint16_t nCount = 0;
        uint8_t nShortCount = 0, nOptions = 0;
        if (bShort ? !U8(nShortCount) : !U16(nCount))
            return false;
        if (bShort)
            nCount = nShortCount;
        return U8(nOptions) && Chars(nCount, (nOptions & 1) != 0, kOut);
    }

    // A shared-string item: count, options, then the run count and the phonetic block's size when the
    // options say so, the characters, and the runs and phonetic block, which are skipped.
    bool RichString(std::wstring& kOut)
    {
        uint16_t nCount = 0, nRuns = 0;
        uint8_t nOptions = 0;
        uint32_t nPhonetic = 0;
        if (!U16(nCount) || !U8(nOptions))
            return false;
        if ((nOptions & 0x08) != 0 && !U16(nRuns))
            return false;
        if ((nOptions & 0x04) != 0 && !U32(nPhonetic))
            return false;
        return Chars(nCount, (nOptions & 1) != 0, kOut) && Skip(4u * nRuns) && Skip(nPhonetic);
    }

private:
    bool NextPartIfDone()
    {
        while (m_nOffset == m_kParts[m_nPart].size()) {
            if (m_nPart + 1 >= m_kParts.size())
                return false;
            ++m_nPart;
            m_nOffset = 0;
        }
        return true;
    }

    std::vector<std::string_view> m_kParts;
    size_t m_nPart = 0;
    size_t m_nOffset = 0;
};

// Walks the records of the stream from an offset, joining each to its CONTINUE records.
class CRecordWalker {
public:
    CRecordWalker(const std::string& kStream, size_t nOffset) : m_kStream(kStream), m_nOffset(nOffset) {}

    // False at the end of the stream or at a record that runs past it.
    bool Next(CRecord& kRecord)
    {
        uint16_t nType = 0;
        std::string_view kData;
        if (!Header(m_nOffset, nType, kData))
            return false;
        kRecord.Reset(nType, kData);
        m_nOffset += 4 + kData.size();
        while (Header(m_nOffset, nType, kData) && nType == CONTINUE) {
            kRecord.AddPart(kData);
            m_nOffset += 4 + kData.size();
        }
        return true;
    }

private:
    bool Header(size_t nOffset, uint16_t& nType, std::string_view& kData) const
    {
        if (nOffset + 4 > m_kStream.size())
            return false;
        const auto* p = reinterpret_cast<const unsigned char*>(m_kStream.data() + nOffset);
        nType = static_cast<uint16_t>(p[0] | p[1] << 8);
        const size_t nLength = static_cast<size_t>(p[2] | p[3] << 8);
        if (nOffset + 4 + nLength > m_kStream.size())
            return false;
        kData = std::string_view(m_kStream.data() + nOffset + 4, nLength);
        return true;
    }

    const std::string& m_kStream;
    size_t m_nOffset;
};

// A packed number: the top 30 bits of a double or a signed integer, optionally hundredths.
double RkValue(uint32_t nRk)
{
    double dValue = 0.0;
    if ((nRk & 2) != 0) {
        dValue = static_cast<double>(static_cast<int32_t>(nRk) >> 2);
    } else {
        const uint64_t nBits = static_cast<uint64_t>(nRk & 0xFFFFFFFCu) << 32;
        std::memcpy(&dValue, &nBits, sizeof dValue);
    }
    return (nRk & 1) != 0 ? dValue / 100.0 : dValue;
}

bool ReadFile(const wchar_t* szPath, std::string& kOut)
{
    std::ifstream kFile(szPath, std::ios::binary | std::ios::ate);
    if (!kFile)
        return false;
    const std::streamoff nSize = kFile.tellg();
    if (nSize < 0 || nSize > kMaxFileSize)
        return false;
    kOut.resize(static_cast<size_t>(nSize));
    kFile.seekg(0);
    return static_cast<bool>(kFile.read(kOut.data(), nSize));
}

} // namespace

bool CXlsBiffSource::Open(const wchar_t* szPath)
{
    std::string kBytes;
    CXlsCompoundFile kFile;
    if (!ReadFile(szPath, kBytes) || !kFile.Open(std::move(kBytes)) || !kFile.ReadStream(L"Workbook", m_kStream))
        return false;
    return ReadGlobals();
}

bool CXlsBiffSource::ReadGlobals()
{
    CRecordWalker kWalker(m_kStream, 0);
    CRecord kRecord;
    uint16_t nVersion = 0, nKind = 0;
    if (!kWalker.Next(kRecord) || kRecord.nType != BOF || !kRecord.U16(nVersion) || !kRecord.U16(nKind) ||
        nVersion != kBiff8 || nKind != kGlobalsSubstream)
        return false;
    while (kWalker.Next(kRecord)) {
        switch (kRecord.nType) {
        case EOF_:
            return true;
        case FILEPASS:
            return false;
        case DATEMODE: {
            uint16_t n1904 = 0;
            m_b1904 = kRecord.U16(n1904) && n1904 == 1;
            break;
        }
        case BOUNDSHEET: {
            uint32_t nOffset = 0;
            uint8_t nState = 0, nSheetKind = 0;
            std::wstring kName;
            if (!kRecord.U32(nOffset) || !kRecord.U8(nState) || !kRecord.U8(nSheetKind) ||
                !kRecord.UnicodeString(kName, true))
                return false;
            m_kNames.push_back(kName);
            m_kSheetOffsets.push_back(nOffset);
            m_kIsWorksheet.push_back(nSheetKind == 0);
            break;
        }
        case SST: {
            uint32_t nTotal = 0, nUnique = 0;
            if (!kRecord.U32(nTotal) || !kRecord.U32(nUnique))
                return false;
            // The count comes from the file: the strings are read one by one, never reserved ahead.
            for (uint32_t i = 0; i < nUnique; ++i) {
                std::wstring kText;
                if (!kRecord.RichString(kText))
                    return false;
                m_kSharedStrings.push_back(std::move(kText));
            }
            break;
        }
        case FORMAT: {
            uint16_t nId = 0;
            std::wstring kCode;
            if (!kRecord.U16(nId) || !kRecord.UnicodeString(kCode))
                return false;
            // Format codes are ASCII where it matters (the date letters); others are left as they are.
            std::string kNarrow(kCode.size(), '?');
            for (size_t i = 0; i < kCode.size(); ++i)
                if (kCode[i] < 0x80)
                    kNarrow[i] = static_cast<char>(kCode[i]);
            m_kCustomFormats.emplace_back(nId, XlsDateKindOfFormatCode(kNarrow));
            break;
        }
        case XF: {
            uint16_t nFont = 0, nFormat = 0;
            if (!kRecord.U16(nFont) || !kRecord.U16(nFormat))
                return false;
            m_kCellFormats.push_back(nFormat);
            break;
        }
        default:
            break;
        }
    }
    return false;  // no end record: the stream is cut
}

CXlsCell::eDATE CXlsBiffSource::DateKindOfFormat(uint16_t nCellFormat) const
{
    if (nCellFormat >= m_kCellFormats.size())
        return CXlsCell::eDATE::None;
    const uint16_t nFormat = m_kCellFormats[nCellFormat];
    for (const auto& [nId, eKind] : m_kCustomFormats) {
        if (nId == nFormat)
            return eKind;
    }
    return XlsDateKindOfBuiltInFormat(nFormat);
}

bool CXlsBiffSource::ReadSheet(int nIndex, CXlsSheet& kSheet)
{
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_kNames.size())
        return false;
    const size_t i = static_cast<size_t>(nIndex);
    CRecordWalker kWalker(m_kStream, m_kSheetOffsets[i]);
    CRecord kRecord;
    uint16_t nVersion = 0, nKind = 0;
    if (!kWalker.Next(kRecord) || kRecord.nType != BOF || !kRecord.U16(nVersion) || !kRecord.U16(nKind) ||
        nVersion != kBiff8)
        return false;
    if (!m_kIsWorksheet[i] || nKind != kWorksheetSubstream)
        return true;  // a chart or macro sheet has no cells for us: it reads as an empty sheet

    auto number = [this, &kSheet](uint16_t nRow, uint16_t nColumn, uint16_t nFormat, double dValue) {
        const CXlsCell::eDATE eDate = DateKindOfFormat(nFormat);
        if (eDate != CXlsCell::eDATE::None && m_b1904)
            dValue += kXls1904Offset;
        kSheet.SetCell(nRow, nColumn, CXlsCell::MakeNumber(dValue, eDate));
    };
    // A formula whose result is a text gives it in the STRING record that follows.
    bool bPendingText = false;
    uint16_t nPendingRow = 0, nPendingColumn = 0;
    int nDepth = 0;  // an embedded chart brings its own BOF .. EOF
    while (kWalker.Next(kRecord)) {
        uint16_t nRow = 0, nColumn = 0, nFormat = 0;
        const bool bCell = kRecord.nType == LABELSST || kRecord.nType == LABEL || kRecord.nType == RSTRING ||
                           kRecord.nType == NUMBER || kRecord.nType == RK || kRecord.nType == BOOLERR ||
                           kRecord.nType == FORMULA;
        if (bCell && (!kRecord.U16(nRow) || !kRecord.U16(nColumn) || !kRecord.U16(nFormat)))
            return false;
        switch (kRecord.nType) {
        case BOF:
            ++nDepth;
            break;
        case EOF_:
            if (nDepth-- == 0)
                return true;
            break;
        case LABELSST: {
            uint32_t nString = 0;
            if (!kRecord.U32(nString))
                return false;
            kSheet.SetCell(nRow, nColumn, nString < m_kSharedStrings.size()
                                              ? CXlsCell::MakeText(m_kSharedStrings[nString])
                                              : CXlsCell::MakeError());
            break;
        }
        case LABEL:
        case RSTRING: {
            std::wstring kText;
            if (!kRecord.UnicodeString(kText))
                return false;
            kSheet.SetCell(nRow, nColumn, CXlsCell::MakeText(std::move(kText)));
            break;
        }
        case NUMBER: {
            double dValue = 0.0;
            if (!kRecord.F64(dValue))
                return false;
            number(nRow, nColumn, nFormat, dValue);
            break;
        }
        case RK: {
            uint32_t nRk = 0;
            if (!kRecord.U32(nRk))
                return false;
            number(nRow, nColumn, nFormat, RkValue(nRk));
            break;
        }
        case MULRK: {
            // row, first column, then (format, packed number) per column, then the last column.
            if (!kRecord.U16(nRow) || !kRecord.U16(nColumn))
                return false;
            uint16_t nRecordFormat = 0;
            uint32_t nRk = 0;
            // Each entry is six bytes; the last two bytes of the record are the last column.
            while (kRecord.U16(nRecordFormat) && kRecord.U32(nRk))
                number(nRow, nColumn++, nRecordFormat, RkValue(nRk));
            break;
        }
        case BOOLERR: {
            uint8_t nValue = 0, bError = 0;
            if (!kRecord.U8(nValue) || !kRecord.U8(bError))
                return false;
            kSheet.SetCell(nRow, nColumn, bError ? CXlsCell::MakeError() : CXlsCell::MakeBoolean(nValue != 0));
            break;
        }
        case FORMULA: {
            unsigned char szResult[8];
            if (!kRecord.Bytes(szResult, sizeof szResult))
                return false;
            if (szResult[6] != 0xFF || szResult[7] != 0xFF) {
                double dValue = 0.0;
                std::memcpy(&dValue, szResult, sizeof dValue);
                number(nRow, nColumn, nFormat, dValue);
            } else if (szResult[0] == 0) {
                bPendingText = true;
                nPendingRow = nRow;
                nPendingColumn = nColumn;
            } else if (szResult[0] == 1) {
                kSheet.SetCell(nRow, nColumn, CXlsCell::MakeBoolean(szResult[2] != 0));
            } else if (szResult[0] == 2) {
                kSheet.SetCell(nRow, nColumn, CXlsCell::MakeError());
            }
            break;  // 3: an empty text, an empty cell
        }
        case STRING: {
            std::wstring kText;
            if (!kRecord.UnicodeString(kText))
                return false;
            if (bPendingText)
                kSheet.SetCell(nPendingRow, nPendingColumn, CXlsCell::MakeText(std::move(kText)));
            bPendingText = false;
            break;
        }
        default:
            break;
        }
    }
    return false;  // no end record: the stream is cut
}
