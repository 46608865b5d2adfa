/*
 * Answers country questions by comparing the global country code on each call, so a changed code
 * counts at once.
 */
#include "client/table/WorkbookCountry.h"

#include "client/table/CsTableMng.h"

bool IsWorkbookCountry()
{
    return g_nCountryCode >= 100 && g_nCountryCode <= 106;
}

bool IsKoreanCountry()
{
    return g_nCountryCode == 100 || g_nCountryCode == 101;
}

bool ReadsWideCells()
{
    return g_nCountryCode == 103 || g_nCountryCode == 105 || g_nCountryCode == 106;
}
