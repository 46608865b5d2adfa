// The recording device's core: construction, reference counting, capabilities, creation parameters,
// the wrapper table and the device-wide calls (cooperative level, reset, present, cursor, gamma).
#include "support/d3d9/RecordingDevice.h"

#include "support/d3d9/StandaloneObjects.h"

#include "support/d3d9/D3D9DoubleMacros.h"

namespace test {

// Calls on the device are logged first; those returning an HRESULT then consult the script, and
// what is left goes to the inner device or, without one, is answered from stored members.
// Standalone, the presentation parameters drive the rest: storing them rebuilds the back buffer
// and optional depth surface, which become the bound targets. Bindings and wrapper table entries
// are plain uncounted pointers, so a surface or wrapper that dies has to be removed from them. A
// null inner device yields null here, not a standalone proxy.
RecordingDevice* RecordingDevice::Wrap(IDirect3DDevice9* inner, IDirect3D9* parent)
{
    return inner ? new RecordingDevice(inner, parent) : nullptr;
}

// Sets the defaults of a 640x480 windowed device but makes no surfaces; SetPresentParameters and
// Reset do that.
RecordingDevice* RecordingDevice::CreateStandalone(const D3DCAPS9* caps, DWORD behaviorFlags, IDirect3D9* parent)
{
    auto* device = new RecordingDevice(nullptr, parent);
    device->m_standaloneCaps = caps ? *caps : StandaloneCaps();
    device->m_creation.BehaviorFlags = behaviorFlags;
    device->m_presentParameters.BackBufferWidth = 640;
    device->m_presentParameters.BackBufferHeight = 480;
    device->m_presentParameters.BackBufferFormat = D3DFMT_X8R8G8B8;
    device->m_presentParameters.BackBufferCount = 1;
    device->m_presentParameters.Windowed = TRUE;
    // A value-initialised State has a zero-sized viewport, so the full-target one, with depth
    // range 0 to 1, is written explicitly here and again in Reset.
    device->m_state.viewport = {0, 0, 640, 480, 0.0f, 1.0f};
    return device;
}

D3DCAPS9 RecordingDevice::StandaloneCaps()
{
    // Value-initialised, so a capability not assigned below reads as zero, that is, unsupported.
    D3DCAPS9 caps{};
    caps.DeviceType = D3DDEVTYPE_HAL;
    caps.AdapterOrdinal = 0;
    caps.Caps2 = D3DCAPS2_DYNAMICTEXTURES | D3DCAPS2_CANAUTOGENMIPMAP;
    caps.PresentationIntervals = D3DPRESENT_INTERVAL_IMMEDIATE | D3DPRESENT_INTERVAL_ONE;
    caps.DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_DRAWPRIMITIVES2EX;
    caps.PrimitiveMiscCaps = D3DPMISCCAPS_CULLNONE | D3DPMISCCAPS_CULLCW | D3DPMISCCAPS_CULLCCW |
                             D3DPMISCCAPS_COLORWRITEENABLE | D3DPMISCCAPS_MRTPOSTPIXELSHADERBLENDING;
    caps.RasterCaps = D3DPRASTERCAPS_FOGTABLE | D3DPRASTERCAPS_WFOG | D3DPRASTERCAPS_FOGVERTEX |
                      D3DPRASTERCAPS_FOGRANGE | D3DPRASTERCAPS_ZTEST | D3DPRASTERCAPS_SCISSORTEST;
    caps.ZCmpCaps = 0xFF;
    caps.SrcBlendCaps = 0x1FFF;
    caps.DestBlendCaps = 0x1FFF;
    caps.AlphaCmpCaps = 0xFF;
    caps.ShadeCaps = D3DPSHADECAPS_COLORGOURAUDRGB | D3DPSHADECAPS_ALPHAGOURAUDBLEND | D3DPSHADECAPS_FOGGOURAUD;
    caps.TextureCaps = D3DPTEXTURECAPS_ALPHA | D3DPTEXTURECAPS_MIPMAP | D3DPTEXTURECAPS_CUBEMAP |
                       D3DPTEXTURECAPS_MIPCUBEMAP | D3DPTEXTURECAPS_PROJECTED;
    caps.TextureFilterCaps = D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MINFLINEAR | D3DPTFILTERCAPS_MAGFPOINT |
                             D3DPTFILTERCAPS_MAGFLINEAR | D3DPTFILTERCAPS_MIPFPOINT | D3DPTFILTERCAPS_MIPFLINEAR;
    caps.TextureAddressCaps = D3DPTADDRESSCAPS_WRAP | D3DPTADDRESSCAPS_CLAMP | D3DPTADDRESSCAPS_MIRROR;
    caps.MaxTextureWidth = 4096;
    caps.MaxTextureHeight = 4096;
    caps.MaxTextureRepeat = 8192;
    caps.MaxTextureAspectRatio = 4096;
    caps.MaxAnisotropy = 16;
    caps.StencilCaps = 0xFF;
    caps.FVFCaps = 8;
    caps.TextureOpCaps = 0x03FFFFFF;
    caps.MaxTextureBlendStages = 8;
    caps.MaxSimultaneousTextures = 8;
    caps.VertexProcessingCaps = D3DVTXPCAPS_TEXGEN | D3DVTXPCAPS_MATERIALSOURCE7 | D3DVTXPCAPS_DIRECTIONALLIGHTS |
                                D3DVTXPCAPS_POSITIONALLIGHTS | D3DVTXPCAPS_LOCALVIEWER;
    caps.MaxActiveLights = 8;
    caps.MaxUserClipPlanes = 6;
    caps.MaxVertexBlendMatrices = 4;
    caps.MaxVertexBlendMatrixIndex = 0;
    caps.MaxPointSize = 64.0f;
    caps.MaxPrimitiveCount = 0xFFFFF;
    caps.MaxVertexIndex = 0xFFFFF;
    caps.MaxStreams = 16;
    caps.MaxStreamStride = 255;
    // The version macros add the shader-type tag: this gives 0xFFFE0300, and the pixel shader
    // counterpart below 0xFFFF0300. Compare them with the same macros, not with a bare 3.
    caps.VertexShaderVersion = D3DVS_VERSION(3, 0);
    caps.MaxVertexShaderConst = 256;
    caps.PixelShaderVersion = D3DPS_VERSION(3, 0);
    caps.PixelShader1xMaxValue = 65504.0f;
    caps.DevCaps2 = D3DDEVCAPS2_STREAMOFFSET;
    caps.DeclTypes = 0x3FF;
    caps.NumSimultaneousRTs = 4;
    caps.StretchRectFilterCaps = D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MINFLINEAR |
                                 D3DPTFILTERCAPS_MAGFPOINT | D3DPTFILTERCAPS_MAGFLINEAR;
    caps.VS20Caps.DynamicFlowControlDepth = 24;
    caps.VS20Caps.NumTemps = 32;
    caps.VS20Caps.StaticFlowControlDepth = 4;
    caps.PS20Caps.DynamicFlowControlDepth = 24;
    caps.PS20Caps.NumTemps = 32;
    caps.PS20Caps.StaticFlowControlDepth = 4;
    caps.PS20Caps.NumInstructionSlots = 512;
    caps.VertexTextureFilterCaps = D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MAGFPOINT;
    caps.MaxVShaderInstructionsExecuted = 65535;
    caps.MaxPShaderInstructionsExecuted = 65535;
    caps.MaxVertexShader30InstructionSlots = 512;
    caps.MaxPixelShader30InstructionSlots = 512;
    return caps;
}

// Takes its own reference on both objects, which the destructor gives back; the caller still has
// to release its own.
RecordingDevice::RecordingDevice(IDirect3DDevice9* inner, IDirect3D9* parent) : m_inner(inner), m_parent(parent)
{
    if (m_inner) {
        m_inner->AddRef();
    }
    if (m_parent) {
        m_parent->AddRef();
    }
}

RecordingDevice::~RecordingDevice()
{
    // The surfaces were constructed with a pointer to this device, so they go first, while its
    // members are still intact.
    ReleaseImplicitSurfaces();
    if (m_inner) {
        m_inner->Release();
    }
    if (m_parent) {
        m_parent->Release();
    }
}

void RecordingDevice::SetPresentParameters(const D3DPRESENT_PARAMETERS& parameters)
{
    m_presentParameters = parameters;
    // With an inner device the real surfaces belong to that device, so the parameters are only
    // stored.
    if (!m_inner) {
        MakeImplicitSurfaces();
    }
}

void RecordingDevice::MakeImplicitSurfaces()
{
    // Drops the previous pair first; overwriting the owning pointers below would leak them.
    ReleaseImplicitSurfaces();
    const D3DPRESENT_PARAMETERS& pp = m_presentParameters;
    D3DSURFACE_DESC desc{};
    desc.Format = pp.BackBufferFormat != D3DFMT_UNKNOWN ? pp.BackBufferFormat : D3DFMT_X8R8G8B8;
    desc.Type = D3DRTYPE_SURFACE;
    desc.Usage = D3DUSAGE_RENDERTARGET;
    desc.Pool = D3DPOOL_DEFAULT;
    desc.MultiSampleType = pp.MultiSampleType;
    desc.MultiSampleQuality = pp.MultiSampleQuality;
    // A size of 0 is legal in windowed presentation parameters, but a surface needs at least one
    // pixel, so 0x0 becomes 1x1.
    desc.Width = pp.BackBufferWidth != 0 ? pp.BackBufferWidth : 1;
    desc.Height = pp.BackBufferHeight != 0 ? pp.BackBufferHeight : 1;
    m_backBuffer = new StandaloneSurface(this, desc, true);
    // Bound without AddRef: the one reference belongs to m_backBuffer, and ReleaseImplicitSurfaces
    // clears the binding before giving it up.
    m_renderTargets[0] = m_backBuffer;
    if (pp.EnableAutoDepthStencil) {
        // Reuses the description, so the depth surface keeps the size and multisampling of the
        // back buffer. When no automatic surface is asked for, m_depthStencil stays null from the
        // release above.
        desc.Format = pp.AutoDepthStencilFormat;
        desc.Usage = D3DUSAGE_DEPTHSTENCIL;
        m_autoDepthStencil = new StandaloneSurface(this, desc, true);
        m_depthStencil = m_autoDepthStencil;
    }
}

// Clears all four target slots and the depth binding, including surfaces the application bound;
// those lose only the binding, since no reference was held. The owning pointers are nulled after
// release, so a second call does nothing.
void RecordingDevice::ReleaseImplicitSurfaces()
{
    for (IDirect3DSurface9*& target : m_renderTargets) {
        target = nullptr;
    }
    m_depthStencil = nullptr;
    if (m_backBuffer) {
        m_backBuffer->Release();
        m_backBuffer = nullptr;
    }
    if (m_autoDepthStencil) {
        m_autoDepthStencil->Release();
        m_autoDepthStencil = nullptr;
    }
}

HRESULT RecordingDevice::MakeSurface(const D3DSURFACE_DESC& desc, IDirect3DSurface9** surface)
{
    // Refused before anything is allocated; the output pointer is left untouched.
    if (!surface || desc.Width == 0 || desc.Height == 0) {
        return D3DERR_INVALIDCALL;
    }
    auto* made = new StandaloneSurface(this, desc, false);
    // Bindings are uncounted, so a surface destroyed while bound would leave a dangling pointer in
    // m_renderTargets or m_depthStencil; this callback removes it. The implicit surfaces get no
    // callback because ReleaseImplicitSurfaces unbinds them itself.
    made->SetOnDestroy([this](IDirect3DSurface9* gone) { ForgetSurface(gone); });
    *surface = made;
    return D3D_OK;
}

void RecordingDevice::ForgetSurface(IDirect3DSurface9* surface)
{
    // No early exit, as one surface may sit in several slots.
    for (IDirect3DSurface9*& target : m_renderTargets) {
        if (target == surface) {
            target = nullptr;
        }
    }
    if (m_depthStencil == surface) {
        m_depthStencil = nullptr;
    }
}

void RecordingDevice::SetCreationParameters(const D3DDEVICE_CREATION_PARAMETERS& parameters)
{
    // Replaces the whole structure, including the behavior flags given to CreateStandalone.
    m_creation = parameters;
}

void RecordingDevice::AddWrapper(IUnknown* inner, IUnknown* wrapper)
{
    std::lock_guard<std::recursive_mutex> lock(m_wrapperMutex);
    // Neither pointer is counted, so the entry must be erased when the wrapper goes. Assignment
    // replaces an existing entry for the same inner address.
    m_wrappers[inner] = wrapper;
}

void RecordingDevice::ForgetWrapper(IUnknown* inner)
{
    std::lock_guard<std::recursive_mutex> lock(m_wrapperMutex);
    m_wrappers.erase(inner);
}

IUnknown* RecordingDevice::FindWrapper(IUnknown* inner) const
{
    std::lock_guard<std::recursive_mutex> lock(m_wrapperMutex);
    auto found = m_wrappers.find(inner);
    // Returned without AddRef, and the lock ends here: a caller that hands the wrapper out must
    // take a reference itself.
    return found == m_wrappers.end() ? nullptr : found->second;
}

HRESULT RecordingDevice::TestCooperativeLevel()
{
    RECORD_CALL();
    SCRIPTED_RESULT();
    return m_inner ? m_inner->TestCooperativeLevel() : D3D_OK;
}

UINT RecordingDevice::GetAvailableTextureMem()
{
    RECORD_CALL();
    // Standalone reports 256 * 1048576 = 268435456 bytes.
    return m_inner ? m_inner->GetAvailableTextureMem() : 256u << 20;
}

HRESULT RecordingDevice::EvictManagedResources()
{
    RECORD_CALL();
    SCRIPTED_RESULT();
    return m_inner ? m_inner->EvictManagedResources() : D3D_OK;
}

HRESULT RecordingDevice::GetDirect3D(IDirect3D9** d3d)
{
    RECORD_CALL(D3D9Arg(d3d));
    SCRIPTED_RESULT_NULLING(d3d);
    if (!d3d) {
        return D3DERR_INVALIDCALL;
    }
    // The given parent wins over the inner device's own, so callers get back the object they
    // supplied. The AddRef is the reference a COM getter passes to its caller.
    if (m_parent) {
        m_parent->AddRef();
        *d3d = m_parent;
        return D3D_OK;
    }
    if (m_inner) {
        return m_inner->GetDirect3D(d3d);
    }
    *d3d = nullptr;
    return D3DERR_INVALIDCALL;
}

HRESULT RecordingDevice::GetDeviceCaps(D3DCAPS9* caps)
{
    RECORD_CALL(D3D9Arg(caps));
    SCRIPTED_RESULT();
    if (!caps) {
        return D3DERR_INVALIDCALL;
    }
    if (m_inner) {
        const HRESULT result = m_inner->GetDeviceCaps(caps);
        // Returns before the editor can run on a structure that was not filled.
        if (FAILED(result)) {
            return result;
        }
    } else {
        *caps = m_standaloneCaps;
    }
    // Edits the caller's copy, for forwarded and standalone capabilities alike; m_standaloneCaps
    // is unchanged, so edits do not pile up over repeated queries.
    if (m_capsEditor) {
        m_capsEditor(*caps);
    }
    return D3D_OK;
}

HRESULT RecordingDevice::GetDisplayMode(UINT swapChain, D3DDISPLAYMODE* mode)
{
    RECORD_CALL(swapChain, D3D9Arg(mode));
    SCRIPTED_RESULT();
    if (m_inner) {
        return m_inner->GetDisplayMode(swapChain, mode);
    }
    // Index 0 is the only standalone swap chain, matching GetNumberOfSwapChains. The mode takes
    // its size from the back buffer, but its format is fixed.
    if (!mode || swapChain != 0) {
        return D3DERR_INVALIDCALL;
    }
    *mode = {m_presentParameters.BackBufferWidth, m_presentParameters.BackBufferHeight,
             m_presentParameters.FullScreen_RefreshRateInHz, D3DFMT_X8R8G8B8};
    return D3D_OK;
}

HRESULT RecordingDevice::GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* parameters)
{
    RECORD_CALL(D3D9Arg(parameters));
    SCRIPTED_RESULT();
    if (!parameters) {
        return D3DERR_INVALIDCALL;
    }
    if (m_inner) {
        const HRESULT result = m_inner->GetCreationParameters(parameters);
        if (FAILED(result)) {
            return result;
        }
    } else {
        *parameters = m_creation;
    }
    // The optional tells "not overridden" from an override of 0; a set value replaces the flags
    // from either source.
    if (m_behaviorFlags) {
        parameters->BehaviorFlags = *m_behaviorFlags;
    }
    return D3D_OK;
}

