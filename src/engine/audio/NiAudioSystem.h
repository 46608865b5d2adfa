#pragma once
// The process-wide audio system: the listener, the units of the world and every live sound source.
//
// One instance exists from the audio library's start-up to its shutdown (g_AudioSystem, reached
// through GetAudioSystem); it is made and destroyed by the library, never by a NIF file (a file's
// system block loads into it). The application's sound manager is its only client, on the main thread:
// Startup, SetUnitsPerMeter, CreateSource, then every frame the listener's world transform and
// Update(time, true), and Shutdown at its teardown.
//
// Sources register themselves when constructed and leave when destroyed; the list does not own them.

#include "engine/audio/NiAudioListener.h"
#include "engine/main/object/NiObject.h"

#include <cstdint>
#include <list>

class NiAudioSource;

class NiAudioSystem : public NiObject {
    NI_DECLARE_RTTI

public:
    ~NiAudioSystem() override;  // the base Shutdown, then the listener is released

    static NiAudioSystem* GetAudioSystem();

    // --- the virtual operations, in their fixed order ---
    virtual bool Startup(const char* redistFolder) = 0;
    // Unloads every source (list order), empties the list and runs the listener's shutdown hook.
    virtual void Shutdown();
    virtual NiAudioSource* CreateSource(int type) = 0;  // registered already
    // Three operations without a role in this system (kept for the slot order).
    virtual void* GetProviderData() = 0;
    virtual bool SetProviderData(void* data) = 0;
    virtual bool HasProvider() = 0;
    virtual const char* GetLastError() = 0;
    // Listener, then every source with `time` (oldest first); nothing at all when `updateAll` is false.
    virtual void Update(float time, bool updateAll);
    virtual void PlayAllSources();
    virtual void StopAllSources();
    virtual void UpdateAllSources(float time);
    // Refuses units <= 0 (false, nothing changes).
    virtual bool SetUnitsPerMeter(float units);
    virtual float GetUnitsPerMeter() const;
    virtual bool HasRoomType() = 0;
    virtual bool SetRoomType(int type) = 0;
    virtual int GetRoomType() = 0;
    virtual void AddSource(NiAudioSource* source);     // appended
    // Removes the first entry of the source, only while its reference count is 0.
    virtual void RemoveSource(NiAudioSource* source);

    NiAudioListener* GetListener() const { return m_spListener; }
    const std::list<NiAudioSource*>& GetSources() const { return m_kSources; }

    // --- NiObject operations ---
    void LoadFromStream(NifStream& stream) override;  // units (through SetUnitsPerMeter), flag byte
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;  // same class and units per metre

protected:
    NiAudioSystem() = default;

    // The flag byte of the block; a back end may keep its own.
    virtual uint8_t& StreamFlags() { return m_ucFlags; }

    NiAudioListenerPtr m_spListener;

private:
    std::list<NiAudioSource*> m_kSources;  // not owned, in order of creation
    float m_fUnitsPerMeter = 1.0f;
    uint8_t m_ucFlags = 0;
};

// The one audio system (null outside the library's start-up and shutdown).
extern NiAudioSystem* g_AudioSystem;
