// Loading one map: the map NIF's root and its map-wide blocks, then the quadtree and the side files.
// Every block is read within its size: a header, height grid or obstacle block shorter than what its
// counts claim refuses the map before anything is built.
#include "client/map/CsGBTerrainRoot.h"
#include "client/map/CsGBCamera.h"
#include "client/map/CsGBObjectRecord.h"
#include "client/map/CsGBTerrainLeaf.h"
#include "client/map/CsGBTerrainMng.h"
#include "client/map/MapGlobals.h"

#include "base/CsMessage.h"
#include "base/PathUtil.h"
#include "client/shell/TranslateKorToEng.h"
#include "engine/main/geometry/NiGeometry.h"
#include "engine/main/geometry/NiGeometryData.h"
#include "engine/main/object/NiBinaryExtraData.h"
#include "engine/main/object/NifStream.h"

#include <windows.h>

#include <cstring>

namespace {

constexpr size_t MAP_PATH_SIZE = 260;
// The obstacle count is read at offset 0 and the coordinate count at offset 24; the variable part
// follows the header.
constexpr size_t PATH_EXTRA_HEADER_SIZE = 28;

// Gives null for a null root, a missing block and a block of another type alike, so callers need a
// single test.
const NiBinaryExtraData* FindMapBlock(NiNode* pMapRoot, const char* szName)
{
    return pMapRoot ? dynamic_cast<const NiBinaryExtraData*>(pMapRoot->FindExtraDataByName(szName)) : nullptr;
}

// Copying instead of casting the pointer keeps the read valid at any alignment.
uint32_t ReadU32(const uint8_t* p)
{
    uint32_t n = 0;
    std::memcpy(&n, p, sizeof(n));
    return n;
}

// The header a reset root holds before a map is read.
CsGBTerrainRoot::sINFO ResetInfo()
{
    CsGBTerrainRoot::sINFO kInfo{};
    kInfo.dwVersion = CsGBTerrainRoot::CURRENT_VERSION;
    kInfo.aToolValues2[2] = 4;
    kInfo.dwMaxObjectID = 10001;
    kInfo.afFogColor[0] = kInfo.afFogColor[1] = kInfo.afFogColor[2] = 0.1f;
    kInfo.fFogStart = 10000.0f;
    kInfo.fFogEndTerrain = 30000.0f;
    kInfo.fFogEnd = 20000.0f;
    kInfo.fObjectViewDistance = 15000.0f;
    kInfo.fTerrainViewDistance = 25000.0f;
    kInfo.afBackground[0] = kInfo.afBackground[1] = kInfo.afBackground[2] = 0.2f;
    kInfo.nCellObjectRange = 20;
    kInfo.nCellObjectSize = 500;
    return kInfo;
}

int32_t CurrentMapID()
{
    return g_pTerrainMng ? g_pTerrainMng->m_nMapID : 0;
}

// A zero or negative size yields 0, so positions scaled by it fall on index 0 rather than on
// infinity.
float Inverse(float fValue)
{
    return fValue > 0.0f ? 1.0f / fValue : 0.0f;
}

} // namespace

// Covers only the header, path and region index. What was built from them is let go by Unload,
// which is why Refuse calls both.
void CsGBTerrainRoot::Reset()
{
    m_strMapPath.clear();
    m_Info = ResetInfo();
    m_nRegionIndex = REGION_UNKNOWN;
}

