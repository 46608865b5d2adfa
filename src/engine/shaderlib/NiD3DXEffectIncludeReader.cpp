/*
 * Supplies the compiler with the contents of included files. Open joins the name to the base
 * folder, reads the whole file into a heap block and hands that over; Close frees it.
 * SetBaseFolder must run before each compile, since the folder is kept between calls.
 */
#include "engine/shaderlib/NiD3DXEffectIncludeReader.h"

#include "engine/main/object/NiPathSplitter.h"
#include "engine/system/EngineFile.h"
#include "engine/system/EnginePath.h"
#include "engine/system/NiBufferedFile.h"
#include "engine/system/NiMemObject.h"

#include <cstring>
#include <memory>

void NiD3DXEffectIncludeReader::SetBaseFolder(const char* effectPath)
{
    // Emptied first, so a path that cannot be split does not leave the previous effect's folder in
    // force.
    m_acBaseFolder[0] = '\0';
    NiPathSplitter splitter;
    if (effectPath && splitter.Split(effectPath)) {
        snprintf(m_acBaseFolder, sizeof(m_acBaseFolder), "%s%s", splitter.m_acDrive, splitter.m_acDir);
    }
}

HRESULT NiD3DXEffectIncludeReader::Open(D3DXINCLUDE_TYPE, const char* name, const void*, const void** data,
                                        UINT* bytes)
{
    if (!data || !bytes) {
        return E_INVALIDARG;
    }
    *data = nullptr;
    *bytes = 0;
    if (!name || !*name) {
        return E_FAIL;
    }
    // Names from effect files stay below the effect's folder, as file names from model files do.
    if (!IsConfinedPath(name)) {
        return E_FAIL;
    }
    char path[260];
    if (ConvertToAbsolutePath(path, sizeof(path), name, m_acBaseFolder) == 0) {
        return E_FAIL;
    }
    std::unique_ptr<NiBufferedFile> file(CreateEngineFile(path, NI_FILE_READ, 32768));
    if (!file || !file->IsGood()) {
        return E_FAIL;
    }
    const unsigned int size = file->GetFileSize();
    // An empty include still gets a one-byte block, so Close has something to free, while the size
    // reported is 0.
    char* buffer = static_cast<char*>(NiMemAlloc(size ? size : 1));
    if (file->Read(buffer, size) != size) {
        NiMemFree(buffer);
        return E_FAIL;
    }
    *data = buffer;
    *bytes = size;
    return S_OK;
}

HRESULT NiD3DXEffectIncludeReader::Close(const void* data)
{
    // The block came from NiMemAlloc in Open, so it has to go back through the matching call.
    NiMemFree(const_cast<void*>(data));
    return S_OK;
}
