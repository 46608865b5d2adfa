/*
 * Turns the geometry under a scene node into an array of CGeometry entries and keeps those entries
 * and their flags in step with the model. The constructor makes the array and the methods here
 * only replace or empty it, so loops need no null check on it. Release or Recollect lets the old
 * entries go before new ones are gathered, whereas SetNode relies on the caller having done so.
 * SaveFlags has to run before RestoreFlags for the same set of entries.
 */
#include "client/map/CsNodeObj.h"

#include "client/map/CGeometry.h"
#include "client/map/SceneWalk.h"
#include "client/map/nsCSGBFUNC.h"

#include "engine/main/geometry/NiGeometry.h"
#include "engine/main/object/NiRunTimeType.h"
#include "engine/main/scene/NiAlphaProperty.h"
#include "engine/particle/NiMeshParticleSystem.h"

CsNodeObj::CsNodeObj() : m_pEntries(std::make_unique<cPtrArray>(cPtrArray::GROW_DOUBLE, 1)) {}

CsNodeObj::~CsNodeObj()
{
    ReleaseEntries();
}

CGeometry* CsNodeObj::GetEntry(int32_t i) const
{
    return i >= 0 && i < m_pEntries->GetSize() ? m_pEntries->GetAt<CGeometry>(i) : nullptr;
}

void CsNodeObj::ReleaseEntries()
{
    for (int32_t i = 0; i < m_pEntries->GetSize(); ++i)
        ReleaseGeometryEntry(m_pEntries->GetAt<CGeometry>(i));
    // The count goes back to 0 while the buffer stays.
    while (m_pEntries->GetSize() > 0)
        m_pEntries->RemoveAt(m_pEntries->GetSize() - 1);
}

void CsNodeObj::FreshArray()
{
    m_pEntries = std::make_unique<cPtrArray>(cPtrArray::GROW_DOUBLE, 4);
    m_pEntries->Grow();
}

void CsNodeObj::Release()
{
    // The entries go first, while the node whose geometry they were made from is still held.
    ReleaseEntries();
    m_pEntries->RemoveAll();
    m_spNode = nullptr;
}

void CsNodeObj::SetNode(NiNode* pNode, int32_t nType, bool bSkinnedFirst)
{
    m_spNode = pNode;
    // The old array is replaced without a walk over its entries, which is why they must be
    // released beforehand. A null node therefore ends with an empty array.
    FreshArray();
    m_nShaderValue = 0;
    if (pNode == nullptr)
        return;
    pNode->RefreshPropertyState();
    if (bSkinnedFirst)
        nsCSGBFUNC::CollectGeometrySkinnedFirst(*m_pEntries, pNode, nType);
    else
        nsCSGBFUNC::CollectGeometry(*m_pEntries, pNode, nType);
}

// Hides the base method rather than overriding it, since neither is virtual: a call through a
// CsNodeObj reference, or from Rebuild, runs the base version. The property state is refreshed
// after collecting here, not before.
void CsGeomObj::SetNode(NiNode* pNode, int32_t nType)
{
    m_spNode = pNode;
    FreshArray();
    m_nShaderValue = 0;
    if (pNode == nullptr)
        return;
    nsCSGBFUNC::CollectGeometry(*m_pEntries, pNode, nType);
    pNode->RefreshPropertyState();
}

// Collects in the plain order even if SetNode had put skinned geometry first, and does not assign
// shaders again as Rebuild does.
void CsNodeObj::Recollect(int32_t nType)
{
    ReleaseEntries();
    m_nShaderValue = 0;
    if (m_spNode == nullptr)
        return;
    m_spNode->RefreshPropertyState();
    nsCSGBFUNC::CollectGeometry(*m_pEntries, m_spNode, nType);
}

void CsNodeObj::Rebuild(int32_t nType, bool bSkinnedFirst)
{
    ReleaseEntries();
    m_pEntries->RemoveAll();
    // The local pointer holds its own reference, so the node stays alive while SetNode reassigns
    // the member.
    NiPointer<NiNode> spNode = m_spNode;
    SetNode(spNode, nType, bSkinnedFirst);
    ApplyShaders();
}

void CsNodeObj::RemoveEntries(uint32_t dwMask)
{
    // Runs from the end because removal moves later entries down: taking out index 3 of 5 puts the
    // last entry into slot 3, and that one was already checked.
    for (int32_t i = m_pEntries->GetSize() - 1; i >= 0; --i) {
        CGeometry* pEntry = m_pEntries->GetAt<CGeometry>(i);
        if ((pEntry->GetFlags() & dwMask) == 0)
            continue;
        ReleaseGeometryEntry(pEntry);
        m_pEntries->RemoveAt(i);
    }
}

