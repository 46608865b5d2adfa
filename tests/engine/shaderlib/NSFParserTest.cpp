// The shader-description parser: files of shader blocks, descriptions, attribute and global-attribute
// tables with every attribute form and range, objects and packing definitions, checked in the built
// tree and in the messages to standard output and to the registry; syntax errors and their texts.
#include "engine/shaderlib/NSFParser.h"

#include "NSFParseTest.h"
#include "engine/shaderlib/NSBShader.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using Attribute = NiShaderAttributeInfo;

// Adds attribute lookup to the parsing fixture, so a test can parse a text and then read the built
// attributes by name. The shaders it reads live until TearDown releases them or another parse
// replaces them, so pointers taken from the tree must not be kept across a second Parse.
class NSFParserTest : public NSFParseTest {
protected:
    // Looks in the ordinary attribute table of the first shader, not in the global one; tests of
    // GLOBAL_ATTRIBUTES fetch that table themselves. Gives null when the parse left no shader.
    // Inside the fixture this name hides the alias of the same name for plain calls.
    static NSBAttributeDesc* Attribute(const char* name)
    {
        NSBShader* shader = Shader();
        return shader ? shader->GetAttributeTable()->GetAttributeByName(name) : nullptr;
    }
};

// Reads an array attribute back as a flat list of floats, whatever its element type. A null
// attribute, or one for which GetArrayInfo fails, gives an empty list, so a comparison with
// expected values fails instead of crashing.
std::vector<float> ArrayValues(const NSBAttributeDesc* attribute)
{
    uint32_t type = 0;
    uint32_t size = 0;
    uint32_t count = 0;
    if (!attribute || !attribute->GetArrayInfo(type, size, count)) {
        return {};
    }
    // The size is in bytes for one element, so two POINT3 elements give 12 * 2 / 4 = 6 floats.
    // GetArray is then told the capacity in bytes, not in floats.
    std::vector<float> values(size * count / sizeof(float));
    EXPECT_TRUE(attribute->GetArray(values.data(), static_cast<uint32_t>(values.size() * sizeof(float))));
    return values;
}

// --- files and shader blocks ---

TEST_F(NSFParserTest, AnEmptyFileExpectsAShaderBlock)
{
    // For a file that could be read, the result matches the number of errors in the closing
    // "errors found" message, here 1.
    EXPECT_EQ(Parse(""), 1);
    // The quotes are empty because the offending token is the end of the file, which has no text
    // of its own.
    const std::string message = "Invalid identifier '' at line 1 (syntax error, unexpected $end, expecting NSFSHADER)\n";
    EXPECT_EQ(m_kOutput, "* ERROR: " + message + "*FAILURE! 1 errors found.\n");
    // One syntax error reaches the callback twice: first the error itself, then the summary for
    // the file. Both carry the path, which the text on standard output leaves out.
    ASSERT_EQ(Reports().size(), 2u);
    EXPECT_EQ(Reports()[0], "* ERROR: " + m_kPath + "\n" + message);
    EXPECT_EQ(Reports()[1], "* PARSE ERROR: " + m_kPath + "\n    FAILED - 1 errors found\n");
    for (const auto& report : m_kReports.GetReports()) {
        EXPECT_EQ(report.code, 1u);
        EXPECT_EQ(report.extraCode, 0u);
    }

    // The recorder keeps adding up over several parses in one test, so it is cleared before the
    // second one; otherwise InvalidInputs would also return the first file's error.
    m_kReports.Clear();
    EXPECT_EQ(Parse("// only a comment\n"), 1);
    EXPECT_EQ(InvalidInputs(), std::vector<std::string>{"syntax error, unexpected $end, expecting NSFSHADER"});
}

TEST_F(NSFParserTest, AFileThatCannotBeReadGivesMinusOneSilently)
{
    // Captures the output itself and calls ParseFile directly, because the Parse helper writes its
    // file first and so cannot produce a missing one. The -1 keeps an unreadable file apart from a
    // count of syntax errors.
    test::StdoutCapture output;
    EXPECT_EQ(NSFParser::ParseFile(nullptr), -1);
    EXPECT_EQ(NSFParser::ParseFile((m_kDir / "missing.nsf").string().c_str()), -1);
    EXPECT_EQ(output.Take(), "");
    EXPECT_TRUE(Reports().empty());
}

