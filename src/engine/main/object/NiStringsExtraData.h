#pragma once
// A named list of owned C strings; any entry may be null (saved as length 0, loaded back as null).

#include "engine/main/object/NiExtraData.h"
#include "engine/main/object/NiStringArray.h"

class NiStringsExtraData : public NiExtraData {
    NI_DECLARE_STREAMABLE(NiStringsExtraData)

public:
    NiStringsExtraData() = default;

    uint32_t GetSize() const { return m_kValues.GetSize(); }
    const char* GetValue(uint32_t index) const { return m_kValues.GetAt(index); }  // null when out of range
    bool SetValue(uint32_t index, const char* text) { return m_kValues.SetAt(index, text); }  // copies
    void SetSize(uint32_t size) { m_kValues.SetSize(size); }  // new entries are null

    NiObject* CreateClone(NiCloneContext& context) override;  // deep copy of the strings
    void LoadFromStream(NifStream& stream) override;  // uint32 count, then the strings
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;  // exact class, text by text
    void CollectDebugStrings(NiDebugStringList& strings) const override;

private:
    NiStringArray m_kValues;
};
