/*
 * Does the arithmetic, scene-node transfer and stream reading for a transform whose translation,
 * rotation and scale may each be absent. The arithmetic functions start from a result with all
 * parts absent and fill a part only when its own inputs are present, so absence carries through a
 * chain of calls. Composition and inversion work out scale and rotation first, because the
 * translation uses both.
 */
#include "engine/animation/interpolators/NiQuatTransform.h"

#include "engine/main/scene/NiAVObject.h"
#include "engine/main/math/NiMat3.h"
#include "engine/main/object/NifStream.h"
#include "engine/main/object/NifVersion.h"

#include <cmath>

namespace {

NiQuaternion NormalizedProduct(const NiQuaternion& a, const NiQuaternion& b)
{
    // Normalising each product keeps rounding errors from building up in the quaternion's length
    // over repeated products.
    NiQuaternion product = a * b;
    product.Normalize();
    return product;
}

} // namespace

bool NiQuatTransform::operator==(const NiQuatTransform& other) const
{
    // There is no tolerance, and q and -q count as different although they stand for the same
    // rotation.
    return m_kTranslate == other.m_kTranslate && m_kRotate == other.m_kRotate && m_fScale == other.m_fScale;
}

NiQuatTransform NiQuatTransform::Compose(const NiQuatTransform& a, const NiQuatTransform& b)
{
    // For example, without rotations, a with translation (1, 0, 0) and scale 2 and b with
    // translation (1, 0, 0) and scale 3 give scale 6 and translation (7, 0, 0). Were b's scale
    // absent, the factor would stay 1, giving (2, 0, 0) and no scale.
    NiQuatTransform result;
    float scale = 1.0f;
    if (a.IsScaleValid() && b.IsScaleValid()) {
        scale = a.m_fScale * b.m_fScale;
        result.m_fScale = scale;
    }
    NiMat3 rotation = NiMat3::IDENTITY;
    if (a.IsRotateValid() && b.IsRotateValid()) {
        result.m_kRotate = NormalizedProduct(a.m_kRotate, b.m_kRotate);
        a.m_kRotate.ToMatrix(rotation);
    }
    if (a.IsTranslateValid() && b.IsTranslateValid()) {
        // b's translation takes the product of BOTH scales, not a's alone. Stored animation (the
        // accumulated root motion of sequences) was authored against this rule: keep it.
        result.m_kTranslate = a.m_kTranslate + (rotation * b.m_kTranslate) * scale;
    }
    return result;
}

NiQuatTransform NiQuatTransform::Combine(const NiQuatTransform& a, const NiQuatTransform& b)
{
    // Neither scale nor rotation touches the translations here: (1, 0, 0) and (1, 0, 0) give (2,
    // 0, 0) whatever the other parts hold.
    NiQuatTransform result;
    if (a.IsScaleValid() && b.IsScaleValid()) {
        result.m_fScale = a.m_fScale * b.m_fScale;
    }
    if (a.IsRotateValid() && b.IsRotateValid()) {
        result.m_kRotate = NormalizedProduct(a.m_kRotate, b.m_kRotate);
    }
    if (a.IsTranslateValid() && b.IsTranslateValid()) {
        result.m_kTranslate = a.m_kTranslate + b.m_kTranslate;
    }
    return result;
}

NiQuatTransform NiQuatTransform::InvertParts(const NiQuatTransform& a)
{
    // This undoes Combine, not Compose: a scale of 4 becomes 0.25 and a translation (4, 0, 0)
    // becomes (-4, 0, 0), with no part affecting another.
    NiQuatTransform result;
    if (a.IsScaleValid()) {
        result.m_fScale = 1.0f / a.m_fScale;
    }
    if (a.IsRotateValid()) {
        result.m_kRotate = a.m_kRotate.Conjugate();
    }
    if (a.IsTranslateValid()) {
        result.m_kTranslate = -a.m_kTranslate;
    }
    return result;
}

NiQuatTransform NiQuatTransform::Invert(const NiQuatTransform& a)
{
    NiQuatTransform result;
    float inverseScale = 1.0f;
    if (a.IsScaleValid()) {
        inverseScale = 1.0f / a.m_fScale;
        result.m_fScale = inverseScale;
    }
    NiMat3 rotation = NiMat3::IDENTITY;
    if (a.IsRotateValid()) {
        // The conjugate equals the inverse only for a unit quaternion, so the rotation must be
        // normalised.
        result.m_kRotate = a.m_kRotate.Conjugate();
        result.m_kRotate.ToMatrix(rotation);
    }
    if (a.IsTranslateValid()) {
        // Scale 2 and translation (4, 0, 0) without rotation give 0.5 and (-2, 0, 0): x = 1 maps
        // to 2 * 1 + 4 = 6, and 0.5 * 6 - 2 leads back to 1.
        result.m_kTranslate = (rotation * -a.m_kTranslate) * inverseScale;
    }
    return result;
}

NiQuatTransform NiQuatTransform::FromLocalTransform(const NiAVObject& object)
{
    NiQuaternion rotation;
    rotation.FromMatrix(object.GetRotate());
    return NiQuatTransform(object.GetTranslate(), rotation, object.GetScale());
}

void NiQuatTransform::ApplyToLocalTransform(NiAVObject& object) const
{
    if (IsTranslateValid()) {
        object.SetTranslate(m_kTranslate);
    }
    if (IsRotateValid()) {
        NiMat3 rotation;
        m_kRotate.ToMatrix(rotation);
        object.SetRotate(rotation);
    }
    if (IsScaleValid()) {
        object.SetScale(std::fabs(m_fScale));
    }
}

void NiQuatTransform::LoadFromStream(NifStream& stream)
{
    m_kTranslate.LoadBinary(stream);
    m_kRotate.LoadBinary(stream);
    stream.Read(m_fScale);
    // The three bytes must be consumed even when every part is valid, or whatever follows in the
    // block would be read from the wrong position. Only the marker float is overwritten, so the
    // other floats of an absent part keep what the file held and still count in operator==.
    if (stream.GetFileVersion() < NIF_VERSION_10_1_0_110) {
        bool translateValid = true;
        bool rotateValid = true;
        bool scaleValid = true;
        stream.Read(translateValid);
        stream.Read(rotateValid);
        stream.Read(scaleValid);
        if (!translateValid) {
            m_kTranslate.x = INVALID_FLOAT;
        }
        if (!rotateValid) {
            m_kRotate.m_fX = INVALID_FLOAT;
        }
        if (!scaleValid) {
            m_fScale = INVALID_FLOAT;
        }
    }
}

void NiQuatTransform::SaveToStream(NifStream& stream) const
{
    // An absent part is written with its -FLT_MAX marker, which is how a later load recognises it
    // without validity bytes.
    m_kTranslate.SaveBinary(stream);
    m_kRotate.SaveBinary(stream);
    stream.Write(m_fScale);
}

void NiQuatTransform::CollectDebugStrings(NiDebugStringList& strings) const
{
    strings.Add(DebugStringHeader("NiQuatTransform"));
    strings.Add(m_kTranslate.DebugString("m_kTranslate"));
    strings.Add(m_kRotate.DebugString("m_kRotate"));
    strings.Add(DebugStringFloat("m_fScale", m_fScale));
}
