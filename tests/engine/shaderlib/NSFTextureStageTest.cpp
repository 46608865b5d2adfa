// Shader-description texture stages, samplers, textures and user-defined data: which stage or texture
// each block configures, stage and sampler states, texture sources and transformations, and the
// user-data blocks of shaders, implementations and passes, with their reports.
#include "engine/shaderlib/NSFParser.h"

#include "NSFParseTest.h"
#include "engine/shaderlib/NSBShader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using StateEntry = NSFStateEntry;

// Short names for the flags in the third member of a StateEntry; the first member is the state's
// number and the second its value.
constexpr uint32_t kSave = NSBStateGroup::FLAG_SAVE;
constexpr uint32_t kUseMap = NSBStateGroup::FLAG_USEMAPVALUE;

// Attributes and objects that texture sources name.
const char kTables[] =
    "ATTRIBUTES { ATTRIB_TEXTURE tex ARTIST 3 ATTRIB_FLOAT scale ARTIST 1.0 }\n"
    "GLOBAL_ATTRIBUTES { ATTRIB_TEXTURE globalTex ARTIST 1 }\n"
    "OBJECTS { EFFECT_ENVIRONMENTMAP 1 env EFFECT_POINTLIGHT 2 lamp EFFECT_FOGMAP 0 fog }\n";

// Fixture for everything inside a pass. The Parse helpers wrap a fragment in a full shader text,
// and Pass and Stage then look up the result afresh through Shader(). A test that parses more than
// once calls NSFParser::ReleaseShaders in between, and must not keep a pointer from an earlier
// parse.
class NSFTextureStageTest : public NSFParseTest {
protected:
    static NSBPass* Pass()
    {
        // Null is passed on at each step, so a failed parse gives a null pass instead of a crash
        // inside the helper.
        NSBImplementation* implementation = Shader() ? Shader()->GetImplementationByIndex(0) : nullptr;
        return implementation ? implementation->GetPass(0, false) : nullptr;
    }
    // Null when there is no pass; callers that expect a stage dereference the result directly.
    static NSBTextureStage* Stage(unsigned int index) { return Pass() ? Pass()->GetStage(index, false) : nullptr; }

    // One pass of one implementation holding the components, in a shader with kTables; the tables
    // take lines 3 to 5, the pass's components start on line 8.
    int ParsePass(const std::string& components)
    {
        return ParseShader(std::string(kTables) + "IMPLEMENTATION I {\nPASS {\n" + components + "\n}\n}");
    }
    // The states of stage 0 after parsing one stage block with the entries.
    std::vector<StateEntry> ParseStageStates(const std::string& entries)
    {
        EXPECT_EQ(ParsePass("STAGE 0 {\n" + entries + "\n}"), 0) << entries;
        // A missing stage gives an empty list, so the caller's comparison fails with a readable
        // message.
        return Stage(0) ? StateEntries(Stage(0)->GetTextureStageGroup()) : std::vector<StateEntry>{};
    }
    std::vector<StateEntry> ParseSamplerStates(const std::string& entries)
    {
        EXPECT_EQ(ParsePass("SAMPLER 0 {\n" + entries + "\n}"), 0) << entries;
        return Stage(0) ? StateEntries(Stage(0)->GetSamplerStageGroup()) : std::vector<StateEntry>{};
    }
};

// --- blocks ---

TEST_F(NSFTextureStageTest, AStageAndASamplerOfOneIndexAreOneStage)
{
    // Five blocks, four stages: STAGE 0 and SAMPLER 0 share one, STAGE 1 is the second, and the
    // two samplers without an index are appended as 2 and 3.
    EXPECT_EQ(ParsePass("STAGE 0 first { TSS_COLOROP = TOP_MODULATE }\n"
                        "SAMPLER 0 baseSampler { TSAMP_MINFILTER = TEXF_LINEAR }\n"
                        "STAGE 1 { }\n"
                        "SAMPLER s { }\n"
                        "SAMPLER { }"),
              0);
    ASSERT_EQ(Pass()->GetStageCount(), 4u);
    // The name comes from the sampler block; "first", given to the stage block, is dropped.
    EXPECT_STREQ(Stage(0)->GetName(), "baseSampler");
    // TSS_COLOROP is state 0 and TOP_MODULATE has the value 3. The sampler's filter must not
    // appear in this group, nor the operation in the other one.
    EXPECT_EQ(StateEntries(Stage(0)->GetTextureStageGroup()), (std::vector<StateEntry>{{0, 3, 0}}));
    EXPECT_EQ(StateEntries(Stage(0)->GetSamplerStageGroup()), (std::vector<StateEntry>{{5, 2, 0}}));
    // A stage keeps no name of its own; a sampler without an index is a new stage at the end.
    EXPECT_EQ(Stage(1)->GetName(), nullptr);
    EXPECT_STREQ(Stage(2)->GetName(), "s");
    // An appended stage knows its own index, although the text gave none.
    EXPECT_EQ(Stage(2)->GetStage(), 2u);
    EXPECT_EQ(Stage(3)->GetName(), nullptr);
}

