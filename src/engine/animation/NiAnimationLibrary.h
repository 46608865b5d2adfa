#pragma once
// Start-up and shutdown of the animation library, run by the engine's start-up sequence after the
// core library (EngineStartup / EngineShutdown).
//
// The key operation table needs no start-up: it is constant data. Start-up is where the library's
// process-wide state joins the engine (its streamable classes, once they exist).
//
// The pair is registered by a static object in NiAnimationLibraryInstaller.cpp; a program that
// links this library statically pulls it in with NiAnimationLibraryInstall(). Both run on the main
// thread; a second start-up or a shutdown without start-up does nothing.

void NiAnimationLibraryStartup();
void NiAnimationLibraryShutdown();
bool NiAnimationLibraryIsStarted();

// Registers the start-up/shutdown pair once; returns how often the installer ran.
int NiAnimationLibraryInstall();
