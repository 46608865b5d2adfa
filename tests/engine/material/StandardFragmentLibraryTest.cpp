// The standard fragment library against its documentation tables: the 68 fragments in order, each
// fragment's type, resources and code blocks, and the text layout of descriptions and code.
#include "StandardFragmentTable.h"

#include "engine/material/NiStandardFragmentLibrary.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// A null shared string reads as an empty one, so an unset label or default value compares equal to
// an empty table cell.
std::string Text(const NiSharedString& text)
{
    return text.IsNull() ? "" : text.CStr();
}

// Strips spaces at both ends but no other white space: "  ab " has its first letter at 2 and its
// last at 3, which gives a length of 3 - 2 + 1 = 2.
std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    // Text of nothing but spaces has to leave here, because substr with npos as its start throws
    // std::out_of_range.
    if (first == std::string::npos) {
        return "";
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A resource as a table row: "in | Bones[30] | float4x3 | SkinBoneMatrix | World |" with single
// spaces around the bars.
std::string Row(const char* direction, const NiMaterialResource& resource)
{
    std::string variable = Text(resource.GetVariable());
    // A count of 1 is written without brackets, as a plain variable; a count of 30 gives
    // "Bones[30]".
    if (resource.GetCount() != 1) {
        variable += "[" + std::to_string(resource.GetCount()) + "]";
    }
    return std::string(direction) + " | " + variable + " | " + Text(resource.GetType()) + " | " +
           Text(resource.GetSemantic()) + " | " + Text(resource.GetLabel()) + " | " + Text(resource.GetDefaultValue());
}

// The expected row in the same form: the table's padding removed, a missing last (default) cell
// added.
std::string Normalised(const std::string& row)
{
    std::vector<std::string> cells;
    size_t start = 0;
    // The step sets start behind the bar just found before it looks for the next one, so an empty
    // cell between two bars is kept as an empty string.
    for (size_t bar = row.find('|'); bar != std::string::npos; start = bar + 1, bar = row.find('|', start)) {
        cells.push_back(Trim(row.substr(start, bar - start)));
    }
    // What follows the last bar is a cell too. It is empty when the row ends with a bar.
    cells.push_back(Trim(row.substr(start)));
    // Rows without a default value have five cells and gain an empty sixth here, to match the six
    // that Row writes. Cells beyond the sixth would be cut off without a message.
    cells.resize(6);
    std::string out;
    for (const std::string& cell : cells) {
        // The bar is left out while the result is still empty. This relies on the first cell, the
        // direction, having text: an empty first cell would lose its bar and shift the row.
        out += (out.empty() ? "" : " | ") + cell;
    }
    return out;
}

// GoogleTest makes a new fixture object for each test, so each one works on a freshly built
// library, which the smart pointer releases with the fixture.
class StandardFragmentLibrary : public testing::Test {
protected:
    void SetUp() override { m_spLibrary = CreateStandardFragmentLibrary(); }

    NiFragmentLibraryPtr m_spLibrary;
};

} // namespace

TEST(StandardFragmentLibraryCreation, GivesANewVersionOneLibraryWithoutAReferenceForTheCaller)
{
    // Held as a raw pointer on purpose: a smart pointer would take a reference and the count of 0
    // could not be seen. The checks after the null test do not end the function when they fail, so
    // the owner at the end still takes the library over.
    NiFragmentLibrary* library = CreateStandardFragmentLibrary();
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(library->GetRefCount(), 0u) << "the caller takes its own reference";
    EXPECT_EQ(library->GetVersion(), 1u);
    EXPECT_EQ(library->GetNodeCount(), STANDARD_FRAGMENT_COUNT);
    NiFragmentLibraryPtr owner = library;  // releases it
}

// The lookups by name show that each fragment is there exactly once, but say nothing about its
// place. The order is settled by the comparison of the two name lists at the end.
TEST_F(StandardFragmentLibrary, HoldsTheFragmentsInLibraryOrder)
{
    const std::vector<test::ExpectedFragment>& expected = test::ExpectedStandardFragments();
    // Both sizes are fatal checks because the loops index the table up to STANDARD_FRAGMENT_COUNT.
    ASSERT_EQ(expected.size(), STANDARD_FRAGMENT_COUNT);
    ASSERT_EQ(m_spLibrary->GetNodeCount(), STANDARD_FRAGMENT_COUNT);
    for (uint32_t i = 0; i < STANDARD_FRAGMENT_COUNT; ++i) {
        NiMaterialFragmentNode* node = m_spLibrary->FindNthNode(expected[i].name.c_str(), 0);
        ASSERT_NE(node, nullptr) << expected[i].name << " is missing";
        EXPECT_EQ(m_spLibrary->FindNthNode(expected[i].name.c_str(), 1), nullptr) << expected[i].name << " twice";
    }
    std::vector<std::string> order;
    for (const test::ExpectedFragment& fragment : expected) {
        order.push_back(fragment.name);
    }
    std::vector<std::string> held;
    for (uint32_t i = 0; i < m_spLibrary->GetNodeCount(); ++i) {
        held.push_back(Text(m_spLibrary->GetNodeAt(i)->GetName()));
    }
    EXPECT_EQ(held, order);
}

