/*
 * Holds what the particle behaviours have in common: hooks that do nothing by default, and the
 * streaming, comparison and cloning of the name, Order and active flag. The pointer back to the
 * system takes its own path: saving writes it as a link, loading reads the link without storing
 * it, and a clone receives it in CloneFixup. Load and save must handle their values in the same
 * order.
 */
#include "engine/particle/NiPSysModifier.h"

#include "engine/main/object/NiCloneContext.h"
#include "engine/main/object/NifStream.h"
#include "engine/particle/NiParticleSystem.h"

NI_IMPLEMENT_RTTI(NiPSysModifier, NiObject);

NiPSysModifier::~NiPSysModifier() = default;

void NiPSysModifier::Initialize(NiPSysData*, uint16_t)
{
}

void NiPSysModifier::OnSystemReset()
{
}

void NiPSysModifier::SetActive(bool active)
{
    m_bActive = active;
}

void NiPSysModifier::SetSystem(NiParticleSystem* system)
{
    m_pkSystem = system;
}

void NiPSysModifier::CopyMembers(NiPSysModifier* copy, NiCloneContext& context)
{
    // The pair registered here is what CloneFixup later looks up with FindClone to reach this
    // copy.
    context.RegisterClone(this, copy);
    copy->m_kName = m_kName;
    copy->m_uiOrder = m_uiOrder;
    copy->m_bActive = m_bActive;
}

void NiPSysModifier::LoadFromStream(NifStream& stream)
{
    NiObject::LoadFromStream(stream);
    stream.ReadSharedString(m_kName);
    stream.Read(m_uiOrder);
    // The id is dropped here, but it has to be read or the active flag after it would come from
    // the wrong bytes.
    stream.ReadLinkId();
    stream.Read(m_bActive);
}

void NiPSysModifier::ResolveLinks(NifStream& stream)
{
    NiObject::ResolveLinks(stream);
    stream.GetNextLinkedObject();  // the system: it sets itself when it links this modifier
}

bool NiPSysModifier::RegisterForSave(NifStream& stream)
{
    if (!NiObject::RegisterForSave(stream)) {
        return false;
    }
    stream.RegisterSaveString(m_kName);
    return true;
}

void NiPSysModifier::SaveToStream(NifStream& stream)
{
    NiObject::SaveToStream(stream);
    stream.WriteSharedString(m_kName);
    stream.Write(m_uiOrder);
    stream.WriteLinkId(m_pkSystem);
    stream.Write(m_bActive);
}

bool NiPSysModifier::IsEqualTo(const NiObject* other) const
{
    if (!NiObject::IsEqualTo(other)) {
        return false;
    }
    // The cast is unchecked and needs a NiPSysModifier, so the base test has to come first.
    const auto* modifier = static_cast<const NiPSysModifier*>(other);
    return m_kName == modifier->m_kName && m_uiOrder == modifier->m_uiOrder && m_bActive == modifier->m_bActive;
}

void NiPSysModifier::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiObject::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringText("Name", m_kName.CStr()));
    strings.Add(DebugStringUInt("Order", m_uiOrder));
    strings.Add(DebugStringBool("Active", m_bActive));
}

void NiPSysModifier::CloneFixup(NiCloneContext& context)
{
    NiObject::CloneFixup(context);
    auto* copy = static_cast<NiPSysModifier*>(context.FindClone(this));
    if (copy && copy != this && m_pkSystem) {
        // With no clone found for the system, the copy keeps its null pointer until a system calls
        // SetSystem on it.
        if (NiObject* systemCopy = context.FindClone(m_pkSystem)) {
            copy->m_pkSystem = static_cast<NiParticleSystem*>(systemCopy);
        }
    }
}
