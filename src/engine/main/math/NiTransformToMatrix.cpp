/*
 * Writes a rotation, translation and uniform scale into 16 floats in either layout; the transform
 * overloads just unpack their members into the other two.
 */
#include "engine/main/math/NiTransformToMatrix.h"

#include "engine/main/math/NiTransform.h"

void NiTransformToMatrix(float* out, const NiMat3& rotation, const NiPoint3& translation, float scale)
{
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // The swapped indices transpose the rotation: out[1] receives entry (1, 0), scaled.
            out[row * 4 + col] = rotation.GetEntry(col, row) * scale;
        }
        out[row * 4 + 3] = 0.0f;
    }
    out[12] = translation.x;
    out[13] = translation.y;
    out[14] = translation.z;
    out[15] = 1.0f;
}

void NiTransformToMatrixTransposed(float* out, const NiMat3& rotation, const NiPoint3& translation, float scale)
{
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Indices stay in order here, and the loop leaves the fourth slot of each row
            // unwritten.
            out[row * 4 + col] = rotation.GetEntry(row, col) * scale;
        }
    }
    // Fills those slots, 3, 7 and 11. The translation is not multiplied by the scale.
    out[3] = translation.x;
    out[7] = translation.y;
    out[11] = translation.z;
    out[12] = 0.0f;
    out[13] = 0.0f;
    out[14] = 0.0f;
    out[15] = 1.0f;
}

void NiTransformToMatrix(float* out, const NiTransform& transform)
{
    NiTransformToMatrix(out, transform.m_Rotate, transform.m_Translate, transform.m_fScale);
}

void NiTransformToMatrixTransposed(float* out, const NiTransform& transform)
{
    NiTransformToMatrixTransposed(out, transform.m_Rotate, transform.m_Translate, transform.m_fScale);
}
