/*
 * Builds one terrain leaf and switches its detail with distance. In game mode Create copies the
 * map's template mesh, reads the leaf's blocks, adds the shader materials, moves the node to the
 * origin from the header and writes the heights into the vertices. The order matters, since
 * position, texture name and heights all come from the blocks. Afterwards UpdateDistance attaches
 * or detaches the node and picks the material, both only when the detail state changes. Release
 * gives back the object references and drops the mesh pointer along with the node.
 */
#include "client/map/CsGBTerrainLeaf.h"
#include "client/map/CsGBObject.h"
#include "client/map/CsGBTerrainRoot.h"
#include "client/map/MapGlobals.h"

#include "base/CsLogFile.h"
#include "engine/main/geometry/NiGeometry.h"
#include "engine/main/geometry/NiGeometryData.h"
#include "engine/main/object/NiBinaryExtraData.h"
#include "engine/material/NiSingleShaderMaterial.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

// Indexed by quadrant number, so the order of the names is fixed.
constexpr const char* LEAF_NAME_FORMATS[] = {"%d_QI_LD_LEAP%s", "%d_QI_RD_LEAP%s", "%d_QI_LT_LEAP%s",
                                             "%d_QI_RT_LEAP%s"};
static_assert(std::size(LEAF_NAME_FORMATS) == 4);

// These values index both MATERIAL_SHADERS and m_aspMaterials; the three must keep the same order
// and size.
enum eMATERIAL : int { MATERIAL_BASE, MATERIAL_8, MATERIAL_ZS_8 };
constexpr const char* MATERIAL_SHADERS[] = {"TR_Base", "TR_8", "TR_ZS_8"};
static_assert(std::size(MATERIAL_SHADERS) == 3);

// The layer code a leaf keeps when no usable "_data" block replaces its header.
constexpr int32_t LAYER_CODE_BASE = 10000;

} // namespace

CsGBTerrainLeaf::~CsGBTerrainLeaf()
{
    CsGBTerrainLeaf::Release();
}

void CsGBTerrainLeaf::Release()
{
    // AddObject takes one reference per object however many maps list it, so references are
    // dropped through MAP_ALL alone, and before the maps are cleared.
    for (auto& kEntry : m_aObjectMaps[MAP_ALL])
        kEntry.second->DropRef();
    for (ObjectMap& kMap : m_aObjectMaps)
        kMap.clear();
    m_pHeights.reset();
    m_nHeightCount = 0;
    // A plain pointer to a child of the scene node, which does not keep the mesh alive, so it is
    // cleared with the node.
    m_pGeometry = nullptr;
    for (NiPointer<NiMaterial>& spMaterial : m_aspMaterials)
        spMaterial = nullptr;
    CsGBTerrainNode::Release();
}

void CsGBTerrainLeaf::Reset()
{
    CsGBTerrainNode::Reset();
    m_nDetail = DETAIL_NONE;
}

CsGBTerrainLeaf* CsGBTerrainLeaf::Create(int32_t nQuadrant, CsGBTerrainNode* pTreeRoot, CsGBTerrainNode* pParent,
                                         int32_t /*nMaxDepth*/, int32_t nDepth)
{
    Reset();
    m_Data = sDATA{};
    m_Data.nLayerCode = LAYER_CODE_BASE;
    m_pHeights.reset();
    m_nHeightCount = 0;
    m_nQuadrant = nQuadrant;
    m_pTreeRoot = pTreeRoot;
    m_pParent = pParent;
    m_nDepth = nDepth;
    m_nHalfSpan = 0;
    // In rebuild mode the leaf stays bare: no mesh copy, no names and no blocks read.
    if (g_nLoadMode == LOAD_MODE_REBUILD)
        return this;

    NiNode* pMapRoot = g_pTerrainRoot ? g_pTerrainRoot->GetMapRoot() : nullptr;
    if (g_nLoadMode == LOAD_MODE_GAME && pMapRoot)
    {
        // The smart pointer holds the copy until m_spNiNode takes it; if the root is not a
        // CsNiNode, the copy is freed at the end of this block.
        NiPointer<NiObject> spCopy = pMapRoot->StreamCopy();
        m_spNiNode = dynamic_cast<CsNiNode*>(spCopy.Get());
        if (m_spNiNode)
        {
            m_pGeometry = dynamic_cast<NiGeometry*>(m_spNiNode->GetAt(0));
            m_spNiNode->SetTerrainNode(this);
            if (m_pParent && m_pParent->GetNiNode())
                m_pParent->GetNiNode()->AttachChild(m_spNiNode);
        }
    }

    // The mask keeps the index within 0 to 3. Naming comes before ReadBlocks, which looks blocks
    // up by names that begin with m_szKey.
    MakeNames(LEAF_NAME_FORMATS[nQuadrant & 3]);
    ReadBlocks(pMapRoot);

    if (m_pGeometry && g_nLoadMode == LOAD_MODE_GAME && g_bShaderSupport)
    {
        for (int i : {MATERIAL_BASE, MATERIAL_ZS_8, MATERIAL_8})
        {
            m_aspMaterials[i] = NiSingleShaderMaterial::Create(MATERIAL_SHADERS[i], false);
            m_pGeometry->AddMaterial(m_aspMaterials[i]);
        }
        m_spNiNode->RefreshEffectState();
    }

    if (m_spNiNode)
    {
        if (g_pTerrainRoot && g_pTerrainRoot->GetFogProperty())
            m_spNiNode->AddProperty(g_pTerrainRoot->GetFogProperty());
        // The origin comes from the "_data" header, so this must follow ReadBlocks. Z stays 0
        // because the vertices carry the heights.
        m_spNiNode->SetTranslate(NiPoint3(m_Data.fOriginX, m_Data.fOriginY, 0.0f));
    }
    if (m_pGeometry)
    {
        // The number is at most 65535, so the longest name, "65535_TBase", needs 12 bytes with its
        // terminator.
        char szName[32];
        std::snprintf(szName, sizeof(szName), "%d_TBase", static_cast<int>(m_Data.nTextureNumber));
        m_pGeometry->SetName(szName);
    }

    MarkContentUp();
    ApplyHeights();
    return this;
}

