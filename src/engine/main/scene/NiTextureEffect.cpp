/*
 * Keeps the world-space form of a texture projection and clipping plane in step with the effect's
 * world transform, and handles the effect's names, cloning, comparison and streaming. The setters
 * only store model-space values; UpdateWorldData runs the base update and then UpdateProjections,
 * which derives the world values from them. Loading takes two passes: LoadFromStream reads the
 * plain fields and the link id, then ResolveLinks turns that link into a texture. The type names
 * sit in one static table that CreateTypeNames must fill before lookups by name can succeed.
 */
#include "engine/main/scene/NiTextureEffect.h"

#include "engine/main/object/NiCloneContext.h"
#include "engine/main/render/NiRenderer.h"
#include "engine/main/object/NifStream.h"
#include "engine/main/object/NifVersion.h"

#include <iterator>

NI_IMPLEMENT_RTTI(NiTextureEffect, NiDynamicEffect);

namespace {

constexpr uint32_t NIF_VERSION_10_3_0_4 = NifPackVersion(10, 3, 0, 4);  // no more two ignored words

// The position in this table is the type number that GetTypeFromName answers, so the order must
// follow the texture type values. The assert checks the count, not the order.
constexpr const char* TYPE_LOOKUP_NAMES[] = {"ProjectedLight", "ProjectedShadow", "EnvironmentMap", "FogMap"};
static_assert(std::size(TYPE_LOOKUP_NAMES) == NiTextureEffect::TEXTURE_TYPE_COUNT);

constexpr const char* TYPE_NAMES[] = {"PROJECTED_LIGHT", "PROJECTED_SHADOW", "ENVIRONMENT_MAP", "FOG_MAP"};
static_assert(std::size(TYPE_NAMES) == NiTextureEffect::TEXTURE_TYPE_COUNT);

// Indexed by CoordGenType; a new mode needs its name at the same position.
constexpr const char* COORD_NAMES[] = {"WORLD_PARALLEL", "WORLD_PERSPECTIVE", "SPHERE_MAP", "SPECULAR_CUBE_MAP",
                                       "DIFFUSE_CUBE_MAP"};
static_assert(std::size(COORD_NAMES) == NiTextureEffect::NUM_COORD_GEN);

constexpr const char* UNKNOWN_NAME = "UNKNOWN!!!";

// One shared handle per texture type. GetTextureEffectSamplerName gives out pointers into this
// array, so its elements must stay in place for the whole run.
NiSharedString s_akTypeNames[NiTextureEffect::TEXTURE_TYPE_COUNT];

// N comes from the table itself, so the bound cannot drift from its length. The check matters
// because the setters and the stream accept any 32-bit value; type 4, for example, gives
// UNKNOWN_NAME.
template <size_t N>
const char* NameOf(const char* const (&names)[N], uint32_t value)
{
    return value < N ? names[value] : UNKNOWN_NAME;
}

// Covers the filter and clamp names, where NiTexturingProperty answers null for a value out of
// range.
const char* NameOrUnknown(const char* name)
{
    return name ? name : UNKNOWN_NAME;
}

} // namespace

NiTextureEffect::NiTextureEffect()
{
    SetEffectType(TEXTURE_EFFECT);
}

NiTextureEffect::~NiTextureEffect()
{
    // The renderer must drop the effect while the object still exists, or it could be left with a
    // dangling pointer.
    NiRenderer::RemoveEffect(this);
}

// --- lookup names ----------------------------------------------------------------------------------

void NiTextureEffect::CreateTypeNames()
{
    for (uint32_t i = 0; i < TEXTURE_TYPE_COUNT; ++i) {
        s_akTypeNames[i] = TYPE_LOOKUP_NAMES[i];
    }
}

void NiTextureEffect::ReleaseTypeNames()
{
    for (NiSharedString& name : s_akTypeNames) {
        name.Release();
    }
}

// On failure `type` is left untouched, so callers must test the result before using it.
bool NiTextureEffect::GetTypeFromName(const NiSharedString& name, uint32_t& type)
{
    for (uint32_t i = 0; i < TEXTURE_TYPE_COUNT; ++i) {
        if (s_akTypeNames[i].EqualsText(name.CStr())) {
            type = i;
            return true;
        }
    }
    return false;
}

