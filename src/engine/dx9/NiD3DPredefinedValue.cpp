/*
 * Points the shared predefined-value computation at the renderer's matrices and the render state's
 * camera range, then copies its result into a D3DXMATRIX.
 */
#include "engine/dx9/NiD3DPredefinedValue.h"

#include "engine/dx9/NiDX9RenderStateManager.h"
#include "engine/dx9/NiDX9Renderer.h"

#include <cstring>

NiD3DPredefinedValue::Status NiD3DPredefinedValue::Compute(uint32_t id, const Sources& sources)
{
    NiShaderPredefinedValue::Sources shared = sources;
    // Camera and range given by the caller are discarded, so a null renderer or render state
    // leaves them at their defaults.
    shared.m_kCamera = Camera();
    shared.m_kRange = Range();
    if (const NiDX9Renderer* renderer = sources.m_pkRenderer) {
        // Each pointer addresses the first of sixteen contiguous floats inside the renderer's own
        // matrix; nothing is copied.
        shared.m_kCamera.m_pfWorld = &renderer->GetWorldMatrix()._11;
        shared.m_kCamera.m_pfView = &renderer->GetViewMatrix()._11;
        shared.m_kCamera.m_pfProjection = &renderer->GetProjectionMatrix()._11;
        shared.m_kCamera.m_pfInverseView = &renderer->GetInverseViewMatrix()._11;
    }
    if (const NiDX9RenderStateManager* renderState = sources.m_pkRenderState) {
        shared.m_kRange.m_bValid = true;
        shared.m_kRange.m_fNear = renderState->GetCameraNear();
        shared.m_kRange.m_fFar = renderState->GetCameraFar();
        shared.m_kRange.m_fMaxFogFactor = renderState->GetMaxFogFactor();
    }
    const Status status = NiShaderPredefinedValue::Compute(id, shared);
    // Copied whatever the status, so m_kMatrix is meaningful only after a matrix value was
    // computed.
    std::memcpy(&m_kMatrix._11, m_afMatrix, sizeof(m_afMatrix));
    return status;
}
