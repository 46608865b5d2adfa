// Loading a model once per map, its own copies for objects, and obstacles from its box volumes.
#include "client/map/CsGBObjectResMng.h"

#include "client/map/MapGlobals.h"
#include "client/map/SceneWalk.h"
#include "client/map/nsCSGBFUNC.h"
#include "client/map/sUSER_DEFINE.h"
#include "client/shell/TranslateKorToEng.h"

#include "base/CsMessage.h"
#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiUnionBV.h"
#include "engine/main/geometry/NiGeometryData.h"
#include "engine/main/geometry/NiTriBasedGeom.h"
#include "engine/main/object/NiCloneContext.h"
#include "engine/main/object/NifStream.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/scene/NiTexturingProperty.h"

#include <windows.h>

#include <cmath>
#include <cstring>
#include <new>
#include <io.h>
#include <vector>

namespace {

// Triangle geometry in depth-first order, children by index, app-culled objects skipped.
void CollectGeometry(NiAVObject* pObject, std::vector<NiTriBasedGeom*>& kOut)
{
    // A culled node drops its whole subtree. CloneModel pairs the meshes of a model and its copy
    // by their place in this list, so the order must depend on nothing but the tree.
    if (pObject == nullptr || pObject->GetAppCulled())
        return;
    if (auto* pNode = NiTypeCastTo<NiNode>(pObject)) {
        for (unsigned int i = 0; i < pNode->GetArrayCount(); ++i)
            CollectGeometry(pNode->GetAt(i), kOut);
        return;
    }
    if (auto* pGeometry = NiTypeCastTo<NiTriBasedGeom>(pObject))
        kOut.push_back(pGeometry);
}

int32_t RoundAway(float fValue)
{
    // Halves go away from zero, 2.5 to 3 and -2.5 to -3, so mirrored corners stay mirrored after
    // rounding.
    return static_cast<int32_t>(std::lround(fValue));
}

// The box volumes of a model-space volume: the box members of a union, or the volume itself.
std::vector<const NiBoxBV*> BoxesOf(const NiBoundingVolume* pVolume)
{
    // Only direct members of a union are looked at; a union inside a union and other shapes are
    // passed over. The pointers belong to the volume and are good only while it lives.
    std::vector<const NiBoxBV*> kBoxes;
    if (pVolume == nullptr)
        return kBoxes;
    if (pVolume->GetType() == NiBoundingVolume::UNION_BV) {
        const auto* pUnion = static_cast<const NiUnionBV*>(pVolume);
        for (unsigned int i = 0; i < pUnion->GetChildCount(); ++i) {
            const NiBoundingVolume* pChild = pUnion->GetChild(i);
            if (pChild != nullptr && pChild->GetType() == NiBoundingVolume::BOX_BV)
                kBoxes.push_back(static_cast<const NiBoxBV*>(pChild));
        }
    } else if (pVolume->GetType() == NiBoundingVolume::BOX_BV) {
        kBoxes.push_back(static_cast<const NiBoxBV*>(pVolume));
    }
    return kBoxes;
}

} // namespace

sUSER_DEFINE* CsGBObjectResMng::LoadModel(const CsGBObject::sINFO& kInfo)
{
    if (m_pUserDefineMap == nullptr || m_pNodeMap == nullptr)
        return nullptr;
    // One byte longer than the stored field and zeroed, so a path that fills the field completely
    // still ends in a zero.
    char szPath[CsGBObject::sINFO::PATH_SIZE + 1] = {};
    std::memcpy(szPath, kInfo.szPath, CsGBObject::sINFO::PATH_SIZE);
    sUSER_DEFINE* pUserDefine = nullptr;
    // The normal way out after the first use of a path: all objects of a model share this one
    // user-data record.
    if (m_pUserDefineMap->Lookup(szPath, pUserDefine))
        return pUserDefine;

    NifStream kStream;
    // Only the first top-level object counts, and it must be a node; anything else is treated like
    // a file that could not be read.
    NiNode* pModel = kStream.LoadFile(szPath) ? NiTypeCastTo<NiNode>(kStream.GetTopObjectAt(0)) : nullptr;
    if (pModel == nullptr) {
        CsMessageW(MB_OK, TranslateKorToEng(L"\n오브젝트 로드 실패\n\n\nObject Path = %s\n"), ConvertFromCP949(szPath));
        return nullptr;
    }
    auto* pInfo = new sNINODE_INFO();
    // This reference keeps the model alive after the local stream is gone.
    pInfo->spNode = pModel;
    pInfo->nModelID = NextModelID();
    m_pNodeMap->Insert(szPath, pInfo);
    nsCSGBFUNC::SetTextureFilter(pModel, g_nTextureFilter);

    pUserDefine = ParseUserDefine(szPath, pModel);
    if (pUserDefine == nullptr)
        return nullptr;
    m_pUserDefineMap->Insert(szPath, pUserDefine);
    pUserDefine->m_nModelOption = static_cast<int32_t>(nsCSGBFUNC::GetModelOptionFlags(pModel));
    // Outside the game a model that fails the preparation loses its dark-map flag. The flag sits
    // in the shared user data, so every later object of this path is cloned the ordinary way. In
    // the game the flag stays as the model states it.
    if (g_nLoadMode != LOAD_MODE_GAME && (pUserDefine->m_dwFlags & UD_DARKMAP) != 0 &&
        !PrepareDarkMapModel(szPath, pModel))
        pUserDefine->m_dwFlags &= ~static_cast<uint32_t>(UD_DARKMAP);
    return pUserDefine;
}

