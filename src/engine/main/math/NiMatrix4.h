#pragma once
// 4x4 float matrices stored as 16 floats, row after row, multiplied as row vectors times matrices
// (the layout both Direct3D renderers hand to shaders). Names no graphics-API type.

namespace NiMatrix4 {

void SetIdentity(float* out);
// out = a x b; `out` may be `a` or `b`.
void Multiply(const float* a, const float* b, float* out);
void Transpose(float* m);
// Inverts `m` in place; false, leaving `m` untouched, when it has no inverse.
bool Invert(float* m);
// out = v x m for the 4-vector `v`; `out` may be `v`.
void TransformRow(const float* v, const float* m, float* out);

} // namespace NiMatrix4
