#pragma once
// What the engine core knows of the shader-constant mappings: the value type of each predefined
// mapping, and for each object mapping (a value read from a light or texture effect) its size and
// the object types it is valid for. The names of the mappings and their lookups belong to the
// material system, which fills the object-mapping table once at start-up (InitObjectMappingInfo).
//
// Identifiers and attribute type codes are stored in binary shader files: they are part of the
// format.

#include <cstdint>

class NiShaderMappingTable {
public:
    // Attribute type codes used by the mappings.
    static constexpr uint32_t ATTRIB_TYPE_UNDEFINED = 0;
    static constexpr uint32_t ATTRIB_TYPE_FLOAT = 4;
    static constexpr uint32_t ATTRIB_TYPE_POINT2 = 5;
    static constexpr uint32_t ATTRIB_TYPE_POINT3 = 6;
    static constexpr uint32_t ATTRIB_TYPE_POINT4 = 7;
    static constexpr uint32_t ATTRIB_TYPE_MATRIX3 = 8;
    static constexpr uint32_t ATTRIB_TYPE_MATRIX4 = 9;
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

    static constexpr uint32_t PREDEFINED_MAX = 117;     // predefined identifiers are 1-117
    static constexpr uint32_t OBJECT_MAPPING_COUNT = 30;  // object-mapping identifiers are 0-29

    struct ObjectMappingInfo {
        uint32_t m_uiValueCount;     // floats the mapping supplies
        uint32_t m_uiRegisterCount;  // four-float shader registers it occupies
        uint32_t m_uiAttributeType;  // ATTRIB_TYPE_*; 0: the mapping carries no value
    };

    // Fills the object-mapping table. Called once while the material system builds its tables.
    static void InitObjectMappingInfo();
    // The table entry of an identifier; null for one outside 0-29.
    static const ObjectMappingInfo* GetObjectMappingInfo(uint32_t objectMappingId);

    // The value type of a predefined mapping: 0 outside 1-117. Matrix mappings give MATRIX3 when
    // `rowCount` (the one-figure suffix of the mapping's name) is 3, else MATRIX4.
    static uint32_t GetPredefinedAttributeType(uint32_t predefinedId, uint32_t rowCount);
    // Whether an object mapping may read an object of that type; false for ids outside 1-29.
    static bool IsObjectMappingValid(uint32_t objectMappingId, uint32_t objectType);

private:
    static ObjectMappingInfo ms_akObjectMappingInfo[OBJECT_MAPPING_COUNT];
};
