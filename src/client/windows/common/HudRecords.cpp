#include "client/windows/common/HudRecords.h"

#include "client/shell/TranslateKorToEng.h"
#include "net/NetClock.h"

#include <cwchar>
#include <iterator>

int64_t HudRecords::QuizStartSeconds(const CsEventTableMng::sEXAM_TIME& kTime)
{
    // The stored text may fill its field: only the units before the field's end count.
    wchar_t szText[std::size(kTime.szStart) + 1] = {};
    wcsncpy(szText, kTime.szStart, std::size(kTime.szStart));
    const char* szNarrow = ConvertToCP949(szText);
    if (szNarrow == nullptr || szNarrow[0] == '\0')
        return -1;
    return ParseDateTimeUTC(szNarrow);
}
