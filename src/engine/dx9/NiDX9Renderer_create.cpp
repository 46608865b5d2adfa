// NiDX9Renderer: the process-wide Direct3D objects, device creation with its fallbacks, the
// presentation parameters (also used by every reset), the capabilities step and the description text.
#include "engine/dx9/NiD3DPassStage.h"
#include "engine/dx9/NiD3DRenderStateList.h"
#include "engine/dx9/NiD3DDefaultShader.h"
#include "engine/dx9/NiD3DShaderBinding.h"
#include "engine/dx9/NiD3DShaderPass.h"
#include "engine/dx9/NiDX9ErrorShader.h"
#include "engine/main/render/NiSingleShaderMaterialLibrary.h"
#include "engine/main/render/NiRendererErrorText.h"
#include "engine/material/NiSingleShaderMaterial.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiDX9ShaderRegistry.h"
#include "engine/material/NiStandardMaterial.h"

#include "engine/dx9/NiDX9AdapterInfo.h"
#include "engine/dx9/NiDX9BufferGroup.h"
#include "engine/dx9/NiDX9BufferGroupManager.h"
#include "engine/dx9/NiDX9Check.h"
#include "engine/dx9/NiDX9DeviceInfo.h"
#include "engine/dx9/NiDX9Formats.h"
#include "engine/dx9/NiDX9ImplicitBufferData.h"
#include "engine/dx9/NiDX9ImplicitDepthStencilBufferData.h"
#include "engine/dx9/NiDX9IndexBufferManager.h"
#include "engine/dx9/NiDX9LightSlotManager.h"
#include "engine/dx9/NiDX9RenderStateManager.h"
#include "engine/dx9/NiDX9SystemInfo.h"
#include "engine/dx9/NiDX9TexturePreparer.h"
#include "engine/dx9/NiDX9VertexBufferManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

// AddDisplayFormat drops further formats without a sign once this many are held.
constexpr uint32_t kMaxDisplayFormats = 16;
constexpr uint32_t kBitsPerPixelEntries = 118;  // Direct3D format numbers 0-117
constexpr UINT kSdkVersion = 32;                 // the Direct3D 9 SDK the renderer was written for
constexpr uint32_t kMaxBackBuffers = 3;

// Everything the renderers of the process share; guarded by m_kLock.
struct ProcessWide {
    // GetSystemInfo holds this lock while it calls CreateDirect3D, which takes it again on the
    // same thread, so the lock must stay re-entrant.
    NiCriticalSection m_kLock;
    IDirect3D9* m_pkD3D = nullptr;  // counted
    // Owned. It is built from m_pkD3D on the first GetSystemInfo and deleted whenever that
    // interface is released or replaced.
    NiDX9SystemInfo* m_pkSystemInfo = nullptr;
    // Passed to the system information when that is built, with the count at that moment. A format
    // added later reaches it only after the object has been dropped and built again, so formats
    // belong before the first GetSystemInfo.
    D3DFORMAT m_aeDisplayFormats[kMaxDisplayFormats] = {};
    uint32_t m_uiDisplayFormats = 0;
    // Indexed by the Direct3D format number. It reads 0 throughout until FillBitsPerPixelTable has
    // run.
    uint8_t m_aucBitsPerPixel[kBitsPerPixelEntries] = {};
};

// A function-local static is built on the first call, so the shared state is ready even for
// callers that run during static initialization.
ProcessWide& Shared()
{
    static ProcessWide shared;
    return shared;
}

// The formats whose bit depth the table holds; every other number holds 0.
constexpr D3DFORMAT kTabledFormats[] = {
    D3DFMT_R8G8B8,       D3DFMT_A8R8G8B8,      D3DFMT_X8R8G8B8,      D3DFMT_R5G6B5,        D3DFMT_X1R5G5B5,
    D3DFMT_A1R5G5B5,     D3DFMT_A4R4G4B4,      D3DFMT_R3G3B2,        D3DFMT_A8,            D3DFMT_A8R3G3B2,
    D3DFMT_X4R4G4B4,     D3DFMT_A2B10G10R10,   D3DFMT_A8B8G8R8,      D3DFMT_X8B8G8R8,      D3DFMT_G16R16,
    D3DFMT_A2R10G10B10,  D3DFMT_A16B16G16R16,  D3DFMT_A8P8,          D3DFMT_P8,            D3DFMT_L8,
    D3DFMT_A8L8,         D3DFMT_A4L4,          D3DFMT_V8U8,          D3DFMT_L6V5U5,        D3DFMT_X8L8V8U8,
    D3DFMT_Q8W8V8U8,     D3DFMT_V16U16,        D3DFMT_A2W10V10U10,   D3DFMT_D16_LOCKABLE,  D3DFMT_D32,
    D3DFMT_D15S1,        D3DFMT_D24S8,         D3DFMT_D24X8,         D3DFMT_D24X4S4,       D3DFMT_D16,
    D3DFMT_L16,          D3DFMT_D32F_LOCKABLE, D3DFMT_D24FS8,        D3DFMT_INDEX16,       D3DFMT_INDEX32,
    D3DFMT_Q16W16V16U16, D3DFMT_R16F,          D3DFMT_G16R16F,       D3DFMT_A16B16G16R16F, D3DFMT_R32F,
    D3DFMT_G32R32F,      D3DFMT_A32B32G32R32F, D3DFMT_CxV8U8,
};
static_assert(std::size(kTabledFormats) == 48);

