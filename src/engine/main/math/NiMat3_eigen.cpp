// NiMat3: eigenvalues and eigenvectors of a symmetric matrix (used to fit oriented boxes to points).
#include "engine/main/math/NiMat3.h"

#include <cfloat>
#include <cmath>

namespace {

constexpr float REDUCTION_LIMIT = 1e-08f;
constexpr int MAX_ITERATIONS = 32;

// Householder reduction of the symmetric matrix to tridiagonal form T = Q * A * Q. `diagonal` gets
// T's diagonal, `subdiagonal[i]` the entry between i and i + 1 (the last is 0), `q` the transform.
// Returns true when Q is a reflection.
bool Tridiagonalize(const NiMat3& a, float diagonal[3], float subdiagonal[3], NiMat3& q)
{
    const float m00 = a.m_afEntry[0][0];
    const float m01 = a.m_afEntry[0][1];
    const float m02 = a.m_afEntry[0][2];
    const float m11 = a.m_afEntry[1][1];
    const float m12 = a.m_afEntry[1][2];
    const float m22 = a.m_afEntry[2][2];

    diagonal[0] = m00;
    subdiagonal[2] = 0.0f;
    if (std::fabs(m02) < REDUCTION_LIMIT) {
        diagonal[1] = m11;
        diagonal[2] = m22;
        subdiagonal[0] = m01;
        subdiagonal[1] = m12;
        q = NiMat3::IDENTITY;
        return false;
    }

    // The reflection with rows (1, 0, 0), (0, b, c), (0, c, -b) clears the (0, 2) entry.
    const float length = std::sqrt(m01 * m01 + m02 * m02);
    const float b = m01 / length;
    const float c = m02 / length;
    const float k = 2.0f * b * m12 + c * (m22 - m11);
    diagonal[1] = m11 + c * k;
    diagonal[2] = m22 - c * k;
    subdiagonal[0] = length;
    subdiagonal[1] = m12 - b * k;
    q.m_afEntry[0][0] = 1.0f; q.m_afEntry[0][1] = 0.0f; q.m_afEntry[0][2] = 0.0f;
    q.m_afEntry[1][0] = 0.0f; q.m_afEntry[1][1] = b;    q.m_afEntry[1][2] = c;
    q.m_afEntry[2][0] = 0.0f; q.m_afEntry[2][1] = c;    q.m_afEntry[2][2] = -b;
    return true;
}

// QL iteration with implicit shifts on the tridiagonal matrix; the Givens rotations accumulate into
// the columns of `vectors`, which end as the eigenvectors.
bool QLIterate(float d[3], float e[3], NiMat3& vectors)
{
    auto& z = vectors.m_afEntry;
    for (int l = 0; l < 3; ++l) {
        int iteration = 0;
        int m;
        do {
            // Look for a negligible subdiagonal entry that splits the matrix.
            for (m = l; m < 2; ++m) {
                const float scale = std::fabs(d[m]) + std::fabs(d[m + 1]);
                if (std::fabs(e[m]) <= FLT_EPSILON * scale) {
                    break;
                }
            }
            if (m == l) {
                break;
            }
            if (iteration++ == MAX_ITERATIONS) {
                return false;
            }
            float g = (d[l + 1] - d[l]) / (2.0f * e[l]);
            float r = std::hypot(g, 1.0f);
            g = d[m] - d[l] + e[l] / (g + std::copysign(r, g));
            float s = 1.0f;
            float c = 1.0f;
            float p = 0.0f;
            int i = m - 1;
            bool underflow = false;
            for (; i >= l; --i) {
                float f = s * e[i];
                const float b = c * e[i];
                r = std::hypot(f, g);
                e[i + 1] = r;
                if (r == 0.0f) {
                    d[i + 1] -= p;
                    e[m] = 0.0f;
                    underflow = true;
                    break;
                }
                s = f / r;
                c = g / r;
                g = d[i + 1] - p;
                r = (d[i] - g) * s + 2.0f * c * b;
                p = s * r;
                d[i + 1] = g + p;
                g = c * r - b;
                for (int k = 0; k < 3; ++k) {
                    f = z[k][i + 1];
                    z[k][i + 1] = s * z[k][i] + c * f;
                    z[k][i] = c * z[k][i] - s * f;
                }
            }
            if (underflow) {
                continue;
            }
            d[l] -= p;
            e[l] = g;
            e[m] = 0.0f;
        } while (true);
    }
    return true;
}

} // namespace

bool NiMat3::EigenSolveSymmetric(float eigenvalues[3], NiMat3& frame) const
{
    float subdiagonal[3];
    const bool reflection = Tridiagonalize(*this, eigenvalues, subdiagonal, frame);
    if (!QLIterate(eigenvalues, subdiagonal, frame)) {
        return false;
    }
    if (reflection) {
        // The Givens rotations keep the determinant; undo the reflection's -1.
        for (int r = 0; r < 3; ++r) {
            frame.m_afEntry[r][2] = -frame.m_afEntry[r][2];
        }
    }
    return true;
}
