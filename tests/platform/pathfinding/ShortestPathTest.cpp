/*
 * Checks shortest paths and walking along them on two grounds: an open square with a box in the
 * middle, and two rooms joined by a corridor. Expected results come from geometry worked out
 * separately, by growing obstacles by the octagon and treating the agent as a point. Obstacles act
 * through the context passed to a query, so adding, removing or destroying one changes later
 * answers without reloading the mesh.
 */
#include "PathFindingFixture.h"

#include <cmath>
#include <cstdlib>

namespace test {
namespace {

// The box obstacle of these tests: 200 x 200 at (1000, 1000). The octagon {|x|, |y| <= 60, |x| + |y| <= 80}
// grown by it is {|x|, |y| <= 160, |x| + |y| <= 280} around the box's centre: an agent may not stand inside.
bool OctagonOverlapsBox(double x, double y)
{
    const double dx = std::fabs(x - 1000.0), dy = std::fabs(y - 1000.0);
    // Touching is allowed, and points interpolated along a flush side may be off by rounding; the
    // slack keeps those from counting as overlaps.
    constexpr double kSlack = 1e-6;
    return dx < 160.0 - kSlack && dy < 160.0 - kSlack && dx + dy < 280.0 - kSlack;
}

bool SegmentKeepsClearOfBox(const sPathPosition& a, const sPathPosition& b)
{
    // Samples the segment instead of solving it. On the 680 x 160 stretch beside the box the
    // samples lie about 0.17 units apart.
    constexpr int kSteps = 4000;
    for (int i = 0; i <= kSteps; ++i) {
        const double t = static_cast<double>(i) / kSteps;
        if (OctagonOverlapsBox(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)))
            return false;
    }
    return true;
}

// The walker starts left of the box at the same height, so the goal (1800, 1000) lies straight
// behind it.
class BoxGround : public PathFinding
{
protected:
    void SetUp() override
    {
        PathFinding::SetUp();
        mesh = Load(pathfinding::MakeRectangleGround(0, 0, 2000, 2000));
        ASSERT_NE(mesh, nullptr);
        octagon = Octagon();
        context = mesh->NewContext();
        // The preprocessing is done for the octagon before the box exists, so the box has to take
        // effect through the context.
        mesh->GenerateCollisionPreprocess(octagon);
        mesh->GeneratePathfindPreprocess(octagon);
        box = AddBox(mesh, context, 1000, 1000, 100, 100);
        walker = mesh->PlaceAgent(octagon, {200, 1000, 0});
        ASSERT_NE(walker, nullptr);
    }

    std::vector<sPathPosition> PathTo(int32_t x, int32_t y)
    {
        // Asking for a path does not move the walker, so repeated calls start from the same place
        // and can be compared.
        return TakePoints(walker->FindShortestPathTo(context, {x, y, 0}));
    }

