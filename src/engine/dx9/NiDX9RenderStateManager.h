#pragma once
// The only way the renderer, its shaders, passes and texture stages change Direct3D 9 device state.
//
// The manager mirrors every render state, texture-stage state, sampler state, bound texture, shader,
// FVF and vertex declaration it has written and calls the device only when a request differs from
// the mirror ("cached"). Every cache entry starts at the sentinel 0x7FFFFFFF, so the first write of
// any real value reaches the device. It also turns the engine's render-state properties into device
// states through fixed conversion tables, and resets the device to known defaults after creation
// and after every device reset (InitializeDefaults).
//
// TRAP: between resets the mirror is trusted. A state set on the device directly, bypassing the
// manager, is not seen, and a later request for the mirrored value is skipped.
//
// Render thread only; device call results are ignored. This file holds the caches and setters;
// NiDX9RenderStateManager_properties.cpp the property steps, NiDX9RenderStateManager_defaults.cpp the
// default tables and the reset.

#include "engine/dx9/NiDX9MaterialCache.h"
#include "engine/main/scene/NiAlphaProperty.h"
#include "engine/main/math/NiColor.h"
#include "engine/main/object/NiPointer.h"
#include "engine/main/object/NiRefObject.h"

#include <d3d9.h>

#include <cstdint>
#include <iterator>

class NiDX9Renderer;
class NiDX9ShaderConstantStaging;
class NiFogProperty;
class NiMaterialProperty;
class NiPropertyState;
class NiStencilProperty;
class NiTransform;
class NiZBufferProperty;

class NiDX9RenderStateManager : public NiRefObject {
public:
    static constexpr DWORD UNSET = 0x7FFFFFFF;  // the cache sentinel
    static constexpr uint32_t MAX_RENDER_STATES = 256;
    static constexpr uint32_t MAX_STAGES = 16;
    static constexpr uint32_t STAGE_STATES = 33;    // D3DTEXTURESTAGESTATETYPE 0-32
    static constexpr uint32_t SAMPLER_STATES = 14;  // engine sampler indices 0-13
    static constexpr uint32_t CAPS_TABLE_FOG = 0x1;  // RasterCaps has FOGTABLE and WFOG

    // --- conversion tables (engine index -> Direct3D value), read by other renderer code too ---
    static constexpr DWORD VERTEX_BLEND[] = {D3DVBF_DISABLE, D3DVBF_1WEIGHTS, D3DVBF_1WEIGHTS, D3DVBF_2WEIGHTS,
                                              D3DVBF_3WEIGHTS};  // by bones per vertex
    static constexpr DWORD BLEND[] = {D3DBLEND_ONE,       D3DBLEND_ZERO,         D3DBLEND_SRCCOLOR,
                                        D3DBLEND_INVSRCCOLOR, D3DBLEND_DESTCOLOR,  D3DBLEND_INVDESTCOLOR,
                                        D3DBLEND_SRCALPHA,  D3DBLEND_INVSRCALPHA,  D3DBLEND_DESTALPHA,
                                        D3DBLEND_INVDESTALPHA, D3DBLEND_SRCALPHASAT};
    static constexpr DWORD ALPHA_TEST[] = {D3DCMP_ALWAYS,  D3DCMP_LESS,     D3DCMP_EQUAL,        D3DCMP_LESSEQUAL,
                                            D3DCMP_GREATER, D3DCMP_NOTEQUAL, D3DCMP_GREATEREQUAL, D3DCMP_NEVER};
    static constexpr DWORD DEPTH_TEST[] = {D3DCMP_ALWAYS,  D3DCMP_LESS,     D3DCMP_EQUAL,        D3DCMP_LESSEQUAL,
                                            D3DCMP_GREATER, D3DCMP_NOTEQUAL, D3DCMP_GREATEREQUAL, D3DCMP_NEVER};
    static constexpr DWORD STENCIL_TEST[] = {D3DCMP_NEVER,   D3DCMP_LESS,     D3DCMP_EQUAL,        D3DCMP_LESSEQUAL,
                                              D3DCMP_GREATER, D3DCMP_NOTEQUAL, D3DCMP_GREATEREQUAL, D3DCMP_ALWAYS};
    static constexpr DWORD STENCIL_ACTION[] = {D3DSTENCILOP_KEEP,    D3DSTENCILOP_ZERO,    D3DSTENCILOP_REPLACE,
                                                D3DSTENCILOP_INCRSAT, D3DSTENCILOP_DECRSAT, D3DSTENCILOP_INVERT};
    // [stencil draw mode][cull reversal]
    static constexpr DWORD CULL[][2] = {{D3DCULL_CW, D3DCULL_CCW},
                                         {D3DCULL_CW, D3DCULL_CCW},
                                         {D3DCULL_CCW, D3DCULL_CW},
                                         {D3DCULL_NONE, D3DCULL_NONE}};
    // Engine sampler index -> D3DSAMPLERSTATETYPE: k + 1 for 0-12, 0 for 13.
    static constexpr DWORD SAMPLER_STATE[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 0};

