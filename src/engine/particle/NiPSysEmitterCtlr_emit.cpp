// NiPSysEmitterCtlr: the per-frame update that decides which particles are born, and the emission
// step that hands them to the emitter.
#include "engine/particle/NiPSysEmitterCtlr.h"

#include "engine/animation/keys/BoolKey.h"
#include "engine/animation/interpolators/NiBlendBoolInterpolator.h"
#include "engine/animation/interpolators/NiBlendFloatInterpolator.h"
#include "engine/animation/interpolators/NiBoolInterpolator.h"
#include "engine/animation/interpolators/NiFloatInterpolator.h"
#include "engine/animation/interpolators/NiKeyBasedInterpolator.h"
#include "engine/particle/NiPSysEmitter.h"
#include "engine/particle/NiParticleSystem.h"

#include <algorithm>
#include <cmath>

namespace {

// The key array of an interpolator's first channel when it holds keys of `content`; empty otherwise.
struct KeyList {
    const AnimKey* m_pkKeys = nullptr;
    uint32_t m_uiCount = 0;
    AnimKeyType m_eType = AnimKeyType::None;
    uint8_t m_ucStride = 0;

    float TimeAt(uint32_t index) const { return GetKeyAt(m_pkKeys, index, m_ucStride)->m_fTime; }
    bool OnAt(uint32_t index) const
    {
        return static_cast<const BoolKey*>(GetKeyAt(m_pkKeys, index, m_ucStride))->GetValue();
    }
    bool ValueAt(float time) const { return BoolKey::KeyValueAt(time, m_pkKeys, m_eType, m_uiCount, m_ucStride); }
};

KeyList KeysOf(const NiInterpolator* interpolator, AnimKeyContent content)
{
    const auto* keyed = NiTypeCastTo<NiKeyBasedInterpolator>(const_cast<NiInterpolator*>(interpolator));
    KeyList list;
    if (!keyed || keyed->GetChannelCount() == 0 || keyed->GetChannelKeyContent(0) != content) {
        return list;
    }
    list.m_pkKeys = keyed->GetChannelKeys(0);
    list.m_uiCount = list.m_pkKeys ? keyed->GetChannelKeyCount(0) : 0;
    list.m_eType = keyed->GetChannelKeyType(0);
    list.m_ucStride = keyed->GetChannelKeyStride(0);
    return list;
}

// Holds a valid pose value and no keys.
bool IsConstant(const NiInterpolator* interpolator)
{
    const auto* keyed = NiTypeCastTo<NiKeyBasedInterpolator>(const_cast<NiInterpolator*>(interpolator));
    return keyed && keyed->GetChannelCount() > 0 && keyed->IsChannelConstant(0);
}

constexpr uint32_t NO_KEY = 0xFFFFFFFFu;

// The key that opens the on-period to emit next (the walk's B).
uint32_t FindOnKey(const KeyList& keys, bool wasOn, float previous, float t, bool wrapped)
{
    if (wasOn) {
        // Still on: the period began just after the last off key at or before `previous`.
        uint32_t on = 0;
        for (uint32_t i = 0; i < keys.m_uiCount && keys.TimeAt(i) <= previous; ++i) {
            if (!keys.OnAt(i)) {
                on = i + 1;
            }
        }
        return on < keys.m_uiCount ? on : NO_KEY;
    }
    for (uint32_t i = 0; i < keys.m_uiCount; ++i) {
        const float time = keys.TimeAt(i);
        if (keys.OnAt(i) && time > previous && (wrapped || time <= t)) {
            return i;
        }
    }
    if (!wrapped) {
        return NO_KEY;
    }
    for (uint32_t i = 0; i < keys.m_uiCount && keys.TimeAt(i) < t; ++i) {
        if (keys.OnAt(i)) {
            return i;
        }
    }
    return NO_KEY;
}

// The key that closes the period opened by `on` (the walk's P): the first off key from it on, else
// the last key.
uint32_t FindOffKey(const KeyList& keys, uint32_t on)
{
    for (uint32_t i = on; i < keys.m_uiCount; ++i) {
        if (!keys.OnAt(i)) {
            return i;
        }
    }
    return keys.m_uiCount - 1;
}

float Midpoint(float from, float to)
{
    return from + (to - from) * 0.5f;
}

} // namespace

