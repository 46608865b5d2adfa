// The contact-time iteration, driven by scripted distance functions.
#include "engine/collision/NiContactTimeSolver.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// Stands in for a real pair of volumes: the base class runs its iteration and asks Evaluate for F
// at a time, and the script answers, so a test fixes the curve and can then read back which times
// were asked and how often a contact was computed. Only maxTime varies; step, tolerance and
// iteration count are the constants real queries are named for.
class ScriptedSolver : public NiContactTimeSolver {
public:
    ScriptedSolver(float maxTime, std::function<float(float)> f)
        : NiContactTimeSolver(maxTime, QUERY_STEP, QUERY_TOLERANCE, QUERY_ITERATIONS), m_kF(std::move(f))
    {
    }

    float Evaluate(const NiPoint3&, const NiPoint3&, float time) override
    {
        // Logged before the script is called, so the size of m_kTimes is the number of
        // evaluations, in the order the solver made them.
        m_kTimes.push_back(time);
        return m_kF(time);
    }
    void ComputeContact(const NiPoint3&, const NiPoint3&) override
    {
        // Fixed, recognisable values, so a test can tell a contact that was filled in from the
        // FLT_MAX a solver starts with.
        ++m_iContactsComputed;
        m_kContactPoint = NiPoint3(1.0f, 2.0f, 3.0f);
        m_kContactNormal = NiPoint3::UNIT_Y;
    }

    std::function<float(float)> m_kF;
    std::vector<float> m_kTimes;
    int m_iContactsComputed = 0;
};

// Run gets one velocity for each volume. The script ignores both, so what matters here is only
// whether the two are equal.
const NiPoint3 STILL = NiPoint3::ZERO;
const NiPoint3 MOVING(1.0f, 0.0f, 0.0f);

} // namespace

TEST(NiContactTimeSolver, StartsUnrun)
{
    ScriptedSolver solver(1.0f, [](float) { return 1.0f; });
    EXPECT_EQ(solver.GetState(), NiContactTimeSolver::NOT_RUN);
    // FLT_MAX is the "no contact" value throughout: the same one must still be there after a run
    // that finds nothing.
    EXPECT_EQ(solver.GetContactTime(), FLT_MAX);
    EXPECT_EQ(solver.GetContactPoint(), NiPoint3(FLT_MAX, FLT_MAX, FLT_MAX));
    EXPECT_EQ(solver.GetContactNormal(), NiPoint3(FLT_MAX, FLT_MAX, FLT_MAX));
}

TEST(NiContactTimeSolver, AtTheStart)
{
    struct Case {
        float f0;
        int state;
    };
    // The first two rows bracket the tolerance: a depth of 0.00005 still counts as contact, 0.0002
    // is already penetration.
    const Case cases[] = {
        {-0.00005f, NiContactTimeSolver::CONTACT},            // within the tolerance: touching
        {-0.0002f, NiContactTimeSolver::TOUCHING_AT_START},   // penetrating
        {FLT_EPSILON, NiContactTimeSolver::CONTACT},          // touching up to float precision
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.f0);
        // Capturing c by reference is fine because the solver does not outlive the loop pass.
        ScriptedSolver solver(1.0f, [&](float) { return c.f0; });
        solver.Run(STILL, MOVING);
        EXPECT_EQ(solver.GetState(), c.state);
        EXPECT_EQ(solver.GetContactTime(), 0.0f);
        EXPECT_EQ(solver.m_iContactsComputed, 1);
        // F at time 0 settles the case, so neither a slope nor the end of the interval is
        // evaluated.
        EXPECT_EQ(solver.m_kTimes.size(), 1u);
        EXPECT_TRUE(solver.HasContact());
    }
}

TEST(NiContactTimeSolver, EqualVelocitiesStopAfterOneEvaluation)
{
    // This F would reach zero at 0.25. With equal velocities nothing moves relative to the other,
    // so the solver must stop after time 0 and never see that root.
    ScriptedSolver solver(1.0f, [](float time) { return 1.0f - 4.0f * time; });
    solver.Run(MOVING, MOVING);
    EXPECT_EQ(solver.GetState(), NiContactTimeSolver::NO_CONTACT);
    EXPECT_EQ(solver.GetContactTime(), FLT_MAX);
    EXPECT_EQ(solver.m_kTimes, std::vector<float>{0.0f});
    EXPECT_EQ(solver.m_iContactsComputed, 0);
    EXPECT_FALSE(solver.HasContact());
}

