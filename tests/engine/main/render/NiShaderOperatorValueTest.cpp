/*
 * Checks how Combine applies an operator word to two operands and writes the result into an array
 * of 16 floats. Make turns a list of floats into an operand through LoadBytes, and each test then
 * passes an operator number held from bit 28 up, with the inverse and transpose flags below it.
 * The cases cover one worked matrix product, a product that has no inverse and operand pairs that
 * are refused.
 */
#include "engine/main/render/NiShaderOperatorValue.h"

#include "engine/main/render/NiShaderAttributeInfo.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Value = NiShaderOperatorValue;
using Info = NiShaderAttributeInfo;

constexpr uint32_t kMultiply = 1u << 28;
constexpr uint32_t kDivide = 2u << 28;
constexpr uint32_t kInverse = 1u << 24;
constexpr uint32_t kTranspose = 1u << 25;

Value::Operand Make(uint32_t type, std::vector<float> floats)
{
    Value::Operand operand;
    // LoadBytes takes a byte count, so the 16 floats of a matrix are passed as 64.
    Value::LoadBytes(floats.data(), uint32_t(floats.size() * 4), type, operand);
    return operand;
}

TEST(NiShaderOperatorValue, AMatrixProductIsInvertedAndTransposedOnRequest)
{
    const Value::Operand scale = Make(Info::ATTRIB_TYPE_MATRIX4, {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1});
    const Value::Operand move = Make(Info::ATTRIB_TYPE_MATRIX4, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 4, 0, 0, 1});
    float out[16];
    // out starts uninitialised, so the test must stop here on failure before the checks below read
    // it.
    ASSERT_TRUE(Value::Combine(kMultiply | kInverse | kTranspose, scale, move, out));
    // (S x T)^-1 = T^-1 x S^-1: rows (0.5, 0, 0, 0) ... (-2, 0, 0, 1); transposed, -2 lands at [3].
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[3], -2.0f);
    EXPECT_FLOAT_EQ(out[12], 0.0f);
}

TEST(NiShaderOperatorValue, AnInverseOfASingularMatrixFails)
{
    const Value::Operand zero = Make(Info::ATTRIB_TYPE_MATRIX4, std::vector<float>(16, 0.0f));
    const Value::Operand one = Make(Info::ATTRIB_TYPE_FLOAT, {1});
    float out[16];
    // A zero matrix times 1 is still zero; its determinant is 0, so no inverse exists.
    EXPECT_FALSE(Value::Combine(kMultiply | kInverse, zero, one, out));
    EXPECT_TRUE(Value::Combine(kMultiply, zero, one, out)) << "without the inverse the product stands";
}

TEST(NiShaderOperatorValue, PairsTheOperatorDoesNotTakeFail)
{
    const Value::Operand vector = Make(Info::ATTRIB_TYPE_POINT4, {1, 2, 3, 4});
    const Value::Operand matrix = Make(Info::ATTRIB_TYPE_MATRIX4, std::vector<float>(16, 1.0f));
    const Value::Operand none;
    float out[16];
    EXPECT_FALSE(Value::Combine(kDivide, vector, matrix, out));
    EXPECT_FALSE(Value::Combine(3u << 28, matrix, vector, out)) << "add takes no matrix";
    EXPECT_FALSE(Value::Combine(kMultiply, vector, none, out));
    EXPECT_FALSE(Value::Combine(5u << 28, vector, vector, out)) << "no such operator";
}

} // namespace
