// The shader-description scanner: the token case table of the text format, every keyword and its
// synonyms, line counting, the characters it echoes, and the end of input inside a block comment.
#include "engine/shaderlib/NSFScanner.h"

#include "engine/shaderlib/NSFParseContext.h"
#include "support/StdoutCapture.h"
#include "support/engine/ShaderReportRecorder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Result of one scanner run over one text. ScanText fills it: tokens and lines grow together, one
// entry per token, while echoed and errors are read once after the loop. The end-of-input token is
// not recorded, so a text without tokens leaves tokens and lines empty.
struct Scan {
    // Entries are joined with a comma and a space; a token that carries no value is its bare name,
    // such as COMMA.
    std::string tokens;  // "NAME value, NAME, ..."
    std::string echoed;  // what went to standard output
    // Read right after the token was scanned, so it shows how far the line count had come by then.
    // An error token gets an entry too.
    std::vector<int32_t> lines;  // the line number after each token
    // Comes from the context's own counter, independent of the tokens: a stray character that is
    // merely echoed leaves it at 0.
    int32_t errors = 0;
};

// Turns a token into the text the expectations are written in. The value member to read is chosen
// by the token's name rather than its number, so these expectations do not depend on the
// numbering, which has its own test. The text of N_STRING, N_QUOTE and PATH is copied and then
// freed here, so call this once per scanned value.
std::string Describe(int token, NSFValue& value)
{
    const char* name = NSFScanner::GetTokenName(token);
    // GetTokenName gives null for a number outside its table, and building a std::string from null
    // is undefined, so such a token shows as a question mark.
    std::string text = name ? name : "?";
    // Fits the longest integer form, a space, a sign and ten digits with the ending zero, as well
    // as the short output of %g.
    char number[32];
    if (text == "N_INT") {
        std::snprintf(number, sizeof(number), " %d", value.integer);
    } else if (text == "N_FLOAT") {
        // %g keeps six significant digits and drops trailing zeros, which is why the table expects
        // 200 for 2.E2 and plain 1 for "1.".
        std::snprintf(number, sizeof(number), " %g", static_cast<double>(value.real));
    } else if (text == "N_HEX") {
        std::snprintf(number, sizeof(number), " %u", value.number);
    } else if (text == "N_VERSION") {
        // Padded to eight hexadecimal digits so the packed parts can be read off: V2.0 prints as
        // 0xFFFE0200, with the major number in the second lowest byte and the minor number in the
        // lowest.
        std::snprintf(number, sizeof(number), " 0x%08X", value.number);
    } else if (text == "N_BOOL") {
        std::snprintf(number, sizeof(number), " %u", value.boolean);
    } else if (text == "N_STRING" || text == "N_QUOTE" || text == "PATH") {
        // The append must come before FreeText, which releases the buffer being copied. Returning
        // from this branch also skips the shared return below, since number has not been written
        // here.
        text += " ";
        text += value.text;
        NSFParseContext::FreeText(value.text);
        return text;
    } else {
        // Keywords and punctuation leave here; falling through would append the uninitialised
        // number buffer.
        return text;
    }
    return text + number;
}

// Scans a whole text through a fresh context and collects what came out. It stops at the end of
// input or after the first error token, so tokens behind an error do not show up in the result.
Scan ScanText(std::string_view input)
{
    Scan scan;
    // Set up before the context, so that output from opening the scanner is captured along with
    // the echoes of the loop.
    test::StdoutCapture output;
    NSFParseContext context("scan.nsf");
    // The length is passed with the pointer because the input may contain a 0 byte, and a
    // string_view need not be zero-terminated.
    EXPECT_TRUE(context.OpenScanner(input.data(), input.size()));
    // One value is reused for all tokens, so Describe has to copy and free a text before the next
    // ScanToken call can overwrite it.
    NSFValue value{};
    for (int token; (token = context.ScanToken(value)) != NSFScanner::TOKEN_END;) {
        // Describe runs exactly once per token, which matters because it frees the text. The
        // separator is left out while the list is still empty.
        scan.tokens += (scan.tokens.empty() ? "" : ", ") + Describe(token, value);
        scan.lines.push_back(context.GetLine());
        // The check comes after the append, so the error token itself appears in the list as
        // "error" before scanning stops.
        if (token == NSFScanner::TOKEN_ERROR) {
            break;
        }
    }
    // Taken after the loop, so characters echoed behind the last token are included, such as the
    // second semicolon of "a;b;".
    scan.echoed = output.Take();
    scan.errors = context.GetErrorCount();
    return scan;
}

struct TokenCase {
    // A string_view, since one case holds a 0 byte in the middle; as a plain C string that input
    // would end after the x.
    std::string_view input;
    const char* tokens;
    // A string_view for the same reason as input: the echo of a 0 byte is a string of length one,
    // not an empty one.
    std::string_view echoed;
};

