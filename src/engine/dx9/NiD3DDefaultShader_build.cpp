// NiD3DDefaultShader: turning one object's texturing, alpha and fog properties and its texture
// effects into passes (BuildPasses) and the fog step that follows.
#include "engine/dx9/NiD3DDefaultShader.h"

#include "engine/dx9/NiDX9BufferSlice.h"
#include "engine/dx9/NiDX9GeometryBufferData.h"
#include "engine/dx9/NiDX9RenderStateManager.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/main/scene/NiAlphaProperty.h"
#include "engine/main/scene/NiFogProperty.h"
#include "engine/main/geometry/NiGeometry.h"
#include "engine/main/scene/NiPropertyState.h"
#include "engine/main/scene/NiTextureEffect.h"

#include <algorithm>
#include <iterator>

namespace {

using Map = NiTexturingProperty::Map;

// Builds the passes of one object. BuildPasses gathers maps, alpha and fog settings in a Build
// record and then runs the steps in drawing order: lights and base, decals, shadows, environment,
// glow, fog maps and finally the fog colour. The steps share the open pass and its remaining room;
// a step adds its stages there when blending and space allow, and otherwise closes it and opens
// another. Changing the order therefore changes both the picture and the number of passes. Recipes
// return null when a pass is full, and the local state setter ignores a null stage.
void SetStageState(NiD3DPassStage* stage, D3DTEXTURESTAGESTATETYPE state, DWORD value)
{
    if (stage) {
        stage->GetStateList()->SetStageState(state, value, false);
    }
}

const Map* PresentMap(const NiTexturingProperty* texturing, unsigned int slot, bool anySets)
{
    // A map counts as present only if it has a texture and the geometry has at least one
    // coordinate set to look it up with. Later steps need to test only for null.
    const Map* map = texturing && anySets ? texturing->GetMap(slot) : nullptr;
    return map && map->GetTexture() ? map : nullptr;
}

// The Direct3D blend value of an engine blend mode (ONE for a mode past the table).
DWORD D3DBlendOf(uint32_t mode)
{
    return mode < std::size(NiDX9RenderStateManager::BLEND) ? NiDX9RenderStateManager::BLEND[mode]
                                                            : static_cast<DWORD>(D3DBLEND_ONE);
}

// A range test, so it depends on the alpha modes lying next to each other in the enum, from
// ALPHA_SRCALPHA to ALPHA_SRCALPHASAT.
bool IsAlphaBlendMode(uint32_t mode)
{
    return mode >= NiAlphaProperty::ALPHA_SRCALPHA && mode <= NiAlphaProperty::ALPHA_SRCALPHASAT;
}

} // namespace

// Filled once by BuildPasses and then read by the steps. It borrows its properties and maps from
// the property state and lives only for the one call.
struct NiD3DDefaultShader::Build
{
    const NiTexturingProperty* m_pkTexturing = nullptr;
    const NiAlphaProperty* m_pkAlpha = nullptr;
    bool m_bFog = false;
    uint32_t m_uiApplyMode = NiTexturingProperty::APPLY_MODULATE;
    const Map* m_pkBase = nullptr;
    const Map* m_pkDark = nullptr;
    const Map* m_pkDetail = nullptr;
    const Map* m_pkGloss = nullptr;
    const Map* m_pkGlow = nullptr;
    const Map* m_pkBump = nullptr;
    std::vector<const Map*> m_kDecals;
    bool m_bBlendOrTest = false; // alpha blending or alpha testing on
    // Narrower than the flag above: blending counts only if one of its two factors reads alpha.
    // Blending with ONE and ONE sets the flag above but not this one.
    bool m_bAlphaUsed = false;
    // Source factor of the added light, environment and glow passes. It stays ONE unless alpha is
    // used, so that a translucent object's added light can be scaled by its alpha.
    DWORD m_uiAlphaSource = D3DBLEND_ONE;
    // Asks for the base map's alpha as the last stage of passes that lack the base map, so they
    // blend or test with the base texture's alpha too.
    bool m_bReserveBaseAlpha = false;
    bool m_bFirstStageVertexAlpha = false;
};