HRESULT RecordingDevice::SetCursorProperties(UINT x, UINT y, IDirect3DSurface9* bitmap)
{
    RECORD_CALL(x, y, D3D9Arg(bitmap));
    SCRIPTED_RESULT();
    // Surfaces are not wrapped, so the bitmap is forwarded as it is.
    return m_inner ? m_inner->SetCursorProperties(x, y, bitmap) : D3D_OK;
}

void RecordingDevice::SetCursorPosition(int x, int y, DWORD flags)
{
    RECORD_CALL(x, y, flags);
    if (m_inner) {
        m_inner->SetCursorPosition(x, y, flags);
    }
}

WINBOOL RecordingDevice::ShowCursor(WINBOOL show)
{
    RECORD_CALL(show);
    // Standalone keeps no cursor visibility, so the previous state is reported as FALSE even after
    // ShowCursor(TRUE).
    return m_inner ? m_inner->ShowCursor(show) : FALSE;
}

UINT RecordingDevice::GetNumberOfSwapChains()
{
    RECORD_CALL();
    return m_inner ? m_inner->GetNumberOfSwapChains() : 1;
}

HRESULT RecordingDevice::Reset(D3DPRESENT_PARAMETERS* parameters)
{
    // Logged before forwarding because a real Reset may write into the structure, for instance
    // filling in a back buffer size given as 0.
    RECORD_CALL_DATA(parameters, sizeof(D3DPRESENT_PARAMETERS), D3D9Arg(parameters));
    SCRIPTED_RESULT();
    if (m_inner) {
        return m_inner->Reset(parameters);
    }
    if (!parameters) {
        return D3DERR_INVALIDCALL;
    }
    m_presentParameters = *parameters;
    MakeImplicitSurfaces();
    // Forgets all mirrored states and bindings. Nothing needs releasing, since State holds
    // uncounted pointers.
    m_state = State{};
    // Covers the new back buffer: parameters of 800x600 give {0, 0, 800, 600, 0, 1}.
    m_state.viewport = {0, 0, parameters->BackBufferWidth, parameters->BackBufferHeight, 0.0f, 1.0f};
    return D3D_OK;
}

