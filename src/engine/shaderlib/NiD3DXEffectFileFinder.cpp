/*
 * Gathers shader file paths from folders, loads them through the effect factory into a library,
 * and compiles single files from memory. The scans append to one list, which LoadFolder empties
 * first and LoadFoundFiles then works through. Compile does not use that list; it shares only the
 * instance's lock and include handler, which it sets to the folder of the file at hand.
 */
#include "engine/shaderlib/NiD3DXEffectFileFinder.h"

#include "engine/main/render/NiRenderer.h"
#include "engine/shaderlib/NiD3DXEffectFactory.h"
#include "engine/shaderlib/NiD3DXEffectShaderLib.h"
#include "engine/shaderlib/ShaderFolderScan.h"
#include "engine/system/EngineFile.h"
#include "engine/system/NiBufferedFile.h"
#include "engine/system/NiMemObject.h"
#include "platform/d3dxfx/D3DXFxCompiler.h"

#include <cstring>
#include <memory>

NiD3DXEffectFileFinder* NiD3DXEffectFileFinder::ms_pkInstance = nullptr;

NiD3DXEffectFileFinder* NiD3DXEffectFileFinder::GetInstance()
{
    if (!ms_pkInstance) {
        ms_pkInstance = new NiD3DXEffectFileFinder();
    } else {
        ms_pkInstance->m_kFoundFiles.clear();
    }
    return ms_pkInstance;
}

void NiD3DXEffectFileFinder::Shutdown()
{
    delete ms_pkInstance;
    ms_pkInstance = nullptr;
}

uint32_t NiD3DXEffectFileFinder::FindFiles(const char* folder, const char* extension, bool recurse)
{
    // Nothing is scanned without a folder and an extension, and paths found by earlier calls stay
    // in the list.
    if (!folder || !*folder || !extension || !*extension) {
        return 0;
    }
    return ScanShaderFolder(folder, recurse, [this, extension](const char* path) {
        if (!PathHasExtension(path, extension)) {
            return false;
        }
        m_kFoundFiles.emplace_back(path);
        return true;
    });
}

bool NiD3DXEffectFileFinder::LoadFolder(NiD3DXEffectShaderLib* library, const char* folder, bool recurse)
{
    // FindFiles only appends, so paths left from an earlier scan would be loaded again without
    // this.
    m_kFoundFiles.clear();
    FindFiles(folder, ".fx", recurse);
    FindFiles(folder, ".fxo", recurse);
    if (NiD3DXEffectFactory::GetFallbacksEnabled()) {
        FindFiles(folder, ".fxl", recurse);
    }
    return LoadFoundFiles(library);
}

bool NiD3DXEffectFileFinder::LoadFoundFiles(NiD3DXEffectShaderLib* library)
{
    // The pointer is kept so that the renderer locked here is the one unlocked below. Without a
    // renderer the files are loaded with no lock.
    NiRenderer* renderer = NiRenderer::GetCurrent();
    if (renderer) {
        renderer->LockRenderer();
    }
    // A copy: loading may scan again (through the factory) and so change the list.
    const std::vector<std::string> paths = m_kFoundFiles;
    uint32_t loaded = 0;
    for (const std::string& path : paths) {
        if (NiD3DXEffectFile* file = NiD3DXEffectFactory::LoadEffectFile(path.c_str())) {
            // A file counts only when the library accepts it, so a null library counts none. With
            // five paths, one accepted file is enough for true and none gives false; with no paths
            // the result is true.
            if (library && library->InsertEffectFile(file)) {
                ++loaded;
            }
        }
    }
    if (renderer) {
        renderer->UnlockRenderer();
    }
    return paths.empty() || loaded != 0;
}

bool NiD3DXEffectFileFinder::Compile(const char* path, IDirect3DDevice9* device, const D3DXMACRO* defines,
                                     DWORD flags, ID3DXBaseEffect*& effect, std::string& errors)
{
    effect = nullptr;
    errors.clear();
    // Made directly rather than through GetInstance, which would empty the found list of an
    // existing instance.
    if (!ms_pkInstance) {
        ms_pkInstance = new NiD3DXEffectFileFinder();
    }
    NiCriticalSectionLock guard(ms_pkInstance->m_kCompileLock);

    std::unique_ptr<NiBufferedFile> file(CreateEngineFile(path, NI_FILE_READ, 32768));
    if (!file || !file->IsGood()) {
        errors = std::string(path) + ": cannot be opened";
        return false;
    }
    const unsigned int size = file->GetFileSize();
    if (size == 0) {
        errors = std::string(path) + ": empty";
        return false;
    }
    char* data = static_cast<char*>(NiMemAlloc(size));
    // A short read counts as a failure, so the compiler is never given a partly filled buffer.
    const bool read = file->Read(data, size) == size;
    file.reset();
    if (!read) {
        NiMemFree(data);
        errors = std::string(path) + ": cannot be read";
        return false;
    }
    // Has to come before the compile, which calls the include handler back to resolve names
    // against this folder.
    ms_pkInstance->m_kInclude.SetBaseFolder(path);
    ID3DXBuffer* messages = nullptr;
    HRESULT result;
    // With this flag D3DX does not accept name strings in place of handles, so users of the effect
    // must look handles up first, as LinkHandle does.
    const DWORD allFlags = flags | D3DXFX_LARGEADDRESSAWARE;
    if (device) {
        ID3DXEffect* created = nullptr;
        result = FxCreateEffect(device, data, size, defines, &ms_pkInstance->m_kInclude, allFlags, nullptr, &created,
                                &messages);
        effect = created;
    } else {
        ID3DXEffectCompiler* created = nullptr;
        result = FxCreateEffectCompiler(data, size, defines, &ms_pkInstance->m_kInclude, allFlags, &created, &messages);
        effect = created;
    }
    NiMemFree(data);
    // On failure the caller gets a null effect, even if one was created. The messages are copied
    // only in this case, and strnlen keeps the copy inside the buffer should it lack a terminator.
    // On success the caller owns the one reference.
    if (FAILED(result) || !effect) {
        if (effect) {
            effect->Release();
            effect = nullptr;
        }
        if (messages && messages->GetBufferSize()) {
            const char* text = static_cast<const char*>(messages->GetBufferPointer());
            errors.assign(text, strnlen(text, messages->GetBufferSize()));
        }
    }
    if (messages) {
        messages->Release();
    }
    return effect != nullptr;
}
