// The program writer: the text it writes for small graphs (calls, locals, wrapping, structures,
// constants, literals), link validation, and the graphs it refuses to write.
#include "WriterTestSupport.h"

#include "engine/material/NiFragmentLibrary.h"

#include <gtest/gtest.h>

#include <string>

using test::CountOf;
using test::kSeparator;
using test::MakeFragment;
using test::ProgramWriterTest;

namespace {

// Each call builds a new node with the same name and code, so a test can put several of them in
// one graph. Input 0 is Value and output 0 is Result, which the tests rely on when they fetch
// resources by index.
NiMaterialFragmentNodePtr PassThrough()
{
    return MakeFragment("PassThrough", {{"float4", "Value"}}, {{"float4", "Result"}}, "    Result = Value;");
}

} // namespace

// This is the one test that compares the whole text, so any change to a heading, a blank line or
// the indentation shows up here. The others search for the parts they care about.
TEST_F(ProgramWriterTest, OneFragmentBetweenInputAndOutputGivesThisProgram)
{
    NiMaterialResourceProducerNode* vertexIn = AddProducer("VertexIn", "Vertex");
    NiMaterialResource* position = vertexIn->CreateOutputResource("float4", "Position", "Local", "Position");
    NiMaterialFragmentNode* fragment = AddFragment(PassThrough());
    NiMaterialResourceConsumerNode* vertexOut = AddConsumer("VertexOut", "Vertex");
    vertexOut->CreateInputResource("float4", "Position", "Proj", "Position");
    // The two links use the two ways of connecting: by resource pointers, where the writer looks
    // up the owning nodes itself, and by variable names on given nodes.
    ASSERT_TRUE(m_spWriter->ConnectResources(position, fragment->GetInputResource(0)));
    ASSERT_TRUE(m_spWriter->ConnectVariables("Result", fragment, "Position", vertexOut));
    m_spWriter->SetDescription("TRANSFORM = 0\nNORMAL = 0");

    // The match is exact. The constants section keeps its heading although there are no uniforms,
    // and the comment over a call starts with a tab where the code uses four spaces. Result is
    // linked to the output structure, so the call writes into Out.Position and needs no local.
    const std::string expected =
        "/*\nShader description:\nTRANSFORM = 0\nNORMAL = 0\n*/\n\n" +
        kSeparator + "// Constant variables:\n" + kSeparator + "\n" +
        kSeparator + "// Functions:\n" + kSeparator + "\n" +
        "\nvoid PassThrough(float4 Value,\n    out float4 Result)\n{\n    Result = Value;\n}\n" + kSeparator +
        kSeparator + "// Input:\n" + kSeparator + "\n" +
        "struct Input\n{\n    float4 Position : POSITION0;\n\n};\n\n" +
        kSeparator + "// Output:\n" + kSeparator + "\n" +
        "struct Output\n{\n    float4 Position : POSITION0;\n\n};\n\n" +
        kSeparator + "// Main():\n" + kSeparator + "\n" +
        "Output Main(Input In)\n{\n    Output Out;\n"
        "\t// Function call #0\n"
        "    PassThrough(In.Position, Out.Position);\n"
        "\n"
        "    return Out;\n}\n\n";
    EXPECT_EQ(Generate("Position-V"), expected);
    ASSERT_EQ(m_spCache->m_kRequests.size(), 1u);
    EXPECT_EQ(m_spCache->m_kRequests[0].name, "Position-V");
    EXPECT_EQ(m_kUniforms.GetCount(), 0u);
    // A program that is written successfully leaves no report at all.
    EXPECT_TRUE(s_kReports.empty());
}

