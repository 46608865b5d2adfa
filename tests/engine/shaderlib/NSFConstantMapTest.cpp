// Shader-description constant maps: which map each block fills, platform blocks, and every entry form
// (predefined and bone-matrix mappings, scene objects, attributes, globals, literal constants and
// operators) as the entries of the built NSBConstantMap, with the reports of the failing ones.
#include "engine/shaderlib/NSFParser.h"

#include "NSFParseTest.h"
#include "engine/shaderlib/NSBShader.h"
#include "engine/shaderlib/NSFParseContext.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Attribute = NiShaderAttributeInfo;

// A flat copy of one map entry, so that whole lists can be compared in one EXPECT_EQ. The value
// bytes of an entry are not part of it; tests that care about them read GetData through Floats or
// check GetDataSize and GetDataStride.
struct Entry {
    std::string key;
    uint32_t flags;
    uint32_t extra;
    uint32_t shaderRegister;
    uint32_t registerCount;
    std::string variable;
    // Compares each of the six fields. A field added to Entry must be added here and in operator<<
    // too, or a difference in it passes unnoticed or can't be seen in the failure text.
    bool operator==(const Entry& other) const
    {
        return key == other.key && flags == other.flags && extra == other.extra &&
               shaderRegister == other.shaderRegister && registerCount == other.registerCount &&
               variable == other.variable;
    }
};

// Found by gtest when a comparison fails. Flags and extra print in hex because they are packed bit
// fields; std::dec comes back before the registers, so kNoRegister shows as 4294967295.
std::ostream& operator<<(std::ostream& stream, const Entry& entry)
{
    return stream << "(" << entry.key << ", 0x" << std::hex << entry.flags << ", 0x" << entry.extra << std::dec << ", "
                  << entry.shaderRegister << ", " << entry.registerCount << ", " << entry.variable << ")";
}

// An entry without a variable name returns null, which must not reach std::string, so it becomes
// "". The key gets no such check: an entry passed in must have one.
Entry ToEntry(const NiShaderConstantEntry& entry)
{
    const char* variable = entry.GetVariableName();
    return {static_cast<const char*>(entry.GetKey()), entry.GetFlags(), entry.GetExtra(), entry.GetShaderRegister(),
            entry.GetRegisterCount(), variable ? variable : ""};
}

// Collects the entries outside platform blocks in map order. GetNextEntry takes no position, so
// the map itself remembers where the walk stands; don't start a second walk of the same map inside
// this one. A null map gives an empty list, which fails against expected entries without a crash
// but would equal an expected empty list.
std::vector<Entry> MainEntries(NSBConstantMap* map)
{
    std::vector<Entry> entries;
    for (NiShaderConstantEntry* entry = map ? map->GetFirstEntry() : nullptr; entry; entry = map->GetNextEntry()) {
        entries.push_back(ToEntry(*entry));
    }
    return entries;
}

// The same walk over the list of one platform. The platform goes into the first call and into each
// following one, since the map keeps a list for each.
std::vector<Entry> PlatformEntries(NSBConstantMap* map, uint32_t platform)
{
    std::vector<Entry> entries;
    for (NiShaderConstantEntry* entry = map ? map->GetFirstPlatformEntry(platform) : nullptr; entry;
         entry = map->GetNextPlatformEntry(platform)) {
        entries.push_back(ToEntry(*entry));
    }
    return entries;
}

// Copies the value bytes out as floats; memcpy asks nothing of the alignment of the stored data.
// The size is cut to whole floats: 16 bytes give four values, a one-byte bool gives none. A null
// entry or one without data gives an empty list.
std::vector<float> Floats(const NiShaderConstantEntry* entry)
{
    if (!entry || !entry->GetData()) {
        return {};
    }
    std::vector<float> values(entry->GetDataSize() / sizeof(float));
    std::memcpy(values.data(), entry->GetData(), values.size() * sizeof(float));
    return values;
}

// The shader register of an entry that was written with a variable name in place of a register
// number.
constexpr uint32_t kNoRegister = 0xFFFFFFFF;

