/*
 * Checks straight moves of the agent octagon over a 2000 x 2000 ground with one box in the middle,
 * and the lifetime rules of agents, contexts and meshes. The octagon is treated as a point and the
 * obstacles as grown by its outline, so the expected edges lie outside the box and inside the
 * border. The fixture loads the ground, makes the context and puts the box into it before a test
 * body runs.
 */
#include "PathFindingFixture.h"

#include <algorithm>
#include <utility>

namespace test {
namespace {

class StraightMoves : public PathFinding
{
protected:
    void SetUp() override
    {
        PathFinding::SetUp();
        mesh = Load(pathfinding::MakeRectangleGround(0, 0, 2000, 2000));
        ASSERT_NE(mesh, nullptr);
        octagon = Octagon();
        context = mesh->NewContext();
        AddBox(mesh, context, 1000, 1000, 100, 100);
    }

    // The blocking edge's end points, in increasing order; empty when the move is free.
    std::vector<std::pair<int32_t, int32_t>> BlockingEdge(const sPathPosition& from, int32_t x, int32_t y)
    {
        iPathAgent* agent = mesh->PlaceAgent(octagon, from);
        EXPECT_NE(agent, nullptr);
        iPathCollision* collision = agent->FirstCollisionTo(context, x, y);
        // The agent serves this one query; the collision is a separate object, read after the
        // agent has gone and then destroyed itself.
        agent->Destroy();
        if (!collision)
            return {};
        int32_t x1, y1, x2, y2;
        collision->GetBlockingEdge(x1, y1, x2, y2);
        collision->Destroy();
        std::vector<std::pair<int32_t, int32_t>> edge{{x1, y1}, {x2, y2}};
        // Sorting the end points makes the comparison independent of the direction in which the
        // edge is reported.
        std::sort(edge.begin(), edge.end());
        return edge;
    }

    iPathMesh* mesh = nullptr;
    iPathShape* octagon = nullptr;
    iPathContext* context = nullptr;
};

TEST_F(StraightMoves, AMoveIntoTheBoxReportsTheEdgeItCrossesFirst)
{
    using Edge = std::vector<std::pair<int32_t, int32_t>>;
    // The box's sides grown by the octagon lie 160 from its centre, its corners cut at |x| + |y| = 280.
    EXPECT_EQ(BlockingEdge({200, 1000, 0}, 1000, 1000), (Edge{{840, 880}, {840, 1120}}));
    // From above the move meets y = 1000 + 160. That side ends where the corner cuts begin, 280 -
    // 160 = 120 to either side of the centre: x from 880 to 1120.
    EXPECT_EQ(BlockingEdge({1000, 1800, 0}, 1000, 1000), (Edge{{880, 1160}, {1120, 1160}}));
    // The diagonal meets the corner cut between (840, 880) and (880, 840) at its middle, (860,
    // 860).
    EXPECT_EQ(BlockingEdge({500, 500, 0}, 1000, 1000), (Edge{{840, 880}, {880, 840}}));
}

TEST_F(StraightMoves, AMoveAlongAnEdgeTouchingItIsNotACollision)
{
    EXPECT_TRUE(BlockingEdge({840, 300, 0}, 840, 1700).empty());
    iPathAgent* agent = mesh->PlaceAgent(octagon, {840, 300, 0});
    EXPECT_FALSE(agent->TestCollisionTo(context, {840, 1700, 0}));
    // Ending one unit further right is enough: at y = 880 the line is already at x = 840.4, inside
    // the grown box.
    EXPECT_TRUE(agent->TestCollisionTo(context, {841, 1700, 0}));
}

TEST_F(StraightMoves, AMoveOffTheGroundCollidesWithTheBorder)
{
    using Edge = std::vector<std::pair<int32_t, int32_t>>;
    const Edge edge = BlockingEdge({200, 1000, 0}, -500, 1000);
    ASSERT_EQ(edge.size(), 2u);
    EXPECT_EQ(edge[0].first, 60) << "the left border grown by the octagon";
    EXPECT_EQ(edge[1].first, 60);
    // An end point this far out must still give an edge rather than overflow in the arithmetic.
    EXPECT_EQ(BlockingEdge({200, 1000, 0}, -2000000000, 1000).size(), 2u) << "far beyond the coordinate range";
    iPathAgent* agent = mesh->PlaceAgent(octagon, {200, 1000, 0});
    EXPECT_TRUE(agent->TestCollisionTo(context, {-500, 1000, 0}));
    EXPECT_TRUE(agent->TestCollisionTo(context, {-2000000000, 1000, 0}));
    EXPECT_FALSE(agent->TestCollisionTo(context, {200, 200, 0}));
}

TEST_F(StraightMoves, TheTestHooksRecordThePositionsAskedAndCountLiveAgents)
{
    iPathTestHooks* hooks = GetPathFinderTestHooks();
    // Recording starts after SetUp has placed the box, so that position is not among those asked.
    hooks->SetRecording(true);
    EXPECT_EQ(hooks->GetLiveAgentCount(), 1) << "the box";
    iPathAgent* agent = mesh->PlaceAgent(octagon, {10, -3, 0});
    EXPECT_EQ(agent, nullptr) << "off the ground";
    agent = mesh->PlaceAgent(octagon, {300, 400, 0});
    mesh->TestPointCollision(octagon, context, {500, 600, 0});
    EXPECT_EQ(hooks->GetLiveAgentCount(), 2);
    // The refused placing, the successful one and the point test are recorded in that order, while
    // the live count includes agents that were really placed.
    ASSERT_EQ(hooks->GetAskedCount(), 3);
    sPathPosition asked;
    ASSERT_TRUE(hooks->GetAsked(0, asked));
    EXPECT_EQ(asked, (sPathPosition{10, -3, 0}));
    ASSERT_TRUE(hooks->GetAsked(2, asked));
    EXPECT_EQ(asked, (sPathPosition{500, 600, 0}));
    EXPECT_FALSE(hooks->GetAsked(3, asked));
    agent->Destroy();
    EXPECT_EQ(hooks->GetLiveAgentCount(), 1);
}

TEST_F(StraightMoves, TheMeshOutlivesItsDestroyUntilItsLastAgentGoes)
{
    iPathAgent* agent = mesh->PlaceAgent(octagon, {300, 300, 0});
    context->Destroy();
    mesh->Destroy();
    // The mesh is reached through the agent, which keeps it alive after its own Destroy.
    EXPECT_TRUE(agent->GetMesh()->PositionIsValid(agent->GetPosition()));
    EXPECT_FALSE(agent->TestCollisionTo(nullptr, {1000, 1000, 0})) << "its context is gone with its box";
    agent->Destroy();
}

TEST_F(StraightMoves, AContextRefusesStrangersAndDuplicates)
{
    iPathMesh* other = Load(pathfinding::MakeRectangleGround(0, 0, 500, 500));
    // The stranger stands on another mesh, which is why this context must refuse it although its
    // shape is the same.
    iPathAgent* stranger = other->PlaceAgent(octagon, {200, 200, 0});
    EXPECT_FALSE(context->AddAgent(stranger));
    EXPECT_FALSE(context->AddAgent(nullptr));
    iPathAgent* agent = mesh->PlaceAgent(octagon, {300, 300, 0});
    EXPECT_TRUE(context->AddAgent(agent));
    EXPECT_FALSE(context->AddAgent(agent));
    // Removing an agent that was not added answers false and changes nothing the test relies on.
    EXPECT_FALSE(context->RemoveAgent(stranger));
}

} // namespace
} // namespace test