TEST_F(ProgramWriterTest, TwoClonesOfOneFragmentShareOneFunction)
{
    NiFragmentLibraryPtr library = new NiFragmentLibrary(1);
    NiMaterialFragmentNodePtr stored = PassThrough();
    // The description is set before the library hands out its nodes, so that both clones carry it
    // into the generated text.
    stored->SetDescription("Hands its value on.");
    library->AddNode(stored);

    NiMaterialResourceProducerNode* vertexIn = AddProducer("VertexIn", "Vertex");
    vertexIn->CreateOutputResource("float4", "Position", "Local", "Position");
    NiMaterialResourceConsumerNode* vertexOut = AddConsumer("VertexOut", "Vertex");
    vertexOut->CreateInputResource("float4", "Position", "Proj", "Position");
    // The two calls must give two different nodes. The first feeds the second below, and a single
    // node linked to itself would be a cycle that cannot be ordered.
    NiMaterialFragmentNode* first = AddFragment(library->GetNode("PassThrough", true));
    NiMaterialFragmentNode* second = AddFragment(library->GetNode("PassThrough", true));
    ASSERT_TRUE(m_spWriter->ConnectVariables("Position", vertexIn, "Value", first));
    ASSERT_TRUE(m_spWriter->ConnectVariables("Result", first, "Value", second));
    ASSERT_TRUE(m_spWriter->ConnectVariables("Result", second, "Position", vertexOut));

    const std::string text = Generate();
    // Functions are written once per fragment and not once per node: two calls, but one
    // definition. The next check makes sure that the description is not repeated either.
    EXPECT_EQ(CountOf(text, "void PassThrough("), 1u) << text;
    EXPECT_EQ(CountOf(text, "/*\nHands its value on.\n*/\n\nvoid PassThrough("), 1u) << "the description over it";
    // Call 0 has no output member to write to, so its result gets a local named after the output
    // and the call, Result_CallOut0, declared just before the call. Call 1 reads that local and
    // writes straight to Out.Position.
    EXPECT_NE(text.find("\t// Function call #0\n"
                        "    float4 Result_CallOut0;\n"
                        "    PassThrough(In.Position, Result_CallOut0);\n"
                        "\n"
                        "\t// Function call #1\n"
                        "    PassThrough(Result_CallOut0, Out.Position);\n"
                        "\n"
                        "    return Out;\n"),
              std::string::npos)
        << text;
}

// The chain f0, f1, f2 ends in the output structure, and f2 also feeds f3, whose own output is
// linked to nothing. Both the shared value and the unused one need a name in the text.
TEST_F(ProgramWriterTest, AnOutputNobodyNamesBecomesALocalOfItsCall)
{
    NiMaterialResourceProducerNode* vertexIn = AddProducer("VertexIn", "Vertex");
    vertexIn->CreateOutputResource("float4", "Position", "Local", "Position");
    NiMaterialFragmentNode* f0 = AddFragment(PassThrough());
    NiMaterialFragmentNode* f1 = AddFragment(PassThrough());
    NiMaterialFragmentNode* f2 = AddFragment(PassThrough());
    NiMaterialFragmentNode* f3 = AddFragment(
        MakeFragment("MakeColor", {{"float4", "Value"}}, {{"float4", "Color"}}, "    Color = Value;"));
    NiMaterialResourceConsumerNode* vertexOut = AddConsumer("VertexOut", "Vertex");
    vertexOut->CreateInputResource("float4", "Position", "Proj", "Position");
    ASSERT_TRUE(m_spWriter->ConnectVariables("Position", vertexIn, "Value", f0));
    ASSERT_TRUE(m_spWriter->ConnectVariables("Result", f0, "Value", f1));
    ASSERT_TRUE(m_spWriter->ConnectVariables("Result", f1, "Value", f2));
    ASSERT_TRUE(m_spWriter->ConnectVariables("Result", f2, "Position", vertexOut));
    // This is the second link from the same output of f2. The first one leads to the vertex output
    // and so gets the name Out.Position; this one is given no name of its own.
    ASSERT_TRUE(m_spWriter->ConnectVariables("Result", f2, "Value", f3));

    const std::string text = Generate();
    // The locals follow the call numbers: f0 writes Result_CallOut0, f1 reads it and writes
    // Result_CallOut1, and f2 reads that one and writes to Out.Position.
    EXPECT_NE(text.find("\t// Function call #2\n    PassThrough(Result_CallOut1, Out.Position);\n"), std::string::npos)
        << text;
    // Color has no reader, yet the function still has an out parameter that needs an argument, so
    // a local is declared for it. The argument for Value is read back from Out.Position, which is
    // valid only because call 2 has already filled it.
    EXPECT_NE(text.find("\t// Function call #3\n"
                        "    float4 Color_CallOut3;\n"
                        "    MakeColor(Out.Position, Color_CallOut3);\n"),
              std::string::npos)
        << "an input whose link has no name takes the name of another link from the same output\n"
        << text;
}