TEST_F(NSFTextureStageTest, StagesStartWithoutATransformation)
{
    // The count in the first block would turn the transformation on. The second block names the
    // same stage without any transform entry and leaves it off, so the switch does not carry over
    // from one block of a stage to the next.
    EXPECT_EQ(ParsePass("STAGE 0 { TSS_TEXTURETRANSFORMFLAGS = TTFF_COUNT2 }\nSTAGE 0 { TSS_COLOROP = TOP_ADD }"), 0);
    EXPECT_FALSE(Stage(0)->GetTextureTransform());
}

TEST_F(NSFTextureStageTest, TextureBlocksMakeNamedTextures)
{
    // TEXTURE 1 also creates texture 0, and the blocks without an index are appended behind it as
    // 2 and 3, which makes four textures from three blocks.
    EXPECT_EQ(ParsePass("TEXTURE 1 gloss { SOURCE = NTM_GLOSS }\nTEXTURE { SOURCE = NTM_BASE SOURCE = <tex> }\n"
                        "TEXTURE sky { SOURCE = env }"),
              0);
    ASSERT_EQ(Pass()->GetTextureCount(), 4u);
    EXPECT_EQ(Pass()->GetTexture(0, false)->GetName(), nullptr);  // made on the way to 1
    NSBTexture* gloss = Pass()->GetTexture(1, false);
    EXPECT_STREQ(gloss->GetName(), "gloss");
    // The map kind sits above the low digits: NTM_GLOSS is 0x500000, where NTM_BASE would be
    // 0x200000.
    EXPECT_EQ(gloss->GetTextureFlags(), 0x500000u);
    NSBTexture* next = Pass()->GetTexture(2, false);
    EXPECT_EQ(next->GetName(), nullptr);
    // The second SOURCE replaced the first. The 3 in the low digits is the number that kTables
    // gives the attribute tex, and nothing of NTM_BASE's 0x200000 remains.
    EXPECT_EQ(next->GetTextureFlags(), 0x2000003u);
    NSBTexture* sky = Pass()->GetTexture(3, false);
    EXPECT_STREQ(sky->GetName(), "sky");
    // An object source goes into a separate set of flags: 0x800 for the environment map kind plus
    // the 1 that kTables gives env. The ordinary texture flags stay 0.
    EXPECT_EQ(sky->GetObjTextureFlags(), 0x801u);
    EXPECT_EQ(sky->GetTextureFlags(), 0u);
    // TEXTURE blocks fill the pass's texture list and do not create stages on the side.
    EXPECT_EQ(Pass()->GetStageCount(), 0u);
}

// --- texture sources ---

TEST_F(NSFTextureStageTest, TextureSourcesSetTheStagesFlags)
{
    // One source with the two flag words it leaves on the stage. When report is set, the source
    // was refused and both words are expected to be 0.
    struct Case {
        const char* source;
        uint32_t textureFlags;
        uint16_t objectFlags;
        const char* report;  // the second line of the report, or null
        // Compared only when report is set; rows without a report leave it at 0.
        uint32_t extraCode;
    };
    // A decal carries its index in the low digits, so NTM_DECAL 2 gives 0x1000002. A following
    // NTM_BASE swaps the kind but keeps that index, giving 0x200002. Angle brackets look up an
    // attribute or a map-type object, while a bare word looks up an object: lamp works bare as
    // 0x202, type 0x200 plus index 2, but is refused as <lamp>. The global attribute is not found
    // by this lookup.
    const Case cases[] = {
        {"NTM_BASE", 0x200000, 0, nullptr, 0},
        {"NTM_PARALLAX", 0x900000, 0, nullptr, 0},
        {"NTM_DECAL 2", 0x1000002, 0, nullptr, 0},
        {"NTM_DECAL 2 TSS_TEXTURE = NTM_BASE", 0x200002, 0, nullptr, 0},
        {"NTM_DARK TSS_TEXTURE = NTM_DECAL 1", 0x1000001, 0, nullptr, 0},
        {"<tex>", 0x2000003, 0, nullptr, 0},
        {"<scale>", 0, 0, "    GetValue_Texture at line 10\n    Attribute name = scale\n", 1},
        {"<globalTex>", 0, 0, "    TextureNotFound at line 10\n    Attribute/Object name = globalTex\n", 1},
        {"<env>", 0, 0x801, nullptr, 0},
        {"<fog>", 0, 0xB00, nullptr, 0},
        {"<lamp>", 0, 0, "    InvalidObjectType at line 10\n    Object name = lamp\n", 1},
        {"lamp", 0, 0x202, nullptr, 0},
        {"candle", 0, 0, "    GetObjectByName at line 10\n    Local name = candle\n", 0},
    };
    for (const Case& c : cases) {
        // The recorder outlives a case, so without this a report from an earlier row would be
        // counted again below.
        m_kReports.Clear();
        EXPECT_EQ(ParsePass(std::string("STAGE 0\n{\nTSS_TEXTURE = ") + c.source + "\n}"), 0) << c.source;
        NSBTextureStage* stage = Stage(0);
        ASSERT_NE(stage, nullptr) << c.source;
        EXPECT_EQ(stage->GetTextureFlags(), c.textureFlags) << c.source;
        EXPECT_EQ(stage->GetObjTextureFlags(), c.objectFlags) << c.source;
        if (c.report) {
            // ASSERT, because the next two lines index the first report.
            ASSERT_EQ(Reports().size(), 1u) << c.source;
            EXPECT_EQ(Reports()[0], "* PARSE ERROR: " + m_kPath + "\n" + c.report);
            EXPECT_EQ(m_kReports.GetReports()[0].extraCode, c.extraCode) << c.source;
        } else {
            EXPECT_TRUE(Reports().empty()) << c.source;
        }
        // Drops this row's shader before the next row parses its own. A failed ASSERT above leaves
        // the test before reaching this.
        NSFParser::ReleaseShaders();
    }
}

