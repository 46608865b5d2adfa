/*
 * Draws a node's entries or queues them in g_SortList, stamping one shared distance on each entry
 * first. Render and RenderSorted take that distance from GetOutlineDistance, while RenderExcept
 * uses a fixed 1.0. RenderGeometry goes straight to the engine geometry and leaves the distances
 * alone. A mask here names flags to leave out, so mask 0 draws every entry.
 */
#include "client/map/CsNodeObj.h"

#include "client/map/CGeometry.h"
#include "client/map/CsGBSortList.h"

#include "engine/main/geometry/NiGeometry.h"
#include "engine/main/render/NiRenderer.h"

float CsNodeObj::GetOutlineDistance()
{
    for (int32_t i = 0; i < m_pEntries->GetSize(); ++i) {
        CGeometry* pEntry = m_pEntries->GetAt<CGeometry>(i);
        const int32_t nType = pEntry->GetType();
        // The range test relies on the outline types having consecutive values; the first match
        // wins.
        if (nType >= CGeometry::CHAR_OUTLINE && nType <= CGeometry::MESH_OUTLINE_GRAY)
            return pEntry->GetDistance();
    }
    return -1.0f;
}

void CsNodeObj::Render()
{
    RenderExceptOutlined(0);
}

void CsNodeObj::RenderSorted()
{
    // The distance is read once, before the loop overwrites it on the entries, the outline's own
    // included.
    RenderSortedAt(GetOutlineDistance());
}

void CsNodeObj::RenderSortedAt(float fDistance)
{
    for (int32_t i = 0; i < m_pEntries->GetSize(); ++i) {
        CGeometry* pEntry = m_pEntries->GetAt<CGeometry>(i);
        pEntry->SetDistance(fDistance);
        g_SortList.Submit(pEntry);
    }
}

namespace {

void RenderUnmasked(const cPtrArray& kEntries, uint32_t dwMask, float fDistance)
{
    for (int32_t i = 0; i < kEntries.GetSize(); ++i) {
        CGeometry* pEntry = kEntries.GetAt<CGeometry>(i);
        // One shared bit is enough to skip: flags 6 with mask 2 is skipped, with mask 1 drawn.
        if ((pEntry->GetFlags() & dwMask) != 0)
            continue;
        pEntry->SetDistance(fDistance);
        pEntry->Render();
    }
}

} // namespace

void CsNodeObj::RenderExceptOutlined(uint32_t dwMask)
{
    RenderUnmasked(*m_pEntries, dwMask, GetOutlineDistance());
}

void CsNodeObj::RenderExcept(uint32_t dwMask)
{
    RenderUnmasked(*m_pEntries, dwMask, 1.0f);
}

void CsNodeObj::RenderGeometry(uint32_t dwMask)
{
    NiRenderer* pRenderer = NiRenderer::GetCurrent();
    if (pRenderer == nullptr)
        return;
    for (int32_t i = 0; i < m_pEntries->GetSize(); ++i) {
        CGeometry* pEntry = m_pEntries->GetAt<CGeometry>(i);
        if ((pEntry->GetFlags() & dwMask) == 0 && pEntry->GetNiGeometry() != nullptr)
            pEntry->GetNiGeometry()->RenderImmediate(pRenderer);
    }
}