// Attributes and objects the entries below refer to.
const char kTables[] =
    "ATTRIBUTES\n{\n"
    "    ATTRIB_BOOL on ARTIST TRUE\n"
    "    ATTRIB_UINT count ARTIST 7\n"
    "    ATTRIB_FLOAT scale ARTIST 2.5\n"
    "    ATTRIB_POINT2 offset ARTIST 1.0, 2.0\n"
    "    ATTRIB_POINT3 axis ARTIST 1.0, 2.0, 3.0\n"
    "    ATTRIB_POINT4 plane ARTIST 1.0, 2.0, 3.0, 4.0\n"
    "    ATTRIB_MATRIX3 rotation ARTIST 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0\n"
    "    ATTRIB_TRANSFORM frame ARTIST 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0\n"
    "    ATTRIB_COLOR tint ARTIST 0.25, 0.5, 0.75\n"
    "    ATTRIB_POINT3 path [2] ARTIST 1.0, 2.0, 3.0, 4.0, 5.0, 6.0\n"
    "    ATTRIB_TEXTURE base ARTIST 3\n"
    "}\n"
    "GLOBAL_ATTRIBUTES { ATTRIB_POINT4 sun ARTIST 0.0, 1.0, 0.0, 0.0 }\n"
    "OBJECTS { EFFECT_POINTLIGHT 2 lamp EFFECT_ENVIRONMENTMAP 1 sky }\n";

// The accessors look the tree up afresh from Shader() on each call and return null as soon as a
// level is missing. They therefore stay usable after ReleaseShaders and another parse, while a map
// or pass pointer kept from before the release does not.
class NSFConstantMapTest : public NSFParseTest {
protected:
    static NSBImplementation* Implementation() { return Shader() ? Shader()->GetImplementationByIndex(0) : nullptr; }
    static NSBPass* Pass(unsigned int index = 0)
    {
        return Implementation() ? Implementation()->GetPass(index, false) : nullptr;
    }
    // The first vertex map of pass 0 (made by the parse when the block was there).
    static NSBConstantMap* VertexMap() { return Pass() ? Pass()->GetVertexConstantMap(0) : nullptr; }
    // The pixel counterpart of VertexMap, filled by a PS_CONSTANTMAP block of pass 0.
    static NSBConstantMap* PixelMap() { return Pass() ? Pass()->GetPixelConstantMap(0) : nullptr; }

    // One pass of one implementation whose vertex map holds the entries; the shader has kTables.
    int ParseVertexMap(const std::string& entries)
    {
        return ParseShader(std::string(kTables) + "IMPLEMENTATION I\n{\nPASS\n{\nVS_CONSTANTMAP\n{\n" + entries +
                           "\n}\n}\n}");
    }
    int ParsePixelMap(const std::string& entries)
    {
        // Differs from the vertex form in the block keyword alone, so the same entries can be
        // tried under both program types.
        return ParseShader(std::string(kTables) + "IMPLEMENTATION I\n{\nPASS\n{\nPS_CONSTANTMAP\n{\n" + entries +
                           "\n}\n}\n}");
    }
};

// --- blocks ---

TEST_F(NSFConstantMapTest, EachBlockFillsTheNextMapOfItsPassOrImplementation)
{
    // Each block holds one predefined entry with a name of its own, so the first key of a map
    // tells which block filled it. The implementation has one block before its passes and one
    // after them, and pass 0 has a pixel block between two vertex blocks, to show that these
    // counters do not disturb each other.
    EXPECT_EQ(ParseShader("IMPLEMENTATION I\n{\n"
                          "    VS_CONSTANTMAP { CM_DEFINED World 0 0 }\n"
                          "    PASS\n    {\n"
                          "        VS_CONSTANTMAP { CM_DEFINED View 0 0 }\n"
                          "        PS_CONSTANTMAP { CM_DEFINED Proj 0 0 }\n"
                          "        VS_CONSTANTMAP { CM_DEFINED ViewProj 0 0 }\n"
                          "    }\n"
                          "    PASS { VS_CONSTANTMAP { CM_DEFINED InvView 0 0 } }\n"
                          "    VS_CONSTANTMAP { CM_DEFINED InvWorld 0 0 }\n"
                          "}\n"
                          "IMPLEMENTATION J { VS_CONSTANTMAP { CM_DEFINED WorldView 0 0 } }"),
              0);
    // Returns "" for a missing map as well as for an empty one, so a block that landed elsewhere
    // shows up as a wrong key instead of a null dereference.
    auto keyOf = [](NSBConstantMap* map) { return map && map->GetFirstEntry() ? std::string(map->GetFirstEntry()->GetKey()) : ""; };
    NSBImplementation* implementation = Implementation();
    ASSERT_NE(implementation, nullptr);
    EXPECT_EQ(keyOf(implementation->GetVertexConstantMap(0)), "World");
    // The block after the two passes gets index 1: the vertex maps inside the passes did not
    // advance the implementation's own counter, nor did they reset it.
    EXPECT_EQ(keyOf(implementation->GetVertexConstantMap(1)), "InvWorld");
    EXPECT_EQ(keyOf(Pass(0)->GetVertexConstantMap(0)), "View");
    EXPECT_EQ(keyOf(Pass(0)->GetVertexConstantMap(1)), "ViewProj");
    // Index 0 although a vertex block came first, since vertex and pixel maps are counted apart.
    EXPECT_EQ(keyOf(Pass(0)->GetPixelConstantMap(0)), "Proj");
    EXPECT_EQ(keyOf(Pass(1)->GetVertexConstantMap(0)), "InvView");
    // View and ViewProj. The pixel block of this pass and the two maps of the implementation are
    // not in this count.
    EXPECT_EQ(Pass(0)->GetConstantMaps(NSBPass::PROGRAM_VERTEX)->GetCount(), 2u);
    EXPECT_EQ(Pass(0)->GetPixelConstantMap(0)->GetProgramType(), NSBConstantMap::PROGRAM_PIXEL);
    // The counters start again in each implementation.
    EXPECT_EQ(keyOf(Shader()->GetImplementationByIndex(1)->GetVertexConstantMap(0)), "WorldView");
}