TEST_F(NSFParserTest, EachShaderBlockMakesANamedShaderWithItsJoinedDescription)
{
    // Two parts of 5000 characters must come back as one description of 10000, which guards
    // against a cut at a smaller buffer size.
    const std::string longPart(5000, 'x');
    // Adjacent strings are joined with nothing between them, so the spaces in "Calm and clear"
    // come from the strings themselves. The name Water is used twice on purpose: both blocks stay
    // separate shaders, in file order.
    EXPECT_EQ(Parse("NSFShader Water\n{\n    \"Calm \" \"and\" \" clear\"\n}\n"
                    "NSFShader Plain { }\n"
                    "NSFShader Water { \"" + longPart + "\" \"" + longPart + "\" }\n"),
              0);
    ASSERT_EQ(NSFParser::GetShaderCount(), 3u);
    EXPECT_STREQ(NSFParser::GetShader(0)->GetName(), "Water");
    EXPECT_STREQ(NSFParser::GetShader(0)->GetDescription(), "Calm and clear");
    EXPECT_STREQ(NSFParser::GetShader(1)->GetName(), "Plain");
    // A block without any string has a null description, not an empty one.
    EXPECT_EQ(NSFParser::GetShader(1)->GetDescription(), nullptr);
    EXPECT_STREQ(NSFParser::GetShader(2)->GetName(), "Water");
    EXPECT_EQ(std::string(NSFParser::GetShader(2)->GetDescription()), longPart + longPart);
    EXPECT_EQ(m_kOutput, "");
    EXPECT_TRUE(Reports().empty());
}

TEST_F(NSFParserTest, ASyntaxErrorIsReportedOnceAndTheRestOfTheFileIsSkipped)
{
    EXPECT_EQ(Parse("NSFShader First { }\n"
                    "NSFShader Second\n"
                    "{\n"
                    "    ATTRIBUTES { ATTRIB_FLOAT f ARTIST 1 }\n"
                    "}\n"
                    "} } ATTRIB ; /* never closed\n"),
              1);
    const std::vector<std::string> invalid = InvalidInputs();
    ASSERT_EQ(invalid.size(), 1u);
    EXPECT_EQ(invalid[0], "syntax error, unexpected N_INT, expecting N_FLOAT");
    EXPECT_NE(Reports()[0].find("Invalid identifier '1' at line 4 ("), std::string::npos) << Reports()[0];
    // The skipped rest is still read: its stray characters are echoed.
    EXPECT_NE(m_kOutput.find(";"), std::string::npos);
    EXPECT_NE(m_kOutput.find("*FAILURE! 1 errors found.\n"), std::string::npos);
    // The shader in which the error occurred stays in the list beside the complete one, so a
    // non-zero result does not mean an empty shader list.
    EXPECT_EQ(NSFParser::GetShaderCount(), 2u);
}

// The scanner knows these words as tokens, since the messages call them by token name, but the
// grammar does not accept them in these places.
TEST_F(NSFParserTest, UnusedKeywordsAreSyntaxErrors)
{
    const char* const cases[] = {"ATTRIBUTES { ATTRIB_STRING s ARTIST \"x\" }", "ATTRIBUTES { ATTRIB b ARTIST TRUE }",
                                 "_", "PROJECTED"};
    // Runs parallel to the cases by index: each entry is the token name expected in the message
    // for the text at the same position.
    const char* const unexpected[] = {"ATTRIB_STRING", "ATTRIB", "UNDERSCORE", "PROJECTED"};
    for (size_t i = 0; i < std::size(cases); ++i) {
        m_kReports.Clear();
        EXPECT_EQ(ParseShader(cases[i]), 1) << cases[i];
        ASSERT_EQ(InvalidInputs().size(), 1u) << cases[i];
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test; whatever the message lists after the token name is left open.
        EXPECT_EQ(InvalidInputs()[0].rfind(std::string("syntax error, unexpected ") + unexpected[i], 0), 0u)
            << InvalidInputs()[0];
    }
}

// --- attributes ---

