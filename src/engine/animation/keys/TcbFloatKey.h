#pragma once
// Float keys of the Tcb kind: time, value, tension, continuity, bias and the in- and out-tangents
// derived from them (28 bytes; the tangents are not streamed).

#include "engine/animation/keys/FloatKey.h"

class TcbFloatKey : public FloatKey {
public:
    static constexpr uint32_t STREAM_SIZE = 20;

    float m_fTension = 0.0f;
    float m_fContinuity = 0.0f;
    float m_fBias = 0.0f;
    float m_fInTan = 0.0f;   // derived
    float m_fOutTan = 0.0f;  // derived

    void LoadBinary(NifStream& stream);  // time, value, tension, continuity, bias
    void SaveBinary(NifStream& stream) const;
    bool Equals(const TcbFloatKey& other) const;  // all seven fields

    static void Interpolate(float u, const AnimKey* left, const AnimKey* right, void* value);  // Hermite
    static void FillDerived(AnimKey* keys, uint32_t count, uint8_t keySize);  // the tangents
};

static_assert(sizeof(TcbFloatKey) == 28);
