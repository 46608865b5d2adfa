// Applying a dark map to the object's meshes and capturing it back from them.
#include "client/map/CsGBObjOpt.h"

#include "client/map/CsGBObject.h"
#include "client/map/nsCSGBFUNC.h"
#include "client/map/SceneWalk.h"
#include "client/shell/TranslateKorToEng.h"

#include "base/CsLogFile.h"
#include "base/CsMessage.h"
#include "engine/main/geometry/NiGeometryData.h"
#include "engine/main/geometry/NiTriBasedGeom.h"
#include "engine/main/image/NiPixelData.h"
#include "engine/main/image/NiPixelFormat.h"
#include "engine/main/image/NiSourceTexture.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/scene/NiTexturingProperty.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Zero-based, so this is the second coordinate set; the texture map made in Apply is told to use
// the same index.
constexpr unsigned int DARK_MAP_SET = 1;

// The visible triangle meshes of the subtree, depth first in child order; nodes are walked even when
// hidden, hidden meshes are skipped.
void CollectMeshes(NiAVObject* pObject, std::vector<NiTriBasedGeom*>& kOut)
{
    if (auto* pNode = NiTypeCastTo<NiNode>(pObject)) {
        for (unsigned int i = 0; i < pNode->GetArrayCount(); ++i)
            CollectMeshes(pNode->GetAt(i), kOut);
        return;
    }
    auto* pMesh = NiTypeCastTo<NiTriBasedGeom>(pObject);
    // The hidden pick meshes of CsGBObjProp_HiddenMesh are left out by this test. Showing or
    // hiding a mesh between a capture and the next Apply shifts the pairs of every mesh after it.
    if (pMesh != nullptr && !pMesh->GetAppCulled())
        kOut.push_back(pMesh);
}

// Apply and Capture both walk this list. The block stores no mesh names or per-mesh counts, so
// this order is all that ties a pair to its vertex.
std::vector<NiTriBasedGeom*> MeshesOf(const CsGBObject* pOwner)
{
    std::vector<NiTriBasedGeom*> kMeshes;
    if (pOwner != nullptr)
        CollectMeshes(pOwner->GetNode(), kMeshes);
    return kMeshes;
}

// The dark-map coordinates of a mesh, or null when it has no second set.
NiPoint2* DarkMapSet(NiTriBasedGeom* pMesh, unsigned int& nVertices)
{
    NiGeometryData* pData = pMesh->GetModelData();
    // A mesh needs at least two sets. On null, nVertices keeps the caller's value.
    if (pData == nullptr || pData->GetTextureSets() <= DARK_MAP_SET)
        return nullptr;
    nVertices = pData->GetVertexCount();
    return pData->GetTextureSet(DARK_MAP_SET);
}

void ShowSizeChanged(const CsGBObject* pOwner)
{
    // One byte longer than the path and zeroed, so a path that fills all PATH_SIZE bytes still
    // ends in a null.
    char szPath[CsGBObject::sINFO::PATH_SIZE + 1] = {};
    if (pOwner != nullptr)
        std::memcpy(szPath, pOwner->GetInfo().szPath, CsGBObject::sINFO::PATH_SIZE);
    CsMessageW(MB_OK, TranslateKorToEng(L"Base의 Texture사이즈가 변경 되었습니다. 다시 세이브해 주세요.\n\n%s"),
               ConvertFromCP949(szPath));
}

} // namespace

