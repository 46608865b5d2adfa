#pragma once
// Conversion between UTF-16 and narrow text through four converters that the application installs at
// start-up. Until they are installed the conversions do nothing (the output keeps its value).

#include <string>

using WideToNarrowConverter = void (*)(const std::wstring& in, std::string& out);
using NarrowToWideConverter = void (*)(const std::string& in, std::wstring& out);

// Installs the four converters (null uninstalls one). The converters themselves decide what an
// empty input does; the application's leave the output as it was.
// NOT thread safe: install before any other thread converts text.
void SetStringConverters(WideToNarrowConverter pfnWideToUtf8, WideToNarrowConverter pfnWideToCp949,
                         NarrowToWideConverter pfnUtf8ToWide, NarrowToWideConverter pfnCp949ToWide);

void ConvertToMultiByte(const std::wstring& in, std::string& out); // UTF-16 -> code page 949
void ConvertToWide(std::wstring& out, const std::string& in);      // code page 949 -> UTF-16
void ConvertCStrToWide(std::wstring& out, const char* szIn);       // the same for a C text (null: nothing)
