// The predefined values: the choice by identifier, camera and skin matrices, material, eye, Taylor
// coefficients, time, ambient light, fog and alpha test (the texturing property's values are in
// NiShaderPredefinedValue_textures.cpp).
#include "engine/main/render/NiShaderPredefinedValue.h"

#include "engine/main/scene/NiAlphaProperty.h"
#include "engine/main/scene/NiAmbientLight.h"
#include "engine/main/scene/NiDynamicEffectState.h"
#include "engine/main/object/NiFloatExtraData.h"
#include "engine/main/scene/NiFogProperty.h"
#include "engine/main/geometry/NiGeometry.h"
#include "engine/main/scene/NiMaterialProperty.h"
#include "engine/main/scene/NiPropertyState.h"
#include "engine/main/render/NiShaderTaylorTable.h"
#include "engine/main/render/NiShaderTimeController.h"
#include "engine/main/geometry/NiSkinData.h"
#include "engine/main/geometry/NiSkinInstance.h"
#include "engine/main/math/NiMatrix4.h"
#include "engine/main/math/NiTransformToMatrix.h"

#include <cmath>
#include <cstring>

namespace {

using Table = NiShaderMappingTable;
using Value = NiShaderPredefinedValue;

bool In(uint32_t id, Table::PredefinedMapping first, Table::PredefinedMapping last)
{
    return Table::IsPredefinedIn(id, first, last);
}

// A null state and an absent property both give null, so callers need one check. The cast is
// unchecked: `type` must be the property type that belongs to T.
template <class T>
const T* PropertyOf(const NiPropertyState* state, int type)
{
    return state ? static_cast<const T*>(state->GetProperty(type)) : nullptr;
}

// The skin's skin-to-world matrix: the root parent's world transform after skin to root parent.
bool SkinToWorld(const NiSkinInstance* skin, float* out)
{
    const NiSkinData* data = skin ? skin->GetSkinData() : nullptr;
    const NiAVObject* root = skin ? skin->GetRootParent() : nullptr;
    // `out` is not written on this path, so callers must test the result before reading the
    // matrix.
    if (!data || !root) {
        return false;
    }
    NiTransform skinToRoot;
    // The skin data stores the transform from root parent to skin, the opposite of what is needed,
    // hence the inversion.
    data->GetRootParentToSkin().Invert(skinToRoot);
    NiTransformToMatrix(out, root->GetWorldTransform() * skinToRoot);
    return true;
}

// Product `pair` (0-5) of the camera pairs: projection, view, world, world-view, view-projection,
// world-view-projection, from the renderer's current matrices.
void CameraProduct(const Value::Camera& camera, uint32_t pair, float* out)
{
    // Vectors are rows here, so the transform applied first stands on the left: world, then view,
    // then projection. `out` needs room for 16 floats.
    switch (pair) {
    case 0:
        std::memcpy(out, camera.m_pfProjection, 16 * sizeof(float));
        break;
    case 1:
        std::memcpy(out, camera.m_pfView, 16 * sizeof(float));
        break;
    case 2:
        std::memcpy(out, camera.m_pfWorld, 16 * sizeof(float));
        break;
    case 3:
        NiMatrix4::Multiply(camera.m_pfWorld, camera.m_pfView, out);
        break;
    case 4:
        NiMatrix4::Multiply(camera.m_pfView, camera.m_pfProjection, out);
        break;
    default:
        NiMatrix4::Multiply(camera.m_pfWorld, camera.m_pfView, out);
        // The product is written over its own left operand, so NiMatrix4::Multiply must keep
        // accepting an output that is also an input. ComputeSkin depends on the same.
        NiMatrix4::Multiply(out, camera.m_pfProjection, out);
        break;
    }
}

// The inverse view is not part of this test, because only ComputeEye reads it and it checks for
// itself.
bool HasMatrices(const Value::Camera& camera)
{
    return camera.m_pfWorld && camera.m_pfView && camera.m_pfProjection;
}

} // namespace

