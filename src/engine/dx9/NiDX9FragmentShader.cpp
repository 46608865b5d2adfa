/*
 * Holds a shader assembled piece by piece from outside and finds its textures anew for each draw.
 * While building, AddPass comes first, because the other pass methods take its index and fail on a
 * pass that does not exist. AddPassSampler does not store a texture; it encodes in the stage where
 * the texture will come from, either a map of the texturing property or a dynamic effect.
 * UpdateForDraw later walks the stages, and ResolveStage decodes those words against the current
 * object's properties and effects. Encoder and decoder must therefore change together.
 */
#include "engine/dx9/NiDX9FragmentShader.h"

#include "engine/dx9/NiD3DPassStage.h"
#include "engine/dx9/NiD3DShaderConstantMap.h"
#include "engine/dx9/NiD3DTexCoordGeneration.h"
#include "engine/dx9/NiDX9RenderStateManager.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/main/scene/NiDynamicEffectState.h"
#include "engine/main/scene/NiPropertyState.h"
#include "engine/main/render/NiShaderMappingTable.h"
#include "engine/main/scene/NiTextureEffect.h"
#include "engine/main/scene/NiTexturingProperty.h"
#include "engine/system/EngineString.h"

#include <iterator>

NI_IMPLEMENT_RTTI(NiDX9FragmentShader, NiD3DShader);

namespace {

using Shader = NiDX9FragmentShader;

// Semantics of the texturing property's standard maps, in map order.
constexpr const char* kStandardMaps[] = {"Base", "Dark", "Detail", "Gloss", "Glow", "Bump", "Normal", "Parallax"};
// The position of a name is its map index, so the list has to end exactly at the parallax map.
static_assert(std::size(kStandardMaps) == NiTexturingProperty::PARALLAX_INDEX + 1);

// Ties a sampler name to the effect kind that is stored in the stage's object texture selector.
struct EffectSemantic {
    const char* m_pcName;
    uint32_t m_uiKind;
    bool m_bIndexed;  // the sampler's map instance chooses among several
};

constexpr EffectSemantic kEffectSemantics[] = {
    {"ProjectedLight", Shader::EFFECT_PROJECTED_LIGHT, true},
    {"ProjectedShadow", Shader::EFFECT_PROJECTED_SHADOW, true},
    {"EnvironmentMap", Shader::EFFECT_ENVIRONMENT_MAP, false},
    {"FogMap", Shader::EFFECT_FOG_MAP, false},
    {"DirShadow", Shader::EFFECT_DIRECTIONAL_SHADOW, true},
    {"PointShadow", Shader::EFFECT_POINT_SHADOW, true},
    {"SpotShadow", Shader::EFFECT_SPOT_SHADOW, true},
};

bool UsesMapTransform(uint32_t source)
{
    // Compares the whole masked field, not a single bit, so another value in the same field does
    // not count as a map transform.
    return (source & Shader::MAP_TRANSFORM_MASK) == Shader::MAP_TRANSFORM;
}

// The map a texture source word names on this property, or null.
const NiTexturingProperty::Map* FindMap(const NiTexturingProperty& texturing, uint32_t source)
{
    // The low bits number a map within the decal or shader maps; standard maps are encoded higher
    // up in the word. An index past the object's map count gives null, since the shader may ask
    // for more maps than this object has.
    const uint32_t index = source & Shader::SOURCE_INDEX_MASK;
    if (source & Shader::SOURCE_DECAL_MAP) {
        return index < texturing.GetDecalMapCount() ? texturing.GetDecalMap(index) : nullptr;
    }
    if (source & Shader::SOURCE_SHADER_MAP) {
        return index < texturing.GetShaderMapCount() ? texturing.GetShaderMap(index) : nullptr;
    }
    // Undoes the encoding of AddPassSampler: "Detail" is entry 2, stored as SOURCE_STANDARD_MAP
    // plus two steps, and subtracting the base and dividing by the step gives 2 again. Words
    // outside the standard range name no map.
    const uint32_t standard = source & 0x00F00000u;
    if (standard >= Shader::SOURCE_STANDARD_MAP && standard <= Shader::SOURCE_STANDARD_LAST) {
        return texturing.GetMap((standard - Shader::SOURCE_STANDARD_MAP) / Shader::SOURCE_STANDARD_STEP);
    }
    return nullptr;
}

} // namespace

