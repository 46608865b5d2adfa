#pragma once
// On/off keys of the None and Step kinds: time and a value byte, 0 or 1 (8 bytes; 5 in a stream,
// where any non-zero byte reads as true and true writes 1), and the bool lookups.

#include "engine/animation/keys/AnimKey.h"

class BoolKey : public AnimKey {
public:
    static constexpr AnimKeyContent CONTENT = AnimKeyContent::Bool;
    using ValueType = bool;
    static constexpr bool EMPTY_VALUE = false;
    static constexpr uint32_t STREAM_SIZE = 5;  // time, value byte

    bool m_bValue = false;

    bool GetValue() const { return m_bValue; }
    void SetValue(bool value) { m_bValue = value; }

    void LoadBinary(NifStream& stream);
    void SaveBinary(NifStream& stream) const;
    bool Equals(const BoolKey& other) const;  // time, value byte

    // --- table entries (the value is a bool) ---
    static void InterpolateNone(float u, const AnimKey* left, const AnimKey* right, void* value);  // false
    static void InterpolateStep(float u, const AnimKey* left, const AnimKey* right, void* value);

    // --- lookups (as FloatKey's). The hinted search's lastIndex tells the interval the walk ended
    // in, which a timeline uses to notice a pulse inside the last interval. ---
    static bool KeyValueAt(float t, const AnimKey* keys, AnimKeyType type, uint32_t count, uint8_t keySize);
    static bool KeyValueAtWithHint(float t, const AnimKey* keys, AnimKeyType type, uint32_t count,
                                   uint32_t& lastIndex, uint8_t keySize);
};

static_assert(sizeof(BoolKey) == 8);
