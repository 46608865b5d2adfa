// NSBConstantMap: entry lists and the adding rules. The Direct3D 9 conversion is in
// NSBConstantMap_d3d9.cpp.
#include "engine/shaderlib/NSBConstantMap.h"

#include "engine/main/NiShaderRegistry.h"

#include <cstring>

namespace {

// Exact comparison; a null key matches only a null key.
bool SameKey(const char* a, const char* b)
{
    if (a == b) {
        return true;
    }
    return a && b && std::strcmp(a, b) == 0;
}

} // namespace

NSBConstantMap::NSBConstantMap(uint32_t programType) : m_uiProgramType(programType) {}

NSBConstantMap::~NSBConstantMap() = default;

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

bool NSBConstantMap::AddEntry(const char* key, uint32_t flags, uint32_t extra, uint32_t shaderRegister,
                              uint32_t registerCount, const char* variableName, uint32_t dataSize,
                              uint32_t dataStride, const void* data, bool copyData)
{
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
    m_kMain.entries.AddTail(entry);
    return true;
}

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
        EntryList* list = FindPlatformList(platform);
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

unsigned int NSBConstantMap::GetEntryCount() const
{
    unsigned int count = m_kMain.entries.GetSize();
    for (const EntryList& list : m_akPlatforms) {
        count += list.entries.GetSize();
    }
    return count;
}

NiShaderConstantEntry* NSBConstantMap::FirstOf(EntryList& list)
{
    list.iterator = list.entries.GetHeadPos();
    return NextOf(list);
}

NiShaderConstantEntry* NSBConstantMap::NextOf(EntryList& list)
{
    return list.iterator ? list.entries.GetNext(list.iterator).Get() : nullptr;
}

NiShaderConstantEntry* NSBConstantMap::FindIn(const EntryList& list, const char* key, int* index)
{
    int position = 0;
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
