/*
 * Keeps a mirror of the device state and forwards a write only when it changes the mirror. Each
 * setter follows the same path: reject an index out of range, compare with the mirror, update it,
 * then call the device if there is one. Render states also hold a second, saved value for a
 * one-level save and restore. The mirror is updated even without a device, so InitializeDefaults
 * has to run once a device is attached to bring the two back into step.
 */
#include "engine/dx9/NiDX9RenderStateManager.h"

#include "engine/dx9/NiDX9ShaderConstantStaging.h"
#include "engine/main/scene/NiFogProperty.h"
#include "engine/main/scene/NiMaterialProperty.h"

#include <cmath>
#include <cstring>

NiDX9RenderStateManager::NiDX9RenderStateManager(NiDX9Renderer* renderer, IDirect3DDevice9* device,
                                                 const D3DCAPS9& caps)
    : m_spDefaultAlpha(new NiAlphaProperty()), m_kLastFogColor(NiFogProperty::DEFAULT_FOG_COLOR),
      m_uiLastFogColor(PackFogColor(NiFogProperty::DEFAULT_FOG_COLOR)), m_kCaps(caps)
{
    // These three arrays have no initialisers in the class, so they hold garbage until filled
    // here. The texture and shader pointers already start as null.
    for (RenderState& state : m_akRenderStates) {
        state.m_uiCurrent = UNSET;
        state.m_uiSaved = UNSET;
    }
    for (DWORD& value : m_auiStageStates) {
        value = UNSET;
    }
    for (DWORD& value : m_auiSamplerStates) {
        value = UNSET;
    }
    SetRenderer(renderer, device);
}

NiDX9RenderStateManager* NiDX9RenderStateManager::Create(NiDX9Renderer* renderer, IDirect3DDevice9* device,
                                                         const D3DCAPS9& caps, bool hasDepthBuffer)
{
    auto* manager = new NiDX9RenderStateManager(renderer, device, caps);
    constexpr DWORD tableFog = D3DPRASTERCAPS_FOGTABLE | D3DPRASTERCAPS_WFOG;
    // Both capability bits are required; a device with only one of them does not get the flag, and
    // InitializeDefaults then leaves table fog off.
    if ((caps.RasterCaps & tableFog) == tableFog) {
        manager->m_uiCapsFlags |= CAPS_TABLE_FOG;
    }
    // The behaviour flags were read by SetRenderer inside the constructor. A mixed device does not
    // carry the software flag, so it starts as hardware processing, which is also how Direct3D
    // starts it.
    manager->m_bSoftwareVertexProcessing = (manager->m_uiBehaviorFlags & D3DCREATE_SOFTWARE_VERTEXPROCESSING) != 0;
    manager->m_uiZEnableDefault = hasDepthBuffer ? 1 : 0;
    manager->m_spConstantStaging = NiDX9ShaderConstantStaging::Create(manager, device, caps);
    return manager;
}

NiDX9RenderStateManager::~NiDX9RenderStateManager()
{
    m_spDefaultAlpha = nullptr;
    SetRenderer(nullptr, nullptr);
    if (m_spConstantStaging) {
        // The staging object is reference counted and was given a pointer to this manager, so the
        // link is cut before the reference is dropped in case another holder keeps it alive.
        m_spConstantStaging->SetRenderStateManager(nullptr);
        m_spConstantStaging = nullptr;
    }
    PurgeMaterial(NiMaterialProperty::GetDefault());
}

void NiDX9RenderStateManager::SetRenderer(NiDX9Renderer* renderer, IDirect3DDevice9* device)
{
    m_pkRenderer = renderer;
    if (device) {
        // The new reference is taken before the old one is released, so passing the current device
        // again cannot drop its count to zero in between. The mirror is not touched here.
        device->AddRef();
        D3DDEVICE_CREATION_PARAMETERS parameters;
        if (SUCCEEDED(device->GetCreationParameters(&parameters))) {
            m_uiBehaviorFlags = parameters.BehaviorFlags;
        }
    }
    if (m_pkDevice) {
        m_pkDevice->Release();
    }
    m_pkDevice = device;
}

uint32_t NiDX9RenderStateManager::GetBlendStageCount() const
{
    // Clamped because the caches have room for MAX_STAGES entries; a device reporting 8 stages
    // gives 8.
    return m_kCaps.MaxTextureBlendStages < MAX_STAGES ? m_kCaps.MaxTextureBlendStages : MAX_STAGES;
}

uint32_t NiDX9RenderStateManager::GetSamplerCount() const
{
    // The low word holds the version as major and minor bytes, while the high word only marks a
    // pixel shader. Pixel shader 3.0 is 0xFFFF0300, which masks to 0x0300 and passes; 1.4 masks to
    // 0x0104 and falls back to the stage count.
    return (m_kCaps.PixelShaderVersion & 0xFFFF) >= 0x0200 ? MAX_STAGES : GetBlendStageCount();
}

