#pragma once
// Start-up and shutdown of the effect-file shader library, run by the engine's start-up sequence.
//
// Start-up builds the effect parser's object-property table. Shutdown frees it and the parameters'
// scratch buffers, clears the shader libraries' folder texts, destroys the loader and shuts the
// effect factory down (every effect released, the device and renderer let go).
//
// The pair is registered by a static object in NiD3DXEffectLibraryInstaller.cpp; a program that
// links this library statically pulls it in with NiD3DXEffectLibraryInstall(). Both run on the main
// thread; a second start-up or a shutdown without start-up does nothing.

void NiD3DXEffectLibraryStartup();
void NiD3DXEffectLibraryShutdown();
bool NiD3DXEffectLibraryIsStarted();

// Registers the start-up/shutdown pair once; returns how often the installer ran.
int NiD3DXEffectLibraryInstall();
