/*
 * Fills and serves a nested table: map id, object key, groups, entries. Both loaders reach an
 * object's group list through AddObject and append to it, so a key that comes again gathers more
 * groups and loses none. Map ids are signed for callers and cast to the unsigned key for each
 * lookup. Pointers handed out lead into m_mapObject and become invalid when Delete or a workbook
 * load clears it.
 */
#include "client/table/CsMapObjectMng.h"

#include "client/table/CsExcelReader.h"
#include "client/table/TableSection.h"
#include "client/table/WorkbookPath.h"

#include <string>

CsMapObjectMng* g_pMapObjectMng = nullptr;

namespace {

// The smallest object and group in the file: a key and a zero count, and a zero count.
constexpr size_t kSmallestObject = 2 * sizeof(int32_t);
constexpr size_t kSmallestGroup = sizeof(int32_t);

} // namespace

const CsMapObjectMng::ObjectMap* CsMapObjectMng::GetMapObjects(int32_t nMapId) const
{
    return FindEntry(m_mapObject, static_cast<uint32_t>(nMapId));
}

bool CsMapObjectMng::HasMapObjects(int32_t nMapId) const
{
    return GetMapObjects(nMapId) != nullptr;
}

void CsMapObjectMng::GetObjectKeys(const ObjectMap& kObjects, std::vector<uint32_t>& vecKeys)
{
    vecKeys.clear();
    for (const auto& [nKey, kGroups] : kObjects)
        vecKeys.push_back(nKey);
}

const CsMapObjectMng::GroupList* CsMapObjectMng::FindObject(const ObjectMap& kObjects, uint32_t nObjectKey)
{
    return FindEntry(kObjects, nObjectKey);
}

CsMapObjectMng::GroupList& CsMapObjectMng::AddObject(ObjectMap& kObjects, uint32_t nObjectKey)
{
    return kObjects[nObjectKey];
}

void CsMapObjectMng::Delete()
{
    m_mapObject.clear();
}

bool CsMapObjectMng::_ReadFile(CsTableReader& kReader)
{
    // The group is appended before its entries are read, so one with a count of zero still takes
    // its place in the list.
    const auto readGroup = [&](GroupList& kGroups) {
        Group& kGroup = kGroups.emplace_back();
        return ReadPlainSection<sENTRY_FILE>(kReader, [&](const sENTRY_FILE& kEntry) {
            // Copied by name because the layouts differ: stored numbers 5, 7, 9 mean a = 5, c = 7,
            // b = 9 and become the entry { 5, 9, 7 }.
            kGroup.push_back({ kEntry.a, kEntry.b, kEntry.c });
            return true;
        });
    };
    const auto readObject = [&](ObjectMap& kObjects) {
        return ReadGroup(
            kReader, kSmallestGroup,
            [&](int32_t nObjectKey) -> GroupList& { return AddObject(kObjects, static_cast<uint32_t>(nObjectKey)); },
            readGroup);
    };
    return ReadGroupedSection(
        kReader, kSmallestObject,
        [this](int32_t nMapId) -> ObjectMap& { return m_mapObject[static_cast<uint32_t>(nMapId)]; }, readObject);
}

bool CsMapObjectMng::_LoadExcel()
{
    const std::string kPath = GetMapWorkbookPath();
    CsExcelReader kReader;
    if (!kReader.Open(kPath.c_str(), "Object") || kReader.GetRowCount() < 2)
        return true;
    // Cleared only after the sheet has opened with enough rows; on the early return above, the
    // previous content stays.
    m_mapObject.clear();
    kReader.SetRow(2);
    const long nColumns = kReader.GetFieldCount();
    while (kReader.MoveNext()) {
        uint32_t nMapId = 0;
        if (kReader.GetInt(0, nMapId) == 0)
            break;  // the first empty map id ends the sheet
        uint32_t nObjectKey = 0;
        kReader.GetInt(1, nObjectKey);
        Group& kGroup = AddObject(m_mapObject[nMapId], nObjectKey).emplace_back();
        // With 8 columns, entries start at columns 2 and 5. A row with 0 in column 2 still leaves
        // its empty group behind.
        for (int nColumn = 2; nColumn < nColumns; nColumn += 3) {
            sENTRY kEntry{};
            if (kReader.GetInt(nColumn, kEntry.a) == 0)
                break;
            kReader.GetInt(nColumn + 1, kEntry.b);
            kReader.GetInt(nColumn + 2, kEntry.c);
            kGroup.push_back(kEntry);
        }
    }
    return true;
}
