// Old maps: the step of the map's version runs on the map root's blocks, then the header is read again,
// which runs the next step, until the map is current. Each step tells the user that the map should be
// saved again with the map tool; a step that finds its blocks missing or short stops the load.
#include "client/map/CsGBTerrainRoot.h"
#include "client/map/CsGBTerrainLeaf.h"
#include "client/map/MapGlobals.h"
#include "client/map/MapMigration.h"

#include "base/CsMessage.h"
#include "client/shell/TranslateKorToEng.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

bool CsGBTerrainRoot::MigrateMap(NiNode* pMapRoot, const char* szPath, uint32_t dwVersion)
{
    const sMAP_MIGRATION_STEP* pStep = FindMapMigrationStep(dwVersion);
    map_migration::Bytes kInfo;
    if (!pStep || !map_migration::CopyBlock(pMapRoot, "RootInfo", kInfo) || kInfo.size() < 4)
        return false;
    map_migration::WriteU32(kInfo.data(), pStep->dwTo);
    map_migration::ReplaceBlock(pMapRoot, "RootInfo", kInfo);
    CsMessageW(MB_OK, TranslateKorToEng(L"%s => %s, 버젼업~!! 맵툴 세이브해서 버젼 유지 해주세요."),
               FormatMapVersion(pStep->dwFrom).c_str(), FormatMapVersion(pStep->dwTo).c_str());

    sMAP_MIGRATION kMigration;
    kMigration.pMapRoot = pMapRoot;
    kMigration.szMapPath = szPath;
    kMigration.fnLeafKeys = [this, pMapRoot] { return RebuildLeafKeys(pMapRoot); };
    if (!pStep->fnStep(kMigration))
        return false;
    return ReadRootInfo(pMapRoot, szPath);
}

std::vector<std::string> CsGBTerrainRoot::RebuildLeafKeys(NiNode* pMapRoot)
{
    std::vector<std::string> kKeys;
    map_migration::Bytes kInfo;
    if (!map_migration::CopyBlock(pMapRoot, "RootInfo", kInfo))
        return kKeys;
    const int32_t nSavedMode = g_nLoadMode;
    Reset();
    std::memcpy(&m_Info, kInfo.data(), std::min(kInfo.size(), sizeof(m_Info)));
    g_nLoadMode = LOAD_MODE_REBUILD;
    if (CreateTree())
    {
        const int32_t nSide = m_Info.nLeavesPerSide;
        for (int32_t nIndex = 0; nIndex < nSide * nSide; ++nIndex)
        {
            // A rebuilt leaf reads nothing and is not named: its key is its parent's and its quadrant.
            const CsGBTerrainLeaf* pLeaf = m_RootNode.GetLeaf(nIndex % nSide, nIndex / nSide);
            char szKey[CsGBTerrainNode::KEY_SIZE];
            std::snprintf(szKey, sizeof(szKey), "%s_%d", pLeaf->GetParent()->GetKey(), pLeaf->GetQuadrant());
            kKeys.emplace_back(szKey);
        }
    }
    Unload();
    Reset();
    g_nLoadMode = nSavedMode;
    return kKeys;
}