// --- stage states ---

TEST_F(NSFTextureStageTest, StageStatesTakeTheirValues)
{
    struct Case {
        const char* entry;
        // Written as state number, value and flags; the flags are 0 unless the entry ends in SAVE.
        StateEntry expected;
    };
    // Modifiers are single bits added to the argument: TA_TEXTURE is 5, and TA_COMPLEMENT adds
    // 0x80000000 to make 0x80000005. With TA_ALPHAREPLICATE, 0x40000000, both together add
    // 0xC0000000 in either order. A coordinate source takes the top digit and the index the low
    // ones, so TCI_SPHEREMAP 2 is 0x40000002. TTFF_PROJECTED adds 0x100, so a count of 2 becomes
    // 0x102. Float states store the bit pattern of the float, not a converted integer.
    const Case cases[] = {
        {"TSS_COLOROP = TOP_MODULATE", {0, 3, 0}},
        {"TSS_ALPHAOP = TOP_LERP SAVE", {4, 25, kSave}},
        {"TSS_ALPHAOP = TOP_BLENDFACTORALALPHA", {4, 13, 0}},
        {"TSS_COLORARG0 = TA_CURRENT", {1, 0, 0}},
        {"TSS_COLORARG1 = TA_TEXTURE TA_COMPLEMENT", {2, 0x80000005, 0}},
        {"TSS_COLORARG2 = TA_TFACTOR TA_ALPHAREPLICATE", {3, 0x40000006, 0}},
        {"TSS_ALPHAARG1 = TA_DIFFUSE TA_COMPLEMENT TA_ALPHAREPLICATE", {6, 0xC0000001, 0}},
        {"TSS_ALPHAARG2 = TA_SPECULAR TA_ALPHAREPLICATE TA_COMPLEMENT", {7, 0xC0000003, 0}},
        {"TSS_RESULTARG = TA_TEMP", {8, 4, 0}},
        {"TSS_BUMPENVMAT01 = 0.5", {10, FloatBits(0.5f), 0}},
        {"TSS_BUMPENVLOFFSET = -1.5 SAVE", {14, FloatBits(-1.5f), kSave}},
        {"TSS_TEXCOORDINDEX = 1", {15, 1, 0}},
        {"TSS_TEXCOORDINDEX = TCI_SPHEREMAP 2", {15, 0x40000002, 0}},
        {"TSS_TEXCOORDINDEX = TCI_CAMERASPACEREFLECTIONVECTOR 0", {15, 0x30000000, 0}},
        {"TSS_TEXTURETRANSFORMFLAGS = TTFF_COUNT3", {16, 3, 0}},
        {"TSS_TEXTRANSFLAGS = TTFF_COUNT2 TTFF_PROJECTED", {16, 0x102, 0}},
        {"TSS_TEXTURETRANSFORMFLAGS = TTFF_PROJECTED", {16, 0x100, 0}},
        {"TSS_TEXTURETRANSFORMFLAGS = TTFF_DISABLE", {16, 0, 0}},
    };
    for (const Case& c : cases) {
        // Compares the entire list, so an entry that set some further state besides its own would
        // fail as well.
        EXPECT_EQ(ParseStageStates(c.entry), std::vector<StateEntry>{c.expected}) << c.entry;
        EXPECT_TRUE(Reports().empty()) << c.entry;
        NSFParser::ReleaseShaders();
    }
}

