#pragma once
// Interleaves engine vertex arrays into Direct3D vertex buffers. The renderer's one instance makes
// the vertex buffers of geometry buffer records (through their buffer group), locks them through a
// system-memory scratch copy, works out the FVF layout of fixed-function geometry and packs
// geometry, skin partitions and screen-space quads.
//
// Locking: LockVB takes the manager's lock and returns the scratch buffer; the caller writes there
// and UnlockVB copies the whole range into the buffer and leaves the lock. Without
// D3DLOCK_DISCARD/D3DLOCK_NOOVERWRITE the scratch starts as the buffer's contents, so writing only
// the changed elements is enough; with either flag it starts as whatever the last lock left, so the
// packers then write every element (a slice locked that way is always packed whole).
//
// TRAP: there is one scratch buffer: a thread unlocks one buffer before it locks the next. The lock
// is re-entrant only so that its holder may call code that takes it again.
//
// Split by topic: NiDX9VertexBufferManager.cpp (buffers, locking, layout), _pack.cpp (packers).

#include "engine/main/object/NiPointer.h"
#include "engine/main/object/NiRefObject.h"
#include "engine/main/geometry/NiSkinPartition.h"
#include "engine/system/NiCriticalSection.h"

#include <d3d9.h>

#include <cstdint>

class NiColorRGBA;
class NiDX9GeometryBufferData;
class NiGeometryData;
class NiPoint2;
class NiSkinInstance;
struct NiDX9BufferSlice;

class NiDX9VertexBufferManager : public NiRefObject {
public:
    // Change flags of PackGeometry and PackSkinPartition (NiGeometryData's change marks).
    static constexpr uint32_t CHANGED_POSITIONS = 0x1;
    static constexpr uint32_t CHANGED_NORMALS = 0x2;
    static constexpr uint32_t CHANGED_COLORS = 0x4;
    static constexpr uint32_t CHANGED_TEXTURES = 0x8;
    static constexpr uint32_t CHANGED_ALL = 0xFF;
    // Change flags of PackScreenTexture.
    static constexpr uint32_t SCREEN_POSITIONS = 0x1;
    static constexpr uint32_t SCREEN_TEXTURES = 0x2;
    static constexpr uint32_t SCREEN_COLORS = 0x4;

    // The fixed-function layout of one vertex: elements in this order without gaps.
    struct VertexLayout {
        DWORD m_uiFVF = 0;
        uint32_t m_uiStride = 0;
        uint32_t m_uiWeightOffset = 0;   // three blend weights, with D3DFVF_XYZB3
        uint32_t m_uiNormalOffset = 0;   // with D3DFVF_NORMAL
        uint32_t m_uiColorOffset = 0;    // with D3DFVF_DIFFUSE
        uint32_t m_uiTextureOffset = 0;  // set i at + 8 i
        uint32_t m_uiTextureSets = 0;

        bool HasWeights() const { return (m_uiFVF & D3DFVF_POSITION_MASK) == D3DFVF_XYZB3; }
        bool HasNormals() const { return (m_uiFVF & D3DFVF_NORMAL) != 0; }
        bool HasColors() const { return (m_uiFVF & D3DFVF_DIFFUSE) != 0; }
    };

    // Device referenced, frame counter 0, no scratch buffer.
    static NiDX9VertexBufferManager* Create(IDirect3DDevice9* device);
    ~NiDX9VertexBufferManager() override;  // releases the device and frees the scratch buffer

    // Raised by the renderer after every successful end of scene; drawing code tells frames apart by it.
    uint32_t GetFrameCount() const { return m_uiFrameCount; }
    void IncrementFrameCount() { ++m_uiFrameCount; }

    // Lets the record's group free and then allocate `stream`; stores the slice as the stream's.
    // True when a slice with a vertex buffer came back.
    bool CreateVertexBuffer(NiDX9GeometryBufferData* record, uint32_t stream);