void CsGBTerrainLeaf::ReadBlocks(NiNode* pMapRoot)
{
    CsGBTerrainNode::ReadBlocks(pMapRoot);
    // This goes before the two object readers: it overwrites the whole header, including the
    // object count that they use and add to.
    ReadDataBlock(pMapRoot);
    ReadObjectBlock(pMapRoot);
    ReadTableObjects();
}

void CsGBTerrainLeaf::ReadDataBlock(NiNode* pMapRoot)
{
    const NiBinaryExtraData* pBlock = FindBlock(pMapRoot, BlockName("_data").c_str());
    // A block shorter than the header is ignored, and the defaults from Create stay.
    if (!pBlock || pBlock->GetSize() < DATA_SIZE)
        return;
    std::memcpy(&m_Data, pBlock->GetValue(), DATA_SIZE);

    // The heights are taken only when the block holds every one the header counts.
    const uint64_t nCount = m_Data.nVertexCount > 0 ? static_cast<uint64_t>(m_Data.nVertexCount) : 0;
    // The sum is done in 64 bits so that a large count cannot wrap. For example, 289 vertices need
    // 1336 + 4 * 289 = 2492 bytes. When the block is shorter, the header is kept but no heights
    // are taken.
    if (nCount == 0 || DATA_SIZE + 4 * nCount > pBlock->GetSize())
    {
        if (nCount != 0)
            WriteTextLog(g_pCriticalLog, L"Terrain leaf %hs: \"_data\" holds fewer than %u heights", m_szKey,
                         static_cast<unsigned>(nCount));
        return;
    }
    m_nHeightCount = static_cast<uint32_t>(nCount);
    m_pHeights.reset(new float[m_nHeightCount]);
    std::memcpy(m_pHeights.get(), pBlock->GetValue() + DATA_SIZE, 4 * static_cast<size_t>(m_nHeightCount));
}

void CsGBTerrainLeaf::ApplyHeights()
{
    NiGeometryData* pData = m_pGeometry ? m_pGeometry->GetModelData() : nullptr;
    if (!pData || !m_pHeights || !pData->GetVertices())
        return;
    const uint32_t nVertices = pData->GetVertexCount();
    if (nVertices != m_nHeightCount)
        WriteTextLog(g_pCriticalLog, L"Terrain leaf %hs: %u heights for %u vertices", m_szKey, m_nHeightCount,
                     nVertices);
    // With fewer heights than vertices, the remaining vertices keep the template's z; surplus
    // heights are ignored.
    const uint32_t nCount = std::min(nVertices, m_nHeightCount);
    NiPoint3* pVertices = pData->GetVertices();
    for (uint32_t i = 0; i < nCount; ++i)
        pVertices[i].z = m_pHeights[i];
    NiBound kBound;
    // The bound covers all vertices, not just those given a height, as the whole mesh is drawn and
    // picked. It has to be recomputed because the new z values move it.
    kBound.ComputeFromData(nVertices, pVertices);
    pData->SetBound(kBound);
    pData->MarkAsChanged(NiGeometryData::VERTEX_MASK);
}

void CsGBTerrainLeaf::SelectMaterialForDetail()
{
    if (!g_bShaderSupport || !m_pGeometry)
        return;
    // RefreshShaders can call this on a detached leaf, which then gets a near material;
    // UpdateDistance selects again when the leaf is attached.
    const int i = m_nDetail == DETAIL_FAR ? MATERIAL_BASE : (g_bShadow ? MATERIAL_ZS_8 : MATERIAL_8);
    if (m_aspMaterials[i])
        m_pGeometry->SelectMaterial(m_aspMaterials[i]);
}

void CsGBTerrainLeaf::UpdateDistance(float fX, float fY)
{
    const float fDistance = DistanceTo(fX, fY);
    // With radius 100, view distance 1000 and detail distance 300, a leaf at 1200 is detached, one
    // at 900 is far and one at 350 is near. On the limits themselves, 1100 still counts as far and
    // 400 as near.
    if (m_Block.fRadius + g_fTerrainViewDistance < fDistance)
    {
        if (m_nDetail != DETAIL_NONE)
        {
            m_nDetail = DETAIL_NONE;
            SetAttached(false);
        }
        return;
    }
    const int32_t nWanted = fDistance > m_Block.fRadius + g_fTerrainDetailDistance ? DETAIL_FAR : DETAIL_NEAR;
    if (nWanted == m_nDetail)
        return;
    // Tested before m_nDetail is overwritten, since only a detached leaf needs attaching; a change
    // between far and near swaps just the material.
    if (m_nDetail == DETAIL_NONE)
        SetAttached(true);
    m_nDetail = nWanted;
    SelectMaterialForDetail();
}
