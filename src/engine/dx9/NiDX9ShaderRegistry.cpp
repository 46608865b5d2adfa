/*
 * Finds shaders by name and implementation number, asks the shader libraries on a miss, and ties
 * the results to one renderer. SetRenderer has to come before RetrieveShader, which refuses to
 * work without a renderer; it also takes over callbacks and libraries from another active
 * registry. Shaders found in a library are registered with the renderer, through which
 * ReleaseDeviceResources releases them, and RecreateShaders later rebuilds those that are no
 * longer initialized. Program directories are passed straight on to the program factory.
 */
#include "engine/dx9/NiDX9ShaderRegistry.h"

#include "engine/dx9/NiD3DShaderInterface.h"
#include "engine/dx9/NiD3DShaderProgramFactory.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/main/render/NiShader.h"

#include <windows.h>

#include <vector>

namespace {

NiDX9ShaderRegistryPtr s_spInstance;

// Checks the run-time type before the downcast; null for a null shader or one that is not a
// NiD3DShaderInterface.
NiD3DShaderInterface* AsD3DShader(NiShader* shader)
{
    return shader && NiD3DShaderInterface::ms_kRTTI.IsBaseOf(shader->GetType())
               ? static_cast<NiD3DShaderInterface*>(shader)
               : nullptr;
}

} // namespace

// Later calls return the same object. It has no renderer until SetRenderer is called.
NiDX9ShaderRegistry* NiDX9ShaderRegistry::Create()
{
    if (!s_spInstance) {
        s_spInstance = new NiDX9ShaderRegistry;
    }
    return s_spInstance;
}

NiDX9ShaderRegistry* NiDX9ShaderRegistry::GetDX9Instance()
{
    return s_spInstance;
}

// Gives up the reference held here; the registry is destroyed at this point only if nobody else
// holds one.
void NiDX9ShaderRegistry::Destroy()
{
    s_spInstance = nullptr;
}

NiDX9ShaderRegistry::~NiDX9ShaderRegistry() = default;

// --- shaders ---

NiShader* NiDX9ShaderRegistry::RetrieveShader(const char* name, uint32_t implementation, bool reportFailure)
{
    if (!m_pkRenderer) {
        OutputDebugStringA("Attempting to RetrieveShader w/out a valid renderer!\n");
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
        shader = FindShader(name, implementation);
        // Libraries are asked in map order and the first one that delivers ends the search. The
        // mutex is recursive, so calls made from here may take it again on the same thread.
        for (auto entry = m_kLibraries.begin(); !shader && entry != m_kLibraries.end(); ++entry) {
            shader = entry->second->GetShader(m_pkRenderer, name, implementation);
            if (shader) {
                InsertShader(shader, implementation);
                // A shader of another type is still stored in the registry, but the renderer is
                // not told about it.
                if (NiD3DShaderInterface* d3dShader = AsD3DShader(shader)) {
                    m_pkRenderer->RegisterShader(d3dShader);
                    d3dShader->SetD3DRenderer(m_pkRenderer);
                }
            }
        }
    }
    if (!shader && reportFailure) {
        ReportError(1, 0, "Failed to find shader %s, Implementation %d\n", name, static_cast<int>(implementation));
    }
    return shader;
}

bool NiDX9ShaderRegistry::IsDefaultImplementation(NiShader* shader)
{
    NiD3DShaderInterface* d3dShader = AsD3DShader(shader);
    return d3dShader && d3dShader->IsDefaultImplementation();
}

// --- libraries ---

// --- program directories ---

void NiDX9ShaderRegistry::Do_AddProgramDirectory(const char* directory)
{
    NiD3DShaderProgramFactory::AddProgramDirectory(directory);
}

const char* NiDX9ShaderRegistry::GetFirstProgramDirectory()
{
    return NiD3DShaderProgramFactory::GetFirstProgramDirectory();
}

const char* NiDX9ShaderRegistry::GetNextProgramDirectory()
{
    return NiD3DShaderProgramFactory::GetNextProgramDirectory();
}

void NiDX9ShaderRegistry::RemoveProgramDirectory(const char* directory)
{
    NiD3DShaderProgramFactory::RemoveProgramDirectory(directory);
}

void NiDX9ShaderRegistry::RemoveAllProgramDirectories()
{
    NiD3DShaderProgramFactory::RemoveAllProgramDirectories();
}

// --- renderer ---

void NiDX9ShaderRegistry::SetRenderer(NiDX9Renderer* renderer)
{
    NiShaderRegistry* current = GetInstance();
    if (current && current != this) {
        CopyCallbacksFrom(*current);
        // Counted pointers keep the libraries alive when the old registry removes them. The list
        // is completed first, so the removal does not disturb the walk over it.
        std::vector<NiShaderLibraryPtr> libraries;
        for (NiShaderLibrary* library = current->GetFirstLibrary(); library; library = current->GetNextLibrary()) {
            libraries.emplace_back(library);
        }
        current->Do_RemoveAllLibraries();
        for (const NiShaderLibraryPtr& library : libraries) {
            InsertLibrary(library);
        }
        SetInstance(this);
    }
    // Follows the takeover, so libraries just moved in are also given the new renderer. Null is
    // accepted and makes RetrieveShader refuse requests.
    if (renderer != m_pkRenderer) {
        m_pkRenderer = renderer;
        for (auto& entry : m_kLibraries) {
            entry.second->SetRenderer(renderer);
        }
    }
}

void NiDX9ShaderRegistry::ReleaseDeviceResources()
{
    if (m_pkRenderer) {
        m_pkRenderer->ReleaseRegisteredShaders();
    }
}

void NiDX9ShaderRegistry::RecreateShaders()
{
    if (!m_pkRenderer) {
        return;
    }
    // Copied under the lock so that the slower device work below runs without holding it. The
    // pointers are not counted, so the shaders must stay in existence until the loop ends.
    std::vector<NiShader*> shaders;
    {
        std::lock_guard<std::recursive_mutex> guard(m_kLock);
        for (auto& entry : m_kShaders) {
            shaders.push_back(entry.second);
        }
    }
    for (NiShader* shader : shaders) {
        NiD3DShaderInterface* d3dShader = AsD3DShader(shader);
        // Shaders that are still initialized are skipped, so a repeated call does not rebuild
        // them. The renderer is set first, before the shader is asked to recreate its resources.
        if (d3dShader && !d3dShader->IsInitialized()) {
            d3dShader->SetD3DRenderer(m_pkRenderer);
            d3dShader->RecreateDeviceResources();
            m_pkRenderer->RegisterShader(d3dShader);
        }
    }
}
