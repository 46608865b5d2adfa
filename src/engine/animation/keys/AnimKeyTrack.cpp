/*
 * Owns one key array of a fixed content and keeps its pointer, count, type and stride in step.
 * Loading, replacing and clearing all end in Hold, which sets those four fields together, while
 * the table operations in AnimKeyOps do the work on the keys themselves. The stored type must
 * describe the held array, because it selects the function that deletes it.
 */
#include "engine/animation/keys/AnimKeyTrack.h"

#include "engine/animation/keys/AnimKeyOps.h"
#include "engine/main/object/NifStream.h"

AnimKeyTrack::~AnimKeyTrack()
{
    AnimKeyOps::DeleteKeys(m_eContent, m_eKeyType, m_pkKeys);
}

// Releases nothing, so the previous array must be dealt with first. A null pointer or a count of 0
// resets all four fields, which gives an empty track just one form.
void AnimKeyTrack::Hold(AnimKey* keys, uint32_t count, AnimKeyType type)
{
    if (keys && count) {
        m_pkKeys = keys;
        m_uiNumKeys = count;
        m_eKeyType = type;
        m_ucKeySize = AnimKeyOps::KeySize(m_eContent, type);
    } else {
        m_pkKeys = nullptr;
        m_uiNumKeys = 0;
        m_eKeyType = AnimKeyType::None;
        m_ucKeySize = 0;
    }
}

void AnimKeyTrack::Replace(AnimKey* keys, uint32_t count, AnimKeyType type)
{
    // Without this test the array would be deleted and then held again.
    if (keys == m_pkKeys && keys) {
        // The array held already: only the count or the type change.
        Hold(keys, count, type);
        return;
    }
    AnimKeyOps::DeleteKeys(m_eContent, m_eKeyType, m_pkKeys);
    Hold(keys, count, type);
}

// Unlike Replace, this leaves the array held so far undeleted; releasing it is up to the caller.
void AnimKeyTrack::Take(AnimKey* keys, uint32_t count, AnimKeyType type)
{
    Hold(keys, count, type);
}

void AnimKeyTrack::Clear()
{
    Replace(nullptr, 0, AnimKeyType::None);
}

bool AnimKeyTrack::Load(NifStream& stream)
{
    Clear();
    AnimKey* keys = nullptr;
    uint32_t count = 0;
    AnimKeyType type = AnimKeyType::None;
    uint8_t size = 0;
    const bool loaded = LoadKeyArray(stream, m_eContent, keys, count, type, size);
    // No branch on failure is needed: the outputs are then null and 0, and the track stays empty.
    Hold(keys, count, type);
    return loaded;
}

bool AnimKeyTrack::LoadWithType(NifStream& stream, AnimKeyType type)
{
    Clear();
    uint32_t numKeys = 0;
    stream.Read(numKeys);
    if (stream.HasReadError()) {
        return false;
    }
    AnimKey* keys = nullptr;
    uint32_t count = 0;
    AnimKeyType loadedType = AnimKeyType::None;
    uint8_t size = 0;
    const bool loaded = LoadKeysOfType(stream, m_eContent, numKeys, type, keys, count, loadedType, size);
    Hold(keys, count, loadedType);
    return loaded;
}

void AnimKeyTrack::Save(NifStream& stream) const
{
    SaveKeyArray(stream, m_eContent, m_pkKeys, m_uiNumKeys, m_eKeyType);
}

bool AnimKeyTrack::IsEqual(const AnimKeyTrack& other) const
{
    // The loop steps through both arrays with this track's stride, so kind and count must agree
    // first. Two empty tracks of the same content are equal.
    if (m_eContent != other.m_eContent || m_uiNumKeys != other.m_uiNumKeys || m_eKeyType != other.m_eKeyType ||
        m_ucKeySize != other.m_ucKeySize) {
        return false;
    }
    for (uint32_t i = 0; i < m_uiNumKeys; ++i) {
        if (!AnimKeyOps::KeysEqual(m_eContent, m_eKeyType, GetKeyAt(m_pkKeys, i, m_ucKeySize),
                                   GetKeyAt(other.m_pkKeys, i, m_ucKeySize))) {
            return false;
        }
    }
    return true;
}

void AnimKeyTrack::EnsureKeysAtRange(float begin, float end)
{
    if (!HasKeys()) {
        return;
    }
    // The pointer and count go in by reference, so a replaced array lands directly in the track.
    // The kind does not change, and the stride stays valid.
    InsertKeysAt(m_eContent, m_eKeyType, m_pkKeys, m_uiNumKeys, begin, end);
}

void AnimKeyTrack::CopyRangeTo(float begin, float end, AnimKeyTrack& copy) const
{
    AnimKey* keys = nullptr;
    uint32_t count = 0;
    CopyKeysInRange(m_eContent, m_eKeyType, m_pkKeys, m_uiNumKeys, begin, end, keys, count);
    // The target deletes and measures keys by its own content, which must therefore match this
    // one. When no key was in the range, it ends up empty with type None.
    copy.Replace(keys, count, m_eKeyType);
}