int32_t NiD3DDefaultShader::BuildPasses(NiGeometry* geometry, NiDX9GeometryBufferData* buffer,
                                        const NiPropertyState* propertyState, const NiDynamicEffectState* effectState)
{
    // 1. Inputs.
    if (!buffer) {
        return BUILD_FAILED;
    }
    // Without geometry there is no model data to fall back on, so the buffer data must be complete
    // and a property state must exist. The checks come before any state of the shader is changed.
    if (!geometry) {
        for (uint32_t stream = 0; stream < buffer->GetStreamCount(); ++stream) {
            if (!buffer->GetSlice(stream)) {
                return BUILD_FAILED;
            }
        }
        if (!propertyState) {
            return BUILD_FAILED;
        }
    }
    // A pass still held here would make OpenPass return at once, and this object's stages would
    // land in it.
    m_spOpenPass = nullptr;
    m_kPassFog.clear();

    // 2. Effect lists.
    FillEffectLists(effectState);

    // 3. Texture-coordinate sets.
    const NiGeometryData* data = geometry ? geometry->GetModelData() : nullptr;
    uint32_t sets = buffer->GetTextureSetCount();
    // For geometry that is not static the set count is taken from the model data rather than from
    // the buffer.
    if (data && data->GetConsistency() != NiGeometryData::STATIC) {
        sets = data->GetTextureSets();
    }
    sets = std::min(sets, NiD3DShaderPass::GetMaxTextureBlendStages());
    // AddMapStage limits map indices with this value. With no sets it is 0 as well, but then
    // PresentMap rejects the property's maps.
    m_uiHighestTexCoord = sets > 0 ? sets - 1 : 0;
    const bool anySets = sets > 0;

    // 4. Present maps.
    Build build;
    if (propertyState) {
        build.m_pkTexturing =
            static_cast<const NiTexturingProperty*>(propertyState->GetProperty(NiProperty::TYPE_TEXTURING));
        build.m_pkAlpha = static_cast<const NiAlphaProperty*>(propertyState->GetProperty(NiProperty::TYPE_ALPHA));
        const auto* fog = static_cast<const NiFogProperty*>(propertyState->GetProperty(NiProperty::TYPE_FOG));
        build.m_bFog = fog && fog->GetFog();
    }
    const NiTexturingProperty* texturing = build.m_pkTexturing;
    if (texturing) {
        build.m_uiApplyMode = texturing->GetApplyMode();
    }
    build.m_pkBase = PresentMap(texturing, NiTexturingProperty::BASE_INDEX, anySets);
    build.m_pkDark = PresentMap(texturing, NiTexturingProperty::DARK_INDEX, anySets);
    build.m_pkDetail = PresentMap(texturing, NiTexturingProperty::DETAIL_INDEX, anySets);
    build.m_pkGloss = PresentMap(texturing, NiTexturingProperty::GLOSS_INDEX, anySets);
    build.m_pkGlow = PresentMap(texturing, NiTexturingProperty::GLOW_INDEX, anySets);
    build.m_pkBump = PresentMap(texturing, NiTexturingProperty::BUMP_INDEX, anySets);
    if (texturing && anySets) {
        // Decal slots may have gaps. Only decals with a texture are collected, in slot order,
        // which is also the order they are laid over each other.
        for (unsigned int decal = 0; decal < texturing->GetDecalMapCount(); ++decal) {
            if (const Map* map = PresentMap(texturing, NiTexturingProperty::DECAL_BASE + decal, anySets)) {
                build.m_kDecals.push_back(map);
            }
        }
    }
    // The bump map is drawn only together with the first environment map, so that map alone
    // decides. It is given up unless the coordinates are generated as a sphere map.
    if (!m_akEffects[ENVIRONMENT_MAPS].empty() &&
        m_akEffects[ENVIRONMENT_MAPS].front()->GetTextureCoordGen() != NiTextureEffect::SPHERE_MAP) {
        build.m_pkBump = nullptr;
    }

    // 5. Alpha.
    if (const NiAlphaProperty* alpha = build.m_pkAlpha) {
        const bool blending = alpha->GetAlphaBlending();
        build.m_bBlendOrTest = blending || alpha->GetAlphaTesting();
        build.m_bAlphaUsed =
            (blending && (IsAlphaBlendMode(alpha->GetSrcBlendMode()) || IsAlphaBlendMode(alpha->GetDestBlendMode()))) ||
            alpha->GetAlphaTesting();
    }
    // With source mode ALPHA_SRCALPHA, a base map and APPLY_MODULATE, added passes blend with
    // D3DBLEND_SRCALPHA, split passes reserve the base alpha, and the first stage takes the vertex
    // alpha.
    if (build.m_bAlphaUsed) {
        build.m_uiAlphaSource = D3DBlendOf(build.m_pkAlpha->GetSrcBlendMode());
        build.m_bReserveBaseAlpha = build.m_pkBase && build.m_uiApplyMode != NiTexturingProperty::APPLY_DECAL;
        build.m_bFirstStageVertexAlpha = build.m_uiApplyMode != NiTexturingProperty::APPLY_REPLACE;
    }

    // 6-11.
    BuildLightsAndBase(build);
    BuildDecals(build);
    BuildShadows(build);
    BuildEnvironment(build);
    BuildGlow(build);
    BuildFogMaps(build);

    // 12.
    ClosePass(build.m_pkBase);
    BuildFog(build);
    return 0;
}

