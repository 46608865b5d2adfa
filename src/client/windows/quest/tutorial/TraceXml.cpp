/*
 * Compares names and keywords and parses numeric attributes for the tutorial loaders, with both
 * number readers passing through ClampToInt so that out-of-range text saturates.
 */
#include "client/windows/quest/tutorial/TraceXml.h"

#include "base/StringCompare.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace TraceXml {

namespace {

int32_t ClampToInt(double dValue)
{
    // Converting a double outside the int32_t range is undefined, so the limits are handled before
    // the cast: 3000000000 gives 2147483647, and -2.9 gives -2.
    if (dValue >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (dValue <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(std::trunc(dValue));
}

} // namespace

bool IsNamed(const TiXmlNode* pNode, const char* szName)
{
    return pNode != nullptr && EqualsNoCaseCStr(pNode->Value(), szName);
}

bool IsValue(const TiXmlElement& kElement, const char* szAttribute, const char* szWord)
{
    return EqualsNoCaseCStr(kElement.Attribute(szAttribute), szWord);
}

bool ReadTruncated(const TiXmlElement& kElement, const char* szAttribute, int32_t& nValue)
{
    const char* szText = kElement.Attribute(szAttribute);
    if (szText == nullptr)
        return false;
    char* pEnd = nullptr;
    const double dValue = std::strtod(szText, &pEnd);
    // No digits consumed means not a number, while trailing text is accepted ("12px" gives 12).
    // NaN is refused here because it would pass both comparisons in ClampToInt.
    if (pEnd == szText || std::isnan(dValue))
        return false;
    nValue = ClampToInt(dValue);
    return true;
}

bool ReadInteger(const TiXmlElement& kElement, const char* szAttribute, int32_t& nValue)
{
    const char* szText = kElement.Attribute(szAttribute);
    if (szText == nullptr)
        return false;
    // Parsing stops at the first non-digit, so "3.9" gives 3, and text without a leading number
    // stores 0 and still returns true.
    const long nRead = std::strtol(szText, nullptr, 10);
    nValue = ClampToInt(static_cast<double>(nRead));
    return true;
}

} // namespace TraceXml
