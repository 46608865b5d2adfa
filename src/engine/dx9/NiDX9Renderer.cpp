// NiDX9Renderer: construction, destruction, the shader list and the operations that only read or
// write a field or hand a request to one of the managers. The operations of renderer parts that are
// not built yet answer nothing, false or null here.
#include "engine/dx9/NiDX9Renderer.h"

#include "engine/dx9/NiD3DDefaultShader.h"
#include "engine/dx9/NiD3DShaderBinding.h"
#include "engine/dx9/NiD3DShaderDeclaration.h"

#include "engine/dx9/NiDX92DBufferData.h"
#include "engine/dx9/NiDX9AdditionalDepthStencilBufferData.h"
#include "engine/dx9/NiDX9BufferGroupManager.h"
#include "engine/dx9/NiDX9Check.h"
#include "engine/dx9/NiDX9FragmentShader.h"
#include "engine/dx9/NiDX9IndexBufferManager.h"
#include "engine/dx9/NiDX9LightSlotManager.h"
#include "engine/dx9/NiDX9PersistentSrcTextureRendererData.h"
#include "engine/dx9/NiDX9RenderStateManager.h"
#include "engine/dx9/NiDX9ShadowWriteShader.h"
#include "engine/dx9/NiDX9TexturePreparer.h"
#include "engine/dx9/NiDX9VertexBufferManager.h"
#include "engine/main/scene/NiLight.h"
#include "engine/main/geometry/NiSkinPartition.h"
#include "engine/material/NiSingleShaderMaterial.h"

#include <algorithm>

NI_IMPLEMENT_RTTI(NiDX9Renderer, NiRenderer);

namespace {

// This value and the next belong to the process, not to one renderer: ResetToDefaults leaves them
// alone and a later renderer finds them as last set.
uint16_t s_usMipmapSkipLevel = 0;     // top mipmap levels source textures drop
bool s_bShadowWriteCulling = true;    // read by the shadow-write shader

// The four NiRenderer values a Direct3D 9 renderer starts with.
constexpr float kBackEndValues[] = {0.01f, 0.99f, 0.01f, 0.99f};

// Only single-shader materials hold a shader that can be cleared this way; null and other kinds of
// material are left alone.
void ClearSingleShader(NiMaterial* material)
{
    if (material && NiSingleShaderMaterial::ms_kRTTI.IsBaseOf(material->GetType())) {
        static_cast<NiSingleShaderMaterial*>(material)->SetShader(nullptr);
    }
}

// Clamps after scaling and then drops the fraction: 0.5 becomes 127.5 and then 127, 1.2 is held at
// 255, and negative channels give 0.
uint8_t ToByte(float channel)
{
    return static_cast<uint8_t>(std::clamp(channel * 255.0f, 0.0f, 255.0f));
}

} // namespace

NiDX9Renderer::NiDX9Renderer()
{
    ResetToDefaults();
}

void NiDX9Renderer::ResetToDefaults()
{
    std::copy(std::begin(kBackEndValues), std::end(kBackEndValues), m_afBackEndValues);
    m_kD3DCaps9 = {};
    // Only the diagonal is written, so the other elements must already be zero. The four copies
    // below have to come after this loop.
    for (uint32_t i = 0; i < 4; ++i) {
        m_kD3DIdentity.m[i][i] = 1.0f;
    }
    m_kD3DMat = m_kD3DIdentity;
    m_kD3DView = m_kD3DIdentity;
    m_kD3DProj = m_kD3DIdentity;
    m_kInvView = m_kD3DIdentity;
    m_kCurrentFrustum = NiFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 2.0f, false);
    m_kCurrentViewport = NiRect<float>(0.0f, 1.0f, 1.0f, 0.0f);
    FillBitsPerPixelTable();
}

