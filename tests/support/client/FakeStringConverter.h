#pragma once
// The one fake of IStringConverter: installed for its lifetime (the converter it replaced is put back
// when it goes), it converts between UTF-16 and code page 949 through the system, as the program's own
// converter does, and counts the conversions.

#include "base/StringConvert.h"

#include <windows.h>

#include <string>

namespace test {

class FakeStringConverter final : public IStringConverter
{
public:
    FakeStringConverter() : m_pReplaced(SetStringConverter(this)) {}
    ~FakeStringConverter() override { SetStringConverter(m_pReplaced); }
    FakeStringConverter(const FakeStringConverter&) = delete;
    FakeStringConverter& operator=(const FakeStringConverter&) = delete;

    void ToCodePage949(const std::wstring& in, std::string& out) override
    {
        ++nConversions;
        if (in.empty())
            return;
        const int nSize = WideCharToMultiByte(kCodePage, 0, in.data(), static_cast<int>(in.size()), nullptr, 0,
                                              nullptr, nullptr);
        out.assign(static_cast<size_t>(nSize), '\0');
        WideCharToMultiByte(kCodePage, 0, in.data(), static_cast<int>(in.size()), out.data(), nSize, nullptr,
                            nullptr);
    }
    void FromCodePage949(const std::string& in, std::wstring& out) override
    {
        ++nConversions;
        if (in.empty())
            return;
        const int nSize = MultiByteToWideChar(kCodePage, 0, in.data(), static_cast<int>(in.size()), nullptr, 0);
        out.assign(static_cast<size_t>(nSize), L'\0');
        MultiByteToWideChar(kCodePage, 0, in.data(), static_cast<int>(in.size()), out.data(), nSize);
    }

    // --- records ---
    int nConversions = 0;

private:
    static constexpr unsigned int kCodePage = 949;
    IStringConverter* m_pReplaced;
};

} // namespace test
