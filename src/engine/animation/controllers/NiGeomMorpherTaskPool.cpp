/*
 * Hands out reusable update tasks from heap blocks that double in size. The chain of blocks owns
 * the tasks, while the free list only points into them, so a task that is taken is still reachable
 * for Clear. Taking, returning, clearing and the two queries lock the same critical section;
 * creating and destroying the instance do not.
 */
#include "engine/animation/controllers/NiGeomMorpherTaskPool.h"

NiGeomMorpherTaskPool* NiGeomMorpherTaskPool::ms_pkInstance = nullptr;

NiGeomMorpherTaskPool::~NiGeomMorpherTaskPool()
{
    Clear();
    m_kFree.Realloc(0);
}

NiGeomMorpherUpdateTask* NiGeomMorpherTaskPool::GetTask()
{
    NiCriticalSectionLock lock(m_kLock);
    if (m_kFree.GetSize() == 0) {
        // Grow takes no lock itself and relies on the one held here. Two growths add 8 and then 16
        // tasks, 24 in total, and leave the next size at 32.
        Grow(m_uiNextBlockSize);
        m_uiNextBlockSize *= 2;
    }
    // The first entry goes; the last one takes its place.
    NiGeomMorpherUpdateTask* task = m_kFree.GetAt(0);
    // With entries A, B, C the caller gets A and the list becomes C, B. With a single entry, last
    // is 0 and the entry is copied onto itself before it is removed.
    const unsigned int last = m_kFree.GetSize() - 1;
    m_kFree.GetAt(0) = m_kFree.GetAt(last);
    m_kFree.RemoveAt(last);
    return task;
}

void NiGeomMorpherTaskPool::ReturnTask(NiGeomMorpherUpdateTask* task)
{
    if (!task) {
        return;
    }
    NiCriticalSectionLock lock(m_kLock);
    // A task listed twice could be handed to two users at once, so a repeated return must not add
    // a second entry.
    m_kFree.AddUnique(task);
}

void NiGeomMorpherTaskPool::Grow(unsigned int count)
{
    auto* block = new Block();
    block->m_pkTasks = new NiGeomMorpherUpdateTask[count];
    block->m_uiCount = count;
    for (unsigned int i = 0; i < count; ++i) {
        m_kFree.Add(&block->m_pkTasks[i]);
    }
    block->m_pkNext = m_pkBlocks;
    m_pkBlocks = block;
}

void NiGeomMorpherTaskPool::Clear()
{
    NiCriticalSectionLock lock(m_kLock);
    // The list is emptied before the blocks go, so no entry is left pointing into freed memory.
    // Pointers to tasks still taken dangle after this.
    m_kFree.RemoveAll();
    while (m_pkBlocks) {
        Block* next = m_pkBlocks->m_pkNext;
        delete[] m_pkBlocks->m_pkTasks;  // each task releases what it still holds
        delete m_pkBlocks;
        m_pkBlocks = next;
    }
    m_uiNextBlockSize = INITIAL_BLOCK_SIZE;
}

unsigned int NiGeomMorpherTaskPool::GetTaskCount() const
{
    NiCriticalSectionLock lock(m_kLock);
    unsigned int count = 0;
    for (const Block* block = m_pkBlocks; block; block = block->m_pkNext) {
        count += block->m_uiCount;
    }
    return count;
}

bool NiGeomMorpherTaskPool::IsFree(const NiGeomMorpherUpdateTask* task) const
{
    NiCriticalSectionLock lock(m_kLock);
    // Find answers a negative index for a task that is not listed.
    return m_kFree.Find(const_cast<NiGeomMorpherUpdateTask*>(task)) >= 0;
}

void NiGeomMorpherTaskPool::CreateInstance()
{
    if (!ms_pkInstance) {
        ms_pkInstance = new NiGeomMorpherTaskPool();
    }
}

void NiGeomMorpherTaskPool::DestroyInstance()
{
    delete ms_pkInstance;
    ms_pkInstance = nullptr;
}
