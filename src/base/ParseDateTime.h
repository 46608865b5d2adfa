#pragma once
// Reads "year-month-day hour:minute:second" (for example "2024-03-05 17:08:09") into a broken-down
// time record.

struct tm;

// Fills the work record's year (less 1900), month (less 1), day, hour, minute and second from the
// text and copies the whole work record to `pOut`; its other fields keep what the caller put there.
// Each number after the first is read just past the next '-', '-', ' ', ':' and ':' in turn (the
// position stays when the rest of the text holds none); signs are dropped (absolute values).
// `pWork` may be null: `pOut` is then the work record.
void ParseDateTime(tm* pOut, const char* szText, tm* pWork = nullptr);
