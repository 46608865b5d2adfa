#pragma once
// The base of the shared key blocks that hold one key array of one content (float, colour and bool
// data): the array, its stream form, equality, debug lines and the range operations. Subclasses
// decide which arrays ReplaceKeys takes and make their own CopyForTimeRange copies.
//
// Blocks are shared by every interpolator and clone that references them: CreateClone is NiObject's,
// which answers the block itself.

#include "engine/animation/keys/AnimKeyTrack.h"
#include "engine/main/object/NiObject.h"

#include <cstdint>

class NiKeyTrackData : public NiObject {
    NI_DECLARE_RTTI

public:
    ~NiKeyTrackData() override;  // releases the keys

    AnimKeyContent GetKeyContent() const { return m_kKeys.GetContent(); }
    uint32_t GetNumKeys() const { return m_kKeys.GetNumKeys(); }
    AnimKey* GetKeys() const { return m_kKeys.GetKeys(); }
    AnimKeyType GetKeyType() const { return m_kKeys.GetKeyType(); }
    uint8_t GetKeyStride() const { return m_kKeys.GetKeySize(); }
    // The four values at once; the array is returned (null without keys).
    AnimKey* KeyArrayView(uint32_t& count, AnimKeyType& type, uint8_t& stride) const;

    // Keys at both times (each holding the value there), when the block has keys; may replace the
    // array.
    void EnsureKeysAtRange(float begin, float end);

    // --- NiObject operations ---
    // Count; type and keys when the count is not 0. An array the block cannot hold, or a type without
    // keys of the content, fails the load as malformed.
    void LoadFromStream(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;  // always with the type when there are keys
    // Same class, equal counts, types and key sizes, every key pair equal.
    bool IsEqualTo(const NiObject* other) const override;
    // The NiObject lines, the header of the class's name and "m_uiNumKeys".
    void CollectDebugStrings(NiDebugStringList& strings) const override;

protected:
    explicit NiKeyTrackData(AnimKeyContent content) : m_kKeys(content) {}

    // Gives `copy` copies of this block's keys inside [begin, end], times made relative to begin.
    void CopyKeysInRangeTo(float begin, float end, NiKeyTrackData& copy) const;

    AnimKeyTrack m_kKeys;
};
