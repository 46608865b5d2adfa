#pragma once
// The two Direct3D 9 shader libraries that the engine facade's shader system loads from "Data/Shaders":
// the binary shader library and the effect-file library. Each creator builds its library for the
// renderer from the folders (renderer, folder count, folders, recurse, out library) -> whether it made
// one. The libraries live in the engine's shader-library layer; start-up installs their creators here
// (InstallShaderLibraryCreators), and a library without a creator fails to load.

class NiRenderer;
class NiShaderLibrary;

using ShaderLibraryCreator = bool (*)(NiRenderer* pRenderer, int nDirectoryCount, const char* const* ppDirectories,
                                      bool bRecurse, NiShaderLibrary** ppLibrary);

struct sSHADER_LIBRARY_CREATORS
{
    ShaderLibraryCreator pfnBinary = nullptr; // the binary shader library
    ShaderLibraryCreator pfnEffect = nullptr; // the effect-file library
};

// Installs the creators and returns the previous ones.
sSHADER_LIBRARY_CREATORS SetShaderLibraryCreators(const sSHADER_LIBRARY_CREATORS& kCreators);
const sSHADER_LIBRARY_CREATORS& GetShaderLibraryCreators();

// Installs the program's own creators, those of the engine's shader-library layer, where none is
// installed yet. Called by start-up before the engine facade is made.
void InstallShaderLibraryCreators();
