// The values of the predefined mappings: camera and object matrices, skinning, texture transforms,
// material, eye, time, fog, bump, texture sizes and alpha test.
#include "engine/dx9/NiD3DShaderConstantMap.h"

#include "engine/dx9/NiD3DShaderProgram.h"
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

using Map = NiTexturingProperty::Map;

D3DXMATRIX Identity()
{
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    return m;
}

// Form 0 plain, 1 inverse, 2 transposed, 3 inverse then transposed.
D3DXMATRIX ApplyForm(const D3DXMATRIX& value, uint32_t form)
{
    D3DXMATRIX result = value;
    if (form & 1) {
        if (!D3DXMatrixInverse(&result, nullptr, &value)) {
            result = Identity();
        }
    }
    if (form & 2) {
        D3DXMATRIX transposed;
        D3DXMatrixTranspose(&transposed, &result);
        result = transposed;
    }
    return result;
}

void Store(const D3DXMATRIX& m, float (&out)[16])
{
    std::memcpy(out, static_cast<const float*>(m), sizeof out);
}

void Store4(float (&out)[16], float x, float y, float z, float w)
{
    out[0] = x, out[1] = y, out[2] = z, out[3] = w;
}

template <class T>
const T* PropertyOf(const NiPropertyState* state, int type)
{
    return state ? static_cast<const T*>(state->GetProperty(type)) : nullptr;
}

// The map a texture-transform or texture-size mapping reads: group 0-5 the fixed maps Base to
// Bump, 6 decal `index`, 7 shader map `index`, 8 normal, 9 parallax.
const Map* MapOf(const NiTexturingProperty* texturing, uint32_t group, uint32_t index)
{
    if (!texturing) {
        return nullptr;
    }
    switch (group) {
    case 6:
        return index < texturing->GetDecalMapCount() ? texturing->GetDecalMap(index) : nullptr;
    case 7:
        return texturing->GetShaderMap(index);
    case 8:
        return texturing->GetMap(NiTexturingProperty::NORMAL_INDEX);
    case 9:
        return texturing->GetMap(NiTexturingProperty::PARALLAX_INDEX);
    default:
        return texturing->GetMap(group);
    }
}

// The map's 3x3 texture transform widened to 4x4: its 2x2 part transposed into the top left, its
// translation into the fourth row; the identity without map or transform.
D3DXMATRIX TextureTransformOf(const Map* map)
{
    const NiTextureTransform* transform = map ? map->GetTextureTransform() : nullptr;
    if (!transform) {
        return Identity();
    }
    const NiMat3& m = transform->GetMatrix();
    D3DXMATRIX result(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    result._11 = m.GetEntry(0, 0);
    result._12 = m.GetEntry(1, 0);
    result._21 = m.GetEntry(0, 1);
    result._22 = m.GetEntry(1, 1);
    result._41 = m.GetEntry(0, 2);
    result._42 = m.GetEntry(1, 2);
    return result;
}

// Alpha-test function -> (x, y, z) flags.
constexpr float kAlphaTestFlags[8][3] = {{0, 0, 0}, {1, 0, 1}, {1, 1, 0}, {1, 0, 0},
                                         {0, 1, 1}, {0, 0, 1}, {0, 1, 0}, {1, 1, 1}};

} // namespace

