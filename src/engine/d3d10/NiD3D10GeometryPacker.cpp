// NiD3D10GeometryPacker: the table and the element packer.
#include "engine/d3d10/NiD3D10GeometryPacker.h"

#include "engine/d3d10/NiD3D10VertexDescription.h"
#include "engine/main/geometry/NiAdditionalGeometryData.h"
#include "engine/main/geometry/NiGeometryData.h"
#include "engine/main/geometry/NiSkinData.h"
#include "engine/main/geometry/NiSkinInstance.h"
#include "engine/main/render/NiShaderDeclaration.h"
#include "engine/main/render/NiVertexInputEntry.h"

#include <algorithm>

namespace {

using Converter = NiDX9VertexElementConverter;
using Decl = NiShaderDeclaration;

// One heap-allocated entry per destination type, each with one function slot per source kind.
// SelectPackFunction fills the slots while the table is built. PackElement later finds an
// attribute's source, derives its kind and takes the function at that type and kind. The entry
// count is 0 until BuildTable has allocated the entries and then marks the table as built.
struct PackerTable {
    NiD3D10GeometryPacker::TableEntry* m_apkEntries[NiD3D10GeometryPacker::DESTINATION_TYPES] = {};
    uint32_t m_uiEntryCount = 0;
};

// Null before CreateTable and after DestroyTable. The functions that use it test for null, so
// lookups then give null and PackElement gives false.
PackerTable* s_pkTable = nullptr;

// The converter for a source group (1-8), by destination type; null: nothing stored.
NiD3D10GeometryPacker::PackFunction ConverterFor(uint32_t type, uint32_t group)
{
    using C = Converter;
    // The group is the 1-based row of source kinds, hence the minus one in each lookup below. A
    // group outside 1-8 would index past the arrays, so the empty kind must be handled before this
    // call.
    switch (type) {
    case Decl::SPTYPE_FLOAT1:
    case Decl::SPTYPE_FLOAT2:
    case Decl::SPTYPE_FLOAT3:
    case Decl::SPTYPE_FLOAT4: {
        // Equal, more and fewer float components: the bytes both hold are copied, the rest is 0.
        constexpr NiD3D10GeometryPacker::PackFunction kFloats[] = {
            &C::CopyFloats,         &C::Int32ToFloats,       &C::UInt32ToFloats,        &C::Int16ToFloats,
            &C::UInt16ToFloats,     &C::SignedBytesToFloats, &C::UnsignedBytesToFloats, &C::CopyFloats};
        return kFloats[group - 1];
    }
    // Raw floats (group 8) go to WriteNothing here and for the short types, while ordinary floats
    // (group 1) are converted.
    case Decl::SPTYPE_UBYTE4: {
        constexpr NiD3D10GeometryPacker::PackFunction kBytes[] = {
            &C::FloatsToUByte4,  &C::Int32ToUByte4, &C::Int32ToUByte4, &C::Int16ToUByte4,
            &C::UInt16ToUByte4,  &C::Int8ToUByte4,  &C::Int8ToUByte4,  &C::WriteNothing};
        return kBytes[group - 1];
    }
    case Decl::SPTYPE_SHORT2:
    case Decl::SPTYPE_SHORT4: {
        constexpr NiD3D10GeometryPacker::PackFunction kShorts[] = {
            &C::FloatsToShorts, &C::Int32ToShorts, &C::UInt32ToShorts, &C::UInt16ToShorts,
            &C::UInt16ToShorts, &C::Int8ToShorts,  &C::UInt8ToShorts,  &C::WriteNothing};
        return kShorts[group - 1];
    }
    // Both float groups are scaled by 255 here. Signed bytes are copied as they are, with zeros
    // for the components the source lacks.
    case Decl::SPTYPE_UBYTE4N: {
        constexpr NiD3D10GeometryPacker::PackFunction kUnorm[] = {
            &NiD3D10GeometryPacker::PackFloatToUnorm8, &C::Int32ToUByte4,  &C::Int32ToUByte4,
            &C::Int16ToUByte4,                         &C::UInt16ToUByte4, &NiD3D10GeometryPacker::PackBytesPadZero,
            &C::Int8ToUByte4,                          &NiD3D10GeometryPacker::PackFloatToUnorm8};
        return kUnorm[group - 1];
    }
    default:
        // These types keep null slots for every kind but the empty one, and PackElement fails when
        // it meets a null slot.
        return nullptr;
    }
}

NiD3D10GeometryPacker::PackFunction ColourFunctionFor(uint32_t kind)
{
    // Only floats with three or four components count as a colour, but raw floats are accepted
    // with one to four, since the last test takes the whole final group.
    if (kind == Converter::KIND_FLOAT + 2 || kind == Converter::KIND_FLOAT + 3 || kind >= Converter::KIND_RAW) {
        return &NiD3D10GeometryPacker::PackFloatColour;
    }
    // Only the one-component kinds match: a single 32-bit integer is taken as a whole colour. Two
    // to four such integers fall through to WriteNothing.
    if (kind == Converter::KIND_INT32 || kind == Converter::KIND_UINT32) {
        return &Converter::CopyColor32;
    }
    if (kind == Converter::KIND_INT16 + 3) {
        return &NiD3D10GeometryPacker::PackShortColourA;
    }
    if (kind == Converter::KIND_UINT16 + 3) {
        return &NiD3D10GeometryPacker::PackShortColourB;
    }
    // The groups lie one after another, so the start of the next group ends this one: kinds 21-24
    // match here and 25-28 below.
    if (kind >= Converter::KIND_INT8 && kind < Converter::KIND_UINT8) {
        return &NiD3D10GeometryPacker::PackByteColourA;
    }
    if (kind >= Converter::KIND_UINT8 && kind < Converter::KIND_RAW) {
        return &NiD3D10GeometryPacker::PackByteColourB;
    }
    return &Converter::WriteNothing;
}

} // namespace

