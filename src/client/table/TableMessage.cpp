/*
 * Builds the table system's message boxes. Each Show function pairs a Korean format text with its
 * arguments and passes them to TableMessageW, which packs them into a va_list and gives them to
 * whatever GetTableMessages returns. Narrow paths go through TablePathToWide first, since the wide
 * formats take wide texts.
 */
#include "client/table/TableMessage.h"

#include "client/table/ITableMessages.h"
#include "client/table/TableText.h"

#include <windows.h>

#include <cstdarg>

int TableMessageW(unsigned int uType, const wchar_t* szFormat, ...)
{
    va_list args;
    va_start(args, szFormat);
    // The answer is kept in a local so that va_end runs before the return.
    const int nAnswer = GetTableMessages().ShowMessage(uType, szFormat, args);
    va_end(args);
    return nAnswer;
}

void ShowFileTableTypeNotPack()
{
    TableMessageW(MB_OK, L"FileTable Type not FT_FILEPACK");
}

// Table paths are code-page-949 texts; the boxes show them as they read on a Korean system whatever the
// system's own code page is.
void ShowMissingTableFile(const char* szPath)
{
    // The converted path is a temporary that lives until the whole call ends, so its c_str() stays
    // valid while the message is shown.
    TableMessageW(MB_OK, L"%s 파일이 존재 하지 않습니다.", TablePathToWide(szPath).c_str());
}

void ShowMissingLineUpFile(const char* szPath)
{
    TableMessageW(MB_OK, L"%s 파일이 존재하지 않습니다.", TablePathToWide(szPath).c_str());
}

void ShowMissingItemWorkbook(const char* szPath)
{
    TableMessageW(MB_OK, L"%s 이 존재 하지 않습니다.", TablePathToWide(szPath).c_str());
}

void ShowMissingWorkbookSheet(const char* szPath, const wchar_t* szSheet)
{
    TableMessageW(MB_OK, L"Table : %s, Sheet : %s - 파일이 존재 하지 않습니다.", TablePathToWide(szPath).c_str(), szSheet);
}

void ShowBrokenWorkbookSheet(const char* szPath, const wchar_t* szSheet)
{
    TableMessageW(MB_OK, L"%s\n%s 시트 오픈 실패. Excel 수정이 필요합니다.", TablePathToWide(szPath).c_str(), szSheet);
}

void ShowMissingSheetOfFile(const char* szPath, const char* szSheet)
{
    // Here the sheet name is narrow too, so both arguments need converting.
    TableMessageW(MB_OK, L"%s 파일에 %s 씨트가 존재 하지 않습니다.", TablePathToWide(szPath).c_str(),
               TablePathToWide(szSheet).c_str());
}

void ShowWrongSheetVersion(const wchar_t* szWhat)
{
    TableMessageW(MB_OK, L"%s 버젼이 틀립니다.\n보렌에게 문의해주세요.", szWhat);
}

void ShowWrongVersionOfSheet(const wchar_t* szSheet)
{
    TableMessageW(MB_OK, L"%s 의 버젼이 틀립니다.\n보렌에게 문의해주세요.", szSheet);
}
