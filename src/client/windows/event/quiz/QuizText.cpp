/*
 * Formats one number into a text from the UI table. For seconds it first inspects the text's
 * directive, so that the argument passed has the width the format will read.
 */
#include "client/windows/event/quiz/QuizText.h"

#include "client/table/CsUITextMng.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <limits>

bool NamesWideInteger(const std::wstring& strText)
{
    for (size_t i = 0; i + 1 < strText.size(); ++i) {
        if (strText[i] != L'%')
            continue;
        // A doubled percent sign is a literal, so both characters are skipped: "%% %lld" is judged
        // by its second part.
        if (strText[i + 1] == L'%') {
            ++i;
            continue;
        }
        size_t j = i + 1;
        // Steps over flags, width and precision: in "%05lld" it passes 0 and 5 and stops at "ll".
        while (j < strText.size() && (std::wcschr(L"-+ #0.", strText[j]) != nullptr || std::iswdigit(strText[j])))
            ++j;
        const std::wstring_view kRest = std::wstring_view(strText).substr(j);
        // The first real directive decides, so "%d %lld" gives false.
        return kRest.starts_with(L"ll") || kRest.starts_with(L"I64");
    }
    return false;
}

std::wstring QuizSecondsText(const char* szKey, int64_t nSeconds)
{
    if (g_pUITextMng == nullptr)
        return GetUIText(szKey);
    if (NamesWideInteger(g_pUITextMng->GetText(szKey)))
        return g_pUITextMng->GetFormatText(szKey, nSeconds);
    // Clamping keeps the sign: 3000000000 becomes 2147483647, where a plain cast would turn
    // negative.
    const int64_t nClamped = std::clamp<int64_t>(nSeconds, std::numeric_limits<int32_t>::min(),
                                                 std::numeric_limits<int32_t>::max());
    return g_pUITextMng->GetFormatText(szKey, static_cast<int32_t>(nClamped));
}

std::wstring QuizNumberText(const char* szKey, int32_t nValue)
{
    return g_pUITextMng != nullptr ? g_pUITextMng->GetFormatText(szKey, nValue) : GetUIText(szKey);
}
