#pragma once
// Ramps particle sizes: particles of the grow generation grow from 0 to 1 over the grow time after
// birth, particles of the fade generation shrink to 0 over the fade time before death. A size
// never drops below 0.0001. Writes the sizes array only (nothing without one).

#include "engine/particle/NiPSysModifier.h"

class NiPSysGrowFadeModifier : public NiPSysModifier {
    NI_DECLARE_STREAMABLE(NiPSysGrowFadeModifier)

public:
    NiPSysGrowFadeModifier() = default;

    float GetGrowTime() const { return m_fGrowTime; }
    void SetGrowTime(float value) { m_fGrowTime = value; }
    uint16_t GetGrowGeneration() const { return m_usGrowGeneration; }
    void SetGrowGeneration(uint16_t value) { m_usGrowGeneration = value; }
    float GetFadeTime() const { return m_fFadeTime; }
    void SetFadeTime(float value) { m_fFadeTime = value; }
    uint16_t GetFadeGeneration() const { return m_usFadeGeneration; }
    void SetFadeGeneration(uint16_t value) { m_usFadeGeneration = value; }

    void Update(float time, NiPSysData* data) override;

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;
    void LoadFromStream(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;
    void CollectDebugStrings(NiDebugStringList& strings) const override;

private:
    float m_fGrowTime = 0.0f;
    uint16_t m_usGrowGeneration = 0;
    float m_fFadeTime = 0.0f;
    uint16_t m_usFadeGeneration = 0;
};

using NiPSysGrowFadeModifierPtr = NiPointer<NiPSysGrowFadeModifier>;
