#pragma once
// The constant map of one program of a binary-shader implementation or pass: which values feed which
// constant registers. Entries are NiShaderConstantEntry records in a main list, plus one list per
// platform (DX9, XENON, PS3, D3D10) for entries only that platform uses.
//
// Keys compare exactly (case-sensitive). The shader-description text makes keys unique by appending
// "@@" and a suffix; the renderer sees only the part before "@@" (InsertEntries).
//
// Direct3D 9 builds its map from the main list and the DX9 list (NSBConstantMap_d3d9.cpp),
// Direct3D 10 from the main list and the D3D10 list (defined in the Direct3D 10 library); the
// other platform lists are only stored.

#include "engine/main/object/NiPointer.h"
#include "engine/main/object/NiRefObject.h"
#include "engine/main/render/NiShaderConstantEntry.h"
#include "engine/main/render/NiShaderConstantMap.h"
#include "engine/system/NiTLinkedList.h"

#include <cstdint>

class NSBStream;
class NiD3D10ShaderConstantMap;
class NiD3DShaderConstantMap;
class NiShaderInfo;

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

    // The Direct3D 9 renderer's constant map for this vertex (pixel) map, filled by
    // InsertEntries with the DX9 list; attribute entries take their values from `info` (the shader's
    // information). Null when no renderer is current, when this map is of another program type, or
    // when none of its lists holds an entry. A current renderer that is not the Direct3D 9 one gives
    // a map bound to no renderer. A map whose entries all belong to other platforms gives an empty
    // map.
    virtual NiPointer<NiD3DShaderConstantMap> GetVertexConstantMap(const NiShaderInfo* info) const;
    virtual NiPointer<NiD3DShaderConstantMap> GetGeometryConstantMap(const NiShaderInfo* info) const;  // null
    virtual NiPointer<NiD3DShaderConstantMap> GetPixelConstantMap(const NiShaderInfo* info) const;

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

    // --- into a renderer's constant map ---
    // Inserts the main entries and then those of the `platform` list into `target`, each by its kind:
    //   global (4): registers the constant with the shader registry under the full key and inserts
    //     the registry's live buffer uncopied (the map registers it again and reads it at each
    //     draw); the registration made here is dropped again;
    //   attribute (3): the current value of the attribute of that key in `info`, copied;
    //   any other: the entry's own data, copied.
    // The map sees keys cut at "@@" (except global ones). A failed entry is reported as
    // "* ERROR: <operation>" with its key, and the others still go in.
    void InsertEntries(NiShaderConstantMap& target, uint32_t platform, const NiShaderInfo* info,
                       const char* operation) const;
    // One entry as above; true when the map took it.
    static bool InsertEntry(NiShaderConstantMap& target, const NiShaderConstantEntry& entry,
                            const NiShaderInfo* info);

    // --- Direct3D 10 (defined in the Direct3D 10 library) ---
    // The Direct3D 10 renderer's constant map for this vertex (geometry, pixel) map: the main
    // entries, then the D3D10 entries. Null when no renderer is current, when this map is of another
    // program type, or when none of its lists holds an entry.
    NiPointer<NiD3D10ShaderConstantMap> GetD3D10VertexConstantMap(const NiShaderInfo* info) const;
    NiPointer<NiD3D10ShaderConstantMap> GetD3D10GeometryConstantMap(const NiShaderInfo* info) const;
    NiPointer<NiD3D10ShaderConstantMap> GetD3D10PixelConstantMap(const NiShaderInfo* info) const;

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
    // The Direct3D 9 map of `programType` for Get*ConstantMap; `operation` names the caller.
    NiPointer<NiD3DShaderConstantMap> BuildD3D9Map(uint32_t programType, const NiShaderInfo* info,
                                                   const char* operation) const;
    NiPointer<NiD3D10ShaderConstantMap> BuildD3D10Map(uint32_t programType, const NiShaderInfo* info,
                                                      const char* operation) const;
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
