// Shader-description implementations: implementation and pass numbering, descriptions, class names
// and packing references, requirements and how they widen the shader's ranges, render states and
// vertex and pixel programs, checked in the built binary shader tree and in the reports.
#include "engine/shaderlib/NSFParser.h"

#include "NSFParseTest.h"
#include "engine/shaderlib/NSBShader.h"
#include "engine/shaderlib/NSFParseContext.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using StateEntry = NSFStateEntry;

// Lets a possibly null name be compared as a std::string, with a readable text in the failure
// message when it is missing.
std::string Str(const char* text)
{
    return text ? text : "(null)";
}

// As in the other shader tests, the helpers go through Shader() each time, so they follow the
// latest parse. Pointers they return lead into the parsed tree and end with ReleaseShaders; the
// state lists are copies and outlive it.
class NSFImplementationTest : public NSFParseTest {
protected:
    static NSBImplementation* Implementation(unsigned int index)
    {
        return Shader() ? Shader()->GetImplementationByIndex(index) : nullptr;
    }
    // Null when the implementation or the shader is missing, so callers that dereference the
    // result rely on an earlier assert or on a successful parse.
    static NSBPass* Pass(unsigned int implementation, unsigned int pass)
    {
        NSBImplementation* owner = Implementation(implementation);
        return owner ? owner->GetPass(pass, false) : nullptr;
    }
    // The requirements of implementation 0 after parsing one REQUIREMENTS block.
    const NSBRequirements* ParseRequirements(const std::string& requirements)
    {
        // A non-fatal check: when the parse fails, the helper still returns what was built.
        // Callers must assert the pointer before reading, since it is null if no implementation or
        // no requirements record came out.
        EXPECT_EQ(ParseShader("IMPLEMENTATION I { REQUIREMENTS { " + requirements + " } }"), 0) << requirements;
        return Implementation(0) ? Implementation(0)->FindRequirements() : nullptr;
    }
    // The render states of pass 0 of implementation 0 after parsing one RENDERSTATES block.
    std::vector<StateEntry> ParseRenderStates(const std::string& states)
    {
        EXPECT_EQ(ParseShader("IMPLEMENTATION I {\nPASS {\nRENDERSTATES {\n" + states + "\n}\n}\n}"), 0) << states;
        NSBPass* pass = Pass(0, 0);
        // A missing pass gives an empty list, which the callers' comparison with expected states
        // then rejects.
        return pass ? StateEntries(pass->GetRenderStateGroup()) : std::vector<StateEntry>{};
    }
};

// --- implementations and passes ---

TEST_F(NSFImplementationTest, ANameUsedAgainContinuesItsImplementationFromPassZero)
{
    // The second A block writes pixel programs into passes that the first one gave vertex
    // programs. Its pass counter starts at zero again, so a0.psh joins a0.vsh in pass 0 and a1.psh
    // joins a1.vsh in pass 1, and the third PASS creates pass 2.
    EXPECT_EQ(ParseShader("IMPLEMENTATION A { PASS P0 { VSPROGRAM a0.vsh } PASS P1 { VSPROGRAM a1.vsh } }\n"
                          "IMPLEMENTATION B { PASS { VSPROGRAM b0.vsh } }\n"
                          "IMPLEMENTATION A { PASS { PSPROGRAM a0.psh } PASS { PSPROGRAM a1.psh } PASS { PSPROGRAM a2.psh } }\n"
                          "IMPLEMENTATION C { }"),
              0);
    // Three, not four: reopening A adds no implementation. The assert stops the test before the
    // lookups below would dereference null.
    ASSERT_EQ(Shader()->GetImplementationCount(), 3u);
    EXPECT_STREQ(Implementation(0)->GetName(), "A");
    EXPECT_STREQ(Implementation(1)->GetName(), "B");
    EXPECT_STREQ(Implementation(2)->GetName(), "C");
    // C has index 2 even though it is the fourth block, since the reopened A used up no number.
    for (unsigned int i = 0; i < 3; ++i) {
        EXPECT_EQ(Implementation(i)->GetIndex(), i);
    }
    ASSERT_EQ(Implementation(0)->GetPassCount(), 3u);
    EXPECT_STREQ(Pass(0, 0)->GetProgramFile(NSBPass::PROGRAM_VERTEX, NSBPass::FILE_DX9), "a0.vsh");
    EXPECT_STREQ(Pass(0, 0)->GetProgramFile(NSBPass::PROGRAM_PIXEL, NSBPass::FILE_DX9), "a0.psh");
    EXPECT_STREQ(Pass(0, 1)->GetProgramFile(NSBPass::PROGRAM_VERTEX, NSBPass::FILE_DX9), "a1.vsh");
    EXPECT_STREQ(Pass(0, 1)->GetProgramFile(NSBPass::PROGRAM_PIXEL, NSBPass::FILE_DX9), "a1.psh");
    // This pass exists in the second A block alone, so its pixel program is the one file it was
    // given.
    EXPECT_STREQ(Pass(0, 2)->GetProgramFile(NSBPass::PROGRAM_PIXEL, NSBPass::FILE_DX9), "a2.psh");
    EXPECT_EQ(Implementation(1)->GetPassCount(), 1u);
    // The pass name is not kept.
    EXPECT_EQ(Pass(0, 0)->GetName(), nullptr);
    // An implementation without passes is accepted.
    EXPECT_EQ(Implementation(2)->GetPassCount(), 0u);
    EXPECT_TRUE(Reports().empty());
}