void NiDX9RenderStateManager::SetRenderState(D3DRENDERSTATETYPE state, DWORD value)
{
    // The unsigned cast lets one comparison reject negative values as well.
    if (static_cast<uint32_t>(state) >= MAX_RENDER_STATES || m_akRenderStates[state].m_uiCurrent == value) {
        return;
    }
    m_akRenderStates[state].m_uiCurrent = value;
    if (m_pkDevice) {
        m_pkDevice->SetRenderState(state, value);
    }
}

DWORD NiDX9RenderStateManager::GetRenderState(D3DRENDERSTATETYPE state) const
{
    return static_cast<uint32_t>(state) < MAX_RENDER_STATES ? m_akRenderStates[state].m_uiCurrent : UNSET;
}

DWORD NiDX9RenderStateManager::GetSavedRenderState(D3DRENDERSTATETYPE state) const
{
    return static_cast<uint32_t>(state) < MAX_RENDER_STATES ? m_akRenderStates[state].m_uiSaved : UNSET;
}

void NiDX9RenderStateManager::SaveAndSetRenderState(D3DRENDERSTATETYPE state, DWORD value)
{
    if (static_cast<uint32_t>(state) >= MAX_RENDER_STATES) {
        return;
    }
    RenderState& entry = m_akRenderStates[state];
    if (entry.m_uiCurrent != value && m_pkDevice) {
        m_pkDevice->SetRenderState(state, value);
    }
    // Saved even when the value did not change, so that the matching restore finds the right
    // value. There is only one level: with 1 current, saving and setting 5 and then 7 leaves 5 as
    // the saved value, and the 1 is lost.
    entry.m_uiSaved = entry.m_uiCurrent;
    entry.m_uiCurrent = value;
}

void NiDX9RenderStateManager::RestoreRenderState(D3DRENDERSTATETYPE state)
{
    if (static_cast<uint32_t>(state) >= MAX_RENDER_STATES) {
        return;
    }
    // Undoes plain SetRenderState calls made since the save too: save 1 and set 5, then set 7, and
    // the restore returns to 1. The saved value stays, so a second restore does nothing.
    RenderState& entry = m_akRenderStates[state];
    if (entry.m_uiSaved == entry.m_uiCurrent) {
        return;
    }
    if (m_pkDevice) {
        m_pkDevice->SetRenderState(state, entry.m_uiSaved);
    }
    entry.m_uiCurrent = entry.m_uiSaved;
}

void NiDX9RenderStateManager::SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE state, DWORD value)
{
    if (stage >= MAX_STAGES || static_cast<uint32_t>(state) >= STAGE_STATES) {
        return;
    }
    // One flat array with STAGE_STATES entries per stage: stage 2, state 1 is entry 2 * 33 + 1 =
    // 67.
    DWORD& cached = m_auiStageStates[stage * STAGE_STATES + state];
    if (cached == value) {
        return;
    }
    cached = value;
    if (m_pkDevice) {
        m_pkDevice->SetTextureStageState(stage, state, value);
    }
}

DWORD NiDX9RenderStateManager::GetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE state) const
{
    if (stage >= MAX_STAGES || static_cast<uint32_t>(state) >= STAGE_STATES) {
        return UNSET;
    }
    return m_auiStageStates[stage * STAGE_STATES + state];
}

void NiDX9RenderStateManager::SetSamplerState(uint32_t sampler, uint32_t engineIndex, DWORD value)
{
    if (sampler >= MAX_STAGES || engineIndex >= SAMPLER_STATES) {
        return;
    }
    const DWORD type = SAMPLER_STATE[engineIndex];
    // Indexed by the Direct3D type, not the engine index, because InitializeDefaults fills the
    // array that way. Sampler 2 with engine index 4 maps to type 5 and entry 2 * 14 + 5 = 33.
    DWORD& cached = m_auiSamplerStates[sampler * SAMPLER_STATES + type];
    if (cached == value) {
        return;
    }
    cached = value;
    if (m_pkDevice) {
        m_pkDevice->SetSamplerState(sampler, static_cast<D3DSAMPLERSTATETYPE>(type), value);
    }
}

DWORD NiDX9RenderStateManager::GetSamplerState(uint32_t sampler, uint32_t engineIndex) const
{
    if (sampler >= MAX_STAGES || engineIndex >= SAMPLER_STATES) {
        return UNSET;
    }
    return m_auiSamplerStates[sampler * SAMPLER_STATES + SAMPLER_STATE[engineIndex]];
}

void NiDX9RenderStateManager::SetTexture(uint32_t sampler, IDirect3DBaseTexture9* texture)
{
    // Textures are compared by address only. If a released texture stayed in the mirror, a new one
    // at the same address would be taken for already bound, which is why ClearTexture has to run
    // before the release.
    if (sampler >= MAX_STAGES || m_apkTextures[sampler] == texture) {
        return;
    }
    m_apkTextures[sampler] = texture;
    if (m_pkDevice) {
        m_pkDevice->SetTexture(sampler, texture);
    }
}

