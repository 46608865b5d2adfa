#pragma once
// Animates one float of a NiFloatsExtraData (bound by name on the target), the one at the
// controller's index, from a float interpolator. An index outside the array writes nothing.
// The controller's key is "%s[%d]" of the extra data's name and the index ("Glow[3]"),
// made on first request and kept from then on.
//
// Files before 10.1.0.104 add a NiFloatData link after the index; the link step wraps it in a
// NiFloatInterpolator (collapsed at once).

#include "engine/animation/controllers/NiExtraDataController.h"
#include "engine/main/object/NiSharedString.h"

#include <cstdint>

class NiFloatsExtraDataController : public NiExtraDataController {
    NI_DECLARE_STREAMABLE(NiFloatsExtraDataController)

public:
    NiFloatsExtraDataController() = default;
    NiFloatsExtraDataController(const NiSharedString& extraDataName, int32_t index)
        : NiExtraDataController(extraDataName), m_iFloatsExtraDataIndex(index)
    {
    }

    int32_t GetFloatsExtraDataIndex() const { return m_iFloatsExtraDataIndex; }
    void SetFloatsExtraDataIndex(int32_t index) { m_iFloatsExtraDataIndex = index; }

    // --- NiTimeController operations ---
    // A value from the interpolator is written at the index (nothing outside the array).
    void Update(float time) override;

    // --- NiInterpController operations ---
    const char* GetControllerKey() const override;
    // A NiFloatInterpolator of the float at the index (0 outside the array or unbound).
    NiInterpolator* MakePoseInterpolator(uint16_t index) override;
    // A NiFloatInterpolator is pinned to the float at the index; others are left alone.
    void MatchPoseToTarget(NiInterpolator* interpolator, uint16_t index) override;
    // A NiBlendFloatInterpolator.
    NiBlendInterpolator* MakeBlendInterpolator(uint16_t index, bool managerControlled, bool accumulate,
                                               float weightThreshold, uint8_t arraySize) override;
    bool AcceptsInterpolator(const NiInterpolator* interpolator, uint16_t index) const override;  // SupportsFloat

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;  // with the index
    // The NiExtraDataController block and the index (int32); files before 10.1.0.104 follow with
    // the data link. Saving writes the block and the index.
    void LoadFromStream(NifStream& stream) override;
    void ResolveLinks(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;  // and the same index
    // The NiExtraDataController lines, the header "NiFloatsExtraDataController" and "m_iFloatsExtraDataIndex".
    void CollectDebugStrings(NiDebugStringList& strings) const override;

private:
    int32_t m_iFloatsExtraDataIndex = -1;
    mutable NiSharedString m_kControllerKey;  // made on first request
};

using NiFloatsExtraDataControllerPtr = NiPointer<NiFloatsExtraDataController>;
