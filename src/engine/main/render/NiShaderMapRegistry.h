#pragma once
// What the renderers' shader registries keep alike: shaders by the pair (name, implementation), so
// "Water2" implementation 0 and "Water" implementation 20 stay two entries, and the registered
// shader libraries by name, walked first to next. The shader map does not keep shaders alive; a
// shader being destroyed must be forgotten (ForgetShader). Both ReleaseShader forms hold the lock
// while they ask the libraries, as the derived RetrieveShader does.

#include "engine/main/render/NiShaderLibrary.h"
#include "engine/main/render/NiShaderRegistry.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>

class NiShaderMapRegistry : public NiShaderRegistry {
public:
    ~NiShaderMapRegistry() override;

    void Do_RemoveAllShaders() override;
    void InsertLibrary(NiShaderLibrary* library) override;
    void Do_RemoveAllLibraries() override;
    NiShaderLibrary* GetFirstLibrary() override;
    NiShaderLibrary* GetNextLibrary() override;

    // --- shaders ---
    NiShader* FindShader(const char* name, uint32_t implementation);
    void InsertShader(NiShader* shader, uint32_t implementation);
    void RemoveShader(const char* name, uint32_t implementation);
    void ForgetShader(const NiShader* shader);  // every entry naming it
    // Asks each library to release the shader when it is registered under its own name and
    // implementation, or under the default implementation; true when one did. The entry stays.
    bool ReleaseShader(NiShader* shader);
    bool ReleaseShaderByName(const char* name, uint32_t implementation);

    // --- libraries ---
    NiShaderLibrary* FindLibrary(const char* name);
    // Only when nothing but the registry holds the library; ends any walk.
    void RemoveLibrary(const char* name);

protected:
    NiShaderMapRegistry() = default;

    // Asks each library in turn for a shader still missing; the first one answered is inserted.
    // Called with the lock held.
    NiShader* AskLibraries(NiRenderer* renderer, const char* name, uint32_t implementation);

    using ShaderKey = std::pair<std::string, uint32_t>;
    std::map<ShaderKey, NiShader*> m_kShaders;  // not counted
    std::map<std::string, NiShaderLibraryPtr> m_kLibraries;
    std::recursive_mutex m_kLock;

private:
    std::string m_kIterationName;  // the library GetNextLibrary goes on after
    bool m_bIterating = false;
};
