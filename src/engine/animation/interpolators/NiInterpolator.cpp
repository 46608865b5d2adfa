/*
 * Gives value sources their neutral behaviour, so a subclass overrides just the kinds of value it
 * produces. Each update here answers false and leaves its output argument untouched, and each
 * support query answers false as well. Copying works in layers: a subclass's CreateClone calls
 * CopyMembers for the shared state, and CopyForTimeRange starts from a full clone that subclasses
 * then trim.
 */
#include "engine/animation/interpolators/NiInterpolator.h"

#include "engine/main/object/NiCloneContext.h"

NI_IMPLEMENT_RTTI(NiInterpolator, NiObject);

bool NiInterpolator::UpdateTransform(float, NiObjectNET*, NiQuatTransform&)
{
    return false;
}

bool NiInterpolator::UpdateColor(float, NiObjectNET*, NiColorRGBA&)
{
    return false;
}

bool NiInterpolator::UpdatePoint3(float, NiObjectNET*, NiPoint3&)
{
    return false;
}

bool NiInterpolator::UpdateQuaternion(float, NiObjectNET*, NiQuaternion&)
{
    return false;
}

bool NiInterpolator::UpdateFloat(float, NiObjectNET*, float&)
{
    return false;
}

bool NiInterpolator::UpdateBool(float, NiObjectNET*, bool&)
{
    return false;
}

bool NiInterpolator::SupportsBool() const
{
    return false;
}

bool NiInterpolator::SupportsFloat() const
{
    return false;
}

bool NiInterpolator::SupportsQuaternion() const
{
    return false;
}

bool NiInterpolator::SupportsPoint3() const
{
    return false;
}

bool NiInterpolator::SupportsColor() const
{
    return false;
}

bool NiInterpolator::SupportsTransform() const
{
    return false;
}

void NiInterpolator::CollapseConstant()
{
}

void NiInterpolator::GetKeyTimeRange(float& begin, float& end) const
{
    // An empty range, begin equal to end, reads as "no animation": NiLookAtInterpolator skips such
    // a range when it merges its sub-interpolators.
    begin = 0.0f;
    end = 0.0f;
}

void NiInterpolator::EnsureKeysAtRange(float, float)
{
}

NiInterpolatorPtr NiInterpolator::CopyForTimeRange(float, float)
{
    NiInterpolatorPtr copy(static_cast<NiInterpolator*>(Clone()));
    // The call is virtual and runs on the copy, so a look-at copy trades its pointer for a name
    // while the original stays bound.
    copy->ReleaseObjectReferences();
    return copy;
}

bool NiInterpolator::ResolveObjectReferences(NiAVObjectPalette*)
{
    return true;
}

bool NiInterpolator::ReleaseObjectReferences()
{
    return true;
}

bool NiInterpolator::NeedsUpdateEveryFrame() const
{
    return false;
}

void NiInterpolator::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiObject::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
}

void NiInterpolator::CopyMembers(NiInterpolator* copy, NiCloneContext& context) const
{
    // The registered pair is what lets a later CloneFixup find this object's copy with
    // FindClone(this).
    context.RegisterClone(this, copy);
    copy->m_fLastTime = m_fLastTime;
}
