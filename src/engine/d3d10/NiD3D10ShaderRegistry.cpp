/*
 * Finds shaders by name and implementation, asking the registered libraries for one not made yet,
 * and passes program-directory calls on to the program factory. It can also drop and rebuild the
 * device objects of the registered Direct3D 10 shaders in one sweep. Both sweeps hold m_kLock
 * throughout, and RetrieveShader takes it to ask the libraries. The directory calls keep no state
 * here.
 */
#include "engine/d3d10/NiD3D10ShaderRegistry.h"

#include "engine/d3d10/NiD3D10Renderer.h"
#include "engine/d3d10/NiD3D10ShaderInterface.h"
#include "engine/d3d10/NiD3D10ShaderProgramFactory.h"

#include <windows.h>

#include <vector>

namespace {

NiD3D10ShaderRegistryPtr s_spInstance;

} // namespace

NiD3D10ShaderRegistry* NiD3D10ShaderRegistry::Create()
{
    if (!s_spInstance) {
        s_spInstance = new NiD3D10ShaderRegistry;  // the engine's registry when there is none
    }
    return s_spInstance;
}

void NiD3D10ShaderRegistry::Destroy()
{
    s_spInstance = nullptr;  // the base destructor clears the engine's registry when it was this one
}

NiD3D10ShaderRegistry* NiD3D10ShaderRegistry::GetD3D10Instance()
{
    return s_spInstance;
}

NiD3D10ShaderRegistry::~NiD3D10ShaderRegistry() = default;

// --- shaders ---

NiShader* NiD3D10ShaderRegistry::RetrieveShader(const char* name, uint32_t implementation, bool reportFailure)
{
    // A renderer is needed even for a shader already in the map. This failure goes to the debugger
    // output, the others through ReportError, and reportFailure silences just the last of them.
    NiD3D10Renderer* renderer = NiD3D10Renderer::GetCurrentD3D10Renderer();
    if (!renderer) {
        OutputDebugStringA("Attempting to RetrieveShader without a valid renderer!\n");
        return nullptr;
    }
    if (!name || !*name) {
        ReportError(1, 0, "Attempting to RetrieveShader w/out a valid name!\n");
        return nullptr;
    }
    NiShader* shader = FindShader(name, implementation);
    if (shader) {
        return shader;
    }
    {
        // Searched again inside the lock: another thread may have made it meanwhile.
        std::lock_guard<std::recursive_mutex> guard(m_kLock);
        // The mutex is recursive, so a library may call back into this registry on the same thread
        // while it makes the shader.
        shader = AskLibraries(renderer, name, implementation);
    }
    if (!shader && reportFailure) {
        ReportError(1, 0, "Failed to find shader %s, Implementation %d\n", name, static_cast<int>(implementation));
    }
    return shader;
}

bool NiD3D10ShaderRegistry::IsDefaultImplementation(NiShader* shader)
{
    NiD3D10ShaderInterface* d3d10Shader = AsD3D10Shader(shader);
    return d3d10Shader && d3d10Shader->IsPreferredImplementation();
}

// --- libraries ---

// --- program directories ---

void NiD3D10ShaderRegistry::Do_AddProgramDirectory(const char* directory)
{
    NiD3D10ShaderProgramFactory::AddProgramDirectory(directory);
}

const char* NiD3D10ShaderRegistry::GetFirstProgramDirectory()
{
    return NiD3D10ShaderProgramFactory::GetFirstProgramDirectory();
}

const char* NiD3D10ShaderRegistry::GetNextProgramDirectory()
{
    return NiD3D10ShaderProgramFactory::GetNextProgramDirectory();
}

void NiD3D10ShaderRegistry::RemoveProgramDirectory(const char* directory)
{
    NiD3D10ShaderProgramFactory::RemoveProgramDirectory(directory);
}

void NiD3D10ShaderRegistry::RemoveAllProgramDirectories()
{
    NiD3D10ShaderProgramFactory::RemoveAllProgramDirectories();
}

// --- renderer data ---

void NiD3D10ShaderRegistry::DestroyAllShaderRendererData()
{
    std::lock_guard<std::recursive_mutex> guard(m_kLock);
    // The loop walks the map itself, so DestroyRendererData must not destroy the shader: that
    // would take its entry out of the map mid-walk.
    for (auto& entry : m_kShaders) {
        if (NiD3D10ShaderInterface* shader = AsD3D10Shader(entry.second)) {
            shader->DestroyRendererData();
        }
    }
}

void NiD3D10ShaderRegistry::RecreateAllShaderRendererData()
{
    if (!NiD3D10Renderer::GetCurrentD3D10Renderer()) {
        return;
    }
    std::lock_guard<std::recursive_mutex> guard(m_kLock);
    for (auto& entry : m_kShaders) {
        NiD3D10ShaderInterface* shader = AsD3D10Shader(entry.second);
        // A shader that still counts as initialised is passed over, so DestroyRendererData has to
        // leave it uninitialised for this sweep to rebuild it.
        if (shader && !shader->IsInitialized()) {
            shader->RecreateRendererData();
        }
    }
}