const NiSharedString* GetTextureEffectSamplerName(uint32_t index)
{
    return index < NiTextureEffect::TEXTURE_TYPE_COUNT ? &s_akTypeNames[index] : nullptr;
}

// --- world update ----------------------------------------------------------------------------------

void NiTextureEffect::UpdateWorldData()
{
    // The base call must come first: UpdateProjections reads the world rotation, translation and
    // scale that it brings up to date.
    NiDynamicEffect::UpdateWorldData();
    UpdateProjections();
}

// Changes made through the model-space or coordinate-mode setters reach the world values only when
// this runs.
void NiTextureEffect::UpdateProjections()
{
    const NiMat3& rotate = GetWorldRotate();
    const NiPoint3& translate = GetWorldTranslate();
    const float scale = GetWorldScale();
    switch (m_eCoordMode) {
    case SPHERE_MAP:
        // Maps a direction's components from -1..1 to texture coordinates 0..1, ignoring the model
        // projection. Along column 2, a component of 1 gives u = 0.5 + 0.5 = 1 and -1 gives 0. The
        // negative factor flips v, so 1 along column 1 gives v = 0.
        m_kWorldProjMat.SetRow(0, rotate.GetCol(2) * 0.5f);
        m_kWorldProjMat.SetRow(1, rotate.GetCol(1) * -0.5f);
        m_kWorldProjMat.SetRow(2, NiPoint3::ZERO);
        m_kWorldProjTrans = NiPoint3(0.5f, 0.5f, 0.0f);
        break;
    case SPECULAR_CUBE_MAP:
    case DIFFUSE_CUBE_MAP:
        // Cube maps are looked up by direction, so only the inverse rotation (the transpose) is
        // applied; position and scale play no part.
        m_kWorldProjMat = m_kModelProjMat * rotate.Transpose();
        m_kWorldProjTrans = NiPoint3::ZERO;
        break;
    default:  // WORLD_PARALLEL, WORLD_PERSPECTIVE
        // Undoes the world transform before projecting, which needs a non-zero scale. With
        // identity matrices, zero model translation, scale 2 and world translation (4, 0, 0), the
        // matrix is 0.5 times identity and the translation (-2, 0, 0); world point (6, 0, 0) gives
        // 3 - 2 = 1, its model x.
        m_kWorldProjMat = (m_kModelProjMat * rotate.Transpose()) * (1.0f / scale);
        // Uses the world matrix set on the line above, so the two lines cannot be swapped.
        m_kWorldProjTrans = m_kModelProjTrans - m_kWorldProjMat * translate;
        break;
    }
    const NiPoint3 normal = rotate * m_kModelPlane.GetNormal();
    // The constant is the distance along the normal, so it grows with scale and shifts with
    // position. Normal (1, 0, 0), constant 3, scale 2 and translation (10, 0, 0) give 10 + 6 = 16,
    // where model point x = 3 lands.
    m_kWorldPlane = NiPlane(normal, normal.Dot(translate) + m_kModelPlane.GetConstant() * scale);
    IncRevisionID();
}

// --- cloning and equality --------------------------------------------------------------------------

NiObject* NiTextureEffect::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiTextureEffect();
    CopyMembers(copy, context);
    return copy;
}

void NiTextureEffect::CopyMembers(NiTextureEffect* copy, NiCloneContext& context)
{
    NiDynamicEffect::CopyMembers(copy, context);
    // Both effects now hold a counted reference to one texture; its image is not duplicated.
    copy->m_spSourceTexture = m_spSourceTexture;
    copy->m_kModelProjMat = m_kModelProjMat;
    copy->m_kModelProjTrans = m_kModelProjTrans;
    copy->m_eFilter = m_eFilter;
    copy->m_eClamp = m_eClamp;
    copy->m_eTextureType = m_eTextureType;
    copy->m_eCoordMode = m_eCoordMode;
    copy->m_bPlaneEnable = m_bPlaneEnable;
    copy->m_kModelPlane = m_kModelPlane;
    copy->m_kWorldPlane = m_kWorldPlane;
}

