/*
 * Holds a binary shader's packing definitions and implementations, and moves the whole shader to
 * and from its file. Both containers keep raw pointers that the shader owns until its destructor
 * frees them. Saving and loading walk the same sequence of records, so a change to one needs the
 * same change in the other, with a version test on the loading side. Loading also rebuilds the
 * version ranges and platform mask, which are not stored themselves.
 */
#include "engine/shaderlib/NSBShader.h"

#include "engine/shaderlib/NSBStream.h"
#include "engine/system/EngineFile.h"

#include <cstring>
#include <limits>
#include <memory>

namespace {

constexpr unsigned int kFileBufferSize = 32768;
// 65534, an exclusive bound: the highest usable slot is 65533.
constexpr unsigned int kMaxImplementations = std::numeric_limits<uint16_t>::max() - 1u;
constexpr uint8_t kLittleEndian = 1;  // the byte-order byte of a file that needs no swapping here

} // namespace

void NSBShader::VersionRange::Widen(uint32_t version)
{
    // Two separate tests, not an else: the first version given to an empty range has to set both
    // ends. After 0xFFFE0200 and 0xFFFE0300 the range spans exactly those two; a version of 0
    // pulls the minimum to 0.
    if (version < minimum) {
        minimum = version;
    }
    if (version > maximum) {
        maximum = version;
    }
}

NSBShader::NSBShader() : m_kPackingDefs(37, true), m_kImplementations(0, 1) {}

NSBShader::~NSBShader()
{
    // Members are destroyed only after this body, so clearing the pointer here lets go of the
    // description while the definitions and implementations still exist.
    m_spShaderInfo = nullptr;
    for (NiTMapIterator pos = m_kPackingDefs.GetFirstPos(); pos;) {
        const char* name = nullptr;
        NSBPackingDef* definition = nullptr;
        // Moves `pos` on before the definition is deleted; the map is emptied after the loop
        // because it still holds the dead pointers.
        m_kPackingDefs.GetNext(pos, name, definition);
        delete definition;
    }
    m_kPackingDefs.RemoveAll();
    for (unsigned int i = 0; i < m_kImplementations.GetSize(); ++i) {
        // Empty slots are null, which delete accepts.
        delete m_kImplementations.GetAt(i);
    }
}

void NSBShader::AddImplementationRequirements(const NSBRequirements& requirements, bool withGeometry)
{
    m_kVertex.Widen(requirements.GetVSVersion());
    // Without a geometry version in the file the record still holds its default 0, which would
    // drag the minimum down to 0; skipping it leaves the range as it was.
    if (withGeometry) {
        m_kGeometry.Widen(requirements.GetGSVersion());
    }
    m_kPixel.Widen(requirements.GetPSVersion());
    m_kUser.Widen(requirements.GetUserVersion());
    // Platforms gather as bits: 0x02 and 0x20 give 0x22. A record with 0, meaning any platform,
    // adds nothing to the mask.
    m_uiPlatformFlags |= requirements.GetPlatformFlags();
}

NSBPackingDef* NSBShader::GetPackingDef(const char* name, bool create)
{
    if (!name) {
        return nullptr;
    }
    NSBPackingDef* definition = nullptr;
    // One exit for two cases: the definition found, or the initial null when there is none and
    // none may be made.
    if (m_kPackingDefs.Lookup(name, definition) || !create) {
        return definition;
    }
    definition = new NSBPackingDef;
    definition->SetName(name);
    m_kPackingDefs.Insert(name, definition);
    return definition;
}

NSBPackingDef* NSBShader::GetFirstPackingDef()
{
    // The position lives in the shader, so only one such iteration can run at a time; starting
    // another restarts it. The loops in the destructor and SaveBinary use positions of their own.
    m_kPackingDefIterator = m_kPackingDefs.GetFirstPos();
    return GetNextPackingDef();
}