NiDX9FragmentShader::NiDX9FragmentShader(const NiFragmentShaderInstanceDescriptor& descriptor)
    : m_kDescriptor(descriptor)
{
}

NiDX9FragmentShader::~NiDX9FragmentShader() = default;

bool NiDX9FragmentShader::EnsureInitialized()
{
    return IsInitialized() || Initialize();
}

// --- building ---

NiD3DShaderPass* NiDX9FragmentShader::GetBuildPass(uint32_t pass) const
{
    // The common guard of the building methods: a pass index at or above the pass count gives
    // null, which they report as false or null.
    return pass < GetPassCount() ? GetPass(pass) : nullptr;
}

NiShaderDeclaration* NiDX9FragmentShader::CreateDeclaration(uint32_t entriesPerStream, uint32_t streamCount)
{
    NiRenderer* renderer = NiRenderer::GetCurrent();
    NiShaderDeclaration* declaration =
        renderer ? renderer->CreateShaderDeclaration(entriesPerStream, streamCount) : nullptr;
    // Set even when it is null, so with no current renderer the shader ends up without a
    // declaration.
    SetVertexDeclaration(declaration);
    return declaration;
}

bool NiDX9FragmentShader::AddPass(uint32_t& passIndex)
{
    NiD3DShaderPass* pass = nullptr;
    NiD3DShaderPass::CreateNewPass(pass);
    AddD3DPass(pass);
    pass->DecRefCount();  // the pass array holds it
    // The count before the increase is the new pass's index: the first pass gets 0. The count has
    // to grow here, as GetBuildPass rejects indices beyond it.
    passIndex = GetPassCount();
    SetPassCount(passIndex + 1);
    return true;
}

bool NiDX9FragmentShader::SetPassBlending(uint32_t pass, bool enable, bool usePreviousSourceBlend,
                                          NiAlphaProperty::AlphaFunction sourceBlend, bool usePreviousDestinationBlend,
                                          NiAlphaProperty::AlphaFunction destinationBlend)
{
    NiD3DShaderPass* target = GetBuildPass(pass);
    if (!target) {
        return false;
    }
    NiD3DRenderStateList* states = target->GetOrCreateRenderStateList();
    // With blending off the factors have no effect, so the blend states already in the pass are
    // left as they are.
    if (!enable) {
        states->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE, false);
        return true;
    }
    states->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE, false);
    // The engine's blend mode indexes a table of Direct3D values; a mode beyond its end falls back
    // to D3DBLEND_ONE instead of reading past it.
    const auto blend = [](NiAlphaProperty::AlphaFunction mode) {
        return mode < std::size(NiDX9RenderStateManager::BLEND) ? NiDX9RenderStateManager::BLEND[mode]
                                                                 : static_cast<DWORD>(D3DBLEND_ONE);
    };
    // "Previous" is expressed by having no entry in this pass's list: the pass then sets no source
    // factor of its own. An entry left by an earlier call has to be removed for that. The
    // destination factor below works the same way.
    if (usePreviousSourceBlend) {
        states->RemoveRenderState(D3DRS_SRCBLEND);
    } else {
        states->SetRenderState(D3DRS_SRCBLEND, blend(sourceBlend), false);
    }
    if (usePreviousDestinationBlend) {
        states->RemoveRenderState(D3DRS_DESTBLEND);
    } else {
        states->SetRenderState(D3DRS_DESTBLEND, blend(destinationBlend), false);
    }
    return true;
}

bool NiDX9FragmentShader::SetPassProgram(uint32_t pass, NiGPUProgram* program, uint32_t& programType)
{
    NiD3DShaderPass* target = GetBuildPass(pass);
    if (!target || !program) {
        return false;
    }
    // The program type and the runtime type must both agree before the static_cast, which checks
    // nothing itself. A program that matches neither branch leaves the pass and programType
    // unchanged.
    if (program->GetProgramType() == NiGPUProgram::PROGRAM_VERTEX &&
        NiD3DVertexShader::ms_kRTTI.IsBaseOf(program->GetType())) {
        target->SetVertexShader(static_cast<NiD3DVertexShader*>(program));
        programType = NiGPUProgram::PROGRAM_VERTEX;
        return true;
    }
    if (program->GetProgramType() == NiGPUProgram::PROGRAM_PIXEL &&
        NiD3DPixelShader::ms_kRTTI.IsBaseOf(program->GetType())) {
        target->SetPixelShader(static_cast<NiD3DPixelShader*>(program));
        programType = NiGPUProgram::PROGRAM_PIXEL;
        return true;
    }
    return false;
}

