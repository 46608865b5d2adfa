/*
 * Add accumulates weighted parts and Result turns the sums into a transform without changing them.
 * Both weight totals start at 1, so the weights passed in are expected to sum to 1.
 */
#include "engine/animation/interpolators/NiTransformBlend.h"

void NiTransformBlend::Add(const NiQuatTransform& transform, float weight)
{
    if (transform.IsTranslateValid()) {
        m_kTranslateSum += transform.GetTranslate() * weight;
        m_bAnyTranslate = true;
    } else {
        m_fTranslateWeight -= weight;
    }
    if (transform.IsRotateValid()) {
        NiQuaternion rotation = transform.GetRotate();
        // A quaternion and its negation are the same rotation; without the flip, opposite signs
        // would cancel in the sum.
        if (m_bAnyRotate && NiQuaternion::Dot(m_kRotateSum, rotation) < 0.0f) {
            rotation = -rotation;
        }
        m_kRotateSum = m_kRotateSum + rotation * weight;
        m_bAnyRotate = true;
    }
    if (transform.IsScaleValid()) {
        m_fScaleSum += transform.GetScale() * weight;
        m_bAnyScale = true;
    } else {
        m_fScaleWeight -= weight;
    }
}

bool NiTransformBlend::Result(NiQuatTransform& value) const
{
    value.MakeInvalid();
    if (m_bAnyTranslate) {
        // With weights 0.75 and 0.25, where the second transform has no translate, the sum 0.75 *
        // t is divided by 0.75 and gives t.
        value.SetTranslate(m_kTranslateSum * (1.0f / m_fTranslateWeight));
    }
    if (m_bAnyRotate) {
        NiQuaternion rotation = m_kRotateSum;
        rotation.Normalize();
        value.SetRotate(rotation);
    }
    if (m_bAnyScale) {
        value.SetScale(m_fScaleSum / m_fScaleWeight);
    }
    return m_bAnyTranslate || m_bAnyRotate || m_bAnyScale;
}
