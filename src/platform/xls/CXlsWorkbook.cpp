/*
 * Picks a format reader by the file's first bytes, keeps it in m_pSource and hands out sheets that
 * are read once and cached. Load fills three vectors of equal length, indexed by sheet: the names,
 * the cached sheets and the flags of sheets that failed to read. GetSheet relies on that equal
 * length. The pointers it returns hold until Close, the next Load or destruction.
 */
#include "platform/xls/CXlsWorkbook.h"

#include "platform/xls/CXlsBiffSource.h"
#include "platform/xls/CXlsCompoundFile.h"
#include "platform/xls/CXlsOoxmlSource.h"
#include "platform/xls/CXlsSheet.h"

#include <cstdio>
#include <cstring>
#include <windows.h>

namespace {

constexpr unsigned char kZipSignature[4] = {'P', 'K', 0x03, 0x04};

CXlsWorkbook::eFORMAT FormatOfFile(const wchar_t* szPath)
{
    FILE* pFile = _wfopen(szPath, L"rb");
    if (pFile == nullptr)
        return CXlsWorkbook::eFORMAT::None;
    unsigned char szHead[8] = {};
    const size_t nRead = std::fread(szHead, 1, sizeof szHead, pFile);
    std::fclose(pFile);
    // The compound-file test needs all eight bytes but the zip test only four, so a file of 4 to 7
    // bytes can still count as Ooxml and is left for Open to judge.
    if (nRead == sizeof szHead && std::memcmp(szHead, CXlsCompoundFile::kSignature, sizeof szHead) == 0)
        return CXlsWorkbook::eFORMAT::Biff;
    if (nRead >= sizeof kZipSignature && std::memcmp(szHead, kZipSignature, sizeof kZipSignature) == 0)
        return CXlsWorkbook::eFORMAT::Ooxml;
    return CXlsWorkbook::eFORMAT::None;
}

const std::wstring kNoName;

} // namespace

CXlsWorkbook::CXlsWorkbook() = default;
CXlsWorkbook::~CXlsWorkbook() = default;

bool CXlsWorkbook::Load(const wchar_t* szPath)
{
    Close();
    if (szPath == nullptr || *szPath == L'\0')
        return false;
    switch (FormatOfFile(szPath)) {
    case eFORMAT::Biff: {
        auto pSource = std::make_unique<CXlsBiffSource>();
        // The reader moves into m_pSource only after Open succeeds, so a failed Load leaves the
        // workbook closed, with format None and no sheets.
        if (!pSource->Open(szPath))
            return false;
        m_pSource = std::move(pSource);
        m_eFormat = eFORMAT::Biff;
        break;
    }
    case eFORMAT::Ooxml: {
        auto pSource = std::make_unique<CXlsOoxmlSource>();
        if (!pSource->Open(szPath))
            return false;
        m_pSource = std::move(pSource);
        m_eFormat = eFORMAT::Ooxml;
        break;
    }
    case eFORMAT::None:
        return false;
    }
    m_kNames = m_pSource->GetSheetNames();
    m_kSheets.resize(m_kNames.size());
    m_kUnreadable.assign(m_kNames.size(), false);
    return true;
}

bool CXlsWorkbook::Load(const char* szPath)
{
    if (szPath == nullptr)
        return Load(static_cast<const wchar_t*>(nullptr));
    // With length -1 the count includes the terminating null, so kPath ends in a null of its own,
    // which c_str() hides from the wide overload.
    const int nUnits = MultiByteToWideChar(CP_ACP, 0, szPath, -1, nullptr, 0);
    if (nUnits <= 0)
        return false;
    std::wstring kPath(static_cast<size_t>(nUnits), L'\0');
    MultiByteToWideChar(CP_ACP, 0, szPath, -1, kPath.data(), nUnits);
    return Load(kPath.c_str());
}

void CXlsWorkbook::Close()
{
    m_kSheets.clear();
    m_kUnreadable.clear();
    m_kNames.clear();
    m_pSource.reset();
    m_eFormat = eFORMAT::None;
}

const std::wstring& CXlsWorkbook::GetSheetName(int nIndex) const
{
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_kNames.size())
        return kNoName;
    return m_kNames[static_cast<size_t>(nIndex)];
}

int CXlsWorkbook::FindSheet(const std::wstring& kName) const
{
    // CompareStringOrdinal takes int lengths, hence the upper limit.
    if (kName.empty() || kName.size() > 0x7FFFFFFF)
        return -1;
    for (size_t i = 0; i < m_kNames.size(); ++i) {
        const std::wstring& kSheet = m_kNames[i];
        // Ordinal comparison works unit by unit, so names of different length cannot match and the
        // call is skipped for them.
        if (kSheet.size() == kName.size() &&
            CompareStringOrdinal(kSheet.c_str(), static_cast<int>(kSheet.size()), kName.c_str(),
                                 static_cast<int>(kName.size()), TRUE) == CSTR_EQUAL)
            return static_cast<int>(i);
    }
    return -1;
}

const CXlsSheet* CXlsWorkbook::GetSheet(int nIndex)
{
    if (!m_pSource || nIndex < 0 || static_cast<size_t>(nIndex) >= m_kSheets.size())
        return nullptr;
    const size_t i = static_cast<size_t>(nIndex);
    // A failure is remembered as well: the partly filled sheet is dropped and the part is not read
    // again until the next Load.
    if (!m_kSheets[i] && !m_kUnreadable[i]) {
        auto pSheet = std::make_unique<CXlsSheet>(m_kNames[i]);
        if (m_pSource->ReadSheet(nIndex, *pSheet))
            m_kSheets[i] = std::move(pSheet);
        else
            m_kUnreadable[i] = true;
    }
    return m_kSheets[i].get();
}