uint32_t NiD3DShaderConstantMap::ComputePredefined(const NiShaderConstantEntry& entry, float (&out)[16], bool& set)
{
    std::memset(out, 0, sizeof out);
    set = false;
    const uint32_t id = entry.GetInternalID();
    const DrawContext& c = m_kContext;
    const NiDX9Renderer* renderer = m_pkD3DRenderer;
    const auto* texturing = PropertyOf<NiTexturingProperty>(c.m_pkState, NiProperty::TYPE_TEXTURING);

    if (id >= 1 && id <= 24) {
        if (!renderer) {
            return RESULT_SUCCESS;
        }
        const D3DMATRIX family = TransformFamilyMatrix(*renderer, id);
        const D3DXMATRIX value(static_cast<const float*>(&family._11));
        const uint32_t base = (id - 1) % 12;
        Store(ApplyForm(value, (base & 1) | (id >= 13 ? 2 : 0)), out);
        set = true;
        return RESULT_SUCCESS;
    }
    if ((id >= 25 && id <= 32) || (id >= 96 && id <= 99)) {
        D3DXMATRIX skin;
        if (!renderer || !SkinToWorld(c.m_pkSkin, skin)) {
            return RESULT_SUCCESS;
        }
        const D3DXMATRIX view(static_cast<const float*>(&renderer->GetViewMatrix()._11));
        const D3DXMATRIX projection(static_cast<const float*>(&renderer->GetProjectionMatrix()._11));
        const D3DXMATRIX value = id <= 28 ? skin * view : id <= 32 ? skin * view * projection : skin;
        const uint32_t form = id <= 28 ? id - 25 : id <= 32 ? id - 29 : id - 96;
        // Each group lists plain, inverse, transposed, inverse transposed.
        Store(ApplyForm(value, form), out);
        set = true;
        return RESULT_SUCCESS;
    }
    if ((id >= 37 && id <= 68) || (id >= 88 && id <= 95)) {
        const uint32_t group = id <= 68 ? (id - 37) / 4 : 8 + (id - 88) / 4;
        const uint32_t form = id <= 68 ? (id - 37) % 4 : (id - 88) % 4;
        // Groups 0-5 Base..Bump, 6 Decal, 7 Shader (both numbered by the entry's extra).
        Store(ApplyForm(TextureTransformOf(MapOf(texturing, group, entry.GetExtra())), form), out);
        set = true;
        return RESULT_SUCCESS;
    }
    if (id >= 69 && id <= 72) {
        return RESULT_SUCCESS;  // light vectors: nothing is set
    }
    if (id >= 73 && id <= 77) {
        const auto* material = PropertyOf<NiMaterialProperty>(c.m_pkState, NiProperty::TYPE_MATERIAL);
        if (!material) {
            return RESULT_SUCCESS;
        }
        const float alpha = material->GetAlpha();
        const NiColor color = id == 73   ? material->GetDiffuseColor()
                              : id == 74 ? material->GetAmbientColor()
                              : id == 75 ? material->GetSpecularColor()
                                         : material->GetEmittance();
        if (id == 77) {
            const float power = material->GetShineness();
            Store4(out, power, power, power, power);
        } else {
            Store4(out, color.r, color.g, color.b, alpha);
        }
        set = true;
        return RESULT_SUCCESS;
    }
    if (id == 78 || id == 79) {
        if (!renderer) {
            return RESULT_SUCCESS;
        }
        const D3DMATRIX& inverseView = renderer->GetInverseViewMatrix();
        const float* row = id == 78 ? &inverseView._41 : &inverseView._31;
        Store4(out, row[0], row[1], row[2], row[3]);
        set = true;
        return RESULT_SUCCESS;
    }
    if (id == 80 || id == 81) {
        const float* table = id == 80 ? NiShaderTaylorTable::SIN : NiShaderTaylorTable::COS;
        Store4(out, table[0], table[1], table[2], table[3]);
        set = true;
        return RESULT_SUCCESS;
    }
    if (id >= 82 && id <= 86) {
        // Written by the time controllers under this one name.
        const NiSharedString timeName(NiShaderTimeController::UPDATE_TIME_NAME);
        const auto* time =
            c.m_pkGeometry ? NiTypeCastTo<NiFloatExtraData>(c.m_pkGeometry->FindExtraDataByName(timeName)) : nullptr;
        if (!time) {
            return RESULT_ENTRY_NOT_FOUND;
        }
        const float t = time->GetValue();
        switch (id) {
        case 82:
            Store4(out, t, t, t, t);
            break;
        case 83:
            Store4(out, std::sin(t), std::sin(t), std::sin(t), std::sin(t));
            break;
        case 84:
            Store4(out, std::cos(t), std::cos(t), std::cos(t), std::cos(t));
            break;
        case 85:
            Store4(out, std::tan(t), std::tan(t), std::tan(t), std::tan(t));
            break;
        default:
            Store4(out, t, std::sin(t), std::cos(t), std::tan(t));
            break;
        }
        set = true;
        return RESULT_SUCCESS;
    }
    if (id == 87) {
        NiColor sum(0.0f, 0.0f, 0.0f);
        if (c.m_pkEffects) {
            for (const NiDynamicEffectState::ListItem* item = c.m_pkEffects->GetLightList(); item;
                 item = item->m_pkNext) {
                if (const auto* light = NiTypeCastTo<NiAmbientLight>(item->m_pkItem)) {
                    const NiColor& color = light->GetAmbientColor();
                    const float dimmer = light->GetDimmer();
                    sum = NiColor(sum.r + color.r * dimmer, sum.g + color.g * dimmer, sum.b + color.b * dimmer);
                }
            }
        }
        Store4(out, sum.r, sum.g, sum.b, 1.0f);
        set = true;
        return RESULT_SUCCESS;
    }
    if (id >= 100 && id <= 102) {
        const auto* fog = PropertyOf<NiFogProperty>(c.m_pkState, NiProperty::TYPE_FOG);
        if (!fog || !m_pkD3DRenderState) {
            return RESULT_SUCCESS;
        }
        const float nearPlane = m_pkD3DRenderState->GetCameraNear();
        const float farPlane = m_pkD3DRenderState->GetCameraFar();
        const float range = (farPlane - nearPlane) * fog->GetDepth();
        if (id == 100) {
            const float density = range != 0.0f ? 1.0f / range : 0.0f;
            Store4(out, density, density, density, density);
        } else if (id == 101) {
            Store4(out, farPlane - range, farPlane + m_pkD3DRenderState->GetMaxFogFactor() * range, 0.0f, 0.0f);
        } else {
            const NiColor& color = fog->GetFogColor();
            Store4(out, color.r, color.g, color.b, 1.0f);
        }
        set = true;
        return RESULT_SUCCESS;
    }
    if (id >= 103 && id <= 105) {
        const NiTexturingProperty::BumpMap* bump = texturing ? texturing->GetBumpMap() : nullptr;
        const NiTexturingProperty::ParallaxMap* parallax = texturing ? texturing->GetParallaxMap() : nullptr;
        if (id == 103) {
            if (bump) {
                Store4(out, bump->m_fBumpMat00, bump->m_fBumpMat01, bump->m_fBumpMat10, bump->m_fBumpMat11);
            } else {
                Store4(out, 1.0f, 1.0f, 1.0f, 1.0f);
            }
        } else if (id == 104) {
            const float offset = bump ? bump->m_fLumaOffset : 0.0f;
            const float scale = bump ? bump->m_fLumaScale : 1.0f;
            Store4(out, offset, scale, offset, scale);  // two floats: (x, y, x, y)
        } else {
            const float offset = parallax ? parallax->m_fParallaxOffset : 0.0f;
            Store4(out, offset, offset, offset, offset);
        }
        set = true;
        return RESULT_SUCCESS;
    }
    if (id >= 106 && id <= 115) {
        // Base, Dark, Detail, Gloss, Glow, Bump, Normal, Parallax, Decal, Shader.
        static constexpr uint32_t kGroups[10] = {0, 1, 2, 3, 4, 5, 8, 9, 6, 7};
        const Map* map = MapOf(texturing, kGroups[id - 106], entry.GetExtra());
        const NiTexture* texture = map ? map->GetTexture() : nullptr;
        if (texture) {
            const float width = float(texture->GetWidth());
            const float height = float(texture->GetHeight());
            Store4(out, width, height, width, height);
        }
        set = true;
        return RESULT_SUCCESS;
    }
    if (id == 116 || id == 117) {
        const auto* alpha = PropertyOf<NiAlphaProperty>(c.m_pkState, NiProperty::TYPE_ALPHA);
        if (!alpha) {
            return RESULT_SUCCESS;
        }
        if (id == 116) {
            const float* flags = kAlphaTestFlags[uint32_t(alpha->GetTestMode()) & 7];
            Store4(out, flags[0], flags[1], flags[2], 1.0f);  // three floats: (x, y, z, 1)
        } else {
            const float reference = float(alpha->GetTestRef()) / 255.0f;
            Store4(out, reference, reference, reference, reference);
        }
        set = true;
        return RESULT_SUCCESS;
    }
    return RESULT_INVALID_MAPPING;
}