TEST_F(NSFTextureStageTest, TransformFlagsWithACountTurnTheTransformationOn)
{
    // The switch follows the count, not the projection: TTFF_PROJECTED alone stores a flag value
    // of 0x100 yet leaves the transformation off.
    const std::pair<const char*, bool> cases[] = {{"TTFF_COUNT1", true},
                                                  {"TTFF_COUNT4 TTFF_PROJECTED", true},
                                                  {"TTFF_PROJECTED", false},
                                                  {"TTFF_DISABLE", false}};
    for (const auto& [flags, enabled] : cases) {
        // The returned states are ignored here; the helper has already checked that the text
        // parsed.
        ParseStageStates(std::string("TSS_TEXTURETRANSFORMFLAGS = ") + flags);
        EXPECT_EQ(Stage(0)->GetTextureTransform(), enabled) << flags;
        NSFParser::ReleaseShaders();
    }
}

TEST_F(NSFTextureStageTest, MapIndexCoordinatesMarkTheStage)
{
    // USEMAPINDEX stands where a coordinate index would. The stored state therefore holds just the
    // source, 0x10000000, with index 0.
    EXPECT_EQ(ParseStageStates("TSS_TEXTURE = NTM_BASE\nTSS_TEXCOORDINDEX = TCI_CAMERASPACENORMAL USEMAPINDEX"),
              (std::vector<StateEntry>{{15, 0x10000000, 0}}));
    // The mark goes into the stage's texture flags beside the map kind: 0x10000000 for the mark
    // plus 0x200000 for NTM_BASE.
    EXPECT_EQ(Stage(0)->GetTextureFlags(), 0x10200000u);
}

TEST_F(NSFTextureStageTest, StateEntriesWithoutAValueSetNothing)
{
    // An attribute in place of a number is accepted by the grammar, with or without SAVE, but
    // stores no state. If the previous entry's state were stored again instead, the overwrite
    // would be reported and the empty-report check below would fail.
    EXPECT_EQ(ParseStageStates("TSS_COLOROP = TOP_MODULATE\nTSS_BUMPENVMAT00 = <scale>\nTSS_BUMPENVLSCALE = <scale> SAVE"),
              (std::vector<StateEntry>{{0, 3, 0}}));
    // The colour operation was not set a second time.
    EXPECT_TRUE(Reports().empty());

    // The second half parses a new shader, so the first is released. The recorder needs no
    // clearing because it was just found empty.
    NSFParser::ReleaseShaders();
    EXPECT_EQ(ParseStageStates("TSS_COLOROP = TOP_ADD\nTSS_CONSTANT = 0xFF"), (std::vector<StateEntry>{{0, 6, 0}}));
    // The deprecated state gives a warning that names it and its line, and the colour operation
    // before it stays in place.
    EXPECT_EQ(Reports(), std::vector<std::string>{"* PARSE WARNING: " + m_kPath +
                                                  "\n    DeprecatedTextureStageState (TSS_CONSTANT)\n    at line 10\n"});
}

TEST_F(NSFTextureStageTest, TransformationsFromAGlobalOrAConstant)
{
    // Covers the three forms: a global with a type, a constant with a type, and a constant without
    // one. The matrices are written as sixteen floats separated by commas.
    EXPECT_EQ(ParsePass("STAGE 0 { TSS_TEXTRANSMATRIX = TTSRC_GLOBAL TT_WORLDPARALLEL sunTransform }\n"
                        "STAGE 1 { TSS_TEXTURETRANSFORMMATRIX = TTSRC_CONSTANT TT_DIFFUSECUBEMAP\n"
                        "    1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 10.0, 11.0, 12.0, 13.0, 14.0, 15.0, 16.0 }\n"
                        "STAGE 2 { TSS_TEXTRANSMATRIX = TTSRC_CONSTANT\n"
                        "    1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.5, 0.5, 0.0, 1.0 }"),
              0);
    // Source and type share one word: 0x10000000 for TTSRC_GLOBAL plus 1 for TT_WORLDPARALLEL.
    EXPECT_EQ(Stage(0)->GetTextureTransformFlags(), 0x10000001u);
    EXPECT_STREQ(Stage(0)->GetGlobalName(), "sunTransform");
    // Giving a matrix turns the transformation on by itself; these stages have no transform flags
    // with a count.
    EXPECT_TRUE(Stage(0)->GetTextureTransform());
    // 0x20000000 for TTSRC_CONSTANT plus 6 for TT_DIFFUSECUBEMAP. Stage 2 below names no type, so
    // its low part stays 0.
    EXPECT_EQ(Stage(1)->GetTextureTransformFlags(), 0x20000006u);
    EXPECT_TRUE(Stage(1)->GetTextureTransform());
    const float* matrix = Stage(1)->GetTextureTransformation();
    // The constants run from 1 to 16 in reading order, so a transposed copy would be caught:
    // matrix[1] would then be 5 instead of 2.
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(matrix[i], static_cast<float>(i + 1)) << i;  // row by row
    }
    EXPECT_EQ(Stage(2)->GetTextureTransformFlags(), 0x20000000u);
    // Index 12 is the first number of the fourth row. It differs from stage 1's 13, so the two
    // stages hold separate matrices.
    EXPECT_EQ(Stage(2)->GetTextureTransformation()[12], 0.5f);
    EXPECT_EQ(Stage(2)->GetGlobalName(), nullptr);
}