// Direct3D's intervals by PresentationInterval; other values ask for the default.
constexpr UINT kIntervals[] = {D3DPRESENT_INTERVAL_IMMEDIATE, D3DPRESENT_INTERVAL_ONE, D3DPRESENT_INTERVAL_TWO,
                               D3DPRESENT_INTERVAL_THREE, D3DPRESENT_INTERVAL_FOUR};

// The value is an index into kIntervals: 0 gives IMMEDIATE, 1 gives ONE, 4 gives FOUR, and 5 or
// more gives DEFAULT.
UINT ToD3DInterval(uint32_t interval)
{
    return interval < std::size(kIntervals) ? kIntervals[interval] : D3DPRESENT_INTERVAL_DEFAULT;
}

// The incoming numbers are Direct3D's own, so FLIP and COPY pass through. Zero or an unknown
// number becomes DISCARD, which keeps an invalid value out of the presentation parameters.
D3DSWAPEFFECT ToD3DSwapEffect(uint32_t swapEffect)
{
    switch (swapEffect) {
    case D3DSWAPEFFECT_FLIP:
        return D3DSWAPEFFECT_FLIP;
    case D3DSWAPEFFECT_COPY:
        return D3DSWAPEFFECT_COPY;
    default:
        return D3DSWAPEFFECT_DISCARD;
    }
}

// The multisample type a frame-buffer mode asks for (quality in its low 16 bits).
D3DMULTISAMPLE_TYPE MultisampleOf(uint32_t frameBufferMode)
{
    // These two modes are compared as whole values first, because their upper bits are not a
    // sample code.
    if (frameBufferMode == NiDX9Renderer::FBMODE_DEFAULT || frameBufferMode == NiDX9Renderer::FBMODE_LOCKABLE) {
        return D3DMULTISAMPLE_NONE;
    }
    const uint32_t samples = frameBufferMode >> 16;
    if (samples >= 1 && samples <= 15) {
        // The code in the upper half is one less than the sample count, and the Direct3D
        // enumerators equal their counts. For example, mode 0x00030002 has code 3, giving 4
        // samples, and its low half asks for quality 2. Code 15 gives 16 samples, the largest
        // type.
        return static_cast<D3DMULTISAMPLE_TYPE>(samples + 1);
    }
    return samples == (NiDX9Renderer::FBMODE_MULTISAMPLES_NONMASKABLE >> 16) ? D3DMULTISAMPLE_NONMASKABLE
                                                                             : D3DMULTISAMPLE_NONE;
}

// Covers both an adapter with no entry for the device type (null) and an entry that is marked
// invalid.
bool IsUsable(const NiDX9DeviceInfo* device)
{
    return device && device->IsValid();
}

const char* DeviceTypeName(D3DDEVTYPE type)
{
    switch (type) {
    case D3DDEVTYPE_HAL:
        return "HAL";
    case D3DDEVTYPE_REF:
        return "REF";
    case D3DDEVTYPE_SW:
        return "SW";
    default:
        return "???";
    }
}

} // namespace

// --- process-wide objects ---

NiCriticalSection& NiDX9Renderer::GetCreationLock()
{
    return Shared().m_kLock;
}

// Only the first successful call creates the object; later calls find it and return true. A failed
// creation leaves the pointer null, so the next call tries again.
bool NiDX9Renderer::CreateDirect3D()
{
    ProcessWide& shared = Shared();
    NiCriticalSectionLock lock(shared.m_kLock);
    if (!shared.m_pkD3D) {
        shared.m_pkD3D = Direct3DCreate9(kSdkVersion);
    }
    return shared.m_pkD3D != nullptr;
}

// The pointer is borrowed: no reference is added for the caller, who must not release it. It may
// stop being valid once ReleaseDirect3DObjects or UseDirect3D has run.
IDirect3D9* NiDX9Renderer::GetDirect3D()
{
    ProcessWide& shared = Shared();
    NiCriticalSectionLock lock(shared.m_kLock);
    return shared.m_pkD3D;
}

// Built on demand, and creates the Direct3D object too if there is none yet. Returns null when
// Direct3D cannot be created, which Initialize then reports as an invalid adapter.
const NiDX9SystemInfo* NiDX9Renderer::GetSystemInfo()
{
    ProcessWide& shared = Shared();
    NiCriticalSectionLock lock(shared.m_kLock);
    if (!shared.m_pkSystemInfo && CreateDirect3D()) {
        shared.m_pkSystemInfo = new NiDX9SystemInfo();
        shared.m_pkSystemInfo->Create(shared.m_pkD3D, shared.m_aeDisplayFormats, shared.m_uiDisplayFormats);
    }
    return shared.m_pkSystemInfo;
}