using namespace std::string_view_literals;

// The less obvious rows: "1e3" is a string because a float needs its point. In "0x1_" the
// underscore passes as a digit worth 47, its character code 95 less the 48 of '0', so 1 * 16 + 47
// = 63. The major number 4294967297 is 2^32 + 1 and wraps to 1. A slash followed by one letter is
// not a path, but "/ab" is. "a//a" starts a comment while the longer "a//ab" is a path.
// TEXF_GAUSSIANQUAD is a plain string because the keyword is spelled TEXF_QUASSIANQUAD.
const TokenCase kTokenCases[] = {
    {"1e3", "N_STRING 1e3", ""},
    {"1.", "N_FLOAT 1", ""},
    {"1.5e-3 2.E2", "N_FLOAT 0.0015, N_FLOAT 200", ""},
    {"-5 +7", "N_INT -5, N_INT 7", ""},
    {".5", "N_INT 5", "."},
    {"0x1F 0X1f", "N_HEX 31, N_HEX 31", ""},
    {"0x1_", "N_HEX 63", ""},
    {"0x", "N_STRING 0x", ""},
    {"v1", "N_STRING v1", ""},
    {"V2.0 v3.0", "N_VERSION 0xFFFE0200, N_VERSION 0xFFFE0300", ""},
    {"v1.2.3", "N_VERSION 0xFFFE0102, N_INT 3", "."},
    {"v4294967297.1", "N_VERSION 0xFFFE0101", ""},  // a long major number wraps in 32 bits
    {"TRUE true True FALSE", "N_BOOL 1, N_BOOL 1, N_BOOL 1, N_BOOL 0", ""},
    {"TRUEX", "N_STRING TRUEX", ""},
    {"nsfshader NSFShader", "NSFSHADER, NSFSHADER", ""},
    {"TEXF_GAUSSIANQUAD", "N_STRING TEXF_GAUSSIANQUAD", ""},
    {"a/b.fx", "PATH a/b.fx", ""},
    {"Shader.nsf a. /ab /a/b a//ab 1.5x", "PATH Shader.nsf, PATH a., PATH /ab, PATH /a/b, PATH a//ab, PATH 1.5x", ""},
    {"NSFShader.x", "PATH NSFShader.x", ""},
    {"/a", "FORWARDSLASH, N_STRING a", ""},
    {"a//a", "N_STRING a", ""},  // the rest is a line comment
    {"a\\b", "N_STRING a, N_STRING b", "\\"},
    {"C:/x", "N_STRING C, FORWARDSLASH, N_STRING x", ":"},
    {"_ __", "UNDERSCORE, N_STRING __", ""},
    {"{}()[]<>|=,*/+-",
     "L_ACCOLADE, R_ACCOLADE, L_PARENTHESE, R_PARENTHESE, L_BRACKET, R_BRACKET, L_ANGLEBRACKET, "
     "R_ANGLEBRACKET, OR, ASSIGN, COMMA, ASTERIK, FORWARDSLASH, PLUS, MINUS",
     ""},
    {"a;b;", "N_STRING a, N_STRING b", ";;"},
    {"x!\t.\r\n", "N_STRING x", "!."},
    {"\"Calm water\"", "N_QUOTE Calm water", ""},
    {"\"open", "N_STRING open", "\""},
    {"x // note\ny", "N_STRING x, N_STRING y", ""},
    {"x /* a * b / c */ y /**/ z", "N_STRING x, N_STRING y, N_STRING z", ""},
    {"x\xFFy", "N_STRING x", ""},            // 0xFF ends the input
    {"x\0y"sv, "N_STRING x, N_STRING y", "\0"sv},  // a 0 byte is echoed and skipped
    {"\xC7\xD1x", "N_STRING x", "\xC7\xD1"},
};

// Checks tokens, echo and error count for each row. All three are needed: a character the scanner
// does not know vanishes from the tokens and can be seen in the echo alone.
TEST(NSFScanner, ScansTheCaseTable)
{
    for (const TokenCase& c : kTokenCases) {
        const Scan scan = ScanText(c.input);
        EXPECT_EQ(scan.tokens, c.tokens) << "input: " << c.input;
        // Tabs, carriage returns and newlines must not be echoed: "x!\t.\r\n" leaves just "!.".
        EXPECT_EQ(scan.echoed, c.echoed) << "input: " << c.input;
        // Holds for rows with unknown characters too, since echoing them is normal behaviour of
        // the format and not an error.
        EXPECT_EQ(scan.errors, 0) << "input: " << c.input;
    }
}

