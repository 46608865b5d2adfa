/*
 * Receives the state changes a D3DX effect makes and routes them so that the renderer's caches
 * stay in step with the device. Render, texture, stage and sampler states within the cached ranges
 * go to the render state manager, as do shaders and FVF codes; shader constants go to its staging
 * object. Transforms, materials, lights, N-patch mode and anything outside the cached ranges go
 * straight to the device. One shared, reference-counted instance serves the effects, and it also
 * tracks the highest texture stage set, which NiD3DXEffectShader reads after beginning a pass.
 */
#include "engine/shaderlib/NiD3DXEffectStateFilter.h"

#include "engine/dx9/NiDX9RenderStateManager.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiDX9ShaderConstantStaging.h"

// Null until GetInstance first succeeds, and null again once the instance is destroyed, so a later
// GetInstance can create a new one.
NiD3DXEffectStateFilter* NiD3DXEffectStateFilter::ms_pkInstance = nullptr;

namespace {

constexpr HRESULT kInvalidCall = D3DERR_INVALIDCALL;

// Turns the staging object's true or false into the HRESULT that D3DX expects.
HRESULT Result(bool ok)
{
    return ok ? S_OK : kInvalidCall;
}

} // namespace

// The renderer matters only when the instance is created; an existing one is returned whatever is
// passed. Without an instance, the result is null unless the renderer has both a render state
// manager and a device.
NiD3DXEffectStateFilter* NiD3DXEffectStateFilter::GetInstance(NiDX9Renderer* renderer)
{
    if (ms_pkInstance || !renderer || !renderer->GetRenderState() || !renderer->GetD3DDevice()) {
        return ms_pkInstance;
    }
    ms_pkInstance = new NiD3DXEffectStateFilter(renderer->GetRenderState(), renderer->GetD3DDevice());
    return ms_pkInstance;
}

// Holds a reference to the device for the filter's whole life; the destructor gives it back.
NiD3DXEffectStateFilter::NiD3DXEffectStateFilter(NiDX9RenderStateManager* renderState, IDirect3DDevice9* device)
    : m_pkRenderState(renderState), m_pkDevice(device)
{
    m_pkDevice->AddRef();
}

NiD3DXEffectStateFilter::~NiD3DXEffectStateFilter()
{
    m_pkDevice->Release();
    if (ms_pkInstance == this) {
        ms_pkInstance = nullptr;
    }
}

// On success the caller receives a reference of its own and must release it; an unknown interface
// leaves the out pointer null.
HRESULT NiD3DXEffectStateFilter::QueryInterface(REFIID iid, void** object)
{
    if (!object) {
        return E_POINTER;
    }
    if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_ID3DXEffectStateManager)) {
        *object = static_cast<ID3DXEffectStateManager*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG NiD3DXEffectStateFilter::AddRef()
{
    return ++m_uiRefCount;
}

ULONG NiD3DXEffectStateFilter::Release()
{
    // The count is copied first because the member no longer exists after delete.
    const ULONG count = --m_uiRefCount;
    if (count == 0) {
        delete this;
    }
    return count;
}

HRESULT NiD3DXEffectStateFilter::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix)
{
    return m_pkDevice->SetTransform(state, matrix);
}

HRESULT NiD3DXEffectStateFilter::SetMaterial(const D3DMATERIAL9* material)
{
    return m_pkDevice->SetMaterial(material);
}

HRESULT NiD3DXEffectStateFilter::SetLight(DWORD index, const D3DLIGHT9* light)
{
    return m_pkDevice->SetLight(index, light);
}

HRESULT NiD3DXEffectStateFilter::LightEnable(DWORD index, WINBOOL enable)
{
    return m_pkDevice->LightEnable(index, enable);
}

HRESULT NiD3DXEffectStateFilter::SetRenderState(D3DRENDERSTATETYPE state, DWORD value)
{
    // The state number has to fit the manager's table; larger ones bypass the cache, and the
    // device's own result is returned.
    if (static_cast<uint32_t>(state) >= NiDX9RenderStateManager::MAX_RENDER_STATES) {
        return m_pkDevice->SetRenderState(state, value);
    }
    m_pkRenderState->SetRenderState(state, value);
    return S_OK;
}

