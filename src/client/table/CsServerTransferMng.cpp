/*
 * Holds the transfer flag, name and limits of each server in one map, filled from the table file
 * or from two workbook sheets, and answers lookups with 0 for whatever it lacks. An absent file or
 * unopened archive counts as a successful load, so callers get those zeros instead of an error. In
 * the workbook path the servers must be stored before the limits, which attach only to servers
 * already in the map.
 */
#include "client/table/CsServerTransferMng.h"

#include "client/table/CsExcelReader.h"
#include "client/table/TableMessage.h"
#include "client/table/WorkbookPath.h"

#include <windows.h>
#include "client/table/RecordLookup.h"
#include "client/table/TableFile.h"

#include "pack/PackArchives.h"

CsServerTransferMng* g_pServerTransferMng = nullptr;

namespace {

// The smallest size of a server record, 13 bytes: an empty name still takes its int32 unit count,
// and a server may have no limits.
constexpr size_t kServerBytes = 4 + 1 + 4 + 4; // index, flag, empty name, limit count
constexpr size_t kLimitBytes = 4 + 8;          // kind and value, unpadded

} // namespace

int64_t CsServerTransferMng::GetLimit(int32_t nKind, int32_t nServerIndex) const
{
    const sSERVER* pServer = FindEntry(m_mapServer, nServerIndex);
    if (pServer == nullptr)
        return 0;
    for (const sLIMIT& kLimit : pServer->vLimit)
        if (kLimit.nKind == nKind)
            return kLimit.nValue;
    return 0;
}

uint8_t CsServerTransferMng::GetFlag(int32_t nServerIndex) const
{
    const sSERVER* pServer = FindEntry(m_mapServer, nServerIndex);
    return pServer != nullptr ? pServer->nFlag : 0;
}

void CsServerTransferMng::Delete()
{
    m_mapServer.clear();
}

bool CsServerTransferMng::_ReadFile(CsTableReader& kReader)
{
    int32_t nServers = 0;
    if (!kReader.ReadCount(nServers, kServerBytes))
        return false;
    for (int32_t i = 0; i < nServers; ++i) {
        int32_t nIndex = 0;
        uint8_t nFlag = 0;
        std::wstring kName;
        int32_t nLimits = 0;
        if (!kReader.Read(nIndex) || !kReader.Read(nFlag) || !ReadBinWideText(kReader, kName) ||
            !kReader.ReadCount(nLimits, kLimitBytes))
            return false;
        // Finds or creates the entry, and the limit list is not cleared. If an index comes twice
        // with kind 1 values 10 and then 20, the flag and name are the later ones, but GetLimit
        // still returns 10 because it stops at the first match.
        sSERVER& kServer = m_mapServer[nIndex];
        kServer.nFlag = nFlag;
        kServer.kName = std::move(kName);
        for (int32_t j = 0; j < nLimits; ++j) {
            sLIMIT kLimit;
            // Read field by field because the file packs a limit into 12 bytes, while alignment of
            // the int64 can pad the struct in memory.
            if (!kReader.Read(kLimit.nKind) || !kReader.Read(kLimit.nValue))
                return false;
            kServer.vLimit.push_back(kLimit);
        }
    }
    return true;
}

bool CsServerTransferMng::_LoadOtherMode(int /*nMode*/)
{
    return false;
}

bool CsServerTransferMng::_OnMissingFile(const char* /*szPath*/)
{
    return true; // no transfer data: every server answers 0
}

bool CsServerTransferMng::_LoadFilePack(const char* szBinDir)
{
    // Tested before the base load so that an unopened archive ends as success with an empty table.
    if (PackGetArchive(kTablePack) == nullptr)
        return true; // nothing to read from: an empty table
    return CsTableBase::_LoadFilePack(szBinDir);
}

bool CsServerTransferMng::_LoadExcel()
{
    CsExcelReader kReader;
    if (!kReader.Open(GetServerTransferWorkbookPath(), "Setup") || !kReader.SetRow(2))
        return true;
    while (kReader.MoveNext()) {
        int32_t nIndex = 0;
        if (kReader.GetSignedInt(0, nIndex) == 0)
            break;
        // Looked up with find because operator[] would create the entry and hide the repeat. On a
        // repeat the first row's data stays, unlike in the file path, where the later record
        // overwrites the flag and name.
        const auto it = m_mapServer.find(nIndex);
        if (it != m_mapServer.end()) {
            TableMessageW(MB_OK, L"중복된 서버 인덱스가 존재합니다. : %d, %s", nIndex, it->second.kName.c_str());
            break;
        }
        sSERVER& kServer = m_mapServer[nIndex];
        kReader.GetWText(1, kServer.kName);
        kReader.GetBool(2, kServer.nFlag);
    }
    // The same reader is opened again for the second sheet, so the first is closed here.
    kReader.Close();

    if (!kReader.Open(GetServerTransferWorkbookPath(), "Limit") || !kReader.SetRow(2))
        return true;
    while (kReader.MoveNext()) {
        int32_t nIndex = 0;
        if (kReader.GetSignedInt(0, nIndex) == 0)
            break;
        const auto it = m_mapServer.find(nIndex);
        // An unknown index must not create a server that has limits but no name or flag. Limits
        // attached by earlier rows stay.
        if (it == m_mapServer.end()) {
            TableMessageW(MB_OK, L"서버 이전 제한 값을 적용할 서버를 찾을 수 없습니다. %d ", nIndex);
            break;
        }
        sLIMIT kLimit;
        uint64_t nValue = 0;
        kReader.GetSignedInt(2, kLimit.nKind);
        // The reader delivers the value through an unsigned 64-bit variable; the cast brings it to
        // the signed type of the limit.
        kLimit.nValue = static_cast<int64_t>(kReader.GetInt64(4, nValue));
        it->second.vLimit.push_back(kLimit);
    }
    return true;
}
