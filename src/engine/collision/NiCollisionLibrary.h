#pragma once
// Start-up and shutdown of the collision library (orv_engine_collision), and the volume makers it
// lends to code that makes volumes without naming their classes.
//
// Start-up fills the stream-reader and dispatch tables of NiBoundingVolume, installs the volume
// makers and registers "NiCollisionData" with the NIF class registry; shutdown undoes all three.
// Until start-up (and after shutdown) no volume can be read from a stream and every test between
// volumes answers false.
//
// The pair is registered with the engine's start-up (RegisterLibraryInitShutdown) by a static
// initialiser in NiCollisionLibraryInstaller.cpp; a program that links this library statically pulls
// it in by calling NiCollisionLibraryInstall() before EngineStartup (the engine does, beside
// NiCoreLibraryInstall()). Both run on the main thread, after the core library's start-up; a second
// start-up without a shutdown in between does nothing.

#include "engine/main/math/NiPoint3.h"

class NiBoundingVolume;

void NiCollisionLibraryStartup();
void NiCollisionLibraryShutdown();
bool NiCollisionLibraryIsStarted();

// Registers the start-up/shutdown pair once; returns how often the installer ran.
int NiCollisionLibraryInstall();

// The volume makers; every slot is null while the library is not started.
struct NiCollisionVolumeMakers {
    // A sphere owned by the calling thread, overwritten by that thread's next call: use it for one
    // query and never delete it.
    NiBoundingVolume* (*m_pfnTemporarySphere)(const NiPoint3& center, float radius);
    // A new sphere (the caller deletes it).
    NiBoundingVolume* (*m_pfnNewSphere)(const NiPoint3& center, float radius);
    // A new box fitted to the points (NiBoxBV::CreateFittedToPoints), or null for none.
    NiBoundingVolume* (*m_pfnNewFittedBox)(unsigned int count, const NiPoint3* points);
};

const NiCollisionVolumeMakers& NiGetCollisionVolumeMakers();
