#pragma once
// Start-up and shutdown of the engine core: the process-wide data that exists before any engine
// object and goes before the engine's allocator (shared strings, the class registry with every
// streamable core class, the property defaults, name tables, the image loader, renderer support).
//
// Engine start-up runs NiCoreLibraryStartup before any other library's start-up and engine shutdown
// runs NiCoreLibraryShutdown after every other library's shutdown, through SetCoreLibraryHooks.
// The hooks are installed by a static initialiser in NiCoreLibraryInstaller.cpp; a program that
// links this library statically pulls it in with NiCoreLibraryInstall() (see there).
// Both functions run on the main thread; a second start-up or shutdown call does nothing.

#include "engine/main/object/NifStream.h"

struct NiCoreClassEntry {
    const char* m_pcName;
    NifStream::CreateFunction m_pfnCreate;
};

void NiCoreLibraryStartup();
void NiCoreLibraryShutdown();
bool NiCoreLibraryIsStarted();

// The classes start-up registers, in registration order. Four names create another class:
// the two auto-normal particle names, "NiClusterAccumulator" and "NiCollisionSwitch".
const NiCoreClassEntry* NiCoreLibraryClasses(unsigned int& count);
void NiCoreLibraryRegisterClasses();    // every entry, into the existing registry
void NiCoreLibraryUnregisterClasses();  // every entry's name

// Installs the start-up/shutdown pair and the time controllers' vertex hook (NiGeometry's
// MarkVerticesVolatile) once; returns how often the installer ran.
int NiCoreLibraryInstall();
