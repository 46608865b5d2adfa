// The program cache's maps, names, accepted profiles and semantics. The cache file is read and
// written in NiGPUProgramCache_file.cpp.
#include "engine/material/NiGPUProgramCache.h"

#include "engine/system/EngineFile.h"
#include "engine/system/EnginePath.h"

#include <cctype>
#include <cstring>
#include <iterator>

namespace {

struct Semantic {
    const char* m_pcName;  // the resource's semantic
    const char* m_pcHlsl;  // its HLSL semantic; the index in the table is its order
};

// Row order matters: GetSemanticUsage returns the row index as the sort order, so moving or
// inserting a row reorders structure members and changes which semantic shares
// UNKNOWN_SEMANTIC_ORDER.
constexpr Semantic kSemantics[] = {
    {"Position", "POSITION"},       {"BlendWeight", "BLENDWEIGHT"}, {"BlendIndices", "BLENDINDICES"},
    {"Normal", "NORMAL"},           {"PSize", "PSIZE"},             {"TexCoord", "TEXCOORD"},
    {"Tangent", "TANGENT"},         {"Binormal", "BINORMAL"},       {"TessFactor", "TESSFACTOR"},
    {"PositionT", "POSITIONT"},     {"Color", "COLOR"},             {"Fog", "FOG"},
    {"Depth", "DEPTH"},             {"Sample", "SAMPLE"},
};
// The 14 rows have indexes 0 to 13, so the limit in the header must be raised together with the
// table.
static_assert(std::size(kSemantics) == NiGPUProgramCache::SEMANTIC_LIMIT + 1);

// The table index of the semantic, or -1.
int FindSemantic(const NiSharedString& semantic)
{
    if (semantic.IsNull()) {
        return -1;
    }
    for (size_t i = 0; i < std::size(kSemantics); ++i) {
        // The comparison is exact and case-sensitive: "position" is not found and is treated as an
        // unknown semantic.
        if (std::strcmp(kSemantics[i].m_pcName, semantic.CStr()) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Profiles from best to worst; a profile accepts itself and those its row lists.
struct ProfileRow {
    const char* m_pcProfile;
    const char* m_apcAccepted[7];  // best first, null-ended
};

constexpr ProfileRow kVertexProfiles[] = {
    {"vs_1_1", {"vs_1_1"}},
    {"vs_2_0", {"vs_2_0", "vs_1_1"}},
    {"vs_2_a", {"vs_2_a", "vs_2_0", "vs_1_1"}},
    {"vs_3_0", {"vs_3_0", "vs_2_a", "vs_2_0", "vs_1_1"}},
};

// ps_2_a and ps_2_b do not accept each other, and ps_3_0 takes ps_2_a but not ps_2_b, so a row is
// not simply the list of all rows above it.
constexpr ProfileRow kPixelProfiles[] = {
    {"ps_1_1", {"ps_1_1"}},
    {"ps_1_2", {"ps_1_2", "ps_1_1"}},
    {"ps_1_3", {"ps_1_3", "ps_1_2", "ps_1_1"}},
    {"ps_1_4", {"ps_1_4", "ps_1_3", "ps_1_2", "ps_1_1"}},
    {"ps_2_0", {"ps_2_0", "ps_1_4", "ps_1_3", "ps_1_2", "ps_1_1"}},
    {"ps_2_a", {"ps_2_a", "ps_2_0", "ps_1_4", "ps_1_3", "ps_1_2", "ps_1_1"}},
    {"ps_2_b", {"ps_2_b", "ps_2_0", "ps_1_4", "ps_1_3", "ps_1_2", "ps_1_1"}},
    {"ps_3_0", {"ps_3_0", "ps_2_a", "ps_2_0", "ps_1_4", "ps_1_3", "ps_1_2", "ps_1_1"}},
};

// Neither text may be null. The casts to unsigned char are needed because tolower is undefined for
// negative values, which plain char can hold. Texts of different length differ at the shorter
// one's zero, so the loop does not run past either end.
bool SameTextIgnoringCase(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        const int ca = std::tolower(static_cast<unsigned char>(*a));
        const int cb = std::tolower(static_cast<unsigned char>(*b));
        if (ca != cb) {
            return false;
        }
        if (ca == 0) {
            return true;
        }
    }
}

// The array size is deduced, so one function serves both tables. The returned pointer refers to a
// static table and stays valid.
template <size_t N>
const ProfileRow* FindProfile(const ProfileRow (&rows)[N], const char* profile)
{
    for (const ProfileRow& row : rows) {
        if (SameTextIgnoringCase(row.m_pcProfile, profile)) {
            return &row;
        }
    }
    return nullptr;
}

} // namespace

NiGPUProgramCache::NiGPUProgramCache(uint32_t versionStamp, const char* profile, NiGPUProgram::ProgramType type,
                                     bool writeImmediately, bool locked)
    : m_kProfile(profile && *profile ? profile : nullptr),
      m_uiVersionStamp(versionStamp),
      m_bWriteImmediately(writeImmediately),
      m_bLocked(locked)
{
    // FindProfile would dereference a null profile, so the constructor stops here with an empty
    // accepted list. An unknown profile also ends with an empty list, but its name is kept.
    if (m_kProfile.IsNull()) {
        return;
    }
    const ProfileRow* row = nullptr;
    if (type == NiGPUProgram::PROGRAM_VERTEX) {
        row = FindProfile(kVertexProfiles, profile);
    } else if (type == NiGPUProgram::PROGRAM_PIXEL) {
        row = FindProfile(kPixelProfiles, profile);
    }
    // The ps_3_0 row fills all seven places and leaves no null at its end, so the index test has
    // to come before the element is read.
    for (size_t i = 0; row && i < std::size(row->m_apcAccepted) && row->m_apcAccepted[i]; ++i) {
        m_kAcceptedProfiles.Add(NiSharedString(row->m_apcAccepted[i]));
    }
}

NiGPUProgramCache::~NiGPUProgramCache() = default;

// --- programs ---

NiGPUProgramPtr NiGPUProgramCache::FindCachedProgram(const NiSharedString& name, UniformList& uniforms, bool& failed)
{
    // A std::string cannot be built from a null pointer, so a null name uses the same key as an
    // empty one.
    const std::string key = name.IsNull() ? std::string() : std::string(name.CStr());
    const auto found = m_kPrograms.find(key);
    // Programs are looked up before failures: a name present in both maps yields its program and
    // leaves the failed flag untouched.
    if (found != m_kPrograms.end()) {
        const NiTRefVector<NiMaterialResource>& kept = found->second->GetUniforms();
        for (unsigned int i = 0; i < kept.GetCount(); ++i) {
            uniforms.Add(kept.GetAt(i));
        }
        return found->second->GetProgram();
    }
    if (m_kFailed.count(key) != 0) {
        failed = true;
    }
    return nullptr;
}

void NiGPUProgramCache::AddProgram(const char* name, NiProgramDescription* description)
{
    // Nothing is written to the file here, and a name already recorded as failed stays recorded;
    // FindCachedProgram still prefers the program.
    m_kPrograms[name ? name : ""] = description;
}

bool NiGPUProgramCache::IsFailedProgram(const char* name) const
{
    return m_kFailed.count(name ? name : "") != 0;
}

void NiGPUProgramCache::AddFailedProgram(const NiSharedString& name)
{
    m_kFailed.insert(name.IsNull() ? std::string() : std::string(name.CStr()));
    // The name is already in the set at this point and the result of the append is ignored, so a
    // failed write still leaves the failure known in memory.
    if (m_bWriteImmediately) {
        AppendEntry(nullptr, name);
    }
}

bool NiGPUProgramCache::PruneUniforms(NiGPUProgram* program, UniformList& uniforms)
{
    // With 1500 uniforms, indexes 0 to 1023 are examined and 1024 to 1499 stay in the list
    // unexamined.
    const unsigned int examined = uniforms.GetCount() < MAX_PRUNED_UNIFORMS ? uniforms.GetCount() : MAX_PRUNED_UNIFORMS;
    // Going down means a removal does not disturb the lower indexes still to be visited. The test
    // runs before the decrement, so the unsigned index is not used after wrapping and an empty
    // list skips the loop.
    for (unsigned int i = examined; i-- > 0;) {
        NiMaterialResource* uniform = uniforms.Get(i);
        const char* variable = uniform ? uniform->GetVariable().CStr() : nullptr;
        // A null uniform and one without variable text are removed too.
        if (!variable || !ProgramHasVariable(program, variable)) {
            uniforms.RemoveAt(i);
        }
    }
    return true;
}

// With this base answer PruneUniforms removes each uniform it examines, so a cache that compiles
// programs has to override it.
bool NiGPUProgramCache::ProgramHasVariable(NiGPUProgram*, const char*)
{
    return false;
}

// --- what programs are written for ---

const NiGPUProgramCache::ProfileList& NiGPUProgramCache::GetAcceptedProfiles() const
{
    return m_kAcceptedProfiles;
}

NiSharedString NiGPUProgramCache::GetShaderProfile() const
{
    return m_kProfile;
}

const char* NiGPUProgramCache::GetSemanticName(const NiSharedString& semantic) const
{
    const int index = FindSemantic(semantic);
    return index < 0 ? "TEXCOORD" : kSemantics[index].m_pcHlsl;
}

uint32_t NiGPUProgramCache::GetSemanticUsage(const NiSharedString& semantic) const
{
    const int index = FindSemantic(semantic);
    return index < 0 ? UNKNOWN_SEMANTIC_ORDER : static_cast<uint32_t>(index);
}

// --- state and paths ---

void NiGPUProgramCache::Clear()
{
    m_kPrograms.clear();
    m_kFailed.clear();
    // The next Load reads the file again. The unusable mark is deliberately not touched here,
    // because Load calls Clear on a damaged file and still needs the mark afterwards.
    m_bLoaded = false;
}

bool NiGPUProgramCache::IsLoaded() const
{
    return m_bLoaded;
}

bool NiGPUProgramCache::IsLocked() const
{
    return m_bLocked;
}

// The pointer refers to the member string, so it must not be kept across a change of the working
// directory.
const char* NiGPUProgramCache::GetWorkingDirectory() const
{
    return m_kWorkingDirectory.empty() ? nullptr : m_kWorkingDirectory.c_str();
}

void NiGPUProgramCache::SetWorkingDirectory(const char* directory)
{
    std::string absolute;
    // A null or empty directory leaves the text empty, which removes the working directory and
    // with it the cache path.
    if (directory && *directory) {
        char path[260];
        if (IsRelativePath(directory)) {
            // On a failed conversion the previous directory and the cached programs stay as they
            // were.
            if (ConvertToAbsolutePath(path, sizeof path, directory, nullptr) == 0) {
                return;
            }
        } else {
            // The buffer holds 259 characters and the zero; a longer directory is ignored and the
            // previous one kept.
            if (std::strlen(directory) >= sizeof path) {
                return;
            }
            std::strcpy(path, directory);
            StandardizePath(path);
        }
        absolute = path;
    }
    // Setting the same directory again must not rebuild the path, so it is compared in its
    // absolute form.
    if (absolute != m_kWorkingDirectory) {
        m_kWorkingDirectory = absolute;
        UpdateCachePath();
    }
}

void NiGPUProgramCache::SetCacheFileName(const char* fileName)
{
    m_kCacheFileName = fileName ? fileName : "";
    UpdateCachePath();
}

void NiGPUProgramCache::UpdateCachePath()
{
    std::string path;
    if (!m_kWorkingDirectory.empty() && !m_kCacheFileName.empty()) {
        path = m_kWorkingDirectory;
        // A separator is added just where one is missing: "C:\cache" and "C:\cache\" with "a.bin"
        // both give "C:\cache\a.bin".
        if (path.back() != '\\' && path.back() != '/') {
            path += '\\';
        }
        path += m_kCacheFileName;
    } else {
        m_bLoaded = false;
    }
    if (path != m_kCachePath) {
        m_kCachePath = path;
        m_bFileUnusable = false;  // another file, not read yet
        // Entries of the previous file must go, or the next Save would write them into the new
        // one.
        Clear();
    }
}

bool NiGPUProgramCache::PrepareWorkingDirectory() const
{
    return !m_kWorkingDirectory.empty() && EngineCreateDirectoryTree(m_kWorkingDirectory.c_str());
}

bool NiGPUProgramCache::WriteSourceFile(const char* path, const char* text)
{
    // The working directory must be set and creatable even when the path points to another folder.
    if (!path || !*path || !PrepareWorkingDirectory()) {
        return false;
    }
    // Either separator may come last: for "a\b/c.txt" the later one is the slash, and the folder
    // is "a\b".
    const char* slash = std::strrchr(path, '\\');
    if (const char* other = std::strrchr(path, '/'); other && (!slash || other > slash)) {
        slash = other;
    }
    // A separator at the very start would leave an empty folder name, so no folder is created
    // then.
    if (slash && slash != path) {
        const std::string folder(path, static_cast<size_t>(slash - path));
        if (!EngineDirectoryExists(folder.c_str()) && !EngineCreateDirectoryTree(folder.c_str())) {
            return false;
        }
    }
    NiBufferedFile* file = CreateEngineFile(path, NI_FILE_WRITE, FILE_BUFFER_SIZE);
    if (!file) {
        return false;
    }
    bool written = file->IsGood();
    // Null text leaves an empty file and counts as success. The flush is part of the result
    // because writing goes through a buffer, and an error may show up just there.
    if (written && text) {
        const uint32_t length = static_cast<uint32_t>(std::strlen(text));
        written = file->WriteBytes(text, length) == length && file->Flush();
    }
    delete file;
    return written;
}
