#pragma once
// A material's cache of compiled GPU programs of one kind (vertex or pixel): program name ->
// program and the uniforms it uses, plus the names whose compilation failed, kept in a cache file
// under a working directory so that later runs load programs instead of compiling them. The
// renderers derive the real caches (compiling through their program factory and turning stored
// code back into programs); the maps, the file and its format live here.
//
// Cache file (little-endian; a string is a 32-bit length n and n bytes that include the terminating
// zero, n = 0 for no string): the 24 bytes "NiGPUProgram Cache File" with its zero, a marker byte
// (1), the format version (6), the platform, language and profile strings, then entries to the end
// of the file. Entry: the version stamp of the cache that wrote it, the program name, a failed byte
// (1: nothing follows), the program (written and read by the renderer's cache), the uniform count
// and per uniform five strings (type, semantic, label, variable, default value) and four 32-bit
// values (count, source, extra index, object type).
//
// Files come from disk: every length and count is checked against the bytes left, strings against
// MAX_STRING_LENGTH; a file that is there but cannot be used (damaged, or written for another
// platform, language or profile) fails Load, leaves the cache empty and is marked unusable: the next
// Save or AppendEntry writes it whole. An older format version is rewritten at once. Entries of another version
// stamp are dropped (and the file rewritten without them); of two entries of one name the first
// wins.
//
// Semantics: a resource's Semantic ("Position", "TexCoord" ...) maps to an HLSL semantic text and to
// an order used to sort structure members; both tables are fixed here.
//
// Used on the rendering thread only.

#include "engine/main/render/NiGPUProgram.h"
#include "engine/main/render/NiMaterialResource.h"
#include "engine/main/object/NiPointer.h"
#include "engine/main/object/NiRefObject.h"
#include "engine/main/object/NiSharedString.h"
#include "engine/main/object/NiTRefVector.h"
#include "engine/material/NiProgramDescription.h"
#include "engine/system/NiTSet.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>

class NiByteStream;

class NiGPUProgramCache : public NiRefObject {
public:
    // The uniforms of one program, in the order the program writer met them (the caller owns it).
    using UniformList = NiTRefVector<NiMaterialResource>;
    // Shader profiles ("vs_2_0", "ps_3_0" ...), best first.
    using ProfileList = NiTObjectSet<NiSharedString>;

    static constexpr uint32_t SEMANTIC_LIMIT = 13;         // the highest known semantic order
    static constexpr uint32_t UNKNOWN_SEMANTIC_ORDER = 6;  // the order of an unknown semantic

    // --- the cache file ---
    static constexpr const char* HEADER_TEXT = "NiGPUProgram Cache File";
    static constexpr uint32_t HEADER_SIZE = 24;  // the text with its terminating zero
    static constexpr uint32_t FILE_VERSION = 6;
    static constexpr uint32_t MAX_STRING_LENGTH = 510;      // n of a string, its zero included
    static constexpr uint32_t MAX_CLASS_NAME_LENGTH = 254;  // n of a program class name
    static constexpr uint32_t FILE_BUFFER_SIZE = 32 * 1024;
    static constexpr uint32_t MAX_PRUNED_UNIFORMS = 1024;  // PruneUniforms looks at no more

    ~NiGPUProgramCache() override;

