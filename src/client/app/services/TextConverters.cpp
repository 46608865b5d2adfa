/*
 * Four thin wrappers choose the code page and the direction for the shared string helpers, and a
 * small adapter offers the 949 pair through IStringConverter.
 */
#include "client/app/services/TextConverters.h"

#include "base/StringConvert.h"
#include "net/NetText.h"

#include <windows.h>

namespace {

constexpr unsigned int kCodePage949 = 949;

// Adds no rule of its own: an empty input leaves out unchanged here too.
class StringConverterApp final : public IStringConverter
{
public:
    void ToCodePage949(const std::wstring& in, std::string& out) override { WideToCp949(in, out); }
    void FromCodePage949(const std::string& in, std::wstring& out) override { Cp949ToWide(in, out); }
};

StringConverterApp s_kConverter;

} // namespace

void WideToUtf8(const std::wstring& strSource, std::string& strDestination)
{
    // A caller that reuses strDestination must clear it first: if it holds "abc" and the source is
    // empty, it still holds "abc" afterwards.
    if (!strSource.empty())
        ToNarrowString(strSource, strDestination, CP_UTF8);
}

void WideToCp949(const std::wstring& strSource, std::string& strDestination)
{
    if (!strSource.empty())
        ToNarrowString(strSource, strDestination, kCodePage949);
}

void Utf8ToWide(const std::string& strSource, std::wstring& strDestination)
{
    if (!strSource.empty())
        ToWideString(strSource, strDestination, CP_UTF8);
}

void Cp949ToWide(const std::string& strSource, std::wstring& strDestination)
{
    if (!strSource.empty())
        ToWideString(strSource, strDestination, kCodePage949);
}

IStringConverter& GetAppStringConverter()
{
    return s_kConverter;
}
