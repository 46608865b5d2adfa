// Vertex and pixel constant maps: their blocks and platform blocks, and the entries that feed
// predefined values, bone matrices, scene-object values, attributes, global constants, literal
// constants and operator results to shader registers.
#include "engine/shaderlib/NSFParseContext.h"

#include "engine/main/render/NiShaderMappingTable.h"
#include "engine/main/render/NiShaderRegistry.h"
#include "engine/shaderlib/NSBImplementation.h"
#include "engine/shaderlib/NSBShader.h"
#include "engine/shaderlib/NSFParser.h"

#include <array>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Attribute = NiShaderAttributeInfo;

// Mapping kinds in bits 28 to 31 of an entry's flags.
constexpr uint32_t kKindShift = 28;
// Kinds 1 to 4 may serve as operands of an operator entry; SetupOperatorEntry refuses kinds 5 and
// 6, so operator results cannot be chained.
constexpr uint32_t kKindConstant = 1;
constexpr uint32_t kKindPredefined = 2;
constexpr uint32_t kKindAttribute = 3;
constexpr uint32_t kKindGlobal = 4;
constexpr uint32_t kKindOperator = 5;
constexpr uint32_t kKindObject = 6;

// The low 28 bits stay free for a type code: Kind(3) is 0x30000000, to which an attribute entry
// adds its type.
constexpr uint32_t Kind(uint32_t kind)
{
    return kind << kKindShift;
}

// Operator extra word: the operands' positions (12 bits each) and the result's modifiers.
constexpr uint32_t kSecondOperandShift = 12;
// The two operand positions fill bits 0 to 23, so the modifiers start at bit 24. The OPERATOR_
// codes are or-ed into the same word unshifted and must keep clear of all these bits.
constexpr uint32_t kOperatorTranspose = 0x2000000;
constexpr uint32_t kOperatorInverse = 0x1000000;

// What a bone entry needs beyond its arguments: the predefined key, the registers one matrix takes
// (one per row), and the calculation method handed to the implementation's requirements.
struct BoneMatrixMapping {
    const char* key;
    uint32_t rows;
    uint32_t calcMethod;  // 1 bone matrices, 0 skin-bone matrices
};

// Indexed directly by the bone code passed to AddBoneMatrixEntry, so the rows must keep the order
// of those codes. The assertion below checks only the number of rows, not their order.
constexpr BoneMatrixMapping kBoneMatrices[] = {
    {"BoneMatrix3", 3, 1},
    {"BoneMatrix4", 4, 1},
    {"SkinBoneMatrix3", 3, 0},
    {"SkinBoneMatrix4", 4, 0},
};
static_assert(std::size(kBoneMatrices) == NSFParseContext::SKIN_BONE_MATRIX4 + 1);

// Operator result types over the operand types 3 (unsigned int) to 10 (colour): first operand by row,
// second by column; 0 is invalid.
constexpr uint32_t kFirstOperandType = Attribute::ATTRIB_TYPE_UNSIGNEDINT;
// Eight types. The tables are indexed by type code minus 3, so they rely on the codes from
// unsigned int to colour staying consecutive.
constexpr uint32_t kOperandTypes = Attribute::ATTRIB_TYPE_COLOR - kFirstOperandType + 1;
using ResultTable = uint32_t[kOperandTypes][kOperandTypes];

// A matrix and a vector of matching size give the vector: matrix3 with point3 is 6 in either
// order. Order can matter, though: colour times point4 is a colour, while point4 times colour is
// invalid. Numbers scale every type.
constexpr ResultTable kMultiplyResults = {
    //  3   4   5   6   7   8   9  10
    {3, 4, 5, 6, 7, 8, 9, 10},         // 3 unsigned int
    {4, 4, 5, 6, 7, 8, 9, 10},         // 4 float
    {5, 5, 5, 0, 0, 0, 0, 0},          // 5 point2
    {6, 6, 0, 6, 0, 6, 0, 0},          // 6 point3
    {7, 7, 0, 0, 7, 0, 7, 0},          // 7 point4
    {8, 8, 0, 6, 0, 8, 0, 0},          // 8 matrix3
    {9, 9, 0, 0, 7, 0, 9, 10},         // 9 matrix4
    {10, 10, 0, 0, 10, 0, 10, 10},     // 10 colour
};

