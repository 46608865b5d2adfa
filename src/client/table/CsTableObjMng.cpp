/*
 * Keeps raw byte items sorted by map id and group id, either parsed from two fixed files or added
 * in code through GetMap and AddItem. Load chooses the source and runs _Parse on both files in
 * turn; both write into m_mapTable, so a map in the second file replaces that map's whole entry
 * from the first. Load does not clear old entries beforehand, but a failed file clears everything.
 * Pointers handed out by the lookups end with the entry they point into.
 */
#include "client/table/CsTableObjMng.h"

#include "client/table/CsTableBase.h"
#include "client/table/CsTableMng.h"
#include "client/table/CsTableReader.h"
#include "client/table/TableFile.h"

#include "pack/PackArchives.h"

#include <cstring>

CsTableObjMng* g_pTableObjMng = nullptr;

namespace {

// The smallest size of a map, a group and an item in the file: their counts (and ids) with nothing in
// them.
constexpr size_t kSmallestMap = 2 * sizeof(int32_t);
constexpr size_t kSmallestGroup = 2 * sizeof(int32_t);
constexpr size_t kSmallestItem = sizeof(int32_t);

} // namespace

bool CsTableObjMng::sITEM::Alloc()
{
    // Cast to size_t, a negative length would become an enormous request. A length of 0 is
    // allowed, and the new buffer is zero-filled.
    if (nLength < 0)
        return false;
    pData = std::make_unique<uint8_t[]>(static_cast<size_t>(nLength));
    return true;
}

CsTableObjMng::sITEM* CsTableObjMng::sMAP_OBJ::AddItem(int32_t nGroupId, int32_t nLength)
{
    // The index operator inserts an empty slot for an unknown id, and the block below fills it, so
    // a group appears on first use.
    std::unique_ptr<sGROUP>& pGroup = mapGroup[nGroupId];
    if (!pGroup) {
        pGroup = std::make_unique<sGROUP>();
        pGroup->nGroupId = nGroupId;
    }
    // The item knows its length but AddItem does not call Alloc; the caller does that before
    // writing data. The returned pointer survives growth of the vector, because the item itself
    // lives on the heap.
    return pGroup->vecItem.emplace_back(std::make_unique<sITEM>(nLength)).get();
}

const CsTableObjMng::sGROUP* CsTableObjMng::sMAP_OBJ::FindGroup(int32_t nGroupId) const
{
    // Uses find because the index operator would add an empty group, which a const lookup must not
    // do.
    const auto it = mapGroup.find(nGroupId);
    return it == mapGroup.end() ? nullptr : it->second.get();
}

bool CsTableObjMng::Load()
{
    return Load(g_nFileTableType);
}

bool CsTableObjMng::Load(int nMode)
{
    bool bPack = false;
    switch (nMode) {
    case FT_EXCEL:
    case FT_FILE:
        break;
    case FT_FILEPACK:
        // The archive serves only when it holds both files; otherwise both are read loose.
        bPack = PackHasFile(kTableObjPack, kFirstFilePath) && PackHasFile(kTableObjPack, kSecondFilePath);
        break;
    default:
        return true;
    }
    const TableParseFn fnParse = [this](const std::vector<uint8_t>& kBytes) { return _Parse(kBytes); };
    // The order is part of the result, since the second file wins where both hold the same map.
    for (const char* szPath : { kFirstFilePath, kSecondFilePath }) {
        const eTableRead eResult =
            bPack ? ParsePackTableFile(kTableObjPack, szPath, fnParse) : ParseLooseTableFile(szPath, fnParse);
        if (eResult == eTableRead::Failed) {
            Delete();
            return false;
        }
    }
    return true;
}

void CsTableObjMng::Delete()
{
    m_mapTable.clear();
}

CsTableObjMng::sMAP_OBJ& CsTableObjMng::GetMap(int32_t nMapId)
{
    std::unique_ptr<sMAP_OBJ>& pMap = m_mapTable[nMapId];
    if (!pMap) {
        pMap = std::make_unique<sMAP_OBJ>();
        pMap->nMapId = nMapId;
    }
    return *pMap;
}

const CsTableObjMng::sMAP_OBJ* CsTableObjMng::FindMap(int32_t nMapId) const
{
    const auto it = m_mapTable.find(nMapId);
    return it == m_mapTable.end() ? nullptr : it->second.get();
}

// Reads nested counted lists: maps, their groups, then items as a length followed by that many
// bytes. A false return partway leaves the maps finished so far in m_mapTable, and Load then
// clears them.
bool CsTableObjMng::_Parse(const std::vector<uint8_t>& kBytes)
{
    CsTableReader kReader(kBytes);
    int32_t nMaps = 0;
    if (!kReader.ReadCount(nMaps, kSmallestMap))
        return false;
    for (int32_t i = 0; i < nMaps; ++i) {
        auto pMap = std::make_unique<sMAP_OBJ>();
        int32_t nGroups = 0;
        if (!kReader.Read(pMap->nMapId) || !kReader.ReadCount(nGroups, kSmallestGroup))
            return false;
        for (int32_t j = 0; j < nGroups; ++j) {
            auto pGroup = std::make_unique<sGROUP>();
            int32_t nItems = 0;
            if (!kReader.Read(pGroup->nGroupId) || !kReader.ReadCount(nItems, kSmallestItem))
                return false;
            for (int32_t k = 0; k < nItems; ++k) {
                int32_t nLength = 0;
                if (!kReader.Read(nLength))
                    return false;
                // Checked before allocating, so a damaged length cannot ask for more memory than
                // the file has bytes left. The sign is tested first because the cast would hide
                // it.
                if (nLength < 0 || static_cast<size_t>(nLength) > kReader.Remaining())
                    return false;
                auto pItem = std::make_unique<sITEM>(nLength);
                pItem->Alloc();
                kReader.ReadBytes(pItem->pData.get(), static_cast<size_t>(nLength)); // fits: checked above
                pGroup->vecItem.push_back(std::move(pItem));
            }
            // If a group id repeats within one map, the later group replaces the earlier one with
            // all its items; the two lists are not joined.
            const int32_t nGroupId = pGroup->nGroupId;
            pMap->mapGroup[nGroupId] = std::move(pGroup);
        }
        const int32_t nMapId = pMap->nMapId;
        m_mapTable[nMapId] = std::move(pMap); // a later entry of a map replaces the earlier one
    }
    return !kReader.Failed() && kReader.AtEnd();
}
