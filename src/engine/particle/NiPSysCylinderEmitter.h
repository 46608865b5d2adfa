/*
 * Adds a radius and a height to the volume emitter and overrides the placement that uses them.
 * Both start at 0, which puts all particles at the emitter's origin until they are set.
 */
#pragma once
// Places particles in a cylinder about the emitter object's z axis, centred on its origin.

#include "engine/particle/NiPSysVolumeEmitter.h"

class NiPSysCylinderEmitter : public NiPSysVolumeEmitter {
    NI_DECLARE_STREAMABLE(NiPSysCylinderEmitter)

public:
    NiPSysCylinderEmitter() = default;

    float GetEmitterRadius() const { return m_fEmitterRadius; }
    void SetEmitterRadius(float value) { m_fEmitterRadius = value; }
    float GetEmitterHeight() const { return m_fEmitterHeight; }
    void SetEmitterHeight(float value) { m_fEmitterHeight = value; }

    // `position` is output only, while `velocity` comes in relative to the emitter and is replaced
    // by its transformed value. Three random numbers are drawn, for distance, angle and height in
    // that order.
    void PlaceInVolume(const NiTransform& transform, NiPoint3& position, NiPoint3& velocity) override;

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;
    void LoadFromStream(NifStream& stream) override;  // "Radius", "Height"
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;
    void CollectDebugStrings(NiDebugStringList& strings) const override;

private:
    float m_fEmitterRadius = 0.0f;
    // The full height, of which half lies on each side of the origin.
    float m_fEmitterHeight = 0.0f;
};

using NiPSysCylinderEmitterPtr = NiPointer<NiPSysCylinderEmitter>;
