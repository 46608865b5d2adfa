// The attribute and global-attribute blocks: each attribute form adds one description to the
// current table from its value tokens, the float list and the range lists.
#include "engine/shaderlib/NSFParseContext.h"

#include "engine/main/render/NiShaderRegistry.h"
#include "engine/shaderlib/NSBShader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

using Attribute = NiShaderAttributeInfo;

// Floats of one value of a float-based attribute type.
uint32_t FloatsPerElement(uint32_t type)
{
    switch (type) {
    case Attribute::ATTRIB_TYPE_FLOAT:
        return 1;
    case Attribute::ATTRIB_TYPE_POINT2:
        return 2;
    case Attribute::ATTRIB_TYPE_POINT3:
        return 3;
    case Attribute::ATTRIB_TYPE_POINT4:
        return 4;
    case Attribute::ATTRIB_TYPE_MATRIX3:
        return 9;
    case Attribute::ATTRIB_TYPE_MATRIX4:
        return 16;
    default:
        return 0;
    }
}

// The add operation whose name a failure report gives (array forms report their element form).
const char* AddOperationName(uint32_t type)
{
    switch (type) {
    case Attribute::ATTRIB_TYPE_FLOAT:
        return "AddAttribDesc_Float";
    case Attribute::ATTRIB_TYPE_POINT2:
        return "AddAttribDesc_Point2";
    case Attribute::ATTRIB_TYPE_POINT3:
        return "AddAttribDesc_Point3";
    case Attribute::ATTRIB_TYPE_POINT4:
        return "AddAttribDesc_Point4";
    case Attribute::ATTRIB_TYPE_MATRIX3:
        return "AddAttribDesc_Matrix3";
    default:
        return "AddAttribDesc_Matrix4";
    }
}

// A range end truncated toward zero, as the unsigned attribute stores it (negative values wrap).
uint32_t TruncateRangeEnd(float value)
{
    // NaN is caught first because std::clamp would hand it back unchanged, and converting NaN to
    // an integer is undefined.
    if (std::isnan(value)) {
        return 0;
    }
    // Floats just under 2^31 are 128 apart, so this is 2147483648 - 128. Clamping to 2^31 itself
    // would leave a value that int32_t cannot hold.
    constexpr float kLargestBelow2To31 = 2147483520.0f;
    const float clamped = std::clamp(value, -2147483648.0f, kLargestBelow2To31);
    // The step through int32_t gives negatives a defined result: -1.5 becomes -1 and then
    // 4294967295. A direct cast of a negative float to an unsigned type is undefined.
    return static_cast<uint32_t>(static_cast<int32_t>(clamped));
}

} // namespace

// Selects the table that the add methods write to until EndAttributes. Without a shader the table
// stays null; the add methods then still consume their tokens and floats but add nothing and
// report no add failure.
void NSFParseContext::BeginAttributes(bool global)
{
    m_pkAttributeTable = nullptr;
    if (m_pkShader) {
        m_pkAttributeTable = global ? m_pkShader->GetGlobalAttributeTable() : m_pkShader->GetAttributeTable();
    }
    // Kept beside the table pointer because unsigned attributes ignore a written range in the
    // global table.
    m_bGlobalTable = global;
}

void NSFParseContext::EndAttributes()
{
    m_pkAttributeTable = nullptr;
}

// The line given is the parser's current m_iLine, so for an attribute spread over several lines it
// is the line reached when the add was tried.
void NSFParseContext::ReportAddFailure(const char* operation, const char* name) const
{
    NiShaderRegistry::ReportError(1, 1, "* PARSE ERROR: %s\n    %s at line %d\n    Desc name = %s\n", GetFileName(),
                                  operation, m_iLine, name);
}

void NSFParseContext::AddBoolAttribute(const char* name, bool artist, bool value)
{
    // The null test comes first, so a missing table is skipped quietly and only a refused add is
    // reported. The description stores "hidden", the opposite of the artist flag.
    if (m_pkAttributeTable && !m_pkAttributeTable->AddAttribDesc_Bool(name, nullptr, !artist, value)) {
        ReportAddFailure("AddAttribDesc_Bool", name);
    }
}

// The range goes along only when one was written and the table is not the global one; otherwise
// both ends stay 0. Only the first element of each range list counts.
void NSFParseContext::AddUnsignedIntAttribute(const char* name, bool artist, int32_t value)
{
    uint32_t minimum = 0;
    uint32_t maximum = 0;
    if (m_bRangeGiven && !m_bGlobalTable) {
        minimum = TruncateRangeEnd(m_afRangeMin[0]);
        maximum = TruncateRangeEnd(m_afRangeMax[0]);
    }
    if (m_pkAttributeTable && !m_pkAttributeTable->AddAttribDesc_UnsignedInt(name, nullptr, !artist,
                                                                             static_cast<uint32_t>(value), minimum,
                                                                             maximum)) {
        ReportAddFailure("AddAttribDesc_UnsignedInt", name);
    }
}

// Pads the float list with zeros up to `expected`, or warns and cuts it there. False when more floats
// are expected than an attribute may hold.
bool NSFParseContext::PrepareFloats(uint32_t expected)
{
    // Tested before the list is touched, so a refused attribute leaves m_kFloats as it was read.
    if (expected > MAX_ATTRIBUTE_FLOATS) {
        return false;
    }
    if (m_kFloats.size() > expected) {
        NiShaderRegistry::ReportError(1, 1, "* PARSE WARNING: %s(%d):\n    Expected %u float values but found %u\n",
                                      GetFileName(), m_iLine, expected, static_cast<uint32_t>(m_kFloats.size()));
    }
    // One resize both pads and cuts: with 3 expected, {1, 2} becomes {1, 2, 0} and {1, 2, 3, 4}
    // becomes {1, 2, 3}.
    m_kFloats.resize(expected, 0.0f);
    return true;
}

