/*
 * Evaluates, edits, copies and streams an interpolator that pairs one held value with an optional,
 * shareable block of keys. UpdateValue answers from the held value when the time repeats;
 * otherwise SearchKeys refreshes that value from the keys, going on from the index of the previous
 * search. Without keys the held value is the constant, which is the state CollapseConstant aims
 * for. Traits supplies the key record, the invalid value and the range operations, while Derived
 * supplies the class to create and its run-time type.
 */
#pragma once
// The member bodies of NiTKeyInterpolator. Included only by the sources of the named key
// interpolators, each of which instantiates the template for its own kind (after including its key
// record header).

#include "engine/animation/keys/AnimKeyCollapse.h"
#include "engine/animation/interpolators/InterpValueIO.h"
#include "engine/animation/interpolators/NiTKeyInterpolator.h"
#include "engine/main/object/NiCloneContext.h"
#include "engine/main/object/NifStream.h"

template <class Derived, class Traits>
void NiTKeyInterpolator<Derived, Traits>::InstallKeys(AnimKey* keys, uint32_t count, AnimKeyType type,
                                                      void (Data::*install)(AnimKey*, uint32_t, AnimKeyType))
{
    // An empty install clears the keys of a block that is already attached, but never creates a
    // block just to hold nothing.
    if (count == 0) {
        if (m_spData) {
            (m_spData->*install)(nullptr, 0, AnimKeyType::None);
        }
        return;
    }
    if (!m_spData) {
        m_spData = new Data();
    }
    (m_spData->*install)(keys, count, type);
    // The index belongs to the array just replaced. Left at 40, say, it would point past the end
    // of a new array of 10 keys.
    m_uiLastIdx = 0;
}

template <class Derived, class Traits>
bool NiTKeyInterpolator<Derived, Traits>::HasKeysToSearch(float time) const
{
    // SearchKeys dereferences m_spData without a test of its own, so this must have answered true
    // before it is called.
    return time != m_fLastTime && m_spData && m_spData->GetNumKeys() > 0;
}

template <class Derived, class Traits>
typename NiTKeyInterpolator<Derived, Traits>::Value NiTKeyInterpolator<Derived, Traits>::SearchKeys(float time)
{
    uint32_t count = 0;
    AnimKeyType type = AnimKeyType::None;
    uint8_t stride = 0;
    const AnimKey* keys = m_spData->KeyArrayView(count, type, stride);
    // The stride comes from the block together with the count and type, because the search steps
    // through the records by byte size.
    return Traits::Key::KeyValueAtWithHint(time, keys, type, count, m_uiLastIdx, stride);
}

template <class Derived, class Traits>
bool NiTKeyInterpolator<Derived, Traits>::UpdateValue(float time, Value& value)
{
    if (time == m_fLastTime) {
        // The comparison is exact, so only an identical time takes this path. Here `value` is
        // written even when it is invalid, so the caller must go by the answer.
        value = m_kValue;
        return HasValidValue();
    }
    if (HasKeysToSearch(time)) {
        m_kValue = SearchKeys(time);
    }
    // Without keys the held constant passes this test and is returned for every time. On failure
    // `value` and m_fLastTime stay untouched, so the next call at the same time tries again.
    if (!HasValidValue()) {
        return false;
    }
    value = m_kValue;
    m_fLastTime = time;
    return true;
}

template <class Derived, class Traits>
void NiTKeyInterpolator<Derived, Traits>::CollapseConstant()
{
    if (!m_spData) {
        return;
    }
    uint32_t count = 0;
    AnimKeyType type = AnimKeyType::None;
    uint8_t stride = 0;
    const AnimKey* keys = m_spData->KeyArrayView(count, type, stride);
    // A block without keys has no first key to take a pose from, so the interpolator ends with no
    // data and an INVALID value, whatever it held before.
    if (count == 0 || !keys) {
        m_spData = nullptr;
        m_kValue = Traits::INVALID;
        return;
    }
    // The result goes to a local first, so m_kValue keeps its value when the keys do not collapse.
    // Linear keys of 2, 2, 2 give a pose of 2 and drop the block; 2, 2, 3 leave both as they were.
    typename Traits::Key::ValueType pose{};
    if (KeysCollapseToValue<typename Traits::Key>(keys, count, type, stride, pose)) {
        m_spData = nullptr;
        m_kValue = pose;
    }
}

template <class Derived, class Traits>
void NiTKeyInterpolator<Derived, Traits>::EnsureKeysAtRange(float begin, float end)
{
    if (m_spData) {
        Traits::EnsureKeys(*m_spData, begin, end);
    }
}

template <class Derived, class Traits>
NiInterpolatorPtr NiTKeyInterpolator<Derived, Traits>::CopyForTimeRange(float begin, float end)
{
    NiInterpolatorPtr copy = NiKeyBasedInterpolator::CopyForTimeRange(begin, end);
    // The cast relies on the base copy being of this same class, as CreateClone makes it.
    auto* keyCopy = static_cast<NiTKeyInterpolator*>(copy.Get());
    if (m_spData) {
        // A clone starts out sharing the source's block, so the cut keys are attached as the
        // copy's own data and the source keeps its full range.
        keyCopy->SetData(Traits::CutKeys(*m_spData, begin, end));
    } else if constexpr (Traits::CUT_RESTARTS_EMPTY_COPY) {
        keyCopy->m_uiLastIdx = 0;
    }
    return copy;
}