void NiDX9Renderer::ReleaseDirect3DObjects()
{
    ProcessWide& shared = Shared();
    NiCriticalSectionLock lock(shared.m_kLock);
    // The system information was built from the Direct3D object, so it goes first, while that
    // object still exists.
    delete shared.m_pkSystemInfo;
    shared.m_pkSystemInfo = nullptr;
    NiDX9Release(shared.m_pkD3D);
    // Resetting the count is enough to empty the list, since entries beyond it are not read. The
    // bit-depth table is left as it is.
    shared.m_uiDisplayFormats = 0;
}

void NiDX9Renderer::AddDisplayFormat(D3DFORMAT format)
{
    ProcessWide& shared = Shared();
    NiCriticalSectionLock lock(shared.m_kLock);
    const D3DFORMAT* begin = shared.m_aeDisplayFormats;
    const D3DFORMAT* end = begin + shared.m_uiDisplayFormats;
    // A duplicate is ignored, and so is a new format when the array is full. The caller is told of
    // neither.
    if (std::find(begin, end, format) == end && shared.m_uiDisplayFormats < kMaxDisplayFormats) {
        shared.m_aeDisplayFormats[shared.m_uiDisplayFormats++] = format;
    }
}

uint32_t NiDX9Renderer::GetDisplayFormatCount()
{
    ProcessWide& shared = Shared();
    NiCriticalSectionLock lock(shared.m_kLock);
    return shared.m_uiDisplayFormats;
}

void NiDX9Renderer::UseDirect3D(IDirect3D9* d3d)
{
    ProcessWide& shared = Shared();
    NiCriticalSectionLock lock(shared.m_kLock);
    // What was enumerated through the old interface does not describe the new one, so it is
    // dropped and the next GetSystemInfo builds it afresh. The registered display formats are
    // kept.
    delete shared.m_pkSystemInfo;
    shared.m_pkSystemInfo = nullptr;
    NiDX9Assign(shared.m_pkD3D, d3d);
}

const char* NiDX9Renderer::GetLastErrorString()
{
    return GetRendererErrorText();
}

void NiDX9Renderer::ClearLastErrorString()
{
    ClearRendererErrorText();
}

void NiDX9Renderer::SetLastErrorString(const char* text)
{
    SetRendererErrorText(text);
}

void NiDX9Renderer::FillBitsPerPixelTable()
{
    uint8_t* table = Shared().m_aucBitsPerPixel;
    for (D3DFORMAT format : kTabledFormats) {
        const int32_t bits = NiDX9BitsPerPixel(format);
        // The highest tabled format is D3DFMT_CxV8U8, number 117, so the index stays within the
        // 118 entries. Adding a format with a larger number, such as a FourCC one, would write
        // past the end. A depth that is not positive is stored as 0.
        table[format] = bits > 0 ? static_cast<uint8_t>(bits) : 0;
    }
}

uint8_t NiDX9Renderer::GetFormatBitsPerPixel(D3DFORMAT format)
{
    const auto index = static_cast<uint32_t>(format);
    // FourCC formats such as D3DFMT_DXT1 have numbers far above 117 and return 0 here, so 0 means
    // "not in the table" and not a real depth.
    return index < kBitsPerPixelEntries ? Shared().m_aucBitsPerPixel[index] : 0;
}

// --- creation ---

