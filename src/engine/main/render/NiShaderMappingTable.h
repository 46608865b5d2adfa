#pragma once
// The shader-constant mappings: the names a shader program binds its constants by. Predefined
// mappings are values the renderer computes per draw; object mappings are values read from one
// light or texture effect. Two name tables (built by Initialize at engine start, freed by Shutdown)
// map names to identifiers and back; beside them sit the value type of each predefined mapping and,
// for each object mapping, its size and the object types it is valid for.
//
// The name tables are built once and only read afterwards; no lock guards them. Before Initialize
// and after Shutdown every name lookup fails.
//
// Identifiers and attribute type codes are stored in binary shader files: they are part of the
// format.

#include "engine/main/render/NiShaderAttributeInfo.h"
#include "engine/main/object/NiSharedString.h"

#include <cstddef>
#include <cstdint>

class NiDynamicEffect;
class NiDynamicEffectState;

class NiShaderMappingTable {
public:
    // Attribute type codes used by the mappings (NiShaderAttributeInfo's), and one of their own.
    static constexpr uint32_t ATTRIB_TYPE_UNDEFINED = NiShaderAttributeInfo::ATTRIB_TYPE_UNDEFINED;
    static constexpr uint32_t ATTRIB_TYPE_FLOAT = NiShaderAttributeInfo::ATTRIB_TYPE_FLOAT;
    static constexpr uint32_t ATTRIB_TYPE_POINT2 = NiShaderAttributeInfo::ATTRIB_TYPE_POINT2;
    static constexpr uint32_t ATTRIB_TYPE_POINT3 = NiShaderAttributeInfo::ATTRIB_TYPE_POINT3;
    static constexpr uint32_t ATTRIB_TYPE_POINT4 = NiShaderAttributeInfo::ATTRIB_TYPE_POINT4;
    static constexpr uint32_t ATTRIB_TYPE_MATRIX3 = NiShaderAttributeInfo::ATTRIB_TYPE_MATRIX3;
    static constexpr uint32_t ATTRIB_TYPE_MATRIX4 = NiShaderAttributeInfo::ATTRIB_TYPE_MATRIX4;
    static constexpr uint32_t ATTRIB_TYPE_MATRIX3X4 = 13;  // a 3x3 matrix in three four-float registers

    // Object types of object mappings: 1-7 lights, 8-11 texture effects.
    static constexpr uint32_t OBJECT_GENERAL_LIGHT = 1;
    static constexpr uint32_t OBJECT_POINT_LIGHT = 2;
    static constexpr uint32_t OBJECT_DIRECTIONAL_LIGHT = 3;
    static constexpr uint32_t OBJECT_SPOT_LIGHT = 4;
    static constexpr uint32_t OBJECT_SHADOW_POINT_LIGHT = 5;
    static constexpr uint32_t OBJECT_SHADOW_DIRECTIONAL_LIGHT = 6;
    static constexpr uint32_t OBJECT_SHADOW_SPOT_LIGHT = 7;
    static constexpr uint32_t OBJECT_ENVIRONMENT_MAP = 8;
    static constexpr uint32_t OBJECT_PROJECTED_SHADOW_MAP = 9;
    static constexpr uint32_t OBJECT_PROJECTED_LIGHT_MAP = 10;
    static constexpr uint32_t OBJECT_FOG_MAP = 11;

