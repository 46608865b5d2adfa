/*
 * Blends the changes of its items between updates into a running transform, so that looping or
 * newly added items carry the output on. With a single item, m_kAccumulatedTransform is an offset
 * and the output is that offset composed with the item's last value. With several, it is the
 * output itself, and each update first stores a change per item, then blends those changes into
 * it. AddItem and RemoveItem convert between the two meanings, and m_bReset asks the next update
 * to take a new starting point. Records in m_pkAccumArray share their index with the base's items.
 */
#include "engine/animation/interpolators/NiBlendAccumTransformInterpolator.h"

#include "engine/animation/interpolators/NiTransformBlend.h"
#include "engine/main/object/NiCloneContext.h"
#include "engine/main/object/NifStream.h"

NI_IMPLEMENT_RTTI(NiBlendAccumTransformInterpolator, NiBlendInterpolator);

namespace {

// Has every part valid, so it serves both as "no change" and as a starting accumulation.
const NiQuatTransform IDENTITY_TRANSFORM(NiPoint3(0.0f, 0.0f, 0.0f), NiQuaternion::IDENTITY, 1.0f);

// The interpolator's transform at `time`; every part absent when it gives none.
NiQuatTransform TransformAt(NiInterpolator& interpolator, float time, NiObjectNET* target)
{
    NiQuatTransform value;
    // A failed update may still have written `value`, as NiBSplineTransformInterpolator does, so
    // its parts are marked absent explicitly.
    if (!interpolator.UpdateTransform(time, target, value)) {
        value.MakeInvalid();
    }
    return value;
}

// a ⊙ b, with the translation of the result turned by `frame` when it is valid.
NiQuatTransform FramedChange(const NiQuatTransform& from, const NiQuatTransform& to, const NiMat3& frame)
{
    // The change is relative to `from`. Turning its translation moves the step into the
    // accumulation's orientation: under a quarter turn about z, a step of (3, 0, 0) becomes (0, 3,
    // 0).
    NiQuatTransform change = NiQuatTransform::Combine(NiQuatTransform::InvertParts(from), to);
    if (change.IsTranslateValid()) {
        change.SetTranslate(frame * change.GetTranslate());
    }
    return change;
}

} // namespace

NiBlendAccumTransformInterpolator::NiBlendAccumTransformInterpolator(bool managerControlled, float weightThreshold,
                                                                     uint8_t arraySize)
    : NiBlendInterpolator(managerControlled, weightThreshold, arraySize)
{
    // With size 0 there are no records until GrowItemArray makes them.
    if (arraySize > 0) {
        m_pkAccumArray = NiNewArray<AccumArrayItem>(arraySize);
    }
}

NiBlendAccumTransformInterpolator::~NiBlendAccumTransformInterpolator()
{
    NiDeleteArray(m_pkAccumArray);
}

const NiBlendAccumTransformInterpolator::AccumArrayItem* NiBlendAccumTransformInterpolator::GetAccumRecord(
    uint8_t index) const
{
    return index < m_ucArraySize && m_pkAccumArray ? &m_pkAccumArray[index] : nullptr;
}

NiMat3 NiBlendAccumTransformInterpolator::FrameBetween(const NiQuatTransform& accumulated,
                                                       const NiQuatTransform& value) const
{
    // An absent rotation counts as no rotation, so a frame can always be built.
    const NiQuaternion accumulatedRotation =
        accumulated.IsRotateValid() ? accumulated.GetRotate() : NiQuaternion::IDENTITY;
    const NiQuaternion valueRotation = value.IsRotateValid() ? value.GetRotate() : NiQuaternion::IDENTITY;
    // For unit quaternions the conjugate is the inverse, so the frame turns the value's
    // orientation into the accumulated one. Accumulated 90 degrees and value 30 degrees about the
    // same axis give a frame of 60 degrees.
    NiMat3 frame;
    (accumulatedRotation * valueRotation.Conjugate()).ToMatrix(frame);
    return frame;
}

// --- items and records ---

