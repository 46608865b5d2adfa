/*
 * Appends actions to an owning list; nothing removes or reorders entries, so an index stays valid.
 */
#include "engine/input/NiInputActionMap.h"

uint32_t NiInputActionMap::AddAction(NiInputAction* action)
{
    m_kActions.emplace_back(action);
    return static_cast<uint32_t>(m_kActions.size() - 1);
}

NiInputAction* NiInputActionMap::GetAction(uint32_t index) const
{
    return index < m_kActions.size() ? m_kActions[index].get() : nullptr;
}