// Two unsigned ints divide to a float. A vector or colour can be divided by a number or by its own
// type, but a number cannot be divided by a vector, and matrices take no part.
constexpr ResultTable kDivideResults = {
    {4, 4, 0, 0, 0, 0, 0, 0},
    {4, 4, 0, 0, 0, 0, 0, 0},
    {5, 5, 5, 0, 0, 0, 0, 0},
    {6, 6, 0, 6, 0, 0, 0, 0},
    {7, 7, 0, 0, 7, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0},
    {10, 10, 0, 0, 0, 0, 0, 10},
};

// Adding and subtracting: numbers mix, every other type only with itself.
constexpr ResultTable kAddResults = {
    {3, 4, 0, 0, 0, 0, 0, 0},
    {4, 4, 0, 0, 0, 0, 0, 0},
    {0, 0, 5, 0, 0, 0, 0, 0},
    {0, 0, 0, 6, 0, 0, 0, 0},
    {0, 0, 0, 0, 7, 0, 0, 0},
    {0, 0, 0, 0, 0, 8, 0, 0},
    {0, 0, 0, 0, 0, 0, 9, 0},
    {0, 0, 0, 0, 0, 0, 0, 10},
};

// The bytes of an attribute's current value, as a constant-map entry carries it.
struct AttributeData {
    std::vector<uint8_t> bytes;
    // Bytes of one element: the whole size for a single value, the element size for an array.
    uint32_t stride = 0;
};

template <class T>
void StoreValue(AttributeData& data, const T& value)
{
    // Copies the object's raw bytes, so T must be trivially copyable and free of padding; the
    // callers pass scalars and float arrays.
    data.bytes.resize(sizeof(T));
    std::memcpy(data.bytes.data(), &value, sizeof(T));
    data.stride = sizeof(T);
}

// False for types that carry no data (strings, textures, unknown codes).
bool ReadAttributeData(const NiShaderAttributeInfo& attribute, AttributeData& data)
{
    switch (attribute.GetAttributeType()) {
    case Attribute::ATTRIB_TYPE_BOOL: {
        bool value = false;
        attribute.GetBool(value);
        // Stored as one byte holding 0 or 1, so the entry's size does not depend on sizeof(bool).
        StoreValue(data, static_cast<uint8_t>(value ? 1 : 0));
        return true;
    }
    case Attribute::ATTRIB_TYPE_UNSIGNEDINT: {
        uint32_t value = 0;
        attribute.GetUnsignedInt(value);
        StoreValue(data, value);
        return true;
    }
    case Attribute::ATTRIB_TYPE_FLOAT: {
        float value = 0.0f;
        attribute.GetFloat(value);
        StoreValue(data, value);
        return true;
    }
    case Attribute::ATTRIB_TYPE_POINT2: {
        NiPoint2 value;
        attribute.GetPoint2(value);
        // Copying the components by name fixes their order and packs them tightly, whatever the
        // layout of the point class. The same is done for point3 and colour.
        StoreValue(data, std::array<float, 2>{value.x, value.y});
        return true;
    }
    case Attribute::ATTRIB_TYPE_POINT3: {
        NiPoint3 value;
        attribute.GetPoint3(value);
        StoreValue(data, std::array<float, 3>{value.x, value.y, value.z});
        return true;
    }
    case Attribute::ATTRIB_TYPE_POINT4: {
        std::array<float, 4> value = {};
        attribute.GetPoint4(value.data());
        StoreValue(data, value);
        return true;
    }
    case Attribute::ATTRIB_TYPE_MATRIX3: {
        NiMat3 value;
        attribute.GetMatrix3(value);
        std::array<float, 9> rows = {};
        // Written out row by row: entry (1, 2) lands at index 5, and the nine floats take 36 bytes
        // without padding.
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                rows[static_cast<size_t>(row * 3 + column)] = value.GetEntry(row, column);
            }
        }
        StoreValue(data, rows);
        return true;
    }
    case Attribute::ATTRIB_TYPE_MATRIX4: {
        std::array<float, 16> value = {};
        attribute.GetMatrix4(value.data());
        StoreValue(data, value);
        return true;
    }
    case Attribute::ATTRIB_TYPE_COLOR: {
        NiColorRGBA value;
        attribute.GetColor(value);
        StoreValue(data, std::array<float, 4>{value.r, value.g, value.b, value.a});
        return true;
    }
    case Attribute::ATTRIB_TYPE_ARRAY: {
        uint32_t elementType = 0;
        uint32_t elementSize = 0;
        uint32_t count = 0;
        if (!attribute.GetArrayInfo(elementType, elementSize, count)) {
            return false;
        }
        // An array with no elements succeeds with no bytes and a set stride; GetArray is then not
        // called, as there is no buffer to fill.
        data.bytes.resize(static_cast<size_t>(elementSize) * count);
        if (!data.bytes.empty() && !attribute.GetArray(data.bytes.data(), static_cast<uint32_t>(data.bytes.size()))) {
            return false;
        }
        data.stride = elementSize;
        return true;
    }
    default:
        return false;
    }
}

} // namespace

