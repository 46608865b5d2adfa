#include "engine/d3d10/NiD3D10Renderer.h"
#include "engine/d3d10/NiD3D10ShaderConstantMap.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace {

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
        for (int col = row + 1; col < 4; ++col) {
            std::swap(m[row * 4 + col], m[col * 4 + row]);
        }
    }
}

// Gauss-Jordan elimination with partial pivoting; false for a singular matrix.
bool Invert(float* m)
{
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
        if (std::fabs(a[pivot][col]) < 1e-12) {
            return false;
        }
        std::swap(a[pivot], a[col]);
        const double scale = 1.0 / a[col][col];
        for (double& value : a[col]) {
            value *= scale;
        }
        for (int row = 0; row < 4; ++row) {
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

} // namespace

bool NiD3D10ShaderConstantMap::ComputePredefinedMatrix(uint32_t mapping, bool transpose, float (&out)[16])
{
    NiD3D10Renderer* renderer = NiD3D10Renderer::GetCurrentD3D10Renderer();
    if (!renderer || mapping < 1 || mapping > 24) {
        return false;
    }
    // Mappings 1-12: projection, view, world, world x view, view x projection, world x view x
    // projection, each plain then inverse; 13-24 the same transposed.
    const uint32_t member = (mapping - 1) % 12;
    const uint32_t family = member / 2;
    const bool inverse = (member % 2) != 0;
    const float* projection = renderer->GetProjectionMatrix();
    const float* view = renderer->GetViewMatrix();
    const float* world = renderer->GetWorldMatrix();
    switch (family) {
    case 0:
        std::memcpy(out, projection, sizeof(out));
        break;
    case 1:
        std::memcpy(out, view, sizeof(out));
        break;
    case 2:
        std::memcpy(out, world, sizeof(out));
        break;
    case 3:
        Multiply(world, view, out);
        break;
    case 4:
        Multiply(view, projection, out);
        break;
    default:
        Multiply(world, view, out);
        Multiply(out, projection, out);
        break;
    }
    // A matrix without an inverse has no value: writing it uninverted would be wrong.
    if (inverse && !Invert(out)) {
        return false;
    }
    if ((mapping > 12) != transpose) {
        Transpose(out);
    }
    return true;
}
