/*
 * Combines the values of two shader constants into one, as an operator code asks. LoadBytes turns
 * raw bytes into a typed operand of 16 floats, and Combine reduces both types to shapes, picks the
 * arithmetic from the operator and the pair of shapes, and then inverts or transposes a matrix
 * result. Nothing is kept between calls. When Combine answers false, `out` may hold zeros or a
 * partial result and must not be used.
 */
#include "engine/main/render/NiShaderOperatorValue.h"

#include "engine/main/math/NiMatrix4.h"
#include "engine/main/render/NiShaderAttributeInfo.h"

#include <algorithm>
#include <cstring>

namespace {

using Info = NiShaderAttributeInfo;

enum class Shape { None, Scalar, Vector, Matrix };

// Types not listed, including the 0 of an empty operand, have no shape, which makes Combine refuse
// them.
Shape ShapeOf(uint32_t type)
{
    switch (type) {
    case Info::ATTRIB_TYPE_UNSIGNEDINT:
    case Info::ATTRIB_TYPE_FLOAT:
        return Shape::Scalar;
    case Info::ATTRIB_TYPE_POINT4:
    case Info::ATTRIB_TYPE_COLOR:
        return Shape::Vector;
    case Info::ATTRIB_TYPE_MATRIX4:
        return Shape::Matrix;
    default:
        return Shape::None;
    }
}

// The product; false for a pair it does not take (a scalar only scales a vector or a matrix). `matrix` says whether the result is a matrix.
bool Multiply(Shape a, const float* x, Shape b, const float* y, float* out, bool& matrix)
{
    // The scalar must be on the right; a scalar on the left, even with another scalar, falls
    // through to the refusal.
    if ((a == Shape::Vector || a == Shape::Matrix) && b == Shape::Scalar) {
        const int count = a == Shape::Matrix ? 16 : 4;
        for (int i = 0; i < count; ++i) out[i] = x[i] * y[0];
        matrix = a == Shape::Matrix;
    } else if (a == Shape::Vector && b == Shape::Vector) {
        for (int i = 0; i < 4; ++i) out[i] = x[i] * y[i];
    } else if (a == Shape::Vector && b == Shape::Matrix) {
        NiMatrix4::TransformRow(x, y, out);
    } else if (a == Shape::Matrix && b == Shape::Vector) {
        // The operands are swapped so that the vector is again the row on the left: matrix times
        // vector gives the same result as vector times matrix.
        NiMatrix4::TransformRow(y, x, out);
    } else if (a == Shape::Matrix && b == Shape::Matrix) {
        NiMatrix4::Multiply(x, y, out);
        matrix = true;
    } else {
        return false;
    }
    return true;
}

} // namespace

void NiShaderOperatorValue::LoadBytes(const void* data, uint32_t size, uint32_t type, Operand& operand)
{
    // Clears what an earlier load left, so short data is followed by zeros and null data leaves
    // type 0.
    operand = Operand();
    if (!data) {
        return;
    }
    operand.m_uiType = type;
    if (type == Info::ATTRIB_TYPE_MATRIX3 && size >= 36) {
        const auto* nine = static_cast<const float*>(data);
        for (int r = 0; r < 3; ++r) {
            // Source rows are three floats apart and target rows four, so the fourth float of the
            // data lands in element 4 and each row's last element stays 0.
            std::memcpy(operand.m_afValue + r * 4, nine + r * 3, 12);
        }
        operand.m_afValue[15] = 1.0f;
        return;
    }
    // The copy stops at 64 bytes, whatever size the entry has.
    std::memcpy(operand.m_afValue, data, std::min<uint32_t>(size, sizeof operand.m_afValue));
}

bool NiShaderOperatorValue::Combine(uint32_t extra, const Operand& left, const Operand& right, float (&out)[16])
{
    std::memset(out, 0, sizeof out);
    const Shape a = ShapeOf(left.m_uiType);
    const Shape b = ShapeOf(right.m_uiType);
    if (a == Shape::None || b == Shape::None) {
        return false;
    }
    const float* x = left.m_afValue;
    const float* y = right.m_afValue;
    bool matrix = false;
    switch (extra >> 28) {
    case 1:
        if (!Multiply(a, x, b, y, out, matrix)) {
            return false;
        }
        break;
    case 2: {  // by a scalar: times its reciprocal; by a vector: component by component
        // A scalar divisor needs a vector or matrix on the left; scalar by scalar is refused
        // below.
        if (b == Shape::Scalar && a != Shape::Scalar) {
            const float reciprocal = 1.0f / y[0];
            const int count = a == Shape::Matrix ? 16 : 4;
            for (int i = 0; i < count; ++i) out[i] = x[i] * reciprocal;
            matrix = a == Shape::Matrix;
        } else if (a == Shape::Vector && b == Shape::Vector) {
            for (int i = 0; i < 4; ++i) out[i] = x[i] / y[i];
        } else {
            return false;
        }
        break;
    }
    case 3:
    case 4: {
        const float sign = (extra >> 28) == 3 ? 1.0f : -1.0f;
        if (a == Shape::Matrix || b == Shape::Matrix) {
            return false;
        }
        for (int i = 0; i < 4; ++i) {
            // A scalar is spread over all four components: 2 + (1, 2, 3, 4) gives (3, 4, 5, 6),
            // and two scalars give their sum four times.
            const float l = a == Shape::Scalar ? x[0] : x[i];
            const float r = b == Shape::Scalar ? y[0] : y[i];
            out[i] = l + sign * r;
        }
        break;
    }
    default:
        return false;
    }
    // The inverse and transpose bits are ignored for a scalar or vector result.
    if (!matrix) {
        return true;
    }
    // A matrix without an inverse has no value: writing it uninverted would be wrong.
    if ((extra & (1u << 24)) && !NiMatrix4::Invert(out)) {
        return false;
    }
    // Runs after the inversion, so both bits together give the inverse transpose.
    if (extra & (1u << 25)) {
        NiMatrix4::Transpose(out);
    }
    return true;
}