TEST_F(NSFConstantMapTest, PlatformBlocksFillThePlatformLists)
{
    // The platform blocks stand between two plain entries, so the test also sees that the main
    // list resumes after a block ends. The registers 0, 4, 8, 12 and 16 are all different, which
    // tells the entries apart by more than their names.
    EXPECT_EQ(ParseVertexMap("CM_DEFINED World 0 0\n"
                             "{ PLATFORM = DX9 | XENON CM_DEFINED View 4 0 CM_DEFINED Proj 8 0 }\n"
                             "{ PLATFORM = D3D10 CM_DEFINED WorldViewProj 12 0 }\n"
                             "CM_DEFINED InvWorld 16 0"),
              0);
    NSBConstantMap* map = VertexMap();
    EXPECT_EQ(MainEntries(map), (std::vector<Entry>{{"World", 0x20000000, 0, 0, 0, ""},
                                                    {"InvWorld", 0x20000000, 0, 16, 0, ""}}));
    // A block naming two platforms puts its entries into both lists, in the same order.
    const std::vector<Entry> both = {{"View", 0x20000000, 0, 4, 0, ""}, {"Proj", 0x20000000, 0, 8, 0, ""}};
    EXPECT_EQ(PlatformEntries(map, NSBConstantMap::PLATFORM_DX9), both);
    EXPECT_EQ(PlatformEntries(map, NSBConstantMap::PLATFORM_XENON), both);
    // No block names PS3, and the plain entries World and InvWorld do not show up in a platform's
    // list either.
    EXPECT_EQ(PlatformEntries(map, NSBConstantMap::PLATFORM_PS3), std::vector<Entry>{});
    EXPECT_EQ(PlatformEntries(map, NSBConstantMap::PLATFORM_D3D10),
              (std::vector<Entry>{{"WorldViewProj", 0x20000000, 0, 12, 0, ""}}));
}

TEST_F(NSFConstantMapTest, APlatformBlockInsideAPlatformBlockFailsTheFile)
{
    // The nesting is reported once and makes the parse return 1, but parsing goes on: the inner
    // block still switches the platform to XENON for View, and Proj, which follows the inner
    // closing brace, lands in the main list and not in the DX9 one.
    EXPECT_EQ(ParseVertexMap("{ PLATFORM = DX9 { PLATFORM = XENON CM_DEFINED View 0 0 } CM_DEFINED Proj 4 0 }"), 1);
    EXPECT_EQ(InvalidInputs(), std::vector<std::string>{"Syntax Error: Embedded ConstantMap Platform-block"});
    // The inner block's end also ends the outer block's platform entries.
    EXPECT_EQ(PlatformEntries(VertexMap(), NSBConstantMap::PLATFORM_XENON),
              (std::vector<Entry>{{"View", 0x20000000, 0, 0, 0, ""}}));
    EXPECT_EQ(MainEntries(VertexMap()), (std::vector<Entry>{{"Proj", 0x20000000, 0, 4, 0, ""}}));
}

// --- predefined and bone-matrix entries ---

TEST_F(NSFConstantMapTest, PredefinedEntriesByRegisterOrVariable)
{
    // The second field is a register number or a variable name, the last one the extra value.
    // "WorldViewProj 0 5" gives register 0 and extra 5; "fogVar 2" gives kNoRegister, the variable
    // and extra 2. A key containing a space has to be quoted.
    EXPECT_EQ(ParseVertexMap("CM_DEFINED WorldViewProj 0 5\nCM_DEFINED \"Fog Density\" fogVar 2"), 0);
    EXPECT_EQ(MainEntries(VertexMap()), (std::vector<Entry>{{"WorldViewProj", 0x20000000, 5, 0, 0, ""},
                                                            {"Fog Density", 0x20000000, 2, kNoRegister, 0, "fogVar"}}));
}