TEST_F(NSFParserTest, FloatValuesNeedAPoint)
{
    // The scanner makes 1 an integer token and 1.0 a float token, and the grammar does not convert
    // between them, so a whole number is a syntax error here.
    EXPECT_EQ(ParseShader("ATTRIBUTES { ATTRIB_FLOAT f ARTIST 1 }"), 1);
    EXPECT_EQ(InvalidInputs(), std::vector<std::string>{"syntax error, unexpected N_INT, expecting N_FLOAT"});

    m_kReports.Clear();
    EXPECT_EQ(ParseShader("ATTRIBUTES { ATTRIB_FLOAT f ARTIST 1.0 }"), 0);
    NSBAttributeDesc* f = Attribute("f");
    ASSERT_NE(f, nullptr);
    float value = 0;
    EXPECT_TRUE(f->GetFloat(value));
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(f->IsRanged());
    EXPECT_FALSE(f->IsHidden());
    EXPECT_TRUE(Reports().empty());
}

TEST_F(NSFParserTest, ArraysArePaddedWithZeros)
{
    // Two POINT3 elements need six floats and two are given. The list fills the array from its
    // start across element borders, and the other four become zero without a report.
    EXPECT_EQ(ParseShader("ATTRIBUTES { ATTRIB_POINT3 p [2] HIDDEN 1.0, 2.0 }"), 0);
    NSBAttributeDesc* p = Attribute("p");
    ASSERT_NE(p, nullptr);
    // The qualifier before the colons finds the type alias, not the fixture's method of the same
    // name, because C++ ignores functions in that lookup. An array has its own attribute type; the
    // element type comes from GetArrayInfo.
    EXPECT_EQ(p->GetAttributeType(), Attribute::ATTRIB_TYPE_ARRAY);
    EXPECT_TRUE(p->IsHidden());
    uint32_t type = 0;
    uint32_t size = 0;
    uint32_t count = 0;
    ASSERT_TRUE(p->GetArrayInfo(type, size, count));
    EXPECT_EQ(type, Attribute::ATTRIB_TYPE_POINT3);
    EXPECT_EQ(size, 12u);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(ArrayValues(p), (std::vector<float>{1, 2, 0, 0, 0, 0}));
    EXPECT_TRUE(Reports().empty());
}

// Messages name the line of the token the parser looked at last: a construct that may go on (a list,
// an optional range) is complete only when the next token shows it does not.
TEST_F(NSFParserTest, ExtraFloatsAreReportedAndCut)
{
    EXPECT_EQ(ParseShader("ATTRIBUTES\n{\n    ATTRIB_FLOAT f ARTIST 1.0, 2.0\n}"), 0);
    ASSERT_EQ(m_kReports.GetReports().size(), 1u);
    EXPECT_EQ(Reports()[0], "* PARSE WARNING: " + m_kPath + "(6):\n    Expected 1 float values but found 2\n");
    // The warning has extra code 1, while the reports of a syntax error have 0.
    EXPECT_EQ(m_kReports.GetReports()[0].extraCode, 1u);
    float value = 0;
    ASSERT_NE(Attribute("f"), nullptr);
    EXPECT_TRUE(Attribute("f")->GetFloat(value));
    EXPECT_EQ(value, 1.0f);
}

// A range on an unsigned attribute parses in both tables, but in the global one it is dropped: the
// value is still 5 and the attribute is not ranged.
TEST_F(NSFParserTest, UnsignedRangesApplyOnlyOutsideTheGlobalTable)
{
    struct RangeCase {
        const char* block;
        const char* range;
        bool ranged;
        uint32_t minimum;
        uint32_t maximum;
    };
    // Range limits may be written as floats and are truncated, not rounded: 1.9 and 10.7 give 1
    // and 10.
    const RangeCase cases[] = {
        {"GLOBAL_ATTRIBUTES", "[1 10]", false, 0, 0},
        {"ATTRIBUTES", "[1 10]", true, 1, 10},
        {"ATTRIBUTES", "[1.9 10.7]", true, 1, 10},
        {"ATTRIBUTES", "", false, 0, 0},
    };
    for (const RangeCase& c : cases) {
        const std::string text = std::string(c.block) + " { ATTRIB_UINT u ARTIST 5 " + c.range + " }";
        ASSERT_EQ(ParseShader(text), 0) << text;
        // Each parse replaces the shaders of the one before, so index 0 is the shader of the
        // current case.
        NSBShader* shader = NSFParser::GetShader(0);
        const bool global = std::string(c.block) == "GLOBAL_ATTRIBUTES";
        NSBAttributeDesc* u =
            (global ? shader->GetGlobalAttributeTable() : shader->GetAttributeTable())->GetAttributeByName("u");
        ASSERT_NE(u, nullptr) << text;
        uint32_t value = 0;
        EXPECT_TRUE(u->GetUnsignedInt(value));
        EXPECT_EQ(value, 5u);
        EXPECT_EQ(u->IsRanged(), c.ranged) << text;
        // The start value 99 occurs in no case, so a limit that the getter leaves unset shows up
        // as a mismatch.
        uint32_t minimum = 99;
        uint32_t maximum = 99;
        if (c.ranged) {
            EXPECT_TRUE(u->GetUnsignedIntRange(minimum, maximum));
            EXPECT_EQ(minimum, c.minimum) << text;
            EXPECT_EQ(maximum, c.maximum) << text;
        }
    }
}

