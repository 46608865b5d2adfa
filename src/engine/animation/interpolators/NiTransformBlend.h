#pragma once
// The weighted blend of transforms that the transform blend interpolators share: each part
// (translate, rotate, scale) is the weighted sum over the transforms that have it. A translate or a
// scale a transform lacks takes its weight out of that part's total, so the others fill the gap; the
// rotations are summed on one hemisphere and normalised.

#include "engine/animation/interpolators/NiQuatTransform.h"

class NiTransformBlend {
public:
    // A transform with every part absent stands for an item that gave no value.
    void Add(const NiQuatTransform& transform, float weight);
    // `value` made invalid, then given each part some transform had; false when none had any.
    bool Result(NiQuatTransform& value) const;

private:
    NiPoint3 m_kTranslateSum = NiPoint3(0.0f, 0.0f, 0.0f);
    NiQuaternion m_kRotateSum = NiQuaternion(0.0f, 0.0f, 0.0f, 0.0f);
    float m_fScaleSum = 0.0f;
    float m_fTranslateWeight = 1.0f;
    float m_fScaleWeight = 1.0f;
    bool m_bAnyTranslate = false;
    bool m_bAnyRotate = false;
    bool m_bAnyScale = false;
};
