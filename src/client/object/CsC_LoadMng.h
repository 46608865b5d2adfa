#pragma once
// The character loader: the resource cache and the three threads "LoadChar" (loads), "DeleteChar"
// (recycles released objects) and "RefCheck" (evicts unused cache entries). The main thread never opens
// a scene file: it pushes a load request and the object picks the result up in its next update.
//
// One per process (g_pCsCLoadMng), made by CsC_CreateLoadMng in the global initialisation and ended by
// CsC_DestroyLoadMng in the global teardown, which stops and joins the threads and then frees the model
// table, the cache and every free list of the layer.

#include "client/object/CsC_LoadThreads.h"
#include "client/object/CsC_ResourceCache.h"

#include "base/CsThread.h"
#include "base/CsWaitableCollection.h"

#include <cstdint>

// The threads' intervals; tests shorten them.
struct sCSC_LOADER_TIMING
{
    uint32_t dwFlushIntervalMs = 3000;
    uint32_t dwRefCheckWaitMs = 900000;
};

class CsC_LoadMng
{
public:
    explicit CsC_LoadMng(const sCSC_LOADER_TIMING& kTiming = {});
    ~CsC_LoadMng();
    CsC_LoadMng(const CsC_LoadMng&) = delete;
    CsC_LoadMng& operator=(const CsC_LoadMng&) = delete;

    // Loads the model table, makes the event-scene manager and the cache maps and starts the three
    // threads.
    void Init();
    // Destroys the event-scene manager, stops and joins the threads, frees the model table and empties
    // the cache.
    void Shutdown();

    // Queues a load request. With an owner the owner counts one more request in flight; a priority
    // other than 0 or 1 is not queued and the unit goes straight back to its list.
    void PushLoad(sTCUnit* pUnit);
    // Calls the owner's PreDelete and hands the unit to "DeleteChar".
    void PushDelete(sTCUnit* pUnit);
    // Empties the pending load requests (leaving the world). Delete requests are kept: dropping one
    // would lose its object for good.
    void ResetQueues();

    CsC_ResourceCache& GetCache() { return m_kCache; }
    CsC_ThreadProc_Load* GetLoadProc() { return m_pLoadThread != nullptr ? m_pLoadThread->GetProcedure() : nullptr; }
    CsC_ThreadProc_Delete* GetDeleteProc() { return m_pDeleteThread != nullptr ? m_pDeleteThread->GetProcedure() : nullptr; }
    CsThreadBase* GetLoadThread() { return m_pLoadThread; }

private:
    sCSC_LOADER_TIMING m_kTiming;
    CsWaitableCollection m_kThreads;
    CsThread<CsC_ThreadProc_Load>* m_pLoadThread = nullptr;
    CsThread<CsC_ThreadProc_Delete>* m_pDeleteThread = nullptr;
    CsThread<CsC_ThreadProc_RefCheck>* m_pRefCheckThread = nullptr;
    CsC_ResourceCache m_kCache;
};

extern CsC_LoadMng* g_pCsCLoadMng;

// Makes the loader, stores it in g_pCsCLoadMng and runs its Init.
void CsC_CreateLoadMng(const sCSC_LOADER_TIMING& kTiming = {});
// Shuts the loader down, deletes it, then destroys every free list of the layer: load requests,
// sequence records, objects, load results, properties.
void CsC_DestroyLoadMng();