// An implementation may be empty, as C above, but a pass needs at least one item: the parser
// stumbles over the closing brace, which it calls R_ACCOLADE. The check compares the start of the
// message.
TEST_F(NSFImplementationTest, AnEmptyPassIsASyntaxError)
{
    EXPECT_EQ(ParseShader("IMPLEMENTATION A { PASS { } }"), 1);
    ASSERT_EQ(InvalidInputs().size(), 1u);
    EXPECT_EQ(InvalidInputs()[0].rfind("syntax error, unexpected R_ACCOLADE", 0), 0u) << InvalidInputs()[0];
}

TEST_F(NSFImplementationTest, ImplementationsCountPerShader)
{
    // Parse is used here instead of ParseShader because the text brings its own two shader blocks.
    // B is the second implementation of One but the first of Two, so an index carried over from
    // One would show up as something other than 0.
    EXPECT_EQ(Parse("NSFShader One { IMPLEMENTATION A { } IMPLEMENTATION B { } }\n"
                    "NSFShader Two { IMPLEMENTATION B { } }"),
              0);
    ASSERT_EQ(NSFParser::GetShaderCount(), 2u);
    NSBImplementation* second = NSFParser::GetShader(1)->GetImplementation("B", false, 0);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetIndex(), 0u);
}

TEST_F(NSFImplementationTest, DescriptionClassNameAndPackingReference)
{
    // Adjacent strings are joined without a separator, so the blank in the description comes from
    // the end of "Lit ". A class name may be bare or quoted. The packing reference is checked
    // against the shader's own definitions: Mesh exists, Missing does not, and yet the parse
    // returns 0.
    EXPECT_EQ(ParseShader("PACKINGDEF Mesh { PDP_POSITION 0 PDT_FLOAT3 }\n"
                          "IMPLEMENTATION A\n{\n    \"Lit \" \"and fogged\"\n    CLASSNAME = \"Custom Shader\"\n"
                          "    PACKINGDEF Mesh\n}\n"
                          "IMPLEMENTATION B\n{\n    CLASSNAME = Plain\n    PACKINGDEF Missing\n}"),
              0);
    EXPECT_STREQ(Implementation(0)->GetDescription(), "Lit and fogged");
    EXPECT_STREQ(Implementation(0)->GetClassName(), "Custom Shader");
    EXPECT_STREQ(Implementation(0)->GetPackingDef(), "Mesh");
    EXPECT_EQ(Implementation(1)->GetDescription(), nullptr);
    EXPECT_STREQ(Implementation(1)->GetClassName(), "Plain");
    // The unknown name is dropped and not stored, so a reader of the tree sees no packing
    // definition at all.
    EXPECT_EQ(Implementation(1)->GetPackingDef(), nullptr);
    EXPECT_EQ(Reports(), std::vector<std::string>{"* PARSE ERROR: " + m_kPath +
                                                  "\n    PackingDefinition Missing\n    at line 13\n    NOT FOUND!\n"});
    EXPECT_EQ(m_kReports.GetReports()[0].extraCode, 1u);
}

// --- requirements ---