// Runs in a fixed order: ReadRootInfo fills the header and checks the blocks, Init builds the tree
// from them, and the texture steps then work on the built leaves. A null path or an unreadable
// file returns before any member changes; later failures go through Refuse.
bool CsGBTerrainRoot::LoadMap(const char* szPath, int32_t nLoadMode)
{
    if (!szPath)
        return false;
    NifStream kStream;
    if (!kStream.LoadFile(szPath))
        return false;
    // A map saved with a legacy light holds it first and the map root second.
    const uint32_t nRootIndex = kStream.GetTopObjectCount() == 1 ? 0 : 1;
    NiPointer<NiNode> spMapRoot = dynamic_cast<NiNode*>(kStream.GetTopObjectAt(nRootIndex));
    if (!spMapRoot || !ReadRootInfo(spMapRoot, szPath))
        return Refuse();

    // The relative path is stored before the side files are loaded, since LoadMoveGrid below is
    // given m_strMapPath.
    char szRelative[MAP_PATH_SIZE] = {};
    MakePathRelativeToCurrentDirectory(szRelative, sizeof(szRelative), szPath);
    SetMapPath(szRelative);

    LoadPathMesh(szPath);
    if (!Init(spMapRoot, nLoadMode))
        return Refuse();
    // Other load modes stop at the tree and get no base maps, shadow maps, sky or movement grid.
    if (nLoadMode == LOAD_MODE_GAME)
    {
        LoadBaseMaps(szPath);
        LoadShadowMaps(szPath);
        if (g_bShaderSupport)
            LoadAlphaMaps(szPath);
        ApplyShadowMapTexture();
        m_SkyBox.Load();
        LoadMoveGrid(m_strMapPath.c_str());
    }
    if (CsNiNode* pScene = m_RootNode.GetNiNode())
    {
        pScene->RefreshPropertyState();
        pScene->Update(0.0f, true);
    }
    ApplyTexCoords();
    return true;
}

bool CsGBTerrainRoot::Refuse()
{
    // Nothing of a refused map stays: its header values would size and walk what was never built.
    Unload();
    Reset();
    return false;
}

// Fills m_Info and the data sized by it. For an older version it hands over to MigrateMap, which
// raises the version in the block and calls back here, so the lines below the version tests see
// only the current layout.
bool CsGBTerrainRoot::ReadRootInfo(NiNode* pMapRoot, const char* szPath)
{
    const NiBinaryExtraData* pInfo = FindMapBlock(pMapRoot, "RootInfo");
    if (!pInfo)
    {
        CsMessageW(MB_OK, L"%s",
                   TranslateKorToEng(L"RootNode 의 ExtraData 가 존재 하지 않습니다.\n"
                                     L"맵툴에서 생성한 지형 데이터가 아닙니다."));
        return false;
    }
    // Newer versions are refused without a message; older ones climb the migration chain.
    const uint32_t dwVersion = pInfo->GetSize() >= 4 ? ReadU32(pInfo->GetValue()) : 0;
    if (dwVersion >= OLDEST_VERSION && dwVersion < CURRENT_VERSION)
        return MigrateMap(pMapRoot, szPath, dwVersion);
    // The size test is what makes the copy of the whole sINFO below stay within the block.
    if (pInfo->GetSize() < sizeof(sINFO) || dwVersion != CURRENT_VERSION)
        return false;
    // The mode still in force is the previous load's: a map outside the map list is the map tool's.
    if (g_nLoadMode == LOAD_MODE_GAME && CurrentMapID() == 0)
    {
        CsMessageW(MB_OK, L"%s", TranslateKorToEng(L"현재 맵은 임시맵으로 저장되어 있어서 띄울수 없습니다."));
        return false;
    }

    std::memcpy(&m_Info, pInfo->GetValue(), sizeof(sINFO));
    m_fLoadedObjectView = m_Info.fObjectViewDistance;
    m_fLoadedFogStart = m_Info.fFogStart;
    m_fLoadedSceneFogEnd = m_Info.fFogEnd;
    // The id stored in the file gives way to the terrain manager's current one, or to 0 when there
    // is no manager.
    m_Info.dwMapID = static_cast<uint32_t>(CurrentMapID());

    const NiBinaryExtraData* pPath = FindMapBlock(pMapRoot, "PathExtra");
    if (!ReadHeightGrid(pMapRoot) || !pPath || pPath->GetSize() < PATH_EXTRA_HEADER_SIZE)
        return false;
    const uint64_t nObstacles = ReadU32(pPath->GetValue());
    const uint64_t nCoordinates = ReadU32(pPath->GetValue() + 24);
    // Each obstacle takes 9 bytes and each coordinate 4: 2 obstacles and 10 coordinates need 28 +
    // 18 + 40 = 86 bytes. The 64-bit counts keep the sum from wrapping.
    if (PATH_EXTRA_HEADER_SIZE + 9 * nObstacles + 4 * nCoordinates > pPath->GetSize())
        return false;
    ReadOwnObjects(pMapRoot);
    m_SkyBox.SetInfo(pMapRoot);
    return true;
}

