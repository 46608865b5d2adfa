/*
 * Finds or creates vertex and pixel programs by name and keeps the directories in which their
 * files are looked up. A Create call first looks in the table for its program type, then lets the
 * creator registered for the file's extension build the program, and stores the result under the
 * program's name. Directories and tables live in a state object that exists only between the
 * factory's construction and destruction; without it, lookups and creation give null. The creator
 * table and the renderer pointer are separate and outlast Shutdown.
 */
#include "engine/dx9/NiD3DShaderProgramFactory.h"

#include "engine/dx9/NiD3DPixelShader.h"
#include "engine/dx9/NiD3DProgramCreator.h"
#include "engine/dx9/NiD3DVertexShader.h"
#include "engine/main/render/NiShaderProgramFiles.h"
#include "engine/main/render/NiShaderRegistry.h"

#include <map>
#include <mutex>
#include <string>

namespace {

struct FactoryState {
    NiShaderProgramDirectories directories;
    // Guards the contents of the two tables, not the directories or the s_pkState pointer. The
    // factory must therefore not be created or shut down while another thread is using it.
    std::mutex lock;  // the two tables
    // Plain pointers without a reference: a program has to be unregistered before it is deleted,
    // or a later lookup would return a dangling pointer.
    std::map<std::string, NiD3DVertexShader*> vertexPrograms;
    std::map<std::string, NiD3DPixelShader*> pixelPrograms;
};

NiD3DShaderProgramFactoryPtr s_spInstance;
FactoryState* s_pkState = nullptr;
NiDX9Renderer* s_pkRenderer = nullptr;

NiProgramCreatorTable<NiD3DProgramCreator>& Creators()
{
    // Made on first use and never freed, so creators can be registered before the factory exists
    // and unregistered during static teardown.
    static auto* s_pkCreators = new NiProgramCreatorTable<NiD3DProgramCreator>;
    return *s_pkCreators;
}

template <typename Program>
Program* Lookup(std::map<std::string, Program*>& table, const char* name)
{
    // A null or empty name finds nothing, so a Create call without a name builds a new program
    // each time. The callers test s_pkState too, because they need it to name the table they pass
    // in.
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
    // The key is the name the program itself reports, not the one given to the Create call. A
    // program without a name is not stored, and a null program, from a creator that failed, is
    // ignored here.
    const char* name = program ? program->GetName() : nullptr;
    if (!s_pkState || !name) {
        return;
    }
    std::lock_guard<std::mutex> guard(s_pkState->lock);
    // A second program with the same name replaces the first in the table; the first is neither
    // deleted nor released.
    table[name] = program;
}

template <typename Program>
void Forget(std::map<std::string, Program*>& table, Program* program)
{
    if (!s_pkState || !program) {
        return;
    }
    std::lock_guard<std::mutex> guard(s_pkState->lock);
    // Searches by pointer rather than name, so a program renamed since it was stored is still
    // found. If program B has taken over A's name, forgetting A leaves B's entry alone.
    for (auto entry = table.begin(); entry != table.end(); ++entry) {
        if (entry->second == program) {
            table.erase(entry);
            // Leaves at once, because erase has made the loop's iterator invalid.
            return;
        }
    }
}

} // namespace

NiD3DShaderProgramFactory::NiD3DShaderProgramFactory()
{
    delete s_pkState;
    // A new factory starts with no directories and empty tables.
    s_pkState = new FactoryState;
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
    // Later calls return the same factory. The test takes no lock, so the first call must not run
    // on two threads at once.
    if (!s_spInstance) {
        s_spInstance = new NiD3DShaderProgramFactory;
    }
    return s_spInstance;
}

void NiD3DShaderProgramFactory::Shutdown()
{
    // Drops this file's reference. The state goes when the last reference does, so a caller still
    // holding the factory keeps the tables alive. Programs in the tables are not released.
    s_spInstance = nullptr;
}

void NiD3DShaderProgramFactory::SetD3DRenderer(NiDX9Renderer* renderer)
{
    // Only remembered, not counted; the programs are bound to their renderer elsewhere, through
    // NiD3DShaderProgram.
    s_pkRenderer = renderer;
}

