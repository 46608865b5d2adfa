/*
 * Caches shaders by name and implementation and falls back on the registered libraries when one is
 * missing. AskLibraries ties the two maps together: it looks in the shader map, walks the
 * libraries until one answers, and stores that answer. The shader map holds plain pointers, while
 * the library map holds counted ones. The lock is recursive because methods that hold it call
 * others that take it again.
 */
#include "engine/main/render/NiShaderMapRegistry.h"

#include "engine/main/render/NiShader.h"

NiShaderMapRegistry::~NiShaderMapRegistry()
{
    m_kShaders.clear();
    m_kLibraries.clear();
}

NiShader* NiShaderMapRegistry::FindShader(const char* name, uint32_t implementation)
{
    // A std::string key cannot be built from a null pointer, so null has to be turned away before
    // the lookup.
    if (!name) {
        return nullptr;
    }
    std::lock_guard<std::recursive_mutex> guard(m_kLock);
    const auto found = m_kShaders.find({name, implementation});
    return found == m_kShaders.end() ? nullptr : found->second;
}

bool NiShaderMapRegistry::ReleaseShaderByName(const char* name, uint32_t implementation)
{
    if (!name || !*name) {
        return false;
    }
    // Accepts the request if the exact pair is registered, or if the default entry of that name
    // holds a shader reporting the requested number. For example, with no entry for implementation
    // 3, a default entry whose shader returns 3 from GetImplementation still passes.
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

bool NiShaderMapRegistry::ReleaseShader(NiShader* shader)
{
    if (!shader || shader->GetName().IsNull()) {
        return false;
    }
    const char* name = shader->GetName();
    // Compares pointers, not names: a different shader object with the same name and
    // implementation is refused, and no library is asked.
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

void NiShaderMapRegistry::InsertShader(NiShader* shader, uint32_t implementation)
{
    if (!shader || shader->GetName().IsNull()) {
        return;
    }
    std::lock_guard<std::recursive_mutex> guard(m_kLock);
    // Replaces an entry already under this key. The number comes from the argument, not from the
    // shader, which is how a shader can be filed under the default implementation as well as its
    // own.
    m_kShaders[{static_cast<const char*>(shader->GetName()), implementation}] = shader;
}

void NiShaderMapRegistry::RemoveShader(const char* name, uint32_t implementation)
{
    if (!name) {
        return;
    }
    std::lock_guard<std::recursive_mutex> guard(m_kLock);
    m_kShaders.erase({name, implementation});
}

void NiShaderMapRegistry::ForgetShader(const NiShader* shader)
{
    std::lock_guard<std::recursive_mutex> guard(m_kLock);
    // Scans the whole map because one shader may sit under several keys. Only the pointer is
    // compared, so the shader itself is not touched. The iterator returned by erase is used
    // because the erased one is no longer valid.
    for (auto entry = m_kShaders.begin(); entry != m_kShaders.end();) {
        entry = entry->second == shader ? m_kShaders.erase(entry) : std::next(entry);
    }
}

void NiShaderMapRegistry::Do_RemoveAllShaders()
{
    std::lock_guard<std::recursive_mutex> guard(m_kLock);
    m_kShaders.clear();
}

void NiShaderMapRegistry::InsertLibrary(NiShaderLibrary* library)
{
    if (library && library->GetName()) {
        // A second library of the same name takes the entry over, and the registry's reference to
        // the first is dropped.
        m_kLibraries[library->GetName()] = library;
    }
}

NiShaderLibrary* NiShaderMapRegistry::FindLibrary(const char* name)
{
    if (!name) {
        return nullptr;
    }
    const auto found = m_kLibraries.find(name);
    return found == m_kLibraries.end() ? nullptr : found->second.Get();
}

void NiShaderMapRegistry::RemoveLibrary(const char* name)
{
    const auto found = name ? m_kLibraries.find(name) : m_kLibraries.end();
    // A count of 1 is the registry's own reference; while anyone else holds the library it stays
    // registered, though the walk still ends.
    if (found != m_kLibraries.end() && found->second->GetRefCount() == 1) {
        m_kLibraries.erase(found);
    }
    m_bIterating = false;
}

void NiShaderMapRegistry::Do_RemoveAllLibraries()
{
    m_kLibraries.clear();
    m_bIterating = false;
}

NiShaderLibrary* NiShaderMapRegistry::GetFirstLibrary()
{
    m_bIterating = !m_kLibraries.empty();
    if (!m_bIterating) {
        return nullptr;
    }
    // The walk remembers a name, not an iterator, so it does not depend on a map entry staying
    // alive. There is one such position per registry: starting a walk, as AskLibraries also does,
    // restarts any walk in progress.
    m_kIterationName = m_kLibraries.begin()->first;
    return m_kLibraries.begin()->second;
}

NiShaderLibrary* NiShaderMapRegistry::GetNextLibrary()
{
    if (!m_bIterating) {
        return nullptr;
    }
    // Finds the first name sorting after the remembered one. If "B" is inserted while the walk
    // stands at "A", with "C" next, "B" is returned before "C".
    const auto next = m_kLibraries.upper_bound(m_kIterationName);
    if (next == m_kLibraries.end()) {
        m_bIterating = false;
        return nullptr;
    }
    m_kIterationName = next->first;
    return next->second;
}

NiShader* NiShaderMapRegistry::AskLibraries(NiRenderer* renderer, const char* name, uint32_t implementation)
{
    NiShader* shader = FindShader(name, implementation);
    // A shader already in the map stops the loop before any library is asked, but the walk
    // position has been reset by then.
    for (NiShaderLibrary* library = GetFirstLibrary(); !shader && library; library = GetNextLibrary()) {
        shader = library->GetShader(renderer, name, implementation);
        if (shader) {
            // Stored under the requested implementation, so the next request with that number is
            // answered from the map, provided the shader's own name equals the requested one.
            InsertShader(shader, implementation);
        }
    }
    return shader;
}
