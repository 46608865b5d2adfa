/*
 * Supplies the default answers of a shader that has no passes of its own. Initialising and
 * attaching succeed, the drawing steps return 0 without touching their arguments, and the
 * pass-building calls refuse with false or null. The one piece of state used here is the
 * initialised flag, and the one call that hands back real data is GetVertexInputs, which describes
 * a bare position stream.
 */
#include "engine/main/render/NiShader.h"

#include "engine/main/render/NiShaderDeclaration.h"
#include "engine/main/render/NiVertexInputEntry.h"

NI_IMPLEMENT_ROOT_RTTI(NiShader);
// constinit makes the compiler reject a descriptor that would need run-time construction, so it is
// usable before any static constructor runs.
constinit const NiRunTimeType NiShader::NiShaderInstanceDescriptor::ms_kRTTI("NiShaderInstanceDescriptor", nullptr);

NiShader::NiShaderInstanceDescriptor::~NiShaderInstanceDescriptor() = default;

NiShader::~NiShader() = default;

bool NiShader::IsInitialized()
{
    return m_bInitialized;
}

// Calling it again is harmless: the flag is simply set once more, and nothing in these defaults
// clears it.
bool NiShader::Initialize()
{
    m_bInitialized = true;
    return true;
}

// The geometry is not looked at, so any pointer, null included, is accepted.
bool NiShader::AttachToGeometry(NiGeometry*)
{
    return true;
}

// --- the drawing protocol ---

uint32_t NiShader::PreProcessPipeline(NiGeometry*, NiSkinInstance*, RenderData*, NiPropertyState*,
                                      NiDynamicEffectState*, const NiTransform&, const NiBound&)
{
    return 0;
}

uint32_t NiShader::UpdateForDraw(NiGeometry*, NiSkinInstance*, RenderData*, NiPropertyState*, NiDynamicEffectState*,
                                 const NiTransform&, const NiBound&)
{
    return 0;
}

uint32_t NiShader::BeginPassState(NiGeometry*, NiSkinInstance*, RenderData*, NiPropertyState*, NiDynamicEffectState*,
                                  const NiTransform&, const NiBound&)
{
    return 0;
}

uint32_t NiShader::SetupTransformations(NiGeometry*, NiSkinInstance*, SkinPartition*, RenderData*, NiPropertyState*,
                                        NiDynamicEffectState*, const NiTransform&, const NiBound&)
{
    return 0;
}

uint32_t NiShader::SetupShaderPrograms(NiGeometry*, NiSkinInstance*, SkinPartition*, RenderData*, NiPropertyState*,
                                       NiDynamicEffectState*, const NiTransform&, const NiBound&)
{
    return 0;
}

NiShader::RenderData* NiShader::PackGeometry(NiGeometry*, SkinPartition*, RenderData*, uint32_t)
{
    // No render data are produced, and the ones passed in are not handed back either; a caller
    // must be ready for null.
    return nullptr;
}

uint32_t NiShader::PostRender(NiGeometry*, NiSkinInstance*, SkinPartition*, RenderData*, NiPropertyState*,
                              NiDynamicEffectState*, const NiTransform&, const NiBound&)
{
    return 0;
}

uint32_t NiShader::FinishPipeline(NiGeometry*, NiSkinInstance*, RenderData*, NiPropertyState*, NiDynamicEffectState*,
                                  const NiTransform&, const NiBound&)
{
    return 0;
}

// Writes two entries, so the caller's array needs room for at least two.
bool NiShader::GetVertexInputs(NiVertexInputEntry* entries)
{
    entries[0].Set(0, NiShaderDeclaration::SHADERPARAM_POSITION, NiShaderDeclaration::SPTYPE_FLOAT3,
                   NiShaderDeclaration::GetUsageName(NiShaderDeclaration::SPUSAGE_POSITION), 0, 0);
    // Marks the end of the list. Only the usage index of this entry is set; its other fields keep
    // whatever the caller had there, so a reader must stop at the marker before using them.
    entries[1].m_iUsageIndex = NiVertexInputEntry::USAGE_INDEX_END;
    return true;
}

uint32_t NiShader::FirstPass()
{
    return 0;
}

// The same answer as FirstPass, with no pass counter behind it, so repeated calls change nothing.
uint32_t NiShader::AdvancePass()
{
    return 0;
}

// --- building pass by pass ---

bool NiShader::IsPassConfigurable()
{
    // Agrees with the building calls below, which all refuse.
    return false;
}

NiShaderDeclaration* NiShader::CreateDeclaration(uint32_t, uint32_t)
{
    return nullptr;
}

// The reference argument is left unwritten on refusal, here and in SetPassProgram and
// AddPassSampler, so the result must be checked before that value is used.
bool NiShader::AddPass(uint32_t&)
{
    return false;
}

bool NiShader::SetPassBlending(uint32_t, bool, bool, NiAlphaProperty::AlphaFunction, bool,
                               NiAlphaProperty::AlphaFunction)
{
    return false;
}

bool NiShader::SetConfigurationFlag(bool)
{
    return false;
}

bool NiShader::SetPassProgram(uint32_t, NiGPUProgram*, uint32_t&)
{
    return false;
}

// Null for any pass, as no pass can be added here; test it before use.
NiShaderConstantMap* NiShader::GetPassConstantMap(uint32_t, uint32_t)
{
    return nullptr;
}

bool NiShader::AddPassSampler(uint32_t, uint32_t&, const NiSharedString&, uint32_t)
{
    return false;
}

// Null means there is no descriptor to read.
NiShader::NiShaderInstanceDescriptor* NiShader::GetInstanceDescriptor()
{
    return nullptr;
}
