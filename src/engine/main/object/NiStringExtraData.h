#pragma once
// A named shared string. Its clone shares the same handle; saving registers the value string too.

#include "engine/main/object/NiExtraData.h"

class NiStringExtraData : public NiExtraData {
    NI_DECLARE_STREAMABLE(NiStringExtraData)

public:
    NiStringExtraData() = default;
    explicit NiStringExtraData(const NiSharedString& value) : m_kString(value) {}

    const NiSharedString& GetValue() const { return m_kString; }
    void SetValue(const NiSharedString& value) { m_kString = value; }

    NiObject* CreateClone(NiCloneContext& context) override;
    void LoadFromStream(NifStream& stream) override;   // a shared-string reference
    bool RegisterForSave(NifStream& stream) override;  // the value string as well
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;  // exact class and the same handle
    void CollectDebugStrings(NiDebugStringList& strings) const override;

private:
    NiSharedString m_kString;
};
