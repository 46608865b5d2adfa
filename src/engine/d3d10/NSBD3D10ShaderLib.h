#pragma once
// The Direct3D 10 library of binary shaders: the binary library's shader list, descriptions and
// release, with shaders built by NSBShader::GetD3D10Shader for the current Direct3D 10 renderer. Its
// descriptions also widen the library's geometry range, and a file repeating a held shader name
// counts as loaded (the repeat is released). CreateBinaryShaderLibrary makes it for a Direct3D 10
// renderer through the creator this library's start-up installs (NiD3D10LibraryInit).

#include "engine/shaderlib/NSBShaderLib.h"

class NSBD3D10ShaderLib : public NSBShaderLib {
public:
    NSBD3D10ShaderLib();  // "NSBShaderLib", no shaders

    // The library of the folders' ".NSB" files (each with its sub-folders when `recurse`), or null
    // when no shader loaded. Handed out unreferenced, as the registry's library callbacks expect.
    static NSBD3D10ShaderLib* Create(int directoryCount, const char* const* directories, bool recurse);
    // Loads one folder's ".NSB" files; false only when a file failed and none loaded.
    static bool LoadShaders(NSBD3D10ShaderLib* library, const char* directory, bool recurse);

    // --- NiShaderLibrary operations ---
    // The first shader of that name built for the current renderer (the renderer given is not
    // consulted); null for an unknown name or when it cannot be built. The shader's implementation
    // keeps it alive.
    NiShader* GetShader(NiRenderer* renderer, const char* name, uint32_t implementation) override;
};

using NSBD3D10ShaderLibPtr = NiPointer<NSBD3D10ShaderLib>;

// The creator CreateBinaryShaderLibrary asks: a library for a Direct3D 10 renderer, else null.
NiShaderLibrary* CreateD3D10BinaryShaderLibrary(NiRenderer* renderer, int directoryCount,
                                                const char* const* directories, bool recurse);
