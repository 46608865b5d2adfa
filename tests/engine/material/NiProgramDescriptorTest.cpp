// The vertex- and pixel-program descriptors: their text dumps, texture-coordinate accessors and map
// counts, and the instance descriptor a generated shader keeps.
#include "engine/main/render/NiStandardMaterialDescriptor.h"
#include "engine/main/object/NiTextString.h"
#include "engine/material/NiFragmentShaderInstanceDescriptor.h"
#include "engine/material/NiStandardPixelProgramDescriptor.h"
#include "engine/material/NiStandardVertexProgramDescriptor.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using Pixel = NiStandardPixelProgramDescriptor;
using Vertex = NiStandardVertexProgramDescriptor;

// Splits at line breaks and drops them; a null text gives no lines. A break at the very end adds
// no empty line, so the count alone can't show one, and the zero-key test compares the raw tail
// for that.
std::vector<std::string> Lines(const NiTextString& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text.GetText() ? text.GetText() : "");
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Works for both descriptor kinds, as it needs only a ToString that fills an NiTextString. The
// text starts empty, so replacing old text has to be tested separately.
template <class Descriptor>
std::vector<std::string> DumpOf(const Descriptor& descriptor)
{
    NiTextString text;
    descriptor.ToString(text);
    return Lines(text);
}

// The dump line of `name`, or "" when there is none.
std::string LineOf(const std::vector<std::string>& lines, const std::string& name)
{
    for (const std::string& line : lines) {
        // rfind from position 0 matches only at the start of the line. The " = " in the prefix
        // keeps "UVSET09" from also finding "UVSET09TEXOUTPUT = 1".
        if (line.rfind(name + " = ", 0) == 0) {
            return line;
        }
    }
    return "";
}

} // namespace

TEST(NiStandardPixelProgramDescriptor, AZeroKeyDumpsEveryFieldAsZeroOnePerLine)
{
    Pixel descriptor;
    EXPECT_EQ(descriptor.GetIdentifier(), NiSharedString("NiStandardPixelProgramDescriptor"));
    // The text starts filled so that the prefix check below fails if ToString appends instead of
    // replacing.
    NiTextString text("old text");
    descriptor.ToString(text);
    const std::string dump = text.GetText();
    EXPECT_EQ(dump.rfind("APPLYMODE = 0\nWORLDPOSITION = 0\nWORLDNORMAL = 0\n", 0), 0u) << dump;
    const std::string tail = "SHADOWTECHNIQUE = 0\nALPHATEST = 0";
    // An assertion rather than an expectation, because the subtraction in the next line would wrap
    // around on a shorter dump.
    ASSERT_GT(dump.size(), tail.size());
    EXPECT_EQ(dump.substr(dump.size() - tail.size()), tail) << "no final line break";

    const std::vector<std::string> lines = Lines(text);
    ASSERT_EQ(lines.size(), 53u);
    for (const std::string& line : lines) {
        // The four last characters must be the whole " = 0", so a value such as 10 does not pass
        // for zero.
        EXPECT_EQ(line.substr(line.size() - 4), " = 0") << line;
    }
    // The twelve UVSETFORMAP lines fill indexes 29 to 40; their neighbours on both sides pin where
    // the block starts and ends.
    EXPECT_EQ(lines[28], "PERVERTEXLIGHTING = 0");
    EXPECT_EQ(lines[29], "UVSETFORMAP00 = 0");
    EXPECT_EQ(lines[40], "UVSETFORMAP11 = 0");
    EXPECT_EQ(lines[41], "POINTLIGHTCOUNT = 0");
}

