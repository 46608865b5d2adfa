/*
 * Finds, loads and compiles shader program files, and keeps the resulting programs in one map per
 * stage. A create call first looks for the request's program name; on a miss it picks a creator by
 * the file's extension, loads the source, compiles it and stores the result. The state sits in the
 * single instance behind s_pkInstance, so Create must run before directories, creators or programs
 * are registered; until then the calls that add or store do nothing and the lookups return null.
 */
#include "engine/d3d10/NiD3D10ShaderProgramFactory.h"

#include "engine/d3d10/NiD3D10EntryPoints.h"
#include "engine/main/render/NiShaderRegistry.h"
#include "engine/system/EngineFile.h"
#include "engine/system/NiBufferedFile.h"

#include <memory>

namespace {

NiD3D10ShaderProgramFactory* s_pkInstance = nullptr;

template <class Program>
Program* Lookup(const std::map<std::string, NiPointer<Program>>& programs, const char* name)
{
    // The null test must come first, since the map is keyed by std::string and no key can be built
    // from a null pointer. The result is a plain pointer; the reference stays with the map.
    if (!name) {
        return nullptr;
    }
    const auto found = programs.find(name);
    return found == programs.end() ? nullptr : found->second.Get();
}

template <class Program>
void Store(std::map<std::string, NiPointer<Program>>& programs, Program* program)
{
    // A program without a name is not stored, as no lookup could reach it. Storing under a name
    // already present replaces the entry, and the map lets go of the program held there before.
    const char* name = program ? static_cast<const char*>(program->GetName()) : nullptr;
    if (name) {
        programs[name] = program;
    }
}

// Steps 1-4 of making a program from a file: the cached one, or the creator and the loaded source.
template <class Program>
bool Prepare(const char* fileName, Program* cached, NiPointer<Program>& program,
             NiD3D10ProgramCreator*& creator, ID3D10Blob*& source)
{
    // Success has two forms, which the callers tell apart by source: still null means the cached
    // program was handed over, non-null means creator is set and the caller must release source. A
    // file name is required even when the program is cached.
    if (!NiD3D10ShaderProgramFactory::GetInstance() || !fileName || !*fileName) {
        return false;
    }
    if (cached) {
        program = cached;
        return true;
    }
    creator = NiD3D10ShaderProgramFactory::GetCreatorForFile(fileName);
    source = creator ? NiD3D10ShaderProgramFactory::LoadProgramFile(fileName) : nullptr;
    return source != nullptr;
}

} // namespace

NiD3D10ShaderProgramFactory* NiD3D10ShaderProgramFactory::Create()
{
    if (!s_pkInstance) {
        s_pkInstance = new NiD3D10ShaderProgramFactory;
    }
    return s_pkInstance;
}

void NiD3D10ShaderProgramFactory::Destroy()
{
    delete s_pkInstance;
    s_pkInstance = nullptr;
}

NiD3D10ShaderProgramFactory* NiD3D10ShaderProgramFactory::GetInstance()
{
    return s_pkInstance;
}

// --- directories ---

void NiD3D10ShaderProgramFactory::AddProgramDirectory(const char* path)
{
    if (s_pkInstance) {
        s_pkInstance->m_kDirectories.Add(path);
    }
}

void NiD3D10ShaderProgramFactory::RemoveProgramDirectory(const char* path)
{
    if (s_pkInstance) {
        s_pkInstance->m_kDirectories.Remove(path);
    }
}

void NiD3D10ShaderProgramFactory::RemoveAllProgramDirectories()
{
    if (s_pkInstance) {
        s_pkInstance->m_kDirectories.RemoveAll();
    }
}

const char* NiD3D10ShaderProgramFactory::GetFirstProgramDirectory()
{
    return s_pkInstance ? s_pkInstance->m_kDirectories.GetFirst() : nullptr;
}

const char* NiD3D10ShaderProgramFactory::GetNextProgramDirectory()
{
    return s_pkInstance ? s_pkInstance->m_kDirectories.GetNext() : nullptr;
}

// --- creators ---

bool NiD3D10ShaderProgramFactory::RegisterCreator(const char* extension, NiD3D10ProgramCreator* creator)
{
    return s_pkInstance && s_pkInstance->m_kCreators.Register(extension, creator);
}

void NiD3D10ShaderProgramFactory::UnregisterCreator(NiD3D10ProgramCreator* creator)
{
    if (s_pkInstance) {
        s_pkInstance->m_kCreators.Unregister(creator);
    }
}

NiD3D10ProgramCreator* NiD3D10ShaderProgramFactory::GetCreatorForFile(const char* fileName)
{
    return s_pkInstance ? s_pkInstance->m_kCreators.GetForFile(fileName) : nullptr;
}

// --- programs ---

NiD3D10VertexShader* NiD3D10ShaderProgramFactory::FindVertexProgram(const char* name)
{
    return s_pkInstance ? Lookup(s_pkInstance->m_kVertexPrograms, name) : nullptr;
}

NiD3D10GeometryShader* NiD3D10ShaderProgramFactory::FindGeometryProgram(const char* name)
{
    return s_pkInstance ? Lookup(s_pkInstance->m_kGeometryPrograms, name) : nullptr;
}

NiD3D10PixelShader* NiD3D10ShaderProgramFactory::FindPixelProgram(const char* name)
{
    return s_pkInstance ? Lookup(s_pkInstance->m_kPixelPrograms, name) : nullptr;
}