// A quote must arrive in one token however long it is. The expected text has all 20000 characters
// and leaves out the quotation marks.
TEST(NSFScanner, KeepsLongQuotesWhole)
{
    const std::string body(20000, 'q');
    const Scan scan = ScanText("\"" + body + "\"");
    EXPECT_EQ(scan.tokens, "N_QUOTE " + body);
}

// Pins down the line number reported after each token. Newlines in plain text and in comments
// count, and "\r\n" counts once. Newlines inside a quote do not count, so line numbers behind a
// multi-line quote run low, and an expectation written for such a text has to allow for that.
TEST(NSFScanner, CountsLinesOfNewlinesAndCommentsButNotOfQuotes)
{
    struct LineCase {
        const char* input;
        // One number per token, so comparing the whole vector also checks how many tokens the
        // input gave.
        std::vector<int32_t> lines;
    };
    const LineCase cases[] = {
        {"a\nb\r\nc", {1, 2, 3}},
        {"\"one\ntwo\nthree\"\nX", {1, 2}},  // X stands on line 4: two lower
        {"/*\n\n*/X", {3}},
        {"a // note\nb", {1, 2}},
        {"a\n// last line without newline", {1}},
    };
    for (const LineCase& c : cases) {
        EXPECT_EQ(ScanText(c.input).lines, c.lines) << "input: " << c.input;
    }
}

// An unclosed block comment ends the scan with an error token instead of a normal end. The failure
// shows in four places that must agree: the token list, the error count, standard output and the
// report recorder.
TEST(NSFScanner, EndOfInputInABlockCommentIsOneInvalidInputReport)
{
    // Has to exist before ScanText runs, so that the report raised during the scan reaches it.
    test::ShaderReportRecorder reports;
    const Scan scan = ScanText("x /* never\nclosed");
    EXPECT_EQ(scan.tokens, "N_STRING x, error");
    EXPECT_EQ(scan.errors, 1);
    // rfind with position 0 can match at the start and nowhere else, which makes it a prefix test.
    // The text between the quotation marks is deliberately left out of both this check and the
    // next.
    EXPECT_EQ(scan.echoed.rfind("err: EOF in comment!\n* ERROR: Invalid identifier '", 0), 0u) << scan.echoed;
    EXPECT_NE(scan.echoed.find("' at line 2 (EOF in comment)\n"), std::string::npos) << scan.echoed;
    // An ASSERT rather than an EXPECT: the lines below index the first report, which would be out
    // of bounds if there were none.
    ASSERT_EQ(reports.GetReports().size(), 1u);
    // The report names the file that ScanText gave its context, whereas the printed message
    // carries the line number.
    EXPECT_EQ(reports.GetReports()[0].text.rfind("* ERROR: scan.nsf\nInvalid identifier '", 0), 0u);
    EXPECT_EQ(reports.GetReports()[0].code, 1u);
    EXPECT_EQ(reports.GetReports()[0].extraCode, 0u);
}

// Fixes token numbers at both ends of the table and at a few points between, so inserting or
// removing a token shows up as a shift. Numbers 0 to 298 have names; the neighbours on either
// side, -1 and 299, give null, which Describe relies on.
TEST(NSFScanner, NumbersTokensInTheFormatsOrder)
{
    EXPECT_STREQ(NSFScanner::GetTokenName(0), "$end");
    EXPECT_STREQ(NSFScanner::GetTokenName(1), "error");
    EXPECT_STREQ(NSFScanner::GetTokenName(2), "$undefined");
    EXPECT_STREQ(NSFScanner::GetTokenName(3), "EOLN");
    EXPECT_STREQ(NSFScanner::GetTokenName(4), "PATH");
    EXPECT_STREQ(NSFScanner::GetTokenName(27), "N_VERSION");
    EXPECT_STREQ(NSFScanner::GetTokenName(28), "NSFSHADER");
    EXPECT_STREQ(NSFScanner::GetTokenName(298), "CMOBJECT");
    EXPECT_EQ(NSFScanner::GetTokenName(299), nullptr);
    EXPECT_EQ(NSFScanner::GetTokenName(-1), nullptr);
}

// Every keyword spelling of the format with the token it gives (a synonym gives its keyword's token).
struct Keyword {
    // The spelling as written in a shader description, here in upper case; the test derives the
    // lower-case form from it.
    const char* spelling;
    // The name from GetTokenName, which often differs from the spelling: SOURCE gives
    // TEXTURE_SOURCE and CM_GLOBAL gives CMGLOBAL.
    const char* token;
};

