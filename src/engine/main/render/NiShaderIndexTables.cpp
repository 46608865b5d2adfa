/*
 * Translates between flags words and type numbers through four small static tables. Create must
 * run before the lookups, which do not test the filled flags and answer 0 from tables still
 * zeroed. Attribute types map to themselves, and object types map to themselves shifted into the
 * high byte.
 */
#include "engine/main/render/NiShaderIndexTables.h"

uint32_t NiShaderIndexTables::ms_auiAttributeTypeFromFlags[TABLE_SIZE] = {};
uint8_t NiShaderIndexTables::ms_aucFlagsFromAttributeType[TABLE_SIZE] = {};
bool NiShaderIndexTables::ms_bAttributeTablesFilled = false;
uint32_t NiShaderIndexTables::ms_auiObjectTypeFromFlags[TABLE_SIZE] = {};
uint16_t NiShaderIndexTables::ms_ausFlagsFromObjectType[TABLE_SIZE] = {};
bool NiShaderIndexTables::ms_bObjectTablesFilled = false;

void NiShaderIndexTables::Create()
{
    CreateAttributeTables();
    CreateObjectTables();
}

void NiShaderIndexTables::CreateAttributeTables()
{
    for (uint32_t i = 0; i < TABLE_SIZE; ++i) {
        ms_auiAttributeTypeFromFlags[i] = i;
        ms_aucFlagsFromAttributeType[i] = static_cast<uint8_t>(i);
    }
    ms_bAttributeTablesFilled = true;
}

void NiShaderIndexTables::CreateObjectTables()
{
    for (uint32_t i = 0; i < TABLE_SIZE; ++i) {
        ms_auiObjectTypeFromFlags[i] = i;
        // The largest index, 14, gives 0x0E00, so the shifted value fits 16 bits.
        ms_ausFlagsFromObjectType[i] = static_cast<uint16_t>(i << OBJECT_TYPE_SHIFT);
    }
    ms_bObjectTablesFilled = true;
}

uint32_t NiShaderIndexTables::AttributeTypeFromFlags(uint32_t flags)
{
    // The mask still lets through 0-255, far more than the table holds, hence the bound check.
    // Flags 0x0503 give attribute type 3 here and object type 5 in ObjectTypeFromFlags.
    uint32_t index = flags & ATTRIBUTE_TYPE_MASK;
    return index < TABLE_SIZE ? ms_auiAttributeTypeFromFlags[index] : 0;
}

uint8_t NiShaderIndexTables::FlagsFromAttributeType(uint32_t attributeType)
{
    return attributeType < TABLE_SIZE ? ms_aucFlagsFromAttributeType[attributeType] : 0;
}

uint32_t NiShaderIndexTables::ObjectTypeFromFlags(uint32_t flags)
{
    uint32_t index = (flags & OBJECT_TYPE_MASK) >> OBJECT_TYPE_SHIFT;
    return index < TABLE_SIZE ? ms_auiObjectTypeFromFlags[index] : 0;
}

uint16_t NiShaderIndexTables::FlagsFromObjectType(uint32_t objectType)
{
    return objectType < TABLE_SIZE ? ms_ausFlagsFromObjectType[objectType] : 0;
}
