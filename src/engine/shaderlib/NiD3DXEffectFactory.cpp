/*
 * Loads effect files on request and keeps their compiled effects in step with the device.
 * LoadEffectFile looks in the map first; on a miss CreateEffectFromFile checks the extension,
 * resolves the path, compiles, and hands the effect to a file object, which is then listed by
 * name. Renderer, device and fallback switch are statics that can be set before an instance
 * exists, while the map, the defines and the reset counts live in the instance.
 */
#include "engine/shaderlib/NiD3DXEffectFactory.h"

#include "engine/dx9/NiD3DProgramCreator.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/main/render/NiShaderRegistry.h"
#include "engine/shaderlib/NiD3DXEffectFile.h"
#include "engine/shaderlib/NiD3DXEffectFileFinder.h"
#include "engine/shaderlib/ShaderFolderScan.h"
#include "engine/system/EngineFile.h"

#include <cstring>

NiD3DXEffectFactory* NiD3DXEffectFactory::ms_pkInstance = nullptr;
NiRenderer* NiD3DXEffectFactory::ms_pkRenderer = nullptr;
IDirect3DDevice9* NiD3DXEffectFactory::ms_pkDevice = nullptr;
bool NiD3DXEffectFactory::ms_bFallbacks = true;

NiD3DXEffectFactory::NiD3DXEffectFactory()
{
    UpdateDefines();
}

NiD3DXEffectFactory::~NiD3DXEffectFactory() = default;

void NiD3DXEffectFactory::UpdateDefines()
{
    // D3DX reads the macros up to the first entry with a null name. With fallbacks off, entry 1 is
    // that terminator; with them on, entry 2 is.
    m_akDefines[0] = {"_DX9", "1\n"};
    m_akDefines[1] = ms_bFallbacks ? D3DXMACRO{"TELLURAX_USE_D3DX_FALLBACKS", "1\n"} : D3DXMACRO{nullptr, nullptr};
    m_akDefines[2] = {nullptr, nullptr};
}

NiD3DXEffectFactory* NiD3DXEffectFactory::GetInstance(bool create)
{
    if (!ms_pkInstance && create) {
        ms_pkInstance = new NiD3DXEffectFactory();
    }
    return ms_pkInstance;
}

void NiD3DXEffectFactory::Shutdown()
{
    // The map does not own the files, so they survive with their effects released. A later
    // GetInstance(true) starts with an empty map.
    if (ms_pkInstance) {
        ReleaseAllEffects();
        delete ms_pkInstance;
        ms_pkInstance = nullptr;
    }
    if (ms_pkRenderer) {
        if (ms_pkDevice) {
            ms_pkDevice->Release();
            ms_pkDevice = nullptr;
        }
        ms_pkRenderer = nullptr;
    }
}

void NiD3DXEffectFactory::SetFallbacksEnabled(bool enabled)
{
    // The switch is static, so it also holds for an instance created later, whose constructor
    // reads it. Effects already compiled are not affected.
    ms_bFallbacks = enabled;
    if (ms_pkInstance) {
        ms_pkInstance->UpdateDefines();
    }
}

void NiD3DXEffectFactory::SetRenderer(NiRenderer* renderer)
{
    if (renderer == ms_pkRenderer) {
        return;
    }
    if (renderer) {
        auto* dx9 = NiTypeCastTo<NiDX9Renderer>(renderer);
        // A renderer that is not an NiDX9Renderer is still bound, but with a null device.
        // SetD3DDevice releases the compiled effects only if the device really changes.
        SetD3DDevice(dx9 ? dx9->GetD3DDevice() : nullptr);
    } else {
        if (ms_pkDevice) {
            ms_pkDevice->Release();
            ms_pkDevice = nullptr;
        }
        // Done even when no device was held, a case in which SetD3DDevice(nullptr) would return
        // early and leave the effects alone.
        ReleaseAllEffects();
    }
    ms_pkRenderer = renderer;
}

void NiD3DXEffectFactory::SetD3DDevice(IDirect3DDevice9* device)
{
    if (device == ms_pkDevice) {
        return;
    }
    if (ms_pkDevice) {
        ms_pkDevice->Release();
    }
    ms_pkDevice = device;
    if (ms_pkDevice) {
        ms_pkDevice->AddRef();
    }
    // Compiled effects belong to the device they were made for. The early return above spares them
    // when the same device is set again.
    ReleaseAllEffects();
}

void NiD3DXEffectFactory::ReleaseAllEffects()
{
    if (!ms_pkInstance) {
        return;
    }
    for (NiTMapIterator pos = ms_pkInstance->m_kFiles.GetFirstPos(); pos;) {
        const char* path = nullptr;
        NiD3DXEffectFile* file = nullptr;
        ms_pkInstance->m_kFiles.GetNext(pos, path, file);
        file->ReleaseD3DXEffect();
    }
}

NiD3DXEffectFile* NiD3DXEffectFactory::GetEffectFile(const char* path)
{
    if (!ms_pkInstance || !path) {
        return nullptr;
    }
    NiD3DXEffectFile* file = nullptr;
    return ms_pkInstance->m_kFiles.Lookup(path, file) ? file : nullptr;
}

bool NiD3DXEffectFactory::InsertEffectFile(NiD3DXEffectFile* file)
{
    if (!file || !file->GetName() || !*file->GetName()) {
        return false;
    }
    // The key is the file's own name pointer, so the file must be removed from the map before that
    // name is changed or freed.
    GetInstance(true)->m_kFiles.SetAt(file->GetName(), file);
    return true;
}

