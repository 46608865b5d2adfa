#pragma once
// Which textures geometry is drawn with: a base map, seven further maps of fixed meaning (dark,
// detail, gloss, glow, bump, normal, parallax), any number of decal maps from slot 8 on, and an
// optional second array of shader maps that custom shaders find by identifier.
//
// Flag word: bit 0 multi-texture (some slot from 1 up is filled), bits 1-3 apply mode, bits 4-11
// decal count (kept equal to the filled slots from 8 up). Default 0x0004: apply mode 2, no decals.
//
// The property owns its maps and shader maps (plain NiMemObjects, not counted); each map holds a
// counted reference to its texture and owns its optional texture transform.
//
// Old files (before 20.2.0.5) have no normal and parallax slots: their slots 6 and 7 hold the first
// two decals. Linking such a file moves them to the decal slots.

#include "engine/main/scene/NiProperty.h"
#include "engine/main/object/NiSharedString.h"
#include "engine/main/image/NiTexture.h"
#include "engine/main/image/NiTextureTransform.h"
#include "engine/system/NiTArray.h"

#include <cstdint>

class NiPixelData;

class NiTexturingProperty : public NiProperty {
    NI_DECLARE_STREAMABLE(NiTexturingProperty)

public:
    enum ApplyMode : uint16_t {
        APPLY_REPLACE = 0,
        APPLY_DECAL = 1,
        APPLY_MODULATE = 2,  // the default
        APPLY_HILIGHT = 3,   // old files: loads as APPLY_MODULATE
        APPLY_HILIGHT2 = 4,  // old files: loads as APPLY_MODULATE
    };
    enum FilterMode : uint16_t {
        FILTER_NEAREST,
        FILTER_BILERP,
        FILTER_TRILERP,
        FILTER_NEAREST_MIPNEAREST,
        FILTER_NEAREST_MIPLERP,
        FILTER_BILERP_MIPNEAREST,
        FILTER_MAX_MODES,
    };
    enum ClampMode : uint16_t {
        CLAMP_S_CLAMP_T,
        CLAMP_S_WRAP_T,
        WRAP_S_CLAMP_T,
        WRAP_S_WRAP_T,
        CLAMP_MAX_MODES,
    };
    // Map slots; decal n is slot DECAL_BASE + n.
    enum MapSlot : unsigned int {
        BASE_INDEX = 0,
        DARK_INDEX = 1,
        DETAIL_INDEX = 2,
        GLOSS_INDEX = 3,
        GLOW_INDEX = 4,
        BUMP_INDEX = 5,
        NORMAL_INDEX = 6,
        PARALLAX_INDEX = 7,
        DECAL_BASE = 8,
        // GetMapIndexFromName answers 0-7 for the slots above, 8 for "Decal", 9 for "Shader".
        DECAL_NAME_INDEX = 8,
        SHADER_NAME_INDEX = 9,
        MAP_NAME_COUNT = 10,
    };

    static constexpr uint16_t MULTITEXTURE_MASK = 0x0001;
    static constexpr uint16_t APPLY_MODE_MASK = 0x000E;
    static constexpr unsigned int APPLY_MODE_POS = 1;
    static constexpr uint16_t DECAL_COUNT_MASK = 0x0FF0;
    static constexpr unsigned int DECAL_COUNT_POS = 4;
    static constexpr uint16_t DEFAULT_FLAGS = APPLY_MODULATE << APPLY_MODE_POS;
    static constexpr unsigned int DEFAULT_MAP_SLOTS = 9;

    // One texture slot: texture, texture-coordinate set, filter, clamp and an optional transform.
    class Map : public NiMemObject {
    public:
        enum Kind : uint32_t { KIND_MAP = 0, KIND_BUMP_MAP = 1, KIND_PARALLAX_MAP = 2, KIND_SHADER_MAP = 3 };

        static constexpr uint16_t TEXCOORD_MASK = 0x00FF;
        static constexpr uint16_t FILTER_MASK = 0x0F00;
        static constexpr unsigned int FILTER_POS = 8;
        static constexpr uint16_t CLAMP_MASK = 0x3000;
        static constexpr unsigned int CLAMP_POS = 12;
        static constexpr uint16_t DEFAULT_FLAGS = 0x3100;  // set 0, FILTER_BILERP, WRAP_S_WRAP_T