TEST_F(NSFImplementationTest, RequirementsTakeTheirValues)
{
    struct Case {
        const char* text;
        // Holds a pointer to a getter. std::function calls it on the object and converts the
        // result, so getters that return a flag fit the same table and read as 0 or 1.
        std::function<uint32_t(const NSBRequirements&)> read;
        uint32_t expected;
    };
    // A version is a prefix with the major number in the second lowest byte and the minor in the
    // lowest: v1.4 for pixels is 0xFFFF0104. Vertex and user versions share the prefix 0xFFFE.
    // Platforms are bits that add up, DX9 2, XENON 8, PS3 16 and D3D10 32, so all four make 58.
    // Platform and flag names may be in either case; a platform name that isn't known, such as
    // DX10, adds 0 without a report.
    const Case cases[] = {
        {"PSVERSION = v1.4", &NSBRequirements::GetPSVersion, 0xFFFF0104},
        {"PSVERSION = v2.0", &NSBRequirements::GetPSVersion, 0xFFFF0200},
        {"VSVERSION = v2.0", &NSBRequirements::GetVSVersion, 0xFFFE0200},
        {"USERVERSION = v3.1", &NSBRequirements::GetUserVersion, 0xFFFE0301},
        {"PLATFORM = DX9 | D3D10", &NSBRequirements::GetPlatformFlags, 34},
        {"PLATFORM = xenon | Ps3 | DX9 | D3D10", &NSBRequirements::GetPlatformFlags, 58},
        {"PLATFORM = DX10", &NSBRequirements::GetPlatformFlags, 0},
        {"BONESPERPARTITION = 30", &NSBRequirements::GetBonesPerPartition, 30},
        {"BINORMALTANGENTMETHOD = NBTMETHOD_NONE", &NSBRequirements::GetBinormalTangentMethod, 0},
        {"BINORMALTANGENTMETHOD = NBTMETHOD_NI", &NSBRequirements::GetBinormalTangentMethod, 0x1000},
        {"BINORMALTANGENTMETHOD = NBTMETHOD_ATI", &NSBRequirements::GetBinormalTangentMethod, 0x3000},
        {"BINORMALTANGENTUVSOURCE = 2", &NSBRequirements::GetBinormalTangentUVSource, 2},
        {"USESNIRENDERSTATE = TRUE", &NSBRequirements::UsesNiRenderState, 1},
        {"usesNiLightState = true", &NSBRequirements::UsesNiLightState, 1},
        {"SOFTWAREVPREQUIRED = TRUE", &NSBRequirements::GetSoftwareVPRequired, 1},
        {"SOFTWAREVPFALLBACK = TRUE", &NSBRequirements::GetSoftwareVPAcceptable, 1},
    };
    for (const Case& c : cases) {
        // The loop expects an empty report list for each case, so anything left from the round
        // before has to go.
        m_kReports.Clear();
        const NSBRequirements* requirements = ParseRequirements(c.text);
        ASSERT_NE(requirements, nullptr) << c.text;
        // Reading has to come before ReleaseShaders at the end of the round, because the
        // requirements live in the parsed shader.
        EXPECT_EQ(c.read(*requirements), c.expected) << c.text;
        EXPECT_TRUE(Reports().empty()) << c.text;
        NSFParser::ReleaseShaders();
    }
}

// A misspelt flag passes without an error: the block still creates its requirements record, no
// value in it is set by the name, and no report tells the writer.
TEST_F(NSFImplementationTest, UnknownRequirementFlagsAreIgnored)
{
    const NSBRequirements* requirements = ParseRequirements("FOO = TRUE");
    ASSERT_NE(requirements, nullptr);
    EXPECT_FALSE(requirements->GetSoftwareVPRequired());
    EXPECT_FALSE(requirements->UsesNiRenderState());
    EXPECT_TRUE(Reports().empty());
}

TEST_F(NSFImplementationTest, TheMaximumBinormalTangentMethodIsDeprecated)
{
    const NSBRequirements* requirements = ParseRequirements("\nBINORMALTANGENTMETHOD = NBTMETHOD_MAX");
    ASSERT_NE(requirements, nullptr);
    EXPECT_EQ(requirements->GetBinormalTangentMethod(), 0x1000u);
    EXPECT_EQ(Reports(), std::vector<std::string>{"* PARSE WARNING: " + m_kPath +
                                                  "\n    Deprecated value for BinormalTangentMethod Requirement\n"
                                                  "    at line 4\n"});
}

