/*
 * Checks the 4x4 matrix routines on flat arrays of 16 floats, where a translation sits in elements
 * 12 to 14. Invert overwrites its argument and reports success, so the tests copy or snapshot the
 * input first.
 */
#include "engine/main/math/NiMatrix4.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<float> Floats(const float* m, int count = 16)
{
    return std::vector<float>(m, m + count);
}

TEST(NiMatrix4, AnInverseMultipliedBackGivesTheIdentity)
{
    // Scales 2, 4 and 0.5 invert to 0.5, 0.25 and 2; the move (1, 2, 3) becomes (-0.5, -0.5, -6).
    const float scaleAndMove[16] = {2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0.5f, 0, 1, 2, 3, 1};
    float inverse[16];
    std::copy(scaleAndMove, scaleAndMove + 16, inverse);
    ASSERT_TRUE(NiMatrix4::Invert(inverse));
    float product[16];
    NiMatrix4::Multiply(scaleAndMove, inverse, product);
    float identity[16];
    NiMatrix4::SetIdentity(identity);
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(product[i], identity[i], 1e-6f) << i;
    }
}

TEST(NiMatrix4, ASingularMatrixHasNoInverseAndIsLeftAlone)
{
    // The third row is all zero, so the determinant is 0.
    float flat[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    const std::vector<float> before = Floats(flat);
    EXPECT_FALSE(NiMatrix4::Invert(flat));
    EXPECT_EQ(Floats(flat), before);
}

TEST(NiMatrix4, ARowVectorTimesATranslationIsMoved)
{
    const float move[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1};
    const float point[4] = {1, 2, 3, 1};
    float out[4];
    NiMatrix4::TransformRow(point, move, out);
    EXPECT_EQ(Floats(out, 4), (std::vector<float>{11, 22, 33, 1}));
    float transposed[16];
    std::copy(move, move + 16, transposed);
    NiMatrix4::Transpose(transposed);
    // Element 12 (row 3, column 0) lands in element 3.
    EXPECT_EQ(transposed[3], 10.0f);
    EXPECT_EQ(transposed[12], 0.0f);
}

} // namespace