TEST_F(ProgramWriterTest, ALongCallWrapsOntoLinesIndentedByEightSpaces)
{
    NiMaterialResourceProducerNode* vertexIn = AddProducer("VertexIn", "Vertex");
    NiMaterialFragmentNode* combine = AddFragment(MakeFragment(
        "Combine",
        {{"float4", "A"}, {"float4", "B"}, {"float4", "C"}, {"float4", "D"}, {"float4", "E"}, {"float4", "F"}},
        {{"float4", "Result"}}, "    Result = A + B + C + D + E + F;"));
    NiMaterialResourceConsumerNode* vertexOut = AddConsumer("VertexOut", "Vertex");
    vertexOut->CreateInputResource("float4", "Position", "Proj", "Position");
    for (int i = 0; i < 6; ++i) {
        const std::string name = "LongInputNameNumber" + std::to_string(i);  // "In." + this: 23 characters
        // All six outputs share one semantic, so besides giving long argument names they use up
        // the numbers TEXCOORD0 to TEXCOORD5; the last check of the test looks for the sixth.
        NiMaterialResource* output = vertexIn->CreateOutputResource("float4", "TexCoord", "", name.c_str());
        ASSERT_TRUE(m_spWriter->ConnectResources(output, combine->GetInputResource(i)));
    }
    ASSERT_TRUE(m_spWriter->ConnectVariables("Result", combine, "Position", vertexOut));

    // "    Combine(" is 12 wide: 12 + 23 + 23 = 58 fits, + 23 = 81 does not; the next line starts at
    // 8 + 23 = 31, then 54, 77, and the sixth argument wraps again. Separators do not count.
    const std::string text = Generate();
    // The wrapped lines keep the space after their last comma, so it is part of the expected text.
    // On the last line the width goes from 31 to 43 with Out.Position, which therefore stays
    // there. These widths fix the limit only loosely: 77 still fits and 81 does not.
    EXPECT_NE(text.find("    Combine(In.LongInputNameNumber0, In.LongInputNameNumber1, \n"
                        "        In.LongInputNameNumber2, In.LongInputNameNumber3, In.LongInputNameNumber4, \n"
                        "        In.LongInputNameNumber5, Out.Position);\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("    float4 LongInputNameNumber5 : TEXCOORD5;\n"), std::string::npos);
}

TEST_F(ProgramWriterTest, StructureMembersAreSortedBySemanticAndNumberedPerSemantic)
{
    NiMaterialResourceProducerNode* vertexIn = AddProducer("VertexIn", "Vertex");
    // The members are created out of order (UVA, Extra, Position, UVB, Normal) so that a writer
    // which kept the order of creation would fail. Extra and Normal are never linked and must
    // still appear in the structure.
    NiMaterialResource* uvA = vertexIn->CreateOutputResource("float2", "TexCoord", "", "UVA");
    vertexIn->CreateOutputResource("float4", "Custom", "", "Extra");
    NiMaterialResource* position = vertexIn->CreateOutputResource("float4", "Position", "Local", "Position");
    NiMaterialResource* uvB = vertexIn->CreateOutputResource("float2", "TexCoord", "", "UVB");
    vertexIn->CreateOutputResource("float3", "Normal", "Local", "Normal");
    NiMaterialFragmentNode* fragment = AddFragment(PassThrough());
    NiMaterialResourceConsumerNode* vertexOut = AddConsumer("VertexOut", "Vertex");
    // The output structure is mixed up in the same way, with the position created between the two
    // texture coordinates.
    NiMaterialResource* uv0 = vertexOut->CreateInputResource("float2", "TexCoord", "", "UV0");
    vertexOut->CreateInputResource("float4", "Position", "Proj", "Position");
    NiMaterialResource* uv1 = vertexOut->CreateInputResource("float2", "TexCoord", "", "UV1");
    ASSERT_TRUE(m_spWriter->ConnectResources(position, fragment->GetInputResource(0)));
    ASSERT_TRUE(m_spWriter->ConnectVariables("Result", fragment, "Position", vertexOut));
    ASSERT_TRUE(m_spWriter->ConnectResources(uvA, uv0));
    ASSERT_TRUE(m_spWriter->ConnectResources(uvB, uv1));

    const std::string text = Generate();
    // Position moves to the front, while UV0 and UV1 keep their order of creation within their
    // semantic. Numbers count separately for each semantic, so both Position and UV0 get 0.
    EXPECT_NE(text.find("struct Output\n{\n"
                        "    float4 Position : POSITION0;\n"
                        "    float2 UV0 : TEXCOORD0;\n"
                        "    float2 UV1 : TEXCOORD1;\n"
                        "\n};\n"),
              std::string::npos)
        << text;
    // An unknown semantic is written TEXCOORD but sorted after the texture coordinates, so its
    // number goes on from theirs.
    EXPECT_NE(text.find("struct Input\n{\n"
                        "    float4 Position : POSITION0;\n"
                        "    float3 Normal : NORMAL0;\n"
                        "    float2 UVA : TEXCOORD0;\n"
                        "    float2 UVB : TEXCOORD1;\n"
                        "    float4 Extra : TEXCOORD2;\n"
                        "\n};\n"),
              std::string::npos)
        << text;
    // The direct assignments come after the last call and before the return.
    EXPECT_NE(text.find("    PassThrough(In.Position, Out.Position);\n\n"
                        "    Out.UV0 = In.UVA;\n"
                        "    Out.UV1 = In.UVB;\n"
                        "    return Out;\n"),
              std::string::npos)
        << "values from a producer are assigned directly\n"
        << text;
}

TEST_F(ProgramWriterTest, LiteralsAndUniformsAreWrittenByValueAndByName)
{
    UseCache(new test::TestProgramCache("ps_2_0"));
    NiMaterialResourceProducerNode* uniforms = AddProducer("Uniforms", "Uniform");
    // The fifth argument is the element count. Tint has 1 and is declared as a plain float4, while
    // Bones has 30 and is declared as the array Bones[30].
    NiMaterialResource* tint = uniforms->CreateOutputResource("float4", "MaterialDiffuse", "", "Tint", 1,
                                                              NiMaterialResource::SOURCE_PREDEFINED);
    NiMaterialResource* bones = uniforms->CreateOutputResource("float4x3", "BoneMatrix3", "", "Bones", 30,
                                                               NiMaterialResource::SOURCE_PREDEFINED);
    NiMaterialResourceProducerNode* statics = AddProducer("Statics", "Static");
    NiMaterialResource* half = statics->CreateStaticOutput("float4", "(1.0, 0.5, 0.25, 1.0)");
    NiMaterialResource* depth = statics->CreateStaticOutput("float", "(0.5)");
    // The last field of the Bones input is its element count, which has to appear in the parameter
    // list too. The code never uses Bones; the parameter is there to show how an array is declared
    // and passed.
    NiMaterialFragmentNode* modulate = AddFragment(MakeFragment(
        "Modulate", {{"float4", "A"}, {"float4", "B"}, {"float4x3", "Bones", nullptr, 30}}, {{"float4", "Result"}},
        "    Result = A * B;"));
    NiMaterialResourceConsumerNode* pixelOut = AddConsumer("PixelOut", "Pixel");
    pixelOut->CreateInputResource("float4", "Color", "", "Color");
    NiMaterialResource* outDepth = pixelOut->CreateInputResource("float", "Depth", "", "Depth");
    NiMaterialResource* glow = pixelOut->CreateInputResource("float4", "Color", "", "Glow");
    ASSERT_TRUE(m_spWriter->ConnectToVariable(tint, "A", modulate));
    ASSERT_TRUE(m_spWriter->ConnectToVariable(half, "B", modulate));
    ASSERT_TRUE(m_spWriter->ConnectToVariable(bones, "Bones", modulate));
    ASSERT_TRUE(m_spWriter->ConnectVariables("Result", modulate, "Color", pixelOut));
    ASSERT_TRUE(m_spWriter->ConnectResources(depth, outDepth));
    // Tint now has two links, one into the call and this one straight to the output. It must still
    // be declared once and listed once among the uniforms.
    ASSERT_TRUE(m_spWriter->ConnectResources(tint, glow));

    // This leftover entry shows whether Generate empties the list: if it only appended, the count
    // checked below would be 3 and the first entry would not be Tint.
    NiMaterialResourcePtr stale = new NiMaterialResource();
    m_kUniforms.Add(stale);
    const std::string text = Generate();
    // The functions heading follows right after Bones, so the check also proves that nothing else
    // is declared: neither the literals nor a second Tint.
    EXPECT_NE(text.find(kSeparator + "// Constant variables:\n" + kSeparator + "\nfloat4 Tint;\nfloat4x3 Bones[30];\n" +
                        kSeparator + "// Functions:\n"),
              std::string::npos)
        << text;
    // Only the parameter list carries the size, as Bones[30]. The call checked next passes the
    // bare name.
    EXPECT_NE(text.find("void Modulate(float4 A,\n    float4 B,\n    float4x3 Bones[30],\n    out float4 Result)"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("    Modulate(Tint, float4(1.0, 0.5, 0.25, 1.0), Bones, Out.Color);\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("    Out.Depth = float(0.5);\n    Out.Glow = Tint;\n"), std::string::npos) << text;
    EXPECT_NE(text.find("struct Input\n{\n\n};\n"), std::string::npos) << "uniforms and literals are no inputs";
    // Depth was created between Color and Glow but is sorted behind both, which leaves the two
    // colors next to each other as COLOR0 and COLOR1.
    EXPECT_NE(text.find("struct Output\n{\n"
                        "    float4 Color : COLOR0;\n"
                        "    float4 Glow : COLOR1;\n"
                        "    float Depth : DEPTH0;\n"),
              std::string::npos)
        << text;

    ASSERT_EQ(m_kUniforms.GetCount(), 2u) << "emptied first, then the uniforms in the order met";
    // Pointers are compared, so the list must hold the producer's own resources and not copies of
    // them.
    EXPECT_EQ(m_kUniforms.Get(0), tint);
    EXPECT_EQ(m_kUniforms.Get(1), bones);
    // The cache is handed the same uniforms by name and in the same order as the list the caller
    // gets back.
    EXPECT_EQ(m_spCache->m_kRequests.back().uniforms, (std::vector<std::string>{"Tint", "Bones"}));
}

TEST_F(ProgramWriterTest, AnInputWithoutALinkUsesItsDefault)
{
    NiMaterialResourceProducerNode* vertexIn = AddProducer("VertexIn", "Vertex");
    vertexIn->CreateOutputResource("float4", "Position", "Local", "Position");
    NiMaterialFragmentNode* scale = AddFragment(MakeFragment("Scale", {{"float4", "Value"}, {"float", "Factor"}},
                                                             {{"float4", "Result"}}, "    Result = Value * Factor;"));
    // Index 1 is Factor, which gets no link below. The default holds only the value with its
    // parentheses; the writer puts the type in front, so "(2.0)" on a float input becomes
    // float(2.0).
    scale->GetInputResource(1)->SetDefaultValue("(2.0)");
    NiMaterialResourceConsumerNode* vertexOut = AddConsumer("VertexOut", "Vertex");
    vertexOut->CreateInputResource("float4", "Position", "Proj", "Position");
    ASSERT_TRUE(m_spWriter->ConnectVariables("Position", vertexIn, "Value", scale));
    ASSERT_TRUE(m_spWriter->ConnectVariables("Result", scale, "Position", vertexOut));

    EXPECT_NE(Generate().find("    Scale(In.Position, float(2.0), Out.Position);\n"), std::string::npos);
}

// The graph is the one of the test before it without the default value, so the missing default
// alone turns a valid program into a refused one.
TEST_F(ProgramWriterTest, AnInputNothingFeedsFailsTheProgram)
{
    NiMaterialResourceProducerNode* vertexIn = AddProducer("VertexIn", "Vertex");
    vertexIn->CreateOutputResource("float4", "Position", "Local", "Position");
    NiMaterialFragmentNode* scale = AddFragment(MakeFragment("Scale", {{"float4", "Value"}, {"float", "Factor"}},
                                                             {{"float4", "Result"}}, "    Result = Value * Factor;"));
    NiMaterialResourceConsumerNode* vertexOut = AddConsumer("VertexOut", "Vertex");
    vertexOut->CreateInputResource("float4", "Position", "Proj", "Position");
    ASSERT_TRUE(m_spWriter->ConnectVariables("Position", vertexIn, "Value", scale));
    ASSERT_TRUE(m_spWriter->ConnectVariables("Result", scale, "Position", vertexOut));

    // Generate is called on the writer directly because the null result and the program name in
    // the report are what is checked here.
    EXPECT_EQ(m_spWriter->Generate("Scaled", m_kUniforms), nullptr);
    EXPECT_TRUE(m_spCache->m_kRequests.empty()) << "text that cannot compile is not handed on";
    ASSERT_EQ(s_kReports.size(), 1u);
    // The report names the input, the fragment, the call and the program. The call number is the
    // one the comments in the generated text use, so the message can be matched to a place in the
    // graph.
    EXPECT_EQ(s_kReports[0],
              "* ERROR: NiMaterialProgramWriter::Generate\n"
              "    Nothing feeds input Factor of Scale (call #0) in Scaled\n|1|0");
}

// The Add node needs the result of the pass-through node for its input Other, and that node needs
// the result of Add for its Value, so neither can be called first. The links from the input and to
// the output are valid by themselves.
TEST_F(ProgramWriterTest, AGraphWithACycleIsReportedAndNotWritten)
{
    NiMaterialResourceProducerNode* vertexIn = AddProducer("VertexIn", "Vertex");
    vertexIn->CreateOutputResource("float4", "Position", "Local", "Position");
    NiMaterialFragmentNode* a = AddFragment(MakeFragment("Add", {{"float4", "Value"}, {"float4", "Other"}},
                                                         {{"float4", "Result"}}, "    Result = Value + Other;"));
    NiMaterialFragmentNode* b = AddFragment(PassThrough());
    NiMaterialResourceConsumerNode* vertexOut = AddConsumer("VertexOut", "Vertex");
    vertexOut->CreateInputResource("float4", "Position", "Proj", "Position");
    ASSERT_TRUE(m_spWriter->ConnectVariables("Position", vertexIn, "Value", a));
    ASSERT_TRUE(m_spWriter->ConnectVariables("Result", b, "Other", a));
    ASSERT_TRUE(m_spWriter->ConnectVariables("Result", a, "Value", b));
    ASSERT_TRUE(m_spWriter->ConnectVariables("Result", b, "Position", vertexOut));

    // The leftover entry shows how far Generate gets before it fails, which the last check of the
    // test reads off the list.
    NiMaterialResourcePtr stale = new NiMaterialResource();
    m_kUniforms.Add(stale);
    EXPECT_EQ(m_spWriter->Generate("Looped", m_kUniforms), nullptr);
    EXPECT_TRUE(m_spCache->m_kRequests.empty());
    ASSERT_EQ(s_kReports.size(), 1u);
    // Searching backwards from position 0 can only match at the start, so a result of 0 means the
    // report begins with this text. What follows it is not fixed here, apart from the last four
    // characters checked below.
    EXPECT_EQ(s_kReports[0].rfind("* ERROR: NiMaterialProgramWriter::Generate\n    Failed to order the nodes of Looped\n",
                                  0),
              0u)
        << s_kReports[0];
    EXPECT_EQ(s_kReports[0].substr(s_kReports[0].size() - 4), "|1|0");
    EXPECT_EQ(m_kUniforms.GetCount(), 0u) << "the uniform list is emptied before the graph is ordered";
}

// The source node is never added to the writer. The link is accepted all the same, and the mistake
// comes out only when Generate tries to order the nodes.
TEST_F(ProgramWriterTest, ALinkFromANodeOutsideTheProgramCannotBeOrdered)
{
    NiMaterialNodePtr outside = new NiMaterialNode();
    NiMaterialResource* value = outside->CreateOutputResource("float4", "", "", "Value");
    NiMaterialFragmentNode* pass = AddFragment(PassThrough());
    // The link is built by hand because ConnectResources would look up the owner of the value,
    // find none in the writer and refuse. AddLink takes the pair, whose types are both float4.
    ASSERT_TRUE(m_spWriter->AddLink(new NiMaterialLink(value, outside, pass->GetInputResource(0), pass)));

    EXPECT_EQ(m_spWriter->Generate("Orphan", m_kUniforms), nullptr);
    EXPECT_TRUE(m_spCache->m_kRequests.empty());
    EXPECT_EQ(s_kReports.size(), 1u);
}

TEST_F(ProgramWriterTest, AFragmentWithoutCodeForTheTargetsIsReported)
{
    NiMaterialResourceProducerNode* vertexIn = AddProducer("VertexIn", "Vertex");
    vertexIn->CreateOutputResource("float4", "Position", "Local", "Position");
    NiMaterialFragmentNodePtr pixelOnly = new NiMaterialFragmentNode();
    pixelOnly->SetName("PixelOnly");
    pixelOnly->CreateInputResource("float4", "", "", "Value");
    // The language and the platform are the very ones the report names, so it is the target,
    // ps_3_0, that rules this block out.
    pixelOnly->AddCodeBlock(test::MakeCodeBlock("hlsl", "DX9", "ps_3_0", "    // nothing"));
    AddFragment(pixelOnly);
    // The link is needed for the test: without any link Generate returns null and reports nothing,
    // so the missing code would go unnoticed.
    ASSERT_TRUE(m_spWriter->ConnectVariables("Position", vertexIn, "Value", pixelOnly));

    EXPECT_EQ(m_spWriter->Generate("Vertex", m_kUniforms), nullptr);
    EXPECT_TRUE(m_spCache->m_kRequests.empty());
    ASSERT_EQ(s_kReports.size(), 1u);
    EXPECT_EQ(s_kReports[0],
              "* ERROR: NiMaterialProgramWriter::Generate\n    Fragment PixelOnly of Vertex has no code for hlsl on DX9\n"
              "|1|0");
}

// An empty graph is not treated as an error. Generate returns null before it touches anything, so
// there is no report, no request and no change to the uniform list, unlike a graph with a cycle,
// where the list is emptied first.
TEST_F(ProgramWriterTest, WithoutLinksNothingIsWritten)
{
    NiMaterialResourceProducerNode* vertexIn = AddProducer("VertexIn", "Vertex");
    vertexIn->CreateOutputResource("float4", "Position", "Local", "Position");
    AddFragment(PassThrough());
    // This entry has to survive the call, the opposite of the leftover entries in the other tests.
    NiMaterialResourcePtr kept = new NiMaterialResource();
    m_kUniforms.Add(kept);

    EXPECT_EQ(m_spWriter->Generate("Empty", m_kUniforms), nullptr);
    EXPECT_TRUE(m_spCache->m_kRequests.empty());
    EXPECT_TRUE(s_kReports.empty());
    ASSERT_EQ(m_kUniforms.GetCount(), 1u) << "the uniform list is left as it was";
    EXPECT_EQ(m_kUniforms.Get(0), kept.Get());
}

// Two types bind when they are equal, whatever they are, or when both are float vectors and the
// input is no wider than the output. So float3 goes into float2 by dropping a component, but not
// into float4, where one would be missing.
TEST_F(ProgramWriterTest, CanBindTypesOnlyNarrowsFloatVectors)
{
    struct Case {
        const char* output;
        const char* input;
        bool binds;
    };
    // The refused pairs mark the limits of the rule: widening, a change of base type, and a matrix
    // against a vector. half4 into half3 is refused although it narrows, since only the float
    // types may do so.
    const Case cases[] = {
        {"float4", "float4", true},  {"float4", "float3", true},  {"float4", "float2", true},
        {"float4", "float", true},   {"float3", "float2", true},  {"float3", "float", true},
        {"float2", "float", true},   {"float3", "float4", false}, {"float", "float2", false},
        {"int4", "float4", false},   {"float4", "int4", false},   {"int4", "int4", true},
        {"float4x4", "float4", false}, {"float4", "float4x4", false}, {"sampler2D", "sampler2D", true},
        {"bool", "float", false},    {"half4", "half3", false},
    };
    for (const Case& c : cases) {
        // The types are added to the message because all pairs share this one line, and a failure
        // would not tell which of them broke.
        EXPECT_EQ(m_spWriter->CanBindTypes(c.output, c.input), c.binds) << c.output << " into " << c.input;
    }
}

TEST_F(ProgramWriterTest, ARefusedLinkIsNotStored)
{
    // The output is float3 and the input float4, so the same pair of nodes gives a refused link in
    // one direction and a valid one in the other.
    NiMaterialFragmentNode* narrow = AddFragment(
        MakeFragment("Narrow", {{"float4", "Value"}}, {{"float3", "Result"}}, "    Result = Value.xyz;"));
    NiMaterialFragmentNode* wide = AddFragment(PassThrough());

    EXPECT_FALSE(m_spWriter->ConnectVariables("Result", narrow, "Value", wide)) << "float3 into float4";
    EXPECT_FALSE(m_spWriter->ConnectResources(narrow->GetOutputResource(0), wide->GetInputResource(0)));
    // AddLink checks what it is given and answers false for a missing link, as it does in the next
    // line for a link without a source resource.
    EXPECT_FALSE(m_spWriter->AddLink(nullptr));
    EXPECT_FALSE(m_spWriter->AddLink(new NiMaterialLink(nullptr, narrow, wide->GetInputResource(0), wide)));
    EXPECT_EQ(m_spWriter->GetLinkCount(), 0u);

    // The same nodes connected the other way round succeed, which shows that the refusals above
    // came from the types and not from the nodes.
    EXPECT_TRUE(m_spWriter->ConnectVariables("Result", wide, "Value", narrow)) << "float4 into float4";
    EXPECT_EQ(m_spWriter->GetLinkCount(), 1u);
}

TEST_F(ProgramWriterTest, ConnectFormsFindTheResourcesAndTheirOwners)
{
    NiMaterialFragmentNode* source = AddFragment(PassThrough());
    NiMaterialFragmentNode* target = AddFragment(PassThrough());
    // This node is never added to the writer, so its resources have no owner there. They stand for
    // the loose end in the checks below.
    NiMaterialNodePtr stranger = new NiMaterialNode();
    NiMaterialResource* loose = stranger->CreateInputResource("float4", "", "", "Value");

    EXPECT_EQ(m_spWriter->FindOwnerNode(source->GetOutputResource(0)), source);
    EXPECT_EQ(m_spWriter->FindOwnerNode(target->GetInputResource(0)), target);
    EXPECT_EQ(m_spWriter->FindOwnerNode(loose), nullptr);

    // ConnectResources looks up the nodes of both resources and refuses when either is unknown to
    // the writer.
    EXPECT_FALSE(m_spWriter->ConnectResources(source->GetOutputResource(0), loose)) << "no owner";
    EXPECT_FALSE(m_spWriter->ConnectResources(nullptr, target->GetInputResource(0)));
    EXPECT_FALSE(m_spWriter->ConnectVariables("Missing", source, "Value", target));
    EXPECT_FALSE(m_spWriter->ConnectVariables("Result", source, "Value", nullptr));
    EXPECT_FALSE(m_spWriter->ConnectToVariable(source->GetOutputResource(0), "Missing", target));
    EXPECT_FALSE(m_spWriter->ConnectToVariable(stranger->CreateOutputResource("float4", "", "", "Out"), "Value", target))
        << "the output's owner is not in the writer";
    // This fails for the missing output name alone; the target is a valid one.
    EXPECT_FALSE(m_spWriter->ConnectFromVariable("Missing", source, target->GetInputResource(0)));
    // None of the refused calls above may leave a link behind.
    EXPECT_EQ(m_spWriter->GetLinkCount(), 0u);

    ASSERT_TRUE(m_spWriter->ConnectToVariable(source->GetOutputResource(0), "Value", target));
    // Here the source node is given by the caller and only the owner of the input is looked up.
    // Not finding it is accepted, and the link is stored with a null target node, which the check
    // of the second link confirms. Code that walks the links must expect that.
    ASSERT_TRUE(m_spWriter->ConnectFromVariable("Result", source, loose)) << "a missing input owner is allowed";
    ASSERT_EQ(m_spWriter->GetLinkCount(), 2u);
    const NiMaterialLink* link = m_spWriter->GetLink(0);
    EXPECT_EQ(link->GetSourceResource(), source->GetOutputResource(0));
    EXPECT_EQ(link->GetSourceNode(), source);
    EXPECT_EQ(link->GetTargetResource(), target->GetInputResource(0));
    EXPECT_EQ(link->GetTargetNode(), target);
    EXPECT_EQ(m_spWriter->GetLink(1)->GetTargetNode(), nullptr);

    // Link queries count matches from 0; naming keeps a given name unless told to overwrite.
    EXPECT_EQ(m_spWriter->GetNthLinkFrom(source->GetOutputResource(0), 1), m_spWriter->GetLink(1));
    EXPECT_EQ(m_spWriter->GetNthLinkFrom(source->GetOutputResource(0), 2), nullptr);
    EXPECT_EQ(m_spWriter->GetNthLinkTo(loose, 0), m_spWriter->GetLink(1));
    // Only the first link has a name when SetVariablesFrom runs. With false it skips that link and
    // names the second one "New"; with true it replaces the first name as well.
    m_spWriter->GetLink(0)->SetVariableName("Kept");
    m_spWriter->SetVariablesFrom(source->GetOutputResource(0), "New", false);
    EXPECT_EQ(m_spWriter->GetLink(0)->GetVariableName(), NiSharedString("Kept"));
    EXPECT_EQ(m_spWriter->GetLink(1)->GetVariableName(), NiSharedString("New"));
    m_spWriter->SetVariablesFrom(source->GetOutputResource(0), "Both", true);
    EXPECT_EQ(m_spWriter->GetLink(0)->GetVariableName(), NiSharedString("Both"));

    // Reset drops the nodes along with the links, so the node pointers from above are not used
    // after it.
    m_spWriter->Reset();
    EXPECT_EQ(m_spWriter->GetLinkCount(), 0u);
    EXPECT_EQ(m_spWriter->GetNodeCount(), 0u);
}
