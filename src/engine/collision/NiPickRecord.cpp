/*
 * Puts a pick record back to its defaults around a given object, so that no value of an earlier
 * hit survives reuse.
 */
#include "engine/collision/NiPickRecord.h"

void NiPickRecord::Reset(NiAVObject* object)
{
    m_spObject = object;
    m_spSecondObject = nullptr;
    m_kIntersection = NiPoint3::ZERO;
    m_fDistance = 0.0f;
    m_usTriangleIndex = 0;
    m_ausVertexIndex[0] = m_ausVertexIndex[1] = m_ausVertexIndex[2] = 0;
    m_kTexture = NiPoint2();
    m_kNormal = NiPoint3::ZERO;
    m_kColor = NiColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
}
