#pragma once
// Random velocity kicks Frequency times a second: each kick adds three symmetric randoms (x, y, z)
// times Magnitude, weakened by 1 / (Attenuation x distance + 1), to every particle in range. The
// kicks do not depend on the particles' elapsed time.

#include "engine/particle/NiPSysFieldModifier.h"

class NiPSysTurbulenceFieldModifier : public NiPSysFieldModifier {
    NI_DECLARE_STREAMABLE(NiPSysTurbulenceFieldModifier)

public:
    static constexpr float NO_KICK_YET = -3.402823466e+38f;

    NiPSysTurbulenceFieldModifier() = default;

    // Kicks when `time` is outside [last kick, last kick + period); the kick time advances then even
    // when nothing else happens.
    void Update(float time, NiPSysData* data) override;

    float GetFrequency() const { return m_fFrequency; }
    void SetFrequency(float frequency);  // and the period: 10000 below 0.0001
    float GetPeriod() const { return m_fPeriod; }
    float GetLastKickTime() const { return m_fLastKickTime; }

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;  // the copy has not kicked yet
    void LoadFromStream(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;
    void CollectDebugStrings(NiDebugStringList& strings) const override;

private:
    float m_fFrequency = 0.0f;
    float m_fPeriod = 10000.0f;             // not streamed
    float m_fLastKickTime = NO_KICK_YET;  // not streamed, not copied
};

using NiPSysTurbulenceFieldModifierPtr = NiPointer<NiPSysTurbulenceFieldModifier>;
