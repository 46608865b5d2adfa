/*
 * Converts one typed shader attribute to and from a binary stream, with two small helpers for
 * four-float values and array element sizes. Saving writes name, description, flags and type, then
 * branches on the type to write the value; loading reads the same fields in the same order. The
 * ranged flag and the type decide what follows, so a layout change on one side needs the matching
 * change on the other. Arrays take their own path through heap blocks. A failure ends the work at
 * once and can leave the stream part-way through a record.
 */
#include "engine/shaderlib/NSBAttributeDesc.h"

#include "engine/shaderlib/NSBStream.h"
#include "engine/shaderlib/NSBString.h"
#include "engine/system/NiMemObject.h"

#include <cstring>
#include <memory>

bool NSBAttributeDesc::GetPoint4OrColor(float value[4]) const
{
    if (GetAttributeType() != ATTRIB_TYPE_COLOR) {
        return GetPoint4(value);
    }
    NiColorRGBA color;
    GetColor(color);
    value[0] = color.r;
    value[1] = color.g;
    value[2] = color.b;
    value[3] = color.a;
    return true;
}

// Types 12 and 13 are matched by number, and a type outside the list gives 0 without reaching
// GetValueSize. AddAttribDesc_Array hands the result to SetArray as the element size.
uint32_t NSBAttributeDesc::GetArrayElementSize(uint32_t elementType)
{
    switch (elementType) {
    case 12:
        return 32;
    case 13:
        return 48;
    case ATTRIB_TYPE_FLOAT: case ATTRIB_TYPE_POINT2: case ATTRIB_TYPE_POINT3: case ATTRIB_TYPE_POINT4:
    case ATTRIB_TYPE_MATRIX3: case ATTRIB_TYPE_MATRIX4:
        return GetValueSize(elementType);
    default:
        return 0;
    }
}

// --- binary shader files ---

namespace {

// A range test, so it relies on float, point2, point3 and point4 having consecutive enum values.
// It is narrower than GetArrayElementSize: matrices and types 12 and 13 have a size there but are
// refused in binary files.
bool IsArrayElementType(uint32_t type)
{
    return type >= NiShaderAttributeInfo::ATTRIB_TYPE_FLOAT && type <= NiShaderAttributeInfo::ATTRIB_TYPE_POINT4;
}

// Writes `count` floats of `block`, or zeros for a missing block.
bool WriteFloatsOrZeros(NSBStream& stream, const void* block, uint32_t count)
{
    if (block) {
        return stream.WriteFloats(static_cast<const float*>(block), count);
    }
    for (uint32_t i = 0; i < count; ++i) {
        if (!stream.WriteFloat(0.0f)) {
            return false;
        }
    }
    return true;
}

// An engine-heap block of `bytes` (zeroed, at least `floats` floats) whose first `floats` floats are
// read from the file; null when the file holds fewer than `bytes` bytes or the read is short.
float* ReadFloatBlock(NSBStream& stream, uint32_t bytes, uint32_t floats)
{
    if (bytes > stream.BytesLeft()) {
        return nullptr;
    }
    auto* block = static_cast<float*>(NiMemAlloc(bytes));
    if (!block) {
        return nullptr;
    }
    // Clearing matters when the element size is not a multiple of 4: two elements of 6 bytes make
    // 12 bytes but only 2 * (6 / 4) = 2 floats, so the last 4 bytes are never read into.
    std::memset(block, 0, bytes);
    if (!stream.ReadFloats(block, floats)) {
        NiMemFree(block);
        return nullptr;
    }
    return block;
}

// Blocks come from NiMemAlloc, so the smart pointer has to release them through NiMemFree, not
// delete. The early returns in SaveArray and LoadArray then need no cleanup of their own.
struct FreeBlock {
    void operator()(void* block) const { NiMemFree(block); }
};
using FloatBlock = std::unique_ptr<float, FreeBlock>;

} // namespace

// Flags and type go out before the value because LoadBinary needs both to know the value's layout.
bool NSBAttributeDesc::SaveBinary(NSBStream& stream) const
{
    return stream.WriteString(GetName()) && stream.WriteString(GetDescription()) && stream.WriteUInt(GetFlags()) &&
           stream.WriteUInt(GetAttributeType()) && SaveValue(stream);
}