TEST_F(NSFTextureStageTest, AConstantTransformationHasSixteenFloats)
{
    // Fifteen floats, one short. After the last one the parser still wants a comma and meets the
    // closing brace, which makes this a syntax error with result 1, unlike the reported but
    // tolerated mistakes elsewhere.
    EXPECT_EQ(ParsePass("STAGE 0 { TSS_TEXTRANSMATRIX = TTSRC_CONSTANT\n"
                        "    1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0 }"),
              1);
    EXPECT_EQ(InvalidInputs(), std::vector<std::string>{"syntax error, unexpected R_ACCOLADE, expecting COMMA"});
}

// --- sampler states ---

TEST_F(NSFTextureStageTest, SamplerStatesTakeTheirValues)
{
    // Sets each of the states 0 to 12 once and then sets state 0 again. The expected list is in
    // order of state number, and the repeated entry changes the existing one instead of adding a
    // fourteenth. For TSAMP_MAGFILTER, USEMAPVALUE leaves 0x7FFFFFFF as the value, with the
    // use-map flag beside it. The bias of -1 is stored as an integer, 0xFFFFFFFF, not as float
    // bits.
    EXPECT_EQ(ParseSamplerStates("TSAMP_ADDRESSU = USEMAPVALUE SAVE\n"
                                 "TSAMP_ADDRESSV = TADDR_MIRRORONCE\n"
                                 "TSAMP_ADDRESSW = TADDR_BORDER\n"
                                 "TSAMP_BORDERCOLOR = 0xFF00FF00\n"
                                 "TSAMP_MAGFILTER = USEMAPVALUE\n"
                                 "TSAMP_MINFILTER = TEXF_QUASSIANQUAD\n"
                                 "TSAMP_MIPFILTER = TEXF_PYRAMIDALQUAD SAVE\n"
                                 "TSAMP_MIPMAPLODBIAS = -1\n"
                                 "TSAMP_MAXMIPLEVEL = 2\n"
                                 "TSAMP_MAXANISOTROPY = 8\n"
                                 "TSAMP_SRGBTEXTURE = 1\n"
                                 "TSAMP_ELEMENTINDEX = 3\n"
                                 "TSAMP_DMAPOFFSET = 4\n"
                                 "TSAMP_ADDRESSU = TADDR_MIRROR"),
              (std::vector<StateEntry>{{0, 1, kUseMap},
                                       {1, 4, 0},
                                       {2, 3, 0},
                                       {3, 0xFF00FF00, 0},
                                       {4, 0x7FFFFFFF, kUseMap},
                                       {5, 5, 0},
                                       {6, 4, kSave},
                                       {7, 0xFFFFFFFF, 0},
                                       {8, 2, 0},
                                       {9, 8, 0},
                                       {10, 1, 0},
                                       {11, 3, 0},
                                       {12, 4, 0}}));
    // The last entry overwrote the first one (its use-map mark stays, its value and save flag change).
    ASSERT_EQ(Reports().size(), 1u);
    // Looks for the part that names the state number, 0 for TSAMP_ADDRESSU, and leaves the rest of
    // the message open.
    EXPECT_NE(Reports()[0].find("Overwriting State 0x00000000"), std::string::npos) << Reports()[0];
}

TEST_F(NSFTextureStageTest, UseMapValueIsNotAllowedForTheWAddress)
{
    // The refused entry leaves no state 2 behind, and parsing goes on, so the filter on the next
    // line is still stored.
    EXPECT_EQ(ParseSamplerStates("TSAMP_ADDRESSW = USEMAPVALUE\nTSAMP_MINFILTER = TEXF_LINEAR"),
              (std::vector<StateEntry>{{5, 2, 0}}));
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports()[0], "* PARSE ERROR: " + m_kPath +
                                "\n    UseMapValue not allowed for TSAMP_ADDRESSW SamplerState\n    at line 9\n");
    EXPECT_EQ(m_kReports.GetReports()[0].extraCode, 0u);
}

