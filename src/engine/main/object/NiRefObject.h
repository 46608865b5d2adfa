#pragma once
// Intrusive, thread-safe reference count: the root of every engine object that can be shared.
//
// A new object has count 0; the first holder (normally a NiPointer) makes it 1, and the release that
// brings it back to 0 deletes the object on the releasing thread. Counts change only by interlocked
// operations, so objects built on loader threads may be held and released on the main thread.
// Never `delete` a NiRefObject directly: the last release reaches DeleteThis.

#include "engine/system/NiMemObject.h"

#include <atomic>
#include <cstdint>

class NiRefObject : public NiMemObject {
public:
    // Inline, as the counting below: a model load makes, holds and lets go of objects by the
    // hundred thousand.
    NiRefObject() { ms_uiObjects.fetch_add(1, std::memory_order_relaxed); }
    virtual ~NiRefObject() { ms_uiObjects.fetch_sub(1, std::memory_order_relaxed); }
    NiRefObject(const NiRefObject&) = delete;
    NiRefObject& operator=(const NiRefObject&) = delete;

    // Destroys and frees the object through its deleting destructor.
    virtual void DeleteThis();

    void IncRefCount() { m_uiRefCount.fetch_add(1, std::memory_order_relaxed); }
    void DecRefCount()  // deletes the object when the count reaches 0
    {
        // acq_rel: the deleting thread must see every write made by threads that released earlier.
        if (m_uiRefCount.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            DeleteThis();
        }
    }
    uint32_t GetRefCount() const { return m_uiRefCount.load(std::memory_order_relaxed); }

    // Live reference-counted objects in the process (diagnostics and leak checks in tests).
    static uint32_t GetTotalObjectCount();

private:
    std::atomic<uint32_t> m_uiRefCount{0};
    static std::atomic<uint32_t> ms_uiObjects;
};
