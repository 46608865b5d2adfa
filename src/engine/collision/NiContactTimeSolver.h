#pragma once
// Finds the first time at which two moving shapes touch, for pairs without a closed form: Newton's
// method with finite differences on a normalised distance F(time) that a subclass supplies (the
// squared distance of the shapes moved to that time over a squared radius, minus 1: below 0 means
// penetrating, 0 touching). A subclass also computes the contact point and normal once the time is
// known.
//
// A solver lives on the caller's stack for one query: construct, Run once, read the results.
// The first-contact routines build theirs with the QUERY_ settings below.

#include "engine/main/math/NiPoint3.h"
#include "engine/system/NiMemObject.h"

class NiContactTimeSolver : public NiMemObject {
public:
    enum State : int {
        NOT_RUN = 0,
        NO_CONTACT = 1,
        CONTACT = 2,
        TOUCHING_AT_START = 3,  // touching or penetrating at time 0 (F(0) <= -tolerance)
    };

    static constexpr float QUERY_STEP = 0.001f;
    static constexpr float QUERY_TOLERANCE = 0.0001f;
    static constexpr int QUERY_ITERATIONS = 32;

    // maxTime: the interval length t; step: the finite-difference step h.
    NiContactTimeSolver(float maxTime, float step, float tolerance, int maxIterations);
    virtual ~NiContactTimeSolver() = default;

    // --- the virtual operations, in their fixed order ---
    virtual void Run(const NiPoint3& velocityA, const NiPoint3& velocityB);    // Solve
    virtual void Solve(const NiPoint3& velocityA, const NiPoint3& velocityB);  // see the .cpp
    virtual float Evaluate(const NiPoint3& velocityA, const NiPoint3& velocityB, float time) = 0;  // F(time)
    // Fills the contact point and normal (pointing away from shape A) from the state and the
    // contact time; called only for CONTACT and TOUCHING_AT_START.
    virtual void ComputeContact(const NiPoint3& velocityA, const NiPoint3& velocityB) = 0;

    int GetState() const { return m_iState; }
    bool HasContact() const { return m_iState == CONTACT || m_iState == TOUCHING_AT_START; }
    float GetContactTime() const { return m_fContactTime; }  // the largest float without contact
    const NiPoint3& GetContactPoint() const { return m_kContactPoint; }
    const NiPoint3& GetContactNormal() const { return m_kContactNormal; }

    // What a first-contact routine reports from a solver that has run: the contact time always; on
    // contact also the point and, when wanted, normal A = the solver's normal and normal B its
    // negation. Returns HasContact().
    bool ReportContact(float& time, NiPoint3& point, bool normals, NiPoint3& normalA, NiPoint3& normalB) const;

protected:
    // 1 / radius^2 for F; 0 when the radius is 0 or so small that the inverse is not finite.
    static float InverseSquare(float radius);
    // F from a squared distance: d2 inverseSquare - 1, or d2 itself for a radius of 0 (so that only
    // touching shapes reach 0).
    static float NormalisedDistance(float distance2, float inverseSquare);
    // The contact of two round shapes from their nearest core points (moved to the contact time by
    // the caller for CONTACT): for CONTACT on A's surface towards B, otherwise halfway between the
    // points with the normal (0, 0, 1) when they coincide.
    void SetContactBetweenCores(const NiPoint3& onA, const NiPoint3& onB, float radiusA);

    float m_fMaxTime;
    float m_fStep;
    float m_fInverseStep;
    float m_fTolerance;
    int m_iMaxIterations;
    int m_iState = NOT_RUN;
    float m_fContactTime;
    NiPoint3 m_kContactPoint;
    NiPoint3 m_kContactNormal;
};
