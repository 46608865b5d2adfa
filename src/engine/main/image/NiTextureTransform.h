#pragma once
// A 2D transform of texture coordinates, owned by one texturing map: translate, rotate (radians),
// scale and the centre they turn about, composed into a 3x3 matrix (row-major, third row 0 0 1) by
// one of three methods. The matrix is rebuilt lazily: setters mark it dirty, GetMatrix rebuilds it.
//
// Methods: 0 rotates and scales about the centre, then translates; 1 applies the scale outside the
// rotation and mirrors the translation in u; 2 is method 0 with v flipped (v' = 1 - v). Any other
// method leaves the matrix as it was.

#include "engine/main/math/NiMat3.h"
#include "engine/main/math/NiPoint2.h"
#include "engine/system/NiMemObject.h"

#include <cstdint>

class NifStream;

class NiTextureTransform : public NiMemObject {
public:
    enum TransformMethod : uint32_t {
        METHOD_CENTERED = 0,
        METHOD_SCALE_OUTSIDE = 1,
        METHOD_FLIPPED_V = 2,
    };

    // The loading defaults: no translation or rotation, scale 1, centre (0.5, 0.5), method 2.
    NiTextureTransform() = default;
    // Stores the values and builds the matrix at once.
    NiTextureTransform(const NiPoint2& translate, float rotate, const NiPoint2& scale, const NiPoint2& center,
                       uint32_t method);

    const NiPoint2& GetTranslate() const { return m_kTranslate; }
    void SetTranslate(const NiPoint2& translate);  // marks the matrix dirty only when the value changes
    float GetRotate() const { return m_fRotate; }
    void SetRotate(float radians);                 // likewise
    const NiPoint2& GetScale() const { return m_kScale; }
    void SetScale(const NiPoint2& scale);          // likewise
    const NiPoint2& GetCenter() const { return m_kCenter; }
    void SetCenter(const NiPoint2& center) { m_kCenter = center; m_bMatrixDirty = true; }
    uint32_t GetTransformMethod() const { return m_eMethod; }
    void SetTransformMethod(uint32_t method) { m_eMethod = method; m_bMatrixDirty = true; }

    const NiMat3& GetMatrix() const;  // rebuilt first when dirty
    bool IsMatrixDirty() const { return m_bMatrixDirty; }

    // Translate, scale, rotate, method, centre (36 bytes); the matrix becomes dirty after a load.
    void LoadBinary(NifStream& stream);
    void SaveBinary(NifStream& stream) const;

    // Equal values (the matrix and its dirty flag are not compared).
    bool operator==(const NiTextureTransform& other) const;
    bool operator!=(const NiTextureTransform& other) const { return !(*this == other); }

private:
    void UpdateMatrix() const;

    NiPoint2 m_kTranslate;
    float m_fRotate = 0.0f;
    NiPoint2 m_kScale{1.0f, 1.0f};
    NiPoint2 m_kCenter{0.5f, 0.5f};
    mutable bool m_bMatrixDirty = true;
    mutable NiMat3 m_kMatrix = NiMat3::IDENTITY;
    uint32_t m_eMethod = METHOD_FLIPPED_V;
};
