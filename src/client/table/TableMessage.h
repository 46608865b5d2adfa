#pragma once
// The message boxes of the table system (modal, titled "CsMessage", OK button).

// "FileTable Type not FT_FILEPACK": the tables are about to load in a mode other than the shipping one.
void ShowFileTableTypeNotPack();

// "<path> 파일이 존재 하지 않습니다." (the file does not exist) with the table file's full path, a narrow
// code-page-949 path.
void ShowMissingTableFile(const char* szPath);

// The server line-up table's wording of the same box: "<path> 파일이 존재하지 않습니다." (no space).
void ShowMissingLineUpFile(const char* szPath);
