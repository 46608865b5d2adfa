/*
 * Produces one colour per update from the blend items and remembers it together with a flag that
 * says whether it is real. BeginUpdate selects the path: no item changes nothing, a single item
 * writes its colour directly into the member, and several items are summed by weight and divided
 * by the weight that answered. The flag and the invalid colour move together, which lets loading
 * rebuild the flag from the colour alone.
 */
#include "engine/animation/interpolators/NiBlendColorInterpolator.h"

#include "engine/main/object/NifStream.h"

NI_IMPLEMENT_RTTI(NiBlendColorInterpolator, NiBlendInterpolator);

NiBlendColorInterpolator::NiBlendColorInterpolator(bool managerControlled, float weightThreshold, uint8_t arraySize)
    : NiBlendInterpolator(managerControlled, weightThreshold, arraySize)
{
}

bool NiBlendColorInterpolator::UpdateColor(float time, NiObjectNET* target, NiColorRGBA& value)
{
    bool result = false;
    switch (BeginUpdate()) {
    case UpdatePath::None:
        break;
    case UpdatePath::Single: {
        const SingleResult single = UpdateSingleItem(time, target, &NiInterpolator::UpdateColor, m_kColorValue);
        // Leaving here keeps the flag and the caller's colour untouched; the update still returns
        // false and records its time.
        if (single == SingleResult::NoTime) {
            break;
        }
        result = single == SingleResult::Value;
        m_bValidValue = result;
        if (!result) {
            // The member was handed to the item as its output, so it is reset here to keep colour
            // and flag in agreement.
            m_kColorValue = INVALID_COLOR;
        }
        value = m_kColorValue;
        break;
    }
    case UpdatePath::Blend: {
        NiColorRGBA sum{0.0f, 0.0f, 0.0f, 0.0f};
        float remainingWeight = 1.0f;
        result = SumWeightedItems(
            time, target, &NiInterpolator::UpdateColor,
            [&sum](const NiColorRGBA& color, float weight) {
                sum.r += weight * color.r;
                sum.g += weight * color.g;
                sum.b += weight * color.b;
                sum.a += weight * color.a;
            },
            remainingWeight);
        m_bValidValue = result;
        if (result) {
            // If a red of 1.0 has weight 0.6 and the item with the other 0.4 gives no value, 0.6 /
            // 0.6 restores 1.0 instead of a darkened 0.6.
            m_kColorValue = {sum.r / remainingWeight, sum.g / remainingWeight, sum.b / remainingWeight,
                             sum.a / remainingWeight};
        } else {
            m_kColorValue = INVALID_COLOR;
        }
        value = m_kColorValue;
        break;
    }
    }
    m_fLastTime = time;
    return result;
}

bool NiBlendColorInterpolator::SupportsColor() const
{
    return true;
}

bool NiBlendColorInterpolator::AcceptsInterpolator(const NiInterpolator* interpolator) const
{
    return interpolator && interpolator->SupportsColor();
}

NiObject* NiBlendColorInterpolator::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiBlendColorInterpolator();
    CopyMembers(copy, context);
    return copy;
}

void NiBlendColorInterpolator::CopyMembers(NiBlendColorInterpolator* copy, NiCloneContext& context) const
{
    NiBlendInterpolator::CopyMembers(copy, context);
    copy->m_kColorValue = m_kColorValue;
    copy->m_bValidValue = m_bValidValue;
}

void NiBlendColorInterpolator::LoadFromStream(NifStream& stream)
{
    NiBlendInterpolator::LoadFromStream(stream);
    m_kColorValue.LoadBinary(stream);
    // The flag is not part of the stream, so it is derived from the colour just read.
    m_bValidValue = m_kColorValue != INVALID_COLOR;
}

void NiBlendColorInterpolator::SaveToStream(NifStream& stream)
{
    NiBlendInterpolator::SaveToStream(stream);
    m_kColorValue.SaveBinary(stream);
}

bool NiBlendColorInterpolator::IsEqualTo(const NiObject* other) const
{
    return NiBlendInterpolator::IsEqualTo(other) &&
           static_cast<const NiBlendColorInterpolator*>(other)->m_kColorValue == m_kColorValue;
}

void NiBlendColorInterpolator::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiBlendInterpolator::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(m_kColorValue.DebugString("m_kColorValue"));
}