template <class Derived, class Traits>
uint16_t NiTKeyInterpolator<Derived, Traits>::GetChannelCount() const
{
    return 1;
}

template <class Derived, class Traits>
uint32_t NiTKeyInterpolator<Derived, Traits>::GetChannelKeyCount(uint16_t) const
{
    // The channel number is ignored here and in the other channel getters: channel 3 gets the same
    // answer as channel 0.
    return m_spData ? m_spData->GetNumKeys() : 0;
}

template <class Derived, class Traits>
AnimKeyType NiTKeyInterpolator<Derived, Traits>::GetChannelKeyType(uint16_t) const
{
    return m_spData ? m_spData->GetKeyType() : AnimKeyType::None;
}

template <class Derived, class Traits>
AnimKeyContent NiTKeyInterpolator<Derived, Traits>::GetChannelKeyContent(uint16_t) const
{
    return Traits::Key::CONTENT;
}

template <class Derived, class Traits>
AnimKey* NiTKeyInterpolator<Derived, Traits>::GetChannelKeys(uint16_t) const
{
    return m_spData ? m_spData->GetKeys() : nullptr;
}

template <class Derived, class Traits>
uint8_t NiTKeyInterpolator<Derived, Traits>::GetChannelKeyStride(uint16_t) const
{
    return m_spData ? m_spData->GetKeyStride() : 0;
}

template <class Derived, class Traits>
bool NiTKeyInterpolator<Derived, Traits>::IsChannelConstant(uint16_t) const
{
    // An attached block rules out a constant even when it has no keys; the data must be gone and
    // the value valid.
    return !m_spData && HasValidValue();
}

template <class Derived, class Traits>
NiObject* NiTKeyInterpolator<Derived, Traits>::CreateClone(NiCloneContext& context)
{
    auto* copy = new Derived();
    CopyMembers(copy, context);
    return copy;
}

template <class Derived, class Traits>
void NiTKeyInterpolator<Derived, Traits>::CopyMembers(NiTKeyInterpolator* copy, NiCloneContext& context) const
{
    NiKeyBasedInterpolator::CopyMembers(copy, context);
    copy->m_kValue = m_kValue;
    // Only the pointer is copied, so both interpolators use the same keys, and the search index
    // copied below fits the clone's array too.
    copy->m_spData = m_spData;
    copy->m_uiLastIdx = m_uiLastIdx;
}

template <class Derived, class Traits>
void NiTKeyInterpolator<Derived, Traits>::LoadFromStream(NifStream& stream)
{
    NiKeyBasedInterpolator::LoadFromStream(stream);
    // The order base, value, link must stay the same as in SaveToStream, or the fields that follow
    // would be misread.
    ReadInterpValue(stream, m_kValue);
    NiObject* data = stream.ReadLinkedObject();
    // A null link is accepted and means no data. An object of another kind must stop here, because
    // the static_cast below does no check.
    if (data && !NiIsKindOf(Data::ms_kRTTI, data)) {
        stream.SetReadError(Traits::WRONG_DATA);
        return;
    }
    m_spData = static_cast<Data*>(data);
}

template <class Derived, class Traits>
bool NiTKeyInterpolator<Derived, Traits>::RegisterForSave(NifStream& stream)
{
    if (!NiKeyBasedInterpolator::RegisterForSave(stream)) {
        return false;
    }
    // The block's own answer is ignored: one already registered through another interpolator does
    // not change the result for this object.
    if (m_spData) {
        m_spData->RegisterForSave(stream);
    }
    return true;
}

template <class Derived, class Traits>
void NiTKeyInterpolator<Derived, Traits>::SaveToStream(NifStream& stream)
{
    NiKeyBasedInterpolator::SaveToStream(stream);
    WriteInterpValue(stream, m_kValue);
    stream.WriteLinkId(m_spData);
}

template <class Derived, class Traits>
bool NiTKeyInterpolator<Derived, Traits>::IsEqualTo(const NiObject* other) const
{
    if (!NiKeyBasedInterpolator::IsEqualTo(other) || !NiIsKindOf(Derived::ms_kRTTI, other)) {
        return false;
    }
    const auto* interpolator = static_cast<const NiTKeyInterpolator*>(other);
    if (!(m_kValue == interpolator->m_kValue)) {
        return false;
    }
    // One block against none is unequal, and none against none is equal. Past this point both
    // exist, and they are compared by content, so separate blocks can still match.
    if (!m_spData || !interpolator->m_spData) {
        return !m_spData && !interpolator->m_spData;
    }
    return m_spData->IsEqualTo(interpolator->m_spData);
}

template <class Derived, class Traits>
void NiTKeyInterpolator<Derived, Traits>::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiKeyBasedInterpolator::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(Derived::ms_kRTTI.GetName()));
    strings.Add(InterpValueDebugString(Traits::VALUE_NAME, m_kValue));
    strings.Add(DebugStringPointer(Traits::DATA_NAME, m_spData.Get()));
}
