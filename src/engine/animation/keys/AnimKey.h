#pragma once
// The common head of every animation key record, and the two numbers that name a record kind.
//
// A keyframed channel is a contiguous array of fixed-size records of one kind; a kind is the pair
// (content, interpolation type). Owners hold an array as four values: pointer to the first key,
// count, type and key size (the stride, AnimKeyOps::KeySize), and step through it by the key size
// with GetKeyAt, so one owner class serves every kind. Keys are ordered by strictly increasing time.

#include <cstddef>
#include <cstdint>

class NifStream;

// What a key stores. A 32-bit value where stored.
enum class AnimKeyContent : uint32_t {
    Float = 0,     // FloatKey and its subclasses
    Position = 1,  // PositionKey ...
    Rotation = 2,  // RotationKey ...
    Color = 3,     // ColorKey
    Text = 4,      // reserved: no key kind has this content (text keys are stored elsewhere)
    Bool = 5,      // BoolKey
    None = 6,      // no keys at all: what an interpolator answers for a channel it does not have
};

// How values between keys are obtained. A 32-bit value in streams and in every owner.
enum class AnimKeyType : uint32_t {
    None = 0,    // no interpolation; streams carry no keys of this type
    Linear = 1,  // straight blend of the two neighbouring keys
    Bezier = 2,  // cubic segment with stored tangents
    Tcb = 3,     // cubic segment with tangents derived from tension, continuity and bias
    Euler = 4,   // rotations only: three float tracks (X, Y, Z angles) inside one key
    Step = 5,    // the left key's value holds until the next key's time
};

constexpr uint32_t ANIM_KEY_CONTENT_COUNT = 6;  // the contents of key kinds (None is not one)
constexpr uint32_t ANIM_KEY_TYPE_COUNT = 6;

class AnimKey {
public:
    float m_fTime = 0.0f;  // seconds; every record kind begins with it
};

// Key `index` of an array whose records are `keySize` bytes apart.
inline AnimKey* GetKeyAt(AnimKey* keys, uint32_t index, uint8_t keySize)
{
    return reinterpret_cast<AnimKey*>(reinterpret_cast<unsigned char*>(keys) + static_cast<size_t>(index) * keySize);
}
inline const AnimKey* GetKeyAt(const AnimKey* keys, uint32_t index, uint8_t keySize)
{
    return reinterpret_cast<const AnimKey*>(reinterpret_cast<const unsigned char*>(keys) +
                                            static_cast<size_t>(index) * keySize);
}

// The key time as one 32-bit float: the first field of every kind's stream layout.
void ReadKeyTime(AnimKey& key, NifStream& stream);
void WriteKeyTime(const AnimKey& key, NifStream& stream);
