/*
 * Keeps an ordered list of shader attributes, builds them from name, description and value
 * arguments, and writes or reads the list as a count followed by records. The adding methods,
 * arrays aside, go through Append, which checks the name and links an attribute without a value
 * into the list; they then fill in the value and, where one applies, the range. Lookup and saving
 * walk the list with a local position, whereas GetFirstAttribute and GetNextAttribute share one
 * stored position, so a table supports one such walk at a time.
 */
#include "engine/shaderlib/NSBAttributeTable.h"

#include "engine/shaderlib/NSBStream.h"
#include "engine/system/EngineString.h"

namespace {

// Stands in for a missing minimum; four floats are enough for the widest users, point4 and colour.
constexpr float kZeros[4] = {0.0f, 0.0f, 0.0f, 0.0f};

// Whether a range with this maximum is kept: any component non-zero (none given: no).
bool AnyNonZero(const float* values, uint32_t count)
{
    // Without a maximum there is no range, even if a minimum was given. A maximum of (0, 0, 5)
    // counts as non-zero, and so does one with a negative component.
    if (!values) {
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        if (values[i] != 0.0f) {
            return true;
        }
    }
    return false;
}

NiMat3 ToMat3(const float value[9])
{
    return NiMat3(value[0], value[1], value[2], value[3], value[4], value[5], value[6], value[7], value[8]);
}

} // namespace

NSBAttributeTable::~NSBAttributeTable() = default;

// The attribute is already in the list, still without a value, when this returns, so a caller must
// have no way to fail afterwards. The list's own NiPointer keeps the object alive once the local
// one is gone, which is why a raw pointer can be returned.
NSBAttributeDesc* NSBAttributeTable::Append(const char* name, const char* description, bool hidden)
{
    if (GetAttributeByName(name)) {
        return nullptr;
    }
    NSBAttributeDescPtr attribute = new NSBAttributeDesc;
    attribute->SetName(name);
    attribute->SetDescription(description);
    attribute->SetHidden(hidden);
    m_kAttributes.AddTail(attribute);
    return attribute;
}

bool NSBAttributeTable::AddAttribDesc_Bool(const char* name, const char* description, bool hidden, bool value)
{
    NSBAttributeDesc* attribute = Append(name, description, hidden);
    if (attribute) {
        attribute->SetBool(value);
    }
    return attribute != nullptr;
}

bool NSBAttributeTable::AddAttribDesc_UnsignedInt(const char* name, const char* description, bool hidden,
                                                  uint32_t value, uint32_t minimum, uint32_t maximum)
{
    NSBAttributeDesc* attribute = Append(name, description, hidden);
    if (!attribute) {
        return false;
    }
    attribute->SetUnsignedInt(value);
    // A maximum of 0 stands for no range, and the minimum is then ignored.
    if (maximum != 0) {
        attribute->SetUnsignedIntRange(minimum, maximum);
        attribute->SetRanged(true);
    }
    return true;
}

bool NSBAttributeTable::AddAttribDesc_Float(const char* name, const char* description, bool hidden, float value,
                                            float minimum, float maximum)
{
    NSBAttributeDesc* attribute = Append(name, description, hidden);
    if (!attribute) {
        return false;
    }
    attribute->SetFloat(value);
    // The test is for non-zero, not positive: a range of -5 to -1 is kept, while -1 to 0 is
    // treated as no range.
    if (maximum != 0.0f) {
        attribute->SetFloatRange(minimum, maximum);
        attribute->SetRanged(true);
    }
    return true;
}

bool NSBAttributeTable::AddAttribDesc_Point2(const char* name, const char* description, bool hidden,
                                             const float* value, const float* minimum, const float* maximum)
{
    NSBAttributeDesc* attribute = Append(name, description, hidden);
    if (!attribute) {
        return false;
    }
    // The value is read without a null test, so it must point to two floats; only the minimum and
    // maximum may be null.
    attribute->SetPoint2(NiPoint2(value[0], value[1]));
    if (AnyNonZero(maximum, 2)) {
        minimum = minimum ? minimum : kZeros;
        attribute->SetPoint2Range(NiPoint2(minimum[0], minimum[1]), NiPoint2(maximum[0], maximum[1]));
        attribute->SetRanged(true);
    }
    return true;
}

