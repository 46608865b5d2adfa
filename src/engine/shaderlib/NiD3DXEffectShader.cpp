/*
 * Draws geometry with one technique of a D3DX effect. PreProcessPipeline links the effect and
 * technique handle if needed and selects the technique, which FirstPass then opens. For each pass
 * SetupTransformations gives the parameters their values, SetupShaderPrograms begins the pass and
 * binds the vertex format, PostRender ends it, and AdvancePass steps on, closing the effect after
 * the last one. These steps share m_uiPass, m_uiEffectPasses and m_bBegun, so their order matters.
 * The effect, the handle and the vertex declaration come from LinkToEffect and are dropped
 * together by ReleaseEffectResources.
 */
#include "engine/shaderlib/NiD3DXEffectShader.h"

#include "engine/dx9/NiD3DShaderDeclaration.h"
#include "engine/dx9/NiDX9GeometryBufferData.h"
#include "engine/dx9/NiDX9RenderStateManager.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/main/geometry/NiGeometry.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/render/NiShaderRegistry.h"
#include "engine/shaderlib/NiD3DXEffectFactory.h"
#include "engine/shaderlib/NiD3DXEffectFile.h"
#include "engine/shaderlib/NiD3DXEffectParamBinding.h"
#include "engine/shaderlib/NiD3DXEffectStateFilter.h"
#include "engine/shaderlib/NiD3DXEffectTechnique.h"
#include "engine/shaderlib/NiTimeSyncController.h"

#include <vector>

NI_IMPLEMENT_RTTI(NiD3DXEffectShader, NiD3DShader);

namespace {

// Single bit that AttachToGeometry ORs into an object's flags, leaving the other bits as they
// were: 0x0009 becomes 0x000B.
constexpr uint16_t kUpdateFlag = 0x0002;

// Null names become empty text, so the %s reports and the technique set lookup get a valid
// pointer.
const char* NameOf(const NiSharedString& name)
{
    return name.IsNull() ? "" : name.CStr();
}

const char* GeometryName(NiGeometry* geometry)
{
    return geometry ? NameOf(geometry->GetName()) : "";
}

} // namespace

NiD3DXEffectShader::NiD3DXEffectShader() = default;

// Gives back the reference that LinkToEffect gained through QueryInterface. The technique is left
// alone because no reference to it is held.
NiD3DXEffectShader::~NiD3DXEffectShader()
{
    if (m_pkEffect) {
        m_pkEffect->Release();
        m_pkEffect = nullptr;
    }
}

// Only stores the layout. It takes effect the next time SetupTransformations computes bone
// matrices, which is in pass 0 of a skinned partition.
void NiD3DXEffectShader::SetBoneLayout(uint32_t registersPerBone, bool worldSpace)
{
    m_uiRegistersPerBone = registersPerBone;
    m_bWorldSpaceBones = worldSpace;
}

// Succeeds at once when already initialised. Otherwise the base initialises first, then the shader
// needs a name and a linked technique. Each failure after the base step clears m_bInitialized, so
// the next PreProcessPipeline tries again instead of taking a half-linked shader for a ready one.
bool NiD3DXEffectShader::Initialize()
{
    if (m_bInitialized) {
        return true;
    }
    if (!NiD3DShader::Initialize()) {
        return false;
    }
    // The name is the key by which LinkToEffect finds the technique set, so without one there is
    // nothing to look up.
    if (GetName().IsNull() || !*GetName().CStr()) {
        m_bInitialized = false;
        return false;
    }
    LinkToEffect();
    if (!m_pkEffect || !m_hTechnique) {
        m_bInitialized = false;
        return false;
    }
    return m_bInitialized;
}

