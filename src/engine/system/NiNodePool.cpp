/*
 * Hands out fixed-size nodes from a free list that runs through word 0 of the free nodes
 * themselves. TakeNode pops the head, asking Grow for a new block when the list is empty, and
 * GiveNode pushes a node back. The state is one shared object whose lock the public methods hold;
 * Grow takes no lock and relies on its caller's.
 */
#include "engine/system/NiNodePool.h"

#include "engine/system/NiCriticalSection.h"
#include "engine/system/NiMemObject.h"

namespace {

// A node is three words; word 0 links the free list (and, in node 0 of a block, the blocks).
struct Node {
    void* m_apvWords[NiNodePool::NODE_WORDS];
};

struct PoolState {
    NiCriticalSection m_kLock;
    Node* m_pkFree = nullptr;
    Node* m_pkBlocks = nullptr;
    unsigned int m_uiBlocks = 0;
    unsigned int m_uiFree = 0;
};

PoolState& State()
{
    static PoolState s_kState;
    return s_kState;
}

bool Grow(PoolState& pool)
{
    Node* block;
    // Array new throws when memory runs out; the exception stops here so that TakeNode can report
    // null.
    try {
        block = static_cast<Node*>(NiMemObject::operator new[](sizeof(Node) * NiNodePool::BLOCK_NODES));
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Node 0 carries the block link and never enters the free list, so 2048 nodes yield 2047.
    block[0].m_apvWords[0] = pool.m_pkBlocks;
    pool.m_pkBlocks = block;
    ++pool.m_uiBlocks;
    // Pushed from the end so that nodes come out in address order.
    for (unsigned int i = NiNodePool::BLOCK_NODES - 1; i >= 1; --i) {
        block[i].m_apvWords[0] = pool.m_pkFree;
        pool.m_pkFree = &block[i];
        ++pool.m_uiFree;
    }
    return true;
}

} // namespace

void* NiNodePool::TakeNode()
{
    PoolState& pool = State();
    NiCriticalSectionLock lock(pool.m_kLock);
    if (!pool.m_pkFree && !Grow(pool)) {
        return nullptr;
    }
    Node* node = pool.m_pkFree;
    pool.m_pkFree = static_cast<Node*>(node->m_apvWords[0]);
    --pool.m_uiFree;
    // Word 0 still holds the free-list link at this point.
    for (void*& word : node->m_apvWords) {
        word = nullptr;
    }
    return node;
}

void NiNodePool::GiveNode(void* memory)
{
    if (!memory) {
        return;
    }
    PoolState& pool = State();
    NiCriticalSectionLock lock(pool.m_kLock);
    Node* node = static_cast<Node*>(memory);
    node->m_apvWords[1] = nullptr;
    // This overwrites the caller's word 0, so a list must read its own link before giving the node
    // back.
    node->m_apvWords[0] = pool.m_pkFree;
    pool.m_pkFree = node;
    ++pool.m_uiFree;
}

void NiNodePool::Purge()
{
    PoolState& pool = State();
    NiCriticalSectionLock lock(pool.m_kLock);
    // The link lies inside the block, so it is read before the block is freed.
    while (Node* block = pool.m_pkBlocks) {
        pool.m_pkBlocks = static_cast<Node*>(block[0].m_apvWords[0]);
        NiMemObject::operator delete[](block);
    }
    // The free list pointed into the freed blocks; emptied, it makes the next TakeNode grow
    // afresh.
    pool.m_pkFree = nullptr;
    pool.m_uiBlocks = 0;
    pool.m_uiFree = 0;
}

unsigned int NiNodePool::GetBlockCount()
{
    PoolState& pool = State();
    NiCriticalSectionLock lock(pool.m_kLock);
    return pool.m_uiBlocks;
}

unsigned int NiNodePool::GetFreeNodeCount()
{
    PoolState& pool = State();
    NiCriticalSectionLock lock(pool.m_kLock);
    return pool.m_uiFree;
}