uint8_t NiBlendAccumTransformInterpolator::AddItem(NiInterpolator* interpolator, float weight, int8_t priority,
                                                   float easeFactor)
{
    // Read before the base call, which may change the single index once a second item arrives.
    const uint8_t previousSingle = m_ucSingleIdx;
    const uint8_t slot = NiBlendInterpolator::AddItem(interpolator, weight, priority, easeFactor);
    if (slot == INVALID_INDEX) {
        return INVALID_INDEX;
    }
    // Values left by an earlier item in this slot must not enter the new item's first change.
    m_pkAccumArray[slot].Reset();
    if (m_ucInterpCount == 1) {
        m_bReset = true;
    } else if (m_ucInterpCount == 2 && previousSingle < m_ucArraySize) {
        // The single item becomes one of two: its output so far moves into the accumulation.
        AccumArrayItem& record = m_pkAccumArray[previousSingle];
        // The former single item has produced no value yet, so there is no output to carry over.
        if (record.m_kLastValue.IsTransformInvalid()) {
            record.Reset();
        } else {
            // Turns the offset into the output. Without this the output would jump back by the
            // item's last value when blending begins.
            if (!m_kAccumulatedTransform.IsTransformInvalid()) {
                m_kAccumulatedTransform = NiQuatTransform::Compose(m_kAccumulatedTransform, record.m_kLastValue);
            }
            // Built after the step above, because the frame must be measured against the output
            // and not the offset.
            record.m_kRefFrame = FrameBetween(m_kAccumulatedTransform, record.m_kLastValue);
        }
    }
    return slot;
}

NiInterpolatorPtr NiBlendAccumTransformInterpolator::RemoveItem(uint8_t index)
{
    // Runs before the base removes the item, while the single index still names its record. The
    // departing item's output is kept in the accumulation, so a later item can continue from
    // there.
    if (m_ucInterpCount == 1 && index == m_ucSingleIdx && index < m_ucArraySize) {
        const NiQuatTransform& lastValue = m_pkAccumArray[index].m_kLastValue;
        if (!m_kAccumulatedTransform.IsTransformInvalid() && !lastValue.IsTransformInvalid()) {
            m_kAccumulatedTransform = NiQuatTransform::Compose(m_kAccumulatedTransform, lastValue);
        }
    }
    NiInterpolatorPtr removed = NiBlendInterpolator::RemoveItem(index);
    // One item remains after a blend: the accumulation holds the output, and m_bReset makes
    // UpdateSingle turn it into an offset. If nothing was removed, the running single item is not
    // disturbed.
    if (m_ucInterpCount == 1 && removed && m_ucSingleIdx < m_ucArraySize) {
        m_bReset = true;
        m_pkAccumArray[m_ucSingleIdx].Reset();
    }
    return removed;
}

bool NiBlendAccumTransformInterpolator::GrowItemArray()
{
    // The base call changes m_ucArraySize, and only the old number of records can be copied.
    const uint8_t oldSize = m_ucArraySize;
    if (!NiBlendInterpolator::GrowItemArray()) {
        return false;
    }
    // Old records keep their index, so they still match their items; the added ones start in their
    // default state.
    AccumArrayItem* grown = NiNewArray<AccumArrayItem>(m_ucArraySize);
    for (uint8_t i = 0; i < oldSize && m_pkAccumArray; ++i) {
        grown[i] = m_pkAccumArray[i];
    }
    NiDeleteArray(m_pkAccumArray);
    m_pkAccumArray = grown;
    return true;
}

// --- update ---

