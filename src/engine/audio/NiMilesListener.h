#pragma once
// The listener over the sound platform: sends its world place to the platform's 3D listener with z
// negated (the platform's space is left-handed) and the velocity divided by units per metre x 1000.

#include "engine/audio/NiAudioListener.h"

class NiMilesListener : public NiAudioListener {
    NI_DECLARE_RTTI

public:
    NiMilesListener() = default;

    void SetDirection(const NiPoint3& direction) override { m_kDirection = direction; }
    void SetUp(const NiPoint3& up) override { m_kUp = up; }
    // Position (world translation), orientation (world rotation x direction and up, not normalised)
    // and the stored velocity, in this order.
    void Update() override;
    NiPoint3 GetPosition() override;  // from the platform, z negated
    NiPoint3 GetVelocity() override;  // from the platform, times k, z negated
    void GetOrientation(NiPoint3& direction, NiPoint3& up) override;

    virtual const NiPoint3& GetStoredVelocity() const { return m_kVelocity; }
};
