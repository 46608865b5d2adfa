#pragma once
// A recording IDirect3DDevice9: logs every call with its arguments, then either forwards it to a real
// device (Wine's, through the hidden test window) or answers by itself ("standalone").
//
// Scripting: Script() overrides results by method name (a failing call, TestCooperativeLevel answering
// D3DERR_DEVICELOST or D3DERR_DEVICENOTRESET, a failing Reset); SetCapsEditor edits the capabilities
// GetDeviceCaps reports; SetBehaviorFlags changes the creation flags GetCreationParameters reports.
//
// Vertex and index buffers made through the proxy are wrapped, so their Lock and Unlock are logged
// too ("VertexBuffer::Lock"(id, offset, size, flags), "VertexBuffer::Unlock"(id) with the bytes of
// the locked range as data; ids count from 1 per device). The proxy unwraps them before forwarding
// and hands the wrappers back from GetStreamSource and GetIndices.
//
// Standalone, the proxy mirrors the states it is given (Get* return what Set* stored), makes
// memory-backed buffers, shaders, declarations and surfaces (its own back buffer and automatic
// depth/stencil surface come from the presentation parameters and are made again by Reset), and
// refuses textures, swap chains, state blocks and queries with D3DERR_NOTAVAILABLE (script or forward
// for those). Like a real device it does not count the objects bound to it: what it made holds the
// device, not the other way round; a bound surface that goes is unbound.
//
// TRAP: objects other than buffers are not wrapped: a forwarded texture's GetDevice names the real
// device. Split by topic: RecordingDevice.cpp (core), _states, _resources, _draw.

#include "support/d3d9/ComObject.h"
#include "support/d3d9/D3D9CallLog.h"

#include <d3d9.h>

#include <atomic>
#include <mutex>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace test {

class RecordingDevice final : public ComObject<IDirect3DDevice9> {
public:
    // Forwarding to `inner` (a reference is taken). `parent` (optional, counted) is what GetDirect3D
    // reports. The new proxy has one reference, the caller's.
    static RecordingDevice* Wrap(IDirect3DDevice9* inner, IDirect3D9* parent = nullptr);
    // Answering by itself, with `caps` (StandaloneCaps() when none) and the given creation flags.
    static RecordingDevice* CreateStandalone(const D3DCAPS9* caps = nullptr,
                                             DWORD behaviorFlags = D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                             IDirect3D9* parent = nullptr);
    // A shader-model-3 HAL device: 8 blend stages, 256 vertex constants, table fog, dynamic textures.
    static D3DCAPS9 StandaloneCaps();

    D3D9CallLog& Log() { return m_log; }
    D3D9Script& Script() { return m_script; }
    IDirect3DDevice9* Inner() const { return m_inner; }
    bool IsStandalone() const { return m_inner == nullptr; }
    void SetCapsEditor(std::function<void(D3DCAPS9&)> editor) { m_capsEditor = std::move(editor); }
    void SetBehaviorFlags(DWORD flags) { m_behaviorFlags = flags; }
    void SetPresentParameters(const D3DPRESENT_PARAMETERS& parameters);  // standalone display mode and Reset
    void SetCreationParameters(const D3DDEVICE_CREATION_PARAMETERS& parameters);  // standalone

    // The wrapper of a buffer the inner device made (null when it is not one of ours).
    IUnknown* FindWrapper(IUnknown* inner) const;
    void ForgetWrapper(IUnknown* inner);  // called by a wrapper as it goes

