// Shader programs on Wine's device: where their constants land in the staging area (transposed for
// HLSL programs, as stored for assembled ones), register bounds, name resolution and array forms.
#include "ConstantCapture.h"
#include "ProgramTestSupport.h"
#include "support/d3d9/RendererTestSupport.h"

#include "engine/dx9/NiD3DShaderConstantMap.h"
#include "engine/main/math/NiBound.h"
#include "engine/main/render/NiShaderAttributeInfo.h"
#include "engine/main/math/NiTransform.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

using Info = NiShaderAttributeInfo;
using Map = NiD3DShaderConstantMap;
using Staging = NiDX9ShaderConstantStaging;
using test::RealRenderer;

namespace {

// The register clause pins M to c4, so the tests can read registers 4 to 7 without asking where
// the compiler put it. HLSL packs matrices by column unless told otherwise, so each register has
// to hold one column of M, while the engine's data lists rows. That is why the HLSL path
// transposes.
constexpr char kMatrixVertex[] =
    "float4x4 M : register(c4);\n"
    "float4 main(float4 p : POSITION) : POSITION { return mul(p, M); }\n";
// m4x4 takes the dot product of v0 with c4, c5, c6 and c7 in turn. Assembled code carries no
// constant table, so entries for this program must state their register and count themselves.
constexpr char kAssembledMatrixVertex[] = "vs_2_0\ndcl_position v0\nm4x4 oPos, v0, c4\n";

// 0, 1, 2 ... as floats.
std::vector<float> Counting(size_t count, float first = 0.0f)
{
    // Each value is different, so a transposed, shifted or repeated register shows up in a
    // comparison. Counting(16, 1.0f) gives 1 to 16.
    std::vector<float> values(count);
    std::iota(values.begin(), values.end(), first);
    return values;
}

// The kind sits in the bits above KIND_SHIFT and the attribute type in those below. SetData takes
// the size in bytes, so 16 floats are passed as 64. Callers give 0 for register and count when the
// program is expected to find the constant by name.
NiShaderConstantEntryPtr MakeEntry(const char* key, uint32_t type, uint32_t shaderRegister, uint32_t registers,
                                   const std::vector<float>& data)
{
    NiShaderConstantEntryPtr entry = new NiShaderConstantEntry;
    entry->SetKey(NiSharedString(key));
    entry->SetFlags((Map::KIND_CONSTANT << Map::KIND_SHIFT) | type);
    entry->SetShaderRegister(shaderRegister);
    entry->SetRegisterCount(registers);
    entry->SetData(static_cast<uint32_t>(data.size() * 4), 4, data.data(), true);
    return entry;
}

// Joins consecutive staged registers into one flat list of four floats each, so a result can be
// compared directly with the source data. Reading c4 with a count of 4 gives 16 floats.
std::vector<float> Registers(NiDX9Renderer* renderer, Staging::RegisterFile file, uint32_t first, uint32_t count)
{
    std::vector<float> values;
    for (uint32_t i = 0; i < count; ++i) {
        const std::vector<float> one = test::StagedRegister(renderer, file, first + i);
        values.insert(values.end(), one.begin(), one.end());
    }
    return values;
}

// Row r of the result is column r of the input: for 1 to 16 the first four values are 1, 5, 9 and
// 13.
std::vector<float> Transposed(const std::vector<float>& m)
{
    std::vector<float> t(16);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            t[r * 4 + c] = m[c * 4 + r];
        }
    }
    return t;
}

class ProgramFixture : public testing::Test {
protected:
    // A fatal failure in SetUp keeps googletest from running the test body, so the tests use
    // Renderer() without checking it again.
    void SetUp() override { ASSERT_TRUE(m_real.IsValid()) << m_real.Error(); }
    NiDX9Renderer* Renderer() { return m_real.Renderer(); }

    RealRenderer m_real;
};

} // namespace

