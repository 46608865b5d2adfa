#include "client/windows/common/LineOrigin.h"

#include "client/ui/cString.h"

int line_origin::OffsetX(const cString& kLine, int nX)
{
    // The line advances by each element's width only; the offsets never push what follows.
    int nAdvance = 0;
    for (const cString::sELEMENT* pElement : kLine.GetElements())
        nAdvance += pElement->m_nWidth;
    return nX - nAdvance;
}