NiShaderPredefinedValue::Status NiShaderPredefinedValue::Compute(uint32_t id, const Sources& sources)
{
    // One object can serve many mappings in turn; clearing it first keeps the previous value from
    // showing through when a status comes back without one.
    Reset();
    if (In(id, Table::PREDEFINED_PROJ, Table::PREDEFINED_INV_WORLD_VIEW_PROJ_TRANSPOSE)) {
        return ComputeCamera(id, sources);
    }
    // The skin mappings occupy two separate runs of identifiers, as do the texture transforms
    // below, so each family is tested with two ranges.
    if (In(id, Table::PREDEFINED_SKIN_WORLD_VIEW, Table::PREDEFINED_INV_SKIN_WORLD_VIEW_PROJ_TRANSPOSE) ||
        In(id, Table::PREDEFINED_SKIN_WORLD, Table::PREDEFINED_INV_SKIN_WORLD_TRANSPOSE)) {
        return ComputeSkin(id, sources);
    }
    if (In(id, Table::PREDEFINED_TEX_TRANSFORM_BASE, Table::PREDEFINED_INV_TEX_TRANSFORM_SHADER_TRANSPOSE) ||
        In(id, Table::PREDEFINED_TEX_TRANSFORM_NORMAL, Table::PREDEFINED_INV_TEX_TRANSFORM_PARALLAX_TRANSPOSE)) {
        return ComputeTextureTransform(id, sources);
    }
    if (In(id, Table::PREDEFINED_LIGHT_POS_WS, Table::PREDEFINED_LIGHT_DIR_OS)) {
        return STATUS_NOTHING;
    }
    if (In(id, Table::PREDEFINED_MATERIAL_DIFFUSE, Table::PREDEFINED_MATERIAL_POWER)) {
        return ComputeMaterial(id, sources);
    }
    if (In(id, Table::PREDEFINED_EYE_POS, Table::PREDEFINED_EYE_DIR)) {
        return ComputeEye(id, sources);
    }
    if (In(id, Table::PREDEFINED_TAYLOR_SIN, Table::PREDEFINED_TAYLOR_COS)) {
        const float* table = id == Table::PREDEFINED_TAYLOR_SIN ? NiShaderTaylorTable::SIN : NiShaderTaylorTable::COS;
        return SetFloats(4, table[0], table[1], table[2], table[3]);
    }
    if (In(id, Table::PREDEFINED_TIME, Table::PREDEFINED_TIME_SIN_COS_TAN)) {
        return ComputeTime(id, sources);
    }
    if (id == Table::PREDEFINED_AMBIENT_LIGHT) {
        return ComputeAmbientLight(sources);
    }
    if (In(id, Table::PREDEFINED_FOG_DENSITY, Table::PREDEFINED_FOG_COLOR)) {
        return ComputeFog(id, sources);
    }
    if (In(id, Table::PREDEFINED_BUMP_MATRIX, Table::PREDEFINED_PARALLAX_OFFSET)) {
        return ComputeBump(id, sources);
    }
    if (In(id, Table::PREDEFINED_TEX_SIZE_BASE, Table::PREDEFINED_TEX_SIZE_SHADER)) {
        return ComputeTextureSize(id, sources);
    }
    if (In(id, Table::PREDEFINED_ALPHA_TEST_FUNCTION, Table::PREDEFINED_ALPHA_TEST_REF)) {
        return ComputeAlphaTest(id, sources);
    }
    // Reached by identifiers that none of the ranges above takes, so a new mapping needs its own
    // branch before this line.
    return STATUS_NO_MAPPING;
}

NiShaderPredefinedValue::Status NiShaderPredefinedValue::ComputeCamera(uint32_t id, const Sources& sources)
{
    // All three matrices are required, even for a mapping that reads just one of them.
    if (!HasMatrices(sources.m_kCamera)) {
        return STATUS_NO_RENDERER;
    }
    // Six (plain, inverse) pairs, then the same twelve transposed.
    const uint32_t offset = id - Table::PREDEFINED_PROJ;
    // Bit 0 is the inverse and bit 1 the transpose, as SetMatrixMember expects. Offset 15 gives 15
    // & 1 = 1 and 15 / 12 = 1, so member 3; (15 % 12) / 2 = 1 selects the view matrix, and the
    // result is the inverse view, transposed. This depends on the order of the identifiers in the
    // mapping table.
    const uint32_t member = (offset & 1) | ((offset / 12) << 1);
    float product[16];
    CameraProduct(sources.m_kCamera, (offset % 12) / 2, product);
    return SetMatrixMember(product, member);
}

// Builds one matrix in steps, from skin-to-world to view to projection, and returns as soon as it
// has the product the identifier names.
NiShaderPredefinedValue::Status NiShaderPredefinedValue::ComputeSkin(uint32_t id, const Sources& sources)
{
    float skin[16];
    if (!SkinToWorld(sources.m_pkSkin, skin)) {
        return STATUS_NOTHING;
    }
    // Answered before the camera is checked, because skin-to-world needs no renderer matrices.
    if (In(id, Table::PREDEFINED_SKIN_WORLD, Table::PREDEFINED_INV_SKIN_WORLD_TRANSPOSE)) {
        // The distance from the family's first identifier serves directly as the member, so each
        // family must keep its four identifiers consecutive: plain, inverse, transposed, inverse
        // transposed.
        return SetMatrixMember(skin, id - Table::PREDEFINED_SKIN_WORLD);
    }
    if (!HasMatrices(sources.m_kCamera)) {
        return STATUS_NO_RENDERER;
    }
    NiMatrix4::Multiply(skin, sources.m_kCamera.m_pfView, skin);
    // This return must come before the projection is multiplied in, since `skin` is overwritten at
    // each step.
    if (In(id, Table::PREDEFINED_SKIN_WORLD_VIEW, Table::PREDEFINED_INV_SKIN_WORLD_VIEW_TRANSPOSE)) {
        return SetMatrixMember(skin, id - Table::PREDEFINED_SKIN_WORLD_VIEW);
    }
    NiMatrix4::Multiply(skin, sources.m_kCamera.m_pfProjection, skin);
    return SetMatrixMember(skin, id - Table::PREDEFINED_SKIN_WORLD_VIEW_PROJ);
}

