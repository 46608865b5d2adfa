#pragma once
// Start-up and shutdown of the material library (orv_engine_material). Start-up makes
// NiSingleShaderMaterial the core's single-shader material factory (NiSingleShaderMaterialLibrary),
// so that geometries naming a shader's material get one, and makes every renderer built afterwards
// hold a NiStandardMaterial (over its own standard fragment library, with the standard fallbacks)
// as its initial default material; shutdown removes both again.
//
// The pair is registered with the engine's start-up (RegisterLibraryInitShutdown) by a static
// initialiser in NiMaterialSystemInstaller.cpp; a program that links this library statically pulls
// it in by calling NiMaterialSystemInstall() before EngineStartup (the engine does, beside
// NiCoreLibraryInstall()). Both run on the main thread.

void NiMaterialSystemStartup();
void NiMaterialSystemShutdown();

// Registers the start-up/shutdown pair once; returns how often the installer ran.
int NiMaterialSystemInstall();