// --- the table ---

void NiD3D10GeometryPacker::CreateTable()
{
    if (!s_pkTable) {
        s_pkTable = new PackerTable;
    }
    // Harmless on a table that is already built, because BuildTable returns early once the entry
    // count is full.
    BuildTable();
}

bool NiD3D10GeometryPacker::BuildTable()
{
    // Having no table also counts as success, so the result does not tell whether a table exists;
    // HasTable does.
    if (!s_pkTable || s_pkTable->m_uiEntryCount == DESTINATION_TYPES) {
        return true;
    }
    // The entries must exist before the second loop, because SelectPackFunction silently returns
    // for a type without one.
    for (uint32_t type = 0; type < DESTINATION_TYPES; ++type) {
        if (!s_pkTable->m_apkEntries[type]) {
            s_pkTable->m_apkEntries[type] = new TableEntry;
            s_pkTable->m_apkEntries[type]->m_uiType = type;
        }
    }
    s_pkTable->m_uiEntryCount = DESTINATION_TYPES;
    for (uint32_t type = 0; type < DESTINATION_TYPES; ++type) {
        for (uint32_t kind = 0; kind < SOURCE_KINDS; ++kind) {
            SelectPackFunction(type, kind);
        }
    }
    return true;
}

void NiD3D10GeometryPacker::SelectPackFunction(uint32_t type, uint32_t kind)
{
    // The limit is the number of real source kinds, not of slots, so slots 33-37 are never written
    // and stay null.
    if (!s_pkTable || type >= DESTINATION_TYPES || kind >= SOURCE_KINDS || !s_pkTable->m_apkEntries[type]) {
        return;
    }
    PackFunction& slot = s_pkTable->m_apkEntries[type]->m_apfnFunctions[kind];
    // This must come before the group is computed: kind 0 minus one wraps around in unsigned
    // arithmetic and would give a huge group.
    if (kind == Converter::KIND_EMPTY) {
        slot = &Converter::WriteNothing;
        return;
    }
    // Kinds 1-4 give group 1, 5-8 group 2 and so on. Kind 16 gives 15 / 4 + 1 = 4, kind 17 gives
    // 16 / 4 + 1 = 5. The component count is dropped here; the pack function gets the kind again
    // in its request.
    const uint32_t group = (kind - 1) / 4 + 1;
    slot = type == Decl::SPTYPE_D3DCOLOR ? ColourFunctionFor(kind) : ConverterFor(type, group);
}

void NiD3D10GeometryPacker::DestroyTable()
{
    if (!s_pkTable) {
        return;
    }
    // The entries are owned by the table and have to go before it, as PackerTable has no
    // destructor that frees them.
    for (TableEntry*& entry : s_pkTable->m_apkEntries) {
        delete entry;
        entry = nullptr;
    }
    delete s_pkTable;
    s_pkTable = nullptr;
}

bool NiD3D10GeometryPacker::HasTable()
{
    return s_pkTable != nullptr;
}

NiD3D10GeometryPacker::PackFunction NiD3D10GeometryPacker::GetPackFunction(uint32_t type, uint32_t kind)
{
    // Checked against the slot count, so kinds 33-37 are legal to ask for and give null.
    if (!s_pkTable || type >= DESTINATION_TYPES || kind >= FUNCTION_SLOTS || !s_pkTable->m_apkEntries[type]) {
        return nullptr;
    }
    return s_pkTable->m_apkEntries[type]->m_apfnFunctions[kind];
}