// Called by Initialize and again by PreProcessPipeline when the effect or handle is missing. The
// early returns leave the effect and handle members as they were, so callers must test both
// afterwards rather than rely on a result.
void NiD3DXEffectShader::LinkToEffect()
{
    NiD3DXEffectFile* file = m_pkTechnique ? m_pkTechnique->GetFile() : nullptr;
    if (!file) {
        return;
    }
    // Reload returns nothing that is checked here, so the file is asked a second time whether it
    // now has an effect.
    if (!file->HasDeviceEffect()) {
        file->Reload(GetD3DRenderer());
        if (!file->HasDeviceEffect()) {
            return;
        }
    }
    ID3DXEffect* effect = nullptr;
    // QueryInterface adds a reference, and that is the one m_pkEffect owns. It is taken before the
    // old one is released, so relinking to the very same effect object cannot drop its count to
    // zero in between.
    if (FAILED(file->GetEffect()->QueryInterface(IID_ID3DXEffect, reinterpret_cast<void**>(&effect)))) {
        return;
    }
    if (m_pkEffect) {
        m_pkEffect->Release();
    }
    m_pkEffect = effect;
    // The handle is found in two steps: the shader's name picks the set, the implementation number
    // picks the technique in it. If either is missing the handle becomes null while the effect
    // stays held, which is why callers check the handle as well.
    NiD3DXEffectTechniqueSet* set = file->GetTechniqueSet(NameOf(GetName()));
    NiD3DXEffectTechnique* technique = set ? set->GetTechnique(m_uiEffectImplementation) : nullptr;
    m_hTechnique = technique ? technique->GetHandle() : nullptr;
    // A declaration that is already set survives relinking; only a shader without one derives it
    // from the effect.
    if (m_hTechnique && !GetVertexDeclaration()) {
        BuildDeclaration();
    }
}

// Derives one declaration that serves the whole technique by merging the vertex shader inputs of
// its passes. If pass 0 reads POSITION0 and TEXCOORD0 and pass 1 reads POSITION0 and NORMAL0, the
// result has three inputs, in the order first met. On failure, or when no pass yields an input,
// the shader's declaration stays unset.
void NiD3DXEffectShader::BuildDeclaration()
{
    NiDX9Renderer* renderer = GetD3DRenderer();
    D3DXTECHNIQUE_DESC technique = {};
    if (!renderer || !m_pkEffect || FAILED(m_pkEffect->GetTechniqueDesc(m_hTechnique, &technique))) {
        return;
    }
    std::vector<D3DXSEMANTIC> inputs;
    for (UINT pass = 0; pass < technique.Passes; ++pass) {
        D3DXPASS_DESC desc = {};
        D3DXHANDLE handle = m_pkEffect->GetPass(m_hTechnique, pass);
        // A pass without a vertex shader has no inputs to add, so it is skipped and does not end
        // the search.
        if (!handle || FAILED(m_pkEffect->GetPassDesc(handle, &desc)) || !desc.pVertexShaderFunction) {
            continue;
        }
        D3DXSEMANTIC semantics[MAXD3DDECLLENGTH] = {};
        UINT count = 0;
        if (FAILED(D3DXGetShaderInputSemantics(desc.pVertexShaderFunction, semantics, &count))) {
            continue;
        }
        // Two inputs count as the same only if both usage and index match, so TEXCOORD0 and
        // TEXCOORD1 are kept apart.
        for (UINT i = 0; i < count && i < MAXD3DDECLLENGTH; ++i) {
            bool seen = false;
            for (const D3DXSEMANTIC& input : inputs) {
                seen = seen || (input.Usage == semantics[i].Usage && input.UsageIndex == semantics[i].UsageIndex);
            }
            if (!seen) {
                inputs.push_back(semantics[i]);
            }
        }
    }
    if (inputs.empty()) {
        return;
    }
    NiShaderDeclarationPtr declaration =
        renderer->CreateShaderDeclaration(static_cast<uint32_t>(inputs.size()), 1);
    if (!declaration) {
        return;
    }
    // Advances only for semantics that MapSemantic accepts, so the entries stay contiguous. If the
    // second of three inputs is not mapped, the other two become entries 0 and 1.
    uint32_t entry = 0;
    for (const D3DXSEMANTIC& input : inputs) {
        int32_t parameter = 0;
        uint32_t type = 0;
        uint32_t usage = 0;
        const char* extraName = nullptr;
        if (NiD3DShaderDeclaration::MapSemantic(input.Usage, input.UsageIndex, parameter, type, usage, extraName)) {
            declaration->DefineEntry(0, entry++, parameter, type, NiShaderDeclaration::GetUsageName(usage),
                                     static_cast<int32_t>(input.UsageIndex), 0);
        }
    }
    if (auto* d3dDeclaration = NiTypeCastTo<NiD3DShaderDeclaration>(declaration)) {
        d3dDeclaration->SetSoftwareProcessing(m_bSoftwareVertexProcessing);
    }
    SetVertexDeclaration(declaration);
}