bool CsGBTerrainRoot::ReadHeightGrid(NiNode* pMapRoot)
{
    const NiBinaryExtraData* pField = FindMapBlock(pMapRoot, "FieldExtra");
    if (!pField || m_Info.nGridX < 2 || m_Info.nGridY < 2)
        return false;
    // At least 2 points each way are required above, because one cell needs a point on both of its
    // sides. A grid of 257 x 257 has 66049 heights and needs 264196 bytes.
    const uint64_t nCount = static_cast<uint64_t>(m_Info.nGridX) * static_cast<uint64_t>(m_Info.nGridY);
    if (4 * nCount > pField->GetSize())
        return false;
    m_aHeights.assign(static_cast<size_t>(nCount), 0.0f);
    std::memcpy(m_aHeights.data(), pField->GetValue(), 4 * static_cast<size_t>(nCount));
    return true;
}

// The block is optional: without it the map loads with no own objects, so there is no result to
// check.
void CsGBTerrainRoot::ReadOwnObjects(NiNode* pMapRoot)
{
    const NiBinaryExtraData* pBlock = FindMapBlock(pMapRoot, "NoPickObj");
    if (!pBlock || pBlock->GetSize() < 4)
        return;
    const char* pBuffer = reinterpret_cast<const char*>(pBlock->GetValue());
    const uint32_t nCount = ReadU32(pBlock->GetValue());
    size_t nPos = 4;
    for (uint32_t i = 0; i < nCount; ++i)
    {
        CsGBObjectRecord::sRECORD kRecord;
        const CsGBObjectRecord::eREAD eRead = CsGBObjectRecord::Read(pBuffer, pBlock->GetSize(), nPos, kRecord);
        // The end of the data stops the loop whatever the count claims, while a record that is
        // merely not full is skipped.
        if (eRead == CsGBObjectRecord::eREAD::END)
            return;
        if (eRead != CsGBObjectRecord::eREAD::FULL)
            continue;
        CsGBObject* pObject = CsGBObjectRecord::LoadObject(pBuffer, nPos, kRecord);
        if (!pObject)
            continue;
        // The map holds one reference per entry, given back in Unload or RemoveObject. A second
        // object with the same id is not entered and so gets no reference.
        if (m_OwnObjects.emplace(pObject->GetInfo().nID, pObject).second)
            pObject->AddRef();
        pObject->ApplyDarkMapShader();
    }
}

bool CsGBTerrainRoot::Init(NiNode* pMapRoot, int32_t nLoadMode)
{
    // Set only now, because ReadRootInfo still tests the mode of the previous load.
    g_nLoadMode = nLoadMode;
    m_LightMng.LoadLights(pMapRoot, GetMapID());
    CreateFog();
    m_spMapRoot = pMapRoot;
    const bool bTree = CreateTree();
    UpdateScales();
    if (!bTree)
        return false;
    m_pCellObjMng = std::make_unique<CsGBCellObjMng>();
    return m_pCellObjMng->Load(pMapRoot);
}

void CsGBTerrainRoot::CreateFog()
{
    // The depth of 1 is provisional; UpdateScales ends in UpdateFog, which sets it from the camera
    // planes.
    m_spFogProperty = new NiFogProperty;
    m_spFogProperty->SetDepth(1.0f);
    m_spFogProperty->SetFog(true);
    m_spFogProperty->SetFogColor(NiColor(m_Info.afFogColor[0], m_Info.afFogColor[1], m_Info.afFogColor[2]));
}

// N grid points span N - 1 cells: 257 points of cell size 50 make a width of 12800. A leaf of 17
// vertices is 800 wide, so x 2000 scales to 2.5 and lies in leaf column 2. The mini map scale is
// then 512 / 12800 = 0.04 for a height of 12800.
void CsGBTerrainRoot::UpdateScales()
{
    const float fCell = static_cast<float>(m_Info.nCellSize);
    m_fInvCellSize = Inverse(fCell);
    m_fMapWidth = fCell * static_cast<float>(m_Info.nGridX - 1);
    m_fMapHeight = fCell * static_cast<float>(m_Info.nGridY - 1);
    m_fInvLeafWidth = Inverse(fCell * static_cast<float>(m_Info.nLeafVertexX - 1));
    m_fInvLeafHeight = Inverse(fCell * static_cast<float>(m_Info.nLeafVertexY - 1));
    m_fMiniMapScale = 512.0f * Inverse(m_fMapHeight);
    UpdateFog();
}

