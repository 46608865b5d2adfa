/*
 * Turns a batch of ages into new particles with randomly varied properties. EmitParticles draws a
 * life span, claims a slot from the particle data, fills its info record, lets the derived shape
 * place it through PlaceNewParticle, sets the optional arrays and finally tells the system about
 * the new index. The random draws come from one shared sequence, so adding, removing or reordering
 * a draw changes the particles that follow. The remaining methods carry the emission settings
 * through cloning, streaming, comparison and debug output.
 */
#include "engine/particle/NiPSysEmitter.h"

#include "engine/main/object/NifStream.h"
#include "engine/main/object/NifVersion.h"
#include "engine/particle/NiPSysRandom.h"
#include "engine/particle/NiParticleSystem.h"

#include <cmath>

NI_IMPLEMENT_RTTI(NiPSysEmitter, NiPSysModifier);

namespace {

constexpr uint32_t NIF_VERSION_10_3_0_2 = NifPackVersion(10, 3, 0, 2);  // radius variation

} // namespace

void NiPSysEmitter::Update(float, NiPSysData*)
{
}

void NiPSysEmitter::EmitParticles(float time, uint16_t count, const float* ages)
{
    NiPSysData* data = m_pkSystem ? m_pkSystem->GetPSysData() : nullptr;
    if (!data || !ages) {
        return;
    }
    // These pointers are kept across AddParticle calls, which relies on the arrays staying in
    // place while particles are added. The colour, radius and size arrays are optional and may be
    // null.
    NiPoint3* positions = data->GetVertices();
    NiColorRGBA* colors = data->GetColors();
    float* radii = data->GetRadii();
    float* sizes = data->GetSizes();
    for (uint16_t i = 0; i < count; ++i) {
        const float age = ages[i];
        // The variation is a full width here: a life span of 2 with variation 1 gives 1.5 to 2.5.
        const float lifeSpan = (NiPSysUnitRandom() - 0.5f) * m_fLifeSpanVar + m_fLifeSpan;
        // Tested before AddParticle so that a stillborn particle takes no slot. A life span equal
        // to the age still passes.
        if (lifeSpan < age) {
            continue;  // it would already be dead
        }
        const uint16_t index = data->AddParticle();
        if (index == NiPSysData::NO_PARTICLE) {
            // Ends the batch rather than skipping one particle, as later ones would find no room
            // either.
            return;
        }
        // Separate statements fix the order of the draws, which C++ would leave open for calls
        // inside one expression.
        const float r2 = NiPSysUnitRandom();
        const float r3 = NiPSysUnitRandom();
        const float r4 = NiPSysUnitRandom();
        const float speed = (r2 - 0.5f) * m_fSpeedVar + m_fSpeed;
        // Angles vary by the full variation to either side, unlike the speed: declination 0.5 with
        // variation 0.2 gives 0.3 to 0.7, while speed 10 with variation 4 gives 8 to 12.
        const float declination = (2.0f * r3 - 1.0f) * m_fDeclinationVar + m_fDeclination;
        const float planar = (2.0f * r4 - 1.0f) * m_fPlanarAngleVar + m_fPlanarAngle;

        NiParticleInfo& info = data->GetParticleInfo()[index];
        info.m_usGeneration = 0;
        const float sinDeclination = std::sin(declination);
        // Spherical angles to a unit vector, then scaled by the speed. Declination 0 points along
        // +Z whatever the planar angle; a declination of a quarter turn with planar angle 0 points
        // along +X.
        info.m_kVelocity = NiPoint3(std::cos(planar) * sinDeclination, std::sin(planar) * sinDeclination,
                                    std::cos(declination)) * speed;
        info.m_fAge = age;
        info.m_fLifeSpan = lifeSpan;
        // Must follow the velocity assignment, because the shape turns that velocity into the
        // system's space.
        PlaceNewParticle(positions[index], info);
        if (colors) {
            colors[index] = m_kInitialColor;
        }
        if (radii) {
            radii[index] = (2.0f * NiPSysUnitRandom() - 1.0f) * m_fRadiusVar + m_fInitialRadius;
        }
        if (sizes) {
            sizes[index] = 1.0f;
        }
        // This is the moment of birth: emitted at time 10 with age 0.1, the particle is stamped
        // 9.9, so modifiers that use the time since the last update also cover the part of its
        // life before the emission.
        info.m_fLastUpdate = time - age;
        // Comes last, when the position, info record and optional arrays of this index are filled.
        m_pkSystem->InitNewParticle(index);
    }
}

