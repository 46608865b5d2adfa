/*
 * Spreads per-map image streams over the terrain leaves as base, shadow and alpha maps, and binds
 * the characters' shadow texture to them. The three loaders share ForEachLeafImage and differ in
 * file suffix and in what they do with each image. They must run once the leaves have their
 * content, because that content decides which image goes where.
 */
#include "client/map/CsGBShadowMap.h"
#include "client/map/CsGBTerrainLeaf.h"
#include "client/map/CsGBTerrainRoot.h"
#include "client/map/MapSideFiles.h"

#include "engine/main/image/NiPixelData.h"
#include "engine/main/object/NifStream.h"

#include <functional>

namespace {

// The leaves' shader map that samples the characters' shadow.
constexpr unsigned int SHADOW_SHADER_MAP = 6;

// Hands image k of the stream to the k-th leaf with content; stops at the stream's end.
void ForEachLeafImage(CsGBTerrainNode& kTree, const CsGBTerrainRoot::sINFO& kInfo, const char* szMapPath,
                      const char* szSuffix, const std::function<void(CsGBTerrainLeaf&, NiPixelData*)>& fnApply)
{
    const std::string strName = MakeMapStreamFileName(szMapPath, szSuffix);
    NifStream kStream;
    // The side length is checked here because the loop below divides by it.
    if (strName.empty() || kInfo.nLeavesPerSide <= 0 || !kStream.LoadFile(strName.c_str()))
        return;
    // Counted apart from i because leaves without content have no image. If leaf 1 of 0 to 2 is
    // empty, images 0 and 1 go to leaves 0 and 2.
    uint32_t k = 0;
    for (int32_t i = 0; i < kInfo.nLeafCount && k < kStream.GetTopObjectCount(); ++i)
    {
        CsGBTerrainLeaf* pLeaf = kTree.GetLeaf(i % kInfo.nLeavesPerSide, i / kInfo.nLeavesPerSide);
        if (!pLeaf || !pLeaf->HasContent())
            continue;
        // An entry of another type still uses up its place and reaches the leaf as null.
        fnApply(*pLeaf, dynamic_cast<NiPixelData*>(kStream.GetTopObjectAt(k++)));
    }
}

} // namespace

void CsGBTerrainRoot::LoadBaseMaps(const char* szMapPath)
{
    ForEachLeafImage(m_RootNode, m_Info, szMapPath, "_BM.cst",
                     [](CsGBTerrainLeaf& kLeaf, NiPixelData* pImage) { kLeaf.ApplyBaseMap(pImage); });
}

void CsGBTerrainRoot::LoadShadowMaps(const char* szMapPath)
{
    ForEachLeafImage(m_RootNode, m_Info, szMapPath, "_SM.cst",
                     [](CsGBTerrainLeaf& kLeaf, NiPixelData* pImage) { kLeaf.SetShaderMapTexture(1, pImage); });
}

void CsGBTerrainRoot::LoadAlphaMaps(const char* szMapPath)
{
    // Without shader support the stream is not even opened.
    if (!g_bShaderSupport)
        return;
    ForEachLeafImage(m_RootNode, m_Info, szMapPath, "_AM.cst",
                     [](CsGBTerrainLeaf& kLeaf, NiPixelData* pImage) { kLeaf.SetShaderMapTexture(5, pImage); });
}

void CsGBTerrainRoot::ApplyShadowMapTexture()
{
    NiTexture* pShadow = g_pShadowMap ? g_pShadowMap->GetTexture() : nullptr;
    const int32_t nSide = m_Info.nLeavesPerSide;
    // All leaves share the one texture, including those without content.
    for (int32_t i = 0; pShadow && nSide > 0 && i < m_Info.nLeafCount; ++i)
        if (CsGBTerrainLeaf* pLeaf = m_RootNode.GetLeaf(i % nSide, i / nSide))
            pLeaf->SetShaderMap(SHADOW_SHADER_MAP, pShadow);
}
