// The byte-code repair that gives a packed fog value a stage register of its own, on hand-assembled
// shader model 3 programs laid out as the test platform's compiler writes them.
#include "support/d3d9/ShaderByteCode.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr DWORD kEnd = 0x0000FFFF;
constexpr DWORD kDcl = 0x0200001F;  // dcl, two tokens follow
constexpr DWORD kMov = 0x02000001;  // mov, two tokens follow
constexpr DWORD kTexCoord1 = 0x80010005;
constexpr DWORD kFog = 0x8000000B;

// Register tokens: type bits, write mask or swizzle, number.
constexpr DWORD Output(DWORD mask, DWORD number) { return 0xE0000000 | mask << 16 | number; }
constexpr DWORD Input(DWORD mask, DWORD number) { return 0x90000000 | mask << 16 | number; }
constexpr DWORD InputRead(DWORD swizzle, DWORD number) { return 0x90000000 | swizzle << 16 | number; }
constexpr DWORD Temp(DWORD maskOrSwizzle, DWORD number) { return 0x80000000 | maskOrSwizzle << 16 | number; }

constexpr DWORD XY = 0x3, X = 0x1, Z = 0x4, XYZ = 0x7;
constexpr DWORD SWIZZLE_XYZW = 0xE4, SWIZZLE_ZZZZ = 0xAA, SWIZZLE_XYXX = 0x04, SWIZZLE_XXXX = 0x00;
constexpr DWORD SWIZZLE_XXYX = 0x10;  // the third position reads y

} // namespace

TEST(ShaderByteCode, APackedFogOutputMovesToXOfAFreeRegister)
{
    const std::vector<DWORD> vertex = {
        0xFFFE0300,
        kDcl, kTexCoord1, Output(XY, 2),
        kDcl, kFog, Output(X, 2),  // declared x, written z
        kMov, Output(XY, 2), Temp(SWIZZLE_XYZW, 0),
        kMov, Output(Z, 2), Temp(SWIZZLE_XXYX, 2),
        kEnd,
    };
    bool repaired = false;
    const std::vector<DWORD> out = test::WithFogInItsOwnRegister(vertex.data(), repaired);
    EXPECT_TRUE(repaired);
    const std::vector<DWORD> expected = {
        0xFFFE0300,
        kDcl, kTexCoord1, Output(XY, 2),
        kDcl, kFog, Output(X, 3),
        kMov, Output(XY, 2), Temp(SWIZZLE_XYZW, 0),
        kMov, Output(X, 3), Temp(0x55, 2),  // y of r2, what the z write took, now in every position
        kEnd,
    };
    EXPECT_EQ(out, expected);
}

TEST(ShaderByteCode, APackedFogInputIsReadFromXOfTheSameFreeRegister)
{
    const std::vector<DWORD> pixel = {
        0xFFFF0300,
        kDcl, kTexCoord1, Input(XY, 1),
        kDcl, kFog, Input(X, 1),
        kMov, Temp(X, 0), InputRead(SWIZZLE_ZZZZ, 1),
        kMov, Temp(XY, 1), InputRead(SWIZZLE_XYXX, 1),
        kEnd,
    };
    bool repaired = false;
    const std::vector<DWORD> out = test::WithFogInItsOwnRegister(pixel.data(), repaired);
    EXPECT_TRUE(repaired);
    const std::vector<DWORD> expected = {
        0xFFFF0300,
        kDcl, kTexCoord1, Input(XY, 1),
        kDcl, kFog, Input(X, 2),
        kMov, Temp(X, 0), InputRead(SWIZZLE_XXXX, 2),
        kMov, Temp(XY, 1), InputRead(SWIZZLE_XYXX, 1),
        kEnd,
    };
    EXPECT_EQ(out, expected);
}

TEST(ShaderByteCode, FogThatCannotBeSeparatedIsLeftAlone)
{
    const std::vector<std::vector<DWORD>> programs = {
        // fog in a register of its own already
        {0xFFFE0300, kDcl, kTexCoord1, Output(XY, 1), kDcl, kFog, Output(X, 2), kMov, Output(X, 2),
         Temp(SWIZZLE_XXXX, 0), kEnd},
        // one write covers the coordinate and the fog
        {0xFFFE0300, kDcl, kTexCoord1, Output(XY, 2), kDcl, kFog, Output(X, 2), kMov, Output(XYZ, 2),
         Temp(SWIZZLE_XYZW, 0), kEnd},
        // shader model 2 has no such packing
        {0xFFFE0200, kDcl, kTexCoord1, Output(XY, 2), kDcl, kFog, Output(X, 2), kMov, Output(Z, 2),
         Temp(SWIZZLE_XXXX, 0), kEnd},
    };
    for (size_t i = 0; i < programs.size(); ++i) {
        SCOPED_TRACE(i);
        bool repaired = true;
        EXPECT_EQ(test::WithFogInItsOwnRegister(programs[i].data(), repaired), programs[i]);
        EXPECT_FALSE(repaired);
    }
}
