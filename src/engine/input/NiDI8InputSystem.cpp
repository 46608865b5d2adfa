/*
 * Starts DirectInput, hands out the opened devices and runs the configuration dialog. Create
 * stores the window and instance, initializes the interface and then enumerates. Game pads are
 * already opened during enumeration, so OpenGamePad only looks them up, while the mouse and
 * keyboard are opened on first request from the descriptions that enumeration left behind.
 * Failures are reported through m_uiLastStatus, which enumeration, opening and re-acquiring share.
 */
#include "engine/input/NiDI8InputSystem.h"

#include "engine/dx9/NiDX9OnscreenBufferData.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/input/NiDI8InputDeviceInfo.h"
#include "engine/input/NiInputDI8GamePad.h"
#include "engine/input/NiInputDI8Keyboard.h"
#include "engine/input/NiInputDI8Mouse.h"

NI_IMPLEMENT_RTTI(NiDI8InputSystem, NiInputSystem);
NI_IMPLEMENT_RTTI(NiDI8InputSystem::DI8CreateParams, NiInputSystem::CreateParams);

// Shared by all systems: Create overwrites the instance and window before it knows whether the
// start succeeds.
HINSTANCE NiDI8InputSystem::ms_hInstance = nullptr;
HWND NiDI8InputSystem::ms_hWnd = nullptr;
NiDI8InputSystem::CreateFunction NiDI8InputSystem::ms_pfnCreate = &DirectInput8Create;

// Takes effect at the next Initialize; an interface that already exists is kept.
NiDI8InputSystem::CreateFunction NiDI8InputSystem::SetCreateFunction(CreateFunction function)
{
    const CreateFunction old = ms_pfnCreate;
    ms_pfnCreate = function ? function : &DirectInput8Create;
    return old;
}

NiDI8InputSystem* NiDI8InputSystem::Create(DI8CreateParams* params)
{
    // Unreferenced until the caller holds it; a failed start deletes it here.
    NiDI8InputSystem* system = new NiDI8InputSystem;
    // Names must be in place before EnumerateDevices, which builds the action format from them.
    for (uint32_t control = 0; control < DEFAULT_ACTION_COUNT; ++control) {
        system->SetControlName(control, params->m_akControlNames[control].c_str());
    }
    // Initialize reads these two statics, not the parameters, so they are set first.
    ms_hInstance = params->m_hInstance;
    ms_hWnd = params->m_hWnd;
    if (system->Initialize(params) != NiInputStatus::OK) {
        system->DeleteThis();
        return nullptr;
    }
    // The result is not passed on: the caller gets the system even if enumeration fails, and the
    // reason stays in m_uiLastStatus.
    system->EnumerateDevices();
    return system;
}

NiDI8InputSystem::~NiDI8InputSystem()
{
    m_kActions.clear();
    NiDI8InputSystem::Shutdown();
}

uint32_t NiDI8InputSystem::Initialize(CreateParams* params)
{
    if (NiInputSystem::Initialize(params) != NiInputStatus::OK) {
        return m_uiLastStatus;
    }
    if (!ms_hInstance || !ms_hWnd) {
        return m_uiLastStatus = NiInputStatus::NOT_INITIALIZED;
    }
    void* directInput = nullptr;
    // A call that succeeds but yields no interface counts as a failure too, so after OK the
    // pointer can be used without another check.
    if (FAILED(ms_pfnCreate(ms_hInstance, DIRECTINPUT_VERSION, IID_IDirectInput8A, &directInput, nullptr)) ||
        !directInput) {
        return m_uiLastStatus = NiInputStatus::CREATE_FAILED;
    }
    m_pkDirectInput = static_cast<IDirectInput8A*>(directInput);
    return m_uiLastStatus;
}

// Clearing the pointer lets the destructor run this again after an explicit shutdown without a
// second Release. It also makes later open and enumerate calls answer NOT_INITIALIZED.
uint32_t NiDI8InputSystem::Shutdown()
{
    NiInputSystem::Shutdown();
    if (m_pkDirectInput) {
        m_pkDirectInput->Release();
        m_pkDirectInput = nullptr;
    }
    return NiInputStatus::OK;
}

// Reports a completed enumeration once: the first call returns OK and clears the flag, the next
// returns ENUMERATION_PENDING. Clearing it is also what allows EnumerateDevices to run again.
uint32_t NiDI8InputSystem::CheckEnumerationStatus()
{
    if (!m_bEnumerated) {
        return NiInputStatus::ENUMERATION_PENDING;
    }
    m_bEnumerated = false;
    return NiInputStatus::OK;
}

