#pragma once
// Places particles in a sphere around the emitter object's origin. The distance is linear in its
// draw and both angles span a full turn, so points crowd towards the centre and the z axis.

#include "engine/particle/NiPSysVolumeEmitter.h"

class NiPSysSphereEmitter : public NiPSysVolumeEmitter {
    NI_DECLARE_STREAMABLE(NiPSysSphereEmitter)

public:
    NiPSysSphereEmitter() = default;

    float GetEmitterRadius() const { return m_fEmitterRadius; }
    void SetEmitterRadius(float value) { m_fEmitterRadius = value; }

    void PlaceInVolume(const NiTransform& transform, NiPoint3& position, NiPoint3& velocity) override;

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;
    void LoadFromStream(NifStream& stream) override;  // "Radius"
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;
    void CollectDebugStrings(NiDebugStringList& strings) const override;

private:
    float m_fEmitterRadius = 0.0f;
};

using NiPSysSphereEmitterPtr = NiPointer<NiPSysSphereEmitter>;
