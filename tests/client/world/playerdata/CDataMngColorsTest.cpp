// The item grade colours.
#include "client/world/playerdata/CDataMng.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(CDataMngColors, EachGradeHasItsColourAndOtherGradesTheDefault)
{
    struct sCase
    {
        int32_t nGrade;
        NiColor kColor;
    };
    // Grades 1 to 7, 9, 10 and 13 are the ones listed with an entry of their own; 10 and 13 share
    // a colour, and grade 2 equals the default. The gaps 8, 11 and 12 and the values outside the
    // range, -1 included, must fall back to 0.98 in each channel.
    const sCase kCases[] = {
        {1, {0.654902f, 0.654902f, 0.654902f}},
        {2, {0.98f, 0.98f, 0.98f}}, // not the grey of grade 1
        {3, {34 / 255.0f, 1.0f, 73 / 255.0f}},
        {4, {28 / 255.0f, 229 / 255.0f, 1.0f}},
        {5, {1.0f, 41 / 255.0f, 178 / 255.0f}},
        {6, {225 / 255.0f, 118 / 255.0f, 72 / 255.0f}},
        {7, {1.0f, 212 / 255.0f, 72 / 255.0f}},
        {9, {1.0f, 0.0f, 87 / 255.0f}},
        {10, {1.0f, 240 / 255.0f, 0.0f}},
        {13, {1.0f, 240 / 255.0f, 0.0f}},
        {0, {0.98f, 0.98f, 0.98f}},
        {8, {0.98f, 0.98f, 0.98f}},
        {11, {0.98f, 0.98f, 0.98f}},
        {12, {0.98f, 0.98f, 0.98f}},
        {14, {0.98f, 0.98f, 0.98f}},
        {15, {0.98f, 0.98f, 0.98f}},
        {-1, {0.98f, 0.98f, 0.98f}},
        {65535, {0.98f, 0.98f, 0.98f}},
    };
    for (const sCase& kCase : kCases) {
        const NiColor kColor = CDataMng::GetGradeColor(kCase.nGrade);
        // Compared channel by channel with a small float tolerance, so a fraction such as 34 / 255
        // needn't match to the last bit.
        EXPECT_FLOAT_EQ(kColor.r, kCase.kColor.r) << kCase.nGrade;
        EXPECT_FLOAT_EQ(kColor.g, kCase.kColor.g) << kCase.nGrade;
        EXPECT_FLOAT_EQ(kColor.b, kCase.kColor.b) << kCase.nGrade;
    }
}

TEST(CDataMngColors, AnItemIsDrawnInTheColourOfItsRecordsGrade)
{
    CsItemMng::sINFO kItem;
    // With the rest of the record zeroed, the colour can only come from nUseKind, the field that
    // carries the grade here.
    std::memset(&kItem, 0, sizeof(kItem));
    kItem.nUseKind = 9;
    EXPECT_EQ(CDataMng::GetItemColor(&kItem), CDataMng::GetGradeColor(9));
    // A null record is accepted and gets the default colour.
    EXPECT_EQ(CDataMng::GetItemColor(nullptr), NiColor(0.98f, 0.98f, 0.98f));
}
