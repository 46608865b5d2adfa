#pragma once
// The free list of the NPC-mark records queued each frame. It starts with 8 records; whenever it runs
// dry it allocates a block of as many records as it holds already (so the capacity doubles: 8, 16, 32,
// ...). Blocks are freed only when the pool is deleted. Main thread only.

#include "engine/main/math/NiPoint3.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// One NPC mark queued for this frame.
struct sNPC_MARK
{
    uint32_t nNpcID = 0;
    NiPoint3 kPos;
    uint32_t nKind = 0;
};

class cMarkPool
{
public:
    static constexpr size_t kFirstCapacity = 8;

    cMarkPool() { Grow(kFirstCapacity); }
    cMarkPool(const cMarkPool&) = delete;
    cMarkPool& operator=(const cMarkPool&) = delete;

    sNPC_MARK* Take()
    {
        if (m_kFree.empty())
            Grow(m_nCapacity);
        sNPC_MARK* pRecord = m_kFree.back();
        m_kFree.pop_back();
        return pRecord;
    }
    // Back to the free list; null is ignored.
    void Give(sNPC_MARK* pRecord)
    {
        if (pRecord != nullptr)
            m_kFree.push_back(pRecord);
    }
    size_t GetCapacity() const { return m_nCapacity; }
    size_t GetFreeCount() const { return m_kFree.size(); }

private:
    void Grow(size_t nCount)
    {
        m_kBlocks.push_back(std::make_unique<sNPC_MARK[]>(nCount));
        for (size_t i = 0; i < nCount; ++i)
            m_kFree.push_back(&m_kBlocks.back()[i]);
        m_nCapacity += nCount;
    }

    std::vector<std::unique_ptr<sNPC_MARK[]>> m_kBlocks;
    std::vector<sNPC_MARK*> m_kFree;
    size_t m_nCapacity = 0;
};

extern cMarkPool* g_pMarkPool;
