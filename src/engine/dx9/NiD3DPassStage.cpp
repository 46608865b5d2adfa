/*
 * Collects what one texture stage needs and puts it on the device in Setup. The setters for clamp
 * and filter modes translate a mode number through static tables into entries of the stage's state
 * list, so InitializeDeviceTables has to run before them. Setup applies that list first, then
 * binds the prepared texture and overrides sampler states the texture cannot work with, and
 * finally sets or disables the texture transform. Pooled stages keep their state list across
 * reuse, while Clear empties everything else a former user left.
 */
#include "engine/dx9/NiD3DPassStage.h"

#include "engine/dx9/NiDX9RenderStateManager.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiD3DShaderPass.h"
#include "engine/dx9/NiDX9Check.h"
#include "engine/dx9/NiDX9TexturePreparer.h"
#include "engine/main/render/NiShaderRegistry.h"
#include "engine/main/object/NiSharedString.h"

namespace {

NiD3DPassStage::TexturePreparer s_pfnPreparer = nullptr;

// The render states that turn texture wrapping off: D3DRS_WRAP0-7 and D3DRS_WRAP8-15.
constexpr DWORD kWrapStates[][2] = {{D3DRS_WRAP0, D3DRS_WRAP7}, {D3DRS_WRAP8, D3DRS_WRAP15}};

} // namespace

// Every entry is zero until InitializeDeviceTables runs, and 0 is no valid D3DTADDRESS value, so
// clamp modes have no meaning before that.
DWORD NiD3DPassStage::ms_auiFilter[FILTER_MODES][3] = {};
DWORD NiD3DPassStage::ms_auiClamp[CLAMP_MODES][2] = {};
DWORD NiD3DPassStage::ms_uiProjectedFlags = D3DTTFF_COUNT2;
// Scratch space for SetupTransform: the next stage with a computed transform overwrites it, so its
// content matters only until SetTransform has taken it.
D3DMATRIX NiD3DPassStage::ms_kComputed{};

NiD3DPassStage::NiD3DPassStage() : m_pkStates(NiD3DStageStateList::GetFreeList())
{
}

NiD3DPassStage::~NiD3DPassStage()
{
    // The list was drawn from a shared free list in the constructor, so it is handed back and not
    // deleted.
    NiD3DStageStateList::ReturnList(m_pkStates);
}

// --- statics ---

void NiD3DPassStage::SetTexturePreparer(TexturePreparer preparer)
{
    s_pfnPreparer = preparer;
}

void NiD3DPassStage::InitializeDeviceTables(const D3DCAPS9& caps)
{
    // Each row holds the min, mag and mip filter of one mode; mode 4, for example, is point,
    // point, linear.
    constexpr DWORD kFilter[FILTER_MODES][3] = {
        {D3DTEXF_POINT, D3DTEXF_POINT, D3DTEXF_NONE},   {D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_NONE},
        {D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_LINEAR}, {D3DTEXF_POINT, D3DTEXF_POINT, D3DTEXF_POINT},
        {D3DTEXF_POINT, D3DTEXF_POINT, D3DTEXF_LINEAR},  {D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_POINT}};
    constexpr DWORD kClamp[CLAMP_MODES][2] = {{D3DTADDRESS_CLAMP, D3DTADDRESS_CLAMP},
                                              {D3DTADDRESS_CLAMP, D3DTADDRESS_WRAP},
                                              {D3DTADDRESS_WRAP, D3DTADDRESS_CLAMP},
                                              {D3DTADDRESS_WRAP, D3DTADDRESS_WRAP}};
    for (uint32_t mode = 0; mode < FILTER_MODES; ++mode) {
        for (uint32_t i = 0; i < 3; ++i) {
            ms_auiFilter[mode][i] = kFilter[mode][i];
        }
    }
    for (uint32_t mode = 0; mode < CLAMP_MODES; ++mode) {
        ms_auiClamp[mode][0] = kClamp[mode][0];
        ms_auiClamp[mode][1] = kClamp[mode][1];
    }
    // With projection support, three coordinates are passed on and the first two are divided by
    // the third; otherwise two plain coordinates have to do.
    ms_uiProjectedFlags = (caps.TextureCaps & D3DPTEXTURECAPS_PROJECTED) ? (D3DTTFF_COUNT3 | D3DTTFF_PROJECTED)
                                                                         : D3DTTFF_COUNT2;
}

