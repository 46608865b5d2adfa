/*
 * Carries a whole transform from an interpolator to a scene object, and builds the interpolators
 * that suit such a target. Update asks the interpolator for a value at the scaled time and applies
 * it to the target's local transform. The pose methods go the other way: they read the local
 * transform and store it as a constant. For old files the link step builds the interpolator from
 * the linked key data, after which updates run the same way.
 */
#include "engine/animation/controllers/NiTransformController.h"

#include "engine/animation/interpolators/NiBlendAccumTransformInterpolator.h"
#include "engine/animation/interpolators/NiBlendTransformInterpolator.h"
#include "engine/animation/interpolators/NiTransformInterpolator.h"
#include "engine/main/scene/NiAVObject.h"
#include "engine/main/object/NifStream.h"
#include "engine/main/object/NifVersion.h"

NI_IMPLEMENT_RTTI(NiTransformController, NiSingleInterpController);

bool NiTransformController::IsTransformTarget(const NiObjectNET* target)
{
    return NiIsKindOf(NiAVObject::ms_kRTTI, target);
}

void NiTransformController::Update(float time)
{
    if (!BeginInterpolatedUpdate(time)) {
        return;
    }
    NiQuatTransform value;
    // A false return means no value for this time, and the target keeps its present transform.
    if (!m_spInterpolator->UpdateTransform(GetLastScaledTime(), GetTarget(), value)) {
        return;
    }
    if (auto* object = NiTypeCastTo<NiAVObject>(GetTarget())) {
        value.ApplyToLocalTransform(*object);
    }
}

bool NiTransformController::AffectsTransform() const
{
    return true;
}

bool NiTransformController::AcceptsInterpTarget(NiObjectNET* target) const
{
    return IsTransformTarget(target);
}

bool NiTransformController::AcceptsInterpolator(const NiInterpolator* interpolator, uint16_t) const
{
    // Null is refused, and the index is ignored because the same test holds for every slot.
    return interpolator && interpolator->SupportsTransform();
}

NiQuatTransform NiTransformController::ReadTargetTransform() const
{
    const auto* object = NiTypeCastTo<NiAVObject>(GetTarget());
    return object ? NiQuatTransform::FromLocalTransform(*object) : NiQuatTransform();
}

NiInterpolator* NiTransformController::MakePoseInterpolator(uint16_t)
{
    return new NiTransformInterpolator(ReadTargetTransform());
}

void NiTransformController::MatchPoseToTarget(NiInterpolator* interpolator, uint16_t)
{
    // The cast doubles as the type test: null or another kind of interpolator passes through
    // unchanged.
    if (auto* transformInterpolator = NiTypeCastTo<NiTransformInterpolator>(interpolator)) {
        transformInterpolator->SetConstantValue(ReadTargetTransform());
    }
}

NiBlendInterpolator* NiTransformController::MakeBlendInterpolator(uint16_t, bool managerControlled, bool accumulate,
                                                                  float weightThreshold, uint8_t arraySize)
{
    if (accumulate) {
        return new NiBlendAccumTransformInterpolator(managerControlled, weightThreshold, arraySize);
    }
    return new NiBlendTransformInterpolator(managerControlled, weightThreshold, arraySize);
}

NiObject* NiTransformController::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiTransformController();
    CopyMembers(copy, context);
    return copy;
}

void NiTransformController::LoadFromStream(NifStream& stream)
{
    NiSingleInterpController::LoadFromStream(stream);
    ReadOldDataLink(stream);
}

void NiTransformController::ResolveLinks(NifStream& stream)
{
    NiSingleInterpController::ResolveLinks(stream);
    // In newer files the base class has already linked an interpolator; going on would replace it
    // with an empty one.
    if (stream.GetFileVersion() >= NIF_VERSION_10_1_0_104) {
        return;
    }
    // An old file's controller always gets an interpolator, without data for a null link.
    auto* data = static_cast<NiTransformData*>(ResolveOldDataLink(stream, NiTransformData::ms_kRTTI));
    // The error test has to come before the wrapping, since a null result alone is legal here and
    // must not be taken for failure.
    if (stream.HasReadError()) {
        return;
    }
    // The counted pointer holds the new interpolator while it is collapsed and until the member
    // takes its own reference.
    NiPointer<NiTransformInterpolator> interpolator(new NiTransformInterpolator(data));
    interpolator->CollapseConstant();
    m_spInterpolator = interpolator;
}

void NiTransformController::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiSingleInterpController::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
}
