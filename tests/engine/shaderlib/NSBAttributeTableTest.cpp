// Attribute tables of binary shaders: what each AddAttribDesc_* stores, when a range is kept, name
// uniqueness, array element sizes and the typed reads.
#include "engine/shaderlib/NSBAttributeTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Info = NiShaderAttributeInfo;

} // namespace

// The maximum alone decides whether a range is kept; a minimum without one is dropped. Each
// attribute is added with a different kind of maximum, and the table of cases below states which
// of them count as ranged.
TEST(NSBAttributeTable, RangesAreKeptOnlyForANonZeroMaximum)
{
    NSBAttributeTable table;
    const float zero[4] = {0, 0, 0, 0};
    const float low[4] = {0.5f, 0.25f, 0.125f, 0.0625f};
    // One non-zero component is enough: only z is set, yet "Scale" is expected to be ranged.
    const float high[4] = {0.0f, 0.0f, 2.0f, 0.0f};
    const float rgb[3] = {0.1f, 0.2f, 0.3f};

    ASSERT_TRUE(table.AddAttribDesc_UnsignedInt("Count", "how many", false, 3, 1, 0));
    ASSERT_TRUE(table.AddAttribDesc_UnsignedInt("Limit", nullptr, true, 3, 1, 9));
    ASSERT_TRUE(table.AddAttribDesc_Float("Gloss", nullptr, false, 0.5f, 0.0f, 0.0f));
    ASSERT_TRUE(table.AddAttribDesc_Float("Bias", nullptr, false, 0.5f, -1.0f, 1.0f));
    // The minimum is non-zero here, but the maximum is all zero, so no range is kept.
    ASSERT_TRUE(table.AddAttribDesc_Point3("Offset", nullptr, false, low, low, zero));
    ASSERT_TRUE(table.AddAttribDesc_Point3("Scale", nullptr, false, low, low, high));
    // A null maximum is accepted and means no range, as in the colour call after it.
    ASSERT_TRUE(table.AddAttribDesc_Point2("Tiling", nullptr, false, low, low, nullptr));
    ASSERT_TRUE(table.AddAttribDesc_Color("Tint", nullptr, false, rgb, nullptr, nullptr));
    ASSERT_TRUE(table.AddAttribDesc_Color("Glow", nullptr, false, rgb, low, high));
    ASSERT_TRUE(table.AddAttribDesc_Bool("Lit", nullptr, false, true));

    struct Case {
        const char* name;
        uint32_t type;
        bool ranged;
    };
    const Case cases[] = {
        {"Count", Info::ATTRIB_TYPE_UNSIGNEDINT, false},
        {"Limit", Info::ATTRIB_TYPE_UNSIGNEDINT, true},
        {"Gloss", Info::ATTRIB_TYPE_FLOAT, false},
        {"Bias", Info::ATTRIB_TYPE_FLOAT, true},
        {"Offset", Info::ATTRIB_TYPE_POINT3, false},
        {"Scale", Info::ATTRIB_TYPE_POINT3, true},
        {"Tiling", Info::ATTRIB_TYPE_POINT2, false},
        {"Tint", Info::ATTRIB_TYPE_COLOR, false},
        {"Glow", Info::ATTRIB_TYPE_COLOR, true},
        {"Lit", Info::ATTRIB_TYPE_BOOL, false},
    };
    for (const Case& c : cases) {
        const NSBAttributeDesc* attribute = table.GetAttributeByName(c.name);
        ASSERT_NE(attribute, nullptr) << c.name;
        EXPECT_EQ(attribute->GetAttributeType(), c.type) << c.name;
        EXPECT_EQ(attribute->IsRanged(), c.ranged) << c.name;
    }

    EXPECT_TRUE(table.GetAttributeByName("Limit")->IsHidden());
    EXPECT_FALSE(table.GetAttributeByName("Count")->IsHidden());
    EXPECT_STREQ(table.GetAttributeByName("Count")->GetDescription(), "how many");

    uint32_t minimum = 0;
    uint32_t maximum = 0;
    ASSERT_TRUE(table.GetAttributeByName("Limit")->GetUnsignedIntRange(minimum, maximum));
    EXPECT_EQ(minimum, 1u);
    EXPECT_EQ(maximum, 9u);
    // The read succeeds although no range was kept, so its result cannot stand in for IsRanged().
    // The variable still holds 9 from "Limit", which shows that the call really writes the zero.
    ASSERT_TRUE(table.GetAttributeByName("Count")->GetUnsignedIntRange(minimum, maximum));
    EXPECT_EQ(maximum, 0u) << "a range that is not kept stays zero";
}

