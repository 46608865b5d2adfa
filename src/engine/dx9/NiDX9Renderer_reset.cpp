// NiDX9Renderer: device reset (new presentation parameters, a new size, or recovery from a lost
// device) and the notifications around it.
//
// A reset runs in pairs: every kind of object that does not survive a reset is released before it
// (ReleaseDeviceObjects) and rebuilt after it (RecreateDeviceObjects), in matching steps. The parties
// outside the renderer hear of it through the reset notifications, all asked before anything is
// released, so that a refusal leaves everything as it was.
#include "engine/dx9/NiDX9Renderer.h"

#include "engine/dx9/NiDX92DBufferData.h"
#include "engine/dx9/NiDX9AdditionalDepthStencilBufferData.h"
#include "engine/dx9/NiDX9BufferGroup.h"
#include "engine/dx9/NiDX9Check.h"
#include "engine/dx9/NiDX9IndexBufferManager.h"
#include "engine/dx9/NiDX9LightSlotManager.h"
#include "engine/dx9/NiDX9OnscreenBufferData.h"
#include "engine/dx9/NiDX9RenderStateManager.h"

namespace {

// Calls `step` with the buffer 0 data and the depth/stencil data of every on-screen group.
template <class Step>
void ForEachOnscreenSurface(NiTPointerMap<HWND, NiRenderTargetGroupPtr>& groups, Step step)
{
    // GetNext hands back the entry and moves the position on, and the loop ends when the position
    // runs out. Data that is missing or of another type is passed over, because the cast then
    // gives null.
    NiTMapIterator pos = groups.GetFirstPos();
    while (pos) {
        HWND window;
        NiRenderTargetGroupPtr group;
        groups.GetNext(pos, window, group);
        if (auto* data = dynamic_cast<NiDX92DBufferData*>(group->GetBufferRendererData(0))) {
            step(*data);
        }
        if (auto* data = dynamic_cast<NiDX92DBufferData*>(group->GetDepthStencilBufferRendererData())) {
            step(*data);
        }
    }
}

} // namespace

// --- the three ways in ---

NiDX9Renderer::RecreateStatus NiDX9Renderer::Recreate(uint32_t width, uint32_t height, uint32_t useFlags,
                                                      HWND deviceWindow, uint32_t frameBufferFormat,
                                                      uint32_t depthStencilFormat, uint32_t presentationInterval,
                                                      uint32_t swapEffect, uint32_t frameBufferMode,
                                                      uint32_t backBufferCount, uint32_t refreshRate)
{
    NiDX9OnscreenBufferData* onscreen = GetDefaultOnscreenData();
    if (!onscreen || !m_pkD3DDevice) {
        return RECREATESTATUS_FAILED;
    }
    // This is a reference into the on-screen buffer's data. ResetDevice passes the same structure
    // to Direct3D, so writing to it is how new parameters are requested, and the copy in saved is
    // the way back.
    D3DPRESENT_PARAMETERS& held = onscreen->GetPresentParams();
    const D3DPRESENT_PARAMETERS saved = held;
    D3DPRESENT_PARAMETERS built;
    if (!BuildPresentParams(held.hDeviceWindow, width, height, useFlags, frameBufferMode, frameBufferFormat,
                            depthStencilFormat, backBufferCount, swapEffect, refreshRate, presentationInterval,
                            built)) {
        return RECREATESTATUS_FAILED;  // nothing touched
    }
    held = built;
    // The build was given the window already in use. A new window is put in only afterwards, and
    // null leaves the one from the build.
    if (deviceWindow) {
        held.hDeviceWindow = deviceWindow;
    }
    return ResetWithHeldParameters(saved);
}

NiDX9Renderer::RecreateStatus NiDX9Renderer::RecreateWithSize(uint32_t width, uint32_t height)
{
    NiDX9OnscreenBufferData* onscreen = GetDefaultOnscreenData();
    if (!onscreen || !m_pkD3DDevice) {
        return RECREATESTATUS_FAILED;
    }
    D3DPRESENT_PARAMETERS& held = onscreen->GetPresentParams();
    const D3DPRESENT_PARAMETERS saved = held;
    // Only the size changes; the format, window and remaining parameters stay as held. For a
    // windowed device Direct3D takes a zero width or height to mean the size of the window's
    // client area.
    held.BackBufferWidth = width;
    held.BackBufferHeight = height;
    return ResetWithHeldParameters(saved);
}

