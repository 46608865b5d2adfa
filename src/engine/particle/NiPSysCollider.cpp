/*
 * Holds the part of a collider that does not depend on its shape: passing a search along the
 * chain, applying the hit, and cloning, streaming and comparing the links. A search runs towards
 * the tail with an end time that shrinks at every hit, and FindInRest picks the winner on the way
 * back. Resolve then works from the collision point and time stored in the collider, so it has to
 * run before the next particle is searched. Cloning and loading both take two passes, because
 * links can be set only once the objects they lead to exist.
 */
#include "engine/particle/NiPSysCollider.h"

#include "engine/main/object/NiCloneContext.h"
#include "engine/main/object/NifStream.h"
#include "engine/particle/NiPSysColliderManager.h"
#include "engine/particle/NiPSysData.h"
#include "engine/particle/NiPSysSceneLink.h"
#include "engine/particle/NiPSysSpawnModifier.h"

#include <unordered_set>

NI_IMPLEMENT_RTTI(NiPSysCollider, NiObject);

NiPSysCollider::~NiPSysCollider() = default;

void NiPSysCollider::SetNext(NiPSysCollider* next)
{
    m_spNext = next;
}

NiParticleSystem* NiPSysCollider::GetSystem() const
{
    return m_pkManager ? m_pkManager->GetSystem() : nullptr;
}

// The caller must have lowered endTime to its own hit before it calls this, so anything the rest
// finds is earlier and wins. With a hit here at 0.8 in [0.5, 1.0), the rest is searched in [0.5,
// 0.8): a hit there at 0.6 is returned, otherwise this collider is returned and endTime stays 0.8.
NiPSysCollider* NiPSysCollider::FindInRest(float startTime, float& endTime, NiPSysData* data, uint16_t index,
                                           bool found)
{
    if (m_spNext) {
        if (NiPSysCollider* earlier = m_spNext->FindCollision(startTime, endTime, data, index)) {
            return earlier;
        }
    }
    return found ? this : nullptr;
}

void NiPSysCollider::PrepareRest()
{
    if (m_spNext) {
        m_spNext->PrepareFrame();
    }
}

void NiPSysCollider::Resolve(float time, NiPSysData* data, uint16_t index)
{
    data->GetVertices()[index] = m_kCollisionPoint;
    // The flag alone spawns nothing; a spawn modifier must be linked too. The system passed on is
    // null while the collider has no manager.
    if (m_bSpawnOnCollide && m_pkSpawnModifier) {
        m_pkSpawnModifier->SpawnFrom(time, m_fCollisionTime, index, GetSystem());
    }
    // Removal comes last because it moves the last live particle into `index`; a spawn after it
    // would start from a different particle.
    if (m_bDieOnCollide) {
        data->RemoveParticle(index);
    }
}

void NiPSysCollider::CopyMembers(NiPSysCollider* copy, NiCloneContext& context)
{
    // The last hit's point and time are left out, as they mean something only between a search and
    // its Resolve.
    context.RegisterClone(this, copy);
    copy->m_fBounce = m_fBounce;
    copy->m_bSpawnOnCollide = m_bSpawnOnCollide;
    copy->m_bDieOnCollide = m_bDieOnCollide;
    // These two still point to the originals; CloneFixup redirects them once the whole clone has
    // been made.
    copy->m_pkSpawnModifier = m_pkSpawnModifier;
    copy->m_pkManager = m_pkManager;
    if (m_spNext) {
        copy->m_spNext = static_cast<NiPSysCollider*>(m_spNext->CreateClone(context));
    }
}

// The second pass of cloning: looks up this collider's copy and points its plain links at the
// copies of the spawn modifier and the manager.
void NiPSysCollider::CloneFixup(NiCloneContext& context)
{
    NiObject::CloneFixup(context);
    auto* copy = static_cast<NiPSysCollider*>(context.FindClone(this));
    if (copy && copy != this) {
        copy->m_pkSpawnModifier = NiPSysCopyOf(context, m_pkSpawnModifier);
        copy->m_pkManager = NiPSysCopyOf(context, m_pkManager);
    }
    // The test keeps a collider that was already reached by another path from being fixed up
    // again.
    if (m_spNext && !context.IsProcessed(m_spNext)) {
        m_spNext->CloneFixup(context);
    }
}

void NiPSysCollider::LoadFromStream(NifStream& stream)
{
    NiObject::LoadFromStream(stream);
    stream.Read(m_fBounce);
    stream.Read(m_bSpawnOnCollide);
    stream.Read(m_bDieOnCollide);
    // ResolveLinks takes the links in this same order and SaveToStream writes them in it, so the
    // three methods must change together.
    stream.ReadLinkId();  // spawn modifier
    stream.ReadLinkId();  // manager
    stream.ReadLinkId();  // next collider
}