void NiD3DPassStage::Clear()
{
    // Dropping the texture here, and the global entry below, keeps an idle pooled stage from
    // holding them alive. The reference count and the pooled flag belong to the mixin and are left
    // alone.
    m_spTexture = nullptr;
    m_uiStage = 0;
    m_uiTextureSource = 0;
    m_usObjectTexture = 0;
    m_bUseTextureTransform = false;
    m_uiTransformFlags = 0;
    m_spGlobalEntry = nullptr;
    m_kTransform = D3DMATRIX{};
    if (m_pkStates) {
        m_pkStates->ClearAll();
    }
}

// --- contents ---

uint32_t NiD3DPassStage::GetTexCoordIndex() const
{
    DWORD value = 0;
    bool saved = false;
    // A recorded coordinate set wins; without one, stage 2 reads coordinate set 2.
    if (m_pkStates && m_pkStates->GetStageState(D3DTSS_TEXCOORDINDEX, value, saved)) {
        return value;
    }
    return m_uiStage;
}

void NiD3DPassStage::SetClampMode(uint32_t mode)
{
    if (mode >= CLAMP_MODES || !m_pkStates) {
        return;
    }
    // The slot numbers lie one below the D3DSAMPLERSTATETYPE values: slot 0 is D3DSAMP_ADDRESSU,
    // whose value is 1.
    m_pkStates->SetSamplerState(0, ms_auiClamp[mode][0], false);  // ADDRESSU
    m_pkStates->SetSamplerState(1, ms_auiClamp[mode][1], false);  // ADDRESSV
}

void NiD3DPassStage::SetFilterMode(uint32_t mode)
{
    if (mode >= FILTER_MODES || !m_pkStates) {
        return;
    }
    // The table is ordered min, mag, mip but the slots run mag, min, mip, hence the crossed
    // columns 1 and 0.
    m_pkStates->SetSamplerState(4, ms_auiFilter[mode][1], false);  // MAGFILTER
    m_pkStates->SetSamplerState(5, ms_auiFilter[mode][0], false);  // MINFILTER
    m_pkStates->SetSamplerState(6, ms_auiFilter[mode][2], false);  // MIPFILTER
}

void NiD3DPassStage::SetTextureTransformFlags(uint32_t flags, const char* globalName)
{
    m_uiTransformFlags = flags;
    if (flags != 0) {
        m_bUseTextureTransform = true;
    }
    // Flags 0x10000003 give source 1, the global constant, and type 3. Only the entry is looked up
    // here; its data is read at each Setup, so later changes to the constant still take effect.
    if (globalName && (flags >> TT_SOURCE_SHIFT) == TTSRC_GLOBAL) {
        const NiSharedString name(globalName);
        m_spGlobalEntry = NiShaderRegistry::FindByKey(name);
    } else {
        m_spGlobalEntry = nullptr;
    }
}

// --- device ---

uint32_t NiD3DPassStage::Setup()
{
    NiDX9Renderer* renderer = GetD3DRenderer();
    NiDX9RenderStateManager* manager = renderer ? renderer->GetRenderState() : nullptr;
    if (!manager) {
        return 0;
    }
    const uint32_t blendStages = NiD3DShaderPass::GetMaxTextureBlendStages();
    if (m_pkStates) {
        // The recorded states must go first, because the mip filter and addressing overrides
        // further down have to replace them.
        m_pkStates->Apply(*manager, m_uiStage, blendStages);
    }
    // A stage at or above this limit gets no coordinate index or transform, but its texture and
    // sampler states are still set.
    if (m_uiStage < blendStages) {
        manager->SetTextureStageState(m_uiStage, D3DTSS_TEXCOORDINDEX, GetTexCoordIndex());
    }
    if (!m_spTexture) {
        return 0;
    }
    PreparedTexture prepared;
    if (s_pfnPreparer) {
        // An installed replacement has the last word: when it returns false the stage stops here,
        // without trying the renderer's own preparer.
        if (!s_pfnPreparer(renderer, m_spTexture, prepared)) {
            return 0;
        }
    } else if (NiDX9TexturePreparer* preparer = renderer->GetTexturePreparer()) {
        prepared.m_pkTexture = preparer->PrepareForRendering(m_spTexture, prepared.m_bChanged, prepared.m_bMipmaps,
                                                            prepared.m_bNonPowerOfTwo);
    } else {
        return 0;
    }
    manager->SetTexture(m_uiStage, prepared.m_pkTexture);
    // Without mip levels there is nothing to filter between, so this overrides whatever mip filter
    // the state list asked for.
    if (!prepared.m_bMipmaps) {
        manager->SetSamplerState(m_uiStage, 6, D3DTEXF_NONE);  // MIPFILTER
    }
    const uint32_t caps = renderer->GetFlags();
    // Applies only where the device has conditional but not full non-power-of-two support.
    // Direct3D 9 then demands clamped addressing and no texture wrapping, so both axes are clamped
    // and all sixteen wrap states are zeroed.
    if (prepared.m_bNonPowerOfTwo && (caps & NiRenderer::CAPS_NONPOW2_TEXT) == 0 &&
        (caps & NiRenderer::CAPS_NONPOW2_CONDITIONAL_TEXT) != 0) {
        manager->SetSamplerState(m_uiStage, 0, D3DTADDRESS_CLAMP);
        manager->SetSamplerState(m_uiStage, 1, D3DTADDRESS_CLAMP);
        for (const auto& range : kWrapStates) {
            for (DWORD state = range[0]; state <= range[1]; ++state) {
                manager->SetRenderState(static_cast<D3DRENDERSTATETYPE>(state), 0);
            }
        }
    }
    if (m_uiStage < blendStages) {
        if (!m_bUseTextureTransform) {
            // Switches off a transform that an earlier user of this device stage may have left on.
            // When a transform is used, the flags stay as the state list set them and only the
            // matrix is uploaded.
            manager->SetTextureStageState(m_uiStage, D3DTSS_TEXTURETRANSFORMFLAGS, 0);
        } else if (IDirect3DDevice9* device = GetD3DDevice()) {
            SetupTransform(device);
        }
    }
    return 0;
}

