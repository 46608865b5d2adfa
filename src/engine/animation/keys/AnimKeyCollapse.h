#pragma once
// The test every keyed interpolator's CollapseConstant makes: may a key array be replaced by one
// pose value? A single key always may; more keys only when they are linear or step keys that all
// hold the first key's value (curved keys of equal values may still bulge between the keys).
// Euler rotation keys never do: their value lives in their axis tracks, not in the key.

#include "engine/animation/keys/AnimKey.h"

#include <cstdint>

// K is the key record class of the array's content (FloatKey, ColorKey, BoolKey, ...). True, with
// the value, when the array collapses; false for an empty array.
template <class K>
bool KeysCollapseToValue(const AnimKey* keys, uint32_t count, AnimKeyType type, uint8_t keySize,
                         typename K::ValueType& value)
{
    if (!keys || count == 0) {
        return false;
    }
    if (K::CONTENT == AnimKeyContent::Rotation && type == AnimKeyType::Euler) {
        return false;
    }
    const K& first = *static_cast<const K*>(keys);
    if (count > 1) {
        if (type != AnimKeyType::Linear && type != AnimKeyType::Step) {
            return false;
        }
        for (uint32_t i = 1; i < count; ++i) {
            if (!(static_cast<const K*>(GetKeyAt(keys, i, keySize))->GetValue() == first.GetValue())) {
                return false;
            }
        }
    }
    value = first.GetValue();
    return true;
}
