/*
 * Appends each rule as its own heap object, so vector growth never moves it.
 */
#include "client/table/sNPC_EXTRA_BASE.h"

sNPC_EXTRA_QUEST::sRULE* sNPC_EXTRA_QUEST::AddRule()
{
    m_arrayRule.push_back(std::make_unique<sRULE>());
    return m_arrayRule.back().get();
}
