#pragma once
// Draws opaque geometry as soon as it is handed over and keeps alpha-blended geometry for the
// sorted back-to-front pass. Blended geometry is drawn at once too when it asks not to be sorted:
// its own NoSort flag, or (while m_bHonourNoSortHint) its alpha property's no-sorter hint.
// Every geometry handed over must have a property state.

#include "engine/main/render/NiBackToFrontAccumulator.h"

class NiAlphaAccumulator : public NiBackToFrontAccumulator {
    NI_DECLARE_STREAMABLE(NiAlphaAccumulator)

public:
    NiAlphaAccumulator() = default;

    bool GetObserveNoSortHint() const { return m_bHonourNoSortHint; }
    void SetObserveNoSortHint(bool honour) { m_bHonourNoSortHint = honour; }
    // Sort by the nearest point of each bound (centre depth minus radius) instead of its centre.
    bool GetSortByClosestPoint() const { return m_bNearPointDepth; }
    void SetSortByClosestPoint(bool nearPoint) { m_bNearPointDepth = nearPoint; }

    void AddVisibleArray(NiVisibleArray& visible) override;

    NiObject* CreateClone(NiCloneContext& context) override;  // both flags copied

protected:
    float ItemDepth(const NiGeometry& item, const NiPoint3& viewDirection) const override;

    bool m_bHonourNoSortHint = true;
    bool m_bNearPointDepth = false;
};

using NiAlphaAccumulatorPtr = NiPointer<NiAlphaAccumulator>;
