// The program cache file: Load, Save, appending and the entries. Every length and count read from
// the file is checked against the bytes left before anything is read or allocated by it.
#include "engine/material/NiGPUProgramCache.h"

#include "engine/system/EngineFile.h"

#include <cctype>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr uint8_t MARKER = 1;
constexpr uint8_t FAILED_ENTRY = 1;
// These two counts size the arrays in ReadUniform and must match the strings and values WriteEntry
// writes for a uniform.
constexpr uint32_t UNIFORM_STRINGS = 5;
constexpr uint32_t UNIFORM_VALUES = 4;
// The smallest uniform on file: five empty strings and four values.
constexpr uint32_t MIN_UNIFORM_SIZE = UNIFORM_STRINGS * 4 + UNIFORM_VALUES * 4;

// Lets the holder delete the file on each early return; resetting the holder closes it earlier
// where the same path is opened again.
struct FileCloser {
    void operator()(NiBufferedFile* file) const { delete file; }
};
using FileHolder = std::unique_ptr<NiBufferedFile, FileCloser>;

// A file that opens but is not good is dropped, so callers have a single null test for both
// failures.
FileHolder OpenCacheFile(const std::string& path, NiFileMode mode)
{
    FileHolder file(CreateEngineFile(path.c_str(), mode, NiGPUProgramCache::FILE_BUFFER_SIZE));
    if (file && !file->IsGood()) {
        file.reset();
    }
    return file;
}

// Stops at a shared zero or after the given length, so it also works on a header buffer that may
// contain no zero.
bool SameTextIgnoringCase(const char* a, const char* b, size_t length)
{
    for (size_t i = 0; i < length; ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
        if (a[i] == 0) {
            return true;
        }
    }
    return true;
}

bool SameText(const std::string& text, const NiSharedString& expected)
{
    // The extra character brings the terminating zero into the comparison; without it "hls" would
    // match "hlsl" as a prefix.
    return SameTextIgnoringCase(text.c_str(), expected.IsNull() ? "" : expected.CStr(), text.size() + 1);
}

NiSharedString SharedOrNull(const std::string& text)
{
    // Null and empty strings are both stored as length 0, so both come back as a null string.
    return text.empty() ? NiSharedString() : NiSharedString(text.c_str());
}

// Gives the length WriteString would store: 4 for "Fog", 0 for null or empty text.
uint32_t StoredLength(const NiSharedString& text)
{
    return text.IsNull() || !*text.CStr() ? 0 : text.GetLength() + 1;
}

} // namespace

// --- bounded reading ---

uint32_t NiGPUProgramCache::GetBytesLeft(const NiByteStream& stream) const
{
    const uint32_t position = stream.GetPosition();
    // A position at or past the end gives 0; a plain subtraction would wrap to a huge unsigned
    // count. m_uiReadEnd must have been set by Load for the file being read.
    return position < m_uiReadEnd ? m_uiReadEnd - position : 0;
}

bool NiGPUProgramCache::ReadBytes(NiByteStream& stream, void* buffer, uint32_t size) const
{
    // The size is tested first, so a request past the end leaves the buffer and the position
    // untouched.
    return size <= GetBytesLeft(stream) && stream.ReadBytes(buffer, size) == size;
}

bool NiGPUProgramCache::SkipBytes(NiByteStream& stream, uint32_t size) const
{
    if (size > GetBytesLeft(stream)) {
        return false;
    }
    // The target is taken before the seek, and the position is compared with it afterwards because
    // the seek's own result is not used. The sum cannot overflow, as the size is at most the bytes
    // left.
    const uint32_t target = stream.GetPosition() + size;
    stream.SeekRelative(static_cast<int>(size));
    return stream.IsGood() && stream.GetPosition() == target;
}

bool NiGPUProgramCache::ReadValue(NiByteStream& stream, uint32_t& value) const
{
    return GetBytesLeft(stream) >= 4 && stream.Read4(&value) == 4;
}