        Map() = default;
        // Takes a reference on the texture and ownership of the transform.
        Map(NiTexture* texture, unsigned int uvSet, ClampMode clamp = WRAP_S_WRAP_T, FilterMode filter = FILTER_BILERP,
            NiTextureTransform* transform = nullptr);
        Map(const Map&) = delete;
        Map& operator=(const Map&) = delete;

        // --- the virtual operations, in their fixed order ---
        virtual ~Map();  // deletes the transform, releases the texture
        // Texture link, flags (or the three old words), the transform when its flag byte is 1.
        virtual void LoadFromStream(NifStream& stream);
        virtual void SaveToStream(NifStream& stream);
        virtual uint32_t GetKind() const { return KIND_MAP; }

        NiTexture* GetTexture() const { return m_spTexture; }
        void SetTexture(NiTexture* texture) { m_spTexture = texture; }
        uint16_t GetFlags() const { return m_usFlags; }
        void SetFlags(uint16_t flags) { m_usFlags = flags; }
        unsigned int GetTextureIndex() const { return m_usFlags & TEXCOORD_MASK; }
        void SetTextureIndex(unsigned int uvSet);
        FilterMode GetFilterMode() const { return FilterMode((m_usFlags & FILTER_MASK) >> FILTER_POS); }
        void SetFilterMode(unsigned int filter);
        ClampMode GetClampMode() const { return ClampMode((m_usFlags & CLAMP_MASK) >> CLAMP_POS); }
        void SetClampMode(unsigned int clamp);
        NiTextureTransform* GetTextureTransform() const { return m_pkTextureTransform; }
        void SetTextureTransform(NiTextureTransform* transform);  // owned; deletes the previous one

        // Same texture (or the first's texture accepts the second's), flags and transform values.
        bool IsEqual(const Map& other) const;
        Map* Copy() const;  // a plain map: the flags, the same texture, a new transform of equal values

    protected:
        void CopyMapMembers(const Map& source);  // flags, texture (shared), a new transform

        uint16_t m_usFlags = DEFAULT_FLAGS;
        NiTexturePtr m_spTexture;
        NiTextureTransform* m_pkTextureTransform = nullptr;
    };

    class BumpMap : public Map {
    public:
        BumpMap() = default;
        void LoadFromStream(NifStream& stream) override;  // the map, then the six floats
        void SaveToStream(NifStream& stream) override;
        uint32_t GetKind() const override { return KIND_BUMP_MAP; }
        bool IsEqual(const BumpMap& other) const;
        BumpMap* Copy() const;

        float m_fLumaScale = 1.0f;
        float m_fLumaOffset = 0.0f;
        float m_fBumpMat00 = 0.5f;
        float m_fBumpMat01 = 0.0f;
        float m_fBumpMat10 = 0.0f;
        float m_fBumpMat11 = 0.5f;
    };

    class ParallaxMap : public Map {
    public:
        ParallaxMap() = default;
        void LoadFromStream(NifStream& stream) override;  // the map, then the offset
        void SaveToStream(NifStream& stream) override;
        uint32_t GetKind() const override { return KIND_PARALLAX_MAP; }
        bool IsEqual(const ParallaxMap& other) const;
        ParallaxMap* Copy() const;

        float m_fParallaxOffset = 0.5f;
    };

    class ShaderMap : public Map {
    public:
        ShaderMap() = default;
        ShaderMap(NiTexture* texture, unsigned int uvSet, uint32_t id, ClampMode clamp = WRAP_S_WRAP_T,
                  FilterMode filter = FILTER_BILERP, NiTextureTransform* transform = nullptr);
        void LoadFromStream(NifStream& stream) override;  // the map, then the identifier
        void SaveToStream(NifStream& stream) override;
        uint32_t GetKind() const override { return KIND_SHADER_MAP; }
        bool IsEqual(const ShaderMap& other) const;
        ShaderMap* Copy() const;

        uint32_t m_uiID = 0;  // what shaders match against
    };

    using MapArray = NiTPrimitiveArray<Map*>;
    using ShaderMapArray = NiTPrimitiveArray<ShaderMap*>;

    // Nine empty slots, no shader maps, flag word 0x0004.
    NiTexturingProperty();
    // As the default, with a base map (flags 0x3100) on a source texture made from the file.
    explicit NiTexturingProperty(const char* fileName);
    // As the default, with a base map on a source texture over the image.
    explicit NiTexturingProperty(NiPixelData* pixelData);
    ~NiTexturingProperty() override;

    // --- type code and the process-wide default ---
    int Type() const override { return TYPE_TEXTURING; }
    static NiTexturingProperty* GetDefault();  // null while the default slot holds no texturing property
    static void CreateDefault();               // also sets the ten map lookup names
    static void ReleaseDefault();              // also clears them