// The last two numbers of a bone entry are the first bone and the bone count. They are packed into
// extra as count << 16 | first: "2 10" becomes 0xA0002, "1 20" becomes 0x140001. The register
// count is bones times rows, so 30 bones of BONEMATRIX3 take 90 registers and 10 of BONEMATRIX4
// take 40. The key is stored in mixed case, whatever the text used.
TEST_F(NSFConstantMapTest, BoneMatricesSetTheImplementationsSkinningLayout)
{
    struct Case {
        const char* entry;
        Entry expected;
        // Registers taken by one bone: 3 for the MATRIX3 names, 4 for the MATRIX4 names.
        uint32_t rows;
        // 1 for the BONEMATRIX entries and 0 for the SKINBONEMATRIX ones, independent of the row
        // count.
        uint32_t calcMethod;
    };
    const Case cases[] = {
        {"CM_DEFINED BONEMATRIX3 20 0 30", {"BoneMatrix3", 0x20000000, 0x1E0000, 20, 90, ""}, 3, 1},
        {"CM_DEFINED BONEMATRIX4 bones 2 10", {"BoneMatrix4", 0x20000000, 0xA0002, kNoRegister, 40, "bones"}, 4, 1},
        {"CM_DEFINED SKINBONEMATRIX3 \"skin\" 0 4", {"SkinBoneMatrix3", 0x20000000, 0x40000, kNoRegister, 12, "skin"}, 3, 0},
        {"CM_DEFINED SKINBONEMATRIX4 8 1 20", {"SkinBoneMatrix4", 0x20000000, 0x140001, 8, 80, ""}, 4, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseVertexMap(c.entry), 0) << c.entry;
        EXPECT_EQ(MainEntries(VertexMap()), std::vector<Entry>{c.expected}) << c.entry;
        // A pass's map sets the requirements of its implementation.
        const NSBRequirements* requirements = Implementation()->FindRequirements();
        // The parsed text has no REQUIREMENTS block, so this record exists because the bone entry
        // created it. The assert guards the two reads below.
        ASSERT_NE(requirements, nullptr) << c.entry;
        EXPECT_EQ(requirements->GetBoneMatrixRegisters(), c.rows) << c.entry;
        EXPECT_EQ(requirements->GetBoneCalcMethod(), c.calcMethod) << c.entry;
        // Drops this round's shader so that the lookups of the next round cannot find it. The
        // requirements pointer belongs to that shader and must not be used past this call.
        NSFParser::ReleaseShaders();
    }
}

// --- object entries ---

TEST_F(NSFConstantMapTest, ObjectEntriesNameTheirObjectInTheKey)
{
    // The key is built as mapping@@object, which keeps two mappings of the same object, or one
    // mapping of two objects, apart in the map. Extra takes the number from the OBJECTS block, 2
    // for lamp and 1 for sky. The low flag bits follow the object's type: 0x200 for the point
    // light, 0x800 for the environment map.
    EXPECT_EQ(ParseVertexMap("CM_OBJECT lamp WorldPosition 4\nCM_OBJECT lamp Diffuse lampColour\n"
                             "CM_OBJECT sky WorldProjectionMatrix 8"),
              0);
    EXPECT_EQ(MainEntries(VertexMap()), (std::vector<Entry>{{"WorldPosition@@lamp", 0x60000200, 2, 4, 0, ""},
                                                            {"Diffuse@@lamp", 0x60000200, 2, kNoRegister, 0, "lampColour"},
                                                            {"WorldProjectionMatrix@@sky", 0x60000800, 1, 8, 0, ""}}));
    EXPECT_TRUE(Reports().empty());
}

