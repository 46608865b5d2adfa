/*
 * Streams, compares and evaluates float keys with tangents, and refits the tangents when a key is
 * put inside a segment.
 */
#include "engine/animation/keys/BezierFloatKey.h"

#include "engine/animation/keys/AnimKeyKind.h"
#include "engine/main/object/NifStream.h"

void BezierFloatKey::LoadBinary(NifStream& stream)
{
    FloatKey::LoadBinary(stream);
    stream.Read(m_fInTan);
    stream.Read(m_fOutTan);
}

void BezierFloatKey::SaveBinary(NifStream& stream) const
{
    FloatKey::SaveBinary(stream);
    stream.Write(m_fInTan);
    stream.Write(m_fOutTan);
}

bool BezierFloatKey::Equals(const BezierFloatKey& other) const
{
    return FloatKey::Equals(other) && m_fInTan == other.m_fInTan && m_fOutTan == other.m_fOutTan;
}

void BezierFloatKey::Interpolate(float u, const AnimKey* left, const AnimKey* right, void* value)
{
    const auto* k0 = static_cast<const BezierFloatKey*>(left);
    const auto* k1 = static_cast<const BezierFloatKey*>(right);
    *static_cast<float*>(value) = anim_key::Hermite(u, k0->m_fValue, k0->m_fOutTan, k1->m_fValue, k1->m_fInTan);
}

void BezierFloatKey::SplitTangents(BezierFloatKey& left, BezierFloatKey& key, BezierFloatKey& right)
{
    const float t0 = left.m_fTime;
    const float t1 = right.m_fTime;
    const float t = key.m_fTime;
    const float slope =
        anim_key::HermiteSlope(t, t0, t1, left.m_fValue, left.m_fOutTan, right.m_fValue, right.m_fInTan);
    // Tangents are per unit of u, so the slope over time is multiplied by the length of each new
    // segment: with times 0, 1 and 4 the key gets slope * 1 and slope * 3.
    key.m_fInTan = slope * (t - t0);
    key.m_fOutTan = slope * (t1 - t);
    // The neighbours' tangents shrink with their segments, to 1/4 and 3/4 in that example. The
    // slope had to be computed first, from their old values.
    left.m_fOutTan *= (t - t0) / (t1 - t0);
    right.m_fInTan *= (t1 - t) / (t1 - t0);
}
