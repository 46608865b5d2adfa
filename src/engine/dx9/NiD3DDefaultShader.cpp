// NiD3DDefaultShader: initialisation, the per-object pipeline steps, the effect lists, passes and the
// stage recipes.
#include "engine/dx9/NiD3DDefaultShader.h"

#include "engine/dx9/NiD3DTexCoordGeneration.h"
#include "engine/dx9/NiDX9GeometryBufferData.h"
#include "engine/dx9/NiDX9LightSlotManager.h"
#include "engine/dx9/NiDX9RenderStateManager.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiDX9TexturePreparer.h"
#include "engine/main/scene/NiDynamicEffectState.h"
#include "engine/main/scene/NiPropertyState.h"
#include "engine/main/scene/NiTextureEffect.h"
#include "engine/main/image/NiTextureTransform.h"
#include "engine/main/scene/NiVertexColorProperty.h"

#include <algorithm>
#include <cstring>

// Turns an object's state into Direct3D 9 fixed-function passes. PreProcessPipeline applies
// properties and lights, UpdateForDraw drops the old passes and has new ones built, and
// FinishPipeline puts lighting back. Construction works on one open pass at a time: OpenPass
// creates it and sets how many stages and textures remain, AppendStage uses them up, and ClosePass
// adds the pass to the count. The stage recipes append a stage with default texture operations,
// which the builder then overrides. A recipe answers null when the pass has no room, so its result
// must be tested before use.
NI_IMPLEMENT_RTTI(NiD3DDefaultShader, NiD3DShader);

namespace {

void SetStageState(NiD3DPassStage* stage, D3DTEXTURESTAGESTATETYPE state, DWORD value)
{
    stage->GetStateList()->SetStageState(state, value, false);
}

// The effect's texture is usable unless its data's format is the one that also stands for "no data".
bool HasUsableTexture(NiDX9Renderer* renderer, NiTexture* texture)
{
    if (!texture) {
        return false;
    }
    // Without a renderer or a texture preparer the format cannot be asked for, and the answer is
    // false, which keeps the effect out of the lists.
    NiDX9TexturePreparer* preparer = renderer ? renderer->GetTexturePreparer() : nullptr;
    return preparer && preparer->GetTextureFormat(texture) != D3DFMT_X8R8G8B8;
}

} // namespace

NiD3DDefaultShader::NiD3DDefaultShader()
{
    SetName(NiSharedString("NiD3DDefaultShader"));
    SetDefaultImplementation(true);
}

NiD3DDefaultShader::~NiD3DDefaultShader()
{
    m_spOpenPass = nullptr;
}

bool NiD3DDefaultShader::Initialize()
{
    // A repeated call changes nothing and counts as success. The base has to succeed before the
    // device capabilities are read.
    if (IsInitialized()) {
        return true;
    }
    if (!NiD3DShader::Initialize()) {
        return false;
    }
    const D3DCAPS9& caps = GetD3DRenderer()->GetDeviceCaps();
    m_bDecalBlend = (caps.TextureOpCaps & D3DTEXOPCAPS_BLENDTEXTUREALPHA) != 0;
    // The operation with luminance is preferred, as it also uses the luma scale and offset that
    // AddBumpStage sets. With neither capability m_uiBumpOp keeps its initial 1, which is
    // D3DTOP_DISABLE, and BuildEnvironment then leaves the bump map out.
    if (caps.TextureOpCaps & D3DTEXOPCAPS_BUMPENVMAPLUMINANCE) {
        m_uiBumpOp = D3DTOP_BUMPENVMAPLUMINANCE;
    } else if (caps.TextureOpCaps & D3DTEXOPCAPS_BUMPENVMAP) {
        m_uiBumpOp = D3DTOP_BUMPENVMAP;
    }
    return true;
}

// Once the state is forgotten, the first object of the frame that has an effect state refills the
// lists, even if its pointer equals the last one of the previous frame.
void NiD3DDefaultShader::BeginFrame()
{
    m_pkEffectState = nullptr;
}

