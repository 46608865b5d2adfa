// NSBStateGroup: the entry list and SetState. The Direct3D 9 conversion is in NSBStateGroup_d3d9.cpp.
#include "engine/shaderlib/NSBStateGroup.h"

#include "engine/main/NiShaderRegistry.h"

NSBStateGroup::~NSBStateGroup()
{
    RemoveAll();
}

void NSBStateGroup::SetState(uint32_t state, uint32_t value, bool save, bool useMapValue)
{
    if (Entry* entry = FindState(state)) {
        NiShaderRegistry::ReportError(1, 1,
                                      "* WARNING: NSBStateGroup::SetState\n"
                                      "    Overwriting State 0x%08x\n"
                                      "    Original Value = 0x%08x\n"
                                      "    New Value      = 0x%08x\n",
                                      state, entry->GetValue(), value);
        entry->SetValue(value);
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
    m_kIterator = nullptr;
}

NSBStateGroup::Entry* NSBStateGroup::GetFirstState()
{
    m_kIterator = m_kEntries.GetHeadPos();
    return GetNextState();
}

NSBStateGroup::Entry* NSBStateGroup::GetNextState()
{
    return m_kIterator ? m_kEntries.GetNext(m_kIterator) : nullptr;
}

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