    // --- operations in their fixed order ---
    // The cached program of that name, its uniforms appended to `uniforms`; null when there is none,
    // and then `failed` is set when the name is recorded as failed (otherwise it is left alone).
    virtual NiGPUProgramPtr FindCachedProgram(const NiSharedString& name, UniformList& uniforms, bool& failed);
    // Compiles the program text (entry point "Main", the cache's profile) and caches it under the
    // name with the uniforms it really uses (the others are removed from `uniforms`). Null when it
    // cannot be compiled; then `uniforms` is emptied. The caller records a failure.
    virtual NiGPUProgramPtr GenerateProgram(const char* name, const char* source, UniformList& uniforms) = 0;
    virtual const ProfileList& GetAcceptedProfiles() const;  // code-block targets, best first
    virtual NiSharedString GetShaderProfile() const;
    virtual const char* GetWorkingDirectory() const;  // null when none
    // A relative path is made absolute against the current directory; a changed directory means
    // another cache file, so the cache empties.
    virtual void SetWorkingDirectory(const char* directory);
    virtual NiSharedString GetShaderLanguage() const = 0;  // "hlsl"
    virtual NiSharedString GetPlatformName() const = 0;    // "DX9"
    // The HLSL semantic of a resource semantic: "Position" POSITION, "BlendWeight" BLENDWEIGHT,
    // "BlendIndices" BLENDINDICES, "Normal" NORMAL, "PSize" PSIZE, "TexCoord" TEXCOORD, "Tangent"
    // TANGENT, "Binormal" BINORMAL, "TessFactor" TESSFACTOR, "PositionT" POSITIONT, "Color" COLOR,
    // "Fog" FOG, "Depth" DEPTH, "Sample" SAMPLE; anything else (empty included) TEXCOORD.
    virtual const char* GetSemanticName(const NiSharedString& semantic) const;
    // The same semantics numbered 0 to 13 in that order; anything else UNKNOWN_SEMANTIC_ORDER. Note
    // that an unknown semantic is written TEXCOORD (5) but sorted as a Tangent (6).
    virtual uint32_t GetSemanticUsage(const NiSharedString& semantic) const;
    virtual uint32_t GetSemanticLimit() const { return SEMANTIC_LIMIT; }
    // Reads the cache file once; false when there is no usable file. A file that is there but cannot be
    // used leaves the cache empty and is marked for rewriting (see IsFileUnusable); an older format
    // version is replaced by a fresh file (and false is returned).
    virtual bool Load();
    virtual bool Save();  // writes the whole file: every program, then every failed name
    virtual void Clear();  // drops every program and failed name; not loaded any more
    virtual bool IsLoaded() const;
    virtual bool IsLocked() const;  // a locked cache never compiles
    // Records the name as failed; with write-immediately a failure entry is appended to the file.
    virtual void AddFailedProgram(const NiSharedString& name);
    // Keeps the uniforms whose variable is a constant of the program (case-sensitive), removing the
    // others from the end backwards; only the first MAX_PRUNED_UNIFORMS are looked at.
    virtual bool PruneUniforms(NiGPUProgram* program, UniformList& uniforms);
    // Path = working directory + "\" + file name (empty with either missing, and not loaded); a
    // changed path empties the cache.
    virtual void UpdateCachePath();
    // One entry at the end of the file (a failure entry without description); a missing file, or one
    // that Load found unusable, is first written whole. False without a path or when the file cannot
    // be written.
    virtual bool AppendEntry(NiProgramDescription* description, const NiSharedString& name);
    virtual bool WriteEntry(NiByteStream& stream, NiProgramDescription* description, const NiSharedString& name);
    // One entry; false when the file is damaged. `rewrite` is set for an entry of another stamp.
    virtual bool ReadEntry(NiByteStream& stream, bool& rewrite);
    // The renderer's part of an entry: class name, code size, code. Base: false.
    virtual bool WriteProgram(NiByteStream& stream, NiGPUProgram* program);
    // Reads that part; `skip` (a stale entry) passes over the code. A program that cannot be made
    // leaves `program` null; false only when the file is damaged. Base: false.
    virtual bool ReadProgram(NiByteStream& stream, const NiSharedString& name, NiGPUProgramPtr& program, bool skip);
    // Writes the text (without its zero), creating the working directory and the path's folder.
    virtual bool WriteSourceFile(const char* path, const char* text);

    // --- state ---
    uint32_t GetVersionStamp() const { return m_uiVersionStamp; }
    bool GetWriteImmediately() const { return m_bWriteImmediately; }
    const char* GetCacheFileName() const { return m_kCacheFileName.c_str(); }
    const char* GetCachePath() const { return m_kCachePath.c_str(); }  // "" when none
    uint32_t GetProgramCount() const { return static_cast<uint32_t>(m_kPrograms.size()); }
    uint32_t GetFailedProgramCount() const { return static_cast<uint32_t>(m_kFailed.size()); }
    bool IsFailedProgram(const char* name) const;
    // The file Load last found but could not use; cleared by a successful Save, Load or a new path.
    bool IsFileUnusable() const { return m_bFileUnusable; }

protected:
    NiGPUProgramCache() = default;  // no stamp, profile or file: for caches kept in memory
    // Fills the accepted profiles of `profile` for that program type (none for another type's
    // profile).
    NiGPUProgramCache(uint32_t versionStamp, const char* profile, NiGPUProgram::ProgramType type,
                      bool writeImmediately, bool locked);

    void SetCacheFileName(const char* fileName);  // rebuilds the path
    // Whether the compiled program has a constant of that name. Base: false.
    virtual bool ProgramHasVariable(NiGPUProgram* program, const char* variable);
    // Puts the description in the program map under the name (replacing one of that name).
    void AddProgram(const char* name, NiProgramDescription* description);

    // --- bounded reading of the file being loaded (false when the bytes are not there) ---
    uint32_t GetBytesLeft(const NiByteStream& stream) const;
    bool ReadBytes(NiByteStream& stream, void* buffer, uint32_t size) const;
    bool SkipBytes(NiByteStream& stream, uint32_t size) const;
    bool ReadValue(NiByteStream& stream, uint32_t& value) const;
    // A string of at most `limit` bytes (its zero included); n = 0 reads as "".
    bool ReadString(NiByteStream& stream, uint32_t limit, std::string& text) const;
    static bool WriteValue(NiByteStream& stream, uint32_t value);
    static bool WriteString(NiByteStream& stream, const char* text);  // null or "" as n = 0

private:
    bool PrepareWorkingDirectory() const;  // exists or was created
    bool WriteHeader(NiByteStream& stream);
    bool ReadUniform(NiByteStream& stream, NiProgramDescription* description);
    bool IsWritable(NiProgramDescription* description, const NiSharedString& name) const;

    std::map<std::string, NiProgramDescriptionPtr> m_kPrograms;
    std::set<std::string> m_kFailed;
    std::string m_kCacheFileName;
    std::string m_kWorkingDirectory;
    std::string m_kCachePath;
    NiSharedString m_kProfile;
    ProfileList m_kAcceptedProfiles{10};
    uint32_t m_uiVersionStamp = 0;
    uint32_t m_uiReadEnd = 0;  // the size of the file Load reads
    bool m_bWriteImmediately = false;
    bool m_bLoaded = false;
    bool m_bLocked = false;
    bool m_bFileUnusable = false;  // the next append writes the whole file first
};

using NiGPUProgramCachePtr = NiPointer<NiGPUProgramCache>;
