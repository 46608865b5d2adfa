// NSBConstantMap: entry lists and the adding rules. The Direct3D 9 conversion is in
// NSBConstantMap_d3d9.cpp.
#include "engine/shaderlib/NSBConstantMap.h"

#include "engine/main/render/NiShaderAttributeInfo.h"
#include "engine/main/render/NiShaderRegistry.h"
#include "engine/shaderlib/NSBStream.h"
#include "engine/shaderlib/NSBString.h"

#include <cstring>

namespace {

// Exact comparison; a null key matches only a null key.
bool SameKey(const char* a, const char* b)
{
    // Pointer equality settles two cases at once: both keys null, and the same string, without
    // comparing characters.
    if (a == b) {
        return true;
    }
    // A null key against a real one gives false before strcmp is reached, so strcmp never receives
    // null.
    return a && b && std::strcmp(a, b) == 0;
}

} // namespace

NSBConstantMap::NSBConstantMap(uint32_t programType) : m_uiProgramType(programType) {}

NSBConstantMap::~NSBConstantMap() = default;

// Fills a new entry field by field and sets the data last, the one step whose result is checked.
// When SetData fails, the smart pointer drops the half-built entry and the caller gets null.
NiShaderConstantEntryPtr NSBConstantMap::CreateEntry(const char* key, uint32_t flags, uint32_t extra,
                                                   uint32_t shaderRegister, uint32_t registerCount,
                                                   const char* variableName, uint32_t dataSize, uint32_t dataStride,
                                                   const void* data, bool copyData)
{
    NiShaderConstantEntryPtr entry = new NiShaderConstantEntry;
    entry->SetKey(key);
    entry->SetFlags(flags);
    entry->SetExtra(extra);
    entry->SetShaderRegister(shaderRegister);
    entry->SetRegisterCount(registerCount);
    entry->SetVariableName(variableName);
    if (!entry->SetData(dataSize, dataStride, data, copyData)) {
        return nullptr;
    }
    return entry;
}

// Scans the main list for an entry with the same key, flags and extra before creating anything, so
// a refused call leaves the list untouched. The platform lists are not consulted, so a key may be
// in the main list and in a platform list together.
bool NSBConstantMap::AddEntry(const char* key, uint32_t flags, uint32_t extra, uint32_t shaderRegister,
                              uint32_t registerCount, const char* variableName, uint32_t dataSize,
                              uint32_t dataStride, const void* data, bool copyData)
{
    // GetNext returns the entry at pos and moves pos on, which is why the loop has no step of its
    // own.
    for (NiTListIterator pos = m_kMain.entries.GetHeadPos(); pos;) {
        const NiShaderConstantEntry* existing = m_kMain.entries.GetNext(pos);
        if (SameKey(existing->GetKey(), key) && existing->GetFlags() == flags && existing->GetExtra() == extra) {
            NiShaderRegistry::ReportError(1, 1,
                                          "* ERROR: NSBConstantMap::AddEntry\n"
                                          "    Failed to add entry %s\n"
                                          "    It already exists!\n",
                                          key ? key : "");
            return false;
        }
    }
    NiShaderConstantEntryPtr entry =
        CreateEntry(key, flags, extra, shaderRegister, registerCount, variableName, dataSize, dataStride, data, copyData);
    if (!entry) {
        return false;
    }
    // Appending keeps the order of adding. That order decides which of several entries with equal
    // keys GetEntry finds, the index GetEntryIndex gives and the order in the file.
    m_kMain.entries.AddTail(entry);
    return true;
}

