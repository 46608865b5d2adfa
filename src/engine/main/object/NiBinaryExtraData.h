#pragma once
// A named block of bytes, owned (NiMemAlloc). A size of 0 means no block.

#include "engine/main/object/NiExtraData.h"

#include <cstdint>

class NiBinaryExtraData : public NiExtraData {
    NI_DECLARE_STREAMABLE(NiBinaryExtraData)

public:
    NiBinaryExtraData() = default;
    ~NiBinaryExtraData() override;

    uint32_t GetSize() const { return m_uiSize; }
    const uint8_t* GetValue() const { return m_pucBinaryData; }
    void SetValue(uint32_t size, const void* bytes);  // copies; size 0 or null removes the block

    NiObject* CreateClone(NiCloneContext& context) override;  // deep copy
    void LoadFromStream(NifStream& stream) override;  // uint32 size, then the bytes
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;  // exact class and equal bytes
    void CollectDebugStrings(NiDebugStringList& strings) const override;

private:
    uint32_t m_uiSize = 0;
    uint8_t* m_pucBinaryData = nullptr;
};
