/*
 * Hands out records from a list of free pointers and grows that list by whole blocks, which own
 * the records.
 */
#include "engine/input/ActionDataPool.h"

#include <algorithm>

NiActionData* ActionDataPool::Take()
{
    if (m_kFree.empty()) {
        Block block{std::make_unique<NiActionData[]>(m_uiNextBlockSize), m_uiNextBlockSize};
        for (uint32_t i = 0; i < block.size; ++i) {
            m_kFree.push_back(&block.records[i]);
        }
        // Moving the block transfers only ownership of the array, so the pointers just listed stay
        // valid.
        m_kBlocks.push_back(std::move(block));
        m_uiNextBlockSize *= 2;
    }
    // The first free entry is taken and the last one moves into its place.
    NiActionData* record = m_kFree.front();
    m_kFree.front() = m_kFree.back();
    m_kFree.pop_back();
    return record;
}

// The search keeps a record returned twice from later going to two users.
void ActionDataPool::Return(NiActionData* record)
{
    if (record && std::find(m_kFree.begin(), m_kFree.end(), record) == m_kFree.end()) {
        m_kFree.push_back(record);
    }
}
