#pragma once
// One vertex input: which piece of a geometry's vertex data (the shader parameter) a shader reads,
// in which declaration type, under which vertex usage, from which stream. Shaders and materials
// list their inputs in arrays of these, ended by an entry whose usage index is USAGE_INDEX_END;
// shader declarations keep one array per stream.
//
// Inside a declaration's stream array the renderer keeps the element's byte offset in m_uiStream:
// there the stream is the array's own.

#include "engine/main/object/NiSharedString.h"

#include <cstdint>

struct NiVertexInputEntry {
    static constexpr int32_t USAGE_INDEX_END = -1;           // ends an input list
    static constexpr int32_t USAGE_INDEX_USE_GEOMETRY = -2;  // entry 0 of a refusal: take the geometry's own

    // A fresh entry: stream 0, no parameter, no type, "POSITION" (the null handle before the usage
    // names exist), usage index 0, extra 0.
    NiVertexInputEntry();

    void Set(uint32_t stream, int32_t parameter, uint32_t dataType, const NiSharedString& usage, int32_t usageIndex,
             uint32_t extraData);

    uint32_t m_uiStream;
    int32_t m_iParameter;     // NiShaderDeclaration::ShaderParameter; negative: extra data
    uint32_t m_uiDataType;    // NiShaderDeclaration::ShaderParameterType
    NiSharedString m_kUsage;  // one of NiShaderDeclaration's usage names
    int32_t m_iUsageIndex;
    uint32_t m_uiExtraData;   // the caller's; passed through
};