void NiD3D10ShaderProgramFactory::RegisterVertexProgram(NiD3D10VertexShader* program)
{
    if (s_pkInstance) {
        Store(s_pkInstance->m_kVertexPrograms, program);
    }
}

void NiD3D10ShaderProgramFactory::RegisterGeometryProgram(NiD3D10GeometryShader* program)
{
    if (s_pkInstance) {
        Store(s_pkInstance->m_kGeometryPrograms, program);
    }
}

void NiD3D10ShaderProgramFactory::RegisterPixelProgram(NiD3D10PixelShader* program)
{
    if (s_pkInstance) {
        Store(s_pkInstance->m_kPixelPrograms, program);
    }
}

// Only the maps' references go. A program that a shader still holds lives on, but a later create
// call for its name misses the cache and compiles a new one.
void NiD3D10ShaderProgramFactory::RemoveAllPrograms()
{
    if (s_pkInstance) {
        s_pkInstance->m_kVertexPrograms.clear();
        s_pkInstance->m_kGeometryPrograms.clear();
        s_pkInstance->m_kPixelPrograms.clear();
    }
}

// --- files ---

bool NiD3D10ShaderProgramFactory::FindProgramFile(const char* fileName, char* out)
{
    if (!fileName || !*fileName) {
        return false;
    }
    // Without an instance a file can still be found, but only under the name as given: the
    // existence test comes first, and the search below then runs on a temporary list to which no
    // directory was added.
    if (!s_pkInstance && !NiShaderProgramFileExists(fileName)) {
        NiShaderRegistry::ReportError(1, 0, "No valid shader program factory\n");
        return false;
    }
    return s_pkInstance ? s_pkInstance->m_kDirectories.Find(fileName, out, MAX_PATH_LENGTH)
                        : NiShaderProgramDirectories().Find(fileName, out, MAX_PATH_LENGTH);
}

ID3D10Blob* NiD3D10ShaderProgramFactory::LoadProgramFile(const char* fileName)
{
    char path[MAX_PATH_LENGTH] = {};
    if (!FindProgramFile(fileName, path)) {
        NiShaderRegistry::ReportError(1, 1, "Failed to find shader program file %s\n", fileName ? fileName : "");
        return nullptr;
    }
    std::unique_ptr<NiBufferedFile> file(CreateEngineFile(path, NI_FILE_READ, 32768));
    if (!file || !file->IsGood()) {
        return nullptr;
    }
    const unsigned int size = file->GetFileSize();
    ID3D10Blob* blob = nullptr;
    if (size == 0 || FAILED(NiD3D10EntryPoints::CreateBlob(size, &blob)) || !blob) {
        return nullptr;
    }
    // A short read releases the blob at once, so the caller never gets partly filled code. On
    // success the reference made by CreateBlob passes to the caller.
    if (file->Read(blob->GetBufferPointer(), size) != size) {
        blob->Release();
        return nullptr;
    }
    return blob;
}

bool NiD3D10ShaderProgramFactory::CreateVertexShaderFromFile(const char* fileName,
                                                             const NiD3D10CompileRequest& request,
                                                             NiD3D10VertexShaderPtr& program)
{
    NiD3D10ProgramCreator* creator = nullptr;
    ID3D10Blob* source = nullptr;
    // The cache is searched by request.programName, while a made program is stored under its own
    // GetName. The two must match for the next request to find it.
    if (!Prepare(fileName, FindVertexProgram(request.programName), program, creator, source)) {
        return false;
    }
    if (!source) {
        return true;  // the cached program
    }
    const bool made = creator->CompileVertexShader(source, request, program);
    // The source blob is this function's to release, so it goes before the result is looked at, on
    // success and failure alike.
    source->Release();
    if (made) {
        RegisterVertexProgram(program);
    }
    return made;
}

bool NiD3D10ShaderProgramFactory::CreateGeometryShaderFromFile(const char* fileName,
                                                               const NiD3D10CompileRequest& request,
                                                               NiD3D10GeometryShaderPtr& program)
{
    NiD3D10ProgramCreator* creator = nullptr;
    ID3D10Blob* source = nullptr;
    if (!Prepare(fileName, FindGeometryProgram(request.programName), program, creator, source)) {
        return false;
    }
    if (!source) {
        return true;
    }
    // The empty braces fill the stream-out argument, which is why programs made here have no
    // stream output.
    const bool made = creator->CompileGeometryShader(source, request, {}, program);
    source->Release();
    if (made) {
        RegisterGeometryProgram(program);
    }
    return made;
}

bool NiD3D10ShaderProgramFactory::CreatePixelShaderFromFile(const char* fileName,
                                                            const NiD3D10CompileRequest& request,
                                                            NiD3D10PixelShaderPtr& program)
{
    NiD3D10ProgramCreator* creator = nullptr;
    ID3D10Blob* source = nullptr;
    if (!Prepare(fileName, FindPixelProgram(request.programName), program, creator, source)) {
        return false;
    }
    // A null source after Prepare succeeded means program already holds the cached shader; creator
    // is null too and must not be used.
    if (!source) {
        return true;
    }
    const bool made = creator->CompilePixelShader(source, request, program);
    source->Release();
    if (made) {
        RegisterPixelProgram(program);
    }
    return made;
}
