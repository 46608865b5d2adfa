// The arithmetic of a combat result's hit parts: damage shares over scripted draws, projectile times,
// turns and the speed that fits an attack animation into the attack interval.
#include "client/network/HitShares.h"

#include "support/client/ScriptedRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace {

namespace hit = net::hit;

// The first draw goes to index 2 and the second to index 1, while index 0 draws nothing and takes
// the remainder. With draws 0 and 0 the shares are 45 and 25 hundredths, the parts -44 and -25,
// and index 0 is left with -31.
TEST(HitShares, ThreeAttackEventsShareADamageOf100WithinTheirWindowsForEveryDraw)
{
    const int32_t totals[5] = {-100, 0, 0, 0, 0};
    for (int last = 0; last < 5; ++last) {
        for (int middle = 0; middle < 10; ++middle) {
            SCOPED_TRACE("draws " + std::to_string(last) + ", " + std::to_string(middle));
            test::ScriptedRandom random({last, middle});
            const std::vector<hit::Parts> parts = hit::SplitValues(hit::SPLIT_ATTACK, totals, 3);
            ASSERT_EQ(3u, parts.size());
            // The window for index 2 is 45 to 50 with its upper end left out, so shares run from
            // 45 to 49. Rounding toward zero can cost one point, hence -48 as the far bound
            // instead of -49.
            EXPECT_GE(parts[2][0], -48);
            EXPECT_LE(parts[2][0], -44);
            EXPECT_GE(parts[1][0], -34);
            EXPECT_LE(parts[1][0], -25);
            // The sum must be exact whatever rounding does to the drawn parts, or the hits shown
            // would not add up to the damage.
            EXPECT_EQ(-100, parts[0][0] + parts[1][0] + parts[2][0]);
            for (const hit::Parts& part : parts) {
                EXPECT_LE(part[0], 0);
                EXPECT_EQ(0, part[1]);
            }
            EXPECT_EQ(2, random.drawn) << "one draw per index above 0";
        }
    }
}

TEST(HitShares, AShareOf45Of100GivesAPartOf44)
{
    // 45 times 0.01f lies just under 0.45, and the part is cut toward zero, so 100 yields 44 and
    // -100 yields -44. Rounding to nearest would give 45 here.
    EXPECT_EQ(-44, hit::PartOf(45.0f * 0.01f, -100, -100));
    EXPECT_EQ(44, hit::PartOf(45.0f * 0.01f, 100, 100));
    const int32_t totals[5] = {-100, 100, 0, 0, 0};
    // A draw of 45 leaves no remainder over the window's width of 5, so the share is the window's
    // low end, 45.
    test::ScriptedRandom random({45, 0});
    const std::vector<hit::Parts> parts = hit::SplitValues(hit::SPLIT_ATTACK, totals, 3);
    EXPECT_EQ(-44, parts[2][0]);
    EXPECT_EQ(44, parts[2][1]) << "every value takes the same share";
}

TEST(HitShares, APartIsLimitedByWhatRemainsOfItsTotal)
{
    // Half of -10 would be -5, but only -3 is left, so the part stops there. This holds for both
    // signs and keeps the remainder from changing sign.
    EXPECT_EQ(-3, hit::PartOf(0.5f, -10, -3));
    EXPECT_EQ(3, hit::PartOf(0.5f, 10, 3));
    EXPECT_EQ(0, hit::PartOf(0.5f, 0, 0));
}

TEST(HitShares, CountsOfOneOrNoneDrawNothing)
{
    const int32_t totals[5] = {-100, -40, 7, 0, 0};
    // The single scripted value must stay unused: with one event or none there is no index above 0
    // to draw for.
    test::ScriptedRandom random({3});
    const std::vector<hit::Parts> one = hit::SplitValues(hit::SPLIT_ATTACK, totals, 1);
    ASSERT_EQ(1u, one.size());
    EXPECT_EQ((hit::Parts{-100, -40, 7, 0, 0}), one[0]) << "index 0 takes all";
    EXPECT_TRUE(hit::SplitValues(hit::SPLIT_ATTACK, totals, 0).empty());
    EXPECT_TRUE(hit::SplitValues(hit::SPLIT_ATTACK, totals, -2).empty());
    EXPECT_EQ(0, random.drawn);
}

