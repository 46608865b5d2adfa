#pragma once
// The input system over DirectInput 8: creates the DirectInput interface, enumerates the attached
// devices (game pads through the default action format "NiInput Default", then keyboards and mice),
// opens them and shows DirectInput's device configuration.
//
// DirectInput is reached through one replaceable creation function (DirectInput8Create by default),
// so tests can hand in a scripted interface. Split by topic: NiDI8InputSystem.cpp (creation, opening,
// re-acquiring, configuration), NiDI8InputSystem_enumerate.cpp (enumeration and the action format).

#include "engine/input/NiInputSystem.h"

#include <windows.h>
#include <dinput.h>

#include <array>
#include <string>
#include <vector>

class NiDI8InputSystem : public NiInputSystem {
public:
    static const NiRunTimeType ms_kRTTI;

    static constexpr uint32_t DEFAULT_ACTION_COUNT = 21;
    static constexpr DWORD ACTION_MAP_GENRE = 0x09000000;
    static constexpr const char* ACTION_MAP_NAME = "NiInput Default";

    class DI8CreateParams : public CreateParams {
    public:
        static const NiRunTimeType ms_kRTTI;
        const NiRunTimeType* GetType() const override { return &ms_kRTTI; }

        HINSTANCE m_hInstance = nullptr;
        HWND m_hWnd = nullptr;
        // Names of the game-pad controls by control number; an empty name keeps the default.
        std::array<std::string, DEFAULT_ACTION_COUNT> m_akControlNames;
    };

    using CreateFunction = HRESULT(WINAPI*)(HINSTANCE instance, DWORD version, REFIID interfaceId, void** out,
                                            IUnknown* outer);
    // Replaces the DirectInput creation function; null restores DirectInput8Create. Returns the old one.
    static CreateFunction SetCreateFunction(CreateFunction function);

    static NiDI8InputSystem* Create(DI8CreateParams* params);
    ~NiDI8InputSystem() override;
    const NiRunTimeType* GetType() const override { return &ms_kRTTI; }

    // Port 8 or more: the first open pad in slot order; else the open pad of that port, or null.
    NiInputGamePad* OpenGamePad(uint32_t port, uint32_t slot) override;
    NiInputMouse* OpenMouse() override;
    NiInputKeyboard* OpenKeyboard() override;
    // Acquires every device; DEVICE_LOST when any is still lost.
    uint32_t ReacquireDevices() override;
    uint32_t CheckEnumerationStatus() override;
    // DirectInput's configuration dialog (modal) for the default format. A full-screen Direct3D 9
    // renderer is recreated windowed at 640x480 around it and then at its former size full screen.
    uint32_t ConfigureDevices() override;
    uint32_t Initialize(CreateParams* params) override;
    uint32_t Shutdown() override;
    // Lists a device's objects as controls of `info`; NOT_INITIALIZED without interface or device.
    uint32_t EnumDeviceObjects(NiInputDeviceInfo* info, IDirectInputDevice8A* device);

    // Enumerates the attached devices; ENUMERATION_UNREPORTED while a completed one is unreported.
    uint32_t EnumerateDevices();
    // The name of a game-pad control (0-20) in the default format; false for 21 and more.
    bool SetControlName(uint32_t control, const char* name);
    const DIACTIONFORMATA& GetActionFormat() const { return m_kActionFormat; }
    IDirectInput8A* GetDirectInput() const { return m_pkDirectInput; }
    static HWND GetWindow() { return ms_hWnd; }

private:
    NiDI8InputSystem() = default;

    void BuildActionFormat();
    // Unacquire, build, set and acquire the default format on a game pad's device.
    bool ApplyActionFormat(IDirectInputDevice8A* device);
    IDirectInputDevice8A* CreateDIDevice(NiInputDeviceInfo* info);
    NiInputDeviceInfo* FindFirstOfType(NiInputDeviceInfo::Type type);
    // What OpenMouse and OpenKeyboard do alike: the open device in `slot`, else the first device of
    // the type opened as a DI8Device with those flags, kept in `slot`, its actions mapped.
    template <class DI8Device, class Device>
    Device* OpenFirst(NiPointer<Device>& slot, NiInputDeviceInfo::Type type, uint32_t flags,
                      uint32_t (NiInputSystem::*mapActions)());

    static BOOL CALLBACK GamePadCallback(LPCDIDEVICEINSTANCEA instance, LPDIRECTINPUTDEVICE8A device, DWORD flags,
                                         DWORD remaining, LPVOID system);
    static BOOL CALLBACK DeviceCallback(LPCDIDEVICEINSTANCEA instance, LPVOID system);
    static BOOL CALLBACK ObjectCallback(LPCDIDEVICEOBJECTINSTANCEA object, LPVOID info);
    void OnGamePad(const DIDEVICEINSTANCEA& instance, IDirectInputDevice8A* device);
    void OnDevice(const DIDEVICEINSTANCEA& instance);

    IDirectInput8A* m_pkDirectInput = nullptr;
    std::array<std::string, DEFAULT_ACTION_COUNT> m_akControlNames;
    std::vector<DIACTIONA> m_kActions;
    DIACTIONFORMATA m_kActionFormat{};

    static HINSTANCE ms_hInstance;
    static HWND ms_hWnd;
    static CreateFunction ms_pfnCreate;
};

using NiDI8InputSystemPtr = NiPointer<NiDI8InputSystem>;
