// Whole vertex and pixel programs written from small graphs compile with D3DXCompileShader: a
// success code, byte code, and an empty error buffer (no warnings either).
#include "WriterTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using test::MakeFragment;
using test::ProgramWriterTest;
using test::TestProgramCache;

namespace {

// Checks the compile result of the cache's only request; skips the test (with the compiler's message
// and the text) when the platform's compiler lacks a feature the text uses. The caller returns when
// the test is skipped or failed fatally.
void CheckCompiled(const TestProgramCache& cache, const NiGPUProgram* program)
{
    // The count has to be exactly one because back() below is only defined on a non-empty list,
    // and with one compile the last result and the last request belong to the same program. An
    // ASSERT leaves this helper alone, not the test that called it.
    ASSERT_EQ(cache.m_kCompiles.size(), 1u);
    const test::HlslCompileResult& result = cache.m_kCompiles.back();
    const std::string& text = cache.m_kRequests.back().text;
    // A compile that succeeded is never skipped, whatever its messages say; only a failure that
    // the result blames on the compiler itself takes this way out.
    if (!result.Succeeded() && result.IsCompilerLimitation()) {
        // GTEST_SKIP returns from this helper only, so the calling test goes on running until it
        // asks IsSkipped().
        GTEST_SKIP() << "the HLSL compiler here cannot compile this program: " << result.errors << "\n" << text;
    }
    // An HRESULT is a signed number whose negative values are failures, so S_OK (0) and other
    // success codes pass.
    EXPECT_GE(result.hr, 0) << result.errors << "\n" << text;
    EXPECT_EQ(result.errors, "") << text;
    EXPECT_GT(result.byteCodeSize, 0u);
    // This check comes last so that the compiler's message and the text are already printed when
    // there is no program. It is fatal because the callers go on to dereference the pointer.
    ASSERT_NE(program, nullptr);
}

} // namespace

// The graph has one call and one direct link: the fragment multiplies the position by the matrix,
// while the texture coordinate goes from the input to the output without a fragment.
TEST_F(ProgramWriterTest, AWrittenVertexProgramCompilesForVs20)
{
    // The raw pointer is kept because CheckCompiled reads the recorded requests and compile
    // results from the cache after Generate.
    auto* cache = new TestProgramCache("vs_2_0", {"vs_2_0", "vs_1_1"}, true);
    UseCache(cache);
    NiMaterialResourceProducerNode* vertexIn = AddProducer("VertexIn", "Vertex");
    // The position is float3 on purpose. A link may narrow a float vector but never widen it, so
    // the fragment takes a float3 and builds the float4 itself with float4(Position, 1.0).
    vertexIn->CreateOutputResource("float3", "Position", "Local", "Position");
    NiMaterialResource* uv = vertexIn->CreateOutputResource("float2", "TexCoord", "", "UVSet0");
    NiMaterialResourceProducerNode* uniforms = AddProducer("Uniforms", "Uniform");
    uniforms->CreateOutputResource("float4x4", "WorldViewProj", "", "g_WorldViewProj", 1,
                                   NiMaterialResource::SOURCE_PREDEFINED);
    NiMaterialFragmentNode* transform = AddFragment(
        MakeFragment("TransformPosition", {{"float3", "Position"}, {"float4x4", "Transform"}},
                     {{"float4", "ProjPosition"}}, "    ProjPosition = mul(float4(Position, 1.0), Transform);"));
    NiMaterialResourceConsumerNode* vertexOut = AddConsumer("VertexOut", "Vertex");
    vertexOut->CreateInputResource("float4", "Position", "Proj", "PosProjected");
    NiMaterialResource* outUV = vertexOut->CreateInputResource("float2", "TexCoord", "", "UVSet0");
    // The arguments run from source to target: output name and its node, then input name and its
    // node. Each ASSERT stops the test at a refused link, which would otherwise show up later as a
    // less clear failure of the whole program.
    ASSERT_TRUE(m_spWriter->ConnectVariables("Position", vertexIn, "Position", transform));
    ASSERT_TRUE(m_spWriter->ConnectVariables("g_WorldViewProj", uniforms, "Transform", transform));
    ASSERT_TRUE(m_spWriter->ConnectVariables("ProjPosition", transform, "PosProjected", vertexOut));
    ASSERT_TRUE(m_spWriter->ConnectResources(uv, outUV));
    m_spWriter->SetDescription("TRANSFORM = 0");

    NiGPUProgramPtr program = m_spWriter->Generate("Test-V", m_kUniforms);
    CheckCompiled(*cache, program);
    // A skip or a fatal failure in the helper does not end this test. Without the return the next
    // line could call through a null program.
    if (IsSkipped() || HasFatalFailure()) {
        return;
    }
    EXPECT_EQ(program->GetProgramType(), NiGPUProgram::PROGRAM_VERTEX);
    // Only g_WorldViewProj comes from the uniform producer; the position and the texture
    // coordinate are inputs, so the list holds one entry.
    EXPECT_EQ(m_kUniforms.GetCount(), 1u);
}

