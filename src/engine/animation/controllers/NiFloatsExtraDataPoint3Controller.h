#pragma once
// Animates three floats of a NiFloatsExtraData (bound by name on the target), those at the
// controller's index and the two after it, from a point interpolator (x, y, z). Each float is
// written only when its own position lies inside the array.
// The controller's key is "%s[%d]" of the extra data's name and the index ("Glow[3]"),
// made on first request and kept from then on.

#include "engine/animation/controllers/NiExtraDataController.h"
#include "engine/main/object/NiSharedString.h"

#include <cstdint>

class NiFloatsExtraDataPoint3Controller : public NiExtraDataController {
    NI_DECLARE_STREAMABLE(NiFloatsExtraDataPoint3Controller)

public:
    NiFloatsExtraDataPoint3Controller() = default;
    NiFloatsExtraDataPoint3Controller(const NiSharedString& extraDataName, int32_t index)
        : NiExtraDataController(extraDataName), m_iFloatsExtraDataIndex(index)
    {
    }

    int32_t GetFloatsExtraDataIndex() const { return m_iFloatsExtraDataIndex; }
    void SetFloatsExtraDataIndex(int32_t index) { m_iFloatsExtraDataIndex = index; }

    // --- NiTimeController operations ---
    // x, y and z from the interpolator go to index, index + 1 and index + 2, each bounds-tested.
    void Update(float time) override;

    // --- NiInterpController operations ---
    const char* GetControllerKey() const override;
    // A NiPoint3Interpolator of the three floats (0 for each outside the array or unbound).
    NiInterpolator* MakePoseInterpolator(uint16_t index) override;
    // A NiPoint3Interpolator is pinned to the three floats; others are left alone.
    void MatchPoseToTarget(NiInterpolator* interpolator, uint16_t index) override;
    // A NiBlendPoint3Interpolator.
    NiBlendInterpolator* MakeBlendInterpolator(uint16_t index, bool managerControlled, bool accumulate,
                                               float weightThreshold, uint8_t arraySize) override;
    bool AcceptsInterpolator(const NiInterpolator* interpolator, uint16_t index) const override;  // SupportsPoint3

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;  // with the index
    // The NiExtraDataController block and the index (int32).
    void LoadFromStream(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;  // and the same index
    // The NiExtraDataController lines, the header "NiFloatsExtraDataPoint3Controller" and "m_iFloatsExtraDataIndex".
    void CollectDebugStrings(NiDebugStringList& strings) const override;

private:
    int32_t m_iFloatsExtraDataIndex = -1;
    mutable NiSharedString m_kControllerKey;  // made on first request
};

using NiFloatsExtraDataPoint3ControllerPtr = NiPointer<NiFloatsExtraDataPoint3Controller>;
