// The values of the object mappings: properties of one light or texture effect of the object.
#include "engine/main/render/NiShaderObjectValue.h"

#include "engine/main/math/NiBound.h"
#include "engine/main/math/NiMatrix4.h"
#include "engine/main/math/NiTransformToMatrix.h"
#include "engine/main/render/NiShaderMappingTable.h"
#include "engine/main/scene/NiDirectionalLight.h"
#include "engine/main/scene/NiDynamicEffectState.h"
#include "engine/main/scene/NiPointLight.h"
#include "engine/main/scene/NiSpotLight.h"
#include "engine/main/scene/NiTextureEffect.h"
#include "engine/main/math/NiTransform.h"

#include <cstring>

namespace {

constexpr float kFarAway = 1048576.0f;  // where a directional light is placed

void Store4(float* out, float x, float y, float z, float w)
{
    // Comma operators make this one statement, and exactly four floats are written, so a caller
    // filling a matrix passes the address of the row it wants.
    out[0] = x, out[1] = y, out[2] = z, out[3] = w;
}

void StoreDefaultValue(uint32_t id, float* out)
{
    std::memset(out, 0, 16 * sizeof(float));
    switch (id) {
    case 12:
    case 13:
    case 16:
    case 17:
    case 23:
    case 24:
    case 25:
        NiMatrix4::SetIdentity(out);
        break;
    case 14:
        // The same values Compute gives a light that is not a spot light.
        Store4(out, -1.0f, -1.0f, 0.0f, 0.0f);
        break;
    case 15:
        // Constant attenuation 1 with no linear or quadratic term: 1 / (1 + 0 d + 0 d²) is 1 at
        // every distance, so nothing falls off.
        Store4(out, 1.0f, 0.0f, 0.0f, 0.0f);
        break;
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 18:
    case 19:
        // Colours, positions, directions and projection translations stand in as zero with w 1,
        // the same w that Compute stores for them.
        Store4(out, 0.0f, 0.0f, 0.0f, 1.0f);
        break;
    default:
        break;
    }
}

// The light's world transform; a directional light sits far back along its direction.
NiTransform LightWorld(const NiDynamicEffect& light)
{
    // Works on a copy, so moving a directional light leaves the scene object alone; its rotation
    // and scale are kept.
    NiTransform world = light.GetWorldTransform();
    if (const auto* directional = NiTypeCastTo<NiDirectionalLight>(const_cast<NiDynamicEffect*>(&light))) {
        // A direction of (0, 0, -1) gives the position (0, 0, 1048576), upstream of the light's
        // rays.
        world.m_Translate = directional->GetWorldDirection() * -kFarAway;
    }
    return world;
}

// Spot and directional lights answer with their own direction. Another effect has none, so the
// direction runs from its position to the centre of the object's bound: a light at (0, 0, 10) and
// a centre at (0, 0, 4) give (0, 0, -6), normalized to (0, 0, -1). The result therefore differs
// from object to object.
NiPoint3 LightDirection(const NiDynamicEffect& light, const NiBound* bound)
{
    auto* effect = const_cast<NiDynamicEffect*>(&light);
    if (const auto* spot = NiTypeCastTo<NiSpotLight>(effect)) {
        return spot->GetWorldDirection();
    }
    if (const auto* directional = NiTypeCastTo<NiDirectionalLight>(effect)) {
        return directional->GetWorldDirection();
    }
    NiPoint3 direction = (bound ? bound->GetCenter() : NiPoint3()) - light.GetWorldTranslate();
    direction.Normalize();
    return direction;
}

} // namespace

