// The HLSL programs' constant writes: registers found by name in the compiled program's constant
// table, matrices transposed into the column-major layout HLSL programs read.
#include "engine/dx9/NiD3DShaderProgram.h"

#include "engine/dx9/NiDX9Check.h"
#include "engine/main/render/NiShaderAttributeInfo.h"
#include "engine/main/render/NiShaderConstantMap.h"
#include "engine/main/render/NiShaderMappingTable.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kRegisterBytes = 16;
// What a caller's value buffer holds at least (the constant maps' buffers are 64 bytes).
constexpr uint32_t kValueBytes = 64;

// Bone matrices arrive in the layout the programs read them in: never transposed.
bool IsBoneMatrixEntry(const NiShaderConstantEntry& entry)
{
    return entry.GetKind() == NiShaderConstantMap::KIND_PREDEFINED &&
           NiShaderMappingTable::IsPredefinedIn(entry.GetInternalID(), NiShaderMappingTable::PREDEFINED_BONE_MATRIX3,
                                                NiShaderMappingTable::PREDEFINED_SKIN_BONE_MATRIX4);
}

// Up to four registers of `source` (`rows` of them, the rest 0) as a 4x4 matrix, transposed.
void TransposeRows(const unsigned char* source, uint32_t rows, float (&out)[16])
{
    float in[16] = {};
    std::memcpy(in, source, std::min<uint32_t>(rows, 4) * kRegisterBytes);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            out[r * 4 + c] = in[c * 4 + r];
        }
    }
}

} // namespace

uint32_t NiD3DShaderProgram::CountHLSLConstants(ID3DXConstantTable* table)
{
    D3DXCONSTANTTABLE_DESC desc{};
    if (!table || FAILED(table->GetDesc(&desc))) {
        return 0;
    }
    return desc.Constants;
}

const char* NiD3DShaderProgram::HLSLConstantName(ID3DXConstantTable* table, uint32_t index)
{
    if (!table || index >= CountHLSLConstants(table)) {
        return nullptr;
    }
    D3DXHANDLE handle = table->GetConstant(nullptr, index);
    D3DXCONSTANT_DESC desc{};
    UINT count = 1;
    if (!handle || FAILED(table->GetConstantDesc(handle, &desc, &count))) {
        return nullptr;
    }
    return desc.Name;
}

bool NiD3DShaderProgram::ResolveHLSLConstant(ID3DXConstantTable* table, const char* className,
                                             NiShaderConstantEntry* entry, D3DXCONSTANT_DESC& desc)
{
    if (!entry->GetVariableName().CStr() || !*entry->GetVariableName().CStr()) {
        entry->SetVariableName(entry->GetKey());
    }
    const char* name = entry->GetVariableName().CStr();
    D3DXHANDLE handle = name ? table->GetConstantByName(nullptr, name) : nullptr;
    UINT count = 1;
    if (!handle || FAILED(table->GetConstantDesc(handle, &desc, &count))) {
        NiDX9Trace("%s::SetShaderConstant - %s - variable %s not found", className, GetName() ? GetName() : "",
                   name ? name : "");
        return false;
    }
    // Registers kept in the entry belong to the program that resolved them last: a map shared by the
    // passes of a shader sets one entry into several programs that may place it differently.
    if (!entry->IsResolved() || entry->GetResolvedProgram() != m_uiSerial) {
        entry->SetShaderRegister(desc.RegisterIndex);
        entry->SetRegisterCount(desc.RegisterCount);
        entry->SetResolved(true);
        entry->SetResolvedProgram(m_uiSerial);
    }
    return true;
}

