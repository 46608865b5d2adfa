#pragma once
// The Direct3D 9 shader declaration: turns the engine declaration's entries into a
// D3DVERTEXELEMENT9 array and an IDirect3DVertexDeclaration9 (streams packed tightly, in entry
// order), and packs a geometry's or skin partition's vertex data into a vertex buffer to match, one
// stream per call, converting each element through the packing table.
//
// Made through the renderer's CreateShaderDeclaration (Create). The Direct3D declaration is built on
// first use and again after any entry change (FlagModified releases it); the element array only
// grows.
//
// The packing table (InitPackingTable / ShutdownPackingTable, the renderer library's start-up and
// shutdown) holds one routine per (destination D3DDECLTYPE 0-17, source kind 0-37).
//
// Render thread only.

#include "engine/dx9/NiDX9VertexElementConverter.h"
#include "engine/main/render/NiShaderDeclaration.h"
#include "engine/main/geometry/NiSkinPartition.h"

#include <d3d9.h>

#include <cstdint>
#include <vector>

class NiDX9Renderer;
class NiDX9VertexBufferManager;
class NiGeometryData;
class NiSkinInstance;
struct NiDX9BufferSlice;

class NiD3DShaderDeclaration : public NiShaderDeclaration {
    NI_DECLARE_RTTI

public:
    static constexpr uint32_t SOURCE_KINDS = 38;
    using Routine = NiDX9VertexElementConverter::Routine;

    // A declaration of that size bound to `renderer`; null without a renderer or device, or for more
    // streams than the device takes (MaxStreams).
    static NiD3DShaderDeclaration* Create(NiDX9Renderer* renderer, uint32_t entriesPerStream, uint32_t streamCount);
    ~NiD3DShaderDeclaration() override;  // frees the elements, releases the declaration and the device

    // Sets the modified flag and releases the Direct3D declaration.
    void FlagModified() override;

    // --- the operations added here, in their fixed order ---
    virtual bool IsDirect3DDeclaration() const { return true; }
    // The stream's stride after a rebuild when modified; 0 out of range.
    virtual uint32_t GetStreamStride(uint32_t stream);
    virtual void SetSoftwareProcessing(bool software) { m_bSoftwareProcessing = software; }
    virtual bool GetSoftwareProcessing() const { return m_bSoftwareProcessing; }
    // Packs stream `stream` of `data` (or of `partition`, whose vertex map picks the mesh vertices;
    // with a skin and no partition, positions and normal vectors are skinned in software). Only the
    // kinds `dirtyFlags` name are written (1 positions, 2 normals/tangents/binormals, 4 colours, 8
    // texture coordinates; other data always), all of them when a new buffer is made. Writes to
    // `destination` when given, else to `current` when it still fits, else to a new slice. Returns
    // the slice written; `current` unchanged for no vertices; null on failure.
    virtual NiDX9BufferSlice* PackVertices(NiGeometryData* data, NiSkinInstance* skin,
                                           NiSkinPartition::Partition* partition, uint32_t dirtyFlags,
                                           NiDX9BufferSlice* current, uint32_t stream, void* destination);
    // Rebuilds when modified; true when a declaration exists.
    virtual bool GetDirect3DDeclaration(IDirect3DVertexDeclaration9*& declaration, uint32_t& streamCount);
    // The declaration, rebuilt when modified; null when no entry is defined or the device refuses it.
    virtual IDirect3DVertexDeclaration9* BuildDirect3DDeclaration();

    // --- what the last build made ---
    uint32_t GetElementCount() const { return m_uiElementCount; }  // end marker included
    const D3DVERTEXELEMENT9* GetElements() const { return m_kElements.data(); }
    uint32_t GetEntryOffset(uint32_t entryIndex, uint32_t stream) const;  // 0 out of range

    // The entry to use for a shader input semantic (parameter and type by usage); false for usages
    // the table lacks and texture indices above 7. `usageOut` is `usage`; `extraName` is null.
    static bool MapSemantic(uint32_t usage, uint32_t usageIndex, int32_t& parameter, uint32_t& type,
                            uint32_t& usageOut, const char*& extraName);
    static void InitPackingTable();
    static void ShutdownPackingTable();
    static bool IsPackingTableReady() { return ms_bPackingTableReady; }
    // The routine for (type, kind); WriteNothing before InitPackingTable or out of range.
    static Routine GetPackingRoutine(uint32_t type, uint32_t kind);
    static uint32_t GetTypeSize(uint32_t type);  // bytes of a D3DDECLTYPE; 0 for unused

private:
    NiD3DShaderDeclaration(NiDX9Renderer* renderer, uint32_t entriesPerStream, uint32_t streamCount);

    struct Source;
    bool FindSource(const NiVertexInputEntry& entry, NiGeometryData* data, NiSkinPartition::Partition* partition,
                    Source& source) const;
    void PackEntry(const NiVertexInputEntry& entry, NiGeometryData* data, NiSkinPartition::Partition* partition,
                   uint32_t count, uint8_t* destination, uint32_t stride) const;

    static Routine ms_aapfnPacking[NiDX9VertexElementConverter::DESTINATION_TYPES][SOURCE_KINDS];
    static bool ms_bPackingTableReady;

    NiDX9Renderer* m_pkRenderer = nullptr;
    NiDX9VertexBufferManager* m_pkVBManager = nullptr;
    IDirect3DDevice9* m_pkDevice = nullptr;  // counted
    std::vector<D3DVERTEXELEMENT9> m_kElements;  // capacity only grows
    uint32_t m_uiElementCount = 0;
    IDirect3DVertexDeclaration9* m_pkDeclaration = nullptr;  // counted
    std::vector<uint32_t> m_kStrides;  // per stream
    std::vector<uint32_t> m_kOffsets;  // per stream x entry
    bool m_bSoftwareProcessing = false;
};

using NiD3DShaderDeclarationPtr = NiPointer<NiD3DShaderDeclaration>;
