#pragma once
// The rotation key of the Euler kind: three float key tracks (X, Y, Z angles in radians) inside one
// key, turned into a quaternion at a time. An Euler array normally holds exactly one key and only
// its first key is evaluated; its own time and quaternion are not used.
//
// The key owns its axis arrays: releasing the key (the kind's DeleteKeys) releases them. Keys are
// copied only through the kind's CopyKey, which gives the copy arrays of its own.

#include "engine/animation/keys/FloatKey.h"
#include "engine/animation/keys/RotationKey.h"

class EulerRotationKey : public RotationKey {
public:
    static constexpr uint32_t AXIS_COUNT = 3;  // X, Y, Z
    // The least one key takes in a stream: the three axis counts.
    static constexpr uint32_t STREAM_SIZE = 12;

    uint32_t m_auiNumKeys[AXIS_COUNT] = {};
    AnimKeyType m_aeKeyType[AXIS_COUNT] = {};  // float key type of each axis
    uint8_t m_aucKeySize[AXIS_COUNT] = {};     // 0 for an axis without keys
    FloatKey* m_apkKeys[AXIS_COUNT] = {};      // null for an axis without keys
    // Each axis's lookup hint; changed by evaluation, so a const key still evaluates.
    mutable uint32_t m_auiLastIdx[AXIS_COUNT] = {};

    EulerRotationKey() = default;
    ~EulerRotationKey();
    EulerRotationKey(const EulerRotationKey&) = delete;
    EulerRotationKey& operator=(const EulerRotationKey&) = delete;

    bool Equals(const EulerRotationKey& other) const;  // per axis: count, type, key size, every key

    // --- table entries ---
    // Files before 10.1.0.104 carry one unused word before each key's axes; it is never written.
    // Each axis count is checked against what its own type takes in the stream.
    static AnimKey* LoadKeys(NifStream& stream, uint32_t count);
    static void SaveKeys(NifStream& stream, const AnimKey* keys, uint32_t count);
    // Per axis: count, type, key size and a new array of copies; time, quaternion and hints are not
    // copied. Arrays the destination held are released first.
    static void CopyKey(AnimKey* destination, const AnimKey* source);
    static bool KeysEqual(const AnimKey* a, const AnimKey* b);
    static void FillDerived(AnimKey* keys, uint32_t count, uint8_t keySize);  // each axis's float fill
    // Creates one key when there is none; inserts at t on each axis that has keys. True when any did.
    static bool InsertKey(float time, AnimKey*& keys, uint32_t& count);
    // `time` is the absolute time, `left` the array's first key; `right` is not used.
    static void Interpolate(float time, const AnimKey* left, const AnimKey* right, void* value);
};

static_assert(sizeof(EulerRotationKey) == (sizeof(void*) == 4 ? 72 : 88),
              "time, quaternion, 3 counts, 3 types, 3 sizes, 3 arrays, 3 hints");

// The rotation of the key at absolute time t: each axis angle from its float track (hinted lookup,
// 0 for an axis without keys), combined as qZ * qY * qX (the rotation about X applied first).
NiQuaternion EulerToQuaternion(float t, const EulerRotationKey& key);

// Releases each axis array and sets each axis's count, type and array to zero.
void ClearEulerAxes(EulerRotationKey& key);
// Clears the key, then takes the three tracks (the key owns the arrays from now on); every hint
// starts at 0 and each key size is the float KeySize of the axis type (0 for an axis without keys).
void SetEulerAxes(EulerRotationKey& key, const uint32_t counts[3], const AnimKeyType types[3],
                  FloatKey* const arrays[3]);
