#pragma once
// The process-wide pool of received frames, so the receive path allocates nothing in steady state.
// g_pPacketPool is made by the network library's start-up (5 packets in advance, at most 3000 kept)
// and destroyed at its shutdown; the pool functions do nothing while it does not exist.

#include "net/cLock.h"

#include <deque>
#include <vector>

class cPacket;

class cPacketPool
{
public:
    cPacketPool(int initialCount, int maximum); // makes initialCount packets into the free list
    ~cPacketPool();                             // destroys every packet, free and in use

    cPacketPool(const cPacketPool&) = delete;
    cPacketPool& operator=(const cPacketPool&) = delete;

    // The front of the free list, or a new packet when it is empty; recorded as in use.
    // Null only when memory is exhausted.
    cPacket* Get();
    // Takes back a packet handed out by Get (anything else, null included, is left alone); then, when
    // more than `maximum` packets exist, destroys the oldest free one (at most one per call).
    void Return(cPacket* pPacket);

    int GetFreeCount();
    int GetInUseCount();

private:
    cLock m_Lock;                     // guards both lists
    int m_iInitialCount;
    int m_iMaximum;
    std::deque<cPacket*> m_FreeList;  // taken from the front, returned to the back
    std::vector<cPacket*> m_InUseList; // each packet knows its index here (cPacket::m_iPoolSlot)
};

extern cPacketPool* g_pPacketPool;

// The pool operations through g_pPacketPool. GetPacketFromPool returns null while there is no pool.
cPacket* GetPacketFromPool();
void ReturnPacketToPool(cPacket* pPacket);
