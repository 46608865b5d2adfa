/*
 * Ties the audio system to the platform driver. Startup obtains the driver handle, later calls
 * pass it on, and Shutdown gives it up. The handle is also the mark of a started platform.
 */
#include "engine/audio/NiMilesAudioSystem.h"

#include "engine/audio/NiMilesListener.h"
#include "engine/audio/NiMilesSource.h"

NI_IMPLEMENT_RTTI(NiMilesAudioSystem, NiAudioSystem);

NiMilesAudioSystem::NiMilesAudioSystem()
{
    // The base version is called on purpose: there is no driver yet to receive a distance factor.
    NiAudioSystem::SetUnitsPerMeter(1.0f);
    m_spListener = new NiMilesListener();
}

NiMilesAudioSystem::~NiMilesAudioSystem()
{
    NiMilesAudioSystem::Shutdown();
}

HDIGDRIVER NiMilesAudioSystem::GetCurrentDriver()
{
    auto* system = NiTypeCastTo<NiMilesAudioSystem>(g_AudioSystem);
    return system ? system->m_hDriver : nullptr;
}

bool NiMilesAudioSystem::Startup(const char* redistFolder)
{
    AIL_set_redist_directory(redistFolder);
    if (AIL_quick_startup(1, 0, 44100, 16, 16) == 0) {
        return false;
    }
    AIL_quick_handles(&m_hDriver, nullptr, nullptr);
    return true;
}

void NiMilesAudioSystem::Shutdown()
{
    // Sources are unloaded first, while the driver they play through is still open.
    NiAudioSystem::Shutdown();
    if (!m_hDriver) {
        return;  // never started, or closed by an earlier Shutdown
    }
    AIL_close_digital_driver(m_hDriver);
    AIL_quick_shutdown();
    AIL_shutdown();
    // The empty handle makes a repeated Shutdown, such as the destructor's, skip the platform
    // calls.
    m_hDriver = nullptr;
}

NiAudioSource* NiMilesAudioSystem::CreateSource(int type)
{
    return new NiMilesSource(type);
}

const char* NiMilesAudioSystem::GetLastError()
{
    return AIL_last_error();
}

bool NiMilesAudioSystem::SetUnitsPerMeter(float units)
{
    if (!NiAudioSystem::SetUnitsPerMeter(units)) {
        return false;
    }
    // With 50 units per metre the driver gets a factor of 0.02.
    AIL_set_3D_distance_factor(m_hDriver, 1.0f / units);
    return true;
}

bool NiMilesAudioSystem::HasRoomType()
{
    return AIL_room_type(m_hDriver) != -1;
}

bool NiMilesAudioSystem::SetRoomType(int type)
{
    if (!HasRoomType()) {
        return false;
    }
    AIL_set_room_type(m_hDriver, type);
    return true;
}

int NiMilesAudioSystem::GetRoomType()
{
    return AIL_room_type(m_hDriver);
}
