/*
 * Aims an object at another scene object and combines that rotation with optional translation,
 * roll and scale from sub-interpolators. UpdateTransform gathers the parts in m_kPoseValue, which
 * persists between calls, and copies it out at the end. The followed object is a pointer that is
 * not counted, so the rest of the code is largely about keeping it valid: releasing turns it into
 * a name, resolving turns the name back into a pointer, CloneFixup redirects it to a cloned
 * object, and CompleteLoad drops it when the load does not keep the object. The sub-interpolators
 * are owned, and range, copy and save operations are passed on to them.
 */
#include "engine/animation/interpolators/NiLookAtInterpolator.h"

#include "engine/main/scene/NiAVObject.h"
#include "engine/main/scene/NiAVObjectPalette.h"
#include "engine/main/object/NiCloneContext.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/object/NifStream.h"

#include <cmath>

NI_IMPLEMENT_RTTI(NiLookAtInterpolator, NiInterpolator);

namespace {

bool BothNullOrEqual(const NiObject* a, const NiObject* b)
{
    // Two nulls match and a null never matches an object; the check also keeps IsEqualTo from
    // being called on null.
    if (!a || !b) {
        return !a && !b;
    }
    return a->IsEqualTo(b);
}

NiInterpolator* CloneOf(const NiInterpolatorPtr& interpolator)
{
    return interpolator ? static_cast<NiInterpolator*>(interpolator->Clone()) : nullptr;
}

} // namespace

// The axis is shifted into its bit field and then masked, so bits of a too large axis are cut off.
NiLookAtInterpolator::NiLookAtInterpolator(NiAVObject* lookAt, uint16_t axis, bool flip)
    : m_usLookAtFlags(static_cast<uint16_t>(((axis << LookAtFlags::AXIS_POS) & LookAtFlags::AXIS_MASK) |
                                            (flip ? LookAtFlags::FLIP : 0))),
      m_pkLookAt(lookAt)
{
}

NiLookAtInterpolator::~NiLookAtInterpolator() = default;

bool NiLookAtInterpolator::UpdateTransform(float time, NiObjectNET* target, NiQuatTransform& value)
{
    // The stored pose is invalidated along with the output, so a translation or scale kept there
    // does not come back when an object is bound later.
    if (!m_pkLookAt) {
        m_kPoseValue.MakeInvalid();
        value.MakeInvalid();
        return false;
    }
    const auto* object = NiTypeCastTo<NiAVObject>(target);
    bool failed = false;

    // This position serves the aiming only. The object's own translation is not written to the
    // pose value; just a translation interpolator does that.
    NiPoint3 position = object ? object->GetTranslate() : NiPoint3::ZERO;
    if (m_spTranslateInterp) {
        NiPoint3 translate;
        if (m_spTranslateInterp->UpdatePoint3(time, target, translate)) {
            position = translate;
            m_kPoseValue.SetTranslate(translate);
        } else {
            failed = true;
        }
    }

    NiMat3 frame;
    const NiAVObject* parent = object ? object->GetParent() : nullptr;
    // The roll is applied, and its interpolator asked, only when a look-at frame could be
    // computed.
    if (ComputeLookAtFrame(*m_pkLookAt, parent, position, m_usLookAtFlags, frame) && m_spRollInterp) {
        float roll = 0.0f;
        if (m_spRollInterp->UpdateFloat(time, target, roll)) {
            const float c = std::cos(roll);
            const float s = std::sin(roll);
            // Multiplying on the right rolls within the frame's own axes: its first two columns
            // are mixed and the third stays as it was. A roll of 0 gives c = 1 and s = 0, the
            // identity.
            frame = frame * NiMat3(c, -s, 0.0f, s, c, 0.0f, 0.0f, 0.0f, 1.0f);
        } else {
            failed = true;
        }
    }
    NiQuaternion rotation;
    rotation.FromMatrix(frame);
    m_kPoseValue.SetRotate(rotation);

    if (m_spScaleInterp) {
        float scale = 0.0f;
        if (m_spScaleInterp->UpdateFloat(time, target, scale)) {
            m_kPoseValue.SetScale(scale);
        } else {
            failed = true;
        }
    }
    // One failing sub-interpolator voids the whole pose, including parts that were already written
    // above. The remaining ones have still been asked, because a failure is only noted until here.
    if (failed) {
        m_kPoseValue.MakeInvalid();
    }
    if (m_kPoseValue.IsTransformInvalid()) {
        value.MakeInvalid();
        return false;
    }
    value = m_kPoseValue;
    // Reached on success only, so after a failed update the last update time still names the
    // latest good one.
    m_fLastTime = time;
    return true;
}

bool NiLookAtInterpolator::SupportsTransform() const
{
    return true;
}

