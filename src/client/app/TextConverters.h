#pragma once
// The four text converters that start-up installs for the whole program (SetStringConverters,
// base/StringConvert.h). Each converts the whole source; an empty source leaves the destination as it
// was, and a failed conversion leaves it empty.

#include <string>

void WideToUtf8(const std::wstring& strSource, std::string& strDestination);
void WideToCp949(const std::wstring& strSource, std::string& strDestination);
void Utf8ToWide(const std::string& strSource, std::wstring& strDestination);
void Cp949ToWide(const std::string& strSource, std::wstring& strDestination);

// Installs the four (start-up's second step).
void RegisterTextConverters();
