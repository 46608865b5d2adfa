/*
 * Opens one sheet of an Excel workbook through ADO and hands out its cells as text, integers or
 * floats. The recordset's cursor holds the current row: the row moves shift it and each getter
 * reads from wherever it stands, so a caller opens, positions, then reads. Every getter goes
 * through ReadField, which turns a closed reader, a bad column or a failed read into an empty
 * text, and the text is cut before it is copied or parsed. Live readers share a process-wide count
 * that decides when COM starts and stops.
 */
#include "client/table/CsExcelReader.h"

#include "base/MultiByteCut.h"
#include "platform/ado/AdoTypes.h"
#include "platform/ado/CAdoConnection.h"
#include "platform/ado/CAdoRecordset.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <mutex>
#include <windows.h>
#include <objbase.h>

namespace {

constexpr unsigned int kTableCodePage = 949;
constexpr size_t kLongestText = CsExcelReader::kCellBufferSize - 1;

// Held across the COM calls too, so a second reader cannot go on before the first one's
// CoInitialize has returned.
std::mutex g_kLiveMutex;
int g_nLiveReaders = 0;

std::wstring ToWide(const char* szText)
{
    if (szText == nullptr || *szText == '\0')
        return std::wstring();
    const int nUnits = MultiByteToWideChar(kTableCodePage, 0, szText, -1, nullptr, 0);
    // The length -1 makes the count include the terminator, so 1 means no text and the terminator
    // is dropped again below.
    if (nUnits <= 1)
        return std::wstring();
    std::wstring kOut(static_cast<size_t>(nUnits), L'\0');
    MultiByteToWideChar(kTableCodePage, 0, szText, -1, kOut.data(), nUnits);
    kOut.resize(static_cast<size_t>(nUnits) - 1);
    return kOut;
}

// UTF-16 to code page 949, cut to at most nMaxBytes on a whole character.
std::string ToNarrow(const std::wstring& kText, size_t nMaxBytes)
{
    if (kText.empty())
        return std::string();
    const int nLength = static_cast<int>(kText.size());
    const int nBytes = WideCharToMultiByte(kTableCodePage, 0, kText.data(), nLength, nullptr, 0, nullptr, nullptr);
    if (nBytes <= 0)
        return std::string();
    std::string kOut(static_cast<size_t>(nBytes), '\0');
    WideCharToMultiByte(kTableCodePage, 0, kText.data(), nLength, kOut.data(), nBytes, nullptr, nullptr);
    kOut.resize(WholeCharacterPrefix(kOut.data(), kOut.size(), nMaxBytes, kTableCodePage));
    return kOut;
}

// At most nMaxUnits units, never half of a surrogate pair.
void CutWide(std::wstring& kText, size_t nMaxUnits)
{
    if (kText.size() <= nMaxUnits)
        return;
    // When the last unit kept is the first half of a pair, it goes too: a limit of 3 on two
    // letters and a pair keeps 2 units.
    size_t n = nMaxUnits;
    if (n > 0 && kText[n - 1] >= 0xD800 && kText[n - 1] <= 0xDBFF)
        --n;
    kText.resize(n);
}

} // namespace

CsExcelReader::CsExcelReader()
{
    std::lock_guard<std::mutex> kLock(g_kLiveMutex);
    if (g_nLiveReaders++ == 0)
        CoInitialize(nullptr);
}

CsExcelReader::~CsExcelReader()
{
    // The members are destroyed only after this body, so without this call the ADO objects could
    // outlive CoUninitialize.
    Close();
    std::lock_guard<std::mutex> kLock(g_kLiveMutex);
    if (--g_nLiveReaders == 0)
        CoUninitialize();
}

