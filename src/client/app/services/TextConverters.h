#pragma once
// The program's four text converters. Each converts the whole source; an empty source leaves the
// destination as it was, and a failed conversion leaves it empty. The two of code page 949 serve the
// whole program as its string converter (IStringConverter, base/StringConvert.h), which the application's
// install file installs first thing at start-up.

#include <string>

void WideToUtf8(const std::wstring& strSource, std::string& strDestination);
void WideToCp949(const std::wstring& strSource, std::string& strDestination);
void Utf8ToWide(const std::string& strSource, std::wstring& strDestination);
void Cp949ToWide(const std::string& strSource, std::wstring& strDestination);

class IStringConverter;

// The string converter over WideToCp949 and Cp949ToWide.
IStringConverter& GetAppStringConverter();
