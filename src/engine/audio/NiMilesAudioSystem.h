#pragma once
// The audio system over the sound platform layer (platform/miles/Miles.h): starts and closes the
// platform's output driver and makes NiMilesSource sources. Its listener is a NiMilesListener made
// with it.

#include "engine/audio/NiAudioSystem.h"
#include "platform/miles/Miles.h"

#include <windows.h>

class NiMilesAudioSystem : public NiAudioSystem {
    NI_DECLARE_RTTI

public:
    NiMilesAudioSystem();
    // Shutdown (the platform is closed once: the first Shutdown empties the driver), then the base.
    ~NiMilesAudioSystem() override;

    // The driver of the one Miles audio system, or null (not started, or no such system).
    static HDIGDRIVER GetCurrentDriver();

    // AIL_set_redist_directory, then AIL_quick_startup(1, 0, 44100, 16, 16); false when that answers 0
    // (the driver stays empty); else the driver from AIL_quick_handles.
    bool Startup(const char* redistFolder) override;
    // The base Shutdown, then, when started, the driver is closed and the platform shut down.
    void Shutdown() override;
    NiAudioSource* CreateSource(int type) override;  // a NiMilesSource of that type
    void* GetProviderData() override { return nullptr; }
    bool SetProviderData(void*) override { return false; }
    bool HasProvider() override { return false; }
    const char* GetLastError() override;  // AIL_last_error
    // Also sends 1 / units as the driver's distance factor.
    bool SetUnitsPerMeter(float units) override;
    bool HasRoomType() override;  // AIL_room_type is not -1
    bool SetRoomType(int type) override;
    int GetRoomType() override;

    virtual void SetHWnd(HWND window) { m_hWnd = window; }  // stored only
    virtual HWND GetHWnd() const { return m_hWnd; }

    HDIGDRIVER GetDriver() const { return m_hDriver; }

protected:
    uint8_t& StreamFlags() override { return m_ucMilesFlags; }

private:
    HWND m_hWnd = nullptr;
    HDIGDRIVER m_hDriver = nullptr;
    uint8_t m_ucMilesFlags = 0;
};