bool NSBAttributeTable::AddAttribDesc_Point3(const char* name, const char* description, bool hidden,
                                             const float* value, const float* minimum, const float* maximum)
{
    NSBAttributeDesc* attribute = Append(name, description, hidden);
    if (!attribute) {
        return false;
    }
    attribute->SetPoint3(NiPoint3(value[0], value[1], value[2]));
    if (AnyNonZero(maximum, 3)) {
        minimum = minimum ? minimum : kZeros;
        attribute->SetPoint3Range(NiPoint3(minimum[0], minimum[1], minimum[2]),
                                  NiPoint3(maximum[0], maximum[1], maximum[2]));
        attribute->SetRanged(true);
    }
    return true;
}

bool NSBAttributeTable::AddAttribDesc_Point4(const char* name, const char* description, bool hidden,
                                             const float* value, const float* minimum, const float* maximum)
{
    NSBAttributeDesc* attribute = Append(name, description, hidden);
    if (!attribute) {
        return false;
    }
    attribute->SetPoint4(value);
    if (AnyNonZero(maximum, 4)) {
        minimum = minimum ? minimum : kZeros;
        attribute->SetPoint4Range(minimum, maximum);
        attribute->SetRanged(true);
    }
    return true;
}

bool NSBAttributeTable::AddAttribDesc_Matrix3(const char* name, const char* description, bool hidden,
                                              const float value[9])
{
    NSBAttributeDesc* attribute = Append(name, description, hidden);
    if (attribute) {
        attribute->SetMatrix3(ToMat3(value));
    }
    return attribute != nullptr;
}

bool NSBAttributeTable::AddAttribDesc_Matrix4(const char* name, const char* description, bool hidden,
                                              const float value[16])
{
    NSBAttributeDesc* attribute = Append(name, description, hidden);
    if (attribute) {
        attribute->SetMatrix4(value);
    }
    return attribute != nullptr;
}

bool NSBAttributeTable::AddAttribDesc_Color(const char* name, const char* description, bool hidden,
                                            const float value[3], const float* minimum, const float* maximum)
{
    const float rgba[4] = {value[0], value[1], value[2], 1.0f};
    const float minimumRGBA[4] = {minimum ? minimum[0] : 0.0f, minimum ? minimum[1] : 0.0f,
                                  minimum ? minimum[2] : 0.0f, 1.0f};
    const float maximumRGBA[4] = {maximum ? maximum[0] : 0.0f, maximum ? maximum[1] : 0.0f,
                                  maximum ? maximum[2] : 0.0f, 1.0f};
    // AddAttribDesc_ColorA decides on a range by the pointer alone, so a missing maximum has to be
    // passed on as null, or every colour would be marked ranged. The minimum goes as an array in
    // all cases, which gives it alpha 1 instead of the 0 in kZeros.
    return AddAttribDesc_ColorA(name, description, hidden, rgba, minimumRGBA, maximum ? maximumRGBA : nullptr);
}

bool NSBAttributeTable::AddAttribDesc_ColorA(const char* name, const char* description, bool hidden,
                                             const float value[4], const float* minimum, const float* maximum)
{
    NSBAttributeDesc* attribute = Append(name, description, hidden);
    if (!attribute) {
        return false;
    }
    attribute->SetColor(NiColorRGBA(value[0], value[1], value[2], value[3]));
    // Unlike a point's, a colour's maximum is not tested for zero: a black maximum still marks the
    // attribute as ranged.
    if (maximum) {
        const float* low = minimum ? minimum : kZeros;
        attribute->SetColorRange(NiColorRGBA(low[0], low[1], low[2], low[3]),
                                 NiColorRGBA(maximum[0], maximum[1], maximum[2], maximum[3]));
        attribute->SetRanged(true);
    }
    return true;
}

