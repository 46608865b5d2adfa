#pragma once
// Engine transforms as 4x4 float matrices (16 floats, row after row), in the two layouts the
// Direct3D renderers use. The engine applies rotation R to column vectors, Direct3D multiplies row
// vectors, so the plain form holds R transposed (scaled) with the translation in the last row, as a
// world transform is set; the transposed form is the same matrix transposed, as shader constants
// with column-major rows take it. Names no graphics-API type, so both renderers share one writer.

#include "engine/main/math/NiMat3.h"
#include "engine/main/math/NiPoint3.h"

class NiTransform;

// Rows (R00 s, R10 s, R20 s, 0), (R01 s, R11 s, R21 s, 0), (R02 s, R12 s, R22 s, 0), (tx, ty, tz, 1).
void NiTransformToMatrix(float* out, const NiMat3& rotation, const NiPoint3& translation, float scale);
// Rows (R00 s, R01 s, R02 s, tx), (R10 s, R11 s, R12 s, ty), (R20 s, R21 s, R22 s, tz), (0, 0, 0, 1).
void NiTransformToMatrixTransposed(float* out, const NiMat3& rotation, const NiPoint3& translation, float scale);
void NiTransformToMatrix(float* out, const NiTransform& transform);
void NiTransformToMatrixTransposed(float* out, const NiTransform& transform);
