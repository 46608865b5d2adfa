/*
 * Evaluates position keys as one cubic per segment, with all of a segment's data held in its left
 * key. FillDerived prepares the tangents and coefficients from the streamed fields, and value,
 * velocity and acceleration then read them without looking at the right key. It must run again
 * after any key changes.
 */
#include "engine/animation/keys/TcbPositionKey.h"

#include "engine/animation/keys/AnimKeyKind.h"
#include "engine/animation/keys/PositionCubic.h"
#include "engine/main/object/NifStream.h"

void TcbPositionKey::LoadBinary(NifStream& stream)
{
    PositionKey::LoadBinary(stream);
    stream.Read(m_fTension);
    stream.Read(m_fContinuity);
    stream.Read(m_fBias);
}

void TcbPositionKey::SaveBinary(NifStream& stream) const
{
    PositionKey::SaveBinary(stream);
    stream.Write(m_fTension);
    stream.Write(m_fContinuity);
    stream.Write(m_fBias);
}

bool TcbPositionKey::Equals(const TcbPositionKey& other) const
{
    return PositionKey::Equals(other) && m_fTension == other.m_fTension && m_fContinuity == other.m_fContinuity &&
           m_fBias == other.m_fBias && m_kInTan == other.m_kInTan && m_kOutTan == other.m_kOutTan &&
           m_kA == other.m_kA && m_kB == other.m_kB;
}

void TcbPositionKey::Interpolate(float u, const AnimKey* left, const AnimKey*, void* value)
{
    *static_cast<NiPoint3*>(value) = anim_key::CubicValue(u, *static_cast<const TcbPositionKey*>(left));
}

void TcbPositionKey::VelocityAt(float u, const AnimKey* left, const AnimKey*, NiPoint3& vector)
{
    // The result is per unit of u, not per unit of time: the segment's duration is not passed in.
    vector = anim_key::CubicVelocity(u, *static_cast<const TcbPositionKey*>(left));
}

void TcbPositionKey::AccelerationAt(float u, const AnimKey* left, const AnimKey*, NiPoint3& vector)
{
    vector = anim_key::CubicAcceleration(u, *static_cast<const TcbPositionKey*>(left));
}

float TcbPositionKey::MaxCurvature(const AnimKey* keys, uint32_t count)
{
    // No key size is passed, so the array must hold TcbPositionKey elements back to back.
    return anim_key::CubicMaxCurvature<TcbPositionKey>(keys, count);
}

void TcbPositionKey::FillDerived(AnimKey* keys, uint32_t count, uint8_t keySize)
{
    anim_key::FillTcbTangents<TcbPositionKey, NiPoint3, &TcbPositionKey::m_kInTan, &TcbPositionKey::m_kOutTan>(
        keys, count, keySize);
    // Must follow the tangent pass, because the coefficients are built from the tangents.
    anim_key::FillCubicCoefficients<TcbPositionKey>(keys, count, keySize);
}
