#pragma once
// A vertex packing definition of a binary shader: which vertex data goes into which stream and
// shader input register, in which data type. Implementations name the definition they use.

#include "engine/main/object/NiPointer.h"
#include "engine/shaderlib/NSBString.h"
#include "engine/system/NiMemObject.h"
#include "engine/system/NiTLinkedList.h"

#include <cstdint>

class NSBStream;
class NiD3D10VertexDescription;
class NiD3DShaderDeclaration;
class NiRenderer;
class NiShaderDeclaration;

class NSBPackingDef : public NiMemObject {
public:
    // Vertex data an entry takes (INPUT_*), or INPUT_EXTRADATA | index for extra data.
    static constexpr uint32_t INPUT_POSITION = 0;
    static constexpr uint32_t INPUT_BLENDWEIGHT = 1;
    static constexpr uint32_t INPUT_BLENDINDICES = 2;
    static constexpr uint32_t INPUT_NORMAL = 3;
    static constexpr uint32_t INPUT_COLOR = 4;
    static constexpr uint32_t INPUT_TEXCOORD0 = 5;  // to INPUT_TEXCOORD0 + 7
    static constexpr uint32_t INPUT_TANGENT = 13;
    static constexpr uint32_t INPUT_BINORMAL = 14;
    static constexpr uint32_t INPUT_EXTRADATA = 0x80000000;
    static constexpr uint32_t INPUT_NONE = 0xFFFFFFFF;
    // Data types: 0 Float1 ... 19 Float2H (20-26 are types of the text format only).
    static constexpr uint32_t TYPE_COUNT = 20;
    static constexpr uint32_t TYPE_NONE = 0x7FFFFFFF;
    static constexpr uint32_t USAGE_FROM_INPUT = 14;  // the usage follows from the input
    static constexpr uint32_t MAX_STREAMS = 64;       // streams GetStreamStats counts

    class Entry : public NiMemObject {
    public:
        uint32_t m_uiStream = 0;
        uint32_t m_uiRegister = 0;
        uint32_t m_uiInput = INPUT_NONE;
        uint32_t m_uiType = TYPE_NONE;
        uint32_t m_uiTessellation = 0;
        uint32_t m_uiUsage = 0;
        uint32_t m_uiUsageIndex = 0;
    };

    NSBPackingDef() = default;
    ~NSBPackingDef();  // frees the entries
    NSBPackingDef(const NSBPackingDef&) = delete;
    NSBPackingDef& operator=(const NSBPackingDef&) = delete;

    const char* GetName() const { return m_kName.Get(); }
    void SetName(const char* name) { m_kName.Set(name); }
    // Set by the text format and kept in files; nothing reads it.
    bool GetFixedFunction() const { return m_bFixedFunction; }
    void SetFixedFunction(bool value) { m_bFixedFunction = value; }

    // Appends an entry, or, when one of that stream and register exists, overwrites its other
    // fields and reports a warning.
    bool AddPackingEntry(uint32_t stream, uint32_t shaderRegister, uint32_t input, uint32_t type,
                         uint32_t tessellation, uint32_t usage, uint32_t usageIndex);
    // Appends an entry as it is (file reading); the definition takes it over.
    void AddEntry(Entry* entry);

    unsigned int GetEntryCount() const { return m_kEntries.GetSize(); }
    // Iteration in order: the first entry, then each next one; null at the end.
    const Entry* GetFirstEntry();
    const Entry* GetNextEntry();
    // The number of distinct streams below MAX_STREAMS the entries use, and the most entries that
    // share one of them.
    void GetStreamStats(uint32_t& streamCount, uint32_t& maxEntriesPerStream) const;

    // A Direct3D 9 declaration of the entries: streams up to the highest used, entries numbered per
    // stream in list order. Null when the renderer makes none or a data type has no Direct3D 9
    // declaration type (reported).
    NiPointer<NiD3DShaderDeclaration> BuildDeclaration(NiRenderer* renderer);
    // The Direct3D 9 declaration type of a data type; false for types Direct3D 9 lacks.
    static bool ToD3D9DataType(uint32_t type, uint32_t& declarationType);
    // The same for a Direct3D 10 vertex description (defined in the Direct3D 10 library): its
    // shape and entries as above; null when a data type has no declaration type (reported).
    NiPointer<NiD3D10VertexDescription> BuildD3D10VertexDescription();
    // What both build on: the shape (streams up to the highest used, most entries on one stream;
    // false, reported, for a data type without a declaration type), then every entry defined,
    // numbered per stream in list order (so streams 0, 1, 0 give entries 0, 0, 1: a later entry of
    // an earlier stream never overwrites one of its entries).
    bool MeasureDeclaration(uint32_t& entriesPerStream, uint32_t& streamCount);
    void DefineEntries(NiShaderDeclaration& declaration);

    // --- binary shader files: name (text), flag (bool), u32 count and per entry stream, register,
    // input, data type, tessellation, usage and usage index (u32 each) ---
    bool SaveBinary(NSBStream& stream) const;
    bool LoadBinary(NSBStream& stream);

private:
    NSBString m_kName;
    bool m_bFixedFunction = false;
    NiTLinkedList<Entry*> m_kEntries;
    NiTListIterator m_kIterator = nullptr;
};