    // Locks `size` bytes at `offset` (size 0: to the end) and returns the scratch copy to write,
    // holding the manager's lock until UnlockVB. Null, unlocked, when the buffer refuses the lock.
    void* LockVB(IDirect3DVertexBuffer9* buffer, uint32_t offset, uint32_t size, DWORD flags);
    // Copies the scratch range into the buffer, leaves the lock, unlocks. True when Unlock succeeded.
    bool UnlockVB(IDirect3DVertexBuffer9* buffer);

    // `count` elements of `elementSize` bytes from a packed source to a strided destination.
    static void CopyStrided(void* destination, const void* source, uint32_t destinationStride, uint32_t elementSize,
                            uint32_t count);

    // The layout of `data` (and of `partition`'s blend weights when it has bones). Texture sets:
    // min(the data's sets, the device's blend stages), one when the data has none.
    VertexLayout CalculateFVF(const NiGeometryData* data, const NiSkinPartition::Partition* partition) const;

    // --- packers: each returns the slice written (null on failure); with `destination` they write
    // there and lock nothing; otherwise they reuse `existing` when it still fits, else allocate ---
    // The data's record (its renderer data) gets the FVF, stride and vertex count.
    NiDX9BufferSlice* PackGeometry(NiGeometryData* data, NiSkinInstance* skin, uint32_t changes,
                                   NiDX9BufferSlice* existing, void* destination);
    // Screen-space vertices (x, y, 0, 1), then the colour, then one coordinate pair.
    NiDX9BufferSlice* PackScreenTexture(NiDX9GeometryBufferData* record, uint32_t count, const NiPoint2* positions,
                                        const NiColorRGBA* colors, const NiPoint2* textures, uint32_t changes,
                                        NiDX9BufferSlice* existing, void* destination);
    // One partition for vertex-blend skinning: vertex k is the data's vertex map[k]. Null also when
    // the map names a vertex past the data's vertex count.
    NiDX9BufferSlice* PackSkinPartition(NiGeometryData* data, NiSkinInstance* skin,
                                        NiSkinPartition::Partition* partition, uint32_t changes,
                                        NiDX9BufferSlice* current, void* destination);

    uint32_t GetScratchCapacity() const { return m_uiScratchCapacity; }

private:
    NiDX9VertexBufferManager() = default;
    // Whether `slice` can take `bytes` bytes of format `fvf` again.
    static bool CanReuse(const NiDX9BufferSlice* slice, DWORD fvf, uint32_t bytes);
    // The slice to write stream 0 of `record` into: `existing` when reusable and `mayReuse`, else a
    // new one (then `changes` becomes CHANGED_ALL, as it does for a discarding slice). Null on failure.
    NiDX9BufferSlice* PrepareStream0(NiDX9GeometryBufferData* record, NiDX9BufferSlice* existing, DWORD fvf,
                                     uint32_t bytes, bool mayReuse, uint32_t& changes);
    // Where stream 0 is written: `destination` when the caller gives one (`slice` stays as it is),
    // else the locked memory of PrepareStream0's slice (which `slice` becomes). Null on failure.
    uint8_t* OpenStream0(NiDX9GeometryBufferData* record, DWORD fvf, uint32_t bytes, bool mayReuse,
                         uint32_t& changes, NiDX9BufferSlice*& slice, void* destination);

    IDirect3DDevice9* m_pkDevice = nullptr;  // counted
    uint32_t m_uiMaxTextureSets = 0;         // the device's texture blend stages
    uint32_t m_uiFrameCount = 0;
    uint8_t* m_pucScratch = nullptr;  // NiMemAlloc'd
    uint32_t m_uiScratchCapacity = 0;
    uint8_t* m_pucLocked = nullptr;  // the locked buffer memory
    uint32_t m_uiLockedSize = 0;
    NiCriticalSection m_kLock;
};

using NiDX9VertexBufferManagerPtr = NiPointer<NiDX9VertexBufferManager>;
