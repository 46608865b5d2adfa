#pragma once
// Moving air: particles slower than the air along its direction are pulled towards the air
// velocity (Magnitude along the unit direction, plus Inherit Velocity of the field object's own
// motion since the previous update) by AirFriction per second. With Enable Spread the air blows
// outward from the field position within a cone of Spread x 90 degrees.
//
// A modifier made in code starts with AirFriction, Inherit Velocity and Spread 0 and the flags off;
// one read from a file takes them from its block.

#include "engine/main/math/NiPoint3.h"
#include "engine/particle/NiPSysFieldModifier.h"

class NiPSysAirFieldModifier : public NiPSysFieldModifier {
    NI_DECLARE_STREAMABLE(NiPSysAirFieldModifier)

public:
    static constexpr float NONE = 3.402823466e+38f;  // no previous update yet

    NiPSysAirFieldModifier() = default;

    void Update(float time, NiPSysData* data) override;

    const NiPoint3& GetDirection() const { return m_kDirection; }
    const NiPoint3& GetUnitDirection() const { return m_kUnitDirection; }
    // Stores the direction and its unit vector, (1, 0, 0) for a zero direction.
    void SetDirection(const NiPoint3& direction);
    float GetAirFriction() const { return m_fAirFriction; }
    void SetAirFriction(float value) { m_fAirFriction = value; }
    float GetInheritVelocity() const { return m_fInheritVelocity; }
    void SetInheritVelocity(float value) { m_fInheritVelocity = value; }
    bool GetInheritRotation() const { return m_bInheritRotation; }
    void SetInheritRotation(bool value) { m_bInheritRotation = value; }
    bool GetComponentOnly() const { return m_bComponentOnly; }  // kept and streamed; no update reads it
    void SetComponentOnly(bool value) { m_bComponentOnly = value; }
    bool GetEnableSpread() const { return m_bEnableSpread; }
    void SetEnableSpread(bool value) { m_bEnableSpread = value; }
    float GetSpread() const { return m_fSpread; }
    void SetSpread(float value) { m_fSpread = value; }

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;  // the copy has no previous update
    void LoadFromStream(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;  // the base settings and Direction only
    void CollectDebugStrings(NiDebugStringList& strings) const override;

private:
    NiPoint3 m_kDirection{-1.0f, 0.0f, 0.0f};
    NiPoint3 m_kUnitDirection{-1.0f, 0.0f, 0.0f};
    float m_fAirFriction = 0.0f;
    float m_fInheritVelocity = 0.0f;
    bool m_bInheritRotation = false;
    bool m_bComponentOnly = false;
    bool m_bEnableSpread = false;
    float m_fSpread = 0.0f;
    NiPoint3 m_kLastFieldPosition{NONE, NONE, NONE};  // not streamed
    float m_fLastUpdateTime = NONE;                   // not streamed
};

using NiPSysAirFieldModifierPtr = NiPointer<NiPSysAirFieldModifier>;