// The technique handle belongs to the effect it was read from, so it must go whenever the effect
// does. Clearing m_bInitialized is what makes PreProcessPipeline call Initialize, and through it
// LinkToEffect, on the next draw.
void NiD3DXEffectShader::ReleaseEffectResources()
{
    if (m_pkTechnique && m_pkTechnique->GetFile()) {
        m_pkTechnique->GetFile()->ReleaseD3DXEffect();
    }
    if (m_pkEffect) {
        m_pkEffect->Release();
        m_pkEffect = nullptr;
    }
    m_hTechnique = nullptr;
    SetVertexDeclaration(nullptr);
    m_bInitialized = false;
}

bool NiD3DXEffectShader::AttachToGeometry(NiGeometry* geometry)
{
    if (!geometry) {
        return false;
    }
    if (m_pkTechnique && m_pkTechnique->UsesTime()) {
        NiPointer<NiTimeSyncController> controller = new NiTimeSyncController();
        controller->SetTarget(geometry);
        // Starts at the geometry itself and climbs until an object has no parent, so the flag is
        // set on the whole path to the root.
        for (NiAVObject* object = geometry; object; object = object->GetParent()) {
            object->SetFlags(static_cast<uint16_t>(object->GetFlags() | kUpdateFlag));
        }
    }
    // Covers a shader that is linked but still has no declaration. It runs before the base call so
    // that a declaration is in place when the base attaches.
    if (!GetVertexDeclaration() && m_pkEffect && m_hTechnique) {
        BuildDeclaration();
    }
    return NiD3DShader::AttachToGeometry(geometry);
}

// Runs the base step, then makes sure there is an effect and a handle to draw with. The handle
// must be selected here, ahead of FirstPass, because ID3DXEffect::Begin works on the technique
// that is current at that moment.
uint32_t NiD3DXEffectShader::PreProcessPipeline(NiGeometry* geometry, NiSkinInstance* skin, RenderData* renderData,
                                                NiPropertyState* propertyState, NiDynamicEffectState* effectState,
                                                const NiTransform& world, const NiBound& worldBound)
{
    // Releasing the effect left the shader uninitialised; materials keep it, so it comes back here.
    if (!m_bInitialized) {
        Initialize();
    }
    const uint32_t result =
        NiD3DShader::PreProcessPipeline(geometry, skin, renderData, propertyState, effectState, world, worldBound);
    if (!m_pkEffect || !m_hTechnique) {
        LinkToEffect();
    }
    // A nonzero base result is passed on unchanged; a zero one becomes NOT_INITIALIZED, so this
    // path does not look like success.
    if (!m_pkEffect || !m_hTechnique) {
        NiShaderRegistry::ReportError(1, 0, "NiD3DXEffectShader::PreProcessPipeline - %s - Effect failed to load\n",
                                      NameOf(GetName()));
        // Nothing of this shader can be drawn: the object is skipped.
        return result ? result : NOT_INITIALIZED;
    }
    m_pkEffect->SetTechnique(m_hTechnique);
    return result;
}

// Both counters are reset before anything can fail. After a missing effect or a failed Begin they
// are 0 and 0, and AdvancePass then reports 0 passes left.
uint32_t NiD3DXEffectShader::FirstPass()
{
    m_uiPass = 0;
    m_uiEffectPasses = 0;
    NiD3DShader::FirstPass();
    if (!m_pkEffect) {
        return 0;
    }
    UINT passes = 0;
    // With these flags D3DX neither saves nor restores device state, so whatever the passes set is
    // still in force after End.
    if (FAILED(m_pkEffect->Begin(&passes, D3DXFX_DONOTSAVESTATE | D3DXFX_DONOTSAVESHADERSTATE |
                                              D3DXFX_DONOTSAVESAMPLERSTATE))) {
        NiShaderRegistry::ReportError(1, 0, "NiD3DXEffectShader::FirstPass - %s - ID3DXEffect::Begin failed\n",
                                      NameOf(GetName()));
        return 0;
    }
    m_bBegun = true;
    m_uiEffectPasses = passes;
    // With no passes to step through, the effect is closed here and not left to AdvancePass.
    if (passes == 0) {
        m_pkEffect->End();
        m_bBegun = false;
    }
    return passes;
}

// With two passes the first call moves to pass 1 and returns 1; the second moves to 2, calls End
// and returns 0. Further calls change nothing: m_uiPass stops at the pass count, so the unsigned
// subtraction cannot wrap, and m_bBegun keeps End from running twice.
uint32_t NiD3DXEffectShader::AdvancePass()
{
    NiD3DShader::AdvancePass();
    if (m_uiPass < m_uiEffectPasses) {
        ++m_uiPass;
    }
    if (m_uiPass >= m_uiEffectPasses && m_bBegun) {
        m_pkEffect->End();
        m_bBegun = false;
    }
    return m_uiEffectPasses - m_uiPass;
}

