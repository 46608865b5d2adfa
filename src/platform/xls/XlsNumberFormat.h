#pragma once
// Which number formats show a date, shared by both workbook formats (their format tables differ, the
// built-in ids and the codes do not).

#include "platform/xls/CXlsCell.h"

#include <string>

// A custom format by its code: days or years make a date, hours or seconds a time (a lone "m" follows
// whichever is there); only the first section counts, quoted and escaped text is skipped.
CXlsCell::eDATE XlsDateKindOfFormatCode(const std::string& kCode);
// A built-in format by its id.
CXlsCell::eDATE XlsDateKindOfBuiltInFormat(unsigned int nId);