NSBPackingDef* NSBShader::GetNextPackingDef()
{
    if (!m_kPackingDefIterator) {
        return nullptr;
    }
    const char* name = nullptr;
    NSBPackingDef* definition = nullptr;
    m_kPackingDefs.GetNext(m_kPackingDefIterator, name, definition);
    return definition;
}

NSBImplementation* NSBShader::GetImplementation(const char* name, bool create, uint32_t index)
{
    for (unsigned int i = 0; i < m_kImplementations.GetSize(); ++i) {
        NSBImplementation* implementation = m_kImplementations.GetAt(i);
        const char* held = implementation ? implementation->GetName() : nullptr;
        // Comparing the pointers first lets a null `name` find an implementation without a name,
        // and keeps null away from strcmp.
        if (implementation && (held == name || (held && name && std::strcmp(held, name) == 0))) {
            return implementation;
        }
    }
    // An occupied slot is refused: replacing its implementation would pull it from under whoever
    // holds it.
    if (!create || index >= kMaxImplementations || GetImplementationByIndex(index)) {
        return nullptr;
    }
    // Growing by the array's step past `index` makes room for the slot itself; slots skipped on
    // the way stay empty, and readers must expect null there.
    if (index >= m_kImplementations.GetAllocatedSize()) {
        m_kImplementations.SetSize(index + m_kImplementations.GetGrowBy());
    }
    auto* implementation = new NSBImplementation;
    implementation->SetName(name);
    implementation->SetIndex(index);
    m_kImplementations.SetAt(index, implementation);
    return implementation;
}

NSBImplementation* NSBShader::GetImplementationByIndex(unsigned int index) const
{
    return index < m_kImplementations.GetSize() ? m_kImplementations.GetAt(index) : nullptr;
}

// --- binary shader files ---

bool NSBShader::SaveBinary(const char* path, bool swap) const
{
    std::unique_ptr<NiBufferedFile> file(CreateEngineFile(path, NI_FILE_WRITE, kFileBufferSize));
    if (!file || !file->IsGood()) {
        return false;
    }
    const bool saved = SaveBinary(*file, swap);
    // Flush comes first so that it runs even after a failed record, and IsGood follows it because
    // buffered data may fail only when it is written out.
    return file->Flush() && file->IsGood() && saved;
}

bool NSBShader::LoadBinary(const char* path)
{
    std::unique_ptr<NiBufferedFile> file(CreateEngineFile(path, NI_FILE_READ, kFileBufferSize));
    if (!file || !file->IsGood()) {
        return false;
    }
    return LoadBinary(*file);
}

bool NSBShader::SaveBinary(NiBufferedFile& file, bool swap) const
{
    NSBStream stream(file);
    // Magic, version and byte-order byte go out unswapped, so a reader can understand them before
    // it knows the order of the rest.
    file.SetEndianSwap(false);
    const bool header = stream.WriteUInt(NSBStream::MAGIC) && stream.WriteUInt(NSBStream::VERSION_CURRENT) &&
                        stream.WriteByte(swap ? 0 : kLittleEndian);
    file.SetEndianSwap(swap);
    bool saved = header && stream.WriteString(GetName()) && stream.WriteString(GetDescription()) &&
                 NSBUserDefinedDataSet::SaveOptional(stream, m_spUserDefinedDataSet) &&
                 m_kGlobalAttributes.SaveBinary(stream) && m_kAttributes.SaveBinary(stream) &&
                 stream.WriteUInt(m_kPackingDefs.GetCount());
    for (NiTMapIterator pos = m_kPackingDefs.GetFirstPos(); saved && pos;) {
        const char* name = nullptr;
        NSBPackingDef* definition = nullptr;
        m_kPackingDefs.GetNext(pos, name, definition);
        saved = definition->SaveBinary(stream);
    }
    // The count must match the records that follow, and the loop skips empty slots. Gaps therefore
    // close on reloading: implementations in slots 0 and 2 come back in 0 and 1.
    saved = saved && stream.WriteUInt(m_kImplementations.GetEffectiveSize());
    for (unsigned int i = 0; saved && i < m_kImplementations.GetSize(); ++i) {
        if (const NSBImplementation* implementation = m_kImplementations.GetAt(i)) {
            saved = implementation->SaveBinary(stream);
        }
    }
    // Reached on failure too, since the steps above only clear `saved`; the file is handed back
    // without swapping.
    file.SetEndianSwap(false);
    return saved;
}