TEST_F(NSFTextureStageTest, DeprecatedSamplerValuesAndStatesOnlyWarn)
{
    struct Case {
        const char* entry;
        const char* warning;  // the second line
    };
    // Two kinds of warning: a current state with a deprecated value, and a state that is
    // deprecated as a whole. The names kill and key are not in kTables, yet no lookup error is
    // expected for them, just the deprecation warning.
    const Case cases[] = {
        {"TSAMP_ADDRESSU = TADDR_CLAMPTOEDGE", "Deprecated value for TSAMP_ADDRESSU SamplerState\n    at line 10\n"},
        {"TSAMP_ADDRESSV = TADDR_CLAMPTOEDGE", "Deprecated value for TSAMP_ADDRESSV SamplerState\n    at line 10\n"},
        {"TSAMP_ADDRESSW = TADDR_CLAMPTOEDGE", "Deprecated value for TSAMP_ADDRESSW SamplerState\n    at line 10\n"},
        {"TSAMP_MAGFILTER = TEXF_MAX", "Deprecated value for TSAMP_MAGFILTER SamplerState\n    at line 10\n"},
        {"TSAMP_MINFILTER = TEXF_QUINCUNX", "Deprecated value for TSAMP_MINFILTER SamplerState\n    at line 10\n"},
        {"TSAMP_MIPFILTER = TEXF_GAUSSIANCUBIC", "Deprecated value for TSAMP_MIPFILTER SamplerState\n    at line 10\n"},
        {"TSAMP_ALPHAKILL = TAK_ENABLE", "DeprecatedSamplerState (TSAMP_ALPHAKILL)\n    at line 10\n"},
        {"TSAMP_ALPHAKILL = <kill>", "DeprecatedSamplerState (TSAMP_ALPHAKILL)\n    at line 10\n"},
        {"TSAMP_COLORKEYOP = TCKOP_RGBA", "DeprecatedSamplerState (TSAMP_COLORKEYOP)\n    at line 10\n"},
        {"TSAMP_COLORSIGN = RGB", "DeprecatedSamplerState (TSAMP_COLORSIGN)\n    at line 10\n"},
        {"TSAMP_COLORKEYCOLOR = 0xFFFFFFFF", "DeprecatedSamplerState (TSAMP_COLORKEYCOLOR)\n    at line 10\n"},
        {"TSAMP_COLORKEYCOLOR = <key> SAVE", "DeprecatedSamplerState (TSAMP_COLORKEYCOLOR)\n    at line 10\n"},
    };
    for (const Case& c : cases) {
        // Cleared per row because the check below compares the full list of reports.
        m_kReports.Clear();
        EXPECT_EQ(ParseSamplerStates(std::string("TSAMP_MAXMIPLEVEL = 1\n") + c.entry), (std::vector<StateEntry>{{8, 1, 0}}))
            << c.entry;
        EXPECT_EQ(Reports(), std::vector<std::string>{"* PARSE WARNING: " + m_kPath + "\n    " + c.warning}) << c.entry;
        NSFParser::ReleaseShaders();
    }
}

TEST_F(NSFTextureStageTest, AttributeValuedSamplerStatesSetNothing)
{
    // border and aniso are not defined in kTables and still cause no report. The last entry shows
    // that a sampler block accepts TSS_TEXTURE as well, and that it sets the texture flags of the
    // stage.
    EXPECT_EQ(ParseSamplerStates("TSAMP_MAXMIPLEVEL = 1\nTSAMP_BORDERCOLOR = <border>\nTSAMP_MAXANISOTROPY = <aniso> SAVE\n"
                                 "TSS_TEXTURE = NTM_DETAIL"),
              (std::vector<StateEntry>{{8, 1, 0}}));
    EXPECT_TRUE(Reports().empty());
    EXPECT_EQ(Stage(0)->GetTextureFlags(), 0x400000u);
}

// --- user-defined data ---

class NSFUserDataTest : public NSFParseTest {
protected:
    // A copy of one entry, made so that whole blocks can be compared and printed by the test
    // framework. It owns its key and bytes and so stays valid after the shader is released.
    struct Item {
        std::string key;
        uint32_t flags;
        std::vector<uint8_t> data;
        uint32_t stride;
        bool operator==(const Item& other) const
        {
            // Compares the bytes themselves, so a float and an integer of the same size do not
            // pass for each other.
            return key == other.key && flags == other.flags && data == other.data && stride == other.stride;
        }
        friend std::ostream& operator<<(std::ostream& stream, const Item& item)
        {
            // Prints the number of bytes rather than their contents. The stream is set back to
            // decimal after the flags, or the size and stride would come out in hexadecimal.
            return stream << "(" << item.key << ", 0x" << std::hex << item.flags << std::dec << ", " << item.data.size()
                          << " bytes, stride " << item.stride << ")";
        }
    };

