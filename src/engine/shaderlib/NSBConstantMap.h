#pragma once
// The constant map of one program of a binary-shader implementation or pass: which values feed which
// constant registers. Entries are NiShaderConstantEntry records in a main list, plus one list per
// platform (DX9, XENON, PS3, D3D10) for entries only that platform uses.
//
// Keys compare exactly (case-sensitive). The shader-description text makes keys unique by appending
// "@@" and a suffix; the renderer sees only the part before "@@" (InsertEntriesForD3D9).
//
// Direct3D 9 builds its map from the main list and the DX9 list; the other platform lists are only
// stored.

#include "engine/main/NiPointer.h"
#include "engine/main/NiRefObject.h"
#include "engine/main/NiShaderConstantEntry.h"
#include "engine/main/NiShaderConstantMap.h"
#include "engine/system/NiTLinkedList.h"

#include <cstdint>
#include <functional>

class NSBStream;
class NiShaderAttributeInfo;

class NSBConstantMap : public NiRefObject {
public:
    static constexpr uint32_t PROGRAM_VERTEX = 0;
    static constexpr uint32_t PROGRAM_PIXEL = 1;
    static constexpr uint32_t PROGRAM_GEOMETRY = 2;

    // Platform lists, by their platform bit (NSBRequirements::PLATFORM_*).
    static constexpr uint32_t PLATFORM_DX9 = 0x02;
    static constexpr uint32_t PLATFORM_XENON = 0x08;
    static constexpr uint32_t PLATFORM_PS3 = 0x10;
    static constexpr uint32_t PLATFORM_D3D10 = 0x20;

    // The shader attribute of that name (an attribute entry's value), or null.
    using AttributeLookup = std::function<const NiShaderAttributeInfo*(const char* name)>;
    // Makes the renderer's constant map for a program type; null when it cannot.
    using MapFactory = std::function<NiShaderConstantMap*(uint32_t programType)>;

    explicit NSBConstantMap(uint32_t programType = PROGRAM_VERTEX);
    ~NSBConstantMap() override;  // releases every entry

    uint32_t GetProgramType() const { return m_uiProgramType; }
    void SetProgramType(uint32_t programType) { m_uiProgramType = programType; }

    // --- the virtual operations added here ---
    // Appends a new entry to the main list. Fails, reporting it, when an entry of that key with the
    // same flags and extra is there already; an equal key with other flags or extra is a second entry.
    // The key and variable name are interned; `copyData` copies the bytes into the entry, otherwise
    // the entry refers to the caller's bytes.
    virtual bool AddEntry(const char* key, uint32_t flags, uint32_t extra, uint32_t shaderRegister,
                          uint32_t registerCount, const char* variableName, uint32_t dataSize, uint32_t dataStride,
                          const void* data, bool copyData);
    // Adds the entry to the list of every platform bit set in `platforms` (DX9, XENON, PS3, D3D10 in
    // that order) that does not hold its key yet. False when any requested list refused it; every
    // requested platform is tried.
    virtual bool AddPlatformSpecificEntry(uint32_t platforms, const char* key, uint32_t flags, uint32_t extra,
                                          uint32_t shaderRegister, uint32_t registerCount, const char* variableName,
                                          uint32_t dataSize, uint32_t dataStride, const void* data, bool copyData);

    // --- entries ---
    unsigned int GetEntryCount() const;  // the main list and every platform list
    bool HasEntries() const { return GetEntryCount() != 0; }
    // Iteration over the main list: the first entry, then each next one; null at the end.
    NiShaderConstantEntry* GetFirstEntry();
    NiShaderConstantEntry* GetNextEntry();
    NiShaderConstantEntry* GetEntry(const char* key) const;  // first main-list entry of that key, or null
    int GetEntryIndex(const char* key) const;                // its position in the main list, or -1
    // The same for the list of one platform bit (null, 0 or -1 for anything but a single platform bit).
    unsigned int GetPlatformEntryCount(uint32_t platform) const;
    NiShaderConstantEntry* GetFirstPlatformEntry(uint32_t platform);
    NiShaderConstantEntry* GetNextPlatformEntry(uint32_t platform);
    NiShaderConstantEntry* GetPlatformEntry(uint32_t platform, const char* key) const;