// Makes a separate entry object for each requested platform. With platforms 0x12, the DX9 (0x02)
// and PS3 (0x10) lists each get their own entry; without copyData both refer to the same caller
// bytes. Bits outside the four known ones are ignored, so a mask of 0 adds nothing and returns
// true.
bool NSBConstantMap::AddPlatformSpecificEntry(uint32_t platforms, const char* key, uint32_t flags, uint32_t extra,
                                              uint32_t shaderRegister, uint32_t registerCount,
                                              const char* variableName, uint32_t dataSize, uint32_t dataStride,
                                              const void* data, bool copyData)
{
    bool allAdded = true;
    for (uint32_t platform : {PLATFORM_DX9, PLATFORM_XENON, PLATFORM_PS3, PLATFORM_D3D10}) {
        if (!(platforms & platform)) {
            continue;
        }
        // The loop visits just the four bits that FindPlatformList knows, so the result is not
        // null here.
        EntryList* list = FindPlatformList(platform);
        // Only the key counts here, unlike AddEntry: a second entry with the same key is refused
        // even if its flags or extra differ. The refusal shows in the return value alone, with no
        // error report.
        if (FindIn(*list, key)) {
            allAdded = false;
            continue;
        }
        NiShaderConstantEntryPtr entry = CreateEntry(key, flags, extra, shaderRegister, registerCount, variableName,
                                                   dataSize, dataStride, data, copyData);
        if (!entry) {
            allAdded = false;
            continue;
        }
        list->entries.AddTail(entry);
    }
    return allAdded;
}

// An entry added for two platforms is two objects in two lists and counts twice.
unsigned int NSBConstantMap::GetEntryCount() const
{
    unsigned int count = m_kMain.entries.GetSize();
    for (const EntryList& list : m_akPlatforms) {
        count += list.entries.GetSize();
    }
    return count;
}

// The cursor is stored in the list itself, so each list supports one iteration at a time: starting
// another before the first has ended moves the cursor for both.
NiShaderConstantEntry* NSBConstantMap::FirstOf(EntryList& list)
{
    list.iterator = list.entries.GetHeadPos();
    return NextOf(list);
}

NiShaderConstantEntry* NSBConstantMap::NextOf(EntryList& list)
{
    // GetNext hands out the current entry and advances the stored cursor. Once that is null,
    // further calls keep returning null until FirstOf starts over; the same holds before the first
    // FirstOf.
    return list.iterator ? list.entries.GetNext(list.iterator).Get() : nullptr;
}

// Walks with a local cursor, so a lookup does not disturb an iteration under way through FirstOf
// and NextOf. The first match wins when keys repeat.
NiShaderConstantEntry* NSBConstantMap::FindIn(const EntryList& list, const char* key, int* index)
{
    int position = 0;
    // The position grows after each pass, so at a match it is still that entry's own index: with
    // keys A, B, C, looking for B passes A at 0 and stops at 1.
    for (NiTListIterator pos = list.entries.GetHeadPos(); pos; ++position) {
        NiShaderConstantEntry* entry = list.entries.GetNext(pos);
        if (SameKey(entry->GetKey(), key)) {
            if (index) {
                *index = position;
            }
            return entry;
        }
    }
    if (index) {
        *index = -1;
    }
    return nullptr;
}

NiShaderConstantEntry* NSBConstantMap::GetFirstEntry()
{
    return FirstOf(m_kMain);
}

NiShaderConstantEntry* NSBConstantMap::GetNextEntry()
{
    return NextOf(m_kMain);
}

NiShaderConstantEntry* NSBConstantMap::GetEntry(const char* key) const
{
    return FindIn(m_kMain, key);
}

int NSBConstantMap::GetEntryIndex(const char* key) const
{
    int index = -1;
    FindIn(m_kMain, key, &index);
    return index;
}

// Maps one platform bit to its slot. A combined mask such as 0x0A equals no case and gives null.
// The slot order is also the file order, because SaveBinaryEntries walks the array while
// LoadBinaryEntries names the platforms one by one; changing one means changing the other.
NSBConstantMap::EntryList* NSBConstantMap::FindPlatformList(uint32_t platform)
{
    switch (platform) {
    case PLATFORM_DX9: return &m_akPlatforms[0];
    case PLATFORM_XENON: return &m_akPlatforms[1];
    case PLATFORM_PS3: return &m_akPlatforms[2];
    case PLATFORM_D3D10: return &m_akPlatforms[3];
    default: return nullptr;
    }
}

