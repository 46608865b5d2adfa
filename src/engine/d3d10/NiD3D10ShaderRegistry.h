#pragma once
// The shader registry on Direct3D 10: shaders by name and implementation number, the registered
// shader libraries (asked in turn for a shader not made yet), and the program directories of the
// Direct3D 10 program factory. The library start-up makes one; it becomes the engine's registry only
// when none is installed (in the client the Direct3D 9 registry already is).
//
// The maps are the shared NiShaderMapRegistry's; a Direct3D 10 shader being destroyed leaves the
// shader map.

#include "engine/main/render/NiShaderMapRegistry.h"

#include <cstdint>

class NiD3D10ShaderRegistry : public NiShaderMapRegistry {
public:
    static NiD3D10ShaderRegistry* Create();  // the library's registry, made when there is none
    static void Destroy();
    static NiD3D10ShaderRegistry* GetD3D10Instance();

    ~NiD3D10ShaderRegistry() override;

    // --- NiShaderRegistry's operations ---
    // Null without a current Direct3D 10 renderer.
    NiShader* RetrieveShader(const char* name, uint32_t implementation, bool reportFailure) override;
    // The shader's preferred-implementation attribute; false for other shaders.
    bool IsDefaultImplementation(NiShader* shader) override;
    void Do_AddProgramDirectory(const char* directory) override;

    // Both release forms: by name and implementation, or by shader.
    using NiShaderMapRegistry::ReleaseShader;
    bool ReleaseShader(const char* name, uint32_t implementation) { return ReleaseShaderByName(name, implementation); }

    static const char* GetRendererString() { return "D3D10"; }

    // --- program directories (the program factory's; nothing without it) ---
    const char* GetFirstProgramDirectory();
    const char* GetNextProgramDirectory();
    void AddProgramDirectory(const char* directory) { Do_AddProgramDirectory(directory); }
    void RemoveProgramDirectory(const char* directory);
    void RemoveAllProgramDirectories();

    // --- device objects of every registered Direct3D 10 shader ---
    void DestroyAllShaderRendererData();
    void RecreateAllShaderRendererData();  // the uninitialised ones, with a current renderer

private:
    NiD3D10ShaderRegistry() = default;
};

using NiD3D10ShaderRegistryPtr = NiPointer<NiD3D10ShaderRegistry>;