    iPathMesh* mesh = nullptr;
    iPathShape* octagon = nullptr;
    iPathContext* context = nullptr;
    iPathAgent* box = nullptr;
    iPathAgent* walker = nullptr;
};

TEST_F(BoxGround, PathAroundTheBoxKeepsTheOctagonClearOfIt)
{
    const std::vector<sPathPosition> path = PathTo(1800, 1000);
    // A way round the box needs at least one bend between start and goal. The assertion also
    // protects front and back from an empty path.
    ASSERT_GE(path.size(), 3u);
    EXPECT_EQ(path.front(), (sPathPosition{200, 1000, 0}));
    EXPECT_EQ(path.back(), (sPathPosition{1800, 1000, 0}));
    for (size_t i = 0; i + 1 < path.size(); ++i)
        EXPECT_TRUE(SegmentKeepsClearOfBox(path[i], path[i + 1])) << "segment " << i;
}

TEST_F(BoxGround, PathAroundTheBoxIsTheShortest)
{
    // Straight to the grown box's corner (880, 840) (or (880, 1160)), along its side to (1120, 840) and on.
    const double expected = 2 * std::hypot(680.0, 160.0) + 240.0;
    const std::vector<sPathPosition> path = PathTo(1800, 1000);
    double length = 0;
    for (size_t i = 0; i + 1 < path.size(); ++i)
        length += std::hypot(path[i + 1].x - path[i].x, path[i + 1].y - path[i].y);
    // The expected length is 2 * 698.57 + 240, about 1637.14. The tolerance is this small because
    // the bends are whole-number corners, so just the square roots round.
    EXPECT_NEAR(length, expected, 1e-9);
}

TEST_F(BoxGround, EqualAlternativesResolveTheSameWayEveryTime)
{
    // Around the top and around the bottom are equally long.
    const std::vector<sPathPosition> first = PathTo(1800, 1000);
    EXPECT_EQ(PathTo(1800, 1000), first);
    // Pins the choice as well as its repeatability: of the two equal ways, the one at the smaller
    // y is taken.
    EXPECT_EQ(first, (std::vector<sPathPosition>{{200, 1000, 0}, {880, 840, 0}, {1120, 840, 0}, {1800, 1000, 0}}));
}

TEST_F(BoxGround, FindsNoPathToAGoalInsideTheBoxOrOffTheGround)
{
    EXPECT_TRUE(PathTo(1000, 1000).empty());
    EXPECT_TRUE(PathTo(2500, 1000).empty());
    // The octagon reaches 60 to the right, so 1960 would put it at 2020; 1940 is the last x that
    // fits.
    EXPECT_TRUE(PathTo(1960, 1000).empty()) << "the octagon would reach past the border";
}

TEST_F(BoxGround, FindsAStraightPathWhenNothingIsInTheWay)
{
    EXPECT_EQ(PathTo(200, 1800), (std::vector<sPathPosition>{{200, 1000, 0}, {200, 1800, 0}}));
}

TEST_F(BoxGround, AddingThenRemovingAnObstacleRestoresTheFirstPathExactly)
{
    const std::vector<sPathPosition> first = PathTo(1800, 1000);
    // Grown by the octagon, this box covers x 490 to 710 and y 740 to 960 apart from its cut
    // corners. The first path passes x = 600 at about y = 906, so it must change.
    iPathAgent* second = AddBox(mesh, context, 600, 850, 50, 50);
    const std::vector<sPathPosition> blocked = PathTo(1800, 1000);
    EXPECT_NE(blocked, first);
    // Removing takes the agent out of the context without destroying it.
    EXPECT_TRUE(context->RemoveAgent(second));
    EXPECT_EQ(PathTo(1800, 1000), first);
}

TEST_F(BoxGround, DestroyingAnAgentInAContextLeavesTheContextUsable)
{
    const std::vector<sPathPosition> first = PathTo(1800, 1000);
    iPathAgent* second = AddBox(mesh, context, 600, 850, 50, 50);
    ASSERT_EQ(context->GetAgentCount(), 2);
    // Destroying an agent also takes it out of the context that holds it, as the count and the
    // restored path show.
    second->Destroy();
    EXPECT_EQ(context->GetAgentCount(), 1);
    EXPECT_EQ(PathTo(1800, 1000), first);
    EXPECT_TRUE(context->RemoveAgent(box));
    // With the first box gone too, the straight line of two points is free.
    EXPECT_EQ(PathTo(1800, 1000).size(), 2u);
}

TEST_F(BoxGround, ObstaclesCountOnlyInTheContextAsked)
{
    EXPECT_TRUE(mesh->TestPointCollision(octagon, context, {1000, 1000, 0}));
    // Without a context the ground alone counts, so the middle of the box is a free place.
    EXPECT_FALSE(mesh->TestPointCollision(octagon, nullptr, {1000, 1000, 0}));
    EXPECT_EQ(TakePoints(walker->FindShortestPathTo(nullptr, {1800, 1000, 0})).size(), 2u);
}

TEST_F(BoxGround, AnAgentStandsWhereItsShapeTouchesButDoesNotOverlap)
{
    EXPECT_FALSE(mesh->TestPointCollision(octagon, context, {840, 1000, 0})) << "flush with the box's side";
    EXPECT_TRUE(mesh->TestPointCollision(octagon, context, {841, 1000, 0}));
    EXPECT_FALSE(mesh->TestPointCollision(octagon, context, {60, 60, 0})) << "flush with two borders";
    EXPECT_TRUE(mesh->TestPointCollision(octagon, context, {59, 500, 0}));
    // Placing follows the same rule as the point test for the border, and answers null where the
    // octagon would reach over it.
    EXPECT_EQ(mesh->PlaceAgent(octagon, {59, 500, 0}), nullptr);
    // PositionIsValid knows no shape: a point on the border is valid, although the octagon could
    // not stand there.
    EXPECT_TRUE(mesh->PositionIsValid({0, 2000, 0}));
    EXPECT_FALSE(mesh->PositionIsValid({-1, 500, 0}));
}

// The context stays empty here, so the walls are all that restricts a path.
class TwoRooms : public PathFinding
{
protected:
    void SetUp() override
    {
        PathFinding::SetUp();
        mesh = Load(TwoRoomsGround());
        ASSERT_NE(mesh, nullptr);
        context = mesh->NewContext();
    }