TEST_F(NSFImplementationTest, PlatformListsHoldOneToFourNames)
{
    // The lookup ignores case and returns one bit, or 0 for a name it doesn't know, for one of 64
    // characters and for null.
    EXPECT_EQ(NSFParseContext::GetPlatformBit("dx9"), 2u);
    EXPECT_EQ(NSFParseContext::GetPlatformBit("D3D10"), 32u);
    EXPECT_EQ(NSFParseContext::GetPlatformBit(std::string(64, 'X').c_str()), 0u);
    EXPECT_EQ(NSFParseContext::GetPlatformBit(nullptr), 0u);

    // A name of 300 characters must neither break the parser nor spoil the list: it adds nothing,
    // and XENON after it still gives 8.
    const NSBRequirements* requirements = ParseRequirements("PLATFORM = " + std::string(300, 'D') + " | XENON");
    ASSERT_NE(requirements, nullptr);
    EXPECT_EQ(requirements->GetPlatformFlags(), 8u);

    NSFParser::ReleaseShaders();
    // The grammar takes up to four names, so the error falls on the fourth separator, which the
    // message calls OR.
    EXPECT_EQ(ParseShader("IMPLEMENTATION I { REQUIREMENTS { PLATFORM = DX9 | DX9 | DX9 | DX9 | DX9 } }"), 1);
    EXPECT_EQ(InvalidInputs(), std::vector<std::string>{"syntax error, unexpected OR"});
}

TEST_F(NSFImplementationTest, RequirementsWidenTheShadersRanges)
{
    // The three blocks leave different gaps: C has no versions, B no platform, and B alone has a
    // user version. A version that is not given counts as 0 and so pulls the minimum down to 0,
    // while the maximum keeps the highest version asked for.
    EXPECT_EQ(ParseShader("IMPLEMENTATION A { REQUIREMENTS { VSVERSION = v1.1 PSVERSION = v2.0 PLATFORM = DX9 | D3D10 } }\n"
                          "IMPLEMENTATION B { REQUIREMENTS { VSVERSION = v3.0 PSVERSION = v1.4 USERVERSION = v0.5 } }\n"
                          "IMPLEMENTATION C { REQUIREMENTS { PLATFORM = XENON } }"),
              0);
    const NSBShader* shader = Shader();
    EXPECT_EQ(shader->GetMinVertexShaderVersion(), 0u);  // C asks for no vertex shader
    EXPECT_EQ(shader->GetMaxVertexShaderVersion(), 0xFFFE0300u);
    EXPECT_EQ(shader->GetMinPixelShaderVersion(), 0u);
    // The higher of v2.0 from A and v1.4 from B, though A comes first: the order of the
    // implementations doesn't matter for the range.
    EXPECT_EQ(shader->GetMaxPixelShaderVersion(), 0xFFFF0200u);
    EXPECT_EQ(shader->GetMinUserVersion(), 0u);
    EXPECT_EQ(shader->GetMaxUserVersion(), 0xFFFE0005u);
    // No implementation names a geometry shader, so both ends of its range stay 0.
    EXPECT_EQ(shader->GetMinGeometryShaderVersion(), 0u);
    EXPECT_EQ(shader->GetMaxGeometryShaderVersion(), 0u);
    // The union of all implementations: 2 + 32 from A and 8 from C make 42. B contributes nothing,
    // as it has no PLATFORM.
    EXPECT_EQ(shader->GetPlatformFlags(), 42u);

    NSFParser::ReleaseShaders();
    EXPECT_EQ(ParseShader("IMPLEMENTATION A { REQUIREMENTS { PLATFORM = DX9 | D3D10 } }"), 0);
    // With a single implementation the shader's flags equal that implementation's, and nothing of
    // the 42 from the first parse is left.
    EXPECT_EQ(Shader()->GetPlatformFlags(), 34u);
    EXPECT_EQ(Implementation(0)->FindRequirements()->GetPlatformFlags(), 34u);
}

// --- render states ---