bool NiGPUProgramCache::ReadString(NiByteStream& stream, uint32_t limit, std::string& text) const
{
    text.clear();
    uint32_t length = 0;
    // The length comes from the file, so it is checked before the fixed buffer below is filled. A
    // caller's limit must not exceed MAX_STRING_LENGTH, the size of that buffer.
    if (!ReadValue(stream, length) || length > limit || length > GetBytesLeft(stream)) {
        return false;
    }
    if (length == 0) {
        return true;
    }
    char buffer[MAX_STRING_LENGTH];
    if (stream.ReadBytes(buffer, length) != length) {
        return false;
    }
    // The text ends at the first zero or, if there is none, after all the bytes: length 5 with
    // "Main" and its zero gives four characters.
    text.assign(buffer, strnlen(buffer, length));
    return true;
}

bool NiGPUProgramCache::WriteValue(NiByteStream& stream, uint32_t value)
{
    return stream.Write4(&value) == 4;
}

bool NiGPUProgramCache::WriteString(NiByteStream& stream, const char* text)
{
    // "Fog" goes out as the value 4 followed by four bytes, the last of them the zero; empty text
    // is just the value 0.
    const uint32_t length = text && *text ? static_cast<uint32_t>(std::strlen(text)) + 1 : 0;
    if (!WriteValue(stream, length)) {
        return false;
    }
    return length == 0 || stream.WriteBytes(text, length) == length;
}

// --- the whole file ---

bool NiGPUProgramCache::Load()
{
    // Load creates the working directory if needed, even when there is no cache file to read yet.
    if (!PrepareWorkingDirectory()) {
        return false;
    }
    if (m_bLoaded) {
        return true;
    }
    if (m_kCachePath.empty()) {
        return false;
    }
    FileHolder file = OpenCacheFile(m_kCachePath, NI_FILE_READ);
    if (!file) {
        return false;  // no file yet: the first append writes it whole
    }
    // Until the whole file has been read it counts as one this cache cannot use: every failure below
    // leaves it so, and the next append rewrites it instead of adding to it.
    m_bFileUnusable = true;
    // The bounded readers measure against this size, so it has to be set before the first read.
    m_uiReadEnd = file->GetFileSize();

    char header[HEADER_SIZE];
    uint8_t marker = 0;
    uint32_t version = 0;
    if (!ReadBytes(*file, header, HEADER_SIZE) || !SameTextIgnoringCase(header, HEADER_TEXT, HEADER_SIZE) ||
        !ReadBytes(*file, &marker, 1) || !ReadValue(*file, version)) {
        return false;
    }
    if (version < FILE_VERSION) {
        // The reading handle is closed before Save opens the same path for writing.
        file.reset();
        Save();  // clears the mark once the fresh file is written
        return false;
    }
    std::string platform;
    std::string language;
    std::string profile;
    // The three strings are read in the order WriteHeader writes them and compared ignoring case.
    // A mismatch returns with the unusable mark still set.
    if (!ReadString(*file, MAX_STRING_LENGTH, platform) || !ReadString(*file, MAX_STRING_LENGTH, language) ||
        !ReadString(*file, MAX_STRING_LENGTH, profile) || !SameText(platform, GetPlatformName()) ||
        !SameText(language, GetShaderLanguage()) || !SameText(profile, m_kProfile)) {
        return false;
    }

    bool rewrite = false;
    while (file->GetPosition() < m_uiReadEnd) {
        if (!ReadEntry(*file, rewrite)) {
            // A damaged file is not half believed.
            file.reset();
            Clear();
            return false;
        }
    }
    // Closed here because Save may reopen the path just below.
    file.reset();
    m_bLoaded = true;
    m_bFileUnusable = false;
    // Entries of another stamp were not kept as programs, so saving the maps leaves those programs
    // out of the file. The load counts as successful whatever Save returns.
    if (rewrite) {
        Save();
    }
    return true;
}

bool NiGPUProgramCache::WriteHeader(NiByteStream& stream)
{
    const uint32_t version = FILE_VERSION;
    // HEADER_SIZE counts the literal's own zero: 23 characters and the zero make 24 bytes. Load
    // reads the fields back in this order, so a change here needs the same change there.
    return stream.WriteBytes(HEADER_TEXT, HEADER_SIZE) == HEADER_SIZE && stream.WriteBytes(&MARKER, 1) == 1 &&
           WriteValue(stream, version) && WriteString(stream, GetPlatformName()) &&
           WriteString(stream, GetShaderLanguage()) && WriteString(stream, m_kProfile);
}

