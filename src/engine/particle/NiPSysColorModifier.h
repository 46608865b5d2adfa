#pragma once
// Colours live particles from colour keys over their normalised age (age / life span), clamped to
// the keys' time range. A particle with a life span of 0 or less takes the last key's colour.
// Nothing happens without colour data or without a colour array in the particle data.

#include "engine/animation/keys/NiColorData.h"
#include "engine/particle/NiPSysModifier.h"

class NiPSysColorModifier : public NiPSysModifier {
    NI_DECLARE_STREAMABLE(NiPSysColorModifier)

public:
    NiPSysColorModifier() = default;
    ~NiPSysColorModifier() override;

    NiColorData* GetColorData() const { return m_spColorData; }
    // Holds the data (copies share it) and caches the first and last key times (0 without keys).
    void SetColorData(NiColorData* data);

    void Update(float time, NiPSysData* data) override;

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;
    void LoadFromStream(NifStream& stream) override;  // the colour data's link
    void ResolveLinks(NifStream& stream) override;    // colour data, or the load fails
    bool RegisterForSave(NifStream& stream) override;  // and the colour data
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;  // the colour data compared
    void CollectDebugStrings(NiDebugStringList& strings) const override;  // then the colour data's

private:
    NiColorDataPtr m_spColorData;
    float m_fFirstKeyTime = 0.0f;
    float m_fLastKeyTime = 0.0f;
};

using NiPSysColorModifierPtr = NiPointer<NiPSysColorModifier>;