NiShaderObjectValue::Status NiShaderObjectValue::Compute(uint32_t id, NiDynamicEffect* effect, const NiTransform* world,
                                                         const NiBound* worldBound, float (&out)[16])
{
    // `out` is a reference to an array, so sizeof covers all 64 bytes. Cases that store only a
    // 4-vector, or nothing, rely on the rest being zero.
    std::memset(out, 0, sizeof out);
    if (id == 0 || id >= NiShaderMappingTable::OBJECT_MAPPING_COUNT) {
        return STATUS_NO_MAPPING;
    }
    if (!effect) {
        StoreDefaultValue(id, out);
        return STATUS_EFFECT_MISSING;
    }
    // Holds the inverse of the object's world transform, used by the model-space mappings 9, 11
    // and 13. Without a world transform it stays as constructed.
    NiTransform toModel;
    if (world) {
        world->Invert(toModel);
    }
    auto* light = NiTypeCastTo<NiLight>(effect);
    auto* textureEffect = NiTypeCastTo<NiTextureEffect>(effect);
    const bool lightMapping = id <= 15;
    // Guards the pointers used below: the light mappings need a light and 16-24 need a texture
    // effect. Mappings 8, 9, 12 and 13 are exempt because they read only the world transform,
    // which any dynamic effect has. A new case that reads `light` or `textureEffect` must be
    // covered here too.
    if ((lightMapping && id != 8 && id != 9 && id != 12 && id != 13 && !light) ||
        (id >= 16 && id <= 24 && !textureEffect)) {
        StoreDefaultValue(id, out);
        return STATUS_EFFECT_MISSING;
    }
    switch (id) {
    case 1:
        Store4(out, light->GetDimmer(), 0.0f, 0.0f, 0.0f);
        break;
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7: {
        // Ids 2-4 are the plain ambient, diffuse and specular colours, 5-7 the same three times
        // the dimmer. Id 6 gives (6 - 2) % 3 = 1, the diffuse colour, and is dimmed because it is
        // at least 5.
        const uint32_t which = (id - 2) % 3;
        const NiColor& color = which == 0   ? light->GetAmbientColor()
                               : which == 1 ? light->GetDiffuseColor()
                                            : light->GetSpecularColor();
        const float dimmer = id >= 5 ? light->GetDimmer() : 1.0f;
        Store4(out, color.r * dimmer, color.g * dimmer, color.b * dimmer, 1.0f);
        break;
    }
    case 8:
    case 9: {
        NiPoint3 position = LightWorld(*effect).m_Translate;
        if (id == 9) {
            // A position takes the full inverse transform, translation included; the direction of
            // mapping 11 goes through TransformVector instead.
            position = toModel.TransformPoint(position);
        }
        Store4(out, position.x, position.y, position.z, 1.0f);
        break;
    }
    case 10:
    case 11: {
        NiPoint3 direction = LightDirection(*effect, worldBound);
        if (id == 11) {
            direction = toModel.TransformVector(direction);
        }
        Store4(out, direction.x, direction.y, direction.z, 1.0f);
        break;
    }
    case 12:
    case 13: {
        // This `world` is the light's and hides the parameter of the same name; the object's
        // transform is already inverted in toModel. The product applies the light's transform
        // first and then goes to model space.
        const NiTransform world = LightWorld(*effect);
        NiTransformToMatrix(out, id == 12 ? world : toModel * world);
        break;
    }
    case 14:
        if (const auto* spot = NiTypeCastTo<NiSpotLight>(effect)) {
            Store4(out, spot->GetSpotExponent(), spot->GetInnerSpotAngleCos(), spot->GetSpotAngleCos(), 0.0f);
        } else {
            Store4(out, -1.0f, -1.0f, 0.0f, 0.0f);
        }
        break;
    case 15:
        if (const auto* point = NiTypeCastTo<NiPointLight>(effect)) {
            Store4(out, point->GetConstantAttenuation(), point->GetLinearAttenuation(),
                   point->GetQuadraticAttenuation(), 0.0f);
        } else {
            Store4(out, 1.0f, 0.0f, 0.0f, 0.0f);
        }
        break;
    case 16:
    case 17:
    case 18:
    case 19:
    case 23:
    case 24: {
        // The effect maps a world point p to P p + t; in model space p = R s q + T gives
        // (P R s) q + (P T + t).
        NiMat3 projection = textureEffect->GetWorldProjectionMatrix();
        NiPoint3 translation = textureEffect->GetWorldProjectionTranslation();
        const bool model = id == 17 || id == 19 || id == 24;
        if (model && world) {
            // The translation must be updated before the projection, because it needs the original
            // P. With P = 2, T = 1, s = 3 and t = 0 it becomes 2, and P then becomes 6; in the
            // other order the translation would wrongly be 6.
            translation = projection * world->m_Translate + translation;
            projection = projection * world->m_Rotate * world->m_fScale;
        }
        if (id == 16 || id == 17) {
            // Only the 3x3 part is written, row for row; the last row stays zero and the
            // translation is left to mappings 18 and 19.
            for (int r = 0; r < 3; ++r) {
                Store4(out + r * 4, projection.GetEntry(r, 0), projection.GetEntry(r, 1), projection.GetEntry(r, 2),
                       0.0f);
            }
        } else if (id == 18 || id == 19) {
            Store4(out, translation.x, translation.y, translation.z, 1.0f);
        } else {
            // Here each output row takes a column of the projection. This transposes it to the
            // row-vector layout, where the translation belongs in the last row.
            for (int r = 0; r < 3; ++r) {
                Store4(out + r * 4, projection.GetEntry(0, r), projection.GetEntry(1, r), projection.GetEntry(2, r),
                       0.0f);
            }
            Store4(out + 12, translation.x, translation.y, translation.z, 1.0f);
        }
        break;
    }
    case 20:
    case 21:
        // With the clipping plane disabled the zeros from the start remain, and the status is
        // still STATUS_VALUE.
        if (textureEffect->GetClippingPlaneEnable()) {
            const NiPlane& plane = id == 20 ? textureEffect->GetWorldClippingPlane()
                                            : textureEffect->GetModelClippingPlane();
            Store4(out, plane.GetNormal().x, plane.GetNormal().y, plane.GetNormal().z, plane.GetConstant());
        }
        break;
    case 22: {
        const uint32_t kind = textureEffect->GetTextureCoordGen();
        // Only the first float carries the answer: kind 3 gives 3, kind 4 gives 1, and kind 5 or
        // above gives 0.
        out[0] = kind <= 1 ? 2.0f : kind <= 3 ? 3.0f : kind == 4 ? 1.0f : 0.0f;
        break;
    }
    case 25:
        // The engine's shadow generators carry no shadow-map matrix in this program.
        NiMatrix4::SetIdentity(out);
        break;
    default:  // 27-29: the shadow generator's values; none are supplied here
        break;
    }
    return STATUS_VALUE;
}

void NiShaderObjectValue::StoreDefault(uint32_t id, float (&out)[16])
{
    StoreDefaultValue(id, out);
}