// With near 0, far 15000 and fog start 10000 the depth is 1/3. A scene fog end of 20000 gives 1 /
// (5000 / 5000 + 1) = 0.5, and a terrain end of 30000 gives 1 / (15000 / 5000 + 1) = 0.25. Render
// switches between these two as the maximum fog value.
void CsGBTerrainRoot::UpdateFog()
{
    const sCAMERA_SETUP kSetup = g_pCamera ? g_pCamera->GetSetup() : sCAMERA_SETUP();
    const float fNear = kSetup.s_fNear;
    const float fFar = kSetup.s_fFar;
    const float fStart = m_Info.fFogStart;
    const float fDepth = (fFar - fStart) / (fFar - fNear);
    // (F - S) / (E - S): how far into the fog the far plane lies for each fog end.
    m_fSceneFog = 1.0f / ((m_Info.fFogEnd - fFar) / ((fFar - fNear) * fDepth) + 1.0f);
    m_fTerrainFog = 1.0f / ((m_Info.fFogEndTerrain - fFar) / ((fFar - fNear) * fDepth) + 1.0f);
    // A fog start beyond the far plane makes the depth negative; it is held at 0.
    if (m_spFogProperty)
        m_spFogProperty->SetDepth(fDepth < 0.0f ? 0.0f : fDepth);
}

// Numbers the vertices across the whole map so that textures run on over leaf borders. With 17
// vertices per side, the last vertex of column 0 and the first of column 1 both get 16 * fStep.
void CsGBTerrainRoot::ApplyTexCoords()
{
    const int32_t nSide = m_Info.nLeavesPerSide;
    const int32_t nVX = m_Info.nLeafVertexX;
    const int32_t nVY = m_Info.nLeafVertexY;
    const float fStep = m_Info.fTexCoordStep;
    for (int32_t nIndex = 0; nSide > 0 && nIndex < nSide * nSide; ++nIndex)
    {
        const int32_t nColumn = nIndex % nSide;
        const int32_t nRow = nIndex / nSide;
        CsGBTerrainLeaf* pLeaf = m_RootNode.GetLeaf(nColumn, nRow);
        NiGeometry* pGeometry = pLeaf && pLeaf->HasContent() ? pLeaf->GetGeometry() : nullptr;
        NiGeometryData* pData = pGeometry ? pGeometry->GetModelData() : nullptr;
        if (!pData || !pData->GetTextures() || pData->GetTextureSets() == 0)
            continue;
        NiPoint2* pUV = pData->GetTextures();
        const int32_t nVertices = pData->GetVertexCount();
        for (int32_t i = 0; i < nVY; ++i)
        {
            // The vertex count bounds the writes in case a leaf's geometry holds fewer vertices
            // than the header claims.
            for (int32_t j = 0; j < nVX && j + i * nVX < nVertices; ++j)
            {
                pUV[j + i * nVX].x = static_cast<float>(nColumn * (nVX - 1) + j) * fStep;
                pUV[j + i * nVX].y = static_cast<float>(nRow * (nVY - 1) + i) * fStep;
            }
        }
        // Flags the coordinates as edited in place, so the renderer does not keep using an earlier
        // copy.
        pData->MarkAsChanged(NiGeometryData::TEXTURE_MASK);
    }
}

// Releases everything built from a map but leaves m_Info and the path, which RebuildLeafKeys and
// Refuse clear with Reset afterwards.
void CsGBTerrainRoot::Unload()
{
    for (auto& kEntry : m_OwnObjects)
        kEntry.second->DropRef();
    m_OwnObjects.clear();
    // These are plain pointers without references, so they must not outlive the objects released
    // around them.
    m_NamedObjects.clear();
    m_pCellObjMng.reset();
    m_spMapRoot = nullptr;
    m_RootNode.Release();
    m_aHeights.clear();
    m_aHeights.shrink_to_fit();
    m_SkyBox.Release();
    m_spFogProperty = nullptr;
    m_LightMng.Clear();
    FreeMoveGrid();
}
