/*
 * Evaluates, compares and streams float keys whose slopes come from tension, continuity and bias.
 * Streams carry neither tangent, so FillDerived has to run over the whole array after loading or
 * editing, before Interpolate reads what it left in the keys.
 */
#include "engine/animation/keys/TcbFloatKey.h"

#include "engine/animation/keys/AnimKeyKind.h"
#include "engine/main/object/NifStream.h"

void TcbFloatKey::LoadBinary(NifStream& stream)
{
    FloatKey::LoadBinary(stream);
    stream.Read(m_fTension);
    stream.Read(m_fContinuity);
    stream.Read(m_fBias);
}

void TcbFloatKey::SaveBinary(NifStream& stream) const
{
    FloatKey::SaveBinary(stream);
    stream.Write(m_fTension);
    stream.Write(m_fContinuity);
    stream.Write(m_fBias);
}

bool TcbFloatKey::Equals(const TcbFloatKey& other) const
{
    // Derived tangents count as well, so keys with equal streamed fields can still differ while
    // only one array has been through FillDerived.
    return FloatKey::Equals(other) && m_fTension == other.m_fTension && m_fContinuity == other.m_fContinuity &&
           m_fBias == other.m_fBias && m_fInTan == other.m_fInTan && m_fOutTan == other.m_fOutTan;
}

// Uses the left key's out-tangent and the right key's in-tangent, the two that face this segment.
void TcbFloatKey::Interpolate(float u, const AnimKey* left, const AnimKey* right, void* value)
{
    const auto* k0 = static_cast<const TcbFloatKey*>(left);
    const auto* k1 = static_cast<const TcbFloatKey*>(right);
    *static_cast<float*>(value) = anim_key::Hermite(u, k0->m_fValue, k0->m_fOutTan, k1->m_fValue, k1->m_fInTan);
}

void TcbFloatKey::FillDerived(AnimKey* keys, uint32_t count, uint8_t keySize)
{
    anim_key::FillTcbTangents<TcbFloatKey, float, &TcbFloatKey::m_fInTan, &TcbFloatKey::m_fOutTan>(keys, count,
                                                                                                   keySize);
}
