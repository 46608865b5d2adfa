/*
 * Turns a bool track into an object's visibility. The value means "visible" while the object
 * stores "culled", so it is inverted on the way out in Update and on the way back in
 * ReadTargetValue. Key data linked by an old file is wrapped in an interpolator at link time, so
 * Update has only one source to ask.
 */
#include "engine/animation/controllers/NiVisController.h"

#include "engine/animation/keys/NiBoolData.h"
#include "engine/animation/interpolators/NiBoolInterpolator.h"
#include "engine/main/scene/NiAVObject.h"

NI_IMPLEMENT_RTTI(NiVisController, NiBoolInterpController);

void NiVisController::Update(float time)
{
    if (!BeginInterpolatedUpdate(time)) {
        return;
    }
    bool visible = false;
    // When no value is delivered the flag stays as it was; the initial false is not applied.
    if (!m_spInterpolator->UpdateBool(GetLastScaledTime(), GetTarget(), visible)) {
        return;
    }
    if (auto* object = NiTypeCastTo<NiAVObject>(GetTarget())) {
        object->SetAppCulled(!visible);
    }
}

bool NiVisController::AcceptsInterpTarget(NiObjectNET* target) const
{
    return NiIsKindOf(NiAVObject::ms_kRTTI, target);
}

void NiVisController::ReadTargetValue(bool& value) const
{
    const auto* object = NiTypeCastTo<NiAVObject>(GetTarget());
    // Without a scene object as target the answer is false, that is, hidden.
    value = object && !object->GetAppCulled();
}

NiObject* NiVisController::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiVisController();
    CopyMembers(copy, context);
    return copy;
}

void NiVisController::LoadFromStream(NifStream& stream)
{
    NiBoolInterpController::LoadFromStream(stream);
    ReadOldDataLink(stream);
}

void NiVisController::ResolveLinks(NifStream& stream)
{
    NiBoolInterpController::ResolveLinks(stream);
    auto* data = static_cast<NiBoolData*>(ResolveOldDataLink(stream, NiBoolData::ms_kRTTI));
    // No old data leaves the interpolator linked by the base class in place.
    if (!data) {
        return;
    }
    NiPointer<NiBoolInterpolator> interpolator(new NiBoolInterpolator(data));
    interpolator->CollapseConstant();
    m_spInterpolator = interpolator;
}

void NiVisController::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiBoolInterpController::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
}
