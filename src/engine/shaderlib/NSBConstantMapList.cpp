#include "engine/shaderlib/NSBConstantMapList.h"

#include <limits>

NSBConstantMap* NSBConstantMapList::GetAt(unsigned int index) const
{
    return index < m_kMaps.GetSize() ? m_kMaps.GetAt(index).Get() : nullptr;
}

NSBConstantMap* NSBConstantMapList::GetOrCreate(unsigned int index)
{
    const unsigned int count = m_kMaps.GetSize();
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

void NSBConstantMapList::Add(NSBConstantMap* map)
{
    if (m_kMaps.GetSize() < std::numeric_limits<uint16_t>::max()) {
        m_kMaps.Add(map);
    }
}
