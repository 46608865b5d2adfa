// NiParticleSystem: copies, the NIF block, equality and debug lines.
#include "engine/particle/NiParticleSystem.h"

#include "engine/main/object/NiCloneContext.h"
#include "engine/main/object/NifStream.h"

// Copies, loads, saves and compares a particle system together with its modifiers. A clone is
// built by CopySystemInto, and CloneFixup later visits the modifiers and the data. Loading takes
// two steps: LoadFromStream reads the flag and the link ids, and ResolveLinks turns the ids into
// modifiers. SaveToStream has to write the same fields in the same order.
NiObject* NiParticleSystem::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiParticleSystem();
    CopySystemInto(copy, context);
    return copy;
}

void NiParticleSystem::CopySystemInto(NiParticleSystem* copy, NiCloneContext& context)
{
    CopyMembers(copy, context);
    if (NiPSysData* data = GetPSysData()) {
        // Gives the copy particle data of its own, so that updating one system leaves the other's
        // pool alone.
        copy->SetGeometryData(static_cast<NiGeometryData*>(data->CreateClone(context)));
    }
    copy->m_bWorldSpace = m_bWorldSpace;
    copy->m_fLastTime = m_fLastTime;
    copy->m_bDynamicBounds = m_bDynamicBounds;
    // The source list is already sorted, so the copies are appended directly instead of going
    // through AddModifier. The last update time is carried over, but a pending reset request is
    // not.
    for (const NiPSysModifierPtr& modifier : m_kModifiers) {
        auto* modifierCopy = static_cast<NiPSysModifier*>(modifier->CreateClone(context));
        copy->m_kModifiers.emplace_back(modifierCopy);
        modifierCopy->SetSystem(copy);
    }
}

void NiParticleSystem::CloneFixup(NiCloneContext& context)
{
    NiParticles::CloneFixup(context);
    for (const NiPSysModifierPtr& modifier : m_kModifiers) {
        // Skips a modifier the context has already handled, so its fixup does not run twice.
        if (!context.IsProcessed(modifier)) {
            modifier->CloneFixup(context);
        }
    }
    NiGeometryData* data = GetModelData();
    if (data && !context.IsProcessed(data)) {
        data->CloneFixup(context);
    }
}

void NiParticleSystem::LoadFromStream(NifStream& stream)
{
    NiParticles::LoadFromStream(stream);
    stream.Read(m_bWorldSpace);
    stream.ReadLinkIdArray();
}

void NiParticleSystem::ResolveLinks(NifStream& stream)
{
    NiParticles::ResolveLinks(stream);
    // The base class takes its own links first; the next id is the length of the modifier array,
    // followed by that many links.
    const uint32_t count = stream.GetNextLinkId();
    for (uint32_t i = 0; i < count && !stream.HasReadError(); ++i) {
        NiObject* linked = stream.GetNextLinkedObject();
        if (!linked) {
            continue;  // a modifier the file leaves out
        }
        auto* modifier = NiTypeCastTo<NiPSysModifier>(linked);
        if (!modifier) {
            stream.SetReadError("a particle system links a modifier that is not a particle modifier.");
            return;
        }
        // Sorts by Order whatever the file order: links with Orders 3, 1, 2 end up as 1, 2, 3.
        AddModifier(modifier);
    }
}

bool NiParticleSystem::RegisterForSave(NifStream& stream)
{
    if (!NiParticles::RegisterForSave(stream)) {
        return false;
    }
    for (const NiPSysModifierPtr& modifier : m_kModifiers) {
        modifier->RegisterForSave(stream);
    }
    return true;
}

void NiParticleSystem::SaveToStream(NifStream& stream)
{
    NiParticles::SaveToStream(stream);
    stream.Write(m_bWorldSpace);
    // The count comes before the links because ResolveLinks takes it first. Modifiers are written
    // in list order, which keeps equal Orders in sequence on reload.
    stream.Write(static_cast<uint32_t>(m_kModifiers.size()));
    for (const NiPSysModifierPtr& modifier : m_kModifiers) {
        stream.WriteLinkId(modifier);
    }
}

bool NiParticleSystem::IsEqualTo(const NiObject* other) const
{
    if (!NiParticles::IsEqualTo(other)) {
        return false;
    }
    // The cast relies on the base comparison having turned away null and objects of another class.
    const auto* system = static_cast<const NiParticleSystem*>(other);
    if (m_bWorldSpace != system->m_bWorldSpace || m_bDynamicBounds != system->m_bDynamicBounds) {
        return false;
    }
    for (const NiPSysModifierPtr& modifier : m_kModifiers) {
        // Partners are matched by name, not position, and the first modifier of that name is the
        // one compared.
        const NiPSysModifier* partner = system->FindModifierByName(modifier->GetName());
        if (!partner || !modifier->IsEqualTo(partner)) {
            return false;
        }
    }
    return true;
}

void NiParticleSystem::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiParticles::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringBool("World Space", m_bWorldSpace));
    for (const NiPSysModifierPtr& modifier : m_kModifiers) {
        modifier->CollectDebugStrings(strings);
    }
}
