#pragma once
// The Direct3D 10 shader-constant map: the named values one program reads from one of its constant
// buffers (by default "$Globals"), each entry placed at a register and component of that buffer,
// and the per-draw fill of the buffer. Places come from the program's reflection when there is one
// (SetupConstantBuffer), else from packing the entries in order (ComputeLayout).
//
// Entries come from shader description files: the fill never reads past an entry's data nor
// writes past the buffer; an entry that cannot be written is skipped and the update answers 1.
//
// Files: NiD3D10ShaderConstantMap.cpp (entries), _layout.cpp (places and the buffer),
// _update.cpp (the per-draw fill), _predefined.cpp (predefined values and bone arrays),
// _values.cpp (attribute, operator and object values).

#include "engine/d3d10/NiD3D10DataStream.h"
#include "engine/main/object/NiSharedString.h"
#include "engine/main/render/NiShaderConstantEntry.h"
#include "engine/main/render/NiShaderConstantMap.h"
#include "engine/main/geometry/NiSkinPartition.h"

#include <cstdint>
#include <vector>

struct ID3D10ShaderReflection;
class NiBound;
class NiDynamicEffectState;
class NiExtraData;
class NiGeometry;
class NiGeometryData;
class NiPropertyState;
class NiSCMExtraData;
class NiSkinInstance;
class NiTransform;

// The constant buffer a map fills, with its index among the program's constant buffers (-1 until a
// reflection says it).
class NiD3D10ConstantBufferHolder : public NiRefObject {
public:
    NiD3D10DataStreamPtr m_spStream;
    int32_t m_iBufferIndex = -1;
};

using NiD3D10ConstantBufferHolderPtr = NiPointer<NiD3D10ConstantBufferHolder>;

class NiD3D10ShaderConstantMap : public NiShaderConstantMap {
public:
    static constexpr uint32_t RESULT_SUCCESS = 0;
    static constexpr uint32_t RESULT_FAILED = 1;  // an update that left an entry out
    static constexpr uint32_t RESULT_ENTRY_NOT_FOUND = 16;
    static constexpr uint32_t RESULT_DUPLICATE_ENTRY = 32;
    static constexpr uint32_t RESULT_INSERT_FAILED = 48;
    static constexpr uint32_t RESULT_INVALID = 64;

    // Placement words: 0x10000000 + component (bits 24-27) + register (bits 0-15) for the start;
    // the same with the component and register counts for the extent, plus FULL_ROWS when every
    // full row is written as a whole register. Words outside 0x1xxxxxxx mean "not placed".
    static constexpr uint32_t PLACE_TAG = 0x10000000u;
    static constexpr uint32_t FULL_ROWS = 0x00800000u;
    static uint32_t MakePlace(uint32_t registers, uint32_t components, bool fullRows = false)
    {
        return PLACE_TAG | (components << 24) | (registers & 0xFFFF) | (fullRows ? FULL_ROWS : 0);
    }
    static bool IsPlace(uint32_t word) { return (word & 0xF0000000u) == PLACE_TAG; }
    static uint32_t PlaceRegisters(uint32_t word) { return word & 0xFFFF; }
    static uint32_t PlaceComponents(uint32_t word) { return (word >> 24) & 0xF; }

    // Where one entry goes, beside the entry itself.
    struct Slot {
        NiShaderConstantEntryPtr m_spEntry;
        uint32_t m_uiStart = 0;        // placement word, 0: not placed
        uint32_t m_uiCount = 0;        // placement word of the whole value
        uint32_t m_uiElement = 0;      // placement word of one array element (0: not an array)
        uint32_t m_uiElements = 1;     // array elements
        bool m_bPackedAtCreation = false;
        bool m_bTranspose = true;      // cleared by a row-major matrix in the reflection
        bool m_bHadRegister = false;   // added with a register: removal invalidates the layout
    };

    explicit NiD3D10ShaderConstantMap(uint32_t programType);
    ~NiD3D10ShaderConstantMap() override;  // releases the global entries' registrations

    // --- adding (the base's slots; the base's InsertEntry refuses duplicates (32) and unknown kinds (64)) ---
    // The mapping number becomes the extra value; "TaylorSin" and "TaylorCos" own their constants.
    uint32_t InsertPredefinedEntry(const char* key, uint32_t extra, uint32_t shaderRegister,
                                   const char* variableName) override;
    uint32_t InsertAttributeEntry(const char* key, uint32_t flags, uint32_t extra, uint32_t shaderRegister,
                                  uint32_t registerCount, const char* variableName, uint32_t dataSize,
                                  uint32_t dataStride, const void* data, bool copyData) override;
    // Typed by the data size; a size that names no type gets a packed place of its own.
    uint32_t InsertConstantEntry(const char* key, uint32_t flags, uint32_t extra, uint32_t shaderRegister,
                                 uint32_t registerCount, const char* variableName, uint32_t dataSize,
                                 uint32_t dataStride, const void* data, bool copyData) override;
    // Registers the constant with the shader registry; a registration refused (a name of another
    // type) drops the entry again and answers 64.
    uint32_t InsertGlobalEntry(const char* key, uint32_t flags, uint32_t extra, uint32_t shaderRegister,
                               uint32_t registerCount, const char* variableName, uint32_t dataSize,
                               uint32_t dataStride, const void* data, bool copyData) override;
    uint32_t InsertOperatorEntry(const char* key, uint32_t flags, uint32_t extra, uint32_t shaderRegister,
                                 uint32_t registerCount, const char* variableName) override;
    // The object mapping number goes to the extra value's low half, the effect index `extra` to its high half.
    uint32_t InsertObjectEntry(const char* key, uint32_t flags, uint32_t extra, uint32_t shaderRegister,
                               const char* variableName) override;

