/*
 * Routes a new shader constant to the operation for its kind, after checking it against the
 * entries already present. InsertEntry reads those entries through the virtual GetEntryCount and
 * GetEntryAtIndex, then calls one of six virtual insert operations. Here the operations store
 * nothing and the map reports no entries, so a derived map has to supply both the storage and the
 * two accessors for the duplicate test to see anything.
 */
#include "engine/main/render/NiShaderConstantMap.h"

NiShaderConstantMap::NiShaderConstantMap(uint32_t programType) : m_uiProgramType(programType) {}

NiShaderConstantMap::~NiShaderConstantMap() = default;

uint32_t NiShaderConstantMap::InsertEntry(const char* key, uint32_t flags, uint32_t extra, uint32_t shaderRegister,
                                          uint32_t registerCount, const char* variableName, uint32_t dataSize,
                                          uint32_t dataStride, const void* data, bool copyData)
{
    const uint32_t count = GetEntryCount();
    // A null key skips the scan altogether, so such a call goes straight to the kind's operation.
    for (uint32_t i = 0; key && i < count; ++i) {
        const NiShaderConstantEntry* entry = GetEntryAtIndex(i);
        // Empty slots are passed over. The whole flags word is compared, so the same key with
        // another attribute type is not a duplicate.
        if (entry && entry->GetKey().EqualsText(key) && entry->GetFlags() == flags && entry->GetExtra() == extra) {
            return RESULT_DUPLICATE;
        }
    }
    // The top four bits select the case: flags 0x30000001 gives 3, an attribute entry. Kinds 0 and
    // 7 to 15 end in the default.
    switch (GetKind(flags)) {
    case KIND_CONSTANT:
        return InsertConstantEntry(key, flags, extra, shaderRegister, registerCount, variableName, dataSize,
                                   dataStride, data, copyData);
    case KIND_PREDEFINED:
        // Flags, register count and data are not passed on for this kind.
        return InsertPredefinedEntry(key, extra, shaderRegister, variableName);
    case KIND_ATTRIBUTE:
        return InsertAttributeEntry(key, flags, extra, shaderRegister, registerCount, variableName, dataSize,
                                    dataStride, data, copyData);
    case KIND_GLOBAL:
        return InsertGlobalEntry(key, flags, extra, shaderRegister, registerCount, variableName, dataSize,
                                 dataStride, data, copyData);
    case KIND_OPERATOR:
        return InsertOperatorEntry(key, flags, extra, shaderRegister, registerCount, variableName);
    case KIND_OBJECT:
        return InsertObjectEntry(key, flags, extra, shaderRegister, variableName);
    default:
        return RESULT_UNKNOWN;
    }
}

uint32_t NiShaderConstantMap::InsertPredefinedEntry(const char*, uint32_t, uint32_t, const char*)
{
    return RESULT_NOT_SUPPORTED;
}

uint32_t NiShaderConstantMap::InsertAttributeEntry(const char*, uint32_t, uint32_t, uint32_t, uint32_t, const char*,
                                                   uint32_t, uint32_t, const void*, bool)
{
    return RESULT_NOT_SUPPORTED;
}

uint32_t NiShaderConstantMap::InsertConstantEntry(const char*, uint32_t, uint32_t, uint32_t, uint32_t, const char*,
                                                  uint32_t, uint32_t, const void*, bool)
{
    return RESULT_NOT_SUPPORTED;
}

uint32_t NiShaderConstantMap::InsertGlobalEntry(const char*, uint32_t, uint32_t, uint32_t, uint32_t, const char*,
                                                uint32_t, uint32_t, const void*, bool)
{
    return RESULT_NOT_SUPPORTED;
}

uint32_t NiShaderConstantMap::InsertOperatorEntry(const char*, uint32_t, uint32_t, uint32_t, uint32_t, const char*)
{
    return RESULT_NOT_SUPPORTED;
}

uint32_t NiShaderConstantMap::InsertObjectEntry(const char*, uint32_t, uint32_t, uint32_t, const char*)
{
    return RESULT_NOT_SUPPORTED;
}

uint32_t NiShaderConstantMap::GetEntryCount() const
{
    return 0;
}

NiShaderConstantEntry* NiShaderConstantMap::GetEntryAtIndex(uint32_t) const
{
    return nullptr;
}