// Both programs receive the same 16 floats for the same registers, c4 to c7, so a difference in
// the staged values can only come from the layout each kind of program uses.
TEST_F(ProgramFixture, MatricesTransposedForHlslAndAsStoredForAssembled)
{
    NiPointer<NiD3DHLSLVertexShader> hlsl;
    MAKE_PROGRAM_OR_SKIP(test::MakeHlslVertexShader(Renderer(), kMatrixVertex, hlsl));
    std::string error;
    NiPointer<NiD3DVertexShader> assembled = test::MakeAssembledVertexShader(Renderer(), kAssembledMatrixVertex, error);
    ASSERT_NE(assembled, nullptr) << error;

    const std::vector<float> matrix = Counting(16, 1.0f);
    // Register and count start at 0, so the 4 read back below can only have been written into the
    // entry by the name lookup.
    NiShaderConstantEntryPtr forHlsl = MakeEntry("M", Info::ATTRIB_TYPE_MATRIX4, 0, 0, matrix);
    ASSERT_TRUE(hlsl->SetShaderConstant(forHlsl));
    EXPECT_EQ(forHlsl->GetShaderRegister(), 4u) << "from the constant table";
    EXPECT_EQ(Registers(Renderer(), Staging::VERTEX_FLOAT, 4, 4), Transposed(matrix));
    // The commit empties the dirty range. Without it, the "4-8" expected below could be left over
    // from the HLSL upload to the same registers.
    test::CommitStaging(Renderer());

    NiShaderConstantEntryPtr forAssembled = MakeEntry("M", Info::ATTRIB_TYPE_MATRIX4, 4, 4, matrix);
    ASSERT_TRUE(assembled->SetShaderConstant(forAssembled));
    EXPECT_EQ(Registers(Renderer(), Staging::VERTEX_FLOAT, 4, 4), matrix);
    // The end of a range is exclusive: c4, c5, c6 and c7 read as "4-8".
    EXPECT_EQ(test::DirtyRange(Renderer(), Staging::VERTEX_FLOAT), "4-8");
    test::CommitStaging(Renderer());

    // A constant whose last register lies past the file is refused whole (the map's 80).
    const uint32_t files = Renderer()->GetRenderState()->GetConstantStaging()->GetRegisterCount(Staging::VERTEX_FLOAT);
    NiPointer<Map> map = new Map(Renderer(), 0);
    // Four registers from files - 2 would end at files + 1, two past the last valid index: with
    // 256 registers, 254 to 257. Inserting still succeeds with 0, so the bound is checked only
    // when the constants are set.
    ASSERT_EQ(map->InsertConstantEntry("Late", Map::KIND_CONSTANT << Map::KIND_SHIFT, 0, files - 2, 4, nullptr, 64,
                                       4, matrix.data(), true),
              0u);
    EXPECT_EQ(map->SetShaderConstants(assembled, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, NiTransform(),
                                      NiBound(), 0, false),
              1u);
    EXPECT_EQ(map->GetLastSetResult(), Map::RESULT_SET_FAILED);
    // The first two registers would have fitted, so an empty range shows that the check covers the
    // whole constant before anything is copied.
    EXPECT_EQ(test::DirtyRange(Renderer(), Staging::VERTEX_FLOAT), "empty") << "nothing of it written";
}

