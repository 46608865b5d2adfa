#pragma once
// Start-up and shutdown of the audio library (orv_engine_audio).
//
// Start-up registers "NiAudioListener", "NiAudioSource", "NiAudioSystem", "NiMilesListener",
// "NiMilesSource" and "NiMilesAudioSystem" with the NIF class registry (in this order) and makes the
// audio system (g_AudioSystem). A file's system or listener block loads into the existing system and
// listener; "NiAudioSource" creates nothing. Shutdown unregisters the names and destroys the system.
//
// The library holds a reference to the system from start-up to shutdown: a NIF load that takes and
// drops a reference to it must not destroy it.
//
// The pair is registered with the engine's start-up (RegisterLibraryInitShutdown) by a static
// initialiser in NiAudioLibraryInstaller.cpp; a program that links this library statically pulls it
// in with NiAudioLibraryInstall() before EngineStartup. Both run on the main thread.

void NiAudioLibraryStartup();
void NiAudioLibraryShutdown();

// Registers the start-up/shutdown pair once; returns how often the installer ran.
int NiAudioLibraryInstall();
