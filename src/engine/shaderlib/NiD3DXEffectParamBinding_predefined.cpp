// The predefined values of effect parameters: camera and object matrices, skinning, texture
// transforms, material, eye, Taylor coefficients, time, ambient light, fog, bump, parallax, texture
// sizes and alpha test, each computed for the draw and handed to the effect by its own setter.
#include "engine/shaderlib/NiD3DXEffectParamBinding.h"

#include "engine/dx9/NiD3DShaderConstantMap.h"
#include "engine/dx9/NiDX9RenderStateManager.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiTransformToD3DMatrix.h"
#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiAmbientLight.h"
#include "engine/main/NiDynamicEffectState.h"
#include "engine/main/NiFloatExtraData.h"
#include "engine/main/NiFogProperty.h"
#include "engine/main/NiGeometry.h"
#include "engine/main/NiMaterialProperty.h"
#include "engine/main/NiPropertyState.h"
#include "engine/main/NiShaderTaylorTable.h"
#include "engine/main/NiShaderTimeController.h"
#include "engine/main/NiSkinData.h"
#include "engine/main/NiSkinInstance.h"
#include "engine/main/NiTextureTransform.h"
#include "engine/main/NiTexturingProperty.h"

#include <d3dx9math.h>

#include <cmath>
#include <cstring>