TEST_F(NSFParserTest, TexturesWithoutASlotCountFromZero)
{
    // Textures without a slot are numbered by a counter of their own that an explicit slot does
    // not move: base gets 0, fixed asks for 5, and glow gets 1, not 6. The file name may be quoted
    // or bare, and the backslash in a quoted one is kept as it stands, not read as an escape.
    EXPECT_EQ(ParseShader("ATTRIBUTES\n{\n"
                          "    ATTRIB_TEXTURE base ARTIST\n"
                          "    ATTRIB_TEXTURE fixed ARTIST 5 \"Maps\\fixed.dds\"\n"
                          "    ATTRIB_TEXTURE glow HIDDEN glow/map.dds\n"
                          "}"),
              0);
    struct Expected {
        const char* name;
        uint32_t slot;
        const char* file;
    };
    const Expected expected[] = {{"base", 0, nullptr}, {"fixed", 5, "Maps\\fixed.dds"}, {"glow", 1, "glow/map.dds"}};
    for (const Expected& e : expected) {
        NSBAttributeDesc* texture = Attribute(e.name);
        ASSERT_NE(texture, nullptr) << e.name;
        uint32_t slot = 99;
        const char* file = nullptr;
        EXPECT_TRUE(texture->GetTexture(slot, file));
        EXPECT_EQ(slot, e.slot) << e.name;
        if (e.file) {
            EXPECT_STREQ(file, e.file);
        } else {
            EXPECT_EQ(file, nullptr);
        }
    }
    EXPECT_TRUE(Attribute("glow")->IsHidden());
}

TEST_F(NSFParserTest, ADuplicateNameIsReportedAndTheFirstStays)
{
    EXPECT_EQ(ParseShader("ATTRIBUTES\n{\n    ATTRIB_FLOAT f ARTIST 1.0\n    ATTRIB_FLOAT F ARTIST 2.0\n}"), 0);
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports()[0], "* PARSE ERROR: " + m_kPath + "\n    AddAttribDesc_Float at line 7\n    Desc name = F\n");
    float value = 0;
    EXPECT_TRUE(Attribute("f")->GetFloat(value));
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(NSFParser::GetShader(0)->GetAttributeTable()->GetAttributeCount(), 1u);
}

TEST_F(NSFParserTest, AnEmptyAttributeBlockIsASyntaxError)
{
    // An attribute block needs at least one attribute, whereas a shader block may be empty.
    EXPECT_EQ(ParseShader("ATTRIBUTES { }"), 1);
    EXPECT_EQ(InvalidInputs(), std::vector<std::string>{"syntax error, unexpected R_ACCOLADE"});
}

