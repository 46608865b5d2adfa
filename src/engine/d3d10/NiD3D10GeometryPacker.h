#pragma once
// Packs one vertex attribute of many vertices from the engine's separate arrays into one element of
// an interleaved Direct3D 10 vertex buffer.
//
// The table holds a pack function per destination element type (the 18 declaration types) and
// source kind (0 no data; 1-32 eight groups of four, the place in the group being the component
// count: 32-bit floats, signed and unsigned 32-bit, signed and unsigned 16-bit, signed and unsigned
// 8-bit integers, raw 32-bit floats). It is built at library start-up and destroyed at shut-down;
// read-only in between. Most functions are the Direct3D 9 renderer's converters; the colour and
// normalised-byte ones are this class's own. Each function writes `count` elements at the
// destination stride (taking source vertex map[i] for element i when a map is given; defaults
// without source data) and returns the bytes written, 0 when it packed nothing.
//
// PackElement picks the source for a declaration entry (positions, weights and bone indices of a
// skin partition, normals, colours, texture sets, tangents, binormals, extra data streams) and walks
// the skin partitions. Rendering thread only.

#include "engine/dx9/NiDX9VertexElementConverter.h"
#include "engine/main/geometry/NiSkinPartition.h"

#include <cstdint>

class NiGeometryData;
class NiSkinInstance;
struct NiVertexInputEntry;

class NiD3D10GeometryPacker {
public:
    using PackRequest = NiDX9VertexElementConverter::Context;
    using PackFunction = NiDX9VertexElementConverter::Routine;

    static constexpr uint32_t DESTINATION_TYPES = 18;
    static constexpr uint32_t SOURCE_KINDS = 33;  // 0-32
    static constexpr uint32_t FUNCTION_SLOTS = 38;

    // One destination type's functions, indexed by source kind (33-37 stay empty).
    struct TableEntry {
        uint32_t m_uiType = 0;
        PackFunction m_apfnFunctions[FUNCTION_SLOTS] = {};
    };

    // --- the table ---
    static void CreateTable();   // allocates the empty table and builds it
    static bool BuildTable();    // true; nothing when the table already has its 18 entries
    static void SelectPackFunction(uint32_t type, uint32_t kind);
    static void DestroyTable();  // clears every slot and frees the table
    static bool HasTable();
    // The function for (type, kind); null without a table or for an empty slot.
    static PackFunction GetPackFunction(uint32_t type, uint32_t kind);

    // --- packing one element ---
    struct ElementRequest {
        uint16_t m_usVertexCount = 0;  // for the single pass without partitions
        NiGeometryData* m_pkData = nullptr;
        NiSkinInstance* m_pkSkin = nullptr;  // its partitions are walked when it has some
        const NiVertexInputEntry* m_pkEntry = nullptr;
        uint32_t m_uiDestStride = 0;
        void* m_pvDest = nullptr;
        const void* m_pvOverrideSource = nullptr;  // replaces the chosen source
        uint32_t m_uiOverrideStride = 0;           // 0 repeats one value for every vertex
    };
    // True when every partition (or the single pass) was packed. False, with the destination partly
    // written, for a null destination or data, type 17, a type or (type, kind) without a function,
    // blend data without a partition, an unknown parameter or a function that wrote nothing.
    // Partitions that fail IsPartitionUsable are skipped (the geometry packers skip them too).
    static bool PackElement(const ElementRequest& request);

    // A partition from a file is used only when it has a vertex map naming vertices of the mesh,
    // every palette bone exists in the skin and it has its index list (and strip lengths).
    static bool IsPartitionUsable(const NiSkinPartition::Partition& partition, const NiSkinInstance* skin,
                                  const NiGeometryData* data);

    // --- this class's pack functions ---
    // Four floats (three: alpha 1) as the bytes R, G, B, A, each x 255 rounded (ties to even) and held
    // to 0-255 (NaN 0). Without data every byte is 255.
    static uint32_t PackFloatColour(const PackRequest& request);
    // The high byte of each of four 16-bit components as R, G, B, A; without data 255s.
    static uint32_t PackShortColourA(const PackRequest& request);  // signed (kind 16)
    static uint32_t PackShortColourB(const PackRequest& request);  // unsigned (kind 20)
    // Bytes 0-2 and byte 3, or 255 as byte 3 for three components; a byte the element lacks is 0.
    // Without data 255s.
    static uint32_t PackByteColourA(const PackRequest& request);  // kinds 21-24
    static uint32_t PackByteColourB(const PackRequest& request);  // kinds 25-28
    // The source's float components x 255 as PackFloatColour rounds them, 255 for the missing ones;
    // without data zeros.
    static uint32_t PackFloatToUnorm8(const PackRequest& request);
    // The source's kind - 20 bytes, the rest 0; without data zeros.
    static uint32_t PackBytesPadZero(const PackRequest& request);
};
