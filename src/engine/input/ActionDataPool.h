#pragma once
// The recycler of NiActionData records while an action map is installed. Records are made in blocks
// (8, then twice as many each time the free records run out) and live until the pool is destroyed;
// a record taken and given back is reused, so after warm-up no frame allocates.

#include "engine/input/NiActionData.h"

#include <cstdint>
#include <memory>
#include <vector>

class ActionDataPool {
public:
    static constexpr uint32_t FIRST_BLOCK_SIZE = 8;

    // A free record (its fields as the last user left them).
    NiActionData* Take();
    // Puts a record back unless it is free already.
    void Return(NiActionData* record);

    uint32_t GetBlockCount() const { return static_cast<uint32_t>(m_kBlocks.size()); }
    uint32_t GetBlockSize(uint32_t block) const { return m_kBlocks[block].size; }
    uint32_t GetNextBlockSize() const { return m_uiNextBlockSize; }
    uint32_t GetFreeCount() const { return static_cast<uint32_t>(m_kFree.size()); }

private:
    struct Block {
        std::unique_ptr<NiActionData[]> records;
        uint32_t size;
    };
    std::vector<NiActionData*> m_kFree;
    std::vector<Block> m_kBlocks;
    uint32_t m_uiNextBlockSize = FIRST_BLOCK_SIZE;
};
