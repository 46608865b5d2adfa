#pragma once
// The shared pool of three-word nodes behind the pointer maps and the linked lists.
//
// Nodes come in blocks of BLOCK_NODES obtained with array new from the engine allocator; node 0 of
// each block links the blocks, so each block gives BLOCK_NODES - 1 nodes. Locked: loader threads
// and the main thread build maps and lists at the same time. Purge frees every block (the core
// library does it at shutdown, once no map or list is left).

#include <cstddef>

class NiNodePool {
public:
    static constexpr unsigned int BLOCK_NODES = 2048;
    static constexpr size_t NODE_WORDS = 3;
    static constexpr size_t NODE_SIZE = NODE_WORDS * sizeof(void*);

    static void* TakeNode();            // all three words zero; null when out of memory
    static void GiveNode(void* node);   // back to the free list
    static void Purge();
    static unsigned int GetBlockCount();
    static unsigned int GetFreeNodeCount();
};
