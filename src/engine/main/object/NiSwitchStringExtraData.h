#pragma once
// A named list of owned C strings with a selected index (-1: none).

#include "engine/main/object/NiExtraData.h"
#include "engine/main/object/NiStringArray.h"

#include <cstdint>

class NiSwitchStringExtraData : public NiExtraData {
    NI_DECLARE_STREAMABLE(NiSwitchStringExtraData)

public:
    NiSwitchStringExtraData() = default;

    uint32_t GetSize() const { return m_kValues.GetSize(); }
    const char* GetValue(uint32_t index) const { return m_kValues.GetAt(index); }
    bool SetValue(uint32_t index, const char* text) { return m_kValues.SetAt(index, text); }
    void SetSize(uint32_t size) { m_kValues.SetSize(size); }
    int32_t GetIndex() const { return m_iIndex; }
    void SetIndex(int32_t index) { m_iIndex = index; }
    const char* GetSelectedValue() const;  // null when the index selects nothing

    // Deep copy; the index is kept only when it selects an entry, else the copy's is -1.
    NiObject* CreateClone(NiCloneContext& context) override;
    void LoadFromStream(NifStream& stream) override;  // the string list, then int32 index
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;  // exact class, the strings and the index
    void CollectDebugStrings(NiDebugStringList& strings) const override;

private:
    NiStringArray m_kValues;
    int32_t m_iIndex = -1;
};
