/*
 * Keeps one typed shader parameter in a tagged union and tracks who owns its heap blocks as the
 * type changes. The value setters go through SetType, which frees what the old type owned and
 * nulls the pointers the new type will own, so the copying code after it meets either null or a
 * block of this record. Ranges sit in two more unions read by the same type code, so a value's
 * type has to be in place before its range is set. The texture name lies outside the unions and
 * survives type changes until the next SetTexture, CopyFrom or destruction.
 */
#include "engine/main/render/NiShaderAttributeInfo.h"

#include "engine/system/NiMemObject.h"

#include <cstring>
#include <iterator>

namespace {

using Info = NiShaderAttributeInfo;

// Indexed by attribute type code, so the order of rows matters and codes 12 and 13 need their
// placeholder rows. Sizes are tightly packed floats: a point3 is 3 x 4 = 12 bytes, a matrix4 16 x
// 4 = 64. Types with no fixed inline size have 0.
constexpr uint32_t kValueSizes[] = {
    0,   // undefined
    1,   // bool
    0,   // string
    4,   // unsigned int
    4,   // float
    8,   // point2
    12,  // point3
    16,  // point4
    36,  // matrix3
    64,  // matrix4
    16,  // colour
    0,   // texture
    0,   // (no type 12)
    0,   // (no type 13)
    0,   // array
};
// Catches an added or dropped row (codes 0 to 14 need 15 entries), but not two rows swapped.
static_assert(std::size(kValueSizes) == Info::ATTRIB_TYPE_ARRAY + 1);

// Turns a null result into NiBadAlloc, so callers can write to the block without testing it.
void* AllocateOrThrow(size_t bytes)
{
    void* block = NiMemAlloc(bytes);
    if (!block) {
        throw NiBadAlloc();
    }
    return block;
}

// A copy of `text` in `buffer` (capacity in bytes), reusing it when the text fits; a null or empty
// text frees it.
void CopyText(char*& buffer, uint32_t& capacity, const char* text)
{
    if (!text || !*text) {
        NiMemFree(buffer);
        buffer = nullptr;
        capacity = 0;
        return;
    }
    // The terminator is counted and copied too: "abc" needs 4 bytes. A later "ab" needs 3, so it
    // reuses the buffer and the capacity stays 4.
    const size_t bytes = std::strlen(text) + 1;
    if (bytes > capacity) {
        NiMemFree(buffer);
        // Pointer and capacity are cleared before allocating because the allocation may throw; the
        // record then holds no string instead of a freed pointer that the destructor would free
        // again.
        buffer = nullptr;
        capacity = 0;
        buffer = static_cast<char*>(AllocateOrThrow(bytes));
        capacity = static_cast<uint32_t>(bytes);
    }
    std::memcpy(buffer, text, bytes);
}

// The caller owns the returned block; here it becomes one of the array's range blocks, which
// FreeArrayRanges releases.
void* CopyBlock(const void* source, uint32_t bytes)
{
    void* copy = AllocateOrThrow(bytes);
    std::memcpy(copy, source, bytes);
    return copy;
}

} // namespace

NiShaderAttributeInfo::NiShaderAttributeInfo()
{
    // The unions have no initialisers of their own. Zeroing them whole matters because range
    // getters can read bounds that were never set, and CopyFrom copies entire unions.
    std::memset(&m_kValue, 0, sizeof(m_kValue));
    std::memset(&m_kMinimum, 0, sizeof(m_kMinimum));
    std::memset(&m_kMaximum, 0, sizeof(m_kMaximum));
}

NiShaderAttributeInfo::~NiShaderAttributeInfo()
{
    // Moving to the undefined type releases a string, or an array with its ranges. The texture
    // name is not part of the value union, so it needs its own release.
    SetType(ATTRIB_TYPE_UNDEFINED);
    CopyText(m_pcTextureName, m_uiTextureNameCapacity, nullptr);
}

uint32_t NiShaderAttributeInfo::GetValueSize(uint32_t type)
{
    // The bound check lets callers pass codes read from elsewhere: 15 and above give 0 instead of
    // reading past the table.
    return type < std::size(kValueSizes) ? kValueSizes[type] : 0;
}

