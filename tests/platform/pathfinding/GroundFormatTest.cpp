/*
 * Checks the ground's text format from both sides. The first tests call the writer and the reader
 * directly and compare the data, while the fixture tests load through the root and also count the
 * reports its handler receives. A refused ground must give no mesh and exactly one report.
 */
#include "PathFindingFixture.h"

#include "platform/pathfinding/GroundFormat.h"

#include "support/NestedXml.h"

namespace test {
namespace {

using pathfinding::GroundData;
using pathfinding::ReadGround;
using pathfinding::WriteGround;

TEST(GroundFormat, ReadsBackWhatTheWriterWrote)
{
    const GroundData written = TwoRoomsGround();
    const std::string text = WriteGround(written);
    GroundData read;
    std::string error;
    ASSERT_TRUE(ReadGround(text.data(), text.size(), read, error)) << error;
    // Stops the test on a difference in size, since the loop below uses one index for both lists.
    ASSERT_EQ(read.vertices.size(), written.vertices.size());
    for (size_t i = 0; i < read.vertices.size(); ++i) {
        EXPECT_EQ(read.vertices[i].x, written.vertices[i].x);
        EXPECT_EQ(read.vertices[i].y, written.vertices[i].y);
    }
    EXPECT_EQ(read.polygons, written.polygons);
}

TEST(GroundFormat, ReadsOnlyTheBytesItIsGiven)
{
    // The buffer goes on with a second root element after the ground. Reading succeeds if the
    // reader stops at the size it is given and does not look for the end of the string.
    const std::string text = WriteGround(pathfinding::MakeRectangleGround(0, 0, 10, 10)) + "<trailing/>";
    GroundData read;
    std::string error;
    EXPECT_TRUE(ReadGround(text.data(), text.size() - std::string("<trailing/>").size(), read, error)) << error;
}

TEST(GroundFormat, RefusesATextNestedFarTooDeepAndReadsOneNestedALittle)
{
    const std::string ground = WriteGround(pathfinding::MakeRectangleGround(0, 0, 10, 10));
    const auto withInside = [&ground](const std::string& inner) {
        std::string text = ground;
        // Inserted before the closing tag, the nested elements become children of the root that
        // follow a complete ground, so the nesting is the sole difference from a readable text.
        text.insert(ground.rfind("</ground>"), inner);
        return text;
    };
    GroundData read;
    std::string error;
    const std::string shallow = withInside(NestedXml("note", 8));
    EXPECT_TRUE(ReadGround(shallow.data(), shallow.size(), read, error)) << "unknown elements are passed over: "
                                                                          << error;
    EXPECT_EQ(read.polygons.size(), 1u);
    // Without the depth check the parser recurses once per level and runs out of stack.
    const std::string deep = withInside(NestedXml("note", 100000));
    EXPECT_FALSE(ReadGround(deep.data(), deep.size(), read, error));
    EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;
    // The shallow read left one polygon in the same object, so this also shows that a failed read
    // clears what was there.
    EXPECT_TRUE(read.polygons.empty());
}

// One refused text, with the reason that is printed when its case fails.
struct DamagedGround
{
    const char* why;
    const char* text;
};

TEST_F(PathFinding, LoadsNothingFromADamagedGroundAndReportsItOnce)
{
    // A case differs from a loadable ground in the point its text names. With three vertices the
    // valid indices are 0 to 2, so 3 is one too many. The concave outline has its fourth vertex
    // (5, 10) inside the triangle of the other three. The coordinate 1e3 would pass a
    // floating-point parser but is not a plain integer.
    const DamagedGround cases[] = {
        {"an index past the vertex list",
         R"(<ground vertices="3" polygons="1"><vertex x="0" y="0"/><vertex x="10" y="0"/><vertex x="0" y="10"/>)"
         R"(<polygon v="0 1 3"/></ground>)"},
        {"a missing attribute",
         R"(<ground vertices="3" polygons="1"><vertex x="0" y="0"/><vertex x="10"/><vertex x="0" y="10"/>)"
         R"(<polygon v="0 1 2"/></ground>)"},
        {"a count larger than the elements",
         R"(<ground vertices="4" polygons="1"><vertex x="0" y="0"/><vertex x="10" y="0"/><vertex x="0" y="10"/>)"
         R"(<polygon v="0 1 2"/></ground>)"},
        {"a polygon count larger than the elements",
         R"(<ground vertices="3" polygons="2"><vertex x="0" y="0"/><vertex x="10" y="0"/><vertex x="0" y="10"/>)"
         R"(<polygon v="0 1 2"/></ground>)"},
        {"a polygon of two vertices",
         R"(<ground vertices="3" polygons="1"><vertex x="0" y="0"/><vertex x="10" y="0"/><vertex x="0" y="10"/>)"
         R"(<polygon v="0 1"/></ground>)"},
        {"a concave polygon",
         R"(<ground vertices="4" polygons="1"><vertex x="0" y="0"/><vertex x="20" y="10"/><vertex x="0" y="20"/>)"
         R"(<vertex x="5" y="10"/><polygon v="0 1 2 3"/></ground>)"},
        {"a coordinate that is not a number",
         R"(<ground vertices="3" polygons="1"><vertex x="0" y="0"/><vertex x="1e3" y="0"/><vertex x="0" y="10"/>)"
         R"(<polygon v="0 1 2"/></ground>)"},
        {"text that is not XML", "this is not a ground <"},
        {"another root element", R"(<mesh vertices="3" polygons="1"/>)"},
    };
    for (const DamagedGround& ground : cases) {
        // Cleared for each case, so that the count below belongs to this text alone.
        handler.lines.clear();
        EXPECT_EQ(LoadText(ground.text), nullptr) << ground.why;
        EXPECT_EQ(handler.lines.size(), 1u) << ground.why;
    }
}

TEST_F(PathFinding, LoadsNothingInAnUnknownFormat)
{
    const std::string text = WriteGround(pathfinding::MakeRectangleGround(0, 0, 10, 10));
    // The text itself is a good ground, which leaves the format name as the reason for the
    // refusal.
    EXPECT_EQ(root->LoadMeshFromBuffer("tok", text.data(), static_cast<uint32_t>(text.size()), nullptr), nullptr);
    EXPECT_EQ(handler.lines.size(), 1u);
}

} // namespace
} // namespace test
