#include "engine/main/render/NiShaderConstantMap.h"

NiShaderConstantMap::NiShaderConstantMap(uint32_t programType) : m_uiProgramType(programType) {}

NiShaderConstantMap::~NiShaderConstantMap() = default;

uint32_t NiShaderConstantMap::InsertEntry(const char*, uint32_t, uint32_t, uint32_t, uint32_t, const char*, uint32_t,
                                          uint32_t, const void*, bool)
{
    return RESULT_NOT_SUPPORTED;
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
