#include "engine/d3d10/NiD3D10ShaderRegistry.h"

#include "engine/d3d10/NiD3D10Renderer.h"
#include "engine/d3d10/NiD3D10ShaderInterface.h"
#include "engine/d3d10/NiD3D10ShaderProgramFactory.h"

#include <windows.h>

#include <vector>

namespace {

NiD3D10ShaderRegistryPtr s_spInstance;

NiD3D10ShaderInterface* AsD3D10Shader(NiShader* shader)
{
    return shader && NiD3D10ShaderInterface::ms_kRTTI.IsBaseOf(shader->GetType())
               ? static_cast<NiD3D10ShaderInterface*>(shader)
               : nullptr;
}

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

NiD3D10ShaderRegistry::~NiD3D10ShaderRegistry()
{
    m_kShaders.clear();
    m_kLibraries.clear();
}

// --- shaders ---

NiShader* NiD3D10ShaderRegistry::FindShader(const char* name, uint32_t implementation)
{
    if (!name) {
        return nullptr;
    }
    std::lock_guard<std::recursive_mutex> guard(m_kLock);
    const auto found = m_kShaders.find({name, implementation});
    return found == m_kShaders.end() ? nullptr : found->second;
}

NiShader* NiD3D10ShaderRegistry::RetrieveShader(const char* name, uint32_t implementation, bool reportFailure)
{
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
        shader = FindShader(name, implementation);
        for (NiShaderLibrary* library = GetFirstLibrary(); !shader && library; library = GetNextLibrary()) {
            shader = library->GetShader(renderer, name, implementation);
            if (shader) {
                InsertShader(shader, implementation);
            }
        }
    }
    if (!shader && reportFailure) {
        ReportError(1, 0, "Failed to find shader %s, Implementation %d\n", name, static_cast<int>(implementation));
    }
    return shader;
}

bool NiD3D10ShaderRegistry::ReleaseShader(const char* name, uint32_t implementation)
{
    if (!name || !*name) {
        return false;
    }
    if (!FindShader(name, implementation)) {
        NiShader* fallback = FindShader(name, DEFAULT_IMPLEMENTATION);
        if (!fallback || fallback->GetImplementation() != implementation) {
            return false;
        }
    }
    std::lock_guard<std::recursive_mutex> guard(m_kLock);
    for (auto& entry : m_kLibraries) {
        if (entry.second->ReleaseShaderByName(name, implementation)) {
            return true;
        }
    }
    return false;
}

bool NiD3D10ShaderRegistry::ReleaseShader(NiShader* shader)
{
    if (!shader || shader->GetName().IsNull()) {
        return false;
    }
    const char* name = shader->GetName();
    if (FindShader(name, shader->GetImplementation()) != shader && FindShader(name, DEFAULT_IMPLEMENTATION) != shader) {
        return false;
    }
    std::lock_guard<std::recursive_mutex> guard(m_kLock);
    for (auto& entry : m_kLibraries) {
        if (entry.second->ReleaseShader(shader)) {
            return true;
        }
    }
    return false;
}

void NiD3D10ShaderRegistry::InsertShader(NiShader* shader, uint32_t implementation)
{
    if (!shader || shader->GetName().IsNull()) {
        return;
    }
    std::lock_guard<std::recursive_mutex> guard(m_kLock);
    m_kShaders[{static_cast<const char*>(shader->GetName()), implementation}] = shader;
}

void NiD3D10ShaderRegistry::RemoveShader(const char* name, uint32_t implementation)
{
    if (!name) {
        return;
    }
    std::lock_guard<std::recursive_mutex> guard(m_kLock);
    m_kShaders.erase({name, implementation});
}

void NiD3D10ShaderRegistry::ForgetShader(const NiShader* shader)
{
    std::lock_guard<std::recursive_mutex> guard(m_kLock);
    for (auto entry = m_kShaders.begin(); entry != m_kShaders.end();) {
        entry = entry->second == shader ? m_kShaders.erase(entry) : std::next(entry);
    }
}

void NiD3D10ShaderRegistry::Do_RemoveAllShaders()
{
    std::lock_guard<std::recursive_mutex> guard(m_kLock);
    m_kShaders.clear();
}

bool NiD3D10ShaderRegistry::IsDefaultImplementation(NiShader* shader)
{
    NiD3D10ShaderInterface* d3d10Shader = AsD3D10Shader(shader);
    return d3d10Shader && d3d10Shader->IsPreferredImplementation();
}

// --- libraries ---

void NiD3D10ShaderRegistry::InsertLibrary(NiShaderLibrary* library)
{
    if (library && library->GetName()) {
        m_kLibraries[library->GetName()] = library;
    }
}

NiShaderLibrary* NiD3D10ShaderRegistry::FindLibrary(const char* name)
{
    if (!name) {
        return nullptr;
    }
    const auto found = m_kLibraries.find(name);
    return found == m_kLibraries.end() ? nullptr : found->second.Get();
}

void NiD3D10ShaderRegistry::RemoveLibrary(const char* name)
{
    const auto found = name ? m_kLibraries.find(name) : m_kLibraries.end();
    if (found != m_kLibraries.end() && found->second->GetRefCount() == 1) {
        m_kLibraries.erase(found);
    }
    m_bIterating = false;
}

void NiD3D10ShaderRegistry::Do_RemoveAllLibraries()
{
    m_kLibraries.clear();
    m_bIterating = false;
}

NiShaderLibrary* NiD3D10ShaderRegistry::GetFirstLibrary()
{
    m_bIterating = !m_kLibraries.empty();
    if (!m_bIterating) {
        return nullptr;
    }
    m_kIterationName = m_kLibraries.begin()->first;
    return m_kLibraries.begin()->second;
}

NiShaderLibrary* NiD3D10ShaderRegistry::GetNextLibrary()
{
    if (!m_bIterating) {
        return nullptr;
    }
    const auto next = m_kLibraries.upper_bound(m_kIterationName);
    if (next == m_kLibraries.end()) {
        m_bIterating = false;
        return nullptr;
    }
    m_kIterationName = next->first;
    return next->second;
}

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
        if (shader && !shader->IsInitialized()) {
            shader->RecreateRendererData();
        }
    }
}
