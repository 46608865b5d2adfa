#pragma once
// A named flag. Stored as one byte; any non-zero byte loads as 1.

#include "engine/main/object/NiExtraData.h"

class NiBooleanExtraData : public NiExtraData {
    NI_DECLARE_STREAMABLE(NiBooleanExtraData)

public:
    NiBooleanExtraData() = default;
    explicit NiBooleanExtraData(bool value) : m_bValue(value ? 1 : 0) {}

    bool GetValue() const { return m_bValue != 0; }
    void SetValue(bool value) { m_bValue = value ? 1 : 0; }

    NiObject* CreateClone(NiCloneContext& context) override;
    void LoadFromStream(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;  // exact class and the same byte
    void CollectDebugStrings(NiDebugStringList& strings) const override;

private:
    uint8_t m_bValue = 0;
};