bool NiD3DXEffectShader::PassHasVertexShader() const
{
    return m_pkTechnique && m_pkTechnique->HasVertexShader(m_uiPass);
}

// A pass with a vertex shader gets its bone matrices, blend state and model transform here; other
// passes leave that to the base. Both ways then go through the technique's parameters, since
// values may depend on the pass.
uint32_t NiD3DXEffectShader::SetupTransformations(NiGeometry* geometry, NiSkinInstance* skin,
                                                  SkinPartition* partition, RenderData* renderData,
                                                  NiPropertyState* propertyState, NiDynamicEffectState* effectState,
                                                  const NiTransform& world, const NiBound& worldBound)
{
    NiDX9Renderer* renderer = GetD3DRenderer();
    NiDX9RenderStateManager* manager = GetD3DRenderState();
    if (manager) {
        manager->SetSoftwareVertexProcessing(m_bSoftwareVertexProcessing);
    }
    const bool vertexShader = PassHasVertexShader();
    uint32_t result = 0;
    if (vertexShader && renderer && manager) {
        // Bone matrices are computed once per partition, in pass 0; later passes of the same draw
        // do not repeat the work.
        if (partition && skin && m_uiPass == 0) {
            renderer->CalculateBoneMatrices(skin, world, false, m_uiRegistersPerBone, m_bWorldSpaceBones);
        }
        const uint32_t bones = partition ? partition->m_usBonesPerVertex : 0;
        // The table is indexed by bones per vertex from 0 to 4. Four bones use entry 4, while six
        // bones, or no partition, fall back to entry 0.
        manager->SetRenderState(D3DRS_VERTEXBLEND, NiDX9RenderStateManager::VERTEX_BLEND[bones < 5 ? bones : 0]);
        renderer->SetModelTransform(world, false);
    } else {
        result = NiD3DShader::SetupTransformations(geometry, skin, partition, renderData, propertyState, effectState,
                                                   world, worldBound);
    }
    if (!m_pkTechnique || !m_pkEffect) {
        return result;
    }
    // GetNextParameter takes no argument, so the technique itself keeps the position. Do not start
    // another walk over the same technique's parameters inside this loop.
    for (NiD3DXEffectParamBinding* parameter = m_pkTechnique->GetFirstParameter(); parameter;
         parameter = m_pkTechnique->GetNextParameter()) {
        const uint32_t set =
            parameter->SetValue(m_pkEffect, geometry, skin, partition, static_cast<NiDX9GeometryBufferData*>(renderData),
                                propertyState, effectState, world, worldBound, m_uiPass, vertexShader);
        if (set == NiD3DXEffectParamBinding::RESULT_EFFECT_MISSING) {
            continue;  // reported only with the renderer's missing-effect warnings, which are off
        }
        // A parameter that cannot be set is reported, but the remaining ones are still set and the
        // returned result does not change.
        if (set != NiD3DXEffectParamBinding::RESULT_SET) {
            NiShaderRegistry::ReportError(
                1, 0, "NiD3DXEffectShader::SetupTransformations - %s - Parameter %s failed to be set on geometry with name \"%s\"\n",
                NameOf(GetName()), NameOf(parameter->GetName()), GeometryName(geometry));
        }
    }
    return result;
}

