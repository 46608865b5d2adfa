#pragma once
// The Direct3D 9 shader-constant map: the list of values one shader program needs in its constant
// registers, each entry with the rule that produces its value at draw time (see the kinds in
// NiShaderConstantMap): its own data, one of the engine's predefined values, the object's extra
// data of that name, a global constant of the shader registry, an operator on two other entries,
// or a property of one of the object's lights or texture effects. Shaders and passes call
// SetShaderConstants once per object and pass; the map computes every value and hands it to the
// program, which writes it into the renderer's constant staging area.
//
// Every add, remove and set operation answers one of the RESULT_* codes below.
//
// A global entry holds a registration of its registry constant from insertion until removal or the
// map's end, so the value lives as long as the entry; at draw time it reads the constant's current
// buffer from the registry (a larger SetGlobalConstant reallocates it).
//
// The values pass through buffers of the map: one map must not be set on two threads at once
// (rendering thread only).
//
// Files: NiD3DShaderConstantMap.cpp (entries), _set.cpp (SetShaderConstants and value layouts),
// _predefined.cpp, _object.cpp, _operator.cpp (the values of those kinds).

#include "engine/main/render/NiShaderConstantEntry.h"
#include "engine/main/render/NiShaderConstantMap.h"
#include "engine/main/geometry/NiSkinPartition.h"

#include <d3d9.h>

#include <cstdint>
#include <vector>

class NiBound;
class NiD3DShaderProgram;
class NiDX9GeometryBufferData;
class NiDX9RenderStateManager;
class NiDX9Renderer;
class NiDynamicEffect;
class NiDynamicEffectState;
class NiExtraData;
class NiGeometry;
class NiPropertyState;
class NiSCMExtraData;
class NiSkinInstance;
class NiTransform;

class NiD3DShaderConstantMap : public NiShaderConstantMap {
public:
    static constexpr uint32_t RESULT_SUCCESS = 0;
    static constexpr uint32_t RESULT_NOTHING_TO_SET = 1;  // no geometry, no data, unsupported operands
    static constexpr uint32_t RESULT_ENTRY_NOT_FOUND = 16;
    static constexpr uint32_t RESULT_DUPLICATE_ENTRY = 32;
    static constexpr uint32_t RESULT_INSERT_FAILED = 48;
    static constexpr uint32_t RESULT_INVALID_MAPPING = 64;
    static constexpr uint32_t RESULT_SET_FAILED = 80;  // the program refused the value
    static constexpr uint32_t RESULT_EFFECT_MISSING = 96;  // default values were set
    static constexpr uint32_t KEY_LENGTH_LIMIT = 260;  // keys this long or longer name no mapping

    // What one SetShaderConstants call draws.
    struct DrawContext {
        NiGeometry* m_pkGeometry = nullptr;
        const NiSkinInstance* m_pkSkin = nullptr;
        const NiSkinPartition::Partition* m_pkPartition = nullptr;
        NiDX9GeometryBufferData* m_pkBufferData = nullptr;
        const NiPropertyState* m_pkState = nullptr;
        const NiDynamicEffectState* m_pkEffects = nullptr;
        const NiTransform* m_pkWorld = nullptr;
        const NiBound* m_pkWorldBound = nullptr;
        uint32_t m_uiPass = 0;
        bool m_bGlobal = false;  // a shader-level map: its cache keys carry pass 255
        NiSCMExtraData* m_pkCache = nullptr;
    };

    // For one program type (0 vertex, 1 pixel, 2 geometry), bound to `renderer` (null: the current
    // Direct3D 9 renderer, if any).
    NiD3DShaderConstantMap(NiDX9Renderer* renderer, uint32_t programType);
    // Releases the registrations of the global entries, then the entries and the device.
    ~NiD3DShaderConstantMap() override;

    void SetD3DRenderer(NiDX9Renderer* renderer);  // swaps the device reference
    NiDX9Renderer* GetD3DRenderer() const { return m_pkD3DRenderer; }

