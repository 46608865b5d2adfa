#pragma once
// A 3x3 float matrix, row-major (m[row][col]), applied to column vectors (M * v). Used for rotations.
//
// The elementary rotations are the transposes of the usual counter-clockwise ones: applied as M * v
// they turn a vector clockwise about the axis seen from its positive end, so the rotation about z
// by +90 degrees maps (1, 0, 0) to (0, -1, 0). MakeRotation about any axis has the same handedness.

#include "engine/main/math/NiPoint3.h"

class NifStream;

class NiMat3 {
public:
    static const NiMat3 IDENTITY;
    static const NiMat3 ZERO;

    constexpr NiMat3() = default;  // all zero
    // The nine entries row by row.
    constexpr NiMat3(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21, float m22)
        : m_afEntry{{m00, m01, m02}, {m10, m11, m12}, {m20, m21, m22}}
    {
    }
    // The columns c0, c1, c2.
    NiMat3(const NiPoint3& col0, const NiPoint3& col1, const NiPoint3& col2);

    float GetEntry(int row, int col) const { return m_afEntry[row][col]; }
    void SetEntry(int row, int col, float value) { m_afEntry[row][col] = value; }
    NiPoint3 GetRow(int row) const { return {m_afEntry[row][0], m_afEntry[row][1], m_afEntry[row][2]}; }
    void SetRow(int row, const NiPoint3& value);
    NiPoint3 GetCol(int col) const { return {m_afEntry[0][col], m_afEntry[1][col], m_afEntry[2][col]}; }
    void SetCol(int col, const NiPoint3& value);

    void MakeIdentity() { *this = IDENTITY; }
    void MakeZero() { *this = ZERO; }
    void MakeDiagonal(float a, float b, float c);
    void MakeXRotation(float angle);
    void MakeYRotation(float angle);
    void MakeZRotation(float angle);
    // Angle about the axis (x, y, z), taken as given: the axis is not normalised.
    void MakeRotation(float angle, float x, float y, float z);
    void MakeRotation(float angle, const NiPoint3& axis) { MakeRotation(angle, axis.x, axis.y, axis.z); }

    // Rz(z) * Rx(x) * Ry(y) with the elementary rotations above.
    void FromEulerAnglesZXY(float z, float x, float y);
    // The angles back, through the fast arctangent (about 1e-5 radians). True when they are unique;
    // false at the poles (|x| = pi/2), where y is set to 0.
    bool ToEulerAnglesZXY(float& z, float& x, float& y) const;

    bool operator==(const NiMat3& m) const;
    bool operator!=(const NiMat3& m) const { return !(*this == m); }
    NiMat3 operator+(const NiMat3& m) const;
    NiMat3 operator-(const NiMat3& m) const;
    NiMat3 operator*(const NiMat3& m) const;     // this * m
    NiMat3 operator*(float s) const;
    NiPoint3 operator*(const NiPoint3& v) const;  // this * v
    NiPoint3 TransposeMulVec(const NiPoint3& v) const;  // transpose(this) * v
    NiMat3 Transpose() const;
    NiMat3 TransposeTimes(const NiMat3& m) const;  // transpose(this) * m

    // The inverse through the adjugate. False, with `inverse` unspecified, when |det| <= 1e-06.
    bool Inverse(NiMat3& inverse) const;

    // Eigenvalues and unit eigenvectors (the columns of `frame`, a right-handed frame) of a symmetric
    // matrix: Householder reduction to tridiagonal form, then QL with implicit shifts. False when an
    // eigenvalue takes more than 32 iterations. Not sorted.
    bool EigenSolveSymmetric(float eigenvalues[3], NiMat3& frame) const;

    // Elements with 0 < |e| <= 1e-08 become +0.0 (a -0.0 stays as it is).
    void SnapToZero();

    void LoadBinary(NifStream& stream);  // nine float32, row by row
    void SaveBinary(NifStream& stream);  // snaps this matrix to zero first, in place
    // "<label> = ((a,b,c),(d,e,f),(g,h,i))", rows in order; NiMemAlloc'd.
    char* DebugString(const char* label) const;

    float m_afEntry[3][3] = {};
};

inline constexpr NiMat3 NiMat3::IDENTITY(1, 0, 0, 0, 1, 0, 0, 0, 1);
inline constexpr NiMat3 NiMat3::ZERO;

inline NiMat3 operator*(float s, const NiMat3& m)
{
    return m * s;
}