bool CsGBObjectResMng::PrepareDarkMapModel(const char* szPath, NiNode* pModel)
{
    NiTriBasedGeom* pFirst = nsCSGBFUNC::GetFirstChildGeometry(pModel);
    // Work is needed only when the first mesh has exactly one texture set. A model without
    // geometry, or one that already has a second set, is accepted unchanged.
    if (pFirst == nullptr || pFirst->GetModelData() == nullptr || pFirst->GetModelData()->GetTextureSets() != 1)
        return true;
    std::vector<NiTriBasedGeom*> kGeometry;
    CollectGeometry(pModel, kGeometry);
    for (NiTriBasedGeom* pGeometry : kGeometry) {
        if (nsCSGBFUNC::PropertyOf<NiTexturingProperty>(pGeometry, NiProperty::TYPE_TEXTURING) == nullptr) {
            CsMessageW(MB_OK, TranslateKorToEng(L"DarkMap 오브젝트에 텍스쳐가 없는 메쉬가 있습니다.\n이 메쉬는 "
                                                L"DarkMap 오브젝트로 동작 하지 않습니다."));
            return false;
        }
        NiGeometryData* pData = pGeometry->GetModelData();
        if (pData == nullptr)
            continue;
        // A zeroed set the map tool fills when it bakes the dark map.
        const unsigned int nVertices = pData->GetVertexCount();
        // NiMemAlloc returns raw memory, so each point is constructed in place below.
        auto* pSet = static_cast<NiPoint2*>(NiMemAlloc(sizeof(NiPoint2) * nVertices));
        for (unsigned int i = 0; i < nVertices; ++i)
            new (&pSet[i]) NiPoint2(0.0f, 0.0f);
        // Takes a mesh from one set to two. A file saved below therefore passes the check at the
        // top on its next load and is not extended again.
        pData->AppendTextureSet(pSet);
    }
    pModel->Update(0.0f, true);
    // Map data names the file: only the map tool writes it back, never the game or a migration.
    if (g_nLoadMode == LOAD_MODE_TOOL) {
        NifStream kOut;
        kOut.InsertTopObject(pModel);
        kOut.SaveFile(szPath);
    }
    return true;
}

NiPointer<NiNode> CsGBObjectResMng::CloneModel(const char* szPath, sUSER_DEFINE* pUserDefine, int32_t& nModelID)
{
    // Does not load anything: LoadModel must have run for this path. On this failure nModelID is
    // left untouched.
    sNINODE_INFO* pInfo = FindModel(szPath);
    if (pInfo == nullptr || pInfo->spNode == nullptr)
        return nullptr;
    nModelID = pInfo->nModelID;
    if (pUserDefine != nullptr && (pUserDefine->m_dwFlags & UD_DARKMAP) != 0) {
        // Geometry data of its own (the dark map writes a coordinate set per object); the textures are
        // shared through clones of the model's texturing properties.
        NiPointer<NiObject> spCopy = pInfo->spNode->StreamCopy();
        NiNode* pCopy = NiTypeCastTo<NiNode>(spCopy);
        if (pCopy == nullptr)
            return nullptr;
        std::vector<NiTriBasedGeom*> kModelGeometry;
        std::vector<NiTriBasedGeom*> kCopyGeometry;
        CollectGeometry(pInfo->spNode, kModelGeometry);
        CollectGeometry(pCopy, kCopyGeometry);
        // Model and copy have the same tree, so equal indexes mean the same mesh; the double bound
        // keeps the access inside both lists.
        for (size_t i = 0; i < kCopyGeometry.size() && i < kModelGeometry.size(); ++i) {
            NiTriBasedGeom* pTarget = kCopyGeometry[i];
            // The copy's own texturing property goes first, so that the clone added below is the
            // only one on the mesh.
            pTarget->RemovePropertyByType(NiProperty::TYPE_TEXTURING);
            if (auto* pSource = nsCSGBFUNC::PropertyOf<NiTexturingProperty>(kModelGeometry[i], NiProperty::TYPE_TEXTURING))
                pTarget->AddProperty(static_cast<NiProperty*>(pSource->Clone()));
        }
        // The returned pointer takes its own reference before spCopy lets go, which keeps the copy
        // alive for the caller.
        return NiPointer<NiNode>(pCopy);
    }
    // Ordinary objects share the geometry data of the loaded model, so nothing may write vertices
    // or coordinates through such a copy.
    NiCloneContext kContext(MAP_BUCKETS);
    kContext.m_uiCopyType = NiCloneContext::COPY_EXACT;
    return NiPointer<NiNode>(NiTypeCastTo<NiNode>(pInfo->spNode->CloneWith(kContext)));
}

