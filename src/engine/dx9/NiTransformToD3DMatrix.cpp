#include "engine/dx9/NiTransformToD3DMatrix.h"

#include "engine/main/math/NiTransform.h"

void NiTransformToD3DMatrix(D3DMATRIX& out, const NiMat3& rotation, const NiPoint3& translation, float scale)
{
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            out.m[row][col] = rotation.GetEntry(col, row) * scale;
        }
        out.m[row][3] = 0.0f;
    }
    out.m[3][0] = translation.x;
    out.m[3][1] = translation.y;
    out.m[3][2] = translation.z;
    out.m[3][3] = 1.0f;
}

void NiTransformToD3DMatrixTransposed(D3DMATRIX& out, const NiMat3& rotation, const NiPoint3& translation, float scale)
{
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            out.m[row][col] = rotation.GetEntry(row, col) * scale;
        }
    }
    out.m[0][3] = translation.x;
    out.m[1][3] = translation.y;
    out.m[2][3] = translation.z;
    out.m[3][0] = 0.0f;
    out.m[3][1] = 0.0f;
    out.m[3][2] = 0.0f;
    out.m[3][3] = 1.0f;
}

void NiTransformToD3DMatrix(D3DMATRIX& out, const NiTransform& transform)
{
    NiTransformToD3DMatrix(out, transform.m_Rotate, transform.m_Translate, transform.m_fScale);
}
