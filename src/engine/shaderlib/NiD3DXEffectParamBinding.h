#pragma once
// One parameter of an effect file as the engine keeps it: which engine value feeds it every draw (a
// predefined mapping, a property of a light or texture effect, a texture map, an attribute or a
// global constant) and the effect's handle for it. Built once from the parser's description; the
// handle is linked again after each compile of the effect; SetValue gives the effect the value before
// every pass (main thread only: it works in process-wide scratch buffers).

#include "engine/main/object/NiSharedString.h"
#include "engine/main/geometry/NiSkinPartition.h"
#include "engine/shaderlib/NiD3DXEffectRecords.h"

#include <d3dx9effect.h>

#include <cstdint>

class NiBound;
class NiD3DXEffectAttributeList;
class NiDX9GeometryBufferData;
class NiDX9Renderer;
class NiDynamicEffectState;
class NiGeometry;
class NiPropertyState;
class NiSkinInstance;
class NiTexture;
class NiTransform;

class NiD3DXEffectParamBinding {
public:
    // Texture map identifiers: the engine's named maps, decals and shader maps (plus their index).
    static constexpr uint32_t MAP_BASE = 0x200000;
    static constexpr uint32_t MAP_DARK = 0x300000;
    static constexpr uint32_t MAP_DETAIL = 0x400000;
    static constexpr uint32_t MAP_GLOSS = 0x500000;
    static constexpr uint32_t MAP_GLOW = 0x600000;
    static constexpr uint32_t MAP_BUMP = 0x700000;
    static constexpr uint32_t MAP_NORMAL = 0x800000;
    static constexpr uint32_t MAP_PARALLAX = 0x900000;
    static constexpr uint32_t MAP_DECAL = 0x1000000;
    static constexpr uint32_t MAP_SHADER = 0x2000000;
    static constexpr const char* DEFAULT_TEXTURE_TARGET = "tx_1_0";

    // Results of SetValue.
    static constexpr uint32_t RESULT_SET = 0;
    static constexpr uint32_t RESULT_NO_VALUE = 16;        // nothing to give the parameter; nothing set
    static constexpr uint32_t RESULT_CANNOT_SET = 80;      // the value cannot be made or the effect refused it
    static constexpr uint32_t RESULT_EFFECT_MISSING = 96;  // the light or texture effect is absent: defaults set

    NiD3DXEffectParamBinding() = default;
    ~NiD3DXEffectParamBinding();  // Release
    NiD3DXEffectParamBinding(const NiD3DXEffectParamBinding&) = delete;
    NiD3DXEffectParamBinding& operator=(const NiD3DXEffectParamBinding&) = delete;

    // Takes the description over; attributes go to `attributes`, globals are registered with the
    // shader registry (a registration that fails is ignored). False for a description the engine
    // cannot feed (an unknown kind, a texture with neither file, function, object nor map).
    bool Initialize(const NiD3DXEffectParamRecord& description, NiD3DXEffectAttributeList* attributes);
    // Looks the parameter up by name in a (re)compiled effect; false when it has no such parameter.
    bool LinkHandle(ID3DXBaseEffect* effect);
    void ReleaseTexture();  // drops the texture made from the file, if any

    // Gives the parameter its value for this draw and pass, from whichever engine value feeds it:
    // a predefined value of the current Direct3D 9 renderer and the object, a light's or texture
    // effect's property, a texture of the object or of an effect, the texture loaded from the named
    // file (once), a global shader constant, or the object's extra data of the parameter's name.
    // `vertexShader` says whether the pass runs a vertex shader (the form of texture transforms).
    // Returns one of the RESULT_* codes; the caller reports failures and goes on.
    uint32_t SetValue(ID3DXBaseEffect* effect, NiGeometry* geometry, const NiSkinInstance* skin,
                      const NiSkinPartition::Partition* partition, NiDX9GeometryBufferData* bufferData,
                      const NiPropertyState* state, const NiDynamicEffectState* effects, const NiTransform& world,
                      const NiBound& worldBound, uint32_t pass, bool vertexShader);
    // Frees the process-wide bone-matrix buffer SetValue grows (at the effect library's shutdown).
    static void ReleaseScratchBuffers();
    // The texture, a global's registration with the registry, the copied names and the name.
    void Release();
    void Clear();           // Release, then every field back to its initial value

