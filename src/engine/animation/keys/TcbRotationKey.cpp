/*
 * Evaluates rotation keys with a spherical cubic steered by two control quaternions per key.
 * FillDerived computes these from each key and its neighbours, so changing one key also outdates
 * the controls of the keys beside it.
 */
#include "engine/animation/keys/TcbRotationKey.h"

#include "engine/main/object/NifStream.h"

void TcbRotationKey::LoadBinary(NifStream& stream)
{
    RotationKey::LoadBinary(stream);
    stream.Read(m_fTension);
    stream.Read(m_fContinuity);
    stream.Read(m_fBias);
}

void TcbRotationKey::SaveBinary(NifStream& stream) const
{
    RotationKey::SaveBinary(stream);
    stream.Write(m_fTension);
    stream.Write(m_fContinuity);
    stream.Write(m_fBias);
}

bool TcbRotationKey::Equals(const TcbRotationKey& other) const
{
    return RotationKey::Equals(other) && m_fTension == other.m_fTension && m_fContinuity == other.m_fContinuity &&
           m_fBias == other.m_fBias && m_kA == other.m_kA && m_kB == other.m_kB;
}

void TcbRotationKey::Interpolate(float u, const AnimKey* left, const AnimKey* right, void* value)
{
    const auto* k0 = static_cast<const TcbRotationKey*>(left);
    // The left key gives A and the right key gives B, the controls facing this segment.
    const auto* k1 = static_cast<const TcbRotationKey*>(right);
    *static_cast<NiQuaternion*>(value) = NiQuaternion::Squad(u, k0->m_kQuat, k0->m_kA, k1->m_kB, k1->m_kQuat);
}

void TcbRotationKey::FillDerived(AnimKey* keys, uint32_t count, uint8_t keySize)
{
    if (count < 2) {
        return;
    }
    // Has to precede the logarithms: q and -q are the same rotation, but a neighbour of opposite
    // sign would make the logarithm describe the long way round.
    RotationSignFix(keys, count, keySize);
    auto keyAt = [&](uint32_t i) -> TcbRotationKey& {
        return *static_cast<TcbRotationKey*>(GetKeyAt(keys, i, keySize));
    };
    for (uint32_t i = 0; i < count; ++i) {
        TcbRotationKey& key = keyAt(i);
        // An end key stands in for its missing neighbour, so the logarithm on that side is zero
        // for unit quaternions.
        const TcbRotationKey& previous = keyAt(i > 0 ? i - 1 : i);
        const TcbRotationKey& next = keyAt(i + 1 < count ? i + 1 : i);
        const NiQuaternion logIn = (previous.m_kQuat.Conjugate() * key.m_kQuat).Log();
        const NiQuaternion logOut = (key.m_kQuat.Conjugate() * next.m_kQuat).Log();
        const float span = next.m_fTime - previous.m_fTime;
        // For times 0, 1 and 3 the middle key has span 3, fa 1/3 and fb 2/3. The first key gets fa
        // 0, the last fb 0.
        const float fa = (key.m_fTime - previous.m_fTime) / span;
        const float fb = (next.m_fTime - key.m_fTime) / span;
        const float t = 1.0f - key.m_fTension;
        const float c = key.m_fContinuity;
        const float b = key.m_fBias;
        const NiQuaternion outgoing =
            (logIn * ((1.0f + c) * (1.0f + b)) + logOut * ((1.0f - c) * (1.0f - b))) * (fa * t);
        const NiQuaternion incoming =
            (logIn * ((1.0f - c) * (1.0f + b)) + logOut * ((1.0f + c) * (1.0f - b))) * (fb * t);
        // With even spacing and zero tension, continuity and bias, both tangents are (logIn +
        // logOut) / 2, and A and B coincide at key * Exp((logIn - logOut) / 4).
        key.m_kA = key.m_kQuat * ((outgoing - logOut) * 0.5f).Exp();
        key.m_kB = key.m_kQuat * ((logIn - incoming) * 0.5f).Exp();
    }
}