// Draws (sum of dark map and projected lights) times base, detail and vertex colour. If that fits
// into one pass the stages do all of it; otherwise light passes are added up in the target first
// and a last pass multiplies them by the base group. That last pass stays open for the steps that
// follow.
void NiD3DDefaultShader::BuildLightsAndBase(Build& build)
{
    const std::vector<const NiTextureEffect*>& clipped = m_akEffects[CLIPPED_PROJ_LIGHTS];
    const std::vector<const NiTextureEffect*>& unclipped = m_akEffects[PROJ_LIGHTS];
    const uint32_t maxTextures = NiD3DShaderPass::GetMaxSimultaneousTextures();
    const uint32_t contributors = static_cast<uint32_t>(clipped.size() + unclipped.size()) + (build.m_pkDark ? 1u : 0u);

    size_t nextClipped = 0;
    size_t nextUnclipped = 0;
    bool darkLeft = build.m_pkDark != nullptr;
    // Stages still to be placed for lights: two for a clipped light, one for an unclipped one, one
    // for the dark map. One clipped light, one unclipped light and a dark map make 4. It is
    // lowered with each placement and must reach 0 before the base group can follow.
    uint32_t lightStages = static_cast<uint32_t>(unclipped.size() + 2 * clipped.size()) + (darkLeft ? 1u : 0u);
    uint32_t baseStages = (build.m_pkBase ? 1u : 0u) + (build.m_pkDetail ? 1u : 0u);
    // True until the vertex colour has been worked into a stage. APPLY_REPLACE ignores the vertex
    // colour, so nothing is pending then.
    bool lightingPending = build.m_uiApplyMode != NiTexturingProperty::APPLY_REPLACE;
    bool firstPass = true;
    bool alphaFlags = false; // on from the first pass the base group does not fit

    while (lightingPending || lightStages > 0 || baseStages > 0) {
        // 6.1 Does the base group fit into this pass?
        const size_t clippedLeft = clipped.size() - nextClipped;
        // The vertex colour needs no stage of its own if the first texture stage can multiply it
        // in. A lone base map needs 1 stage; two unclipped lights and a base map need 2 + 1 + 1 =
        // 4.
        const bool lightingStage = lightingPending && !(clippedLeft == 0 && lightStages < 2 && baseStages > 0);
        const uint32_t baseNeed = baseStages + (lightingStage ? 1u : 0u);
        bool fits;
        // A pass takes at most one clipped light, so a second one rules out a single pass. In
        // later passes the base group multiplies the target, so no light may be left to add.
        if (firstPass) {
            fits = clipped.size() <= 1 && lightStages + baseNeed <= maxTextures;
        } else {
            fits = lightStages == 0 && baseNeed <= maxTextures;
        }
        if (!fits) {
            alphaFlags = true;
        }

        // 6.2
        const uint32_t stagesBefore = lightStages + baseStages + (lightingPending ? 1u : 0u);
        // Light passes add to the target and the base group multiplies it. With two lights, a base
        // map and two textures per pass, pass 0 holds L1 + L2 and pass 1 multiplies that by base
        // times vertex colour. For the first pass OpenPass ignores these factors.
        if (lightStages > 0) {
            OpenPass(build.m_uiAlphaSource, D3DBLEND_ONE, alphaFlags && build.m_bReserveBaseAlpha,
                     build.m_bFirstStageVertexAlpha);
        } else {
            OpenPass(D3DBLEND_ZERO, D3DBLEND_SRCCOLOR, alphaFlags && build.m_bReserveBaseAlpha,
                     build.m_bFirstStageVertexAlpha);
        }
        firstPass = false;

        // 6.3 One clipped projected light.
        if (nextClipped < clipped.size() && m_uiStagesLeft >= 2 && m_uiTexturesLeft >= 2) {
            const NiTextureEffect* light = clipped[nextClipped++];
            NiD3DPassStage* projected = AddEffectStage(light);
            if (projected && projected->GetStageIndex() > 0) {
                SetStageState(projected, D3DTSS_COLOROP, D3DTOP_ADD);
            }
            NiD3DPassStage* clip = AddClipStage(light);
            SetStageState(clip, D3DTSS_COLOROP, D3DTOP_MODULATE);
            SetStageState(clip, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
            lightStages -= 2;
        }

        // 6.4 The dark map, then unclipped projected lights.
        auto additive = [&](NiD3DPassStage* stage) {
            if (!stage) {
                return;
            }
            if (stage->GetStageIndex() > 0) {
                SetStageState(stage, D3DTSS_COLOROP, D3DTOP_ADD);
            } else if (lightingPending && contributors == 1) {
                SetStageState(stage, D3DTSS_COLOROP, D3DTOP_MODULATE);
                SetStageState(stage, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
                SetStageState(stage, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
                SetStageState(stage, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
                lightingPending = false;
            }
        };
        if (darkLeft && HasRoom(true)) {
            additive(AddMapStage(build.m_pkDark));
            darkLeft = false;
            --lightStages;
        }
        // The unclipped lights wait until the dark map is placed. Those that find no room keep
        // their place in the list for the next pass.
        while (!darkLeft && nextUnclipped < unclipped.size() && HasRoom(true)) {
            additive(AddEffectStage(unclipped[nextUnclipped++]));
            --lightStages;
        }

        // 6.5 The base group.
        if (fits) {
            if (build.m_pkBase) {
                NiD3DPassStage* stage = AddMapStage(build.m_pkBase);
                if (stage && stage->GetStageIndex() > 0) {
                    // The base multiplies the light gathered so far. Its alpha is multiplied by
                    // the vertex alpha only if that is already in the current alpha; while
                    // lighting is pending, the texture alpha is taken alone and a later stage can
                    // bring the vertex alpha in.
                    SetStageState(stage, D3DTSS_COLOROP, D3DTOP_MODULATE);
                    SetStageState(stage, D3DTSS_ALPHAOP,
                                  m_bFirstStageVertexAlpha && !lightingPending ? D3DTOP_MODULATE : D3DTOP_SELECTARG1);
                } else if (stage && lightingPending) {
                    SetStageState(stage, D3DTSS_COLOROP, D3DTOP_MODULATE);
                    SetStageState(stage, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
                    SetStageState(stage, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
                    SetStageState(stage, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
                    lightingPending = false;
                } else if (stage) {
                    SetStageState(stage, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
                }
            }
            if (build.m_pkDetail) {
                NiD3DPassStage* stage = AddMapStage(build.m_pkDetail);
                // MODULATE2X doubles the product, so a detail texel of 0.5 leaves the colour as it
                // is, while darker and brighter texels change it both ways.
                SetStageState(stage, D3DTSS_COLOROP, D3DTOP_MODULATE2X);
                if (stage && stage->GetStageIndex() == 0) {
                    SetStageState(stage, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
                    SetStageState(stage, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
                    SetStageState(stage, D3DTSS_ALPHAOP, D3DTOP_MODULATE2X);
                    lightingPending = false;
                }
            }
            baseStages = 0;
            if (lightingPending) {
                // An untextured stage brings in the vertex colour that no texture stage could
                // take. At stage 0, for an object without maps or lights, it is simply the vertex
                // colour.
                NiD3DPassStage* stage = AddMapStage(nullptr);
                if (stage) {
                    const bool modulate =
                        stage->GetStageIndex() > 0 && build.m_uiApplyMode == NiTexturingProperty::APPLY_MODULATE;
                    const DWORD op = modulate ? D3DTOP_MODULATE : D3DTOP_SELECTARG1;
                    SetStageState(stage, D3DTSS_COLOROP, op);
                    SetStageState(stage, D3DTSS_ALPHAOP, op);
                }
                lightingPending = false;
            }
        } else {
            ClosePass(build.m_pkBase);
        }

        // A pass that could take nothing would be opened again and again.
        const uint32_t stagesAfter = lightStages + baseStages + (lightingPending ? 1u : 0u);
        // A pass with the base group brings the sum to 0, so this break can only follow a pass
        // that has just been closed.
        if (stagesAfter >= stagesBefore) {
            break;
        }
    }
}

void NiD3DDefaultShader::BuildDecals(Build& build)
{
    size_t next = 0;
    const std::vector<const Map*>& decals = build.m_kDecals;
    const bool replace = build.m_uiApplyMode == NiTexturingProperty::APPLY_REPLACE;
    // Decals can be laid over the base within its own stages only while the first pass is still
    // open, as later passes already combine with the target. Alpha must be unused and the apply
    // mode APPLY_REPLACE, so that no vertex colour is involved.
    if (m_bDecalBlend && m_bSamePassDecals && IsPassOpen() && GetPassCount() == 0 && !build.m_bAlphaUsed && replace) {
        while (next < decals.size() && HasRoom(true)) {
            SetStageState(AddMapStage(decals[next++]), D3DTSS_COLOROP, D3DTOP_BLENDTEXTUREALPHA);
        }
    }
    while (next < decals.size()) {
        // The base pass has to be closed first, or OpenPass would keep its blend and the decal
        // would not be mixed by alpha. Closing also appends a reserved base alpha stage.
        ClosePass(build.m_pkBase);
        OpenPass(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, false, false);
        NiD3DPassStage* stage = AddMapStage(decals[next++]);
        // Decals that take the vertex colour get one pass each. Only under APPLY_REPLACE on a
        // device with texture alpha blending can further decals join the pass, as far as it has
        // room.
        if (!replace) {
            SetStageState(stage, D3DTSS_COLOROP, D3DTOP_MODULATE);
            SetStageState(stage, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
            SetStageState(stage, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
            SetStageState(stage, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        } else if (m_bDecalBlend) {
            SetStageState(stage, D3DTSS_COLOROP, D3DTOP_MODULATE);
            SetStageState(stage, D3DTSS_COLORARG2, D3DTA_TEXTURE | D3DTA_ALPHAREPLICATE);
            SetStageState(stage, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
            while (next < decals.size() && HasRoom(true)) {
                NiD3DPassStage* joined = AddMapStage(decals[next++]);
                SetStageState(joined, D3DTSS_COLOROP, D3DTOP_BLENDTEXTUREALPHA);
                SetStageState(joined, D3DTSS_ALPHAOP, D3DTOP_ADD);
            }
        } else {
            SetStageState(stage, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        }
        ClosePass(build.m_pkBase);
    }
}

// Shadows multiply the target: factors ZERO and SRCCOLOR give target times shadow colour, so a
// shadow of 0.3 over 0.5 leaves 0.15.
void NiD3DDefaultShader::BuildShadows(Build& build)
{
    const std::vector<const NiTextureEffect*>& clipped = m_akEffects[CLIPPED_PROJ_SHADOWS];
    const std::vector<const NiTextureEffect*>& unclipped = m_akEffects[PROJ_SHADOWS];
    if (clipped.empty() && unclipped.empty()) {
        return;
    }
    // Unclipped shadows may join a base pass that already multiplies the target. A clipped one may
    // not: its clip stage adds to the whole current colour and would brighten the base map too.
    if (!(PassBlendMatches(D3DBLEND_ZERO, D3DBLEND_SRCCOLOR) && clipped.empty())) {
        ClosePass(build.m_pkBase);
    }
    size_t nextClipped = 0;
    size_t nextUnclipped = 0;
    while (nextClipped < clipped.size() || nextUnclipped < unclipped.size()) {
        // The first round may join the base's darkening pass; when that pass is full the shadows go on in
        // a pass of their own.
        const bool joined = m_spOpenPass != nullptr;
        OpenPass(D3DBLEND_ZERO, D3DBLEND_SRCCOLOR, false, false);
        bool added = false;
        // One clipped shadow for each pass, at its start. Where the clip texel is white, a shadow
        // of 0.3 becomes 1.3, saturates to 1 and leaves the target unchanged, so stages placed
        // before it would be lost there.
        if (nextClipped < clipped.size() && m_uiStagesLeft >= 2 && m_uiTexturesLeft >= 2) {
            const NiTextureEffect* shadow = clipped[nextClipped++];
            NiD3DPassStage* projected = AddEffectStage(shadow);
            if (projected && projected->GetStageIndex() > 0) {
                SetStageState(projected, D3DTSS_COLOROP, D3DTOP_MODULATE);
            }
            NiD3DPassStage* clip = AddClipStage(shadow);
            SetStageState(clip, D3DTSS_COLOROP, D3DTOP_ADD);
            added = true;
        }
        // Every shadow after the first stage of the pass darkens what is there already.
        while (nextUnclipped < unclipped.size() && HasRoom(true)) {
            NiD3DPassStage* stage = AddEffectStage(unclipped[nextUnclipped++]);
            if (stage && stage->GetStageIndex() > 0) {
                SetStageState(stage, D3DTSS_COLOROP, D3DTOP_MODULATE);
            }
            added = true;
        }
        // With shadows left over, the pass is closed so that the next round gets a new one. After
        // the last shadow it stays open.
        if (nextClipped < clipped.size() || nextUnclipped < unclipped.size()) {
            ClosePass(build.m_pkBase);
            // A joined pass may have been full from the start, so it earns another round. A fresh
            // pass that took nothing would be followed by the same again, without end.
            if (!added && !joined) {
                break; // a shadow that fits into no pass
            }
        }
    }
}

void NiD3DDefaultShader::BuildEnvironment(Build& build)
{
    if (m_akEffects[ENVIRONMENT_MAPS].empty()) {
        return;
    }
    const NiTextureEffect* environment = m_akEffects[ENVIRONMENT_MAPS].front();
    const uint32_t maxStages = NiD3DShaderPass::GetMaxTextureBlendStages();
    const uint32_t maxTextures = NiD3DShaderPass::GetMaxSimultaneousTextures();
    bool useGloss = build.m_pkGloss != nullptr;
    bool useBump = build.m_pkBump != nullptr && m_uiBumpOp != D3DTOP_DISABLE;
    const uint32_t reserved = build.m_bReserveBaseAlpha ? 1u : 0u;
    uint32_t needed = 1 + (useGloss ? 1u : 0u) + (useBump ? 1u : 0u);
    // Gloss is given up before bump, and the environment map itself stays.
    while (needed + reserved > maxStages && needed + reserved > maxTextures && needed > 1) {
        if (useGloss) {
            useGloss = false;
        } else {
            useBump = false;
        }
        --needed;
    }
    // A gloss map multiplies the whole current colour, so it must not share a pass with light that
    // was there before. The other tests need an additive pass with space for all the stages; with
    // no pass open the counts are 0 and the close does nothing.
    if (useGloss || !PassBlendMatches(D3DBLEND_ONE, D3DBLEND_ONE) || m_uiStagesLeft < needed ||
        m_uiTexturesLeft < needed) {
        ClosePass(build.m_pkBase);
    }
    const bool joined = IsPassOpen();
    OpenPass(build.m_uiAlphaSource, D3DBLEND_ONE, false, false);
    // The bump operation shifts the texture coordinates of the stage right after it, so the
    // environment stage must follow directly and needs a slot as well.
    if (useBump && m_uiStagesLeft >= 2 && m_uiTexturesLeft >= 2) {
        AddBumpStage(build.m_pkBump);
    }
    NiD3DPassStage* stage = AddEffectStage(environment);
    // In a shared pass the environment is added to the earlier light. In a pass of its own the
    // recipe's default, the texture alone, is kept.
    if (joined) {
        SetStageState(stage, D3DTSS_COLOROP, D3DTOP_ADD);
    }
    // Comes last so that it scales the environment colour: a gloss texel of 0 removes the
    // reflection and 1 keeps it in full.
    if (useGloss) {
        SetStageState(AddMapStage(build.m_pkGloss), D3DTSS_COLOROP, D3DTOP_MODULATE);
    }
}

void NiD3DDefaultShader::BuildGlow(Build& build)
{
    if (!build.m_pkGlow) {
        return;
    }
    // Glow is pure added light, so it joins only an additive pass with a free texture. This can be
    // the pass that BuildEnvironment left open.
    if (IsPassOpen() && !(PassBlendMatches(D3DBLEND_ONE, D3DBLEND_ONE) && HasRoom(true))) {
        ClosePass(build.m_pkBase);
    }
    if (IsPassOpen()) {
        SetStageState(AddMapStage(build.m_pkGlow), D3DTSS_COLOROP, D3DTOP_ADD);
    } else {
        OpenPass(build.m_uiAlphaSource, D3DBLEND_ONE, false, false);
        SetStageState(AddMapStage(build.m_pkGlow), D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    }
}

void NiD3DDefaultShader::BuildFogMaps(Build& build)
{
    for (const NiTextureEffect* fogMap : m_akEffects[FOG_MAPS]) {
        // Inside the first pass a fog map is mixed over the colour by its own alpha: an alpha of
        // 0.25 gives a quarter fog map and three quarters of what was there. Once passes have been
        // closed, the same mix has to happen in the target.
        if (m_bDecalBlend && IsPassOpen() && GetPassCount() == 0 && HasRoom(true)) {
            SetStageState(AddEffectStage(fogMap), D3DTSS_COLOROP, D3DTOP_BLENDTEXTUREALPHA);
            continue;
        }
        ClosePass(build.m_pkBase);
        // Each fog map gets a pass of its own here, since its alpha is the blend factor for
        // everything drawn so far. The alpha is taken straight from the texture for that reason.
        OpenPass(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, false, false);
        SetStageState(AddEffectStage(fogMap), D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        ClosePass(build.m_pkBase);
    }
}

void NiD3DDefaultShader::BuildFog(Build& build)
{
    const uint32_t passes = GetPassCount();
    // With one pass there is nothing to combine, and m_kPassFog stays empty, so IsPassFogged
    // answers false. With several additive passes, fog blended into each of them would add its
    // colour several times.
    if (passes < 2 || !build.m_bFog) {
        return;
    }
    // 1. Which passes are fogged.
    m_kPassFog.assign(passes, true);
    for (uint32_t i = 1; i < passes; ++i) {
        // These starting values describe overwriting, which is what OpenPass means when it stores
        // no blend factors.
        DWORD source = D3DBLEND_ONE;
        DWORD dest = D3DBLEND_ZERO;
        if (const NiD3DRenderStateList* states = GetPass(i)->GetRenderStateList()) {
            bool saved = false;
            states->GetRenderState(D3DRS_SRCBLEND, source, saved);
            states->GetRenderState(D3DRS_DESTBLEND, dest, saved);
        }
        const bool sourceColor = source == D3DBLEND_SRCCOLOR || source == D3DBLEND_INVSRCCOLOR;
        const bool destColor = dest == D3DBLEND_INVSRCCOLOR || dest == D3DBLEND_DESTCOLOR;
        // Passes with these colour factors stay fogged and leave the marks of the earlier passes
        // alone.
        if (sourceColor || destColor) {
            continue;
        }
        // The source colour adds nothing of its own to the target here, so the pass is left
        // unfogged unless the next test decides otherwise.
        if (source == D3DBLEND_ZERO || source == D3DBLEND_DESTCOLOR) {
            m_kPassFog[i] = false;
        }
        // The target is replaced or multiplied by this pass, so fading this one fades all before
        // it. If they were fogged as well, a multiplied pass would be faded twice, 0.5 times 0.5
        // instead of 0.5. This must come after the test above, as it overrides it for ZERO with
        // SRCCOLOR.
        if (dest == D3DBLEND_ZERO || dest == D3DBLEND_SRCCOLOR) {
            std::fill(m_kPassFog.begin(), m_kPassFog.begin() + i, false);
            m_kPassFog[i] = true;
        }
    }
    // 2. Fogged passes fade to black; the last pass adds the fog colour.
    for (uint32_t i = 0; i < passes; ++i) {
        NiD3DRenderStateList* states = GetPass(i)->GetOrCreateRenderStateList();
        // The state is written for unfogged passes too, so that fog left on by another pass does
        // not carry over.
        states->SetRenderState(D3DRS_FOGENABLE, m_kPassFog[i] ? TRUE : FALSE, false);
        if (m_kPassFog[i]) {
            states->SetRenderState(D3DRS_FOGCOLOR, 0xFF000000u, false);
        }
    }

    // 3. The fog-colour pass.
    const uint32_t sourceMode = build.m_pkAlpha ? build.m_pkAlpha->GetSrcBlendMode() : NiAlphaProperty::ALPHA_SRCALPHA;
    // Adds only the fog's share. At a fog factor of 0.25 the fogged passes keep a quarter of their
    // colour, and this pass adds three quarters of the fog colour, scaled by the source factor.
    OpenPass(D3DBlendOf(sourceMode), D3DBLEND_ONE, false, false);
    // With blending or testing on, the fog must keep the object's cut-outs and translucency, so
    // the base map is bound for its alpha alone; its colour is never selected.
    const bool useBase =
        build.m_bBlendOrTest && build.m_pkBase && build.m_uiApplyMode != NiTexturingProperty::APPLY_DECAL;
    NiD3DPassStage* stage = AddMapStage(useBase ? build.m_pkBase : nullptr);
    SetStageState(stage, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    SetStageState(stage, D3DTSS_COLORARG1, D3DTA_TFACTOR);
    // Alpha is texture times vertex alpha with the base map and vertex alpha without it. In the
    // other branch argument 1 is used unchanged: the texture's alpha if the base map is bound,
    // else the vertex alpha.
    if (build.m_bBlendOrTest && build.m_uiApplyMode != NiTexturingProperty::APPLY_REPLACE) {
        SetStageState(stage, D3DTSS_ALPHAOP, useBase ? D3DTOP_MODULATE : D3DTOP_SELECTARG2);
        SetStageState(stage, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    } else {
        SetStageState(stage, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    }
    NiD3DRenderStateList* states = m_spOpenPass->GetOrCreateRenderStateList();
    // The surface colour is black, so what fog blending leaves is the fog colour times its share.
    // This pass uses the real fog colour, unlike the others, which fade to black.
    states->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFF000000u, false);
    states->SetRenderState(D3DRS_FOGENABLE, TRUE, false);
    NiDX9RenderStateManager* manager = GetD3DRenderState();
    states->SetRenderState(D3DRS_FOGCOLOR, manager ? manager->GetFogColor() : 0u, false);
    // This pass was opened without a reserved slot, so no base map is needed for closing.
    ClosePass(nullptr);
    // Keeps the flags as long as the list of passes, now one more than `passes`.
    m_kPassFog.push_back(true);
}