bool NiGPUProgramCache::Save()
{
    if (!PrepareWorkingDirectory() || m_kCachePath.empty()) {
        return false;
    }
    FileHolder file = OpenCacheFile(m_kCachePath, NI_FILE_WRITE);
    if (!file) {
        return false;
    }
    bool written = WriteHeader(*file);
    for (const auto& [name, description] : m_kPrograms) {
        const NiSharedString shared(name.c_str());
        // An entry that could not be read back is left out without making the whole save fail.
        if (IsWritable(description, shared)) {
            // WriteEntry stands before the flag so that it still runs after an earlier entry has
            // failed; swapping the two would skip the remaining entries.
            written = WriteEntry(*file, description, shared) && written;
        }
    }
    for (const std::string& name : m_kFailed) {
        const NiSharedString shared(name.c_str());
        if (IsWritable(nullptr, shared)) {
            written = WriteEntry(*file, nullptr, shared) && written;
        }
    }
    // The flush comes first so that it happens even when an entry failed. The mark is cleared just
    // after a complete write.
    if (!file->Flush() || !written) {
        return false;
    }
    m_bFileUnusable = false;
    return true;
}

bool NiGPUProgramCache::AppendEntry(NiProgramDescription* description, const NiSharedString& name)
{
    // The entry is checked before the file is touched, so one that cannot be written does not
    // cause a rewrite either.
    if (m_kCachePath.empty() || !IsWritable(description, name)) {
        return false;
    }
    // An entry added to a file that Load could not read would never be read either: such a file, like
    // a missing one, is first written whole.
    const bool wholeFileFirst = m_bFileUnusable || !EngineFileAccess(m_kCachePath.c_str(), NI_FILE_READ);
    if (wholeFileFirst && !Save()) {
        return false;
    }
    FileHolder file = OpenCacheFile(m_kCachePath, NI_FILE_APPEND);
    if (!file) {
        return false;
    }
    const bool written = WriteEntry(*file, description, name);
    return file->Flush() && written;
}

// --- entries ---

bool NiGPUProgramCache::IsWritable(NiProgramDescription* description, const NiSharedString& name) const
{
    // An entry this cache could not read back is not written at all.
    if (StoredLength(name) > MAX_STRING_LENGTH) {
        return false;
    }
    if (!description) {
        return true;
    }
    if (!description->GetProgram()) {
        return false;
    }
    const NiTRefVector<NiMaterialResource>& uniforms = description->GetUniforms();
    for (unsigned int i = 0; i < uniforms.GetCount(); ++i) {
        const NiMaterialResource* uniform = uniforms.Get(i);
        // WriteEntry dereferences each uniform without a test and relies on this refusal.
        if (!uniform) {
            return false;
        }
        // These have to be the same five strings that WriteEntry stores; one left out could be
        // written at a length ReadString rejects, and Load would then discard the whole file.
        for (const NiSharedString* text : {&uniform->GetType(), &uniform->GetSemantic(), &uniform->GetLabel(),
                                           &uniform->GetVariable(), &uniform->GetDefaultValue()}) {
            if (StoredLength(*text) > MAX_STRING_LENGTH) {
                return false;
            }
        }
    }
    return true;
}

bool NiGPUProgramCache::WriteEntry(NiByteStream& stream, NiProgramDescription* description,
                                   const NiSharedString& name)
{
    // A missing description is what makes an entry a failure entry; it ends after this byte.
    const uint8_t failed = description ? 0 : FAILED_ENTRY;
    if (!WriteValue(stream, m_uiVersionStamp) || !WriteString(stream, name) || stream.WriteBytes(&failed, 1) != 1) {
        return false;
    }
    if (!description) {
        return true;
    }
    // The base WriteProgram returns false, so program entries need a derived cache that overrides
    // it.
    if (!WriteProgram(stream, description->GetProgram())) {
        return false;
    }
    const NiTRefVector<NiMaterialResource>& uniforms = description->GetUniforms();
    bool written = WriteValue(stream, uniforms.GetCount());
    for (unsigned int i = 0; written && i < uniforms.GetCount(); ++i) {
        const NiMaterialResource* uniform = uniforms.Get(i);
        // Five strings, then four values, in the order ReadUniform assigns them by array index.
        // Changing the order breaks existing files, so it calls for a new FILE_VERSION.
        written = WriteString(stream, uniform->GetType()) && WriteString(stream, uniform->GetSemantic()) &&
                  WriteString(stream, uniform->GetLabel()) && WriteString(stream, uniform->GetVariable()) &&
                  WriteString(stream, uniform->GetDefaultValue()) &&
                  WriteValue(stream, static_cast<uint32_t>(uniform->GetCount())) &&
                  WriteValue(stream, static_cast<uint32_t>(uniform->GetSource())) &&
                  WriteValue(stream, static_cast<uint32_t>(uniform->GetExtraIndex())) &&
                  WriteValue(stream, static_cast<uint32_t>(uniform->GetObjectType()));
    }
    return written;
}

