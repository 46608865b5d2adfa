/*
 * Expands the bracketed tags of a message text in one left-to-right pass over the source. Plain
 * characters go straight to a bounded buffer, while a completed tag takes the next argument and is
 * turned into text according to its name. Inserted text is not scanned again, so brackets inside
 * an argument or a money amount stay literal. The arguments are untyped, so the caller must pass
 * pointers that match the tags of the table text.
 */
#include "client/windows/common/MessageFormat.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/ui/InterfaceResources.h"

#include <cwchar>
#include <string_view>

namespace {

// The formatted text under construction: appends never pass the buffer's last character.
class BoundedText
{
public:
    explicit BoundedText(wchar_t (&szOut)[MESSAGE_TEXT_LENGTH]) : m_szOut(szOut) { m_szOut[0] = L'\0'; }

    void Append(std::wstring_view kText)
    {
        for (wchar_t c : kText) {
            if (m_nLength + 1 >= MESSAGE_TEXT_LENGTH)
                return;
            m_szOut[m_nLength++] = c;
        }
        m_szOut[m_nLength] = L'\0';
    }

private:
    wchar_t (&m_szOut)[MESSAGE_TEXT_LENGTH];
    size_t m_nLength = 0;
};

// A wide-text argument: at most 256 characters of it.
std::wstring_view ArgumentText(const void* pArg)
{
    const auto* szText = static_cast<const wchar_t*>(pArg);
    // The limit ends the search for a terminator after 256 characters, so a longer or unterminated
    // argument is not read beyond that.
    return std::wstring_view(szText, wcsnlen(szText, MESSAGE_TEXT_LENGTH));
}

// Appends the replacement of a completed tag (its name without brackets); false when the tag is not one
// the formatter knows, so that it stays as written.
bool AppendReplacement(BoundedText& kOut, std::wstring_view kTag, const void* pArg)
{
    wchar_t szValue[MESSAGE_TEXT_LENGTH];
    if (kTag == L"str") {
        kOut.Append(ArgumentText(pArg));
    } else if (kTag == L"commandnotice") {
        kOut.Append(ArgumentText(pArg));
        // The sound is a side effect of formatting: it plays each time such a tag is expanded,
        // whether or not the text is shown.
        PlayInterfaceSoundFile("System\\Notice.wav");
    } else if (kTag == L"money") {
        // A money record begins with its tera, mega and bit parts.
        const auto* pParts = static_cast<const int*>(pArg);
        FormatMoneyParts(pParts[0], pParts[1], pParts[2], szValue, MESSAGE_TEXT_LENGTH);
        kOut.Append(szValue);
    } else if (kTag == L"int") {
        std::swprintf(szValue, MESSAGE_TEXT_LENGTH, L"%d", *static_cast<const int*>(pArg));
        kOut.Append(szValue);
    } else if (kTag == L"rtime") {
        FormatRemainTime(*static_cast<const int*>(pArg), szValue, MESSAGE_TEXT_LENGTH);
        kOut.Append(szValue);
    } else {
        return false;
    }
    return true;
}

} // namespace

void FormatMessageText(const wchar_t* szText, void* const apArgs[5], wchar_t (&szOut)[MESSAGE_TEXT_LENGTH])
{
    BoundedText kOut(szOut);
    std::wstring_view kText(szText, wcsnlen(szText, MESSAGE_TEXT_LENGTH));
    // Without the final % even complete tags are copied literally; with it, the mark itself is
    // dropped before the scan.
    if (kText.empty() || kText.back() != L'%') {
        kOut.Append(kText);
        return;
    }
    kText.remove_suffix(1);

    size_t nNextArg = 0;
    size_t nTagStart = std::wstring_view::npos;  // index of the open tag's "[", or none
    for (size_t i = 0; i < kText.size(); ++i) {
        const wchar_t c = kText[i];
        if (c == L'[') {
            if (nTagStart != std::wstring_view::npos)
                kOut.Append(kText.substr(nTagStart, i - nTagStart));  // an unfinished tag stays as written
            nTagStart = i;
            continue;
        }
        if (nTagStart == std::wstring_view::npos) {
            kOut.Append(std::wstring_view(&kText[i], 1));
            continue;
        }
        if (c != L']')
            continue;
        const std::wstring_view kWhole = kText.substr(nTagStart, i + 1 - nTagStart);
        // For "[int]" at the start of the text, nTagStart is 0 and i is 4, so kWhole has 5
        // characters and kTag is "int".
        const std::wstring_view kTag = kWhole.substr(1, kWhole.size() - 2);
        nTagStart = std::wstring_view::npos;
        const void* pArg = nNextArg < 5 ? apArgs[nNextArg] : nullptr;
        ++nNextArg;
        // The null test must come first, because the replacement code reads through pArg.
        if (pArg == nullptr || !AppendReplacement(kOut, kTag, pArg))
            kOut.Append(kWhole);
    }
    if (nTagStart != std::wstring_view::npos)
        kOut.Append(kText.substr(nTagStart));
}

void FormatMoneyParts(int nTera, int nMega, int nBit, wchar_t* szOut, size_t nLength)
{
    // Only leading zero parts are dropped: 2, 0, 7 gives "2[T] 0[M] 7[B]", while 0, 5, 0 gives
    // "5[M] 0[B]".
    if (nTera != 0)
        std::swprintf(szOut, nLength, L"%d[T] %d[M] %d[B]", nTera, nMega, nBit);
    else if (nMega != 0)
        std::swprintf(szOut, nLength, L"%d[M] %d[B]", nMega, nBit);
    else
        std::swprintf(szOut, nLength, L"%d[B]", nBit);
}

void FormatRemainTime(int nSeconds, wchar_t* szOut, size_t nLength)
{
    const int nDays = nSeconds / 86400;
    // Total hours, not hours within the day: 93784 seconds give 1 day, 26 hours and 1563 - 1560 =
    // 3 minutes, printed as 1, 2 and 3 with the last 4 seconds dropped.
    const int nHours = nSeconds / 3600;
    const int nMinutes = nSeconds / 60 - 60 * nHours;
    // The translated text is the format string, so a translation must keep the same %d fields in
    // the same order.
    if (nDays >= 1)
        std::swprintf(szOut, nLength, TranslateKorToEng(L"%d 일 %d 시간 %d 분"), nDays, nHours - 24 * nDays, nMinutes);
    else if (nHours >= 1)
        std::swprintf(szOut, nLength, TranslateKorToEng(L"%d 시간 %d 분"), nHours, nMinutes);
    else if (nSeconds >= 60)
        std::swprintf(szOut, nLength, TranslateKorToEng(L"%d 분"), nMinutes);
    else if (nSeconds >= 1)
        std::swprintf(szOut, nLength, TranslateKorToEng(L"%d 초"), nSeconds);
    else if (nLength > 0)
        szOut[0] = L'\0';
}
