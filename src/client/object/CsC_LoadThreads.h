#pragma once
// The bodies of the character loader's three threads.
//
// "LoadChar" serves load requests, urgent before normal: it has the cache load or find the file, hands
// the owner its record and reports the finished request. A request whose owner has not yet taken its
// previous result waits in a deferred queue and is tried again on the next pass. "DeleteChar" returns
// released objects to their free lists once no load is in flight for them. "RefCheck" runs the cache's
// eviction pass every 15 minutes under the load thread's work lock.
//
// While stopping, both worker threads keep serving until their queues are empty; a request that cannot
// be served (result never taken, object never deletable) is dropped once the flush interval has passed
// without progress.

#include "client/object/sTCUnit.h"

#include "base/CThreadSafeQueue.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>

class CsC_ResourceCache;
struct sLOAD_PART;
struct sThreadStartBlock;

class CsC_ThreadProc_Load
{
public:
    explicit CsC_ThreadProc_Load(CsC_ResourceCache* pCache) : m_pCache(pCache) {}

    int Run(sThreadStartBlock* pBlock);
    // Queues a unit by its priority (0 normal, 1 urgent); false for any other priority.
    bool Queue(sTCUnit* pUnit);
    // Drops every request still waiting in the two queues (not those the thread holds back for an
    // owner): each owner counts one request fewer, so its object can still be recycled. Returns the
    // number dropped.
    size_t DropQueued();
    void ProcessUnit(sTCUnit* pUnit);

    std::mutex& GetWorkLock() { return m_kWorkLock; }
    size_t GetQueuedCount() { return m_kNormal.Size() + m_kUrgent.Size(); }

    std::atomic<uint32_t> m_dwFlushInterval{ 3000 };

private:
    // Kinds 3, 4, 5 and 7: the parts go to the owner's part queue.
    void DeliverParts(sTCUnit* pUnit, int32_t& nCount);
    // A part record from "<folder>\<file>" through the cache, with the request's values.
    sLOAD_PART* LoadPart(const sTCUnit& kUnit, const char* szFolder, const char* szFile, int32_t nPartID,
                         int32_t nSlot, int32_t nMode);

    CsC_ResourceCache* m_pCache;
    std::deque<sTCUnit*> m_kDeferredNormal;
    CThreadSafeQueue<sTCUnit*> m_kNormal;
    std::deque<sTCUnit*> m_kDeferredUrgent;
    CThreadSafeQueue<sTCUnit*> m_kUrgent;
    std::mutex m_kWorkLock;
    uint8_t m_bFlushing = 0;
    uint32_t m_dwFlushTick = 0;
};

class CsC_ThreadProc_Delete
{
public:
    int Run(sThreadStartBlock* pBlock);
    void Queue(sTCUnit* pUnit) { m_kQueue.Put(pUnit); }
    size_t GetQueuedCount() { return m_kQueue.Size(); }

    std::atomic<uint32_t> m_dwFlushInterval{ 3000 };

private:
    void DeleteOwner(sTCUnit* pUnit);

    CThreadSafeQueue<sTCUnit*> m_kQueue;
    std::deque<sTCUnit*> m_kDeferred;
    uint8_t m_bFlushing = 0;
    uint32_t m_dwFlushTick = 0;
};

class CsC_ThreadProc_RefCheck
{
public:
    CsC_ThreadProc_RefCheck(CsC_ResourceCache* pCache, uint32_t dwWaitMs) : m_pCache(pCache), m_dwWaitMs(dwWaitMs) {}

    int Run(sThreadStartBlock* pBlock);

    std::mutex* m_pWorkLock = nullptr; // the load thread's work lock

private:
    CsC_ResourceCache* m_pCache;
    uint32_t m_dwWaitMs;
};