uint32_t NSFParseContext::GetOperatorResultType(uint32_t operation, uint32_t first, uint32_t second)
{
    // Both types are checked before 3 is subtracted from them, because a smaller unsigned code
    // would wrap and index far outside the table. Array types fall outside the range too and give
    // 0, the invalid result.
    if (first < kFirstOperandType || first >= kFirstOperandType + kOperandTypes || second < kFirstOperandType ||
        second >= kFirstOperandType + kOperandTypes) {
        return 0;
    }
    const ResultTable* table = nullptr;
    switch (operation) {
    case OPERATOR_MULTIPLY:
        table = &kMultiplyResults;
        break;
    case OPERATOR_DIVIDE:
        table = &kDivideResults;
        break;
    case OPERATOR_ADD:
    case OPERATOR_SUBTRACT:
        table = &kAddResults;
        break;
    default:
        return 0;
    }
    // Example: matrix3 (8) times point3 (6) reads row 5, column 3 of the multiply table, which
    // holds 6, a point3.
    return (*table)[first - kFirstOperandType][second - kFirstOperandType];
}

// --- blocks ---

void NSFParseContext::BeginConstantMap(uint32_t program)
{
    // Remembered for the length of the block because SetupOperatorEntry types predefined operands
    // by program kind.
    m_uiProgramType = program;
    m_pkConstantMap = nullptr;
    const bool vertex = program == PROGRAM_VERTEX;
    if (m_pkPass) {
        m_pkConstantMap = vertex ? m_pkPass->GetVertexConstantMap(m_kPassMaps.vertex++)
                                 : m_pkPass->GetPixelConstantMap(m_kPassMaps.pixel++);
    } else if (m_pkImplementation) {
        m_pkConstantMap = vertex ? m_pkImplementation->GetVertexConstantMap(m_kImplementationMaps.vertex++)
                                 : m_pkImplementation->GetPixelConstantMap(m_kImplementationMaps.pixel++);
    }
}

void NSFParseContext::EndConstantMap()
{
    m_pkConstantMap = nullptr;
}

void NSFParseContext::BeginConstantMapPlatforms()
{
    // The state is a flag, not a depth. An embedded block is reported and parsing goes on inside
    // the platform state, which the first block end clears.
    if (m_bInPlatformBlock) {
        NSFParser::ReportInvalid("Syntax Error: Embedded ConstantMap Platform-block");
    }
    m_bInPlatformBlock = true;
}