    // Whether a texture file named by an effect may be opened: not absolute, no drive, no "..".
    // The per-draw texture load refuses any other name (no texture, result 16), as texture names
    // from model files are refused.
    static bool IsLoadableFileName(const char* fileName);

    // The texture map identifier of a map name and index (0 for no name).
    static uint32_t GetTextureMapId(const char* mapName, int32_t mapIndex);

    D3DXHANDLE GetHandle() const { return m_hHandle; }
    const NiSharedString& GetName() const { return m_kName; }
    bool IsGlobal() const { return m_bGlobal; }
    uint32_t GetPredefinedId() const { return m_uiPredefinedId; }
    uint32_t GetObjectPropertyId() const { return m_uiObjectPropertyId; }
    uint32_t GetKind() const { return m_uiKind; }
    uint32_t GetTextureType() const { return m_uiTextureType; }
    uint32_t GetElementCount() const { return m_uiElementCount; }
    uint32_t GetPredefinedElementCount() const { return m_uiPredefinedElementCount; }
    int32_t GetIndex() const { return m_iIndex; }
    const char* GetFileName() const { return m_pcFileName; }
    const char* GetTargetName() const { return m_pcTargetName; }
    uint32_t GetTextureMapId() const { return m_uiTextureMapId; }
    IDirect3DBaseTexture9* GetTexture() const { return m_pkTexture; }
    uint32_t GetMatrixColumns() const { return m_uiColumns; }
    uint32_t GetMatrixRows() const { return m_uiRows; }
    uint32_t GetObjectType() const { return m_uiObjectType; }
    bool IsUsed() const { return m_bUsed; }
    void SetUsed(bool used) { m_bUsed = used; }

private:
    bool InitializeTexture(const NiD3DXEffectParamRecord& description, NiD3DXEffectAttributeList* attributes);
    bool InitializeVector(const NiD3DXEffectParamRecord& description, NiD3DXEffectAttributeList* attributes);
    bool InitializeArray(const NiD3DXEffectParamRecord& description, NiD3DXEffectAttributeList* attributes);

    // SetValue's sources (NiD3DXEffectParamBinding_predefined.cpp, _values.cpp).
    uint32_t SetPredefinedValue(ID3DXBaseEffect* effect, NiGeometry* geometry, const NiSkinInstance* skin,
                                const NiSkinPartition::Partition* partition, const NiPropertyState* state,
                                const NiDynamicEffectState* effects, bool vertexShader);
    uint32_t SetBoneMatrices(ID3DXBaseEffect* effect, const NiSkinInstance* skin,
                             const NiSkinPartition::Partition* partition);
    uint32_t SetObjectValue(ID3DXBaseEffect* effect, const NiDynamicEffectState* effects, const NiTransform& world,
                            const NiBound& worldBound);
    uint32_t SetTextureValue(ID3DXBaseEffect* effect, const NiPropertyState* state,
                             const NiDynamicEffectState* effects);
    uint32_t SetFileTexture(ID3DXBaseEffect* effect);
    uint32_t SetGlobalValue(ID3DXBaseEffect* effect);
    uint32_t SetExtraDataValue(ID3DXBaseEffect* effect, NiGeometry* geometry);
    // A matrix, vector or array value of `size` bytes, as a global constant holds it.
    uint32_t SetBytes(ID3DXBaseEffect* effect, const void* data, uint32_t size);

    D3DXHANDLE m_hHandle = nullptr;
    NiSharedString m_kName;
    bool m_bGlobal = false;
    uint32_t m_uiPredefinedId = 0;
    uint32_t m_uiObjectPropertyId = 0;
    uint32_t m_uiKind = NiD3DXEffectParamRecord::KIND_NONE;
    uint32_t m_uiTextureType = 0;
    uint32_t m_uiElementCount = 0;
    uint32_t m_uiPredefinedElementCount = 1;
    int32_t m_iIndex = 0;
    char* m_pcFileName = nullptr;
    char* m_pcTargetName = nullptr;
    uint32_t m_uiTextureMapId = 0;
    IDirect3DBaseTexture9* m_pkTexture = nullptr;
    uint32_t m_uiColumns = 0;  // of a matrix, or of one element of a float array
    uint32_t m_uiRows = 0;
    uint32_t m_uiObjectType = 0;
    bool m_bUsed = false;
};
