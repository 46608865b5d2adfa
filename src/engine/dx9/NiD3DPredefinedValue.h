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
    // What one draw offers; every pointer may be null. The renderer and its render state stand for
    // the shared sources' camera and range, which Compute fills from them.
    struct Sources : NiShaderPredefinedValue::Sources {
        const NiDX9Renderer* m_pkRenderer = nullptr;                // world, view, projection, inverse view
        const NiDX9RenderStateManager* m_pkRenderState = nullptr;  // camera range and fog-end factor
    };

    // Computes mapping `id` (any number); m_kMatrix holds the matrix of a matrix value.
    Status Compute(uint32_t id, const Sources& sources);

    D3DXMATRIX m_kMatrix;
};