// The name reaches DirectInput only when BuildActionFormat next runs. Null is stored as an empty
// string, which selects the built-in name there.
bool NiDI8InputSystem::SetControlName(uint32_t control, const char* name)
{
    if (control >= DEFAULT_ACTION_COUNT) {
        return false;
    }
    m_akControlNames[control] = name ? name : "";
    return true;
}

// --- opening ---

IDirectInputDevice8A* NiDI8InputSystem::CreateDIDevice(NiInputDeviceInfo* info)
{
    IDirectInputDevice8A* device = nullptr;
    // The cast is unchecked; it relies on the description being one that OnGamePad or OnDevice
    // made, as both create NiDI8InputDeviceInfo objects.
    const GUID& guid = static_cast<NiDI8InputDeviceInfo*>(info)->GetInstanceGUID();
    if (FAILED(m_pkDirectInput->CreateDevice(guid, &device, nullptr))) {
        return nullptr;
    }
    return device;
}

// The walk position is kept by the system, not here, so calling this inside another walk over the
// descriptions disturbs that walk.
NiInputDeviceInfo* NiDI8InputSystem::FindFirstOfType(NiInputDeviceInfo::Type type)
{
    for (NiInputDeviceInfo* info = GetFirstDeviceInfo(); info; info = GetNextDeviceInfo()) {
        if (info->GetType() == type) {
            return info;
        }
    }
    return nullptr;
}

template <class DI8Device, class Device>
Device* NiDI8InputSystem::OpenFirst(NiPointer<Device>& slot, NiInputDeviceInfo::Type type, uint32_t flags,
                                    uint32_t (NiInputSystem::*mapActions)())
{
    if (!m_pkDirectInput) {
        m_uiLastStatus = NiInputStatus::NOT_INITIALIZED;
        return nullptr;
    }
    // An open device is returned as it is, with the last status left alone.
    if (slot) {
        return slot;
    }
    // Opening is judged by its own steps only: a code left by enumeration (a ninth pad, say) must
    // not cost the player the mouse or the keyboard.
    m_uiLastStatus = NiInputStatus::OK;
    NiInputDeviceInfo* info = FindFirstOfType(type);
    if (!info) {
        m_uiLastStatus = NiInputStatus::NO_SUCH_DEVICE;
        return nullptr;
    }
    IDirectInputDevice8A* device = CreateDIDevice(info);
    if (!device) {
        m_uiLastStatus = NiInputStatus::DEVICE_CREATE_FAILED;
        return nullptr;
    }
    // The smart pointer holds the new device from here on, so the early return below drops it
    // again. Only DEVICE_SETUP_FAILED rejects it; with any other status it is still kept.
    NiPointer<DI8Device> opened = new DI8Device(info, device, ms_hWnd, flags);
    if (opened->GetLastStatus() == NiInputStatus::DEVICE_SETUP_FAILED) {
        m_uiLastStatus = NiInputStatus::DEVICE_SETUP_FAILED;
        return nullptr;
    }
    opened->SetState(NiInputDevice::STATE_READY);
    // The slot is filled before mapping because the mapping function receives no device argument.
    slot = opened.Get();
    if (GetActionMap()) {
        (this->*mapActions)();
    }
    return slot;
}

NiInputMouse* NiDI8InputSystem::OpenMouse()
{
    return OpenFirst<NiInputDI8Mouse>(m_spMouse, NiInputDeviceInfo::MOUSE, GetMouseFlags(),
                                      &NiDI8InputSystem::MapMouseActions);
}

NiInputKeyboard* NiDI8InputSystem::OpenKeyboard()
{
    return OpenFirst<NiInputDI8Keyboard>(m_spKeyboard, NiInputDeviceInfo::KEYBOARD, GetKeyboardFlags(),
                                         &NiDI8InputSystem::MapKeyboardActions);
}

// Compares against the port in the pad's description, which is its position among all
// descriptions, not its slot. With pads in slots 0 and 1 described as ports 0 and 1, port 1 gives
// the second pad and port 8 the first. The second parameter is ignored.
NiInputGamePad* NiDI8InputSystem::OpenGamePad(uint32_t port, uint32_t)
{
    if (!m_pkDirectInput) {
        m_uiLastStatus = NiInputStatus::NOT_INITIALIZED;
        return nullptr;
    }
    for (NiInputGamePad* pad : m_aspGamePads) {
        if (pad && (port >= MAX_GAMEPADS || (pad->GetInfo() && pad->GetInfo()->GetPort() == port))) {
            return pad;
        }
    }
    return nullptr;
}

