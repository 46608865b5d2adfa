#pragma once
// The tweakable attributes one effect file publishes: attribute records owned by the list, names
// unique within it (any letter case), walked with a cursor. Every add fails, adding nothing, when the
// name is already taken.

#include "engine/main/math/NiColorRGBA.h"
#include "engine/main/render/NiShaderAttributeInfo.h"

#include <cstdint>
#include <vector>

class NiD3DXEffectAttributeList {
public:
    NiShaderAttributeInfo* FindByName(const char* name) const;  // null when absent

    bool AddBool(const char* name, bool hidden, bool value);
    // A null range pointer pair means "no range"; otherwise the range is stored and flagged.
    bool AddUnsignedInt(const char* name, bool hidden, uint32_t value, const uint32_t* minimum,
                        const uint32_t* maximum);
    bool AddFloat(const char* name, bool hidden, float value, const float* minimum, const float* maximum);
    bool AddPoint2(const char* name, bool hidden, const float value[2], const float* minimum, const float* maximum);
    bool AddPoint3(const char* name, bool hidden, const float value[3], const float* minimum, const float* maximum);
    bool AddPoint4(const char* name, bool hidden, const float value[4], const float* minimum, const float* maximum);
    bool AddMatrix3(const char* name, bool hidden, const float value[9]);
    bool AddMatrix4(const char* name, bool hidden, const float value[16]);
    // `components` is 3 or 4; the values (and range) hold that many floats.
    bool AddColor(const char* name, bool hidden, uint32_t components, const float* value, const float* minimum,
                  const float* maximum);
    bool AddTexture(const char* name, bool hidden, uint32_t mapIndex, const char* defaultFileName);
    bool AddArray(const char* name, bool hidden, const void* values, uint32_t elementType, uint32_t elementSize,
                  uint32_t count, const void* minimum, const void* maximum);

    uint32_t GetCount() const { return static_cast<uint32_t>(m_kAttributes.size()); }
    NiShaderAttributeInfo* GetFirst();  // resets the cursor; null when empty
    NiShaderAttributeInfo* GetNext();   // null past the end
    void RemoveAll();

private:
    NiShaderAttributeInfoPtr Begin(const char* name, bool hidden) const;  // null when the name is taken
    bool Append(const NiShaderAttributeInfoPtr& attribute);

    std::vector<NiShaderAttributeInfoPtr> m_kAttributes;
    size_t m_uiCursor = 0;
};
