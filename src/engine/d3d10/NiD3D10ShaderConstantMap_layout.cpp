/*
 * Decides where entries sit in the constant buffer and keeps a stream large enough to hold them.
 * ComputeLayout packs the slots one after another from the extents ExtentOf derives, while
 * SetupConstantBuffer takes offsets from the program's reflection. Both write the same placement
 * words, m_uiLayoutSize and m_bLayoutValid, so a layout made by either is kept until an entry
 * change clears the flag. EnsureBuffer then creates or grows the stream; here only
 * SetupConstantBuffer calls it.
 */
#include "engine/d3d10/NiD3D10ShaderConstantMap.h"

#include "engine/main/render/NiShaderAttributeInfo.h"
#include "engine/main/render/NiShaderMappingTable.h"

#include <d3d10shader.h>

#include <cstring>

namespace {

using Info = NiShaderAttributeInfo;
using Map = NiD3D10ShaderConstantMap;

constexpr uint32_t kNoRegister = 0xFFFFFFFFu;
constexpr uint32_t kTwoRows = 12;
constexpr uint32_t kThreeRows = 13;

// The extent of one value: whole rows plus components, and whether rows are written whole.
struct Extent {
    uint32_t m_uiRows = 0;
    uint32_t m_uiComponents = 0;
    bool m_bFullRows = true;
};

// The extent of an array element of `stride` bytes.
Extent ElementOfStride(uint32_t stride)
{
    if (stride == 36) {
        return {2, 3, false};  // a 3x3 matrix: three registers of three components
    }
    return {stride / 16, (stride / 4) % 4, true};
}

// The extent of the entry's value and, for arrays, its element count (0 when not an array).
Extent ExtentOf(const NiShaderConstantEntry& entry, uint32_t& elements)
{
    elements = 0;
    const bool predefined = entry.GetKind() == NiShaderConstantMap::KIND_PREDEFINED;
    if (predefined) {
        // The extra value packs two numbers: for a bone array, 0x00140000 plus the mapping number
        // asks for 20 elements.
        const uint32_t id = entry.GetExtra() & 0xFFFF;
        if (id == NiShaderMappingTable::PREDEFINED_BONE_MATRIX3 ||
            id == NiShaderMappingTable::PREDEFINED_SKIN_BONE_MATRIX3) {
            elements = entry.GetExtra() >> 16;
            return {3, 0, false};
        }
        if (id == NiShaderMappingTable::PREDEFINED_BONE_MATRIX4 ||
            id == NiShaderMappingTable::PREDEFINED_SKIN_BONE_MATRIX4) {
            elements = entry.GetExtra() >> 16;
            return {4, 0, true};
        }
    }
    switch (entry.GetAttributeType()) {
    case Info::ATTRIB_TYPE_BOOL:
    case Info::ATTRIB_TYPE_UNSIGNEDINT:
    case Info::ATTRIB_TYPE_FLOAT:
        return {0, 1, true};
    case Info::ATTRIB_TYPE_POINT2:
        return {0, 2, true};
    case Info::ATTRIB_TYPE_POINT3:
        return {0, 3, true};
    case Info::ATTRIB_TYPE_POINT4:
    case Info::ATTRIB_TYPE_COLOR:
        return {1, 0, true};
    case Info::ATTRIB_TYPE_MATRIX3:
        // A predefined 3x3 matrix fills three whole registers; one supplied as data is nine
        // floats, and its last register ends after three components, so the next value can use the
        // fourth.
        return predefined ? Extent{3, 0, true} : Extent{2, 3, false};
    case Info::ATTRIB_TYPE_MATRIX4:
        return {4, 0, true};
    case kTwoRows:
        return {2, 0, true};
    case kThreeRows:
        return {3, 0, true};
    case Info::ATTRIB_TYPE_ARRAY:
        // A zero stride would divide by zero below; the empty extent leaves the entry unplaced.
        if (entry.GetDataStride() == 0) {
            return {0, 0, true};
        }
        elements = entry.GetDataSize() / entry.GetDataStride();
        return ElementOfStride(entry.GetDataStride());
    default:
        return {0, 0, true};
    }
}

// Registers one element takes: its rows plus one for the components left over.
uint32_t ElementRegisters(const Extent& extent)
{
    return extent.m_uiRows + (extent.m_uiComponents ? 1 : 0);
}

} // namespace

