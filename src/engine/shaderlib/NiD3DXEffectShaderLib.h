#pragma once
// The shader library of effect files: the files loaded from the shader folders and, by shader name,
// the technique sets they declare (a later file's set of a name replaces an earlier one). It serves
// the Direct3D 9 renderer only.

#include "engine/shaderlib/NiD3DShaderLibrary.h"
#include "engine/system/NiTStringMap.h"

#include <vector>

class NiD3DXEffectFile;
class NiD3DXEffectTechniqueSet;

class NiD3DXEffectShaderLib : public NiD3DShaderLibrary {
public:
    NiD3DXEffectShaderLib();            // named "NiD3DXEffectShaderLib"
    ~NiD3DXEffectShaderLib() override;  // destroys its files

    // --- NiShaderLibrary operations ---
    NiShader* GetShader(NiRenderer* renderer, const char* name, uint32_t implementation) override;
    bool ReleaseShaderByName(const char* name, uint32_t implementation) override;
    void SetRenderer(NiRenderer* renderer) override;  // binds the factory to it too

    // Appends the file and publishes its shader descriptions and technique sets. False for null or
    // a file already in the library.
    bool InsertEffectFile(NiD3DXEffectFile* file);
    uint32_t GetEffectFileCount() const { return static_cast<uint32_t>(m_kFiles.size()); }
    NiD3DXEffectFile* GetEffectFile(uint32_t index) const;
    NiD3DXEffectTechniqueSet* GetTechniqueSet(const char* name) const;

private:
    std::vector<NiD3DXEffectFile*> m_kFiles;  // owned, in load order
    // By name, the keys copied; the files own the sets.
    NiTStringPointerMap<NiD3DXEffectTechniqueSet*> m_kTechniqueSets{37, true};
};

using NiD3DXEffectShaderLibPtr = NiPointer<NiD3DXEffectShaderLib>;

// The library-create callback's work: false for a null out argument; a renderer of another kind
// gives no library and true; otherwise whether LoadD3DXEffectFiles made one.
bool CreateD3DXEffectShaderLibrary(NiRenderer* renderer, int directoryCount, const char* const* directories,
                                   bool recurse, NiShaderLibrary** library);
// The library of the effect files of the folders, or null when none loaded.
NiD3DXEffectShaderLib* LoadD3DXEffectFiles(NiRenderer* renderer, int directoryCount, const char* const* directories,
                                           bool recurse);
// The callback the registry is given (the library's name is not needed).
bool D3DXEffectLibraryCreateCallback(const char* libraryName, NiRenderer* renderer, int directoryCount,
                                     const char* const* directories, bool recurse, NiShaderLibrary** library);