// Turns the resources of each node into text rows and compares them with the table in one go, so
// that a failure prints both lists. Inputs are gathered before outputs, so a table has to list its
// "in" rows before its "out" rows.
TEST_F(StandardFragmentLibrary, EveryFragmentHasTheTypeResourcesAndCodeBlocksOfItsTable)
{
    for (const test::ExpectedFragment& expected : test::ExpectedStandardFragments()) {
        SCOPED_TRACE(expected.name);
        NiMaterialFragmentNode* node = m_spLibrary->FindNthNode(expected.name.c_str(), 0);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(Text(node->GetName()), expected.name);
        EXPECT_EQ(Text(node->GetNodeType()), expected.type);

        std::vector<std::string> rows;
        for (uint32_t i = 0; i < node->GetInputResourceCount(); ++i) {
            rows.push_back(Row("in", *node->GetInputResource(i)));
        }
        for (uint32_t i = 0; i < node->GetOutputResourceCount(); ++i) {
            rows.push_back(Row("out", *node->GetOutputResource(i)));
        }
        std::vector<std::string> expectedRows;
        for (const std::string& row : expected.rows) {
            expectedRows.push_back(Normalised(row));
        }
        EXPECT_EQ(rows, expectedRows);

        // One index runs through both lists: with two inputs and one output, i = 2 is output 0.
        // The tables have no column for these three properties, so they are checked here for
        // inputs and outputs alike.
        for (uint32_t i = 0; i < node->GetInputResourceCount() + node->GetOutputResourceCount(); ++i) {
            const NiMaterialResource* resource = i < node->GetInputResourceCount()
                                                     ? node->GetInputResource(i)
                                                     : node->GetOutputResource(i - node->GetInputResourceCount());
            EXPECT_EQ(resource->GetSource(), NiMaterialResource::SOURCE_VALUE) << Text(resource->GetVariable());
            EXPECT_EQ(resource->GetExtraIndex(), 0) << Text(resource->GetVariable());
            EXPECT_EQ(resource->GetObjectType(), 0) << Text(resource->GetVariable());
        }

        // Fatal, since the loop uses the same index for the node's blocks and the table's. The
        // blocks must therefore stand in table order.
        ASSERT_EQ(node->GetCodeBlockCount(), expected.blocks.size());
        for (uint32_t i = 0; i < node->GetCodeBlockCount(); ++i) {
            const NiFragmentCodeBlock* block = node->GetCodeBlock(i);
            EXPECT_EQ(Text(block->GetLanguage()), "hlsl/Cg");
            EXPECT_EQ(Text(block->GetPlatform()), expected.blocks[i].platforms) << "block " << i;
            EXPECT_EQ(Text(block->GetTarget()), expected.blocks[i].targets) << "block " << i;
        }
    }
}

// Descriptions and code bodies start with a line break, indent by four spaces and end with a line
// break and four spaces, so that the program writer's comments and functions line up.
TEST_F(StandardFragmentLibrary, DescriptionsAndCodeTextsFollowTheTextLayout)
{
    // A fatal check inside the lambda leaves the lambda alone, so the remaining texts are still
    // examined. The minimum length also protects the subtraction of 5 from the size below it,
    // which would wrap round on a shorter text.
    auto checkLayout = [](const std::string& what, const std::string& text) {
        ASSERT_GE(text.size(), 6u) << what << " is empty";
        EXPECT_EQ(text.substr(0, 5), "\n    ") << what;
        EXPECT_EQ(text.substr(text.size() - 5), "\n    ") << what;
        std::stringstream lines(text);
        std::string line;
        // The leading line break makes the first line empty, which is allowed. The search from
        // position 0 backwards is a test for a prefix: it looks at the start of the line and
        // nowhere else.
        while (std::getline(lines, line)) {
            EXPECT_TRUE(line.empty() || line.rfind("    ", 0) == 0) << what << ": line not indented: " << line;
        }
    };
    for (const test::ExpectedFragment& expected : test::ExpectedStandardFragments()) {
        NiMaterialFragmentNode* node = m_spLibrary->FindNthNode(expected.name.c_str(), 0);
        ASSERT_NE(node, nullptr) << expected.name;
        checkLayout(expected.name + " description", node->GetDescription().GetText());
        for (uint32_t i = 0; i < node->GetCodeBlockCount(); ++i) {
            checkLayout(expected.name + " code block " + std::to_string(i), node->GetCodeBlock(i)->GetText().GetText());
        }
    }
}