uint32_t NiD3DXEffectShader::SetupShaderPrograms(NiGeometry* geometry, NiSkinInstance*, SkinPartition* partition,
                                                 RenderData* renderData, NiPropertyState*, NiDynamicEffectState*,
                                                 const NiTransform&, const NiBound&)
{
    NiDX9RenderStateManager* manager = GetD3DRenderState();
    NiD3DXEffectStateFilter* filter = NiD3DXEffectStateFilter::GetExisting();
    // Must come before BeginPass: the filter raises its highest stage as the effect sets textures,
    // and the value read further down should reflect this pass alone.
    if (filter) {
        filter->ResetHighestStage();
    }
    if (!m_pkEffect || !manager) {
        return 0;
    }
    if (FAILED(m_pkEffect->BeginPass(m_uiPass))) {
        NiShaderRegistry::ReportError(1, 0, "NiD3DXEffectShader::SetupShaderPrograms - %s - ID3DXEffect::BeginPass failed\n",
                                      NameOf(GetName()));
    }
    if (FAILED(m_pkEffect->CommitChanges())) {
        NiShaderRegistry::ReportError(1, 0,
                                      "NiD3DXEffectShader::SetupShaderPrograms - %s - ID3DXEffect::CommitChanges failed\n",
                                      NameOf(GetName()));
    }
    const int32_t highest = filter ? filter->GetHighestStage() : -1;
    const uint32_t stages = manager->GetSamplerCount();
    // Clears textures left above the last stage this pass used. If the pass set stages 0 and 1,
    // highest is 1 and clearing starts at stage 2; without a filter highest is -1 and clearing
    // starts at stage 0.
    for (uint32_t stage = static_cast<uint32_t>(highest + 1); stage < stages; ++stage) {
        if (manager->GetTexture(stage)) {
            manager->SetTexture(stage, nullptr);
        }
    }
    // The vertex format is bound in pass 0 only. The buffer is the one passed in, else the
    // partition's, else the one kept by the geometry's model data.
    if (m_uiPass == 0) {
        auto* buffer = static_cast<NiDX9GeometryBufferData*>(renderData);
        if (!buffer && partition) {
            buffer = static_cast<NiDX9GeometryBufferData*>(partition->m_pkRendererData);
        }
        if (!buffer && geometry && geometry->GetModelData()) {
            buffer = static_cast<NiDX9GeometryBufferData*>(geometry->GetModelData()->GetRendererData());
        }
        // An FVF code takes precedence over the buffer's own declaration. The geometry's shader
        // declaration is used only when the buffer offers neither, and if that gives nothing the
        // current binding stays.
        if (buffer && buffer->GetFVF()) {
            manager->SetFVF(buffer->GetFVF());
        } else if (buffer && buffer->GetVertexDeclaration()) {
            manager->SetVertexDeclaration(buffer->GetVertexDeclaration());
        } else if (geometry) {
            auto* declaration = NiTypeCastTo<NiD3DShaderDeclaration>(geometry->GetShaderDecl());
            if (IDirect3DVertexDeclaration9* d3d = declaration ? declaration->BuildDirect3DDeclaration() : nullptr) {
                manager->SetVertexDeclaration(d3d);
            }
        }
    }
    return 0;
}

// Pairs with the BeginPass in SetupShaderPrograms. It has to run before AdvancePass, which may
// call End, and End expects the active pass to be finished.
uint32_t NiD3DXEffectShader::PostRender(NiGeometry*, NiSkinInstance*, SkinPartition*, RenderData*, NiPropertyState*,
                                        NiDynamicEffectState*, const NiTransform&, const NiBound&)
{
    if (m_pkEffect && FAILED(m_pkEffect->EndPass())) {
        NiShaderRegistry::ReportError(1, 0, "NiD3DXEffectShader::PostRender - %s - ID3DXEffect::EndPass failed\n",
                                      NameOf(GetName()));
    }
    return 0;
}

// The reset count lets the factory tell repeated reports of the same reset apart; without a
// renderer 0 is passed.
void NiD3DXEffectShader::ReleaseDeviceResources()
{
    NiDX9Renderer* renderer = GetD3DRenderer();
    NiD3DXEffectFactory::HandleLostDevice(renderer ? renderer->GetResetCount() : 0);
}

void NiD3DXEffectShader::RecreateDeviceResources()
{
    NiDX9Renderer* renderer = GetD3DRenderer();
    NiD3DXEffectFactory::HandleResetDevice(renderer ? renderer->GetResetCount() : 0);
}

// Without a technique this query and the three after it answer false, so "all passes" is not taken
// as true for a shader that has none.
bool NiD3DXEffectShader::AllPassesHaveVertexPrograms()
{
    return m_pkTechnique && m_pkTechnique->AllPassesHaveVertexShaders();
}

bool NiD3DXEffectShader::AnyPassHasVertexProgram()
{
    return m_pkTechnique && m_pkTechnique->AnyPassHasVertexShader();
}

bool NiD3DXEffectShader::AllPassesHavePixelPrograms()
{
    return m_pkTechnique && m_pkTechnique->AllPassesHavePixelShaders();
}

bool NiD3DXEffectShader::AnyPassHasPixelProgram()
{
    return m_pkTechnique && m_pkTechnique->AnyPassHasPixelShader();
}