const NSBConstantMap::EntryList* NSBConstantMap::FindPlatformList(uint32_t platform) const
{
    // The cast reuses the switch above, which changes nothing in the map; the result becomes const
    // again on return.
    return const_cast<NSBConstantMap*>(this)->FindPlatformList(platform);
}

unsigned int NSBConstantMap::GetPlatformEntryCount(uint32_t platform) const
{
    const EntryList* list = FindPlatformList(platform);
    return list ? list->entries.GetSize() : 0;
}

NiShaderConstantEntry* NSBConstantMap::GetFirstPlatformEntry(uint32_t platform)
{
    EntryList* list = FindPlatformList(platform);
    return list ? FirstOf(*list) : nullptr;
}

NiShaderConstantEntry* NSBConstantMap::GetNextPlatformEntry(uint32_t platform)
{
    EntryList* list = FindPlatformList(platform);
    return list ? NextOf(*list) : nullptr;
}

NiShaderConstantEntry* NSBConstantMap::GetPlatformEntry(uint32_t platform, const char* key) const
{
    const EntryList* list = FindPlatformList(platform);
    return list ? FindIn(*list, key) : nullptr;
}

// --- binary shader files ---

uint32_t NSBConstantMap::GetDataComponentSize(uint32_t flags)
{
    // The low byte of the flags holds the attribute type, and the bits from KIND_SHIFT upwards
    // hold the kind of mapping.
    const uint32_t type = flags & 0xFF;
    const uint32_t kind = flags >> NiShaderConstantMap::KIND_SHIFT;
    // Type 11 lies in the gap between the two ranges and so is treated as plain bytes. Saving and
    // loading both ask this function, so a change here alters how data in existing files is read.
    if ((type >= NiShaderAttributeInfo::ATTRIB_TYPE_UNSIGNEDINT && type <= NiShaderAttributeInfo::ATTRIB_TYPE_COLOR) ||
        (type >= 12 && type <= NiShaderAttributeInfo::ATTRIB_TYPE_ARRAY)) {
        return 4;
    }
    return (type == NiShaderAttributeInfo::ATTRIB_TYPE_UNDEFINED && kind == NiShaderConstantMap::KIND_CONSTANT) ? 4 : 1;
}

bool NSBConstantMap::SaveBinary(NSBStream& stream) const
{
    return stream.WriteUInt(m_uiProgramType) && SaveBinaryEntries(stream);
}

// The program type in the stream replaces the one given to the constructor. Entries are added to
// those already held, and a failure part way does not remove what was read before it.
bool NSBConstantMap::LoadBinary(NSBStream& stream)
{
    return stream.ReadUInt(m_uiProgramType) && LoadBinaryEntries(stream);
}

bool NSBConstantMap::SaveBinaryEntries(NSBStream& stream) const
{
    if (!SaveEntryList(stream, m_kMain)) {
        return false;
    }
    for (const EntryList& list : m_akPlatforms) {
        if (!SaveEntryList(stream, list)) {
            return false;
        }
    }
    return true;
}

bool NSBConstantMap::LoadBinaryEntries(NSBStream& stream)
{
    if (!LoadEntryList(stream, &m_kMain)) {
        return false;
    }
    // Files before this version end after the main list, so reading on would consume bytes that
    // belong to whatever follows.
    if (!stream.IsAtLeast(NSBStream::VERSION_PLATFORM_LISTS)) {
        return true;
    }
    if (!stream.IsAtLeast(NSBStream::VERSION_XENON)) {
        // The first and third lists are still read, with null as the target, to move the stream
        // past them. The && chain keeps the three reads in file order.
        return LoadEntryList(stream, nullptr) && LoadEntryList(stream, FindPlatformList(PLATFORM_DX9)) &&
               LoadEntryList(stream, nullptr);
    }
    if (!LoadEntryList(stream, FindPlatformList(PLATFORM_DX9)) || !LoadEntryList(stream, FindPlatformList(PLATFORM_XENON))) {
        return false;
    }
    if (stream.IsAtLeast(NSBStream::VERSION_PS3) && !LoadEntryList(stream, FindPlatformList(PLATFORM_PS3))) {
        return false;
    }
    // A file too old to hold the D3D10 list is complete at this point and counts as success.
    return !stream.IsAtLeast(NSBStream::VERSION_GEOMETRY) || LoadEntryList(stream, FindPlatformList(PLATFORM_D3D10));
}

