#pragma once
// The key operation table: for each of the 21 registered record kinds, the operations every owner
// of a key array dispatches through, and the key size (stride) of the kind.
//
// The table has 36 slots, content * 6 + type. Slots of kinds that do not exist (Bool Linear, any
// Text kind, Euler for anything but rotations, ...) have every entry null and key size 0, and so
// does any (content, type) pair outside the table: a value read from a stream may be anything.
// The None kinds exist but have no load, save, copy, create or delete: they carry no keys.
//
// The table is constant data, complete before any code runs; it is read from any thread.
// Key arrays carry no locks: an owner must not change its array while another thread reads it.

#include "engine/animation/keys/AnimKey.h"

#include <cstdint>

class NiPoint3;
class NifStream;

class AnimKeyOps {
public:
    // Creates the array and reads `count` keys in the kind's stream layout. Null, with the stream's
    // read error set, when the stream cannot hold them (checked before anything is allocated).
    using LoadKeysFunction = AnimKey* (*)(NifStream& stream, uint32_t count);
    using SaveKeysFunction = void (*)(NifStream& stream, const AnimKey* keys, uint32_t count);
    using CopyKeyFunction = void (*)(AnimKey* destination, const AnimKey* source);
    // An engine array of `count` keys with the count word in front; every field starts at zero
    // (rotations as (0, 0, 0, 0)). Released with the kind's DeleteKeys.
    using CreateKeysFunction = AnimKey* (*)(uint32_t count);
    using DeleteKeysFunction = void (*)(AnimKey* keys);  // null is ignored
    using KeysEqualFunction = bool (*)(const AnimKey* a, const AnimKey* b);  // exact float equality
    // Computes the derived fields (tangents, coefficients, control quaternions) over a whole array;
    // owners run it after every load, the insert operations run it themselves.
    using FillDerivedFunction = void (*)(AnimKey* keys, uint32_t count, uint8_t keySize);
    // Inserts a key at `time` holding the value there; may replace the array. False, with array and
    // count unchanged, when a key already has that time.
    using InsertKeyFunction = bool (*)(float time, AnimKey*& keys, uint32_t& count);
    // The value between two keys at the normalised time u = (t - t_left) / (t_right - t_left),
    // written to `value` (float, NiPoint3, NiQuaternion, NiColorRGBA or bool by content). The Euler
    // kind takes the absolute time and the array's first key instead, and no right key.
    using InterpolateFunction = void (*)(float u, const AnimKey* left, const AnimKey* right, void* value);
    // Position kinds: first and second rate of change of the point with respect to u.
    using DerivativeFunction = void (*)(float u, const AnimKey* left, const AnimKey* right, NiPoint3& vector);
    // Position kinds: the largest sampled curvature over all segments of an array.
    using MaxCurvatureFunction = float (*)(const AnimKey* keys, uint32_t count);

    struct Entry {
        LoadKeysFunction m_pfnLoadKeys;
        SaveKeysFunction m_pfnSaveKeys;
        CopyKeyFunction m_pfnCopyKey;
        CreateKeysFunction m_pfnCreateKeys;
        DeleteKeysFunction m_pfnDeleteKeys;
        KeysEqualFunction m_pfnKeysEqual;
        FillDerivedFunction m_pfnFillDerived;
        InsertKeyFunction m_pfnInsertKey;
        InterpolateFunction m_pfnInterpolate;
        DerivativeFunction m_pfnVelocityAt;
        DerivativeFunction m_pfnAccelerationAt;
        MaxCurvatureFunction m_pfnMaxCurvature;
    };

    static constexpr uint32_t SLOT_COUNT = ANIM_KEY_CONTENT_COUNT * ANIM_KEY_TYPE_COUNT;

    // content * 6 + type, or SLOT_COUNT when either lies outside its range.
    static uint32_t SlotIndex(AnimKeyContent content, AnimKeyType type);
    // The entries of a kind; an entry of nulls for a kind that does not exist.
    static const Entry& GetEntry(AnimKeyContent content, AnimKeyType type);
    static bool IsRegistered(AnimKeyContent content, AnimKeyType type);  // one of the 21 kinds
    static uint8_t KeySize(AnimKeyContent content, AnimKeyType type);    // 0 for a kind that does not exist

    // --- dispatch: a missing entry does nothing, creates nothing and loads nothing ---
    static AnimKey* LoadKeys(AnimKeyContent content, AnimKeyType type, NifStream& stream, uint32_t count);
    static void SaveKeys(AnimKeyContent content, AnimKeyType type, NifStream& stream, const AnimKey* keys,
                         uint32_t count);
    static void CopyKey(AnimKeyContent content, AnimKeyType type, AnimKey* destination, const AnimKey* source);
    static AnimKey* CreateKeys(AnimKeyContent content, AnimKeyType type, uint32_t count);
    static void DeleteKeys(AnimKeyContent content, AnimKeyType type, AnimKey* keys);
    // False for a kind that does not exist.
    static bool KeysEqual(AnimKeyContent content, AnimKeyType type, const AnimKey* a, const AnimKey* b);
    static void FillDerived(AnimKeyContent content, AnimKeyType type, AnimKey* keys, uint32_t count, uint8_t keySize);
    static bool InsertKey(AnimKeyContent content, AnimKeyType type, float time, AnimKey*& keys, uint32_t& count);
};

// --- operations over whole arrays ---

// Where a key at time t belongs: true with the index of the first key later than t (count when
// none is); false when a key has time t already (also when t does not compare, a NaN).
bool FindInsertPosition(float t, const AnimKey* keys, uint32_t count, uint32_t& position, uint8_t keySize);

// Makes sure keys exist at t0 and at t1 (the kind's InsertKey at each; an existing time is kept).
// A single key at t0 is left alone. Euler arrays: the same on each axis of the first key that has
// keys. Kinds without InsertKey (None) are left alone. May replace the array.
void InsertKeysAt(AnimKeyContent content, AnimKeyType type, AnimKey*& keys, uint32_t& count, float t0, float t1);

// A new array of copies of the keys with t0 <= time <= t1, each time made relative to t0; derived
// fields are copied as they are. Null and 0 when no key lies in the range. Euler arrays: one new
// key whose axes hold the range of each axis of the first key.
void CopyKeysInRange(AnimKeyContent content, AnimKeyType type, const AnimKey* keys, uint32_t count, float t0,
                     float t1, AnimKey*& outKeys, uint32_t& outCount);

// --- how owners stream a key array ---

// Reads the count (u32) and, when it is not 0, the type (u32) and the keys, then fills the derived
// fields. The outputs are what the owner should hold: a None type or a count of 0 gives no keys
// (all four zero). False, with the stream's read error set and nothing allocated, when the count
// does not fit in the data that follows or the (content, type) pair has no key kind.
bool LoadKeyArray(NifStream& stream, AnimKeyContent content, AnimKey*& keys, uint32_t& count, AnimKeyType& type,
                  uint8_t& keySize);
// The part of LoadKeyArray after the count and the type, for owners whose older files do not store
// the type. The same outputs and the same checks.
bool LoadKeysOfType(NifStream& stream, AnimKeyContent content, uint32_t numKeys, AnimKeyType keyType,
                    AnimKey*& keys, uint32_t& count, AnimKeyType& type, uint8_t& keySize);
// Writes the count and, when keys exist, the type and the keys.
void SaveKeyArray(NifStream& stream, AnimKeyContent content, const AnimKey* keys, uint32_t count, AnimKeyType type);
