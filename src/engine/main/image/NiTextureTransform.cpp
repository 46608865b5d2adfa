/*
 * Composes translation, scale, rotation and centre into one texture matrix, and streams those
 * values. The setters and LoadBinary only store values and mark the matrix dirty; GetMatrix calls
 * UpdateMatrix when the mark is set, so several changes cost one rebuild. The constructor builds
 * the matrix at once.
 */
#include "engine/main/image/NiTextureTransform.h"

#include "engine/main/object/NifStream.h"

#include <cmath>

NiTextureTransform::NiTextureTransform(const NiPoint2& translate, float rotate, const NiPoint2& scale,
                                       const NiPoint2& center, uint32_t method)
    : m_kTranslate(translate), m_fRotate(rotate), m_kScale(scale), m_kCenter(center), m_eMethod(method)
{
    UpdateMatrix();
}

void NiTextureTransform::SetTranslate(const NiPoint2& translate)
{
    if (translate != m_kTranslate) {
        m_kTranslate = translate;
        m_bMatrixDirty = true;
    }
}

void NiTextureTransform::SetRotate(float radians)
{
    if (radians != m_fRotate) {
        m_fRotate = radians;
        m_bMatrixDirty = true;
    }
}

void NiTextureTransform::SetScale(const NiPoint2& scale)
{
    if (scale != m_kScale) {
        m_kScale = scale;
        m_bMatrixDirty = true;
    }
}

const NiMat3& NiTextureTransform::GetMatrix() const
{
    if (m_bMatrixDirty) {
        UpdateMatrix();
    }
    return m_kMatrix;
}

void NiTextureTransform::UpdateMatrix() const
{
    const float c = std::cos(m_fRotate);
    const float s = std::sin(m_fRotate);
    const float tx = m_kTranslate.x;
    const float ty = m_kTranslate.y;
    const float sx = m_kScale.x;
    const float sy = m_kScale.y;
    const float cx = m_kCenter.x;
    const float cy = m_kCenter.y;
    switch (m_eMethod) {
    case METHOD_CENTERED:
        // Scales about the origin, translates, then rotates about the centre. Without rotation the
        // centre cancels out: u' = sx * u + tx.
        m_kMatrix = NiMat3(sx * c, -sy * s, c * (tx - cx) - s * (ty - cy) + cx,
                           sx * s, sy * c, s * (tx - cx) + c * (ty - cy) + cy,
                           0.0f, 0.0f, 1.0f);
        break;
    case METHOD_SCALE_OUTSIDE:
        // Translates by (-tx, ty), rotates by the negative angle about the centre, then scales
        // about the centre. With no translation or rotation, scale 2 and centre 0.5, u = 0.75
        // becomes 2 * 0.25 + 0.5 = 1.
        m_kMatrix = NiMat3(sx * c, sx * s, sx * (c * (-tx - cx) + s * (ty - cy)) + cx,
                           -sy * s, sy * c, sy * (c * (ty - cy) - s * (-tx - cx)) + cy,
                           0.0f, 0.0f, 1.0f);
        break;
    case METHOD_FLIPPED_V: {
        const float m = 1.0f - (ty + cy);
        // Without rotation v' = 1 - ty - sy * v, so ty = 0.25, sy = 2 and v = 0.25 give 0.25.
        m_kMatrix = NiMat3(sx * c, -sy * s, c * (tx - cx) + s * m + cx,
                           -sx * s, -sy * c, s * (cx - tx) + c * m + cy,
                           0.0f, 0.0f, 1.0f);
        break;
    }
    default:
        break;
    }
    // Cleared for an unknown method too, so the old matrix stays in use until the next change.
    m_bMatrixDirty = false;
}

void NiTextureTransform::LoadBinary(NifStream& stream)
{
    // The order is part of the file format and differs from the constructor's: scale comes before
    // rotation. SaveBinary must keep the same order.
    stream.Read(m_kTranslate.x);
    stream.Read(m_kTranslate.y);
    stream.Read(m_kScale.x);
    stream.Read(m_kScale.y);
    stream.Read(m_fRotate);
    stream.Read(m_eMethod);
    stream.Read(m_kCenter.x);
    stream.Read(m_kCenter.y);
    m_bMatrixDirty = true;
}

void NiTextureTransform::SaveBinary(NifStream& stream) const
{
    stream.Write(m_kTranslate.x);
    stream.Write(m_kTranslate.y);
    stream.Write(m_kScale.x);
    stream.Write(m_kScale.y);
    stream.Write(m_fRotate);
    stream.Write(m_eMethod);
    stream.Write(m_kCenter.x);
    stream.Write(m_kCenter.y);
}

bool NiTextureTransform::operator==(const NiTextureTransform& other) const
{
    return m_fRotate == other.m_fRotate && m_kTranslate == other.m_kTranslate && m_kScale == other.m_kScale &&
           m_eMethod == other.m_eMethod && m_kCenter == other.m_kCenter;
}