// One lost device does not keep the rest from being tried. Failures other than DEVICE_LOST leave
// the result at OK.
uint32_t NiDI8InputSystem::ReacquireDevices()
{
    m_uiLastStatus = NiInputStatus::OK;
    auto acquire = [&](NiInputDevice* device) {
        if (device && device->Acquire() == NiInputStatus::DEVICE_LOST) {
            m_uiLastStatus = NiInputStatus::DEVICE_LOST;
        }
    };
    acquire(m_spKeyboard);
    acquire(m_spMouse);
    for (NiInputGamePad* pad : m_aspGamePads) {
        acquire(pad);
    }
    return m_uiLastStatus;
}

// --- configuration ---

namespace {

// The renderer to take out of full screen around a modal dialog: a full-screen Direct3D 9 renderer.
NiDX9Renderer* FullScreenDX9Renderer(NiRenderer* renderer)
{
    NiDX9Renderer* dx9 = NiTypeCastTo<NiDX9Renderer>(renderer);
    Ni2DBuffer* backBuffer = dx9 ? dx9->GetDefaultBackBuffer() : nullptr;
    auto* onscreen = backBuffer ? dynamic_cast<NiDX9OnscreenBufferData*>(backBuffer->GetRendererData()) : nullptr;
    // Null means the dialog can be shown without touching the renderer: it is not Direct3D 9, has
    // no onscreen back buffer, or is already windowed.
    return onscreen && !onscreen->GetPresentParams().Windowed ? dx9 : nullptr;
}

// Changes only size, use flags and window; everything else is passed back from the renderer's
// current creation parameters, so formats and buffering are requested unchanged.
NiDX9Renderer::RecreateStatus RecreateRenderer(NiDX9Renderer* renderer, uint32_t width, uint32_t height,
                                               uint32_t useFlags, HWND window)
{
    const NiDX9Renderer::CreationParameters& made = renderer->GetCreationParameters();
    return renderer->Recreate(width, height, useFlags, window, made.m_uiFrameBufferFormat,
                              made.m_uiDepthStencilFormat, made.m_uiPresentationInterval, made.m_uiSwapEffect,
                              made.m_uiFrameBufferMode, made.m_uiBackBufferCount, made.m_uiRefreshRate);
}

}  // namespace

// Leaves full screen if necessary, runs the dialog, restores the renderer, then reapplies the
// action format to the pads and acquires all devices before reading them once.
uint32_t NiDI8InputSystem::ConfigureDevices()
{
    if (!m_pkDirectInput) {
        return m_uiLastStatus = NiInputStatus::NOT_INITIALIZED;
    }
    DICONFIGUREDEVICESPARAMSA parameters{};
    parameters.dwSize = sizeof(parameters);
    parameters.dwcUsers = 1;
    parameters.lptszUserNames = nullptr;
    parameters.dwcFormats = 1;
    parameters.lprgFormats = &m_kActionFormat;
    parameters.hwnd = ms_hWnd;

    // The dialog cannot show over a full-screen device; Direct3D 10 and other renderers show it directly.
    NiDX9Renderer* fullScreen = FullScreenDX9Renderer(GetRenderer());
    uint32_t width = 0;
    uint32_t height = 0;
    if (fullScreen) {
        // The size has to be read now, since recreating at 640x480 replaces the back buffer it
        // comes from.
        Ni2DBuffer* backBuffer = fullScreen->GetDefaultBackBuffer();
        width = backBuffer->GetWidth();
        height = backBuffer->GetHeight();
        RecreateRenderer(fullScreen, 640, 480, 0, ms_hWnd);
    }
    const HRESULT result = m_pkDirectInput->ConfigureDevices(nullptr, &parameters, DICD_EDIT, this);
    // Full screen is restored before the result is looked at, so a failed dialog does not leave
    // the game windowed.
    if (fullScreen) {
        RecreateRenderer(fullScreen, width, height, NiDX9Renderer::USE_FULLSCREEN, ms_hWnd);
    }
    if (FAILED(result)) {
        return m_uiLastStatus;  // nothing changed
    }
    for (NiInputGamePad* pad : m_aspGamePads) {
        // Empty slots stay null through the cast and are skipped. The cast itself relies on
        // OnGamePad filling the slots with NiInputDI8GamePad objects.
        if (auto* di8 = static_cast<NiInputDI8GamePad*>(pad)) {
            ApplyActionFormat(di8->GetDIDevice());
        }
    }
    // ApplyActionFormat leaves a pad unacquired when the format is refused, so each pad is
    // acquired here whatever the outcome above.
    for (NiInputGamePad* pad : m_aspGamePads) {
        if (pad) {
            pad->Acquire();
        }
    }
    if (m_spKeyboard) {
        m_spKeyboard->Acquire();
    }
    if (m_spMouse) {
        m_spMouse->Acquire();
    }
    return UpdateAllDevices();
}
