#pragma once
// Timed text markers of an animation clip (its start and end, footsteps, sound cues), attached as
// extra data; controller sequences read them to find the times of named events.
//
// Equal texts share one shared-string handle, so two objects compare equal when their times and
// handles are equal. Stream form after the NiExtraData part: the key count (u32), then each key's
// time and text (NiTextKey). Clones get their own key array holding the same handles.

#include "engine/animation/sequences/NiTextKey.h"
#include "engine/main/object/NiExtraData.h"

#include <cstdint>
#include <vector>

class NiTextKeyExtraData : public NiExtraData {
    NI_DECLARE_STREAMABLE(NiTextKeyExtraData)

public:
    NiTextKeyExtraData() = default;
    ~NiTextKeyExtraData() override;

    uint32_t GetNumKeys() const { return static_cast<uint32_t>(m_kKeys.size()); }
    const NiTextKey* GetKeys() const { return m_kKeys.empty() ? nullptr : m_kKeys.data(); }
    const NiTextKey& GetKeyAt(uint32_t index) const { return m_kKeys[index]; }
    void SetKeys(std::vector<NiTextKey> keys) { m_kKeys = std::move(keys); }

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;
    // The NiExtraData part, the count (checked against the block) and the keys; a count of 0 leaves
    // the keys as they were.
    void LoadFromStream(NifStream& stream) override;
    bool RegisterForSave(NifStream& stream) override;  // then every key's text
    void SaveToStream(NifStream& stream) override;
    // The NiExtraData test, equal counts, and per key equal time and the same text handle.
    bool IsEqualTo(const NiObject* other) const override;
    // The NiExtraData lines, the header, "m_uiNumKeys = <n>" and per key
    // "TextKey = Time = <time> : Text = <text>".
    void CollectDebugStrings(NiDebugStringList& strings) const override;

private:
    std::vector<NiTextKey> m_kKeys;
};

using NiTextKeyExtraDataPtr = NiPointer<NiTextKeyExtraData>;