// Handles single values and arrays of the float-based types. A count of 0 means a single value,
// which goes to the add call of its own type; any other count, 1 included, makes an array
// attribute. Five POINT3 elements expect 15 floats.
void NSFParseContext::AddFloatsAttribute(uint32_t type, const char* name, int32_t count, bool artist)
{
    const uint32_t perElement = FloatsPerElement(type);
    const uint32_t elements = count == 0 ? 1u : static_cast<uint32_t>(count);
    // A negative count reads as a huge one and fails like any count too large.
    const uint64_t expected = static_cast<uint64_t>(elements) * perElement;
    // The product is formed in 64 bits, and anything over the limit is passed as limit + 1.
    // Narrowing it directly could wrap to a small number that PrepareFloats would accept.
    if (!PrepareFloats(expected > MAX_ATTRIBUTE_FLOATS ? MAX_ATTRIBUTE_FLOATS + 1 : static_cast<uint32_t>(expected))) {
        if (m_pkAttributeTable) {
            ReportAddFailure(AddOperationName(type), name);
        }
        return;
    }
    // Tested only after PrepareFloats, so a wrong number of floats is warned about even when there
    // is no table to add to.
    if (!m_pkAttributeTable) {
        return;
    }
    const float* values = m_kFloats.data();
    const bool hidden = !artist;
    bool added = false;
    // Arrays are added without a range, and so are the matrix types below; a range written for
    // them has no effect.
    if (count != 0) {
        added = m_pkAttributeTable->AddAttribDesc_Array(name, nullptr, hidden, type, elements, values);
    } else {
        const float* minimum = m_afRangeMin.data();
        const float* maximum = m_afRangeMax.data();
        switch (type) {
        case Attribute::ATTRIB_TYPE_FLOAT:
            added = m_pkAttributeTable->AddAttribDesc_Float(name, nullptr, hidden, values[0], minimum[0], maximum[0]);
            break;
        case Attribute::ATTRIB_TYPE_POINT2:
            added = m_pkAttributeTable->AddAttribDesc_Point2(name, nullptr, hidden, values, minimum, maximum);
            break;
        case Attribute::ATTRIB_TYPE_POINT3:
            added = m_pkAttributeTable->AddAttribDesc_Point3(name, nullptr, hidden, values, minimum, maximum);
            break;
        case Attribute::ATTRIB_TYPE_POINT4:
            added = m_pkAttributeTable->AddAttribDesc_Point4(name, nullptr, hidden, values, minimum, maximum);
            break;
        case Attribute::ATTRIB_TYPE_MATRIX3:
            added = m_pkAttributeTable->AddAttribDesc_Matrix3(name, nullptr, hidden, values);
            break;
        default:
            added = m_pkAttributeTable->AddAttribDesc_Matrix4(name, nullptr, hidden, values);
            break;
        }
    }
    if (!added) {
        ReportAddFailure(AddOperationName(type), name);
    }
}

// The number of floats picks the form: up to 3 give a Color, 4 or more a ColorA. {1, 0.5} is
// padded to {1, 0.5, 0} without a warning, while five floats are reported and cut to four.
void NSFParseContext::AddColorAttribute(const char* name, bool artist)
{
    if (m_kFloats.size() < 3) {
        m_kFloats.resize(3, 0.0f);
    } else if (m_kFloats.size() > 4) {
        NiShaderRegistry::ReportError(1, 1, "* PARSE WARNING: %s(%d):\n    Expected 3 or 4 float values but found %u\n",
                                      GetFileName(), m_iLine, static_cast<uint32_t>(m_kFloats.size()));
        m_kFloats.resize(4);
    }
    if (!m_pkAttributeTable) {
        return;
    }
    // The range lists go along whether or not a range was written (zeros without one).
    if (m_kFloats.size() == 3) {
        if (!m_pkAttributeTable->AddAttribDesc_Color(name, nullptr, !artist, m_kFloats.data(), m_afRangeMin.data(),
                                                     m_afRangeMax.data())) {
            ReportAddFailure("AddAttribDesc_Color", name);
        }
    } else if (!m_pkAttributeTable->AddAttribDesc_ColorA(name, nullptr, !artist, m_kFloats.data(),
                                                         m_afRangeMin.data(), m_afRangeMax.data())) {
        ReportAddFailure("AddAttribDesc_ColorA", name);
    }
}

// Form without a written slot: it takes the next slot from the running counter. The counter moves
// on even when no table is set or the add fails. The form with an explicit slot neither reads nor
// advances it.
void NSFParseContext::AddTextureAttribute(const char* name, bool artist, const char* file)
{
    AddTextureAttribute(name, artist, static_cast<int32_t>(m_uiTextureSlot++), file);
}

void NSFParseContext::AddTextureAttribute(const char* name, bool artist, int32_t slot, const char* file)
{
    // A null file name is passed on as an empty string, so a texture attribute may be declared
    // without a file.
    if (m_pkAttributeTable && !m_pkAttributeTable->AddAttribDesc_Texture(name, nullptr, !artist,
                                                                         static_cast<uint32_t>(slot),
                                                                         file ? file : "")) {
        ReportAddFailure("AddAttribDesc_Texture", name);
    }
}