// --- the element packer ---

bool NiD3D10GeometryPacker::IsPartitionUsable(const NiSkinPartition::Partition& partition, const NiSkinInstance* skin,
                                              const NiGeometryData* data)
{
    // The triangle list pointer is required for stripped partitions too; strip lengths matter only
    // when there are strips. IsInRange runs last, after the cheap pointer tests.
    return partition.m_pusTriList && (!partition.m_usStrips || partition.m_pusStripLengths) &&
           partition.IsInRange(skin, data);
}

namespace {

// Where one entry's data come from.
struct Source {
    const void* m_pvData = nullptr;
    // A source left at this kind selects slot 0, which holds WriteNothing for every type.
    uint32_t m_uiKind = Converter::KIND_EMPTY;
    uint32_t m_uiElementSize = 0;
    uint32_t m_uiStride = 0;
    bool m_bPerPartitionVertex = false;  // stored in the partition's vertex order: no vertex map
};

void Floats(Source& source, const void* data, uint32_t components)
{
    // The data pointer may be null when the mesh lacks the array. The kind is still set, so the
    // normal function for that kind runs and writes its defaults. Three components give kind 3 and
    // 12 bytes for both size and stride.
    source.m_pvData = data;
    source.m_uiKind = Converter::KIND_FLOAT + components - 1;
    source.m_uiElementSize = components * 4;
    source.m_uiStride = components * 4;
}

// False when the parameter cannot be packed at all.
bool FindSource(int32_t parameter, const NiGeometryData* data, const NiSkinPartition::Partition* partition,
                Source& source)
{
    const uint32_t vertices = data->GetVertexCount();
    if (parameter == Decl::SHADERPARAM_POSITION) {
        Floats(source, data->GetVertices(), 3);
    } else if (parameter == Decl::SHADERPARAM_BLENDWEIGHT) {
        const uint32_t perVertex = partition ? partition->m_usBonesPerVertex : 0;
        // Without a partition the count is 0, so blend weights of an unpartitioned mesh make the
        // whole element fail.
        if (perVertex == 0 || perVertex > 4) {
            return false;
        }
        // Four weights: the fourth is derived by the shader, three are packed.
        Floats(source, partition->m_pfWeights, std::min(perVertex, 3u));
        // Replaces the stride set by Floats, because the weights array still holds every weight.
        // With four bones, 12 bytes are read per vertex but the next vertex starts 16 bytes on.
        source.m_uiStride = perVertex * 4;
        source.m_bPerPartitionVertex = true;
    } else if (parameter == Decl::SHADERPARAM_BLENDINDICES) {
        const uint32_t perVertex = partition ? partition->m_usBonesPerVertex : 0;
        if (!partition || !partition->m_pucBonePalette || perVertex == 0 || perVertex > 4) {
            return false;
        }
        source.m_pvData = partition->m_pucBonePalette;
        // Four bones per vertex give kind 25 + 3 = 28, four unsigned bytes.
        source.m_uiKind = Converter::KIND_UINT8 + perVertex - 1;
        source.m_uiElementSize = perVertex;
        source.m_uiStride = perVertex;
        source.m_bPerPartitionVertex = true;
    } else if (parameter == Decl::SHADERPARAM_NORMAL) {
        Floats(source, data->GetNormals(), 3);
    } else if (parameter == Decl::SHADERPARAM_COLOR) {
        Floats(source, data->GetColors(), 4);
    } else if (parameter >= Decl::SHADERPARAM_TEXCOORD0 && parameter <= Decl::SHADERPARAM_TEXCOORD7) {
        Floats(source, data->GetTextureSet(static_cast<uint32_t>(parameter - Decl::SHADERPARAM_TEXCOORD0)), 2);
    } else if (parameter == Decl::SHADERPARAM_TANGENT || parameter == Decl::SHADERPARAM_BINORMAL) {
        const NiPoint3* normals = data->GetNormals();
        const bool present = normals && data->GetNormalBinormalTangentMethod() != 0;
        // Normals, binormals and tangents share one array, each block as long as the vertex count.
        // With 100 vertices the binormals start at element 100 and the tangents at 200. The offset
        // is applied only when the mesh has normals and a tangent method.
        const size_t skip = (parameter == Decl::SHADERPARAM_TANGENT ? 2 : 1) * size_t(vertices);
        Floats(source, present ? normals + skip : nullptr, 3);
    } else if (parameter < 0) {
        // A negative parameter names an extra data stream: the top bit is the mark and the other
        // 31 bits are the index, so 0x80000002 means stream 2. If the stream is missing or
        // rejected, the source stays empty and the result is still true.
        NiAdditionalGeometryData* extra = data->GetAdditionalGeometryData();
        unsigned char* bytes = nullptr;
        uint32_t type = 0, totalSize = 0, unitSize = 0, stride = 0;
        uint16_t streamVertices = 0;
        // A stream too short for the mesh stays unused: it would be read past its end.
        if (extra &&
            extra->GetDataStream(static_cast<uint32_t>(parameter) & 0x7FFFFFFFu, bytes, type, streamVertices,
                                 totalSize, unitSize, stride) &&
            bytes && streamVertices >= vertices && type < NiD3D10GeometryPacker::SOURCE_KINDS) {
            source.m_pvData = bytes;
            source.m_uiKind = type;
            source.m_uiElementSize = unitSize;
            source.m_uiStride = stride;
        }
    } else {
        return false;
    }
    return true;
}

} // namespace