// Some spellings look like slips but belong to the format and must stay as they are:
// TOP_BLENDFACTORALALPHA and TOP_BLENDFACTORAAPHA both give TOP_BLENDFACTORALPHA. Names ending in
// _DEPRECATED belong to the token; the spelling has no such ending. TRUE and FALSE are absent
// because they scan as N_BOOL with a value, which the case table covers.
const Keyword kKeywords[] = {
    {"NSFSHADER", "NSFSHADER"},
    {"PACKINGDEF", "PACKINGDEF"},
    {"PD_STREAM", "PD_STREAM"},
    {"PD_FIXEDFUNCTION", "PD_FIXEDFUNCTION"},
    {"PDP_POSITION", "PDP_POSITION"},
    {"PDP_BLENDWEIGHT", "PDP_BLENDWEIGHTS"},
    {"PDP_BLENDWEIGHTS", "PDP_BLENDWEIGHTS"},
    {"PDP_BLENDINDICES", "PDP_BLENDINDICES"},
    {"PDP_NORMAL", "PDP_NORMAL"},
    {"PDP_PSIZE", "PDP_POINTSIZE"},
    {"PDP_POINTSIZE", "PDP_POINTSIZE"},
    {"PDP_DIFFUSE", "PDP_COLOR"},
    {"PDP_COLOR", "PDP_COLOR"},
    {"PDP_SPECULAR", "PDP_COLOR2"},
    {"PDP_COLOR2", "PDP_COLOR2"},
    {"PDP_TEXCOORD0", "PDP_TEXCOORD0"},
    {"PDP_TEXCOORD1", "PDP_TEXCOORD1"},
    {"PDP_TEXCOORD2", "PDP_TEXCOORD2"},
    {"PDP_TEXCOORD3", "PDP_TEXCOORD3"},
    {"PDP_TEXCOORD4", "PDP_TEXCOORD4"},
    {"PDP_TEXCOORD5", "PDP_TEXCOORD5"},
    {"PDP_TEXCOORD6", "PDP_TEXCOORD6"},
    {"PDP_TEXCOORD7", "PDP_TEXCOORD7"},
    {"PDP_POSITION2", "PDP_POSITION2"},
    {"PDP_NORMAL2", "PDP_NORMAL2"},
    {"PDP_TANGENT", "PDP_TANGENT"},
    {"PDP_BINORMAL", "PDP_BINORMAL"},
    {"PDP_EXTRADATA", "PDP_EXTRADATA"},
    {"PDT_FLOAT1", "PDT_FLOAT1"},
    {"PDT_FLOAT2", "PDT_FLOAT2"},
    {"PDT_FLOAT3", "PDT_FLOAT3"},
    {"PDT_FLOAT4", "PDT_FLOAT4"},
    {"PDT_D3DCOLOR", "PDT_UBYTECOLOR"},
    {"PDT_UBYTECOLOR", "PDT_UBYTECOLOR"},
    {"PDT_SHORT1", "PDT_SHORT1"},
    {"PDT_SHORT2", "PDT_SHORT2"},
    {"PDT_SHORT3", "PDT_SHORT3"},
    {"PDT_SHORT4", "PDT_SHORT4"},
    {"PDT_UBYTE4", "PDT_UBYTE4"},
    {"PDT_NORMSHORT1", "PDT_NORMSHORT1"},
    {"PDT_SHORT1N", "PDT_NORMSHORT1"},
    {"PDT_NORMSHORT2", "PDT_NORMSHORT2"},
    {"PDT_SHORT2N", "PDT_NORMSHORT2"},
    {"PDT_NORMSHORT3", "PDT_NORMSHORT3"},
    {"PDT_SHORT3N", "PDT_NORMSHORT3"},
    {"PDT_NORMSHORT4", "PDT_NORMSHORT4"},
    {"PDT_SHORT4N", "PDT_NORMSHORT4"},
    {"PDT_NORMPACKED3", "PDT_NORMPACKED3"},
    {"PDT_PACKED3N", "PDT_NORMPACKED3"},
    {"PDT_PBYTE1", "PDT_PBYTE1"},
    {"PDT_PBYTE2", "PDT_PBYTE2"},
    {"PDT_PBYTE3", "PDT_PBYTE3"},
    {"PDT_PBYTE4", "PDT_PBYTE4"},
    {"PDT_FLOAT2H", "PDT_FLOAT2H"},
    {"PDT_UBYTE4N", "PDT_NORMUBYTE4"},
    {"PDT_NORMUBYTE4", "PDT_NORMUBYTE4"},
    {"PDT_USHORT2N", "PDT_NORMUSHORT2"},
    {"PDT_NORMUSHORT2", "PDT_NORMUSHORT2"},
    {"PDT_USHORT4N", "PDT_NORMUSHORT4"},
    {"PDT_NORMUSHORT4", "PDT_NORMUSHORT4"},
    {"PDT_UDEC3", "PDT_UDEC3"},
    {"PDT_DEC3N", "PDT_NORMDEC3"},
    {"PDT_NORMDEC3", "PDT_NORMDEC3"},
    {"PDT_FLOAT16_2", "PDT_FLOAT16_2"},
    {"PDT_FLOAT16_4", "PDT_FLOAT16_4"},
    {"PDTESS_DEFAULT", "PDTESS_DEFAULT"},
    {"PDTESS_PARTIALU", "PDTESS_PARTIALU"},
    {"PDTESS_PARTIALV", "PDTESS_PARTIALV"},
    {"PDTESS_CROSSUV", "PDTESS_CROSSUV"},
    {"PDTESS_UV", "PDTESS_UV"},
    {"PDTESS_LOOKUP", "PDTESS_LOOKUP"},
    {"PDTESS_LOOKUPPRESAMPLED", "PDTESS_LOOKUPPRESAMPLED"},
    {"PDU_POSITION", "PDU_POSITION"},
    {"PDU_BLENDWEIGHT", "PDU_BLENDWEIGHT"},
    {"PDU_BLENDINDICES", "PDU_BLENDINDICES"},
    {"PDU_NORMAL", "PDU_NORMAL"},
    {"PDU_PSIZE", "PDU_PSIZE"},
    {"PDU_TEXCOORD", "PDU_TEXCOORD"},
    {"PDU_TANGENT", "PDU_TANGENT"},
    {"PDU_BINORMAL", "PDU_BINORMAL"},
    {"PDU_TESSFACTOR", "PDU_TESSFACTOR"},
    {"PDU_POSITIONT", "PDU_POSITIONT"},
    {"PDU_COLOR", "PDU_COLOR"},
    {"PDU_FOG", "PDU_FOG"},
    {"PDU_DEPTH", "PDU_DEPTH"},
    {"PDU_SAMPLE", "PDU_SAMPLE"},
    {"ARTIST", "ARTIST"},
    {"HIDDEN", "HIDDEN"},
    {"SAVE", "SAVE"},
    {"ATTRIBUTES", "ATTRIBUTES"},
    {"GLOBAL_ATTRIBUTES", "GLOBALATTRIBUTES"},
    {"ATTRIB", "ATTRIB"},
    {"ATTRIB_BOOL", "ATTRIB_BOOL"},
    {"ATTRIB_STRING", "ATTRIB_STRING"},
    {"ATTRIB_UINT", "ATTRIB_UINT"},
    {"ATTRIB_FLOAT", "ATTRIB_FLOAT"},
    {"ATTRIB_POINT2", "ATTRIB_POINT2"},
    {"ATTRIB_POINT3", "ATTRIB_POINT3"},
    {"ATTRIB_POINT4", "ATTRIB_POINT4"},
    {"ATTRIB_MATRIX3", "ATTRIB_MATRIX3"},
    {"ATTRIB_TRANSFORM", "ATTRIB_TRANSFORM"},
    {"ATTRIB_COLOR", "ATTRIB_COLOR"},
    {"ATTRIB_TEXTURE", "ATTRIB_TEXTURE"},
    {"OBJECTS", "OBJECTS"},
    {"EFFECT_GENERALLIGHT", "EFFECT_GENERALLIGHT"},
    {"EFFECT_POINTLIGHT", "EFFECT_POINTLIGHT"},
    {"EFFECT_DIRECTIONALLIGHT", "EFFECT_DIRECTIONALLIGHT"},
    {"EFFECT_SPOTLIGHT", "EFFECT_SPOTLIGHT"},
    {"EFFECT_SHADOWPOINTLIGHT", "EFFECT_SHADOWPOINTLIGHT"},
    {"EFFECT_SHADOWDIRECTIONALLIGHT", "EFFECT_SHADOWDIRECTIONALLIGHT"},
    {"EFFECT_SHADOWSPOTLIGHT", "EFFECT_SHADOWSPOTLIGHT"},
    {"EFFECT_ENVIRONMENTMAP", "EFFECT_ENVIRONMENTMAP"},
    {"EFFECT_PROJECTEDSHADOWMAP", "EFFECT_PROJECTEDSHADOWMAP"},
    {"EFFECT_PROJECTEDLIGHTMAP", "EFFECT_PROJECTEDLIGHTMAP"},
    {"EFFECT_FOGMAP", "EFFECT_FOGMAP"},
    {"USERDEFINEDDATA", "USERDEFINEDDATA"},
    {"IMPLEMENTATION", "IMPLEMENTATION"},
    {"CLASSNAME", "CLASSNAME"},
    {"PASS", "PASS"},
    {"STAGE", "STAGE"},
    {"TSS_TEXTURE", "TSS_TEXTURE"},
    {"TSS_COLOROP", "TSS_COLOROP"},
    {"TSS_COLORARG0", "TSS_COLORARG0"},
    {"TSS_COLORARG1", "TSS_COLORARG1"},
    {"TSS_COLORARG2", "TSS_COLORARG2"},
    {"TSS_ALPHAOP", "TSS_ALPHAOP"},
    {"TSS_ALPHAARG0", "TSS_ALPHAARG0"},
    {"TSS_ALPHAARG1", "TSS_ALPHAARG1"},
    {"TSS_ALPHAARG2", "TSS_ALPHAARG2"},
    {"TSS_RESULTARG", "TSS_RESULTARG"},
    {"TSS_CONSTANT", "TSS_CONSTANT_DEPRECATED"},
    {"TSS_BUMPENVMAT00", "TSS_BUMPENVMAT00"},
    {"TSS_BUMPENVMAT01", "TSS_BUMPENVMAT01"},
    {"TSS_BUMPENVMAT10", "TSS_BUMPENVMAT10"},
    {"TSS_BUMPENVMAT11", "TSS_BUMPENVMAT11"},
    {"TSS_BUMPENVLSCALE", "TSS_BUMPENVLSCALE"},
    {"TSS_BUMPENVLOFFSET", "TSS_BUMPENVLOFFSET"},
    {"TSS_TEXCOORDINDEX", "TSS_TEXCOORDINDEX"},
    {"TSS_TEXTRANSFLAGS", "TSS_TEXTURETRANSFORMFLAGS"},
    {"TSS_TEXTURETRANSFORMFLAGS", "TSS_TEXTURETRANSFORMFLAGS"},
    {"TSS_TEXTRANSMATRIX", "TSS_TEXTRANSMATRIX"},
    {"TSS_TEXTURETRANSFORMMATRIX", "TSS_TEXTRANSMATRIX"},
    {"TTFF_DISABLE", "TTFF_DISABLE"},
    {"TTFF_COUNT1", "TTFF_COUNT1"},
    {"TTFF_COUNT2", "TTFF_COUNT2"},
    {"TTFF_COUNT3", "TTFF_COUNT3"},
    {"TTFF_COUNT4", "TTFF_COUNT4"},
    {"TTFF_PROJECTED", "TTFF_PROJECTED"},
    {"PROJECTED", "PROJECTED"},
    {"USEMAPINDEX", "USEMAPINDEX"},
    {"USEMAPVALUE", "USEMAPVALUE"},
    {"INVERSE", "INVERSE"},
    {"TRANSPOSE", "TRANSPOSE"},
    {"TTSRC_GLOBAL", "TTSRC_GLOBAL"},
    {"TTSRC_CONSTANT", "TTSRC_CONSTANT"},
    {"TT_WORLDPARALLEL", "TT_WORLD_PARALLEL"},
    {"TT_WORLDPERSPECTIVE", "TT_WORLD_PERSPECTIVE"},
    {"TT_WORLDSPHEREMAP", "TT_WORLD_SPHERE_MAP"},
    {"TT_CAMERASPHEREMAP", "TT_CAMERA_SPHERE_MAP"},
    {"TT_SPECULARCUBEMAP", "TT_SPECULAR_CUBE_MAP"},
    {"TT_DIFFUSECUBEMAP", "TT_DIFFUSE_CUBE_MAP"},
    {"TCI_PASSTHRU", "TCI_PASSTHRU"},
    {"TCI_CAMERASPACENORMAL", "TCI_CAMERASPACENORMAL"},
    {"TCI_CAMERASPACEPOSITION", "TCI_CAMERASPACEPOSITION"},
    {"TCI_CAMERASPACEREFLECT", "TCI_CAMERASPACEREFLECT"},
    {"TCI_CAMERASPACEREFLECTIONVECTOR", "TCI_CAMERASPACEREFLECT"},
    {"TCI_SPHEREMAP", "TCI_SPHEREMAP"},
    {"TOP_DISABLE", "TOP_DISABLE"},
    {"TOP_SELECTARG1", "TOP_SELECTARG1"},
    {"TOP_SELECTARG2", "TOP_SELECTARG2"},
    {"TOP_MODULATE", "TOP_MODULATE"},
    {"TOP_MODULATE2X", "TOP_MODULATE2X"},
    {"TOP_MODULATE4X", "TOP_MODULATE4X"},
    {"TOP_ADD", "TOP_ADD"},
    {"TOP_ADDSIGNED", "TOP_ADDSIGNED"},
    {"TOP_ADDSIGNED2X", "TOP_ADDSIGNED2X"},
    {"TOP_SUBTRACT", "TOP_SUBTRACT"},
    {"TOP_ADDSMOOTH", "TOP_ADDSMOOTH"},
    {"TOP_BLENDDIFFUSEALPHA", "TOP_BLENDDIFFUSEALPHA"},
    {"TOP_BLENDTEXTUREALPHA", "TOP_BLENDTEXTUREALPHA"},
    {"TOP_BLENDFACTORALALPHA", "TOP_BLENDFACTORALPHA"},
    {"TOP_BLENDFACTORAAPHA", "TOP_BLENDFACTORALPHA"},
    {"TOP_BLENDFACTORALPHA", "TOP_BLENDFACTORALPHA"},
    {"TOP_BLENDTEXTUREALPHAPM", "TOP_BLENDTEXTUREALPHAPM"},
    {"TOP_BLENDCURRENTALPHA", "TOP_BLENDCURRENTALPHA"},
    {"TOP_PREMODULATE", "TOP_PREMODULATE"},
    {"TOP_MODULATEALPHA_ADDCOLOR", "TOP_MODULATEALPHA_ADDCOLOR"},
    {"TOP_MODULATECOLOR_ADDALPHA", "TOP_MODULATECOLOR_ADDALPHA"},
    {"TOP_MODULATEINVALPHA_ADDCOLOR", "TOP_MODULATEINVALPHA_ADDCOLOR"},
    {"TOP_MODULATEINVCOLOR_ADDALPHA", "TOP_MODULATEINVCOLOR_ADDALPHA"},
    {"TOP_BUMPENVMAP", "TOP_BUMPENVMAP"},
    {"TOP_BUMPENVMAPLUMINANCE", "TOP_BUMPENVMAPLUMINANCE"},
    {"TOP_DOTPRODUCT3", "TOP_DOTPRODUCT3"},
    {"TOP_MULTIPLYADD", "TOP_MULTIPLYADD"},
    {"TOP_LERP", "TOP_LERP"},
    {"TA_CURRENT", "TA_CURRENT"},
    {"TA_DIFFUSE", "TA_DIFFUSE"},
    {"TA_SELECTMASK", "TA_SELECTMASK"},
    {"TA_SPECULAR", "TA_SPECULAR"},
    {"TA_TEMP", "TA_TEMP"},
    {"TA_TEXTURE", "TA_TEXTURE"},
    {"TA_TFACTOR", "TA_TFACTOR"},
    {"TA_ALPHAREPLICATE", "TA_ALPHAREPLICATE"},
    {"TA_COMPLEMENT", "TA_COMPLEMENT"},
    {"NTM_BASE", "NTM_BASE"},
    {"NTM_DARK", "NTM_DARK"},
    {"NTM_DETAIL", "NTM_DETAIL"},
    {"NTM_GLOSS", "NTM_GLOSS"},
    {"NTM_GLOW", "NTM_GLOW"},
    {"NTM_BUMP", "NTM_BUMP"},
    {"NTM_DECAL", "NTM_DECAL"},
    {"NTM_NORMAL", "NTM_NORMAL"},
    {"NTM_PARALLAX", "NTM_PARALLAX"},
    {"SAMPLER", "SAMPLER"},
    {"TSAMP_ADDRESSU", "TSAMP_ADDRESSU"},
    {"TSAMP_ADDRESSV", "TSAMP_ADDRESSV"},
    {"TSAMP_ADDRESSW", "TSAMP_ADDRESSW"},
    {"TSAMP_BORDERCOLOR", "TSAMP_BORDERCOLOR"},
    {"TSAMP_MAGFILTER", "TSAMP_MAGFILTER"},
    {"TSAMP_MINFILTER", "TSAMP_MINFILTER"},
    {"TSAMP_MIPFILTER", "TSAMP_MIPFILTER"},
    {"TSAMP_MIPMAPLODBIAS", "TSAMP_MIPMAPLODBIAS"},
    {"TSAMP_MAXMIPLEVEL", "TSAMP_MAXMIPLEVEL"},
    {"TSAMP_MAXANISOTROPY", "TSAMP_MAXANISOTROPY"},
    {"TSAMP_SRGBTEXTURE", "TSAMP_SRGBTEXTURE"},
    {"TSAMP_ELEMENTINDEX", "TSAMP_ELEMENTINDEX"},
    {"TSAMP_DMAPOFFSET", "TSAMP_DMAPOFFSET"},
    {"TSAMP_ALPHAKILL", "TSAMP_ALPHAKILL_DEPRECATED"},
    {"TSAMP_COLORKEYOP", "TSAMP_COLORKEYOP_DEPRECATED"},
    {"TSAMP_COLORSIGN", "TSAMP_COLORSIGN_DEPRECATED"},
    {"TSAMP_COLORKEYCOLOR", "TSAMP_COLORKEYCOLOR_DEPRECATED"},
    {"TADDR_WRAP", "TADDR_WRAP"},
    {"TADDR_MIRROR", "TADDR_MIRROR"},
    {"TADDR_CLAMP", "TADDR_CLAMP"},
    {"TADDR_BORDER", "TADDR_BORDER"},
    {"TADDR_MIRRORONCE", "TADDR_MIRRORONCE"},
    {"TADDR_CLAMPTOEDGE", "TADDR_CLAMPTOEDGE_DEPRECATED"},
    {"TEXF_NONE", "TEXF_NONE"},
    {"TEXF_POINT", "TEXF_POINT"},
    {"TEXF_LINEAR", "TEXF_LINEAR"},
    {"TEXF_ANISOTROPIC", "TEXF_ANISOTROPIC"},
    {"TEXF_PYRAMIDALQUAD", "TEXF_PYRAMIDALQUAD"},
    {"TEXF_QUASSIANQUAD", "TEXF_GAUSSIANQUAD"},
    {"TEXF_QUINCUNX", "TEXF_QUINCUNX_DEPRECATED"},
    {"TEXF_FLATCUBIC", "TEXF_FLATCUBIC_DEPRECATED"},
    {"TEXF_GAUSSIANCUBIC", "TEXF_GAUSSIANCUBIC_DEPRECATED"},
    {"TEXF_MAX", "TEXF_MAX_DEPRECATED"},
    {"TAK_DISABLE", "TAK_DISABLE_DEPRECATED"},
    {"TAK_ENABLE", "TAK_ENABLE_DEPRECATED"},
    {"TCKOP_DISABLE", "TCKOP_DISABLE_DEPRECATED"},
    {"TCKOP_ALPHA", "TCKOP_ALPHA_DEPRECATED"},
    {"TCKOP_RGBA", "TCKOP_RGBA_DEPRECATED"},
    {"TCKOP_KILL", "TCKOP_KILL_DEPRECATED"},
    {"TEXTURE", "TEXTURE"},
    {"SOURCE", "TEXTURE_SOURCE"},
    {"RENDERSTATES", "RENDERSTATES"},
    {"CM_DEFINED", "CMDEFINED"},
    {"CM_ATTRIBUTE", "CMATTRIBUTE"},
    {"CM_CONSTANT", "CMCONSTANT"},
    {"CM_GLOBAL", "CMGLOBAL"},
    {"CM_OPERATOR", "CMOPERATOR"},
    {"CM_OBJECT", "CMOBJECT"},
    {"VS_CONSTANTMAP", "VSCONSTANTMAP"},
    {"PS_CONSTANTMAP", "PSCONSTANTMAP"},
    {"BONEMATRIX3", "BONEMATRIX3"},
    {"BONEMATRIX4", "BONEMATRIX4"},
    {"SKINBONEMATRIX3", "SKINBONEMATRIX3"},
    {"SKINBONEMATRIX4", "SKINBONEMATRIX4"},
    {"VSPROGRAM", "VSPROGRAM"},
    {"PSPROGRAM", "PSPROGRAM"},
    {"PROGRAM", "PROGRAM"},
    {"ENTRYPOINT", "ENTRYPOINT"},
    {"SHADERTARGET", "SHADERTARGET"},
    {"SOFTWAREVP", "SOFTWAREVP"},
    {"REQUIREMENTS", "REQUIREMENTS"},
    {"VSVERSION", "VSVERSION"},
    {"PSVERSION", "PSVERSION"},
    {"USERVERSION", "USERVERSION"},
    {"PLATFORM", "PLATFORM"},
    {"BONESPERPARTITION", "BONESPERPARTITION"},
    {"BINORMALTANGENTMETHOD", "BINORMALTANGENTMETHOD"},
    {"BINORMALTANGENTUVSOURCE", "BINORMALTANGENTUVSOURCE"},
    {"NBTMETHOD_NONE", "NBTMETHOD_NONE"},
    {"NBTMETHOD_NI", "NBTMETHOD_NI"},
    {"NBTMETHOD_MAX", "NBTMETHOD_MAX"},
    {"NBTMETHOD_ATI", "NBTMETHOD_ATI"},
};

// Scans each keyword in upper and in lower case. Because the entire token list is compared, a
// keyword that came out as a string, or split at an underscore, would fail.
TEST(NSFScanner, ScansEveryKeywordInAnyLetterCase)
{
    // Checked at compile time: 286 rows plus the two boolean words make 288. Adding or dropping a
    // row breaks the build until this count is changed with it.
    static_assert(std::size(kKeywords) + 2 == 288, "286 keywords, TRUE and FALSE");
    for (const Keyword& keyword : kKeywords) {
        std::string lower = keyword.spelling;
        for (char& c : lower) {
            // std::tolower is defined for EOF and for values that fit an unsigned char, so a plain
            // char, which may be negative, is converted first.
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        EXPECT_EQ(ScanText(keyword.spelling).tokens, keyword.token) << keyword.spelling;
        EXPECT_EQ(ScanText(lower).tokens, keyword.token) << lower;
    }
}

} // namespace
