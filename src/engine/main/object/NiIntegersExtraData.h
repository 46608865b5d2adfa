#pragma once
// A named array of signed 32-bit integers, owned (NiMemAlloc). A count of 0 means no array.

#include "engine/main/object/NiExtraData.h"

#include <cstdint>

class NiIntegersExtraData : public NiExtraData {
    NI_DECLARE_STREAMABLE(NiIntegersExtraData)

public:
    NiIntegersExtraData() = default;
    ~NiIntegersExtraData() override;

    uint32_t GetSize() const { return m_uiSize; }
    const int32_t* GetArray() const { return m_piValue; }
    void SetArray(uint32_t count, const int32_t* values);  // copies; count 0 or null removes the array
    int32_t GetValue(uint32_t index) const;                // 0 when out of range
    bool SetValue(uint32_t index, int32_t value);          // false when out of range

    NiObject* CreateClone(NiCloneContext& context) override;  // deep copy
    void LoadFromStream(NifStream& stream) override;  // uint32 count, then the int32 values
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;  // exact class, element by element
    void CollectDebugStrings(NiDebugStringList& strings) const override;

private:
    uint32_t m_uiSize = 0;
    int32_t* m_piValue = nullptr;
};