// The order is the point of this destructor: bindings are undone first, then shaders, textures,
// render targets and managers let go, and the device itself is released after them. Moving a step
// below the device release could leave an object holding on to a device that is being given up.
NiDX9Renderer::~NiDX9Renderer()
{
    // What the device still holds goes first, while the render-state manager knows it.
    if (m_pkD3DDevice) {
        if (m_spRenderState) {
            for (uint32_t stage = 0; stage < NiDX9RenderStateManager::MAX_STAGES; ++stage) {
                if (m_spRenderState->GetTexture(stage)) {
                    m_spRenderState->SetTexture(stage, nullptr);
                }
            }
        }
        // The device keeps a reference to each bound vertex and index buffer, so unbinding them
        // lets the later releases really free them.
        for (uint32_t stream = 0; stream < m_uiMaxStreams; ++stream) {
            NI_D3D_CHECK(m_pkD3DDevice->SetStreamSource(stream, nullptr, 0, 0));
        }
        NI_D3D_CHECK(m_pkD3DDevice->SetIndices(nullptr));
    }
    ReleaseTextureDefaults();
    ReleaseBatch();
    m_kPrecache.clear();
    m_spScreenTextureState = nullptr;

    // Materials drop the shaders they made for this device.
    NiMaterial::UnloadShadersForAllMaterials();
    ClearSingleShader(m_spRendererDefaultMaterial);
    ClearSingleShader(m_spInitialDefaultMaterial);
    ClearSingleShader(m_spDefaultMaterial);

    // Shaders drop what they hold on this device and forget the renderer; the list empties. Then
    // the shader system's classes and programs let the device go.
    {
        // Works on a copy, because a shader may change m_kShaders while it lets go, which would
        // invalidate the loop's iterators.
        const std::vector<NiD3DShaderInterface*> shaders = m_kShaders;
        for (NiD3DShaderInterface* shader : shaders) {
            shader->ReleaseDeviceResources();
            shader->SetD3DRenderer(nullptr);
        }
        m_kShaders.clear();
    }
    // The binding is shared, so it is detached only when it points to this renderer; one attached
    // to another renderer stays.
    if (NiD3DShaderBinding::GetAttachedRenderer() == this) {
        NiD3DShaderBinding::Detach();
    }

    NiDX9AdditionalDepthStencilBufferData::ReleaseAllSurfaces();
    m_kTexturesToRecreate.clear();
    m_kRenderedTextures.RemoveAll();
    m_kRenderedCubeMaps.RemoveAll();
    m_kDynamicTextures.RemoveAll();
    PurgeAllTextures();

    // GetNext fills in the window and group and moves `pos` on, and the loop ends when `pos`
    // becomes null. The buffers may outlive this renderer through other references, so their
    // renderer data is cleared before the groups are dropped.
    NiTMapIterator pos = m_kOnscreenGroups.GetFirstPos();
    while (pos) {
        HWND window;
        NiRenderTargetGroupPtr group;
        m_kOnscreenGroups.GetNext(pos, window, group);
        for (uint32_t i = 0; i < group->GetBufferCount(); ++i) {
            if (Ni2DBuffer* buffer = group->GetBuffer(i)) {
                buffer->SetRendererData(nullptr);
            }
        }
        if (NiDepthStencilBuffer* depthStencil = group->GetDepthStencilBuffer()) {
            depthStencil->SetRendererData(nullptr);
        }
    }
    m_kOnscreenGroups.RemoveAll();
    m_kBuffersToPresent.clear();
    m_pkCurrRenderTargetGroup = nullptr;
    m_pkCurrOnscreenRenderTargetGroup = nullptr;

    pos = m_kDepthStencilFormats.GetFirstPos();
    while (pos) {
        uint32_t format;
        NiPixelFormat* record;
        m_kDepthStencilFormats.GetNext(pos, format, record);
        // The map holds plain pointers, so each record is deleted here; RemoveAll then drops the
        // entries.
        delete record;
    }
    m_kDepthStencilFormats.RemoveAll();

    m_spVBManager = nullptr;
    m_spIBManager = nullptr;
    if (m_spBufferGroupManager) {
        // The groups are destroyed through their manager, so this has to happen before the
        // manager's pointer is cleared.
        m_spBufferGroupManager->DestroyGroup(m_pkStaticGroup);
        m_spBufferGroupManager->DestroyGroup(m_pkDynamicGroup);
    }
    m_pkStaticGroup = nullptr;
    m_pkDynamicGroup = nullptr;
    m_spBufferGroupManager = nullptr;
    m_spRenderState = nullptr;
    m_spTexturePreparer = nullptr;
    // A plain owning pointer, unlike the smart pointers around it, so it needs an explicit delete.
    delete m_pkLightManager;
    m_pkLightManager = nullptr;
    NiDX92DBufferData::ForgetBoundSurfaces();
    // Comes after the steps that let go of device objects, because the expected remaining count
    // passed here is 0.
    NiDX9ReleaseExpecting(m_pkD3DDevice, 0, "the device");

    m_kResetNotifications.clear();
    m_kLostDeviceNotifications.clear();

    // Persistent texture data read from now on is the engine's own kind again.
    NiPersistentSrcTextureRendererData::ResetCreateFunction();

    m_spRendererDefaultMaterial = nullptr;
    m_spDefaultShader = nullptr;
    m_spTwoTexelTexture = nullptr;
    m_spDefaultRenderTargetGroup = nullptr;
}