    // --- adding (the base's slots) ---
    // The base's duplicate test and kind dispatch (32 for a duplicate, 64 for an unknown kind); what
    // it answers becomes the last result.
    uint32_t InsertEntry(const char* key, uint32_t flags, uint32_t extra, uint32_t shaderRegister,
                         uint32_t registerCount, const char* variableName, uint32_t dataSize, uint32_t dataStride,
                         const void* data, bool copyData) override;
    uint32_t InsertPredefinedEntry(const char* key, uint32_t extra, uint32_t shaderRegister,
                                   const char* variableName) override;
    uint32_t InsertAttributeEntry(const char* key, uint32_t flags, uint32_t extra, uint32_t shaderRegister,
                                  uint32_t registerCount, const char* variableName, uint32_t dataSize,
                                  uint32_t dataStride, const void* data, bool copyData) override;
    // The attribute type follows the data size (8 bytes: two floats ... 64: 4x4); other sizes keep
    // the type bits given.
    uint32_t InsertConstantEntry(const char* key, uint32_t flags, uint32_t extra, uint32_t shaderRegister,
                                 uint32_t registerCount, const char* variableName, uint32_t dataSize,
                                 uint32_t dataStride, const void* data, bool copyData) override;
    // Registers the constant with the shader registry after the insertion (AddGlobalConstant); a
    // registry constant of another type makes the insertion fail (64).
    uint32_t InsertGlobalEntry(const char* key, uint32_t flags, uint32_t extra, uint32_t shaderRegister,
                               uint32_t registerCount, const char* variableName, uint32_t dataSize,
                               uint32_t dataStride, const void* data, bool copyData) override;
    // `extra`: bits 0-11 operand 1's index, 12-23 operand 2's, bit 24 invert, bit 25 transpose,
    // bits 28-31 the operation (1 multiply, 2 divide, 3 add, 4 subtract).
    uint32_t InsertOperatorEntry(const char* key, uint32_t flags, uint32_t extra, uint32_t shaderRegister,
                                 uint32_t registerCount, const char* variableName) override;
    // The effect type comes in flag bits 8-15; `extra` is the index among effects of that type.
    uint32_t InsertObjectEntry(const char* key, uint32_t flags, uint32_t extra, uint32_t shaderRegister,
                               const char* variableName) override;

    // --- the virtual operations added here, in their fixed order ---
    virtual uint32_t RemoveEntry(const char* key);  // 16 when no entry has the key
    virtual NiShaderConstantEntry* GetEntry(const char* key) const;  // first of that key, any case
    virtual NiShaderConstantEntry* GetEntryAt(uint32_t index) const;  // null when empty or beyond
    // Every entry's value into `program`, in array order; 0 when all were set, 1 when any failed
    // (the rest are set all the same). `global` marks a shader-level map.
    virtual uint32_t SetShaderConstants(NiD3DShaderProgram* program, NiGeometry* geometry,
                                        const NiSkinInstance* skin, const NiSkinPartition::Partition* partition,
                                        NiDX9GeometryBufferData* bufferData, const NiPropertyState* state,
                                        const NiDynamicEffectState* effects, const NiTransform& world,
                                        const NiBound& worldBound, uint32_t pass, bool global);
    virtual int32_t GetEntryIndex(const char* key) const;  // -1 when none
    // Appends; 48 when it cannot, else the last result unchanged.
    virtual uint32_t InsertEntry(NiShaderConstantEntry* entry);
    virtual uint32_t SetupPredefinedEntry(NiShaderConstantEntry* entry);
    virtual uint32_t SetPredefinedConstant(NiShaderConstantEntry* entry);
    virtual uint32_t SetConstantConstant(NiShaderConstantEntry* entry);
    virtual uint32_t SetAttributeConstant(NiShaderConstantEntry* entry);
    virtual uint32_t SetGlobalConstant(NiShaderConstantEntry* entry);
    virtual uint32_t OperatorConstant(NiShaderConstantEntry* entry);
    virtual uint32_t SetupObjectEntry(NiShaderConstantEntry* entry);
    virtual uint32_t SetObjectConstant(NiShaderConstantEntry* entry);