bool NSBConstantMap::SaveEntryList(NSBStream& stream, const EntryList& list)
{
    const uint32_t count = list.entries.GetSize();
    if (!stream.WriteUInt(count)) {
        return false;
    }
    uint32_t written = 0;
    for (NiTListIterator pos = list.entries.GetHeadPos(); pos; ++written) {
        if (!SaveEntry(stream, *list.entries.GetNext(pos))) {
            return false;
        }
    }
    // The count went out before the entries, and the reader relies on it to know where the list
    // ends, so a walk that yields another number is a failure.
    return written == count;
}

bool NSBConstantMap::LoadEntryList(NSBStream& stream, EntryList* keep)
{
    constexpr uint32_t kEntryBytes = 32;  // empty texts, five numbers and no data
    uint32_t count = 0;
    if (!stream.ReadCount(count, kEntryBytes)) {
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        // Entries vary in length with their texts and data, so even a list that is to be dropped
        // has to be parsed entry by entry.
        NiShaderConstantEntryPtr entry = LoadEntry(stream);
        if (!entry) {
            return false;
        }
        // Entries go in without the duplicate checks of the adding methods. With no list to keep
        // them, each is released at the end of its pass.
        if (keep) {
            keep->entries.AddTail(entry);
        }
    }
    return true;
}

// The order of the fields is the file format and has to match LoadEntry. The chain stops at the
// first write that fails.
bool NSBConstantMap::SaveEntry(NSBStream& stream, const NiShaderConstantEntry& entry)
{
    return stream.WriteString(entry.GetKey()) && stream.WriteUInt(entry.GetFlags()) &&
           stream.WriteUInt(entry.GetExtra()) && stream.WriteUInt(entry.GetShaderRegister()) &&
           stream.WriteUInt(entry.GetRegisterCount()) && stream.WriteString(entry.GetVariableName()) &&
           stream.WriteUInt(entry.GetDataSize()) && stream.WriteUInt(entry.GetDataStride()) &&
           stream.WriteData(entry.GetData(), entry.GetDataSize(), GetDataComponentSize(entry.GetFlags()));
}

// Reads every field into locals first and makes the entry only when all reads have succeeded, so a
// caller sees a complete entry or null.
NiShaderConstantEntryPtr NSBConstantMap::LoadEntry(NSBStream& stream)
{
    NSBString key;
    NSBString variableName;
    uint32_t flags = 0;
    uint32_t extra = 0;
    uint32_t shaderRegister = 0;
    uint32_t registerCount = 0;
    uint32_t dataSize = 0;
    uint32_t dataStride = 0;
    if (!stream.ReadString(key) || !stream.ReadUInt(flags) || !stream.ReadUInt(extra) ||
        !stream.ReadUInt(shaderRegister) || !stream.ReadUInt(registerCount)) {
        return nullptr;
    }
    // First-version files go straight from the register count to the data size; the name then
    // stays as constructed.
    if (stream.GetVersion() != NSBStream::VERSION_FIRST && !stream.ReadString(variableName)) {
        return nullptr;
    }
    void* data = nullptr;
    // The flags read earlier choose the component size, so they must come before the data in the
    // stream.
    if (!stream.ReadUInt(dataSize) || !stream.ReadUInt(dataStride) ||
        !stream.ReadData(data, dataSize, GetDataComponentSize(flags))) {
        return nullptr;
    }
    NiShaderConstantEntryPtr entry = new NiShaderConstantEntry;
    entry->SetKey(key.Get());
    entry->SetFlags(flags);
    entry->SetExtra(extra);
    entry->SetShaderRegister(shaderRegister);
    entry->SetRegisterCount(registerCount);
    entry->SetVariableName(variableName.Get());
    // Hands the loaded buffer to the entry without copying it; nothing here frees it afterwards.
    entry->AdoptData(dataSize, dataStride, data);
    return entry;
}