// The only place where the type code changes. The code tells which union member is live, so the
// old type's blocks must be released while m_uiType still names it, and the new code is stored
// last.
void NiShaderAttributeInfo::SetType(uint32_t type)
{
    if (type == m_uiType) {
        return;
    }
    if (m_uiType == ATTRIB_TYPE_STRING) {
        NiMemFree(m_kValue.m_pcString);
        m_kValue.m_pcString = nullptr;
        m_uiCapacity = 0;
    } else if (m_uiType == ATTRIB_TYPE_ARRAY) {
        NiMemFree(m_kValue.m_kArray.m_pvData);
        m_kValue.m_kArray.m_pvData = nullptr;
        FreeArrayRanges();
        m_uiCapacity = 0;
    }
    // The union still holds the bytes of the previous value, such as a float's bits. Without this
    // reset CopyText or SetArray would take them for a heap pointer and free it.
    if (type == ATTRIB_TYPE_STRING) {
        m_kValue.m_pcString = nullptr;
        m_uiCapacity = 0;
    } else if (type == ATTRIB_TYPE_ARRAY) {
        m_kValue.m_kArray = ArrayValue{nullptr, 0, 0};
        // Bounds of a plain type share these bytes, so they must become null before
        // FreeArrayRanges can treat them as pointers.
        m_kMinimum.m_pvArray = nullptr;
        m_kMaximum.m_pvArray = nullptr;
        m_uiCapacity = 0;
    }
    m_uiType = type;
}

void NiShaderAttributeInfo::SetRanged(bool ranged)
{
    // Changes the flag alone. The range setters do not touch it and this does not touch the
    // bounds, so a caller that wants both has to set both.
    m_uiFlags = ranged ? (m_uiFlags | FLAG_RANGED) : (m_uiFlags & ~FLAG_RANGED);
}

void NiShaderAttributeInfo::SetHidden(bool hidden)
{
    m_uiFlags = hidden ? (m_uiFlags | FLAG_HIDDEN) : (m_uiFlags & ~FLAG_HIDDEN);
}

// --- values ---

void NiShaderAttributeInfo::SetBool(bool value)
{
    SetType(ATTRIB_TYPE_BOOL);
    m_kValue.m_b = value;
}

bool NiShaderAttributeInfo::GetBool(bool& value) const
{
    if (m_uiType != ATTRIB_TYPE_BOOL) {
        return false;
    }
    value = m_kValue.m_b;
    return true;
}

void NiShaderAttributeInfo::SetString(const char* text)
{
    // When the record already is a string, SetType does nothing and CopyText may reuse the buffer;
    // coming from another type it starts from null with capacity 0.
    SetType(ATTRIB_TYPE_STRING);
    CopyText(m_kValue.m_pcString, m_uiCapacity, text);
}

bool NiShaderAttributeInfo::GetString(const char*& text) const
{
    if (m_uiType != ATTRIB_TYPE_STRING) {
        return false;
    }
    // Hands out the record's own buffer, not a copy: it is valid only until the string is set
    // again, the type changes or the record dies. True with a null text means a string record
    // without text.
    text = m_kValue.m_pcString;
    return true;
}

void NiShaderAttributeInfo::SetUnsignedInt(uint32_t value)
{
    SetType(ATTRIB_TYPE_UNSIGNEDINT);
    m_kValue.m_ui = value;
}

bool NiShaderAttributeInfo::GetUnsignedInt(uint32_t& value) const
{
    if (m_uiType != ATTRIB_TYPE_UNSIGNEDINT) {
        return false;
    }
    value = m_kValue.m_ui;
    return true;
}

void NiShaderAttributeInfo::SetFloat(float value)
{
    SetType(ATTRIB_TYPE_FLOAT);
    m_kValue.m_af[0] = value;
}

bool NiShaderAttributeInfo::GetFloat(float& value) const
{
    if (m_uiType != ATTRIB_TYPE_FLOAT) {
        return false;
    }
    value = m_kValue.m_af[0];
    return true;
}

void NiShaderAttributeInfo::SetPoint2(const NiPoint2& value)
{
    SetType(ATTRIB_TYPE_POINT2);
    m_kValue.m_af[0] = value.x;
    m_kValue.m_af[1] = value.y;
}

