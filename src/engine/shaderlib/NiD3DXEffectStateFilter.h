#pragma once
// The state manager every effect validated on the Direct3D 9 renderer gets: the render, texture,
// sampler and shader states the effect sets are compared with the renderer's caches and reach the
// device only when they change; shader constants go to the renderer's constant staging, which
// uploads them before the draw. Transforms, material, lights and N-patch mode pass through.
//
// One per process, made for the renderer by the first validation; the effects hold it through
// SetStateManager and it goes with its last reference. It remembers the highest texture stage set
// since the last ResetHighestStage, so the effect shader can clear the stages above it.
//
// Render thread only; it assumes one device.

#include <d3dx9effect.h>

#include <cstdint>

class NiDX9Renderer;
class NiDX9RenderStateManager;

class NiD3DXEffectStateFilter : public ID3DXEffectStateManager {
public:
    // The manager, made when there is none and the renderer has a render-state object and a device
    // (reference count 0: the effects hold it); null otherwise.
    static NiD3DXEffectStateFilter* GetInstance(NiDX9Renderer* renderer);
    static NiD3DXEffectStateFilter* GetExisting() { return ms_pkInstance; }

    int32_t GetHighestStage() const { return m_iHighestStage; }
    void ResetHighestStage() { m_iHighestStage = -1; }

    // --- IUnknown ---
    STDMETHOD(QueryInterface)(REFIID iid, void** object) override;
    STDMETHOD_(ULONG, AddRef)() override;
    STDMETHOD_(ULONG, Release)() override;

    // --- ID3DXEffectStateManager ---
    STDMETHOD(SetTransform)(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
    STDMETHOD(SetMaterial)(const D3DMATERIAL9* material) override;
    STDMETHOD(SetLight)(DWORD index, const D3DLIGHT9* light) override;
    STDMETHOD(LightEnable)(DWORD index, WINBOOL enable) override;
    STDMETHOD(SetRenderState)(D3DRENDERSTATETYPE state, DWORD value) override;
    STDMETHOD(SetTexture)(DWORD stage, IDirect3DBaseTexture9* texture) override;
    STDMETHOD(SetTextureStageState)(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
    STDMETHOD(SetSamplerState)(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) override;
    STDMETHOD(SetNPatchMode)(FLOAT segments) override;
    STDMETHOD(SetFVF)(DWORD fvf) override;
    STDMETHOD(SetVertexShader)(IDirect3DVertexShader9* shader) override;
    STDMETHOD(SetVertexShaderConstantF)(UINT start, const FLOAT* data, UINT count) override;
    STDMETHOD(SetVertexShaderConstantI)(UINT start, const INT* data, UINT count) override;
    STDMETHOD(SetVertexShaderConstantB)(UINT start, const WINBOOL* data, UINT count) override;
    STDMETHOD(SetPixelShader)(IDirect3DPixelShader9* shader) override;
    STDMETHOD(SetPixelShaderConstantF)(UINT start, const FLOAT* data, UINT count) override;
    STDMETHOD(SetPixelShaderConstantI)(UINT start, const INT* data, UINT count) override;
    STDMETHOD(SetPixelShaderConstantB)(UINT start, const WINBOOL* data, UINT count) override;

    virtual ~NiD3DXEffectStateFilter();  // releases the device, forgets the instance

private:
    NiD3DXEffectStateFilter(NiDX9RenderStateManager* renderState, IDirect3DDevice9* device);

    int32_t m_iHighestStage = -1;
    ULONG m_uiRefCount = 0;
    NiDX9RenderStateManager* m_pkRenderState;
    IDirect3DDevice9* m_pkDevice;  // counted

    static NiD3DXEffectStateFilter* ms_pkInstance;
};