// --- the pipeline ---

uint32_t NiD3DDefaultShader::PreProcessPipeline(NiGeometry* geometry, NiSkinInstance* skin, RenderData* renderData,
                                                NiPropertyState* propertyState, NiDynamicEffectState* effectState,
                                                const NiTransform& world, const NiBound& worldBound)
{
    NiDX9RenderStateManager* manager = GetD3DRenderState();
    NiDX9Renderer* renderer = GetD3DRenderer();
    if (manager && propertyState) {
        manager->UpdateRenderState(propertyState);
    }
    if (renderer && renderer->GetLightManager()) {
        const NiTexturingProperty* texturing = nullptr;
        const NiVertexColorProperty* vertexColor = nullptr;
        // Both properties stay null without a property state; the light manager is still called,
        // so that the lights follow this object's effect state.
        if (propertyState) {
            texturing = static_cast<const NiTexturingProperty*>(propertyState->GetProperty(NiProperty::TYPE_TEXTURING));
            vertexColor =
                static_cast<const NiVertexColorProperty*>(propertyState->GetProperty(NiProperty::TYPE_VERTEX_COLOR));
        }
        renderer->GetLightManager()->SetState(effectState, texturing, vertexColor);
    }
    const uint32_t result =
        NiD3DShader::PreProcessPipeline(geometry, skin, renderData, propertyState, effectState, world, worldBound);
    // Read only after the property state, the lights and the base step have been applied, so the
    // saved value is the one this object's passes start from. FinishPipeline compares against it.
    if (manager) {
        m_uiSavedLighting = manager->GetRenderState(D3DRS_LIGHTING);
    }
    return result;
}

// The old passes must go before the build, because OpenPass takes a pass count of 0 as the sign of
// an object's first pass. The result is 0 whatever BuildPasses answers.
uint32_t NiD3DDefaultShader::UpdateForDraw(NiGeometry* geometry, NiSkinInstance*, RenderData* renderData,
                                           NiPropertyState* propertyState, NiDynamicEffectState* effectState,
                                           const NiTransform&, const NiBound&)
{
    ReleasePasses();
    BuildPasses(geometry, static_cast<NiDX9GeometryBufferData*>(renderData), propertyState, effectState);
    return 0;
}

uint32_t NiD3DDefaultShader::FinishPipeline(NiGeometry* geometry, NiSkinInstance* skin, RenderData* renderData,
                                            NiPropertyState* propertyState, NiDynamicEffectState* effectState,
                                            const NiTransform& world, const NiBound& worldBound)
{
    // Runs before the base's step and writes the state only if it differs from the value saved in
    // PreProcessPipeline, which avoids a needless state change.
    if (NiDX9RenderStateManager* manager = GetD3DRenderState()) {
        if (manager->GetRenderState(D3DRS_LIGHTING) != m_uiSavedLighting) {
            manager->SetRenderState(D3DRS_LIGHTING, m_uiSavedLighting);
        }
    }
    return NiD3DShader::FinishPipeline(geometry, skin, renderData, propertyState, effectState, world, worldBound);
}

// --- effect lists ---

