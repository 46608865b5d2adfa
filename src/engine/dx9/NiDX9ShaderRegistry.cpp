#include "engine/dx9/NiDX9ShaderRegistry.h"

#include "engine/dx9/NiD3DShaderInterface.h"
#include "engine/dx9/NiD3DShaderProgramFactory.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/main/render/NiShader.h"

#include <windows.h>

#include <vector>

namespace {

NiDX9ShaderRegistryPtr s_spInstance;

NiD3DShaderInterface* AsD3DShader(NiShader* shader)
{
    return shader && NiD3DShaderInterface::ms_kRTTI.IsBaseOf(shader->GetType())
               ? static_cast<NiD3DShaderInterface*>(shader)
               : nullptr;
}

} // namespace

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

void NiDX9ShaderRegistry::Destroy()
{
    s_spInstance = nullptr;
}

NiDX9ShaderRegistry::~NiDX9ShaderRegistry()
{
    m_kShaders.clear();
    m_kLibraries.clear();
}

// --- shaders ---

NiShader* NiDX9ShaderRegistry::FindShader(const char* name, uint32_t implementation)
{
    if (!name) {
        return nullptr;
    }
    std::lock_guard<std::recursive_mutex> guard(m_kLock);
    const auto found = m_kShaders.find({name, implementation});
    return found == m_kShaders.end() ? nullptr : found->second;
}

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
        for (auto entry = m_kLibraries.begin(); !shader && entry != m_kLibraries.end(); ++entry) {
            shader = entry->second->GetShader(m_pkRenderer, name, implementation);
            if (shader) {
                InsertShader(shader, implementation);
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

bool NiDX9ShaderRegistry::ReleaseShader(NiShader* shader)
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

bool NiDX9ShaderRegistry::ReleaseShaderByName(const char* name, uint32_t implementation)
{
    if (!name) {
        return false;
    }
    NiShader* shader = FindShader(name, implementation);
    if (!shader) {
        shader = FindShader(name, DEFAULT_IMPLEMENTATION);
        if (!shader || shader->GetImplementation() != implementation) {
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

void NiDX9ShaderRegistry::InsertShader(NiShader* shader, uint32_t implementation)
{
    if (!shader || shader->GetName().IsNull()) {
        return;
    }
    std::lock_guard<std::recursive_mutex> guard(m_kLock);
    m_kShaders[{static_cast<const char*>(shader->GetName()), implementation}] = shader;
}

void NiDX9ShaderRegistry::RemoveShader(const char* name, uint32_t implementation)
{
    if (!name) {
        return;
    }
    std::lock_guard<std::recursive_mutex> guard(m_kLock);
    m_kShaders.erase({name, implementation});
}

void NiDX9ShaderRegistry::ForgetShader(const NiShader* shader)
{
    std::lock_guard<std::recursive_mutex> guard(m_kLock);
    for (auto entry = m_kShaders.begin(); entry != m_kShaders.end();) {
        entry = entry->second == shader ? m_kShaders.erase(entry) : std::next(entry);
    }
}

void NiDX9ShaderRegistry::Do_RemoveAllShaders()
{
    std::lock_guard<std::recursive_mutex> guard(m_kLock);
    m_kShaders.clear();
}

bool NiDX9ShaderRegistry::IsDefaultImplementation(NiShader* shader)
{
    NiD3DShaderInterface* d3dShader = AsD3DShader(shader);
    return d3dShader && d3dShader->IsDefaultImplementation();
}

// --- libraries ---

void NiDX9ShaderRegistry::InsertLibrary(NiShaderLibrary* library)
{
    if (library && library->GetName()) {
        m_kLibraries[library->GetName()] = library;
    }
}

NiShaderLibrary* NiDX9ShaderRegistry::FindLibrary(const char* name)
{
    if (!name) {
        return nullptr;
    }
    const auto found = m_kLibraries.find(name);
    return found == m_kLibraries.end() ? nullptr : found->second.Get();
}

void NiDX9ShaderRegistry::RemoveLibrary(const char* name)
{
    if (!name) {
        return;
    }
    const auto found = m_kLibraries.find(name);
    if (found != m_kLibraries.end() && found->second->GetRefCount() == 1) {
        m_kLibraries.erase(found);
    }
    m_bIterating = false;
}

void NiDX9ShaderRegistry::Do_RemoveAllLibraries()
{
    m_kLibraries.clear();
    m_bIterating = false;
}

NiShaderLibrary* NiDX9ShaderRegistry::GetFirstLibrary()
{
    m_bIterating = false;
    if (m_kLibraries.empty()) {
        return nullptr;
    }
    m_bIterating = true;
    m_kIterationName = m_kLibraries.begin()->first;
    return m_kLibraries.begin()->second;
}

NiShaderLibrary* NiDX9ShaderRegistry::GetNextLibrary()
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
    std::vector<NiShader*> shaders;
    {
        std::lock_guard<std::recursive_mutex> guard(m_kLock);
        for (auto& entry : m_kShaders) {
            shaders.push_back(entry.second);
        }
    }
    for (NiShader* shader : shaders) {
        NiD3DShaderInterface* d3dShader = AsD3DShader(shader);
        if (d3dShader && !d3dShader->IsInitialized()) {
            d3dShader->SetD3DRenderer(m_pkRenderer);
            d3dShader->RecreateDeviceResources();
            m_pkRenderer->RegisterShader(d3dShader);
        }
    }
}
