#pragma once
// The process-wide pool of morph update tasks, created by the animation library's start-up and
// destroyed by its shutdown. It grows in blocks of 8, then 16, 32, ... tasks and never shrinks
// before Clear; the free list is guarded by a critical section, because tasks come back from the
// threads that ran them while the main thread takes new ones.

#include "engine/animation/controllers/NiGeomMorpherUpdateTask.h"
#include "engine/system/NiCriticalSection.h"
#include "engine/system/NiMemObject.h"
#include "engine/system/NiTSet.h"

class NiGeomMorpherTaskPool : public NiMemObject {
public:
    static constexpr unsigned int INITIAL_BLOCK_SIZE = 8;

    NiGeomMorpherTaskPool() = default;
    ~NiGeomMorpherTaskPool();  // Clear, then the free list's storage
    NiGeomMorpherTaskPool(const NiGeomMorpherTaskPool&) = delete;
    NiGeomMorpherTaskPool& operator=(const NiGeomMorpherTaskPool&) = delete;

    // An idle task; an empty free list first grows the pool by the next block size, which then
    // doubles. Never null while memory lasts.
    NiGeomMorpherUpdateTask* GetTask();
    // Back on the free list (once, however often it is returned).
    void ReturnTask(NiGeomMorpherUpdateTask* task);
    // Empties the free list, destroys every block (tasks still taken included) and restarts the
    // block size at 8.
    void Clear();

    unsigned int GetFreeCount() const { return m_kFree.GetSize(); }
    unsigned int GetTaskCount() const;  // in all blocks
    unsigned int GetNextBlockSize() const { return m_uiNextBlockSize; }
    bool IsFree(const NiGeomMorpherUpdateTask* task) const;

    // The library's pool, null outside start-up and shutdown.
    static NiGeomMorpherTaskPool* GetInstance() { return ms_pkInstance; }
    static void CreateInstance();   // nothing when it exists
    static void DestroyInstance();  // nothing when it does not

private:
    struct Block : public NiMemObject {
        NiGeomMorpherUpdateTask* m_pkTasks = nullptr;
        unsigned int m_uiCount = 0;
        Block* m_pkNext = nullptr;
    };

    void Grow(unsigned int count);

    NiTPrimitiveSet<NiGeomMorpherUpdateTask*> m_kFree;
    Block* m_pkBlocks = nullptr;
    unsigned int m_uiNextBlockSize = INITIAL_BLOCK_SIZE;
    mutable NiCriticalSection m_kLock;

    static NiGeomMorpherTaskPool* ms_pkInstance;
};
