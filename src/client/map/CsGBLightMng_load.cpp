// CsGBLightMng::LoadLights: the lights of a map from its "LightInfo" block and the map character light
// table, then the shader constants and the shadow map's light.
#include "client/map/CsGBLightMng.h"

#include "client/map/CsGBShadowMap.h"
#include "client/map/MapGlobals.h"
#include "client/table/CsMapCharLightMng.h"

#include "base/CsLogFile.h"

#include "engine/main/object/NiBinaryExtraData.h"
#include "engine/main/object/NiSharedString.h"
#include "engine/main/scene/NiAVObject.h"

#include <cstring>

namespace {

// The block that follows a record of the type; 0 for a type that has none.
size_t BlockSizeOf(int32_t nType)
{
    switch (nType) {
    case sLIGHT_INFO::DIRECTIONAL:
        return sizeof(sLIGHT_DIR_INFO);
    case sLIGHT_INFO::POINT:
        return sizeof(sLIGHT_POINT_INFO);
    default:
        return 0;
    }
}

// The table copies its switches and values into an information record: switch 1 affects characters,
// switch 2 is the main light, switch 3 enables it; the ten common values are the record's colours and
// dimmer in the record's own order. These lights never shine on objects nor cast shadows.
sLIGHT_INFO InfoOfTableLight(const CsMapCharLightMng::sLIGHT& kLight)
{
    sLIGHT_INFO kInfo;
    kInfo.s_nType = kLight.nType;
    kInfo.s_bAffectsCharacters = kLight.nSwitch1;
    kInfo.s_bMainLight = kLight.nSwitch2;
    kInfo.s_bEnabled = kLight.nSwitch3;
    kInfo.s_bAffectsObjects = 0;
    kInfo.s_bReserved6 = 0;
    kInfo.s_bCastShadow = 0;
    static_assert(sizeof kLight.afCommon == offsetof(sLIGHT_INFO, s_aReserved52) - offsetof(sLIGHT_INFO, s_afDiffuse));
    std::memcpy(kInfo.s_afDiffuse, kLight.afCommon, sizeof kLight.afCommon);
    return kInfo;
}

} // namespace

void CsGBLightMng::LoadLights(NiAVObject* pMapRoot, int32_t nMapId)
{
    // The block lights. The count comes from the file: a light is read only while its record and
    // its block fit in what is left, so a damaged block is never read past its end.
    auto* pBlock = pMapRoot != nullptr
                       ? NiTypeCastTo<NiBinaryExtraData>(pMapRoot->FindExtraDataByName(NiSharedString("LightInfo")))
                       : nullptr;
    if (pBlock != nullptr && pBlock->GetValue() != nullptr && pBlock->GetSize() >= sizeof(int32_t)) {
        const uint8_t* pRead = pBlock->GetValue();
        size_t nLeft = pBlock->GetSize();
        int32_t nCount = 0;
        std::memcpy(&nCount, pRead, sizeof nCount);
        pRead += sizeof nCount;
        nLeft -= sizeof nCount;
        int32_t nRead = 0;
        for (; nRead < nCount; ++nRead) {
            sLIGHT_INFO kInfo;
            if (nLeft < sizeof kInfo)
                break;
            std::memcpy(&kInfo, pRead, sizeof kInfo);
            const size_t nBlock = BlockSizeOf(kInfo.s_nType);
            if (nLeft - sizeof kInfo < nBlock)
                break;
            pRead += sizeof kInfo;
            nLeft -= sizeof kInfo;
            if (kInfo.s_nType == sLIGHT_INFO::DIRECTIONAL) {
                sLIGHT_DIR_INFO kDir;
                std::memcpy(&kDir, pRead, sizeof kDir);
                AddDirLight(kInfo, kDir, true);
            } else if (kInfo.s_nType == sLIGHT_INFO::POINT) {
                sLIGHT_POINT_INFO kPoint;
                std::memcpy(&kPoint, pRead, sizeof kPoint);
                AddPointLight(kInfo, kPoint, true);
            }
            pRead += nBlock;
            nLeft -= nBlock;
        }
        if (nRead < nCount)
            WriteTextLog(g_pCriticalLog, L"Map lights: \"LightInfo\" ends after %d of %d lights", nRead, nCount);
        m_nLightCount = nRead;
    }

    // The character lights the table lists for the map.
    AddTableLights(nMapId);

    // The light count constant, the combination key and the shadow map's light.
    WriteLightCount();
    MakeComboKey();
    if (g_pShadowMap != nullptr) {
        if (g_nLoadMode == LOAD_MODE_GAME)
            g_pShadowMap->SetShadowColor(*this);
        else
            g_pShadowMap->UpdateLight(*this);
    }
}

void CsGBLightMng::AddTableLights(int32_t nMapId)
{
    if (g_pMapCharLightMng == nullptr)
        return;
    for (const CsMapCharLightMng::sLIGHT& kLight : g_pMapCharLightMng->GetLightList(nMapId).vecLight) {
        const sLIGHT_INFO kInfo = InfoOfTableLight(kLight);
        ++m_nLightCount;
        if (kLight.nType == CsMapCharLightMng::LIGHT_DIRECTIONAL) {
            sLIGHT_DIR_INFO kDir;
            static_assert(sizeof kDir == sizeof kLight.afType);
            std::memcpy(&kDir, kLight.afType, sizeof kDir);
            AddDirLight(kInfo, kDir, true);
        } else if (kLight.nType == CsMapCharLightMng::LIGHT_POINT) {
            // Created and added as AddPointLight does (these lights never shine on objects).
            sLIGHT_POINT_INFO kPoint;
            static_assert(sizeof kPoint == CsMapCharLightMng::sLIGHT::kPointCount * sizeof(float));
            std::memcpy(&kPoint, kLight.afType, sizeof kPoint);
            AddPointLight(kInfo, kPoint, true);
        }
    }
}