// --- clearing values ---

void NiDX9Renderer::SetBackgroundColor(const NiColorRGBA& color)
{
    // Stored as one packed ARGB word: red 1, green 0.5, blue 0 and alpha 1 give 0xFFFF7F00.
    m_uiBackground = D3DCOLOR_ARGB(ToByte(color.a), ToByte(color.r), ToByte(color.g), ToByte(color.b));
}

void NiDX9Renderer::SetBackgroundColor(const NiColor& color)
{
    SetBackgroundColor(NiColorRGBA(color.r, color.g, color.b, 1.0f));
}

void NiDX9Renderer::GetBackgroundColor(NiColorRGBA& color) const
{
    // The colour comes back from 8-bit channels, so it may differ slightly from the one set: 0.5
    // was stored as 127 and returns as about 0.498.
    constexpr float kScale = 1.0f / 255.0f;
    color.a = static_cast<float>((m_uiBackground >> 24) & 0xFF) * kScale;
    color.r = static_cast<float>((m_uiBackground >> 16) & 0xFF) * kScale;
    color.g = static_cast<float>((m_uiBackground >> 8) & 0xFF) * kScale;
    color.b = static_cast<float>(m_uiBackground & 0xFF) * kScale;
}

// Multiplies view by projection in that order, as Direct3D's row vectors need, and stores the
// result row by row: row 1, column 2 lands in element 6. The result is the identity while both
// matrices still have their starting values.
bool NiDX9Renderer::GetViewProjectionMatrix(float (&matrix)[16]) const
{
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += m_kD3DView.m[row][k] * m_kD3DProj.m[k][column];
            }
            matrix[row * 4 + column] = sum;
        }
    }
    return true;
}

void NiDX9Renderer::SetSamplerBorderColor(uint32_t samplerCount, uint32_t color)
{
    if (!m_spRenderState) {
        return;
    }
    // Engine sampler index 3 is D3DSAMP_BORDERCOLOR (NiDX9RenderStateManager::SAMPLER_STATE).
    constexpr uint32_t kBorderColorIndex = D3DSAMP_BORDERCOLOR - 1;
    // The index is the Direct3D constant less one, 4 - 1 = 3. If the engine's sampler table is
    // ever reordered, the build stops here instead of a different state being set.
    static_assert(NiDX9RenderStateManager::SAMPLER_STATE[kBorderColorIndex] == D3DSAMP_BORDERCOLOR);
    // A request for more samplers than the manager has is cut to its count, so the loop never goes
    // past the last one.
    const uint32_t count = std::min(samplerCount, m_spRenderState->GetSamplerCount());
    for (uint32_t sampler = 0; sampler < count; ++sampler) {
        m_spRenderState->SetSamplerState(sampler, kBorderColorIndex, color);
    }
}

// --- formats and materials ---

const NiPixelFormat* NiDX9Renderer::FindClosestPixelFormat(const NiTexture::FormatPrefs& prefs) const
{
    return NiDX9ChooseTextureFormat(prefs, m_akTextureFormats[0]);
}

void NiDX9Renderer::UseRendererDefaultMaterial()
{
    // Until the renderer has its own default material, the current default stays in use.
    if (m_spRendererDefaultMaterial) {
        SetDefaultMaterial(m_spRendererDefaultMaterial);
    }
}

bool NiDX9Renderer::SetMipmapSkipLevel(uint16_t levels)
{
    // Only records the number; this call does nothing to textures that already exist.
    s_usMipmapSkipLevel = levels;
    return true;
}

uint16_t NiDX9Renderer::GetMipmapSkipLevel() const
{
    return s_usMipmapSkipLevel;
}

