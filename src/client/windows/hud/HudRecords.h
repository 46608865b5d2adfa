#pragma once
// What the HUD windows read out of table records, in one place: the capsule picture of an item's second
// type, the attendance period's calendar fields as shown, and the announced quiz's start in server
// seconds (the quiz window reads the start the same way).

#include "client/table/CsEventTableMng.h"

#include <cstdint>

namespace HudRecords {

// The capsule cell of a capsule item's second type: 12 -> 1, 13 -> 2, 14 -> 3, any other -> 0.
inline int CapsuleCell(int nSecondType)
{
    return nSecondType >= 12 && nSecondType <= 14 ? nSecondType - 11 : 0;
}

// A stored date as it is shown: the year from 1900 and the month from 0.
inline int ShownYear(const CsEventTableMng::sDATE_TIME& kDate) { return kDate.nYear + 1900; }
inline int ShownMonth(const CsEventTableMng::sDATE_TIME& kDate) { return kDate.nMonth + 1; }

// The quiz's start ("year-month-day hour:minute:second", the table's date form) in the seconds the game
// server counts (local time counted as UTC); -1 when the text is not such a date.
int64_t QuizStartSeconds(const CsEventTableMng::sEXAM_TIME& kTime);

} // namespace HudRecords
