#pragma once
// Start-up and shutdown of the Direct3D 9 renderer library, run by the engine's start-up sequence
// after the core library (EngineStartup / EngineShutdown).
//
// Start-up registers the display formats the adapter descriptions enumerate: A8R8G8B8, X8R8G8B8,
// A1R5G5B5, X1R5G5B5, R5G6B5, creates the pools of shader passes, stages and state lists, and the
// program creators for ".vsh"/".psh" (assembly), ".vso"/".pso" (compiled) and ".hlsl" files, and
// the Direct3D 9 shader registry (the engine's registry when none is installed yet); shutdown deletes
// the creators and the registry.
// Shutdown frees those pools (every pass and stage must be gone by then) and releases the
// process-wide Direct3D object and the adapter descriptions last (no renderer may live then).
//
// The pair is registered by a static object in NiDX9RendererLibraryInstaller.cpp; a program that
// links this library statically pulls it in with NiDX9RendererLibraryInstall(). Both run on the main
// thread; a second start-up or a shutdown without start-up does nothing.

void NiDX9RendererLibraryStartup();
void NiDX9RendererLibraryShutdown();
bool NiDX9RendererLibraryIsStarted();

// Registers the start-up/shutdown pair once; returns how often the installer ran.
int NiDX9RendererLibraryInstall();