void CsGBObjOpt_DarkMap::Apply()
{
    // Held in 64 bits so that squaring a large side cannot overflow. A side of 64 needs exactly
    // 4096 stored texels.
    const int64_t nSide = GetSide();
    if (nSide <= 0 || nSide * nSide != m_nTexelCount) {
        ShowSizeChanged(m_pOwner);
        // Leaves m_pUV null, so the next Capture makes both arrays at the model's present size,
        // which is what the save asked for in the message relies on.
        Free();
        return;
    }
    const auto uSide = static_cast<uint32_t>(nSide);
    NiPointer<NiPixelData> spPixels = new NiPixelData(uSide, uSide, NiPixelFormat::RGB24, 1);
    // The copy is limited to the smaller of the stored texels and the image's first level, so
    // neither buffer is overrun.
    if (uint8_t* pPixels = spPixels->GetPixels())
        std::memcpy(pPixels, m_pTexel.get(), std::min<size_t>(3 * static_cast<size_t>(m_nTexelCount),
                                                              spPixels->GetSizeInBytes(0)));
    // One texture is made and shared by all the meshes below.
    NiSourceTexturePtr spTexture = NiSourceTexture::CreateFromPixelData(spPixels);

    int64_t nRead = 0;
    bool bOverrun = false;
    for (NiTriBasedGeom* pMesh : MeshesOf(m_pOwner)) {
        unsigned int nVertices = 0;
        NiPoint2* pSet = DarkMapSet(pMesh, nVertices);
        if (pSet != nullptr && !bOverrun) {
            // Map data: pairs that are not there are never read; this mesh and the rest get none.
            if (nRead + nVertices > m_nUVCount) {
                // Once one mesh fails, the start of the next one's pairs is unknown, so the flag
                // stops the rest even if they would fit. With 100 pairs and meshes of 60, 50 and
                // 20 vertices, the first takes pairs 0 to 59, the second would need 110 and gets
                // none, and the third is skipped too.
                bOverrun = true;
                WriteTextLog(g_pCriticalLog, L"Dark map holds %d coordinate pairs, fewer than its meshes need",
                             m_nUVCount);
            } else {
                std::copy_n(m_pUV.get() + nRead, nVertices, pSet);
                nRead += nVertices;
                // The coordinates were written straight into the model data; without this mark the
                // renderer could go on drawing from its older copy.
                pMesh->GetModelData()->MarkAsChanged(NiGeometryData::TEXTURE_MASK);
            }
        }
        // Outside the test above on purpose of order: a mesh that received no pairs still gets the
        // dark map if it has a texturing property.
        if (auto* pTexturing = nsCSGBFUNC::PropertyOf<NiTexturingProperty>(pMesh, NiProperty::TYPE_TEXTURING))
            pTexturing->SetMap(NiTexturingProperty::DARK_INDEX,
                               new NiTexturingProperty::Map(spTexture, DARK_MAP_SET,
                                                            NiTexturingProperty::CLAMP_S_CLAMP_T,
                                                            NiTexturingProperty::FILTER_BILERP));
    }
}

void CsGBObjOpt_DarkMap::Capture()
{
    // A negative side in the record becomes 0 here; squared as it is, it would pass for a valid
    // size.
    const int64_t nSide = std::max(GetSide(), 0);
    const int64_t nCount = nSide * nSide;
    const std::vector<NiTriBasedGeom*> kMeshes = MeshesOf(m_pOwner);
    if (m_pUV == nullptr) {
        int64_t nPairs = 0;
        // Counts the vertices of every visible mesh, also of those without a second set, so the
        // array can be longer than what is written below. Meshes of 60 vertices with the set and
        // 40 without give 100 pairs, of which 60 are filled.
        for (NiTriBasedGeom* pMesh : kMeshes)
            if (const NiGeometryData* pData = pMesh->GetModelData())
                nPairs += pData->GetVertexCount();
        m_nUVCount = static_cast<int32_t>(nPairs);
        m_pUV = std::make_unique<NiPoint2[]>(static_cast<size_t>(nPairs));
        m_nTexelCount = static_cast<int32_t>(nCount);
        m_pTexel = std::make_unique<uint8_t[]>(3 * static_cast<size_t>(nCount));
    } else if (nCount != m_nTexelCount) {
        m_nTexelCount = static_cast<int32_t>(nCount);
        m_pTexel = std::make_unique<uint8_t[]>(3 * static_cast<size_t>(nCount));
    }

    int64_t nWritten = 0;
    for (NiTriBasedGeom* pMesh : kMeshes) {
        unsigned int nVertices = 0;
        const NiPoint2* pSet = DarkMapSet(pMesh, nVertices);
        // A mesh without a second set takes up no pairs, which matches how Apply steps through the
        // array.
        if (pSet == nullptr || nWritten + nVertices > m_nUVCount)
            continue;
        std::copy_n(pSet, nVertices, m_pUV.get() + nWritten);
        nWritten += nVertices;
    }

    const size_t nBytes = 3 * static_cast<size_t>(m_nTexelCount);
    // White is the neutral value, since a dark map multiplies the base colour. It stays wherever a
    // link in the chain below is null or the source image is smaller than the array.
    std::memset(m_pTexel.get(), 255, nBytes);
    // Reading one mesh is enough for a map that Apply has set, as it gives the same texture to all
    // of them.
    NiTriBasedGeom* pFirst = m_pOwner != nullptr ? nsCSGBFUNC::GetFirstChildGeometry(m_pOwner->GetNode()) : nullptr;
    const auto* pTexturing =
        pFirst != nullptr ? nsCSGBFUNC::PropertyOf<NiTexturingProperty>(pFirst, NiProperty::TYPE_TEXTURING) : nullptr;
    const NiTexturingProperty::Map* pDark = pTexturing != nullptr ? pTexturing->GetMap(NiTexturingProperty::DARK_INDEX) : nullptr;
    const auto* pSource = pDark != nullptr ? NiTypeCastTo<NiSourceTexture>(pDark->GetTexture()) : nullptr;
    const NiPixelData* pPixels = pSource != nullptr ? pSource->GetSourcePixelData() : nullptr;
    if (pPixels != nullptr && pPixels->GetPixels() != nullptr)
        std::memcpy(m_pTexel.get(), pPixels->GetPixels(), std::min<size_t>(nBytes, pPixels->GetSizeInBytes(0)));
}
