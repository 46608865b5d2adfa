#pragma once
// Formats a UI text with printf-style directives, after checking the directives against the arguments.
//
// UI texts come from a table file, so a text used as a format is outside input: a translated text with a
// directive too many, of the wrong kind (%s against a number) or of a dangerous kind (%n, %*d) must never
// reach a printf. FormatUIText parses the directives itself and formats only when each one matches the
// argument at its place; otherwise it reports failure and the caller shows the text as it stands.
//
// Directives understood (the wide-printf forms the texts are written in):
//   %%                       a percent sign
//   %d %i %u %o %x %X %c     a 32-bit integer (also with h, hh, l or I32); %c takes a character code
//   %lld %I64d ... (ll, I64) a 64-bit integer
//   %e %E %f %F %g %G %a %A  a floating-point number (also with l)
//   %s %ls %ws               a wide text
// with the flags "-+ #0", a width and a precision (each at most 512). Anything else does not match.
// Arguments left over after the last directive are ignored, as printf does.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

struct sFORMAT_ARG {
    enum class eKIND : uint8_t { Int32, Int64, Double, WideText };

    eKIND eKind = eKIND::Int32;
    int64_t nValue = 0;          // Int32 and Int64: the value's bits
    double fValue = 0.0;         // Double
    std::wstring_view kText;     // WideText
};

// One argument of a checked format. Integers of up to 32 bits (characters, enums, bool included) are
// Int32, of 64 bits Int64; float and double are Double; wide C texts and strings are WideText. Any other
// argument type is a compile error.
template <typename T> sFORMAT_ARG MakeFormatArg(const T& kValue)
{
    using U = std::decay_t<T>;
    sFORMAT_ARG kArg;
    if constexpr (std::is_enum_v<U>) {
        return MakeFormatArg(static_cast<std::underlying_type_t<U>>(kValue));
    } else if constexpr (std::is_integral_v<U>) {
        static_assert(sizeof(U) <= 8, "integer too wide for a format");
        kArg.eKind = sizeof(U) <= 4 ? sFORMAT_ARG::eKIND::Int32 : sFORMAT_ARG::eKIND::Int64;
        kArg.nValue = static_cast<int64_t>(kValue);
    } else if constexpr (std::is_same_v<U, float> || std::is_same_v<U, double>) {
        kArg.eKind = sFORMAT_ARG::eKIND::Double;
        kArg.fValue = static_cast<double>(kValue);
    } else if constexpr (std::is_array_v<T> && std::is_same_v<std::remove_cv_t<std::remove_extent_t<T>>, wchar_t>) {
        kArg.eKind = sFORMAT_ARG::eKIND::WideText; // a literal or a fixed wide field: up to its first zero
        kArg.kText = std::wstring_view(kValue, std::extent_v<T>);
        kArg.kText = kArg.kText.substr(0, std::min(kArg.kText.find(L'\0'), kArg.kText.size()));
    } else if constexpr (std::is_same_v<U, const wchar_t*> || std::is_same_v<U, wchar_t*>) {
        kArg.eKind = sFORMAT_ARG::eKIND::WideText;
        kArg.kText = kValue ? std::wstring_view(kValue) : std::wstring_view(L"(null)");
    } else if constexpr (std::is_same_v<U, std::wstring> || std::is_same_v<U, std::wstring_view>) {
        kArg.eKind = sFORMAT_ARG::eKIND::WideText;
        kArg.kText = kValue;
    } else {
        static_assert(sizeof(U) == 0, "a UI text format takes integers, floating-point numbers and wide texts");
    }
    return kArg;
}

// The longest formatted result, in UTF-16 units; longer results are cut.
constexpr size_t kMaxFormattedUnits = 1023;

// Formats `kFormat` into `kOut` when its directives match `kArgs`; false (kOut cleared) when they do not.
bool FormatUIText(std::wstring& kOut, std::wstring_view kFormat, std::span<const sFORMAT_ARG> kArgs);