bool NSBAttributeTable::AddAttribDesc_Texture(const char* name, const char* description, bool hidden,
                                              uint32_t slot, const char* defaultTexture)
{
    NSBAttributeDesc* attribute = Append(name, description, hidden);
    if (attribute) {
        attribute->SetTexture(slot, defaultTexture);
    }
    return attribute != nullptr;
}

// Append is not used because SetArray can fail, and an attribute already linked would then be left
// in the list. The attribute is filled first and linked last; on failure the local NiPointer
// releases it.
bool NSBAttributeTable::AddAttribDesc_Array(const char* name, const char* description, bool hidden,
                                            uint32_t elementType, uint32_t count, const void* data)
{
    if (GetAttributeByName(name)) {
        return false;
    }
    NSBAttributeDescPtr attribute = new NSBAttributeDesc;
    if (!attribute->SetArray(data, elementType, NSBAttributeDesc::GetArrayElementSize(elementType), count)) {
        return false;  // more bytes than can be addressed
    }
    attribute->SetName(name);
    attribute->SetDescription(description);
    attribute->SetHidden(hidden);
    m_kAttributes.AddTail(attribute);
    return true;
}

// Returns the first match from the head. The table keeps its own reference, so the caller does not
// own the result.
NSBAttributeDesc* NSBAttributeTable::GetAttributeByName(const char* name) const
{
    for (NiTListIterator pos = m_kAttributes.GetHeadPos(); pos;) {
        NSBAttributeDesc* attribute = m_kAttributes.GetNext(pos);
        if (EngineStrEqualNoCase(attribute->GetName(), name)) {
            return attribute;
        }
    }
    return nullptr;
}

// Resets the stored position, so a call during a walk starts it again. An empty list has a null
// head position and gives null.
NSBAttributeDesc* NSBAttributeTable::GetFirstAttribute()
{
    m_kIterator = m_kAttributes.GetHeadPos();
    return GetNextAttribute();
}

// GetNext returns the element at the position and moves the position on, so the stored one is
// already past the element last returned. It is null until GetFirstAttribute has been called, and
// the result is then null too.
NSBAttributeDesc* NSBAttributeTable::GetNextAttribute()
{
    return m_kIterator ? m_kAttributes.GetNext(m_kIterator).Get() : nullptr;
}

bool NSBAttributeTable::SaveBinary(NSBStream& stream) const
{
    const uint32_t count = m_kAttributes.GetSize();
    if (!stream.WriteUInt(count)) {
        return false;
    }
    uint32_t written = 0;
    for (NiTListIterator pos = m_kAttributes.GetHeadPos(); pos; ++written) {
        if (!m_kAttributes.GetNext(pos)->SaveBinary(stream)) {
            return false;
        }
    }
    // The count went out ahead of the records, so it has to equal the number written or LoadBinary
    // would read too few or too many.
    return written == count;
}

// Attributes already in the table stay, and so do those loaded before a failure, so a caller that
// wants nothing but the file's content starts with an empty table.
bool NSBAttributeTable::LoadBinary(NSBStream& stream)
{
    // Flags and type are four bytes each, which leaves four for each empty text. A type without a
    // value adds nothing more, so no record is shorter than this.
    constexpr uint32_t kDescriptionBytes = 16;  // two empty texts, flags and type
    uint32_t count = 0;
    if (!stream.ReadCount(count, kDescriptionBytes)) {
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        NSBAttributeDescPtr attribute = new NSBAttributeDesc;
        if (!attribute->LoadBinary(stream)) {
            return false;  // a description read only in part is not kept
        }
        m_kAttributes.AddTail(attribute);
    }
    return true;
}
