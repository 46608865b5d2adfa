#pragma once
// The base of the force fields placed in the scene by a field object: Magnitude, Attenuation and
// an optional maximum distance beyond which particles are not affected. Every field changes
// velocities only, so it must come before the position modifier in Order. Each kind does nothing
// without a field object or live particles.

#include "engine/main/math/NiTransform.h"
#include "engine/particle/NiPSysModifier.h"

class NiAVObject;

class NiPSysFieldModifier : public NiPSysModifier {
    NI_DECLARE_RTTI

public:
    NiAVObject* GetFieldObj() const { return m_pkFieldObj; }
    void SetFieldObj(NiAVObject* object) { m_pkFieldObj = object; }
    float GetMagnitude() const { return m_fMagnitude; }
    void SetMagnitude(float value) { m_fMagnitude = value; }
    float GetAttenuation() const { return m_fAttenuation; }
    void SetAttenuation(float value) { m_fAttenuation = value; }
    bool GetUseMaxDistance() const { return m_bUseMaxDistance; }
    void SetUseMaxDistance(bool value) { m_bUseMaxDistance = value; }
    float GetMaxDistance() const { return m_fMaxDistance; }
    void SetMaxDistance(float value);  // and its square
    float GetMaxDistanceSquared() const { return m_fMaxDistanceSq; }

    // --- NiObject operations ---
    void LoadFromStream(NifStream& stream) override;
    void ResolveLinks(NifStream& stream) override;  // a scene object, or the load fails
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;
    void CollectDebugStrings(NiDebugStringList& strings) const override;
    void CloneFixup(NiCloneContext& context) override;

protected:
    NiPSysFieldModifier() = default;
    void CopyMembers(NiPSysFieldModifier* copy, NiCloneContext& context);

    // The field object's space in the system's space (call only with a field object).
    NiTransform FieldTransform() const;
    // Use Max Distance is set and the squared distance is beyond the cut-off.
    bool BeyondMaxDistanceSquared(float distanceSquared) const
    {
        return m_bUseMaxDistance && distanceSquared > m_fMaxDistanceSq;
    }

    NiAVObject* m_pkFieldObj = nullptr;  // not a reference
    float m_fMagnitude = 0.0f;
    float m_fAttenuation = 0.0f;
    bool m_bUseMaxDistance = false;
    float m_fMaxDistance = 0.0f;
    float m_fMaxDistanceSq = 0.0f;  // not streamed
};
