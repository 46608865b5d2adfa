#pragma once
// One Direct3D 10 buffer (vertex, index or constant data) behind Lock and Unlock, hiding the usage
// rules of Direct3D 10. The access flags say what the data are for:
//   0x04 static    written once through a STAGING buffer that becomes IMMUTABLE at its first
//                  unlock; every later lock is refused
//   0x06 mutable   a DEFAULT buffer; each lock writes into a temporary STAGING copy that the unlock
//                  copies over
//   0x14 volatile  a DYNAMIC buffer, every lock discards the old contents
// Buffers come from the current renderer's resource manager; while the current renderer is not a
// Direct3D 10 one, creation warns and makes nothing. Rendering thread only.

#include "engine/main/object/NiPointer.h"
#include "engine/main/object/NiRefObject.h"

#include <d3d10.h>

#include <cstdint>

class NiD3D10DataStream;
using NiD3D10DataStreamPtr = NiPointer<NiD3D10DataStream>;

class NiD3D10DataStream : public NiRefObject {
public:
    enum AccessFlags : uint32_t {
        ACCESS_CPU_READ = 0x01,
        ACCESS_CPU_WRITE = 0x02,
        ACCESS_GPU_READ = 0x04,
        ACCESS_GPU_WRITE = 0x08,
        ACCESS_DYNAMIC = 0x10,  // every write lock discards the old contents
        ACCESS_STATIC = ACCESS_GPU_READ,
        ACCESS_MUTABLE = ACCESS_CPU_WRITE | ACCESS_GPU_READ,
        ACCESS_VOLATILE = ACCESS_DYNAMIC | ACCESS_GPU_READ,
    };
    enum TypeFlags : uint32_t {
        TYPE_INDEX = 0x01,
        TYPE_VERTEX = 0x02,
        TYPE_CONSTANT = 0x04,
    };
    enum LockFlags : uint32_t {
        LOCK_READ = 0x01,
        LOCK_WRITE = 0x02,
    };

    // A stream of `size` bytes for the access and type flags. False (and `out` null) for size 0,
    // without a Direct3D 10 renderer, or when the buffer could not be made.
    static bool Create(uint32_t size, uint32_t access, uint32_t type, NiD3D10DataStreamPtr& out);
    // The same with the Direct3D 10 values given.
    static bool Create(uint32_t size, D3D10_USAGE usage, uint32_t bindFlags, uint32_t cpuFlags, uint32_t miscFlags,
                       const D3D10_SUBRESOURCE_DATA* initialData, NiD3D10DataStreamPtr& out);
    ~NiD3D10DataStream() override;  // unlocks a locked stream (a pending promotion is dropped)

    // --- the virtual operations after NiRefObject's ---
    // The data's address, or null: no buffer, no flag in the low byte, a read or write the access
    // flags do not allow, already locked. A failed map returns null but leaves the stream locked.
    virtual void* Lock(uint32_t flags);
    virtual void Unlock();  // nothing unless locked

    // Makes the buffer anew; an IMMUTABLE one asked for without data becomes a STAGING stand-in that
    // Unlock promotes. On failure warns and zeroes size, access, type, misc and usage.
    void AllocateBuffer(uint32_t size, D3D10_USAGE usage, uint32_t bindFlags, uint32_t cpuFlags, uint32_t miscFlags,
                        const D3D10_SUBRESOURCE_DATA* initialData);
    // A new empty buffer of `size` bytes with the stream's usage and flags; true when it exists.
    bool Resize(uint32_t size);

    ID3D10Buffer* GetBuffer() const { return m_pkBuffer; }
    uint32_t GetSize() const { return m_uiSize; }
    uint32_t GetAccessFlags() const { return m_uiAccessFlags; }
    // The pending type flags for a STAGING stream (those of the buffer it will become), else the type.
    uint32_t GetTypeFlags() const;
    uint32_t GetMiscFlags() const { return m_uiMiscFlags; }
    D3D10_USAGE GetUsage() const { return m_eUsage; }
    bool IsLocked() const { return m_bLocked; }

    // --- conversions ---
    static D3D10_USAGE GetUsageForAccess(uint32_t access);
    static uint32_t GetCPUFlagsForUsage(D3D10_USAGE usage);  // STAGING 0x30000, DYNAMIC 0x10000, else 0
    static uint32_t GetAccessFlags(D3D10_USAGE usage, uint32_t cpuFlags);
    static uint32_t GetBindFlags(uint32_t type);
    static uint32_t GetTypeFlagsForBind(uint32_t bindFlags);

private:
    NiD3D10DataStream() = default;
    void ReleaseBuffer();
    void PromoteStaging();
    void CopyPendingIntoBuffer();

    ID3D10Buffer* m_pkBuffer = nullptr;
    uint32_t m_uiSize = 0;
    uint32_t m_uiAccessFlags = 0;
    uint32_t m_uiTypeFlags = 0;
    uint32_t m_uiMiscFlags = 0;
    D3D10_USAGE m_eUsage = D3D10_USAGE_DEFAULT;
    bool m_bLocked = false;
    // A STAGING stand-in for an IMMUTABLE buffer: the type flags of that buffer.
    uint32_t m_uiPendingTypeFlags = 0;
    // A locked DEFAULT stream: the staging copy that takes the writes.
    NiD3D10DataStreamPtr m_spPendingStream;
};