// Each row fills one field with ones, so its line must show the field's largest value: 0x60 is
// bits 5 and 6 of word 0, a two-bit field that prints 3. A key bit is the word times 32 plus the
// bit within it. The rows include fields on both sides of word borders, such as UVSETFORMAP04 at
// the top of word 1 and UVSETFORMAP05 at the bottom of word 2.
TEST(NiStandardPixelProgramDescriptor, EachFieldPrintsItsOwnBits)
{
    struct Case {
        uint32_t word;
        uint32_t value;
        const char* line;
    };
    const Case cases[] = {
        {0, 0x00000060, "NORMALMAPTYPE = 3"},
        {0, 0x00700000, "DECALMAPCOUNT = 7"},
        {0, 0xE0000000, "PROJLIGHTMAPTYPES = 7"},
        {1, 0x00000007, "PROJLIGHTMAPCLIPPED = 7"},
        {1, 0x0000F000, "UVSETFORMAP00 = 15"},
        {1, 0xF0000000, "UVSETFORMAP04 = 15"},
        {2, 0x0000000F, "UVSETFORMAP05 = 15"},
        {2, 0x0F000000, "UVSETFORMAP11 = 15"},
        {2, 0xF0000000, "POINTLIGHTCOUNT = 15"},
        {3, 0x0000FF00, "SHADOWMAPFORLIGHT = 255"},
        {3, 0x00180000, "LIGHTINGMODE = 3"},
        {3, 0x10000000, "ALPHATEST = 1"},  // key bit 124
    };
    for (const Case& c : cases) {
        Pixel descriptor;
        descriptor.SetWord(c.word, c.value);
        const std::vector<std::string> lines = DumpOf(descriptor);
        int nonZero = 0;
        for (const std::string& line : lines) {
            // The comparison adds 0 or 1. A total of exactly one shows that the bits reach no
            // neighbouring field, which looking up the expected line alone would miss.
            nonZero += line.substr(line.size() - 4) != " = 0";
        }
        EXPECT_EQ(nonZero, 1) << c.line;
        const std::string name = std::string(c.line).substr(0, std::string(c.line).find(" = "));
        EXPECT_EQ(LineOf(lines, name), c.line);
    }
    Pixel top;
    top.SetWord(3, 0xE0000000);  // key bits 125-127 belong to no field
    for (const std::string& line : DumpOf(top)) {
        EXPECT_EQ(line.substr(line.size() - 4), " = 0") << line;
    }
}

// The input count is the highest set number among the maps in use plus one, not the number of maps
// or of different sets. The map count is the sum of the count fields, and maps are numbered from 0
// up to that sum.
TEST(NiStandardPixelProgramDescriptor, MapSetsAndTheTexCoordInputCount)
{
    Pixel descriptor;
    EXPECT_EQ(descriptor.GetTextureMapCount(), 0u);
    EXPECT_EQ(descriptor.GetTexCoordInputCount(), 0u);
    descriptor.SetMapTexCoordSet(0, 5);
    EXPECT_EQ(descriptor.GetTexCoordInputCount(), 0u) << "a set without a map in use counts for nothing";

    descriptor.SetField(Pixel::BASEMAPCOUNT, 1);
    descriptor.SetField(Pixel::DETAILMAPCOUNT, 1);
    // Maps 0 and 1 are in use with sets 0 and 2. Set 1 is used by neither, yet the count is 2 + 1
    // = 3.
    descriptor.SetMapTexCoordSet(0, 0);
    descriptor.SetMapTexCoordSet(1, 2);
    EXPECT_EQ(descriptor.GetTextureMapCount(), 2u);
    EXPECT_EQ(descriptor.GetTexCoordInputCount(), 3u);
    descriptor.SetMapTexCoordSet(2, 7);
    EXPECT_EQ(descriptor.GetTexCoordInputCount(), 3u) << "map 2 is past the maps in use";

    EXPECT_EQ(descriptor.GetMapTexCoordSet(1), 2);
    // Only maps 0 to 11 have a set; reading past them gives -1 and writing past them is ignored.
    EXPECT_EQ(descriptor.GetMapTexCoordSet(12), -1);
    const uint32_t words[] = {descriptor.GetWord(0), descriptor.GetWord(1), descriptor.GetWord(2),
                              descriptor.GetWord(3)};
    descriptor.SetMapTexCoordSet(12, 3);
    for (uint32_t word = 0; word < 4; ++word) {
        EXPECT_EQ(descriptor.GetWord(word), words[word]) << "map 12 changes nothing";
    }
    // The set of map n starts at key bit 44 + 4n: map 4 at bit 60, the top of word 1, and map 5 at
    // bit 64, the start of word 2. The pair therefore tests the step between words.
    descriptor.SetMapTexCoordSet(5, 9);
    EXPECT_EQ(descriptor.GetWord(2) & 0xF, 9u) << "map 5 is the lowest nibble of word 2";
    descriptor.SetMapTexCoordSet(4, 0x1F);
    EXPECT_EQ(descriptor.GetWord(1) >> 28, 0xFu) << "cut to four bits";
    EXPECT_EQ(descriptor.GetWord(2) & 0xF, 9u);

    Pixel full;
    // Thirteen fields of one map each and seven decal maps make 20 maps, more than the twelve that
    // have a set.
    for (Pixel::BitField one :
         {Pixel::PARALLAXMAPCOUNT, Pixel::BASEMAPCOUNT, Pixel::NORMALMAPCOUNT, Pixel::DARKMAPCOUNT,
          Pixel::DETAILMAPCOUNT, Pixel::BUMPMAPCOUNT, Pixel::GLOSSMAPCOUNT, Pixel::GLOWMAPCOUNT,
          Pixel::CUSTOMMAP00COUNT, Pixel::CUSTOMMAP01COUNT, Pixel::CUSTOMMAP02COUNT, Pixel::CUSTOMMAP03COUNT,
          Pixel::CUSTOMMAP04COUNT}) {
        full.SetField(one, 1);
    }
    full.SetField(Pixel::DECALMAPCOUNT, 7);
    EXPECT_EQ(full.GetTextureMapCount(), 20u);
    // The other sets are still 0, so the highest is 4 and the count 5.
    full.SetMapTexCoordSet(11, 4);
    EXPECT_EQ(full.GetTexCoordInputCount(), 5u) << "maps past 11 have no set and are skipped";
}