void CsNodeObj::SaveFlags()
{
    for (int32_t i = 0; i < m_pEntries->GetSize(); ++i) {
        CGeometry* pEntry = m_pEntries->GetAt<CGeometry>(i);
        if (NiGeometry* pGeometry = pEntry->GetNiGeometry())
            pEntry->SetSavedFlags(pGeometry->GetFlags());
    }
}

bool CsNodeObj::RestoreFlags()
{
    bool bChanged = false;
    for (int32_t i = 0; i < m_pEntries->GetSize(); ++i) {
        CGeometry* pEntry = m_pEntries->GetAt<CGeometry>(i);
        NiGeometry* pGeometry = pEntry->GetNiGeometry();
        // Only words that differ are written, so the result stays false when the geometry already
        // matches what was saved.
        if (pGeometry == nullptr || pGeometry->GetFlags() == pEntry->GetSavedFlags())
            continue;
        pGeometry->SetFlags(pEntry->GetSavedFlags());
        bChanged = true;
    }
    return bChanged;
}

namespace {

// Adds every geometry under a particle system's mesh node (and under the mesh nodes of particle systems
// found there) as a plain particle-mesh entry.
void AddParticleMeshes(cPtrArray& kEntries, NiAVObject* pObject)
{
    if (pObject == nullptr)
        return;
    if (auto* pNode = NiTypeCastTo<NiNode>(pObject)) {
        for (unsigned int i = 0; i < pNode->GetArrayCount(); ++i)
            AddParticleMeshes(kEntries, pNode->GetAt(i));
        return;
    }
    auto* pGeometry = NiTypeCastTo<NiGeometry>(pObject);
    if (pGeometry == nullptr)
        return;
    if (CGeometry* pEntry = CreateGeometryEntry(pGeometry, CGeometry::DATA)) {
        pEntry->SetGeometry(pGeometry);
        pEntry->SetFlags(pEntry->GetFlags() | CGeometry::FLAG_PARTICLE_MESH);
        kEntries.Add(pEntry);
    }
    // A mesh particle system is itself a geometry, so it has received its own entry above before
    // its mesh node is searched. This search happens even if no entry could be created.
    if (auto* pSystem = NiTypeCastTo<NiMeshParticleSystem>(pGeometry))
        AddParticleMeshes(kEntries, pSystem->GetContainerNode());
}

// Finds the mesh particle systems of the subtree (app-culled branches skipped).
void AddMeshesOfSystems(cPtrArray& kEntries, NiAVObject* pObject)
{
    // Culling is tested only on the way to a system; once one is found, AddParticleMeshes takes
    // its meshes whether culled or not.
    if (pObject == nullptr || pObject->GetAppCulled())
        return;
    if (auto* pSystem = NiTypeCastTo<NiMeshParticleSystem>(pObject)) {
        AddParticleMeshes(kEntries, pSystem->GetContainerNode());
        return;
    }
    if (auto* pNode = NiTypeCastTo<NiNode>(pObject))
        for (unsigned int i = 0; i < pNode->GetArrayCount(); ++i)
            AddMeshesOfSystems(kEntries, pNode->GetAt(i));
}

} // namespace

void CsNodeObj::ApplyOptionFlags(NiNode* pRoot, uint32_t dwFlags, float fTime)
{
    if (dwFlags == 0)
        return;
    if ((dwFlags & 0x1) != 0)
        nsCSGBFUNC::UpdateBillboards(pRoot, fTime);
    if ((dwFlags & 0x2) != 0) {
        // Earlier particle-mesh entries go first, so repeated calls do not pile up duplicates.
        // With dwFlags 3 the billboards are turned and then this rebuild runs too.
        RemoveEntries(CGeometry::FLAG_PARTICLE_MESH);
        AddMeshesOfSystems(*m_pEntries, pRoot);
    }
}

void CsNodeObj::RefreshAlphaFlags(bool bOn)
{
    // Entries are revisited only when the state flips, so a blending change made while bOn stays
    // the same is not picked up.
    if (bOn == m_bAlpha)
        return;
    m_bAlpha = bOn;
    for (int32_t i = 0; i < GetEntryCount(); ++i) {
        CGeometry* pEntry = GetEntry(i);
        if (pEntry == nullptr)
            continue;
        // The alpha bit is cleared first and set again only for active blending, so an entry
        // without geometry or alpha property ends up without it; other flags are kept.
        uint32_t dwFlags = pEntry->GetFlags() & ~CGeometry::FLAG_ALPHA;
        const NiAVObject* pGeometry = pEntry->GetGeometry();
        const auto* pAlpha = pGeometry != nullptr
                                 ? nsCSGBFUNC::PropertyOf<NiAlphaProperty>(pGeometry, NiProperty::TYPE_ALPHA)
                                 : nullptr;
        if (pAlpha != nullptr && pAlpha->GetAlphaBlending())
            dwFlags |= CGeometry::FLAG_ALPHA;
        pEntry->SetFlags(dwFlags);
    }
}
