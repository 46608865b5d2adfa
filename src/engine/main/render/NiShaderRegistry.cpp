/*
 * Holds the current shader registry and routes the static entry points to it: some call virtual
 * Do_ operations that a derived registry fills in, others use callbacks installed by the
 * application. It also keeps the table of global shader constants, each with a registration count.
 * Every entry point first checks for an instance, so calls made before a registry exists or after
 * it is gone fail quietly. Callbacks belong to the instance, so they must be installed after it is
 * constructed.
 */
#include "engine/main/render/NiShaderRegistry.h"

#include "engine/main/render/NiRenderer.h"
#include "engine/main/render/NiShader.h"
#include "engine/main/render/NiShaderLibrary.h"

#include <cstdarg>
#include <cstdio>

namespace {

// A plain pointer that holds no reference; the registry's constructor, destructor and SetInstance
// keep it up to date.
NiShaderRegistry* s_pkInstance = nullptr;
constexpr unsigned int GLOBAL_CONSTANT_BUCKETS = 37;

} // namespace

NiShaderRegistry::NiShaderRegistry() : m_kGlobalConstants(GLOBAL_CONSTANT_BUCKETS)
{
    // A registry built while another is the instance does not displace it; that takes SetInstance.
    if (!s_pkInstance) {
        s_pkInstance = this;
    }
}

NiShaderRegistry::~NiShaderRegistry()
{
    // Registrations still open could never be released without the registry: every entry goes.
    m_kGlobalConstants.RemoveAll();
    // A registry that has already been replaced must not clear its successor's place when it is
    // destroyed.
    if (s_pkInstance == this) {
        s_pkInstance = nullptr;
    }
}

NiShaderRegistry* NiShaderRegistry::GetInstance()
{
    return s_pkInstance;
}

void NiShaderRegistry::SetInstance(NiShaderRegistry* registry)
{
    s_pkInstance = registry;
}

// A callback that is unset in the other registry leaves the one here as it is, so copying never
// clears a callback.
void NiShaderRegistry::CopyCallbacksFrom(const NiShaderRegistry& other)
{
    if (other.m_pfnLibraryCreateCallback) {
        m_pfnLibraryCreateCallback = other.m_pfnLibraryCreateCallback;
    }
    if (other.m_pfnRunParserCallback) {
        m_pfnRunParserCallback = other.m_pfnRunParserCallback;
    }
    if (other.m_pfnErrorCallback) {
        m_pfnErrorCallback = other.m_pfnErrorCallback;
    }
}

// --- static entry points ---

bool NiShaderRegistry::RemoveAllShaders()
{
    if (!s_pkInstance) {
        return false;
    }
    s_pkInstance->Do_RemoveAllShaders();
    return true;
}

bool NiShaderRegistry::RemoveAllLibraries()
{
    if (!s_pkInstance) {
        return false;
    }
    s_pkInstance->Do_RemoveAllLibraries();
    return true;
}

bool NiShaderRegistry::AddProgramDirectory(const char* directory)
{
    if (!s_pkInstance) {
        return false;
    }
    s_pkInstance->Do_AddProgramDirectory(directory);
    return true;
}

bool NiShaderRegistry::SetLibraryCreateCallback(LibraryCreateCallback callback)
{
    if (!s_pkInstance) {
        return false;
    }
    // Passing null uninstalls the callback; LoadAndRegisterShaderLibrary then reports an error and
    // returns false.
    s_pkInstance->m_pfnLibraryCreateCallback = callback;
    return true;
}

bool NiShaderRegistry::SetRunParserCallback(RunParserCallback callback)
{
    if (!s_pkInstance) {
        return false;
    }
    s_pkInstance->m_pfnRunParserCallback = callback;
    return true;
}

bool NiShaderRegistry::SetErrorCallback(ErrorCallback callback)
{
    if (!s_pkInstance) {
        return false;
    }
    s_pkInstance->m_pfnErrorCallback = callback;
    return true;
}

// Without an instance or an error callback the report is dropped before any formatting is done.
int NiShaderRegistry::ReportError(uint32_t code, uint32_t extraCode, const char* format, ...)
{
    if (!s_pkInstance || !s_pkInstance->m_pfnErrorCallback) {
        return 0;
    }
    char text[REPORT_BUFFER_SIZE];
    va_list arguments;
    va_start(arguments, format);
    // vsnprintf cuts the text to the buffer and still terminates it. A null format becomes an
    // empty report.
    int written = std::vsnprintf(text, sizeof(text), format ? format : "", arguments);
    va_end(arguments);
    // A negative result means formatting failed and the buffer contents cannot be relied on, so
    // the callback gets an empty text.
    if (written < 0) {
        text[0] = '\0';
    }
    return s_pkInstance->m_pfnErrorCallback(text, code, extraCode);
}

bool NiShaderRegistry::LoadAndRegisterShaderLibrary(const char* libraryName, int directoryCount,
                                                    const char* const* directories, bool recurse)
{
    if (!s_pkInstance) {
        return false;
    }
    if (!s_pkInstance->m_pfnLibraryCreateCallback) {
        ReportError(1, 0, "LoadAndRegisterShaderLibrary: No valid ClassCreate call\n");
        return false;
    }
    // Starts as null so that a callback that sets nothing is recognised below.
    NiShaderLibrary* created = nullptr;
    const bool result = s_pkInstance->m_pfnLibraryCreateCallback(libraryName, NiRenderer::GetCurrent(),
                                                                 directoryCount, directories, recurse, &created);
    NiShaderLibraryPtr library = created;  // released here unless the registry keeps it
    // Both the callback's answer and a library are needed. A callback that answers true without a
    // library still makes this function return true, with nothing inserted.
    if (result && library) {
        s_pkInstance->InsertLibrary(library);
    }
    return result;
}