template <class Plain, class Blend>
bool NiPSysEmitterCtlr::ResolveSource(NiInterpolator* held, Source& source)
{
    if (NiIsKindOf(Plain::ms_kRTTI, held)) {
        source.m_pkInterpolator = held;
        return true;
    }
    auto* blend = NiTypeCastTo<Blend>(held);
    if (!blend) {
        return false;
    }
    blend->NormalizeWeights();
    const uint8_t index = blend->IndexOfHighestWeight();
    const NiBlendInterpolator::InterpArrayItem* item =
        index == NiBlendInterpolator::INVALID_INDEX ? nullptr : blend->GetItem(index);
    if (!item || !item->m_spInterpolator) {
        return false;
    }
    source.m_pkInterpolator = item->m_spInterpolator;
    source.m_bFromBlend = true;
    // A blend keeps the time of its only item apart from the item array.
    source.m_fItemTime = blend->GetInterpCount() == 1 ? blend->GetSingleTime() : item->m_fUpdateTime;
    return true;
}

float NiPSysEmitterCtlr::RateAt(const Source& rate, float time)
{
    float value = 0.0f;
    return rate.m_pkInterpolator->UpdateFloat(time, GetTarget(), value) ? value : 0.0f;
}

bool NiPSysEmitterCtlr::ActiveAt(const Source& active, float time)
{
    const KeyList keys = KeysOf(active.m_pkInterpolator, AnimKeyContent::Bool);
    if (keys.m_uiCount > 0) {
        return keys.ValueAt(time);
    }
    bool on = false;
    return active.m_pkInterpolator->UpdateBool(time, GetTarget(), on) && on;
}

void NiPSysEmitterCtlr::EmitForWindow(float emissionTime, float windowEnd, float previous, float anchor, float end,
                                      float rate)
{
    if (!(rate > 0.0f) || !(end > anchor) || !(anchor < windowEnd) || !(end > previous)) {
        return;
    }
    auto* emitter = ModifierAs<NiPSysEmitter>();
    if (!emitter) {
        return;
    }
    const float covered = std::min(end, windowEnd) - anchor;
    const float emitted = anchor <= previous ? previous - anchor : 0.0f;
    // The grid counts are taken in double precision: a product beyond the 32-bit range (a huge
    // rate or span) must not reach an integer conversion, and the batch is bounded anyway.
    const double whole = std::trunc(static_cast<double>(rate * covered));
    const double before = std::trunc(static_cast<double>(rate * emitted));
    const double difference = whole - before;
    uint16_t count = 0;
    if (difference >= MAX_BATCH) {
        count = MAX_BATCH;
    } else if (difference > 0.0) {
        count = static_cast<uint16_t>(difference);
    }
    if (count == 0) {
        return;
    }
    if (m_kAges.capacity() < count) {
        size_t capacity = std::max<size_t>(m_kAges.capacity(), 1);
        while (capacity < count) {
            capacity *= 2;
        }
        m_kAges.reserve(capacity);
    }
    m_kAges.resize(count);
    const float step = 1.0f / rate;
    for (uint16_t j = 0; j < count; ++j) {
        m_kAges[j] = covered - static_cast<float>(before + j + 1) * step;
    }
    emitter->EmitParticles(emissionTime, count, m_kAges.data());
}

void NiPSysEmitterCtlr::Update(float time)
{
    if (time < GetLastTime()) {
        m_fLastEmissionTime = EMISSION_TIME_UNSET;
    }
    auto* system = NiTypeCastTo<NiParticleSystem>(GetTarget());
    if (!system || !ModifierAs<NiPSysEmitter>()) {
        return;
    }
    if (IsManagerControlled()) {
        SetLastScaledTime(NiInterpolator::NO_TIME);
    }
    if (SkipUpdate(time) || !m_spInterpolator || !m_spActiveInterpolator) {
        return;
    }
    Source rate;
    Source active;
    if (!ResolveSource<NiFloatInterpolator, NiBlendFloatInterpolator>(m_spInterpolator, rate) ||
        !ResolveSource<NiBoolInterpolator, NiBlendBoolInterpolator>(m_spActiveInterpolator, active)) {
        return;
    }
    float t = GetLastScaledTime();
    if (rate.m_bFromBlend || active.m_bFromBlend) {
        t = rate.m_bFromBlend ? rate.m_fItemTime : NiInterpolator::NO_TIME;
    }

    // A sequence switched the birth rate: start again from here rather than emit for the gap.
    if (IsManagerControlled() && rate.m_pkInterpolator != m_pkLastBirthRate) {
        m_fLastEmissionTime = t;
        m_bLastActive = ActiveAt(active, t);
        m_pkLastBirthRate = rate.m_pkInterpolator;
        return;
    }
    m_pkLastBirthRate = rate.m_pkInterpolator;

    const float systemTime = system->GetLastUpdateTime();
    if (KeysOf(active.m_pkInterpolator, AnimKeyContent::Bool).m_uiCount > 0) {
        WalkActiveKeys(rate, active, t, systemTime);
    } else if (IsConstant(active.m_pkInterpolator)) {
        EmitWithConstantActive(rate, active, t, systemTime);
    }
}

