// The predefined mappings in constant registers: the value of each (NiD3DPredefinedValue) in the
// registers' layout, and the bone matrices, which go to the program as an array.
#include "engine/dx9/NiD3DShaderConstantMap.h"

#include "engine/dx9/NiD3DPredefinedValue.h"
#include "engine/dx9/NiD3DShaderProgram.h"
#include "engine/dx9/NiDX9Renderer.h"

#include <cstring>

namespace {

using Table = NiShaderMappingTable;
using Value = NiD3DPredefinedValue;

// The alpha-test function as the three 0/1 flags pixel programs test, by function code.
constexpr float kAlphaTestFlags[8][3] = {{0, 0, 0}, {1, 0, 1}, {1, 1, 0}, {1, 0, 0},
                                         {0, 1, 1}, {0, 0, 1}, {0, 1, 0}, {1, 1, 1}};

// The value as sixteen floats for the registers: a matrix as it is read (transposed where the
// mapping says), fewer than four floats repeated across the register, the alpha-test function as
// its three flags and 1.
void ToRegisters(const Value& value, float (&out)[16])
{
    switch (value.m_eShape) {
    case Value::SHAPE_MATRIX: {
        D3DXMATRIX matrix = value.m_kMatrix;
        if (value.m_bTranspose) {
            D3DXMatrixTranspose(&matrix, &value.m_kMatrix);
        }
        std::memcpy(out, static_cast<const float*>(matrix), sizeof out);
        break;
    }
    case Value::SHAPE_FUNCTION: {
        const float* flags = kAlphaTestFlags[value.m_uiFunction & 7];
        out[0] = flags[0], out[1] = flags[1], out[2] = flags[2], out[3] = 1.0f;
        break;
    }
    default: {
        const uint32_t count = value.m_uiFloatCount != 0 ? value.m_uiFloatCount : 4;
        for (uint32_t i = 0; i < 4; ++i) {
            out[i] = value.m_afFloats[i % count];
        }
        break;
    }
    }
}

} // namespace

uint32_t NiD3DShaderConstantMap::ComputePredefined(const NiShaderConstantEntry& entry, float (&out)[16], bool& set)
{
    std::memset(out, 0, sizeof out);
    set = false;
    Value::Sources sources;
    sources.m_pkRenderer = m_pkD3DRenderer;
    sources.m_pkRenderState = m_pkD3DRenderState;
    sources.m_pkGeometry = m_kContext.m_pkGeometry;
    sources.m_pkSkin = m_kContext.m_pkSkin;
    sources.m_pkState = m_kContext.m_pkState;
    sources.m_pkEffects = m_kContext.m_pkEffects;
    sources.m_uiMapIndex = entry.GetExtra();
    sources.m_eTextureForm = Value::TEXTURE_FORM_REGISTERS;
    Value value;
    switch (value.Compute(entry.GetInternalID(), sources)) {
    case Value::STATUS_VALUE:
    case Value::STATUS_UNDEFINED:     // the stand-in
    case Value::STATUS_NO_TEXTURING:  // zeros
        ToRegisters(value, out);
        set = true;
        return RESULT_SUCCESS;
    case Value::STATUS_NO_UPDATE_TIME:
        return RESULT_ENTRY_NOT_FOUND;
    case Value::STATUS_NO_MAPPING:
        return RESULT_INVALID_MAPPING;
    default:
        return RESULT_SUCCESS;  // nothing to set, not an error
    }
}

uint32_t NiD3DShaderConstantMap::SetPredefinedConstant(NiShaderConstantEntry* entry)
{
    if (Table::IsPredefinedIn(entry->GetInternalID(), Table::PREDEFINED_BONE_MATRIX3,
                              Table::PREDEFINED_SKIN_BONE_MATRIX4)) {
        const NiSkinPartition::Partition* partition = m_kContext.m_pkPartition;
        const float* matrices = NiDX9Renderer::GetBoneMatrices(m_kContext.m_pkSkin);
        uint32_t bones = 0;
        uint32_t rows = 0;
        NiDX9Renderer::GetBoneMatrixLayout(m_kContext.m_pkSkin, bones, rows);
        if (!partition || !matrices || !partition->m_pusBones || !m_pkCurrentProgram) {
            return RESULT_SUCCESS;
        }
        // A partition naming a bone the matrices lack would read past them.
        for (uint16_t i = 0; i < partition->m_usBones; ++i) {
            if (partition->m_pusBones[i] >= bones) {
                return RESULT_NOTHING_TO_SET;
            }
        }
        return m_pkCurrentProgram->SetShaderConstantArray(entry, matrices, partition->m_usBones, rows,
                                                          partition->m_pusBones)
                   ? RESULT_SUCCESS
                   : RESULT_SET_FAILED;
    }
    bool set = false;
    const uint32_t result = ComputePredefined(*entry, m_afValue, set);
    if (!set) {
        return result;
    }
    return SetValue(entry, m_afValue, 0);
}