void NSFParseContext::EndConstantMapPlatforms()
{
    m_bInPlatformBlock = false;
}

// Single way into the current map for all entry kinds. Inside a platform block the entry is tied
// to the current platform mask; outside it goes to the general entries. It returns false without a
// map, which attribute and operator entries turn into a syntax error.
bool NSFParseContext::AddMapEntry(const char* key, uint32_t flags, uint32_t extra, uint32_t shaderRegister,
                                  uint32_t registerCount, const char* variable, uint32_t dataSize,
                                  uint32_t dataStride, const void* data, bool copyData)
{
    if (!m_pkConstantMap) {
        return false;
    }
    if (m_bInPlatformBlock) {
        return m_pkConstantMap->AddPlatformSpecificEntry(m_uiPlatformMask, key, flags, extra, shaderRegister,
                                                         registerCount, variable, dataSize, dataStride, data,
                                                         copyData);
    }
    return m_pkConstantMap->AddEntry(key, flags, extra, shaderRegister, registerCount, variable, dataSize, dataStride,
                                     data, copyData);
}

// --- entries ---

void NSFParseContext::AddBoneMatrixEntry(uint32_t bone, uint32_t shaderRegister, const char* variable, int32_t first,
                                         int32_t count)
{
    // Codes past the table are ignored, with neither a map entry nor a change to the requirements.
    if (bone >= std::size(kBoneMatrices)) {
        return;
    }
    const BoneMatrixMapping& mapping = kBoneMatrices[bone];
    const uint32_t matrices = static_cast<uint32_t>(count);
    // The matrix count sits in the upper 16 bits and the first bone in the lower 16: 20 matrices
    // from bone 2 give 0x00140002. With BoneMatrix3 these occupy 3 * 20 = 60 registers.
    const uint32_t extra = (matrices << 16) | static_cast<uint32_t>(first);
    AddMapEntry(mapping.key, Kind(kKindPredefined), extra, shaderRegister, mapping.rows * matrices, variable);
    // Skinned geometry is partitioned for the implementation's bone layout, whichever map asks.
    if (m_pkImplementation) {
        // Set whether or not the map entry was added.
        NSBRequirements* requirements = m_pkImplementation->GetRequirements();
        requirements->SetBoneMatrixRegisters(mapping.rows);
        requirements->SetBoneCalcMethod(mapping.calcMethod);
    }
}

void NSFParseContext::AddDefinedEntry(const char* key, uint32_t shaderRegister, const char* variable, uint32_t extra)
{
    AddMapEntry(key, Kind(kKindPredefined), extra, shaderRegister, 0, variable);
}

// Binds a value of a scene object to a register. The object is looked up at once, so it must
// already be in the shader's object table when this entry is parsed. A missing shader ends it
// quietly; an unknown object or an unsuitable mapping is reported and adds nothing.
void NSFParseContext::AddObjectEntry(const char* object, const char* mapping, uint32_t shaderRegister,
                                     const char* variable)
{
    if (!m_pkShader) {
        return;
    }
    const NSBObjectTable::ObjectDesc* desc = m_pkShader->GetObjectTable()->GetObjectByName(object);
    if (!desc) {
        NiShaderRegistry::ReportError(1, 0, "* PARSE ERROR: %s\n    GetObjectByName at line %d\n    Local name = %s\n",
                                      GetFileName(), m_iLine, object);
        return;
    }
    const uint32_t type = static_cast<uint32_t>(desc->GetType());
    uint32_t mappingId = 0;
    // The lookup must come first, since it fills mappingId for the validity test. An unknown
    // mapping and one that does not suit the object's type give the same report.
    if (!NiShaderMappingTable::FindObjectMapping(mapping, mappingId) ||
        !NiShaderMappingTable::IsObjectMappingValid(mappingId, type)) {
        // Only the wording depends on the variable: with one the object is called a local name,
        // without one an object name.
        NiShaderRegistry::ReportError(1, 0,
                                      variable ? "* PARSE ERROR: %s\n    IsObjectMappingValidForType at line %d\n"
                                                 "    Local name = %s\n    Object mapping = %s\n"
                                               : "* PARSE ERROR: %s\n    IsObjectMappingValidForType at line %d\n"
                                                 "    Object name = %s\n    Object mapping = %s\n",
                                      GetFileName(), m_iLine, object, mapping);
        return;
    }
    // The object name is part of the key so that the same mapping used for two objects yields two
    // distinct keys.
    const std::string key = std::string(mapping) + "@@" + object;
    // The object type goes in from bit 8 up, so type 2 gives flags 0x60000200. The extra word
    // carries the object's index, which tells objects of one type apart.
    AddMapEntry(key.c_str(), Kind(kKindObject) + (type << 8), static_cast<uint32_t>(desc->GetIndex()), shaderRegister,
                0, variable);
}

