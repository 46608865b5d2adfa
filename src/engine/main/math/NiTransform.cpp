/*
 * Composes, inverts, compares and streams transforms, treating each as rotate, scale, then
 * translate.
 */
#include "engine/main/math/NiTransform.h"

#include "engine/main/object/NifStream.h"

NiTransform NiTransform::operator*(const NiTransform& other) const
{
    NiTransform result;
    result.m_Rotate = m_Rotate * other.m_Rotate;
    result.m_fScale = m_fScale * other.m_fScale;
    // The other translation passes through this rotation and scale, since it is applied first.
    result.m_Translate = m_Translate + m_fScale * (m_Rotate * other.m_Translate);
    return result;
}

void NiTransform::Invert(NiTransform& inverse) const
{
    inverse.m_Rotate = m_Rotate.Transpose();
    inverse.m_fScale = 1.0f / m_fScale;
    // Undoes the translation in the inverted frame: scale 2 and translation (4, 0, 0) without
    // rotation invert to 0.5 and (-2, 0, 0).
    inverse.m_Translate = inverse.m_fScale * (inverse.m_Rotate * -m_Translate);
}

bool NiTransform::operator==(const NiTransform& other) const
{
    return m_Rotate == other.m_Rotate && m_Translate == other.m_Translate && m_fScale == other.m_fScale;
}

void NiTransform::LoadBinary(NifStream& stream)
{
    m_Rotate.LoadBinary(stream);
    m_Translate.LoadBinary(stream);
    stream.Read(m_fScale);
}

void NiTransform::SaveBinary(NifStream& stream)
{
    m_Rotate.SaveBinary(stream);
    m_Translate.SaveBinary(stream);
    stream.Write(m_fScale);
}