TEST_F(NSFConstantMapTest, ObjectEntriesThatDoNotFitAreReportedAndLeftOut)
{
    // In contrast to a bad attribute entry, a bad object entry does not fail the file: the parse
    // returns 0, one report is made and the entry is missing from the map.
    struct Case {
        const char* entry;
        std::string report;  // after "* PARSE ERROR: <file>\n    "
    };
    // An object that was never declared, a mapping that exists but belongs to another type (sky
    // accepts WorldProjectionMatrix in the test above, the light does not), and a mapping name
    // nobody knows. The last two come from the same check but label the object differently, as
    // "Object name" and "Local name".
    const Case cases[] = {
        {"CM_OBJECT candle WorldPosition 4", "GetObjectByName at line 25\n    Local name = candle\n"},
        {"CM_OBJECT lamp WorldProjectionMatrix 4",
         "IsObjectMappingValidForType at line 25\n    Object name = lamp\n    Object mapping = WorldProjectionMatrix\n"},
        {"CM_OBJECT lamp NoSuchMapping var",
         "IsObjectMappingValidForType at line 25\n    Local name = lamp\n    Object mapping = NoSuchMapping\n"},
    };
    for (const Case& c : cases) {
        // Reports pile up across parses, and each round expects exactly one.
        m_kReports.Clear();
        // World follows the bad entry to show that the parser carries on after it. The bad entry
        // has to stay first, because the expected reports name its line, 25.
        EXPECT_EQ(ParseVertexMap(std::string(c.entry) + "\nCM_DEFINED World 0 0"), 0) << c.entry;
        EXPECT_EQ(MainEntries(VertexMap()), (std::vector<Entry>{{"World", 0x20000000, 0, 0, 0, ""}})) << c.entry;
        ASSERT_EQ(m_kReports.GetReports().size(), 1u) << c.entry;
        EXPECT_EQ(Reports()[0], "* PARSE ERROR: " + m_kPath + "\n    " + c.report);
        EXPECT_EQ(m_kReports.GetReports()[0].extraCode, 0u);
        NSFParser::ReleaseShaders();
    }
}

// --- attribute, global and constant entries ---