uint32_t NiD3DShaderConstantMap::SetPredefinedConstant(NiShaderConstantEntry* entry)
{
    const uint32_t id = entry->GetInternalID();
    if (id >= 33 && id <= 36) {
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

D3DMATRIX NiD3DShaderConstantMap::TransformFamilyMatrix(const NiDX9Renderer& renderer, uint32_t id)
{
    const D3DXMATRIX world(static_cast<const float*>(&renderer.GetWorldMatrix()._11));
    const D3DXMATRIX view(static_cast<const float*>(&renderer.GetViewMatrix()._11));
    const D3DXMATRIX projection(static_cast<const float*>(&renderer.GetProjectionMatrix()._11));
    // Ids come in pairs (plain, inverse) of six matrices, then the same twelve transposed.
    D3DXMATRIX value;
    switch (((id - 1) % 12) / 2) {
    case 0:
        value = projection;
        break;
    case 1:
        value = view;
        break;
    case 2:
        value = world;
        break;
    case 3:
        value = world * view;
        break;
    case 4:
        value = view * projection;
        break;
    default:
        value = world * view * projection;
        break;
    }
    return value;
}

bool NiD3DShaderConstantMap::SkinToWorld(const NiSkinInstance* skin, D3DMATRIX& out)
{
    // The root parent's world transform after skin to root parent.
    const NiSkinData* data = skin ? skin->GetSkinData() : nullptr;
    const NiAVObject* root = skin ? skin->GetRootParent() : nullptr;
    if (!data || !root) {
        return false;
    }
    NiTransform skinToRoot;
    data->GetRootParentToSkin().Invert(skinToRoot);
    NiTransformToD3DMatrix(out, root->GetWorldTransform() * skinToRoot);
    return true;
}