    // --- IDirect3DDevice9, in interface order ---
    HRESULT STDMETHODCALLTYPE TestCooperativeLevel() override;
    UINT STDMETHODCALLTYPE GetAvailableTextureMem() override;
    HRESULT STDMETHODCALLTYPE EvictManagedResources() override;
    HRESULT STDMETHODCALLTYPE GetDirect3D(IDirect3D9** d3d) override;
    HRESULT STDMETHODCALLTYPE GetDeviceCaps(D3DCAPS9* caps) override;
    HRESULT STDMETHODCALLTYPE GetDisplayMode(UINT swapChain, D3DDISPLAYMODE* mode) override;
    HRESULT STDMETHODCALLTYPE GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* parameters) override;
    HRESULT STDMETHODCALLTYPE SetCursorProperties(UINT x, UINT y, IDirect3DSurface9* bitmap) override;
    void STDMETHODCALLTYPE SetCursorPosition(int x, int y, DWORD flags) override;
    WINBOOL STDMETHODCALLTYPE ShowCursor(WINBOOL show) override;
    HRESULT STDMETHODCALLTYPE CreateAdditionalSwapChain(D3DPRESENT_PARAMETERS* parameters,
                                                        IDirect3DSwapChain9** swapChain) override;
    HRESULT STDMETHODCALLTYPE GetSwapChain(UINT index, IDirect3DSwapChain9** swapChain) override;
    UINT STDMETHODCALLTYPE GetNumberOfSwapChains() override;
    HRESULT STDMETHODCALLTYPE Reset(D3DPRESENT_PARAMETERS* parameters) override;
    HRESULT STDMETHODCALLTYPE Present(const RECT* source, const RECT* dest, HWND window,
                                      const RGNDATA* dirty) override;
    HRESULT STDMETHODCALLTYPE GetBackBuffer(UINT swapChain, UINT index, D3DBACKBUFFER_TYPE type,
                                            IDirect3DSurface9** surface) override;
    HRESULT STDMETHODCALLTYPE GetRasterStatus(UINT swapChain, D3DRASTER_STATUS* status) override;
    HRESULT STDMETHODCALLTYPE SetDialogBoxMode(WINBOOL enable) override;
    void STDMETHODCALLTYPE SetGammaRamp(UINT swapChain, DWORD flags, const D3DGAMMARAMP* ramp) override;
    void STDMETHODCALLTYPE GetGammaRamp(UINT swapChain, D3DGAMMARAMP* ramp) override;
    HRESULT STDMETHODCALLTYPE CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                            D3DPOOL pool, IDirect3DTexture9** texture, HANDLE* shared) override;
    HRESULT STDMETHODCALLTYPE CreateVolumeTexture(UINT width, UINT height, UINT depth, UINT levels, DWORD usage,
                                                  D3DFORMAT format, D3DPOOL pool, IDirect3DVolumeTexture9** texture,
                                                  HANDLE* shared) override;
    HRESULT STDMETHODCALLTYPE CreateCubeTexture(UINT edge, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                                IDirect3DCubeTexture9** texture, HANDLE* shared) override;
    HRESULT STDMETHODCALLTYPE CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                                 IDirect3DVertexBuffer9** buffer, HANDLE* shared) override;
    HRESULT STDMETHODCALLTYPE CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                                IDirect3DIndexBuffer9** buffer, HANDLE* shared) override;
    HRESULT STDMETHODCALLTYPE CreateRenderTarget(UINT width, UINT height, D3DFORMAT format,
                                                 D3DMULTISAMPLE_TYPE multisample, DWORD quality, WINBOOL lockable,
                                                 IDirect3DSurface9** surface, HANDLE* shared) override;
    HRESULT STDMETHODCALLTYPE CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                                        D3DMULTISAMPLE_TYPE multisample, DWORD quality,
                                                        WINBOOL discard, IDirect3DSurface9** surface,
                                                        HANDLE* shared) override;
    HRESULT STDMETHODCALLTYPE UpdateSurface(IDirect3DSurface9* source, const RECT* sourceRect,
                                            IDirect3DSurface9* dest, const POINT* destPoint) override;
    HRESULT STDMETHODCALLTYPE UpdateTexture(IDirect3DBaseTexture9* source, IDirect3DBaseTexture9* dest) override;
    HRESULT STDMETHODCALLTYPE GetRenderTargetData(IDirect3DSurface9* target, IDirect3DSurface9* dest) override;
    HRESULT STDMETHODCALLTYPE GetFrontBufferData(UINT swapChain, IDirect3DSurface9* dest) override;
    HRESULT STDMETHODCALLTYPE StretchRect(IDirect3DSurface9* source, const RECT* sourceRect, IDirect3DSurface9* dest,
                                          const RECT* destRect, D3DTEXTUREFILTERTYPE filter) override;
    HRESULT STDMETHODCALLTYPE ColorFill(IDirect3DSurface9* surface, const RECT* rect, D3DCOLOR color) override;
    HRESULT STDMETHODCALLTYPE CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                                          IDirect3DSurface9** surface, HANDLE* shared) override;
    HRESULT STDMETHODCALLTYPE SetRenderTarget(DWORD index, IDirect3DSurface9* target) override;
    HRESULT STDMETHODCALLTYPE GetRenderTarget(DWORD index, IDirect3DSurface9** target) override;
    HRESULT STDMETHODCALLTYPE SetDepthStencilSurface(IDirect3DSurface9* surface) override;
    HRESULT STDMETHODCALLTYPE GetDepthStencilSurface(IDirect3DSurface9** surface) override;
    HRESULT STDMETHODCALLTYPE BeginScene() override;
    HRESULT STDMETHODCALLTYPE EndScene() override;
    HRESULT STDMETHODCALLTYPE Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                                    DWORD stencil) override;
    HRESULT STDMETHODCALLTYPE SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
    HRESULT STDMETHODCALLTYPE GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override;
    HRESULT STDMETHODCALLTYPE MultiplyTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
    HRESULT STDMETHODCALLTYPE SetViewport(const D3DVIEWPORT9* viewport) override;
    HRESULT STDMETHODCALLTYPE GetViewport(D3DVIEWPORT9* viewport) override;
    HRESULT STDMETHODCALLTYPE SetMaterial(const D3DMATERIAL9* material) override;
    HRESULT STDMETHODCALLTYPE GetMaterial(D3DMATERIAL9* material) override;
    HRESULT STDMETHODCALLTYPE SetLight(DWORD index, const D3DLIGHT9* light) override;
    HRESULT STDMETHODCALLTYPE GetLight(DWORD index, D3DLIGHT9* light) override;
    HRESULT STDMETHODCALLTYPE LightEnable(DWORD index, WINBOOL enable) override;
    HRESULT STDMETHODCALLTYPE GetLightEnable(DWORD index, WINBOOL* enable) override;
    HRESULT STDMETHODCALLTYPE SetClipPlane(DWORD index, const float* plane) override;
    HRESULT STDMETHODCALLTYPE GetClipPlane(DWORD index, float* plane) override;
    HRESULT STDMETHODCALLTYPE SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT STDMETHODCALLTYPE GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override;
    HRESULT STDMETHODCALLTYPE CreateStateBlock(D3DSTATEBLOCKTYPE type, IDirect3DStateBlock9** block) override;
    HRESULT STDMETHODCALLTYPE BeginStateBlock() override;
    HRESULT STDMETHODCALLTYPE EndStateBlock(IDirect3DStateBlock9** block) override;
    HRESULT STDMETHODCALLTYPE SetClipStatus(const D3DCLIPSTATUS9* status) override;
    HRESULT STDMETHODCALLTYPE GetClipStatus(D3DCLIPSTATUS9* status) override;
    HRESULT STDMETHODCALLTYPE GetTexture(DWORD stage, IDirect3DBaseTexture9** texture) override;
    HRESULT STDMETHODCALLTYPE SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) override;
    HRESULT STDMETHODCALLTYPE GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) override;
    HRESULT STDMETHODCALLTYPE SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
    HRESULT STDMETHODCALLTYPE GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) override;
    HRESULT STDMETHODCALLTYPE SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) override;
    HRESULT STDMETHODCALLTYPE ValidateDevice(DWORD* passes) override;
    HRESULT STDMETHODCALLTYPE SetPaletteEntries(UINT palette, const PALETTEENTRY* entries) override;
    HRESULT STDMETHODCALLTYPE GetPaletteEntries(UINT palette, PALETTEENTRY* entries) override;
    HRESULT STDMETHODCALLTYPE SetCurrentTexturePalette(UINT palette) override;
    HRESULT STDMETHODCALLTYPE GetCurrentTexturePalette(UINT* palette) override;
    HRESULT STDMETHODCALLTYPE SetScissorRect(const RECT* rect) override;
    HRESULT STDMETHODCALLTYPE GetScissorRect(RECT* rect) override;
    HRESULT STDMETHODCALLTYPE SetSoftwareVertexProcessing(WINBOOL software) override;
    WINBOOL STDMETHODCALLTYPE GetSoftwareVertexProcessing() override;
    HRESULT STDMETHODCALLTYPE SetNPatchMode(float segments) override;
    float STDMETHODCALLTYPE GetNPatchMode() override;
    HRESULT STDMETHODCALLTYPE DrawPrimitive(D3DPRIMITIVETYPE type, UINT start, UINT count) override;
    HRESULT STDMETHODCALLTYPE DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertex, UINT minIndex,
                                                   UINT vertices, UINT startIndex, UINT count) override;
    HRESULT STDMETHODCALLTYPE DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT count, const void* data,
                                              UINT stride) override;
    HRESULT STDMETHODCALLTYPE DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertices,
                                                     UINT count, const void* indices, D3DFORMAT indexFormat,
                                                     const void* data, UINT stride) override;
    HRESULT STDMETHODCALLTYPE ProcessVertices(UINT sourceStart, UINT destIndex, UINT count,
                                              IDirect3DVertexBuffer9* dest, IDirect3DVertexDeclaration9* declaration,
                                              DWORD flags) override;
    HRESULT STDMETHODCALLTYPE CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                                      IDirect3DVertexDeclaration9** declaration) override;
    HRESULT STDMETHODCALLTYPE SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) override;
    HRESULT STDMETHODCALLTYPE GetVertexDeclaration(IDirect3DVertexDeclaration9** declaration) override;
    HRESULT STDMETHODCALLTYPE SetFVF(DWORD fvf) override;
    HRESULT STDMETHODCALLTYPE GetFVF(DWORD* fvf) override;
    HRESULT STDMETHODCALLTYPE CreateVertexShader(const DWORD* code, IDirect3DVertexShader9** shader) override;
    HRESULT STDMETHODCALLTYPE SetVertexShader(IDirect3DVertexShader9* shader) override;
    HRESULT STDMETHODCALLTYPE GetVertexShader(IDirect3DVertexShader9** shader) override;
    HRESULT STDMETHODCALLTYPE SetVertexShaderConstantF(UINT start, const float* data, UINT count) override;
    HRESULT STDMETHODCALLTYPE GetVertexShaderConstantF(UINT start, float* data, UINT count) override;
    HRESULT STDMETHODCALLTYPE SetVertexShaderConstantI(UINT start, const int* data, UINT count) override;
    HRESULT STDMETHODCALLTYPE GetVertexShaderConstantI(UINT start, int* data, UINT count) override;
    HRESULT STDMETHODCALLTYPE SetVertexShaderConstantB(UINT start, const WINBOOL* data, UINT count) override;
    HRESULT STDMETHODCALLTYPE GetVertexShaderConstantB(UINT start, WINBOOL* data, UINT count) override;
    HRESULT STDMETHODCALLTYPE SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset,
                                              UINT stride) override;
    HRESULT STDMETHODCALLTYPE GetStreamSource(UINT stream, IDirect3DVertexBuffer9** buffer, UINT* offset,
                                              UINT* stride) override;
    HRESULT STDMETHODCALLTYPE SetStreamSourceFreq(UINT stream, UINT divider) override;
    HRESULT STDMETHODCALLTYPE GetStreamSourceFreq(UINT stream, UINT* divider) override;
    HRESULT STDMETHODCALLTYPE SetIndices(IDirect3DIndexBuffer9* indices) override;
    HRESULT STDMETHODCALLTYPE GetIndices(IDirect3DIndexBuffer9** indices) override;
    HRESULT STDMETHODCALLTYPE CreatePixelShader(const DWORD* code, IDirect3DPixelShader9** shader) override;
    HRESULT STDMETHODCALLTYPE SetPixelShader(IDirect3DPixelShader9* shader) override;
    HRESULT STDMETHODCALLTYPE GetPixelShader(IDirect3DPixelShader9** shader) override;
    HRESULT STDMETHODCALLTYPE SetPixelShaderConstantF(UINT start, const float* data, UINT count) override;
    HRESULT STDMETHODCALLTYPE GetPixelShaderConstantF(UINT start, float* data, UINT count) override;
    HRESULT STDMETHODCALLTYPE SetPixelShaderConstantI(UINT start, const int* data, UINT count) override;
    HRESULT STDMETHODCALLTYPE GetPixelShaderConstantI(UINT start, int* data, UINT count) override;
    HRESULT STDMETHODCALLTYPE SetPixelShaderConstantB(UINT start, const WINBOOL* data, UINT count) override;
    HRESULT STDMETHODCALLTYPE GetPixelShaderConstantB(UINT start, WINBOOL* data, UINT count) override;
    HRESULT STDMETHODCALLTYPE DrawRectPatch(UINT handle, const float* segments,
                                            const D3DRECTPATCH_INFO* info) override;
    HRESULT STDMETHODCALLTYPE DrawTriPatch(UINT handle, const float* segments, const D3DTRIPATCH_INFO* info) override;
    HRESULT STDMETHODCALLTYPE DeletePatch(UINT handle) override;
    HRESULT STDMETHODCALLTYPE CreateQuery(D3DQUERYTYPE type, IDirect3DQuery9** query) override;