bool CsExcelReader::Open(const char* szPath, const char* szSheet)
{
    Close();
    if (szPath == nullptr || szSheet == nullptr)
        return false;
    // The connection string and the query are formatted into 256 characters: a longer one fails.
    wchar_t szConnection[256];
    wchar_t szQuery[256];
    const std::wstring kPath = ToWide(szPath), kSheet = ToWide(szSheet);
    const int nConnection = std::swprintf(
        szConnection, 256,
        L"Provider=Microsoft.ACE.OLEDB.12.0;Data Source=%ls;Extended Properties=\"Excel 12.0 Macro;HDR=NO;"
        L"TypeGuessRows=0;IMEX=1\";",
        kPath.c_str());
    const int nQuery = std::swprintf(szQuery, 256, L"SELECT * FROM [%ls$]", kSheet.c_str());
    // swprintf returns a negative value when the text does not fit its buffer.
    if (nConnection < 0 || nQuery < 0)
        return false;

    // Both objects stay local until both are open, so a failed attempt leaves the reader closed,
    // with counts of 0.
    auto pConnection = std::make_unique<CAdoConnection>();
    auto pRecordset = std::make_unique<CAdoRecordset>();
    if (!pConnection->Open(szConnection, L"", L"", 0) ||
        !pRecordset->Open(szQuery, *pConnection, adOpenKeyset, adLockReadOnly, adOptionUnspecified))
        return false;
    m_nRowCount = pRecordset->GetRecordCount();
    m_nFieldCount = pRecordset->GetFieldCount();
    m_pConnection = std::move(pConnection);
    m_pRecordset = std::move(pRecordset);
    return true;
}

void CsExcelReader::Close()
{
    // The recordset goes before the connection it was opened on.
    if (m_pRecordset)
        m_pRecordset->Close();
    m_pRecordset.reset();
    if (m_pConnection)
        m_pConnection->Close();
    m_pConnection.reset();
    m_nRowCount = 0;
    m_nFieldCount = 0;
}

bool CsExcelReader::IsOpen() const
{
    return m_pRecordset != nullptr;
}

bool CsExcelReader::MoveFirst()
{
    return m_pRecordset && m_pRecordset->MoveFirst() && !m_pRecordset->IsEOF();
}

bool CsExcelReader::MoveNext()
{
    if (!m_pRecordset || m_pRecordset->IsEOF())
        return false;
    // Stepping off the last row succeeds in ADO but leaves no current row, hence the second end
    // test. On row 3 of 3 this returns false, and the test above stops later calls.
    return m_pRecordset->MoveNext() && !m_pRecordset->IsEOF();
}

bool CsExcelReader::SkipRows(int nCount)
{
    // Moves already made are not undone on failure: skipping 5 from row 1 of 3 leaves the cursor
    // past the end.
    for (int i = 0; i < nCount; ++i) {
        if (!MoveNext())
            return false;
    }
    return true;
}

bool CsExcelReader::SetRow(int nRow)
{
    if (nRow < 1)
        return true;
    return MoveFirst() && SkipRows(nRow - 1);
}

bool CsExcelReader::ReadField(int nColumn, std::wstring& kOut)
{
    kOut.clear();
    if (!m_pRecordset || nColumn < 0 || !m_pRecordset->GetFieldText(nColumn, kOut)) {
        // Drops whatever a failed read left, since the getters ignore the result and use the text
        // as it is.
        kOut.clear();
        return false;
    }
    return true;
}

char* CsExcelReader::GetData(int nColumn, char* szOut)
{
    if (szOut == nullptr)
        return szOut;
    std::string kText;
    GetText(nColumn, kText);
    // The buffer's size is not checked: up to 2047 bytes and the terminator are written, so it
    // must have the full kCellBufferSize.
    std::memcpy(szOut, kText.c_str(), kText.size() + 1);
    return szOut;
}

wchar_t* CsExcelReader::GetDataW(int nColumn, wchar_t* szOut)
{
    if (szOut == nullptr)
        return szOut;
    std::wstring kText;
    GetWText(nColumn, kText);
    std::wmemcpy(szOut, kText.c_str(), kText.size() + 1);
    return szOut;
}

void CsExcelReader::GetText(int nColumn, std::string& kOut)
{
    std::wstring kWide;
    ReadField(nColumn, kWide);
    // The limit counts bytes after conversion: 1500 Hangul syllables take 3000 bytes, and 1023 of
    // them (2046 bytes) are kept.
    kOut = ToNarrow(kWide, kLongestText);
}

void CsExcelReader::GetWText(int nColumn, std::wstring& kOut)
{
    ReadField(nColumn, kOut);
    CutWide(kOut, kLongestText);
}