TEST_F(NSFImplementationTest, RenderStatesTakeEveryValueForm)
{
    // Each expected triple is state number, 32-bit value and flags. The text covers booleans, a
    // float stored by its bit pattern, a hex and a decimal number, and named values, which may be
    // in lower case as "srcblend = one". SAVE marks its own entry alone. The list keeps the order
    // of the text and is not sorted by state number.
    EXPECT_EQ(ParseRenderStates("ZENABLE = TRUE SAVE\n"
                                "FOGSTART = 0.5\n"
                                "TEXTUREFACTOR = 0xFF00FF00\n"
                                "STENCILREF = 3\n"
                                "srcblend = one\n"
                                "CULLMODE = CCW SAVE\n"
                                "LIGHTING = FALSE"),
              (std::vector<StateEntry>{{0, 1, NSBStateGroup::FLAG_SAVE},
                                       {18, FloatBits(0.5f), 0},
                                       {30, 0xFF00FF00, 0},
                                       {27, 3, 0},
                                       {6, 1, 0},
                                       {8, 2, NSBStateGroup::FLAG_SAVE},
                                       {40, 0, 0}}));
    EXPECT_TRUE(Reports().empty());
}

TEST_F(NSFImplementationTest, RenderStatesThatCannotBeSetAreReportedAndSkipped)
{
    // The parse returns 0 for each of these, so a state that was skipped can be noticed through
    // the report alone. An unknown state and an unknown value name are errors; a deprecated state
    // is a warning but is left out just the same.
    struct Case {
        const char* entry;
        const char* report;  // "* PARSE <report>: <file>\n    <text>\n    at line 7\n"
        const char* text;
    };
    const Case cases[] = {
        {"FOO = TRUE", "ERROR", "InvalidRenderState (FOO)"},
        {"ZBIAS = 1", "WARNING", "DeprecatedRenderState (ZBIAS)"},
        {"CULLMODE = SIDEWAYS", "ERROR", "Invalid RenderStateValue (SIDEWAYS)"},
        {"POSITIONDEGREE = QUADRATIC", "ERROR", "Invalid RenderStateValue (QUADRATIC)"},
    };
    for (const Case& c : cases) {
        m_kReports.Clear();
        // The valid ZENABLE before the bad entry must come through once and unchanged, which shows
        // that the failed entry neither removes nor repeats its predecessor.
        const std::vector<StateEntry> entries = ParseRenderStates(std::string("ZENABLE = TRUE\n") + c.entry);
        EXPECT_EQ(entries, (std::vector<StateEntry>{{0, 1, 0}})) << c.entry;
        ASSERT_EQ(Reports().size(), 1u) << c.entry;
        EXPECT_EQ(Reports()[0], std::string("* PARSE ") + c.report + ": " + m_kPath + "\n    " + c.text + "\n    at line 7\n");
        EXPECT_EQ(m_kReports.GetReports()[0].extraCode, 1u);
        NSFParser::ReleaseShaders();
    }
}

TEST_F(NSFImplementationTest, AnAttributeValueSetsNothingNotEvenTheEntryBefore)
{
    // A value in angle brackets refers to an attribute. It parses, but ALPHAREF gets no entry and
    // no report, and the states on either side keep their own values. If the parser stored the
    // previous value again here, ZENABLE would be set twice.
    EXPECT_EQ(ParseRenderStates("ZENABLE = TRUE\nALPHAREF = <alphaRef>\nALPHAFUNC = GREATER"),
              (std::vector<StateEntry>{{0, 1, 0}, {11, 4, 0}}));
    // No state was set twice.
    EXPECT_TRUE(Reports().empty());

    m_kReports.Clear();
    NSFParser::ReleaseShaders();
    // The state name is checked even when the value is an attribute, so an unknown one still gives
    // a report.
    EXPECT_EQ(ParseRenderStates("NOSUCHSTATE = <value>"), std::vector<StateEntry>{});
    EXPECT_EQ(Reports().size(), 1u);
}

TEST_F(NSFImplementationTest, RenderStatesOutsidePassesBelongToTheImplementation)
{
    // The two blocks use different states, so an entry landing in the wrong group would show in
    // either comparison: the implementation holds just state 3, the pass just state 0.
    EXPECT_EQ(ParseShader("IMPLEMENTATION I { RENDERSTATES { ZWRITEENABLE = FALSE } PASS { RENDERSTATES { ZENABLE = TRUE } } }"),
              0);
    EXPECT_EQ(StateEntries(Implementation(0)->GetRenderStateGroup()), (std::vector<StateEntry>{{3, 0, 0}}));
    EXPECT_EQ(StateEntries(Pass(0, 0)->GetRenderStateGroup()), (std::vector<StateEntry>{{0, 1, 0}}));
}

