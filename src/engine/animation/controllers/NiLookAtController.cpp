/*
 * Turns a scene object towards another one by recomputing its rotation on each active update. The
 * followed object is held by pointer, and much of the code keeps that pointer right: cloning
 * redirects it to the copy, loading resolves it from a link and may drop it again, and saving
 * registers the object before its link is written.
 */
#include "engine/animation/controllers/NiLookAtController.h"

#include "engine/main/scene/NiAVObject.h"
#include "engine/main/object/NiCloneContext.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/object/NifStream.h"

NI_IMPLEMENT_RTTI(NiLookAtController, NiTimeController);

NiLookAtController::NiLookAtController()
{
    // The update ignores its time argument, so no scaled time is needed.
    SetComputeScaledTime(false);
}

NiLookAtController::~NiLookAtController() = default;

void NiLookAtController::SetAxis(uint16_t axis, bool flip)
{
    // The whole flags word is rebuilt, so an earlier flip is lost unless it is passed again. Axis
    // bits that do not fit the mask are cut off.
    m_usLookAtFlags = static_cast<uint16_t>(((axis << LookAtFlags::AXIS_POS) & LookAtFlags::AXIS_MASK) |
                                            (flip ? LookAtFlags::FLIP : 0));
}

void NiLookAtController::Update(float)
{
    auto* target = NiTypeCastTo<NiAVObject>(GetTarget());
    if (!m_pkLookAt || !GetActive() || !target) {
        return;
    }
    NiMat3 frame;
    // The parent and the target's own translation go in because the rotation set below is relative
    // to the parent.
    ComputeLookAtFrame(*m_pkLookAt, target->GetParent(), target->GetTranslate(), m_usLookAtFlags, frame);
    target->SetRotate(frame);
}

bool NiLookAtController::AcceptsTarget(NiObjectNET* target) const
{
    return NiIsKindOf(NiAVObject::ms_kRTTI, target);
}

bool NiLookAtController::AffectsTransform() const
{
    return true;
}

NiObject* NiLookAtController::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiLookAtController();
    CopyMembers(copy, context);
    copy->m_usLookAtFlags = m_usLookAtFlags;
    // The copy follows the original's object for now; CloneFixup redirects it once the clones
    // exist.
    copy->m_pkLookAt = m_pkLookAt;
    return copy;
}

void NiLookAtController::CloneFixup(NiCloneContext& context)
{
    NiTimeController::CloneFixup(context);
    if (!m_pkLookAt) {
        return;
    }
    auto* copy = static_cast<NiLookAtController*>(context.FindClone(this));
    NiObject* followedCopy = context.FindClone(m_pkLookAt);
    // When the followed object was cloned too, the copy follows that clone. When only the follower
    // was cloned, the copy goes on following the original object.
    if (copy && followedCopy) {
        copy->m_pkLookAt = static_cast<NiAVObject*>(followedCopy);
    }
}

void NiLookAtController::LoadFromStream(NifStream& stream)
{
    NiTimeController::LoadFromStream(stream);
    stream.Read(m_usLookAtFlags);
    // Only the link id is consumed here; the pointer is set in ResolveLinks, after the base class
    // has taken its own links.
    stream.ReadLinkId();
}

void NiLookAtController::ResolveLinks(NifStream& stream)
{
    NiTimeController::ResolveLinks(stream);
    NiObject* lookAt = stream.GetNextLinkedObject();
    // A null link is accepted and leaves the controller idle. The type test is what makes the
    // static cast below valid.
    if (lookAt && !NiIsKindOf(NiAVObject::ms_kRTTI, lookAt)) {
        stream.SetReadError("a look-at controller follows an object that is not a scene object.");
        return;
    }
    m_pkLookAt = static_cast<NiAVObject*>(lookAt);
}

void NiLookAtController::CompleteLoad(NifStream& stream)
{
    NiTimeController::CompleteLoad(stream);
    // Clearing the pointer makes Update return early instead of using an object that the load does
    // not keep.
    if (m_pkLookAt && !IsKeptByLoad(stream, m_pkLookAt)) {
        m_pkLookAt = nullptr;
    }
}

bool NiLookAtController::RegisterForSave(NifStream& stream)
{
    if (!NiTimeController::RegisterForSave(stream)) {
        return false;
    }
    if (m_pkLookAt) {
        // The followed object has to be registered as well, so that the link written by
        // SaveToStream has a saved object to refer to.
        m_pkLookAt->RegisterForSave(stream);
    }
    return true;
}

void NiLookAtController::SaveToStream(NifStream& stream)
{
    NiTimeController::SaveToStream(stream);
    stream.Write(m_usLookAtFlags);
    stream.WriteLinkId(m_pkLookAt);
}

bool NiLookAtController::IsEqualTo(const NiObject* other) const
{
    // Comparing the followed objects can lead back to this controller. The inner call then answers
    // true and leaves the verdict to the outer one, which ends the recursion.
    if (m_bComparing) {
        return true;  // this comparison is already under way further up
    }
    if (!NiTimeController::IsEqualTo(other)) {
        return false;
    }
    const auto* controller = static_cast<const NiLookAtController*>(other);
    // Two controllers that follow nothing match here; if only one follows something, they differ.
    if (!m_pkLookAt || !controller->m_pkLookAt) {
        return !m_pkLookAt && !controller->m_pkLookAt;
    }
    m_bComparing = true;
    const bool equal = m_pkLookAt->IsEqualTo(controller->m_pkLookAt);
    m_bComparing = false;
    return equal;
}

void NiLookAtController::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiTimeController::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
}
