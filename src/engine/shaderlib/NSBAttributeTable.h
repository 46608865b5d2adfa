#pragma once
// The attributes of a binary shader, in the order they were added: the shader's own attributes,
// or the ones that feed global shader constants. Names are unique ignoring case.
//
// The AddAttribDesc_* operations build a description from the shader-description text. A range is
// kept (and the description marked ranged) only when its maximum is non-zero: for an unsigned int
// or float the maximum itself, for points any component, for colours when a maximum is given at
// all. Bool, matrix, texture and array attributes are never ranged. All fail, changing nothing,
// when the name is taken.

#include "engine/shaderlib/NSBAttributeDesc.h"
#include "engine/system/NiMemObject.h"
#include "engine/system/NiTLinkedList.h"

#include <cstdint>

class NSBStream;

class NSBAttributeTable : public NiMemObject {
public:
    NSBAttributeTable() = default;
    ~NSBAttributeTable();  // releases the descriptions
    NSBAttributeTable(const NSBAttributeTable&) = delete;
    NSBAttributeTable& operator=(const NSBAttributeTable&) = delete;

    bool AddAttribDesc_Bool(const char* name, const char* description, bool hidden, bool value);
    bool AddAttribDesc_UnsignedInt(const char* name, const char* description, bool hidden, uint32_t value,
                                   uint32_t minimum, uint32_t maximum);
    bool AddAttribDesc_Float(const char* name, const char* description, bool hidden, float value, float minimum,
                             float maximum);
    // Points take 2, 3 or 4 floats for the value, the minimum and the maximum (a missing maximum:
    // no range; a missing minimum: zeros).
    bool AddAttribDesc_Point2(const char* name, const char* description, bool hidden, const float* value,
                              const float* minimum, const float* maximum);
    bool AddAttribDesc_Point3(const char* name, const char* description, bool hidden, const float* value,
                              const float* minimum, const float* maximum);
    bool AddAttribDesc_Point4(const char* name, const char* description, bool hidden, const float* value,
                              const float* minimum, const float* maximum);
    bool AddAttribDesc_Matrix3(const char* name, const char* description, bool hidden, const float value[9]);
    bool AddAttribDesc_Matrix4(const char* name, const char* description, bool hidden, const float value[16]);
    // Red, green, blue; alpha is 1 in the value and both range ends. Minimum and maximum may be
    // null (a missing minimum is black).
    bool AddAttribDesc_Color(const char* name, const char* description, bool hidden, const float value[3],
                             const float* minimum, const float* maximum);
    bool AddAttribDesc_ColorA(const char* name, const char* description, bool hidden, const float value[4],
                              const float* minimum, const float* maximum);
    bool AddAttribDesc_Texture(const char* name, const char* description, bool hidden, uint32_t slot,
                               const char* defaultTexture);
    // Copies count x GetArrayElementSize(elementType) bytes of `data`.
    bool AddAttribDesc_Array(const char* name, const char* description, bool hidden, uint32_t elementType,
                             uint32_t count, const void* data);

    NSBAttributeDesc* GetAttributeByName(const char* name) const;  // ignoring case; null when absent
    unsigned int GetAttributeCount() const { return m_kAttributes.GetSize(); }
    // Iteration in order: the first description, then each next one; null at the end.
    NSBAttributeDesc* GetFirstAttribute();
    NSBAttributeDesc* GetNextAttribute();

    // --- binary shader files: u32 count, then the descriptions (NSBAttributeDesc). Loading appends
    // each description as it is read; one that fails is dropped and fails the table. ---
    bool SaveBinary(NSBStream& stream) const;
    bool LoadBinary(NSBStream& stream);

private:
    // A new description of that name, description text and hidden flag, appended; null when the name
    // is taken.
    NSBAttributeDesc* Append(const char* name, const char* description, bool hidden);

    NiTLinkedList<NSBAttributeDescPtr> m_kAttributes;
    NiTListIterator m_kIterator = nullptr;
};
