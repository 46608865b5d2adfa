#include "platform/ado/CAdoConnection.h"

#include "platform/xls/CXlsWorkbook.h"

#include <string_view>
#include <utility>
#include <vector>
#include <windows.h>

namespace {

constexpr std::wstring_view kProvider = L"Microsoft.ACE.OLEDB.12.0";
constexpr std::wstring_view kFormat = L"Excel 12.0 Macro";

bool EqualsNoCase(std::wstring_view a, std::wstring_view b)
{
    return a.size() == b.size() &&
           (a.empty() || CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL);
}

std::wstring_view Trim(std::wstring_view k)
{
    while (!k.empty() && (k.front() == L' ' || k.front() == L'\t'))
        k.remove_prefix(1);
    while (!k.empty() && (k.back() == L' ' || k.back() == L'\t'))
        k.remove_suffix(1);
    return k;
}

// Splits "a;b="x;y";c" at the semicolons outside double quotes; empty items are dropped. False for an
// unbalanced quote.
bool SplitItems(std::wstring_view kText, std::vector<std::wstring_view>& kItems)
{
    bool bQuoted = false;
    size_t nStart = 0;
    for (size_t i = 0; i <= kText.size(); ++i) {
        if (i < kText.size() && kText[i] == L'"')
            bQuoted = !bQuoted;
        if (i == kText.size() || (kText[i] == L';' && !bQuoted)) {
            const std::wstring_view kItem = Trim(kText.substr(nStart, i - nStart));
            if (!kItem.empty())
                kItems.push_back(kItem);
            nStart = i + 1;
        }
    }
    return !bQuoted;
}

// "key=value" -> key and value, the value without its surrounding quotes.
bool SplitPair(std::wstring_view kItem, std::wstring_view& kKey, std::wstring_view& kValue)
{
    const size_t nEquals = kItem.find(L'=');
    if (nEquals == std::wstring_view::npos)
        return false;
    kKey = Trim(kItem.substr(0, nEquals));
    kValue = Trim(kItem.substr(nEquals + 1));
    if (kValue.size() >= 2 && kValue.front() == L'"' && kValue.back() == L'"')
        kValue = kValue.substr(1, kValue.size() - 2);
    return !kKey.empty();
}

// "Excel 12.0 Macro;HDR=NO;TypeGuessRows=0;IMEX=1": the format first, then the settings in any order.
bool CheckExtendedProperties(std::wstring_view kText, const wchar_t*& szError)
{
    std::vector<std::wstring_view> kItems;
    if (!SplitItems(kText, kItems) || kItems.empty() || !EqualsNoCase(kItems[0], kFormat)) {
        szError = L"Could not find installable ISAM: the workbook format must be \"Excel 12.0 Macro\".";
        return false;
    }
    bool bHeaderSet = false;
    for (size_t i = 1; i < kItems.size(); ++i) {
        std::wstring_view kKey, kValue;
        if (!SplitPair(kItems[i], kKey, kValue)) {
            szError = L"Could not find installable ISAM: malformed extended property.";
            return false;
        }
        if (EqualsNoCase(kKey, L"HDR") && EqualsNoCase(kValue, L"NO")) {
            bHeaderSet = true;
        } else if (EqualsNoCase(kKey, L"TypeGuessRows") && kValue == L"0") {
        } else if (EqualsNoCase(kKey, L"IMEX") && kValue == L"1") {
        } else {
            szError = L"Could not find installable ISAM: only HDR=NO, TypeGuessRows=0 and IMEX=1 are supported.";
            return false;
        }
    }
    if (!bHeaderSet) {
        szError = L"Could not find installable ISAM: HDR=NO is required.";
        return false;
    }
    return true;
}

} // namespace

CAdoConnection::CAdoConnection() = default;
CAdoConnection::~CAdoConnection() = default;

bool CAdoConnection::Fail(const wchar_t* szText)
{
    m_pWorkbook.reset();
    m_kError = szText;
    return false;
}

bool CAdoConnection::Open(const wchar_t* szConnection, const wchar_t* szUser, const wchar_t* szPassword,
                          long /*nOptions*/)
{
    Close();
    m_kError.clear();
    if (szConnection == nullptr)
        return Fail(L"No connection string.");
    if ((szUser && *szUser) || (szPassword && *szPassword))
        return Fail(L"A workbook has no user or password.");

    std::vector<std::wstring_view> kItems;
    if (!SplitItems(szConnection, kItems))
        return Fail(L"Malformed connection string: unbalanced quote.");
    bool bProvider = false, bProperties = false;
    std::wstring kSource;
    for (const std::wstring_view kItem : kItems) {
        std::wstring_view kKey, kValue;
        if (!SplitPair(kItem, kKey, kValue))
            return Fail(L"Malformed connection string.");
        if (EqualsNoCase(kKey, L"Provider")) {
            if (!EqualsNoCase(kValue, kProvider))
                return Fail(L"Provider cannot be found: only Microsoft.ACE.OLEDB.12.0 is available.");
            bProvider = true;
        } else if (EqualsNoCase(kKey, L"Data Source")) {
            kSource.assign(kValue);
        } else if (EqualsNoCase(kKey, L"Extended Properties")) {
            const wchar_t* szError = nullptr;
            if (!CheckExtendedProperties(kValue, szError))
                return Fail(szError);
            bProperties = true;
        } else {
            return Fail(L"Unsupported connection string keyword.");
        }
    }
    if (!bProvider)
        return Fail(L"Provider cannot be found: the connection string names none.");
    if (!bProperties)
        return Fail(L"Could not find installable ISAM: no extended properties.");
    if (kSource.empty())
        return Fail(L"No data source.");

    auto pWorkbook = std::make_shared<CXlsWorkbook>();
    if (!pWorkbook->Load(kSource.c_str()))
        return Fail(L"The data source cannot be opened: the file is missing or is not a workbook.");
    m_pWorkbook = std::move(pWorkbook);
    return true;
}

void CAdoConnection::Close()
{
    m_pWorkbook.reset();
}
