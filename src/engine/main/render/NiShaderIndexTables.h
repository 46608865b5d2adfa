#pragma once
// Conversions between a constant-map entry's flags word (attribute type in bits 0-7, object type in
// bits 8-15) and the attribute-type and object-type enumerations. Filled once at core start-up and
// read-only afterwards; never cleared.

#include <cstdint>

class NiShaderIndexTables {
public:
    static constexpr uint32_t TABLE_SIZE = 15;  // indexes 0-14
    static constexpr uint32_t ATTRIBUTE_TYPE_MASK = 0x00FF;
    static constexpr uint32_t OBJECT_TYPE_MASK = 0xFF00;
    static constexpr uint32_t OBJECT_TYPE_SHIFT = 8;

    static void Create();  // CreateAttributeTables, then CreateObjectTables
    static void CreateAttributeTables();
    static void CreateObjectTables();

    // Lookups. An index read from a file may be anything: beyond the tables they answer 0.
    static uint32_t AttributeTypeFromFlags(uint32_t flags);     // by bits 0-7
    static uint8_t FlagsFromAttributeType(uint32_t attributeType);
    static uint32_t ObjectTypeFromFlags(uint32_t flags);        // by bits 8-15
    static uint16_t FlagsFromObjectType(uint32_t objectType);   // the type in bits 8-15

    static bool AreAttributeTablesFilled() { return ms_bAttributeTablesFilled; }
    static bool AreObjectTablesFilled() { return ms_bObjectTablesFilled; }

private:
    static uint32_t ms_auiAttributeTypeFromFlags[TABLE_SIZE];
    static uint8_t ms_aucFlagsFromAttributeType[TABLE_SIZE];
    static bool ms_bAttributeTablesFilled;
    static uint32_t ms_auiObjectTypeFromFlags[TABLE_SIZE];
    static uint16_t ms_ausFlagsFromObjectType[TABLE_SIZE];
    static bool ms_bObjectTablesFilled;
};