NiDX9Renderer* NiD3DShaderProgramFactory::GetD3DRenderer()
{
    return s_pkRenderer;
}

// --- directories ---

void NiD3DShaderProgramFactory::AddProgramDirectory(const char* path)
{
    if (s_pkState) {
        s_pkState->directories.Add(path);
    }
}

void NiD3DShaderProgramFactory::RemoveProgramDirectory(const char* path)
{
    if (s_pkState) {
        s_pkState->directories.Remove(path);
    }
}

void NiD3DShaderProgramFactory::RemoveAllProgramDirectories()
{
    if (s_pkState) {
        s_pkState->directories.RemoveAll();
    }
}

const char* NiD3DShaderProgramFactory::GetFirstProgramDirectory()
{
    // GetFirst and GetNext carry no position of their own, so the place in the walk is shared: run
    // one walk at a time.
    return s_pkState ? s_pkState->directories.GetFirst() : nullptr;
}

const char* NiD3DShaderProgramFactory::GetNextProgramDirectory()
{
    return s_pkState ? s_pkState->directories.GetNext() : nullptr;
}

bool NiD3DShaderProgramFactory::ResolveProgramFile(const char* file, char* out, uint32_t outSize)
{
    if (!file || !*file) {
        return false;
    }
    // A missing factory is an error only when the file does not exist under the name given. With a
    // factory, a failed search returns false and nothing is reported here.
    if (!s_pkState && !NiShaderProgramFileExists(file)) {
        NiShaderRegistry::ReportError(1, 0, "No valid shader program factory\n");
        return false;
    }
    // Without a factory, a temporary list with no directories added does the search, so the result
    // reaches the caller's buffer by the same path.
    return s_pkState ? s_pkState->directories.Find(file, out, outSize)
                     : NiShaderProgramDirectories().Find(file, out, outSize);
}

// --- creators ---

bool NiD3DShaderProgramFactory::RegisterCreator(const char* extension, NiD3DProgramCreator* creator)
{
    return Creators().Register(extension, creator);
}

void NiD3DShaderProgramFactory::UnregisterCreator(NiD3DProgramCreator* creator)
{
    Creators().Unregister(creator);
}

NiD3DProgramCreator* NiD3DShaderProgramFactory::GetCreatorForFile(const char* fileName)
{
    // The choice rests on the file name alone; the file is not opened here. With no matching
    // creator, the Create functions return null.
    return Creators().GetForFile(fileName);
}

void NiD3DShaderProgramFactory::ShutdownCreators()
{
    // Separate from Shutdown, which leaves the creators registered for a factory made later.
    Creators().Clear();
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
    // A known name wins over the other arguments: asking for the same name with another file,
    // entry point or target returns the program already stored. The caller gets a plain pointer
    // with no reference added.
    if (NiD3DVertexShader* known = FindVertexShader(name)) {
        return known;
    }
    // The table lock is not held at this point, so a creator may itself look up or register
    // programs without blocking on it.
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
    // The file name serves only to choose the creator by its extension. It is not passed on, so
    // the creator sees just the buffer and the program's name.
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
    // Vertex and pixel programs have separate tables, so the same name may be used once in each
    // without a clash.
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
    // Stored only when the creator returned a program that has a name; otherwise the result goes
    // back to the caller without an entry.
    RegisterPixelShader(program);
    return program;
}

bool NiD3DShaderProgramFactory::RecreateVertexShader(NiD3DVertexShader* program)
{
    // Uses the creator recorded in the program, not a lookup by extension, so this works without
    // the factory state. That creator must still be alive. The program object stays the same, so
    // its table entry remains valid.
    NiD3DProgramCreator* creator = program ? program->GetCreator() : nullptr;
    return creator && creator->RecreateVertexShader(program);
}

bool NiD3DShaderProgramFactory::RecreatePixelShader(NiD3DPixelShader* program)
{
    NiD3DProgramCreator* creator = program ? program->GetCreator() : nullptr;
    // False for a null program, a program with no creator recorded, or a creator that reports
    // failure.
    return creator && creator->RecreatePixelShader(program);
}
