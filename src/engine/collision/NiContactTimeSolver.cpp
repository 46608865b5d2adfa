#include "engine/collision/NiContactTimeSolver.h"

#include <cfloat>
#include <cmath>

NiContactTimeSolver::NiContactTimeSolver(float maxTime, float step, float tolerance, int maxIterations)
    : m_fMaxTime(maxTime),
      m_fStep(step),
      m_fInverseStep(1.0f / step),
      m_fTolerance(tolerance),
      m_iMaxIterations(maxIterations),
      m_fContactTime(FLT_MAX),
      m_kContactPoint(FLT_MAX, FLT_MAX, FLT_MAX),
      m_kContactNormal(FLT_MAX, FLT_MAX, FLT_MAX)
{
}

void NiContactTimeSolver::Run(const NiPoint3& velocityA, const NiPoint3& velocityB)
{
    Solve(velocityA, velocityB);
}

// 1. F(0) <= -tolerance: penetrating at the start (TOUCHING_AT_START, time 0).
// 2. F(0) <= FLT_EPSILON: touching at the start (CONTACT, time 0).
// 3. Equal velocities, or F not falling at 0 (backward difference), or still falling but positive at
//    the end of the interval: no contact.
// 4. Newton steps from time 0: past the interval, or F no longer falling, is no contact; F within
//    the tolerance is the contact. When the steps run out, the last estimate counts as the contact.
// A derivative or time that is not a number ends the search with no contact.
void NiContactTimeSolver::Solve(const NiPoint3& velocityA, const NiPoint3& velocityB)
{
    const float h = m_fStep;
    const float end = m_fMaxTime;

    auto contactAt = [&](int state, float time) {
        m_iState = state;
        m_fContactTime = time;
        ComputeContact(velocityA, velocityB);
    };
    auto noContact = [&]() {
        m_iState = NO_CONTACT;
        m_fContactTime = FLT_MAX;
    };

    float f = Evaluate(velocityA, velocityB, 0.0f);
    if (f <= -m_fTolerance) {
        contactAt(TOUCHING_AT_START, 0.0f);
        return;
    }
    if (f <= FLT_EPSILON) {
        contactAt(CONTACT, 0.0f);
        return;
    }
    if (velocityA == velocityB) {
        noContact();
        return;
    }
    float slope = (f - Evaluate(velocityA, velocityB, -h)) * m_fInverseStep;
    if (!(slope < 0.0f)) {
        noContact();
        return;
    }
    const float fEnd = Evaluate(velocityA, velocityB, end);
    if (fEnd > 0.0f) {
        const float slopeEnd = (fEnd - Evaluate(velocityA, velocityB, end - h)) * m_fInverseStep;
        if (slopeEnd < 0.0f) {
            noContact();
            return;
        }
    }

    float time = 0.0f;
    for (int i = 0; i < m_iMaxIterations; ++i) {
        time -= f / slope;
        if (!(time <= end)) {
            noContact();
            return;
        }
        f = Evaluate(velocityA, velocityB, time);
        if (f <= m_fTolerance) {
            contactAt(CONTACT, time);
            return;
        }
        slope = (f - Evaluate(velocityA, velocityB, time - h)) * m_fInverseStep;
        if (!(slope < 0.0f)) {
            noContact();
            return;
        }
    }
    contactAt(CONTACT, time);
}

bool NiContactTimeSolver::ReportContact(float& time, NiPoint3& point, bool normals, NiPoint3& normalA,
                                        NiPoint3& normalB) const
{
    time = m_fContactTime;
    if (!HasContact()) {
        return false;
    }
    point = m_kContactPoint;
    if (normals) {
        normalA = m_kContactNormal;
        normalB = -m_kContactNormal;
    }
    return true;
}

float NiContactTimeSolver::InverseSquare(float radius)
{
    const float square = radius * radius;
    if (!(square > 0.0f)) {
        return 0.0f;
    }
    const float inverse = 1.0f / square;
    return std::isfinite(inverse) ? inverse : 0.0f;
}

float NiContactTimeSolver::NormalisedDistance(float distance2, float inverseSquare)
{
    return inverseSquare > 0.0f ? distance2 * inverseSquare - 1.0f : distance2;
}

void NiContactTimeSolver::SetContactBetweenCores(const NiPoint3& onA, const NiPoint3& onB, float radiusA)
{
    if (m_iState == CONTACT) {
        m_kContactNormal = onB - onA;
        m_kContactNormal.Normalize();
        m_kContactPoint = onA + m_kContactNormal * radiusA;
        return;
    }
    m_kContactPoint = (onA + onB) * 0.5f;
    if (onB != onA) {
        m_kContactNormal = onB - onA;
        m_kContactNormal.Normalize();
    } else {
        m_kContactNormal = NiPoint3::UNIT_Z;
    }
}
