#include "client/table/VersionedSheet.h"

#include "client/table/TableMessage.h"

bool OpenVersionedSheet(CsExcelReader& kReader, const char* szPath, const char* szSheet, uint32_t nVersion,
                        const wchar_t* szWhat)
{
    kReader.Open(szPath, szSheet);  // a sheet that did not open reads as empty
    return CheckSheetVersion(kReader, nVersion, szWhat);
}

bool CheckSheetVersion(CsExcelReader& kReader, uint32_t nVersion, const wchar_t* szWhat)
{
    uint32_t nSheetVersion = 0;
    if (kReader.GetInt(0, nSheetVersion) != nVersion) {
        ShowWrongSheetVersion(szWhat);
        return false;
    }
    kReader.SetRow(2);
    return true;
}