void NiLookAtInterpolator::CollapseConstant()
{
    for (NiInterpolator* sub : {m_spTranslateInterp.Get(), m_spRollInterp.Get(), m_spScaleInterp.Get()}) {
        if (sub) {
            sub->CollapseConstant();
        }
    }
}

void NiLookAtInterpolator::GetKeyTimeRange(float& begin, float& end) const
{
    bool any = false;
    begin = 0.0f;
    end = 0.0f;
    for (NiInterpolator* sub : {m_spTranslateInterp.Get(), m_spRollInterp.Get(), m_spScaleInterp.Get()}) {
        if (!sub) {
            continue;
        }
        float subBegin = 0.0f;
        float subEnd = 0.0f;
        sub->GetKeyTimeRange(subBegin, subEnd);
        // A sub-interpolator without keys reports (0, 0). One whose keys all lie at a single time,
        // such as (2, 2), is left out in the same way.
        if (subBegin == subEnd) {
            continue;
        }
        // `any` makes the first range count as it is instead of being compared with the initial
        // zeros. With (1, 3) and then (0.5, 2), begin goes 1, 0.5 and end stays 3, giving (0.5,
        // 3).
        begin = any && begin < subBegin ? begin : subBegin;
        end = any && end > subEnd ? end : subEnd;
        any = true;
    }
}

void NiLookAtInterpolator::EnsureKeysAtRange(float begin, float end)
{
    for (NiInterpolator* sub : {m_spTranslateInterp.Get(), m_spRollInterp.Get(), m_spScaleInterp.Get()}) {
        if (sub) {
            sub->EnsureKeysAtRange(begin, end);
        }
    }
}

NiInterpolatorPtr NiLookAtInterpolator::CopyForTimeRange(float begin, float end)
{
    // The base clones everything, sub-interpolators with their full key ranges included, and
    // releases the copy's followed object. The full sub-interpolators are then replaced by trimmed
    // ones.
    NiInterpolatorPtr copy = NiInterpolator::CopyForTimeRange(begin, end);
    auto* lookAt = static_cast<NiLookAtInterpolator*>(copy.Get());
    if (m_spTranslateInterp) {
        lookAt->m_spTranslateInterp = m_spTranslateInterp->CopyForTimeRange(begin, end);
    }
    if (m_spRollInterp) {
        lookAt->m_spRollInterp = m_spRollInterp->CopyForTimeRange(begin, end);
    }
    if (m_spScaleInterp) {
        lookAt->m_spScaleInterp = m_spScaleInterp->CopyForTimeRange(begin, end);
    }
    return copy;
}

bool NiLookAtInterpolator::ResolveObjectReferences(NiAVObjectPalette* palette)
{
    // An existing binding wins and the palette is not asked; to rebind to another scene, release
    // the reference first.
    if (m_pkLookAt) {
        return true;
    }
    if (!palette || m_kTargetName.IsNull()) {
        return false;
    }
    // When the lookup finds nothing the name is kept, so the call can be repeated with another
    // palette.
    m_pkLookAt = palette->GetAVObject(m_kTargetName);
    return m_pkLookAt != nullptr;
}

bool NiLookAtInterpolator::ReleaseObjectReferences()
{
    if (m_pkLookAt) {
        // The name has to be taken before the pointer is cleared, as ResolveObjectReferences finds
        // the object again by it.
        m_kTargetName = m_pkLookAt->GetName();
        m_pkLookAt = nullptr;
        return true;
    }
    // Without an object the name goes too, so a second release in a row clears what the first one
    // stored.
    m_kTargetName.Release();
    return false;
}

bool NiLookAtInterpolator::NeedsUpdateEveryFrame() const
{
    return true;
}

NiObject* NiLookAtInterpolator::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiLookAtInterpolator();
    NiInterpolator::CopyMembers(copy, context);
    // Flag bits other than flip and axis, which a stream may have set, are not carried over.
    copy->m_usLookAtFlags = m_usLookAtFlags & (LookAtFlags::FLIP | LookAtFlags::AXIS_MASK);
    // Still the original's object; CloneFixup exchanges it once the copies of the cloned objects
    // can be looked up.
    copy->m_pkLookAt = m_pkLookAt;
    copy->m_kTargetName = m_kTargetName;
    copy->m_kPoseValue = m_kPoseValue;
    // Each sub-interpolator is cloned on its own, without this context, so the copy shares none of
    // them with the original.
    copy->m_spTranslateInterp = CloneOf(m_spTranslateInterp);
    copy->m_spRollInterp = CloneOf(m_spRollInterp);
    copy->m_spScaleInterp = CloneOf(m_spScaleInterp);
    return copy;
}