    // --- binary shader files ---
    // The program type (u32), then the entries (SaveBinaryEntries / LoadBinaryEntries).
    virtual bool SaveBinary(NSBStream& stream) const;
    virtual bool LoadBinary(NSBStream& stream);
    // The main list, then the DX9, XENON, PS3 and D3D10 lists: each a u32 count and its entries,
    // appended as they are when read. An entry: key (text), flags, extra, register, register count
    // (u32), the variable name (text; not in VERSION_FIRST files), data size and stride (u32), then
    // the data (data record; swapped as 4-byte numbers when GetDataComponentSize says so). The
    // data read replaces the size. Older files: the main list alone before VERSION_PLATFORM_LISTS;
    // three lists of which only the middle one is kept (as DX9) before VERSION_XENON; the PS3 list
    // from VERSION_PS3 and the D3D10 list from VERSION_GEOMETRY.
    virtual bool SaveBinaryEntries(NSBStream& stream) const;
    virtual bool LoadBinaryEntries(NSBStream& stream);
    // 4 when an entry of these flags holds 4-byte numbers (attribute types 3 to 10 and 12 to 14, or
    // no type in a constant mapping), else 1 (bytes that are never swapped).
    static uint32_t GetDataComponentSize(uint32_t flags);

    // --- Direct3D 9 ---
    // The renderer's map for this map when it is of `programType` and holds any entry (in any list):
    // made by `createMap`, then filled by InsertEntriesForD3D9. Null otherwise, or when no map is
    // made. A map whose entries all belong to other platforms gives an empty map.
    NiShaderConstantMapPtr BuildD3D9Map(uint32_t programType, const MapFactory& createMap,
                                                const AttributeLookup& attributes, const char* operation) const;
    // Inserts the main entries and then the DX9 entries into the renderer's map, each by its kind:
    //   global (4): registers the constant with the shader registry under the full key and inserts
    //     the registry's live buffer uncopied (the map registers it again and reads it at each
    //     draw); the registration made here is dropped again;
    //   attribute (3): the current value of the shader's attribute of that key, copied;
    //   any other: the entry's own data, copied.
    // The map sees keys cut at "@@" (except global ones). A failed entry is reported, naming
    // `operation`, and the others still go in.
    void InsertEntriesForD3D9(NiShaderConstantMap& target, const AttributeLookup& attributes,
                              const char* operation) const;
    // One entry as above; true when the map took it.
    static bool InsertEntryForD3D9(NiShaderConstantMap& target, const NiShaderConstantEntry& entry,
                                   const AttributeLookup& attributes);

protected:
    // A new entry with its data copied or referenced; null when the copy cannot be made.
    static NiShaderConstantEntryPtr CreateEntry(const char* key, uint32_t flags, uint32_t extra,
                                              uint32_t shaderRegister, uint32_t registerCount,
                                              const char* variableName, uint32_t dataSize, uint32_t dataStride,
                                              const void* data, bool copyData);
    void AppendToMain(NiShaderConstantEntry* entry) { m_kMain.entries.AddTail(entry); }

private:
    struct EntryList {
        NiTLinkedList<NiShaderConstantEntryPtr> entries;
        NiTListIterator iterator = nullptr;
    };
    static constexpr uint32_t PLATFORM_LIST_COUNT = 4;

    EntryList* FindPlatformList(uint32_t platform);
    const EntryList* FindPlatformList(uint32_t platform) const;
    static NiShaderConstantEntry* FirstOf(EntryList& list);
    static NiShaderConstantEntry* NextOf(EntryList& list);
    static NiShaderConstantEntry* FindIn(const EntryList& list, const char* key, int* index = nullptr);
    static bool SaveEntryList(NSBStream& stream, const EntryList& list);
    // Appends the entries read to `keep`; null reads and drops them.
    static bool LoadEntryList(NSBStream& stream, EntryList* keep);
    static bool SaveEntry(NSBStream& stream, const NiShaderConstantEntry& entry);
    static NiShaderConstantEntryPtr LoadEntry(NSBStream& stream);

    uint32_t m_uiProgramType;
    EntryList m_kMain;
    EntryList m_akPlatforms[PLATFORM_LIST_COUNT];  // DX9, XENON, PS3, D3D10
};

using NSBConstantMapPtr = NiPointer<NSBConstantMap>;