void NSFParseContext::AddAttributeEntry(const char* name, uint32_t shaderRegister, uint32_t count, uint32_t extra,
                                        bool global)
{
    if (!AddAttributeToConstantMap(name, shaderRegister, count, extra, global)) {
        NSFParser::ReportInvalid("Syntax Error: AddAttributeToConstantMap!");
    }
}

void NSFParseContext::AddConstantEntry(const char* name, uint32_t shaderRegister, uint32_t count)
{
    // Size is in bytes: four floats give 16, with a stride of 4. The entry's type is FLOAT however
    // many floats it holds. A copy is requested because m_kFloats is working storage of the parser
    // that later values overwrite.
    const auto size = static_cast<uint32_t>(m_kFloats.size() * sizeof(float));
    AddMapEntry(name, Kind(kKindConstant) | Attribute::ATTRIB_TYPE_FLOAT, 0, shaderRegister, count, nullptr, size,
                sizeof(float), m_kFloats.data(), true);
}

void NSFParseContext::AddOperatorEntry(const char* name, uint32_t shaderRegister, uint32_t count, const char* first,
                                       uint32_t operation, const char* second, bool inverse, bool transpose)
{
    // The token read after the entry stays where it is: the next entry still parses.
    if (!SetupOperatorEntry(name, shaderRegister, count, first, operation, second, inverse, transpose)) {
        NSFParser::ReportInvalid("Syntax Error: SetupOperatorEntry!");
    }
}

// Takes the attribute's value as it stands at this moment, so the attribute must already have been
// declared in the chosen table. False means no map or shader, an unknown name, a type without
// data, or a refused entry; AddAttributeEntry reports them all alike.
bool NSFParseContext::AddAttributeToConstantMap(const char* name, uint32_t shaderRegister, uint32_t count,
                                                uint32_t extra, bool global)
{
    if (!m_pkConstantMap || !m_pkShader) {
        return false;
    }
    const NSBAttributeTable* table = global ? m_pkShader->GetGlobalAttributeTable() : m_pkShader->GetAttributeTable();
    const NSBAttributeDesc* attribute = table->GetAttributeByName(name);
    AttributeData data;
    if (!attribute || !ReadAttributeData(*attribute, data)) {
        return false;
    }
    // The type code fills the low bits under the kind: a global point4 (7) gives 0x40000007.
    // SetupOperatorEntry later relies on this type when the entry is an operand.
    const uint32_t flags = Kind(global ? kKindGlobal : kKindAttribute) | attribute->GetAttributeType();
    // The copy is required here, since the bytes live in a local vector that is gone on return.
    return AddMapEntry(name, flags, extra, shaderRegister, count, nullptr, static_cast<uint32_t>(data.bytes.size()),
                       data.stride, data.bytes.data(), true);
}

