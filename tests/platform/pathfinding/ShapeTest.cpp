/*
 * Checks which outlines the root accepts as shapes: convex ones of 3 to 64 vertices, within the
 * coordinate range and in either turning order. Refused outlines give a null shape.
 */
#include "PathFindingFixture.h"

#include <cmath>

namespace test {
namespace {

struct RefusedShape
{
    const char* why;
    std::vector<int32_t> coordinates;
};

// Vertices run counter-clockwise, rounded to whole units. The callers' radius of 30000 is large
// enough for the rounding to leave the outline convex.
std::vector<int32_t> RegularPolygon(int vertices, double radius)
{
    std::vector<int32_t> coordinates;
    for (int i = 0; i < vertices; ++i) {
        const double angle = 6.283185307179586 * i / vertices;
        coordinates.push_back(static_cast<int32_t>(std::lround(radius * std::cos(angle))));
        coordinates.push_back(static_cast<int32_t>(std::lround(radius * std::sin(angle))));
    }
    return coordinates;
}

TEST_F(PathFinding, RefusesShapesThatAreNotConvexOutlinesOfThreeToSixtyFourVertices)
{
    const RefusedShape cases[] = {
        {"two vertices", {0, 0, 10, 10}},
        {"65 vertices", RegularPolygon(65, 30000)},
        {"concave (an arrow head)", {0, 0, 20, 10, 0, 20, 5, 10}},
        {"turning twice (a star)", {0, 100, 59, -81, -95, 31, 95, 31, -59, -81}},
        {"three on a line", {0, 0, 10, 0, 20, 0}},
        {"a repeated vertex", {0, 0, 10, 0, 10, 0, 0, 10}},
        {"beyond the coordinate range", {0, 0, 70000, 0, 0, 10}},
    };
    for (const RefusedShape& shape : cases)
        EXPECT_EQ(NewShape(shape.coordinates), nullptr) << shape.why;
}

TEST_F(PathFinding, AcceptsTheAgentOctagonTheBoxObstacleAndEitherTurningOrder)
{
    EXPECT_NE(Octagon(), nullptr);
    EXPECT_NE(NewShape(BoxCoordinates(100, 50)), nullptr);
    EXPECT_NE(NewShape(RegularPolygon(64, 30000)), nullptr);
    std::vector<int32_t> counterClockwise;
    const std::vector<int32_t>& octagon = OctagonCoordinates();
    // Walks the pairs from the back and keeps x before y. The unsigned index stops at 0, so it
    // does not wrap.
    for (size_t i = octagon.size(); i >= 2; i -= 2)
        counterClockwise.insert(counterClockwise.end(), {octagon[i - 2], octagon[i - 1]});
    EXPECT_NE(NewShape(counterClockwise), nullptr);
}

} // namespace
} // namespace test