uint32_t NiD3D10ShaderConstantMap::ComputeLayout()
{
    uint32_t reg = 0;
    uint32_t comp = 0;
    for (Slot& slot : m_kSlots) {
        const NiShaderConstantEntry* entry = slot.m_spEntry;
        if (!entry || slot.m_bPackedAtCreation) {
            continue;
        }
        slot.m_uiStart = slot.m_uiCount = slot.m_uiElement = 0;
        slot.m_uiElements = 1;
        if (entry->GetShaderRegister() == kNoRegister && !entry->GetVariableName().CStr()) {
            continue;
        }
        uint32_t elements = 0;
        const Extent extent = ExtentOf(*entry, elements);
        Extent whole = extent;
        // The last element leaves its unused components free. Four elements of stride 12 take one
        // register each, so the whole is 4 - 1 = 3 registers plus 3 components, and a following
        // float fits in component 3.
        if (elements > 0) {
            // Each element starts on a register of its own.
            whole = {ElementRegisters(extent) * elements - (extent.m_uiComponents ? 1 : 0), extent.m_uiComponents,
                     extent.m_bFullRows};
            slot.m_uiElement = MakePlace(extent.m_uiRows, extent.m_uiComponents, extent.m_bFullRows);
            slot.m_uiElements = elements;
        }
        if (whole.m_uiRows == 0 && whole.m_uiComponents == 0) {
            continue;
        }
        // A value with whole rows must start at component 0, and a smaller one must not cross a
        // register: at component 2 a three-component value would reach 5, so it moves to the next
        // register.
        if ((whole.m_uiRows > 0 && comp > 0) || comp + whole.m_uiComponents > 4) {
            ++reg;
            comp = 0;
        }
        slot.m_uiStart = MakePlace(reg, comp);
        slot.m_uiCount = MakePlace(whole.m_uiRows, whole.m_uiComponents, whole.m_bFullRows);
        reg += whole.m_uiRows;
        comp += whole.m_uiComponents;
        // Left-over components carry into the register count: three components and then one make
        // 4, which becomes one more register at component 0.
        reg += comp / 4;
        comp %= 4;
    }
    // A point3, a float and a 4x4 matrix in turn end at register 5, component 0: 80 bytes.
    m_uiLayoutSize = 16 * reg + 4 * comp;
    m_bLayoutValid = true;
    return m_uiLayoutSize;
}

bool NiD3D10ShaderConstantMap::EnsureBuffer(uint32_t size)
{
    // Direct3D 10 constant buffers are sized in multiples of 16 bytes; 20 becomes 32, and 0 stays
    // 0, which is refused.
    const uint32_t rounded = (size + 15) & ~15u;
    if (rounded == 0) {
        return false;
    }
    if (!m_spBuffer) {
        m_spBuffer = new NiD3D10ConstantBufferHolder;
    }
    NiD3D10DataStream* stream = m_spBuffer->m_spStream;
    // An existing stream is kept when big enough, so it does not shrink here; a failed resize
    // falls through to a new stream.
    if (stream && (stream->GetSize() >= rounded || stream->Resize(rounded))) {
        return true;
    }
    NiD3D10DataStreamPtr created;
    if (!NiD3D10DataStream::Create(rounded, NiD3D10DataStream::ACCESS_VOLATILE, NiD3D10DataStream::TYPE_CONSTANT,
                                   created)) {
        m_spBuffer->m_spStream = nullptr;
        return false;
    }
    m_spBuffer->m_spStream = created;
    return true;
}

