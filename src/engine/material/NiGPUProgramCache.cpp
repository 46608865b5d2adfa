#include "engine/material/NiGPUProgramCache.h"

#include <cstring>
#include <iterator>

namespace {

struct Semantic {
    const char* m_pcName;  // the resource's semantic
    const char* m_pcHlsl;  // its HLSL semantic; the index in the table is its order
};

constexpr Semantic kSemantics[] = {
    {"Position", "POSITION"},       {"BlendWeight", "BLENDWEIGHT"}, {"BlendIndices", "BLENDINDICES"},
    {"Normal", "NORMAL"},           {"PSize", "PSIZE"},             {"TexCoord", "TEXCOORD"},
    {"Tangent", "TANGENT"},         {"Binormal", "BINORMAL"},       {"TessFactor", "TESSFACTOR"},
    {"PositionT", "POSITIONT"},     {"Color", "COLOR"},             {"Fog", "FOG"},
    {"Depth", "DEPTH"},             {"Sample", "SAMPLE"},
};
static_assert(std::size(kSemantics) == NiGPUProgramCache::SEMANTIC_LIMIT + 1);

// The table index of the semantic, or -1.
int FindSemantic(const NiSharedString& semantic)
{
    if (semantic.IsNull()) {
        return -1;
    }
    for (size_t i = 0; i < std::size(kSemantics); ++i) {
        if (std::strcmp(kSemantics[i].m_pcName, semantic.CStr()) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace

NiGPUProgramCache::~NiGPUProgramCache() = default;

const char* NiGPUProgramCache::GetSemanticName(const NiSharedString& semantic) const
{
    const int index = FindSemantic(semantic);
    return index < 0 ? "TEXCOORD" : kSemantics[index].m_pcHlsl;
}

uint32_t NiGPUProgramCache::GetSemanticUsage(const NiSharedString& semantic) const
{
    const int index = FindSemantic(semantic);
    return index < 0 ? UNKNOWN_SEMANTIC_ORDER : static_cast<uint32_t>(index);
}
