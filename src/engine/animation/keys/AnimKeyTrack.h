#pragma once
// One owned key array of a fixed content, held as the four values every key block keeps per track:
// the key count, the array, the key type and the key size (AnimKeyOps::KeySize of the content and
// type). The blocks of the library (float, colour, bool and transform data) hold one or three and
// reach the key operation table only through this class.
//
// The track owns its array and releases it with the kind's DeleteKeys (an Euler rotation key first
// releases its axis tracks). An empty track has all four values zero.

#include "engine/animation/keys/AnimKey.h"

#include <cstdint>

class NifStream;

class AnimKeyTrack {
public:
    explicit AnimKeyTrack(AnimKeyContent content) : m_eContent(content) {}
    ~AnimKeyTrack();  // releases the array
    AnimKeyTrack(const AnimKeyTrack&) = delete;
    AnimKeyTrack& operator=(const AnimKeyTrack&) = delete;

    AnimKeyContent GetContent() const { return m_eContent; }
    uint32_t GetNumKeys() const { return m_uiNumKeys; }
    AnimKey* GetKeys() const { return m_pkKeys; }
    AnimKeyType GetKeyType() const { return m_eKeyType; }
    uint8_t GetKeySize() const { return m_ucKeySize; }
    bool HasKeys() const { return m_pkKeys != nullptr && m_uiNumKeys != 0; }

    // Releases the array held, then takes `keys` when both keys and count are non-zero (the track
    // owns it from now on); otherwise the track is left empty.
    void Replace(AnimKey* keys, uint32_t count, AnimKeyType type);
    // Replace without releasing the array held before: for a track that holds none. An array it held
    // would be lost.
    void Take(AnimKey* keys, uint32_t count, AnimKeyType type);
    void Clear();  // Replace with no keys

    // --- streams (the count; the type and the keys when the count is not 0) ---
    // False, with the stream's read error set and the track empty, for an array the block cannot
    // hold or a type without keys of this content.
    bool Load(NifStream& stream);
    // The same for files that store no type: the count, then keys of `type`.
    bool LoadWithType(NifStream& stream, AnimKeyType type);
    void Save(NifStream& stream) const;

    // Equal counts, types and key sizes, and every key pair equal by the kind's compare function.
    bool IsEqual(const AnimKeyTrack& other) const;

    // Keys at `begin` and at `end` (each holding the value there), for a track with keys; may replace
    // the array and the count.
    void EnsureKeysAtRange(float begin, float end);
    // Gives `copy` (a track of the same content) copies of the keys inside [begin, end], their times
    // made relative to `begin`; an empty copy when none lies there.
    void CopyRangeTo(float begin, float end, AnimKeyTrack& copy) const;

private:
    void Hold(AnimKey* keys, uint32_t count, AnimKeyType type);

    AnimKeyContent m_eContent;
    uint32_t m_uiNumKeys = 0;
    AnimKey* m_pkKeys = nullptr;
    AnimKeyType m_eKeyType = AnimKeyType::None;
    uint8_t m_ucKeySize = 0;
};