// Compares addresses to tell copied parts from shared ones. The counts are fatal checks because
// the resources are then fetched by index.
TEST_F(StandardFragmentLibrary, GetNodeClonesTransformNormalWithItsResourcesInTableOrder)
{
    NiMaterialFragmentNodePtr clone = m_spLibrary->GetNode("TransformNormal", true);
    ASSERT_TRUE(clone);
    NiMaterialFragmentNode* stored = m_spLibrary->FindNthNode("TransformNormal", 0);
    EXPECT_NE(clone.Get(), stored);
    ASSERT_EQ(clone->GetInputResourceCount(), 2u);
    ASSERT_EQ(clone->GetOutputResourceCount(), 1u);
    EXPECT_EQ(Text(clone->GetInputResource(0)->GetVariable()), "Normal");
    EXPECT_EQ(Text(clone->GetInputResource(1)->GetVariable()), "World");
    EXPECT_EQ(Text(clone->GetOutputResource(0)->GetVariable()), "WorldNrm");
    EXPECT_NE(clone->GetInputResource(0), stored->GetInputResource(0)) << "a clone has its own resources";
    EXPECT_EQ(clone->GetCodeBlock(0), stored->GetCodeBlock(0)) << "a clone shares the code blocks";
}

// The filtered shadow forms: the target order decides between the 2x2 and the 4x4 block.
TEST_F(StandardFragmentLibrary, FilteredShadowFragmentsChooseTheirBlockByTheTargetOrder)
{
    // The order within a list is the order of preference. Block 0 serves ps_2_0, which the second
    // list holds as well, so a search that tried the blocks in their own order first would find
    // block 0 for both lists. Expecting block 1 for the second list shows that ps_3_0 is tried on
    // the blocks before ps_2_0.
    NiMaterialFragmentNode::TargetList ps20;
    ps20.Add(NiSharedString("ps_2_0"));
    NiMaterialFragmentNode::TargetList ps30;
    ps30.Add(NiSharedString("ps_3_0"));
    ps30.Add(NiSharedString("ps_2_0"));
    for (const char* name : {"PCFShadowMap", "SpotPCFShadowMap"}) {
        NiMaterialFragmentNode* node = m_spLibrary->FindNthNode(name, 0);
        ASSERT_NE(node, nullptr) << name;
        ASSERT_EQ(node->GetCodeBlockCount(), 2u) << name;
        EXPECT_EQ(node->FindCodeBlock("hlsl", "DX9", ps20), node->GetCodeBlock(0)) << name;
        EXPECT_EQ(node->FindCodeBlock("hlsl", "DX9", ps30), node->GetCodeBlock(1)) << name;
        EXPECT_EQ(node->FindCodeBlock("hlsl", "D3D10", ps20), nullptr) << name << ": the 2x2 form is DX9 only";
        // The 4x4 form writes sixteen lookups out; the 2x2 form four.
        const std::string wide = node->GetCodeBlock(1)->GetText().GetText();
        const std::string narrow = node->GetCodeBlock(0)->GetText().GetText();
        size_t wideLookups = 0;
        // The opening bracket is part of the search text, so longer function names that begin with
        // tex2D are not counted.
        for (size_t at = wide.find("tex2D("); at != std::string::npos; at = wide.find("tex2D(", at + 1)) {
            ++wideLookups;
        }
        size_t narrowLookups = 0;
        for (size_t at = narrow.find("tex2D("); at != std::string::npos; at = narrow.find("tex2D(", at + 1)) {
            ++narrowLookups;
        }
        EXPECT_EQ(wideLookups, 16u) << name;
        EXPECT_EQ(narrowLookups, 4u) << name;
        // This looks for the bare letters, so even a shader comment with a word such as "before"
        // in the 4x4 text would make it fail.
        EXPECT_EQ(wide.find("for"), std::string::npos) << name << ": the row loop is written out";
    }
}