IDirect3DBaseTexture9* NiDX9RenderStateManager::GetTexture(uint32_t sampler) const
{
    return sampler < MAX_STAGES ? m_apkTextures[sampler] : nullptr;
}

void NiDX9RenderStateManager::ClearTexture(IDirect3DBaseTexture9* texture)
{
    for (uint32_t sampler = 0; sampler < MAX_STAGES; ++sampler) {
        if (m_apkTextures[sampler] != texture) {
            continue;
        }
        m_apkTextures[sampler] = nullptr;
        if (m_pkDevice) {
            m_pkDevice->SetTexture(sampler, nullptr);
        }
    }
}

void NiDX9RenderStateManager::SetVertexShader(IDirect3DVertexShader9* shader)
{
    if (m_pkVertexShader == shader) {
        return;
    }
    m_pkVertexShader = shader;
    if (m_pkDevice) {
        m_pkDevice->SetVertexShader(shader);
    }
}

void NiDX9RenderStateManager::SetPixelShader(IDirect3DPixelShader9* shader)
{
    if (m_pkPixelShader == shader) {
        return;
    }
    m_pkPixelShader = shader;
    if (m_pkDevice) {
        m_pkDevice->SetPixelShader(shader);
    }
}

void NiDX9RenderStateManager::SetFVF(DWORD fvf)
{
    // An FVF and a declaration replace each other on the device, so an equal FVF may be skipped
    // only while no declaration has been set since. Setting an FVF, a declaration and the same FVF
    // again calls the device three times.
    if (m_uiFVF == fvf && !m_bDeclarationCurrent) {
        return;
    }
    m_uiFVF = fvf;
    m_bDeclarationCurrent = false;
    if (m_pkDevice) {
        m_pkDevice->SetFVF(fvf);
    }
}

void NiDX9RenderStateManager::SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration)
{
    if (m_pkDeclaration == declaration && m_bDeclarationCurrent) {
        return;
    }
    m_pkDeclaration = declaration;
    m_bDeclarationCurrent = true;
    if (m_pkDevice) {
        m_pkDevice->SetVertexDeclaration(declaration);
    }
}

void NiDX9RenderStateManager::ForgetVertexShader(IDirect3DVertexShader9* shader)
{
    if (shader != m_pkVertexShader) {
        return;
    }
    if (m_pkDevice) {
        m_pkDevice->SetVertexShader(nullptr);
    }
    m_pkVertexShader = nullptr;
}

void NiDX9RenderStateManager::PurgeMaterial(NiMaterialProperty* material)
{
    m_kMaterials.Purge(material);
}

void NiDX9RenderStateManager::SetSoftwareVertexProcessing(bool on)
{
    // Direct3D allows switching only on devices created with mixed processing; for others the
    // request is dropped and the flag keeps its value.
    if (on == m_bSoftwareVertexProcessing || !(m_uiBehaviorFlags & D3DCREATE_MIXED_VERTEXPROCESSING)) {
        return;
    }
    m_bSoftwareVertexProcessing = on;
    if (m_pkDevice) {
        m_pkDevice->SetSoftwareVertexProcessing(on ? TRUE : FALSE);
    }
    ForgetVertexShader(m_pkVertexShader);
}

void NiDX9RenderStateManager::SetCameraNearAndFar(float nearPlane, float farPlane)
{
    m_fCameraNear = nearPlane;
    m_fCameraFar = farPlane;
    m_fCameraDepthRange = farPlane - nearPlane;
}

void NiDX9RenderStateManager::SetMaxFogValue(float value)
{
    if (value <= 0.0f) {
        // Keeps the division below finite; a value of 0 gives a factor of about 99999, 0.5 gives 1
        // and 1 gives 0.
        value = 0.00001f;
    }
    m_fMaxFogValue = value;
    m_fMaxFogFactor = 1.0f / value - 1.0f;
}

uint32_t NiDX9RenderStateManager::PackFogColor(const NiColor& color)
{
    // Each channel: the component x 255 truncated toward zero, low 8 bits kept.
    auto channel = [](float component) -> uint32_t {
        const float scaled = std::trunc(component * 255.0f);
        // Converting a float outside the int32 range is undefined in C++. The negated form also
        // catches NaN, for which both comparisons are false.
        if (!(scaled > -2147483648.0f && scaled < 2147483648.0f)) {
            return 0;  // NaN or far outside any colour: no defined byte
        }
        // Goes through a signed integer because converting a negative float directly to unsigned
        // is undefined. Values above 1 wrap rather than clamp: 1.5 becomes 382, or 0x17E, and
        // leaves 0x7E.
        return static_cast<uint32_t>(static_cast<int32_t>(scaled)) & 0xFF;
    };
    // Alpha is fixed at 255. Red 1, green 0.5 and blue 0 pack to 0xFFFF7F00, since 127.5 is
    // truncated to 127.
    return 0xFF000000u | channel(color.r) << 16 | channel(color.g) << 8 | channel(color.b);
}
