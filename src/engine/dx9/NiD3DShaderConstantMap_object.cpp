// The object mappings of a constant map: the entry's effect found by type and index, its value
// computed by NiShaderObjectValue.
#include "engine/dx9/NiD3DShaderConstantMap.h"

#include "engine/main/render/NiShaderIndexTables.h"
#include "engine/main/render/NiShaderMappingTable.h"
#include "engine/main/render/NiShaderObjectValue.h"

#include <cstring>

// Turns an object entry into register values in three steps: ComputeObject finds the dynamic
// effect by object type and index, ComputeObjectValue computes the value and translates its status
// into a RESULT code, and SetObjectConstant passes the floats to SetValue. The effect and the
// world data come from m_kContext, so SetShaderConstants must have filled it first.
uint32_t NiD3DShaderConstantMap::ComputeObject(const NiShaderConstantEntry& entry, float (&out)[16])
{
    const uint32_t id = entry.GetInternalID();
    if (entry.GetAttributeType() == 0 || id == 0 || id >= NiShaderMappingTable::OBJECT_MAPPING_COUNT) {
        std::memset(out, 0, sizeof out);
        return RESULT_ENTRY_NOT_FOUND;  // a mapping without value
    }
    const uint32_t objectType = NiShaderIndexTables::ObjectTypeFromFlags(entry.GetFlags());
    NiDynamicEffect* effect = NiShaderMappingTable::FindEffect(m_kContext.m_pkEffects, objectType, entry.GetExtra());
    return ComputeObjectValue(id, effect, m_kContext.m_pkWorld, m_kContext.m_pkWorldBound, out);
}

uint32_t NiD3DShaderConstantMap::ComputeObjectValue(uint32_t id, NiDynamicEffect* effect, const NiTransform* world,
                                                    const NiBound* worldBound, float (&out)[16])
{
    switch (NiShaderObjectValue::Compute(id, effect, world, worldBound, out)) {
    case NiShaderObjectValue::STATUS_VALUE:
        return RESULT_SUCCESS;
    case NiShaderObjectValue::STATUS_EFFECT_MISSING:
        return RESULT_EFFECT_MISSING;
    default:
        return RESULT_ENTRY_NOT_FOUND;
    }
}

uint32_t NiD3DShaderConstantMap::SetObjectConstant(NiShaderConstantEntry* entry)
{
    // A missing effect still leaves a value in m_afValue, so it is set like any other.
    // RESULT_EFFECT_MISSING is returned only when the set succeeds, because a failed set takes
    // precedence.
    const uint32_t result = ComputeObject(*entry, m_afValue);
    if (result != RESULT_SUCCESS && result != RESULT_EFFECT_MISSING) {
        return result;
    }
    const uint32_t set = SetValue(entry, m_afValue, 0);
    return set != RESULT_SUCCESS ? set : result;
}
