#pragma once
// The Direct3D 9 side of the predefined shader-constant values (NiShaderPredefinedValue): the
// renderer's matrices and render state as the sources, the matrix handed out as a D3DXMATRIX. The
// constant maps write the value into constant registers; the effect shader library hands it to an
// effect parameter.

#include "engine/main/render/NiShaderPredefinedValue.h"

#include <d3dx9math.h>

#include <cstdint>

class NiDX9RenderStateManager;
class NiDX9Renderer;

class NiD3DPredefinedValue : public NiShaderPredefinedValue {
public:
    // What one draw offers; every pointer may be null.
    struct Sources {
        const NiDX9Renderer* m_pkRenderer = nullptr;                // world, view, projection, inverse view
        const NiDX9RenderStateManager* m_pkRenderState = nullptr;  // camera range and fog-end factor
        const NiGeometry* m_pkGeometry = nullptr;                   // its update-time extra data
        const NiSkinInstance* m_pkSkin = nullptr;
        const NiPropertyState* m_pkState = nullptr;         // texturing, material, fog and alpha properties
        const NiDynamicEffectState* m_pkEffects = nullptr;  // ambient lights
        uint32_t m_uiMapIndex = 0;  // which decal or shader map texture transforms and sizes read
        TextureForm m_eTextureForm = TEXTURE_FORM_REGISTERS;
    };

    // Computes mapping `id` (any number); m_kMatrix holds the matrix of a matrix value.
    Status Compute(uint32_t id, const Sources& sources);

    D3DXMATRIX m_kMatrix;
};
