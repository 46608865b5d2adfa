#pragma once
// One data group of a NIF file: a single block from which the loaded geometry data of the group carve
// their arrays one after another, instead of allocating each array.
//
// The group lives while it has users: the stream that created it is one until its load ends, and
// every array carved from it is one more. The last ReleaseUser frees the block and the group, so a
// group no array ever used goes with its load.

#include "engine/system/NiMemObject.h"

#include <atomic>
#include <cstdint>

class NiGeometryDataGroup : public NiMemObject {
public:
    // A group with a block of `size` bytes and one user (the creator); null when there is no memory.
    static NiGeometryDataGroup* Create(uint32_t size);

    // The next `bytes` of the block, adding one user; null (and no user) when they are not left.
    void* Allocate(uint32_t bytes);
    void AddUser();
    void ReleaseUser();  // the last one frees the group

    // The size recorded for saving: the writer sets it to the sum of its objects' group sizes.
    uint32_t GetSize() const { return m_uiSize; }
    void SetSize(uint32_t size) { m_uiSize = size; }

    uint32_t GetCapacity() const { return m_uiCapacity; }  // bytes of the block
    uint32_t GetUsedBytes() const { return m_uiUsed; }
    uint32_t GetUserCount() const { return m_iUsers.load(std::memory_order_relaxed); }

private:
    explicit NiGeometryDataGroup(uint32_t size);
    ~NiGeometryDataGroup();

    uint32_t m_uiSize;
    uint32_t m_uiCapacity;
    uint32_t m_uiUsed = 0;
    unsigned char* m_pucBlock = nullptr;
    std::atomic<int32_t> m_iUsers{1};
};