// The getters' results are not tested, since the switch has already matched the type. A range is
// fetched even for an unranged attribute but reaches the stream only when the flag is set.
bool NSBAttributeDesc::SaveValue(NSBStream& stream) const
{
    const bool ranged = IsRanged();
    float value[16] = {};
    float minimum[4] = {};
    float maximum[4] = {};
    switch (GetAttributeType()) {
    case ATTRIB_TYPE_BOOL: {
        bool flag = false;
        GetBool(flag);
        return stream.WriteBool(flag);
    }
    // A string's limit is kept in the unsigned int range, and only its high end is written;
    // LoadValue puts 0 back as the low end.
    case ATTRIB_TYPE_STRING: {
        const char* text = nullptr;
        uint32_t low = 0;
        uint32_t high = 0;
        GetString(text);
        GetUnsignedIntRange(low, high);
        return stream.WriteString(text) && (!ranged || stream.WriteUInt(high));
    }
    case ATTRIB_TYPE_UNSIGNEDINT: {
        uint32_t number = 0;
        uint32_t low = 0;
        uint32_t high = 0;
        GetUnsignedInt(number);
        GetUnsignedIntRange(low, high);
        return stream.WriteUInt(number) && (!ranged || (stream.WriteUInt(low) && stream.WriteUInt(high)));
    }
    case ATTRIB_TYPE_FLOAT:
        GetFloat(value[0]);
        GetFloatRange(minimum[0], maximum[0]);
        return stream.WriteFloat(value[0]) &&
               (!ranged || (stream.WriteFloat(minimum[0]) && stream.WriteFloat(maximum[0])));
    case ATTRIB_TYPE_POINT2: {
        NiPoint2 point;
        NiPoint2 low;
        NiPoint2 high;
        GetPoint2(point);
        GetPoint2Range(low, high);
        // With value, minimum and maximum side by side, the length alone picks what is written: 2
        // floats for the value, or all 6 with the range.
        const float floats[6] = {point.x, point.y, low.x, low.y, high.x, high.y};
        return stream.WriteFloats(floats, ranged ? 6 : 2);
    }
    case ATTRIB_TYPE_POINT3: {
        NiPoint3 point;
        NiPoint3 low;
        NiPoint3 high;
        GetPoint3(point);
        GetPoint3Range(low, high);
        const float floats[9] = {point.x, point.y, point.z, low.x, low.y, low.z, high.x, high.y, high.z};
        return stream.WriteFloats(floats, ranged ? 9 : 3);
    }
    case ATTRIB_TYPE_POINT4:
    case ATTRIB_TYPE_COLOR: {
        GetPoint4OrColor(value);
        if (GetAttributeType() == ATTRIB_TYPE_COLOR) {
            NiColorRGBA low;
            NiColorRGBA high;
            GetColorRange(low, high);
            const float range[8] = {low.r, low.g, low.b, low.a, high.r, high.g, high.b, high.a};
            std::memcpy(minimum, range, sizeof(minimum));
            std::memcpy(maximum, range + 4, sizeof(maximum));
        } else {
            GetPoint4Range(minimum, maximum);
        }
        return stream.WriteFloats(value, 4) && (!ranged || (stream.WriteFloats(minimum, 4) && stream.WriteFloats(maximum, 4)));
    }
    case ATTRIB_TYPE_MATRIX3: {
        NiMat3 matrix;
        GetMatrix3(matrix);
        // Entries are flattened row by row: row 1, column 2 lands at 1 * 3 + 2 = 5.
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                value[row * 3 + column] = matrix.GetEntry(row, column);
            }
        }
        return stream.WriteFloats(value, 9);
    }
    case ATTRIB_TYPE_MATRIX4:
        GetMatrix4(value);
        return stream.WriteFloats(value, 16);
    case ATTRIB_TYPE_TEXTURE: {
        uint32_t slot = 0;
        const char* name = nullptr;
        GetTexture(slot, name);
        return stream.WriteUInt(slot) && stream.WriteString(name);
    }
    case ATTRIB_TYPE_ARRAY:
        return SaveArray(stream);
    default:
        return true;  // no value
    }
}