bool NiShaderAttributeInfo::GetPoint2(NiPoint2& value) const
{
    if (m_uiType != ATTRIB_TYPE_POINT2) {
        return false;
    }
    value = NiPoint2(m_kValue.m_af[0], m_kValue.m_af[1]);
    return true;
}

void NiShaderAttributeInfo::SetPoint3(const NiPoint3& value)
{
    SetType(ATTRIB_TYPE_POINT3);
    m_kValue.m_af[0] = value.x;
    m_kValue.m_af[1] = value.y;
    m_kValue.m_af[2] = value.z;
}

bool NiShaderAttributeInfo::GetPoint3(NiPoint3& value) const
{
    if (m_uiType != ATTRIB_TYPE_POINT3) {
        return false;
    }
    value = NiPoint3(m_kValue.m_af[0], m_kValue.m_af[1], m_kValue.m_af[2]);
    return true;
}

void NiShaderAttributeInfo::SetPoint4(const float value[4])
{
    SetType(ATTRIB_TYPE_POINT4);
    std::memcpy(m_kValue.m_af, value, 4 * sizeof(float));
}

bool NiShaderAttributeInfo::GetPoint4(float value[4]) const
{
    if (m_uiType != ATTRIB_TYPE_POINT4) {
        return false;
    }
    std::memcpy(value, m_kValue.m_af, 4 * sizeof(float));
    return true;
}

void NiShaderAttributeInfo::SetMatrix3(const NiMat3& value)
{
    SetType(ATTRIB_TYPE_MATRIX3);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Row-major packing: entry (1, 2) lands at index 1 * 3 + 2 = 5. GetMatrix3 uses the
            // same formula, so the two must change together.
            m_kValue.m_af[row * 3 + column] = value.GetEntry(row, column);
        }
    }
}

bool NiShaderAttributeInfo::GetMatrix3(NiMat3& value) const
{
    if (m_uiType != ATTRIB_TYPE_MATRIX3) {
        return false;
    }
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            value.SetEntry(row, column, m_kValue.m_af[row * 3 + column]);
        }
    }
    return true;
}

void NiShaderAttributeInfo::SetMatrix4(const float value[16])
{
    SetType(ATTRIB_TYPE_MATRIX4);
    std::memcpy(m_kValue.m_af, value, 16 * sizeof(float));
}

bool NiShaderAttributeInfo::GetMatrix4(float value[16]) const
{
    if (m_uiType != ATTRIB_TYPE_MATRIX4) {
        return false;
    }
    std::memcpy(value, m_kValue.m_af, 16 * sizeof(float));
    return true;
}

void NiShaderAttributeInfo::SetColor(const NiColor& value)
{
    SetColor(NiColorRGBA(value.r, value.g, value.b, 1.0f));
}

void NiShaderAttributeInfo::SetColor(const NiColorRGBA& value)
{
    SetType(ATTRIB_TYPE_COLOR);
    m_kValue.m_af[0] = value.r;
    m_kValue.m_af[1] = value.g;
    m_kValue.m_af[2] = value.b;
    m_kValue.m_af[3] = value.a;
}

bool NiShaderAttributeInfo::GetColor(NiColorRGBA& value) const
{
    if (m_uiType != ATTRIB_TYPE_COLOR) {
        return false;
    }
    value = NiColorRGBA(m_kValue.m_af[0], m_kValue.m_af[1], m_kValue.m_af[2], m_kValue.m_af[3]);
    return true;
}

void NiShaderAttributeInfo::SetTexture(uint32_t slot, const char* name)
{
    SetType(ATTRIB_TYPE_TEXTURE);
    // The slot uses the value union's unsigned int, while the name goes to its own buffer, since
    // the union cannot hold both.
    m_kValue.m_ui = slot;
    CopyText(m_pcTextureName, m_uiTextureNameCapacity, name);
}

bool NiShaderAttributeInfo::GetTexture(uint32_t& slot, const char*& name) const
{
    if (m_uiType != ATTRIB_TYPE_TEXTURE) {
        return false;
    }
    slot = m_kValue.m_ui;
    name = m_pcTextureName;
    return true;
}