void NiPSysEmitter::CopyMembers(NiPSysEmitter* copy, NiCloneContext& context)
{
    NiPSysModifier::CopyMembers(copy, context);
    copy->m_fSpeed = m_fSpeed;
    copy->m_fSpeedVar = m_fSpeedVar;
    copy->m_fDeclination = m_fDeclination;
    copy->m_fDeclinationVar = m_fDeclinationVar;
    copy->m_fPlanarAngle = m_fPlanarAngle;
    copy->m_fPlanarAngleVar = m_fPlanarAngleVar;
    copy->m_kInitialColor = m_kInitialColor;
    copy->m_fInitialRadius = m_fInitialRadius;
    copy->m_fRadiusVar = m_fRadiusVar;
    copy->m_fLifeSpan = m_fLifeSpan;
    copy->m_fLifeSpanVar = m_fLifeSpanVar;
}

void NiPSysEmitter::LoadFromStream(NifStream& stream)
{
    NiPSysModifier::LoadFromStream(stream);
    stream.Read(m_fSpeed);
    stream.Read(m_fSpeedVar);
    stream.Read(m_fDeclination);
    stream.Read(m_fDeclinationVar);
    stream.Read(m_fPlanarAngle);
    stream.Read(m_fPlanarAngleVar);
    m_kInitialColor.LoadBinary(stream);
    stream.Read(m_fInitialRadius);
    if (stream.GetFileVersion() >= NIF_VERSION_10_3_0_2) {
        stream.Read(m_fRadiusVar);
    }
    stream.Read(m_fLifeSpan);
    stream.Read(m_fLifeSpanVar);
}

void NiPSysEmitter::SaveToStream(NifStream& stream)
{
    NiPSysModifier::SaveToStream(stream);
    stream.Write(m_fSpeed);
    stream.Write(m_fSpeedVar);
    stream.Write(m_fDeclination);
    stream.Write(m_fDeclinationVar);
    stream.Write(m_fPlanarAngle);
    stream.Write(m_fPlanarAngleVar);
    m_kInitialColor.SaveBinary(stream);
    stream.Write(m_fInitialRadius);
    stream.Write(m_fRadiusVar);
    stream.Write(m_fLifeSpan);
    stream.Write(m_fLifeSpanVar);
}

bool NiPSysEmitter::IsEqualTo(const NiObject* other) const
{
    if (!NiPSysModifier::IsEqualTo(other)) {
        return false;
    }
    // The cast is unchecked and depends on the base comparison having turned away objects of
    // another type.
    const auto* emitter = static_cast<const NiPSysEmitter*>(other);
    return m_fSpeed == emitter->m_fSpeed && m_fSpeedVar == emitter->m_fSpeedVar &&
           m_fDeclination == emitter->m_fDeclination && m_fDeclinationVar == emitter->m_fDeclinationVar &&
           m_fPlanarAngle == emitter->m_fPlanarAngle && m_fPlanarAngleVar == emitter->m_fPlanarAngleVar &&
           m_kInitialColor == emitter->m_kInitialColor && m_fInitialRadius == emitter->m_fInitialRadius &&
           m_fRadiusVar == emitter->m_fRadiusVar && m_fLifeSpan == emitter->m_fLifeSpan &&
           m_fLifeSpanVar == emitter->m_fLifeSpanVar;
}

void NiPSysEmitter::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiPSysModifier::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringFloat("Speed", m_fSpeed));
    strings.Add(DebugStringFloat("Speed Variation", m_fSpeedVar));
    strings.Add(DebugStringFloat("Declination", m_fDeclination));
    strings.Add(DebugStringFloat("Declination Variation", m_fDeclinationVar));
    strings.Add(DebugStringFloat("Planar Angle", m_fPlanarAngle));
    strings.Add(DebugStringFloat("Planar Angle Variation", m_fPlanarAngleVar));
    strings.Add(m_kInitialColor.DebugString("Initial Color"));
    strings.Add(DebugStringFloat("Initial Radius", m_fInitialRadius));
    strings.Add(DebugStringFloat("Radius Variation", m_fRadiusVar));
    strings.Add(DebugStringFloat("Life Span", m_fLifeSpan));
    strings.Add(DebugStringFloat("Life Span Variation", m_fLifeSpanVar));
}
