#pragma once
// Engine transforms as Direct3D 9 matrices: the layouts of NiTransformToMatrix.h written into a
// D3DMATRIX.

#include "engine/main/math/NiTransformToMatrix.h"

#include <d3d9.h>

// Rows (R00 s, R10 s, R20 s, 0), (R01 s, R11 s, R21 s, 0), (R02 s, R12 s, R22 s, 0), (tx, ty, tz, 1).
void NiTransformToD3DMatrix(D3DMATRIX& out, const NiMat3& rotation, const NiPoint3& translation, float scale);
// Rows (R00 s, R01 s, R02 s, tx), (R10 s, R11 s, R12 s, ty), (R20 s, R21 s, R22 s, tz), (0, 0, 0, 1).
void NiTransformToD3DMatrixTransposed(D3DMATRIX& out, const NiMat3& rotation, const NiPoint3& translation, float scale);
// The plain form of a whole transform.
void NiTransformToD3DMatrix(D3DMATRIX& out, const NiTransform& transform);
