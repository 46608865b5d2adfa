#pragma once
// A named array of floats, owned (NiMemAlloc). A count of 0 means no array.

#include "engine/main/object/NiExtraData.h"

#include <cstdint>

class NiFloatsExtraData : public NiExtraData {
    NI_DECLARE_STREAMABLE(NiFloatsExtraData)

public:
    NiFloatsExtraData() = default;
    ~NiFloatsExtraData() override;

    uint32_t GetSize() const { return m_uiSize; }
    const float* GetArray() const { return m_pfValue; }
    void SetArray(uint32_t count, const float* values);  // copies; count 0 or null removes the array
    float GetValue(uint32_t index) const;                // 0 when out of range
    bool SetValue(uint32_t index, float value);          // false when out of range

    NiObject* CreateClone(NiCloneContext& context) override;  // deep copy
    void LoadFromStream(NifStream& stream) override;  // uint32 count, then the floats
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;  // exact class, element by element
    void CollectDebugStrings(NiDebugStringList& strings) const override;

private:
    uint32_t m_uiSize = 0;
    float* m_pfValue = nullptr;
};
