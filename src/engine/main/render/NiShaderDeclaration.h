#pragma once
// A shader declaration: for each vertex stream, a fixed number of entries, each naming the piece of
// vertex data a shader reads (the shader parameter), its declaration type and its vertex usage. The
// renderer makes declarations (NiRenderer::CreateShaderDeclaration), turns them into its device
// declaration and packs geometry buffers to match; it rebuilds its side whenever the modified flag
// is set. Not streamed.
//
// Also here: the fourteen usage names (interned at engine start, released at shutdown) and the
// building of a geometry's declaration from what its materials ask for (CreateForGeometry).

#include "engine/main/object/NiObject.h"
#include "engine/main/object/NiSharedString.h"

#include <cstdint>

class NiGeometry;
struct NiVertexInputEntry;

class NiShaderDeclaration : public NiObject {
    NI_DECLARE_RTTI

public:
    // Vertex usages, in Direct3D 9 order.
    enum ShaderParameterUsage : uint32_t {
        SPUSAGE_POSITION,
        SPUSAGE_BLENDWEIGHT,
        SPUSAGE_BLENDINDICES,
        SPUSAGE_NORMAL,
        SPUSAGE_PSIZE,
        SPUSAGE_TEXCOORD,
        SPUSAGE_TANGENT,
        SPUSAGE_BINORMAL,
        SPUSAGE_TESSFACTOR,
        SPUSAGE_POSITIONT,
        SPUSAGE_COLOR,
        SPUSAGE_FOG,
        SPUSAGE_DEPTH,
        SPUSAGE_SAMPLE,
        SPUSAGE_COUNT
    };

    // Where an entry's data come from (the geometry data's vertex-data kinds); negative values
    // other than SHADERPARAM_NONE name extra vertex data.
    enum ShaderParameter : int32_t {
        SHADERPARAM_NONE = -1,
        SHADERPARAM_POSITION = 0,
        SHADERPARAM_BLENDWEIGHT = 1,
        SHADERPARAM_BLENDINDICES = 2,
        SHADERPARAM_NORMAL = 3,
        SHADERPARAM_COLOR = 4,
        SHADERPARAM_TEXCOORD0 = 5,  // 5-12: texture sets 0-7
        SHADERPARAM_TEXCOORD7 = 12,
        SHADERPARAM_TANGENT = 13,
        SHADERPARAM_BINORMAL = 14,
    };

    // Declaration types, numbered as Direct3D 9's.
    enum ShaderParameterType : uint32_t {
        SPTYPE_FLOAT1 = 0,
        SPTYPE_FLOAT2 = 1,
        SPTYPE_FLOAT3 = 2,
        SPTYPE_FLOAT4 = 3,
        SPTYPE_D3DCOLOR = 4,
        SPTYPE_UBYTE4 = 5,
        SPTYPE_SHORT2 = 6,
        SPTYPE_SHORT4 = 7,
        SPTYPE_UBYTE4N = 8,
        SPTYPE_SHORT2N = 9,
        SPTYPE_SHORT4N = 10,
        SPTYPE_USHORT2N = 11,
        SPTYPE_USHORT4N = 12,
        SPTYPE_UDEC3 = 13,
        SPTYPE_DEC3N = 14,
        SPTYPE_FLOAT16_2 = 15,
        SPTYPE_FLOAT16_4 = 16,
        SPTYPE_NONE = 17,
    };

    // The most inputs CreateForGeometry gathers; input lists are arrays of this many entries.
    static constexpr uint32_t MAX_INPUTS = 16;

    // One stream: its entries (an NiNewArray of the declaration's entries per stream).
    struct Stream {
        uint32_t m_uiEntryCount = 0;  // entries in use: one past the highest defined
        NiVertexInputEntry* m_pkEntries = nullptr;
        uint32_t m_uiStride = 0;      // the renderer's; the base neither reads nor writes it
        bool m_bUsed = false;         // the renderer's
    };

    // A declaration of `entriesPerStream` fresh entries in each of `streamCount` streams (what the
    // renderers' factories make); zero sizes make an empty one.
    NiShaderDeclaration(uint32_t entriesPerStream, uint32_t streamCount);
    ~NiShaderDeclaration() override;  // frees every stream's entries, then the streams

    // --- the virtual operations added after NiObject's, in this order ---
    // Sets an entry from its shader parameter (0-14), which gives usage and usage index, with extra
    // data 0. False for any other parameter or an index out of range.
    virtual bool DefineEntry(uint32_t entryIndex, int32_t parameter, uint32_t dataType, uint32_t stream);
    // Sets an entry in full. False (no change) when the entry or stream is out of range. An entry
    // equal to the stored one changes nothing (not even the modified flag). A blend-weight entry is
    // always stored as SPTYPE_FLOAT3.
    virtual bool DefineEntry(uint32_t stream, uint32_t entryIndex, int32_t parameter, uint32_t dataType,
                             const NiSharedString& usage, int32_t usageIndex, uint32_t extraData);
    // Back to no parameter and no type; false when out of range.
    virtual bool ClearEntry(uint32_t entryIndex, uint32_t stream);
    virtual void FlagModified();  // base: sets the modified flag

    uint32_t GetEntriesPerStream() const { return m_uiEntriesPerStream; }
    uint32_t GetStreamCount() const { return m_uiStreamCount; }
    const Stream* GetStream(uint32_t stream) const;  // null out of range
    // The entry; null when the entry or stream is out of range.
    const NiVertexInputEntry* GetEntry(uint32_t entryIndex, uint32_t stream) const;
    bool IsModified() const { return m_bModified; }
    void ClearModified() { m_bModified = false; }  // the renderer, after rebuilding its side

    // --- building a geometry's declaration ---
    // Gathers the inputs that the geometry's materials ask for (the active one, the others, the
    // renderer's default material; the geometry's own inputs where a material asks for them), asks
    // the current renderer for a declaration that holds them and makes it the geometry's. False,
    // with the geometry's declaration unchanged, for a null geometry, when nothing asks for any
    // input, or when there is no renderer or it makes no declaration.
    static bool CreateForGeometry(NiGeometry* geometry);
    // Appends each input of `source` (up to its end entry, at most MAX_INPUTS) that `destination`
    // (MAX_INPUTS entries, `count` in use) lacks by usage and usage index. False when an input
    // finds the destination full: the first MAX_INPUTS stay.
    static bool MergeInputs(NiVertexInputEntry* destination, const NiVertexInputEntry* source, uint32_t& count);
    // The inputs the geometry's own data provide, all on stream 0, ended by an end entry: position;
    // blend weights (and indices) with a skin partition; normal; colour; texture sets; binormal and
    // tangent. `entries` holds MAX_INPUTS.
    static void GetGeometryInputs(NiVertexInputEntry* entries, NiGeometry* geometry);

    // --- usage names ---
    static void InitializeUsageNames();  // interns the fourteen names
    static void ShutdownUsageNames();    // back to null handles
    // The usage's name ("POSITION" ...); the null handle before start-up or for a usage past the table.
    static const NiSharedString& GetUsageName(uint32_t uiUsage);

protected:
    NiVertexInputEntry* FindEntry(uint32_t entryIndex, uint32_t stream) const;  // null out of range

private:
    uint32_t m_uiEntriesPerStream = 0;
    uint32_t m_uiStreamCount = 0;
    Stream* m_pkStreams = nullptr;  // NiNewArray of m_uiStreamCount
    bool m_bModified = false;
};

using NiShaderDeclarationPtr = NiPointer<NiShaderDeclaration>;