unsigned int NiShaderRegistry::RunParsers(const char* parserName, const char* directory, bool recurse)
{
    if (!s_pkInstance) {
        return 0;
    }
    if (!s_pkInstance->m_pfnRunParserCallback) {
        ReportError(1, 0, "LoadAndRegisterShaderLibrary: No valid RunParser call\n");
        return 0;
    }
    return s_pkInstance->m_pfnRunParserCallback(parserName, NiRenderer::GetCurrent(), directory, recurse);
}

// --- global constants ---

bool NiShaderRegistry::AddGlobalConstant(const NiSharedString& name, uint32_t attributeType, uint32_t size,
                                         const void* data)
{
    if (!s_pkInstance || name.IsNull()) {
        return false;
    }
    GlobalConstantMap& constants = s_pkInstance->m_kGlobalConstants;
    GlobalConstantEntry entry;
    // Lookup fills a local copy of the entry, so a changed count takes effect only once SetAt
    // writes it back.
    if (constants.Lookup(name.CStr(), entry) && entry.m_spConstant) {
        // Leaves before the count is touched, so a type conflict changes nothing in the table.
        if (entry.m_spConstant->GetAttributeType() != attributeType) {
            return false;
        }
    } else {
        entry.m_spConstant = new NiShaderGlobalConstant(name, attributeType, size, data);
        // The shared increment below raises this to 1, the first registration.
        entry.m_uiRegistrations = 0;
    }
    ++entry.m_uiRegistrations;
    // The key is the pointer held by the constant's own name, so it stays valid for as long as the
    // entry keeps the constant alive.
    constants.SetAt(entry.m_spConstant->GetName().CStr(), entry);
    return true;
}

bool NiShaderRegistry::ReleaseGlobalConstant(const NiSharedString& name)
{
    if (!s_pkInstance) {
        return false;
    }
    GlobalConstantMap& constants = s_pkInstance->m_kGlobalConstants;
    GlobalConstantEntry entry;
    if (!constants.Lookup(name.CStr(), entry) || !entry.m_spConstant) {
        return false;
    }
    // After two registrations the first release writes back a count of 1; the second reaches 0 and
    // removes the entry, which drops the table's reference to the constant.
    if (--entry.m_uiRegistrations == 0) {
        constants.Remove(name.CStr());
    } else {
        constants.SetAt(name.CStr(), entry);
    }
    return true;
}

bool NiShaderRegistry::SetGlobalConstant(const NiSharedString& name, uint32_t size, const void* data)
{
    NiShaderGlobalConstant* constant = FindByKey(name);
    if (!constant) {
        return false;
    }
    // Changes the one shared constant, so everyone who registered the name sees the new value.
    constant->SetData(size, data);
    return true;
}

bool NiShaderRegistry::GetGlobalConstant(const NiSharedString& name, uint32_t& size, const void*& data)
{
    NiShaderGlobalConstant* constant = FindByKey(name);
    // On failure `size` and `data` keep whatever the caller had in them.
    if (!constant) {
        return false;
    }
    size = constant->GetDataSize();
    data = constant->GetData();
    return true;
}

// The returned pointer carries no reference of its own: the local entry gives its reference up on
// return, and only the one in the table remains. It can dangle after the last
// ReleaseGlobalConstant unless the caller holds a reference.
NiShaderGlobalConstant* NiShaderRegistry::FindByKey(const NiSharedString& key)
{
    GlobalConstantEntry entry;
    if (s_pkInstance && s_pkInstance->m_kGlobalConstants.Lookup(key.CStr(), entry)) {
        return entry.m_spConstant;  // the map keeps its reference
    }
    return nullptr;
}

uint32_t NiShaderRegistry::GetGlobalConstantRegistrations(const NiSharedString& name)
{
    GlobalConstantEntry entry;
    if (s_pkInstance && s_pkInstance->m_kGlobalConstants.Lookup(name.CStr(), entry)) {
        return entry.m_uiRegistrations;
    }
    return 0;
}

// --- base bodies of the derived registry's operations ---

NiShader* NiShaderRegistry::RetrieveShader(const char*, uint32_t, bool)
{
    // The base keeps no libraries to search, so every name is unknown.
    return nullptr;
}

void NiShaderRegistry::Do_RemoveAllShaders()
{
}

bool NiShaderRegistry::IsDefaultImplementation(NiShader*)
{
    return false;
}

// The base takes no reference, so a library handed over by LoadAndRegisterShaderLibrary is
// released there when its local pointer goes.
void NiShaderRegistry::InsertLibrary(NiShaderLibrary*)
{
}

void NiShaderRegistry::Do_RemoveAllLibraries()
{
}

NiShaderLibrary* NiShaderRegistry::GetFirstLibrary()
{
    // Null at once makes a walk over the libraries end before its first step.
    return nullptr;
}

NiShaderLibrary* NiShaderRegistry::GetNextLibrary()
{
    return nullptr;
}

void NiShaderRegistry::Do_AddProgramDirectory(const char*)
{
}