void NiPSysEmitterCtlr::EmitWithConstantActive(const Source& rate, const Source& active, float t, float systemTime)
{
    if (!ActiveAt(active, 0.0f)) {
        return;
    }
    const float previous = m_fLastEmissionTime;
    m_fLastEmissionTime = t;
    if (previous == EMISSION_TIME_UNSET) {
        // The first update has no earlier time to emit from: it only records this one.
        m_bLastActive = true;
        return;
    }
    const KeyList rateKeys = KeysOf(rate.m_pkInterpolator, AnimKeyContent::Float);
    if (rateKeys.m_uiCount == 0) {
        // Constant rate: the grid is anchored at time 0; a wrapped time starts again from there.
        float from = previous;
        float elapsed = t - previous;
        if (previous > t) {
            from = 0.0f;
            elapsed = t;
        }
        EmitForWindow(systemTime + elapsed, t, from, 0.0f, t, RateAt(rate, 0.0f));
        return;
    }
    // Keyed rate: the grid is anchored at the first key; a wrap first finishes the old cycle.
    const float first = rateKeys.TimeAt(0);
    const float last = rateKeys.TimeAt(rateKeys.m_uiCount - 1);
    float from = previous;
    float offset = 0.0f;
    if (t < from) {
        EmitForWindow(systemTime + (last - from), last, from, first, last, RateAt(rate, Midpoint(from, last)));
        offset = last - from;
        from = first;
    }
    EmitForWindow(systemTime + (t - from) + offset, t, from, first, t, RateAt(rate, Midpoint(from, t)));
}

void NiPSysEmitterCtlr::WalkActiveKeys(const Source& rate, const Source& active, float t, float systemTime)
{
    const KeyList keys = KeysOf(active.m_pkInterpolator, AnimKeyContent::Bool);
    const bool onNow = keys.ValueAt(t);
    float previous = m_fLastEmissionTime;
    bool wasOn = m_bLastActive;
    m_fLastEmissionTime = t;
    m_bLastActive = onNow;
    if (previous == EMISSION_TIME_UNSET) {
        return;  // the first keyed update only records the time and state
    }

    const float first = keys.TimeAt(0);
    const float last = keys.TimeAt(keys.m_uiCount - 1);
    const float cycle = GetEndKeyTime() - GetBeginKeyTime();
    float offset = 0.0f;  // time already emitted for an old cycle before the walk went back to its start
    bool restarted = false;
    // Every pass either stops or moves `previous` forward to a later window end; the bound only
    // guards against key tracks that would keep it in place.
    for (uint32_t pass = 0; pass <= 2 * keys.m_uiCount + 2; ++pass) {
        const bool wrapped = t < previous;
        const uint32_t on = FindOnKey(keys, wasOn, previous, t, wrapped);
        if (on == NO_KEY) {
            return;
        }
        const uint32_t off = FindOffKey(keys, on);
        const float onTime = keys.TimeAt(on);
        const float offTime = keys.TimeAt(off);
        const float emissionTime = systemTime + (t - previous) + (wrapped ? cycle : 0.0f) + offset;
        float windowEnd = t;
        if (!wrapped && t > offTime) {
            windowEnd = offTime;
            EmitForWindow(emissionTime, offTime, previous, onTime, offTime, RateAt(rate, Midpoint(onTime, offTime)));
        } else if (!wrapped) {
            EmitForWindow(emissionTime, t, previous, onTime, offTime, RateAt(rate, t));
        } else if (previous < offTime) {
            // The rest of the old cycle's on-period; then the new cycle from its first key up to t.
            EmitForWindow(emissionTime, last, previous, onTime, offTime, RateAt(rate, Midpoint(onTime, offTime)));
            if (restarted || t < first) {
                return;
            }
            restarted = true;
            offset += cycle + first - previous;
            previous = first;
            wasOn = keys.OnAt(0);
            continue;
        } else {
            const float closing = std::min(t, offTime);
            EmitForWindow(emissionTime, t, first, onTime, closing, RateAt(rate, Midpoint(onTime, closing)));
        }
        if (!(t > offTime) || !(windowEnd > previous)) {
            return;
        }
        wasOn = keys.ValueAt(windowEnd);
        previous = windowEnd;
    }
}
