/*
 * Writes a client install into a temporary folder, reads its dummy ground back and loads it
 * through the path finder, to show that the file is a usable flat square.
 */
#include "PathFindingFixture.h"

#include "support/install/ClientInstall.h"
#include "support/TempDir.h"

#include <fstream>
#include <iterator>

namespace test {
namespace {

TEST_F(PathFinding, TheInstallsCarryADummyGroundThatLoadsAsAFlatSquare)
{
    TempDir folder;
    ClientInstallOptions options;
    options.baseArchive = options.editionArchive = options.globalSettings = options.engineData = false;
    options.worldMarks = false;
    ASSERT_TRUE(WriteClientInstall(folder.Path(), options));
    std::ifstream file(folder / "ToolData" / "Ground_Dummy.xml", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};

    iPathMesh* mesh = LoadText(text);
    ASSERT_NE(mesh, nullptr);
    EXPECT_TRUE(mesh->PositionIsValid({0, 0, 0}));
    // The far corner itself belongs to the ground; one unit beyond it does not.
    EXPECT_TRUE(mesh->PositionIsValid({kDummyGroundSize, kDummyGroundSize, 0}));
    EXPECT_FALSE(mesh->PositionIsValid({kDummyGroundSize + 1, 0, 0}));
    iPathAgent* agent = mesh->PlaceAgent(Octagon(), {100, 100, 0});
    ASSERT_NE(agent, nullptr);
    // Two points, start and goal, mean that the way is straight, with no bend between them.
    EXPECT_EQ(TakePoints(agent->FindShortestPathTo(nullptr, {60000, 30000, 0})).size(), 2u);
}

} // namespace
} // namespace test
