#pragma once
// Start-up and shut-down of the Direct3D 10 library, run by the engine's start-up after the Direct3D 9
// library's and by its shut-down before it (NiD3D10LibraryRegister is called after
// NiDX9RendererLibraryInstall). Start-up creates only static data: the error record, the vertex
// element packer table, the name of the shader-constant-map extra data and the vertex-element format
// tables; it also installs the creator through which CreateBinaryShaderLibrary makes the Direct3D 10
// binary shader library for a Direct3D 10 renderer. Shut-down removes the creator, unloads the entry
// points (nothing is loaded in the client) and frees the same data in reverse. A second start-up, or a shut-down without start-up, does nothing. Main thread only.

// Registers the start-up/shut-down pair with the engine on the first call; returns how often it ran.
int NiD3D10LibraryRegister();
void NiD3D10LibraryInit();
void NiD3D10LibraryShutdown();
bool NiD3D10LibraryIsStarted();