// Colours are passed as three floats but stored as four, and the added alpha must be 1 in the
// value, the minimum and the maximum alike. The floats are copied, not computed, so exact
// comparison works.
TEST(NSBAttributeTable, ColoursHaveAlphaOneInTheValueAndBothRangeEnds)
{
    NSBAttributeTable table;
    const float rgb[3] = {0.1f, 0.2f, 0.3f};
    const float low[3] = {0.0f, 0.1f, 0.2f};
    const float high[3] = {0.9f, 0.8f, 0.7f};
    ASSERT_TRUE(table.AddAttribDesc_Color("Glow", nullptr, false, rgb, low, high));

    // Looked up in another case than it was added, as names are compared without regard to case.
    const NSBAttributeDesc* glow = table.GetAttributeByName("GLOW");
    NiColorRGBA value;
    NiColorRGBA minimum;
    NiColorRGBA maximum;
    ASSERT_TRUE(glow->GetColor(value));
    ASSERT_TRUE(glow->GetColorRange(minimum, maximum));
    EXPECT_EQ(value.a, 1.0f);
    EXPECT_EQ(value.g, 0.2f);
    EXPECT_EQ(minimum.a, 1.0f);
    EXPECT_EQ(minimum.b, 0.2f);
    EXPECT_EQ(maximum.a, 1.0f);
    EXPECT_EQ(maximum.r, 0.9f);

    // Starts as zeros, so the alpha of 1 in the last place must come from the read.
    float four[4] = {};
    ASSERT_TRUE(glow->GetPoint4OrColor(four)) << "a colour reads as four floats";
    EXPECT_EQ(four[2], 0.3f);
    EXPECT_EQ(four[3], 1.0f);
    NiPoint3 point;
    EXPECT_FALSE(glow->GetPoint3(point)) << "reads of another type fail";
}

// Names are unique across all types, whatever their case. The rejected calls use another type and
// another hidden flag, so any trace of them in the first entry would show in the checks at the
// end.
TEST(NSBAttributeTable, ANameTakenInAnyCaseFailsAndChangesNothing)
{
    NSBAttributeTable table;
    ASSERT_TRUE(table.AddAttribDesc_Float("Gloss", nullptr, false, 0.5f, 0.0f, 1.0f));
    EXPECT_FALSE(table.AddAttribDesc_Bool("GLOSS", nullptr, true, true));
    const float data[2] = {1.0f, 2.0f};
    // Arrays go through the same name check as single values.
    EXPECT_FALSE(table.AddAttribDesc_Array("gloss", nullptr, false, Info::ATTRIB_TYPE_FLOAT, 2, data));
    EXPECT_EQ(table.GetAttributeCount(), 1u);
    float value = 0;
    EXPECT_TRUE(table.GetAttributeByName("Gloss")->GetFloat(value));
    EXPECT_EQ(value, 0.5f);
    EXPECT_FALSE(table.GetAttributeByName("Gloss")->IsHidden());
}

