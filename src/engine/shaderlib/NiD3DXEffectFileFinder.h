#pragma once
// Finds effect files in the shader folders and compiles them, one at a time: ".fx", then ".fxo",
// then (while the fallback switch is on) ".fxl" files of a folder, each kind in the order the file
// system lists them. One per process.
//
// Compilation holds the loader's lock (recursive) around the include handler's base folder and the
// compile; loading a folder holds the current renderer's lock around all of its compiles.

#include "engine/shaderlib/NiD3DXEffectIncludeReader.h"
#include "engine/system/NiCriticalSection.h"

#include <d3dx9effect.h>

#include <string>
#include <vector>

class NiD3DXEffectShaderLib;

class NiD3DXEffectFileFinder {
public:
    // The loader, made when absent; an existing one forgets the files its last scan found.
    static NiD3DXEffectFileFinder* GetInstance();
    static NiD3DXEffectFileFinder* GetExisting() { return ms_pkInstance; }
    static void Shutdown();

    // Scans the folder and loads what it found into the library. False when files were found and
    // none of them loaded.
    bool LoadFolder(NiD3DXEffectShaderLib* library, const char* folder, bool recurse);
    // Appends the paths of the folder's files with that extension (any letter case); the count.
    uint32_t FindFiles(const char* folder, const char* extension, bool recurse);
    // Loads every found path into the library; false when there were paths and none loaded.
    bool LoadFoundFiles(NiD3DXEffectShaderLib* library);
    const std::vector<std::string>& GetFoundFiles() const { return m_kFoundFiles; }

    // Compiles the effect file (binary or text): with a device into an effect, without one into an
    // effect compiler. False with the compiler's messages in `errors`.
    static bool Compile(const char* path, IDirect3DDevice9* device, const D3DXMACRO* defines, DWORD flags,
                        ID3DXBaseEffect*& effect, std::string& errors);

private:
    NiD3DXEffectFileFinder() = default;

    std::vector<std::string> m_kFoundFiles;
    NiCriticalSection m_kCompileLock;
    NiD3DXEffectIncludeReader m_kInclude;

    static NiD3DXEffectFileFinder* ms_pkInstance;
};
