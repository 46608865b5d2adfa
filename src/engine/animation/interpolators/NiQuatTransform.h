#pragma once
// The value a transform interpolator produces and transform blending, accumulation and the
// multi-target transform controller consume: a translation, a rotation quaternion and a uniform
// scale, each of which may be absent. An absent part means that the producer does not drive it;
// consumers write only the valid parts into a node's local transform.
//
// A part is absent when its marker float is -FLT_MAX: the translation's x, the rotation's x (its
// second float), the scale itself. Only the marker is ever tested. A new value has every float of
// every part at -FLT_MAX.

#include "engine/main/math/NiPoint3.h"
#include "engine/main/math/NiQuaternion.h"
#include "engine/system/NiDebugStrings.h"

#include <cfloat>

class NiAVObject;
class NifStream;

class NiQuatTransform {
public:
    static constexpr float INVALID_FLOAT = -FLT_MAX;
    static constexpr NiPoint3 INVALID_TRANSLATE{-FLT_MAX, -FLT_MAX, -FLT_MAX};
    // The process-wide absent rotation: constant data, in place before any code runs.
    static constexpr NiQuaternion INVALID_ROTATE{-FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX};

    NiQuatTransform() = default;  // all three parts absent
    NiQuatTransform(const NiPoint3& translate, const NiQuaternion& rotate, float scale)
        : m_kTranslate(translate), m_kRotate(rotate), m_fScale(scale)
    {
    }

    const NiPoint3& GetTranslate() const { return m_kTranslate; }
    const NiQuaternion& GetRotate() const { return m_kRotate; }
    float GetScale() const { return m_fScale; }
    void SetTranslate(const NiPoint3& translate) { m_kTranslate = translate; }
    void SetRotate(const NiQuaternion& rotate) { m_kRotate = rotate; }
    void SetScale(float scale) { m_fScale = scale; }

    bool IsTranslateValid() const { return m_kTranslate.x != INVALID_FLOAT; }
    bool IsRotateValid() const { return m_kRotate.m_fX != INVALID_FLOAT; }
    bool IsScaleValid() const { return m_fScale != INVALID_FLOAT; }
    // True when no part is valid: the value drives nothing.
    bool IsTransformInvalid() const { return !IsTranslateValid() && !IsRotateValid() && !IsScaleValid(); }
    void InvalidateTranslate() { m_kTranslate = INVALID_TRANSLATE; }
    void InvalidateRotate() { m_kRotate = INVALID_ROTATE; }
    void InvalidateScale() { m_fScale = INVALID_FLOAT; }
    void MakeInvalid() { *this = NiQuatTransform(); }

    // Every float of every part exactly equal (absent parts included).
    bool operator==(const NiQuatTransform& other) const;
    bool operator!=(const NiQuatTransform& other) const { return !(*this == other); }

    // --- arithmetic: each result part is filled only when every input it needs is valid ---
    // a applied after b: scale a.s * b.s; rotation normalise(a.r * b.r); translation
    // a.t + (a.s * b.s) * R(a.r) * b.t, where an absent scale on either side counts as 1 and an
    // absent rotation on either side as no rotation.
    static NiQuatTransform Compose(const NiQuatTransform& a, const NiQuatTransform& b);
    // Part by part: scales multiplied, rotations multiplied and normalised, translations added.
    static NiQuatTransform Combine(const NiQuatTransform& a, const NiQuatTransform& b);
    // Part by part: 1 / scale, the conjugate rotation, the negated translation.
    static NiQuatTransform InvertParts(const NiQuatTransform& a);
    // The true inverse: 1 / s, the conjugate rotation, (1 / s) * R(conjugate) * -t; an absent scale
    // counts as 1 and an absent rotation as no rotation.
    static NiQuatTransform Invert(const NiQuatTransform& a);

    // --- scene objects ---
    // The object's local transform: translation, rotation (from the matrix), scale.
    static NiQuatTransform FromLocalTransform(const NiAVObject& object);
    // Writes the valid parts into the object's local transform: the translation, the rotation as a
    // matrix, the scale as its absolute value (a blend of mirrored sources must not turn an object
    // inside out). Absent parts leave the object's own parts alone.
    void ApplyToLocalTransform(NiAVObject& object) const;

    // --- stream record (inside the blocks that hold a transform value) ---
    // Translation (3 floats), rotation (w, x, y, z), scale. Files before 10.1.0.110 follow with three
    // bytes (translation, rotation, scale valid); a zero byte sets that part's marker to -FLT_MAX.
    void LoadFromStream(NifStream& stream);
    void SaveToStream(NifStream& stream) const;  // the three parts only, never the validity bytes

    // Appends the header "NiQuatTransform", "m_kTranslate", "m_kRotate" and "m_fScale".
    void CollectDebugStrings(NiDebugStringList& strings) const;

private:
    NiPoint3 m_kTranslate = INVALID_TRANSLATE;
    NiQuaternion m_kRotate = INVALID_ROTATE;
    float m_fScale = INVALID_FLOAT;
};
