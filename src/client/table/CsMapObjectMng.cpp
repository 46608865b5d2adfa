#include "client/table/CsMapObjectMng.h"

#include "client/table/TableSection.h"

CsMapObjectMng* g_pMapObjectMng = nullptr;

namespace {

// The smallest map and object in the file: a key and a zero count.
constexpr size_t kSmallestMap = 2 * sizeof(int32_t);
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
    int32_t nMaps = 0;
    if (!kReader.ReadCount(nMaps, kSmallestMap))
        return false;
    for (int32_t i = 0; i < nMaps; ++i) {
        int32_t nMapId = 0;
        int32_t nObjects = 0;
        if (!kReader.Read(nMapId) || !kReader.ReadCount(nObjects, kSmallestObject))
            return false;
        ObjectMap& kObjects = m_mapObject[static_cast<uint32_t>(nMapId)];
        for (int32_t j = 0; j < nObjects; ++j) {
            int32_t nObjectKey = 0;
            int32_t nGroups = 0;
            if (!kReader.Read(nObjectKey) || !kReader.ReadCount(nGroups, kSmallestGroup))
                return false;
            GroupList& kGroups = AddObject(kObjects, static_cast<uint32_t>(nObjectKey));
            for (int32_t k = 0; k < nGroups; ++k) {
                Group& kGroup = kGroups.emplace_back();
                const bool bGroup = ReadPlainSection<sENTRY_FILE>(kReader, [&](const sENTRY_FILE& kEntry) {
                    kGroup.push_back({ kEntry.a, kEntry.b, kEntry.c });
                    return true;
                });
                if (!bGroup)
                    return false;
            }
        }
    }
    return true;
}