bool NSBAttributeDesc::SaveArray(NSBStream& stream) const
{
    uint32_t elementType = 0;
    uint32_t elementSize = 0;
    uint32_t count = 0;
    GetArrayInfo(elementType, elementSize, count);
    if (!IsArrayElementType(elementType)) {
        return false;
    }
    if (!stream.WriteUInt(count) || !stream.WriteUInt(elementType) || !stream.WriteUInt(elementSize)) {
        return false;
    }
    const uint32_t bytes = count * elementSize;  // SetArray keeps it addressable
    // Three point3 elements of 12 bytes give 36 bytes and 3 * (12 / 4) = 9 floats. An empty array
    // gives 0 for both, so nothing is allocated and no floats are written.
    const uint32_t floats = count * (elementSize / 4);
    FloatBlock values(bytes ? static_cast<float*>(NiMemAlloc(bytes)) : nullptr);
    if (bytes && (!values || !GetArray(values.get(), bytes))) {
        return false;
    }
    if (!WriteFloatsOrZeros(stream, values.get(), floats)) {
        return false;
    }
    if (!IsRanged()) {
        return true;
    }
    // Unlike the other ranged types, arrays store the maximum before the minimum, and LoadArray
    // depends on that order. An end that stays null is written as zeros.
    const void* minimum = nullptr;
    const void* maximum = nullptr;
    GetArrayRange(minimum, maximum);
    return WriteFloatsOrZeros(stream, maximum, floats) && WriteFloatsOrZeros(stream, minimum, floats);
}

// Name and description are set before the value is read, so they stay changed if LoadValue fails.
// The flags are stored only after the value has loaded; until then the ranged bit travels as an
// argument.
bool NSBAttributeDesc::LoadBinary(NSBStream& stream)
{
    NSBString name;
    NSBString description;
    uint32_t flags = 0;
    uint32_t type = 0;
    if (!stream.ReadString(name) || !stream.ReadString(description) || !stream.ReadUInt(flags) ||
        !stream.ReadUInt(type)) {
        return false;
    }
    SetName(name.Get());
    SetDescription(description.Get());
    if (!LoadValue(stream, type, (flags & FLAG_RANGED) != 0)) {
        return false;
    }
    SetFlags(flags);
    return true;
}

