#pragma once
// Gravity placed by a scene object: planar (along the gravity axis) or spherical (towards the
// object), scaled by Strength x 1.6, with an optional exponential decay over distance and a random
// turbulence of Turbulence x TurbulenceScale x 500. Changes velocities only, so it must come before
// the position modifier in Order.

#include "engine/main/math/NiPoint3.h"
#include "engine/particle/NiPSysModifier.h"

class NiAVObject;

class NiPSysGravityModifier : public NiPSysModifier {
    NI_DECLARE_STREAMABLE(NiPSysGravityModifier)

public:
    enum ForceType : uint32_t {
        FORCE_PLANAR = 0,
        FORCE_SPHERICAL = 1,  // any other value applies no force
    };

    NiPSysGravityModifier() = default;

    // Nothing without a gravity object or live particles. Draws three symmetric randoms (x, y, z)
    // per particle when Turbulence is not 0.
    void Update(float time, NiPSysData* data) override;

    NiAVObject* GetGravityObj() const { return m_pkGravityObj; }
    void SetGravityObj(NiAVObject* object) { m_pkGravityObj = object; }
    const NiPoint3& GetGravityAxis() const { return m_kGravityAxis; }
    void SetGravityAxis(const NiPoint3& axis) { m_kGravityAxis = axis; }
    float GetDecay() const { return m_fDecay; }
    void SetDecay(float value) { m_fDecay = value; }
    float GetStrength() const { return m_fStrength; }
    void SetStrength(float value) { m_fStrength = value; }
    uint32_t GetForceType() const { return m_uiForceType; }
    void SetForceType(uint32_t type) { m_uiForceType = type; }
    float GetTurbulence() const { return m_fTurbulence; }
    void SetTurbulence(float value) { m_fTurbulence = value; }
    float GetTurbulenceScale() const { return m_fTurbulenceScale; }
    void SetTurbulenceScale(float value) { m_fTurbulenceScale = value; }

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;  // the gravity object is fixed up
    void LoadFromStream(NifStream& stream) override;
    void ResolveLinks(NifStream& stream) override;  // a scene object, or the load fails
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;
    void CollectDebugStrings(NiDebugStringList& strings) const override;
    void CloneFixup(NiCloneContext& context) override;

private:
    NiAVObject* m_pkGravityObj = nullptr;  // not a reference
    NiPoint3 m_kGravityAxis = NiPoint3::UNIT_X;
    float m_fDecay = 0.0f;
    float m_fStrength = 1.0f;
    uint32_t m_uiForceType = FORCE_PLANAR;
    float m_fTurbulence = 0.0f;
    float m_fTurbulenceScale = 1.0f;
};

using NiPSysGravityModifierPtr = NiPointer<NiPSysGravityModifier>;
