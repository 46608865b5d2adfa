/*
 * Ties a controller on a particle system to one of that system's modifiers. The name is the
 * lasting half of the tie and is streamed and copied; the modifier pointer is derived from the
 * name and the target by ResolveModifier. A new name or target therefore runs the lookup again, a
 * destroyed target clears the pointer, and a load waits for CompleteLoad. Cloning prefers the
 * modifier's own copy and falls back on the name.
 */
#include "engine/particle/NiPSysModifierCtlr.h"

#include "engine/main/object/NiCloneContext.h"
#include "engine/main/object/NifStream.h"
#include "engine/particle/NiParticleSystem.h"

NI_IMPLEMENT_RTTI(NiPSysModifierCtlr, NiSingleInterpController);

NiPSysModifierCtlr::~NiPSysModifierCtlr() = default;

void NiPSysModifierCtlr::OnSystemReset()
{
}

void NiPSysModifierCtlr::SetModifierName(const NiSharedString& name)
{
    m_kModifierName = name;
    ResolveModifier();
}

void NiPSysModifierCtlr::ResolveModifier()
{
    auto* system = NiTypeCastTo<NiParticleSystem>(GetTarget());
    // The pointer is assigned on both paths, so a target that is not a particle system, or a null
    // name, also clears a modifier found earlier.
    m_pkModifier = (system && !m_kModifierName.IsNull()) ? system->FindModifierByName(m_kModifierName) : nullptr;
}

void NiPSysModifierCtlr::SetTarget(NiObjectNET* target)
{
    // Cleared before the base call, so that nothing run by it can reach a modifier of the previous
    // system.
    m_pkModifier = nullptr;
    NiSingleInterpController::SetTarget(target);
    ResolveModifier();
}

void NiPSysModifierCtlr::OnTargetDestroyed()
{
    NiSingleInterpController::OnTargetDestroyed();
    m_pkModifier = nullptr;
}

bool NiPSysModifierCtlr::AcceptsInterpTarget(NiObjectNET* target) const
{
    auto* system = NiTypeCastTo<NiParticleSystem>(target);
    return system && !m_kModifierName.IsNull() && system->FindModifierByName(m_kModifierName);
}

bool NiPSysModifierCtlr::TargetModifierIsKindOf(NiObjectNET* target, const NiRunTimeType& type) const
{
    // Qualified, so that a derived AcceptsInterpTarget can be built on this method without the
    // call coming back to it. It also establishes what the lines below rely on: the target is a
    // particle system and has a modifier of this name.
    if (!NiPSysModifierCtlr::AcceptsInterpTarget(target)) {
        return false;
    }
    const auto* system = static_cast<const NiParticleSystem*>(target);
    return NiIsKindOf(type, system->FindModifierByName(m_kModifierName));
}

void NiPSysModifierCtlr::LoadFromStream(NifStream& stream)
{
    NiSingleInterpController::LoadFromStream(stream);
    stream.ReadSharedString(m_kModifierName);
}

bool NiPSysModifierCtlr::RegisterForSave(NifStream& stream)
{
    if (!NiSingleInterpController::RegisterForSave(stream)) {
        return false;
    }
    stream.RegisterSaveString(m_kModifierName);
    return true;
}

void NiPSysModifierCtlr::SaveToStream(NifStream& stream)
{
    NiSingleInterpController::SaveToStream(stream);
    stream.WriteSharedString(m_kModifierName);
}

void NiPSysModifierCtlr::CompleteLoad(NifStream& stream)
{
    NiSingleInterpController::CompleteLoad(stream);
    // The lookup goes through the target, so it has to wait until the links are resolved.
    ResolveModifier();
}

bool NiPSysModifierCtlr::IsEqualTo(const NiObject* other) const
{
    if (!NiSingleInterpController::IsEqualTo(other)) {
        return false;
    }
    const auto* controller = NiTypeCastTo<NiPSysModifierCtlr>(const_cast<NiObject*>(other));
    if (!controller) {
        return false;
    }
    // One resolved and one unresolved modifier make the controllers unequal; with both unresolved
    // the names decide.
    if (!m_pkModifier || !controller->m_pkModifier) {
        if (m_pkModifier || controller->m_pkModifier) {
            return false;
        }
    } else if (!m_pkModifier->IsEqualTo(controller->m_pkModifier)) {
        return false;
    }
    return m_kModifierName == controller->m_kModifierName;
}

void NiPSysModifierCtlr::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiSingleInterpController::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringText("Modifier Name", m_kModifierName.CStr()));
}

void NiPSysModifierCtlr::CopyMembers(NiPSysModifierCtlr* copy, NiCloneContext& context)
{
    NiSingleInterpController::CopyMembers(copy, context);
    copy->m_kModifierName = m_kModifierName;
}

void NiPSysModifierCtlr::CloneFixup(NiCloneContext& context)
{
    NiSingleInterpController::CloneFixup(context);
    auto* copy = NiTypeCastTo<NiPSysModifierCtlr>(context.FindClone(this));
    // A copy left without a target keeps a null modifier; a later SetTarget will look it up.
    if (!copy || copy == this || !GetTarget() || !copy->GetTarget()) {
        return;
    }
    NiObject* modifierCopy = m_pkModifier ? context.FindClone(m_pkModifier) : nullptr;
    // The original modifier is not accepted as its own copy, since it belongs to the original's
    // system; the copy then searches its own target by name.
    if (modifierCopy && modifierCopy != m_pkModifier && NiIsKindOf(NiPSysModifier::ms_kRTTI, modifierCopy)) {
        copy->m_pkModifier = static_cast<NiPSysModifier*>(modifierCopy);
    } else {
        copy->ResolveModifier();
    }
}
