/*
 * Builds and keeps the named attributes of an effect file. The typed adds share one path: Begin
 * refuses a taken name and creates the record, the add fills in the value and any range, and
 * Append lists the finished record. A failure on the way therefore leaves the list unchanged.
 * GetFirst and GetNext share one cursor stored in the list, so two walks cannot run at the same
 * time.
 */
#include "engine/shaderlib/NiD3DXEffectAttributeList.h"

#include "engine/main/math/NiColor.h"
#include "engine/main/math/NiMat3.h"
#include "engine/main/math/NiPoint2.h"
#include "engine/main/math/NiPoint3.h"

#include <cstring>
#include <strings.h>

// Searches in the order of adding and ignores letter case, so "Glow" finds "GLOW". The result is a
// plain pointer; the list keeps its own reference. A null name finds nothing, and attributes
// without a name are passed over.
NiShaderAttributeInfo* NiD3DXEffectAttributeList::FindByName(const char* name) const
{
    if (!name)
        return nullptr;
    for (const NiShaderAttributeInfoPtr& attribute : m_kAttributes) {
        const char* held = attribute->GetName();
        if (held && strcasecmp(held, name) == 0)
            return attribute;
    }
    return nullptr;
}

// The new record is held only by the returned smart pointer until Append stores it, so an add that
// gives up needs no cleanup.
NiShaderAttributeInfoPtr NiD3DXEffectAttributeList::Begin(const char* name, bool hidden) const
{
    if (FindByName(name))
        return nullptr;
    NiShaderAttributeInfoPtr attribute = new NiShaderAttributeInfo;
    attribute->SetName(name);
    attribute->SetHidden(hidden);
    return attribute;
}

// The vector takes its own reference, which keeps the record alive after the add's local pointer
// is gone. The result is true in every case, so that an add can end with this call.
bool NiD3DXEffectAttributeList::Append(const NiShaderAttributeInfoPtr& attribute)
{
    m_kAttributes.push_back(attribute);
    return true;
}

bool NiD3DXEffectAttributeList::AddBool(const char* name, bool hidden, bool value)
{
    NiShaderAttributeInfoPtr attribute = Begin(name, hidden);
    if (!attribute)
        return false;
    attribute->SetBool(value);
    return Append(attribute);
}

bool NiD3DXEffectAttributeList::AddUnsignedInt(const char* name, bool hidden, uint32_t value,
                                               const uint32_t* minimum, const uint32_t* maximum)
{
    NiShaderAttributeInfoPtr attribute = Begin(name, hidden);
    if (!attribute)
        return false;
    attribute->SetUnsignedInt(value);
    // A range needs both ends: with only one pointer given, nothing is stored and the attribute is
    // not flagged as ranged. The value is not compared with the range here.
    if (minimum && maximum) {
        attribute->SetUnsignedIntRange(*minimum, *maximum);
        attribute->SetRanged(true);
    }
    return Append(attribute);
}

bool NiD3DXEffectAttributeList::AddFloat(const char* name, bool hidden, float value, const float* minimum,
                                         const float* maximum)
{
    NiShaderAttributeInfoPtr attribute = Begin(name, hidden);
    if (!attribute)
        return false;
    attribute->SetFloat(value);
    if (minimum && maximum) {
        attribute->SetFloatRange(*minimum, *maximum);
        attribute->SetRanged(true);
    }
    return Append(attribute);
}

bool NiD3DXEffectAttributeList::AddPoint2(const char* name, bool hidden, const float value[2],
                                          const float* minimum, const float* maximum)
{
    NiShaderAttributeInfoPtr attribute = Begin(name, hidden);
    if (!attribute)
        return false;
    attribute->SetPoint2(NiPoint2(value[0], value[1]));
    if (minimum && maximum) {
        // Each component has its own bounds: minimum {0, -1} with maximum {1, 1} gives x the range
        // 0 to 1 and y the range -1 to 1.
        attribute->SetPoint2Range(NiPoint2(minimum[0], minimum[1]), NiPoint2(maximum[0], maximum[1]));
        attribute->SetRanged(true);
    }
    return Append(attribute);
}

bool NiD3DXEffectAttributeList::AddPoint3(const char* name, bool hidden, const float value[3],
                                          const float* minimum, const float* maximum)
{
    NiShaderAttributeInfoPtr attribute = Begin(name, hidden);
    if (!attribute)
        return false;
    attribute->SetPoint3(NiPoint3(value[0], value[1], value[2]));
    if (minimum && maximum) {
        attribute->SetPoint3Range(NiPoint3(minimum[0], minimum[1], minimum[2]),
                                  NiPoint3(maximum[0], maximum[1], maximum[2]));
        attribute->SetRanged(true);
    }
    return Append(attribute);
}