    // The device is the renderer's (given here so the manager can exist before the renderer does).
    // Copies the capabilities, reads the device's vertex processing from its creation parameters and
    // creates the shader-constant staging object. `hasDepthBuffer` becomes the D3DRS_ZENABLE default.
    static NiDX9RenderStateManager* Create(NiDX9Renderer* renderer, IDirect3DDevice9* device, const D3DCAPS9& caps,
                                           bool hasDepthBuffer);
    ~NiDX9RenderStateManager() override;

    // Stores the renderer and takes a counted reference to the device (null releases it).
    void SetRenderer(NiDX9Renderer* renderer, IDirect3DDevice9* device);
    NiDX9Renderer* GetRenderer() const { return m_pkRenderer; }
    IDirect3DDevice9* GetDevice() const { return m_pkDevice; }
    const D3DCAPS9& GetCaps() const { return m_kCaps; }
    uint32_t GetCapsFlags() const { return m_uiCapsFlags; }
    NiDX9ShaderConstantStaging* GetConstantStaging() const { return m_spConstantStaging; }
    // 16 with pixel shaders 2.0 or later, else the blend-stage count (at most 16).
    uint32_t GetSamplerCount() const;
    uint32_t GetBlendStageCount() const;  // MaxTextureBlendStages, at most 16

    // --- cached setters ---
    void SetRenderState(D3DRENDERSTATETYPE state, DWORD value);  // the saved value is untouched
    DWORD GetRenderState(D3DRENDERSTATETYPE state) const;        // the mirrored value
    DWORD GetSavedRenderState(D3DRENDERSTATETYPE state) const;
    // For pass state lists: saved := current, then current := value (the device is called only when
    // the value differs). RestoreRenderState puts the saved value back when it differs.
    void SaveAndSetRenderState(D3DRENDERSTATETYPE state, DWORD value);
    void RestoreRenderState(D3DRENDERSTATETYPE state);

    void SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE state, DWORD value);
    DWORD GetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE state) const;
    // `engineIndex` is mapped through SAMPLER_STATE first.
    void SetSamplerState(uint32_t sampler, uint32_t engineIndex, DWORD value);
    DWORD GetSamplerState(uint32_t sampler, uint32_t engineIndex) const;

    void SetTexture(uint32_t sampler, IDirect3DBaseTexture9* texture);  // not counted
    IDirect3DBaseTexture9* GetTexture(uint32_t sampler) const;
    // Unbinds the texture from every sampler that holds it. Called before a texture is released.
    void ClearTexture(IDirect3DBaseTexture9* texture);

    void SetVertexShader(IDirect3DVertexShader9* shader);
    IDirect3DVertexShader9* GetVertexShader() const { return m_pkVertexShader; }
    void SetPixelShader(IDirect3DPixelShader9* shader);
    IDirect3DPixelShader9* GetPixelShader() const { return m_pkPixelShader; }
    // Called also when the declaration was set last, whatever the FVF.
    void SetFVF(DWORD fvf);
    // Called also when the FVF was set last, whatever the declaration.
    void SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration);
    // When `shader` is the bound vertex shader: the device's becomes null and the mirror 0.
    void ForgetVertexShader(IDirect3DVertexShader9* shader);

    // --- engine properties ---
    // Fill mode, shading, alpha, z-buffer, dither, specular, stencil, material, fog, in that order.
    void UpdateRenderState(const NiPropertyState* state);
    void SetAlpha(const NiAlphaProperty* alpha);
    void SetZBuffer(const NiZBufferProperty* zbuffer);
    void SetStencil(const NiStencilProperty* stencil);
    void SetFog(const NiFogProperty* fog);
    // D3DRS_NORMALIZENORMALS: off for a uniform scale within [0.99, 1.01] unless normalisation is forced.
    void UpdateNormalization(const NiTransform& world);
    void SetForceNormalization(bool force) { m_bForceNormalization = force; }  // skinned drawing with scale

    NiDX9MaterialCache& GetMaterialCache() { return m_kMaterials; }
    // Detaches and frees the renderer record of a material property.
    void PurgeMaterial(NiMaterialProperty* material);

    // --- vertex processing ---
    // Acts only on a mixed device when `on` changes: the device switches and the bound vertex shader
    // is forgotten, so the next pass sets its shader again.
    void SetSoftwareVertexProcessing(bool on);
    bool GetSoftwareVertexProcessing() const { return m_bSoftwareVertexProcessing; }

    // --- values the renderer writes ---
    void SetCameraNearAndFar(float nearPlane, float farPlane);  // also the depth range
    void SetMaxFogValue(float value);                          // at or below 0 becomes 0.00001
    float GetMaxFogValue() const { return m_fMaxFogValue; }
    float GetMaxFogFactor() const { return m_fMaxFogFactor; }  // 1 / max fog value - 1
    uint32_t GetFogColor() const { return m_uiLastFogColor; }  // the packed D3DRS_FOGCOLOR last set
    float GetCameraNear() const { return m_fCameraNear; }
    float GetCameraFar() const { return m_fCameraFar; }
    void SetCullReversal(bool reversed) { m_uiCullReversal = reversed ? 1 : 0; }
    // Mirrors the projection left to right (the renderer's camera reads it).
    void SetLeftRightSwap(bool swap) { m_bLeftRightSwap = swap; }
    bool GetLeftRightSwap() const { return m_bLeftRightSwap; }
    bool GetCullReversal() const { return m_uiCullReversal != 0; }

    // The reset: every default render, stage and sampler state written unconditionally, shaders,
    // FVF, declaration and bound textures forgotten, the engine's default material current, then the
    // engine's own defaults on top.
    void InitializeDefaults();