TEST_F(NSFParserTest, BuildsEveryAttributeForm)
{
    // Covers the attribute forms in one parse that must give no report. Ranges are written as the
    // low tuple, then the high one, with as many components as the value: a colour of three floats
    // has limits of three, one of four has limits of four.
    EXPECT_EQ(ParseShader("ATTRIBUTES\n{\n"
                          "    ATTRIB_BOOL on ARTIST TRUE\n"
                          "    ATTRIB_POINT2 offset ARTIST 1.0, 2.0 [(0.0, -1.0) (4.0, 5.0)]\n"
                          "    ATTRIB_POINT4 weights HIDDEN 1.0, 2.0, 3.0, 4.0 [(0.0, 0.0, 0.0, 0.0) (9.0, 9.0, 9.0, 9.0)]\n"
                          "    ATTRIB_FLOAT bias ARTIST 0.5 [-1.0 1.0]\n"
                          "    ATTRIB_MATRIX3 rotation ARTIST 1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0\n"
                          "    ATTRIB_TRANSFORM world ARTIST 1.0\n"
                          "    ATTRIB_TRANSFORM bones [2] ARTIST 1.0\n"
                          "    ATTRIB_COLOR tint ARTIST 0.5, 0.25, 1.0 [(0.0, 0.0, 0.0) (1.0, 1.0, 1.0)]\n"
                          "    ATTRIB_COLOR fade ARTIST 0.5, 0.25, 1.0, 0.75 [(0.0, 0.0, 0.0, 0.5) (1.0, 1.0, 1.0, 1.0)]\n"
                          "    ATTRIB_COLOR dark ARTIST 0.5\n"
                          "}\n"
                          "GLOBAL_ATTRIBUTES { ATTRIB_BOOL shared HIDDEN FALSE }"),
              0);
    EXPECT_TRUE(Reports().empty());

    bool on = false;
    EXPECT_TRUE(Attribute("on")->GetBool(on));
    EXPECT_TRUE(on);

    NiPoint2 offset;
    NiPoint2 low;
    NiPoint2 high;
    EXPECT_TRUE(Attribute("offset")->GetPoint2(offset));
    EXPECT_TRUE(Attribute("offset")->GetPoint2Range(low, high));
    EXPECT_EQ(offset.x, 1.0f);
    EXPECT_EQ(offset.y, 2.0f);
    EXPECT_EQ(low.y, -1.0f);
    EXPECT_EQ(high.x, 4.0f);

    float weights[4] = {};
    float weightsLow[4] = {};
    float weightsHigh[4] = {};
    EXPECT_TRUE(Attribute("weights")->GetPoint4(weights));
    EXPECT_TRUE(Attribute("weights")->GetPoint4Range(weightsLow, weightsHigh));
    EXPECT_EQ(weights[3], 4.0f);
    EXPECT_EQ(weightsHigh[2], 9.0f);
    EXPECT_TRUE(Attribute("weights")->IsHidden());

    float bias = 0;
    float biasLow = 0;
    float biasHigh = 0;
    EXPECT_TRUE(Attribute("bias")->GetFloatRange(biasLow, biasHigh));
    EXPECT_TRUE(Attribute("bias")->GetFloat(bias));
    EXPECT_EQ(bias, 0.5f);
    EXPECT_EQ(biasLow, -1.0f);
    EXPECT_EQ(biasHigh, 1.0f);

    NiMat3 rotation;
    EXPECT_TRUE(Attribute("rotation")->GetMatrix3(rotation));
    EXPECT_EQ(Attribute("rotation")->GetAttributeType(), Attribute::ATTRIB_TYPE_MATRIX3);

    float world[16] = {};
    EXPECT_TRUE(Attribute("world")->GetMatrix4(world));
    // The single 1.0 fills just the first element and the rest is zero, so a short list does not
    // give an identity matrix.
    EXPECT_EQ(world[0], 1.0f);
    EXPECT_EQ(world[15], 0.0f);
    std::vector<float> bones = ArrayValues(Attribute("bones"));
    // Two transforms of 16 floats each.
    ASSERT_EQ(bones.size(), 32u);
    EXPECT_EQ(bones[0], 1.0f);

    NiColorRGBA colour;
    NiColorRGBA colourLow;
    NiColorRGBA colourHigh;
    EXPECT_TRUE(Attribute("tint")->GetColor(colour));
    EXPECT_TRUE(Attribute("tint")->GetColorRange(colourLow, colourHigh));
    EXPECT_EQ(colour.g, 0.25f);
    // A colour given by three floats gets an alpha of 1.
    EXPECT_EQ(colour.a, 1.0f);
    EXPECT_EQ(colourHigh.r, 1.0f);
    EXPECT_TRUE(Attribute("fade")->GetColor(colour));
    EXPECT_TRUE(Attribute("fade")->GetColorRange(colourLow, colourHigh));
    EXPECT_EQ(colour.a, 0.75f);
    EXPECT_EQ(colourLow.a, 0.5f);
    // With a single float just red is set and green becomes zero; too few floats are not reported,
    // unlike too many.
    EXPECT_TRUE(Attribute("dark")->GetColor(colour));
    EXPECT_EQ(colour.r, 0.5f);
    EXPECT_EQ(colour.g, 0.0f);

    // Starts as the opposite of the expected value, so that the FALSE must come from the
    // attribute.
    bool shared = true;
    NSBAttributeDesc* global = NSFParser::GetShader(0)->GetGlobalAttributeTable()->GetAttributeByName("shared");
    ASSERT_NE(global, nullptr);
    EXPECT_TRUE(global->GetBool(shared));
    EXPECT_FALSE(shared);
    EXPECT_TRUE(global->IsHidden());
}