bool NiTextureEffect::IsEqualTo(const NiObject* other) const
{
    if (!NiDynamicEffect::IsEqualTo(other)) {
        return false;
    }
    // The cast yields null for an object of another type, which the first test of the return
    // expression turns into false.
    const auto* effect = NiTypeCastTo<NiTextureEffect>(const_cast<NiObject*>(other));
    return effect && m_kModelProjMat == effect->m_kModelProjMat && m_kModelProjTrans == effect->m_kModelProjTrans &&
           m_eFilter == effect->m_eFilter && m_eClamp == effect->m_eClamp &&
           m_eTextureType == effect->m_eTextureType && m_eCoordMode == effect->m_eCoordMode &&
           m_bPlaneEnable == effect->m_bPlaneEnable && m_kModelPlane == effect->m_kModelPlane;
}

// --- stream ----------------------------------------------------------------------------------------

void NiTextureEffect::LoadFromStream(NifStream& stream)
{
    // The reads below must keep the field order of SaveToStream, since the data carries no field
    // names.
    NiDynamicEffect::LoadFromStream(stream);
    m_kModelProjMat.LoadBinary(stream);
    m_kModelProjTrans.LoadBinary(stream);
    stream.Read(m_eFilter);
    stream.Read(m_eClamp);
    stream.Read(m_eTextureType);
    stream.Read(m_eCoordMode);
    // Only the link id is consumed here; the object it names is fetched later in ResolveLinks.
    stream.ReadLinkId();
    stream.Read(m_bPlaneEnable);
    m_kModelPlane.LoadBinary(stream);
    // Older files carry two more 16-bit words here. Skipping those four bytes keeps the stream in
    // position for what follows.
    if (stream.GetFileVersion() < NIF_VERSION_10_3_0_4) {
        uint16_t ignored = 0;
        stream.Read(ignored);
        stream.Read(ignored);
    }
}

void NiTextureEffect::ResolveLinks(NifStream& stream)
{
    // Links come back in the order they were read, so the base class must take its own before the
    // texture link is fetched.
    NiDynamicEffect::ResolveLinks(stream);
    NiObject* linked = stream.GetNextLinkedObject();
    m_spSourceTexture = NiTypeCastTo<NiTexture>(linked);
    // A null link is valid and means no texture. Only an object of the wrong type is an error, and
    // the texture pointer is then null.
    if (linked && !m_spSourceTexture) {
        stream.SetReadError("a texture link names an object that is not a texture.");
    }
}

bool NiTextureEffect::RegisterForSave(NifStream& stream)
{
    if (!NiDynamicEffect::RegisterForSave(stream)) {
        return false;
    }
    // The texture has to be registered too, because SaveToStream writes a link to it.
    if (m_spSourceTexture) {
        m_spSourceTexture->RegisterForSave(stream);
    }
    return true;
}

void NiTextureEffect::SaveToStream(NifStream& stream)
{
    NiDynamicEffect::SaveToStream(stream);
    m_kModelProjMat.SaveBinary(stream);
    m_kModelProjTrans.SaveBinary(stream);
    stream.Write(m_eFilter);
    stream.Write(m_eClamp);
    stream.Write(m_eTextureType);
    stream.Write(m_eCoordMode);
    stream.WriteLinkId(m_spSourceTexture);
    stream.Write(m_bPlaneEnable);
    m_kModelPlane.SaveBinary(stream);
}

// --- debug listing ---------------------------------------------------------------------------------

void NiTextureEffect::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiDynamicEffect::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(m_kModelProjMat.DebugString("m_kModelProjMat"));
    strings.Add(m_kModelProjTrans.DebugString("m_kModelProjTrans"));
    strings.Add(DebugStringText("m_eTextureMode", NameOf(TYPE_NAMES, m_eTextureType)));
    strings.Add(DebugStringText("m_eFilter", NameOrUnknown(NiTexturingProperty::GetFilterModeName(m_eFilter))));
    strings.Add(DebugStringText("m_eClamp", NameOrUnknown(NiTexturingProperty::GetClampModeName(m_eClamp))));
    strings.Add(DebugStringText("m_eTextureMode", NameOf(TYPE_NAMES, m_eTextureType)));
    strings.Add(DebugStringText("m_eCoordMode", NameOf(COORD_NAMES, m_eCoordMode)));
    strings.Add(DebugStringBool("m_bPlaneEnable", m_bPlaneEnable));
    strings.Add(m_kModelPlane.DebugString());
}
