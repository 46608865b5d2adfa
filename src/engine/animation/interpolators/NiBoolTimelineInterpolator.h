#pragma once
// A bool interpolator that loses no short pulse: when a key flips the value and another flips it
// back between two updates, the next update reports the flipped value once. It scans the keys passed
// since the previous update, across the loop when the time went back.

#include "engine/animation/interpolators/NiBoolInterpolator.h"

#include <cstdint>

class NiBoolTimelineInterpolator : public NiBoolInterpolator {
    NI_DECLARE_STREAMABLE(NiBoolTimelineInterpolator)

public:
    NiBoolTimelineInterpolator() = default;
    explicit NiBoolTimelineInterpolator(NiBoolData* data) : NiBoolInterpolator(data) {}
    explicit NiBoolTimelineInterpolator(bool poseValue) : NiBoolInterpolator(poseValue) {}

    uint32_t GetPreviousKeyIndex() const { return m_uiPreviousIdx; }
    bool GetPreviousSearchValue() const { return m_bPreviousValue; }

    bool UpdateBool(float time, NiObjectNET* target, bool& value) override;

    // A fresh timeline interpolator with the NiBoolInterpolator members; its previous-update state
    // starts at 0.
    NiObject* CreateClone(NiCloneContext& context) override;
    // The NiBoolInterpolator lines and the header "NiBoolTimelineInterpolator".
    void CollectDebugStrings(NiDebugStringList& strings) const override;

private:
    // Whether a key holding `wanted` lies among the keys passed on the way from `previous` to
    // `current`: previous+1 .. current-1, or previous+1 .. the last and 0 .. current-1 when the
    // index went back.
    bool PassedKeyHolds(bool wanted, uint32_t previous, uint32_t current) const;

    uint32_t m_uiPreviousIdx = 0;   // the last key index before the latest search
    bool m_bPreviousValue = false;  // what the key search answered at the previous update
};