NiShaderConstantMap* NiDX9FragmentShader::GetPassConstantMap(uint32_t pass, uint32_t programType)
{
    NiD3DShaderPass* target = GetBuildPass(pass);
    if (!target) {
        return nullptr;
    }
    NiDX9Renderer* renderer = NiDX9Renderer::GetCurrentDX9();
    if (programType == NiGPUProgram::PROGRAM_VERTEX) {
        // Made on first request and then reused, so repeated calls for the same pass add their
        // constants to one map. The pixel map below follows the same pattern.
        if (!target->GetVertexConstantMap()) {
            target->SetVertexConstantMap(new NiD3DShaderConstantMap(renderer, NiGPUProgram::PROGRAM_VERTEX));
        }
        return target->GetVertexConstantMap();
    }
    if (programType == NiGPUProgram::PROGRAM_PIXEL) {
        if (!target->GetPixelConstantMap()) {
            target->SetPixelConstantMap(new NiD3DShaderConstantMap(renderer, NiGPUProgram::PROGRAM_PIXEL));
        }
        return target->GetPixelConstantMap();
    }
    return nullptr;
}

bool NiDX9FragmentShader::AddPassSampler(uint32_t pass, uint32_t& samplerIndex, const NiSharedString& samplerName,
                                         uint32_t mapInstance)
{
    NiD3DShaderPass* target = GetBuildPass(pass);
    if (!target) {
        return false;
    }
    NiD3DPassStage* stage = nullptr;
    NiD3DPassStage::CreateNewStage(stage);
    // The stage goes into the pass's current slot; SetStage returns 0 on success, and any other
    // result means it was not placed.
    const bool placed = target->SetStage(target->GetCurrentStage(), stage) == 0;
    stage->DecRefCount();  // the pass holds it, or it goes back to the pool
    if (!placed) {
        return false;
    }
    // The new stage is the last one, so its index is the count less one: the third stage of a pass
    // gives sampler 2.
    samplerIndex = target->GetStageCount() - 1;

    const char* name = samplerName.CStr();
    if (!name) {
        return false;
    }
    // Names match without regard to case, and the map instance is ignored here because there is
    // one map of each standard kind. "glow" matches entry 4 and is stored as the base plus four
    // steps.
    for (uint32_t i = 0; i < std::size(kStandardMaps); ++i) {
        if (EngineStrEqualNoCase(name, kStandardMaps[i])) {
            stage->SetTextureSource(SOURCE_STANDARD_MAP + i * SOURCE_STANDARD_STEP);
            return true;
        }
    }
    if (EngineStrEqualNoCase(name, "Decal")) {
        // The mask keeps a large instance number from spilling into the flag bits that tell decal,
        // shader and standard maps apart.
        stage->SetTextureSource(SOURCE_DECAL_MAP | (mapInstance & SOURCE_INDEX_MASK));
        return true;
    }
    if (EngineStrEqualNoCase(name, "Shader")) {
        stage->SetTextureSource(SOURCE_SHADER_MAP | (mapInstance & SOURCE_INDEX_MASK));
        return true;
    }
    for (const EffectSemantic& semantic : kEffectSemantics) {
        if (EngineStrEqualNoCase(name, semantic.m_pcName)) {
            // The selector has the kind in its high byte and the index in its low byte: kind 2
            // with instance 3 would be 0x0203. Kinds without an index always store 0, whatever
            // instance was asked for.
            const uint32_t index = semantic.m_bIndexed ? (mapInstance & 0xFFu) : 0;
            stage->SetObjectTextureSelector(static_cast<uint16_t>((semantic.m_uiKind << 8) | index));
            return true;
        }
    }
    return false;
}

// --- drawing ---