// Tries the parameters that the caller has just written, then puts the saved ones back and tries
// once more. The status tells which attempt succeeded, if either did. Each attempt runs
// ResetDevice in full, so when the first Reset call fails, the parties are told "before reset"
// twice in a row and must allow for it.
NiDX9Renderer::RecreateStatus NiDX9Renderer::ResetWithHeldParameters(const D3DPRESENT_PARAMETERS& saved)
{
    if (ResetDevice()) {
        return RECREATESTATUS_OK;
    }
    NiDX9Trace("NiDX9Renderer::Recreate> Could not reset device to desired parameters - trying to recover original "
               "values\n");
    GetDefaultOnscreenData()->GetPresentParams() = saved;
    if (ResetDevice()) {
        return RECREATESTATUS_RESTORED;
    }
    NiDX9Trace("NiDX9Renderer::Recreate> Could not recover original presentation parameters\n");
    return RECREATESTATUS_FAILED;
}

// Returns whether drawing may go on. Do_BeginFrame calls it every frame, so recovery works by
// polling: Direct3D reports DEVICELOST until the device can be reset, then DEVICENOTRESET, and the
// reset is made here. In between, m_bDeviceLost makes the other operations return early.
bool NiDX9Renderer::LostDeviceRestore()
{
    if (!m_pkD3DDevice) {
        return false;
    }
    const HRESULT cooperation = m_pkD3DDevice->TestCooperativeLevel();
    if (cooperation == D3DERR_DEVICENOTRESET) {
        return ResetDevice();
    }
    if (cooperation != D3DERR_DEVICELOST) {
        return true;
    }
    // The loss was already announced on an earlier call, so the notifications go out once per loss
    // and not once per waiting frame.
    if (m_bDeviceLost) {
        return false;
    }
    m_bDeviceLost = true;
    for (const LostDeviceNotification& entry : m_kLostDeviceNotifications) {
        // Entries emptied by RemoveLostDeviceNotification are passed over. The first function that
        // returns false ends the round, so those added after it do not hear of the loss; the
        // device counts as lost all the same.
        if (entry.m_pfnFunction && !entry.m_pfnFunction(entry.m_pvData)) {
            NiDX9Trace("NiDX9Renderer::LostDeviceRestore> Lost device notification function failed\n");
            break;
        }
    }
    return false;
}

// --- the reset ---

bool NiDX9Renderer::ResetDevice()
{
    NiDX9OnscreenBufferData* onscreen = GetDefaultOnscreenData();
    if (!onscreen || !m_pkD3DDevice) {
        return false;
    }
    if (!NotifyReset(true)) {
        return false;
    }
    // Direct3D 9 refuses a Reset while default-pool resources are still alive, so this must come
    // before the call. It must also come after the notifications, which can still call the reset
    // off.
    ReleaseDeviceObjects();
    if (!NI_D3D_CHECK(m_pkD3DDevice->Reset(&onscreen->GetPresentParams()))) {
        return false;  // the surfaces stay released; the next frame start tries again
    }
    ++m_uiResetCount;
    // Cleared before the rebuild and the closing notifications, so that renderer calls made from
    // there are not turned away as they are for a lost device.
    m_bDeviceLost = false;
    if (!RecreateDeviceObjects()) {
        return false;
    }
    return NotifyReset(false);
}

// Tells the parties in the order they were added and stops at the first failure. With three
// parties and the second refusing before a reset, the first hears true and then false, the second
// only true, and the third nothing. After a reset there is nothing to take back, so a failure is
// only reported.
bool NiDX9Renderer::NotifyReset(bool beforeReset)
{
    for (size_t i = 0; i < m_kResetNotifications.size(); ++i) {
        const ResetNotification& entry = m_kResetNotifications[i];
        if (!entry.m_pfnFunction || entry.m_pfnFunction(beforeReset, entry.m_pvData)) {
            continue;
        }
        if (!beforeReset) {
            NiDX9Trace("NiDX9Renderer::Recreate> Reset notification function failed after device reset - FAILING\n");
            return false;
        }
        NiDX9Trace("NiDX9Renderer::Recreate> Reset notification function failed before device reset - FAILING\n");
        // Whoever released its objects for the reset gets them back: no reset follows.
        for (size_t told = 0; told < i; ++told) {
            const ResetNotification& earlier = m_kResetNotifications[told];
            if (earlier.m_pfnFunction) {
                earlier.m_pfnFunction(false, earlier.m_pvData);
            }
        }
        return false;
    }
    return true;
}

