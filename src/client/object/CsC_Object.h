#pragma once
// The root of every object of the character layer: what the loader threads need of it (the reference
// on a resource-cache entry, three counters of outstanding load work, the index and the model id).
//
// Objects are pooled: taken from their class's free list, initialised, given load requests, and when
// removed reset by the "DeleteChar" thread and put back. Construction and destruction happen once per
// pooled object. Each Init and ResetObject raises a use counter, so a pointer kept together with the
// counter it saw (CsC_ObjectRef) reads as null once the object went back to its pool.
//
// Threads: the loader calls CanLoad, SetLoadResult and LoadComplete; the queuing thread AddLoadRequest;
// the delete thread CanDelete and ResetObject; everything else runs on the main thread. Each counter has
// its own lock; the load-state lock is always taken before a counter lock, and every release of the
// resource reference runs under the load-state lock.

#include "client/object/CsC_ClassRTTI.h"

#include "engine/system/NiMemObject.h"

#include <atomic>
#include <cstdint>
#include <mutex>

struct sREF_BLOCK;
struct sLOAD_RESULT;

class CsC_Object : public NiMemObject
{
public:
    static const CsC_ClassRTTI ms_kRTTI;

    // Request kinds whose completion counts as a finished model or part load.
    static bool IsModelLoadKind(int32_t nKind) { return nKind == 1 || nKind == 2; }
    static bool IsPartLoadKind(int32_t nKind) { return nKind == 3 || nKind == 4 || nKind == 5 || nKind == 7; }

    CsC_Object();
    virtual ~CsC_Object();
    CsC_Object(const CsC_Object&) = delete;
    CsC_Object& operator=(const CsC_Object&) = delete;

    // --- virtual operations (slots 0 to 12) ---
    virtual int32_t GetClassID() const;                   // 0: 1
    virtual const CsC_ClassRTTI* GetClassRTTI() const;     // 1
    virtual void ResetObject();                           // 2: back to the pooled state
    virtual void PreDelete();                             // 3: nothing
    virtual bool CanDelete();                             // 4: all three counters are 0
    virtual bool CanLoad(bool bUnused);                   // 5: no unapplied model or part result
    virtual void ChangeModel(uint32_t nModelID);          // 6
    virtual void ChangeModelEx(uint32_t nModelID, int32_t nUnused); // 7: as ChangeModel
    // 8, 9: takes the record's cache reference (loader thread); a reference still held is released
    // first.
    virtual void SetLoadResult(sLOAD_RESULT* pRecord);
    virtual void LoadComplete(int32_t nKind, int32_t nCount); // 10 (loader thread)
    virtual void AddLoadRequest();                        // 11
    virtual void ApplyLoadedModel(int32_t nCallerClassID); // 12: nothing

    // Whether the object's class record chain holds a record of that class kind id (a tamer is of
    // kinds 14, 3, 2 and 1; every object of kind 1).
    bool IsKindOf(int32_t nClassID) const;

    // Releases the reference on the cache entry, if any (under the load-state lock).
    void ReleaseResourceRef();
    sREF_BLOCK* GetRefRes();

    int32_t GetModelLoaded();
    int32_t GetPartLoaded();
    int32_t GetLoadRequest();
    void AddModelLoaded(int32_t nDelta);
    void AddPartLoaded(int32_t nDelta);
    void AddLoadRequestCount(int32_t nDelta);

    uint32_t GetUseCount() const { return m_nUseCount.load(); }

    uint32_t m_nIDX = 0;     // index in the owner's table (low 12 bits: the object id)
    uint32_t m_nModelID = 0; // key of the model table

protected:
    void RaiseUseCount() { ++m_nUseCount; }

    sREF_BLOCK* m_pRefRes = nullptr;
    std::recursive_mutex m_csLoadState; // the load state and the whole apply step

private:
    int32_t m_nModelLoaded = 0;
    int32_t m_nPartLoaded = 0;
    int32_t m_nLoadRequest = 0;
    std::mutex m_csModelLoaded;
    std::mutex m_csPartLoaded;
    std::mutex m_csLoadRequest;
    std::atomic<uint32_t> m_nUseCount{ 0 };
};

// A pointer to a pooled object kept with the use counter seen when it was stored: it reads as null once
// the object was reset or initialised again (it may then stand for another character). Main thread.
template <class T> class CsC_ObjectRef
{
public:
    CsC_ObjectRef() = default;
    CsC_ObjectRef(T* pObject) { Set(pObject); } // NOLINT: assigning a pointer is the point
    void Set(T* pObject)
    {
        m_pObject = pObject;
        m_nUseCount = pObject != nullptr ? pObject->GetUseCount() : 0;
    }
    void Clear() { m_pObject = nullptr; }
    T* Get() const { return m_pObject != nullptr && m_pObject->GetUseCount() == m_nUseCount ? m_pObject : nullptr; }

private:
    T* m_pObject = nullptr;
    uint32_t m_nUseCount = 0;
};
