#pragma once
// Conversion between UTF-16 and code page 949 through the converter the application installs at
// start-up (IStringConverter). Until one is installed the conversions do nothing (the output keeps its
// value).

#include <string>

// The two conversions the text helpers below ask for. The base answers leave the output as it was; the
// converter itself decides what an empty input does (the application's leaves the output as it was).
class IStringConverter
{
public:
    virtual ~IStringConverter() = default;
    virtual void ToCodePage949(const std::wstring& in, std::string& out);
    virtual void FromCodePage949(const std::string& in, std::wstring& out);
};

// The installed converter, or the base one; never null.
IStringConverter& GetStringConverter();
// Installs a converter (null restores the base) and returns the one it replaces (or null).
// NOT thread safe: install before any other thread converts text.
IStringConverter* SetStringConverter(IStringConverter* pConverter);

void ConvertToMultiByte(const std::wstring& in, std::string& out); // UTF-16 -> code page 949
void ConvertToWide(std::wstring& out, const std::string& in);      // code page 949 -> UTF-16
void ConvertCStrToWide(std::wstring& out, const char* szIn);       // the same for a C text (null: nothing)
