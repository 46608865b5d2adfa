/*
 * Turns a sampled point into one colour of the target material, with the low three bits of the
 * flags choosing which one. Update samples the interpolator, clamps the result and passes it to
 * the matching setter, while ReadTargetValue goes the other way and turns the material's present
 * colour into a point. GetControllerKey names the same selection as text. Loading reads the flags
 * after the base block and leaves old-style data to be turned into an interpolator in
 * ResolveLinks.
 */
#include "engine/animation/controllers/NiMaterialColorController.h"

#include "engine/main/scene/NiMaterialProperty.h"
#include "engine/main/math/NiPoint3.h"
#include "engine/main/object/NifStream.h"

#include <iterator>

NI_IMPLEMENT_RTTI(NiMaterialColorController, NiPoint3InterpController);

namespace {

constexpr const char* FIELD_KEYS[] = {"AMB", "DIFF", "SPEC", "SELF_ILLUM"};

} // namespace

void NiMaterialColorController::SetField(uint16_t field)
{
    // Masking both sides keeps the upper flag bits and stops a large argument from spilling into
    // them. With flags 0x0012 and field 3 the result is 0x0010 | 3 = 0x0013; a field of 9 is cut
    // to 1 and selects DIFF.
    m_usColorFlags = static_cast<uint16_t>((m_usColorFlags & ~FIELD_MASK) | (field & FIELD_MASK));
}

void NiMaterialColorController::Update(float time)
{
    if (!BeginInterpolatedUpdate(time)) {
        return;
    }
    NiPoint3 value(0.0f, 0.0f, 0.0f);
    // When the interpolator yields no value, the material keeps its colour; the zero point above
    // is never written in its place.
    if (!m_spInterpolator->UpdatePoint3(GetLastScaledTime(), GetTarget(), value)) {
        return;
    }
    auto* material = NiTypeCastTo<NiMaterialProperty>(GetTarget());
    if (!material) {
        return;
    }
    // Each colour setter raises the material's change counter once.
    const NiColor color = ClampedColor(value);
    switch (GetField()) {
    case AMB:
        material->SetAmbientColor(color);
        break;
    case DIFF:
        material->SetDiffuseColor(color);
        break;
    case SPEC:
        material->SetSpecularColor(color);
        break;
    case SELF_ILLUM:
        material->SetEmittance(color);
        break;
    default:
        break;
    }
}

const char* NiMaterialColorController::GetControllerKey() const
{
    const uint16_t field = GetField();
    if (field >= std::size(FIELD_KEYS)) {
        return nullptr;
    }
    // The key is assigned only when the selection has changed since the last call. The returned
    // text belongs to this controller's cached string, so a later call after a change of selection
    // may replace it.
    if (!m_kControllerKey.EqualsText(FIELD_KEYS[field])) {
        m_kControllerKey = FIELD_KEYS[field];
    }
    return m_kControllerKey.CStr();
}

bool NiMaterialColorController::AcceptsInterpTarget(NiObjectNET* target) const
{
    return NiIsKindOf(NiMaterialProperty::ms_kRTTI, target);
}

void NiMaterialColorController::ReadTargetValue(NiPoint3& value) const
{
    // Zeroed first so that both early exits, no material and a selection of 4 to 7, still hand
    // back a defined value.
    value = NiPoint3(0.0f, 0.0f, 0.0f);
    const auto* material = NiTypeCastTo<NiMaterialProperty>(GetTarget());
    if (!material) {
        return;
    }
    const NiColor* color = nullptr;
    switch (GetField()) {
    case AMB:
        color = &material->GetAmbientColor();
        break;
    case DIFF:
        color = &material->GetDiffuseColor();
        break;
    case SPEC:
        color = &material->GetSpecularColor();
        break;
    case SELF_ILLUM:
        color = &material->GetEmittance();
        break;
    default:
        return;
    }
    value = NiPoint3(color->r, color->g, color->b);
}

NiObject* NiMaterialColorController::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiMaterialColorController();
    CopyMembers(copy, context);
    // All flag bits are copied, not just the selection. The cached key text is left out because
    // the copy fills it on its first GetControllerKey call.
    copy->m_usColorFlags = m_usColorFlags;
    return copy;
}

void NiMaterialColorController::LoadFromStream(NifStream& stream)
{
    NiPoint3InterpController::LoadFromStream(stream);
    stream.Read(m_usColorFlags);
    ReadOldDataLink(stream);
}

void NiMaterialColorController::ResolveLinks(NifStream& stream)
{
    NiPoint3InterpController::ResolveLinks(stream);
    ResolveOldPoint3Data(stream);
}

void NiMaterialColorController::SaveToStream(NifStream& stream)
{
    NiPoint3InterpController::SaveToStream(stream);
    stream.Write(m_usColorFlags);
}

bool NiMaterialColorController::IsEqualTo(const NiObject* other) const
{
    if (!NiPoint3InterpController::IsEqualTo(other)) {
        return false;
    }
    const auto* controller = NiTypeCastTo<NiMaterialColorController>(const_cast<NiObject*>(other));
    // Only the selection counts: flags 0x0001 and 0x0009 both select DIFF and compare equal.
    return controller && controller->GetField() == GetField();
}

void NiMaterialColorController::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiPoint3InterpController::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
}
