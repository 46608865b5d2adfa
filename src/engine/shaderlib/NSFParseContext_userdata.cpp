// User-defined data blocks of a shader, an implementation or a pass: keyed ints, bools, floats and
// texts that travel with the binary shader for the application.
#include "engine/shaderlib/NSFParseContext.h"

#include "engine/main/render/NiShaderRegistry.h"
#include "engine/shaderlib/NSBShader.h"

#include <cstring>

namespace {

using Attribute = NiShaderAttributeInfo;

// User data entries are of the attribute kind with the value's type in the low byte.
constexpr uint32_t kUserDataKind = 0x30000000;

// The type of a run of floats: 1 to 4 floats, 8 (two four-float rows), 9 (3x3), 12 (three four-float
// rows) or 16 (4x4); 0 for other counts.
uint32_t FloatsType(size_t count)
{
    // Each result is a type code, not a count, and AddUserDataFloats ors it into the entry's
    // flags. Both happen to use the number 12: a run of 8 floats gives type 12, while a run of 12
    // floats gives type 13.
    switch (count) {
    case 1:
        return Attribute::ATTRIB_TYPE_FLOAT;
    case 2:
        return Attribute::ATTRIB_TYPE_POINT2;
    case 3:
        return Attribute::ATTRIB_TYPE_POINT3;
    case 4:
        return Attribute::ATTRIB_TYPE_POINT4;
    case 8:
        return 12;
    case 9:
        return Attribute::ATTRIB_TYPE_MATRIX3;
    case 12:
        return 13;
    case 16:
        return Attribute::ATTRIB_TYPE_MATRIX4;
    default:
        return 0;
    }
}

} // namespace

// Opens a block for the AddUserData calls that follow; m_pkUserDataBlock is their target until
// EndUserData. Without a pass, implementation or shader it stays null, and AddUserDataEntry then
// drops entries without a message.
void NSFParseContext::BeginUserData(const char* name)
{
    // Floats left over from earlier text would otherwise be counted into the block's first float
    // entry.
    ResetFloats();
    m_pkUserDataBlock = nullptr;
    NSBUserDefinedDataSetPtr set;
    // A pass wins over an implementation, and that over the shader, so data written inside a pass
    // goes to that pass even though the outer objects are set too.
    if (m_pkPass) {
        set = m_pkPass->GetUserDefinedDataSet();
    } else if (m_pkImplementation) {
        set = m_pkImplementation->GetUserDefinedDataSet();
    } else if (m_pkShader) {
        set = m_pkShader->GetUserDefinedDataSet();
    } else {
        return;
    }
    // The set is made on the first block only. The tests repeat the order used for the lookup, so
    // the new set goes to the same object that was just found to have none.
    if (!set) {
        set = new NSBUserDefinedDataSet;
        if (m_pkPass) {
            m_pkPass->SetUserDefinedDataSet(set);
        } else if (m_pkImplementation) {
            m_pkImplementation->SetUserDefinedDataSet(set);
        } else {
            m_pkShader->SetUserDefinedDataSet(set);
        }
    }
    // Looks the name up without creating it, so that a duplicate can be told from a new block.
    // After a duplicate is reported the existing block stays the target, and later entries are
    // added to it.
    m_pkUserDataBlock = set->GetBlock(name, false);
    if (m_pkUserDataBlock) {
        NiShaderRegistry::ReportError(1, 1,
                                      "* PARSE ERROR: %s\n    UserDefinedDataBlock at line %d\n    Name = %s\n"
                                      "    ALREADY EXISTS!\n",
                                      GetFileName(), m_iLine, name);
    } else {
        m_pkUserDataBlock = set->GetBlock(name, true);
    }
}

// Only forgets the target; the block itself stays in its set.
void NSFParseContext::EndUserData()
{
    m_pkUserDataBlock = nullptr;
}

void NSFParseContext::AddUserDataEntry(const char* key, uint32_t flags, uint32_t size, uint32_t stride,
                                       const void* data)
{
    if (m_pkUserDataBlock && !m_pkUserDataBlock->AddEntry(key, flags, size, stride, data, true)) {
        NiShaderRegistry::ReportError(1, 1, "* PARSE ERROR: %s\n    UserDefinedData at line %d\n    Name = %s\n"
                                      "    Failed to add!\n",
                                      GetFileName(), m_iLine, key);
    }
}

void NSFParseContext::AddUserDataInt(const char* key, int32_t value)
{
    // The type is the unsigned one, but the four bytes are copied as they are: -1 is stored as
    // 0xFFFFFFFF, and a reader has to convert it back to a signed int.
    AddUserDataEntry(key, kUserDataKind | Attribute::ATTRIB_TYPE_UNSIGNEDINT, sizeof(value), sizeof(value), &value);
}

void NSFParseContext::AddUserDataBool(const char* key, bool value)
{
    // One explicit byte fixes the stored size at 1, whatever size the compiler gives bool.
    const uint8_t byte = value ? 1 : 0;
    AddUserDataEntry(key, kUserDataKind | Attribute::ATTRIB_TYPE_BOOL, sizeof(byte), sizeof(byte), &byte);
}

// Turns the floats gathered in m_kFloats into one entry. Three floats give ATTRIB_TYPE_POINT3 with
// size 12 and stride 4; five have no type, so two messages are reported and nothing is added.
void NSFParseContext::AddUserDataFloats(const char* key)
{
    const uint32_t type = FloatsType(m_kFloats.size());
    if (type == 0) {
        NiShaderRegistry::ReportError(1, 0, "* %s(%d): Unsupported or unexpected attribute size\n", GetFileName(),
                                      m_iLine);
        NiShaderRegistry::ReportError(1, 1,
                                      "* PARSE ERROR: %s\n    UserDefinedData at line %d\n    Name = %s\n"
                                      "    Invalid number of floats!\n",
                                      GetFileName(), m_iLine, key);
    } else {
        AddUserDataEntry(key, kUserDataKind | type, static_cast<uint32_t>(m_kFloats.size() * sizeof(float)),
                         sizeof(float), m_kFloats.data());
    }
    // Needed on both paths: if three floats stayed behind, a following entry of four would see
    // seven and be rejected.
    ResetFloats();
}

void NSFParseContext::AddUserDataText(const char* key, const char* text)
{
    // The characters without the terminating 0.
    const auto length = static_cast<uint32_t>(std::strlen(text));
    // "abc" is stored with size 3, so a reader must go by the size and not look for a terminator.
    // An empty text gives size and stride 0.
    AddUserDataEntry(key, kUserDataKind | Attribute::ATTRIB_TYPE_STRING, length, length, text);
}