bool NiGPUProgramCache::ReadEntry(NiByteStream& stream, bool& rewrite)
{
    uint32_t stamp = 0;
    std::string name;
    uint8_t failed = 0;
    if (!ReadValue(stream, stamp) || !ReadString(stream, MAX_STRING_LENGTH, name) || !ReadBytes(stream, &failed, 1)) {
        return false;
    }
    // A stale entry is still parsed to its end, because entries carry no total size and the next
    // one can be found no other way. A duplicate name is stale too, but does not ask for a
    // rewrite.
    bool stale = false;
    if (stamp != m_uiVersionStamp) {
        stale = true;
        rewrite = true;
    } else if (m_kPrograms.count(name) != 0) {
        stale = true;  // the first entry of a name wins
    }
    if (failed == FAILED_ENTRY) {
        m_kFailed.insert(name);
        return true;
    }

    NiGPUProgramPtr program;
    if (!ReadProgram(stream, SharedOrNull(name), program, stale)) {
        return false;
    }
    uint32_t count = 0;
    // A uniform takes at least 36 bytes, so with 360 bytes left a count above 10 is damage.
    // Dividing the bytes left avoids the overflow that multiplying an unchecked count could cause.
    if (!ReadValue(stream, count) || count > GetBytesLeft(stream) / MIN_UNIFORM_SIZE) {
        return false;
    }
    // Without a usable program there is no description, but the uniforms below are still read to
    // reach the next entry.
    NiProgramDescriptionPtr description = !stale && program ? new NiProgramDescription(program) : nullptr;
    for (uint32_t i = 0; i < count; ++i) {
        if (!ReadUniform(stream, description)) {
            return false;
        }
    }
    if (description) {
        // Stored after the last uniform has been read, so an entry that breaks off midway leaves
        // no partial description in the map.
        m_kPrograms[name] = description;
    }
    return true;
}

bool NiGPUProgramCache::ReadUniform(NiByteStream& stream, NiProgramDescription* description)
{
    // All nine fields are read before the description is looked at, so the stream ends at the same
    // place whether the uniform is kept or passed over.
    std::string texts[UNIFORM_STRINGS];
    uint32_t values[UNIFORM_VALUES] = {};
    for (std::string& text : texts) {
        if (!ReadString(stream, MAX_STRING_LENGTH, text)) {
            return false;
        }
    }
    for (uint32_t& value : values) {
        if (!ReadValue(stream, value)) {
            return false;
        }
    }
    if (!description) {
        return true;  // a stale entry's uniforms are passed over
    }
    NiMaterialResourcePtr uniform = new NiMaterialResource();
    // The indexes follow the writing order in WriteEntry: type, semantic, label, variable and
    // default value, then count, source, extra index and object type.
    uniform->SetType(SharedOrNull(texts[0]));
    uniform->SetSemantic(SharedOrNull(texts[1]));
    uniform->SetLabel(SharedOrNull(texts[2]));
    uniform->SetVariable(SharedOrNull(texts[3]));
    uniform->SetDefaultValue(SharedOrNull(texts[4]));
    uniform->SetCount(static_cast<int32_t>(values[0]));
    uniform->SetSource(static_cast<int32_t>(values[1]));
    uniform->SetExtraIndex(static_cast<int32_t>(values[2]));
    uniform->SetObjectType(static_cast<int32_t>(values[3]));
    description->GetUniforms().Add(uniform);
    return true;
}

bool NiGPUProgramCache::WriteProgram(NiByteStream&, NiGPUProgram*)
{
    return false;
}

// With this base version a program entry makes ReadEntry fail, and Load then treats the file as
// damaged. A cache that keeps programs on disk must override this together with WriteProgram.
bool NiGPUProgramCache::ReadProgram(NiByteStream&, const NiSharedString&, NiGPUProgramPtr& program, bool)
{
    program = nullptr;
    return false;
}
