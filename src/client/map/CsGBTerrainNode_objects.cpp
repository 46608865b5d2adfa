#include "client/map/CsGBTerrainNode.h"

#include "client/map/CsGBObject.h"

bool CsGBTerrainNode::AddObjectByBound(CsGBObject* pObject)
{
    if (!pObject)
        return false;
    const float* pBound = pObject->GetInfo().rcBound; // min x, min y, max x, max y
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