void NiD3DPassStage::SetupTransform(IDirect3DDevice9* device)
{
    // The texture transform states are consecutive, so stage 3 gives D3DTS_TEXTURE3.
    const auto target = static_cast<D3DTRANSFORMSTATETYPE>(D3DTS_TEXTURE0 + m_uiStage);
    const uint32_t source = m_uiTransformFlags >> TT_SOURCE_SHIFT;
    const uint32_t type = m_uiTransformFlags & TT_TYPE_MASK;
    if (source != TTSRC_OWN && source != TTSRC_GLOBAL && source != TTSRC_OWN_COMPUTED) {
        return;
    }
    const D3DMATRIX* matrix = &m_kTransform;
    if (source == TTSRC_GLOBAL) {
        if (!m_spGlobalEntry || m_spGlobalEntry->GetDataSize() < sizeof(D3DMATRIX) || !m_spGlobalEntry->GetData()) {
            return;  // no usable global matrix: the transform stays as it was
        }
        matrix = static_cast<const D3DMATRIX*>(m_spGlobalEntry->GetData());
    }
    // The stage's own matrix ignores the type: flags 0x00000001 upload it unchanged, while
    // 0x20000001 combine it with the camera as type 1.
    if (source == TTSRC_OWN || type == 0) {
        NI_D3D_CHECK(device->SetTransform(target, matrix));
        return;
    }
    // A type above 6 yields false, and the device keeps its current transform.
    if (ComputeTransform(type, *matrix, GetD3DRenderer()->GetInverseViewMatrix(), ms_kComputed)) {
        NI_D3D_CHECK(device->SetTransform(target, &ms_kComputed));
    }
}

bool NiD3DPassStage::ComputeTransform(uint32_t type, const D3DMATRIX& a, const D3DMATRIX& r, D3DMATRIX& m)
{
    if (type < 1 || type > 6) {
        return false;
    }
    // The result is cleared before the inputs are read, so it must not be the same matrix as
    // either of them.
    m = D3DMATRIX{};
    // Type 4 ignores both inputs. For a row vector (x, y, z, 1) it gives u = 0.5z + 0.5 and v =
    // 0.5y + 0.5, mapping -1..1 to 0..1; (0, -1, 1) becomes u = 1, v = 0.
    if (type == 4) {
        m._22 = 0.5f;
        m._31 = 0.5f;
        m._41 = 0.5f;
        m._42 = 0.5f;
        return true;
    }
    // The upper 3x3 part is the camera rotation times the source, so a vector is turned into world
    // space first and then goes through the source matrix.
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            m.m[row][col] = r.m[row][0] * a.m[0][col] + r.m[row][1] * a.m[1][col] + r.m[row][2] * a.m[2][col];
        }
    }
    for (int col = 0; col < 3; ++col) {
        m.m[3][col] = a.m[3][col];
        // Only types 1 and 2 carry the camera's position into the result. With an identity source
        // and a camera at (10, 0, 0), type 1 ends with translation (10, 0, 0) and type 3 with
        // zero.
        if (type == 1 || type == 2) {
            m.m[3][col] += r.m[3][0] * a.m[0][col] + r.m[3][1] * a.m[1][col] + r.m[3][2] * a.m[2][col];
        }
    }
    return true;
}
