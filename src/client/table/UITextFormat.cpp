/*
 * Formats UI texts without handing the caller's format to printf. FormatUIText copies plain
 * characters and, at each '%', has ParseDirective read the directive, Matches compare it with the
 * next argument, and AppendDirective write the result. Texts and characters are padded here, while
 * numbers go to snprintf with a directive rebuilt from the parsed parts. The result is collected
 * in a separate string, so a refusal midway never leaves half a text in the output.
 */
#include "client/table/UITextFormat.h"

#include <cstdio>
#include <vector>

namespace {

// Also bounds the arithmetic in ReadNumber and the size of the small buffers in AppendDirective.
constexpr int kMaxWidthOrPrecision = 512;

// One parsed directive.
struct sDIRECTIVE {
    // May hold the same flag several times, as parsed; AppendDirective reduces it to one of each.
    std::string kFlags;
    int nWidth = -1;      // -1: none
    int nPrecision = -1;  // -1: none
    enum class eSIZE { Default, Short, Char, Int64 } eSize = eSIZE::Default;
    wchar_t cConversion = 0;
};

bool IsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// Reads a decimal number of at most kMaxWidthOrPrecision; false when it is larger.
bool ReadNumber(std::wstring_view kText, size_t& nPos, int& nOut)
{
    // With no digits the result is 0 and the read succeeds, so "%.d" means precision 0, as in
    // printf.
    nOut = 0;
    while (nPos < kText.size() && IsDigit(kText[nPos])) {
        nOut = nOut * 10 + (kText[nPos] - L'0');
        // Checked after every digit, so nOut cannot overflow: "600" passes 6 and 60, then stops at
        // 600.
        if (nOut > kMaxWidthOrPrecision)
            return false;
        ++nPos;
    }
    return true;
}

bool StartsWith(std::wstring_view kText, size_t nPos, std::wstring_view kPrefix)
{
    // At the end of the text substr gives an empty view and the answer is false. nPos must not
    // exceed the size, or substr throws.
    return kText.substr(nPos, kPrefix.size()) == kPrefix;
}

// Parses the directive after a '%' at nPos (nPos ends past it). False for anything not understood.
bool ParseDirective(std::wstring_view kText, size_t& nPos, sDIRECTIVE& kOut)
{
    // Leading zeros are taken here as flags, so "%05d" gives flag '0' and width 5. The narrowing
    // cast loses nothing because the accepted flags are all ASCII.
    while (nPos < kText.size() && std::wstring_view(L"-+ #0").find(kText[nPos]) != std::wstring_view::npos)
        kOut.kFlags.push_back(static_cast<char>(kText[nPos++]));
    if (nPos < kText.size() && IsDigit(kText[nPos]) && !ReadNumber(kText, nPos, kOut.nWidth))
        return false;
    if (nPos < kText.size() && kText[nPos] == L'.') {
        ++nPos;
        if (!ReadNumber(kText, nPos, kOut.nPrecision))
            return false;
    }

    // Longer prefixes are tried before shorter ones; if a single 'l' were taken first, "%lld"
    // would leave the second 'l' as its conversion and be refused.
    if (StartsWith(kText, nPos, L"I64") || StartsWith(kText, nPos, L"ll")) {
        kOut.eSize = sDIRECTIVE::eSIZE::Int64;
        nPos += kText[nPos] == L'I' ? 3 : 2;
    } else if (StartsWith(kText, nPos, L"I32")) {
        nPos += 3;
    } else if (StartsWith(kText, nPos, L"hh")) {
        kOut.eSize = sDIRECTIVE::eSIZE::Char;
        nPos += 2;
    } else if (nPos < kText.size() && kText[nPos] == L'h') {
        kOut.eSize = sDIRECTIVE::eSIZE::Short;
        ++nPos;
    } else if (nPos < kText.size() && (kText[nPos] == L'l' || kText[nPos] == L'w')) {
        ++nPos; // 32-bit integers, and the wide form of texts and characters: the default anyway
    }

    // The text ended inside the directive, as in "100%" or "%5".
    if (nPos >= kText.size())
        return false;
    kOut.cConversion = kText[nPos++];
    switch (kOut.cConversion) {
    case L'd': case L'i': case L'u': case L'o': case L'x': case L'X':
        return true;
    case L'c': case L's':
        return kOut.eSize == sDIRECTIVE::eSIZE::Default; // h would mean a narrow character or text
    case L'e': case L'E': case L'f': case L'F': case L'g': case L'G': case L'a': case L'A':
        return kOut.eSize == sDIRECTIVE::eSIZE::Default;
    default:
        return false; // %n, %p, %S, %C and everything unknown
    }
}

// Keeps the type passed to snprintf in step with the directive. Short and Char directives take an
// Int32 argument, while "%d" against a 64-bit value is refused, as is "%lld" against a 32-bit one.
bool Matches(const sDIRECTIVE& kDirective, const sFORMAT_ARG& kArg)
{
    switch (kDirective.cConversion) {
    case L's':
        return kArg.eKind == sFORMAT_ARG::eKIND::WideText;
    case L'c':
        return kArg.eKind == sFORMAT_ARG::eKIND::Int32;
    case L'e': case L'E': case L'f': case L'F': case L'g': case L'G': case L'a': case L'A':
        return kArg.eKind == sFORMAT_ARG::eKIND::Double;
    default:
        return kArg.eKind == (kDirective.eSize == sDIRECTIVE::eSIZE::Int64 ? sFORMAT_ARG::eKIND::Int64
                                                                             : sFORMAT_ARG::eKIND::Int32);
    }
}

// A numeric directive through the C library, with the argument passed as exactly the type its
// (rebuilt) directive names.
template <typename T> void AppendNumber(std::wstring& kOut, const char* szSpec, T value)
{
    // The first call only measures; the second writes into a buffer with room for the terminator.
    // A length of 0 is valid, since "%.0d" prints nothing for the value 0.
    const int nLength = std::snprintf(nullptr, 0, szSpec, value);
    if (nLength <= 0)
        return;
    std::vector<char> kBuffer(static_cast<size_t>(nLength) + 1);
    std::snprintf(kBuffer.data(), kBuffer.size(), szSpec, value);
    for (int i = 0; i < nLength; ++i)
        kOut.push_back(static_cast<wchar_t>(static_cast<unsigned char>(kBuffer[static_cast<size_t>(i)])));
}

void AppendPadded(std::wstring& kOut, const sDIRECTIVE& kDirective, std::wstring_view kText)
{
    // Width 5 with "abc" gives 2 spaces; a text as long as the width or longer is not cut. Padding
    // is spaces even when the '0' flag is set.
    const size_t nPad = kDirective.nWidth > 0 && static_cast<size_t>(kDirective.nWidth) > kText.size()
                            ? static_cast<size_t>(kDirective.nWidth) - kText.size()
                            : 0;
    const bool bLeft = kDirective.kFlags.find('-') != std::string::npos;
    if (!bLeft)
        kOut.append(nPad, L' ');
    kOut.append(kText);
    if (bLeft)
        kOut.append(nPad, L' ');
}

void AppendDirective(std::wstring& kOut, const sDIRECTIVE& kDirective, const sFORMAT_ARG& kArg)
{
    const wchar_t c = kDirective.cConversion;
    if (c == L's') {
        // Precision limits the text before padding: "%5.3s" with "abcdef" gives two spaces and
        // "abc". The unset value -1 keeps the whole text.
        std::wstring_view kText = kArg.kText;
        if (kDirective.nPrecision >= 0)
            kText = kText.substr(0, static_cast<size_t>(kDirective.nPrecision));
        AppendPadded(kOut, kDirective, kText);
        return;
    }
    if (c == L'c') {
        // Only the low 16 bits of the value form the character, and a precision has no effect.
        const wchar_t cChar = static_cast<wchar_t>(static_cast<uint16_t>(kArg.nValue));
        AppendPadded(kOut, kDirective, std::wstring_view(&cChar, 1));
        return;
    }

    // The directive rebuilt for the C library: each flag once, the width and precision (both checked
    // small), the C length for the argument's size, the conversion.
    const bool bSigned = c == L'd' || c == L'i';
    const char* szLength = "";
    if (kArg.eKind != sFORMAT_ARG::eKIND::Double) {
        switch (kDirective.eSize) {
        case sDIRECTIVE::eSIZE::Int64: szLength = "ll"; break;
        case sDIRECTIVE::eSIZE::Short: szLength = "h"; break;
        case sDIRECTIVE::eSIZE::Char: szLength = "hh"; break;
        case sDIRECTIVE::eSIZE::Default: break;
        }
    }
    // Five distinct flags and a terminator fill this exactly, which is why repeated flags must be
    // dropped.
    char szFlags[6] = {};
    size_t nFlags = 0;
    for (char cFlag : { '-', '+', ' ', '#', '0' })
        if (kDirective.kFlags.find(cFlag) != std::string::npos)
            szFlags[nFlags++] = cFlag;
    char szWidth[8] = {};
    if (kDirective.nWidth >= 0)
        std::snprintf(szWidth, sizeof szWidth, "%d", kDirective.nWidth);
    char szPrecision[8] = {};
    if (kDirective.nPrecision >= 0)
        std::snprintf(szPrecision, sizeof szPrecision, ".%d", kDirective.nPrecision);
    // The longest directive is 16 characters: the percent sign, 5 flags, 3 for the width, 4 for
    // the precision, 2 for the length and the conversion. For example, "%-08.3I64d" becomes
    // "%-08.3lld".
    char szSpec[32];
    std::snprintf(szSpec, sizeof szSpec, "%%%s%s%s%s%c", szFlags, szWidth, szPrecision, szLength,
                  static_cast<char>(c));

    // The casts choose the variadic argument's type, which must agree with szSpec. They also
    // reinterpret the stored bits: an int of -1 prints as 4294967295 under "%u".
    if (kArg.eKind == sFORMAT_ARG::eKIND::Double)
        AppendNumber(kOut, szSpec, kArg.fValue);
    else if (kDirective.eSize == sDIRECTIVE::eSIZE::Int64 && bSigned)
        AppendNumber(kOut, szSpec, static_cast<long long>(kArg.nValue));
    else if (kDirective.eSize == sDIRECTIVE::eSIZE::Int64)
        AppendNumber(kOut, szSpec, static_cast<unsigned long long>(kArg.nValue));
    else if (bSigned)
        AppendNumber(kOut, szSpec, static_cast<int>(static_cast<int32_t>(kArg.nValue)));
    else
        AppendNumber(kOut, szSpec, static_cast<unsigned>(static_cast<uint32_t>(kArg.nValue)));
}

} // namespace

