/*
 * Walks scene graphs and turns the geometry found into CGeometry entries for a render list, with
 * helpers that look up a single geometry or child and choose a material. The collectors go depth
 * first through nodes, skip culled subtrees, and let MakeEntry settle the entry type and create
 * the entry. IsSkinned decides that type and the list an entry goes to, while the searches for
 * skinned geometry use the weaker HasSkin test.
 */
#include "client/map/nsCSGBFUNC.h"

#include "client/map/CGeometry.h"
#include "client/ui/cPtrArray.h"

#include "engine/main/geometry/NiGeometry.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/object/NiRunTimeType.h"
#include "engine/main/geometry/NiSkinInstance.h"
#include "engine/main/geometry/NiTriBasedGeom.h"
#include "engine/main/render/NiRenderer.h"
#include "engine/material/NiSingleShaderMaterial.h"
#include "engine/main/scene/NiSpecularProperty.h"

#include <cstring>

namespace nsCSGBFUNC {

namespace {

constexpr uint16_t PLAIN_GEOMETRY_BIT = 0x1000; // geometry always collected as a plain entry

// Accepts null, so callers can pass the result of a failed cast straight in. A skin instance is
// enough here; IsSkinned also asks for a partition.
bool HasSkin(const NiGeometry* pGeometry)
{
    return pGeometry != nullptr && pGeometry->GetSkinInstance() != nullptr;
}

// The requested type adjusted for the geometry: plain for flag bit 12, character outlines fall back to
// mesh outlines of the same colour on rigid geometry.
int32_t EntryTypeFor(const NiGeometry* pGeometry, int32_t nType)
{
    // The flag is tested before the skin, so it wins over the requested type: CHAR_OUTLINE gives
    // DATA on a geometry with the bit set, and MESH_OUTLINE on one with neither the bit nor a skin
    // partition.
    if ((pGeometry->GetFlags() & PLAIN_GEOMETRY_BIT) != 0)
        return CGeometry::DATA;
    if (!IsSkinned(pGeometry)) {
        if (nType == CGeometry::CHAR_OUTLINE)
            return CGeometry::MESH_OUTLINE;
        if (nType == CGeometry::CHAR_OUTLINE_GRAY)
            return CGeometry::MESH_OUTLINE_GRAY;
    }
    return nType;
}

// An entry bound to the geometry, or null for a type the factory does not know.
CGeometry* MakeEntry(NiGeometry* pGeometry, int32_t nType)
{
    CGeometry* pEntry = CreateGeometryEntry(pGeometry, EntryTypeFor(pGeometry, nType));
    if (pEntry != nullptr)
        pEntry->SetGeometry(pGeometry);
    return pEntry;
}

bool HasSpecular(const NiGeometry* pGeometry)
{
    const auto* pSpecular =
        static_cast<const NiSpecularProperty*>(pGeometry->GetPropertyByType(NiProperty::TYPE_SPECULAR));
    return pSpecular != nullptr && pSpecular->GetSpecular();
}

void Collect(cPtrArray& kArray, NiAVObject* pObject, int32_t nType)
{
    if (pObject == nullptr || pObject->GetAppCulled())
        return;
    if (auto* pNode = NiTypeCastTo<NiNode>(pObject)) {
        for (unsigned int i = 0; i < pNode->GetArrayCount(); ++i)
            Collect(kArray, pNode->GetAt(i), nType);
        return;
    }
    if (auto* pGeometry = NiTypeCastTo<NiGeometry>(pObject))
        if (CGeometry* pEntry = MakeEntry(pGeometry, nType))
            kArray.Add(pEntry);
}

void CollectSkinnedFirst(cPtrArray& kSkinned, cPtrArray& kRest, NiAVObject* pObject, int32_t nType)
{
    if (pObject == nullptr || pObject->GetAppCulled())
        return;
    if (auto* pNode = NiTypeCastTo<NiNode>(pObject)) {
        for (unsigned int i = 0; i < pNode->GetArrayCount(); ++i)
            CollectSkinnedFirst(kSkinned, kRest, pNode->GetAt(i), nType);
        return;
    }
    auto* pGeometry = NiTypeCastTo<NiGeometry>(pObject);
    if (pGeometry == nullptr)
        return;
    CGeometry* pEntry = MakeEntry(pGeometry, nType);
    if (pEntry == nullptr)
        return;
    if (HasSpecular(pGeometry))
        pEntry->SetFlags(pEntry->GetFlags() | CGeometry::FLAG_SPECULAR);
    (IsSkinned(pGeometry) ? kSkinned : kRest).Add(pEntry);
}

} // namespace

bool IsSkinned(const NiGeometry* pGeometry)
{
    return HasSkin(pGeometry) && pGeometry->GetSkinInstance()->GetSkinPartition() != nullptr;
}

void CollectGeometry(cPtrArray& kArray, NiAVObject* pRoot, int32_t nType)
{
    Collect(kArray, pRoot, nType);
}

void CollectGeometrySkinnedFirst(cPtrArray& kArray, NiAVObject* pRoot, int32_t nType)
{
    // Skinned entries go straight into kArray, the others wait in kRest and are appended after the
    // walk. If the walk meets rigid A, skinned B, rigid C and skinned D, they are added as B, D,
    // A, C, behind whatever kArray already holds.
    cPtrArray kRest(cPtrArray::GROW_DOUBLE, 4);
    CollectSkinnedFirst(kArray, kRest, pRoot, nType);
    for (int32_t i = 0; i < kRest.GetSize(); ++i)
        kArray.Add(kRest[i]);
}

// Depth first; the first hit ends the search. An object that is neither node nor geometry makes
// the last cast null, which HasSkin turns into a null result.
NiGeometry* FindSkinnedGeometry(NiAVObject* pRoot)
{
    if (pRoot == nullptr || pRoot->GetAppCulled())
        return nullptr;
    if (auto* pNode = NiTypeCastTo<NiNode>(pRoot)) {
        for (unsigned int i = 0; i < pNode->GetArrayCount(); ++i)
            if (NiGeometry* pFound = FindSkinnedGeometry(pNode->GetAt(i)))
                return pFound;
        return nullptr;
    }
    auto* pGeometry = NiTypeCastTo<NiGeometry>(pRoot);
    return HasSkin(pGeometry) ? pGeometry : nullptr;
}

// For a node, the list gets at most one geometry per direct child: the first that
// FindSkinnedGeometry meets there. The root itself is not tested for culling, unlike what lies
// below it. Results are appended; kList is not cleared.
void CollectSkinnedGeometries(std::vector<NiGeometry*>& kList, NiAVObject* pRoot)
{
    if (pRoot == nullptr)
        return;
    if (auto* pGeometry = NiTypeCastTo<NiGeometry>(pRoot)) {
        if (HasSkin(pGeometry))
            kList.push_back(pGeometry);
        return;
    }
    auto* pNode = NiTypeCastTo<NiNode>(pRoot);
    if (pNode == nullptr)
        return;
    for (unsigned int i = 0; i < pNode->GetArrayCount(); ++i)
        if (NiGeometry* pFound = FindSkinnedGeometry(pNode->GetAt(i)))
            kList.push_back(pFound);
}

NiAVObject* GetFirstVisibleChild(NiNode* pNode)
{
    if (pNode == nullptr)
        return nullptr;
    for (unsigned int i = 0; i < pNode->GetArrayCount(); ++i) {
        NiAVObject* pChild = pNode->GetAt(i);
        if (pChild == nullptr || pChild->GetAppCulled())
            continue;
        const char* szName = pChild->GetName();
        // Only the first five characters are compared, with case, so "Dummy" and "Dummy01" are
        // both passed over, as are unnamed children.
        if (szName == nullptr || szName[0] == '\0' || std::strncmp(szName, "Dummy", 5) == 0)
            continue;
        return pChild;
    }
    return nullptr;
}

NiTriBasedGeom* GetFirstChildGeometry(NiNode* pNode)
{
    NiAVObject* pObject = GetFirstVisibleChild(pNode);
    while (pObject != nullptr) {
        if (auto* pGeometry = NiTypeCastTo<NiTriBasedGeom>(pObject))
            return pGeometry;
        auto* pChildNode = NiTypeCastTo<NiNode>(pObject);
        // Below the first level only slot 0 is followed, without the culling and name tests of
        // GetFirstVisibleChild. An empty slot 0, or an object that is neither triangle geometry
        // nor a node, ends the search with null; siblings are not tried.
        pObject = pChildNode != nullptr && pChildNode->GetArrayCount() > 0 ? pChildNode->GetAt(0) : nullptr;
    }
    return nullptr;
}

void SelectMaterial(NiGeometry* pGeometry, const char* szName)
{
    if (pGeometry == nullptr)
        return;
    if (szName == nullptr || szName[0] == '\0') {
        if (NiRenderer* pRenderer = NiRenderer::GetCurrent())
            pRenderer->ApplyDefaultMaterial(pGeometry);
        return;
    }
    NiMaterialPtr spMaterial = NiSingleShaderMaterial::Create(szName, true); // lives on in the geometry
    if (spMaterial != nullptr)
        pGeometry->AddMaterial(spMaterial, NiMaterialEntry::DEFAULT_EXTRA);
}

} // namespace nsCSGBFUNC