bool NiBlendAccumTransformInterpolator::UpdateTransform(float time, NiObjectNET* target, NiQuatTransform& value)
{
    bool result = false;
    switch (BeginUpdate()) {
    case UpdatePath::None:
        break;
    case UpdatePath::Single:
        result = UpdateSingle(time, target, value);
        break;
    case UpdatePath::Blend:
        for (uint8_t i = 0; i < m_ucArraySize; ++i) {
            const InterpArrayItem& item = m_pkInterpArray[i];
            // An item without weight is not evaluated, and its record keeps its previous time and
            // value.
            if (!item.m_spInterpolator || item.m_fNormalizedWeight == 0.0f) {
                continue;
            }
            const float itemTime = ItemUpdateTime(i, time);
            if (itemTime != NO_TIME) {
                AccumulateItem(i, itemTime, target);
            }
        }
        // Needs the records filled by the loop above, so it runs once after all items.
        result = BlendChanges(value);
        break;
    }
    // Recorded on each path, including those that gave no value.
    m_fLastTime = time;
    return result;
}

bool NiBlendAccumTransformInterpolator::UpdateSingle(float time, NiObjectNET* target, NiQuatTransform& value)
{
    float itemTime = NO_TIME;
    if (!SingleUpdateTime(time, itemTime) || m_ucSingleIdx >= m_ucArraySize) {
        return false;
    }
    // Must come first: it refreshes the last value, and on a wrap-around also the accumulation,
    // which are both used below.
    AccumulateSingle(itemTime, target);

    const NiQuatTransform& lastValue = m_pkAccumArray[m_ucSingleIdx].m_kLastValue;
    // Example with translations along one axis: the output stands at 10 and the item at 4, so the
    // offset becomes 6 and the output stays 10; when the item reaches 5 the output is 11. With no
    // accumulation yet, the offset is -4 and the output starts at 0.
    if (m_bReset || m_kAccumulatedTransform.IsTransformInvalid()) {
        // Start (or continue) from where the output stands: the item's current value cancels out.
        const NiQuatTransform inverse = NiQuatTransform::Invert(lastValue);
        m_kAccumulatedTransform = m_kAccumulatedTransform.IsTransformInvalid()
                                      ? inverse
                                      : NiQuatTransform::Compose(m_kAccumulatedTransform, inverse);
        m_bReset = false;
    }
    if (m_kAccumulatedTransform.IsTransformInvalid()) {
        return false;
    }
    value = NiQuatTransform::Compose(m_kAccumulatedTransform, lastValue);
    return true;
}

void NiBlendAccumTransformInterpolator::AccumulateSingle(float time, NiObjectNET* target)
{
    AccumArrayItem& record = m_pkAccumArray[m_ucSingleIdx];
    NiInterpolator& interpolator = *m_pkSingleInterpolator;
    // At an unchanged time the record is already current, and a wrap-around must not be counted
    // twice.
    if (time == record.m_fLastTime) {
        return;
    }
    // For a steady move from 0 to 8 over times 0 to 2, going from 1.9 to 0.1 drops the item's
    // value from 7.6 to 0.4. Adding the cycle's 8 to the offset makes the output advance by 0.8
    // instead of falling back.
    if (time < record.m_fLastTime) {
        // The item wrapped around: the accumulation takes one whole cycle's change, measured once and
        // kept until the record is reset.
        if (record.m_kDeltaValue.IsTransformInvalid()) {
            float begin = 0.0f;
            float end = 0.0f;
            interpolator.GetKeyTimeRange(begin, end);
            const NiQuatTransform atBegin = TransformAt(interpolator, begin, target);
            const NiQuatTransform atEnd = TransformAt(interpolator, end, target);
            record.m_kDeltaValue = NiQuatTransform::Compose(atEnd, NiQuatTransform::Invert(atBegin));
        }
        if (!m_kAccumulatedTransform.IsTransformInvalid()) {
            m_kAccumulatedTransform = NiQuatTransform::Compose(m_kAccumulatedTransform, record.m_kDeltaValue);
        }
    }
    // Evaluated after the begin and end samples, so the interpolator is left at the requested
    // time.
    record.m_kLastValue = TransformAt(interpolator, time, target);
    record.m_fLastTime = time;
}