bool FormatUIText(std::wstring& kOut, std::wstring_view kFormat, std::span<const sFORMAT_ARG> kArgs)
{
    // Cleared before anything is read, so neither kFormat nor a text argument may view kOut's own
    // storage.
    kOut.clear();
    std::wstring kResult;
    size_t nArg = 0;
    for (size_t nPos = 0; nPos < kFormat.size();) {
        const wchar_t c = kFormat[nPos++];
        if (c != L'%') {
            kResult.push_back(c);
            continue;
        }
        // An escaped percent sign uses up no argument.
        if (nPos < kFormat.size() && kFormat[nPos] == L'%') {
            kResult.push_back(L'%');
            ++nPos;
            continue;
        }
        sDIRECTIVE kDirective;
        // The argument count is tested before kArgs is indexed, so "%d %d" with one argument fails
        // at the second directive.
        if (!ParseDirective(kFormat, nPos, kDirective) || nArg >= kArgs.size() ||
            !Matches(kDirective, kArgs[nArg]))
            return false;
        AppendDirective(kResult, kDirective, kArgs[nArg++]);
    }
    // The limit applies to the finished text, so directives beyond the cut must still match their
    // arguments.
    if (kResult.size() > kMaxFormattedUnits)
        kResult.resize(kMaxFormattedUnits);
    kOut = std::move(kResult);
    return true;
}