uint32_t NiDX9FragmentShader::UpdateForDraw(NiGeometry*, NiSkinInstance*, RenderData*, NiPropertyState* propertyState,
                                            NiDynamicEffectState* effectState, const NiTransform&, const NiBound&)
{
    // Without a property state there is no texturing property either; stages that rely on its maps
    // are then resolved to no texture.
    const NiTexturingProperty* texturing =
        propertyState
            ? static_cast<const NiTexturingProperty*>(propertyState->GetProperty(NiProperty::TYPE_TEXTURING))
            : nullptr;
    for (uint32_t p = 0; p < GetPassCount(); ++p) {
        NiD3DShaderPass* pass = GetPass(p);
        if (!pass) {
            continue;
        }
        // Runs over the whole stage array and not just a count of used stages, so empty slots can
        // occur and are skipped.
        for (uint32_t s = 0; s < pass->GetStageArraySize(); ++s) {
            if (NiD3DPassStage* stage = pass->GetStage(s)) {
                ResolveStage(*stage, texturing, effectState);
            }
        }
    }
    return 0;
}

void NiDX9FragmentShader::ResolveStage(NiD3DPassStage& stage, const NiTexturingProperty* texturing,
                                       const NiDynamicEffectState* effectState) const
{
    // The stages are shared by every object drawn with this shader. Starting from null and 0 makes
    // sure that an object lacking a map or effect does not inherit the texture of the one drawn
    // before it.
    NiTexture* texture = nullptr;
    uint32_t clamp = 0;
    uint32_t filter = 0;
    const uint32_t source = stage.GetTextureSource();
    // Splits the selector that AddPassSampler packed. The kind is looked at first, so a stage
    // bound to an effect never falls back to the texturing property, even when no such effect is
    // on.
    const uint32_t kind = stage.GetObjectTextureSelector() >> 8;
    const uint32_t index = stage.GetObjectTextureSelector() & 0xFFu;

    if (kind >= EFFECT_ENVIRONMENT_MAP && kind <= EFFECT_FOG_MAP) {
        // The effect kinds are the shader mapping table's object types: the map when it is on, or
        // the index-th projected effect among those that are on.
        auto* effect = static_cast<NiTextureEffect*>(NiShaderMappingTable::FindEffect(effectState, kind, index));
        if (effect) {
            texture = effect->GetEffectTexture();
            clamp = effect->GetTextureClamp();
            filter = effect->GetTextureFilter();
            NiDX9Renderer* renderer = GetD3DRenderer();
            // Projected effects can supply their own texture coordinates, generated from the
            // effect's world projection. Apply takes the renderer by reference, hence the null
            // test.
            if (UsesMapTransform(source) && renderer) {
                NiD3DTexCoordGeneration::Apply(effect->GetTextureCoordGen(), effect->GetWorldProjectionMatrix(),
                                               effect->GetWorldProjectionTranslation(), stage, *renderer);
            }
        }
    } else if (kind >= EFFECT_POINT_SHADOW && kind <= EFFECT_SPOT_SHADOW) {
        // Shadow maps are drawn only under a shadow manager, which this program never creates: no
        // light has a shadow-map texture to give, and the stage draws untextured.
    } else if (texturing) {
        if (const NiTexturingProperty::Map* map = FindMap(*texturing, source)) {
            texture = map->GetTexture();
            clamp = map->GetClampMode();
            filter = map->GetFilterMode();
            if (UsesMapTransform(source)) {
                NiD3DStageStateList* states = stage.GetStateList();
                DWORD current = 0;
                bool saved = false;
                if (states) {
                    // Read first so that the write below keeps both the upper half of the word and
                    // the saved flag. If the current value is 0x00020001 and the map uses
                    // coordinate set 3, the result is 0x00020003.
                    states->GetStageState(D3DTSS_TEXCOORDINDEX, current, saved);
                    // The coordinate-generation bits stay; the set is the map's.
                    states->SetStageState(D3DTSS_TEXCOORDINDEX, (current & 0xFFFF0000u) | map->GetTextureIndex(),
                                          saved);
                }
            }
        }
    }
    // Reached from every branch, so texture, clamp and filter are always replaced together.
    stage.SetTexture(texture);
    stage.SetClampMode(clamp);
    stage.SetFilterMode(filter);
}
