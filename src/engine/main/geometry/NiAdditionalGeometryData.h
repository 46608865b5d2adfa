#pragma once
// Per-vertex data beyond positions, normals, colours and texture coordinates (extra shader inputs)
// for one geometry-data object.
//
// The data are described by typed streams (DataStream descriptors); the bytes live in data blocks,
// several streams possibly interleaved in one block. The renderer reads a stream through
// GetDataStream when it builds vertex buffers.
//
// In a NIF file a block is written as runs: streams that overlap or touch are written together, and
// each run lists the component byte sizes of one vertex's data so that a big-endian file can be
// swapped value by value. A loaded run never writes past its block (what a run holds beyond it is
// read and dropped), and GetDataStream never hands out a stream whose elements reach past it.
// Runs carry only what the streams name, so a block may be larger than its runs (a padded stride, a
// block no stream uses): the load takes block sizes against the stream's allowance for declared
// memory instead of the bytes that follow, and a save leaves out a run that would start beyond its
// block, so that every save loads again.

#include "engine/main/object/NiObject.h"
#include "engine/system/NiTArray.h"

#include <cstdint>
#include <vector>

class NiAdditionalGeometryData : public NiObject {
    NI_DECLARE_STREAMABLE(NiAdditionalGeometryData)

public:
    // Element types; within each group of four the trailing number is the component count.
    enum Types : uint32_t {
        AGD_NITYPE_INVALID = 0,
        AGD_NITYPE_FLOAT1 = 1,  // 1-4: 4-byte components
        AGD_NITYPE_FLOAT2,
        AGD_NITYPE_FLOAT3,
        AGD_NITYPE_FLOAT4,
        AGD_NITYPE_LONG1 = 5,  // 5-8: 4 bytes
        AGD_NITYPE_LONG2,
        AGD_NITYPE_LONG3,
        AGD_NITYPE_LONG4,
        AGD_NITYPE_ULONG1 = 9,  // 9-12: 4 bytes
        AGD_NITYPE_ULONG2,
        AGD_NITYPE_ULONG3,
        AGD_NITYPE_ULONG4,
        AGD_NITYPE_SHORT1 = 13,  // 13-16: 2 bytes
        AGD_NITYPE_SHORT2,
        AGD_NITYPE_SHORT3,
        AGD_NITYPE_SHORT4,
        AGD_NITYPE_USHORT1 = 17,  // 17-20: 2 bytes
        AGD_NITYPE_USHORT2,
        AGD_NITYPE_USHORT3,
        AGD_NITYPE_USHORT4,
        AGD_NITYPE_BYTE1 = 21,  // 21-24: 1 byte
        AGD_NITYPE_BYTE2,
        AGD_NITYPE_BYTE3,
        AGD_NITYPE_BYTE4,
        AGD_NITYPE_UBYTE1 = 25,  // 25-28: 1 byte
        AGD_NITYPE_UBYTE2,
        AGD_NITYPE_UBYTE3,
        AGD_NITYPE_UBYTE4,
        AGD_NITYPE_BLEND1 = 29,  // 29-32: 1 byte
        AGD_NITYPE_BLEND2,
        AGD_NITYPE_BLEND3,
        AGD_NITYPE_BLEND4,
        AGD_NITYPE_COUNT = 33,  // end marker
    };

    // One stream: where its elements lie in which block.
    class DataStream : public NiMemObject {
    public:
        static constexpr uint8_t AGD_KEEP = 0x01;              // shown as "Keep"
        static constexpr uint8_t AGD_CONSISTENCY_MASK = 0x06;  // 6 counts as STATIC
        static constexpr uint8_t AGD_STATIC = 0x00;
        static constexpr uint8_t AGD_MUTABLE = 0x02;
        static constexpr uint8_t AGD_VOLATILE = 0x04;

        bool operator==(const DataStream& other) const;
        bool operator!=(const DataStream& other) const { return !(*this == other); }

