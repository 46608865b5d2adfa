#pragma once
// A sphere of Radius around the collider object (scaled with it). Particles entering it from
// outside or leaving it from inside collide; a particle on the surface (within 0.001) or at rest
// does not.

#include "engine/main/math/NiTransform.h"
#include "engine/particle/NiPSysCollider.h"

class NiAVObject;

class NiPSysSphericalCollider : public NiPSysCollider {
    NI_DECLARE_STREAMABLE(NiPSysSphericalCollider)

public:
    NiPSysSphericalCollider() = default;

    NiPSysCollider* FindCollision(float startTime, float& endTime, NiPSysData* data, uint16_t index) override;
    void Resolve(float time, NiPSysData* data, uint16_t index) override;  // reflects about the normal
    void PrepareFrame() override;

    NiAVObject* GetColliderObj() const { return m_pkColliderObj; }
    void SetColliderObj(NiAVObject* object) { m_pkColliderObj = object; }
    float GetRadius() const { return m_fRadius; }
    void SetRadius(float radius) { m_fRadius = radius; }

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;
    void LoadFromStream(NifStream& stream) override;
    void ResolveLinks(NifStream& stream) override;  // a scene object, or the load fails
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;
    void CollectDebugStrings(NiDebugStringList& strings) const override;
    void CloneFixup(NiCloneContext& context) override;

private:
    NiAVObject* m_pkColliderObj = nullptr;  // not a reference
    float m_fRadius = 1.0f;
    // Derived in the system's space by PrepareFrame.
    float m_fScaledRadius = 1.0f;
    float m_fRadiusSquared = 1.0f;
    NiPoint3 m_kCenter;
    // The transforms last seen; the defaults never equal a real transform.
    NiTransform m_kLastColliderWorld = NeverSeen();
    NiTransform m_kLastSystemWorld = NeverSeen();

    static NiTransform NeverSeen();
};

using NiPSysSphericalColliderPtr = NiPointer<NiPSysSphericalCollider>;
