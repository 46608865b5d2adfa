#pragma once
// The control points of B-spline channels: one float array and one array of 16-bit quantised
// values, shared by every interpolator (and clone) that reads them. A channel of dimension d with n
// control points is n x d consecutive elements starting at its handle (an element index); control
// point i is the d elements at handle + i x d. A handle of 0xFFFF names no channel.
//
// A quantised value s stands for offset + half-range x (s / 32767); each compact channel keeps its
// own offset and half-range (in the interpolator).

#include "engine/animation/interpolators/NiBSplineBasisData.h"
#include "engine/main/object/NiObject.h"

#include <cstdint>

class NiBSplineData : public NiObject {
    NI_DECLARE_STREAMABLE(NiBSplineData)

public:
    static constexpr uint32_t INVALID_HANDLE = 0xFFFF;
    static constexpr uint32_t MAX_DIMENSION = 4;

    NiBSplineData() = default;  // no control points
    ~NiBSplineData() override;

    // Replace the arrays with copies of `count` values (none for 0).
    void SetControlPoints(const float* values, uint32_t count);
    void SetCompactControlPoints(const int16_t* values, uint32_t count);
    const float* GetControlPoints() const { return m_pfControlPoints; }
    const int16_t* GetCompactControlPoints() const { return m_psCompactControlPoints; }
    uint32_t GetControlPointCount() const { return m_uiControlPointCount; }
    uint32_t GetCompactControlPointCount() const { return m_uiCompactControlPointCount; }

    // True when a channel of `quantity` points of `dimension` elements at `handle` lies wholly inside
    // the float array (or the compact one); false for the 0xFFFF handle.
    bool HoldsChannel(uint32_t handle, uint32_t quantity, uint32_t dimension, bool compact) const;

    // out[0..d-1] = the channel at parameter u: the four influencing control points weighted by the
    // basis. The caller checks HoldsChannel first (and d <= 4): the arrays are read unchecked.
    void EvalFloatChannel(float u, float* out, uint32_t dimension, NiBSplineBasisData* basis,
                          uint32_t handle) const;
    void EvalCompactChannel(float u, float* out, uint32_t dimension, NiBSplineBasisData* basis, uint32_t handle,
                            float offset, float halfRange) const;

    // --- NiObject operations; CreateClone is NiObject's: clones share the control points ---
    void LoadFromStream(NifStream& stream) override;  // count, floats, count, 16-bit values
    void SaveToStream(NifStream& stream) override;
    // Same class, equal counts and equal control points.
    bool IsEqualTo(const NiObject* other) const override;
    // The NiObject lines, the header "NiBSplineData", "m_uiControlPointCount",
    // "m_uiCompactControlPointCount".
    void CollectDebugStrings(NiDebugStringList& strings) const override;

private:
    void FreeArrays();

    float* m_pfControlPoints = nullptr;            // NiMemAlloc'd
    int16_t* m_psCompactControlPoints = nullptr;   // NiMemAlloc'd
    uint32_t m_uiControlPointCount = 0;
    uint32_t m_uiCompactControlPointCount = 0;
};

using NiBSplineDataPtr = NiPointer<NiBSplineData>;