    // Predefined-mapping identifiers, each named after its first name in the name table
    // (NiShaderMappingTable_names.cpp). Matrices come in families: the camera products as (plain,
    // inverse) pairs, the same twelve again transposed; the skin products and the texture transforms
    // as (plain, inverse, transposed, inverse transposed).
    enum PredefinedMapping : uint32_t {
        PREDEFINED_INVALID = 0,
        PREDEFINED_PROJ,
        PREDEFINED_INV_PROJ,
        PREDEFINED_VIEW,
        PREDEFINED_INV_VIEW,
        PREDEFINED_WORLD,
        PREDEFINED_INV_WORLD,
        PREDEFINED_WORLD_VIEW,
        PREDEFINED_INV_WORLD_VIEW,
        PREDEFINED_VIEW_PROJ,
        PREDEFINED_INV_VIEW_PROJ,
        PREDEFINED_WORLD_VIEW_PROJ,
        PREDEFINED_INV_WORLD_VIEW_PROJ,
        PREDEFINED_PROJ_TRANSPOSE,
        PREDEFINED_INV_PROJ_TRANSPOSE,
        PREDEFINED_VIEW_TRANSPOSE,
        PREDEFINED_INV_VIEW_TRANSPOSE,
        PREDEFINED_WORLD_TRANSPOSE,
        PREDEFINED_INV_WORLD_TRANSPOSE,
        PREDEFINED_WORLD_VIEW_TRANSPOSE,
        PREDEFINED_INV_WORLD_VIEW_TRANSPOSE,
        PREDEFINED_VIEW_PROJ_TRANSPOSE,
        PREDEFINED_INV_VIEW_PROJ_TRANSPOSE,
        PREDEFINED_WORLD_VIEW_PROJ_TRANSPOSE,
        PREDEFINED_INV_WORLD_VIEW_PROJ_TRANSPOSE,
        PREDEFINED_SKIN_WORLD_VIEW,
        PREDEFINED_INV_SKIN_WORLD_VIEW,
        PREDEFINED_SKIN_WORLD_VIEW_TRANSPOSE,
        PREDEFINED_INV_SKIN_WORLD_VIEW_TRANSPOSE,
        PREDEFINED_SKIN_WORLD_VIEW_PROJ,
        PREDEFINED_INV_SKIN_WORLD_VIEW_PROJ,
        PREDEFINED_SKIN_WORLD_VIEW_PROJ_TRANSPOSE,
        PREDEFINED_INV_SKIN_WORLD_VIEW_PROJ_TRANSPOSE,
        PREDEFINED_BONE_MATRIX3,
        PREDEFINED_BONE_MATRIX4,
        PREDEFINED_SKIN_BONE_MATRIX3,
        PREDEFINED_SKIN_BONE_MATRIX4,
        PREDEFINED_TEX_TRANSFORM_BASE,
        PREDEFINED_INV_TEX_TRANSFORM_BASE,
        PREDEFINED_TEX_TRANSFORM_BASE_TRANSPOSE,
        PREDEFINED_INV_TEX_TRANSFORM_BASE_TRANSPOSE,
        PREDEFINED_TEX_TRANSFORM_DARK,
        PREDEFINED_INV_TEX_TRANSFORM_DARK,
        PREDEFINED_TEX_TRANSFORM_DARK_TRANSPOSE,
        PREDEFINED_INV_TEX_TRANSFORM_DARK_TRANSPOSE,
        PREDEFINED_TEX_TRANSFORM_DETAIL,
        PREDEFINED_INV_TEX_TRANSFORM_DETAIL,
        PREDEFINED_TEX_TRANSFORM_DETAIL_TRANSPOSE,
        PREDEFINED_INV_TEX_TRANSFORM_DETAIL_TRANSPOSE,
        PREDEFINED_TEX_TRANSFORM_GLOSS,
        PREDEFINED_INV_TEX_TRANSFORM_GLOSS,
        PREDEFINED_TEX_TRANSFORM_GLOSS_TRANSPOSE,
        PREDEFINED_INV_TEX_TRANSFORM_GLOSS_TRANSPOSE,
        PREDEFINED_TEX_TRANSFORM_GLOW,
        PREDEFINED_INV_TEX_TRANSFORM_GLOW,
        PREDEFINED_TEX_TRANSFORM_GLOW_TRANSPOSE,
        PREDEFINED_INV_TEX_TRANSFORM_GLOW_TRANSPOSE,
        PREDEFINED_TEX_TRANSFORM_BUMP,
        PREDEFINED_INV_TEX_TRANSFORM_BUMP,
        PREDEFINED_TEX_TRANSFORM_BUMP_TRANSPOSE,
        PREDEFINED_INV_TEX_TRANSFORM_BUMP_TRANSPOSE,
        PREDEFINED_TEX_TRANSFORM_DECAL,
        PREDEFINED_INV_TEX_TRANSFORM_DECAL,
        PREDEFINED_TEX_TRANSFORM_DECAL_TRANSPOSE,
        PREDEFINED_INV_TEX_TRANSFORM_DECAL_TRANSPOSE,
        PREDEFINED_TEX_TRANSFORM_SHADER,
        PREDEFINED_INV_TEX_TRANSFORM_SHADER,
        PREDEFINED_TEX_TRANSFORM_SHADER_TRANSPOSE,
        PREDEFINED_INV_TEX_TRANSFORM_SHADER_TRANSPOSE,
        PREDEFINED_LIGHT_POS_WS,
        PREDEFINED_LIGHT_DIR_WS,
        PREDEFINED_LIGHT_POS_OS,
        PREDEFINED_LIGHT_DIR_OS,
        PREDEFINED_MATERIAL_DIFFUSE,
        PREDEFINED_MATERIAL_AMBIENT,
        PREDEFINED_MATERIAL_SPECULAR,
        PREDEFINED_MATERIAL_EMISSIVE,
        PREDEFINED_MATERIAL_POWER,
        PREDEFINED_EYE_POS,
        PREDEFINED_EYE_DIR,
        PREDEFINED_TAYLOR_SIN,
        PREDEFINED_TAYLOR_COS,
        PREDEFINED_TIME,
        PREDEFINED_SIN_TIME,
        PREDEFINED_COS_TIME,
        PREDEFINED_TAN_TIME,
        PREDEFINED_TIME_SIN_COS_TAN,
        PREDEFINED_AMBIENT_LIGHT,
        PREDEFINED_TEX_TRANSFORM_NORMAL,
        PREDEFINED_INV_TEX_TRANSFORM_NORMAL,
        PREDEFINED_TEX_TRANSFORM_NORMAL_TRANSPOSE,
        PREDEFINED_INV_TEX_TRANSFORM_NORMAL_TRANSPOSE,
        PREDEFINED_TEX_TRANSFORM_PARALLAX,
        PREDEFINED_INV_TEX_TRANSFORM_PARALLAX,
        PREDEFINED_TEX_TRANSFORM_PARALLAX_TRANSPOSE,
        PREDEFINED_INV_TEX_TRANSFORM_PARALLAX_TRANSPOSE,
        PREDEFINED_SKIN_WORLD,
        PREDEFINED_INV_SKIN_WORLD,
        PREDEFINED_SKIN_WORLD_TRANSPOSE,
        PREDEFINED_INV_SKIN_WORLD_TRANSPOSE,
        PREDEFINED_FOG_DENSITY,
        PREDEFINED_FOG_NEAR_FAR,
        PREDEFINED_FOG_COLOR,
        PREDEFINED_BUMP_MATRIX,
        PREDEFINED_BUMP_LUMA_AND_SCALE,
        PREDEFINED_PARALLAX_OFFSET,
        PREDEFINED_TEX_SIZE_BASE,
        PREDEFINED_TEX_SIZE_DARK,
        PREDEFINED_TEX_SIZE_DETAIL,
        PREDEFINED_TEX_SIZE_GLOSS,
        PREDEFINED_TEX_SIZE_GLOW,
        PREDEFINED_TEX_SIZE_BUMP,
        PREDEFINED_TEX_SIZE_NORMAL,
        PREDEFINED_TEX_SIZE_PARALLAX,
        PREDEFINED_TEX_SIZE_DECAL,
        PREDEFINED_TEX_SIZE_SHADER,
        PREDEFINED_ALPHA_TEST_FUNCTION,
        PREDEFINED_ALPHA_TEST_REF,
    };
    static constexpr uint32_t PREDEFINED_MAX = PREDEFINED_ALPHA_TEST_REF;  // predefined identifiers are 1-117
    // Whether `id` lies in [first, last] of the enumeration (a family or group of mappings).
    static constexpr bool IsPredefinedIn(uint32_t id, PredefinedMapping first, PredefinedMapping last)
    {
        return id >= first && id <= last;
    }