TEST_F(ProgramFixture, HlslNamesArraysAndBones)
{
    NiPointer<NiD3DHLSLVertexShader> vertex;
    // The constants lie apart, so a dirty range identifies its owner: M fills c4 to c7, B c10 to
    // c17, and Bones c20 to c25 at three registers per float4x3. The code reads every array
    // element because the compiler drops unused constants and shortens arrays to what is used.
    MAKE_PROGRAM_OR_SKIP(test::MakeHlslVertexShader(
        Renderer(),
        "float4x4 M : register(c4);\n"
        "float4 B[8] : register(c10);\n"
        "float4x3 Bones[2] : register(c20);\n"
        "float4 main(float4 p : POSITION) : POSITION {\n"
        "  float4 s = B[0] + B[1] + B[2] + B[3] + B[4] + B[5] + B[6] + B[7];\n"
        "  float3 q = mul(p, Bones[0]) + mul(p, Bones[1]);\n"
        "  return mul(p, M) + s + float4(q, 0);\n"
        "}\n",
        vertex));
    NiPointer<NiD3DHLSLPixelShader> pixel;
    MAKE_PROGRAM_OR_SKIP(test::MakeHlslPixelShader(Renderer(),
                                                   "float4 A[8] : register(c0);\n"
                                                   "float4 main() : COLOR {\n"
                                                   "  return A[0] + A[1] + A[2] + A[3] + A[4] + A[5] + A[6] + A[7];\n"
                                                   "}\n",
                                                   pixel));
    EXPECT_GE(vertex->GetVariableCount(), 3u);

    // Without a variable name the key resolves the constant and becomes the name.
    NiShaderConstantEntryPtr byKey = MakeEntry("M", Info::ATTRIB_TYPE_MATRIX4, 0, 0, Counting(16));
    ASSERT_TRUE(vertex->SetShaderConstant(byKey));
    EXPECT_STREQ(byKey->GetVariableName().CStr(), "M");
    EXPECT_TRUE(byKey->IsResolved());
    NiShaderConstantEntryPtr unknown = MakeEntry("NotInTheProgram", Info::ATTRIB_TYPE_POINT4, 0, 0, Counting(4));
    EXPECT_FALSE(vertex->SetShaderConstant(unknown));
    test::CommitStaging(Renderer());

    // A pixel array of 8 registers at 2 per element: never more elements than the table has room
    // for, and never more than the caller's data holds.
    const std::vector<float> twelve = Counting(12 * 4, 100.0f);
    NiShaderConstantEntryPtr array = MakeEntry("A", Info::ATTRIB_TYPE_ARRAY, 0, 0, twelve);
    // Six elements of two registers ask for twelve, but A has eight, so 8 / 2 = 4 elements are
    // written.
    ASSERT_TRUE(pixel->SetShaderConstantArray(array, twelve.data(), 6, 2));
    EXPECT_EQ(test::DirtyRange(Renderer(), Staging::PIXEL_FLOAT), "0-8") << "four elements";
    // Register 7 is the last one inside the limit and holds floats 28 to 31 of the source, 128 to
    // 131.
    EXPECT_EQ(Registers(Renderer(), Staging::PIXEL_FLOAT, 7, 1), std::vector<float>(twelve.begin() + 28, twelve.begin() + 32));
    test::CommitStaging(Renderer());
    ASSERT_TRUE(pixel->SetShaderConstantArray(array, twelve.data(), 2, 2));
    EXPECT_EQ(test::DirtyRange(Renderer(), Staging::PIXEL_FLOAT), "0-4") << "the caller's two elements";
    test::CommitStaging(Renderer());

    // A vertex array writes the caller's count.
    NiShaderConstantEntryPtr vertexArray = MakeEntry("B", Info::ATTRIB_TYPE_ARRAY, 0, 0, twelve);
    // Three elements of two registers start at c10 and end before c16, inside the eight registers
    // of B.
    ASSERT_TRUE(vertex->SetShaderConstantArray(vertexArray, twelve.data(), 3, 2));
    EXPECT_EQ(test::DirtyRange(Renderer(), Staging::VERTEX_FLOAT), "10-16");
    test::CommitStaging(Renderer());

    // Bone matrices land as given in a column-major matrix array; another entry is transposed.
    NiPointer<Map> map = new Map(Renderer(), 0);
    // The entry is stored under one name and looks up another: the map finds it as "BoneMatrix3",
    // while the program resolves the variable "Bones" to c20.
    ASSERT_EQ(map->InsertPredefinedEntry("BoneMatrix3", 2u << 16, NiShaderConstantEntry::REGISTER_BY_NAME, "Bones"),
              0u);
    NiShaderConstantEntry* bones = map->GetEntry("BoneMatrix3");
    ASSERT_NE(bones, nullptr);
    const std::vector<float> palette = Counting(2 * 3 * 4, 1.0f);
    ASSERT_TRUE(vertex->SetShaderConstantArray(bones, palette.data(), 2, 3));
    EXPECT_EQ(Registers(Renderer(), Staging::VERTEX_FLOAT, 20, 6), palette);
    test::CommitStaging(Renderer());
    // Program, data and counts are the same as for the bone entry, so only the entry itself can
    // change the layout.
    NiShaderConstantEntryPtr notBones = MakeEntry("Bones", Info::ATTRIB_TYPE_ARRAY, 0, 0, palette);
    ASSERT_TRUE(vertex->SetShaderConstantArray(notBones, palette.data(), 2, 3));
    EXPECT_NE(Registers(Renderer(), Staging::VERTEX_FLOAT, 20, 6), palette) << "transposed";
    // The first matrix is read as three rows, 1 to 4, 5 to 8 and 9 to 12. Its first column is 1,
    // 5, 9, and the missing fourth row leaves a 0.
    EXPECT_EQ(Registers(Renderer(), Staging::VERTEX_FLOAT, 20, 1), (std::vector<float>{1, 5, 9, 0}));
}

