// The predefined values of effect parameters: the value of each (NiD3DPredefinedValue) through the
// effect's setter for its shape, and the bone matrices, which go to the effect as an array.
#include "engine/shaderlib/NiD3DXEffectParamBinding.h"

#include "engine/dx9/NiD3DPredefinedValue.h"
#include "engine/dx9/NiDX9Renderer.h"

#include <d3dx9math.h>

#include <cstring>

namespace {

using Binding = NiD3DXEffectParamBinding;
using Table = NiShaderMappingTable;
using Value = NiD3DPredefinedValue;

// Process-wide: bone matrices of the partition being drawn, grown when a partition needs more.
D3DXMATRIX* s_pkBoneMatrices = nullptr;
uint32_t s_uiBoneMatrixCapacity = 0;

uint32_t Checked(HRESULT result)
{
    return SUCCEEDED(result) ? Binding::RESULT_SET : Binding::RESULT_CANNOT_SET;
}

// The value through the setter of its shape: a matrix set as it is or transposed, one float as a
// float, two or four as a vector (zeros after two), the alpha-test function as an integer.
uint32_t SetShaped(ID3DXBaseEffect* effect, D3DXHANDLE handle, const Value& value)
{
    switch (value.m_eShape) {
    case Value::SHAPE_MATRIX:
        return Checked(value.m_bTranspose ? effect->SetMatrixTranspose(handle, &value.m_kMatrix)
                                          : effect->SetMatrix(handle, &value.m_kMatrix));
    case Value::SHAPE_FUNCTION:
        return Checked(effect->SetInt(handle, static_cast<INT>(value.m_uiFunction)));
    default:
        if (value.m_uiFloatCount == 1)
            return Checked(effect->SetFloat(handle, value.m_afFloats[0]));
        const D3DXVECTOR4 vector(value.m_afFloats);
        return Checked(effect->SetVector(handle, &vector));
    }
}

uint32_t MapIndex(int32_t index)
{
    return index < 0 ? 0u : static_cast<uint32_t>(index);
}

} // namespace

void NiD3DXEffectParamBinding::ReleaseScratchBuffers()
{
    delete[] s_pkBoneMatrices;
    s_pkBoneMatrices = nullptr;
    s_uiBoneMatrixCapacity = 0;
}

uint32_t NiD3DXEffectParamBinding::SetBoneMatrices(ID3DXBaseEffect* effect, const NiSkinInstance* skin,
                                                   const NiSkinPartition::Partition* partition)
{
    const float* matrices = NiDX9Renderer::GetBoneMatrices(skin);
    uint32_t bones = 0;
    uint32_t rows = 0;
    NiDX9Renderer::GetBoneMatrixLayout(skin, bones, rows);
    if (!partition || !partition->m_pusBones || !matrices || rows == 0)
        return RESULT_SET; // no skinning this draw: nothing to set
    const uint32_t count = partition->m_usBones;
    const uint32_t needed = count > m_uiPredefinedElementCount ? count : m_uiPredefinedElementCount;
    if (needed > s_uiBoneMatrixCapacity) {
        delete[] s_pkBoneMatrices;
        s_pkBoneMatrices = new D3DXMATRIX[needed];
        s_uiBoneMatrixCapacity = needed;
    }
    // The renderer keeps `rows` four-float rows per bone; a full matrix is copied only where all four
    // rows are there, else the fourth row is (0, 0, 0, 1).
    const bool fullMatrix =
        m_uiPredefinedId == Table::PREDEFINED_BONE_MATRIX4 || m_uiPredefinedId == Table::PREDEFINED_SKIN_BONE_MATRIX4;
    const uint32_t copied = fullMatrix && rows >= 4 ? 4 : 3;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t bone = partition->m_pusBones[i];
        if (bone >= bones)
            return RESULT_CANNOT_SET; // the partition names a bone the skin has no matrix for
        float* out = static_cast<float*>(s_pkBoneMatrices[i]);
        std::memcpy(out, matrices + static_cast<size_t>(bone) * rows * 4, copied * 4 * sizeof(float));
        if (copied == 3) {
            out[12] = out[13] = out[14] = 0.0f;
            out[15] = 1.0f;
        }
    }
    return SUCCEEDED(effect->SetMatrixTransposeArray(m_hHandle, s_pkBoneMatrices, count)) ? RESULT_SET
                                                                                          : RESULT_CANNOT_SET;
}

uint32_t NiD3DXEffectParamBinding::SetPredefinedValue(ID3DXBaseEffect* effect, NiGeometry* geometry,
                                                      const NiSkinInstance* skin,
                                                      const NiSkinPartition::Partition* partition,
                                                      const NiPropertyState* state, const NiDynamicEffectState* effects,
                                                      bool vertexShader)
{
    if (Table::IsPredefinedIn(m_uiPredefinedId, Table::PREDEFINED_BONE_MATRIX3, Table::PREDEFINED_SKIN_BONE_MATRIX4))
        return skin ? SetBoneMatrices(effect, skin, partition) : RESULT_SET;
    Value::Sources sources;
    sources.m_pkRenderer = NiDX9Renderer::GetCurrentDX9();
    sources.m_pkRenderState = sources.m_pkRenderer ? sources.m_pkRenderer->GetRenderState() : nullptr;
    sources.m_pkGeometry = geometry;
    sources.m_pkSkin = skin;
    sources.m_pkState = state;
    sources.m_pkEffects = effects;
    sources.m_uiMapIndex = MapIndex(m_iIndex);
    sources.m_eTextureForm = vertexShader ? Value::TEXTURE_FORM_SHADER : Value::TEXTURE_FORM_STAGES;
    Value value;
    switch (value.Compute(m_uiPredefinedId, sources)) {
    case Value::STATUS_VALUE:
        return SetShaped(effect, m_hHandle, value);
    case Value::STATUS_NO_RENDERER:
    case Value::STATUS_NO_UPDATE_TIME:
    case Value::STATUS_UNDEFINED:
        return RESULT_CANNOT_SET;
    default:
        return RESULT_SET; // nothing to set: the parameter keeps its value
    }
}