        uint8_t m_ucFlags = AGD_MUTABLE;
        uint32_t m_uiType = AGD_NITYPE_INVALID;
        uint32_t m_uiUnitSize = 0;    // bytes of one element
        uint32_t m_uiTotalSize = 0;   // bytes of the stream in its block
        uint32_t m_uiStride = 0;      // bytes from one vertex's element to the next
        uint32_t m_uiBlockIndex = 0;
        uint32_t m_uiBlockOffset = 0;  // of the first element
    };

    // The bytes of one or more streams.
    class DataBlock : public NiMemObject {
    public:
        DataBlock() = default;
        ~DataBlock();  // frees the bytes
        DataBlock(const DataBlock&) = delete;
        DataBlock& operator=(const DataBlock&) = delete;

        uint32_t m_uiDataBlockSize = 0;
        unsigned char* m_pucDataBlock = nullptr;  // NiMemAlloc'd, owned
    };

    NiAdditionalGeometryData();  // no vertices, no streams, no blocks (the registry's form)
    ~NiAdditionalGeometryData() override;

    // --- building (writers, tools and tests) ---
    uint16_t GetVertexCount() const { return m_usVertexCount; }
    void SetVertexCount(uint16_t count) { m_usVertexCount = count; }
    uint32_t GetDataStreamCount() const { return m_uiDataStreamCount; }
    // Replaces the descriptors with `count` default ones (type 0, MUTABLE).
    void SetDataStreamCount(uint32_t count);
    // Fills descriptor `index`; false when it does not exist.
    bool SetDataStream(uint32_t index, uint32_t type, uint32_t unitSize, uint32_t totalSize, uint32_t stride,
                       uint32_t blockIndex, uint32_t blockOffset, uint8_t flags = DataStream::AGD_MUTABLE);
    const DataStream* GetDataStreamDescriptor(uint32_t index) const;  // null when out of range

    unsigned int GetDataBlockCount() const { return m_aDataBlocks.GetSize(); }
    const DataBlock* GetDataBlock(unsigned int index) const;  // null when out of range or empty
    // A new block of `size` bytes (a copy of `bytes`, or zeros when null) at `index`, replacing the
    // block there; the array grows to reach the index. False when out of memory or index > 65534.
    bool SetDataBlock(unsigned int index, uint32_t size, const void* bytes);

    // --- what the renderer asks ---
    // False when the index is out of range, the stream's type is 0, its block is missing or empty, or
    // the stream's elements (vertex count of them, unit size each, stride apart) do not lie inside
    // its block. Otherwise its first element and its layout. The total size is the descriptor's own
    // word and may reach past the last element (interleaved streams): read by count and stride.
    bool GetDataStream(uint32_t streamIndex, unsigned char*& data, uint32_t& type, uint16_t& vertexCount,
                       uint32_t& totalSize, uint32_t& unitSize, uint32_t& stride) const;
    // Frees block `index` and empties its slot; with `clearStreams`, every descriptor that uses it is
    // reset to type 0 with all sizes and positions 0. False when the slot does not exist or is empty.
    bool RemoveDataBlock(unsigned int index, bool clearStreams);
    // Appends the component byte sizes of the descriptor's type; types 0 and above 32 append nothing.
    static void GetUnitSizes(const DataStream& descriptor, std::vector<uint32_t>& sizes);
    static const char* GetTypeName(uint32_t type);  // "UNKNOWN!!!" above AGD_NITYPE_COUNT

    // --- NiObject operations ---
    void LoadFromStream(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;
    void CollectDebugStrings(NiDebugStringList& strings) const override;

private:
    void FreeDataStreams();
    bool LoadDataBlock(NifStream& stream, unsigned int index);
    bool LoadRun(NifStream& stream, DataBlock& block, uint32_t offset);
    void ReadRunValues(NifStream& stream, unsigned char* out, const std::vector<uint32_t>& units) const;
    void SaveDataBlock(NifStream& stream, unsigned int index) const;

    uint16_t m_usVertexCount = 0;
    uint32_t m_uiDataStreamCount = 0;
    DataStream* m_aDataStreams = nullptr;  // NiNewArray of m_uiDataStreamCount
    NiTPrimitiveArray<DataBlock*> m_aDataBlocks{0, 1};
};

using NiAdditionalGeometryDataPtr = NiPointer<NiAdditionalGeometryData>;
