#pragma once
// Start-up and shutdown of the engine's libraries and of its allocator.
//
// Each engine library announces an init and a shutdown function during static initialisation
// (NiLibraryRegistration). The core scene-graph library plugs into a slot of its own
// (SetCoreLibraryHooks) so that it starts before and stops after every other library:
//   EngineStartup:  allocator in place -> core init -> registered inits in registration order
//   EngineShutdown: registered shutdowns in reverse order -> core shutdown -> allocator gone
// Start-up and shutdown run on the main thread while no other thread uses the engine.

#include "engine/system/NiAllocator.h"

class NiAllocatorHolder;

using NiLibraryFunction = void (*)();

// The most libraries that can register (core library not counted).
constexpr unsigned int NI_MAX_REGISTERED_LIBRARIES = 16;

// Appends a library's pair. A library registered by another library's init function during
// EngineStartup is started in the same start-up. Returns false (and registers nothing) when the
// table is full.
bool RegisterLibraryInitShutdown(NiLibraryFunction init, NiLibraryFunction shutdown);
// Takes a pair out again (first match), keeping the order of the others. False when absent.
bool RemoveLibraryInitShutdown(NiLibraryFunction init, NiLibraryFunction shutdown);
unsigned int GetRegisteredLibraryCount();

// Installs the core library's pair; null clears a hook.
void SetCoreLibraryHooks(NiLibraryFunction init, NiLibraryFunction shutdown);

// Starts the engine. A null holder makes the engine create (and later destroy) a default holder
// owning a NiStandardAllocator; a given holder stays the caller's, to be destroyed after
// EngineShutdown.
void EngineStartup(NiAllocatorHolder* holder);
void EngineShutdown();
bool EngineIsStarted();

// The allocator in use: a one-word cell that exists between start-up and shutdown.
struct NiAllocatorCell {
    NiAllocator* m_pkAllocator;
};
extern NiAllocatorCell* g_pNiAllocatorHolder;

// A library's static registration object. Define one per library, with a counter of its own:
// the first instance constructed registers the pair.
class NiLibraryRegistration {
public:
    NiLibraryRegistration(int& instanceCount, NiLibraryFunction init, NiLibraryFunction shutdown);
};

// The core library's static registration object: fills the core slot instead of the table.
class NiCoreLibraryRegistration {
public:
    NiCoreLibraryRegistration(int& instanceCount, NiLibraryFunction init, NiLibraryFunction shutdown);
};
