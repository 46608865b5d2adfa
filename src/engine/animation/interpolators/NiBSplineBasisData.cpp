/*
 * Computes the four cubic B-spline weights at a parameter and caches them, so that channels
 * sharing the object can reuse one evaluation. EvaluateBasis finds the knot span, fills the
 * weights and returns the range of control points they apply to; GetValue then reads the weights.
 * Only the quantity is streamed and compared, while a clone takes the cache along too.
 */
#include "engine/animation/interpolators/NiBSplineBasisData.h"

#include "engine/main/object/NiCloneContext.h"
#include "engine/main/object/NifStream.h"

#include <algorithm>

NI_IMPLEMENT_RTTI(NiBSplineBasisData, NiObject);

namespace {

// Knot j of the clamped uniform vector of n + 4 knots: 0, 0, 0, 0, 1, ..., n - 4, n - 3 (four times).
float Knot(int32_t j, uint32_t n)
{
    return static_cast<float>(std::clamp<int32_t>(j - 3, 0, static_cast<int32_t>(n) - 3));
}

} // namespace

void NiBSplineBasisData::SetQuantity(uint32_t quantity)
{
    m_uiQuantity = quantity;
    // No parameter in [0, 1] equals -1, so weights computed for the old quantity are not reused.
    m_fLastParameter = -1.0f;
}

void NiBSplineBasisData::EvaluateBasis(float u, int32_t& first, int32_t& last)
{
    if (u == m_fLastParameter || m_uiQuantity < MIN_QUANTITY) {
        first = m_iFirst;
        last = m_iLast;
        return;
    }
    // The unclamped u is stored because the next call compares its own unclamped argument.
    m_fLastParameter = u;
    const float clamped = std::clamp(u, 0.0f, 1.0f);
    const uint32_t n = m_uiQuantity;
    const float t = clamped * static_cast<float>(n - 3);
    // With n = 6 and u = 0.5, t is 1.5 and i is 4, so points 1 to 4 count. At u = 1 the truncated
    // t would give a span past the last one, hence n - 1.
    const int32_t i = clamped < 1.0f ? std::min(static_cast<int32_t>(t) + 3, static_cast<int32_t>(n) - 1)
                                     : static_cast<int32_t>(n) - 1;

    // Cox-de Boor over the knot span [Knot(i), Knot(i + 1)): the four non-zero cubic basis values.
    float values[4] = {1.0f, 0.0f, 0.0f, 0.0f};
    float left[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float right[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // Each pass raises the degree by one in place, with saved carrying a term over to the next
    // value. For n = 6 and t = 1.5 the weights end as 0.03125, 0.46875, 0.46875, 0.03125, which
    // sum to 1.
    for (int32_t j = 1; j <= 3; ++j) {
        left[j] = t - Knot(i + 1 - j, n);
        right[j] = Knot(i + j, n) - t;
        float saved = 0.0f;
        for (int32_t r = 0; r < j; ++r) {
            const float denominator = right[r + 1] + left[j - r];
            const float weight = denominator != 0.0f ? values[r] / denominator : 0.0f;
            values[r] = saved + right[r + 1] * weight;
            saved = left[j - r] * weight;
        }
        values[j] = saved;
    }
    std::copy(values, values + 4, m_afValue);
    m_iFirst = i - 3;
    m_iLast = i;
    first = m_iFirst;
    last = m_iLast;
}

NiObject* NiBSplineBasisData::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiBSplineBasisData();
    context.RegisterClone(this, copy);
    copy->m_uiQuantity = m_uiQuantity;
    std::copy(m_afValue, m_afValue + 4, copy->m_afValue);
    copy->m_fLastParameter = m_fLastParameter;
    copy->m_iFirst = m_iFirst;
    copy->m_iLast = m_iLast;
    return copy;
}

void NiBSplineBasisData::LoadFromStream(NifStream& stream)
{
    NiObject::LoadFromStream(stream);
    stream.Read(m_uiQuantity);
}

void NiBSplineBasisData::SaveToStream(NifStream& stream)
{
    NiObject::SaveToStream(stream);
    stream.Write(m_uiQuantity);
}

bool NiBSplineBasisData::IsEqualTo(const NiObject* other) const
{
    return NiObject::IsEqualTo(other) &&
           static_cast<const NiBSplineBasisData*>(other)->m_uiQuantity == m_uiQuantity;
}

void NiBSplineBasisData::CollectDebugStrings(NiDebugStringList& strings) const
{
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
}