bool NiD3D10GeometryPacker::PackElement(const ElementRequest& request)
{
    const NiVertexInputEntry* entry = request.m_pkEntry;
    // The type test also keeps the index into the table's entries in range.
    if (!request.m_pvDest || !request.m_pkData || !entry || entry->m_uiDataType >= Decl::SPTYPE_NONE) {
        return false;
    }
    uint32_t type = entry->m_uiDataType;
    if (type == Decl::SPTYPE_D3DCOLOR) {
        // Colour entries are packed as four plain bytes: bone indices must keep their integer
        // values, anything else is normalised. From here on the table row and the element size are
        // those of the replacement type.
        type = entry->m_iParameter == Decl::SHADERPARAM_BLENDINDICES ? Decl::SPTYPE_UBYTE4 : Decl::SPTYPE_UBYTE4N;
    }
    if (!s_pkTable || !s_pkTable->m_apkEntries[type]) {
        return false;
    }
    const uint32_t destSize = NiD3D10VertexDescription::GetElementSize(type);

    NiSkinPartition* skinPartition = request.m_pkSkin ? request.m_pkSkin->GetSkinPartition() : nullptr;
    // A skin partition object with no partitions gives no passes, and the result is true with
    // nothing written.
    const uint32_t passes = skinPartition ? skinPartition->GetPartitionCount() : 1;
    auto* dest = static_cast<uint8_t*>(request.m_pvDest);
    for (uint32_t pass = 0; pass < passes; ++pass) {
        const NiSkinPartition::Partition* partition = skinPartition ? &skinPartition->GetPartitions()[pass] : nullptr;
        if (partition && !IsPartitionUsable(*partition, request.m_pkSkin, request.m_pkData)) {
            // The destination does not advance, so the usable partitions lie directly one after
            // another without gaps.
            continue;
        }
        Source source;
        // Runs even when an override is given, since the override replaces the data, size and
        // stride but keeps the kind found here. The override's data must therefore be laid out as
        // that kind.
        if (!FindSource(entry->m_iParameter, request.m_pkData, partition, source)) {
            return false;
        }
        if (request.m_pvOverrideSource) {
            source.m_pvData = request.m_pvOverrideSource;
            source.m_uiElementSize = destSize;
            source.m_uiStride = request.m_uiOverrideStride;
        }
        const PackFunction function = GetPackFunction(type, source.m_uiKind);
        if (!function) {
            return false;
        }
        PackRequest pack;
        pack.m_usDestType = static_cast<uint16_t>(type);
        pack.m_usSourceKind = static_cast<uint16_t>(source.m_uiKind);
        pack.m_usCount = partition ? partition->m_usVertices : request.m_usVertexCount;
        // Mesh arrays are in mesh order, so element i is read from vertex map[i]. Weights and bone
        // indices are already in partition order, and mapping them would pick another vertex's
        // data.
        pack.m_pusIndices = (partition && !source.m_bPerPartitionVertex) ? partition->m_pusVertexMap : nullptr;
        pack.m_pvSource = source.m_pvData;
        pack.m_uiSourceElementSize = source.m_uiElementSize;
        pack.m_uiSourceStride = source.m_uiStride;
        pack.m_uiDestElementSize = destSize;
        pack.m_uiDestStride = request.m_uiDestStride;
        pack.m_pvDest = dest;
        // Stops at the first partition that packs nothing; the earlier ones stay written.
        if (function(pack) == 0) {
            return false;
        }
        // Moves to the next partition's first vertex: 100 vertices at a stride of 32 advance 3200
        // bytes. The offset of the element within the vertex is kept, as the stride covers whole
        // vertices.
        dest += size_t(pack.m_usCount) * request.m_uiDestStride;
    }
    return true;
}
