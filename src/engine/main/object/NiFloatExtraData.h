/*
 * Adds one float to NiExtraData; it starts at 0 unless the constructor is given a value, and
 * SetValue or a load replaces it.
 */
#pragma once
// A named float.

#include "engine/main/object/NiExtraData.h"

class NiFloatExtraData : public NiExtraData {
    NI_DECLARE_STREAMABLE(NiFloatExtraData)

public:
    NiFloatExtraData() = default;
    // Explicit, so that a bare float is not turned into an extra data object unasked.
    explicit NiFloatExtraData(float value) : m_fValue(value) {}

    float GetValue() const { return m_fValue; }
    void SetValue(float value) { m_fValue = value; }

    NiObject* CreateClone(NiCloneContext& context) override;
    void LoadFromStream(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;  // exact class and an equal float
    void CollectDebugStrings(NiDebugStringList& strings) const override;

private:
    float m_fValue = 0.0f;
};