// Each case finishes its reads before it calls a setter, so a short read leaves the value as it
// was. Only the default case calls SetType; elsewhere the type is left to the typed setter.
bool NSBAttributeDesc::LoadValue(NSBStream& stream, uint32_t type, bool ranged)
{
    float floats[16] = {};
    switch (type) {
    case ATTRIB_TYPE_BOOL: {
        bool flag = false;
        if (!stream.ReadBool(flag)) {
            return false;
        }
        SetBool(flag);
        return true;
    }
    case ATTRIB_TYPE_STRING: {
        NSBString text;
        uint32_t maximum = 0;
        if (!stream.ReadString(text) || (ranged && !stream.ReadUInt(maximum))) {
            return false;
        }
        SetString(text.Get());
        SetUnsignedIntRange(0, maximum);
        return true;
    }
    case ATTRIB_TYPE_UNSIGNEDINT: {
        uint32_t numbers[3] = {};
        if (!stream.ReadUInt(numbers[0]) || (ranged && (!stream.ReadUInt(numbers[1]) || !stream.ReadUInt(numbers[2])))) {
            return false;
        }
        SetUnsignedInt(numbers[0]);
        SetUnsignedIntRange(numbers[1], numbers[2]);
        return true;
    }
    case ATTRIB_TYPE_FLOAT:
    case ATTRIB_TYPE_POINT2:
    case ATTRIB_TYPE_POINT3:
    case ATTRIB_TYPE_POINT4:
    case ATTRIB_TYPE_COLOR: {
        // Float to point4 are consecutive, so the distance from float plus one is the component
        // count; colour is given 4 directly. A ranged point3 reads 3 * 3 = 9 floats: value at 0 to
        // 2, minimum at 3 to 5, maximum at 6 to 8. The largest read, 12, fits the 16 floats.
        const uint32_t n = type == ATTRIB_TYPE_COLOR ? 4 : type - ATTRIB_TYPE_FLOAT + 1;
        if (!stream.ReadFloats(floats, ranged ? 3 * n : n)) {
            return false;
        }
        // For an unranged value both pointers address floats still zero from the initialiser, so
        // the range setters receive zeros.
        const float* low = floats + n;
        const float* high = floats + 2 * n;
        switch (type) {
        case ATTRIB_TYPE_FLOAT:
            SetFloat(floats[0]);
            SetFloatRange(low[0], high[0]);
            break;
        case ATTRIB_TYPE_POINT2:
            SetPoint2(NiPoint2(floats[0], floats[1]));
            SetPoint2Range(NiPoint2(low[0], low[1]), NiPoint2(high[0], high[1]));
            break;
        case ATTRIB_TYPE_POINT3:
            SetPoint3(NiPoint3(floats[0], floats[1], floats[2]));
            SetPoint3Range(NiPoint3(low[0], low[1], low[2]), NiPoint3(high[0], high[1], high[2]));
            break;
        case ATTRIB_TYPE_POINT4:
            SetPoint4(floats);
            SetPoint4Range(low, high);
            break;
        default:
            SetColor(NiColorRGBA(floats[0], floats[1], floats[2], floats[3]));
            SetColorRange(NiColorRGBA(low[0], low[1], low[2], low[3]), NiColorRGBA(high[0], high[1], high[2], high[3]));
            break;
        }
        return true;
    }
    case ATTRIB_TYPE_MATRIX3:
        if (!stream.ReadFloats(floats, 9)) {
            return false;
        }
        SetMatrix3(NiMat3(floats[0], floats[1], floats[2], floats[3], floats[4], floats[5], floats[6], floats[7],
                          floats[8]));
        return true;
    case ATTRIB_TYPE_MATRIX4:
        if (!stream.ReadFloats(floats, 16)) {
            return false;
        }
        SetMatrix4(floats);
        return true;
    case ATTRIB_TYPE_TEXTURE: {
        uint32_t slot = 0;
        NSBString name;
        if (!stream.ReadUInt(slot) || !stream.ReadString(name)) {
            return false;
        }
        SetTexture(slot, name.Get());
        return true;
    }
    case ATTRIB_TYPE_ARRAY:
        return LoadArray(stream, ranged);
    default:
        SetType(type);  // a type without a value
        return true;
    }
}

bool NSBAttributeDesc::LoadArray(NSBStream& stream, bool ranged)
{
    uint32_t count = 0;
    uint32_t elementType = 0;
    uint32_t elementSize = 0;
    if (!stream.ReadUInt(count) || !stream.ReadUInt(elementType) || !stream.ReadUInt(elementSize)) {
        return false;
    }
    // The element type and the size are checked before anything is allocated by them (each block
    // is checked again against what is left when it is read).
    const uint64_t bytes = static_cast<uint64_t>(count) * elementSize;
    // The product is 64-bit because a 32-bit one could wrap: 1073741824 elements of 4 bytes would
    // come out as 0 and pass this test.
    if (!IsArrayElementType(elementType) || bytes > stream.BytesLeft()) {
        return false;
    }
    const uint32_t floats = count * (elementSize / 4);
    FloatBlock values(ReadFloatBlock(stream, static_cast<uint32_t>(bytes), floats));
    // A null block is a failure only when there were bytes to read; an empty array carries on to
    // SetArray.
    if (bytes && !values) {
        return false;
    }
    FloatBlock maximum;
    FloatBlock minimum;
    if (ranged && bytes) {
        maximum.reset(ReadFloatBlock(stream, static_cast<uint32_t>(bytes), floats));
        if (maximum) {
            minimum.reset(ReadFloatBlock(stream, static_cast<uint32_t>(bytes), floats));
        }
        // The minimum is read only once the maximum has succeeded, so a null minimum covers the
        // failure of either.
        if (!minimum) {
            return false;
        }
    }
    // The blocks still belong to this function and are freed when it returns, whether or not
    // SetArray succeeds.
    if (!SetArray(values.get(), elementType, elementSize, count)) {
        return false;
    }
    SetArrayRange(elementSize, count, minimum.get(), maximum.get());
    return true;
}