bool NiDX9Renderer::Initialize(const CreationParameters& parameters)
{
    // Kept as a whole because CreateDeviceWithFallbacks takes the sizes, formats and flags from it
    // again on each attempt.
    m_kCreation = parameters;
    // This call also creates the Direct3D object that the later steps fetch through GetDirect3D. A
    // null result is caught at the adapter lookup below.
    const NiDX9SystemInfo* systemInfo = GetSystemInfo();
    m_uiAdapter = parameters.m_uiAdapter;
    m_hDeviceWindow = parameters.m_hDeviceWindow;
    m_hFocusWindow = parameters.m_hFocusWindow;

    DWORD behavior = 0;
    if (!NiDX9DeviceTypeFromCode(parameters.m_uiDeviceDesc, m_eDevType, behavior)) {
        SetLastErrorString("Creation failed: Invalid 3D device type");
        NiDX9Trace("NiDX9Renderer::Initialize> Invalid device ID specified - FAILING\n");
        return false;
    }
    if (parameters.m_uiUseFlags & USE_FPU_PRESERVE) {
        behavior |= D3DCREATE_FPU_PRESERVE;
    }
    if (parameters.m_uiUseFlags & USE_MULTITHREADED) {
        behavior |= D3DCREATE_MULTITHREADED;
    }
    // Must be stored before CreateDeviceWithFallbacks, which passes it to CreateDevice and may
    // replace it when it moves to another device description.
    m_uiBehaviorFlags = behavior;

    m_pkAdapterDesc = systemInfo ? systemInfo->GetAdapter(m_uiAdapter) : nullptr;
    if (!m_pkAdapterDesc) {
        SetLastErrorString("Creation failed: Invalid Adapter");
        NiDX9Trace("NiDX9Renderer::Initialize> Invalid Adapter specified - FAILING\n");
        return false;
    }
    // A requested type that the adapter does not offer fails here at once. The fallbacks only
    // serve requests that pass this check and fail later.
    if (!IsUsable(m_pkAdapterDesc->GetDeviceInfo(m_eDevType))) {
        SetLastErrorString("Creation failed: Invalid 3D device type");
        return false;
    }

    D3DPRESENT_PARAMETERS presentParams{};
    if (!CreateDeviceWithFallbacks(presentParams)) {
        return false;
    }
    if (!m_pkD3DDevice) {
        SetLastErrorString("Creation failed: Could not create hardware device");
        NiDX9Trace("NiDX9Renderer::Initialize> Could not create device of any type - FAILING\n");
        return false;
    }
    // The capabilities come before the render targets and managers, which use the target limit,
    // the skinning flag and the raw capabilities it stores.
    if (!InitializeDeviceCaps()) {
        return false;
    }
    // Read from the member and not from the local value, because a fallback may have changed the
    // flags since. Mixed processing sets both booleans, as the second one only asks whether the
    // hardware flag is absent.
    m_bMixedVertexProcessing = (m_uiBehaviorFlags & D3DCREATE_MIXED_VERTEXPROCESSING) != 0;
    m_bSWVertexProcessing = (m_uiBehaviorFlags & D3DCREATE_HARDWARE_VERTEXPROCESSING) == 0;

    if (!CreateDefaultRenderTargetGroup(presentParams)) {
        return false;
    }
    // Taken from the parameters as CreateDevice left them, so it matches the back buffer actually
    // made.
    m_eAdapterFormat = NiDX9DisplayFormatOf(NiDX9FrameBufferFormatFromD3D(presentParams.BackBufferFormat));
    if (!InitializeTextureDefaults()) {
        NiDX9Trace("NiDX9Renderer::Initialize> Could not initialize texture defaults - FAILING\n");
        return false;
    }
    CreateManagers();

    // The default group is current only while this first camera is set. Both current pointers are
    // cleared afterwards, so Initialize returns with no group in use.
    m_pkCurrRenderTargetGroup = m_spDefaultRenderTargetGroup;
    const NiFrustum frustum(-1.0f, 1.0f, 1.0f, -1.0f, 0.1f, 1.0f, false);
    Do_SetCameraData(NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(1.0f, 0.0f, 0.0f), NiPoint3(0.0f, 1.0f, 0.0f),
                     NiPoint3(0.0f, 0.0f, 1.0f), frustum, NiRect<float>(0.0f, 1.0f, 1.0f, 0.0f));
    m_pkCurrRenderTargetGroup = nullptr;
    m_pkCurrOnscreenRenderTargetGroup = nullptr;
    // Comes last because it needs the material made in CreateManagers and the shader versions read
    // in InitializeDeviceCaps.
    InstallDefaultMaterialAndErrorShader();
    return true;
}

// Each round rebuilds the presentation parameters for the current device type and tries to create
// the device, with a second try if Direct3D lowered the back buffer count. A failed round moves to
// the next description, until a reference request or the software-vertex hardware description has
// failed. On success m_pkD3DDevice is set and the parameters hold what the device was made with.
bool NiDX9Renderer::CreateDeviceWithFallbacks(D3DPRESENT_PARAMETERS& parameters)
{
    IDirect3D9* d3d = GetDirect3D();
    uint32_t description = m_kCreation.m_uiDeviceDesc;
    for (;;) {
        NiDX9Trace("NiDX9Renderer::Initialize> Attempting to create rendering device\n");
        bool reasonGiven = true;  // false when only CreateDevice failed, which leaves no text of its own
        // Looked up again in each round since the device type may have changed. BuildPresentParams
        // searches this entry for formats and intervals, so it must be set first.
        m_pkDeviceDesc = m_pkAdapterDesc->GetDeviceInfo(m_eDevType);
        if (!IsUsable(m_pkDeviceDesc)) {
            SetLastErrorString("Creation failed: Requested device not valid");
            NiDX9Trace("NiDX9Renderer::Initialize> No device of specified type \n");
        } else if (BuildPresentParams(m_hDeviceWindow, m_kCreation.m_uiWidth, m_kCreation.m_uiHeight,
                                      m_kCreation.m_uiUseFlags, m_kCreation.m_uiFrameBufferMode,
                                      m_kCreation.m_uiFrameBufferFormat, m_kCreation.m_uiDepthStencilFormat,
                                      m_kCreation.m_uiBackBufferCount, m_kCreation.m_uiSwapEffect,
                                      m_kCreation.m_uiRefreshRate, m_kCreation.m_uiPresentationInterval,
                                      parameters)) {
            // When CreateDevice fails over the number of back buffers, it writes the number it
            // could make into the parameters. Comparing with the saved count detects this: if 3
            // were asked for and 2 come back, the second call below runs with 2.
            const UINT backBuffers = parameters.BackBufferCount;
            if (NI_D3D_CHECK(d3d->CreateDevice(m_uiAdapter, m_eDevType, m_hFocusWindow, m_uiBehaviorFlags,
                                               &parameters, &m_pkD3DDevice))) {
                return true;
            }
            m_bDeviceLost = false;
            reasonGiven = false;
            if (parameters.BackBufferCount != backBuffers) {
                NiDX9Trace("NiDX9Renderer::Initialize> Specified number of backbuffers was invalid - trying fewer "
                           "backbuffers\n");
                if (NI_D3D_CHECK(d3d->CreateDevice(m_uiAdapter, m_eDevType, m_hFocusWindow, m_uiBehaviorFlags,
                                                   &parameters, &m_pkD3DDevice))) {
                    return true;
                }
            }
        }

        // A reference device was asked for explicitly, so no other type is tried in its place.
        if (description == DEVDESC_REF) {
            SetLastErrorString("Creation failed: Could not create reference device");
            NiDX9Trace("NiDX9Renderer::Initialize> Could not create requested reference device - FAILING\n");
            return false;
        }
        if (description == DEVDESC_HAL_SWVERTEX) {
            // Every hardware description failed. When Direct3D refused the device, the user is told
            // that, not a reason left over from an earlier creation.
            if (!reasonGiven) {
                SetLastErrorString("Creation failed: Could not create hardware device");
            }
            NiDX9Trace("NiDX9Renderer::Initialize> Could not create hardware device of any type - FAILING\n");
            return false;
        }
        NiDX9Trace("NiDX9Renderer::Initialize> Could not create device of desired type - trying next-lower device "
                   "type\n");
        // Stepping down relies on the hardware descriptions having consecutive values, ordered
        // from most to least demanding and ending at DEVDESC_HAL_SWVERTEX. A new one must be
        // placed with that in mind.
        ++description;
        // Starts from the current flags and not from 0, so that the FPU and multithreading bits
        // added in Initialize are handed on to the next attempt.
        DWORD behavior = m_uiBehaviorFlags;
        if (!NiDX9DeviceTypeFromCode(description, m_eDevType, behavior)) {
            SetLastErrorString("Creation failed: Invalid 3D device type");
            NiDX9Trace("NiDX9Renderer::Initialize> Invalid device ID specified - FAILING\n");
            return false;
        }
        m_uiBehaviorFlags = behavior;
    }
}