    // Lists a block's entries in the order in which the block hands them out. A null block gives
    // an empty list.
    static std::vector<Item> Items(NSBUserDefinedDataBlock* block)
    {
        std::vector<Item> items;
        // GetNextEntry takes no position, so the walk's state is not held by this loop; do not
        // start a second walk over the same block inside it.
        for (NiShaderConstantEntry* entry = block ? block->GetFirstEntry() : nullptr; entry;
             entry = block->GetNextEntry()) {
            const auto* bytes = static_cast<const uint8_t*>(entry->GetData());
            // The data size is in bytes, so it marks the end of the copy directly, whatever the
            // type of the item.
            items.push_back({static_cast<const char*>(entry->GetKey()), entry->GetFlags(),
                             std::vector<uint8_t>(bytes, bytes + entry->GetDataSize()), entry->GetDataStride()});
        }
        return items;
    }

    // The memory image of the values in the machine's own byte order, for comparison with an
    // entry's raw data. T must be a type that can be copied byte by byte, such as int32_t, float
    // or char.
    template <class T>
    static std::vector<uint8_t> Bytes(std::initializer_list<T> values)
    {
        std::vector<uint8_t> bytes(values.size() * sizeof(T));
        std::memcpy(bytes.data(), values.begin(), bytes.size());
        return bytes;
    }
};

TEST_F(NSFUserDataTest, ItemsOfEveryKind)
{
    // One item of each kind. A quoted name may contain a space, and a bare word on the right is a
    // string just like a quoted one.
    EXPECT_EQ(ParseShader("USERDEFINEDDATA Tuning\n{\n"
                          "    Count = 3\n"
                          "    \"Is Lit\" = TRUE\n"
                          "    Speed = 2.5\n"
                          "    Offset = 1.0, 2.0\n"
                          "    Label = \"Water\"\n"
                          "    Kind = plain\n"
                          "}"),
              0);
    NSBUserDefinedDataSet* set = Shader()->GetUserDefinedDataSet();
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->GetBlockCount(), 1u);
    // Looked up in lower case on purpose: block names match regardless of case, while GetName
    // keeps the spelling of the text.
    NSBUserDefinedDataBlock* block = set->GetBlock("tuning", false);
    ASSERT_NE(block, nullptr);
    EXPECT_STREQ(block->GetName(), "Tuning");
    // The low digit of the flags is the type: 1 boolean, 2 string, 3 integer, 4 one float, 5 two
    // floats. The stride of Offset is 4, the size of one float, although its data has 8 bytes.
    // Strings are stored without an ending zero, so "Water" has size and stride 5, and a boolean
    // takes a single byte.
    EXPECT_EQ(Items(block), (std::vector<Item>{{"Count", 0x30000003, Bytes<int32_t>({3}), 4},
                                               {"Is Lit", 0x30000001, {1}, 1},
                                               {"Speed", 0x30000004, Bytes<float>({2.5f}), 4},
                                               {"Offset", 0x30000005, Bytes<float>({1.0f, 2.0f}), 4},
                                               {"Label", 0x30000002, Bytes<char>({'W', 'a', 't', 'e', 'r'}), 5},
                                               {"Kind", 0x30000002, Bytes<char>({'p', 'l', 'a', 'i', 'n'}), 5}}));
    EXPECT_TRUE(Reports().empty());
}

TEST_F(NSFUserDataTest, FloatCountsGiveTheirTypes)
{
    // Pairs of float count and type number. The types do not rise with the count: 9 floats give
    // type 8, but 8 floats give type 12.
    const std::pair<int, uint32_t> cases[] = {{1, 4}, {2, 5}, {3, 6}, {4, 7}, {8, 12}, {9, 8}, {12, 13}, {16, 9}};
    for (const auto& [count, type] : cases) {
        // Builds "1.0, 2.0, ..." with count numbers; the first is already there, so the loop
        // starts at 1 and adds count - 1 more.
        std::string floats = "1.0";
        for (int i = 1; i < count; ++i) {
            floats += ", " + std::to_string(i + 1) + ".0";
        }
        EXPECT_EQ(ParseShader("USERDEFINEDDATA U { F = " + floats + " }"), 0) << count;
        const std::vector<Item> items = Items(Shader()->GetUserDefinedDataSet()->GetBlock("U", false));
        ASSERT_EQ(items.size(), 1u) << count;
        // The same 0x30000000 as for the other items, joined with the type from the table: three
        // floats give 0x30000006.
        EXPECT_EQ(items[0].flags, 0x30000000 | type) << count;
        EXPECT_EQ(items[0].data.size(), count * sizeof(float)) << count;
        NSFParser::ReleaseShaders();
    }
}