void CsGBObjectResMng::BuildBoxObstacles(CsGBObject::sINFO& kInfo)
{
    char szPath[CsGBObject::sINFO::PATH_SIZE + 1] = {};
    std::memcpy(szPath, kInfo.szPath, CsGBObject::sINFO::PATH_SIZE);
    const size_t nLength = std::strlen(szPath);
    if (nLength >= 3) {
        // Swaps the last three characters, so "tree.nif" becomes "tree.csp"; this counts on a
        // three-letter extension. The local copy leaves the record's path as it is.
        std::memcpy(szPath + nLength - 3, "csp", 3);
        // Mode 0 asks only whether the file exists.
        if (_access_s(szPath, 0) == 0)
            return; // the model's own obstacle description: the stored obstacles stay
    }
    // CreateObject has already loaded the model, so this is normally just a lookup.
    sUSER_DEFINE* pUserDefine = LoadModel(kInfo);
    if (pUserDefine == nullptr || (pUserDefine->m_dwFlags & UD_PORTAL) != 0)
        return;
    int32_t nModelID = 0;
    // A temporary copy, used to read the collision volumes and freed on return. It must outlive
    // kBoxes, whose pointers lead into its collision data.
    NiPointer<NiNode> spCopy = CloneModel(kInfo.szPath, pUserDefine, nModelID);
    if (spCopy == nullptr)
        return;
    auto* pData = NiTypeCastTo<NiCollisionData>(spCopy->GetCollisionObject());
    if (pData == nullptr || pData->GetCollisionMode() != NiCollisionData::USE_ABV)
        return;
    const std::vector<const NiBoxBV*> kBoxes = BoxesOf(pData->GetModelSpaceABV());
    CsGBObject::sINFO::FreeTail(kInfo);
    const int32_t n = static_cast<int32_t>(kBoxes.size());
    if (n == 0)
        return;
    // Each box becomes one obstacle with four corners. Three boxes give 12 vertices, 6 position
    // floats and 24 vertex integers, and the counts add up to the vertex total just as ReadTail
    // demands of a stored tail.
    kInfo.nObstacleCount = n;
    kInfo.nObstacleVertexCount = 4 * n;
    kInfo.pObstaclePos = new float[2 * n];
    kInfo.pObstacleVertexCounts = new uint16_t[n];
    kInfo.pObstacleVertices = new int32_t[8 * n];
    const NiTransform kTransform = kInfo.GetTransform();
    const NiMat3& R = kTransform.m_Rotate;
    const float s = kTransform.m_fScale;
    for (int32_t i = 0; i < n; ++i) {
        const NiBoxBV& kBox = *kBoxes[i];
        // The centre is flattened to height 0, then rotated, scaled and moved. Without rotation,
        // centre (10, 5), scale 2 and translation (100, 200) give the position (120, 210).
        const NiPoint3 kCentre = R * NiPoint3(kBox.GetCenter().x, kBox.GetCenter().y, 0.0f) * s;
        kInfo.pObstaclePos[2 * i] = kCentre.x + kTransform.m_Translate.x;
        kInfo.pObstaclePos[2 * i + 1] = kCentre.y + kTransform.m_Translate.y;
        kInfo.pObstacleVertexCounts[i] = 4;
        // Each half size from its own axis and extent.
        const float hx = kBox.GetExtent(0) * kBox.GetAxis(0).x;
        const float hy = kBox.GetExtent(1) * kBox.GetAxis(1).y;
        // The corners run around the box, so neighbours in the array share an edge. Half sizes 3
        // and 2 give (3, -2), (-3, -2), (-3, 2), (3, 2).
        const float afCorners[4][2] = {{hx, -hy}, {-hx, -hy}, {-hx, hy}, {hx, hy}};
        for (int k = 0; k < 4; ++k) {
            // No translation here: the corners are offsets from the obstacle's position, which
            // already contains it.
            const NiPoint3 kCorner = R * NiPoint3(afCorners[k][0], afCorners[k][1], 0.0f) * s;
            // Eight integers per box and two per corner: corner 2 of box 1 lands at indexes 12 and
            // 13.
            kInfo.pObstacleVertices[8 * i + 2 * k] = RoundAway(kCorner.x);
            kInfo.pObstacleVertices[8 * i + 2 * k + 1] = RoundAway(kCorner.y);
        }
    }
}