// Needs m_pkDeviceDesc and m_pkAdapterDesc to be set. Formats are settled first, then the
// requested values are copied in, then each is cut down to what the device and the mode allow. On
// false the parameters may be untouched or partly filled, so the caller must not use them.
bool NiDX9Renderer::BuildPresentParams(HWND deviceWindow, uint32_t width, uint32_t height, uint32_t useFlags,
                                       uint32_t frameBufferMode, uint32_t frameBufferFormat,
                                       uint32_t depthStencilFormat, uint32_t backBufferCount, uint32_t swapEffect,
                                       uint32_t refreshRate, uint32_t presentationInterval,
                                       D3DPRESENT_PARAMETERS& parameters) const
{
    const bool windowed = (useFlags & USE_FULLSCREEN) == 0;
    const uint32_t bitDepth = (useFlags & USE_16BITBUFFERS) ? 16 : 32;
    // A format given by the caller is taken as it is; the 16 or 32 bit preference only steers the
    // search when the format is unknown. The same holds for the depth format below.
    if (frameBufferFormat == FBFMT_UNKNOWN) {
        frameBufferFormat = m_pkDeviceDesc->FindFrameBufferFormat(windowed, bitDepth);
        if (frameBufferFormat == FBFMT_UNKNOWN) {
            SetLastErrorString("Creation failed: Could not find desired framebuffer format");
            NiDX9Trace("NiDX9Renderer::Initialize> No matching framebuffer format available\n");
            return false;
        }
    }
    const D3DFORMAT backBufferFormat = NiDX9FrameBufferD3DFormat(frameBufferFormat);
    auto depthFormat = static_cast<D3DFORMAT>(depthStencilFormat);
    if (depthFormat == D3DFMT_UNKNOWN) {
        depthFormat = m_pkDeviceDesc->FindDepthStencilFormat(NiDX9DisplayFormatOf(frameBufferFormat), backBufferFormat,
                                                             bitDepth, useFlags & USE_STENCIL);
        if (depthFormat == D3DFMT_UNKNOWN) {
            SetLastErrorString("Creation failed: Could not find desired depth/stencil format");
            NiDX9Trace("NiDX9Renderer::Initialize> No matching depth/stencil format available\n");
            return false;
        }
    }

    // The fallback loop passes the same structure again, so values that an earlier CreateDevice
    // wrote into it are cleared here.
    parameters = {};
    parameters.BackBufferFormat = backBufferFormat;
    parameters.BackBufferWidth = width;
    parameters.BackBufferHeight = height;
    parameters.MultiSampleType = MultisampleOf(frameBufferMode);
    parameters.MultiSampleQuality =
        frameBufferMode == FBMODE_DEFAULT || frameBufferMode == FBMODE_LOCKABLE ? 0 : (frameBufferMode & 0xFFFF);
    parameters.AutoDepthStencilFormat = depthFormat;
    parameters.BackBufferCount = backBufferCount;
    // With manual depth-stencil the device makes no depth buffer of its own, though the format
    // above is still filled in.
    parameters.EnableAutoDepthStencil = (useFlags & USE_MANUALDEPTHSTENCIL) == 0;
    parameters.Windowed = windowed;
    // Direct3D allows multisampling only with the DISCARD effect, so the caller's choice counts
    // only without it. This is decided before the support check below, and DISCARD stays even if
    // that check turns multisampling off.
    parameters.SwapEffect = parameters.MultiSampleType != D3DMULTISAMPLE_NONE ? D3DSWAPEFFECT_DISCARD
                                                                              : ToD3DSwapEffect(swapEffect);
    parameters.hDeviceWindow = deviceWindow;
    // Direct3D does not allow a lockable back buffer to be multisampled. This agrees with
    // MultisampleOf, which returns NONE for the lockable mode.
    parameters.Flags = frameBufferMode == FBMODE_LOCKABLE ? D3DPRESENTFLAG_LOCKABLE_BACKBUFFER : 0;
    parameters.FullScreen_RefreshRateInHz = refreshRate;
    parameters.PresentationInterval = ToD3DInterval(presentationInterval);

    DWORD qualityLevels = 0;
    IDirect3D9* d3d = GetDirect3D();
    if (!d3d || FAILED(d3d->CheckDeviceMultiSampleType(m_uiAdapter, m_eDevType, backBufferFormat, windowed,
                                                       parameters.MultiSampleType, &qualityLevels))) {
        NiDX9Trace("NiDX9Renderer::Initialize> Could not support requested antialiasing mode - disabling\n");
        // Without multisampling only quality 0 exists; a device asked for more would not be made.
        parameters.MultiSampleType = D3DMULTISAMPLE_NONE;
        parameters.MultiSampleQuality = 0;
    } else if (parameters.MultiSampleQuality >= qualityLevels) {
        // Valid qualities run from 0 to one less than the number of levels. With 4 levels, a
        // request for 5 becomes 3; the test for 0 levels keeps the subtraction from wrapping
        // round.
        parameters.MultiSampleQuality = qualityLevels > 0 ? qualityLevels - 1 : 0;
    }

    // A request for 0 becomes 1 and a request for 5 becomes 3.
    parameters.BackBufferCount = std::clamp<UINT>(parameters.BackBufferCount, 1, kMaxBackBuffers);

    if (windowed) {
        // Direct3D requires a refresh rate of 0 in windowed mode, whatever the caller passed.
        parameters.FullScreen_RefreshRateInHz = 0;
    } else {
        uint32_t rate = refreshRate;
        // The mode search goes by the display format, which can differ from the back buffer
        // format, for instance in having no alpha channel.
        const D3DFORMAT displayFormat = NiDX9DisplayFormatOf(NiDX9FrameBufferFormatFromD3D(backBufferFormat));
        // The rate goes in as the wish and comes back as the rate of the mode found. Another rate
        // is accepted with a trace, but a missing size or format fails the whole build.
        if (!m_pkAdapterDesc->FindMode(width, height, displayFormat, rate)) {
            SetLastErrorString("Creation failed: Could not match desired fullscreen mode");
            NiDX9Trace("NiDX9Renderer::Initialize> Could not find matching fullscreen display mode\n");
            return false;
        }
        if (rate != refreshRate) {
            NiDX9Trace("NiDX9Renderer::Initialize> Could not match requested fullscreen refresh rate - using "
                       "closest\n");
        }
        parameters.FullScreen_RefreshRateInHz = rate;
    }

    const UINT interval = parameters.PresentationInterval;
    if (windowed) {
        // A windowed device takes only these three intervals. A request for TWO, for example,
        // becomes IMMEDIATE and so presents without waiting for the vertical retrace.
        if (interval != D3DPRESENT_INTERVAL_DEFAULT && interval != D3DPRESENT_INTERVAL_ONE &&
            interval != D3DPRESENT_INTERVAL_IMMEDIATE) {
            parameters.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
        }
    } else if ((m_pkDeviceDesc->GetCaps().PresentationIntervals & interval) == 0) {
        // The capability field has one bit for each interval. DEFAULT is 0 and so matches no bit,
        // which means that fullscreen it always ends up as ONE, as does an interval the device
        // lacks.
        parameters.PresentationInterval = D3DPRESENT_INTERVAL_ONE;
    }
    return true;
}