void NiD3DDefaultShader::FillEffectLists(const NiDynamicEffectState* effectState)
{
    // Consecutive objects with the same effect state share the lists. Switches, clipping flags and
    // texture formats are read only during a refill, so a change to them under the same state
    // shows up at the next refill.
    if (effectState == m_pkEffectState) {
        return;
    }
    m_pkEffectState = effectState;
    for (auto& list : m_akEffects) {
        list.clear();
    }
    if (!effectState) {
        return;
    }
    NiDX9Renderer* renderer = GetD3DRenderer();
    // Sorts one effect into a list. Anything that is not a texture effect, is switched off or has
    // no usable texture is dropped here, so the builders can use each entry without testing it
    // again. List order is kept and becomes the order of the stages.
    auto take = [&](NiDynamicEffect* item, EffectList clipped, EffectList unclipped) {
        auto* effect = NiTypeCastTo<NiTextureEffect>(item);
        if (!effect || !effect->GetSwitch() || !HasUsableTexture(renderer, effect->GetEffectTexture())) {
            return;
        }
        m_akEffects[effect->GetClippingPlaneEnable() ? clipped : unclipped].push_back(effect);
    };
    for (const NiDynamicEffectState::ListItem* item = effectState->GetProjLightList(); item; item = item->m_pkNext) {
        take(item->m_pkItem, CLIPPED_PROJ_LIGHTS, PROJ_LIGHTS);
    }
    for (const NiDynamicEffectState::ListItem* item = effectState->GetProjShadowList(); item; item = item->m_pkNext) {
        take(item->m_pkItem, CLIPPED_PROJ_SHADOWS, PROJ_SHADOWS);
    }
    // Environment and fog maps pass the same list twice, so their clipping plane setting makes no
    // difference.
    if (effectState->GetEnvironmentMap()) {
        take(effectState->GetEnvironmentMap(), ENVIRONMENT_MAPS, ENVIRONMENT_MAPS);
    }
    if (effectState->GetFogMap()) {
        take(effectState->GetFogMap(), FOG_MAPS, FOG_MAPS);
    }
}

// --- passes ---

void NiD3DDefaultShader::OpenPass(DWORD sourceBlend, DWORD destBlend, bool reserveBaseAlpha, bool firstStageVertexAlpha)
{
    // With a pass already open the call does nothing and its blend arguments are ignored. A
    // builder that needs a certain blend has to check PassBlendMatches or call ClosePass first.
    if (m_spOpenPass) {
        return;
    }
    NiD3DShaderPass* pass = nullptr;
    NiD3DShaderPass::CreateNewPass(pass);
    // The passes closed so far, not the slots: released passes leave their slots behind, and the
    // first pass of a later build must not blend like an added one.
    const bool first = GetPassCount() == 0;
    AddD3DPass(pass);
    m_spOpenPass = pass;
    pass->DecRefCount(); // the shader's and the open-pass references remain
    // The first pass gets no blend states here and draws with those already in force. Later passes
    // must state how they combine with what is in the target.
    if (!first) {
        NiD3DRenderStateList* states = pass->GetOrCreateRenderStateList();
        // ONE and ZERO mean plain overwriting, so blending is switched off and no factors are
        // stored. PassBlendMatches finds no factors on such a pass.
        if (sourceBlend == D3DBLEND_ONE && destBlend == D3DBLEND_ZERO) {
            states->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE, false);
        } else {
            states->SetRenderState(D3DRS_SRCBLEND, sourceBlend, false);
            states->SetRenderState(D3DRS_DESTBLEND, destBlend, false);
            states->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE, false);
        }
    }
    m_bReserveBaseAlpha = reserveBaseAlpha;
    m_bFirstStageVertexAlpha = firstStageVertexAlpha;
    m_uiStagesLeft = NiD3DShaderPass::GetMaxTextureBlendStages();
    m_uiTexturesLeft = NiD3DShaderPass::GetMaxSimultaneousTextures();
    // Holds back one stage and one texture for the base map's alpha, which ClosePass appends. With
    // limits of 8 and 8 the builders see 7 and 7. The test against 0 keeps the unsigned counts
    // from wrapping.
    if (reserveBaseAlpha) {
        m_uiStagesLeft = m_uiStagesLeft > 0 ? m_uiStagesLeft - 1 : 0;
        m_uiTexturesLeft = m_uiTexturesLeft > 0 ? m_uiTexturesLeft - 1 : 0;
    }
}

