/*
 * Fills a list of lights per map id, from a binary file or a workbook sheet, and hands it out by
 * map. Both loaders build a zeroed sLIGHT and pass it to AddLight on the list its own map id
 * selects, so the groups of the file leave no trace in the result. Neither loader clears the index
 * first: lights already there stay and new ones are appended.
 */
#include "client/table/CsMapCharLightMng.h"

#include "client/table/CsExcelReader.h"
#include "client/table/VersionedSheet.h"
#include "client/table/WorkbookPath.h"

#include <string>

#include "client/table/RecordLookup.h"

#include <cstring>

CsMapCharLightMng* g_pMapCharLightMng = nullptr;

namespace {

// The record size that follows a type word; 0 for a word that has none.
size_t LightSizeOfType(int32_t nType)
{
    switch (nType) {
    case CsMapCharLightMng::LIGHT_DIRECTIONAL:
        return CsMapCharLightMng::kDirectionalLightSize;
    case CsMapCharLightMng::LIGHT_POINT:
        return CsMapCharLightMng::kPointLightSize;
    default:
        return 0;
    }
}

} // namespace

void CsMapCharLightMng::sMAP_LIGHT::AddLight(const sLIGHT& kLight)
{
    // The copy follows the record's own type field. The rest of a point light stays zero, so nothing
    // beyond what its record holds is ever taken.
    sLIGHT& kCopy = vecLight.emplace_back();
    std::memset(&kCopy, 0, sizeof kCopy);
    std::memcpy(&kCopy, &kLight, kLight.nType == LIGHT_DIRECTIONAL ? kDirectionalLightSize : kPointLightSize);
}

const CsMapCharLightMng::sMAP_LIGHT& CsMapCharLightMng::GetLightList(int32_t nMapId) const
{
    return FindOrEmpty(m_mapLight, nMapId);
}

void CsMapCharLightMng::Delete()
{
    m_mapLight.clear();
}

bool CsMapCharLightMng::_ReadFile(CsTableReader& kReader)
{
    // 4 bytes of type word plus the 84 of a point light make 88; a directional light takes 4 + 108
    // = 112.
    constexpr size_t kSmallestLight = sizeof(int32_t) + kPointLightSize;
    int32_t nGroups = 0;
    if (!kReader.ReadCount(nGroups, sizeof(int32_t)))
        return false;
    for (int32_t i = 0; i < nGroups; ++i) {
        int32_t nLights = 0;
        if (!kReader.ReadCount(nLights, kSmallestLight))
            return false;
        for (int32_t j = 0; j < nLights; ++j) {
            int32_t nType = 0;
            if (!kReader.Read(nType))
                return false;
            const size_t nSize = LightSizeOfType(nType);
            sLIGHT kLight{};
            if (nSize == 0) {
                kReader.Fail(); // no record size for this word: the rest cannot be read
                return false;
            }
            // The type word sets how much is read, but AddLight goes by nType inside the record.
            // If the word is 1 and nType is 0, AddLight copies 108 bytes, the last 24 being zeros
            // from the initialisation above.
            if (!kReader.ReadBytes(&kLight, nSize))
                return false;
            m_mapLight[kLight.nMapId].AddLight(kLight);
        }
    }
    return true;
}

bool CsMapCharLightMng::_LoadExcel()
{
    const std::string kPath = GetWorkbookPath("MapCharLight");
    CsExcelReader kReader;
    // A sheet that cannot be opened still counts as a successful load and adds no lights.
    if (!OpenVersionedSheet(kReader, kPath.c_str(), "CharLight", 2, L"MapCharLight.xls CharLight Sheet"))
        return true;
    while (kReader.MoveNext()) {
        sLIGHT kLight{};
        if (kReader.GetInt(0, kLight.nMapId) == 0)
            continue;
        uint32_t nValue = 0;
        kLight.nSwitch1 = kReader.GetInt(1, nValue) == 1 ? 1 : 0;
        kLight.nSwitch2 = kReader.GetInt(2, nValue) == 1 ? 1 : 0;
        kReader.GetBool(3, kLight.nSwitch3);
        kReader.GetInt(4, kLight.nType);
        for (int i = 0; i < sLIGHT::kCommonCount; ++i)
            kReader.GetFloat(5 + i, kLight.afCommon[i]);
        // Type 0 reads columns 15 to 27, anything else 15 to 21. Unlike the file, a row with type
        // 5 is kept and read like a point light.
        const int nTypeCount = kLight.nType == LIGHT_DIRECTIONAL ? sLIGHT::kDirectionalCount : sLIGHT::kPointCount;
        for (int i = 0; i < nTypeCount; ++i)
            kReader.GetFloat(15 + i, kLight.afType[i]);
        m_mapLight[kLight.nMapId].AddLight(kLight);
    }
    return true;
}