bool NiDX9Renderer::InitializeDeviceCaps()
{
    if (!NI_D3D_CHECK(m_pkD3DDevice->GetDeviceCaps(&m_kD3DCaps9))) {
        SetLastErrorString("Creation failed: Could not query device caps");
        NiDX9Trace("NiDX9Renderer::Initialize> Could not query device caps - FAILING\n");
        return false;
    }
    const D3DCAPS9& caps = m_kD3DCaps9;
    // Two blend stages and two simultaneous textures are the minimum; a device with fewer is
    // refused even though it has already been created.
    if (caps.MaxTextureBlendStages < 2 || caps.MaxSimultaneousTextures < 2) {
        SetLastErrorString("Creation failed: Device does not support single-pass multi-texture");
        NiDX9Trace("NiDX9Renderer::Initialize> Device does not support single-pass multi-texture - FAILING\n");
        return false;
    }

    // Without the POW2 bit textures may have any size; with it, the conditional bit allows other
    // sizes under restrictions. These branches assign m_uiRendFlags outright, so other bits, such
    // as the skinning one below, must be added after them.
    if ((caps.TextureCaps & D3DPTEXTURECAPS_POW2) == 0) {
        m_uiRendFlags = CAPS_NONPOW2_TEXT;
    } else if (caps.TextureCaps & D3DPTEXTURECAPS_NONPOW2CONDITIONAL) {
        m_uiRendFlags = CAPS_NONPOW2_CONDITIONAL_TEXT;
    } else {
        m_uiRendFlags = 0;
    }
    const bool softwareOnly = (m_uiBehaviorFlags & D3DCREATE_SOFTWARE_VERTEXPROCESSING) != 0 &&
                              (m_uiBehaviorFlags & D3DCREATE_MIXED_VERTEXPROCESSING) == 0;
    // With purely software vertex processing the limit is set to 4 and the device's figure is not
    // consulted. Such a device therefore also gets CAPS_HARDWARESKINNING, like a hardware one that
    // reports 4 or more.
    m_uiMaxVertexBlendMatrices = softwareOnly ? 4 : caps.MaxVertexBlendMatrices;
    if (m_uiMaxVertexBlendMatrices >= 4) {
        m_uiRendFlags |= CAPS_HARDWARESKINNING;
    }

    m_bMipmapCubeMaps = (caps.TextureCaps & D3DPTEXTURECAPS_MIPCUBEMAP) != 0;
    m_bDynamicTexturesCapable = (caps.Caps2 & D3DCAPS2_DYNAMICTEXTURES) != 0;
    m_uiMaxNumRenderTargets = caps.NumSimultaneousRTs;
    m_bIndependentBitDepths = (caps.PrimitiveMiscCaps & D3DPMISCCAPS_MRTINDEPENDENTBITDEPTHS) != 0;
    m_bMRTPostPixelShaderBlending = (caps.PrimitiveMiscCaps & D3DPMISCCAPS_MRTPOSTPIXELSHADERBLENDING) != 0;
    m_uiMaxStreams = caps.MaxStreams;
    m_uiPixelShaderVersion = caps.PixelShaderVersion;
    m_uiVertexShaderVersion = caps.VertexShaderVersion;
    const uint32_t versions[] = {m_uiPixelShaderVersion,  0xFFFF0000u, m_uiPixelShaderVersion, m_uiVertexShaderVersion,
                                 0xFFFE0000u,             m_uiVertexShaderVersion, 0xFFFE0000u, 0xFFFE0000u,
                                 0xFFFE0000u,             2u};
    static_assert(std::size(versions) == 10);
    // Positions matter to whoever reads the array: entries 0 and 2 hold the pixel shader version,
    // entries 3 and 5 the vertex shader version, and the rest are constants.
    std::copy(std::begin(versions), std::end(versions), m_auiShaderVersions);
    // Both calls pass the device's limits to the shader classes, before CreateManagers makes the
    // first shader.
    NiD3DShaderPass::InitializeDeviceLimits(caps);
    NiD3DPassStage::InitializeDeviceTables(caps);
    return true;
}

