/*
 * Keeps the entries of a vertex packing definition in an owned list whose order is preserved by
 * iteration and by files. AddPackingEntry treats stream and register together as a key, while
 * LoadBinary appends through AddEntry without looking for duplicates. Iteration uses a single
 * position stored in the object, so GetFirstEntry must come first and two walks cannot overlap.
 */
#include "engine/shaderlib/NSBPackingDef.h"

#include "engine/main/render/NiShaderRegistry.h"
#include "engine/shaderlib/NSBStream.h"

#include <algorithm>
#include <memory>

NSBPackingDef::~NSBPackingDef()
{
    while (!m_kEntries.IsEmpty()) {
        delete m_kEntries.RemoveHead();
    }
}

bool NSBPackingDef::AddPackingEntry(uint32_t stream, uint32_t shaderRegister, uint32_t input, uint32_t type,
                                    uint32_t tessellation, uint32_t usage, uint32_t usageIndex)
{
    Entry* entry = nullptr;
    // Stops at the first match, so if entries read from a file share a stream and register, only
    // the earliest is overwritten.
    for (NiTListIterator pos = m_kEntries.GetHeadPos(); pos && !entry;) {
        Entry* candidate = m_kEntries.GetNext(pos);
        if (candidate->m_uiStream == stream && candidate->m_uiRegister == shaderRegister) {
            entry = candidate;
        }
    }
    if (entry) {
        NiShaderRegistry::ReportError(1, 1,
                                      "* WARNING: NSBPackingDef::AddPackingEntry\n"
                                      "    %s - overwriting stream %d, register %d\n",
                                      GetName() ? GetName() : "", static_cast<int>(stream),
                                      static_cast<int>(shaderRegister));
    } else {
        entry = new Entry;
        // The key fields are set only for a new entry; a match already has them and keeps its
        // place in the list.
        entry->m_uiStream = stream;
        entry->m_uiRegister = shaderRegister;
        m_kEntries.AddTail(entry);
    }
    entry->m_uiInput = input;
    entry->m_uiType = type;
    entry->m_uiTessellation = tessellation;
    entry->m_uiUsage = usage;
    entry->m_uiUsageIndex = usageIndex;
    return true;
}

void NSBPackingDef::AddEntry(Entry* entry)
{
    if (entry) {
        m_kEntries.AddTail(entry);
    }
}

const NSBPackingDef::Entry* NSBPackingDef::GetFirstEntry()
{
    m_kIterator = m_kEntries.GetHeadPos();
    return GetNextEntry();
}

const NSBPackingDef::Entry* NSBPackingDef::GetNextEntry()
{
    return m_kIterator ? m_kEntries.GetNext(m_kIterator) : nullptr;
}

// Counts entries per stream in one walk. Entries on streams 0, 1 and 0 give two streams and a
// maximum of 2.
void NSBPackingDef::GetStreamStats(uint32_t& streamCount, uint32_t& maxEntriesPerStream) const
{
    uint32_t counts[MAX_STREAMS] = {};
    streamCount = 0;
    maxEntriesPerStream = 0;
    for (NiTListIterator pos = m_kEntries.GetHeadPos(); pos;) {
        const Entry* entry = m_kEntries.GetNext(pos);
        // The stream number indexes `counts`, so a number of 64 or more must be skipped.
        if (entry->m_uiStream >= MAX_STREAMS) {
            continue;
        }
        // A stream is counted as distinct only when its first entry turns up.
        if (++counts[entry->m_uiStream] == 1) {
            ++streamCount;
        }
        maxEntriesPerStream = std::max(maxEntriesPerStream, counts[entry->m_uiStream]);
    }
}

bool NSBPackingDef::SaveBinary(NSBStream& stream) const
{
    const uint32_t count = m_kEntries.GetSize();
    if (!stream.WriteString(GetName()) || !stream.WriteBool(m_bFixedFunction) || !stream.WriteUInt(count)) {
        return false;
    }
    uint32_t written = 0;
    for (NiTListIterator pos = m_kEntries.GetHeadPos(); pos; ++written) {
        const Entry* entry = m_kEntries.GetNext(pos);
        // This order is the file layout and must match the reads in LoadBinary.
        const uint32_t words[] = {entry->m_uiStream, entry->m_uiRegister, entry->m_uiInput, entry->m_uiType,
                                  entry->m_uiTessellation, entry->m_uiUsage, entry->m_uiUsageIndex};
        for (uint32_t word : words) {
            if (!stream.WriteUInt(word)) {
                return false;
            }
        }
    }
    return written == count;
}

bool NSBPackingDef::LoadBinary(NSBStream& stream)
{
    // Seven u32 fields make 28 bytes; a change to the fields of an entry must change this too.
    constexpr uint32_t kEntryBytes = 7 * 4;
    uint32_t count = 0;
    if (!stream.ReadString(m_kName) || !stream.ReadBool(m_bFixedFunction) || !stream.ReadCount(count, kEntryBytes)) {
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        // The unique_ptr frees an entry whose read fails halfway; entries completed before it stay
        // in the list.
        std::unique_ptr<Entry> entry(new Entry);
        if (!stream.ReadUInt(entry->m_uiStream) || !stream.ReadUInt(entry->m_uiRegister) ||
            !stream.ReadUInt(entry->m_uiInput) || !stream.ReadUInt(entry->m_uiType) ||
            !stream.ReadUInt(entry->m_uiTessellation) || !stream.ReadUInt(entry->m_uiUsage) ||
            !stream.ReadUInt(entry->m_uiUsageIndex)) {
            return false;
        }
        AddEntry(entry.release());
    }
    return true;
}