// Checks both operands, derives the result type and packs everything into one entry. After a false
// return AddOperatorEntry adds its own general message to any specific one reported here.
bool NSFParseContext::SetupOperatorEntry(const char* name, uint32_t shaderRegister, uint32_t count, const char* first,
                                         uint32_t operation, const char* second, bool inverse, bool transpose)
{
    if (!m_pkConstantMap) {
        return false;
    }
    // Operands are found by key in the same map, so both must have been added before the operator
    // entry that uses them.
    const NiShaderConstantEntry* operands[2] = {m_pkConstantMap->GetEntry(first), m_pkConstantMap->GetEntry(second)};
    if (!operands[0] || !operands[1]) {
        NSFParser::ReportInvalid("CM_Operator operand not found\n");
        return false;
    }
    uint32_t positions[2] = {};
    uint32_t types[2] = {};
    for (int i = 0; i < 2; ++i) {
        const uint32_t kind = operands[i]->GetKind();
        if (kind != kKindConstant && kind != kKindPredefined && kind != kKindAttribute && kind != kKindGlobal) {
            NSFParser::ReportInvalid("CM_Operator operand INVALID TYPE\n");
            return false;
        }
    }
    for (int i = 0; i < 2; ++i) {
        // The entry refers to its operands by position, not by key. Each position has 12 bits in
        // the extra word, which holds 0 to 4095.
        const int position = m_pkConstantMap->GetEntryIndex(operands[i]->GetKey());
        if (position < 0) {
            NSFParser::ReportInvalid("CM_Operator operand INVALID INDEX\n");
            return false;
        }
        positions[i] = static_cast<uint32_t>(position);
    }
    for (int i = 0; i < 2; ++i) {
        // Predefined entries are stored without a type in their flags, so theirs must come from
        // elsewhere: from the mapping table by key for vertex and geometry programs. The other
        // kinds carry their own.
        if (operands[i]->GetKind() != kKindPredefined) {
            types[i] = operands[i]->GetAttributeType();
        } else if (m_uiProgramType == PROGRAM_VERTEX || m_uiProgramType == NSBConstantMap::PROGRAM_GEOMETRY) {
            types[i] = NiShaderMappingTable::GetPredefinedTypeByName(operands[i]->GetKey());
        } else if (m_uiProgramType == PROGRAM_PIXEL) {
            // Pixel programs receive predefined values as four-float registers.
            types[i] = Attribute::ATTRIB_TYPE_POINT4;
        } else {
            return false;
        }
    }
    for (const uint32_t type : types) {
        // These types can never be calculated with and get their own message. Type pairs that are
        // merely incompatible pass this test and fail on the table lookup below.
        if (type == Attribute::ATTRIB_TYPE_UNDEFINED || type == Attribute::ATTRIB_TYPE_BOOL ||
            type == Attribute::ATTRIB_TYPE_STRING || type == Attribute::ATTRIB_TYPE_TEXTURE) {
            NSFParser::ReportInvalid("Invalid Operator Type");
            return false;
        }
    }
    const uint32_t result = GetOperatorResultType(operation, types[0], types[1]);
    if (result == 0) {
        NSFParser::ReportInvalid("Invalid Operator - Result was invalid");
        return false;
    }
    // Operands at positions 2 and 5 give 0x5002 before the operation code is or-ed in; a
    // transposed result adds 0x2000000. Which operand comes first matters, as the tables are not
    // symmetric.
    uint32_t extra = positions[0] | (positions[1] << kSecondOperandShift) | operation;
    if (transpose) {
        extra |= kOperatorTranspose;
    }
    if (inverse) {
        extra |= kOperatorInverse;
    }
    // The result type takes the place of an attribute type, so a point3 result has flags
    // 0x50000006. No data is passed, because the value comes from the two operands.
    return AddMapEntry(name, Kind(kKindOperator) + result, extra, shaderRegister, count, nullptr);
}
