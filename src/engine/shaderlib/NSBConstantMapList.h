#pragma once
// The constant maps of one program type (vertex, pixel or geometry) of a binary-shader
// implementation or pass, by index. Slots may be empty.

#include "engine/shaderlib/NSBConstantMap.h"
#include "engine/system/NiTArray.h"

#include <cstdint>

class NSBStream;

class NSBConstantMapList {
public:
    explicit NSBConstantMapList(uint32_t programType) : m_uiProgramType(programType) {}

    uint32_t GetProgramType() const { return m_uiProgramType; }
    unsigned int GetCount() const { return m_kMaps.GetSize(); }
    NSBConstantMap* GetAt(unsigned int index) const;  // null for an empty slot or beyond the count

    // The map at `index`, making one of this program type when the slot is empty or `index` equals
    // the count (appended); null beyond the count.
    NSBConstantMap* GetOrCreate(unsigned int index);
    // Appends a map, or an empty slot for null (file reading). False when the list is full.
    bool Add(NSBConstantMap* map);

    // --- binary shader files ---
    // A u32 count, then per slot an optional constant map (flag 0 for an empty slot).
    bool SaveBinary(NSBStream& stream) const;
    bool LoadBinary(NSBStream& stream);
    // One optional constant map, appended (an empty slot for flag 0): the form of older files.
    bool LoadOptionalMap(NSBStream& stream);

private:
    uint32_t m_uiProgramType;
    NiTObjectArray<NSBConstantMapPtr> m_kMaps;
};
