// NSBStateGroup: the entry list and SetState. The Direct3D 9 conversion is in NSBStateGroup_d3d9.cpp.
#include "engine/shaderlib/NSBStateGroup.h"

#include "engine/main/render/NiShaderRegistry.h"
#include "engine/shaderlib/NSBStream.h"

#include <memory>

// The list holds plain pointers, so the entries have to be deleted explicitly.
NSBStateGroup::~NSBStateGroup()
{
    RemoveAll();
}

void NSBStateGroup::SetState(uint32_t state, uint32_t value, bool save, bool useMapValue)
{
    if (Entry* entry = FindState(state)) {
        // Reported before the entry changes, because the message quotes the old value.
        NiShaderRegistry::ReportError(1, 1,
                                      "* WARNING: NSBStateGroup::SetState\n"
                                      "    Overwriting State 0x%08x\n"
                                      "    Original Value = 0x%08x\n"
                                      "    New Value      = 0x%08x\n",
                                      state, entry->GetValue(), value);
        entry->SetValue(value);
        // Both flags are cleared first so that save alone decides the save bit: flags 0x6 with
        // save set become 0x4, then 0x5. The entry keeps its place in the list and its attribute.
        uint32_t flags = entry->GetFlags() & ~(FLAG_SAVE | FLAG_IGNORE);
        entry->SetFlags(save ? (flags | FLAG_SAVE) : flags);
        return;
    }
    auto* entry = new Entry;
    entry->SetState(state);
    entry->SetValue(value);
    entry->SetFlags((save ? FLAG_SAVE : 0) | (useMapValue ? FLAG_USEMAPVALUE : 0));
    m_kEntries.AddTail(entry);
}

void NSBStateGroup::AddEntry(Entry* entry)
{
    if (entry) {
        m_kEntries.AddTail(entry);
    }
}

void NSBStateGroup::RemoveAll()
{
    while (!m_kEntries.IsEmpty()) {
        delete m_kEntries.RemoveHead();
    }
    // The cursor may still point at a list node that has just been removed; with null,
    // GetNextState answers null.
    m_kIterator = nullptr;
}

// The group has one cursor, shared by its callers, so starting a second walk inside a first one
// moves the first one too.
NSBStateGroup::Entry* NSBStateGroup::GetFirstState()
{
    m_kIterator = m_kEntries.GetHeadPos();
    return GetNextState();
}

NSBStateGroup::Entry* NSBStateGroup::GetNextState()
{
    return m_kIterator ? m_kEntries.GetNext(m_kIterator) : nullptr;
}

// Scans from the head with a position of its own, so a lookup during a GetFirstState/GetNextState
// walk does not disturb that walk.
NSBStateGroup::Entry* NSBStateGroup::FindState(uint32_t state) const
{
    for (NiTListIterator pos = m_kEntries.GetHeadPos(); pos;) {
        Entry* entry = m_kEntries.GetNext(pos);
        if (entry->GetState() == state) {
            return entry;
        }
    }
    return nullptr;
}

bool NSBStateGroup::SaveBinary(NSBStream& stream) const
{
    const uint32_t count = m_kEntries.GetSize();
    if (!stream.WriteUInt(count)) {
        return false;
    }
    uint32_t written = 0;
    for (NiTListIterator pos = m_kEntries.GetHeadPos(); pos; ++written) {
        const Entry* entry = m_kEntries.GetNext(pos);
        if (!stream.WriteUInt(entry->GetFlags()) || !stream.WriteUInt(entry->GetState()) ||
            !stream.WriteUInt(entry->GetValue()) || !stream.WriteString(entry->GetAttribute())) {
            return false;
        }
    }
    // The count was written ahead of the entries, so a walk that yielded a different number would
    // leave a file LoadBinary misreads.
    return written == count;
}

bool NSBStateGroup::LoadBinary(NSBStream& stream)
{
    constexpr uint32_t kEntryBytes = 16;  // three numbers and an empty text
    uint32_t count = 0;
    // Rejects a count the rest of the file cannot hold before anything is allocated: 100 entries
    // need at least 1600 bytes.
    if (!stream.ReadCount(count, kEntryBytes)) {
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        // Owned here until AddEntry takes it, so a failed read frees the unfinished entry. Entries
        // already added stay in the group; NSBStream::LoadStateGroup discards the whole group in
        // that case.
        std::unique_ptr<Entry> entry(new Entry);
        uint32_t flags = 0;
        uint32_t state = 0;
        uint32_t value = 0;
        NSBString attribute;
        if (!stream.ReadUInt(flags) || !stream.ReadUInt(state) || !stream.ReadUInt(value) ||
            !stream.ReadString(attribute)) {
            return false;
        }
        entry->SetFlags(flags);
        entry->SetState(state);
        entry->SetValue(value);
        entry->SetAttribute(attribute.Get());
        AddEntry(entry.release());
    }
    return true;
}
