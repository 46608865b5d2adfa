#include "client/map/CsGBTerrainNode.h"
#include "client/map/CsGBTerrainLeaf.h"

void CsGBTerrainNode::UpdateDistance(float fX, float fY)
{
    if (!HasContent())
        return;
    if (m_Block.fRadius + g_fTerrainViewDistance < DistanceTo(fX, fY))
    {
        SetAttached(false);
        return;
    }
    for (CsGBTerrainNode* pChild : m_pChild)
        if (pChild)
            pChild->UpdateDistance(fX, fY);
}

void CsGBTerrainNode::SetAttached(bool bAttach)
{
    if (!HasContent())
        return;
    if (!bAttach)
    {
        if (!m_bAttached)
            return;
        m_bAttached = 0;
        if (m_pParent && m_pParent->m_spNiNode && m_spNiNode)
            m_pParent->m_spNiNode->DetachChild(m_spNiNode);
        if (IsLeaf())
            return;
        for (CsGBTerrainNode* pChild : m_pChild)
        {
            if (!pChild)
                continue;
            pChild->SetAttached(false);
            // A leaf cut off with its subtree is out of range too: back in range it attaches itself
            // and its ancestors again, as a leaf that left the range on its own does.
            if (pChild->IsLeaf())
                static_cast<CsGBTerrainLeaf*>(pChild)->SetOutOfRange();
        }
        return;
    }
    for (CsGBTerrainNode* pNode = this; pNode && !pNode->m_bAttached; pNode = pNode->m_pParent)
    {
        pNode->m_bAttached = 1;
        if (!pNode->m_pParent)
            break;
        if (pNode->m_pParent->m_spNiNode && pNode->m_spNiNode)
            pNode->m_pParent->m_spNiNode->AttachChild(pNode->m_spNiNode);
        if (!pNode->m_pParent->HasContent())
            break;
    }
}

void CsGBTerrainNode::ClearVisible()
{
    if (!m_bVisible)
        return;
    m_bVisible = 0;
    for (CsGBTerrainNode* pChild : m_pChild)
        if (pChild)
            pChild->ClearVisible();
}
