#pragma once
// Start-up and shutdown of the particle library (orv_engine_particle), run by the engine's start-up
// sequence after the core and animation libraries (EngineStartup / EngineShutdown).
//
// Start-up registers the library's streamable classes with the NIF class registry in the fixed
// order of NiParticleLibraryClasses; shutdown unregisters every name of the table. Rows whose class
// is not built yet have no create function and are left out of the registry.
//
// The pair is registered by a static object in NiParticleLibraryInstaller.cpp; a program that links
// this library statically pulls it in with NiParticleLibraryInstall(). Main thread only; a second
// start-up or a shutdown without start-up does nothing.

#include "engine/main/NiCoreLibrary.h"

void NiParticleLibraryStartup();
void NiParticleLibraryShutdown();
bool NiParticleLibraryIsStarted();

// The 51 class names of the library in registration order, with their create functions (null for
// a class that is not built yet).
const NiCoreClassEntry* NiParticleLibraryClasses(unsigned int& count);

// Registers the start-up/shutdown pair once; returns how often the installer ran.
int NiParticleLibraryInstall();