    // --- the virtual operations added here, in their fixed order ---
    virtual uint32_t RemoveEntry(const char* key);  // 16 when absent
    virtual NiShaderConstantEntry* GetEntry(const char* key) const;  // any case
    NiShaderConstantEntry* GetEntryAtIndex(uint32_t index) const override;  // null past the end
    uint32_t GetEntryCount() const override { return static_cast<uint32_t>(m_kSlots.size()); }

    // --- places and the buffer (NiD3D10ShaderConstantMap_layout.cpp) ---
    // Packs every entry with a register or a variable name in order; answers the bytes they take.
    uint32_t ComputeLayout();
    // Places from the program's reflection of the map's buffer; false (and the map idle) when the
    // program has no such buffer. A valid layout is kept until an entry change clears it.
    bool SetupConstantBuffer(ID3D10ShaderReflection* reflection);
    const Slot* GetSlot(uint32_t index) const { return index < m_kSlots.size() ? &m_kSlots[index] : nullptr; }
    bool IsLayoutValid() const { return m_bLayoutValid; }
    uint32_t GetLayoutSize() const { return m_uiLayoutSize; }
    void SetBufferName(const char* name) { m_kBufferName = NiSharedString(name); }
    const NiSharedString& GetBufferName() const { return m_kBufferName; }
    NiD3D10ConstantBufferHolder* GetBufferHolder() const { return m_spBuffer; }

    // What one draw offers the values; every pointer may be null.
    struct DrawInputs {
        NiGeometry* m_pkGeometry = nullptr;  // its extra data: attributes, the update time, the cache
        const NiSkinInstance* m_pkSkin = nullptr;
        const NiSkinPartition::Partition* m_pkPartition = nullptr;  // the bones a bone array writes
        const NiGeometryData* m_pkGeometryData = nullptr;
        const NiPropertyState* m_pkState = nullptr;         // texturing, material, alpha and fog
        const NiDynamicEffectState* m_pkEffects = nullptr;  // lights and texture effects
        const NiTransform* m_pkWorld = nullptr;
        const NiBound* m_pkWorldBound = nullptr;
        uint32_t m_uiPass = 0;
    };

    // --- the per-draw fill (NiD3D10ShaderConstantMap_update.cpp) ---
    // Lays the entries out when needed, then writes each placed entry into the buffer: 0 when all
    // were written, 1 when one was not or there is no buffer to write. No entries: 0, untouched.
    uint32_t UpdateConstantBuffer(const DrawInputs& inputs);

    // The value of a predefined matrix mapping (1-32, 96-99) from the current Direct3D 10 renderer
    // into `out` (16 floats, row-major), transposed per the switch; false without renderer, skin
    // or inverse.
    static bool ComputePredefinedMatrix(uint32_t mapping, bool transpose, float (&out)[16],
                                        const NiSkinInstance* skin = nullptr);

private:
    static NiShaderConstantEntryPtr NewEntry(const char* key, uint32_t flags, uint32_t extra,
                                             uint32_t shaderRegister, const char* variableName);
    uint32_t Store(Slot slot);
    int32_t FindIndex(const char* key) const;
    bool EnsureBuffer(uint32_t size);
    bool WriteEntry(const Slot& slot, uint8_t* buffer, uint32_t bufferSize);
    // The value of a computed entry into the scratch (64 bytes): false when it has none.
    bool ComputeValue(const Slot& slot, float (&out)[16], uint32_t depth = 0);
    bool ComputePredefined(const Slot& slot, float (&out)[16]);  // _predefined.cpp
    // An attribute entry's extra data (the geometry's attribute cache first), or null (_values.cpp).
    NiExtraData* FindAttribute(const NiShaderConstantEntry& entry);
    static bool AttributeValue(const NiShaderConstantEntry& entry, NiExtraData* extraData, float (&out)[16]);
    // A constant's or global's data (at most 64 bytes); false without data.
    static bool CopyData(const NiShaderConstantEntry& entry, float (&out)[16]);
    bool ComputeOperator(const Slot& slot, float (&out)[16], uint32_t depth);
    bool ComputeObject(const Slot& slot, float (&out)[16]);
    // The skin's bone matrices in the partition's bone order (_predefined.cpp).
    bool WriteBones(const Slot& slot, uint8_t* buffer, uint32_t bufferSize);
    bool WriteValue(const Slot& slot, const void* data, uint32_t dataSize, uint8_t* buffer, uint32_t bufferSize);

    std::vector<Slot> m_kSlots;
    NiD3D10ConstantBufferHolderPtr m_spBuffer;
    NiSharedString m_kBufferName;  // empty: "$Globals"
    bool m_bLayoutValid = false;
    uint32_t m_uiLayoutSize = 0;
    // The draw being filled and its attribute cache (during UpdateConstantBuffer only).
    const DrawInputs* m_pkDraw = nullptr;
    NiSCMExtraData* m_pkCache = nullptr;
};

using NiD3D10ShaderConstantMapPtr = NiPointer<NiD3D10ShaderConstantMap>;
