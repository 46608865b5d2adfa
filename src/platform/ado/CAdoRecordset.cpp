#include "platform/ado/CAdoRecordset.h"

#include "platform/ado/AdoCellText.h"
#include "platform/ado/AdoTypes.h"
#include "platform/ado/CAdoConnection.h"
#include "platform/xls/CXlsSheet.h"
#include "platform/xls/CXlsWorkbook.h"

#include <cwctype>
#include <string_view>

namespace {

// Skips one keyword, compared without regard to case, and the blanks after it.
bool TakeKeyword(std::wstring_view& k, std::wstring_view kKeyword)
{
    if (k.size() < kKeyword.size())
        return false;
    for (size_t i = 0; i < kKeyword.size(); ++i) {
        if (std::towupper(k[i]) != kKeyword[i])
            return false;
    }
    k.remove_prefix(kKeyword.size());
    return true;
}

bool TakeBlanks(std::wstring_view& k)
{
    const size_t n = k.find_first_not_of(L" \t\r\n");
    const size_t nBlanks = n == std::wstring_view::npos ? k.size() : n;
    k.remove_prefix(nBlanks);
    return nBlanks > 0;
}

// "SELECT * FROM [<name>$]" (keywords in any case, an optional ';' at the end) -> the sheet name.
bool ParseSheetQuery(std::wstring_view k, std::wstring& kSheet)
{
    TakeBlanks(k);
    if (!TakeKeyword(k, L"SELECT") || !TakeBlanks(k) || !TakeKeyword(k, L"*"))
        return false;
    TakeBlanks(k);
    if (!TakeKeyword(k, L"FROM"))
        return false;
    TakeBlanks(k);
    if (!TakeKeyword(k, L"["))
        return false;
    const size_t nClose = k.find(L']');
    if (nClose == std::wstring_view::npos || nClose < 2 || k[nClose - 1] != L'$')
        return false;
    kSheet.assign(k.substr(0, nClose - 1));
    k.remove_prefix(nClose + 1);
    TakeBlanks(k);
    if (!k.empty() && k.front() == L';')
        k.remove_prefix(1);
    TakeBlanks(k);
    return k.empty() && kSheet.find(L'$') == std::wstring::npos;
}

} // namespace

CAdoRecordset::CAdoRecordset() = default;
CAdoRecordset::~CAdoRecordset() = default;

bool CAdoRecordset::Fail(const wchar_t* szText)
{
    Close();
    m_kError = szText;
    return false;
}

bool CAdoRecordset::Open(const wchar_t* szSource, const CAdoConnection& kConnection, int nCursorType,
                         int nLockType, long nOptions)
{
    Close();
    m_kError.clear();
    if (!kConnection.IsOpen())
        return Fail(L"The connection is closed.");
    if (nCursorType < adOpenForwardOnly || nCursorType > adOpenStatic)
        return Fail(L"Unknown cursor type.");
    if (nLockType != adLockReadOnly)
        return Fail(L"The workbook is read-only: the lock type must be adLockReadOnly.");
    if (nOptions != adOptionUnspecified && nOptions != adCmdText)
        return Fail(L"Only a command text is supported.");
    std::wstring kSheetName;
    if (szSource == nullptr || !ParseSheetQuery(szSource, kSheetName))
        return Fail(L"Syntax error: only SELECT * FROM [<sheet>$] is supported.");

    const std::shared_ptr<CXlsWorkbook>& pWorkbook = kConnection.GetWorkbook();
    const int nSheet = pWorkbook->FindSheet(kSheetName);
    if (nSheet < 0)
        return Fail(L"The sheet does not exist in the workbook.");
    const CXlsSheet* pSheet = pWorkbook->GetSheet(nSheet);
    if (pSheet == nullptr)
        return Fail(L"The sheet cannot be read.");
    m_pWorkbook = pWorkbook;
    m_pSheet = pSheet;
    m_nRecord = 0;
    return true;
}

void CAdoRecordset::Close()
{
    m_pSheet = nullptr;
    m_pWorkbook.reset();
    m_nRecord = 0;
}

long CAdoRecordset::GetRecordCount() const
{
    return m_pSheet ? m_pSheet->GetRowCount() : 0;
}

long CAdoRecordset::GetFieldCount() const
{
    return m_pSheet ? m_pSheet->GetColumnCount() : 0;
}

bool CAdoRecordset::MoveFirst()
{
    if (!m_pSheet)
        return Fail(L"The recordset is closed.");
    m_nRecord = 0;
    return true;
}

bool CAdoRecordset::MoveNext()
{
    if (!m_pSheet || IsEOF())
        return false;
    ++m_nRecord;
    return true;
}

bool CAdoRecordset::IsEOF() const
{
    return !m_pSheet || m_nRecord >= GetRecordCount();
}

bool CAdoRecordset::GetFieldText(long nField, std::wstring& kOut)
{
    kOut.clear();
    if (!m_pSheet) {
        m_kError = L"The recordset is closed.";
        return false;
    }
    if (IsEOF()) {
        m_kError = L"Either BOF or EOF is True.";
        return false;
    }
    if (nField < 0 || nField >= GetFieldCount()) {
        m_kError = L"Item cannot be found in the collection.";
        return false;
    }
    kOut = AdoCellText(m_pSheet->GetCell(static_cast<int>(m_nRecord), static_cast<int>(nField)));
    return true;
}