bool NSBShader::LoadBinary(NiBufferedFile& file)
{
    NSBStream stream(file);
    file.SetEndianSwap(false);
    uint32_t magic = 0;
    uint32_t version = 0;
    if (!stream.ReadUInt(magic) || magic != NSBStream::MAGIC || !stream.ReadUInt(version) ||
        version < NSBStream::VERSION_FIRST || version > NSBStream::VERSION_CURRENT) {
        return false;
    }
    // Must precede the version tests below and in the nested records, which all ask the stream.
    stream.SetVersion(version);
    // Stays little-endian for files older than the byte-order byte, so they are read without
    // swapping.
    uint8_t byteOrder = kLittleEndian;
    if (stream.IsAtLeast(NSBStream::VERSION_BYTE_ORDER) && !stream.ReadByte(byteOrder)) {
        return false;
    }
    file.SetEndianSwap(byteOrder != kLittleEndian);
    bool loaded = stream.ReadString(m_kName) && stream.ReadString(m_kDescription);
    if (loaded && stream.IsAtLeast(NSBStream::VERSION_USER_DATA)) {
        loaded = NSBUserDefinedDataSet::LoadOptional(stream, m_spUserDefinedDataSet);
    }
    loaded = loaded && m_kGlobalAttributes.LoadBinary(stream) && m_kAttributes.LoadBinary(stream) &&
             LoadPackingDefs(stream) && LoadImplementations(stream);
    file.SetEndianSwap(false);
    return loaded;
}

bool NSBShader::LoadPackingDefs(NSBStream& stream)
{
    constexpr uint32_t kDefinitionBytes = 12;  // an empty name, the flag and no entries
    uint32_t count = 0;
    if (!stream.ReadCount(count, kDefinitionBytes)) {
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        // Owns the definition until the map takes it, so a refused one is freed here; those
        // already inserted are left to the shader's destructor.
        std::unique_ptr<NSBPackingDef> definition(new NSBPackingDef);
        if (!definition->LoadBinary(stream)) {
            return false;
        }
        // Definitions are found by name: an unnamed one or a second of one name cannot be (the
        // writer never makes either).
        const char* name = definition->GetName();
        NSBPackingDef* existing = nullptr;
        if (!name || m_kPackingDefs.Lookup(name, existing)) {
            return false;
        }
        m_kPackingDefs.Insert(name, definition.release());
    }
    return true;
}

bool NSBShader::LoadImplementations(NSBStream& stream)
{
    constexpr uint32_t kImplementationBytes = 36;  // the fewest bytes an implementation of any version takes
    uint32_t count = 0;
    if (!stream.ReadCount(count, kImplementationBytes)) {
        return false;
    }
    const bool withGeometry = stream.IsAtLeast(NSBStream::VERSION_GEOMETRY);
    for (uint32_t slot = 0; slot < count; ++slot) {
        std::unique_ptr<NSBImplementation> implementation(new NSBImplementation);
        // The k-th implementation goes to slot k, whatever index it carries.
        if (!implementation->LoadBinary(stream) || slot >= kMaxImplementations || GetImplementationByIndex(slot)) {
            return false;
        }
        // An implementation without a requirements record is kept but leaves the ranges and the
        // platform mask alone.
        if (const NSBRequirements* requirements = implementation->FindRequirements()) {
            AddImplementationRequirements(*requirements, withGeometry);
        }
        if (slot >= m_kImplementations.GetAllocatedSize()) {
            m_kImplementations.SetSize(slot + m_kImplementations.GetGrowBy());
        }
        m_kImplementations.SetAt(slot, implementation.release());
    }
    return true;
}
