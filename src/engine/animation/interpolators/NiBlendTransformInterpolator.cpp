/*
 * Mixes the transforms of several child interpolators into one and writes it straight to the
 * caller's value. Unlike a blend that caches its result, this class adds no members of its own, so
 * the base class's copying is enough for clones. The base class picks the path for an update:
 * nothing, one item alone, or the blend loop, which feeds a local accumulator and lets it produce
 * the final transform.
 */
#include "engine/animation/interpolators/NiBlendTransformInterpolator.h"

#include "engine/animation/interpolators/NiQuatTransform.h"
#include "engine/animation/interpolators/NiTransformBlend.h"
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
        // Only an item that was asked and had no value marks the parts absent here; without a time
        // the answer is just false, so callers must go by the answer.
        if (single == SingleResult::NoValue) {
            value.MakeInvalid();
        }
        break;
    }
    case UpdatePath::Blend:
        result = BlendValues(time, target, value);
        break;
    }
    m_fLastTime = time;
    return result;
}

bool NiBlendTransformInterpolator::BlendValues(float time, NiObjectNET* target, NiQuatTransform& value)
{
    NiTransformBlend blend;
    for (uint8_t i = 0; i < m_ucArraySize; ++i) {
        if (!ItemTakesPart(i)) {
            continue;
        }
        const InterpArrayItem& item = m_pkInterpArray[i];
        const float itemTime = ItemUpdateTime(i, time);
        NiQuatTransform transform;
        if (itemTime == NO_TIME || !item.m_spInterpolator->UpdateTransform(itemTime, target, transform)) {
            transform.MakeInvalid();  // no value: its weight leaves the translate and scale totals
        }
        // Items that failed are added too, since the accumulator has to learn which weight to
        // leave out. With weights 0.6 and 0.4 and no translation in the second item, the
        // translation is 0.6 * t / 0.6, the first item's own.
        blend.Add(transform, item.m_fNormalizedWeight);
    }
    return blend.Result(value);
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

// Fills an element that already exists instead of allocating one, so ownership of `copy` stays
// where it was.
void NiBlendTransformInterpolator::CopyInto(NiBlendTransformInterpolator& copy, NiCloneContext& context) const
{
    CopyMembers(&copy, context);
}

void NiBlendTransformInterpolator::LoadFromStream(NifStream& stream)
{
    NiBlendInterpolator::LoadFromStream(stream);
    // The old transform has to be read even though it is dropped, or the next read would start in
    // the middle of it.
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