namespace {

using Binding = NiD3DXEffectParamBinding;
using Map = NiTexturingProperty::Map;

// Process-wide: bone matrices of the partition being drawn, grown when a partition needs more.
D3DXMATRIX* s_pkBoneMatrices = nullptr;
uint32_t s_uiBoneMatrixCapacity = 0;

D3DXMATRIX FromD3D(const D3DMATRIX& matrix)
{
    return D3DXMATRIX(static_cast<const float*>(&matrix._11));
}

// Member `member` of a family (plain, inverse, transposed, inverse transposed) of `value`.
uint32_t SetFamilyMember(ID3DXBaseEffect* effect, D3DXHANDLE handle, const D3DXMATRIX& value, uint32_t member)
{
    D3DXMATRIX matrix = value;
    if ((member & 1) && !D3DXMatrixInverse(&matrix, nullptr, &value))
        return Binding::RESULT_CANNOT_SET; // singular: no inverse to give
    HRESULT result = (member & 2) ? effect->SetMatrixTranspose(handle, &matrix) : effect->SetMatrix(handle, &matrix);
    return SUCCEEDED(result) ? Binding::RESULT_SET : Binding::RESULT_CANNOT_SET;
}

uint32_t SetVector(ID3DXBaseEffect* effect, D3DXHANDLE handle, float x, float y, float z, float w)
{
    const D3DXVECTOR4 vector(x, y, z, w);
    return SUCCEEDED(effect->SetVector(handle, &vector)) ? Binding::RESULT_SET : Binding::RESULT_CANNOT_SET;
}

uint32_t SetFloat(ID3DXBaseEffect* effect, D3DXHANDLE handle, float value)
{
    return SUCCEEDED(effect->SetFloat(handle, value)) ? Binding::RESULT_SET : Binding::RESULT_CANNOT_SET;
}

template <class T> const T* PropertyOf(const NiPropertyState* state, int type)
{
    return state ? static_cast<const T*>(state->GetProperty(type)) : nullptr;
}

// The skin's skin-to-world matrix (shared with the constant maps) as a D3DX matrix.
bool SkinToWorld(const NiSkinInstance* skin, D3DXMATRIX& out)
{
    D3DMATRIX matrix;
    if (!NiD3DShaderConstantMap::SkinToWorld(skin, matrix))
        return false;
    out = FromD3D(matrix);
    return true;
}

// The map a texture-transform or texture-size value reads: slots 0-7 of the texturing property, or
// the decal (below the decal count) or shader map of `index`.
enum MapGroup : uint32_t { GROUP_DECAL = 100, GROUP_SHADER = 101 };

const Map* FindMap(const NiTexturingProperty* texturing, uint32_t group, uint32_t index)
{
    if (!texturing)
        return nullptr;
    if (group == GROUP_DECAL)
        return index < texturing->GetDecalMapCount() ? texturing->GetDecalMap(index) : nullptr;
    if (group == GROUP_SHADER)
        return index < texturing->GetShaderMapCount() ? texturing->GetShaderMap(index) : nullptr;
    return texturing->GetMap(group);
}

// A map's 2D texture transform as a 4x4 matrix. Shaders read texture coordinates as (u, v, 0, 1),
// so with a vertex shader the translation goes to the fourth row; the fixed-function stages read
// (u, v, 1) and take it in the third. The identity without a transform.
D3DXMATRIX TextureTransformMatrix(const NiTextureTransform* transform, bool vertexShader)
{
    D3DXMATRIX result;
    D3DXMatrixIdentity(&result);
    if (!transform)
        return result;
    const NiMat3& m = transform->GetMatrix();
    result._11 = m.GetEntry(0, 0);
    result._12 = m.GetEntry(1, 0);
    result._21 = m.GetEntry(0, 1);
    result._22 = m.GetEntry(1, 1);
    float* translation = vertexShader ? &result._41 : &result._31;
    translation[0] = m.GetEntry(0, 2);
    translation[1] = m.GetEntry(1, 2);
    return result;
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
    const bool fullMatrix = m_uiPredefinedId == 34 || m_uiPredefinedId == 36;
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
    const uint32_t id = m_uiPredefinedId;
    const NiDX9Renderer* renderer = NiDX9Renderer::GetCurrentDX9();
    const auto* texturing = PropertyOf<NiTexturingProperty>(state, NiProperty::TYPE_TEXTURING);

    if (id >= 1 && id <= 24) {
        if (!renderer)
            return RESULT_CANNOT_SET;
        const D3DXMATRIX value = FromD3D(NiD3DShaderConstantMap::TransformFamilyMatrix(*renderer, id));
        const uint32_t base = (id - 1) % 12; // pairs (plain, inverse) of six matrices
        return SetFamilyMember(effect, m_hHandle, value, (base & 1) | (id >= 13 ? 2 : 0));
    }
    if ((id >= 25 && id <= 32) || (id >= 96 && id <= 99)) {
        D3DXMATRIX value;
        if (!SkinToWorld(skin, value))
            return RESULT_SET; // not skinned: nothing to set
        if (id <= 32) {
            if (!renderer)
                return RESULT_CANNOT_SET;
            const D3DXMATRIX view = FromD3D(renderer->GetViewMatrix());
            D3DXMatrixMultiply(&value, &value, &view);
            if (id >= 29) {
                const D3DXMATRIX projection = FromD3D(renderer->GetProjectionMatrix());
                D3DXMatrixMultiply(&value, &value, &projection);
            }
        }
        const uint32_t member = id <= 28 ? id - 25 : id <= 32 ? id - 29 : id - 96;
        return SetFamilyMember(effect, m_hHandle, value, member);
    }
    if (id >= 33 && id <= 36)
        return skin ? SetBoneMatrices(effect, skin, partition) : RESULT_SET;
    if ((id >= 37 && id <= 68) || (id >= 88 && id <= 95)) {
        static constexpr uint32_t kGroups[] = {NiTexturingProperty::BASE_INDEX,
                                               NiTexturingProperty::DARK_INDEX,
                                               NiTexturingProperty::DETAIL_INDEX,
                                               NiTexturingProperty::GLOSS_INDEX,
                                               NiTexturingProperty::GLOW_INDEX,
                                               NiTexturingProperty::BUMP_INDEX,
                                               GROUP_DECAL,
                                               GROUP_SHADER,
                                               NiTexturingProperty::NORMAL_INDEX,
                                               NiTexturingProperty::PARALLAX_INDEX};
        const uint32_t family = id <= 68 ? (id - 37) / 4 : 8 + (id - 88) / 4;
        const uint32_t member = id <= 68 ? (id - 37) % 4 : (id - 88) % 4;
        const Map* map = FindMap(texturing, kGroups[family], MapIndex(m_iIndex));
        const D3DXMATRIX value = TextureTransformMatrix(map ? map->GetTextureTransform() : nullptr, vertexShader);
        return SetFamilyMember(effect, m_hHandle, value, member);
    }
    if (id >= 69 && id <= 72)
        return RESULT_SET; // light positions and directions come from the lights' own parameters
    if (id >= 73 && id <= 77) {
        const auto* material = PropertyOf<NiMaterialProperty>(state, NiProperty::TYPE_MATERIAL);
        if (!material)
            return RESULT_SET;
        if (id == 77)
            return SetFloat(effect, m_hHandle, material->GetShineness());
        const NiColor color = id == 73   ? material->GetDiffuseColor()
                              : id == 74 ? material->GetAmbientColor()
                              : id == 75 ? material->GetSpecularColor()
                                         : material->GetEmittance();
        return SetVector(effect, m_hHandle, color.r, color.g, color.b, material->GetAlpha());
    }
    if (id == 78 || id == 79) {
        if (!renderer)
            return RESULT_CANNOT_SET;
        const D3DMATRIX& inverseView = renderer->GetInverseViewMatrix();
        const float* row = id == 78 ? &inverseView._41 : &inverseView._31;
        return SetVector(effect, m_hHandle, row[0], row[1], row[2], row[3]);
    }
    if (id == 80 || id == 81) {
        const float* table = id == 80 ? NiShaderTaylorTable::SIN : NiShaderTaylorTable::COS;
        return SetVector(effect, m_hHandle, table[0], table[1], table[2], table[3]);
    }
    if (id >= 82 && id <= 86) {
        const NiSharedString timeName(NiShaderTimeController::UPDATE_TIME_NAME);
        const auto* time = geometry ? NiTypeCastTo<NiFloatExtraData>(geometry->FindExtraDataByName(timeName)) : nullptr;
        if (!time)
            return RESULT_CANNOT_SET;
        const float t = time->GetValue();
        switch (id) {
        case 82:
            return SetFloat(effect, m_hHandle, t);
        case 83:
            return SetFloat(effect, m_hHandle, std::sin(t));
        case 84:
            return SetFloat(effect, m_hHandle, std::cos(t));
        case 85:
            return SetFloat(effect, m_hHandle, std::tan(t));
        default:
            return SetVector(effect, m_hHandle, t, std::sin(t), std::cos(t), std::tan(t));
        }
    }
    if (id == 87) {
        NiColor sum(0.0f, 0.0f, 0.0f);
        for (const NiDynamicEffectState::ListItem* item = effects ? effects->GetLightList() : nullptr; item;
             item = item->m_pkNext) {
            if (const auto* light = NiTypeCastTo<NiAmbientLight>(item->m_pkItem)) {
                const NiColor& color = light->GetAmbientColor();
                const float dimmer = light->GetDimmer();
                sum = NiColor(sum.r + color.r * dimmer, sum.g + color.g * dimmer, sum.b + color.b * dimmer);
            }
        }
        return SetVector(effect, m_hHandle, sum.r, sum.g, sum.b, 1.0f);
    }
    if (id >= 100 && id <= 102) {
        const auto* fog = PropertyOf<NiFogProperty>(state, NiProperty::TYPE_FOG);
        const NiDX9RenderStateManager* renderState = renderer ? renderer->GetRenderState() : nullptr;
        if (!fog)
            return RESULT_SET;
        if (id == 102) {
            const NiColor& color = fog->GetFogColor();
            return SetVector(effect, m_hHandle, color.r, color.g, color.b, 1.0f);
        }
        if (!renderState)
            return RESULT_CANNOT_SET;
        const float nearPlane = renderState->GetCameraNear();
        const float farPlane = renderState->GetCameraFar();
        const float range = (farPlane - nearPlane) * fog->GetDepth();
        if (id == 100) {
            if (range == 0.0f)
                return RESULT_CANNOT_SET; // no fog range: no density
            const float density = 1.0f / range;
            return SetVector(effect, m_hHandle, density, density, density, density);
        }
        return SetVector(effect, m_hHandle, farPlane - range, farPlane + renderState->GetMaxFogFactor() * range, 0.0f,
                         0.0f);
    }
    if (id >= 103 && id <= 105) {
        const NiTexturingProperty::BumpMap* bump = texturing ? texturing->GetBumpMap() : nullptr;
        if (id == 103) {
            if (!bump)
                return SetVector(effect, m_hHandle, 1.0f, 1.0f, 1.0f, 1.0f);
            return SetVector(effect, m_hHandle, bump->m_fBumpMat00, bump->m_fBumpMat01, bump->m_fBumpMat10,
                             bump->m_fBumpMat11);
        }
        if (id == 104) {
            if (!bump)
                return SetVector(effect, m_hHandle, 0.0f, 1.0f, 0.0f, 0.0f);
            return SetVector(effect, m_hHandle, bump->m_fLumaOffset, bump->m_fLumaScale, 0.0f, 0.0f);
        }
        const NiTexturingProperty::ParallaxMap* parallax = texturing ? texturing->GetParallaxMap() : nullptr;
        return SetFloat(effect, m_hHandle, parallax ? parallax->m_fParallaxOffset : 0.0f);
    }
    if (id >= 106 && id <= 115) {
        if (!texturing)
            return RESULT_SET;
        static constexpr uint32_t kGroups[] = {NiTexturingProperty::BASE_INDEX,
                                               NiTexturingProperty::DARK_INDEX,
                                               NiTexturingProperty::DETAIL_INDEX,
                                               NiTexturingProperty::GLOSS_INDEX,
                                               NiTexturingProperty::GLOW_INDEX,
                                               NiTexturingProperty::BUMP_INDEX,
                                               NiTexturingProperty::NORMAL_INDEX,
                                               NiTexturingProperty::PARALLAX_INDEX,
                                               GROUP_DECAL,
                                               GROUP_SHADER};
        const Map* map = FindMap(texturing, kGroups[id - 106], MapIndex(m_iIndex));
        const NiTexture* texture = map ? map->GetTexture() : nullptr;
        const float width = texture ? static_cast<float>(texture->GetWidth()) : 0.0f;
        const float height = texture ? static_cast<float>(texture->GetHeight()) : 0.0f;
        return SetVector(effect, m_hHandle, width, height, 0.0f, 0.0f);
    }
    if (id == 116 || id == 117) {
        const auto* alpha = PropertyOf<NiAlphaProperty>(state, NiProperty::TYPE_ALPHA);
        if (!alpha)
            return RESULT_SET;
        if (id == 116) {
            const INT function = static_cast<INT>(alpha->GetTestMode()) & 7;
            return SUCCEEDED(effect->SetInt(m_hHandle, function)) ? RESULT_SET : RESULT_CANNOT_SET;
        }
        return SetFloat(effect, m_hHandle, static_cast<float>(alpha->GetTestRef()) / 255.0f);
    }
    return RESULT_SET; // a mapping effects have no value for
}
