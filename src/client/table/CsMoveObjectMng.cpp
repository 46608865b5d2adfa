/*
 * Owns the scripted paths by id and loads them from a loose file or from a pack, depending on the
 * table mode. Both routes end in _Parse, which takes the whole file or nothing: any failure
 * empties the map.
 */
#include "client/table/CsMoveObjectMng.h"

#include "client/table/CsMoveObject.h"
#include "client/table/CsTableBase.h"
#include "client/table/CsTableMng.h"
#include "client/table/CsTableReader.h"
#include "client/table/TableFile.h"

#include "pack/PackArchives.h"

CsMoveObjectMng* g_pMoveObjectMng = nullptr;

namespace {

// The smallest stored path: its id and a header with no actions.
constexpr size_t kSmallestPath = sizeof(int32_t) + sizeof(CsMoveObject::sFILE_HEADER);

// id base + id number without signed overflow on nonsense input.
int32_t JoinId(int32_t nIdBase, int32_t nIdNumber)
{
    return static_cast<int32_t>(static_cast<uint32_t>(nIdBase) + static_cast<uint32_t>(nIdNumber));
}

} // namespace

bool LoadMoveObjectTable(CsMoveObjectMng& kManager, const char* /*szBinDir*/)
{
    return kManager.Load();
}

CsMoveObjectMng::CsMoveObjectMng() = default;
CsMoveObjectMng::~CsMoveObjectMng() = default;

bool CsMoveObjectMng::Load()
{
    return Load(g_nFileTableType);
}

bool CsMoveObjectMng::Load(int nMode)
{
    // The loose modes need the file to be present and readable. Pack mode fails only on a bad
    // read, so a missing table passes. Any other mode loads nothing and reports success.
    switch (nMode) {
    case FT_EXCEL:
    case FT_FILE:
        return _LoadLoose() == eTableRead::Ok;
    case FT_FILEPACK:
        return _LoadPack() != eTableRead::Failed;
    default:
        return true;
    }
}

void CsMoveObjectMng::Delete()
{
    for (auto& [nId, pMoveObject] : m_mapMoveObject)
        pMoveObject->Delete();
    m_mapMoveObject.clear();
}

CsMoveObject* CsMoveObjectMng::GetMoveObject(int32_t nId)
{
    // Looking up an unknown id creates an empty path for it; FindMoveObject is the lookup that
    // does not. The base and number passed on add up to nId again.
    std::unique_ptr<CsMoveObject>& pMoveObject = m_mapMoveObject[nId];
    if (pMoveObject == nullptr)
        pMoveObject = std::make_unique<CsMoveObject>(nId / kIdBaseUnit * kIdBaseUnit, nId % kIdBaseUnit);
    return pMoveObject.get();
}

CsMoveObject* CsMoveObjectMng::GetMoveObject(int32_t nIdBase, int32_t nIdNumber)
{
    return GetMoveObject(JoinId(nIdBase, nIdNumber));
}

const CsMoveObject* CsMoveObjectMng::FindMoveObject(int32_t nId) const
{
    const auto it = m_mapMoveObject.find(nId);
    return it == m_mapMoveObject.end() ? nullptr : it->second.get();
}

eTableRead CsMoveObjectMng::_LoadLoose()
{
    return ParseLooseTableFile(kFilePath, [this](const std::vector<uint8_t>& kBytes) { return _Parse(kBytes); });
}

eTableRead CsMoveObjectMng::_LoadPack()
{
    if (!PackHasFile(kMoveObjectPack, kFilePath))
        return _LoadLoose(); // the loose file stands in; its absence is no failure here

    std::vector<uint8_t> kBytes;
    switch (ReadPackTableFile(kMoveObjectPack, kFilePath, kBytes)) {
    case eTableFileResult::Ok:
        return _Parse(kBytes) ? eTableRead::Ok : eTableRead::Failed;
    // The loose file is not tried at this point; the table just counts as missing.
    case eTableFileResult::Missing:
    case eTableFileResult::PackClosed:
        return eTableRead::Missing;
    default:
        return eTableRead::Failed;
    }
}

bool CsMoveObjectMng::_Parse(const std::vector<uint8_t>& kBytes)
{
    CsTableReader kReader(kBytes);
    int32_t nPaths = 0;
    bool bOk = kReader.ReadCount(nPaths, kSmallestPath);
    for (int32_t i = 0; bOk && i < nPaths; ++i) {
        int32_t nId = 0;
        // A repeated id gets the same object back, so its actions are appended to the first ones
        // while the later header values win.
        bOk = kReader.Read(nId) && GetMoveObject(nId)->LoadFile(kReader);
    }
    // Bytes left over after the last path also make the file invalid.
    if (bOk && !kReader.Failed() && kReader.AtEnd())
        return true;
    // This also drops paths that were in the map before this call.
    Delete();
    return false;
}