    static constexpr uint32_t OBJECT_MAPPING_COUNT = 30;  // object-mapping identifiers are 0-29

    struct ObjectMappingInfo {
        uint32_t m_uiValueCount;     // floats the mapping supplies
        uint32_t m_uiRegisterCount;  // four-float shader registers it occupies
        uint32_t m_uiAttributeType;  // ATTRIB_TYPE_*; 0: the mapping carries no value
    };

    static constexpr uint32_t PREDEFINED_ENTRY_COUNT = 138;  // identifiers 0-117, some with two names
    static constexpr size_t NAME_BUFFER_SIZE = 260;          // a mapping name with its terminator

    // One row of a name table.
    struct MappingEntry {
        uint32_t m_uiId = 0;
        NiSharedString m_kName;
    };

    // Builds both name tables and fills the object-mapping info. Needs the shared-string table.
    static void Initialize();
    // Frees both name tables (object table first). Must run before the shared-string table goes.
    static void Shutdown();
    // Entries in each name table: 0 while the tables are not built.
    static uint32_t GetPredefinedEntryCount();
    static uint32_t GetObjectEntryCount();

    // Strips a one-figure index suffix ("World_3" gives "World" and 3) into `outName`. Any other
    // name is copied unchanged and `index` left alone. False when `outName` cannot hold 259
    // characters or the name does not fit.
    static bool SplitIndexSuffix(const char* name, char* outName, size_t capacity, uint32_t& index);
    // The identifier of a predefined name, any letter case, suffix allowed. `index` is written only
    // for a suffixed name, so callers preset it (4: the rows of a full matrix).
    static bool FindPredefined(const char* name, uint32_t& id, uint32_t& index);
    // The value type of a predefined name (suffix giving the matrix rows); 0 for an unknown name.
    static uint32_t GetPredefinedTypeByName(const char* name);
    // The identifier of an object-mapping name, any letter case; no suffix handling.
    static bool FindObjectMapping(const char* name, uint32_t& id);
    // The first name of an identifier (for aliases, the short one); `name` untouched on failure.
    static bool GetPredefinedName(uint32_t id, NiSharedString& name);
    static bool GetObjectMappingName(uint32_t id, NiSharedString& name);