bool NiD3D10ShaderConstantMap::SetupConstantBuffer(ID3D10ShaderReflection* reflection)
{
    if (!reflection) {
        return false;
    }
    const char* bufferName = m_kBufferName.CStr() && *m_kBufferName.CStr() ? m_kBufferName.CStr() : "$Globals";
    D3D10_SHADER_DESC shader = {};
    if (FAILED(reflection->GetDesc(&shader))) {
        return false;
    }
    int32_t bufferIndex = -1;
    ID3D10ShaderReflectionConstantBuffer* buffer = nullptr;
    D3D10_SHADER_BUFFER_DESC bufferDesc = {};
    for (UINT i = 0; i < shader.ConstantBuffers && bufferIndex < 0; ++i) {
        ID3D10ShaderReflectionConstantBuffer* candidate = reflection->GetConstantBufferByIndex(i);
        D3D10_SHADER_BUFFER_DESC desc = {};
        if (candidate && SUCCEEDED(candidate->GetDesc(&desc)) && desc.Name && std::strcmp(desc.Name, bufferName) == 0) {
            bufferIndex = static_cast<int32_t>(i);
            buffer = candidate;
            bufferDesc = desc;
        }
    }
    if (!buffer) {
        return false;
    }
    // A valid layout skips the reflection of variables, yet the stream and buffer index are still
    // refreshed below.
    if (!m_bLayoutValid) {
        m_uiLayoutSize = 0;
        // Any other buffer type leaves the size at 0, so EnsureBuffer refuses it and the method
        // answers false.
        if (bufferDesc.Type == D3D10_CT_CBUFFER) {
            m_uiLayoutSize = bufferDesc.Size;
            for (Slot& slot : m_kSlots) {
                if (!slot.m_spEntry) {
                    continue;
                }
                const char* name = slot.m_spEntry->GetVariableName().CStr();
                ID3D10ShaderReflectionVariable* variable =
                    buffer->GetVariableByName(name ? name : slot.m_spEntry->GetKey().CStr());
                D3D10_SHADER_VARIABLE_DESC varDesc = {};
                D3D10_SHADER_TYPE_DESC typeDesc = {};
                ID3D10ShaderReflectionType* type = variable ? variable->GetType() : nullptr;
                if (!variable || FAILED(variable->GetDesc(&varDesc)) || !type || FAILED(type->GetDesc(&typeDesc))) {
                    break;  // a variable the program lacks ends the layout
                }
                const bool boolOrInt = typeDesc.Type == D3D10_SVT_BOOL || typeDesc.Type == D3D10_SVT_INT ||
                                       typeDesc.Type == D3D10_SVT_UINT;
                if (boolOrInt && (typeDesc.Class != D3D10_SVC_SCALAR || typeDesc.Elements > 1)) {
                    // Zero size makes EnsureBuffer fail below, and the method keeps answering
                    // false while this layout stays valid.
                    m_uiLayoutSize = 0;
                    break;
                }
                bool fullRows = true;
                slot.m_bTranspose = true;
                if (typeDesc.Type == D3D10_SVT_FLOAT && typeDesc.Class == D3D10_SVC_MATRIX_ROWS) {
                    slot.m_bTranspose = false;
                    // A row-major matrix with fewer than four columns does not fill its registers,
                    // so its rows are not written whole.
                    fullRows = typeDesc.Columns == 4;
                }
                const uint32_t startComponent = varDesc.StartOffset / 4;
                const uint32_t endComponent = (varDesc.StartOffset + varDesc.Size) / 4;
                // The extent is the end minus the start, borrowing a register when the components
                // would go negative. A float3 at byte 4 runs from component 1 to 4: 1 register and
                // 0 components become 0 and 4, less the start 1, giving 3 components.
                uint32_t registers = endComponent / 4 - startComponent / 4;
                uint32_t components = endComponent % 4;
                const uint32_t startInRegister = startComponent % 4;
                if (components < startInRegister) {
                    components += 4;
                    registers -= 1;
                }
                components -= startInRegister;
                // The reflected extent covers the whole variable; the size of one array element
                // comes from the entry itself.
                uint32_t elements = 0;
                const Extent element = ExtentOf(*slot.m_spEntry, elements);
                slot.m_uiElement = elements > 0 ? MakePlace(element.m_uiRows, element.m_uiComponents,
                                                            element.m_bFullRows)
                                                : 0;
                slot.m_uiElements = elements > 0 ? elements : 1;
                slot.m_uiStart = MakePlace(varDesc.StartOffset / 16, startInRegister);
                slot.m_uiCount = MakePlace(registers, components, fullRows);
            }
        }
        m_bLayoutValid = true;
    }
    if (!EnsureBuffer(m_uiLayoutSize)) {
        return false;
    }
    m_spBuffer->m_iBufferIndex = bufferIndex;
    return true;
}