void NiBlendAccumTransformInterpolator::AccumulateItem(uint8_t index, float time, NiObjectNET* target)
{
    AccumArrayItem& record = m_pkAccumArray[index];
    NiInterpolator* interpolator = m_pkInterpArray[index].m_spInterpolator;
    // The stored change was already blended in; replacing it with the identity keeps it from being
    // added again.
    if (!interpolator || time == record.m_fLastTime) {
        record.m_kDeltaValue = IDENTITY_TRANSFORM;
        record.m_fLastTime = time;
        return;
    }
    // Without a usable last value, the item's present value becomes the reference. The change
    // measured below then starts from the item itself, and a new item causes no jump.
    if (m_bReset || record.m_kLastValue.IsTransformInvalid()) {
        m_bReset = false;
        record.m_kLastValue = TransformAt(*interpolator, time, target);
        record.m_kRefFrame = FrameBetween(m_kAccumulatedTransform, record.m_kLastValue);
    }

    NiQuatTransform now;
    // Time moved forward, so one change from the last value to the current one covers the step.
    if (time >= record.m_fLastTime) {
        now = TransformAt(*interpolator, time, target);
        record.m_kDeltaValue = FramedChange(record.m_kLastValue, now, record.m_kRefFrame);
    } else {
        // Wrap-around: the change up to the end of the cycle, then from its start to now.
        float begin = 0.0f;
        float end = 0.0f;
        interpolator->GetKeyTimeRange(begin, end);
        // In a cycle from 0 to 2, a step from 1.9 to 0.1 is measured as 1.9 to 2 plus 0 to 0.1.
        // The current time is sampled last, which leaves the interpolator there.
        const NiQuatTransform atEnd = TransformAt(*interpolator, end, target);
        const NiQuatTransform atBegin = TransformAt(*interpolator, begin, target);
        now = TransformAt(*interpolator, time, target);
        // This half still belongs to the old frame, so it is computed before the frame is rebuilt
        // for the start of the cycle.
        const NiQuatTransform toEnd = FramedChange(record.m_kLastValue, atEnd, record.m_kRefFrame);
        record.m_kRefFrame = FrameBetween(m_kAccumulatedTransform, atBegin);
        const NiQuatTransform fromBegin = FramedChange(atBegin, now, record.m_kRefFrame);
        record.m_kDeltaValue = NiQuatTransform::Combine(toEnd, fromBegin);
    }
    // Both are stored only now, since the comparisons and changes above need the previous ones.
    record.m_fLastTime = time;
    record.m_kLastValue = now;
}

bool NiBlendAccumTransformInterpolator::BlendChanges(NiQuatTransform& value)
{
    // Nothing accumulated yet: this update starts from the items' values themselves.
    const bool blendValues = m_kAccumulatedTransform.IsTransformInvalid();
    // The flag was taken before this assignment, which makes the accumulation valid and would hide
    // that this is the first blend.
    if (blendValues) {
        m_kAccumulatedTransform = IDENTITY_TRANSFORM;
    }
    if (m_ucArraySize == 0) {
        return false;
    }

    NiTransformBlend blend;
    for (uint8_t i = 0; i < m_ucArraySize; ++i) {
        const float weight = m_pkInterpArray[i].m_fNormalizedWeight;
        // The negated comparison also leaves out a weight that is not a number.
        if (!m_pkInterpArray[i].m_spInterpolator || !(weight > 0.0f)) {
            continue;
        }
        blend.Add(blendValues ? m_pkAccumArray[i].m_kLastValue : m_pkAccumArray[i].m_kDeltaValue, weight);
    }
    NiQuatTransform change;
    if (!blend.Result(change)) {
        return false;
    }
    // While blending, the accumulation is itself the output, so no item value is composed onto it
    // afterwards.
    m_kAccumulatedTransform = NiQuatTransform::Combine(m_kAccumulatedTransform, change);
    if (m_kAccumulatedTransform.IsTransformInvalid()) {
        return false;
    }
    value = m_kAccumulatedTransform;
    return true;
}

