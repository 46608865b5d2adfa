#pragma once
// The base of the one shader registry: where shader libraries are registered and shaders found by
// name, with the callbacks the application installs (library creation, parser run, error report)
// and the table of global shader constants. The renderer library derives the real registry; the
// first one constructed becomes the instance.
//
// The static entry points act on the instance and do nothing (false, null or 0) while there is
// none. Operations the derived registry implements carry the entry point's name with Do_ in front
// where an entry point of that name exists.
//
// Global constants: one NiShaderGlobalConstant per name, keyed by the name's shared-string handle,
// with a count of its registrations (AddGlobalConstant adds one, ReleaseGlobalConstant drops one).
// The entry, which holds one reference, stays while a registration remains; code that keeps a
// constant found by FindByKey holds a reference of its own. Not locked: registration, release and
// lookups happen on the thread that owns the renderer.

#include "engine/main/object/NiPointer.h"
#include "engine/main/object/NiRefObject.h"
#include "engine/main/render/NiShaderGlobalConstant.h"
#include "engine/main/object/NiSharedString.h"
#include "engine/system/NiTMapBase.h"

#include <cstdint>

class NiRenderer;
class NiShader;
class NiShaderLibrary;

class NiShaderRegistry : public NiRefObject {
public:
    // Builds a shader library for the renderer from the directories; true with `*library` set.
    using LibraryCreateCallback = bool (*)(const char* libraryName, NiRenderer* renderer, int directoryCount,
                                           const char* const* directories, bool recurse, NiShaderLibrary** library);
    // Runs a source parser (null name: every parser) over a directory; the result goes back to the caller.
    using RunParserCallback = unsigned int (*)(const char* parserName, NiRenderer* renderer, const char* directory,
                                               bool recurse);
    // Receives the registry's error reports.
    using ErrorCallback = int (*)(const char* text, uint32_t code, uint32_t extraCode);

    static constexpr uint32_t REPORT_BUFFER_SIZE = 2048;  // longer reports are cut to 2047 characters
    static constexpr uint32_t DEFAULT_IMPLEMENTATION = 0xFFFFFFFF;  // "the best available one"

    ~NiShaderRegistry() override;  // drops every global constant entry; no instance afterwards

    static NiShaderRegistry* GetInstance();

    // --- static entry points ---
    static bool RemoveAllShaders();
    static bool RemoveAllLibraries();
    static bool AddProgramDirectory(const char* directory);
    static bool SetLibraryCreateCallback(LibraryCreateCallback callback);
    static bool SetRunParserCallback(RunParserCallback callback);
    static bool SetErrorCallback(ErrorCallback callback);
    // Formats the report and passes it with the two codes to the error callback; its result, or 0.
    static int ReportError(uint32_t code, uint32_t extraCode, const char* format, ...)
        __attribute__((format(printf, 3, 4)));
    // Has the library-create callback build a library for the current renderer from the directories
    // and, when it succeeds with one, InsertLibrary. Returns the callback's answer. Without a callback
    // it reports "LoadAndRegisterShaderLibrary: No valid ClassCreate call\n" (codes 1, 0): false.
    // A library nobody keeps is released again.
    static bool LoadAndRegisterShaderLibrary(const char* libraryName, int directoryCount,
                                             const char* const* directories, bool recurse);
    // The run-parser callback's answer for the current renderer and the directory. Without a
    // callback it reports "LoadAndRegisterShaderLibrary: No valid RunParser call\n" (codes 1, 0): 0.
    static unsigned int RunParsers(const char* parserName, const char* directory, bool recurse);

    // --- global constants ---
    // A new name makes a constant (type, size, data) with one registration. A known name of the
    // same type gains a registration and keeps its value; of another type: false, nothing changes.
    static bool AddGlobalConstant(const NiSharedString& name, uint32_t attributeType, uint32_t size,
                                  const void* data);
    // Drops one registration; the last one removes the entry. False for an unknown name.
    static bool ReleaseGlobalConstant(const NiSharedString& name);
    // NiShaderGlobalConstant::SetData on the constant of that name; false for an unknown name.
    static bool SetGlobalConstant(const NiSharedString& name, uint32_t size, const void* data);
    // The constant's size and its live buffer (not a copy; null before any data); false when unknown.
    static bool GetGlobalConstant(const NiSharedString& name, uint32_t& size, const void*& data);
    static NiShaderGlobalConstant* FindByKey(const NiSharedString& key);  // null when unknown
    static uint32_t GetGlobalConstantRegistrations(const NiSharedString& name);  // 0 when unknown

    LibraryCreateCallback GetLibraryCreateCallback() const { return m_pfnLibraryCreateCallback; }
    RunParserCallback GetRunParserCallback() const { return m_pfnRunParserCallback; }
    ErrorCallback GetErrorCallback() const { return m_pfnErrorCallback; }

    // --- operations of the derived registry, in their fixed order; the base does nothing ---
    // The shader of that name and implementation (DEFAULT_IMPLEMENTATION: the best one), loaded
    // through the libraries when needed; `reportFailure` reports a shader not found. Base: null.
    virtual NiShader* RetrieveShader(const char* name, uint32_t implementation, bool reportFailure);
    virtual void Do_RemoveAllShaders();
    // Whether the shader is the implementation its library would choose by default. Base: false.
    virtual bool IsDefaultImplementation(NiShader* shader);
    virtual void InsertLibrary(NiShaderLibrary* library);  // keeps it (counted)
    virtual void Do_RemoveAllLibraries();
    // The registered libraries in the registry's order: the first, then each next; null at the end.
    virtual NiShaderLibrary* GetFirstLibrary();
    virtual NiShaderLibrary* GetNextLibrary();
    virtual void Do_AddProgramDirectory(const char* directory);

protected:
    NiShaderRegistry();  // becomes the instance when there is none

    // A registry taking over from another becomes the instance (null: none).
    static void SetInstance(NiShaderRegistry* registry);
    // Takes the other registry's callbacks where they are set.
    void CopyCallbacksFrom(const NiShaderRegistry& other);

private:
    struct GlobalConstantEntry {
        NiShaderGlobalConstantPtr m_spConstant;
        uint32_t m_uiRegistrations = 0;
    };
    // Name handle -> entry (one engine block per node).
    using GlobalConstantMap = NiTMap<const char*, GlobalConstantEntry>;

    GlobalConstantMap m_kGlobalConstants;
    LibraryCreateCallback m_pfnLibraryCreateCallback = nullptr;
    RunParserCallback m_pfnRunParserCallback = nullptr;
    ErrorCallback m_pfnErrorCallback = nullptr;
};

using NiShaderRegistryPtr = NiPointer<NiShaderRegistry>;