// Meaningful only while the type is array, as the element size is read from the union. The product
// cannot wrap, because SetArray refuses shapes above UINT32_MAX bytes.
uint32_t NiShaderAttributeInfo::GetArrayBytes() const
{
    return m_kValue.m_kArray.m_uiElementSize * m_uiCapacity;
}

bool NiShaderAttributeInfo::SetArray(const void* data, uint32_t elementType, uint32_t elementSize, uint32_t count)
{
    // Multiplied in 64 bits so that overflow shows: 65536 elements of 65536 bytes would wrap to 0
    // in 32 bits. The test comes before SetType, so a refused call leaves the old value in place.
    const uint64_t bytes = static_cast<uint64_t>(elementSize) * count;
    if (bytes > UINT32_MAX) {
        return false;
    }
    SetType(ATTRIB_TYPE_ARRAY);
    ArrayValue& array = m_kValue.m_kArray;
    // Ranges survive new data of the same shape, even when only the element type code differs.
    if (array.m_uiElementSize != elementSize || m_uiCapacity != count) {
        FreeArrayRanges();  // they describe elements of the old shape
    }
    // GetArrayBytes still gives the old size here, as the new shape is stored further down. After
    // 10 elements of 4 bytes (40), 3 of 8 (24) reuse the block; 4 of 8 (32) then reallocate,
    // because only the current 24 bytes are remembered.
    if (bytes > GetArrayBytes() || !array.m_pvData) {
        NiMemFree(array.m_pvData);
        array.m_pvData = nullptr;
        // With the count at 0 and the pointer null, a throwing allocation leaves an empty array
        // rather than a count without data.
        m_uiCapacity = 0;
        array.m_pvData = bytes ? AllocateOrThrow(bytes) : nullptr;
    }
    if (bytes) {
        if (data) {
            std::memcpy(array.m_pvData, data, bytes);
        } else {
            std::memset(array.m_pvData, 0, bytes);
        }
    }
    // The type code is stored as given and not checked against the element size.
    array.m_uiElementType = elementType;
    array.m_uiElementSize = elementSize;
    m_uiCapacity = count;
    return true;
}

bool NiShaderAttributeInfo::GetArrayInfo(uint32_t& elementType, uint32_t& elementSize, uint32_t& count) const
{
    if (m_uiType != ATTRIB_TYPE_ARRAY) {
        return false;
    }
    elementType = m_kValue.m_kArray.m_uiElementType;
    elementSize = m_kValue.m_kArray.m_uiElementSize;
    count = m_uiCapacity;
    return true;
}

bool NiShaderAttributeInfo::GetArray(void* destination, uint32_t destinationSize) const
{
    // The type test must come first: the pointer and size that follow are array members of the
    // union and mean nothing for other types.
    if (m_uiType != ATTRIB_TYPE_ARRAY || !m_kValue.m_kArray.m_pvData || destinationSize < GetArrayBytes()) {
        return false;
    }
    std::memcpy(destination, m_kValue.m_kArray.m_pvData, GetArrayBytes());
    return true;
}

// --- ranges ---

bool NiShaderAttributeInfo::SetUnsignedIntRange(uint32_t minimum, uint32_t maximum)
{
    // A string record accepts these bounds as well, which is why CopyFrom carries a string's range
    // over.
    if (m_uiType != ATTRIB_TYPE_UNSIGNEDINT && m_uiType != ATTRIB_TYPE_STRING) {
        return false;
    }
    m_kMinimum.m_ui = minimum;
    m_kMaximum.m_ui = maximum;
    return true;
}

bool NiShaderAttributeInfo::GetUnsignedIntRange(uint32_t& minimum, uint32_t& maximum) const
{
    if (m_uiType != ATTRIB_TYPE_UNSIGNEDINT && m_uiType != ATTRIB_TYPE_STRING) {
        return false;
    }
    minimum = m_kMinimum.m_ui;
    maximum = m_kMaximum.m_ui;
    return true;
}