NiShaderPredefinedValue::Status NiShaderPredefinedValue::ComputeMaterial(uint32_t id, const Sources& sources)
{
    const auto* material = PropertyOf<NiMaterialProperty>(sources.m_pkState, NiProperty::TYPE_MATERIAL);
    if (!material) {
        return STATUS_NOTHING;
    }
    // The power is a single float; the four colours share the return below, which puts the
    // material's alpha in w.
    if (id == Table::PREDEFINED_MATERIAL_POWER) {
        return SetFloats(1, material->GetShineness());
    }
    NiColor color;
    switch (id) {
    case Table::PREDEFINED_MATERIAL_DIFFUSE:
        color = material->GetDiffuseColor();
        break;
    case Table::PREDEFINED_MATERIAL_AMBIENT:
        color = material->GetAmbientColor();
        break;
    case Table::PREDEFINED_MATERIAL_SPECULAR:
        color = material->GetSpecularColor();
        break;
    // The remaining identifier of the range, the emissive colour.
    default:
        color = material->GetEmittance();
        break;
    }
    return SetFloats(4, color.r, color.g, color.b, material->GetAlpha());
}

NiShaderPredefinedValue::Status NiShaderPredefinedValue::ComputeEye(uint32_t id, const Sources& sources)
{
    const float* inverseView = sources.m_kCamera.m_pfInverseView;
    if (!inverseView) {
        return STATUS_NO_RENDERER;
    }
    // The camera's position is the translation row of the inverse view, its direction the third row.
    const float* row = inverseView + (id == Table::PREDEFINED_EYE_POS ? 12 : 8);
    // The row's fourth element goes out as well: in an affine inverse view it is 1 for the
    // position and 0 for the direction.
    return SetFloats(4, row[0], row[1], row[2], row[3]);
}

NiShaderPredefinedValue::Status NiShaderPredefinedValue::ComputeTime(uint32_t id, const Sources& sources)
{
    // Written by the time controllers under this one name.
    const NiSharedString timeName(NiShaderTimeController::UPDATE_TIME_NAME);
    const NiGeometry* geometry = sources.m_pkGeometry;
    const auto* time = geometry ? NiTypeCastTo<NiFloatExtraData>(geometry->FindExtraDataByName(timeName)) : nullptr;
    // An object without geometry, or whose extra data of that name is not a float, ends here too.
    if (!time) {
        return STATUS_NO_UPDATE_TIME;
    }
    // The standard functions take the value as radians, so the sine and cosine repeat every 2 pi
    // units of time.
    const float t = time->GetValue();
    switch (id) {
    case Table::PREDEFINED_TIME:
        return SetFloats(1, t);
    case Table::PREDEFINED_SIN_TIME:
        return SetFloats(1, std::sin(t));
    case Table::PREDEFINED_COS_TIME:
        return SetFloats(1, std::cos(t));
    case Table::PREDEFINED_TAN_TIME:
        return SetFloats(1, std::tan(t));
    default:
        // The combined mapping packs the time, sine, cosine and tangent into x, y, z and w.
        return SetFloats(4, t, std::sin(t), std::cos(t), std::tan(t));
    }
}

NiShaderPredefinedValue::Status NiShaderPredefinedValue::ComputeAmbientLight(const Sources& sources)
{
    // Adds up the ambient lights in the effect state's list and skips lights of other kinds.
    // Without effects the sum stays black, and (0, 0, 0, 1) is still a proper value, not
    // STATUS_NOTHING.
    NiColor sum(0.0f, 0.0f, 0.0f);
    const NiDynamicEffectState* effects = sources.m_pkEffects;
    for (const NiDynamicEffectState::ListItem* item = effects ? effects->GetLightList() : nullptr; item;
         item = item->m_pkNext) {
        if (const auto* light = NiTypeCastTo<NiAmbientLight>(item->m_pkItem)) {
            const NiColor& color = light->GetAmbientColor();
            const float dimmer = light->GetDimmer();
            // Each light is scaled by its dimmer: 0.5 at dimmer 0.5 plus 0.25 at dimmer 1 gives
            // 0.5. The sum is not clamped, so several bright lights can exceed 1.
            sum = NiColor(sum.r + color.r * dimmer, sum.g + color.g * dimmer, sum.b + color.b * dimmer);
        }
    }
    return SetFloats(4, sum.r, sum.g, sum.b, 1.0f);
}