// --- programs ---

TEST_F(NSFImplementationTest, TheShortProgramFormNamesTheFileForEveryPlatform)
{
    // After the file name come an optional entry point and an optional shader target. A path with
    // a slash can stand bare, one with a blank needs quotes.
    EXPECT_EQ(ParseShader("IMPLEMENTATION I { PASS {\n"
                          "    VSPROGRAM Shaders/skin.vsh main vs_2_0\n"
                          "    PSPROGRAM \"C Drive\\\\x.psh\" entry\n"
                          "} }"),
              0);
    NSBPass* pass = Pass(0, 0);
    ASSERT_NE(pass, nullptr);
    for (uint32_t platform = 0; platform < NSBPass::FILE_PLATFORM_COUNT; ++platform) {
        EXPECT_STREQ(pass->GetProgramFile(NSBPass::PROGRAM_VERTEX, platform), "Shaders/skin.vsh");
        // The text in the file has two backslashes and so does the stored name: the parser does
        // not treat a backslash in a quoted string as an escape.
        EXPECT_STREQ(pass->GetProgramFile(NSBPass::PROGRAM_PIXEL, platform), "C Drive\\\\x.psh");
    }
    EXPECT_STREQ(pass->GetProgramEntryPoint(NSBPass::PROGRAM_VERTEX), "main");
    EXPECT_STREQ(pass->GetProgramShaderTarget(NSBPass::PROGRAM_VERTEX), "vs_2_0");
    EXPECT_STREQ(pass->GetProgramEntryPoint(NSBPass::PROGRAM_PIXEL), "entry");
    // A target that was left out reads as null and not as an empty string.
    EXPECT_EQ(pass->GetProgramShaderTarget(NSBPass::PROGRAM_PIXEL), nullptr);
}

TEST_F(NSFImplementationTest, ThePlatformProgramFormNamesTheFileForItsPlatforms)
{
    // Several blocks of one program type fill different platform slots of the same pass: a.vsh
    // goes to XENON, b.vsh to DX9 and PS3. Entry point and software processing have no slot for
    // each platform, so the values of the second block hold for the pass's vertex program as a
    // whole.
    EXPECT_EQ(ParseShader("IMPLEMENTATION I { PASS {\n"
                          "    VSPROGRAM { PLATFORM = XENON PROGRAM = a.vsh }\n"
                          "    VSPROGRAM { PLATFORM = DX9 | PS3 SOFTWAREVP = TRUE PROGRAM = b.vsh ENTRYPOINT = vmain }\n"
                          "    PSPROGRAM { PLATFORM = D3D10 PROGRAM = c.psh SHADERTARGET = ps_4_0 }\n"
                          "} }"),
              0);
    NSBPass* pass = Pass(0, 0);
    ASSERT_NE(pass, nullptr);
    EXPECT_EQ(Str(pass->GetProgramFile(NSBPass::PROGRAM_VERTEX, NSBPass::FILE_DX9)), "b.vsh");
    EXPECT_EQ(Str(pass->GetProgramFile(NSBPass::PROGRAM_VERTEX, NSBPass::FILE_XENON)), "a.vsh");
    EXPECT_EQ(Str(pass->GetProgramFile(NSBPass::PROGRAM_VERTEX, NSBPass::FILE_PS3)), "b.vsh");
    // No vertex block names D3D10, and the slot stays empty instead of taking over another
    // platform's file.
    EXPECT_EQ(Str(pass->GetProgramFile(NSBPass::PROGRAM_VERTEX, NSBPass::FILE_D3D10)), "(null)");
    EXPECT_EQ(Str(pass->GetProgramEntryPoint(NSBPass::PROGRAM_VERTEX)), "vmain");
    EXPECT_TRUE(pass->GetSoftwareVP());
    // Walks the platforms numbered below FILE_D3D10; the loop relies on the order of these
    // constants, so a platform numbered after it would not be checked here.
    for (uint32_t platform = 0; platform < NSBPass::FILE_D3D10; ++platform) {
        EXPECT_EQ(pass->GetProgramFile(NSBPass::PROGRAM_PIXEL, platform), nullptr);
    }
    EXPECT_EQ(Str(pass->GetProgramFile(NSBPass::PROGRAM_PIXEL, NSBPass::FILE_D3D10)), "c.psh");
    EXPECT_EQ(Str(pass->GetProgramShaderTarget(NSBPass::PROGRAM_PIXEL)), "ps_4_0");
    EXPECT_FALSE(pass->HasProgram(NSBPass::PROGRAM_GEOMETRY));
}

