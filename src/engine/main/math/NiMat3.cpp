// NiMat3: construction, elementary rotations, products, inverse, stream form and debug text.
#include "engine/main/math/NiMat3.h"

#include "engine/main/object/NifStream.h"
#include "engine/system/EngineServices.h"
#include "engine/system/NiMemObject.h"

#include <cmath>
#include <cstring>

namespace {

// The bound is inclusive and absolute: 1e-09 is flushed to zero by SnapToZero, while 2e-08 is
// kept.
constexpr float SNAP_LIMIT = 1e-08f;
// Compared with the raw determinant, so the scale of the entries counts: a diagonal of 0.005 has
// determinant 1.25e-07 and is treated as singular, while a diagonal of 0.1 gives 1e-03 and passes.
constexpr float SINGULAR_LIMIT = 1e-06f;

} // namespace

// The columns are the images of the unit axes: the finished matrix times (1, 0, 0) gives col0.
NiMat3::NiMat3(const NiPoint3& col0, const NiPoint3& col1, const NiPoint3& col2)
{
    SetCol(0, col0);
    SetCol(1, col1);
    SetCol(2, col2);
}

// The row must be 0, 1 or 2; the index is used unchecked, as the column is in SetCol.
void NiMat3::SetRow(int row, const NiPoint3& value)
{
    m_afEntry[row][0] = value.x;
    m_afEntry[row][1] = value.y;
    m_afEntry[row][2] = value.z;
}

void NiMat3::SetCol(int col, const NiPoint3& value)
{
    m_afEntry[0][col] = value.x;
    m_afEntry[1][col] = value.y;
    m_afEntry[2][col] = value.z;
}

void NiMat3::MakeDiagonal(float a, float b, float c)
{
    *this = NiMat3(a, 0, 0, 0, b, 0, 0, 0, c);
}

// At +90 degrees c is 0 and s is 1, so (0, 1, 0) maps to the second column, (0, 0, -1).
void NiMat3::MakeXRotation(float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    *this = NiMat3(1, 0, 0, 0, c, s, 0, -s, c);
}

// The negative sine sits in the top row here, unlike in the x and z forms, which keeps the same
// handedness: +90 degrees maps (0, 0, 1) to (-1, 0, 0).
void NiMat3::MakeYRotation(float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    *this = NiMat3(c, 0, -s, 0, 1, 0, s, 0, c);
}

void NiMat3::MakeZRotation(float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    *this = NiMat3(c, s, 0, -s, c, 0, 0, 0, 1);
}

// Rodrigues' formula with the sine terms in transposed position, to match the elementary
// rotations; the axis (0, 0, 1) gives exactly the layout of MakeZRotation. The result is a
// rotation only for a unit axis: with (0, 0, 2) at 90 degrees the last entry becomes 4 instead of
// 1.
void NiMat3::MakeRotation(float angle, float x, float y, float z)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float t = 1.0f - c;
    *this = NiMat3(x * x * t + c, x * y * t + z * s, x * z * t - y * s,
                     x * y * t - z * s, y * y * t + c, y * z * t + x * s,
                     x * z * t + y * s, y * z * t - x * s, z * z * t + c);
}

// Exact comparison without tolerance: +0.0 equals -0.0, and a matrix holding a NaN is unequal even
// to itself.
bool NiMat3::operator==(const NiMat3& m) const
{
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            if (m_afEntry[r][c] != m.m_afEntry[r][c]) {
                return false;
            }
        }
    }
    return true;
}

NiMat3 NiMat3::operator+(const NiMat3& m) const
{
    NiMat3 sum;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            sum.m_afEntry[r][c] = m_afEntry[r][c] + m.m_afEntry[r][c];
        }
    }
    return sum;
}

NiMat3 NiMat3::operator-(const NiMat3& m) const
{
    NiMat3 difference;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            difference.m_afEntry[r][c] = m_afEntry[r][c] - m.m_afEntry[r][c];
        }
    }
    return difference;
}

// The right operand acts first: (A * B) * v equals A * (B * v). The sum goes into a local, so
// assigning the result back to either operand works.
NiMat3 NiMat3::operator*(const NiMat3& m) const
{
    NiMat3 product;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            product.m_afEntry[r][c] = m_afEntry[r][0] * m.m_afEntry[0][c] + m_afEntry[r][1] * m.m_afEntry[1][c] +
                                      m_afEntry[r][2] * m.m_afEntry[2][c];
        }
    }
    return product;
}

NiMat3 NiMat3::operator*(float s) const
{
    NiMat3 product;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            product.m_afEntry[r][c] = m_afEntry[r][c] * s;
        }
    }
    return product;
}

NiPoint3 NiMat3::operator*(const NiPoint3& v) const
{
    return {m_afEntry[0][0] * v.x + m_afEntry[0][1] * v.y + m_afEntry[0][2] * v.z,
            m_afEntry[1][0] * v.x + m_afEntry[1][1] * v.y + m_afEntry[1][2] * v.z,
            m_afEntry[2][0] * v.x + m_afEntry[2][1] * v.y + m_afEntry[2][2] * v.z};
}