bool NiDX9Renderer::CreateDefaultRenderTargetGroup(const D3DPRESENT_PARAMETERS& parameters)
{
    // The limits come from InitializeDeviceCaps and are set before the first buffer of this device
    // is wrapped.
    NiDX92DBufferData::SetRenderTargetLimits(m_uiMaxNumRenderTargets, m_bIndependentBitDepths);
    Ni2DBufferPtr backBuffer;
    if (!NiDX9ImplicitBufferData::Create(m_pkD3DDevice, parameters, backBuffer)) {
        return false;
    }
    NiDepthStencilBufferPtr depthStencil;
    // The result is not checked, because a device made with manual depth-stencil has no such
    // buffer. CreateManagers later asks whether the default group has one.
    NiDX9ImplicitDepthStencilBufferData::Create(m_pkD3DDevice, depthStencil);

    NiRenderTargetGroupPtr group = NiRenderTargetGroup::Create(1, this);
    if (!group) {
        return false;
    }
    group->AttachBuffer(backBuffer, 0);
    group->AttachDepthStencilBuffer(depthStencil);
    // The group is filed under the device window and also kept as the default, so both lookups
    // lead to the same object.
    m_kOnscreenGroups.SetAt(m_hDeviceWindow, group);
    m_spDefaultRenderTargetGroup = group;
    return true;
}