HRESULT NiD3DXEffectStateFilter::SetTexture(DWORD stage, IDirect3DBaseTexture9* texture)
{
    // Vertex-texture samplers lie beyond the cached stages: they go to the device as they are.
    if (stage >= NiDX9RenderStateManager::MAX_STAGES) {
        return m_pkDevice->SetTexture(stage, texture);
    }
    m_pkRenderState->SetTexture(stage, texture);
    // Only ever raised here: stages 0, 3 and 1 in turn leave 3. A null texture counts too, while
    // stages sent directly to the device do not.
    if (static_cast<int32_t>(stage) > m_iHighestStage) {
        m_iHighestStage = static_cast<int32_t>(stage);
    }
    return S_OK;
}

HRESULT NiD3DXEffectStateFilter::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value)
{
    // Both the stage and the state type must lie within the cache; if either is outside, the
    // device takes the call.
    if (stage >= NiDX9RenderStateManager::MAX_STAGES || type >= NiDX9RenderStateManager::STAGE_STATES) {
        return m_pkDevice->SetTextureStageState(stage, type, value);
    }
    m_pkRenderState->SetTextureStageState(stage, type, value);
    return S_OK;
}

// D3DSAMP_ADDRESSU is 1 and lands in slot 0, D3DSAMP_MAGFILTER is 5 and lands in slot 4. The lower
// bound matters because a type of 0 would wrap to a huge unsigned index when 1 is subtracted.
HRESULT NiD3DXEffectStateFilter::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value)
{
    // The cache is indexed by the engine's sampler numbering: Direct3D's state k is engine k - 1.
    if (sampler >= NiDX9RenderStateManager::MAX_STAGES || type < D3DSAMP_ADDRESSU ||
        type > NiDX9RenderStateManager::SAMPLER_STATES - 1) {
        return m_pkDevice->SetSamplerState(sampler, type, value);
    }
    m_pkRenderState->SetSamplerState(sampler, static_cast<uint32_t>(type) - 1, value);
    return S_OK;
}

HRESULT NiD3DXEffectStateFilter::SetNPatchMode(FLOAT segments)
{
    return m_pkDevice->SetNPatchMode(segments);
}

HRESULT NiD3DXEffectStateFilter::SetFVF(DWORD fvf)
{
    // An FVF of 0 is accepted but ignored, so the vertex format already bound stays in place.
    if (fvf != 0) {
        m_pkRenderState->SetFVF(fvf);
    }
    return S_OK;
}

HRESULT NiD3DXEffectStateFilter::SetVertexShader(IDirect3DVertexShader9* shader)
{
    m_pkRenderState->SetVertexShader(shader);
    return S_OK;
}

HRESULT NiD3DXEffectStateFilter::SetPixelShader(IDirect3DPixelShader9* shader)
{
    m_pkRenderState->SetPixelShader(shader);
    return S_OK;
}

// Start and count are in registers of four floats, so a count of 2 reads eight floats from data.
// The values go to staging rather than to the device, and a refusal comes back as
// D3DERR_INVALIDCALL.
HRESULT NiD3DXEffectStateFilter::SetVertexShaderConstantF(UINT start, const FLOAT* data, UINT count)
{
    return Result(m_pkRenderState->GetConstantStaging()->SetVertexShaderConstantF(start, data, count));
}

HRESULT NiD3DXEffectStateFilter::SetVertexShaderConstantI(UINT start, const INT* data, UINT count)
{
    // INT and int32_t are both 32 bits wide here, so the cast changes only the type's name; a
    // register again holds four values.
    return Result(m_pkRenderState->GetConstantStaging()->SetVertexShaderConstantI(
        start, reinterpret_cast<const int32_t*>(data), count));
}

HRESULT NiD3DXEffectStateFilter::SetVertexShaderConstantB(UINT start, const WINBOOL* data, UINT count)
{
    return Result(m_pkRenderState->GetConstantStaging()->SetVertexShaderConstantB(start, data, count));
}

HRESULT NiD3DXEffectStateFilter::SetPixelShaderConstantF(UINT start, const FLOAT* data, UINT count)
{
    return Result(m_pkRenderState->GetConstantStaging()->SetPixelShaderConstantF(start, data, count));
}

HRESULT NiD3DXEffectStateFilter::SetPixelShaderConstantI(UINT start, const INT* data, UINT count)
{
    return Result(m_pkRenderState->GetConstantStaging()->SetPixelShaderConstantI(
        start, reinterpret_cast<const int32_t*>(data), count));
}

// Boolean registers hold a single value each, so count is also the number of WINBOOLs read.
HRESULT NiD3DXEffectStateFilter::SetPixelShaderConstantB(UINT start, const WINBOOL* data, UINT count)
{
    return Result(m_pkRenderState->GetConstantStaging()->SetPixelShaderConstantB(start, data, count));
}
