/*
 * Works on matrices held as plain arrays of 16 floats, with entry (row, col) at index row * 4 +
 * col. Vectors stand on the left, so a translation occupies elements 12 to 14, and Multiply(a, b)
 * gives a transform that applies a first and b second. The functions share no state and can be
 * called in any order. Where an output may overlap an input, the result is built in a local and
 * copied out last.
 */
#include "engine/main/math/NiMatrix4.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace NiMatrix4 {

void SetIdentity(float* out)
{
    std::memset(out, 0, 16 * sizeof(float));
    out[0] = out[5] = out[10] = out[15] = 1.0f;
}

void Multiply(const float* a, const float* b, float* out)
{
    float result[16];
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += a[row * 4 + k] * b[k * 4 + col];
            }
            result[row * 4 + col] = sum;
        }
    }
    std::memcpy(out, result, sizeof(result));
}

void Transpose(float* m)
{
    for (int row = 0; row < 4; ++row) {
        // Starting right of the diagonal swaps each pair once; a full range would swap every pair
        // back.
        for (int col = row + 1; col < 4; ++col) {
            std::swap(m[row * 4 + col], m[col * 4 + row]);
        }
    }
}

// Gauss-Jordan elimination with partial pivoting, in double precision.
bool Invert(float* m)
{
    // The left half holds the matrix and the right half the identity. Row operations that turn the
    // left into the identity turn the right into the inverse, and `m` is written only once that
    // has succeeded.
    double a[4][8];
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            a[row][col] = m[row * 4 + col];
            a[row][col + 4] = row == col ? 1.0 : 0.0;
        }
    }
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int row = col + 1; row < 4; ++row) {
            if (std::fabs(a[row][col]) > std::fabs(a[pivot][col])) {
                pivot = row;
            }
        }
        // The pivot is the largest candidate left in this column, so a tiny one means that no row
        // can supply a usable divisor.
        if (std::fabs(a[pivot][col]) < 1e-12) {
            return false;
        }
        std::swap(a[pivot], a[col]);
        const double scale = 1.0 / a[col][col];
        for (double& value : a[col]) {
            value *= scale;
        }
        for (int row = 0; row < 4; ++row) {
            // Clears the column above the pivot as well as below, so no back substitution is
            // needed. The pivot row is skipped because it would cancel itself.
            if (row != col && a[row][col] != 0.0) {
                const double factor = a[row][col];
                for (int k = 0; k < 8; ++k) {
                    a[row][k] -= factor * a[col][k];
                }
            }
        }
    }
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            m[row * 4 + col] = static_cast<float>(a[row][col + 4]);
        }
    }
    return true;
}

void TransformRow(const float* v, const float* m, float* out)
{
    float result[4];
    for (int col = 0; col < 4; ++col) {
        // A fourth component of 1 adds the translation row, and 0 leaves it out, as a direction
        // needs.
        result[col] = v[0] * m[col] + v[1] * m[4 + col] + v[2] * m[8 + col] + v[3] * m[12 + col];
    }
    std::memcpy(out, result, sizeof(result));
}

} // namespace NiMatrix4
