// NiGeometry::ApplyTransform: baking a transform into the vertices of the geometry's data.
#include "engine/main/geometry/NiGeometry.h"

#include <cmath>

namespace {

constexpr float SINGULAR_LIMIT = 1e-06f;

// (M^-1)^T, the matrix that carries normals along with M. A singular M (|det| <= 1e-06) gives the
// transposed adjugate undivided, which keeps the normals' directions where it can.
NiMat3 NormalMatrix(const NiMat3& m)
{
    const auto& e = m.m_afEntry;
    const NiMat3 adjugate(e[1][1] * e[2][2] - e[1][2] * e[2][1], e[0][2] * e[2][1] - e[0][1] * e[2][2],
                          e[0][1] * e[1][2] - e[0][2] * e[1][1], e[1][2] * e[2][0] - e[1][0] * e[2][2],
                          e[0][0] * e[2][2] - e[0][2] * e[2][0], e[0][2] * e[1][0] - e[0][0] * e[1][2],
                          e[1][0] * e[2][1] - e[1][1] * e[2][0], e[0][1] * e[2][0] - e[0][0] * e[2][1],
                          e[0][0] * e[1][1] - e[0][1] * e[1][0]);
    const float det = e[0][0] * adjugate.m_afEntry[0][0] + e[0][1] * adjugate.m_afEntry[1][0] +
                      e[0][2] * adjugate.m_afEntry[2][0];
    const NiMat3 inverse = std::fabs(det) <= SINGULAR_LIMIT ? adjugate : adjugate * (1.0f / det);
    return inverse.Transpose();
}

} // namespace

void NiGeometry::ApplyTransform(const NiMat3& rotation, const NiPoint3& translation, bool onLeft)
{
    NiGeometryData* data = m_spGeometryData;
    if (!data) {
        return;
    }
    NiMat3 m = rotation;
    NiPoint3 t = translation;
    if (onLeft) {
        // The transform is given in the parent's space: move it into this object's model space.
        const NiMat3& r = GetRotate();
        const NiPoint3& local = GetTranslate();
        const float scale = GetScale();
        m = r.TransposeTimes(rotation * r);
        t = r.TransposeMulVec(rotation * local + translation - local) / scale;
    }
    const uint16_t active = data->GetActiveVertexCount();
    NiPoint3* positions = data->GetVertices();
    if (positions) {
        for (uint16_t i = 0; i < active; ++i) {
            positions[i] = m * positions[i] + t;
        }
    }
    if (NiPoint3* normals = data->GetNormals()) {
        const NiMat3 normalMatrix = NormalMatrix(m);
        for (uint16_t i = 0; i < active; ++i) {
            normals[i] = normalMatrix * normals[i];  // not renormalised
        }
        data->MarkAsChanged(NiGeometryData::NORMAL_MASK);
    }
    if (positions) {
        NiBound bound;
        bound.ComputeFromData(active, positions);
        data->SetBound(bound);
        data->MarkAsChanged(NiGeometryData::VERTEX_MASK);
    }
}
