/*
 * Forwards conversions between UTF-16 and code page 949 to one replaceable converter held in a
 * file-wide seam, so a newly installed converter serves all these helpers at once.
 */
#include "base/StringConvert.h"

#include "base/InstalledSeam.h"

void IStringConverter::ToCodePage949(const std::wstring&, std::string&) {}
void IStringConverter::FromCodePage949(const std::string&, std::wstring&) {}

namespace {
InstalledSeam<IStringConverter> s_kConverter;
}

IStringConverter& GetStringConverter()
{
    return s_kConverter.Get();
}

IStringConverter* SetStringConverter(IStringConverter* pConverter)
{
    return s_kConverter.Set(pConverter);
}

void ConvertToMultiByte(const std::wstring& in, std::string& out)
{
    GetStringConverter().ToCodePage949(in, out);
}

void ConvertToWide(std::wstring& out, const std::string& in)
{
    GetStringConverter().FromCodePage949(in, out);
}

void ConvertCStrToWide(std::wstring& out, const char* szIn)
{
    // Null returns before `out` is touched, so the caller keeps its old text; ReplaceAllWithNarrow
    // counts on this with a fresh empty string.
    if (szIn == nullptr)
        return;
    const std::string copy(szIn);
    GetStringConverter().FromCodePage949(copy, out);
}
