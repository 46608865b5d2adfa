/*
 * Recycles packets through a free list and an in-use list guarded by one lock. Get moves a packet
 * to the in-use list, creating one if none is free, and Return moves it back. Each packet carries
 * its in-use index, which lets Return remove it without a search and ignore one that is not handed
 * out. The global functions work on g_pPacketPool; without a pool, getting yields null and
 * returning does nothing.
 */
#include "net/packet/cPacketPool.h"

#include "net/packet/cPacket.h"

#include <new>

cPacketPool* g_pPacketPool = nullptr;

cPacketPool::cPacketPool(int initialCount, int maximum) : m_iInitialCount(initialCount), m_iMaximum(maximum)
{
    for (int i = 0; i < m_iInitialCount; ++i)
        m_FreeList.push_back(new cPacket);
}

cPacketPool::~cPacketPool()
{
    cLockGuard guard(&m_Lock);
    for (cPacket* pPacket : m_FreeList)
        delete pPacket;
    // Packets still handed out are deleted too, so no holder may use one once the pool is gone.
    for (cPacket* pPacket : m_InUseList)
        delete pPacket;
    m_FreeList.clear();
    m_InUseList.clear();
}

cPacket* cPacketPool::Get()
{
    cLockGuard guard(&m_Lock);
    cPacket* pPacket = nullptr;
    if (!m_FreeList.empty()) {
        pPacket = m_FreeList.front();
        m_FreeList.pop_front();
    } else {
        // The maximum does not limit this: Get may grow the pool past it, and Return does the
        // trimming.
        pPacket = new (std::nothrow) cPacket;
        if (pPacket == nullptr)
            return nullptr;
    }
    pPacket->m_iPoolSlot = static_cast<int>(m_InUseList.size());
    m_InUseList.push_back(pPacket);
    return pPacket;
}

void cPacketPool::Return(cPacket* pPacket)
{
    if (pPacket == nullptr)
        return;
    cLockGuard guard(&m_Lock);
    const int slot = pPacket->m_iPoolSlot;
    if (slot < 0 || slot >= static_cast<int>(m_InUseList.size()) || m_InUseList[slot] != pPacket)
        return; // not handed out by this pool (or already back)

    // Unordered removal: the last in-use packet takes the freed index.
    cPacket* pLast = m_InUseList.back();
    // With P0, P1, P2 in use and P0 returned, P2 moves to index 0 and the list becomes P2, P1. If
    // the returned packet is itself the last, these lines rewrite its own index, so the reset to
    // -1 must come after them.
    m_InUseList[slot] = pLast;
    pLast->m_iPoolSlot = slot;
    m_InUseList.pop_back();
    pPacket->m_iPoolSlot = -1;
    m_FreeList.push_back(pPacket);

    const size_t total = m_FreeList.size() + m_InUseList.size();
    // Each return drops at most one packet: with a maximum of 10 and 12 in total, it takes two
    // returns to get back to 10. A maximum of 0 or less means no limit.
    if (m_iMaximum > 0 && !m_FreeList.empty() && total > static_cast<size_t>(m_iMaximum)) {
        delete m_FreeList.front();
        m_FreeList.pop_front();
    }
}

int cPacketPool::GetFreeCount()
{
    cLockGuard guard(&m_Lock);
    return static_cast<int>(m_FreeList.size());
}

int cPacketPool::GetInUseCount()
{
    cLockGuard guard(&m_Lock);
    return static_cast<int>(m_InUseList.size());
}

cPacket* GetPacketFromPool()
{
    return g_pPacketPool != nullptr ? g_pPacketPool->Get() : nullptr;
}

void ReturnPacketToPool(cPacket* pPacket)
{
    if (g_pPacketPool != nullptr)
        g_pPacketPool->Return(pPacket);
}
