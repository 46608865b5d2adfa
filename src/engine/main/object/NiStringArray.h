#pragma once
// The owned list of C strings behind NiStringsExtraData and NiSwitchStringExtraData: every string and
// the list itself come from NiMemAlloc; any entry may be null. Copies are deep.

#include "engine/system/NiDebugStrings.h"

#include <cstdint>

class NifStream;

class NiStringArray {
public:
    NiStringArray() = default;
    ~NiStringArray();
    NiStringArray(const NiStringArray& other);
    NiStringArray& operator=(const NiStringArray& other);

    uint32_t GetSize() const { return m_uiSize; }
    const char* GetAt(uint32_t index) const;     // null when empty or out of range
    bool SetAt(uint32_t index, const char* text);  // copies the text; false when out of range
    void SetSize(uint32_t size);                   // keeps the first entries; new entries are null
    void RemoveAll();

    bool IsEqual(const NiStringArray& other) const;  // text by text; null only equals null

    // uint32 count, then each string (length 0 for a null entry, which loads back as null).
    void LoadFromStream(NifStream& stream);
    void SaveToStream(NifStream& stream) const;
    void CollectDebugStrings(NiDebugStringList& strings) const;  // "m_uiSize", then each "m_ppcValue[i]"

private:
    char** m_ppcValue = nullptr;
    uint32_t m_uiSize = 0;
};
