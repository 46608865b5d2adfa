#include "client/windows/common/MessageBoxValues.h"

#include "client/windows/common/cMessageBox.h"

#include <iterator>

void KeepValuesInNewestBox(const int32_t* pValues, int nCount)
{
    cMessageBox* pBox = g_MessageBoxList.GetLastBox();
    if (pBox == nullptr || pValues == nullptr)
        return;
    int* const apValue[] = { &pBox->m_nValue1, &pBox->m_nValue2, &pBox->m_nValue3 };
    for (int i = 0; i < nCount && i < static_cast<int>(std::size(apValue)); ++i)
        *apValue[i] = pValues[i];
}