HRESULT RecordingDevice::Present(const RECT* source, const RECT* dest, HWND window, const RGNDATA* dirty)
{
    RECORD_CALL(D3D9Arg(source), D3D9Arg(dest), D3D9Arg(window), D3D9Arg(dirty));
    SCRIPTED_RESULT();
    return m_inner ? m_inner->Present(source, dest, window, dirty) : D3D_OK;
}

HRESULT RecordingDevice::GetRasterStatus(UINT swapChain, D3DRASTER_STATUS* status)
{
    RECORD_CALL(swapChain, D3D9Arg(status));
    SCRIPTED_RESULT();
    if (m_inner) {
        return m_inner->GetRasterStatus(swapChain, status);
    }
    if (!status) {
        return D3DERR_INVALIDCALL;
    }
    *status = {TRUE, 0};
    return D3D_OK;
}

HRESULT RecordingDevice::SetDialogBoxMode(WINBOOL enable)
{
    RECORD_CALL(enable);
    SCRIPTED_RESULT();
    return m_inner ? m_inner->SetDialogBoxMode(enable) : D3D_OK;
}

void RecordingDevice::SetGammaRamp(UINT swapChain, DWORD flags, const D3DGAMMARAMP* ramp)
{
    RECORD_CALL(swapChain, flags, D3D9Arg(ramp));
    if (m_inner) {
        m_inner->SetGammaRamp(swapChain, flags, ramp);
    }
}

void RecordingDevice::GetGammaRamp(UINT swapChain, D3DGAMMARAMP* ramp)
{
    RECORD_CALL(swapChain, D3D9Arg(ramp));
    if (m_inner) {
        m_inner->GetGammaRamp(swapChain, ramp);
    } else if (ramp) {
        // An identity ramp: multiplying by 257 spreads 0..255 over the full 16 bits, so 0 gives 0,
        // 128 gives 32896 and 255 gives 65535. Standalone SetGammaRamp stores nothing, so this is
        // the answer even after a set.
        for (int i = 0; i < 256; ++i) {
            ramp->red[i] = ramp->green[i] = ramp->blue[i] = static_cast<WORD>(i * 257);
        }
    }
}

HRESULT RecordingDevice::ValidateDevice(DWORD* passes)
{
    RECORD_CALL(D3D9Arg(passes));
    SCRIPTED_RESULT();
    if (m_inner) {
        return m_inner->ValidateDevice(passes);
    }
    // The pass count is optional here: a null pointer still succeeds.
    if (passes) {
        *passes = 1;
    }
    return D3D_OK;
}

} // namespace test
