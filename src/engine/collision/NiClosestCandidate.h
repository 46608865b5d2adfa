#pragma once
// The smallest of a run of candidate squared distances, with the parameters of each: what the
// squared-distance queries use to pick among the pieces of a primitive's boundary. An equal
// distance keeps the earlier candidate.

#include <cfloat>

template <int N>
struct NiClosestCandidate {
    float distance2 = FLT_MAX;
    float parameters[N] = {};

    void Consider(float candidate, const float (&values)[N])
    {
        if (candidate < distance2) {
            distance2 = candidate;
            for (int i = 0; i < N; ++i) {
                parameters[i] = values[i];
            }
        }
    }
};