TEST_F(NSFParserTest, ColoursTakeThreeOrFourFloats)
{
    // Five floats are one too many: the first four are kept, so alpha is 0.4, and the fifth is
    // dropped with a warning.
    EXPECT_EQ(ParseShader("ATTRIBUTES { ATTRIB_COLOR c ARTIST 0.1, 0.2, 0.3, 0.4, 0.5 }"), 0);
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports()[0], "* PARSE WARNING: " + m_kPath + "(3):\n    Expected 3 or 4 float values but found 5\n");
    NiColorRGBA colour;
    EXPECT_TRUE(Attribute("c")->GetColor(colour));
    EXPECT_EQ(colour.a, 0.4f);
}

TEST_F(NSFParserTest, CountsBeyondWhatAnAttributeHoldsFailTheAttribute)
{
    EXPECT_EQ(ParseShader("ATTRIBUTES\n{\n"
                          "    ATTRIB_MATRIX3 many [100000] ARTIST 1.0\n"
                          "    ATTRIB_FLOAT negative [-1] ARTIST 1.0\n"
                          "    ATTRIB_FLOAT fine [3] ARTIST 1.0\n"
                          "}"),
              0);
    EXPECT_EQ(Reports(), (std::vector<std::string>{
                             "* PARSE ERROR: " + m_kPath + "\n    AddAttribDesc_Matrix3 at line 6\n    Desc name = many\n",
                             "* PARSE ERROR: " + m_kPath + "\n    AddAttribDesc_Float at line 7\n    Desc name = negative\n"}));
    EXPECT_EQ(Attribute("many"), nullptr);
    EXPECT_EQ(Attribute("negative"), nullptr);
    EXPECT_EQ(ArrayValues(Attribute("fine")), (std::vector<float>{1, 0, 0}));
}

// --- objects ---

TEST_F(NSFParserTest, ObjectsAreAddedWithTheirKindAndIndex)
{
    EXPECT_EQ(ParseShader("OBJECTS\n{\n"
                          "    EFFECT_POINTLIGHT 0 Light0\n"
                          "    EFFECT_ENVIRONMENTMAP 1 Env\n"
                          "    EFFECT_FOGMAP 2 light0\n"
                          "}"),
              0);
    NSBObjectTable* objects = NSFParser::GetShader(0)->GetObjectTable();
    ASSERT_EQ(objects->GetObjectCount(), 2u);
    EXPECT_EQ(objects->GetObjectByName("Light0")->GetType(), 2);
    EXPECT_EQ(objects->GetObjectByName("Env")->GetType(), 8);
    EXPECT_EQ(objects->GetObjectByName("Env")->GetIndex(), 1);
    EXPECT_EQ(Reports(), std::vector<std::string>{"* PARSE ERROR: " + m_kPath +
                                                  "\n    AddObject at line 7\n    Object name = light0\n"});
}

// --- packing definitions ---

using Entry = std::array<uint32_t, 7>;  // stream, register, input, type, tessellator, usage, usage index

// Copies the entries into plain arrays that can be compared at once. The definition must not be
// null. It keeps the position of the walk itself, so two walks over the same definition must not
// be mixed.
std::vector<Entry> Entries(NSBPackingDef* definition)
{
    std::vector<Entry> entries;
    for (const NSBPackingDef::Entry* e = definition->GetFirstEntry(); e; e = definition->GetNextEntry()) {
        entries.push_back({e->m_uiStream, e->m_uiRegister, e->m_uiInput, e->m_uiType, e->m_uiTessellation,
                           e->m_uiUsage, e->m_uiUsageIndex});
    }
    return entries;
}

