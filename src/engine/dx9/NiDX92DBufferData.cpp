/*
 * Holds one Direct3D surface for an engine buffer and keeps a process-wide record of the surfaces
 * bound on the device. Binding and clearing look in the record first and change it only after the
 * device has accepted the call, so a refusal leaves the two in step. The Forget functions change
 * the record alone. A surface comes in through TakeSurface, is tied to its buffer by AttachTo and
 * leaves in ReleaseReferences.
 */
#include "engine/dx9/NiDX92DBufferData.h"

#include "engine/dx9/NiDX9Check.h"
#include "engine/dx9/NiDX9PixelFormats.h"

namespace {

struct BoundSurfaces {
    IDirect3DSurface9* m_apkTargets[NiDX92DBufferData::BOUND_TARGETS] = {};
    IDirect3DSurface9* m_pkDepthStencil = nullptr;
    // Until SetRenderTargetLimits is called, only render target 0 can be bound.
    uint32_t m_uiMaxTargets = 1;
    bool m_bIndependentBitDepths = false;
};

BoundSurfaces s_kBound;  // not counted: a surface is unbound before it goes

constexpr uint16_t kNoMultisample = 0x0100;
constexpr uint8_t kNonMaskable = 0xFF;

} // namespace

NiDX92DBufferData::NiDX92DBufferData() : Ni2DBuffer::RendererData(nullptr, kNoMultisample)
{
}

NiDX92DBufferData::~NiDX92DBufferData()
{
    NiDX92DBufferData::ReleaseReferences();
}

bool NiDX92DBufferData::CanDisplayFrame() const
{
    return false;
}

bool NiDX92DBufferData::DisplayFrame()
{
    return false;
}

bool NiDX92DBufferData::Shutdown()
{
    ReleaseReferences();
    return true;
}

bool NiDX92DBufferData::Recreate(IDirect3DDevice9*)
{
    return false;
}

bool NiDX92DBufferData::SetRenderTarget(IDirect3DDevice9* device, uint32_t index)
{
    if (!m_pkSurface || !device || index >= s_kBound.m_uiMaxTargets) {
        return false;
    }
    // The limit may be higher than the table is long. With a limit of 8, targets 4 to 7 go to the
    // device on each call and are not recorded.
    if (index < BOUND_TARGETS && s_kBound.m_apkTargets[index] == m_pkSurface) {
        return true;
    }
    if (!NI_D3D_CHECK(device->SetRenderTarget(index, m_pkSurface))) {
        return false;
    }
    if (index < BOUND_TARGETS) {
        s_kBound.m_apkTargets[index] = m_pkSurface;
    }
    return true;
}

bool NiDX92DBufferData::SetDepthStencilTarget(IDirect3DDevice9*)
{
    return false;
}

void NiDX92DBufferData::ReleaseReferences()
{
    // The bound table is not touched here, so a bound surface has to be cleared or forgotten
    // first. A stale entry could match a later surface at the same address and skip its binding.
    NiDX9Release(m_pkSurface);
    m_pkPixelFormat = nullptr;
}

bool NiDX92DBufferData::TakeSurface(IDirect3DSurface9* surface, D3DSURFACE_DESC& desc)
{
    NiDX9Release(m_pkSurface);
    m_pkSurface = surface;
    // Stays null until the description is read, so a failure does not leave the old surface's
    // format on show.
    m_pkPixelFormat = nullptr;
    if (!surface || !NI_D3D_CHECK(surface->GetDesc(&desc))) {
        return false;
    }
    m_kFormat = NiDX9CreatePixelFormat(desc.Format);
    // Points into this object, so the format lives exactly as long as the data that shows it.
    m_pkPixelFormat = &m_kFormat;
    m_usMultisample = EncodeMultisample(desc.MultiSampleType, desc.MultiSampleQuality);
    return true;
}

void NiDX92DBufferData::AttachTo(Ni2DBufferPtr& buffer, const D3DSURFACE_DESC& desc)
{
    if (buffer) {
        buffer->SetRendererData(this);
    } else {
        buffer = Ni2DBuffer::Create(desc.Width, desc.Height, this);
    }
    m_pkBuffer = buffer;
}

// --- multisample codes ---

