#pragma once
// The message boxes of the table system (modal, titled "CsMessage", OK button). Every box of the table
// system goes through TableMessageW, which hands it to the installed ITableMessages (the shell shows
// it in the edition's language).

// A box of the MB_* type with a table text (a format, as CsMessageW takes it); the pressed button.
int TableMessageW(unsigned int uType, const wchar_t* szFormat, ...);

// "FileTable Type not FT_FILEPACK": the tables are about to load in a mode other than the shipping one.
void ShowFileTableTypeNotPack();

// "<path> 파일이 존재 하지 않습니다." (the file does not exist) with the table file's full path, a narrow
// code-page-949 path.
void ShowMissingTableFile(const char* szPath);

// The server line-up table's wording of the same box: "<path> 파일이 존재하지 않습니다." (no space).
void ShowMissingLineUpFile(const char* szPath);

// The item workbooks' wording of the same box: "<path> 이 존재 하지 않습니다." with the workbook path.
void ShowMissingItemWorkbook(const char* szPath);

// "Table : <path>, Sheet : <sheet> - 파일이 존재 하지 않습니다.": a workbook sheet did not open.
void ShowMissingWorkbookSheet(const char* szPath, const wchar_t* szSheet);

// "<path>\n<sheet> 시트 오픈 실패. Excel 수정이 필요합니다.": a sheet the load cannot do without did not
// open (the sheet failed to open and the workbook needs fixing).
void ShowBrokenWorkbookSheet(const char* szPath, const wchar_t* szSheet);

// "<path> 파일에 <sheet> 씨트가 존재 하지 않습니다." (the sheet does not exist in the file), narrow.
void ShowMissingSheetOfFile(const char* szPath, const char* szSheet);

// "<workbook> 버젼이 틀립니다.\n보렌에게 문의해주세요.": a workbook's version cell is not the one the
// reader knows ("Npc.xls", "Quest.xls").
void ShowWrongSheetVersion(const wchar_t* szWhat);

// "<sheet> 의 버젼이 틀립니다.\n보렌에게 문의해주세요.": the same for one sheet of a workbook ("Map.xls
// Start Sheet"). The Korean word belongs to the format, so the dictionary translates the whole text and
// the argument is the sheet's name alone.
void ShowWrongVersionOfSheet(const wchar_t* szSheet);
