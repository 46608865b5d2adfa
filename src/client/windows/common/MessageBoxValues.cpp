/*
 * Writes caller data into the last box of g_MessageBoxList, looked up afresh on each call, so a
 * box shown in between would receive the data instead.
 */
#include "client/windows/common/MessageBoxValues.h"

#include "client/windows/common/cMessageBox.h"

#include <cwchar>
#include <iterator>

void KeepValuesInNewestBox(const int32_t* pValues, int nCount)
{
    cMessageBox* pBox = g_MessageBoxList.GetLastBox();
    if (pBox == nullptr || pValues == nullptr)
        return;
    int* const apValue[] = { &pBox->m_nValue1, &pBox->m_nValue2, &pBox->m_nValue3 };
    // Values past the third are ignored; with nCount 2, m_nValue3 keeps what it held.
    for (int i = 0; i < nCount && i < static_cast<int>(std::size(apValue)); ++i)
        *apValue[i] = pValues[i];
}

void KeepValueAndTextInNewestBox(int32_t nValue, const wchar_t* szText)
{
    cMessageBox* pBox = g_MessageBoxList.GetLastBox();
    if (pBox == nullptr)
        return;
    pBox->m_nValue4 = nValue;
    // wcsncpy adds no terminator when the text fills the limit, hence the separate write below.
    std::wcsncpy(pBox->m_szCallerText, szText != nullptr ? szText : L"", cMessageBox::CALLER_TEXT_LENGTH - 1);
    pBox->m_szCallerText[cMessageBox::CALLER_TEXT_LENGTH - 1] = L'\0';
}

void KeepTargetInNewestBox(void* pTarget)
{
    if (cMessageBox* pBox = g_MessageBoxList.GetLastBox())
        pBox->m_pTarget = pTarget;
}