TEST(NSBAttributeTable, ArraysCopyCountTimesTheElementSizeOfTheirType)
{
    // Sizes are in bytes: a 3x3 matrix is 9 floats of 4 bytes, 36. A size of 0 marks a type that
    // has no array form, as for colours and bools.
    struct Case {
        uint32_t elementType;
        uint32_t elementSize;
    };
    const Case cases[] = {
        {Info::ATTRIB_TYPE_FLOAT, 4},  {Info::ATTRIB_TYPE_POINT2, 8},   {Info::ATTRIB_TYPE_POINT3, 12},
        {Info::ATTRIB_TYPE_POINT4, 16}, {Info::ATTRIB_TYPE_MATRIX3, 36}, {Info::ATTRIB_TYPE_MATRIX4, 64},
        {12, 32}, {13, 48}, {Info::ATTRIB_TYPE_COLOR, 0}, {Info::ATTRIB_TYPE_BOOL, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NSBAttributeDesc::GetArrayElementSize(c.elementType), c.elementSize) << c.elementType;
    }

    NSBAttributeTable table;
    // Three points of three floats, 36 bytes in all. The count passed to the table is in elements,
    // so it is 3 and not 9.
    std::vector<float> source(3 * 3);
    for (size_t i = 0; i < source.size(); ++i) {
        source[i] = static_cast<float>(i);
    }
    ASSERT_TRUE(table.AddAttribDesc_Array("Points", nullptr, false, Info::ATTRIB_TYPE_POINT3, 3, source.data()));
    const NSBAttributeDesc* points = table.GetAttributeByName("Points");
    uint32_t type = 0;
    uint32_t size = 0;
    uint32_t count = 0;
    ASSERT_TRUE(points->GetArrayInfo(type, size, count));
    EXPECT_EQ(type, Info::ATTRIB_TYPE_POINT3);
    EXPECT_EQ(size, 12u);
    EXPECT_EQ(count, 3u);
    EXPECT_FALSE(points->IsRanged());

    // Filled with -1, a value the source does not hold, so an element left uncopied fails the
    // comparison.
    std::vector<float> copy(9, -1.0f);
    // The buffer size is in bytes and must cover the whole array: 35 is one short of 3 * 12 and is
    // refused.
    EXPECT_FALSE(points->GetArray(copy.data(), 35)) << "a buffer smaller than the array";
    ASSERT_TRUE(points->GetArray(copy.data(), 36));
    EXPECT_EQ(copy, source);
}

TEST(NSBAttributeTable, MatricesTexturesAndIterationKeepTheirValues)
{
    NSBAttributeTable table;
    float matrix3[9];
    float matrix4[16];
    // Each entry has its own value, so a transposed or shifted copy cannot pass.
    for (int i = 0; i < 16; ++i) {
        matrix4[i] = static_cast<float>(i);
        if (i < 9) {
            matrix3[i] = static_cast<float>(10 + i);
        }
    }
    ASSERT_TRUE(table.AddAttribDesc_Matrix3("Basis", nullptr, false, matrix3));
    ASSERT_TRUE(table.AddAttribDesc_Matrix4("World", nullptr, false, matrix4));
    ASSERT_TRUE(table.AddAttribDesc_Texture("Base", nullptr, false, 3, "stone.dds"));
    const float point4[4] = {1, 2, 3, 4};
    // The same array serves as value, minimum and maximum; being non-zero, it also makes the
    // attribute ranged.
    ASSERT_TRUE(table.AddAttribDesc_Point4("Weights", nullptr, false, point4, point4, point4));

    NiMat3 basis;
    ASSERT_TRUE(table.GetAttributeByName("Basis")->GetMatrix3(basis));
    // Row 1, column 2 is element 1 * 3 + 2 = 5, with the value 15. Read column by column it would
    // be element 7, with the value 17.
    EXPECT_EQ(basis.GetEntry(1, 2), 15.0f) << "row by row";
    float world[16];
    ASSERT_TRUE(table.GetAttributeByName("World")->GetMatrix4(world));
    EXPECT_EQ(std::memcmp(world, matrix4, sizeof(world)), 0);
    uint32_t slot = 0;
    const char* name = nullptr;
    ASSERT_TRUE(table.GetAttributeByName("Base")->GetTexture(slot, name));
    EXPECT_EQ(slot, 3u);
    EXPECT_STREQ(name, "stone.dds");
    float weights[4];
    ASSERT_TRUE(table.GetAttributeByName("Weights")->GetPoint4OrColor(weights));
    EXPECT_EQ(weights[3], 4.0f);
    EXPECT_TRUE(table.GetAttributeByName("Weights")->IsRanged());

    std::vector<std::string> order;
    // The position is kept in the table, as GetNextAttribute() takes no argument, so walks over
    // one table cannot be nested.
    for (NSBAttributeDesc* attribute = table.GetFirstAttribute(); attribute; attribute = table.GetNextAttribute()) {
        order.emplace_back(attribute->GetName());
    }
    // The order is that of adding; sorted by name, "Base" would come first.
    EXPECT_EQ(order, (std::vector<std::string>{"Basis", "World", "Base", "Weights"}));
}
