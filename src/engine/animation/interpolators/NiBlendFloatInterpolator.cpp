/*
 * Reduces the floats of the blend items to one number and keeps it for later queries, cloning and
 * streaming. A single item writes straight into the member, while several items are added up by
 * weight and rescaled. INVALID_FLOAT in the member is the sole mark of a missing value, as there
 * is no separate flag.
 */
#include "engine/animation/interpolators/NiBlendFloatInterpolator.h"

#include "engine/main/object/NifStream.h"

NI_IMPLEMENT_RTTI(NiBlendFloatInterpolator, NiBlendInterpolator);

NiBlendFloatInterpolator::NiBlendFloatInterpolator(bool managerControlled, float weightThreshold, uint8_t arraySize)
    : NiBlendInterpolator(managerControlled, weightThreshold, arraySize)
{
}

bool NiBlendFloatInterpolator::UpdateFloat(float time, NiObjectNET* target, float& value)
{
    bool result = false;
    switch (BeginUpdate()) {
    case UpdatePath::None:
        break;
    case UpdatePath::Single: {
        const SingleResult single = UpdateSingleItem(time, target, &NiInterpolator::UpdateFloat, m_fFloatValue);
        if (single == SingleResult::NoValue) {
            m_fFloatValue = INVALID_FLOAT;
        }
        // NoTime skips this block, so the caller's value is not assigned and the result stays
        // false.
        if (single != SingleResult::NoTime) {
            value = m_fFloatValue;
            result = single == SingleResult::Value;
        }
        break;
    }
    case UpdatePath::Blend: {
        float sum = 0.0f;
        float remainingWeight = 1.0f;
        result = SumWeightedItems(
            time, target, &NiInterpolator::UpdateFloat, [&sum](float v, float weight) { sum += weight * v; },
            remainingWeight);
        // The division runs only when some item answered. For values 10 and 20 with weights 0.5
        // and 0.25, and a third item of 0.25 without a value, 10 / 0.75 gives about 13.33.
        m_fFloatValue = result ? sum / remainingWeight : INVALID_FLOAT;
        value = m_fFloatValue;
        break;
    }
    }
    m_fLastTime = time;
    return result;
}

bool NiBlendFloatInterpolator::SupportsFloat() const
{
    return true;
}

bool NiBlendFloatInterpolator::AcceptsInterpolator(const NiInterpolator* interpolator) const
{
    return interpolator && interpolator->SupportsFloat();
}

NiObject* NiBlendFloatInterpolator::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiBlendFloatInterpolator();
    CopyMembers(copy, context);
    return copy;
}

void NiBlendFloatInterpolator::CopyMembers(NiBlendFloatInterpolator* copy, NiCloneContext& context) const
{
    NiBlendInterpolator::CopyMembers(copy, context);
    copy->m_fFloatValue = m_fFloatValue;
}

void NiBlendFloatInterpolator::LoadFromStream(NifStream& stream)
{
    NiBlendInterpolator::LoadFromStream(stream);
    // The value follows the base block, in the same order in which SaveToStream writes it.
    stream.Read(m_fFloatValue);
}

void NiBlendFloatInterpolator::SaveToStream(NifStream& stream)
{
    NiBlendInterpolator::SaveToStream(stream);
    stream.Write(m_fFloatValue);
}

bool NiBlendFloatInterpolator::IsEqualTo(const NiObject* other) const
{
    // The floats are compared exactly, without a tolerance, and only after the base comparison has
    // succeeded.
    return NiBlendInterpolator::IsEqualTo(other) &&
           static_cast<const NiBlendFloatInterpolator*>(other)->m_fFloatValue == m_fFloatValue;
}

void NiBlendFloatInterpolator::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiBlendInterpolator::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringFloat("m_fFloatValue", m_fFloatValue));
}
