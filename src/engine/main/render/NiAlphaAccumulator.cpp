/*
 * Splits visible geometry as it arrives: what needs no sorting is rendered on the spot, the rest
 * joins the base class's list. The inherited EndAccumulation later sorts that list, using the
 * ItemDepth defined here, and draws it.
 */
#include "engine/main/render/NiAlphaAccumulator.h"

#include "engine/main/scene/NiAlphaProperty.h"
#include "engine/main/geometry/NiGeometry.h"
#include "engine/main/scene/NiPropertyState.h"
#include "engine/main/render/NiRenderer.h"

NI_IMPLEMENT_RTTI(NiAlphaAccumulator, NiBackToFrontAccumulator);

void NiAlphaAccumulator::AddVisibleArray(NiVisibleArray& visible)
{
    for (unsigned int i = 0; i < visible.GetSize(); ++i) {
        NiGeometry* geometry = visible.GetAt(i);
        if (!geometry) {
            continue;
        }
        // The smart pointer keeps the state alive while its alpha property is examined.
        const NiPropertyStatePtr state = geometry->GetPropertyState();
        const auto* alpha = state ? static_cast<const NiAlphaProperty*>(state->GetProperty(NiProperty::TYPE_ALPHA))
                                  : nullptr;
        const bool drawNow = !alpha || !alpha->GetAlphaBlending() || (m_bHonourNoSortHint && alpha->GetNoSorter())
                             || geometry->GetNoSort();
        if (drawNow) {
            geometry->RenderImmediate(NiRenderer::GetCurrent());
        } else {
            m_kItems.AddHead(geometry);
        }
    }
}

float NiAlphaAccumulator::ItemDepth(const NiGeometry& item, const NiPoint3& viewDirection) const
{
    const NiBound& bound = item.GetWorldBound();
    const float depth = viewDirection.Dot(bound.GetCenter());
    // With the flag set, a bound at depth 10 with radius 3 counts as 7, so it is drawn after an
    // item at 8 instead of before it.
    return m_bNearPointDepth ? depth - bound.GetRadius() : depth;
}

NiObject* NiAlphaAccumulator::CreateClone(NiCloneContext& /*context*/)
{
    auto* copy = new NiAlphaAccumulator();
    copy->m_bHonourNoSortHint = m_bHonourNoSortHint;
    copy->m_bNearPointDepth = m_bNearPointDepth;
    return copy;
}
