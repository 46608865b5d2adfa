#pragma once
// One tweakable parameter that a shader library publishes for a shader (an effect-file parameter, an
// attribute of a shader-description file): a name and description (NiShaderDescriptionBase), a typed
// value, optionally a range, and flags.
//
// Every setter first switches the record to its type (SetType) and then stores. Every getter and
// range setter answers false, leaving its outputs untouched, when the stored type differs. Strings,
// arrays, array ranges and the texture name live on the engine heap and belong to the record.
//
// Array ranges are laid out like the array itself (element size x count bytes); a new array of
// another shape drops them, as they no longer describe its elements.

#include "engine/main/math/NiColor.h"
#include "engine/main/math/NiColorRGBA.h"
#include "engine/main/math/NiMat3.h"
#include "engine/main/math/NiPoint2.h"
#include "engine/main/math/NiPoint3.h"
#include "engine/main/object/NiPointer.h"
#include "engine/main/render/NiShaderDescriptionBase.h"

#include <cstdint>

class NiShaderAttributeInfo : public NiShaderDescriptionBase {
public:
    // Attribute type codes (also used by constant mappings, global constants and shader files).
    enum AttributeType : uint32_t {
        ATTRIB_TYPE_UNDEFINED = 0,
        ATTRIB_TYPE_BOOL = 1,
        ATTRIB_TYPE_STRING = 2,
        ATTRIB_TYPE_UNSIGNEDINT = 3,
        ATTRIB_TYPE_FLOAT = 4,
        ATTRIB_TYPE_POINT2 = 5,
        ATTRIB_TYPE_POINT3 = 6,
        ATTRIB_TYPE_POINT4 = 7,
        ATTRIB_TYPE_MATRIX3 = 8,
        ATTRIB_TYPE_MATRIX4 = 9,
        ATTRIB_TYPE_COLOR = 10,
        ATTRIB_TYPE_TEXTURE = 11,
        ATTRIB_TYPE_ARRAY = 14,  // no attribute type has code 12 or 13
    };

    static constexpr uint32_t FLAG_RANGED = 0x1;  // a minimum and maximum are set
    static constexpr uint32_t FLAG_HIDDEN = 0x2;  // not shown to artists
    static constexpr uint32_t VALUE_FLOATS = 16;  // the largest value: a 4x4 matrix

    NiShaderAttributeInfo();            // undefined, no flags, everything zero
    ~NiShaderAttributeInfo() override;  // frees the string, the array and its ranges, the texture name

    // --- the virtual operation added here ---
    // Name, description, type, flags, value and range of `other`; whatever the record held before
    // is released first. Returns the record.
    virtual NiShaderAttributeInfo& CopyFrom(const NiShaderAttributeInfo& other);

    // Bytes of a value of that type: 0 for undefined, string, texture, array and unknown codes.
    static uint32_t GetValueSize(uint32_t type);

    uint32_t GetAttributeType() const { return m_uiType; }
    // No change when equal. Leaving a string frees it; leaving an array frees it and its ranges.
    void SetType(uint32_t type);
    uint32_t GetFlags() const { return m_uiFlags; }
    void SetFlags(uint32_t flags) { m_uiFlags = flags; }
    bool IsRanged() const { return (m_uiFlags & FLAG_RANGED) != 0; }
    void SetRanged(bool ranged);
    bool IsHidden() const { return (m_uiFlags & FLAG_HIDDEN) != 0; }
    void SetHidden(bool hidden);