void NiD3DDefaultShader::ClosePass(const NiTexturingProperty::Map* baseMap)
{
    if (!m_spOpenPass) {
        return;
    }
    // The stage is added while the pass is still open, since AppendStage refuses to work without
    // one. Without a base map the reserved slot stays unused.
    if (m_bReserveBaseAlpha && baseMap) {
        ++m_uiStagesLeft; // the slot kept for this stage
        ++m_uiTexturesLeft;
        if (NiD3DPassStage* stage = AddMapStage(baseMap)) {
            // Argument 2 of the colour is the current colour, so the colour built so far passes
            // through unchanged. The alpha becomes the base texture's alpha times the vertex
            // alpha: 0.5 and 0.5 give 0.25.
            SetStageState(stage, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
            SetStageState(stage, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
            SetStageState(stage, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        }
    }
    // A pass is counted only when it closes. While the first pass is open GetPassCount is
    // therefore still 0, which BuildDecals and BuildFogMaps use to recognise it.
    SetPassCount(GetPassCount() + 1);
    m_spOpenPass = nullptr;
    // BuildEnvironment reads these counts directly, so they must be 0 when no pass is open.
    m_uiStagesLeft = 0;
    m_uiTexturesLeft = 0;
}

// Tells whether stages meant for this blend can go into the open pass. With no pass open the
// answer is true, since the next OpenPass will set the wanted blend. An object's first pass has no
// factors from OpenPass and does not match.
bool NiD3DDefaultShader::PassBlendMatches(DWORD sourceBlend, DWORD destBlend) const
{
    if (GetPassArraySize() == 0 || !m_spOpenPass) {
        return true;
    }
    const NiD3DRenderStateList* states = m_spOpenPass->GetRenderStateList();
    DWORD source = 0;
    DWORD dest = 0;
    bool saved = false;
    return states && states->GetRenderState(D3DRS_SRCBLEND, source, saved) &&
           states->GetRenderState(D3DRS_DESTBLEND, dest, saved) && source == sourceBlend && dest == destBlend;
}

// An untextured stage needs only a free stage; a textured one also needs a free texture. False
// whenever no pass is open.
bool NiD3DDefaultShader::HasRoom(bool texture) const
{
    return m_spOpenPass && m_uiStagesLeft > 0 && (!texture || m_uiTexturesLeft > 0);
}

// --- stage recipes ---

NiD3DPassStage* NiD3DDefaultShader::AppendStage(NiTexture* texture)
{
    if (!HasRoom(texture != nullptr)) {
        return nullptr;
    }
    NiD3DPassStage* stage = nullptr;
    NiD3DPassStage::CreateNewStage(stage);
    stage->SetTexture(texture);
    // The stage goes behind those already in the pass. The pass must hold it before the creation
    // reference is dropped, or the stage would be destroyed here; callers get a borrowed pointer.
    m_spOpenPass->SetStage(m_spOpenPass->GetCurrentStage(), stage);
    stage->DecRefCount(); // the pass holds it
    --m_uiStagesLeft;
    // An untextured stage lowers the texture count too, but it may be added when that count is
    // already 0, so the test prevents a wrap to a huge number.
    if (m_uiTexturesLeft > 0) {
        --m_uiTexturesLeft;
    }
    SetStageState(stage, D3DTSS_RESULTARG, D3DTA_CURRENT);
    return stage;
}

// By default a textured stage replaces the colour with the texture and passes the alpha on, while
// an untextured one yields the vertex colour. Callers change the operations afterwards to combine
// the stage with earlier ones.
NiD3DPassStage* NiD3DDefaultShader::AddMapStage(const NiTexturingProperty::Map* map)
{
    NiTexture* texture = map ? map->GetTexture() : nullptr;
    NiD3DPassStage* stage = AppendStage(texture);
    if (!stage) {
        return nullptr;
    }
    // Only stage 0 can bring the vertex alpha in, because the later stages hand on what the one
    // before them produced.
    const bool vertexAlpha = stage->GetStageIndex() == 0 && m_bFirstStageVertexAlpha;
    if (!texture) {
        SetStageState(stage, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        SetStageState(stage, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
        SetStageState(stage, D3DTSS_COLORARG2, D3DTA_CURRENT);
        SetStageState(stage, D3DTSS_ALPHAOP, vertexAlpha ? D3DTOP_SELECTARG1 : D3DTOP_SELECTARG2);
        SetStageState(stage, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
        SetStageState(stage, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
        return stage;
    }
    // A map may name a coordinate set the geometry does not have. With two sets the highest index
    // is 1, so a map asking for set 3 reads set 1.
    SetStageState(stage, D3DTSS_TEXCOORDINDEX, std::min<uint32_t>(map->GetTextureIndex(), m_uiHighestTexCoord));
    SetStageState(stage, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    SetStageState(stage, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    SetStageState(stage, D3DTSS_COLORARG2, D3DTA_CURRENT);
    SetStageState(stage, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    SetStageState(stage, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    SetStageState(stage, D3DTSS_ALPHAARG2, vertexAlpha ? D3DTA_DIFFUSE : D3DTA_CURRENT);
    stage->SetFilterMode(map->GetFilterMode());
    stage->SetClampMode(map->GetClampMode());
    if (const NiTextureTransform* transform = map->GetTextureTransform()) {
        // (u, v, 1) times the stage matrix: the transform's two rows become its first two columns.
        const NiMat3& m = transform->GetMatrix();
        // The entries not filled below must be zero. An offset of 0.25 in row 0, column 2 lands in
        // m[2][0]; with no scaling or rotation, u = 0.5 then becomes 0.5 + 0.25 = 0.75.
        D3DMATRIX matrix{};
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 3; ++column) {
                matrix.m[column][row] = m.GetEntry(row, column);
            }
        }
        SetStageState(stage, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
        stage->SetTextureTransform(matrix);
        stage->SetTextureTransformFlags(NiD3DPassStage::TTSRC_OWN << NiD3DPassStage::TT_SOURCE_SHIFT);
        stage->SetUseTextureTransform(true);
    } else {
        // Stage states persist on the device, so the transform is switched off explicitly instead
        // of being inherited from an earlier draw.
        SetStageState(stage, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    }
    return stage;
}

NiD3DPassStage* NiD3DDefaultShader::AddBumpStage(const NiTexturingProperty::Map* bumpMap)
{
    NiD3DPassStage* stage = AddMapStage(bumpMap);
    if (!stage) {
        return nullptr;
    }
    SetStageState(stage, D3DTSS_COLOROP, m_uiBumpOp);
    // The matrix and luma fields exist only in BumpMap, so the kind is checked before the cast.
    // Another kind of map keeps the bump operation but gets no bump parameters.
    if (bumpMap && bumpMap->GetKind() == NiTexturingProperty::Map::KIND_BUMP_MAP) {
        const auto* bump = static_cast<const NiTexturingProperty::BumpMap*>(bumpMap);
        // Direct3D takes these float states as raw bits in a DWORD. 1.0f has to arrive as
        // 0x3F800000, whereas a plain conversion would pass the integer 1.
        auto asDword = [](float value) {
            DWORD bits;
            std::memcpy(&bits, &value, sizeof bits);
            return bits;
        };
        SetStageState(stage, D3DTSS_BUMPENVMAT00, asDword(bump->m_fBumpMat00));
        SetStageState(stage, D3DTSS_BUMPENVMAT01, asDword(bump->m_fBumpMat01));
        SetStageState(stage, D3DTSS_BUMPENVMAT10, asDword(bump->m_fBumpMat10));
        SetStageState(stage, D3DTSS_BUMPENVMAT11, asDword(bump->m_fBumpMat11));
        SetStageState(stage, D3DTSS_BUMPENVLSCALE, asDword(bump->m_fLumaScale));
        SetStageState(stage, D3DTSS_BUMPENVLOFFSET, asDword(bump->m_fLumaOffset));
    }
    return stage;
}

// Works like AddMapStage for a texture effect, but the coordinates are set up by
// NiD3DTexCoordGeneration from the effect's generation mode and world projection, not taken from a
// map's coordinate set. The effect must not be null.
NiD3DPassStage* NiD3DDefaultShader::AddEffectStage(const NiTextureEffect* effect)
{
    NiD3DPassStage* stage = AppendStage(effect->GetEffectTexture());
    if (!stage) {
        return nullptr;
    }
    const bool vertexAlpha = stage->GetStageIndex() == 0 && m_bFirstStageVertexAlpha;
    SetStageState(stage, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    SetStageState(stage, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    SetStageState(stage, D3DTSS_COLORARG2, D3DTA_CURRENT);
    SetStageState(stage, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    SetStageState(stage, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    SetStageState(stage, D3DTSS_ALPHAARG2, vertexAlpha ? D3DTA_DIFFUSE : D3DTA_CURRENT);
    if (NiDX9Renderer* renderer = GetD3DRenderer()) {
        NiD3DTexCoordGeneration::Apply(effect->GetTextureCoordGen(), effect->GetWorldProjectionMatrix(),
                                       effect->GetWorldProjectionTranslation(), *stage, *renderer);
    }
    stage->SetFilterMode(effect->GetTextureFilter());
    stage->SetClampMode(effect->GetTextureClamp());
    return stage;
}

// Appends the stage that cuts a projected light or shadow at its clipping plane. It acts on the
// colour of the stages before it, so it has to follow its effect's stage directly.
NiD3DPassStage* NiD3DDefaultShader::AddClipStage(const NiTextureEffect* effect)
{
    NiDX9Renderer* renderer = GetD3DRenderer();
    if (!renderer) {
        return nullptr;
    }
    NiD3DPassStage* stage = AppendStage(renderer->GetTwoTexelTexture());
    if (!stage) {
        return nullptr;
    }
    // The input coordinates are the vertex position in camera space, which the matrix built below
    // turns into a texture coordinate.
    SetStageState(stage, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACEPOSITION | stage->GetStageIndex());
    SetStageState(stage, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    SetStageState(stage, D3DTSS_COLOROP, D3DTOP_MODULATE);
    SetStageState(stage, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    SetStageState(stage, D3DTSS_COLORARG2, D3DTA_CURRENT);
    SetStageState(stage, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    SetStageState(stage, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    SetStageState(stage, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
    stage->SetFilterMode(0);
    stage->SetClampMode(0);

    // u = signed distance of the camera-space position from the plane, plus one half: the plane
    // falls between the two texels of the clipping texture.
    const NiPlane& plane = effect->GetWorldClippingPlane();
    // A light's clip stage multiplies and a shadow's adds, so the two need opposite texels on the
    // same side of the plane. Negating normal and constant mirrors the coordinate around 0.5.
    const float sign = effect->GetTextureType() == NiDynamicEffect::PROJECTED_SHADOW ? -1.0f : 1.0f;
    const NiPoint3 n = plane.GetNormal() * sign;
    const float d = plane.GetConstant() * sign;
    const D3DMATRIX& cameraToWorld = renderer->GetInverseViewMatrix();
    D3DMATRIX matrix{};
    // The dot product of the world normal with each row of the camera-to-world matrix lets the
    // stage measure world distance from a camera-space position. Only the first column is filled,
    // so v stays 0.
    for (int row = 0; row < 4; ++row) {
        matrix.m[row][0] =
            n.x * cameraToWorld.m[row][0] + n.y * cameraToWorld.m[row][1] + n.z * cameraToWorld.m[row][2];
    }
    // Row 3 is the translation. With normal (1, 0, 0), constant 10 and an identity camera, a point
    // at x = 10 gives u = 0.5 and one at x = 12 gives 2.5; for a shadow the latter gives -1.5.
    matrix.m[3][0] += 0.5f - d;
    stage->SetTextureTransform(matrix);
    stage->SetTextureTransformFlags(NiD3DPassStage::TTSRC_OWN << NiD3DPassStage::TT_SOURCE_SHIFT);
    stage->SetUseTextureTransform(true);
    return stage;
}
