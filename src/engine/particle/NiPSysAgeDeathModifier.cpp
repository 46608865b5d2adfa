/*
 * Ages the live particles of a system and removes those that have outlived their life span, first
 * letting a spawn modifier create successors if asked to. The spawn modifier is a plain link to
 * another modifier, not owned here. Cloning therefore redirects it in a second step, and loading
 * resolves it after the blocks are read.
 */
#include "engine/particle/NiPSysAgeDeathModifier.h"

#include "engine/main/object/NiCloneContext.h"
#include "engine/main/object/NifStream.h"
#include "engine/particle/NiPSysData.h"
#include "engine/particle/NiPSysSpawnModifier.h"

NI_IMPLEMENT_RTTI(NiPSysAgeDeathModifier, NiPSysModifier);

void NiPSysAgeDeathModifier::Update(float time, NiPSysData* data)
{
    NiParticleInfo* infos = data->GetParticleInfo();
    // Runs from the last particle to the first because a removal moves the last one into the hole.
    // If particle 2 of 5 dies, particle 4 lands in slot 2 already aged, and the loop goes on with
    // 1. The signed index lets the loop end below 0.
    for (int i = static_cast<int>(data->GetActiveVertexCount()) - 1; i >= 0; --i) {
        NiParticleInfo& info = infos[i];
        // The time of the last update is read but not advanced here, so it must be brought forward
        // elsewhere before the next pass, or the same interval would count twice.
        info.m_fAge += time - info.m_fLastUpdate;
        // A particle whose age exactly equals its life span lives on until the next update.
        if (info.m_fAge > info.m_fLifeSpan) {
            if (m_bSpawnOnDeath && m_pkSpawnModifier) {
                // The second argument is the moment of death, not the current time: at time 10
                // with a life span of 2 and an age of 2.5 it is 9.5. Spawning comes before the
                // removal, while index i still names the dying particle.
                m_pkSpawnModifier->SpawnFrom(time, time + info.m_fLifeSpan - info.m_fAge, static_cast<uint16_t>(i),
                                             m_pkSystem);
            }
            data->RemoveParticle(static_cast<uint16_t>(i));
        }
    }
}

NiObject* NiPSysAgeDeathModifier::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiPSysAgeDeathModifier();
    CopyMembers(copy, context);
    // The spawn modifier is left for CloneFixup, because its copy may not exist yet.
    copy->m_bSpawnOnDeath = m_bSpawnOnDeath;
    return copy;
}

void NiPSysAgeDeathModifier::CloneFixup(NiCloneContext& context)
{
    NiPSysModifier::CloneFixup(context);
    auto* copy = static_cast<NiPSysAgeDeathModifier*>(context.FindClone(this));
    if (!copy || copy == this) {
        return;
    }
    NiObject* spawnerCopy = m_pkSpawnModifier ? context.FindClone(m_pkSpawnModifier) : nullptr;
    // Points the copy at the cloned spawn modifier when that was part of the same cloning;
    // otherwise both share the original.
    copy->m_pkSpawnModifier = spawnerCopy ? static_cast<NiPSysSpawnModifier*>(spawnerCopy) : m_pkSpawnModifier;
}

void NiPSysAgeDeathModifier::LoadFromStream(NifStream& stream)
{
    NiPSysModifier::LoadFromStream(stream);
    stream.Read(m_bSpawnOnDeath);
    stream.ReadLinkId();
}

void NiPSysAgeDeathModifier::ResolveLinks(NifStream& stream)
{
    NiPSysModifier::ResolveLinks(stream);
    // Fetched after the base class has taken its links, in the order the ids were read. The kind
    // is checked before the cast, and a null link is allowed.
    NiObject* spawner = stream.GetNextPlainLinkedObject();
    if (spawner && !NiIsKindOf(NiPSysSpawnModifier::ms_kRTTI, spawner)) {
        stream.SetReadError("an age and death modifier links a spawn modifier of another kind.");
        return;
    }
    m_pkSpawnModifier = static_cast<NiPSysSpawnModifier*>(spawner);
}

void NiPSysAgeDeathModifier::SaveToStream(NifStream& stream)
{
    NiPSysModifier::SaveToStream(stream);
    stream.Write(m_bSpawnOnDeath);
    stream.WriteLinkId(m_pkSpawnModifier);
}

bool NiPSysAgeDeathModifier::IsEqualTo(const NiObject* other) const
{
    if (!NiPSysModifier::IsEqualTo(other)) {
        return false;
    }
    const auto* modifier = static_cast<const NiPSysAgeDeathModifier*>(other);
    if (m_bSpawnOnDeath != modifier->m_bSpawnOnDeath) {
        return false;
    }
    // If either link is missing, the two are equal only when both are. Otherwise the spawn
    // modifiers are compared by content, not by address.
    if (!m_pkSpawnModifier || !modifier->m_pkSpawnModifier) {
        return !m_pkSpawnModifier && !modifier->m_pkSpawnModifier;
    }
    return m_pkSpawnModifier->IsEqualTo(modifier->m_pkSpawnModifier);
}

void NiPSysAgeDeathModifier::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiPSysModifier::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringBool("Spawn on Death", m_bSpawnOnDeath));
    strings.Add(DebugStringText("Spawn Modifier", m_pkSpawnModifier ? m_pkSpawnModifier->GetName().CStr() : "None"));
}
