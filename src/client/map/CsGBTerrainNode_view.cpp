/*
 * Decides which parts of the quadtree hang in the scene graph and which are drawn. UpdateDistance
 * cuts off subtrees beyond the view distance, and SetAttached(true) links a node and its ancestors
 * back in. The visibility passes then flag nodes the camera sees, parent before child, and
 * DrawTerrain renders the leaves that are both flagged and attached. The passes only set flags, so
 * ClearVisible has to run before them when the view changes.
 */
#include "client/map/CsGBTerrainNode.h"
#include "client/map/CsGBTerrainLeaf.h"

#include "client/map/CsGBCamera.h"

#include "engine/main/geometry/NiGeometry.h"
#include "engine/main/render/NiRenderer.h"

void CsGBTerrainNode::UpdateDistance(float fX, float fY)
{
    if (!HasContent())
        return;
    // With a radius of 100 and a view distance of 500, a node at distance 600 is still walked and
    // one at 601 is detached whole.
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
        // A node already detached took its subtree with it, so there is nothing left to undo
        // below.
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
    // Climbs from this node upwards and stops at the first attached ancestor, whose own links are
    // taken as already made.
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
    // Stopping here relies on the passes flagging a parent before its children: below an unflagged
    // node no flag should be left.
    if (!m_bVisible)
        return;
    m_bVisible = 0;
    for (CsGBTerrainNode* pChild : m_pChild)
        if (pChild)
            pChild->ClearVisible();
}

void CsGBTerrainNode::VisibilityPass(float fTime)
{
    if (!m_bAttached || !g_pCamera || !g_pCamera->IsVisible(m_spNiNode))
        return;
    m_bVisible = 1;
    for (CsGBTerrainNode* pChild : m_pChild) // a leaf has none: the walk stops there
        if (pChild)
            pChild->VisibilityPass(fTime);
}

void CsGBTerrainNode::MarkVisible()
{
    if (!g_pCamera || !g_pCamera->IsVisible(m_spNiNode))
        return;
    m_bVisible = 1;
    for (CsGBTerrainNode* pChild : m_pChild)
        if (pChild)
            pChild->MarkVisible();
}

namespace {

void DrawVisibleChildren(const CsGBTerrainNode& kNode, NiRenderer* pRenderer)
{
    for (int i = 0; i < 4; ++i)
    {
        const CsGBTerrainNode* pChild = kNode.GetChild(i);
        // Attachment is tested as well because MarkVisible flags nodes without looking at it.
        if (!pChild || !pChild->IsVisible() || !pChild->IsAttached())
            continue;
        if (!pChild->IsLeaf())
        {
            DrawVisibleChildren(*pChild, pRenderer);
            continue;
        }
        if (NiGeometry* pGeometry = static_cast<const CsGBTerrainLeaf*>(pChild)->GetGeometry())
            pGeometry->RenderImmediate(pRenderer);
    }
}

} // namespace

void CsGBTerrainNode::DrawTerrain() const
{
    NiRenderer* pRenderer = NiRenderer::GetCurrent();
    if (!m_bVisible || !pRenderer)
        return;
    DrawVisibleChildren(*this, pRenderer);
}
