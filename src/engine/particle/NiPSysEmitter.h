#pragma once
// The base of the particle emitters: how a new particle's life span, velocity, colour, radius and
// size are drawn. Emitters do nothing in their own update; particles are created only when
// EmitParticles is called (by the emitter controller, once per batch).
//
// Draws per emitted particle, in this order: the life span; then (only when the particle is not
// already dead and the pool has room) speed, declination and planar angle; the shape's draws;
// and one for the radius when the data have radii. Speed and life-span variations are full widths
// (plus or minus half), declination, planar-angle and radius variations half widths.

#include "engine/main/math/NiColorRGBA.h"
#include "engine/main/math/NiPoint3.h"
#include "engine/particle/NiPSysModifier.h"
#include "engine/particle/NiParticleInfo.h"

class NiPSysEmitter : public NiPSysModifier {
    NI_DECLARE_RTTI

public:
    // --- the virtual operations added after NiPSysModifier's, in this order ---
    // Creates up to `count` particles in the system's added range; ages[i] is how long before `time`
    // the i-th was born. A particle whose drawn life span is below its age is skipped; a full pool
    // ends the call. The emitter must belong to a system with particle-system data.
    virtual void EmitParticles(float time, uint16_t count, const float* ages);
    // Sets the new particle's position and turns its velocity into the system's space.
    virtual void PlaceNewParticle(NiPoint3& position, NiParticleInfo& info) = 0;

    void Update(float time, NiPSysData* data) override;  // nothing

    float GetSpeed() const { return m_fSpeed; }
    void SetSpeed(float value) { m_fSpeed = value; }
    float GetSpeedVar() const { return m_fSpeedVar; }
    void SetSpeedVar(float value) { m_fSpeedVar = value; }
    float GetDeclination() const { return m_fDeclination; }
    void SetDeclination(float value) { m_fDeclination = value; }
    float GetDeclinationVar() const { return m_fDeclinationVar; }
    void SetDeclinationVar(float value) { m_fDeclinationVar = value; }
    float GetPlanarAngle() const { return m_fPlanarAngle; }
    void SetPlanarAngle(float value) { m_fPlanarAngle = value; }
    float GetPlanarAngleVar() const { return m_fPlanarAngleVar; }
    void SetPlanarAngleVar(float value) { m_fPlanarAngleVar = value; }
    const NiColorRGBA& GetInitialColor() const { return m_kInitialColor; }
    void SetInitialColor(const NiColorRGBA& value) { m_kInitialColor = value; }
    float GetInitialRadius() const { return m_fInitialRadius; }
    void SetInitialRadius(float value) { m_fInitialRadius = value; }
    float GetRadiusVar() const { return m_fRadiusVar; }
    void SetRadiusVar(float value) { m_fRadiusVar = value; }
    float GetLifeSpan() const { return m_fLifeSpan; }
    void SetLifeSpan(float value) { m_fLifeSpan = value; }
    float GetLifeSpanVar() const { return m_fLifeSpanVar; }
    void SetLifeSpanVar(float value) { m_fLifeSpanVar = value; }

    // --- NiObject operations ---
    // The eleven fields; the radius variation from 10.3.0.2 on (older files keep 0).
    void LoadFromStream(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;
    void CollectDebugStrings(NiDebugStringList& strings) const override;

protected:
    NiPSysEmitter() = default;
    void CopyMembers(NiPSysEmitter* copy, NiCloneContext& context);

    float m_fSpeed = 0.0f;
    float m_fSpeedVar = 0.0f;
    float m_fDeclination = 0.0f;     // radians from +Z
    float m_fDeclinationVar = 0.0f;
    float m_fPlanarAngle = 0.0f;     // radians about +Z from +X
    float m_fPlanarAngleVar = 0.0f;
    NiColorRGBA m_kInitialColor{1.0f, 1.0f, 1.0f, 1.0f};
    float m_fInitialRadius = 1.0f;
    float m_fRadiusVar = 0.0f;
    float m_fLifeSpan = 0.0f;
    float m_fLifeSpanVar = 0.0f;
};

using NiPSysEmitterPtr = NiPointer<NiPSysEmitter>;
