/*
 * Adds one signed integer to NiExtraData; it is 0 after default construction, which is how
 * CreateClone and stream creation begin before they fill it in.
 */
#pragma once
// A named signed 32-bit integer.

#include "engine/main/object/NiExtraData.h"

#include <cstdint>

class NiIntegerExtraData : public NiExtraData {
    NI_DECLARE_STREAMABLE(NiIntegerExtraData)

public:
    NiIntegerExtraData() = default;
    // Explicit, so that a plain integer is not converted into an object unasked.
    explicit NiIntegerExtraData(int32_t value) : m_iValue(value) {}

    int32_t GetValue() const { return m_iValue; }
    void SetValue(int32_t value) { m_iValue = value; }

    NiObject* CreateClone(NiCloneContext& context) override;
    void LoadFromStream(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;  // exact class and an equal value
    void CollectDebugStrings(NiDebugStringList& strings) const override;

private:
    int32_t m_iValue = 0;
};
