#pragma once
// The Direct3D 9 library of binary shaders, and the base of the Direct3D 10 one: every ".NSB" file
// found in the shader folders, loaded into an NSBShader and kept by name (letter case counts), in
// load order. The shader registry asks it for a shader by name and implementation; the NSBShader
// builds the NiBinaryShader.
//
// CreateBinaryShaderLibrary is what the application's library-create callback forwards to. The
// library's start-up and shutdown pair is registered with the engine's start-up by
// NSBShaderLibInstall(); shutdown clears the Direct3D 9 library layer's two folder texts.

#include "engine/shaderlib/NSBShader.h"
#include "engine/shaderlib/NiD3DShaderLibrary.h"

#include <cstdint>
#include <vector>

class NSBShaderLib : public NiD3DShaderLibrary {
public:
    NSBShaderLib();            // "NSBShaderLib", no shaders
    ~NSBShaderLib() override;  // "Releasing Binary Shaders!\n" to the debugger, the shaders released

    // --- NiShaderLibrary operations ---
    // The first shader of that name, built for the renderer (NSBShader::GetD3DShader); null for an
    // unknown name or when it cannot be built. The shader's implementation keeps it alive.
    NiShader* GetShader(NiRenderer* renderer, const char* name, uint32_t implementation) override;
    // Drops the implementation's kept shader; false for an unknown name, an implementation outside
    // the shader's or when none was kept.
    bool ReleaseShaderByName(const char* name, uint32_t implementation) override;

    // Appends the shader (counted) and adds its description to the library's. False for null or a
    // name already in the library.
    bool InsertShader(NSBShader* shader);
    NSBShader* FindShader(const char* name) const;  // exact name; null when absent
    uint32_t GetShaderCount() const { return static_cast<uint32_t>(m_kShaders.size()); }
    NSBShader* GetShaderAt(uint32_t index) const;  // load order; null beyond

    // Whether a loaded file whose shader name the library already holds counts as loaded (the shader
    // is released either way); otherwise it counts as a failed file.
    bool CountsRepeatedNameAsLoaded() const { return m_bDirect3D10; }

protected:
    // The Direct3D 10 library: its descriptions also widen the geometry range, and a repeated shader
    // name counts as loaded.
    explicit NSBShaderLib(bool direct3D10);

private:
    bool m_bDirect3D10 = false;
    std::vector<NSBShaderPtr> m_kShaders;
};

using NSBShaderLibPtr = NiPointer<NSBShaderLib>;

// Loads the folder's ".NSB" files (with `recurse` its sub-folders' too) into the library through a
// fresh binary-file scanner. False only when a file failed and none loaded.
bool LoadNSBShaderFolder(NSBShaderLib* library, const char* directory, bool recurse);

// A library of the ".NSB" files of the folders (each with its sub-folders when `recurse`), or null
// when no shader loaded.
NSBShaderLib* LoadNSBShaders(int directoryCount, const char* const* directories, bool recurse);
// The same into a new, unreferenced library of any kind: the library, or null after releasing it.
NSBShaderLib* LoadNSBShaders(NSBShaderLib* library, int directoryCount, const char* const* directories, bool recurse);

// The binary library for the renderer's kind into `*library`: the installed Direct3D 10 creator's
// library when it makes one for the renderer, else the Direct3D 9 library. True with a library;
// false, with `*library` null, for no renderer, a renderer of neither kind, or no shader loaded.
bool CreateBinaryShaderLibrary(NiRenderer* renderer, int directoryCount, const char* const* directories,
                               bool recurse, NiShaderLibrary** library);

// Makes the Direct3D 10 binary library for a renderer of that kind, null for any other renderer or
// when no shader loaded. The Direct3D 10 library installs it at its start-up (this library cannot
// see that one); the previous creator is returned, null restores none.
using D3D10BinaryLibraryCreator = NiShaderLibrary* (*)(NiRenderer* renderer, int directoryCount,
                                                        const char* const* directories, bool recurse);
D3D10BinaryLibraryCreator SetD3D10BinaryLibraryCreator(D3D10BinaryLibraryCreator creator);

void NSBShaderLibStartup();
void NSBShaderLibShutdown();
bool NSBShaderLibIsStarted();
// Registers the start-up/shutdown pair once; returns how often the installer ran.
int NSBShaderLibInstall();