// The graph computes DiffuseColor * g_Tint + (0.5, 0.5, 0.5, 1.0) in two calls, mixing the three
// kinds of source: an interpolated input, a uniform and a literal.
TEST_F(ProgramWriterTest, AWrittenPixelProgramCompilesForPs20)
{
    auto* cache = new TestProgramCache("ps_2_0", {"ps_2_0", "ps_1_4"}, true);
    UseCache(cache);
    NiMaterialResourceProducerNode* vertexOut = AddProducer("VertexOut", "Vertex");
    vertexOut->CreateOutputResource("float4", "Color", "Diffuse", "DiffuseColor");
    NiMaterialResourceProducerNode* uniforms = AddProducer("Uniforms", "Uniform");
    uniforms->CreateOutputResource("float4", "MaterialEmissive", "", "g_Tint", 1,
                                   NiMaterialResource::SOURCE_PREDEFINED);
    NiMaterialResourceProducerNode* statics = AddProducer("Statics", "Static");
    // A static output has a type and a value text but is given no name here, so the link below is
    // made from the returned pointer and not by name.
    NiMaterialResource* half = statics->CreateStaticOutput("float4", "(0.5, 0.5, 0.5, 1.0)");
    NiMaterialFragmentNode* modulate = AddFragment(MakeFragment(
        "Modulate", {{"float4", "A"}, {"float4", "B"}}, {{"float4", "Result"}}, "    Result = A * B;"));
    NiMaterialFragmentNode* add = AddFragment(
        MakeFragment("AddColors", {{"float4", "A"}, {"float4", "B"}}, {{"float4", "Result"}}, "    Result = A + B;"));
    NiMaterialResourceConsumerNode* pixelOut = AddConsumer("PixelOut", "Pixel");
    pixelOut->CreateInputResource("float4", "Color", "", "Color");
    ASSERT_TRUE(m_spWriter->ConnectVariables("DiffuseColor", vertexOut, "A", modulate));
    ASSERT_TRUE(m_spWriter->ConnectVariables("g_Tint", uniforms, "B", modulate));
    // This value passes between two calls and belongs to neither structure, so the program needs a
    // local for it. Both fragments call their output Result, and the number of the call keeps such
    // locals apart.
    ASSERT_TRUE(m_spWriter->ConnectVariables("Result", modulate, "A", add));
    ASSERT_TRUE(m_spWriter->ConnectToVariable(half, "B", add));
    ASSERT_TRUE(m_spWriter->ConnectVariables("Result", add, "Color", pixelOut));
    m_spWriter->SetDescription("APPLYMODE = 0");

    NiGPUProgramPtr program = m_spWriter->Generate("Test-P", m_kUniforms);
    CheckCompiled(*cache, program);
    if (IsSkipped() || HasFatalFailure()) {
        return;
    }
    EXPECT_EQ(program->GetProgramType(), NiGPUProgram::PROGRAM_PIXEL);
}

// Programs without fragment calls: only the structures, the constants and the direct assignments,
// which every compiler here handles.
TEST_F(ProgramWriterTest, ProgramsOfDirectAssignmentsCompile)
{
    auto* vertexCache = new TestProgramCache("vs_2_0", {}, true);
    UseCache(vertexCache);
    NiMaterialResourceProducerNode* vertexIn = AddProducer("VertexIn", "Vertex");
    NiMaterialResource* position = vertexIn->CreateOutputResource("float4", "Position", "Local", "Position");
    NiMaterialResource* uv = vertexIn->CreateOutputResource("float2", "TexCoord", "", "UVSet0");
    NiMaterialResourceConsumerNode* vertexOut = AddConsumer("VertexOut", "Vertex");
    // The texture coordinate is linked before the position, the reverse of the order in which the
    // two were created.
    ASSERT_TRUE(m_spWriter->ConnectResources(uv, vertexOut->CreateInputResource("float2", "TexCoord", "", "UVSet0")));
    ASSERT_TRUE(m_spWriter->ConnectResources(position,
                                             vertexOut->CreateInputResource("float4", "Position", "Proj", "Position")));
    NiGPUProgramPtr program = m_spWriter->Generate("Direct-V", m_kUniforms);
    CheckCompiled(*vertexCache, program);
    if (IsSkipped() || HasFatalFailure()) {
        return;
    }

    // The pixel program gets a cache of its own because CheckCompiled demands exactly one compile;
    // a second one recorded in vertexCache would fail that check.
    auto* pixelCache = new TestProgramCache("ps_2_0", {}, true);
    UseCache(pixelCache);
    NiMaterialResourceProducerNode* uniforms = AddProducer("Uniforms", "Uniform");
    NiMaterialResource* tint = uniforms->CreateOutputResource("float4", "MaterialEmissive", "", "g_Tint");
    NiMaterialResourceProducerNode* statics = AddProducer("Statics", "Static");
    NiMaterialResource* blue = statics->CreateStaticOutput("float4", "(0.25, 0.5, 1.0, 1.0)");
    NiMaterialResourceConsumerNode* pixelOut = AddConsumer("PixelOut", "Pixel");
    ASSERT_TRUE(m_spWriter->ConnectResources(blue, pixelOut->CreateInputResource("float4", "Color", "", "Color")));
    ASSERT_TRUE(m_spWriter->ConnectResources(tint, pixelOut->CreateInputResource("float4", "Color", "", "Second")));
    program = m_spWriter->Generate("Direct-P", m_kUniforms);
    CheckCompiled(*pixelCache, program);
    if (IsSkipped() || HasFatalFailure()) {
        return;
    }
    // A literal is written as its type followed by its value text, float4 plus (0.25, 0.5, 1.0,
    // 1.0), and a uniform by its bare name, without the In. prefix of a structure member.
    EXPECT_NE(pixelCache->m_kRequests.back().text.find("    Out.Color = float4(0.25, 0.5, 1.0, 1.0);\n"
                                                         "    Out.Second = g_Tint;\n"),
              std::string::npos);
}
