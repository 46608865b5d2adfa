#pragma once
// The key block of a keyframed transform: three independent tracks, rotation (rotation keys; an
// Euler track is one key holding three float axis tracks), position (point keys) and scale (float
// keys). Transform interpolators read it; clones share it (its CreateClone is NiObject's).

#include "engine/animation/keys/AnimKeyTrack.h"
#include "engine/main/object/NiObject.h"

#include <cstdint>

class NiTransformData : public NiObject {
    NI_DECLARE_STREAMABLE(NiTransformData)

public:
    NiTransformData() = default;  // three empty tracks
    ~NiTransformData() override;  // releases the three arrays (Euler axis tracks included)

    // --- the tracks ---
    uint32_t GetNumRotKeys() const { return m_kRotKeys.GetNumKeys(); }
    AnimKey* GetRotKeys() const { return m_kRotKeys.GetKeys(); }
    AnimKeyType GetRotKeyType() const { return m_kRotKeys.GetKeyType(); }
    uint8_t GetRotKeyStride() const { return m_kRotKeys.GetKeySize(); }
    uint32_t GetNumPosKeys() const { return m_kPosKeys.GetNumKeys(); }
    AnimKey* GetPosKeys() const { return m_kPosKeys.GetKeys(); }
    AnimKeyType GetPosKeyType() const { return m_kPosKeys.GetKeyType(); }
    uint8_t GetPosKeyStride() const { return m_kPosKeys.GetKeySize(); }
    uint32_t GetNumScaleKeys() const { return m_kScaleKeys.GetNumKeys(); }
    AnimKey* GetScaleKeys() const { return m_kScaleKeys.GetKeys(); }
    AnimKeyType GetScaleKeyType() const { return m_kScaleKeys.GetKeyType(); }
    uint8_t GetScaleKeyStride() const { return m_kScaleKeys.GetKeySize(); }

    // Each releases the track's keys, then takes `keys` when keys and count are both non-zero (the
    // block owns them from now on); otherwise the track is left without keys.
    void ReplaceRotationKeys(AnimKey* keys, uint32_t count, AnimKeyType type);
    void ReplacePositionKeys(AnimKey* keys, uint32_t count, AnimKeyType type);
    void ReplaceScaleKeys(AnimKey* keys, uint32_t count, AnimKeyType type);
    // Replace without releasing the keys held: for a block just made, whose track holds none.
    void TakePositionKeys(AnimKey* keys, uint32_t count, AnimKeyType type);
    void TakeScaleKeys(AnimKey* keys, uint32_t count, AnimKeyType type);

    // Keys at both times on every track with keys (rotation, position, scale; Euler: on each axis).
    void EnsureKeysAtRange(float begin, float end);
    // A new block whose tracks hold copies of the keys inside [begin, end], times made relative to
    // begin.
    NiPointer<NiTransformData> CopyForTimeRange(float begin, float end) const;

    // --- NiObject operations ---
    // The rotation, position and scale arrays, each as count, then type and keys when the count is
    // not 0. Malformed arrays fail the load.
    void LoadFromStream(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;
    // Same class; each track's count, type and key size equal, then every key pair equal.
    bool IsEqualTo(const NiObject* other) const override;
    // The NiObject lines, the header "NiTransformData" and the three counts.
    void CollectDebugStrings(NiDebugStringList& strings) const override;

private:
    AnimKeyTrack m_kRotKeys{AnimKeyContent::Rotation};
    AnimKeyTrack m_kPosKeys{AnimKeyContent::Position};
    AnimKeyTrack m_kScaleKeys{AnimKeyContent::Float};
};

using NiTransformDataPtr = NiPointer<NiTransformData>;