private:
    // What a standalone proxy remembers of the states it was given (bound objects not counted).
    struct Stream {
        IDirect3DVertexBuffer9* buffer = nullptr;
        UINT offset = 0;
        UINT stride = 0;
        UINT divider = 1;
    };
    struct State {
        std::map<DWORD, DWORD> renderStates;
        std::map<std::pair<DWORD, DWORD>, DWORD> stageStates;
        std::map<std::pair<DWORD, DWORD>, DWORD> samplerStates;
        std::map<DWORD, D3DMATRIX> transforms;
        std::map<DWORD, D3DLIGHT9> lights;
        std::map<DWORD, WINBOOL> lightEnables;
        std::map<DWORD, std::vector<float>> clipPlanes;
        std::map<DWORD, IDirect3DBaseTexture9*> textures;
        std::map<UINT, Stream> streams;
        std::vector<float> vertexF, pixelF;
        std::vector<int> vertexI, pixelI;
        std::vector<WINBOOL> vertexB, pixelB;
        D3DMATERIAL9 material{};
        D3DVIEWPORT9 viewport{};
        D3DCLIPSTATUS9 clipStatus{};
        RECT scissor{};
        DWORD fvf = 0;
        WINBOOL softwareVertexProcessing = FALSE;
        float nPatchSegments = 0.0f;
        UINT texturePalette = 0;
        IDirect3DVertexShader9* vertexShader = nullptr;
        IDirect3DPixelShader9* pixelShader = nullptr;
        IDirect3DVertexDeclaration9* declaration = nullptr;
        IDirect3DIndexBuffer9* indices = nullptr;
    };

    RecordingDevice(IDirect3DDevice9* inner, IDirect3D9* parent);
    ~RecordingDevice() override;

    // Standalone surfaces.
    void MakeImplicitSurfaces();  // from m_presentParameters, replacing the old ones
    void ReleaseImplicitSurfaces();
    HRESULT MakeSurface(const D3DSURFACE_DESC& desc, IDirect3DSurface9** surface);
    void ForgetSurface(IDirect3DSurface9* surface);

    void Record(const char* name, std::initializer_list<int64_t> args, const void* data = nullptr,
                size_t bytes = 0)
    {
        m_log.Add(name, args, data, bytes);
    }
    // Registers a wrapper the proxy made around an inner buffer.
    void AddWrapper(IUnknown* inner, IUnknown* wrapper);
    // The inner object of a wrapped buffer (the object itself when not wrapped).
    IDirect3DVertexBuffer9* Unwrap(IDirect3DVertexBuffer9* buffer) const;
    IDirect3DIndexBuffer9* Unwrap(IDirect3DIndexBuffer9* buffer) const;
    uint32_t NextBufferId() { return ++m_uiBufferIds; }

    IDirect3DDevice9* m_inner;  // counted; null when standalone
    IDirect3D9* m_parent;       // counted; may be null
    D3D9CallLog m_log;
    D3D9Script m_script;
    std::function<void(D3DCAPS9&)> m_capsEditor;
    std::optional<DWORD> m_behaviorFlags;
    D3DCAPS9 m_standaloneCaps{};
    D3DPRESENT_PARAMETERS m_presentParameters{};
    D3DDEVICE_CREATION_PARAMETERS m_creation{0, D3DDEVTYPE_HAL, nullptr, 0};
    mutable std::recursive_mutex m_wrapperMutex;
    std::map<IUnknown*, IUnknown*> m_wrappers;  // inner buffer -> wrapper (not counted)
    uint32_t m_uiBufferIds = 0;
    State m_state;
    IDirect3DSurface9* m_backBuffer = nullptr;        // owned
    IDirect3DSurface9* m_autoDepthStencil = nullptr;  // owned
    IDirect3DSurface9* m_renderTargets[4] = {};       // bound, not counted
    IDirect3DSurface9* m_depthStencil = nullptr;      // bound, not counted

    template <class Interface, class Desc>
    friend class RecordingBuffer;
};

} // namespace test