bool NiD3DShaderProgram::SetHLSLConstant(ID3DXConstantTable* table, const char* className,
                                         NiShaderConstantEntry* entry, const void* value, uint32_t)
{
    if (!table || !m_pkD3DDevice || !entry) {
        return false;
    }
    if (!entry->IsResolved() || entry->GetResolvedProgram() != m_uiSerial) {
        D3DXCONSTANT_DESC desc{};
        if (!ResolveHLSLConstant(table, className, entry, desc)) {
            return false;
        }
    }
    // What the value holds: a caller's buffer 64 bytes, the entry's own data its size.
    uint32_t available = kValueBytes;
    if (!value) {
        value = entry->GetData();
        available = entry->GetDataSize();
    }
    if (!value) {
        return false;
    }
    const uint32_t start = entry->GetShaderRegister();
    const uint32_t count = entry->GetRegisterCount();
    switch (entry->GetAttributeType()) {
    case NiShaderAttributeInfo::ATTRIB_TYPE_BOOL:
        return WriteBools(start, value, std::min(count, available / 4));
    case NiShaderAttributeInfo::ATTRIB_TYPE_UNSIGNEDINT:
        return WriteInts(start, value, std::min(count, (available + kRegisterBytes - 1) / kRegisterBytes));
    case NiShaderAttributeInfo::ATTRIB_TYPE_FLOAT:
    case NiShaderAttributeInfo::ATTRIB_TYPE_POINT2:
    case NiShaderAttributeInfo::ATTRIB_TYPE_POINT3:
    case NiShaderAttributeInfo::ATTRIB_TYPE_POINT4:
    case NiShaderAttributeInfo::ATTRIB_TYPE_COLOR: {
        const uint32_t whole = available / kRegisterBytes;
        if (whole >= count) {
            return WriteFloats(start, value, count);
        }
        // A short value (a lone float of the entry's own data) is widened with zeros.
        float padded[16] = {};
        std::memcpy(padded, value, std::min<uint32_t>(available, sizeof padded));
        return WriteFloats(start, padded, std::min<uint32_t>(count, 4));
    }
    case NiShaderAttributeInfo::ATTRIB_TYPE_MATRIX3:
    case NiShaderAttributeInfo::ATTRIB_TYPE_MATRIX4: {
        float source[16] = {};
        std::memcpy(source, value, std::min<uint32_t>(available, sizeof source));
        float transposed[16];
        TransposeRows(reinterpret_cast<const unsigned char*>(source), 4, transposed);
        return WriteFloats(start, transposed, std::min<uint32_t>(count, 4));
    }
    default:
        return false;
    }
}

bool NiD3DShaderProgram::SetHLSLConstantArray(ID3DXConstantTable* table, const char* className,
                                              NiShaderConstantEntry* entry, const void* data, uint32_t elementCount,
                                              uint32_t registersPerElement, const uint16_t* indexList)
{
    if (!table || !m_pkD3DDevice || !entry || registersPerElement == 0) {
        return false;
    }
    if (!data) {
        data = entry->GetData();
    }
    D3DXCONSTANT_DESC desc{};
    if (!data || !ResolveHLSLConstant(table, className, entry, desc)) {
        return false;
    }
    const bool vertex = GetProgramType() == PROGRAM_VERTEX;
    const bool transpose = desc.Class == D3DXPC_MATRIX_COLUMNS && !(vertex && IsBoneMatrixEntry(*entry)) &&
                           registersPerElement <= 4;
    const uint32_t n = registersPerElement;
    const uint32_t start = entry->GetShaderRegister();
    const auto* bytes = static_cast<const unsigned char*>(data);

    // Never more elements than the caller's data holds, nor than the constant has room for in a
    // pixel program (whose element count comes from the constant table).
    uint32_t count = elementCount;
    if (!vertex) {
        count = std::min(count, entry->GetRegisterCount() / n);
    }
    if (vertex && !indexList && !transpose) {
        const uint32_t registers = std::min<uint64_t>(entry->GetRegisterCount(), uint64_t(count) * n);
        return registers == 0 || WriteFloats(start, bytes, registers);
    }
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t source = indexList ? indexList[i] : i;
        const unsigned char* element = bytes + size_t(n) * source * kRegisterBytes;
        const uint64_t slot = uint64_t(start) + uint64_t(i) * n;
        if (slot > 0xFFFFFFFFu) {
            return false;
        }
        bool written;
        if (transpose) {
            float transposed[16];
            TransposeRows(element, n, transposed);
            written = WriteFloats(static_cast<uint32_t>(slot), transposed, n);
        } else {
            written = WriteFloats(static_cast<uint32_t>(slot), element, n);
        }
        if (!written) {
            return false;
        }
    }
    return true;
}