    iPathMesh* mesh = nullptr;
    iPathContext* context = nullptr;
};

TEST_F(TwoRooms, PathRunsThroughTheCorridor)
{
    iPathAgent* walker = mesh->PlaceAgent(Octagon(), {200, 200, 0});
    ASSERT_NE(walker, nullptr);
    const std::vector<sPathPosition> path = TakePoints(walker->FindShortestPathTo(context, {2400, 800, 0}));
    ASSERT_GE(path.size(), 3u);
    // Inside the corridor the octagon's centre keeps 60 from both walls.
    for (size_t i = 0; i + 1 < path.size(); ++i)
        for (int step = 0; step <= 100; ++step) {
            const double t = step / 100.0;
            const double x = path[i].x + t * (path[i + 1].x - path[i].x);
            const double y = path[i].y + t * (path[i + 1].y - path[i].y);
            // The limits are the corridor's walls moved in by the octagon: 400 + 60 and 600 - 60.
            // Samples inside the rooms are not restricted.
            if (x > 1000 && x < 1600) {
                EXPECT_GE(y, 460.0);
                EXPECT_LE(y, 540.0);
            }
        }
}

TEST_F(TwoRooms, AnAgentWiderThanTheCorridorGetsNoPath)
{
    // The box is 220 wide and the corridor 200, while around (200, 200) it still fits with 90 to
    // spare.
    iPathAgent* wide = mesh->PlaceAgent(NewShape(BoxCoordinates(110, 110)), {200, 200, 0});
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->FindShortestPathTo(context, {2400, 800, 0}), nullptr);
    EXPECT_NE(wide->FindShortestPathTo(context, {800, 800, 0}), nullptr) << "its own room is reachable";
}

TEST_F(TwoRooms, AdvancingTenUnitsAtATimeEndsExactlyAtTheLastPoint)
{
    iPathAgent* walker = mesh->PlaceAgent(Octagon(), {200, 200, 0});
    iPathRoute* route = walker->FindShortestPathTo(context, {2400, 800, 0});
    ASSERT_NE(route, nullptr);
    sPathPosition last;
    ASSERT_TRUE(route->GetPoint(route->GetPointCount() - 1, last));
    int steps = 0;
    // Points are dropped from the route as the agent passes them, until the goal alone is left.
    // The step limit keeps a walk that never arrives from hanging the test.
    while (route->GetPointCount() > 1 && steps < 1000) {
        walker->AdvanceAlongPath(route, 10.0, context);
        // Positions between the route's points must be free as well, not just its corners.
        EXPECT_FALSE(mesh->TestPointCollision(Octagon(), context, walker->GetPosition())) << "step " << steps;
        ++steps;
    }
    EXPECT_EQ(route->GetPointCount(), 1);
    EXPECT_EQ(walker->GetPosition(), last);
    sPathPosition first;
    ASSERT_TRUE(route->GetPoint(0, first));
    EXPECT_EQ(first, last);
    // The rooms' points are 2280 apart even in a straight line, so steps of 10 cannot finish in
    // 200.
    EXPECT_GT(steps, 200) << "the path is longer than 2000";
    route->Destroy();
}

TEST_F(TwoRooms, AdvancingMovesTheFirstPointWithTheAgent)
{
    iPathAgent* walker = mesh->PlaceAgent(Octagon(), {200, 500, 0});
    iPathRoute* route = walker->FindShortestPathTo(context, {800, 500, 0});
    ASSERT_NE(route, nullptr);
    walker->AdvanceAlongPath(route, 100.0, context);
    sPathPosition first;
    ASSERT_TRUE(route->GetPoint(0, first));
    // From x = 200 a step of 100 leads to 300. The goal at 800 is still ahead, so the route keeps
    // two points, the agent's position and the goal.
    EXPECT_EQ(first, (sPathPosition{300, 500, 0}));
    EXPECT_EQ(walker->GetPosition(), first);
    EXPECT_EQ(route->GetPointCount(), 2);
    EXPECT_FALSE(route->GetPoint(2, first)) << "a point past the route";
    route->Destroy();
}

} // namespace
} // namespace test