void NiLookAtInterpolator::CloneFixup(NiCloneContext& context)
{
    NiInterpolator::CloneFixup(context);
    auto* copy = static_cast<NiLookAtInterpolator*>(context.FindClone(this));
    if (copy && m_pkLookAt) {
        NiObject* followedCopy = context.FindClone(m_pkLookAt);
        // A followed object that was not cloned along stays the target, so original and copy then
        // look at the same object.
        copy->m_pkLookAt = followedCopy ? static_cast<NiAVObject*>(followedCopy) : m_pkLookAt;
    }
}

void NiLookAtInterpolator::LoadFromStream(NifStream& stream)
{
    NiInterpolator::LoadFromStream(stream);
    stream.Read(m_usLookAtFlags);
    // The reading order has to match the writing order in SaveToStream exactly.
    NiObject* lookAt = stream.ReadLinkedObject();
    stream.ReadSharedString(m_kTargetName);
    m_kPoseValue.LoadFromStream(stream);
    NiObject* translate = stream.ReadLinkedObject();
    NiObject* roll = stream.ReadLinkedObject();
    NiObject* scale = stream.ReadLinkedObject();
    // The kinds are checked before the static casts below. On a mismatch no pointer is assigned,
    // though flags, name and pose value have already been read.
    if ((lookAt && !NiIsKindOf(NiAVObject::ms_kRTTI, lookAt)) ||
        (translate && !NiIsKindOf(NiInterpolator::ms_kRTTI, translate)) ||
        (roll && !NiIsKindOf(NiInterpolator::ms_kRTTI, roll)) ||
        (scale && !NiIsKindOf(NiInterpolator::ms_kRTTI, scale))) {
        stream.SetReadError("a look-at interpolator links an object of the wrong kind.");
        return;
    }
    m_pkLookAt = static_cast<NiAVObject*>(lookAt);
    m_spTranslateInterp = static_cast<NiInterpolator*>(translate);
    m_spRollInterp = static_cast<NiInterpolator*>(roll);
    m_spScaleInterp = static_cast<NiInterpolator*>(scale);
}

void NiLookAtInterpolator::CompleteLoad(NifStream& stream)
{
    NiInterpolator::CompleteLoad(stream);
    // The pointer does not keep its object alive, so it would dangle if the load lets the object
    // go. A name read from the stream takes precedence over the object's own.
    if (m_pkLookAt && !IsKeptByLoad(stream, m_pkLookAt)) {
        if (m_kTargetName.IsNull()) {
            m_kTargetName = m_pkLookAt->GetName();
        }
        m_pkLookAt = nullptr;
    }
}

bool NiLookAtInterpolator::RegisterForSave(NifStream& stream)
{
    if (!NiInterpolator::RegisterForSave(stream)) {
        return false;
    }
    // Only the sub-interpolators are registered. The followed object is not owned and is merely
    // written as a link id.
    for (NiInterpolator* sub : {m_spTranslateInterp.Get(), m_spRollInterp.Get(), m_spScaleInterp.Get()}) {
        if (sub) {
            sub->RegisterForSave(stream);
        }
    }
    stream.RegisterSaveString(m_kTargetName);
    return true;
}

void NiLookAtInterpolator::SaveToStream(NifStream& stream)
{
    NiInterpolator::SaveToStream(stream);
    stream.Write(m_usLookAtFlags);
    stream.WriteLinkId(m_pkLookAt);
    stream.WriteSharedString(m_kTargetName);
    m_kPoseValue.SaveToStream(stream);
    stream.WriteLinkId(m_spTranslateInterp);
    stream.WriteLinkId(m_spRollInterp);
    stream.WriteLinkId(m_spScaleInterp);
}

bool NiLookAtInterpolator::IsEqualTo(const NiObject* other) const
{
    if (!NiInterpolator::IsEqualTo(other)) {
        return false;
    }
    const auto* lookAt = static_cast<const NiLookAtInterpolator*>(other);
    // Linked objects are compared by content through IsEqualTo, not by address, so separate copies
    // can be equal.
    return m_usLookAtFlags == lookAt->m_usLookAtFlags && BothNullOrEqual(m_pkLookAt, lookAt->m_pkLookAt) &&
           m_kPoseValue == lookAt->m_kPoseValue &&
           BothNullOrEqual(m_spTranslateInterp, lookAt->m_spTranslateInterp) &&
           BothNullOrEqual(m_spRollInterp, lookAt->m_spRollInterp) &&
           BothNullOrEqual(m_spScaleInterp, lookAt->m_spScaleInterp);
}

void NiLookAtInterpolator::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiInterpolator::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    // The followed object is listed as a pointer only, while the sub-interpolators below add their
    // full lines.
    strings.Add(DebugStringPointer("m_pkLookAt", m_pkLookAt));
    m_kPoseValue.CollectDebugStrings(strings);
    for (NiInterpolator* sub : {m_spTranslateInterp.Get(), m_spRollInterp.Get(), m_spScaleInterp.Get()}) {
        if (sub) {
            sub->CollectDebugStrings(strings);
        }
    }
}