TEST(HitShares, WindowsFollowTheIndexAndTheKindOfResult)
{
    struct Case
    {
        hit::eSplit kind;
        int32_t index, count;
        float lo, hi;
    };
    // Windows are in percent. The attack rows fit bounds divided by count minus 1: 90/2 and 100/2
    // for index 2 of 3, 50/4 and 70/4 for index 1 of 5. The skill rows fit 90/count and 110/count
    // whatever the index, so 100 events give 0.9 to 1.1.
    const Case cases[] = {
        {hit::SPLIT_ATTACK, 2, 3, 45.0f, 50.0f},
        {hit::SPLIT_ATTACK, 1, 3, 25.0f, 35.0f},
        {hit::SPLIT_ATTACK, 1, 5, 12.5f, 17.5f},
        {hit::SPLIT_SKILL, 1, 3, 30.0f, 110.0f / 3.0f},
        {hit::SPLIT_SKILL, 4, 100, 0.9f, 1.1f},
    };
    for (const Case& c : cases) {
        const hit::sWINDOW window = hit::WindowOf(c.kind, c.index, c.count);
        EXPECT_FLOAT_EQ(c.lo, window.fLo);
        EXPECT_FLOAT_EQ(c.hi, window.fHi);
    }
    test::ScriptedRandom random({7});
    EXPECT_FLOAT_EQ(0.9f * 0.01f, hit::DrawShare({0.9f, 1.1f})) << "a window narrower than 1 takes its low end";
    EXPECT_EQ(0, random.drawn);
}

TEST(HitShares, AProjectileFlies1000UnitsIn0_833Seconds)
{
    // The time solves 700t + 1200t²/2 = 1000: at t = 5/6 the first term is 583.3 and the second
    // 416.7.
    EXPECT_NEAR(1000.0 / 1200.0, hit::TravelTime(1000.0f, 700.0f, 1200.0f), 1e-6);
    EXPECT_EQ(0.0f, hit::TravelTime(0.0f, 700.0f, 1200.0f));
    EXPECT_EQ(700.0f, hit::ProjectileSpeed(false));
    EXPECT_EQ(1200.0f, hit::ProjectileAccel(false));
    // The flag raises speed and acceleration by a tenth: 700 to 770 and 1200 to 1320.
    EXPECT_EQ(770.0f, hit::ProjectileSpeed(true));
    EXPECT_EQ(1320.0f, hit::ProjectileAccel(true));
}

TEST(HitShares, TheBaseAngleTurnsTowardTheTarget)
{
    const float pi = std::numbers::pi_v<float>;
    // Angle 0 faces negative y, so a target along positive y needs half a turn.
    EXPECT_NEAR(pi, hit::BaseAngle(0.0f, 10.0f), 1e-6);
    EXPECT_NEAR(0.0f, hit::BaseAngle(0.0f, -10.0f), 1e-6);
    EXPECT_NEAR(-pi / 2, hit::BaseAngle(10.0f, 0.0f), 1e-6) << "negated for a positive x";
    EXPECT_NEAR(pi / 2, hit::BaseAngle(-10.0f, 0.0f), 1e-6);
    EXPECT_FALSE(std::isnan(hit::BaseAngle(0.0f, 0.0f))) << "the attacker on the target";
    // A turn of 70 degrees is centred on 0 by subtracting 35 from the draw: 0 gives -35 and 69
    // gives 34, so +35 is not reached.
    test::ScriptedRandom random({0, 69});
    EXPECT_NEAR(-35.0f * 0.017453292f, hit::RandomTurn(70), 1e-6);
    EXPECT_NEAR(34.0f * 0.017453292f, hit::RandomTurn(70), 1e-6);
}

TEST(HitShares, TheAnimationSpeedFitsTheSequenceIntoTheAttackInterval)
{
    // The speed is the sequence length over the interval, 1.0 / 0.5 = 2, and does not drop below
    // 1. A zero interval or a zero length falls back to 1 too, which avoids a division by zero and
    // a frozen animation.
    EXPECT_FLOAT_EQ(2.0f, hit::SpeedToFit(1.0f, 0.5f));
    EXPECT_FLOAT_EQ(1.0f, hit::SpeedToFit(1.0f, 3.0f)) << "a longer interval leaves the sequence as it is";
    EXPECT_FLOAT_EQ(1.0f, hit::SpeedToFit(1.0f, 0.0f));
    EXPECT_FLOAT_EQ(1.0f, hit::SpeedToFit(0.0f, 0.5f));
}

} // namespace