TEST_F(ProgramFixture, AssembledArraysFollowTheIndexList)
{
    std::string error;
    NiPointer<NiD3DVertexShader> assembled = test::MakeAssembledVertexShader(Renderer(), kAssembledMatrixVertex, error);
    ASSERT_NE(assembled, nullptr) << error;
    const std::vector<float> elements = Counting(3 * 4);
    NiShaderConstantEntryPtr entry = MakeEntry("List", Info::ATTRIB_TYPE_ARRAY, 30, 2, elements);
    // Position i in the list names the source element for register 30 + i: c30 receives element 2,
    // floats 8 to 11, and c31 receives element 0, floats 0 to 3.
    const uint16_t list[2] = {2, 0};
    ASSERT_TRUE(assembled->SetShaderConstantArray(entry, elements.data(), 2, 1, list));
    EXPECT_EQ(Registers(Renderer(), Staging::VERTEX_FLOAT, 30, 1), (std::vector<float>{8, 9, 10, 11}));
    EXPECT_EQ(Registers(Renderer(), Staging::VERTEX_FLOAT, 31, 1), (std::vector<float>{0, 1, 2, 3}));

    // Elements past the file are skipped, the rest written.
    test::CommitStaging(Renderer());
    const uint32_t files = Renderer()->GetRenderState()->GetConstantStaging()->GetRegisterCount(Staging::VERTEX_FLOAT);
    // Three one-register elements from the last register would need files - 1, files and files +
    // 1. Only the first exists, and the call still returns true, unlike the matrix above, which is
    // refused whole.
    entry->SetShaderRegister(files - 1);
    EXPECT_TRUE(assembled->SetShaderConstantArray(entry, elements.data(), 3, 1));
    EXPECT_EQ(test::DirtyRange(Renderer(), Staging::VERTEX_FLOAT),
              std::to_string(files - 1) + "-" + std::to_string(files));
}

TEST_F(ProgramFixture, ReleasingGivesTheShaderBackThroughTheRenderer)
{
    NiPointer<NiD3DHLSLVertexShader> vertex;
    MAKE_PROGRAM_OR_SKIP(test::MakeHlslVertexShader(Renderer(), kMatrixVertex, vertex));
    // The shader has to be bound first, or the check for a null vertex shader after the release
    // would prove nothing. Unbinding matters because the render state would otherwise keep a
    // handle the program has already given up.
    Renderer()->GetRenderState()->SetVertexShader(vertex->GetShaderHandle());
    vertex->ReleaseDeviceObject();
    EXPECT_EQ(vertex->GetShaderHandle(), nullptr);
    EXPECT_EQ(vertex->GetConstantTable(), nullptr);
    EXPECT_EQ(Renderer()->GetRenderState()->GetVertexShader(), nullptr) << "unbound first";
    EXPECT_NE(vertex->GetCode(), nullptr) << "the byte code stays for recreation";
    EXPECT_FALSE(vertex->RecreateDeviceObject()) << "no creator to rebuild it";
}
