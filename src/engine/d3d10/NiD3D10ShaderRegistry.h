#pragma once
// The shader registry on Direct3D 10: shaders by name and implementation number, the registered
// shader libraries (asked in turn for a shader not made yet), and the program directories of the
// Direct3D 10 program factory. The library start-up makes one; it becomes the engine's registry only
// when none is installed (in the client the Direct3D 9 registry already is).
//
// Shaders are keyed by the pair (name, implementation), so "Water2" implementation 0 and "Water"
// implementation 20 stay two entries. The map does not keep shaders alive; a Direct3D 10 shader
// being destroyed leaves it. RetrieveShader and both ReleaseShader forms hold the lock while they
// ask the libraries; everything else runs on the rendering thread.

#include "engine/main/render/NiShaderLibrary.h"
#include "engine/main/render/NiShaderRegistry.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>

class NiD3D10ShaderRegistry : public NiShaderRegistry {
public:
    static NiD3D10ShaderRegistry* Create();  // the library's registry, made when there is none
    static void Destroy();
    static NiD3D10ShaderRegistry* GetD3D10Instance();

    ~NiD3D10ShaderRegistry() override;

    // --- NiShaderRegistry's operations ---
    // Null without a current Direct3D 10 renderer.
    NiShader* RetrieveShader(const char* name, uint32_t implementation, bool reportFailure) override;
    void Do_RemoveAllShaders() override;
    // The shader's preferred-implementation attribute; false for other shaders.
    bool IsDefaultImplementation(NiShader* shader) override;
    void InsertLibrary(NiShaderLibrary* library) override;
    void Do_RemoveAllLibraries() override;
    NiShaderLibrary* GetFirstLibrary() override;
    NiShaderLibrary* GetNextLibrary() override;
    void Do_AddProgramDirectory(const char* directory) override;

    // --- shaders ---
    NiShader* FindShader(const char* name, uint32_t implementation);
    void InsertShader(NiShader* shader, uint32_t implementation);
    void RemoveShader(const char* name, uint32_t implementation);
    void ForgetShader(const NiShader* shader);  // every entry naming it
    // True when a library released it; the registry's own entry stays.
    bool ReleaseShader(const char* name, uint32_t implementation);
    bool ReleaseShader(NiShader* shader);

    // --- libraries ---
    NiShaderLibrary* FindLibrary(const char* name);
    void RemoveLibrary(const char* name);  // only when nothing but the registry and the caller hold it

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

    using ShaderKey = std::pair<std::string, uint32_t>;

    std::map<ShaderKey, NiShader*> m_kShaders;  // not counted
    std::map<std::string, NiShaderLibraryPtr> m_kLibraries;
    std::string m_kIterationName;  // the library GetNextLibrary goes on after
    bool m_bIterating = false;
    std::recursive_mutex m_kLock;
};

using NiD3D10ShaderRegistryPtr = NiPointer<NiD3D10ShaderRegistry>;