    // The name of an object type: "GeneralLight", "PointLight", "DirectionalLight", "SpotLight",
    // "EnvironmentMap", "ProjectedShadowMap", "ProjectedLightMap", "FogMap"; null for the
    // shadow-casting lights (5-7) and any other code.
    static const char* GetObjectTypeName(uint32_t objectType);
    // The dynamic effect an object mapping of that object type and index reads, or null. Only
    // effects that are on count. Lights: the index-th of that kind (any light of type 1 or more for
    // OBJECT_GENERAL_LIGHT); a point, directional or spot light not found that way is looked for
    // again among the shadow-casting lights of its kind. Texture effects: the map (index ignored) or
    // the index-th projected shadow or light.
    static NiDynamicEffect* FindEffect(const NiDynamicEffectState* effectState, uint32_t objectType, uint32_t index);

    // Fills the object-mapping info table (Initialize does this too).
    static void InitObjectMappingInfo();
    // The table entry of an identifier; null for one outside 0-29.
    static const ObjectMappingInfo* GetObjectMappingInfo(uint32_t objectMappingId);

    // The value type of a predefined mapping: 0 outside 1-117. Matrix mappings give MATRIX3 when
    // `rowCount` (the one-figure suffix of the mapping's name) is 3, else MATRIX4.
    static uint32_t GetPredefinedAttributeType(uint32_t predefinedId, uint32_t rowCount);
    // Whether an object mapping may read an object of that type; false for ids outside 1-29.
    static bool IsObjectMappingValid(uint32_t objectMappingId, uint32_t objectType);

private:
    static MappingEntry* ms_pkPredefinedTable;  // NiNewArray; null when not built
    static MappingEntry* ms_pkObjectTable;
    static ObjectMappingInfo ms_akObjectMappingInfo[OBJECT_MAPPING_COUNT];
};