void NiPSysCollider::ResolveLinks(NifStream& stream)
{
    NiObject::ResolveLinks(stream);
    NiObject* spawner = stream.GetNextPlainLinkedObject();
    // Each kind is tested before its cast, since a static_cast to the wrong class would give a
    // pointer that cannot be used. A null link passes the test and is stored as null.
    if (spawner && !NiIsKindOf(NiPSysSpawnModifier::ms_kRTTI, spawner)) {
        stream.SetReadError("a particle collider links a spawn modifier of another kind.");
        return;
    }
    m_pkSpawnModifier = static_cast<NiPSysSpawnModifier*>(spawner);
    NiObject* manager = stream.GetNextPlainLinkedObject();
    if (manager && !NiIsKindOf(NiPSysColliderManager::ms_kRTTI, manager)) {
        stream.SetReadError("a particle collider links a manager of another kind.");
        return;
    }
    m_pkManager = static_cast<NiPSysColliderManager*>(manager);
    NiObject* next = stream.GetNextLinkedObject();
    if (next && !NiIsKindOf(NiPSysCollider::ms_kRTTI, next)) {
        stream.SetReadError("a particle collider's next collider is not a collider.");
        return;
    }
    m_spNext = static_cast<NiPSysCollider*>(next);
}

void NiPSysCollider::CompleteLoad(NifStream& stream)
{
    NiObject::CompleteLoad(stream);
    // Walks to the end of the chain or to a part already found sound; meeting a collider twice is a
    // loop, which every search, preparation and copy of the chain would follow without end.
    std::unordered_set<const NiPSysCollider*> seen;
    // Stopping at a checked collider means a chain is walked once in total, even though each of
    // its colliders runs this method.
    for (NiPSysCollider* collider = this; collider && !collider->m_bChainChecked; collider = collider->m_spNext) {
        // Inserted before the test below, so that a collider linked to itself is caught as well.
        seen.insert(collider);
        if (collider->m_spNext && seen.count(collider->m_spNext) != 0) {
            // In A, B, C with C linking back to B, the link of C is cut and A, B, C remain. The
            // cut also ends the cycle of references that would keep B and C alive.
            collider->m_spNext = nullptr;
            stream.SetReadError("a chain of particle colliders loops back into itself.");
            return;
        }
    }
    for (const NiPSysCollider* collider : seen) {
        const_cast<NiPSysCollider*>(collider)->m_bChainChecked = true;
    }
}

bool NiPSysCollider::RegisterForSave(NifStream& stream)
{
    // A refusal by the base ends the walk here, so the rest of the chain is not registered again
    // through this collider.
    if (!NiObject::RegisterForSave(stream)) {
        return false;
    }
    if (m_spNext) {
        m_spNext->RegisterForSave(stream);
    }
    return true;
}

void NiPSysCollider::SaveToStream(NifStream& stream)
{
    NiObject::SaveToStream(stream);
    stream.Write(m_fBounce);
    stream.Write(m_bSpawnOnCollide);
    stream.Write(m_bDieOnCollide);
    stream.WriteLinkId(m_pkSpawnModifier);
    stream.WriteLinkId(m_pkManager);
    stream.WriteLinkId(m_spNext);
}

bool NiPSysCollider::IsEqualTo(const NiObject* other) const
{
    if (!NiObject::IsEqualTo(other)) {
        return false;
    }
    // The cast needs `other` to be of this kind, so it stays behind the base comparison. Managers
    // are compared only for presence: a manager compares its colliders, so comparing it from here
    // would recurse without end.
    const auto* collider = static_cast<const NiPSysCollider*>(other);
    return m_fBounce == collider->m_fBounce && m_bSpawnOnCollide == collider->m_bSpawnOnCollide &&
           m_bDieOnCollide == collider->m_bDieOnCollide &&
           NiPSysLinksEqual(m_pkSpawnModifier, collider->m_pkSpawnModifier) &&
           (m_pkManager == nullptr) == (collider->m_pkManager == nullptr) &&
           NiPSysLinksEqual(m_spNext, collider->m_spNext);
}

void NiPSysCollider::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiObject::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringFloat("Bounce", m_fBounce));
    strings.Add(DebugStringBool("Spawn on Collide", m_bSpawnOnCollide));
    strings.Add(DebugStringBool("Die on Collide", m_bDieOnCollide));
    // A modifier that has no name is listed as "None", just like a missing one.
    const char* spawner = m_pkSpawnModifier && m_pkSpawnModifier->GetName().CStr() ? m_pkSpawnModifier->GetName().CStr()
                                                                                   : "None";
    strings.Add(DebugStringText("Spawn Modifier", spawner));
    strings.Add(DebugStringPointer("Manager", m_pkManager));
    if (m_spNext) {
        m_spNext->CollectDebugStrings(strings);
    }
}