TEST_F(NSFUserDataTest, OtherFloatCountsAreReportedAndLeftOut)
{
    // Five is not among the accepted counts. The parse still returns 0, and the item is left out
    // of the block.
    EXPECT_EQ(ParseShader("USERDEFINEDDATA u\n{\n    A = 1.0, 2.0, 3.0, 4.0, 5.0\n    B = 1.0, 2.0\n}"), 0);
    ASSERT_EQ(m_kReports.GetReports().size(), 2u);
    EXPECT_EQ(Reports()[0], "* " + m_kPath + "(6): Unsupported or unexpected attribute size\n");
    EXPECT_EQ(m_kReports.GetReports()[0].extraCode, 0u);
    // The second report for the same item adds the item's name and the reason, and differs from
    // the first in its extra code.
    EXPECT_EQ(Reports()[1], "* PARSE ERROR: " + m_kPath + "\n    UserDefinedData at line 6\n    Name = A\n"
                                                          "    Invalid number of floats!\n");
    EXPECT_EQ(m_kReports.GetReports()[1].extraCode, 1u);
    // The floats of the rejected item do not run into the next one.
    EXPECT_EQ(Items(Shader()->GetUserDefinedDataSet()->GetBlock("u", false)),
              (std::vector<Item>{{"B", 0x30000005, Bytes<float>({1.0f, 2.0f}), 4}}));
}

TEST_F(NSFUserDataTest, ABlockNamedAgainIsFilledOn)
{
    // Data and DATA are one block, since case does not matter. The second block adds B, while its
    // A meets an existing item.
    EXPECT_EQ(ParseShader("USERDEFINEDDATA Data { A = 1 }\nUSERDEFINEDDATA DATA { B = 2 A = 3 }"), 0);
    NSBUserDefinedDataSet* set = Shader()->GetUserDefinedDataSet();
    ASSERT_EQ(set->GetBlockCount(), 1u);
    // A keeps its first value, 1; the later 3 is refused and does not overwrite it.
    EXPECT_EQ(Items(set->GetBlock("Data", false)),
              (std::vector<Item>{{"A", 0x30000003, Bytes<int32_t>({1}), 4}, {"B", 0x30000003, Bytes<int32_t>({2}), 4}}));
    // The order of the reports is part of the check: first the repeated block, then the refusal by
    // AddEntry, then the parser's own message for the item.
    const std::vector<std::string> reports = Reports();
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0], "* PARSE ERROR: " + m_kPath + "\n    UserDefinedDataBlock at line 4\n    Name = DATA\n"
                                                        "    ALREADY EXISTS!\n");
    // Checks just the beginning of this message, unlike its two neighbours, which are compared in
    // full.
    EXPECT_EQ(reports[1].rfind("* ERROR: NSBUserDefinedDataBlock::AddEntry", 0), 0u) << reports[1];
    EXPECT_EQ(reports[2], "* PARSE ERROR: " + m_kPath + "\n    UserDefinedData at line 4\n    Name = A\n"
                                                        "    Failed to add!\n");
}

TEST_F(NSFUserDataTest, BlocksBelongToTheShaderTheImplementationOrThePass)
{
    // The implementation has one block before its pass and one after it, so the second shows that
    // parsing a pass does not redirect later blocks to that pass.
    EXPECT_EQ(ParseShader("USERDEFINEDDATA S { A = 1 }\n"
                          "IMPLEMENTATION I\n{\n"
                          "    USERDEFINEDDATA I1 { B = 2 }\n"
                          "    PASS { USERDEFINEDDATA P { C = 3 } VSPROGRAM a.vsh }\n"
                          "    USERDEFINEDDATA I2 { D = 4 }\n"
                          "}"),
              0);
    NSBImplementation* implementation = Shader()->GetImplementationByIndex(0);
    ASSERT_NE(implementation, nullptr);
    // S alone: blocks of the implementation and the pass are not gathered in the shader's set.
    EXPECT_EQ(Shader()->GetUserDefinedDataSet()->GetBlockCount(), 1u);
    ASSERT_NE(implementation->GetUserDefinedDataSet(), nullptr);
    // I1 and I2, without the P of the pass nested between them.
    EXPECT_EQ(implementation->GetUserDefinedDataSet()->GetBlockCount(), 2u);
    EXPECT_NE(implementation->GetUserDefinedDataSet()->GetBlock("I2", false), nullptr);
    NSBUserDefinedDataSet* passData = implementation->GetPass(0, false)->GetUserDefinedDataSet();
    ASSERT_NE(passData, nullptr);
    // Finding C here completes the check that P went to the innermost owner, the pass in which it
    // was written.
    EXPECT_EQ(Items(passData->GetBlock("P", false)), (std::vector<Item>{{"C", 0x30000003, Bytes<int32_t>({3}), 4}}));
}

} // namespace
