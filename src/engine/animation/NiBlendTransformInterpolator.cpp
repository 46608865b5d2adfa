/*
 * Mixes the transforms of several weighted interpolators into one. UpdateTransform lets
 * BeginUpdate choose between no work, passing a single item through and a real blend, which
 * BlendValues carries out. Translation, rotation and scale are gathered separately because an item
 * may supply just some of them. Translation and scale are then divided by the weight that really
 * contributed, while the rotation is normalised.
 */
#include "engine/animation/NiBlendTransformInterpolator.h"

#include "engine/animation/NiQuatTransform.h"
#include "engine/main/object/NifStream.h"
#include "engine/main/object/NifVersion.h"

NI_IMPLEMENT_RTTI(NiBlendTransformInterpolator, NiBlendInterpolator);

NiBlendTransformInterpolator::NiBlendTransformInterpolator(bool managerControlled, float weightThreshold,
                                                           uint8_t arraySize)
    : NiBlendInterpolator(managerControlled, weightThreshold, arraySize)
{
}

bool NiBlendTransformInterpolator::UpdateTransform(float time, NiObjectNET* target, NiQuatTransform& value)
{
    bool result = false;
    switch (BeginUpdate()) {
    case UpdatePath::None:
        break;
    case UpdatePath::Single: {
        const SingleResult single = UpdateSingleItem(time, target, &NiInterpolator::UpdateTransform, value);
        result = single == SingleResult::Value;
        // Only NoValue clears the output here; with the None path the caller's transform stays
        // untouched.
        if (single == SingleResult::NoValue) {
            value.MakeInvalid();
        }
        break;
    }
    case UpdatePath::Blend:
        result = BlendValues(time, target, value);
        break;
    }
    // The time is recorded on each path, even when no value came out.
    m_fLastTime = time;
    return result;
}

bool NiBlendTransformInterpolator::BlendValues(float time, NiObjectNET* target, NiQuatTransform& value)
{
    NiPoint3 translateSum(0.0f, 0.0f, 0.0f);
    NiQuaternion rotateSum(0.0f, 0.0f, 0.0f, 0.0f);
    float scaleSum = 0.0f;
    // Both start at 1, the expected total of the normalised weights, and lose the weight of items
    // that lack the part. With weights 0.5, 0.3 and 0.2, where the last has no translation,
    // translateWeight ends at 0.8 and the sum is divided by 0.8.
    float translateWeight = 1.0f;
    float scaleWeight = 1.0f;
    bool anyTranslate = false;
    bool anyRotate = false;
    bool anyScale = false;

    for (uint8_t i = 0; i < m_ucArraySize; ++i) {
        if (!ItemTakesPart(i)) {
            continue;
        }
        const InterpArrayItem& item = m_pkInterpArray[i];
        const float weight = item.m_fNormalizedWeight;
        const float itemTime = ItemUpdateTime(i, time);
        NiQuatTransform transform;
        // An item without a usable time or result gives nothing to either sum, so both totals
        // shrink. Rotation needs no such total, since normalising removes the scale of its sum.
        if (itemTime == NO_TIME || !item.m_spInterpolator->UpdateTransform(itemTime, target, transform)) {
            translateWeight -= weight;
            scaleWeight -= weight;
            continue;
        }
        if (transform.IsTranslateValid()) {
            translateSum += transform.GetTranslate() * weight;
            anyTranslate = true;
        } else {
            translateWeight -= weight;
        }
        if (transform.IsRotateValid()) {
            NiQuaternion rotation = transform.GetRotate();
            // A quaternion and its negative describe the same rotation, but adding them would
            // cancel out. The first one is taken as it is; a later one that points away from the
            // running sum is flipped. With a sum of (1, 0, 0, 0), the value (-1, 0, 0, 0) gives a
            // dot product of -1 and is added as (1, 0, 0, 0).
            if (anyRotate && NiQuaternion::Dot(rotateSum, rotation) < 0.0f) {
                rotation = -rotation;
            }
            rotateSum = rotateSum + rotation * weight;
            anyRotate = true;
        }
        if (transform.IsScaleValid()) {
            scaleSum += transform.GetScale() * weight;
            anyScale = true;
        } else {
            scaleWeight -= weight;
        }
    }

    // Clearing first means that a part which no item supplied stays invalid instead of keeping the
    // caller's old contents.
    value.MakeInvalid();
    if (anyTranslate) {
        value.SetTranslate(translateSum * (1.0f / translateWeight));
    }
    if (anyRotate) {
        rotateSum.Normalize();
        value.SetRotate(rotateSum);
    }
    if (anyScale) {
        value.SetScale(scaleSum / scaleWeight);
    }
    return anyTranslate || anyRotate || anyScale;
}

bool NiBlendTransformInterpolator::SupportsTransform() const
{
    return true;
}

bool NiBlendTransformInterpolator::AcceptsInterpolator(const NiInterpolator* interpolator) const
{
    return interpolator && interpolator->SupportsTransform();
}

NiObject* NiBlendTransformInterpolator::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiBlendTransformInterpolator();
    CopyMembers(copy, context);
    return copy;
}

void NiBlendTransformInterpolator::CopyInto(NiBlendTransformInterpolator& copy, NiCloneContext& context) const
{
    CopyMembers(&copy, context);
}

void NiBlendTransformInterpolator::LoadFromStream(NifStream& stream)
{
    NiBlendInterpolator::LoadFromStream(stream);
    // Files before this version hold a transform after the base part. It has to be read to move
    // the stream past it, though its contents are dropped.
    if (stream.GetFileVersion() < NIF_VERSION_10_1_0_110) {
        NiQuatTransform unused;
        unused.LoadFromStream(stream);
    }
}

void NiBlendTransformInterpolator::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiBlendInterpolator::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
}