TEST_F(NSFConstantMapTest, AttributeEntriesCarryTheAttributesValue)
{
    // Size and stride are in bytes. They differ for the array alone: path holds two points of
    // three floats, so 24 bytes with a stride of 12.
    struct Case {
        const char* name;
        uint32_t type;
        uint32_t size;
        uint32_t stride;
    };
    // Two types are stored in another shape than the text suggests: ATTRIB_TRANSFORM becomes the
    // MATRIX4 type with 16 floats, and a colour written with three numbers occupies four floats.
    const Case cases[] = {
        {"on", Attribute::ATTRIB_TYPE_BOOL, 1, 1},          {"count", Attribute::ATTRIB_TYPE_UNSIGNEDINT, 4, 4},
        {"scale", Attribute::ATTRIB_TYPE_FLOAT, 4, 4},      {"offset", Attribute::ATTRIB_TYPE_POINT2, 8, 8},
        {"axis", Attribute::ATTRIB_TYPE_POINT3, 12, 12},    {"plane", Attribute::ATTRIB_TYPE_POINT4, 16, 16},
        {"rotation", Attribute::ATTRIB_TYPE_MATRIX3, 36, 36}, {"frame", Attribute::ATTRIB_TYPE_MATRIX4, 64, 64},
        {"tint", Attribute::ATTRIB_TYPE_COLOR, 16, 16},     {"path", Attribute::ATTRIB_TYPE_ARRAY, 24, 12},
    };
    std::string entries;
    for (const Case& c : cases) {
        // The three numbers are register, register count and extra. Three different values are
        // used, so a mix-up between the fields would show in the comparison below. All ten entries
        // share register 3, and the parse accepts that.
        entries += std::string("CM_ATTRIBUTE ") + c.name + " 3 1 7\n";
    }
    EXPECT_EQ(ParseVertexMap(entries), 0);
    NSBConstantMap* map = VertexMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetEntryCount(), std::size(cases));
    for (const Case& c : cases) {
        const NiShaderConstantEntry* entry = map->GetEntry(c.name);
        ASSERT_NE(entry, nullptr) << c.name;
        // 0x30000000 marks an attribute entry; the attribute's type sits in the low bits.
        EXPECT_EQ(ToEntry(*entry), (Entry{c.name, 0x30000000 | c.type, 7, 3, 1, ""}));
        EXPECT_EQ(entry->GetDataSize(), c.size) << c.name;
        EXPECT_EQ(entry->GetDataStride(), c.stride) << c.name;
    }
    // Read as a byte, since Floats returns nothing for a one-byte value. These lookups need no
    // null check because the loop has asserted each name.
    EXPECT_EQ(*static_cast<const uint8_t*>(map->GetEntry("on")->GetData()), 1);
    EXPECT_EQ(Floats(map->GetEntry("rotation")), (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // The fourth component was not written in kTables; it is filled with 1.0.
    EXPECT_EQ(Floats(map->GetEntry("tint")), (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(Floats(map->GetEntry("path")), (std::vector<float>{1, 2, 3, 4, 5, 6}));
}

TEST_F(NSFConstantMapTest, GlobalEntriesComeFromTheGlobalTable)
{
    // A global entry takes just register and register count, so extra stays 0. Its flags are
    // 0x40000000 for the global table plus 7, the point4 type.
    EXPECT_EQ(ParseVertexMap("CM_GLOBAL sun 6 1"), 0);
    EXPECT_EQ(MainEntries(VertexMap()), (std::vector<Entry>{{"sun", 0x40000007, 0, 6, 1, ""}}));
    EXPECT_EQ(Floats(VertexMap()->GetEntry("sun")), (std::vector<float>{0, 1, 0, 0}));
}

// These fail harder than a bad object entry: the parse returns 1. The message is the same for all
// four causes, so it does not tell a missing name from an unusable type. World is still read
// afterwards.
TEST_F(NSFConstantMapTest, AttributesThatCannotFeedAConstantFailTheFile)
{
    // Missing, of a type without a value, or looked for in the other table.
    const char* const cases[] = {"CM_ATTRIBUTE missing 0 1 0", "CM_ATTRIBUTE base 0 1 0", "CM_GLOBAL scale 0 1",
                                 "CM_ATTRIBUTE sun 0 1 0"};
    for (const char* entry : cases) {
        m_kReports.Clear();
        EXPECT_EQ(ParseVertexMap(std::string(entry) + "\nCM_DEFINED World 0 0"), 1) << entry;
        EXPECT_EQ(InvalidInputs(), std::vector<std::string>{"Syntax Error: AddAttributeToConstantMap!"}) << entry;
        EXPECT_EQ(MainEntries(VertexMap()), (std::vector<Entry>{{"World", 0x20000000, 0, 0, 0, ""}})) << entry;
        NSFParser::ReleaseShaders();
    }
}

TEST_F(NSFConstantMapTest, ConstantEntriesCarryTheirFloats)
{
    // The numbers after the name are register and register count, followed by the values. The type
    // in the flags is 4, float, however many values there are; the number of values shows in the
    // data size alone, 16 bytes for half. The single value of "one" is not padded to a full
    // register.
    EXPECT_EQ(ParseVertexMap("CM_CONSTANT half 9 1 0.5, 0.5, 0.5, 1.0\nCM_CONSTANT \"one\" 10 1 1.0"), 0);
    EXPECT_EQ(MainEntries(VertexMap()), (std::vector<Entry>{{"half", 0x10000004, 0, 9, 1, ""},
                                                            {"one", 0x10000004, 0, 10, 1, ""}}));
    const NiShaderConstantEntry* half = VertexMap()->GetEntry("half");
    EXPECT_EQ(half->GetDataSize(), 16u);
    EXPECT_EQ(half->GetDataStride(), 4u);
    EXPECT_EQ(Floats(half), (std::vector<float>{0.5f, 0.5f, 0.5f, 1.0f}));
    EXPECT_EQ(Floats(VertexMap()->GetEntry("one")), std::vector<float>{1.0f});
}

// --- operator entries ---

TEST_F(NSFConstantMapTest, OperatorEntriesPointAtTheirOperands)
{
    // Operands are looked up among the entries already in this map, so order matters. The
    // successful entries get the indices frame 0, sun 1, M 2, rotation 3, count 4, R 5, T 6. V
    // asks for plane one line too early, and S asks for scale, which is declared in ATTRIBUTES but
    // never entered in the map.
    EXPECT_EQ(ParseVertexMap("CM_ATTRIBUTE frame 0 4 0\n"
                             "CM_GLOBAL sun 4 1\n"
                             "CM_OPERATOR M 10 4 frame * sun\n"
                             "CM_ATTRIBUTE rotation 5 3 0\n"
                             "CM_ATTRIBUTE count 6 1 0\n"
                             "CM_OPERATOR R 11 3 rotation * count INVERSE TRANSPOSE\n"
                             "CM_OPERATOR T 12 4 frame - frame TRANSPOSE\n"
                             "CM_DEFINED WorldViewProj 20 0\n"
                             "CM_OPERATOR V 13 1 WorldViewProj * plane INVERSE\n"
                             "CM_ATTRIBUTE plane 7 1 0\n"
                             "CM_OPERATOR S 14 1 scale / count"),
              4);
    // Each failed operator leaves two messages, the reason and the general one, and both count in
    // the parse result; two failures make 4.
    EXPECT_EQ(InvalidInputs(), (std::vector<std::string>{"CM_Operator operand not found\n",
                                                         "Syntax Error: SetupOperatorEntry!",
                                                         "CM_Operator operand not found\n",
                                                         "Syntax Error: SetupOperatorEntry!"}));
    NSBConstantMap* map = VertexMap();
    ASSERT_NE(map, nullptr);
    // Extra packs the first operand's index, the second's shifted by 12 bits and the operation on
    // top. M multiplies entry 0 by entry 1, and 0x10000000 is the multiply bit. The low flag bits
    // hold the result type: matrix4 times point4 is a point4, 7.
    EXPECT_EQ(ToEntry(*map->GetEntry("M")), (Entry{"M", 0x50000007, 0 | (1 << 12) | 0x10000000, 10, 4, ""}));
    // M itself took index 2, so rotation is 3 and count 4. The 0x03000000 on top of multiply is
    // INVERSE and TRANSPOSE together.
    EXPECT_EQ(ToEntry(*map->GetEntry("R")), (Entry{"R", 0x50000008, 3 | (4 << 12) | 0x13000000, 11, 3, ""}));
    // An entry may be both operands at once. 0x40000000 is subtract and 0x02000000 TRANSPOSE,
    // which leaves 0x01000000 for INVERSE in R.
    EXPECT_EQ(ToEntry(*map->GetEntry("T")), (Entry{"T", 0x50000009, 0 | (0 << 12) | 0x42000000, 12, 4, ""}));
    EXPECT_EQ(map->GetEntry("V"), nullptr);  // plane was not in the map yet
    EXPECT_EQ(map->GetEntry("S"), nullptr);  // nor scale
    // An operator entry holds references to its operands and no value of its own.
    EXPECT_EQ(map->GetEntry("M")->GetDataSize(), 0u);
}

TEST_F(NSFConstantMapTest, PredefinedOperandsTakeTheirTypeByProgram)
{
    // A vertex map knows a predefined matrix as a matrix, a pixel map every predefined value as a point4.
    EXPECT_EQ(ParseVertexMap("CM_DEFINED WorldViewProj 0 0\nCM_ATTRIBUTE plane 4 1 0\nCM_OPERATOR P 5 1 WorldViewProj * plane\n"
                             "CM_DEFINED World_3 8 0\nCM_ATTRIBUTE axis 9 1 0\nCM_OPERATOR A 10 1 World_3 * axis"),
              0);
    // Matrix4 (9) times point4 (7) gives a point4.
    EXPECT_EQ(VertexMap()->GetEntry("P")->GetFlags(), 0x50000007u);
    // The result 6 shows that World_3 counts as a matrix3: matrix3 times point3 is a point3,
    // whereas a matrix4 times a point3 has no valid result.
    EXPECT_EQ(VertexMap()->GetEntry("A")->GetFlags(), 0x50000006u);

    NSFParser::ReleaseShaders();
    EXPECT_EQ(ParsePixelMap("CM_DEFINED WorldViewProj 0 0\nCM_ATTRIBUTE scale 4 1 0\nCM_OPERATOR P 5 1 WorldViewProj * scale"),
              0);
    // Multiplying by a scalar keeps the other operand's type, as rotation * count stays a matrix3
    // above, so the 7 shows that WorldViewProj entered as a point4.
    EXPECT_EQ(PixelMap()->GetEntry("P")->GetFlags(), 0x50000007u);

    NSFParser::ReleaseShaders();
    m_kReports.Clear();
    // Taken as a point4, WorldViewProj cannot be added to a matrix3, so the operator fails with
    // its two messages.
    EXPECT_EQ(ParsePixelMap("CM_DEFINED WorldViewProj 0 0\nCM_ATTRIBUTE rotation 4 1 0\nCM_OPERATOR P 5 1 WorldViewProj + rotation"),
              2);
    EXPECT_EQ(InvalidInputs(), (std::vector<std::string>{"Invalid Operator - Result was invalid",
                                                         "Syntax Error: SetupOperatorEntry!"}));
}

TEST_F(NSFConstantMapTest, OperatorEntriesThatDoNotFitFailTheFileAndTheNextEntryStillCounts)
{
    struct Case {
        const char* operation;
        const char* reason;
    };
    // The reasons separate three steps: finding the operand, checking that its type can be used at
    // all, and finding a result for the pair. offset + axis passes the first two and fails on
    // point2 with point3, while a bool is refused before any pairing.
    const Case cases[] = {
        {"offset + axis", "Invalid Operator - Result was invalid"},
        {"rotation / count", "Invalid Operator - Result was invalid"},
        {"on * scale", "Invalid Operator Type"},
        {"scale * Y", "CM_Operator operand INVALID TYPE\n"},  // an operator entry
        {"scale * missing", "CM_Operator operand not found\n"},
        {"Unknown * scale", "Invalid Operator Type"},  // not a predefined name
    };
    for (const Case& c : cases) {
        m_kReports.Clear();
        // Apart from "missing", each operand is entered first, so the failure comes from its type
        // and not from the lookup. Y is a valid operator entry, and the CM_DEFINED line with an
        // unknown name is accepted by itself; the total of 2 errors shows that both pass without a
        // message.
        const std::string entries = std::string("CM_ATTRIBUTE offset 0 1 0\nCM_ATTRIBUTE axis 1 1 0\n"
                                                "CM_ATTRIBUTE rotation 2 3 0\nCM_ATTRIBUTE count 5 1 0\n"
                                                "CM_ATTRIBUTE on 6 1 0\nCM_ATTRIBUTE scale 7 1 0\n"
                                                "CM_OPERATOR Y 8 1 scale * scale\nCM_DEFINED Unknown 9 0\n") +
                                    "CM_OPERATOR X 20 1 " + c.operation + "\nCM_CONSTANT after 21 1 1.0";
        EXPECT_EQ(ParseVertexMap(entries), 2) << c.operation;
        EXPECT_EQ(InvalidInputs(), (std::vector<std::string>{c.reason, "Syntax Error: SetupOperatorEntry!"}))
            << c.operation;
        EXPECT_EQ(VertexMap()->GetEntry("X"), nullptr) << c.operation;
        EXPECT_NE(VertexMap()->GetEntry("after"), nullptr) << c.operation;
        NSFParser::ReleaseShaders();
    }
}

// The order of the suffixes is fixed by the grammar: "INVERSE TRANSPOSE" parses for R above, the
// reverse is a syntax error. It counts once, not twice like an operator that could not be set up.
TEST_F(NSFConstantMapTest, InverseComesBeforeTranspose)
{
    EXPECT_EQ(ParseVertexMap("CM_ATTRIBUTE frame 0 4 0\nCM_OPERATOR T 4 4 frame * frame TRANSPOSE INVERSE"), 1);
    ASSERT_EQ(InvalidInputs().size(), 1u);
    // rfind with position 0 tests for a prefix, so the rest of the message may vary.
    EXPECT_EQ(InvalidInputs()[0].rfind("syntax error, unexpected INVERSE", 0), 0u) << InvalidInputs()[0];
}

// Asks the type rule directly, without a parse. Types are numbers: 3 unsigned int, 4 float, 5 to 7
// the points of two to four components, 8 matrix3, 9 matrix4. A result of 0 means that the
// combination is not allowed.
TEST_F(NSFConstantMapTest, OperatorResultTypes)
{
    struct Case {
        uint32_t operation;
        uint32_t first;
        uint32_t second;
        uint32_t result;
    };
    constexpr uint32_t kMul = NSFParseContext::OPERATOR_MULTIPLY;
    constexpr uint32_t kDiv = NSFParseContext::OPERATOR_DIVIDE;
    constexpr uint32_t kAdd = NSFParseContext::OPERATOR_ADD;
    constexpr uint32_t kSub = NSFParseContext::OPERATOR_SUBTRACT;
    // Some rows that are easy to get wrong: dividing two unsigned ints gives a float (3 / 3 is 4),
    // a vector may be divided by a scalar but not the reverse (5 / 4 is 5, 3 / 5 is 0), and a
    // matrix can be multiplied by a scalar but not divided by one (8 * 3 is 8, 8 / 3 is 0). The
    // last row passes an operation that is none of the four.
    const Case cases[] = {
        {kMul, 3, 3, 3},  {kMul, 3, 10, 10}, {kMul, 4, 3, 4},  {kMul, 5, 5, 5},  {kMul, 5, 6, 0},  {kMul, 6, 8, 6},
        {kMul, 7, 9, 7},  {kMul, 7, 8, 0},   {kMul, 8, 6, 6},  {kMul, 8, 3, 8},  {kMul, 8, 7, 0},  {kMul, 9, 7, 7},
        {kMul, 9, 10, 10}, {kMul, 9, 6, 0},  {kMul, 10, 9, 10}, {kMul, 10, 6, 0}, {kDiv, 3, 3, 4},  {kDiv, 3, 5, 0},
        {kDiv, 5, 4, 5},  {kDiv, 6, 6, 6},   {kDiv, 7, 7, 7},  {kDiv, 8, 3, 0},  {kDiv, 9, 9, 0},  {kDiv, 10, 10, 10},
        {kDiv, 10, 7, 0}, {kAdd, 3, 3, 3},   {kAdd, 3, 4, 4},  {kAdd, 4, 3, 4},  {kAdd, 5, 6, 0},  {kAdd, 9, 9, 9},
        {kSub, 10, 10, 10}, {kSub, 8, 3, 0}, {kMul, 2, 3, 0},  {kMul, 11, 3, 0}, {kMul, 3, 14, 0}, {0, 3, 3, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NSFParseContext::GetOperatorResultType(c.operation, c.first, c.second), c.result)
            << std::hex << c.operation << std::dec << " " << c.first << " " << c.second;
    }
}

} // namespace
