#pragma once
// Float keys of the Bezier kind: time, value, in-tangent, out-tangent (16 bytes, all streamed).
// The tangents are the slope over the whole segment (per unit of normalised time u).

#include "engine/animation/keys/FloatKey.h"

class BezierFloatKey : public FloatKey {
public:
    static constexpr uint32_t STREAM_SIZE = 16;

    float m_fInTan = 0.0f;
    float m_fOutTan = 0.0f;

    void LoadBinary(NifStream& stream);
    void SaveBinary(NifStream& stream) const;
    bool Equals(const BezierFloatKey& other) const;  // time, value, both tangents

    // Hermite between the left key's value and out-tangent and the right key's value and in-tangent.
    static void Interpolate(float u, const AnimKey* left, const AnimKey* right, void* value);
    // After `key` was inserted between its two neighbours: its tangents and theirs are rescaled to
    // the two shorter segments so that the curve keeps its shape.
    static void SplitTangents(BezierFloatKey& left, BezierFloatKey& key, BezierFloatKey& right);
};

static_assert(sizeof(BezierFloatKey) == 16);
