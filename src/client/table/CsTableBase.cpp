/*
 * Turns a load mode into a source of bytes and hands those bytes to the manager's own parser. The
 * two binary modes differ only in the source they name: both build a path and meet in
 * _LoadTablePath, which holds the whole file in memory while the callback reads it. Workbook and
 * unknown modes bypass that path and go straight to virtual methods.
 */
#include "client/table/CsTableBase.h"

#include "client/table/CsTableMng.h"
#include "client/table/TableFile.h"
#include "client/table/TableMessage.h"

#include <cstdio>
#include <vector>

bool CsTableBase::Load(const char* szBinDir)
{
    return Load(szBinDir, g_nFileTableType);
}

bool CsTableBase::Load(const char* szBinDir, int nMode)
{
    switch (nMode) {
    case FT_EXCEL:
        return _LoadExcel();
    case FT_FILE:
        return _LoadBin(szBinDir);
    case FT_FILEPACK:
        return _LoadFilePack(szBinDir);
    default:
        return _LoadOtherMode(nMode);
    }
}

bool CsTableBase::_LoadExcel()
{
    return false;
}

bool CsTableBase::_LoadOtherMode(int /*nMode*/)
{
    return true;
}

bool CsTableBase::_OnMissingFile(const char* szPath)
{
    ShowMissingTableFile(szPath);
    return false;
}

bool CsTableBase::_LoadBin(const char* szBinDir)
{
    char szPath[260];
    if (!_MakePath(szBinDir, _GetFileName(), szPath))
        return false;
    return _LoadTablePath(eSOURCE::Loose, kTablePack, szPath, [this](CsTableReader& r) { return _ReadFile(r); });
}

bool CsTableBase::_LoadFilePack(const char* szBinDir)
{
    char szPath[260];
    if (!_MakePath(szBinDir, _GetFileName(), szPath))
        return false;
    return _LoadTablePath(eSOURCE::Pack, kTablePack, szPath, [this](CsTableReader& r) { return _ReadFile(r); });
}

bool CsTableBase::_LoadTablePath(eSOURCE eSource, int nPack, const char* szPath, const ReadFn& fnRead)
{
    std::vector<uint8_t> kBytes;
    const eTableFileResult eResult = eSource == eSOURCE::Loose ? ReadLooseTableFile(szPath, kBytes)
                                                                : ReadPackTableFile(nPack, szPath, kBytes);
    switch (eResult) {
    case eTableFileResult::Ok:
        break;
    case eTableFileResult::Missing:
        return _OnMissingFile(szPath);
    // Nothing has been parsed yet at this point, so the manager is left as it was, without a
    // Delete.
    case eTableFileResult::PackClosed:
    case eTableFileResult::ReadError:
        return false;
    }

    CsTableReader kReader(kBytes);
    // A file must be used up exactly: bytes left over mean its records are not the size this program
    // expects, and what was read from it cannot be trusted either.
    if (fnRead(kReader) && !kReader.Failed() && kReader.AtEnd())
        return true;
    // The callback may have stored records before it failed. Delete clears the whole manager,
    // including what earlier files of a multi-file table added.
    Delete();
    return false;
}

bool CsTableBase::_MakePath(const char* szBinDir, const char* szFileName, char (&szPath)[260])
{
    // snprintf returns the full length without the terminator, so 259 characters fit and 260 do
    // not. A shortened path could name a different file, so it is blanked and refused.
    const int nLength = std::snprintf(szPath, sizeof szPath, "%s\\%s", szBinDir ? szBinDir : "", szFileName);
    if (nLength < 0 || static_cast<size_t>(nLength) >= sizeof szPath) {
        szPath[0] = '\0';
        return false;
    }
    return true;
}
