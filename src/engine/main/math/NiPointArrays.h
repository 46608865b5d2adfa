#pragma once
// Routines over arrays of points and vectors, used by geometry, skinning and culling code.
//
// The two transform routines go through a table of routine pointers. It starts with the plain
// versions; NiInstallPointTransforms (core library start-up) switches to versions that fold the
// scale into the matrix and work on four points per loop when the processor probe reports a kind
// from 1 to 6. The two versions may differ in the last bits of a result.

#include <cstdint>

class NiMat3;
class NiPoint3;
class NiTransform;

// out[i] = rotation * in[i] * scale + translation. `in` and `out` may be the same array.
void NiTransformPoints(uint16_t count, const NiPoint3* in, NiPoint3* out, const NiTransform& transform);
// out[i] = rotation * in[i] (directions: no scale, no translation). `in` and `out` may be the same.
void NiTransformVectors(uint16_t count, const NiPoint3* in, NiPoint3* out, const NiMat3& rotation);

// Probes the processor (once) and selects the routines for its kind.
void NiInstallPointTransforms();
// Selects the routines for a processor kind: the faster ones for kinds 1 to 6, else the plain ones.
void NiSelectPointTransforms(uint32_t processorKind);
bool NiUsesFastPointTransforms();

// out[i] += k * in[i].
void NiAddScaledPoints(uint32_t count, NiPoint3* out, const NiPoint3* in, float k);
// Makes every vector of a strided array unit length with the fast square root; zero vectors stay
// zero. `stride` is the byte distance between the vectors (at least 12).
void NiUnitizeVectors(uint32_t count, void* vectors, uint32_t stride);