bool NiDX9Renderer::GetLeftRightSwap() const
{
    return m_spRenderState && m_spRenderState->GetLeftRightSwap();
}

bool NiDX9Renderer::SetLeftRightSwap(bool swap)
{
    if (m_spRenderState) {
        m_spRenderState->SetLeftRightSwap(swap);
    }
    return true;
}

float NiDX9Renderer::GetMaxFogValue() const
{
    // Without a render-state manager the answer is 1, and SetMaxFogValue drops its value, so set
    // it once the manager exists.
    return m_spRenderState ? m_spRenderState->GetMaxFogValue() : 1.0f;
}

void NiDX9Renderer::SetMaxFogValue(float value)
{
    if (m_spRenderState) {
        m_spRenderState->SetMaxFogValue(value);
    }
}

void NiDX9Renderer::SetShadowWriteCulling(bool chooseCullMode)
{
    s_bShadowWriteCulling = chooseCullMode;
}

bool NiDX9Renderer::GetShadowWriteCulling()
{
    return s_bShadowWriteCulling;
}

// --- shaders ---

NiDX9Renderer* NiDX9Renderer::GetCurrentDX9()
{
    // The checked cast gives null when the current renderer is of another class, so callers must
    // test the result.
    return NiTypeCastTo<NiDX9Renderer>(NiRenderer::GetCurrent());
}

void NiDX9Renderer::RegisterShader(NiD3DShaderInterface* shader)
{
    if (shader && !IsShaderRegistered(shader)) {
        // New shaders go to the front, so the release loops reach the newest first. The test above
        // keeps null and duplicates out, and each shader appears once.
        m_kShaders.insert(m_kShaders.begin(), shader);
    }
}

// Unlike the destructor, this leaves the list and each shader's renderer pointer alone, so the
// shaders stay registered.
void NiDX9Renderer::ReleaseRegisteredShaders()
{
    const std::vector<NiD3DShaderInterface*> shaders = m_kShaders;  // a shader may leave the list meanwhile
    for (NiD3DShaderInterface* shader : shaders) {
        shader->ReleaseDeviceResources();
    }
}

// Does not release the shader's device resources. The renderer pointer is cleared even if the
// shader was not in the list, in which case the erase removes nothing.
void NiDX9Renderer::UnregisterShader(NiD3DShaderInterface* shader)
{
    if (!shader) {
        return;
    }
    shader->SetD3DRenderer(nullptr);
    m_kShaders.erase(std::remove(m_kShaders.begin(), m_kShaders.end(), shader), m_kShaders.end());
}

bool NiDX9Renderer::IsShaderRegistered(const NiD3DShaderInterface* shader) const
{
    return std::find(m_kShaders.begin(), m_kShaders.end(), shader) != m_kShaders.end();
}

NiShaderDeclaration* NiDX9Renderer::CreateShaderDeclaration(uint32_t entriesPerStream, uint32_t streamCount)
{
    return NiD3DShaderDeclaration::Create(this, entriesPerStream, streamCount);
}

// --- renderer data of engine objects ---

void NiDX9Renderer::PurgeMaterial(NiMaterialProperty* material)
{
    if (m_spRenderState) {
        m_spRenderState->PurgeMaterial(material);
    }
}

void NiDX9Renderer::PurgeEffect(NiDynamicEffect* effect)
{
    // Lights are the only effects the light manager keeps, so any other effect passes through
    // without a change.
    auto* light = NiTypeCastTo<NiLight>(effect);
    if (light && m_pkLightManager) {
        m_pkLightManager->RemoveLight(light);
    }
}

// --- generated shaders ---

NiShader* NiDX9Renderer::CreateFragmentShader(NiFragmentShaderInstanceDescriptor* descriptor)
{
    return descriptor ? new NiDX9FragmentShader(*descriptor) : nullptr;
}

NiShader* NiDX9Renderer::CreateShadowWriteShader(NiFragmentShaderInstanceDescriptor* descriptor)
{
    return descriptor ? new NiDX9ShadowWriteShader(*descriptor) : nullptr;
}

void NiDX9Renderer::CollectDebugStrings(NiDebugStringList& strings) const
{
    // The base class adds its strings first, so this renderer's header follows them.
    NiRenderer::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
}
