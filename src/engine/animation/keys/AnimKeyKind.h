#pragma once
// Building blocks of the key records' table entries (used by the record classes and AnimKeyOps.cpp;
// owners reach these operations through AnimKeyOps, not here).
//
// A record class K supplies: K::CONTENT, K::ValueType, K::EMPTY_VALUE (the value of an array without
// keys), GetValue/SetValue, STREAM_SIZE (bytes of one key in a stream), LoadBinary/SaveBinary (the
// stream fields) and Equals (the fields KeysEqual compares).

#include "engine/animation/keys/AnimKey.h"
#include "engine/animation/keys/AnimKeyOps.h"
#include "engine/main/object/NifStream.h"
#include "engine/system/NiMemObject.h"

#include <cstdint>

namespace anim_key {

// --- the generic entries of a kind that carries keys ---

template <class K>
AnimKey* LoadKeys(NifStream& stream, uint32_t count)
{
    if (count == 0 || !stream.CheckCount(count, K::STREAM_SIZE)) {
        return nullptr;
    }
    K* keys = NiNewArray<K>(count);
    for (uint32_t i = 0; i < count && !stream.HasReadError(); ++i) {
        keys[i].LoadBinary(stream);
    }
    if (stream.HasReadError()) {
        NiDeleteArray(keys);
        return nullptr;
    }
    return keys;
}

template <class K>
void SaveKeys(NifStream& stream, const AnimKey* keys, uint32_t count)
{
    const K* typed = static_cast<const K*>(keys);
    for (uint32_t i = 0; i < count; ++i) {
        typed[i].SaveBinary(stream);
    }
}

template <class K>
void CopyKey(AnimKey* destination, const AnimKey* source)
{
    *static_cast<K*>(destination) = *static_cast<const K*>(source);
}

template <class K>
AnimKey* CreateKeys(uint32_t count)
{
    return count ? NiNewArray<K>(count) : nullptr;
}

template <class K>
void DeleteKeys(AnimKey* keys)
{
    NiDeleteArray(static_cast<K*>(keys));
}

template <class K>
bool KeysEqual(const AnimKey* a, const AnimKey* b)
{
    return static_cast<const K*>(a)->Equals(*static_cast<const K*>(b));
}

// --- lookups (the content's KeyValueAt and KeyValueAtWithHint) ---

template <class K>
const K& KeyOf(const AnimKey* keys, uint32_t index, uint8_t keySize)
{
    return *static_cast<const K*>(GetKeyAt(keys, index, keySize));
}

template <class K>
typename K::ValueType InterpolatePair(AnimKeyType type, float u, const AnimKey* left, const AnimKey* right)
{
    typename K::ValueType value = K::EMPTY_VALUE;
    const AnimKeyOps::InterpolateFunction interpolate = AnimKeyOps::GetEntry(K::CONTENT, type).m_pfnInterpolate;
    if (interpolate) {
        interpolate(u, left, right, &value);
    }
    return value;
}

template <class K>
bool IsEulerLookup(AnimKeyType type)
{
    return K::CONTENT == AnimKeyContent::Rotation && type == AnimKeyType::Euler;
}

// The search every frame runs: forward from the caller's last-used index.
template <class K>
typename K::ValueType KeyValueAtWithHint(float t, const AnimKey* keys, AnimKeyType type, uint32_t count,
                                         uint32_t& lastIndex, uint8_t keySize)
{
    if (count == 0 || !keys) {
        return K::EMPTY_VALUE;
    }
    if (IsEulerLookup<K>(type)) {
        // The Euler key evaluates its own axis tracks at the absolute time.
        return InterpolatePair<K>(type, t, keys, nullptr);
    }
    if (count == 1) {
        return KeyOf<K>(keys, 0, keySize).GetValue();
    }
    // A hint from an earlier, longer array is no better than a hint past t: start again at 0.
    uint32_t lo = lastIndex;
    if (lo >= count || GetKeyAt(keys, lo, keySize)->m_fTime > t) {
        lo = 0;
    }
    while (lo + 1 <= count - 1 && GetKeyAt(keys, lo + 1, keySize)->m_fTime < t) {
        ++lo;
    }
    if (lo + 1 > count - 1) {
        // After the last key; the index still tells the caller which interval the walk ended in.
        lastIndex = lo;
        return KeyOf<K>(keys, lo, keySize).GetValue();
    }
    const AnimKey* left = GetKeyAt(keys, lo, keySize);
    const AnimKey* right = GetKeyAt(keys, lo + 1, keySize);
    const float u = (t - left->m_fTime) / (right->m_fTime - left->m_fTime);
    const typename K::ValueType value = InterpolatePair<K>(type, u, left, right);
    lastIndex = lo;
    return value;
}

// The plain lookup: clamped to the first and last key's values outside the keys' time span.
template <class K>
typename K::ValueType KeyValueAt(float t, const AnimKey* keys, AnimKeyType type, uint32_t count, uint8_t keySize)
{
    if (count == 0 || !keys) {
        return K::EMPTY_VALUE;
    }
    uint32_t hint = 0;
    if (!IsEulerLookup<K>(type)) {
        if (keys->m_fTime > t) {
            return KeyOf<K>(keys, 0, keySize).GetValue();
        }
        const K& last = KeyOf<K>(keys, count - 1, keySize);
        if (last.m_fTime < t) {
            return last.GetValue();
        }
    }
    return KeyValueAtWithHint<K>(t, keys, type, count, hint, keySize);
}

// --- insertion ---

// Inserts a key at `time` holding the value there; Bezier float and position keys between two keys
// split their neighbours' tangents (K::SplitTangents) so the curve keeps its shape.
template <class K, AnimKeyType TYPE>
bool InsertKey(float time, AnimKey*& keys, uint32_t& count)
{
    uint32_t position = 0;
    if (!FindInsertPosition(time, keys, count, position, sizeof(K))) {
        return false;
    }
    const K* old = static_cast<const K*>(keys);
    K* fresh = NiNewArray<K>(count + 1);
    for (uint32_t i = 0; i < position; ++i) {
        fresh[i] = old[i];
    }
    for (uint32_t i = position; i < count; ++i) {
        fresh[i + 1] = old[i];
    }
    K& key = fresh[position];
    key.m_fTime = time;
    key.SetValue(KeyValueAt<K>(time, keys, TYPE, count, sizeof(K)));
    if constexpr (TYPE == AnimKeyType::Bezier && K::CONTENT != AnimKeyContent::Rotation) {
        if (position > 0 && position < count) {
            K::SplitTangents(fresh[position - 1], key, fresh[position + 1]);
        }
    }
    NiDeleteArray(static_cast<K*>(keys));
    keys = fresh;
    ++count;
    AnimKeyOps::FillDerived(K::CONTENT, TYPE, keys, count, sizeof(K));
    return true;
}

// --- shared maths ---

// The cubic Hermite segment between two keys: value V0 and out-tangent out0 of the left key, V1
// and in-tangent in1 of the right key. For floats and, per component, for points.
template <class V>
V Hermite(float u, const V& v0, const V& out0, const V& v1, const V& in1)
{
    const V d = v1 - v0;
    const V a = d * 3.0f - (in1 + out0 * 2.0f);
    const V b = out0 + in1 - d * 2.0f;
    return v0 + (out0 + (a + b * u) * u) * u;
}

// The slope (per second) at time t of the Hermite segment [t0, t1], used to split it at t.
template <class V>
V HermiteSlope(float t, float t0, float t1, const V& v0, const V& out0, const V& v1, const V& in1)
{
    const float span = t1 - t0;
    const float s = (t - t0) / span;
    const V d = v1 - v0;
    return (out0 + ((out0 - d * 2.0f + in1) * (3.0f * s) + (d * 3.0f - out0 * 2.0f - in1) * 2.0f) * s) / span;
}

// The in- and out-tangents of tension/continuity/bias keys, from each key's neighbours. The ends
// mirror their one neighbour and use spans of 1. Nothing for fewer than 2 keys.
template <class K, class V, V K::*IN_TANGENT, V K::*OUT_TANGENT>
void FillTcbTangents(AnimKey* keys, uint32_t count, uint8_t keySize)
{
    if (count < 2) {
        return;
    }
    auto keyAt = [&](uint32_t i) -> K& { return *static_cast<K*>(GetKeyAt(keys, i, keySize)); };
    for (uint32_t i = 0; i < count; ++i) {
        K& key = keyAt(i);
        const V point = key.GetValue();
        V previous{};
        V next{};
        float spanBefore = 1.0f;
        float spanAfter = 1.0f;
        if (i == 0) {
            next = keyAt(1).GetValue();
            previous = point * 2.0f - next;
        } else if (i == count - 1) {
            previous = keyAt(i - 1).GetValue();
            next = point * 2.0f - previous;
        } else {
            previous = keyAt(i - 1).GetValue();
            next = keyAt(i + 1).GetValue();
            spanBefore = key.m_fTime - keyAt(i - 1).m_fTime;
            spanAfter = keyAt(i + 1).m_fTime - key.m_fTime;
        }
        const float a = (1.0f - key.m_fTension) * 0.5f;
        const float c = key.m_fContinuity;
        const float b = key.m_fBias;
        const V in = point - previous;
        const V out = next - point;
        const float spans = spanBefore + spanAfter;
        key.*IN_TANGENT = (in * (a * (1.0f - c) * (1.0f + b)) + out * (a * (1.0f + c) * (1.0f - b))) *
                          (2.0f * spanBefore / spans);
        key.*OUT_TANGENT = (in * (a * (1.0f + c) * (1.0f + b)) + out * (a * (1.0f - c) * (1.0f - b))) *
                           (2.0f * spanAfter / spans);
    }
}

} // namespace anim_key