    // Slots, empty ones too.
    uint32_t GetEntryCount() const override { return static_cast<uint32_t>(m_kEntries.size()); }
    NiShaderConstantEntry* GetEntryAtIndex(uint32_t index) const override { return GetEntryAt(index); }
    uint32_t GetLastResult() const { return m_uiLastResult; }
    // The result of the last entry that failed in the latest SetShaderConstants (0: none failed).
    uint32_t GetLastSetResult() const { return m_uiLastSetResult; }
    NiD3DShaderProgram* GetCurrentProgram() const { return m_pkCurrentProgram; }
    // Number of attribute entries (what the per-geometry attribute cache counts).
    uint32_t CountAttributeEntries() const;

    // Whether a missing dynamic effect is reported (process-wide, off).
    static void SetWarnOnMissingEffect(bool warn) { ms_bWarnOnMissingEffect = warn; }

    // --- values (also used by the operator entries) ---
    // The predefined value of `entry` (NiD3DPredefinedValue) into `out` in the registers' layout (16
    // floats); `set` says whether there is one. Without one: 0 (nothing to set, not an error), 16 for
    // a time without the object's update time, 64 for an identifier without value (bone matrices).
    uint32_t ComputePredefined(const NiShaderConstantEntry& entry, float (&out)[16], bool& set);
    // The object value (register count x 4 floats) of `entry`; 96 when the effect is missing (the
    // defaults are in `out`), 16 for a mapping without value.
    uint32_t ComputeObject(const NiShaderConstantEntry& entry, float (&out)[16]);
    // The same for object mapping `id` of `effect` (null: missing) drawn with that world transform and
    // bound (either may be null); what effect shaders use outside a constant map.
    static uint32_t ComputeObjectValue(uint32_t id, NiDynamicEffect* effect, const NiTransform* world,
                                       const NiBound* worldBound, float (&out)[16]);
    const DrawContext& GetDrawContext() const { return m_kContext; }

private:
    // Creates the entry every add operation starts from.
    NiShaderConstantEntry* NewEntry(const char* key, uint32_t flags, uint32_t extra, uint32_t shaderRegister,
                                    const char* variableName);
    uint32_t Finish(NiShaderConstantEntry* entry);  // InsertEntry and the last result
    void ReleaseGlobals();

    // Layouts (NiD3DShaderConstantMap_set.cpp).
    uint32_t SetValue(NiShaderConstantEntry* entry, const void* value, uint32_t registerCount);
    uint32_t SetByType(NiShaderConstantEntry* entry, uint32_t type, const void* data, uint32_t dataSize,
                       uint32_t registerCount);
    uint32_t SetArray(NiShaderConstantEntry* entry, const void* data, uint32_t dataSize, uint32_t stride);
    // The geometry's extra data of the entry's key, through the attribute cache when there is one.
    NiExtraData* FindAttribute(const NiShaderConstantEntry& entry);
    uint32_t ReportResult(const NiShaderConstantEntry& entry, uint32_t result) const;

    std::vector<float> m_kScratch;  // repacked arrays
    std::vector<NiShaderConstantEntryPtr> m_kEntries;
    NiD3DShaderProgram* m_pkCurrentProgram = nullptr;
    uint32_t m_uiLastResult = 0;
    uint32_t m_uiLastSetResult = 0;
    IDirect3DDevice9* m_pkD3DDevice = nullptr;  // counted
    NiDX9Renderer* m_pkD3DRenderer = nullptr;
    NiDX9RenderStateManager* m_pkD3DRenderState = nullptr;
    DrawContext m_kContext;
    alignas(16) float m_afValue[16] = {};

    static bool ms_bWarnOnMissingEffect;
};

using NiD3DShaderConstantMapPtr = NiPointer<NiD3DShaderConstantMap>;
