#pragma once
// How the tutorial indicator file's elements and attributes are read: element names and keyword values
// without regard to case, attribute names exactly; the numeric attributes as decimal numbers truncated
// toward zero (a missing one leaves the field as it was).

#include <tinyxml.h>

#include <cstdint>

namespace TraceXml {

// The node's name equals the word, without regard to case; false for null.
bool IsNamed(const TiXmlNode* pNode, const char* szName);
// The attribute's value equals the word, without regard to case; false when the attribute is missing.
bool IsValue(const TiXmlElement& kElement, const char* szAttribute, const char* szWord);
// The attribute read as a decimal number, truncated toward zero (and held within the 32-bit range)
// into nValue; false (nValue unchanged) when missing or not a number.
bool ReadTruncated(const TiXmlElement& kElement, const char* szAttribute, int32_t& nValue);
// The attribute read as a decimal integer into nValue; false (nValue unchanged) when missing.
bool ReadInteger(const TiXmlElement& kElement, const char* szAttribute, int32_t& nValue);

} // namespace TraceXml
