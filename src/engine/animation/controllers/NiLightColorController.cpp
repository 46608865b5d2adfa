/*
 * Writes an interpolated point into a light as colour, with one mode bit choosing between the
 * ambient colour and the diffuse and specular pair. Update, the controller key, the pose value
 * read from the target and the equality test all depend on that bit, so switching the mode changes
 * them together.
 */
#include "engine/animation/controllers/NiLightColorController.h"

#include "engine/main/scene/NiLight.h"
#include "engine/main/math/NiPoint3.h"
#include "engine/main/object/NifStream.h"

NI_IMPLEMENT_RTTI(NiLightColorController, NiPoint3InterpController);

void NiLightColorController::SetAmbient(bool ambient)
{
    // Bits other than the mode are preserved: flags 0x0006 become 0x0007 with ambient on, and go
    // back to 0x0006 with it off.
    const uint16_t others = m_usColorFlags & ~AMBIENT_MASK;
    m_usColorFlags = static_cast<uint16_t>(ambient ? (others | AMBIENT_MASK) : others);
}

void NiLightColorController::Update(float time)
{
    // The interpolator is used below without a null test, so this call has to refuse the update
    // when there is none.
    if (!BeginInterpolatedUpdate(time)) {
        return;
    }
    NiPoint3 value(0.0f, 0.0f, 0.0f);
    if (!m_spInterpolator->UpdatePoint3(GetLastScaledTime(), GetTarget(), value)) {
        return;
    }
    // The value (1.5, 0.25, -1) reaches the light as (1, 0.25, 0). Without a light the evaluated
    // value is dropped.
    auto* light = NiTypeCastTo<NiLight>(GetTarget());
    if (!light) {
        return;
    }
    // The ambient and diffuse setters raise the revision themselves; the specular write counts too.
    const NiColor color = ClampedColor(value);
    if (IsAmbient()) {
        light->SetAmbientColor(color);
        light->SetDiffuseColor(NiColor::BLACK);
        light->SetSpecularColor(NiColor::BLACK);
    } else {
        light->SetAmbientColor(NiColor::BLACK);
        light->SetDiffuseColor(color);
        light->SetSpecularColor(color);
    }
    light->IncRevisionID();
}

const char* NiLightColorController::GetControllerKey() const
{
    const char* key = IsAmbient() ? "Ambient" : "Diffuse";
    // The cached text is replaced only after a mode change, so repeated calls in one mode return
    // the same string handle.
    if (!m_kControllerKey.EqualsText(key)) {
        m_kControllerKey = key;
    }
    return m_kControllerKey.CStr();
}

bool NiLightColorController::AcceptsInterpTarget(NiObjectNET* target) const
{
    return NiIsKindOf(NiLight::ms_kRTTI, target);
}

void NiLightColorController::ReadTargetValue(NiPoint3& value) const
{
    value = NiPoint3(0.0f, 0.0f, 0.0f);
    if (const auto* light = NiTypeCastTo<NiLight>(GetTarget())) {
        // Outside ambient mode the diffuse colour alone stands for the value; the specular colour
        // is not consulted, although Update writes both.
        const NiColor& color = IsAmbient() ? light->GetAmbientColor() : light->GetDiffuseColor();
        value = NiPoint3(color.r, color.g, color.b);
    }
}

NiObject* NiLightColorController::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiLightColorController();
    CopyMembers(copy, context);
    // CopyMembers does not know this class's own flags, so they are copied here. The cached key is
    // left out because GetControllerKey rebuilds it on demand.
    copy->m_usColorFlags = m_usColorFlags;
    return copy;
}

void NiLightColorController::LoadFromStream(NifStream& stream)
{
    NiPoint3InterpController::LoadFromStream(stream);
    stream.Read(m_usColorFlags);
    // The old data link comes after the flags in the file, so this call must stay last.
    ReadOldDataLink(stream);
}

void NiLightColorController::ResolveLinks(NifStream& stream)
{
    // Links are taken in the order they were read: first those of the base block, then the old
    // data link.
    NiPoint3InterpController::ResolveLinks(stream);
    ResolveOldPoint3Data(stream);
}

void NiLightColorController::SaveToStream(NifStream& stream)
{
    NiPoint3InterpController::SaveToStream(stream);
    stream.Write(m_usColorFlags);
}

bool NiLightColorController::IsEqualTo(const NiObject* other) const
{
    if (!NiPoint3InterpController::IsEqualTo(other)) {
        return false;
    }
    const auto* controller = NiTypeCastTo<NiLightColorController>(const_cast<NiObject*>(other));
    // Flags 0x0001 and 0x0003 count as equal here, since only the mode bit is compared.
    return controller && controller->IsAmbient() == IsAmbient();
}

void NiLightColorController::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiPoint3InterpController::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
}
