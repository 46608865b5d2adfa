/*
 * Hands the address of the matrix's first element to the NiTransformToMatrix functions, which do
 * the arithmetic; a D3DMATRIX stores its sixteen floats contiguously, row by row, so they are
 * written in place.
 */
#include "engine/dx9/NiTransformToD3DMatrix.h"

#include "engine/main/math/NiTransform.h"

void NiTransformToD3DMatrix(D3DMATRIX& out, const NiMat3& rotation, const NiPoint3& translation, float scale)
{
    NiTransformToMatrix(&out.m[0][0], rotation, translation, scale);
}

void NiTransformToD3DMatrixTransposed(D3DMATRIX& out, const NiMat3& rotation, const NiPoint3& translation, float scale)
{
    NiTransformToMatrixTransposed(&out.m[0][0], rotation, translation, scale);
}

void NiTransformToD3DMatrix(D3DMATRIX& out, const NiTransform& transform)
{
    NiTransformToMatrix(&out.m[0][0], transform);
}
