#pragma once
// Up to 64 waitable handles waited on together (the limit of WaitForMultipleObjects). The collection
// borrows the handles: the objects must outlive it and are not closed by it.

#include <cstdint>

class CsWaitableObject;

class CsWaitableCollection
{
public:
    static constexpr uint32_t kMaxHandles = 64;

    CsWaitableCollection();

    // Appends the object's handle; false (and no change) when 64 handles are held already.
    bool Add(const CsWaitableObject& object);
    uint32_t GetCount() const { return m_uiCount; }

    // Waits for all (or any) of the held handles; -1 when none are held, else the wait result
    // (WAIT_OBJECT_0 + i, WAIT_ABANDONED_0 + i, 258 time-out, or -1 for WAIT_FAILED).
    int32_t Wait(bool bWaitAll, uint32_t uiMilliseconds) const;

private:
    void* m_ahHandles[kMaxHandles];
    uint32_t m_uiCount;
};
