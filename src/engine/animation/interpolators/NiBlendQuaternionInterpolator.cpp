/*
 * Mixes the rotations of several child interpolators into one unit quaternion and caches it. The
 * base class picks the path for an update: nothing, one item alone, or the blend loop, which folds
 * the items in one after another in array order. Both value paths store into the cached member
 * before the caller's copy is made, so the getter, clones, the stream and the equality test see
 * the last stored result.
 */
#include "engine/animation/interpolators/NiBlendQuaternionInterpolator.h"

#include "engine/main/object/NifStream.h"

NI_IMPLEMENT_RTTI(NiBlendQuaternionInterpolator, NiBlendInterpolator);

NiBlendQuaternionInterpolator::NiBlendQuaternionInterpolator(bool managerControlled, float weightThreshold,
                                                             uint8_t arraySize)
    : NiBlendInterpolator(managerControlled, weightThreshold, arraySize)
{
}

bool NiBlendQuaternionInterpolator::UpdateQuaternion(float time, NiObjectNET* target, NiQuaternion& value)
{
    bool result = false;
    switch (BeginUpdate()) {
    case UpdatePath::None:
        break;
    case UpdatePath::Single: {
        const SingleResult single =
            UpdateSingleItem(time, target, &NiInterpolator::UpdateQuaternion, m_kQuaternionValue);
        if (single == SingleResult::NoTime) {
            break;
        }
        result = single == SingleResult::Value;
        // The cached rotation is overwritten as well, so the getter does not go on showing the
        // result of an earlier update.
        if (!result) {
            m_kQuaternionValue = INVALID_QUATERNION;
        }
        value = m_kQuaternionValue;
        break;
    }
    case UpdatePath::Blend:
        result = BlendValues(time, target);
        value = m_kQuaternionValue;
        break;
    }
    m_fLastTime = time;
    return result;
}

bool NiBlendQuaternionInterpolator::BlendValues(float time, NiObjectNET* target)
{
    NiQuaternion blended(0.0f, 0.0f, 0.0f, 0.0f);
    float accumulatedWeight = 0.0f;
    bool produced = false;
    for (uint8_t i = 0; i < m_ucArraySize; ++i) {
        if (!ItemTakesPart(i)) {
            continue;
        }
        const InterpArrayItem& item = m_pkInterpArray[i];
        const float itemTime = ItemUpdateTime(i, time);
        NiQuaternion rotation;
        // Skipping before the weight is added keeps `accumulatedWeight` to the items that really
        // contributed, so no rescaling for missing items is needed afterwards.
        if (itemTime == NO_TIME || !item.m_spInterpolator->UpdateQuaternion(itemTime, target, rotation)) {
            continue;
        }
        // Example: the average is (1, 0, 0, 0) and the next rotation is (-1, 0, 0, 0). The dot
        // product is -1, so it is negated and the average stays put; at equal weights the sum
        // would otherwise be zero, with no direction to normalise. The first item has no average
        // to compare with and is taken as it is.
        if (accumulatedWeight > 0.0f && NiQuaternion::Dot(blended, rotation) < 0.0f) {
            rotation = -rotation;
        }
        // The average so far counts with the weight of everything already in it. With weights 0.5,
        // 0.25 and 0.25 the second item is mixed at 0.5 to 0.25 and the third at 0.75 to 0.25.
        // Because of the normalising after each step, the order of three or more items can change
        // the result.
        blended = blended * accumulatedWeight + rotation * item.m_fNormalizedWeight;
        blended.Normalize();
        accumulatedWeight += item.m_fNormalizedWeight;
        produced = true;
    }
    m_kQuaternionValue = produced ? blended : INVALID_QUATERNION;
    return produced;
}

bool NiBlendQuaternionInterpolator::SupportsQuaternion() const
{
    return true;
}

bool NiBlendQuaternionInterpolator::AcceptsInterpolator(const NiInterpolator* interpolator) const
{
    return interpolator && interpolator->SupportsQuaternion();
}

NiObject* NiBlendQuaternionInterpolator::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiBlendQuaternionInterpolator();
    CopyMembers(copy, context);
    return copy;
}

void NiBlendQuaternionInterpolator::CopyMembers(NiBlendQuaternionInterpolator* copy, NiCloneContext& context) const
{
    NiBlendInterpolator::CopyMembers(copy, context);
    copy->m_kQuaternionValue = m_kQuaternionValue;
}

void NiBlendQuaternionInterpolator::LoadFromStream(NifStream& stream)
{
    NiBlendInterpolator::LoadFromStream(stream);
    m_kQuaternionValue.LoadBinary(stream);
}

void NiBlendQuaternionInterpolator::SaveToStream(NifStream& stream)
{
    NiBlendInterpolator::SaveToStream(stream);
    m_kQuaternionValue.SaveBinary(stream);
}

bool NiBlendQuaternionInterpolator::IsEqualTo(const NiObject* other) const
{
    return NiBlendInterpolator::IsEqualTo(other) &&
           static_cast<const NiBlendQuaternionInterpolator*>(other)->m_kQuaternionValue == m_kQuaternionValue;
}

void NiBlendQuaternionInterpolator::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiBlendInterpolator::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(m_kQuaternionValue.DebugString("m_kQuaternionValue"));
}