void NiDX9Renderer::ReleaseDeviceObjects()
{
    // This can run again with no rebuild in between, when Reset failed and is tried again, so each
    // step has to cope with objects that are already released.
    if (m_pkLightManager) {
        m_pkLightManager->ReleaseAll();
    }
    if (m_spIBManager) {
        m_spIBManager->PurgeTemporaries();
    }
    // Slot 0 is left out because Direct3D 9 does not accept a null target there. The others are
    // unbound before the surfaces are shut down, since the device holds a reference to a bound
    // surface and would keep it alive.
    for (uint32_t index = 1; index < NiDX92DBufferData::BOUND_TARGETS; ++index) {
        NiDX92DBufferData::ClearRenderTarget(m_pkD3DDevice, index);
    }
    ForEachOnscreenSurface(m_kOnscreenGroups, [](NiDX92DBufferData& data) { data.Shutdown(); });
    ReleaseDefaultPoolTextures();
    NiDX9AdditionalDepthStencilBufferData::ReleaseAllSurfaces();
    for (NiD3DShaderInterface* shader : m_kShaders) {
        shader->ReleaseDeviceResources();
    }
    if (m_pkDynamicGroup) {
        m_pkDynamicGroup->ReleaseBuffers();
    }
}

bool NiDX9Renderer::RecreateDeviceObjects()
{
    IDirect3DDevice9* device = m_pkD3DDevice;
    ForEachOnscreenSurface(m_kOnscreenGroups, [device](NiDX92DBufferData& data) { data.Recreate(device); });
    // This is the one step here that can end the rebuild. On failure the steps below do not run,
    // and ResetDevice returns false without sending the after-reset notifications.
    if (!InitializeTextureDefaults()) {
        NiDX9Trace("NiDX9Renderer::Recreate> Could not initialize texture defaults - FAILING\n");
        return false;
    }
    RecreateDefaultPoolTextures();
    NiDX9AdditionalDepthStencilBufferData::RecreateAllSurfaces(device);
    for (NiD3DShaderInterface* shader : m_kShaders) {
        shader->RecreateDeviceResources();
    }
    // A reset puts the device's states back to Direct3D's own defaults, so the manager has to
    // establish its defaults again.
    if (m_spRenderState) {
        m_spRenderState->InitializeDefaults();
    }
    if (m_pkLightManager) {
        m_pkLightManager->Reset();
    }
    return true;
}

// --- notifications ---

uint32_t NiDX9Renderer::AddResetNotification(ResetNotifyFunction function, void* data)
{
    // The index returned is the entry's place in the list. A function added twice is called twice,
    // each time with its own data.
    m_kResetNotifications.push_back({function, data});
    return static_cast<uint32_t>(m_kResetNotifications.size() - 1);
}

bool NiDX9Renderer::RemoveResetNotification(ResetNotifyFunction function)
{
    bool found = false;
    for (ResetNotification& entry : m_kResetNotifications) {
        // Matching goes by function alone, so every entry with this function is emptied, whatever
        // its data. Emptying rather than erasing keeps the indices handed out earlier valid. The
        // null test stops an entry that is already empty from counting as found.
        if (function && entry.m_pfnFunction == function) {
            entry = {nullptr, nullptr};
            found = true;
        }
    }
    return found;
}

uint32_t NiDX9Renderer::AddLostDeviceNotification(LostDeviceNotifyFunction function, void* data)
{
    // Stored in the same way as the reset notifications, but in a list of its own, so the two sets
    // of indices are unrelated.
    m_kLostDeviceNotifications.push_back({function, data});
    return static_cast<uint32_t>(m_kLostDeviceNotifications.size() - 1);
}

bool NiDX9Renderer::RemoveLostDeviceNotification(LostDeviceNotifyFunction function)
{
    bool found = false;
    for (LostDeviceNotification& entry : m_kLostDeviceNotifications) {
        // As with the reset notifications, the entry is emptied in place, and LostDeviceRestore
        // skips it.
        if (function && entry.m_pfnFunction == function) {
            entry = {nullptr, nullptr};
            found = true;
        }
    }
    return found;
}