private:
    struct RenderState {
        DWORD m_uiCurrent;
        DWORD m_uiSaved;
    };

    NiDX9RenderStateManager(NiDX9Renderer* renderer, IDirect3DDevice9* device, const D3DCAPS9& caps);

    static uint32_t PackFogColor(const NiColor& color);

    uint32_t m_uiCapsFlags = 0;
    NiAlphaPropertyPtr m_spDefaultAlpha;
    float m_fCameraNear = 0.0f;
    float m_fCameraFar = 0.0f;
    float m_fCameraDepthRange = 0.0f;
    float m_fMaxFogFactor = 0.0f;  // 1 / f - 1
    float m_fMaxFogValue = 1.0f;   // f
    NiColor m_kLastFogColor;
    uint32_t m_uiLastFogColor = 0;  // packed D3DCOLOR
    uint32_t m_uiCullReversal = 0;
    NiDX9MaterialCache m_kMaterials;
    DWORD m_uiZEnableDefault = 0;  // D3DRS_ZENABLE of the reset: has a depth buffer
    RenderState m_akRenderStates[MAX_RENDER_STATES];
    DWORD m_auiStageStates[MAX_STAGES * STAGE_STATES];
    DWORD m_auiSamplerStates[MAX_STAGES * SAMPLER_STATES];
    IDirect3DBaseTexture9* m_apkTextures[MAX_STAGES] = {};
    IDirect3DVertexShader9* m_pkVertexShader = nullptr;
    IDirect3DPixelShader9* m_pkPixelShader = nullptr;
    DWORD m_uiFVF = 0;
    IDirect3DVertexDeclaration9* m_pkDeclaration = nullptr;
    bool m_bDeclarationCurrent = false;
    NiPointer<NiDX9ShaderConstantStaging> m_spConstantStaging;
    bool m_bForceNormalization = false;       // set by the skinned drawing path
    bool m_bForceNormalizationOther = false;  // never set
    bool m_bSoftwareVertexProcessing = false;
    bool m_bLeftRightSwap = false;
    DWORD m_uiBehaviorFlags = 0;  // the device's creation flags
    D3DCAPS9 m_kCaps;
    IDirect3DDevice9* m_pkDevice = nullptr;  // counted
    NiDX9Renderer* m_pkRenderer = nullptr;
};

static_assert(std::size(NiDX9RenderStateManager::VERTEX_BLEND) == 5);
static_assert(std::size(NiDX9RenderStateManager::BLEND) == NiAlphaProperty::ALPHA_MAX_MODES);
static_assert(std::size(NiDX9RenderStateManager::ALPHA_TEST) == NiAlphaProperty::TEST_MAX_MODES);
static_assert(std::size(NiDX9RenderStateManager::DEPTH_TEST) == 8);
static_assert(std::size(NiDX9RenderStateManager::STENCIL_TEST) == 8);
static_assert(std::size(NiDX9RenderStateManager::STENCIL_ACTION) == 6);
static_assert(std::size(NiDX9RenderStateManager::CULL) == 4);
static_assert(std::size(NiDX9RenderStateManager::SAMPLER_STATE) == NiDX9RenderStateManager::SAMPLER_STATES);

using NiDX9RenderStateManagerPtr = NiPointer<NiDX9RenderStateManager>;