TEST(NiContactTimeSolver, NoContact)
{
    struct Case {
        const char* what;
        std::function<float(float)> f;
    };
    // No F here reaches zero in [0, 1]. In the fourth row Newton goes 0, 0.556, then about 1.003,
    // past the end. In the fifth it goes 0, 0.455, 0.825, where the slope 3t - 2.2 has become
    // positive, about 0.27.
    const Case cases[] = {
        {"moving apart", [](float time) { return 1.0f + time; }},
        {"not approaching", [](float) { return 1.0f; }},
        {"still approaching but apart at the end", [](float time) { return 1.0f - 0.5f * time; }},
        {"the Newton step leaves the interval", [](float time) { return 1.0f - 1.8f * time + time * time; }},
        {"the slope turns before contact", [](float time) { return 1.0f - 2.2f * time + 1.5f * time * time; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedSolver solver(1.0f, c.f);
        solver.Run(STILL, MOVING);
        EXPECT_EQ(solver.GetState(), NiContactTimeSolver::NO_CONTACT);
        EXPECT_EQ(solver.GetContactTime(), FLT_MAX);
        EXPECT_EQ(solver.m_iContactsComputed, 0);
    }
}

TEST(NiContactTimeSolver, NewtonFindsTheContactTime)
{
    // Linear: one Newton step lands on the root.
    ScriptedSolver linear(1.0f, [](float time) { return 1.0f - 2.0f * time; });
    linear.Run(STILL, MOVING);
    EXPECT_EQ(linear.GetState(), NiContactTimeSolver::CONTACT);
    EXPECT_NEAR(linear.GetContactTime(), 0.5f, 1e-4f);
    EXPECT_EQ(linear.m_iContactsComputed, 1);

    // Two spheres closing at speed 10 from 3 apart with radii summing to 1: |3 - 10 t|^2 - 1.
    ScriptedSolver spheres(1.0f, [](float time) {
        const float gap = 3.0f - 10.0f * time;
        return gap * gap - 1.0f;
    });
    // F is 8 at the start and 48 at the end, positive at both, so the end value alone cannot rule
    // a contact out. It has roots at 0.2 and 0.4; Newton from 0 climbs through 0.133 and 0.187
    // towards the first, the moment of touching.
    spheres.Run(STILL, MOVING);
    EXPECT_EQ(spheres.GetState(), NiContactTimeSolver::CONTACT);
    EXPECT_NEAR(spheres.GetContactTime(), 0.2f, 1e-4f);
}

TEST(NiContactTimeSolver, ReportsTheLastEstimateWhenTheStepsRunOut)
{
    // F is 1 at every whole time and falls with slope -1 just before it, so each Newton step moves one
    // unit on without ever reaching the tolerance; past 100 it is negative.
    ScriptedSolver solver(100.0f, [](float time) {
        return time >= 100.0f ? -1.0f : 1.0f + (std::ceil(time - 0.5f) - time);
    });
    solver.Run(STILL, MOVING);
    EXPECT_EQ(solver.GetState(), NiContactTimeSolver::CONTACT);
    // One unit for each step puts the estimate at the number of steps, so this 32 has to change
    // together with QUERY_ITERATIONS. The end time of 100 leaves room for them all.
    EXPECT_NEAR(solver.GetContactTime(), 32.0f, 0.1f);
    EXPECT_EQ(solver.m_iContactsComputed, 1);
    // Three evaluations come before the loop, then two for each step, enough for a value and a
    // slope by difference.
    EXPECT_EQ(solver.m_kTimes.size(), 3u + 2u * NiContactTimeSolver::QUERY_ITERATIONS);
}

TEST(NiContactTimeSolver, ReportContact)
{
    ScriptedSolver touching(1.0f, [](float) { return -1.0f; });
    touching.Run(STILL, MOVING);
    // A time no query can give, so the check for 0 below proves that it was written.
    float time = -1.0f;
    NiPoint3 point;
    NiPoint3 normalA;
    NiPoint3 normalB;
    EXPECT_TRUE(touching.ReportContact(time, point, true, normalA, normalB));
    EXPECT_EQ(time, 0.0f);
    EXPECT_EQ(point, NiPoint3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(normalA, NiPoint3::UNIT_Y);
    EXPECT_EQ(normalB, -NiPoint3::UNIT_Y);

    ScriptedSolver apart(1.0f, [](float) { return 1.0f; });
    apart.Run(STILL, MOVING);
    // Preset to a marker value: a failed report must leave the point as the caller had it, while
    // the time is overwritten.
    point = NiPoint3(7.0f, 7.0f, 7.0f);
    EXPECT_FALSE(apart.ReportContact(time, point, true, normalA, normalB));
    EXPECT_EQ(time, FLT_MAX) << "the time is written whatever the result";
    EXPECT_EQ(point, NiPoint3(7.0f, 7.0f, 7.0f));
}

TEST(NiContactTimeSolver, NotANumberEndsWithoutContact)
{
    // Comparisons with NaN such as < and > are false, so a NaN passes neither a "touching" nor an
    // "apart" test. The run must still end, and as no contact.
    ScriptedSolver solver(1.0f, [](float) { return std::nanf(""); });
    solver.Run(STILL, MOVING);
    EXPECT_EQ(solver.GetState(), NiContactTimeSolver::NO_CONTACT);
    EXPECT_EQ(solver.GetContactTime(), FLT_MAX);
}