bool NiD3DXEffectAttributeList::AddPoint4(const char* name, bool hidden, const float value[4],
                                          const float* minimum, const float* maximum)
{
    NiShaderAttributeInfoPtr attribute = Begin(name, hidden);
    if (!attribute)
        return false;
    // Four-component points are passed on as raw floats, not through a math type, so `value` and
    // both range arrays must hold four floats.
    attribute->SetPoint4(value);
    if (minimum && maximum) {
        attribute->SetPoint4Range(minimum, maximum);
        attribute->SetRanged(true);
    }
    return Append(attribute);
}

bool NiD3DXEffectAttributeList::AddMatrix3(const char* name, bool hidden, const float value[9])
{
    NiShaderAttributeInfoPtr attribute = Begin(name, hidden);
    if (!attribute)
        return false;
    NiMat3 matrix;
    // The nine values arrive row by row. Counting from 0, row 1, column 2 takes value[1 * 3 + 2],
    // which is value[5].
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            matrix.SetEntry(row, column, value[row * 3 + column]);
    attribute->SetMatrix3(matrix);
    return Append(attribute);
}

bool NiD3DXEffectAttributeList::AddMatrix4(const char* name, bool hidden, const float value[16])
{
    NiShaderAttributeInfoPtr attribute = Begin(name, hidden);
    if (!attribute)
        return false;
    attribute->SetMatrix4(value);
    return Append(attribute);
}

bool NiD3DXEffectAttributeList::AddColor(const char* name, bool hidden, uint32_t components, const float* value,
                                         const float* minimum, const float* maximum)
{
    // Tested before Begin, so that a wrong count creates no record. It also guarantees that the
    // else branch below means exactly four components.
    if (components != 3 && components != 4)
        return false;
    NiShaderAttributeInfoPtr attribute = Begin(name, hidden);
    if (!attribute)
        return false;
    // The argument type selects the SetColor overload, NiColor for three components and
    // NiColorRGBA for four. With three, index 3 is never read, so arrays of three floats are
    // enough.
    if (components == 3) {
        attribute->SetColor(NiColor(value[0], value[1], value[2]));
        if (minimum && maximum)
            attribute->SetColorRange(NiColor(minimum[0], minimum[1], minimum[2]),
                                     NiColor(maximum[0], maximum[1], maximum[2]));
    } else {
        attribute->SetColor(NiColorRGBA(value[0], value[1], value[2], value[3]));
        if (minimum && maximum)
            attribute->SetColorRange(NiColorRGBA(minimum[0], minimum[1], minimum[2], minimum[3]),
                                     NiColorRGBA(maximum[0], maximum[1], maximum[2], maximum[3]));
    }
    if (minimum && maximum)
        attribute->SetRanged(true);
    return Append(attribute);
}

bool NiD3DXEffectAttributeList::AddTexture(const char* name, bool hidden, uint32_t mapIndex,
                                           const char* defaultFileName)
{
    NiShaderAttributeInfoPtr attribute = Begin(name, hidden);
    if (!attribute)
        return false;
    attribute->SetTexture(mapIndex, defaultFileName);
    return Append(attribute);
}

bool NiD3DXEffectAttributeList::AddArray(const char* name, bool hidden, const void* values, uint32_t elementType,
                                         uint32_t elementSize, uint32_t count, const void* minimum,
                                         const void* maximum)
{
    NiShaderAttributeInfoPtr attribute = Begin(name, hidden);
    if (!attribute)
        return false;
    // The record is not in the list yet, so a refusal by SetArray drops it here and the name stays
    // free for another add.
    if (!attribute->SetArray(values, elementType, elementSize, count))
        return false;
    if (minimum && maximum) {
        // Both bounds are described by the same element size and count as the values.
        attribute->SetArrayRange(elementSize, count, minimum, maximum);
        attribute->SetRanged(true);
    }
    return Append(attribute);
}

NiShaderAttributeInfo* NiD3DXEffectAttributeList::GetFirst()
{
    // The cursor is the index of the next attribute to hand out. Going through GetNext lets its
    // end test cover the empty list too.
    m_uiCursor = 0;
    return GetNext();
}

NiShaderAttributeInfo* NiD3DXEffectAttributeList::GetNext()
{
    if (m_uiCursor >= m_kAttributes.size())
        return nullptr;
    // With two attributes, GetFirst returns index 0 and GetNext index 1; the cursor is then 2,
    // equal to the size, and further calls return null without moving it.
    return m_kAttributes[m_uiCursor++];
}

void NiD3DXEffectAttributeList::RemoveAll()
{
    // Drops the list's references; a record lives on only while someone else holds one. The cursor
    // goes back as well, or a GetNext after refilling would skip the first attributes.
    m_kAttributes.clear();
    m_uiCursor = 0;
}