// Walks down the columns instead of along the rows, which saves building the transpose. For a pure
// rotation this undoes operator*: after a z rotation of +90 degrees, (0, -1, 0) goes back to (1,
// 0, 0).
NiPoint3 NiMat3::TransposeMulVec(const NiPoint3& v) const
{
    return {m_afEntry[0][0] * v.x + m_afEntry[1][0] * v.y + m_afEntry[2][0] * v.z,
            m_afEntry[0][1] * v.x + m_afEntry[1][1] * v.y + m_afEntry[2][1] * v.z,
            m_afEntry[0][2] * v.x + m_afEntry[1][2] * v.y + m_afEntry[2][2] * v.z};
}

NiMat3 NiMat3::Transpose() const
{
    NiMat3 transpose;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            transpose.m_afEntry[r][c] = m_afEntry[c][r];
        }
    }
    return transpose;
}

// Equals Transpose() * m without the temporary. When both are rotations this is the relative one,
// and a rotation combined with itself gives the identity up to rounding.
NiMat3 NiMat3::TransposeTimes(const NiMat3& m) const
{
    NiMat3 product;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            product.m_afEntry[r][c] = m_afEntry[0][r] * m.m_afEntry[0][c] + m_afEntry[1][r] * m.m_afEntry[1][c] +
                                      m_afEntry[2][r] * m.m_afEntry[2][c];
        }
    }
    return product;
}

bool NiMat3::Inverse(NiMat3& inverse) const
{
    const auto& m = m_afEntry;
    // The adjugate (transposed cofactors).
    NiMat3 adjugate = NiMat3(m[1][1] * m[2][2] - m[1][2] * m[2][1], m[0][2] * m[2][1] - m[0][1] * m[2][2],
                               m[0][1] * m[1][2] - m[0][2] * m[1][1], m[1][2] * m[2][0] - m[1][0] * m[2][2],
                               m[0][0] * m[2][2] - m[0][2] * m[2][0], m[0][2] * m[1][0] - m[0][0] * m[1][2],
                               m[1][0] * m[2][1] - m[1][1] * m[2][0], m[0][1] * m[2][0] - m[0][0] * m[2][1],
                               m[0][0] * m[1][1] - m[0][1] * m[1][0]);
    // The first column of the adjugate already holds the cofactors of the first row, so the
    // determinant needs just three more products.
    const float det = m[0][0] * adjugate.m_afEntry[0][0] + m[0][1] * adjugate.m_afEntry[1][0] +
                      m[0][2] * adjugate.m_afEntry[2][0];
    if (std::fabs(det) <= SINGULAR_LIMIT) {
        return false;
    }
    // Written only after every entry has been read, so `inverse` may be this matrix. For the
    // diagonal (2, 4, 5) the adjugate is (20, 10, 8) and the determinant 40, giving (0.5, 0.25,
    // 0.2).
    inverse = adjugate * (1.0f / det);
    return true;
}

void NiMat3::SnapToZero()
{
    for (auto& row : m_afEntry) {
        for (float& value : row) {
            if (value != 0.0f && std::fabs(value) <= SNAP_LIMIT) {
                value = 0.0f;
            }
        }
    }
}

void NiMat3::LoadBinary(NifStream& stream)
{
    // The nine floats lie contiguously, so one run from the first entry covers the rows in order.
    // SaveBinary must keep the same order and count.
    stream.ReadArray(&m_afEntry[0][0], 9);
}

void NiMat3::SaveBinary(NifStream& stream)
{
    // Changes the live matrix and not just the written bytes, so a copy taken before saving may
    // compare unequal afterwards.
    SnapToZero();
    stream.WriteArray(&m_afEntry[0][0], 9);
}

char* NiMat3::DebugString(const char* label) const
{
    const char* text = label ? label : "";
    // With two-digit exponents a float under %g takes at most 12 characters: 9 * 12, plus 19 of
    // punctuation and the terminator, is exactly 128. Any longer format needs a larger allowance.
    const size_t size = std::strlen(text) + 128;
    char* line = static_cast<char*>(NiMemAlloc(size));
    if (line) {
        const auto& m = m_afEntry;
        SafeFormat(line, size, "%s = ((%g,%g,%g),(%g,%g,%g),(%g,%g,%g))", text, static_cast<double>(m[0][0]),
                   static_cast<double>(m[0][1]), static_cast<double>(m[0][2]), static_cast<double>(m[1][0]),
                   static_cast<double>(m[1][1]), static_cast<double>(m[1][2]), static_cast<double>(m[2][0]),
                   static_cast<double>(m[2][1]), static_cast<double>(m[2][2]));
    }
    // Null when the allocation failed, so callers must check before using the text.
    return line;
}
