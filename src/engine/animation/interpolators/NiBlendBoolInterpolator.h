#pragma once
// Blends the on/off states of its items by weighted vote: true when the items that give a value and
// say true hold at least half of those items' weight (a tie is true).

#include "engine/animation/interpolators/NiBlendInterpolator.h"

class NiBlendBoolInterpolator : public NiBlendInterpolator {
    NI_DECLARE_STREAMABLE(NiBlendBoolInterpolator)

public:
    NiBlendBoolInterpolator() = default;
    NiBlendBoolInterpolator(bool managerControlled, float weightThreshold, uint8_t arraySize);

    uint8_t GetBoolValue() const { return m_bBoolValue; }  // of the last update: 0, 1 or INVALID_BOOL

    // --- NiInterpolator / NiBlendInterpolator operations ---
    // False (`value` false, the stored value invalid) when no item gives a value; the last update
    // time is always set.
    bool UpdateBool(float time, NiObjectNET* target, bool& value) override;
    bool SupportsBool() const override;
    bool AcceptsInterpolator(const NiInterpolator* interpolator) const override;  // SupportsBool

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;
    void LoadFromStream(NifStream& stream) override;  // the blend block, then the value byte
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;  // then equal value bytes
    // The blend lines, the header "NiBlendBoolInterpolator" and "m_bBoolValue".
    void CollectDebugStrings(NiDebugStringList& strings) const override;

protected:
    void CopyMembers(NiBlendBoolInterpolator* copy, NiCloneContext& context) const;

private:
    uint8_t m_bBoolValue = INVALID_BOOL;
};

using NiBlendBoolInterpolatorPtr = NiPointer<NiBlendBoolInterpolator>;