// SOFTWAREVP is part of the grammar of the vertex form alone. In a pixel block it is a syntax
// error, and the message lists the keywords that may follow PLATFORM there.
TEST_F(NSFImplementationTest, PixelProgramsHaveNoSoftwareVertexProcessing)
{
    EXPECT_EQ(ParseShader("IMPLEMENTATION I { PASS { PSPROGRAM { PLATFORM = DX9 SOFTWAREVP = TRUE } } }"), 1);
    ASSERT_EQ(InvalidInputs().size(), 1u);
    EXPECT_EQ(InvalidInputs()[0], "syntax error, unexpected SOFTWAREVP, expecting PROGRAM or ENTRYPOINT or SHADERTARGET");
}

// The reader marks software vertex processing required for a pass that asks for it; a compiled
// file that lacked the mark grew by the requirements record on its first load and save.
TEST_F(NSFImplementationTest, APassWithSoftwareVertexProcessingCompilesToAFileThatReadsBackAsWritten)
{
    const std::string pass = "PASS { VSPROGRAM { PLATFORM = DX9 SOFTWAREVP = TRUE PROGRAM = b.vsh } }";
    // The mark has to be set with no REQUIREMENTS block, with one before the pass that doesn't
    // mention it, and with one after the pass that says FALSE. In the last case the pass wins: the
    // later FALSE does not clear the mark.
    const std::string cases[] = {
        "IMPLEMENTATION I { " + pass + " }",
        "IMPLEMENTATION I { REQUIREMENTS { VSVERSION = v2.0 } " + pass + " }",
        "IMPLEMENTATION I { " + pass + " REQUIREMENTS { SOFTWAREVPREQUIRED = FALSE } }",
    };
    for (const std::string& text : cases) {
        ASSERT_EQ(ParseShader(text), 0) << text;
        ASSERT_NE(Implementation(0), nullptr) << text;
        const NSBRequirements* requirements = Implementation(0)->FindRequirements();
        // In the first case no REQUIREMENTS block was written, so a record here means that the
        // pass created it.
        ASSERT_NE(requirements, nullptr) << text;
        EXPECT_TRUE(requirements->GetSoftwareVPRequired()) << text;

        // Both names are the same in each round, so the files of the previous case are
        // overwritten; each comparison uses files saved in its own round.
        const std::string compiled = (m_kDir.Path() / "compiled.nsb").string();
        const std::string resaved = (m_kDir.Path() / "resaved.nsb").string();
        ASSERT_TRUE(Shader()->SaveBinary(compiled.c_str(), false)) << text;
        NSBShaderPtr loaded = new NSBShader;
        ASSERT_TRUE(loaded->LoadBinary(compiled.c_str())) << text;
        ASSERT_TRUE(loaded->SaveBinary(resaved.c_str(), false)) << text;
        // Comparing the bytes catches more than the mark itself: whatever the reader adds or drops
        // while loading would change the second file.
        EXPECT_EQ(test::ReadFileBytes(resaved), test::ReadFileBytes(compiled)) << text;
        EXPECT_TRUE(Reports().empty()) << text;
        NSFParser::ReleaseShaders();
    }
}

// The counterpart of the test above: the presence of SOFTWAREVP is not enough, its value must be
// TRUE. With FALSE the implementation keeps no requirements record, so FindRequirements returns
// null and not a record full of defaults.
TEST_F(NSFImplementationTest, APassWithoutSoftwareVertexProcessingAddsNoRequirements)
{
    ASSERT_EQ(ParseShader("IMPLEMENTATION I { PASS { VSPROGRAM { PLATFORM = DX9 SOFTWAREVP = FALSE PROGRAM = b.vsh } } }"),
              0);
    ASSERT_NE(Implementation(0), nullptr);
    EXPECT_EQ(Implementation(0)->FindRequirements(), nullptr);
}

} // namespace
