#pragma once
// Shared set-up of the path finder's tests: the root with a handler that records its reports, grounds
// written by the ground writer and loaded through the root, the agent octagon and box obstacles as the
// game makes them.

#include "platform/pathfinding/GroundFormat.h"
#include "platform/pathfinding/PathFinding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test {

class RecordingErrorHandler : public iErrorHandler
{
public:
    int Handle(const char* errorType, const char* description, const char* const* attributes) override;

    std::vector<std::string> lines; // "type: description"
};

// The moving agents' octagon, in the game's order (clockwise with y up).
const std::vector<int32_t>& OctagonCoordinates();
// A box of half sizes hw, hh in the order the game's box obstacles use.
std::vector<int32_t> BoxCoordinates(int32_t hw, int32_t hh);

// Two 1000 x 1000 squares, (0, 0)-(1000, 1000) and (1600, 0)-(2600, 1000), joined by a corridor from
// x 1000 to 1600 between y 400 and 600.
pathfinding::GroundData TwoRoomsGround();

class PathFinding : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override; // ends every object the test left

    iPathMesh* Load(const pathfinding::GroundData& ground);
    iPathMesh* LoadText(const std::string& text);
    iPathShape* NewShape(const std::vector<int32_t>& coordinates);
    iPathShape* Octagon() { return NewShape(OctagonCoordinates()); }
    // A box obstacle of half sizes hw, hh placed at (x, y) and added to `context`.
    iPathAgent* AddBox(iPathMesh* mesh, iPathContext* context, int32_t x, int32_t y, int32_t hw, int32_t hh);

    // The route's points (destroying the route); empty for null.
    static std::vector<sPathPosition> TakePoints(iPathRoute* route);

    RecordingErrorHandler handler;
    iPathFinder* root = nullptr;
};

} // namespace test

bool operator==(const sPathPosition& a, const sPathPosition& b);
void PrintTo(const sPathPosition& p, std::ostream* out);