// Shared by the float, point and colour ranges. `floats` must match what `type` holds and not
// exceed VALUE_FLOATS; the callers pass 1 to 4. The bounds are stored as given, without checking
// that the minimum is the smaller.
bool NiShaderAttributeInfo::SetFloatsRange(uint32_t type, const float* minimum, const float* maximum, uint32_t floats)
{
    if (m_uiType != type) {
        return false;
    }
    std::memcpy(m_kMinimum.m_af, minimum, floats * sizeof(float));
    std::memcpy(m_kMaximum.m_af, maximum, floats * sizeof(float));
    return true;
}

// True says only that the type matches, not that a range was ever set; IsRanged is the separate
// mark for that.
bool NiShaderAttributeInfo::GetFloatsRange(uint32_t type, float* minimum, float* maximum, uint32_t floats) const
{
    if (m_uiType != type) {
        return false;
    }
    std::memcpy(minimum, m_kMinimum.m_af, floats * sizeof(float));
    std::memcpy(maximum, m_kMaximum.m_af, floats * sizeof(float));
    return true;
}

bool NiShaderAttributeInfo::SetFloatRange(float minimum, float maximum)
{
    return SetFloatsRange(ATTRIB_TYPE_FLOAT, &minimum, &maximum, 1);
}

bool NiShaderAttributeInfo::GetFloatRange(float& minimum, float& maximum) const
{
    return GetFloatsRange(ATTRIB_TYPE_FLOAT, &minimum, &maximum, 1);
}

bool NiShaderAttributeInfo::SetPoint2Range(const NiPoint2& minimum, const NiPoint2& maximum)
{
    const float low[2] = {minimum.x, minimum.y};
    const float high[2] = {maximum.x, maximum.y};
    return SetFloatsRange(ATTRIB_TYPE_POINT2, low, high, 2);
}

bool NiShaderAttributeInfo::GetPoint2Range(NiPoint2& minimum, NiPoint2& maximum) const
{
    // The locals let the values pass as plain float arrays, so nothing here depends on how
    // NiPoint2 lays out its members.
    float low[2];
    float high[2];
    if (!GetFloatsRange(ATTRIB_TYPE_POINT2, low, high, 2)) {
        return false;
    }
    minimum = NiPoint2(low[0], low[1]);
    maximum = NiPoint2(high[0], high[1]);
    return true;
}

bool NiShaderAttributeInfo::SetPoint3Range(const NiPoint3& minimum, const NiPoint3& maximum)
{
    const float low[3] = {minimum.x, minimum.y, minimum.z};
    const float high[3] = {maximum.x, maximum.y, maximum.z};
    return SetFloatsRange(ATTRIB_TYPE_POINT3, low, high, 3);
}

bool NiShaderAttributeInfo::GetPoint3Range(NiPoint3& minimum, NiPoint3& maximum) const
{
    float low[3];
    float high[3];
    if (!GetFloatsRange(ATTRIB_TYPE_POINT3, low, high, 3)) {
        return false;
    }
    minimum = NiPoint3(low[0], low[1], low[2]);
    maximum = NiPoint3(high[0], high[1], high[2]);
    return true;
}

bool NiShaderAttributeInfo::SetPoint4Range(const float minimum[4], const float maximum[4])
{
    return SetFloatsRange(ATTRIB_TYPE_POINT4, minimum, maximum, 4);
}

bool NiShaderAttributeInfo::GetPoint4Range(float minimum[4], float maximum[4]) const
{
    return GetFloatsRange(ATTRIB_TYPE_POINT4, minimum, maximum, 4);
}

bool NiShaderAttributeInfo::SetColorRange(const NiColor& minimum, const NiColor& maximum)
{
    return SetColorRange(NiColorRGBA(minimum.r, minimum.g, minimum.b, 1.0f),
                         NiColorRGBA(maximum.r, maximum.g, maximum.b, 1.0f));
}

bool NiShaderAttributeInfo::SetColorRange(const NiColorRGBA& minimum, const NiColorRGBA& maximum)
{
    const float low[4] = {minimum.r, minimum.g, minimum.b, minimum.a};
    const float high[4] = {maximum.r, maximum.g, maximum.b, maximum.a};
    return SetFloatsRange(ATTRIB_TYPE_COLOR, low, high, 4);
}

