/*
 * Turns the on/off answers of several items into one state, on one of three paths that BeginUpdate
 * picks from the item count. A single item's answer passes straight through, while several answers
 * are settled by comparing the weight that said true with the weight that answered at all. The
 * outcome stays in a byte that cloning, streaming, comparison and the debug lines work from, each
 * after the base class has done its part.
 */
#include "engine/animation/interpolators/NiBlendBoolInterpolator.h"

#include "engine/main/object/NifStream.h"

NI_IMPLEMENT_RTTI(NiBlendBoolInterpolator, NiBlendInterpolator);

NiBlendBoolInterpolator::NiBlendBoolInterpolator(bool managerControlled, float weightThreshold, uint8_t arraySize)
    : NiBlendInterpolator(managerControlled, weightThreshold, arraySize)
{
}

bool NiBlendBoolInterpolator::UpdateBool(float time, NiObjectNET* target, bool& value)
{
    bool result = false;
    switch (BeginUpdate()) {
    case UpdatePath::None:
        break;
    case UpdatePath::Single: {
        // The item writes into a local bool because the member is a byte that must also be able to
        // hold INVALID_BOOL.
        bool single = false;
        const SingleResult answer = UpdateSingleItem(time, target, &NiInterpolator::UpdateBool, single);
        // NoTime leaves the stored byte and the caller's value as they were, yet the last update
        // time is still set below.
        if (answer == SingleResult::NoTime) {
            break;
        }
        result = answer == SingleResult::Value;
        m_bBoolValue = result ? (single ? 1 : 0) : INVALID_BOOL;
        value = result && single;
        break;
    }
    case UpdatePath::Blend: {
        float trueWeight = 0.0f;
        float remainingWeight = 1.0f;
        result = SumWeightedItems(
            time, target, &NiInterpolator::UpdateBool,
            [&trueWeight](bool on, float weight) { trueWeight += weight * (on ? 1.0f : 0.0f); }, remainingWeight);
        if (result) {
            // With weights 0.4 true, 0.4 false and 0.2 without a value, 0.4 / 0.8 gives 0.5, so
            // the tie comes out true.
            const bool on = trueWeight / remainingWeight >= 0.5f;
            m_bBoolValue = on ? 1 : 0;
            value = on;
        } else {
            m_bBoolValue = INVALID_BOOL;
            value = false;
        }
        break;
    }
    }
    m_fLastTime = time;
    return result;
}

bool NiBlendBoolInterpolator::SupportsBool() const
{
    return true;
}

bool NiBlendBoolInterpolator::AcceptsInterpolator(const NiInterpolator* interpolator) const
{
    return interpolator && interpolator->SupportsBool();
}

NiObject* NiBlendBoolInterpolator::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiBlendBoolInterpolator();
    CopyMembers(copy, context);
    return copy;
}

void NiBlendBoolInterpolator::CopyMembers(NiBlendBoolInterpolator* copy, NiCloneContext& context) const
{
    NiBlendInterpolator::CopyMembers(copy, context);
    copy->m_bBoolValue = m_bBoolValue;
}

void NiBlendBoolInterpolator::LoadFromStream(NifStream& stream)
{
    NiBlendInterpolator::LoadFromStream(stream);
    stream.Read(m_bBoolValue);
}

void NiBlendBoolInterpolator::SaveToStream(NifStream& stream)
{
    NiBlendInterpolator::SaveToStream(stream);
    stream.Write(m_bBoolValue);
}

bool NiBlendBoolInterpolator::IsEqualTo(const NiObject* other) const
{
    // The cast is reached only once the base comparison has succeeded, so the order of the
    // operands matters.
    return NiBlendInterpolator::IsEqualTo(other) &&
           static_cast<const NiBlendBoolInterpolator*>(other)->m_bBoolValue == m_bBoolValue;
}

void NiBlendBoolInterpolator::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiBlendInterpolator::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringUInt("m_bBoolValue", m_bBoolValue));
}
