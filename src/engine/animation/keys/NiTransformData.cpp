/*
 * Keeps rotation, position and scale keys in three separate tracks and applies each whole-block
 * operation to them in that order. Loading and saving must agree on the order, because the arrays
 * follow one another in the stream. Replacing or taking keys touches a single track and leaves the
 * other two as they were.
 */
#include "engine/animation/keys/NiTransformData.h"

#include "engine/main/object/NifStream.h"

NI_IMPLEMENT_RTTI(NiTransformData, NiObject);

NiTransformData::~NiTransformData() = default;

void NiTransformData::ReplaceRotationKeys(AnimKey* keys, uint32_t count, AnimKeyType type)
{
    m_kRotKeys.Replace(keys, count, type);
}

void NiTransformData::ReplacePositionKeys(AnimKey* keys, uint32_t count, AnimKeyType type)
{
    m_kPosKeys.Replace(keys, count, type);
}

void NiTransformData::ReplaceScaleKeys(AnimKey* keys, uint32_t count, AnimKeyType type)
{
    m_kScaleKeys.Replace(keys, count, type);
}

void NiTransformData::TakePositionKeys(AnimKey* keys, uint32_t count, AnimKeyType type)
{
    m_kPosKeys.Take(keys, count, type);
}

void NiTransformData::TakeScaleKeys(AnimKey* keys, uint32_t count, AnimKeyType type)
{
    m_kScaleKeys.Take(keys, count, type);
}

void NiTransformData::EnsureKeysAtRange(float begin, float end)
{
    m_kRotKeys.EnsureKeysAtRange(begin, end);
    m_kPosKeys.EnsureKeysAtRange(begin, end);
    m_kScaleKeys.EnsureKeysAtRange(begin, end);
}

NiPointer<NiTransformData> NiTransformData::CopyForTimeRange(float begin, float end) const
{
    // The same begin is passed for all three tracks, so they stay in step: with begin 2, a key at
    // time 3 moves to 1 on whichever track holds it.
    NiPointer<NiTransformData> copy(new NiTransformData());
    m_kRotKeys.CopyRangeTo(begin, end, copy->m_kRotKeys);
    m_kPosKeys.CopyRangeTo(begin, end, copy->m_kPosKeys);
    m_kScaleKeys.CopyRangeTo(begin, end, copy->m_kScaleKeys);
    return copy;
}

void NiTransformData::LoadFromStream(NifStream& stream)
{
    NiObject::LoadFromStream(stream);
    // A failed track ends the load: && skips position after a bad rotation array, and scale is
    // read only when both succeeded, so no later array is read from a misplaced position.
    if (m_kRotKeys.Load(stream) && m_kPosKeys.Load(stream)) {
        m_kScaleKeys.Load(stream);
    }
}

void NiTransformData::SaveToStream(NifStream& stream)
{
    NiObject::SaveToStream(stream);
    m_kRotKeys.Save(stream);
    m_kPosKeys.Save(stream);
    m_kScaleKeys.Save(stream);
}

bool NiTransformData::IsEqualTo(const NiObject* other) const
{
    // Rejecting other classes first makes the cast below valid.
    if (!NiObject::IsEqualTo(other) || !NiIsKindOf(ms_kRTTI, other)) {
        return false;
    }
    const auto* data = static_cast<const NiTransformData*>(other);
    return m_kRotKeys.IsEqual(data->m_kRotKeys) && m_kPosKeys.IsEqual(data->m_kPosKeys) &&
           m_kScaleKeys.IsEqual(data->m_kScaleKeys);
}

void NiTransformData::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiObject::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringUInt("m_uiNumRotKeys", m_kRotKeys.GetNumKeys()));
    strings.Add(DebugStringUInt("m_uiNumPosKeys", m_kPosKeys.GetNumKeys()));
    strings.Add(DebugStringUInt("m_uiNumScaleKeys", m_kScaleKeys.GetNumKeys()));
}