    // --- the flag word ---
    uint16_t GetFlags() const { return m_usFlags; }
    ApplyMode GetApplyMode() const { return ApplyMode(GetField(m_usFlags, APPLY_MODE_MASK, APPLY_MODE_POS)); }
    void SetApplyMode(ApplyMode mode) { SetField(m_usFlags, APPLY_MODE_MASK, APPLY_MODE_POS, mode); }
    unsigned int GetDecalMapCount() const { return GetField(m_usFlags, DECAL_COUNT_MASK, DECAL_COUNT_POS); }
    bool GetMultiTexture() const { return (m_usFlags & MULTITEXTURE_MASK) != 0; }
    // Sets bit 0 when `map` is not null; otherwise exactly when some slot from 1 up is filled.
    void UpdateMultiTexture(Map* map);

    // --- maps ---
    unsigned int GetMapCount() const { return m_kMaps.GetSize(); }  // slots, filled or not
    Map* GetMap(unsigned int slot) const { return slot < m_kMaps.GetSize() ? m_kMaps.GetAt(slot) : nullptr; }
    // Stores `map` (owned from now on; null empties the slot) and deletes the map it replaces. The
    // multi-texture bit and the decal count follow. False (the map not taken) past slot 65534.
    bool SetMap(unsigned int slot, Map* map);
    const MapArray& GetMaps() const { return m_kMaps; }
    Map* GetBaseMap() const { return GetMap(BASE_INDEX); }
    void SetBaseMap(Map* map) { SetMap(BASE_INDEX, map); }
    BumpMap* GetBumpMap() const;          // null when slot 5 holds no bump map
    ParallaxMap* GetParallaxMap() const;  // null when slot 7 holds no parallax map
    Map* GetDecalMap(unsigned int decal) const { return GetMap(DECAL_BASE + decal); }

    // Slot 0 gets a default map when empty, then that map's texture / filter mode.
    void SetFirstMapTexture(NiTexture* texture);
    void SetFirstMapMode(unsigned int filterMode);

    // --- shader maps ---
    unsigned int GetShaderMapCount() const { return m_pkShaderMaps ? m_pkShaderMaps->GetSize() : 0; }
    ShaderMap* GetShaderMap(unsigned int index) const;
    const ShaderMapArray* GetShaderMaps() const { return m_pkShaderMaps; }
    // Creates the array when missing. Within the size: stores the map, deleting the one it replaces.
    // Beyond it: a non-null map is stored (the array grows); a null map changes nothing. False (the
    // map not taken) past index 65534.
    bool SetShaderMap(unsigned int index, ShaderMap* map);

    // Index 0-9 of `name` among "Base", "Dark", "Detail", "Gloss", "Glow", "Bump", "Normal",
    // "Parallax", "Decal", "Shader" (same handle, or the same text in any letter case).
    static bool GetMapIndexFromName(const NiSharedString& name, unsigned int& index);
    static const NiSharedString& GetMapName(unsigned int index);  // the null handle past 9
    // "FILTER_NEAREST" ... / "CLAMP_S_CLAMP_T" ...; null for a value without a name.
    static const char* GetFilterModeName(unsigned int filter);
    static const char* GetClampModeName(unsigned int clamp);

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;
    void LoadFromStream(NifStream& stream) override;
    void ResolveLinks(NifStream& stream) override;
    bool RegisterForSave(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;  // always the newest layout
    bool IsEqualTo(const NiObject* other) const override;
    void CollectDebugStrings(NiDebugStringList& strings) const override;

private:
    static Map* CopyMap(const Map* source);  // by the map's own kind
    static bool MapsEqual(const Map* a, const Map* b);
    static Map* CreateMapForSlot(unsigned int slot, uint32_t fileVersion);
    static void CollectMapDebugStrings(const Map& map, NiDebugStringList& strings);
    static void SaveMapForSlot(NifStream& stream, unsigned int slot, Map& map);
    bool EnsureMapCapacity(unsigned int slot);
    void RecountDecals();
    void MoveOldLayoutDecals();
    void DeleteAllMaps();

    uint16_t m_usFlags = DEFAULT_FLAGS;
    MapArray m_kMaps{DEFAULT_MAP_SLOTS, 1};
    ShaderMapArray* m_pkShaderMaps = nullptr;
};

using NiTexturingPropertyPtr = NiPointer<NiTexturingProperty>;
