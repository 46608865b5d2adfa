#include "engine/dx9/NiD3DShaderProgramFactory.h"

#include "engine/dx9/NiD3DPixelShader.h"
#include "engine/dx9/NiD3DProgramCreator.h"
#include "engine/dx9/NiD3DVertexShader.h"
#include "engine/main/render/NiShaderRegistry.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <list>
#include <map>
#include <mutex>
#include <string>

namespace {

struct FactoryState {
    std::list<std::string> directories;  // newest first
    std::list<std::string>::const_iterator position;
    std::mutex lock;  // the two tables
    std::map<std::string, NiD3DVertexShader*> vertexPrograms;
    std::map<std::string, NiD3DPixelShader*> pixelPrograms;
};

NiD3DShaderProgramFactoryPtr s_spInstance;
FactoryState* s_pkState = nullptr;
NiDX9Renderer* s_pkRenderer = nullptr;

std::map<std::string, NiD3DProgramCreator*>& Creators()
{
    static auto* s_pkCreators = new std::map<std::string, NiD3DProgramCreator*>;
    return *s_pkCreators;
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// "/" becomes "\"; empty when the path is to be ignored.
std::string NormalisedDirectory(const char* path)
{
    if (!path || !*path || std::strlen(path) >= NiD3DShaderProgramFactory::MAX_DIRECTORY_LENGTH) {
        return {};
    }
    std::string directory(path);
    std::replace(directory.begin(), directory.end(), '/', '\\');
    return directory;
}

bool SameText(const std::string& a, const std::string& b)
{
    return Lower(a) == Lower(b);
}

// The name and extension of a path: what follows its last separator.
const char* NamePart(const char* path)
{
    const char* name = path;
    for (const char* c = path; *c; ++c) {
        if (*c == '/' || *c == '\\') {
            name = c + 1;
        }
    }
    return name;
}

bool FileExists(const char* path)
{
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool CopyOut(const std::string& text, char* out, uint32_t outSize)
{
    if (!out || text.size() >= outSize) {
        return false;
    }
    std::memcpy(out, text.c_str(), text.size() + 1);
    return true;
}

template <typename Program>
Program* Lookup(std::map<std::string, Program*>& table, const char* name)
{
    if (!s_pkState || !name || !*name) {
        return nullptr;
    }
    std::lock_guard<std::mutex> guard(s_pkState->lock);
    const auto found = table.find(name);
    return found == table.end() ? nullptr : found->second;
}

template <typename Program>
void Store(std::map<std::string, Program*>& table, Program* program)
{
    const char* name = program ? program->GetName() : nullptr;
    if (!s_pkState || !name) {
        return;
    }
    std::lock_guard<std::mutex> guard(s_pkState->lock);
    table[name] = program;
}

template <typename Program>
void Forget(std::map<std::string, Program*>& table, Program* program)
{
    if (!s_pkState || !program) {
        return;
    }
    std::lock_guard<std::mutex> guard(s_pkState->lock);
    for (auto entry = table.begin(); entry != table.end(); ++entry) {
        if (entry->second == program) {
            table.erase(entry);
            return;
        }
    }
}

} // namespace

NiD3DShaderProgramFactory::NiD3DShaderProgramFactory()
{
    delete s_pkState;
    s_pkState = new FactoryState;
    s_pkState->position = s_pkState->directories.end();
}

NiD3DShaderProgramFactory::~NiD3DShaderProgramFactory()
{
    delete s_pkState;
    s_pkState = nullptr;
}

NiD3DShaderProgramFactory* NiD3DShaderProgramFactory::GetInstance()
{
    return s_spInstance;
}

NiD3DShaderProgramFactory* NiD3DShaderProgramFactory::Create()
{
    if (!s_spInstance) {
        s_spInstance = new NiD3DShaderProgramFactory;
    }
    return s_spInstance;
}

void NiD3DShaderProgramFactory::Shutdown()
{
    s_spInstance = nullptr;
}

void NiD3DShaderProgramFactory::SetD3DRenderer(NiDX9Renderer* renderer)
{
    s_pkRenderer = renderer;
}

NiDX9Renderer* NiD3DShaderProgramFactory::GetD3DRenderer()
{
    return s_pkRenderer;
}

// --- directories ---

void NiD3DShaderProgramFactory::AddProgramDirectory(const char* path)
{
    const std::string directory = NormalisedDirectory(path);
    if (!s_pkState || directory.empty()) {
        return;
    }
    for (const std::string& known : s_pkState->directories) {
        if (SameText(known, directory)) {
            return;
        }
    }
    s_pkState->directories.push_front(directory);
}

void NiD3DShaderProgramFactory::RemoveProgramDirectory(const char* path)
{
    const std::string directory = NormalisedDirectory(path);
    if (!s_pkState || directory.empty()) {
        return;
    }
    s_pkState->directories.remove_if([&](const std::string& known) { return SameText(known, directory); });
    s_pkState->position = s_pkState->directories.end();
}

void NiD3DShaderProgramFactory::RemoveAllProgramDirectories()
{
    if (s_pkState) {
        s_pkState->directories.clear();
        s_pkState->position = s_pkState->directories.end();
    }
}

const char* NiD3DShaderProgramFactory::GetFirstProgramDirectory()
{
    if (!s_pkState) {
        return nullptr;
    }
    s_pkState->position = s_pkState->directories.begin();
    return GetNextProgramDirectory();
}

const char* NiD3DShaderProgramFactory::GetNextProgramDirectory()
{
    if (!s_pkState || s_pkState->position == s_pkState->directories.end()) {
        return nullptr;
    }
    return (s_pkState->position++)->c_str();
}

bool NiD3DShaderProgramFactory::ResolveProgramFile(const char* file, char* out, uint32_t outSize)
{
    if (!file || !*file) {
        return false;
    }
    if (FileExists(file)) {
        return CopyOut(file, out, outSize);
    }
    if (!s_pkState) {
        NiShaderRegistry::ReportError(1, 0, "No valid shader program factory\n");
        return false;
    }
    const char* name = NamePart(file);
    for (const std::string& directory : s_pkState->directories) {
        if (directory.empty()) {
            NiShaderRegistry::ReportError(1, 0, "Invalid or no shader program directory\n");
            continue;
        }
        const char last = directory.back();
        const std::string candidate =
            (last == '/' || last == '\\') ? directory + name : directory + "\\" + name;
        if (FileExists(candidate.c_str()) && CopyOut(candidate, out, outSize)) {
            return true;
        }
        NiShaderRegistry::ReportError(1, 1, "Shader program file not found %s in directory %s\n", file,
                                      directory.c_str());
    }
    return false;
}

// --- creators ---

bool NiD3DShaderProgramFactory::RegisterCreator(const char* extension, NiD3DProgramCreator* creator)
{
    if (!extension || std::strchr(extension, '.') || std::strlen(extension) > MAX_EXTENSION_LENGTH) {
        return false;
    }
    Creators()[Lower(extension)] = creator;
    return true;
}

void NiD3DShaderProgramFactory::UnregisterCreator(NiD3DProgramCreator* creator)
{
    auto& creators = Creators();
    for (auto entry = creators.begin(); entry != creators.end();) {
        entry = entry->second == creator ? creators.erase(entry) : std::next(entry);
    }
}

NiD3DProgramCreator* NiD3DShaderProgramFactory::GetCreatorForFile(const char* fileName)
{
    if (!fileName) {
        return nullptr;
    }
    const char* dot = std::strrchr(NamePart(fileName), '.');
    if (!dot) {
        return nullptr;
    }
    const auto found = Creators().find(Lower(dot + 1));
    return found == Creators().end() ? nullptr : found->second;
}

void NiD3DShaderProgramFactory::ShutdownCreators()
{
    Creators().clear();
}

// --- tables ---

NiD3DVertexShader* NiD3DShaderProgramFactory::FindVertexShader(const char* name)
{
    return s_pkState ? Lookup(s_pkState->vertexPrograms, name) : nullptr;
}

NiD3DPixelShader* NiD3DShaderProgramFactory::FindPixelShader(const char* name)
{
    return s_pkState ? Lookup(s_pkState->pixelPrograms, name) : nullptr;
}

void NiD3DShaderProgramFactory::RegisterVertexShader(NiD3DVertexShader* program)
{
    if (s_pkState) {
        Store(s_pkState->vertexPrograms, program);
    }
}

void NiD3DShaderProgramFactory::RegisterPixelShader(NiD3DPixelShader* program)
{
    if (s_pkState) {
        Store(s_pkState->pixelPrograms, program);
    }
}

void NiD3DShaderProgramFactory::UnregisterVertexShader(NiD3DVertexShader* program)
{
    if (s_pkState) {
        Forget(s_pkState->vertexPrograms, program);
    }
}

void NiD3DShaderProgramFactory::UnregisterPixelShader(NiD3DPixelShader* program)
{
    if (s_pkState) {
        Forget(s_pkState->pixelPrograms, program);
    }
}

// --- creation ---

NiD3DVertexShader* NiD3DShaderProgramFactory::CreateVertexShaderFromFile(const char* fileName, const char* name,
                                                                         const char* entryPoint, const char* target,
                                                                         IDirect3DVertexDeclaration9* declaration,
                                                                         uint32_t usage, bool software,
                                                                         uint32_t errorCode)
{
    if (!s_pkState || !fileName) {
        return nullptr;
    }
    if (NiD3DVertexShader* known = FindVertexShader(name)) {
        return known;
    }
    NiD3DProgramCreator* creator = GetCreatorForFile(fileName);
    NiD3DVertexShader* program =
        creator ? creator->CreateVertexShaderFromFile(fileName, name, entryPoint, target, declaration, usage,
                                                      software, errorCode)
                : nullptr;
    RegisterVertexShader(program);
    return program;
}

NiD3DVertexShader* NiD3DShaderProgramFactory::CreateVertexShaderFromBuffer(
    const void* buffer, uint32_t size, const char* fileName, const char* name, const char* entryPoint,
    const char* target, IDirect3DVertexDeclaration9* declaration, uint32_t usage, bool software, uint32_t errorCode)
{
    if (!s_pkState || !fileName || !buffer || size == 0) {
        return nullptr;
    }
    if (NiD3DVertexShader* known = FindVertexShader(name)) {
        return known;
    }
    NiD3DProgramCreator* creator = GetCreatorForFile(fileName);
    NiD3DVertexShader* program =
        creator ? creator->CreateVertexShaderFromBuffer(buffer, size, name, entryPoint, target, declaration, usage,
                                                        software, errorCode)
                : nullptr;
    RegisterVertexShader(program);
    return program;
}

NiD3DPixelShader* NiD3DShaderProgramFactory::CreatePixelShaderFromFile(const char* fileName, const char* name,
                                                                       const char* entryPoint, const char* target,
                                                                       uint32_t errorCode)
{
    if (!s_pkState || !fileName) {
        return nullptr;
    }
    if (NiD3DPixelShader* known = FindPixelShader(name)) {
        return known;
    }
    NiD3DProgramCreator* creator = GetCreatorForFile(fileName);
    NiD3DPixelShader* program =
        creator ? creator->CreatePixelShaderFromFile(fileName, name, entryPoint, target, errorCode) : nullptr;
    RegisterPixelShader(program);
    return program;
}

NiD3DPixelShader* NiD3DShaderProgramFactory::CreatePixelShaderFromBuffer(const void* buffer, uint32_t size,
                                                                         const char* fileName, const char* name,
                                                                         const char* entryPoint,
                                                                         const char* target, uint32_t errorCode)
{
    if (!s_pkState || !fileName || !buffer || size == 0) {
        return nullptr;
    }
    if (NiD3DPixelShader* known = FindPixelShader(name)) {
        return known;
    }
    NiD3DProgramCreator* creator = GetCreatorForFile(fileName);
    NiD3DPixelShader* program =
        creator ? creator->CreatePixelShaderFromBuffer(buffer, size, name, entryPoint, target, errorCode) : nullptr;
    RegisterPixelShader(program);
    return program;
}

bool NiD3DShaderProgramFactory::RecreateVertexShader(NiD3DVertexShader* program)
{
    NiD3DProgramCreator* creator = program ? program->GetCreator() : nullptr;
    return creator && creator->RecreateVertexShader(program);
}

bool NiD3DShaderProgramFactory::RecreatePixelShader(NiD3DPixelShader* program)
{
    NiD3DProgramCreator* creator = program ? program->GetCreator() : nullptr;
    return creator && creator->RecreatePixelShader(program);
}
