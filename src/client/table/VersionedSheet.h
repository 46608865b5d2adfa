#pragma once
// The workbook sheets that carry their version in the first cell (column 0 of row 1), with their data
// from row 3 on.

#include "client/table/CsExcelReader.h"

#include <cstdint>

// Opens the sheet and checks its version cell. A sheet that did not open reads as empty, so its version
// reads 0. On a version other than `nVersion` shows "<sheet> 의 버젼이 틀립니다." with its second line
// (ShowWrongVersionOfSheet, `szSheet` naming the sheet: "Map.xls Start Sheet") and answers false:
// nothing of the sheet is to be read. Otherwise stands on row 2, so that each MoveNext brings the next
// data row from row 3 on.
bool OpenVersionedSheet(CsExcelReader& kReader, const char* szPath, const char* szSheet, uint32_t nVersion,
                        const wchar_t* szSheetName);

// The same check on a sheet already open and standing on its first row.
bool CheckSheetVersion(CsExcelReader& kReader, uint32_t nVersion, const wchar_t* szSheetName);
// The same check where the box names the workbook ("<workbook> 버젼이 틀립니다.", ShowWrongSheetVersion).
bool CheckWorkbookVersion(CsExcelReader& kReader, uint32_t nVersion, const wchar_t* szWorkbook);
