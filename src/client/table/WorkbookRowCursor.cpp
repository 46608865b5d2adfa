/*
 * Walks one row by a column index that moves on with each read, limiting list counts to the
 * columns left.
 */
#include "client/table/WorkbookRowCursor.h"

#include "client/table/CsExcelReader.h"

#include <algorithm>

int32_t WorkbookRowCursor::Next()
{
    int32_t nValue = 0;
    return m_kReader.GetInt(m_nColumn++, nValue);
}

int32_t WorkbookRowCursor::NextCount(int nWidth)
{
    const int32_t nCount = Next();
    const long nLeft = std::max<long>(m_kReader.GetFieldCount() - m_nColumn, 0);
    // Rounds up: 5 columns left at width 2 allow 3 entries. The width must be above 0.
    return static_cast<int32_t>(std::clamp<long>(nCount, 0, (nLeft + nWidth - 1) / nWidth));
}

void WorkbookRowCursor::ReadList(std::vector<int32_t>& kList)
{
    const int32_t nCount = NextCount(1);
    for (int32_t i = 0; i < nCount; ++i)
        kList.push_back(Next());
}
