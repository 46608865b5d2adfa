/*
 * Passes object work down the quadtree: an inner node stores no object here, it hands each call to
 * its non-null children and combines their answers. Adding goes into every child whose block the
 * bound touches, while the finders stop at the first child that returns an object. The timed
 * update and the pick mark resets test the node first, so one failed check skips its whole
 * subtree.
 */
#include "client/map/CsGBTerrainNode.h"

#include "client/map/CsGBCamera.h"
#include "client/map/CsGBObject.h"

bool CsGBTerrainNode::AddObjectByBound(CsGBObject* pObject)
{
    if (!pObject)
        return false;
    const float* pBound = pObject->GetInfo().rcBound; // min x, min y, max x, max y
    // Edges count as touching: with blocks 0..100 and 100..200 in X, a bound starting at 100
    // passes in both. One object can therefore be added in several branches, and true means at
    // least one took it.
    if (!(pBound[0] <= m_Block.fMaxX && pBound[2] >= m_Block.fMinX && pBound[1] <= m_Block.fMaxY &&
          pBound[3] >= m_Block.fMinY))
        return false;
    bool bAdded = false;
    for (CsGBTerrainNode* pChild : m_pChild)
        if (pChild && pChild->AddObjectByBound(pObject))
            bAdded = true;
    return bAdded;
}

CsGBObject* CsGBTerrainNode::FindObject(int32_t nID) const
{
    for (CsGBTerrainNode* pChild : m_pChild)
        if (CsGBObject* pObject = pChild ? pChild->FindObject(nID) : nullptr)
            return pObject;
    return nullptr;
}

CsGBObject* CsGBTerrainNode::FindObjectByNode(const NiNode* pNode) const
{
    for (CsGBTerrainNode* pChild : m_pChild)
        if (CsGBObject* pObject = pChild ? pChild->FindObjectByNode(pNode) : nullptr)
            return pObject;
    return nullptr;
}

void CsGBTerrainNode::RemoveObject(int32_t nID)
{
    // No early exit: an object on a block border may be held in more than one branch.
    for (CsGBTerrainNode* pChild : m_pChild)
        if (pChild)
            pChild->RemoveObject(nID);
}

void CsGBTerrainNode::MarkObjectsUnvisited()
{
    for (CsGBTerrainNode* pChild : m_pChild)
        if (pChild)
            pChild->MarkObjectsUnvisited();
}

// Forwarding to the four children in quadrant order.
#define FORWARD(call)                                                                                         \
    for (CsGBTerrainNode* pChild : m_pChild)                                                                  \
        if (pChild)                                                                                           \
            pChild->call;

void CsGBTerrainNode::UpdateObjects(float fTime)
{
    // m_bVisible is left by an earlier visibility pass; the camera is asked again, so a node that
    // has since left the view skips its subtree.
    if (!m_bVisible || !g_pCamera || !g_pCamera->IsVisible(m_spNiNode))
        return;
    FORWARD(UpdateObjects(fTime))
}

void CsGBTerrainNode::UpdateHiddenObjects(float fTime) { FORWARD(UpdateHiddenObjects(fTime)) }
void CsGBTerrainNode::UpdateHiddenObjectsExcept(float fTime, CsGBObject* pExcept)
{
    FORWARD(UpdateHiddenObjectsExcept(fTime, pExcept))
}
void CsGBTerrainNode::RefreshObjectTextures() { FORWARD(RefreshObjectTextures()) }
void CsGBTerrainNode::RefreshShaders() { FORWARD(RefreshShaders()) }
void CsGBTerrainNode::OnQuestCompleted(int32_t nQuestID) { FORWARD(OnQuestCompleted(nQuestID)) }
void CsGBTerrainNode::CheckConditions() { FORWARD(CheckConditions()) }
void CsGBTerrainNode::AttachLightToObjects(CsGBLight* pLight) { FORWARD(AttachLightToObjects(pLight)) }
void CsGBTerrainNode::DetachLightFromObjects(CsGBLight* pLight) { FORWARD(DetachLightFromObjects(pLight)) }

void CsGBTerrainNode::ClearObjectPickMarks()
{
    // The macro expands to a single for statement, so the unbraced if covers the whole loop.
    if (HasContent())
        FORWARD(ClearObjectPickMarks())
}

void CsGBTerrainNode::ClearPickableMarks()
{
    if (HasContent())
        FORWARD(ClearPickableMarks())
}

void CsGBTerrainNode::ClearPickMarks()
{
    if (HasContent())
        FORWARD(ClearPickMarks())
}

#undef FORWARD
