// The bound-volume property and the two hidden pick meshes.
#include "client/map/CsGBObjProp.h"

#include "client/map/CsGBObject.h"

#include "engine/collision/NiCollisionData.h"
#include "engine/main/geometry/NiGeometry.h"
#include "engine/main/object/NiRunTimeType.h"
#include "engine/main/scene/NiNode.h"

#include <cstring>

namespace {

// A null name counts as no match, so unnamed objects can be tested directly. The comparison is
// case-sensitive.
bool BeginsWith(const char* szName, const char* szPrefix)
{
    return szName != nullptr && std::strncmp(szName, szPrefix, std::strlen(szPrefix)) == 0;
}

} // namespace

// --- bound volume ---

NiBoundingVolume* CsGBObjProp_ABV::WorldVolume(NiAVObject* pObject)
{
    auto* pData = pObject != nullptr ? NiTypeCastTo<NiCollisionData>(pObject->GetCollisionObject()) : nullptr;
    return pData != nullptr ? pData->GetWorldSpaceABV() : nullptr;
}

// The volume stored by Init or SetNode is preferred. Without the property, or when it holds no
// volume, the object's node is asked directly, so an object that was never given this property
// still yields its model's volume.
NiBoundingVolume* CsGBObjProp_ABV::VolumeOf(const CsGBObject& kObject)
{
    const auto* pABV = static_cast<const CsGBObjProp_ABV*>(kObject.FindProperty(ABV));
    return pABV != nullptr && pABV->m_pTarget != nullptr ? pABV->m_pTarget : WorldVolume(kObject.GetNode());
}

int32_t CsGBObjProp_ABV::Release()
{
    m_pTarget = nullptr;
    return CsGBObjProp::Release();
}

void CsGBObjProp_ABV::SetNode(NiNode* pNode)
{
    // The stored volume comes from the node's collision data, so it is looked up again whenever
    // the node changes.
    CsGBObjProp::SetNode(pNode);
    m_pTarget = WorldVolume(pNode);
}

void CsGBObjProp_ABV::Init(CsGBObject* pOwner)
{
    CsGBObjProp::Init(pOwner);
    m_pTarget = WorldVolume(m_pNode);
}

// --- hidden meshes ---

NiGeometry* CsGBObjProp_HiddenMesh::FindHiddenMesh(NiAVObject* pRoot, const char* szPrefix)
{
    // The search goes depth first in child order and the first match wins; a root that is not a
    // node has no children to search.
    auto* pNode = NiTypeCastTo<NiNode>(pRoot);
    if (pNode == nullptr)
        return nullptr;
    for (unsigned int i = 0; i < pNode->GetArrayCount(); ++i) {
        NiAVObject* pChild = pNode->GetAt(i);
        if (pChild == nullptr)
            continue;
        if (NiTypeCastTo<NiNode>(pChild) != nullptr) {
            if (NiGeometry* pFound = FindHiddenMesh(pChild, szPrefix))
                return pFound;
            continue;
        }
        auto* pGeometry = NiTypeCastTo<NiGeometry>(pChild);
        // Only geometry culled by the application counts. The prefix may stand on the mesh itself
        // or on its direct parent, but not on a node higher up.
        if (pGeometry != nullptr && pGeometry->GetAppCulled() &&
            (BeginsWith(pGeometry->GetName(), szPrefix) || BeginsWith(pNode->GetName(), szPrefix)))
            return pGeometry;
    }
    return nullptr;
}

void CsGBObjProp_HiddenMesh::FindTarget()
{
    m_pTarget = FindHiddenMesh(m_pNode, GetPrefix());
    // One update at time 0 brings the mesh's world placement up to date as soon as it is found.
    if (m_pTarget != nullptr)
        m_pTarget->Update(0.0f, true);
}

int32_t CsGBObjProp_HiddenMesh::Release()
{
    m_pTarget = nullptr;
    return CsGBObjProp::Release();
}

void CsGBObjProp_HiddenMesh::SetNode(NiNode* pNode)
{
    // The base call has to come first, because FindTarget searches m_pNode and not the argument.
    CsGBObjProp::SetNode(pNode);
    FindTarget();
}

void CsGBObjProp_HiddenMesh::Init(CsGBObject* pOwner)
{
    CsGBObjProp::Init(pOwner);
    FindTarget();
}