uint64_t CsExcelReader::ParseInteger(int nColumn)
{
    std::wstring kText;
    GetWText(nColumn, kText);
    const wchar_t* p = kText.c_str();
    while (*p == L' ' || *p == L'\t' || *p == L'\n' || *p == L'\r' || *p == L'\v' || *p == L'\f')
        ++p;
    bool bNegative = false;
    if (*p == L'+' || *p == L'-')
        bNegative = *p++ == L'-';
    uint64_t nValue = 0;  // wraps modulo 2^64; the 32-bit getters keep the low half
    // Stops at the first other character: "3.7" gives 3, "1,234" gives 1 and "- 5" gives 0.
    for (; *p >= L'0' && *p <= L'9'; ++p)
        nValue = nValue * 10 + static_cast<uint64_t>(*p - L'0');
    // Unsigned negation wraps, so the low bits are right at every width: "-12" is 4294967284 in 32
    // bits, which reads as -12 when signed.
    return bNegative ? 0 - nValue : nValue;
}

uint32_t CsExcelReader::GetInt(int nColumn, uint32_t& nOut)
{
    nOut = static_cast<uint32_t>(ParseInteger(nColumn));
    return nOut;
}

int32_t CsExcelReader::GetInt(int nColumn, int32_t& nOut)
{
    nOut = static_cast<int32_t>(static_cast<uint32_t>(ParseInteger(nColumn)));
    return nOut;
}

uint16_t CsExcelReader::GetInt(int nColumn, uint16_t& nOut)
{
    // Larger values wrap without notice: 70000 is stored as 4464.
    nOut = static_cast<uint16_t>(ParseInteger(nColumn));
    return nOut;
}

int16_t CsExcelReader::GetInt(int nColumn, int16_t& nOut)
{
    nOut = static_cast<int16_t>(static_cast<uint16_t>(ParseInteger(nColumn)));
    return nOut;
}

uint64_t CsExcelReader::GetInt64(int nColumn, uint64_t& nOut)
{
    nOut = ParseInteger(nColumn);
    return nOut;
}

float CsExcelReader::GetFloat(int nColumn, float& fOut)
{
    std::string kText;
    GetText(nColumn, kText);
    fOut = static_cast<float>(std::atof(kText.c_str()));
    return fOut;
}

uint8_t CsExcelReader::GetBool(int nColumn, uint8_t& nOut)
{
    int32_t nValue = 0;
    // A word such as "TRUE" has no digits and so counts as 0.
    nOut = GetInt(nColumn, nValue) != 0 ? 1 : 0;
    return nOut;
}

void CsExcelReader::GetStringN(int nColumn, char* szOut, int nSize)
{
    if (szOut == nullptr || nSize < 1)
        return;
    std::string kText;
    GetText(nColumn, kText);
    // With nSize 4, two Hangul syllables (4 bytes) exceed the limit of 3, so one is kept and the
    // terminator lands at index 2. Bytes between the terminator and the last one keep their old
    // content.
    const size_t nKeep = WholeCharacterPrefix(kText.data(), kText.size(), static_cast<size_t>(nSize) - 1, kTableCodePage);
    std::memcpy(szOut, kText.data(), nKeep);
    szOut[nKeep] = '\0';
    szOut[nSize - 1] = '\0';
}

void CsExcelReader::GetWStringN(int nColumn, wchar_t* szOut, int nSize)
{
    if (szOut == nullptr || nSize < 1)
        return;
    std::wstring kText;
    GetWText(nColumn, kText);
    // Leaves room for the terminator that the copy below includes.
    CutWide(kText, static_cast<size_t>(nSize) - 1);
    std::wmemcpy(szOut, kText.c_str(), kText.size() + 1);
    szOut[nSize - 1] = L'\0';
}

void CsExcelReader::GetNarrowWText(int nColumn, wchar_t* szOut, int nSize)
{
    if (szOut == nullptr || nSize < 1)
        return;
    std::string kNarrow;
    GetText(nColumn, kNarrow);
    // The text has already been cut to 2047 narrow bytes here, so the field's own limit applies
    // second.
    std::wstring kText = ToWide(kNarrow.c_str());
    CutWide(kText, static_cast<size_t>(nSize) - 1);
    std::wmemcpy(szOut, kText.c_str(), kText.size() + 1);
    szOut[nSize - 1] = L'\0';
}