TEST(NiStandardVertexProgramDescriptor, TheDumpEndsWithApplyModeAtKeyBit94)
{
    Vertex descriptor;
    EXPECT_EQ(descriptor.GetIdentifier(), NiSharedString("NiStandardVertexProgramDescriptor"));
    std::vector<std::string> lines = DumpOf(descriptor);
    // Twelve pairs of UVSET and TEXOUTPUT lines fill indexes 14 to 37, with the set before its
    // flag.
    ASSERT_EQ(lines.size(), 46u);
    EXPECT_EQ(lines.front(), "TRANSFORM = 0");
    EXPECT_EQ(lines[13], "OUTPUTUVCOUNT = 0");
    EXPECT_EQ(lines[14], "UVSET00 = 0");
    EXPECT_EQ(lines[15], "UVSET00TEXOUTPUT = 0");
    EXPECT_EQ(lines[37], "UVSET11TEXOUTPUT = 0");
    EXPECT_EQ(lines.back(), "APPLYMODE = 0");

    // Bit 30 of word 2 is key bit 64 + 30 = 94, the last bit that belongs to a field.
    descriptor.SetWord(2, 1u << 30);
    lines = DumpOf(descriptor);
    EXPECT_EQ(lines.back(), "APPLYMODE = 1");

    Vertex unused;
    unused.SetWord(2, 0x80000000u);
    unused.SetWord(3, 0xFFFFFFFFu);
    for (const std::string& line : DumpOf(unused)) {
        EXPECT_EQ(line.substr(line.size() - 4), " = 0") << "key bits 95-127 belong to no field: " << line;
    }

    Vertex some;
    some.SetField(Vertex::FOGTYPE, 3);
    some.SetField(Vertex::OUTPUTUVCOUNT, 12);
    // Output 9 starts at key bit 28 + 4 * 9 = 64, the lowest bits of word 2. Set 6 with the flag,
    // worth 8, gives 0xE, and the two fields set before it leave this word alone.
    some.SetOutputUV(9, 6, true);
    lines = DumpOf(some);
    EXPECT_EQ(LineOf(lines, "FOGTYPE"), "FOGTYPE = 3");
    EXPECT_EQ(LineOf(lines, "OUTPUTUVCOUNT"), "OUTPUTUVCOUNT = 12");
    EXPECT_EQ(LineOf(lines, "UVSET09"), "UVSET09 = 6");
    EXPECT_EQ(LineOf(lines, "UVSET09TEXOUTPUT"), "UVSET09TEXOUTPUT = 1");
    EXPECT_EQ(some.GetWord(2), 0x0000000Eu);
}

