#pragma once
// Start-up and shutdown of the animation library, run by the engine's start-up sequence after the
// core library (EngineStartup / EngineShutdown).
//
// The key operation table needs no start-up: it is constant data. Start-up registers the library's
// streamable classes with the class registry (which the core library's start-up created); shutdown
// takes them out again before the core library destroys the registry. Start-up also creates the
// morph update task pool (NiGeomMorpherTaskPool); shutdown destroys it with every task. Start-up
// also installs the post-load conversion of old look-at, roll and path controllers
// (NiOldControllerConversion) and interns the text keys "start" and "end" that controller sequences
// look for; shutdown removes the step and releases both names.
//
// The pair is registered by a static object in NiAnimationLibraryInstaller.cpp; a program that
// links this library statically pulls it in with NiAnimationLibraryInstall(). Both run on the main
// thread; a second start-up or a shutdown without start-up does nothing.

#include "engine/main/NiCoreLibrary.h"
#include "engine/main/object/NiSharedString.h"

void NiAnimationLibraryStartup();
void NiAnimationLibraryShutdown();
bool NiAnimationLibraryIsStarted();

// The sequence text keys "start" and "end": the null handle outside start-up..shutdown.
const NiSharedString& NiAnimationLibraryStartKeyText();
const NiSharedString& NiAnimationLibraryEndKeyText();

// The streamable classes of the library, in registration order. Three old names are aliases:
// "NiKeyframeController" makes a NiTransformController, "NiKeyframeData" a NiTransformData and
// "NiVisData" a NiBoolData.
const NiCoreClassEntry* NiAnimationLibraryClasses(unsigned int& count);
void NiAnimationLibraryRegisterClasses();    // every entry, into the existing registry
void NiAnimationLibraryUnregisterClasses();  // every entry's name

// Registers the start-up/shutdown pair once; returns how often the installer ran.
int NiAnimationLibraryInstall();
