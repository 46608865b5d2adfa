#pragma once
// The older float-track controller base: it holds a float key block directly instead of an
// interpolator and interpolates it with the key layer, passing its last key index as the search
// hint (the roll controller derives from it).

#include "engine/animation/keys/AnimKey.h"
#include "engine/animation/keys/NiFloatData.h"
#include "engine/main/scene/NiTimeController.h"

#include <cstdint>

class NiFloatController : public NiTimeController {
    NI_DECLARE_RTTI

public:
    ~NiFloatController() override;

    NiFloatData* GetFloatData() const { return m_spFloatData; }
    void SetFloatData(NiFloatData* data);  // also restarts the key search at 0

    // The data block's keys: count, type and key size, and the array; zeros and null without data.
    AnimKey* KeyArrayView(uint32_t& count, AnimKeyType& type, uint8_t& stride) const;

    // --- NiObject operations ---
    // The NiTimeController block and the data link (resolved in the link step; it must name float
    // data).
    void LoadFromStream(NifStream& stream) override;
    void ResolveLinks(NifStream& stream) override;
    bool RegisterForSave(NifStream& stream) override;  // then the data block
    void SaveToStream(NifStream& stream) override;
    // The NiTimeController test, then both data blocks null, or both present and equal.
    bool IsEqualTo(const NiObject* other) const override;
    // The NiTimeController lines and the header "NiFloatController".
    void CollectDebugStrings(NiDebugStringList& strings) const override;

protected:
    NiFloatController() = default;

    // The NiTimeController copy; the data block is shared with the copy. The key index is not copied.
    void CopyMembers(NiFloatController* copy, NiCloneContext& context);

    uint32_t m_uiLastIdx = 0;  // where the previous key search ended
    NiFloatDataPtr m_spFloatData;
};