void NiDX9Renderer::CreateManagers()
{
    // Needs the default render target group to exist already, since the last argument tells
    // whether there is a depth buffer to work with.
    m_spRenderState = NiDX9RenderStateManager::Create(this, m_pkD3DDevice, m_kD3DCaps9,
                                                      GetDefaultDepthStencilBuffer() != nullptr);
    m_spRenderState->InitializeDefaults();

    // The shader system's classes are bound to this renderer before the first shader is made.
    NiD3DShaderBinding::Attach(this);
    m_spDefaultShader = new NiD3DDefaultShader();
    m_spDefaultShader->Initialize();
    NiMaterial* material = NiSingleShaderMaterialLibrary::CreateSingleShaderMaterial(m_spDefaultShader, true);
    // The cast is valid only for this class and those derived from it, so the runtime type is
    // tested first. A material of another type is still kept as the default, without the shader
    // being set here.
    if (material && NiSingleShaderMaterial::ms_kRTTI.IsBaseOf(material->GetType())) {
        static_cast<NiSingleShaderMaterial*>(material)->SetShader(m_spDefaultShader);
    }
    m_spRendererDefaultMaterial = material;

    m_spVBManager = NiDX9VertexBufferManager::Create(m_pkD3DDevice);
    m_spIBManager = NiDX9IndexBufferManager::Create(m_pkD3DDevice);
    m_spTexturePreparer = new NiDX9TexturePreparer(this);
    // Takes the vertex buffer manager, so that has to be created first.
    m_spBufferGroupManager = NiDX9BufferGroupManager::Create(m_pkD3DDevice, m_spVBManager);
    m_spBufferGroupManager->SetHardwareSkinning((m_uiRendFlags & CAPS_HARDWARESKINNING) != 0);
    m_pkStaticGroup = m_spBufferGroupManager->CreateGroup(NiDX9BufferGroup::UNSHARED);
    m_pkDynamicGroup = m_spBufferGroupManager->CreateGroup(NiDX9BufferGroup::DYNAMIC);
    // Built on the render state manager made at the top of this method, and therefore after it.
    m_pkLightManager = new NiDX9LightSlotManager(m_spRenderState, m_pkD3DDevice);
    m_pkLightManager->Reset();
}

void NiDX9Renderer::InstallDefaultMaterialAndErrorShader()
{
    // Objects without a material of their own draw with the engine's initial default material when
    // there is one, else with ours; ours also replaces it when the registered shaders need program
    // versions this device lacks (a requirement of 0 asks for nothing).
    uint32_t requiredPixel = 0;
    uint32_t requiredVertex = 0;
    // Without a registry both requirements stay 0, so no device counts as lacking.
    if (NiDX9ShaderRegistry* registry = NiDX9ShaderRegistry::GetDX9Instance()) {
        // The low 16 bits of a Direct3D shader version hold major and minor; the upper half only
        // marks the shader kind. The major number is in the higher byte, so plain comparison
        // orders versions: 0x0200 is below 0x0300, and a device with 2.0 lacks a required 3.0.
        requiredPixel = registry->GetRequiredPixelShaderVersion() & 0xFFFFu;
        requiredVertex = registry->GetRequiredVertexShaderVersion() & 0xFFFFu;
    }
    const bool lacking = (GetPixelShaderVersion() & 0xFFFFu) < requiredPixel ||
                         (GetVertexShaderVersion() & 0xFFFFu) < requiredVertex;
    NiMaterial* initial = GetInitialDefaultMaterial();
    if (initial && !lacking && NiStandardMaterial::ms_kRTTI.IsBaseOf(initial->GetType())) {
        // The engine's program-cache settings and directory. The engine's shadow manager keeps no
        // shadow-write materials in this program, so no other material waits for caches here.
        SetDefaultProgramCache(initial);
    }
    SetDefaultMaterial(initial && !lacking ? initial : m_spRendererDefaultMaterial.Get());

    NiPointer<NiDX9ErrorShader> errorShader = new NiDX9ErrorShader();
    errorShader->Initialize();
    SetErrorShader(errorShader);
}

// --- description ---

void NiDX9Renderer::BuildBehaviorText() const
{
    struct Part {
        DWORD m_uiFlag;
        const char* m_pcText;
    };
    // The order here is the order in the text. Every entry but the first brings its own leading
    // space, so multithreaded hardware processing without PURE reads " MT HWVP", beginning with a
    // space.
    constexpr Part kParts[] = {
        {D3DCREATE_PUREDEVICE, "PURE"},
        {D3DCREATE_MULTITHREADED, " MT"},
        {D3DCREATE_HARDWARE_VERTEXPROCESSING, " HWVP"},
        {D3DCREATE_MIXED_VERTEXPROCESSING, " MIXVP"},
        {D3DCREATE_SOFTWARE_VERTEXPROCESSING, " SWVP"},
    };
    m_acBehavior[0] = '\0';
    for (const Part& part : kParts) {
        if (m_uiBehaviorFlags & part.m_uiFlag) {
            const size_t used = std::strlen(m_acBehavior);
            // The size passed is the room left after the text so far. Text that does not fit is
            // cut and still terminated, so the next strlen stays inside the buffer.
            std::snprintf(m_acBehavior + used, sizeof m_acBehavior - used, "%s", part.m_pcText);
        }
    }
}

// Returns a buffer inside the renderer, which the next call overwrites, or an empty string if the
// adapter cannot be identified. The behaviour text follows the dash directly, so a hardware device
// reads "name (HAL-PURE HWVP)" with the pure flag and "name (HAL- HWVP)" without it.
const char* NiDX9Renderer::GetDriverInfo() const
{
    m_acDriverDesc[0] = '\0';
    D3DADAPTER_IDENTIFIER9 identifier{};
    IDirect3D9* d3d = GetDirect3D();
    if (d3d && SUCCEEDED(d3d->GetAdapterIdentifier(m_uiAdapter, 0, &identifier))) {
        BuildBehaviorText();
        std::snprintf(m_acDriverDesc, sizeof m_acDriverDesc, "%s (%s-%s)", identifier.Description,
                      DeviceTypeName(m_eDevType), m_acBehavior);
    }
    return m_acDriverDesc;
}
