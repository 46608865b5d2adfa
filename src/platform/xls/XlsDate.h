#pragma once
// Spreadsheet serial days and their text.
//
// A serial day counts days since 1899-12-30 (the 1900 date system from 1900-03-01 on, which is every
// date a game table holds); the fraction is the time of day, rounded to the second.

#include "platform/xls/CXlsCell.h"

#include <string>

// "YYYY-MM-DD", "YYYY-MM-DD hh:mm:ss" or "hh:mm:ss" by the kind; empty for eDATE::None or a serial
// outside the years 1 to 9999.
std::wstring FormatXlsDate(double dSerial, CXlsCell::eDATE eKind);

// The days the 1904 date system's serials lie behind the 1900 system's.
constexpr double kXls1904Offset = 1462.0;
