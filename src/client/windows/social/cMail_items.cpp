// The item codes of a mail text: cash-shop products and event item grants, shown in the letter's six
// slots. The scan never reads past the text's end, whatever the server or a sender wrote into it.
#include "client/windows/social/cMail.h"

#include "client/table/CsEventTableMng.h"
#include "client/ui/cStringParser.h"
#include "client/windows/social/MailContents.h"

#include <cwchar>

namespace {

constexpr wchar_t kCodeMark = L'`';
constexpr size_t kProductLength = 8;  // the characters between a product code's backquotes
constexpr int32_t kKindBase = 10000;

// The number at the start of the rest of the text from nAt (0 without one); the text's end bounds it.
int32_t NumberAt(const std::wstring& strText, size_t nAt)
{
    if (nAt >= strText.size())
        return 0;
    const std::wstring strRest = strText.substr(nAt);
    return static_cast<int32_t>(std::wcstol(strRest.c_str(), nullptr, 10));
}

int32_t DigitValue(wchar_t ch)
{
    return ch >= L'0' && ch <= L'9' ? ch - L'0' : 0;
}

} // namespace

void cMail::ParseItemCodes(const std::wstring& strText)
{
    m_strProduct.clear();
    m_kItemIDs.clear();
    m_kItemCounts.clear();
    for (size_t i = 0; i < strText.size(); ++i) {
        if (strText[i] != kCodeMark)
            continue;
        const size_t nClose = i + kProductLength + 1;
        if (nClose < strText.size() && strText[nClose] == kCodeMark) {
            AddProductCode(strText, i);
            continue;
        }
        // An event grant code (or a backquote that ends the text): the scan ends here either way.
        AddGrantCode(strText, i);
        return;
    }
}

void cMail::AddProductCode(const std::wstring& strText, size_t nAt)
{
    const MailContents* pModel = m_kContents.Get();
    if (pModel == nullptr)
        return;
    std::vector<std::pair<uint32_t, int32_t>> kItems;
    pModel->GetProductItems(NumberAt(strText, nAt + 1), m_strProduct, kItems);
    for (const auto& [nItemID, nCount] : kItems) {
        if (nItemID != 0)
            AddItem(nItemID, nCount);
    }
}

bool cMail::AddGrantCode(const std::wstring& strText, size_t nAt)
{
    if (nAt + 1 >= strText.size() || g_pEventTableMng == nullptr)
        return false;
    const int32_t nKind = DigitValue(strText[nAt + 1]);
    const CsEventTableMng::sEVENT* pGrant = g_pEventTableMng->GetEvent(nKind * kKindBase, NumberAt(strText, nAt + 2));
    if (pGrant == nullptr)
        return false;
    for (int n = 0; n < kSlotCount; ++n) {
        if (pGrant->aItemID[n] != 0)
            AddItem(static_cast<uint32_t>(pGrant->aItemID[n]), pGrant->aItemCount[n]);
    }
    // The record's text is a fixed field: it ends at its terminator or at the field's end.
    const std::wstring strDescription(pGrant->szMessage, wcsnlen(pGrant->szMessage, std::size(pGrant->szMessage)));
    AddRows(strDescription);
    return true;
}

void cMail::AddItem(uint32_t nItemID, int32_t nCount)
{
    if (m_kItemIDs.size() >= static_cast<size_t>(kSlotCount) || m_kItemCounts.size() >= static_cast<size_t>(kSlotCount))
        return;
    m_kItemIDs.push_back(nItemID);
    m_kItemCounts.push_back(nCount);
}
