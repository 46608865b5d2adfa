#pragma once
// The base of the shapes that particles bounce off, die on or spawn at. Colliders form a chain owned
// by a NiPSysColliderManager (the manager holds the first, each collider the next). For every live
// particle the manager asks the chain for the earliest hit between the previous system update and
// now and lets the collider that was hit resolve it.
//
// The spawn modifier, the manager and a shape's scene object are plain pointers: they must outlive
// the collider (the system owns the first two).

#include "engine/main/object/NiObject.h"
#include "engine/main/math/NiPoint3.h"

#include <cstdint>

class NiParticleSystem;
class NiPSysColliderManager;
class NiPSysData;
class NiPSysSpawnModifier;

class NiPSysCollider : public NiObject {
    NI_DECLARE_RTTI

public:
    ~NiPSysCollider() override;

    // --- the virtual operations added after NiObject's, in this order ---
    // The collider of the chain, from this one on, that particle `index` meets first in
    // [startTime, endTime), or null; a hit lowers endTime to the collision time.
    virtual NiPSysCollider* FindCollision(float startTime, float& endTime, NiPSysData* data, uint16_t index) = 0;
    // Applies this collider's last hit to the particle: the shapes turn the velocity, then the base
    // moves the particle to the collision point, spawns and removes it as set.
    virtual void Resolve(float time, NiPSysData* data, uint16_t index);
    // Brings the shape into the system's space when something moved, then prepares the next collider.
    virtual void PrepareFrame() = 0;

    float GetBounce() const { return m_fBounce; }
    void SetBounce(float value) { m_fBounce = value; }
    bool GetSpawnOnCollide() const { return m_bSpawnOnCollide; }
    void SetSpawnOnCollide(bool value) { m_bSpawnOnCollide = value; }
    bool GetDieOnCollide() const { return m_bDieOnCollide; }
    void SetDieOnCollide(bool value) { m_bDieOnCollide = value; }
    NiPSysSpawnModifier* GetSpawnModifier() const { return m_pkSpawnModifier; }
    void SetSpawnModifier(NiPSysSpawnModifier* modifier) { m_pkSpawnModifier = modifier; }
    NiPSysColliderManager* GetManager() const { return m_pkManager; }
    void SetManager(NiPSysColliderManager* manager) { m_pkManager = manager; }
    NiPSysCollider* GetNext() const { return m_spNext; }
    void SetNext(NiPSysCollider* next);
    const NiPoint3& GetCollisionPoint() const { return m_kCollisionPoint; }
    float GetCollisionTime() const { return m_fCollisionTime; }

    // --- NiObject operations ---
    void LoadFromStream(NifStream& stream) override;
    // The spawn modifier, the manager and the next collider must be of their kinds.
    void ResolveLinks(NifStream& stream) override;
    // A chain that loops back into itself fails the load (and is cut, so it can be freed).
    void CompleteLoad(NifStream& stream) override;
    bool RegisterForSave(NifStream& stream) override;  // and the next collider
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;
    void CollectDebugStrings(NiDebugStringList& strings) const override;  // then the next collider's
    void CloneFixup(NiCloneContext& context) override;  // and the rest of the chain

protected:
    NiPSysCollider() = default;

    // Registers (this, copy), copies the settings and clones the rest of the chain.
    void CopyMembers(NiPSysCollider* copy, NiCloneContext& context);
    // Ends a shape's search: the chain's answer when it has one (it is earlier), else this collider
    // when `found`, else null.
    NiPSysCollider* FindInRest(float startTime, float& endTime, NiPSysData* data, uint16_t index, bool found);
    void PrepareRest();
    // The system the manager modifies, or null.
    NiParticleSystem* GetSystem() const;

    float m_fBounce = 1.0f;
    bool m_bSpawnOnCollide = false;
    bool m_bDieOnCollide = false;
    NiPSysSpawnModifier* m_pkSpawnModifier = nullptr;  // not a reference
    NiPoint3 m_kCollisionPoint;
    float m_fCollisionTime = 0.0f;
    NiPSysColliderManager* m_pkManager = nullptr;  // not a reference
    NiPointer<NiPSysCollider> m_spNext;

private:
    bool m_bChainChecked = false;  // load only: the chain from here was found free of loops
};

using NiPSysColliderPtr = NiPointer<NiPSysCollider>;