// Answers the current output without evaluating an item or moving time on; `value` is untouched
// when nothing has accumulated.
bool NiBlendAccumTransformInterpolator::ReadAccumulation(NiQuatTransform& value)
{
    if (m_kAccumulatedTransform.IsTransformInvalid()) {
        return false;
    }
    // A single item's accumulation is only an offset and needs the last value, just as in
    // UpdateSingle.
    if (m_ucInterpCount == 1 && m_ucSingleIdx < m_ucArraySize) {
        value = NiQuatTransform::Compose(m_kAccumulatedTransform, m_pkAccumArray[m_ucSingleIdx].m_kLastValue);
    } else {
        value = m_kAccumulatedTransform;
    }
    return true;
}

bool NiBlendAccumTransformInterpolator::SupportsTransform() const
{
    return true;
}

bool NiBlendAccumTransformInterpolator::AcceptsInterpolator(const NiInterpolator* interpolator) const
{
    // TransformAt calls UpdateTransform on each item, so an interpolator of another kind would
    // contribute nothing.
    return interpolator && interpolator->SupportsTransform();
}

// --- object operations ---

NiObject* NiBlendAccumTransformInterpolator::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiBlendAccumTransformInterpolator();
    CopyMembers(copy, context);
    return copy;
}

void NiBlendAccumTransformInterpolator::CopyMembers(NiBlendAccumTransformInterpolator* copy,
                                                    NiCloneContext& context) const
{
    NiBlendInterpolator::CopyMembers(copy, context);
    if (m_ucArraySize > 0) {
        copy->m_pkAccumArray = NiNewArray<AccumArrayItem>(m_ucArraySize);
        for (uint8_t i = 0; i < m_ucArraySize && m_pkAccumArray; ++i) {
            copy->m_pkAccumArray[i] = m_pkAccumArray[i];
        }
    }
    // Together with the copied records this lets the clone continue from the source's position;
    // with m_bReset clear, its accumulation is used as it stands.
    copy->m_kAccumulatedTransform = m_kAccumulatedTransform;
    copy->m_bReset = false;
}

void NiBlendAccumTransformInterpolator::LoadFromStream(NifStream& stream)
{
    NiBlendInterpolator::LoadFromStream(stream);
    // After a failed base read the array size cannot be relied on for the allocation and loop
    // below.
    if (stream.HasReadError()) {
        return;
    }
    if (m_ucArraySize > 0) {
        m_pkAccumArray = NiNewArray<AccumArrayItem>(m_ucArraySize);
    }
    // One record per item slot, empty slots included. The records' last update times are not in
    // the stream, so they keep their initial value.
    for (uint8_t i = 0; i < m_ucArraySize && !stream.HasReadError(); ++i) {
        AccumArrayItem& record = m_pkAccumArray[i];
        record.m_kLastValue.LoadFromStream(stream);
        record.m_kDeltaValue.LoadFromStream(stream);
        record.m_kRefFrame.LoadBinary(stream);
    }
    m_kAccumulatedTransform.LoadFromStream(stream);
}

// Written in the order LoadFromStream reads: the base part, then last value, change and frame per
// slot, then the accumulation.
void NiBlendAccumTransformInterpolator::SaveToStream(NifStream& stream)
{
    NiBlendInterpolator::SaveToStream(stream);
    for (uint8_t i = 0; i < m_ucArraySize; ++i) {
        AccumArrayItem& record = m_pkAccumArray[i];
        record.m_kLastValue.SaveToStream(stream);
        record.m_kDeltaValue.SaveToStream(stream);
        record.m_kRefFrame.SaveBinary(stream);
    }
    m_kAccumulatedTransform.SaveToStream(stream);
}

bool NiBlendAccumTransformInterpolator::IsEqualTo(const NiObject* other) const
{
    // The base comparison runs first because the cast depends on it. The per-item records are not
    // compared.
    return NiBlendInterpolator::IsEqualTo(other) &&
           static_cast<const NiBlendAccumTransformInterpolator*>(other)->m_kAccumulatedTransform ==
               m_kAccumulatedTransform;
}

void NiBlendAccumTransformInterpolator::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiBlendInterpolator::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    m_kAccumulatedTransform.CollectDebugStrings(strings);
}