NiShaderPredefinedValue::Status NiShaderPredefinedValue::ComputeFog(uint32_t id, const Sources& sources)
{
    const auto* fog = PropertyOf<NiFogProperty>(sources.m_pkState, NiProperty::TYPE_FOG);
    if (!fog) {
        return STATUS_NOTHING;
    }
    // The colour is answered first because it needs no camera distances and so works without a
    // renderer.
    if (id == Table::PREDEFINED_FOG_COLOR) {
        const NiColor& color = fog->GetFogColor();
        return SetFloats(4, color.r, color.g, color.b, 1.0f);
    }
    const Range& camera = sources.m_kRange;
    if (!camera.m_bValid) {
        return STATUS_NO_RENDERER;
    }
    // The fog depth is a fraction of the distance between near and far. With near 1, far 101 and
    // depth 0.5 the range is 50: fog starts at 101 - 50 = 51, ends at 101 when the maximum factor
    // is 0, and has density 1 / 50 = 0.02.
    const float range = (camera.m_fFar - camera.m_fNear) * fog->GetDepth();
    if (id == Table::PREDEFINED_FOG_NEAR_FAR) {
        // Four floats are reported although two are given; z and w are 0 by default.
        return SetFloats(4, camera.m_fFar - range, camera.m_fFar + camera.m_fMaxFogFactor * range);
    }
    // Zero when the depth is 0 or near equals far. The near and far pair above divides by nothing,
    // so it needs no such test.
    if (range == 0.0f) {
        // Called for the shape, count and zeros it sets; its status is dropped in favour of
        // STATUS_UNDEFINED.
        SetFloats(4, 0.0f);
        return STATUS_UNDEFINED;  // no fog range: no density
    }
    const float density = 1.0f / range;
    return SetFloats(4, density, density, density, density);
}

NiShaderPredefinedValue::Status NiShaderPredefinedValue::ComputeAlphaTest(uint32_t id, const Sources& sources)
{
    const auto* alpha = PropertyOf<NiAlphaProperty>(sources.m_pkState, NiProperty::TYPE_ALPHA);
    if (!alpha) {
        return STATUS_NOTHING;
    }
    if (id == Table::PREDEFINED_ALPHA_TEST_REF) {
        // The reference is scaled so that 255 becomes 1: a reference of 51 gives 0.2.
        return SetFloats(1, static_cast<float>(alpha->GetTestRef()) / 255.0f);
    }
    m_eShape = SHAPE_FUNCTION;
    // The mask keeps the code within the 0-7 that SHAPE_FUNCTION promises.
    m_uiFunction = static_cast<uint32_t>(alpha->GetTestMode()) & 7;
    return STATUS_VALUE;
}

void NiShaderPredefinedValue::Reset()
{
    m_eShape = SHAPE_FLOATS;
    m_uiFloatCount = 0;
    m_afFloats[0] = m_afFloats[1] = m_afFloats[2] = m_afFloats[3] = 0.0f;
    // The matrix starts as the identity, the same value SetMatrixMember leaves for a singular
    // matrix.
    NiMatrix4::SetIdentity(m_afMatrix);
    m_bTranspose = false;
    m_uiFunction = 0;
}

NiShaderPredefinedValue::Status NiShaderPredefinedValue::SetMatrixMember(const float* value, uint32_t member)
{
    m_eShape = SHAPE_MATRIX;
    // Copies 16 floats from `value`, so the inversion below works on the member and leaves the
    // caller's matrix unchanged.
    std::memcpy(m_afMatrix, value, sizeof(m_afMatrix));
    // The transpose is only recorded here, and the consumer has to carry it out. Member 3 is
    // therefore stored inverted but not yet transposed.
    m_bTranspose = (member & 2) != 0;
    if ((member & 1) && !NiMatrix4::Invert(m_afMatrix)) {
        // Replaces whatever the failed inversion left. The transpose flag may stay set, since the
        // identity is its own transpose.
        NiMatrix4::SetIdentity(m_afMatrix);
        return STATUS_UNDEFINED;
    }
    return STATUS_VALUE;
}

// All four floats are written whatever the count, so those the caller leaves out become 0.
NiShaderPredefinedValue::Status NiShaderPredefinedValue::SetFloats(uint32_t count, float x, float y, float z, float w)
{
    m_eShape = SHAPE_FLOATS;
    m_uiFloatCount = count;
    m_afFloats[0] = x;
    m_afFloats[1] = y;
    m_afFloats[2] = z;
    m_afFloats[3] = w;
    return STATUS_VALUE;
}