bool NiShaderAttributeInfo::GetColorRange(NiColorRGBA& minimum, NiColorRGBA& maximum) const
{
    float low[4];
    float high[4];
    if (!GetFloatsRange(ATTRIB_TYPE_COLOR, low, high, 4)) {
        return false;
    }
    minimum = NiColorRGBA(low[0], low[1], low[2], low[3]);
    maximum = NiColorRGBA(high[0], high[1], high[2], high[3]);
    return true;
}

// Call only while the bounds hold array pointers or null, that is while the type is array. Nulling
// them afterwards keeps a second call from freeing the same blocks.
void NiShaderAttributeInfo::FreeArrayRanges()
{
    NiMemFree(m_kMinimum.m_pvArray);
    NiMemFree(m_kMaximum.m_pvArray);
    m_kMinimum.m_pvArray = nullptr;
    m_kMaximum.m_pvArray = nullptr;
}

bool NiShaderAttributeInfo::SetArrayRange(uint32_t elementSize, uint32_t count, const void* minimum,
                                          const void* maximum)
{
    // Size and count are compared separately, as equal byte totals are not enough: 6 elements of 4
    // bytes and 3 of 8 are both 24 bytes, yet the bounds would not line up with the elements.
    if (m_uiType != ATTRIB_TYPE_ARRAY || elementSize != m_kValue.m_kArray.m_uiElementSize || count != m_uiCapacity) {
        return false;
    }
    FreeArrayRanges();
    const uint32_t bytes = GetArrayBytes();
    // Bounds are kept as a pair or not at all. With one missing, or an empty array, the call still
    // returns true and the array simply has no range.
    if (minimum && maximum && bytes) {
        m_kMinimum.m_pvArray = CopyBlock(minimum, bytes);
        m_kMaximum.m_pvArray = CopyBlock(maximum, bytes);
    }
    return true;
}

bool NiShaderAttributeInfo::GetArrayRange(const void*& minimum, const void*& maximum) const
{
    if (m_uiType != ATTRIB_TYPE_ARRAY) {
        return false;
    }
    // Both pointers refer to the record's own blocks, which go away with the next SetArrayRange, a
    // change of shape or a change of type.
    minimum = m_kMinimum.m_pvArray;
    maximum = m_kMaximum.m_pvArray;
    return true;
}

// --- copying ---

NiShaderAttributeInfo& NiShaderAttributeInfo::CopyFrom(const NiShaderAttributeInfo& other)
{
    // Needed because the steps below release this record's data before reading the other's.
    if (&other == this) {
        return *this;
    }
    SetName(other.GetName());
    SetDescription(other.GetDescription());
    SetType(ATTRIB_TYPE_UNDEFINED);  // the record's own string or array goes first
    CopyText(m_pcTextureName, m_uiTextureNameCapacity, nullptr);

    const ArrayValue& array = other.m_kValue.m_kArray;
    switch (other.m_uiType) {
    case ATTRIB_TYPE_STRING:
        // Strings, texture names and arrays go through their setters, so each record gets blocks
        // of its own. Copying the unions would leave two records freeing the same memory.
        SetString(other.m_kValue.m_pcString);
        break;
    case ATTRIB_TYPE_TEXTURE:
        SetTexture(other.m_kValue.m_ui, other.m_pcTextureName);
        break;
    case ATTRIB_TYPE_ARRAY:
        SetArray(array.m_pvData, array.m_uiElementType, array.m_uiElementSize, other.m_uiCapacity);
        // Must follow SetArray, which establishes the shape this call checks against. Null bounds
        // in the source leave the copy without ranges.
        SetArrayRange(array.m_uiElementSize, other.m_uiCapacity, other.m_kMinimum.m_pvArray,
                      other.m_kMaximum.m_pvArray);
        break;
    default:  // plain values
        SetType(other.m_uiType);
        // Copying the whole union is enough here, since none of the types that reach this case
        // keeps a heap pointer in it.
        m_kValue = other.m_kValue;
        break;
    }
    // An array's bounds are owned pointers, already duplicated above; assigning them here would
    // leak those copies and share the source's blocks.
    if (other.m_uiType != ATTRIB_TYPE_ARRAY) {
        m_kMinimum = other.m_kMinimum;  // plain values (a string's range is an unsigned int)
        m_kMaximum = other.m_kMaximum;
    }
    m_uiFlags = other.m_uiFlags;
    return *this;
}