TEST_F(NSFParserTest, PackingEntriesKeepTheStreamAcrossDefinitions)
{
    // Parts left out get defaults: type 0x7FFFFFFF, tessellator 0, usage 14 and usage index 0.
    // PDP_EXTRADATA takes two numbers: the first goes into the input code with the top bit set, 4
    // giving 0x80000004, and the second is the register, 9.
    EXPECT_EQ(ParseShader("PACKINGDEF First\n{\n"
                          "    PD_STREAM 1\n"
                          "    PDP_POSITION 0 PDT_FLOAT3\n"
                          "    PDP_NORMAL 3\n"
                          "    PDP_TEXCOORD0 7 PDT_FLOAT2 PDTESS_LOOKUP PDU_TEXCOORD 2\n"
                          "    PDP_EXTRADATA 4 9 PDT_D3DCOLOR\n"
                          "    PD_FIXEDFUNCTION TRUE\n"
                          "}\n"
                          "PACKINGDEF Second\n{\n"
                          "    PDP_DIFFUSE 2 PDT_UBYTE4N\n"
                          "    PD_STREAM 0\n"
                          "    PDP_BLENDWEIGHT 1 PDT_FLOAT4\n"
                          "}"),
              0);
    NSBShader* shader = NSFParser::GetShader(0);
    NSBPackingDef* first = shader->GetPackingDef("First", false);
    NSBPackingDef* second = shader->GetPackingDef("Second", false);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Entries(first), (std::vector<Entry>{{1, 0, 0, 2, 0, 14, 0},
                                                  {1, 3, 3, 0x7FFFFFFF, 0, 14, 0},
                                                  {1, 7, 5, 1, 5, 5, 2},
                                                  {1, 9, 0x80000004, 4, 0, 14, 0}}));
    EXPECT_TRUE(first->GetFixedFunction());
    // The first entry is still in stream 1, set in the definition before; PD_STREAM 0 changes just
    // the entries after it. The fixed-function flag, by contrast, belongs to one definition and is
    // not carried over.
    EXPECT_EQ(Entries(second), (std::vector<Entry>{{1, 2, 4, 20, 0, 14, 0}, {0, 1, 1, 3, 0, 14, 0}}));
    EXPECT_FALSE(second->GetFixedFunction());
    EXPECT_TRUE(Reports().empty());
}

TEST_F(NSFParserTest, TheStreamStartsAtZeroInEachShader)
{
    // The stream outlives a definition but not a shader: A leaves it at 3, and the entry in B is
    // in stream 0 again.
    EXPECT_EQ(Parse("NSFShader A { PACKINGDEF P { PD_STREAM 3 PDP_POSITION 0 } }\n"
                    "NSFShader B { PACKINGDEF P { PDP_POSITION 0 } }\n"),
              0);
    EXPECT_EQ(Entries(NSFParser::GetShader(1)->GetPackingDef("P", false))[0][0], 0u);
}

TEST_F(NSFParserTest, InputsWithoutABinaryCodeAreReportedAndLeftOut)
{
    // An entry whose input has no code is dropped whole, even with valid type, tessellator and
    // usage. The remaining entries are kept and the result stays 0.
    EXPECT_EQ(ParseShader("PACKINGDEF P\n{\n"
                          "    PDP_POSITION 0 PDT_FLOAT3\n"
                          "    PDP_PSIZE 5 PDT_FLOAT1\n"
                          "    PDP_SPECULAR 6\n"
                          "    PDP_POSITION2 7\n"
                          "    PDP_NORMAL2 8 PDT_FLOAT3 PDTESS_DEFAULT PDU_NORMAL 1\n"
                          "}"),
              0);
    EXPECT_EQ(Entries(NSFParser::GetShader(0)->GetPackingDef("P", false)),
              (std::vector<Entry>{{0, 0, 0, 2, 0, 14, 0}}));
    // The report uses one fixed name for each input, which can differ from the word in the file:
    // PDP_PSIZE appears as PDP_POINTSIZE and PDP_SPECULAR as PDP_COLOR2.
    const char* const keywords[] = {"PDP_POINTSIZE", "PDP_COLOR2", "PDP_POSITION2", "PDP_NORMAL2"};
    ASSERT_EQ(Reports().size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(Reports()[i], "* PARSE ERROR: " + m_kPath + "\n    PackingDefinition input " + keywords[i] +
                                    " has no binary input code\n    at line " + std::to_string(6 + i) +
                                    "\n    NOT ADDED!\n");
    }
}

} // namespace
