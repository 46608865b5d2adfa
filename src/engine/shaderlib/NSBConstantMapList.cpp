/*
 * Keeps constant maps by index and moves them to and from a stream. GetOrCreate fills slots on
 * demand, while loading appends through Add, so both respect the same size limit. Saving writes a
 * presence flag before each map, and LoadOptionalMap reads that form back one slot at a time.
 */
#include "engine/shaderlib/NSBConstantMapList.h"

#include "engine/shaderlib/NSBStream.h"

#include <limits>

NSBConstantMap* NSBConstantMapList::GetAt(unsigned int index) const
{
    return index < m_kMaps.GetSize() ? m_kMaps.GetAt(index).Get() : nullptr;
}

NSBConstantMap* NSBConstantMapList::GetOrCreate(unsigned int index)
{
    const unsigned int count = m_kMaps.GetSize();
    // An index may extend the list by one but not leave a gap: with two slots, 2 appends and 3
    // gives null.
    if (index > count || index >= std::numeric_limits<uint16_t>::max()) {
        return nullptr;
    }
    if (index == count) {
        m_kMaps.Add(new NSBConstantMap(m_uiProgramType));
    } else if (!m_kMaps.GetAt(index)) {
        m_kMaps.SetAt(index, new NSBConstantMap(m_uiProgramType));
    }
    return m_kMaps.GetAt(index);
}

bool NSBConstantMapList::Add(NSBConstantMap* map)
{
    if (m_kMaps.GetSize() >= std::numeric_limits<uint16_t>::max()) {
        return false;
    }
    m_kMaps.Add(map);
    return true;
}

bool NSBConstantMapList::SaveBinary(NSBStream& stream) const
{
    const uint32_t count = m_kMaps.GetSize();
    if (!stream.WriteUInt(count)) {
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        const NSBConstantMap* map = m_kMaps.GetAt(i);
        if (!stream.WriteUInt(map ? 1u : 0u) || (map && !map->SaveBinary(stream))) {
            return false;
        }
    }
    return true;
}

bool NSBConstantMapList::LoadBinary(NSBStream& stream)
{
    uint32_t count = 0;
    if (!stream.ReadCount(count, 4)) {  // a presence flag each
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        if (!LoadOptionalMap(stream)) {
            return false;
        }
    }
    return true;
}

bool NSBConstantMapList::LoadOptionalMap(NSBStream& stream)
{
    uint32_t present = 0;
    if (!stream.ReadUInt(present)) {
        return false;
    }
    if (present == 0) {
        return Add(nullptr);
    }
    NSBConstantMapPtr map = new NSBConstantMap(m_uiProgramType);
    // The map joins the list only after loading fully; its program type is then the stream's, not
    // the list's.
    return map->LoadBinary(stream) && Add(map);
}
