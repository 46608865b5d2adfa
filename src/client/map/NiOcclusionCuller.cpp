/*
 * Gathers occluders from a loaded scene tree and answers whether one of them hides an object's
 * bound. FindOccluders walks the tree depth first and fills the array. Update then has to run
 * before IsOccluded, since a planar occluder hides nothing until it has stored the camera's side.
 * Slots can be empty, so the loops cover the array's full size and test each pointer.
 */
#include "client/map/NiOcclusionCuller.h"

#include "client/map/PlanarOccluder.h"

#include "engine/main/scene/NiCamera.h"
#include "engine/main/scene/NiNode.h"

#include <cstring>

namespace {

bool NameContains(const NiObjectNET& kObject, const char* szPart)
{
    const char* szName = kObject.GetName();
    return szName != nullptr && std::strstr(szName, szPart) != nullptr;
}

} // namespace

NiOcclusionCuller::NiOcclusionCuller() : m_kOccluders(0, 1)
{
}

NiOcclusionCuller::~NiOcclusionCuller() = default;

void NiOcclusionCuller::FindOccluders(NiAVObject* pObject, bool bGroup)
{
    if (pObject == nullptr)
        return;
    if (auto* pGeometry = NiTypeCastTo<NiGeometry>(pObject)) {
        if (!bGroup && !NameContains(*pGeometry, "PlanarOccluder"))
            return;
        OccluderPtr spOccluder = new PlanarOccluder(pGeometry);
        m_kOccluders.AddFirstEmpty(spOccluder);
        spOccluder->SetShown(false); // the occluder model is never drawn
        return;
    }
    if (auto* pNode = NiTypeCastTo<NiNode>(pObject)) {
        // The group flag reaches only the node's own children.
        const bool bChildGroup = NameContains(*pNode, "Occluder");
        // Null child slots end at the null test above. Under a node "OccluderSet", a plain node
        // "Group" passes false on, so its mesh "Wall" is not collected.
        for (unsigned int i = 0; i < pNode->GetArrayCount(); ++i)
            FindOccluders(pNode->GetAt(i), bChildGroup);
    }
}

void NiOcclusionCuller::Update(NiCamera* pCamera)
{
    for (unsigned int i = 0; i < m_kOccluders.GetSize(); ++i) {
        if (Occluder* pOccluder = m_kOccluders.GetAt(i))
            pOccluder->Update(pCamera);
    }
}

bool NiOcclusionCuller::IsOccluded(NiCamera* pCamera, const NiAVObject* pObject) const
{
    if (pObject == nullptr || pCamera == nullptr)
        return false;
    for (unsigned int i = 0; i < m_kOccluders.GetSize(); ++i) {
        Occluder* pOccluder = m_kOccluders.GetAt(i);
        // Each occluder is asked alone, so an object covered only by two of them together still
        // counts as visible.
        if (pOccluder != nullptr && pOccluder->IsOccluded(pCamera, pObject->GetWorldBound()))
            return true;
    }
    return false;
}

void NiOcclusionCuller::RemoveAll()
{
    m_kOccluders.RemoveAll();
}

Occluder* NiOcclusionCuller::GetOccluder(unsigned int uIndex) const
{
    return uIndex < m_kOccluders.GetSize() ? m_kOccluders.GetAt(uIndex).Get() : nullptr;
}