// Output n takes four bits from key bit 28 + 4n: three for the set and the highest for the flag.
TEST(NiStandardVertexProgramDescriptor, OutputUVsAreFourBitGroupsFromKeyBit28)
{
    Vertex descriptor;
    // Filling the 28 bits below output 0 makes a write that strays into them visible.
    descriptor.SetWord(0, 0x0FFFFFFFu);
    descriptor.SetOutputUV(0, 5, true);
    EXPECT_EQ(descriptor.GetWord(0), 0xDFFFFFFFu) << "bits 28-30 hold 5, bit 31 the flag, bits 0-27 untouched";

    struct Case {
        uint32_t output;
        uint32_t word;
        uint32_t bits;
    };
    // Set 3 with the flag is 3 + 8 = 0xB. Output 8 starts at key bit 60, the last group of word 1,
    // and output 11 at key bit 72, which is bit 8 of word 2.
    const Case cases[] = {{1, 1, 0x0000000B}, {8, 1, 0xB0000000}, {9, 2, 0x0000000B}, {11, 2, 0x00000B00}};
    for (const Case& c : cases) {
        Vertex one;
        one.SetOutputUV(c.output, 3, true);
        EXPECT_EQ(one.GetWord(c.word), c.bits) << c.output;
        uint32_t set = 0;
        bool transformed = false;
        one.GetOutputUV(c.output, set, transformed);
        EXPECT_EQ(set, 3u);
        EXPECT_TRUE(transformed);
    }

    Vertex cut;
    // 13 is binary 1101, and its lower three bits are 5. Uncut, its fourth bit would turn on the
    // flag although false was passed.
    cut.SetOutputUV(2, 13, false);
    EXPECT_EQ(cut.GetWord(1), 0x00000050u) << "the set keeps its three bits";

    Vertex untouched;
    untouched.SetOutputUV(12, 7, true);
    for (uint32_t word = 0; word < 4; ++word) {
        EXPECT_EQ(untouched.GetWord(word), 0u);
    }
    // Values that a real read would change, since twelve outputs run from 0 to 11 and the call
    // must return without writing.
    uint32_t set = 77;
    bool transformed = true;
    descriptor.GetOutputUV(12, set, transformed);
    EXPECT_EQ(set, 77u) << "output 12 leaves its outputs";
    EXPECT_TRUE(transformed);
}

// Equality follows the stored copy, and covers the descriptor's kind as well as its four words.
// Changing the source afterwards, copying the instance and replacing its descriptor each have to
// keep to that.
TEST(NiFragmentShaderInstanceDescriptor, KeepsACopyOfTheDescriptorItWasBuiltFor)
{
    NiStandardMaterialDescriptor material;
    material.SetField(NiStandardMaterialDescriptor::BASEMAPCOUNT, 1);
    NiFragmentShaderInstanceDescriptor instance(material);
    EXPECT_TRUE(instance.IsEqual(material));
    material.SetField(NiStandardMaterialDescriptor::POINTLIGHTCOUNT, 2);
    EXPECT_FALSE(instance.IsEqual(material)) << "a copy, not a view";

    NiFragmentShaderInstanceDescriptor copy(instance);
    EXPECT_TRUE(copy.GetDescriptor().IsEqual(instance.GetDescriptor()));
    copy.SetDescriptor(material);
    EXPECT_TRUE(copy.IsEqual(material));

    Pixel pixel;
    for (uint32_t word = 0; word < 4; ++word) {
        pixel.SetWord(word, material.GetWord(word));
    }
    EXPECT_FALSE(copy.IsEqual(pixel)) << "the same words of another kind";

    // Cast starts from a base pointer and checks the object's real type: the derived object comes
    // back, while a plain base object and null both give null.
    const NiShader::NiShaderInstanceDescriptor* base = &copy;
    EXPECT_EQ(NiFragmentShaderInstanceDescriptor::Cast(base), &copy);
    EXPECT_TRUE(base->IsKindOf(NiShader::NiShaderInstanceDescriptor::ms_kRTTI));
    NiShader::NiShaderInstanceDescriptor other;
    EXPECT_EQ(NiFragmentShaderInstanceDescriptor::Cast(&other), nullptr);
    EXPECT_EQ(NiFragmentShaderInstanceDescriptor::Cast(nullptr), nullptr);
}
