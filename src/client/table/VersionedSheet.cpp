/*
 * Compares a sheet's version cell with the version the caller expects and moves the reader to the
 * data only when they match. The three entry points share one check; they differ in which message
 * reports a mismatch and in whether the sheet is opened here or by the caller.
 */
#include "client/table/VersionedSheet.h"

#include "client/table/TableMessage.h"

namespace {

bool CheckVersionCell(CsExcelReader& kReader, uint32_t nVersion, void (*pShowWrong)(const wchar_t*),
                      const wchar_t* szWhat)
{
    uint32_t nSheetVersion = 0;
    if (kReader.GetInt(0, nSheetVersion) != nVersion) {
        pShowWrong(szWhat);
        return false;
    }
    // Reached only on a match; after a mismatch the reader stays on the row it had.
    kReader.SetRow(2);
    return true;
}

} // namespace

bool OpenVersionedSheet(CsExcelReader& kReader, const char* szPath, const char* szSheet, uint32_t nVersion,
                        const wchar_t* szSheetName)
{
    kReader.Open(szPath, szSheet);  // a sheet that did not open reads as empty
    return CheckSheetVersion(kReader, nVersion, szSheetName);
}

bool CheckSheetVersion(CsExcelReader& kReader, uint32_t nVersion, const wchar_t* szSheetName)
{
    return CheckVersionCell(kReader, nVersion, &ShowWrongVersionOfSheet, szSheetName);
}

bool CheckWorkbookVersion(CsExcelReader& kReader, uint32_t nVersion, const wchar_t* szWorkbook)
{
    return CheckVersionCell(kReader, nVersion, &ShowWrongSheetVersion, szWorkbook);
}
