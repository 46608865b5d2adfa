/*
 * Mixes the points of several child interpolators into one and caches the result beside a valid
 * flag. An update first asks the base class which path applies: nothing to do, one item alone, or
 * a weighted blend. A path that reaches an answer writes the cached members first and then copies
 * the point to the caller. Cloning carries both members over, while the stream holds the point
 * alone, so loading works the flag out again.
 */
#include "engine/animation/interpolators/NiBlendPoint3Interpolator.h"

#include "engine/main/object/NifStream.h"

NI_IMPLEMENT_RTTI(NiBlendPoint3Interpolator, NiBlendInterpolator);

NiBlendPoint3Interpolator::NiBlendPoint3Interpolator(bool managerControlled, float weightThreshold,
                                                     uint8_t arraySize)
    : NiBlendInterpolator(managerControlled, weightThreshold, arraySize)
{
}

bool NiBlendPoint3Interpolator::UpdatePoint3(float time, NiObjectNET* target, NiPoint3& value)
{
    bool result = false;
    switch (BeginUpdate()) {
    case UpdatePath::None:
        break;
    case UpdatePath::Single: {
        const SingleResult single = UpdateSingleItem(time, target, &NiInterpolator::UpdatePoint3, m_kPoint3Value);
        // With no time for the item, `value` and the valid flag keep what they held and the answer
        // is false, so a caller must check the answer before using `value`.
        if (single == SingleResult::NoTime) {
            break;
        }
        result = single == SingleResult::Value;
        m_bValidValue = result;
        if (!result) {
            m_kPoint3Value = INVALID_POINT3;
        }
        value = m_kPoint3Value;
        break;
    }
    case UpdatePath::Blend: {
        NiPoint3 sum(0.0f, 0.0f, 0.0f);
        float remainingWeight = 1.0f;
        // An item without a value gives up its share of `remainingWeight`. With weights 0.5, 0.3
        // and 0.2 and nothing from the last, the sum covers 0.8 and is scaled by 1 / 0.8, which
        // keeps the mean from shrinking towards zero.
        result = SumWeightedItems(
            time, target, &NiInterpolator::UpdatePoint3,
            [&sum](const NiPoint3& point, float weight) { sum += point * weight; }, remainingWeight);
        m_bValidValue = result;
        m_kPoint3Value = result ? sum * (1.0f / remainingWeight) : INVALID_POINT3;
        value = m_kPoint3Value;
        break;
    }
    }
    m_fLastTime = time;
    return result;
}

bool NiBlendPoint3Interpolator::SupportsPoint3() const
{
    return true;
}

bool NiBlendPoint3Interpolator::AcceptsInterpolator(const NiInterpolator* interpolator) const
{
    return interpolator && interpolator->SupportsPoint3();
}

NiObject* NiBlendPoint3Interpolator::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiBlendPoint3Interpolator();
    CopyMembers(copy, context);
    return copy;
}

void NiBlendPoint3Interpolator::CopyMembers(NiBlendPoint3Interpolator* copy, NiCloneContext& context) const
{
    NiBlendInterpolator::CopyMembers(copy, context);
    copy->m_kPoint3Value = m_kPoint3Value;
    copy->m_bValidValue = m_bValidValue;
}

void NiBlendPoint3Interpolator::LoadFromStream(NifStream& stream)
{
    NiBlendInterpolator::LoadFromStream(stream);
    m_kPoint3Value.LoadBinary(stream);
    m_bValidValue = m_kPoint3Value != INVALID_POINT3;
}

void NiBlendPoint3Interpolator::SaveToStream(NifStream& stream)
{
    NiBlendInterpolator::SaveToStream(stream);
    m_kPoint3Value.SaveBinary(stream);
}

bool NiBlendPoint3Interpolator::IsEqualTo(const NiObject* other) const
{
    // The base comparison must come first: the cast relies on it to have turned away objects of
    // another type.
    return NiBlendInterpolator::IsEqualTo(other) &&
           static_cast<const NiBlendPoint3Interpolator*>(other)->m_kPoint3Value == m_kPoint3Value;
}

void NiBlendPoint3Interpolator::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiBlendInterpolator::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(m_kPoint3Value.DebugString("m_kPoint3Value"));
}
