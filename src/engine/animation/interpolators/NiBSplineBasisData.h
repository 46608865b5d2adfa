#pragma once
// The basis of uniform cubic B-spline channels: how many control points each channel has, and the
// four basis values of the last parameter evaluated. Several channels and interpolators share one
// basis object, so evaluating the same parameter again for another channel costs nothing.
//
// The cache is written by every evaluation: interpolators sharing a basis must be updated on one
// thread (the scene-update thread).

#include "engine/main/object/NiObject.h"

#include <cstdint>

class NiBSplineBasisData : public NiObject {
    NI_DECLARE_STREAMABLE(NiBSplineBasisData)

public:
    static constexpr uint32_t DEGREE = 3;
    static constexpr uint32_t MIN_QUANTITY = DEGREE + 1;  // a cubic needs four control points

    NiBSplineBasisData() = default;  // quantity 0, nothing evaluated yet

    uint32_t GetQuantity() const { return m_uiQuantity; }
    void SetQuantity(uint32_t quantity);  // also forgets the cached parameter

    // The basis at parameter u (clamped to [0, 1]) over the clamped uniform knot vector: the first
    // and last of the four control points that influence u; their weights are GetValue(0..3) in
    // that order. The same u as last time reuses the cache. A quantity below 4 changes nothing and
    // answers the cached indices.
    void EvaluateBasis(float u, int32_t& first, int32_t& last);
    float GetValue(uint32_t i) const { return m_afValue[i & 3]; }
    float GetLastParameter() const { return m_fLastParameter; }

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;  // a new object with the whole state
    void LoadFromStream(NifStream& stream) override;           // the quantity
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;  // same class and quantity
    void CollectDebugStrings(NiDebugStringList& strings) const override;  // header only

private:
    uint32_t m_uiQuantity = 0;
    float m_afValue[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float m_fLastParameter = -1.0f;
    int32_t m_iFirst = 0;
    int32_t m_iLast = 3;
};

using NiBSplineBasisDataPtr = NiPointer<NiBSplineBasisData>;