    // --- values ---
    void SetBool(bool value);
    bool GetBool(bool& value) const;
    void SetString(const char* text);  // null or empty: no string
    bool GetString(const char*& text) const;  // the stored text (null when none)
    void SetUnsignedInt(uint32_t value);
    bool GetUnsignedInt(uint32_t& value) const;
    void SetFloat(float value);
    bool GetFloat(float& value) const;
    void SetPoint2(const NiPoint2& value);
    bool GetPoint2(NiPoint2& value) const;
    void SetPoint3(const NiPoint3& value);
    bool GetPoint3(NiPoint3& value) const;
    void SetPoint4(const float value[4]);
    bool GetPoint4(float value[4]) const;
    void SetMatrix3(const NiMat3& value);  // nine floats, row by row
    bool GetMatrix3(NiMat3& value) const;
    void SetMatrix4(const float value[16]);
    bool GetMatrix4(float value[16]) const;
    void SetColor(const NiColor& value);  // alpha 1.0
    void SetColor(const NiColorRGBA& value);
    bool GetColor(NiColorRGBA& value) const;
    void SetTexture(uint32_t slot, const char* name);  // null or empty name: none
    bool GetTexture(uint32_t& slot, const char*& name) const;
    // Copies element size x count bytes (zeros for null data). False, changing nothing, when that
    // many bytes cannot be addressed.
    bool SetArray(const void* data, uint32_t elementType, uint32_t elementSize, uint32_t count);
    bool GetArrayInfo(uint32_t& elementType, uint32_t& elementSize, uint32_t& count) const;
    // False when nothing is stored or the destination is smaller than the array.
    bool GetArray(void* destination, uint32_t destinationSize) const;

    // --- ranges (minimum, maximum) ---
    bool SetUnsignedIntRange(uint32_t minimum, uint32_t maximum);  // strings take it too
    bool GetUnsignedIntRange(uint32_t& minimum, uint32_t& maximum) const;
    bool SetFloatRange(float minimum, float maximum);
    bool GetFloatRange(float& minimum, float& maximum) const;
    bool SetPoint2Range(const NiPoint2& minimum, const NiPoint2& maximum);
    bool GetPoint2Range(NiPoint2& minimum, NiPoint2& maximum) const;
    bool SetPoint3Range(const NiPoint3& minimum, const NiPoint3& maximum);
    bool GetPoint3Range(NiPoint3& minimum, NiPoint3& maximum) const;
    bool SetPoint4Range(const float minimum[4], const float maximum[4]);
    bool GetPoint4Range(float minimum[4], float maximum[4]) const;
    bool SetColorRange(const NiColor& minimum, const NiColor& maximum);  // both alphas 1.0
    bool SetColorRange(const NiColorRGBA& minimum, const NiColorRGBA& maximum);
    bool GetColorRange(NiColorRGBA& minimum, NiColorRGBA& maximum) const;
    // False unless the record is an array of exactly that element size and count. Both blocks given:
    // copies of element size x count bytes each replace the old ranges; either missing: no ranges.
    bool SetArrayRange(uint32_t elementSize, uint32_t count, const void* minimum, const void* maximum);
    bool GetArrayRange(const void*& minimum, const void*& maximum) const;  // null when none

private:
    struct ArrayValue {
        void* m_pvData;
        uint32_t m_uiElementType;
        uint32_t m_uiElementSize;
    };
    union Value {
        bool m_b;
        char* m_pcString;
        uint32_t m_ui;  // unsigned int; a texture's slot
        float m_af[VALUE_FLOATS];
        ArrayValue m_kArray;
    };
    union Range {
        uint32_t m_ui;
        float m_af[VALUE_FLOATS];
        void* m_pvArray;  // an array's per-element bounds
    };

    bool SetFloatsRange(uint32_t type, const float* minimum, const float* maximum, uint32_t floats);
    bool GetFloatsRange(uint32_t type, float* minimum, float* maximum, uint32_t floats) const;
    void FreeArrayRanges();
    uint32_t GetArrayBytes() const;

    uint32_t m_uiType = ATTRIB_TYPE_UNDEFINED;
    uint32_t m_uiFlags = 0;
    Value m_kValue;
    uint32_t m_uiCapacity = 0;  // a string's buffer size; an array's element count
    Range m_kMinimum;
    Range m_kMaximum;
    char* m_pcTextureName = nullptr;
    uint32_t m_uiTextureNameCapacity = 0;
};

using NiShaderAttributeInfoPtr = NiPointer<NiShaderAttributeInfo>;