void NiD3DXEffectFactory::RemoveEffectFile(const char* path, NiD3DXEffectFile* file)
{
    if (!ms_pkInstance || !path) {
        return;
    }
    NiD3DXEffectFile* listed = nullptr;
    // Comparing the file protects a path that now lists another one: removing file A leaves file B
    // listed under the same path.
    if (ms_pkInstance->m_kFiles.Lookup(path, listed) && (!file || listed == file)) {
        ms_pkInstance->m_kFiles.Remove(path);
    }
}

NiD3DXEffectFile* NiD3DXEffectFactory::LoadEffectFile(const char* path)
{
    GetInstance(true);
    if (!path || !*path) {
        return nullptr;
    }
    // A listed file is returned even if compiling it again fails, so a non-null result does not
    // prove that it has a device effect.
    if (NiD3DXEffectFile* file = GetEffectFile(path)) {
        if (!file->HasDeviceEffect() && ms_pkRenderer) {
            NiD3DXEffectFile* target = file;  // cleared by a failed compile; the file stays
            CreateEffectFromFile(path, target);
        }
        return file;
    }
    NiD3DXEffectFile* file = nullptr;
    if (!CreateEffectFromFile(path, file)) {
        return nullptr;
    }
    // Without a device effect, only the file object and what was parsed into it are worth keeping.
    if (!file->HasDeviceEffect()) {
        file->ReleaseD3DXEffect();
    }
    InsertEffectFile(file);
    return file;
}

bool NiD3DXEffectFactory::ResolveEffectPath(const char* path, char* out, size_t outSize)
{
    // The length must stay below the buffer size to leave room for the terminator: the caller's
    // 260 bytes take a path of up to 259 characters.
    if (EngineFileAccess(path, NI_FILE_READ) && strlen(path) < outSize) {
        strcpy(out, path);
        return true;
    }
    if (!ms_pkInstance) {
        NiShaderRegistry::ReportError(1, 0, "No valid D3D Effect factory\n");
        return false;
    }
    // The effect-folder text is never set in this program.
    NiShaderRegistry::ReportError(1, 0, "Invalid or no D3D Effect directory\n");
    return false;
}

bool NiD3DXEffectFactory::CreateEffectFromFile(const char* path, NiD3DXEffectFile*& file)
{
    if (!path || !*path) {
        NiShaderRegistry::ReportError(1, 0, "Missing D3D Effect file name\n");
        return false;
    }
    if (!PathHasExtension(path, ".fx") && !PathHasExtension(path, ".fxo") &&
        !(ms_bFallbacks && PathHasExtension(path, ".fxl"))) {
        file = nullptr;
        NiShaderRegistry::ReportError(1, 0, "Invalid D3D Effect file %s\n", path);
        return false;
    }
    char resolved[260];
    if (!ResolveEffectPath(path, resolved, sizeof(resolved))) {
        NiShaderRegistry::ReportError(1, 0, "Failed to find D3D Effect file %s\n", path);
        return false;
    }
    const DWORD flags = NiD3DProgramCreator::GetExtraCompileFlags();
    ID3DXBaseEffect* effect = nullptr;
    std::string errors;
    const bool compiled =
        NiD3DXEffectFileFinder::Compile(resolved, ms_pkDevice, GetInstance(true)->m_akDefines, flags, effect, errors);
    if (!compiled) {
        NiShaderRegistry::ReportError(1, 0, "Failed to compile D3D Effect using Temp Device:\n %s\n", errors.c_str());
        file = nullptr;
        return false;
    }
    // Remembered now because `file` is about to be set, and the failure path deletes only a file
    // created here. One passed in may still be listed in the map.
    const bool created = file == nullptr;
    if (created) {
        file = new NiD3DXEffectFile();
        // Named by the path as requested, not as resolved, because this name becomes the map key
        // that later requests look up.
        file->SetName(path);
    }
    // A file whose parse fails is no usable file: the load fails like a failed compile.
    if (!file->SetD3DXEffect(effect, ms_pkDevice) && !file->IsParsed()) {
        NiShaderRegistry::ReportError(1, 0, "Failed to parse D3D Effect file %s\n", path);
        if (created) {
            delete file;
        }
        file = nullptr;
        return false;
    }
    return true;
}

void NiD3DXEffectFactory::ForEachDeviceEffect(int32_t& lastCount, uint32_t resetCount,
                                              HRESULT (STDMETHODCALLTYPE ID3DXEffect::*notify)())
{
    // Each reset count is passed on once, however many shaders report it.
    if (lastCount == static_cast<int32_t>(resetCount)) {
        return;
    }
    for (NiTMapIterator pos = m_kFiles.GetFirstPos(); pos;) {
        const char* path = nullptr;
        NiD3DXEffectFile* file = nullptr;
        m_kFiles.GetNext(pos, path, file);
        // The lost and reset calls exist on ID3DXEffect but not on ID3DXBaseEffect, so the cast
        // below depends on this test.
        if (file->HasDeviceEffect()) {
            (static_cast<ID3DXEffect*>(file->GetEffect())->*notify)();
        }
    }
    // If the last count was 2, the first report of 3 notifies the effects and stores 3, and
    // further reports of 3 return at the top.
    lastCount = static_cast<int32_t>(resetCount);
}

void NiD3DXEffectFactory::HandleLostDevice(uint32_t resetCount)
{
    NiD3DXEffectFactory* factory = GetInstance(true);
    // Losses and resets remember their counts separately, so the same number is passed on once for
    // each. Both start at -1, which lets a first count of 0 through.
    factory->ForEachDeviceEffect(factory->m_iLastLost, resetCount, &ID3DXEffect::OnLostDevice);
}

void NiD3DXEffectFactory::HandleResetDevice(uint32_t resetCount)
{
    NiD3DXEffectFactory* factory = GetInstance(true);
    factory->ForEachDeviceEffect(factory->m_iLastReset, resetCount, &ID3DXEffect::OnResetDevice);
}
