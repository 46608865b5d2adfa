/*
 * Startup registers the audio class names with the stream and creates the global audio system;
 * shutdown undoes both. A flag makes repeated calls do nothing and allows a new start after a
 * shutdown. Listeners and systems named in a file resolve to the existing ones instead of new
 * objects.
 */
#include "engine/audio/NiAudioLibrary.h"

#include "engine/audio/NiMilesAudioSystem.h"
#include "engine/audio/NiMilesSource.h"
#include "engine/main/object/NifStream.h"


namespace {

bool s_bStarted = false;

// Reads the global when called, so it can be registered before the system exists.
NiObject* ExistingSystem()
{
    return g_AudioSystem;
}

NiObject* ExistingListener()
{
    return g_AudioSystem ? g_AudioSystem->GetListener() : nullptr;
}

NiObject* NoSource()
{
    return nullptr;  // the abstract source cannot be read from a file
}

// Must match the names registered at startup, or an entry would outlive the library.
const char* const kClassNames[] = {
    "NiAudioListener", "NiAudioSource", "NiAudioSystem", "NiMilesListener", "NiMilesSource", "NiMilesAudioSystem",
};

}  // namespace

void NiAudioLibraryStartup()
{
    if (s_bStarted) {
        return;
    }
    s_bStarted = true;
    NifStream::RegisterStreamableClass("NiAudioListener", ExistingListener);
    NifStream::RegisterStreamableClass("NiAudioSource", NoSource);
    NifStream::RegisterStreamableClass("NiAudioSystem", ExistingSystem);
    NifStream::RegisterStreamableClass("NiMilesListener", ExistingListener);
    NifStream::RegisterStreamableClass("NiMilesSource", NiMilesSource::CreateObject);
    NifStream::RegisterStreamableClass("NiMilesAudioSystem", ExistingSystem);
    g_AudioSystem = new NiMilesAudioSystem();
    if (g_AudioSystem) {
        g_AudioSystem->IncRefCount();
    }
}

void NiAudioLibraryShutdown()
{
    if (!s_bStarted) {
        return;
    }
    s_bStarted = false;
    // The registry may already be gone at shutdown.
    if (NifStream::RegistryExists()) {
        for (const char* name : kClassNames) {
            NifStream::UnregisterStreamableClass(name);
        }
    }
    NiAudioSystem* system = g_AudioSystem;
    if (system) {
        system->DecRefCount();  // the library's own reference: the last one
    }
    // Cleared after the release, so the global is still set while DecRefCount runs.
    g_AudioSystem = nullptr;
}