uint16_t NiDX92DBufferData::EncodeMultisample(D3DMULTISAMPLE_TYPE type, DWORD quality)
{
    // Only the low 8 bits of the quality fit the code. Four samples at quality 2 become 0x0402.
    const auto low = static_cast<uint16_t>(quality & 0xFF);
    // Direct3D numbers non-maskable 1, but a high byte of 1 means no multisampling in these codes.
    // It is therefore tested before the sample range and stored as 0xFF.
    if (type == D3DMULTISAMPLE_NONMASKABLE) {
        return static_cast<uint16_t>(kNonMaskable << 8) | low;
    }
    if (type < D3DMULTISAMPLE_2_SAMPLES || type > D3DMULTISAMPLE_16_SAMPLES) {
        return kNoMultisample | low;
    }
    return static_cast<uint16_t>(type << 8) | low;
}

void NiDX92DBufferData::DecodeMultisample(uint16_t code, D3DMULTISAMPLE_TYPE& type, DWORD& quality)
{
    quality = code & 0xFF;
    // Codes below 0x200, 0 included, count as one sample. 0x0402 gives 4 samples at quality 2;
    // 0xFF03 has a high byte above 16 and gives non-maskable at quality 3.
    const uint32_t samples = code >= 0x200 ? code >> 8 : 1;
    if (samples == 1) {
        type = D3DMULTISAMPLE_NONE;
    } else if (samples <= 16) {
        type = static_cast<D3DMULTISAMPLE_TYPE>(samples);
    } else {
        type = D3DMULTISAMPLE_NONMASKABLE;
    }
}

// --- the bound-surface table ---

IDirect3DSurface9* NiDX92DBufferData::GetBoundRenderTarget(uint32_t index)
{
    return index < BOUND_TARGETS ? s_kBound.m_apkTargets[index] : nullptr;
}

IDirect3DSurface9* NiDX92DBufferData::GetBoundDepthStencil()
{
    return s_kBound.m_pkDepthStencil;
}

bool NiDX92DBufferData::ClearRenderTarget(IDirect3DDevice9* device, uint32_t index)
{
    if (index >= BOUND_TARGETS || !s_kBound.m_apkTargets[index]) {
        return true;
    }
    // Direct3D 9 does not accept a null surface for render target 0, so clearing a recorded target
    // 0 returns false and its entry stays.
    if (!device || !NI_D3D_CHECK(device->SetRenderTarget(index, nullptr))) {
        return false;
    }
    s_kBound.m_apkTargets[index] = nullptr;
    return true;
}

bool NiDX92DBufferData::ClearDepthStencil(IDirect3DDevice9* device)
{
    if (!s_kBound.m_pkDepthStencil) {
        return true;
    }
    if (!device || !NI_D3D_CHECK(device->SetDepthStencilSurface(nullptr))) {
        return false;
    }
    s_kBound.m_pkDepthStencil = nullptr;
    return true;
}

void NiDX92DBufferData::ForgetBoundRenderTarget(uint32_t index)
{
    if (index < BOUND_TARGETS) {
        s_kBound.m_apkTargets[index] = nullptr;
    }
}

void NiDX92DBufferData::ForgetBoundDepthStencil()
{
    s_kBound.m_pkDepthStencil = nullptr;
}

void NiDX92DBufferData::RecordBoundDepthStencil(IDirect3DSurface9* surface)
{
    // No device call is made, so this belongs after the surface has really been bound there.
    s_kBound.m_pkDepthStencil = surface;
}

void NiDX92DBufferData::ForgetBoundSurfaces()
{
    // Only the bindings are emptied; the target limit and the bit-depth flag stay as they were
    // set.
    for (IDirect3DSurface9*& target : s_kBound.m_apkTargets) {
        target = nullptr;
    }
    s_kBound.m_pkDepthStencil = nullptr;
}

void NiDX92DBufferData::SetRenderTargetLimits(uint32_t maxTargets, bool independentBitDepths)
{
    s_kBound.m_uiMaxTargets = maxTargets;
    s_kBound.m_bIndependentBitDepths = independentBitDepths;
}

uint32_t NiDX92DBufferData::GetMaxRenderTargets()
{
    return s_kBound.m_uiMaxTargets;
}

bool NiDX92DBufferData::GetIndependentBitDepths()
{
    return s_kBound.m_bIndependentBitDepths;
}
