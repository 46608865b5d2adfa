/*
 * Implements the fixture that the path finder's tests share, along with the shapes and the
 * two-room ground they use. Grounds go through the writer and then the root's loader, so a test
 * that builds one exercises the text format as well. Objects belong to the root until TearDown
 * deletes them all, which lets tests leave meshes, shapes and agents behind.
 */
#include "PathFindingFixture.h"

#include <ostream>

namespace test {

int RecordingErrorHandler::Handle(const char* errorType, const char* description, const char* const*)
{
    // Either text may be null, and a std::string must not be built from a null pointer.
    lines.push_back(std::string(errorType ? errorType : "") + ": " + (description ? description : ""));
    return 0;
}

const std::vector<int32_t>& OctagonCoordinates()
{
    // Eight x, y pairs. Being static, the array stays valid for callers that pass on its data
    // pointer.
    static const std::vector<int32_t> octagon{20, 60, 60, 20, 60, -20, 20, -60, -20, -60, -60, -20, -60, 20, -20, 60};
    return octagon;
}

std::vector<int32_t> BoxCoordinates(int32_t hw, int32_t hh)
{
    return {-hw, -hh, -hw, hh, hw, hh, hw, -hh};
}

pathfinding::GroundData TwoRoomsGround()
{
    pathfinding::GroundData ground;
    ground.vertices = {{0, 0},      {1000, 0},   {1000, 400},  {1000, 600}, {1000, 1000}, {0, 1000},
                       {0, 400},    {0, 600},    {1600, 400},  {1600, 600}, {1600, 0},    {2600, 0},
                       {2600, 400}, {2600, 600}, {2600, 1000}, {1600, 1000}};
    // The rooms are cut into three strips at y 400 and 600, so that the corridor {2, 8, 9, 3}
    // shares whole edges with its neighbours: 2-3 on the left and 8-9 on the right.
    ground.polygons = {{0, 1, 2, 6},    {6, 2, 3, 7},   {7, 3, 4, 5},   {2, 8, 9, 3},
                       {10, 11, 12, 8}, {8, 12, 13, 9}, {9, 13, 14, 15}};
    return ground;
}

void PathFinding::SetUp()
{
    root = GetPathFinder(&handler);
}

void PathFinding::TearDown()
{
    // Deleting comes first, so that a count other than zero means an agent survived it. The
    // handler is a member of this fixture, so the root is given null before it goes away.
    root->DeleteAllObjects();
    EXPECT_EQ(GetPathFinderTestHooks()->GetLiveAgentCount(), 0);
    GetPathFinderTestHooks()->SetRecording(false);
    GetPathFinder(nullptr);
}

iPathMesh* PathFinding::Load(const pathfinding::GroundData& ground)
{
    return LoadText(pathfinding::WriteGround(ground));
}

iPathMesh* PathFinding::LoadText(const std::string& text)
{
    return root->LoadMeshFromBuffer("xml", text.data(), static_cast<uint32_t>(text.size()), nullptr);
}

iPathShape* PathFinding::NewShape(const std::vector<int32_t>& coordinates)
{
    // The count is in vertices, not numbers: the octagon's 16 coordinates make 8.
    return root->NewShape(static_cast<int32_t>(coordinates.size() / 2), coordinates.data());
}

iPathAgent* PathFinding::AddBox(iPathMesh* mesh, iPathContext* context, int32_t x, int32_t y, int32_t hw, int32_t hh)
{
    iPathAgent* box = mesh->PlaceAgent(NewShape(BoxCoordinates(hw, hh)), {x, y, 0});
    EXPECT_NE(box, nullptr);
    EXPECT_TRUE(box && context->AddAgent(box));
    return box;
}

std::vector<sPathPosition> PathFinding::TakePoints(iPathRoute* route)
{
    std::vector<sPathPosition> points;
    // No route gives no points, which is how the tests recognise that there is no path.
    if (!route)
        return points;
    for (int32_t i = 0; i < route->GetPointCount(); ++i) {
        sPathPosition p;
        EXPECT_TRUE(route->GetPoint(i, p));
        points.push_back(p);
    }
    route->Destroy();
    return points;
}

} // namespace test

bool operator==(const sPathPosition& a, const sPathPosition& b)
{
    return a.x == b.x && a.y == b.y && a.cell == b.cell;
}

// GoogleTest finds this by argument-dependent lookup, so it stands in the global namespace beside
// sPathPosition.
void PrintTo(const sPathPosition& p, std::ostream* out)
{
    *out << "{" << p.x << ", " << p.y << ", " << p.cell << "}";
}
