/*
 * Turns usage numbers into shared strings through a table that is filled from literals and later
 * released.
 */
#include "engine/main/NiShaderDeclaration.h"

#include <iterator>

namespace {

constexpr const char* kUsageNames[] = {"POSITION",   "BLENDWEIGHT", "BLENDINDICES", "NORMAL", "PSIZE",
                                       "TEXCOORD",   "TANGENT",     "BINORMAL",     "TESSFACTOR",
                                       "POSITIONT",  "COLOR",       "FOG",          "DEPTH",  "SAMPLE"};
// The usage value is the index, so a new usage needs its name at the same position.
static_assert(std::size(kUsageNames) == NiShaderDeclaration::SPUSAGE_COUNT);

NiSharedString s_aUsageNames[NiShaderDeclaration::SPUSAGE_COUNT];
// GetUsageName returns a reference, so the out-of-range case needs an object that outlives the
// call.
const NiSharedString s_kNoName;

} // namespace

void NiShaderDeclaration::InitializeUsageNames()
{
    for (uint32_t i = 0; i < SPUSAGE_COUNT; ++i)
        s_aUsageNames[i] = kUsageNames[i];
}

void NiShaderDeclaration::ShutdownUsageNames()
{
    for (NiSharedString& kName : s_aUsageNames)
        kName.Release();
}

const NiSharedString& NiShaderDeclaration::GetUsageName(uint32_t uiUsage)
{
    return uiUsage < SPUSAGE_COUNT ? s_aUsageNames[uiUsage] : s_kNoName;
}
