// The standard material's generated vertex and pixel programs: which fragments, inputs, outputs
// and uniforms single descriptors give, the cache and failure rules, the texture-transform
// binding, and a sweep of descriptors compiled for the shader profiles.
#include "OneFragmentProgram.h"
#include "RecordingFragmentShader.h"
#include "TestProgramCache.h"

#include "engine/main/render/NiStandardMaterialDescriptor.h"
#include "engine/material/NiStandardFragmentLibrary.h"
#include "engine/material/NiStandardMaterial.h"
#include "engine/material/NiStandardPixelProgramDescriptor.h"
#include "engine/material/NiStandardVertexProgramDescriptor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using M = NiStandardMaterialDescriptor;
using V = NiStandardVertexProgramDescriptor;
using P = NiStandardPixelProgramDescriptor;

namespace {

// Builds one standard material with a fragment library and a recording program cache for each of
// the two stages, so a test can turn a descriptor into program text and then look at what the
// caches were asked for. A fresh object starts with fresh caches, which is why loops over cases
// build one per case: counts of requests, compiles and failures then belong to that case alone.
// The library is declared before the material because members are initialised in declaration order
// and the material's initialiser uses it.
struct Programs {
    // The profiles decide more than the compile target: the fog and alpha test cases below get
    // different text from one descriptor by changing them. With `compile` left false the tests
    // look at text only; the sweep passes true and reads the compile results.
    Programs(const char* vertexProfile = "vs_2_0", const char* pixelProfile = "ps_2_0", bool compile = false)
        : library(CreateStandardFragmentLibrary()),
          material(new NiStandardMaterial(library, false)),
          vertexCache(new test::TestProgramCache(vertexProfile, test::AcceptedTargets(vertexProfile), compile)),
          pixelCache(new test::TestProgramCache(pixelProfile, test::AcceptedTargets(pixelProfile), compile))
    {
        // Each cache serves one program type. No cache is attached for geometry programs.
        material->AttachProgramCache(vertexCache, NiGPUProgram::PROGRAM_VERTEX);
        material->AttachProgramCache(pixelCache, NiGPUProgram::PROGRAM_PIXEL);
    }

    // The text of the program generated for the descriptor; empty when none was generated.
    std::string Vertex(const V& descriptor)
    {
        // The uniform list is dropped on return. A test that needs it calls the material directly,
        // as the cache test does.
        NiGPUProgramCache::UniformList uniforms;
        vertexProgram = material->GetVertexProgram(descriptor, uniforms);
        // The text is that of the cache's latest request. A descriptor answered from the cache
        // adds no request, so asking again for an earlier descriptor after a different one would
        // give the different one's text. Ask for each descriptor once per object.
        return vertexProgram && !vertexCache->m_kRequests.empty() ? vertexCache->m_kRequests.back().text : "";
    }
    std::string Pixel(const P& descriptor)
    {
        NiGPUProgramCache::UniformList uniforms;
        // The program is kept in a member so that a test can compare it with what a later request
        // returns.
        pixelProgram = material->GetPixelProgram(descriptor, uniforms);
        return pixelProgram && !pixelCache->m_kRequests.empty() ? pixelCache->m_kRequests.back().text : "";
    }

    NiFragmentLibraryPtr library;
    NiStandardMaterialPtr material;
    NiPointer<test::TestProgramCache> vertexCache;
    NiPointer<test::TestProgramCache> pixelCache;
    NiGPUProgramPtr vertexProgram;
    NiGPUProgramPtr pixelProgram;
};

// A plain substring search that respects case, so the parts must carry enough punctuation to be
// distinct: "UVSet1" is also found inside "UVSet1_TexTransform", while "UVSet1 : TEXCOORD1" is
// not.
bool Has(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

// The starting point for most pixel tests: one map, number 0, reading texture coordinate set 0.
// Maps that a test adds are numbered from 1. The bool is stored as 0 (replace) or 1.
P BaseMapOnly(bool applyMode)
{
    P p;
    p.SetField(P::APPLYMODE, applyMode);
    p.SetField(P::BASEMAPCOUNT, 1);
    p.SetMapTexCoordSet(0, 0);
    return p;
}

} // namespace

// --- vertex programs ----------------------------------------------------------------------------

TEST(NiStandardMaterialVertexProgram, FogChoosesTheViewProjectionAndAddsTheFogOutput)
{
    Programs programs;
    V fogged;
    fogged.SetField(V::FOGTYPE, 1);
    const std::string text = programs.Vertex(fogged);
    ASSERT_FALSE(text.empty());
    EXPECT_TRUE(Has(text, "TransformPosition("));
    EXPECT_TRUE(Has(text, "ProjectPositionWorldToViewToProj("));
    EXPECT_TRUE(Has(text, "CalculateFog("));
    EXPECT_TRUE(Has(text, "PosProjected : POSITION0"));
    EXPECT_TRUE(Has(text, "FogOut : FOG0"));

    const std::string plain = programs.Vertex(V());
    ASSERT_FALSE(plain.empty());
    // The two projection names differ before their brackets, so neither search can be met by the
    // other fragment's name.
    EXPECT_TRUE(Has(plain, "ProjectPositionWorldToProj("));
    EXPECT_FALSE(Has(plain, "ProjectPositionWorldToViewToProj("));
    // Searched without the bracket, so that any mention of the fog fragment fails the test, not
    // just a call.
    EXPECT_FALSE(Has(plain, "CalculateFog"));
}

TEST(NiStandardMaterialVertexProgram, SkinningDeclaresThePaletteByBlendIndices)
{
    // With blend indices (transform 1) the palette holds 30 bones; without them (transform 2) it
    // holds just 4.
    const struct {
        uint32_t transform;
        const char* fragment;
        const char* palette;
    } cases[] = {
        {1, "TransformSkinnedPosition(", "g_BoneMatrix3[30]"},
        {2, "TransformSkinnedPositionNoIndices(", "g_BoneMatrix3[4]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.transform);
        Programs programs;
        V v;
        v.SetField(V::TRANSFORM, c.transform);
        v.SetField(V::NORMAL, 1);
        const std::string text = programs.Vertex(v);
        ASSERT_FALSE(text.empty());
        // The bracket matters here: "TransformSkinnedPosition" alone would also match the name of
        // the variant without indices.
        EXPECT_TRUE(Has(text, c.fragment));
        EXPECT_TRUE(Has(text, c.palette));
        EXPECT_TRUE(Has(text, "g_SkinWorld"));
        // Comparing two bools checks both directions: the blend indices input must be there for
        // transform 1 and must be absent for transform 2.
        EXPECT_EQ(Has(text, "BLENDINDICES"), c.transform == 1);
    }
}

TEST(NiStandardMaterialVertexProgram, TexCoordOutputsPassThroughOrApplyTheirTransform)
{
    Programs programs;
    V shared;  // two maps on set 0 share one output
    shared.SetField(V::OUTPUTUVCOUNT, 1);
    shared.SetOutputUV(0, 0, false);
    std::string text = programs.Vertex(shared);
    ASSERT_FALSE(text.empty());
    EXPECT_TRUE(Has(text, "UVSet0 : TEXCOORD0"));
    EXPECT_FALSE(Has(text, "UVSet1"));
    EXPECT_FALSE(Has(text, "TexTransformApply"));

    V transformed;
    transformed.SetField(V::OUTPUTUVCOUNT, 2);
    transformed.SetOutputUV(0, 0, false);
    // Output 1 is made from input set 0 with a transform. The checks below show that the uniform
    // and the output take the number of the output, 1, and not that of the set they read.
    transformed.SetOutputUV(1, 0, true);
    text = programs.Vertex(transformed);
    ASSERT_FALSE(text.empty());
    EXPECT_TRUE(Has(text, "TexTransformApply("));
    EXPECT_TRUE(Has(text, "float4x4 UVSet1_TexTransform;"));
    EXPECT_TRUE(Has(text, "UVSet1 : TEXCOORD1"));
    // The input set 0 is read once, for both outputs.
    EXPECT_TRUE(Has(text, "UVSet0 : TEXCOORD0"));
    EXPECT_FALSE(Has(text, "UVSet1 : TEXCOORD0"));
}

TEST(NiStandardMaterialVertexProgram, PointLightsAreNamedByTheirNumber)
{
    Programs programs;
    V v;
    v.SetField(V::NORMAL, 1);
    v.SetField(V::APPLYMODE, 1);
    v.SetField(V::LIGHTINGMODE, 1);
    v.SetField(V::VERTEXLIGHTSONLY, 1);
    v.SetField(V::POINTLIGHTCOUNT, 2);
    const std::string text = programs.Vertex(v);
    ASSERT_FALSE(text.empty());
    // The semicolons keep the two names apart. The name without a digit is a prefix of the one
    // with it, so without the semicolon the second check would be met by the first light's
    // uniform.
    EXPECT_TRUE(Has(text, "g_PointWorldPosition0;"));
    EXPECT_TRUE(Has(text, "g_PointWorldPosition;"));
    EXPECT_TRUE(Has(text, "ComputeShadingCoefficients("));
    // This descriptor asks for no texture coordinate outputs, so the light sum takes the first
    // slot, TEXCOORD0.
    EXPECT_TRUE(Has(text, "DiffuseAccum : TEXCOORD0"));
}

TEST(NiStandardMaterialVertexProgram, AnUnknownTransformFailsAndIsRememberedAsFailed)
{
    Programs programs;
    V v;
    // The skinning test above covers transforms 1 and 2, and a default descriptor generates
    // without skinning; 3 has no fragment to give.
    v.SetField(V::TRANSFORM, 3);
    EXPECT_TRUE(programs.Vertex(v).empty());
    ASSERT_EQ(programs.vertexCache->m_kFailed.size(), 1u);
    // The failure comes before any program text is handed to the cache, unlike a refusal by the
    // cache, which leaves one request behind.
    EXPECT_TRUE(programs.vertexCache->m_kRequests.empty());
}

// --- pixel programs -----------------------------------------------------------------------------

TEST(NiStandardMaterialPixelProgram, ReplaceWithABaseMapSamplesItWithoutLights)
{
    Programs programs;
    const std::string text = programs.Pixel(BaseMapOnly(false));
    ASSERT_FALSE(text.empty());
    EXPECT_TRUE(Has(text, "TextureRGBASample("));
    EXPECT_TRUE(Has(text, "sampler2D Base;"));
    EXPECT_TRUE(Has(text, "SplitColorAndOpacity("));
    EXPECT_TRUE(Has(text, "CompositeFinalRGBAColor("));
    // Matches any call whose name ends in "Light", so one check covers all kinds of light.
    EXPECT_FALSE(Has(text, "Light("));
}

TEST(NiStandardMaterialPixelProgram, DetailDoublesAndDecalLerpsByItsAlpha)
{
    Programs programs;
    P detail = BaseMapOnly(false);
    detail.SetField(P::DETAILMAPCOUNT, 1);
    // Map numbers run over the maps that are present, so with a single base map the detail map is
    // number 1. It shares coordinate set 0 with the base map.
    detail.SetMapTexCoordSet(1, 0);
    std::string text = programs.Pixel(detail);
    ASSERT_FALSE(text.empty());
    EXPECT_TRUE(Has(text, "ScaleFloat3("));
    // The factor that doubles the detail colour, written into the text as a constant.
    EXPECT_TRUE(Has(text, "(2.0)"));
    EXPECT_TRUE(Has(text, "MultiplyFloat3("));

    P decal = BaseMapOnly(false);
    decal.SetField(P::DECALMAPCOUNT, 1);
    // Number 1 is now the decal, since this descriptor has no detail map. A map's number depends
    // on which other maps the descriptor has.
    decal.SetMapTexCoordSet(1, 0);
    text = programs.Pixel(decal);
    ASSERT_FALSE(text.empty());
    EXPECT_TRUE(Has(text, "sampler2D Decal;"));
    EXPECT_TRUE(Has(text, "LerpFloat3("));
}

TEST(NiStandardMaterialPixelProgram, FogOnlyWithAPs30Cache)
{
    // One descriptor is used with both caches, so a difference in the text can come only from the
    // profiles.
    P fogged = BaseMapOnly(false);
    fogged.SetField(P::FOGENABLED, 1);
    Programs ps20("vs_2_0", "ps_2_0");
    std::string text = ps20.Pixel(fogged);
    ASSERT_FALSE(text.empty());
    // The fog request does not fail with ps_2_0: a program is still generated, just without the
    // fog step.
    EXPECT_FALSE(Has(text, "ApplyFog"));

    Programs ps30("vs_3_0", "ps_3_0");
    text = ps30.Pixel(fogged);
    ASSERT_FALSE(text.empty());
    EXPECT_TRUE(Has(text, "ApplyFog("));
    EXPECT_TRUE(Has(text, "FogDepth : FOG0"));
}

TEST(NiStandardMaterialPixelProgram, AlphaTestOnlyOnD3D10)
{
    P tested = BaseMapOnly(false);
    tested.SetField(P::ALPHATEST, 1);
    Programs dx9;
    std::string text = dx9.Pixel(tested);
    ASSERT_FALSE(text.empty());
    EXPECT_FALSE(Has(text, "ApplyAlphaTest"));

    Programs d3d10("vs_4_0", "ps_4_0");
    // The platform must be set before the first request, because that request generates the text
    // and later ones are answered from the cache.
    d3d10.pixelCache->m_kPlatform = "D3D10";
    text = d3d10.Pixel(tested);
    ASSERT_FALSE(text.empty());
    EXPECT_TRUE(Has(text, "ApplyAlphaTest("));
    EXPECT_TRUE(Has(text, "g_AlphaTestRef"));
}

TEST(NiStandardMaterialPixelProgram, EnvironmentCoordinateComesFromThePixelProgramOnlyWithANormalMap)
{
    Programs programs;
    P normalMapped;
    normalMapped.SetField(P::APPLYMODE, 0);
    normalMapped.SetField(P::NORMALMAPCOUNT, 1);
    normalMapped.SetField(P::WORLDNBT, 1);
    normalMapped.SetField(P::WORLDVIEW, 1);
    normalMapped.SetField(P::ENVMAPTYPE, 3);
    // There is no base map here, so number 0 is the normal map.
    normalMapped.SetMapTexCoordSet(0, 0);
    std::string text = programs.Pixel(normalMapped);
    ASSERT_FALSE(text.empty());
    EXPECT_TRUE(Has(text, "CalculateNormalFromColor("));
    EXPECT_TRUE(Has(text, "WorldReflect("));
    EXPECT_TRUE(Has(text, "ProjectTextureCoordinates("));
    EXPECT_TRUE(Has(text, "sampler2D EnvironmentMap;"));

    P plain = BaseMapOnly(false);
    // Without a normal map the pixel program expects a finished coordinate from the vertex
    // program. It arrives as UVSet1, the next one after the base map's set 0.
    plain.SetField(P::ENVMAPTYPE, 3);
    text = programs.Pixel(plain);
    ASSERT_FALSE(text.empty());
    EXPECT_FALSE(Has(text, "WorldReflect"));
    EXPECT_TRUE(Has(text, "float4 UVSet1 : TEXCOORD1"));

    V vertex;
    vertex.SetField(V::NORMAL, 1);
    vertex.SetField(V::ENVMAPTYPE, 3);
    // One ordinary output takes slot 0, so the reflected coordinate becomes UVSet1 in TEXCOORD1,
    // the name and slot the plain pixel program above reads.
    vertex.SetField(V::OUTPUTUVCOUNT, 1);
    text = programs.Vertex(vertex);
    ASSERT_FALSE(text.empty());
    EXPECT_TRUE(Has(text, "WorldReflect("));
    EXPECT_TRUE(Has(text, "ProjectTextureCoordinates("));
    EXPECT_TRUE(Has(text, "UVSet1 : TEXCOORD1"));
}

namespace {

// The arguments of the text's first call of `function`, without white space.
std::vector<std::string> CallArguments(const std::string& text, const std::string& function)
{
    std::vector<std::string> arguments;
    // The four spaces and the bracket pin the match to an indented call of exactly this name:
    // "MultiplyFloat" does not find "MultiplyFloat3(". Text passed in must therefore still have
    // the indent in front of the call.
    const size_t call = text.find("    " + function + "(");
    if (call == std::string::npos) {
        // An empty result means no call was found. Callers assert a size of 3 before they index
        // into it.
        return arguments;
    }
    const size_t open = text.find('(', call);
    std::string current;
    // Reading stops at the first closing bracket, so this suits calls whose arguments are plain
    // names, not nested calls. For example "    F(a, In.b)" gives "a" and "In.b". Line breaks
    // count as white space, so a call may span lines.
    for (size_t at = open + 1; at < text.size() && text[at] != ')'; ++at) {
        if (text[at] == ',') {
            arguments.push_back(current);
            current.clear();
        } else if (!std::isspace(static_cast<unsigned char>(text[at]))) {
            current += text[at];
        }
    }
    // The last argument has no comma after it, so it is added here. A call with empty brackets
    // gives one empty string, not an empty list.
    arguments.push_back(current);
    return arguments;
}

// The pass descriptors of a lit, base-mapped object.
std::pair<V, P> LitBaseMappedPass(Programs& programs, bool perVertex)
{
    // The material descriptor goes through the real pass generation, so the tested pixel
    // descriptor is one the material itself produces and not one written by hand.
    M m;
    m.SetField(M::NORMAL, 1);
    m.SetField(M::APPLYMODE, 1);
    m.SetField(M::LIGHTINGMODE, 1);
    m.SetField(M::INPUTUVCOUNT, 1);
    m.SetField(M::BASEMAPCOUNT, 1);
    m.SetTextureUsage(0, 0, false);
    m.SetField(M::PERVERTEXLIGHTING, perVertex);
    m.SetField(M::POINTLIGHTCOUNT, 1);
    std::vector<NiFragmentMaterial::PassRecord> passes(NiFragmentMaterial::DEFAULT_MAX_PASSES);
    uint32_t count = 0;
    programs.material->GeneratePassDescriptors(m, passes.data(), NiFragmentMaterial::DEFAULT_MAX_PASSES, count);
    std::pair<V, P> pass;
    // GoogleTest's ASSERT macros work only in functions returning void, so an unexpected pass
    // count is not reported here. It leaves default descriptors, which have no base map, and the
    // caller's checks on the text then fail.
    if (count == 1) {
        pass.first.CopyFrom(passes[0].m_kVertexDesc);
        pass.second.CopyFrom(passes[0].m_kPixelDesc);
    }
    return pass;
}

} // namespace

TEST(NiStandardMaterialPixelProgram, TheBaseMapsOpacityMultipliesTheLitOpacity)
{
    // Lit per vertex the opacity arrives with the vertex program's diffuse sum; lit per pixel it is
    // the material's diffuse alpha. Either way the final opacity is that times the base map's alpha.
    const struct {
        const char* name;
        bool perVertex;
        const char* litColour;  // what the lit opacity is split from
    } cases[] = {
        {"per vertex", true, "In.DiffuseAccum"},
        {"per pixel", false, "g_MaterialDiffuse"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Programs programs("vs_3_0", "ps_3_0");
        const P pixel = LitBaseMappedPass(programs, c.perVertex).second;
        // Checks first that the lighting choice survived the pass generation; otherwise both cases
        // could end up testing the same kind of program.
        ASSERT_EQ(pixel.GetField(P::PERVERTEXLIGHTING), c.perVertex ? 1u : 0u);
        const std::string text = programs.Pixel(pixel);
        ASSERT_FALSE(text.empty());

        // Two splits: the lit colour's, then the base map sample's.
        const size_t litSplit = text.find(std::string("SplitColorAndOpacity(") + c.litColour + ",");
        ASSERT_NE(litSplit, std::string::npos) << text;
        // Steps back over the four spaces of indent that CallArguments looks for, so this very
        // split is the first one it finds.
        const std::vector<std::string> lit = CallArguments(text.substr(litSplit - 4), "SplitColorAndOpacity");
        const size_t sample = text.find("    TextureRGBASample(");
        ASSERT_NE(sample, std::string::npos);
        // Searching from the sampling call onwards finds the split that follows it, which is the
        // one applied to the base map's sample.
        const std::vector<std::string> sampled = CallArguments(text.substr(sample), "SplitColorAndOpacity");
        ASSERT_EQ(lit.size(), 3u);
        ASSERT_EQ(sampled.size(), 3u);
        // The third argument of a split receives the opacity. If both names were equal, the two
        // searches would have hit the same call and the checks below would prove nothing.
        ASSERT_NE(lit[2], sampled[2]);

        const std::vector<std::string> product = CallArguments(text, "MultiplyFloat");
        ASSERT_EQ(product.size(), 3u) << text;
        // The operand order is checked as well: lit opacity first, then the base map's.
        EXPECT_EQ(product[0], lit[2]);
        EXPECT_EQ(product[1], sampled[2]);
        const std::vector<std::string> final = CallArguments(text, "CompositeFinalRGBAColor");
        ASSERT_EQ(final.size(), 3u);
        // Closes the chain: the variable the product was written to must be the opacity handed to
        // the final composite, so the product cannot be computed and then ignored.
        EXPECT_EQ(final[1], product[2]) << text;
    }
}

// --- the pair of programs of one pass ------------------------------------------------------------

namespace {

// The members of the text's "struct <name>" by semantic ("TEXCOORD1"), each as "type variable".
std::map<std::string, std::string> Members(const std::string& text, const char* structure)
{
    std::map<std::string, std::string> members;
    // Relies on the exact layout of the generated text, with the opening brace alone on the line
    // after the name. A struct that is missing or laid out otherwise gives an empty map.
    const size_t head = text.find(std::string("struct ") + structure + "\n{\n");
    if (head == std::string::npos) {
        return members;
    }
    std::istringstream lines(text.substr(text.find("{\n", head) + 2));
    std::string type, variable, colon, semantic;
    // `rfind` at position 0 is a "starts with" test. Members are indented by four spaces, so the
    // loop ends at the line with the closing brace.
    for (std::string line; std::getline(lines, line) && line.rfind("    ", 0) == 0;) {
        std::istringstream(line) >> type >> variable >> colon >> semantic;
        // Drops the semicolon that is read along with the semantic. The line "    float2 UVSet0 :
        // TEXCOORD0;" becomes the key "TEXCOORD0" with the value "float2 UVSet0". If a semantic
        // appeared twice, the later member would win.
        members[semantic.substr(0, semantic.size() - 1)] = type + " " + variable;
    }
    return members;
}

} // namespace

TEST(NiStandardMaterialPrograms, ThePixelProgramReadsOnlyWhatTheVertexProgramOfItsPassWrites)
{
    // Stage values are matched by semantic and number, which the writer gives by the order of the
    // members: every input the pixel program reads must be an output of the same name and slot.
    const struct {
        const char* name;
        bool perVertex;
        uint32_t points;
        bool specular;
        uint32_t vertexColours;  // AMBDIFFEMISSIVE, 0 for none
    } cases[] = {
        {"per pixel without lights", false, 0, false, 0},
        {"per pixel without lights, specular, vertex colours", false, 0, true, 2},
        {"per pixel with a light", false, 1, true, 1},
        {"per vertex without lights", true, 0, false, 0},
        {"per vertex with a light", true, 1, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        M m;
        m.SetField(M::NORMAL, 1);
        m.SetField(M::APPLYMODE, 1);
        m.SetField(M::LIGHTINGMODE, 1);
        // Fog is on in each case. With ps_3_0 the pixel program really reads the fog value, so the
        // comparison covers that input too.
        m.SetField(M::FOGTYPE, 1);
        m.SetField(M::INPUTUVCOUNT, 1);
        m.SetField(M::BASEMAPCOUNT, 1);
        m.SetTextureUsage(0, 0, false);
        m.SetField(M::PERVERTEXLIGHTING, c.perVertex);
        m.SetField(M::POINTLIGHTCOUNT, c.points);
        m.SetField(M::SPECULAR, c.specular);
        // Vertex colours are switched on exactly when a source is given, so the number 0 in the
        // table turns off both fields.
        m.SetField(M::VERTEXCOLORS, c.vertexColours != 0);
        m.SetField(M::AMBDIFFEMISSIVE, c.vertexColours);

        Programs programs("vs_3_0", "ps_3_0");
        std::vector<NiFragmentMaterial::PassRecord> passes(NiFragmentMaterial::DEFAULT_MAX_PASSES);
        uint32_t count = 0;
        programs.material->GeneratePassDescriptors(m, passes.data(), NiFragmentMaterial::DEFAULT_MAX_PASSES, count);
        // The comparison is about one pair of programs, so the material must handle all of this in
        // a single pass.
        ASSERT_EQ(count, 1u);
        V vertex;
        vertex.CopyFrom(passes[0].m_kVertexDesc);
        P pixel;
        pixel.CopyFrom(passes[0].m_kPixelDesc);
        const std::string vertexText = programs.Vertex(vertex);
        const std::string pixelText = programs.Pixel(pixel);
        ASSERT_FALSE(vertexText.empty());
        ASSERT_FALSE(pixelText.empty());

        const std::map<std::string, std::string> written = Members(vertexText, "Output");
        const std::map<std::string, std::string> read = Members(pixelText, "Input");
        // Without this, a struct that could not be parsed would give an empty map and the loop
        // below would pass without checking anything.
        ASSERT_FALSE(read.empty());
        // Only this direction is checked: outputs that the pixel program does not read are
        // allowed.
        for (const auto& [semantic, member] : read) {
            SCOPED_TRACE(semantic + " " + member);
            const auto found = written.find(semantic);
            ASSERT_NE(found, written.end()) << vertexText << "\n" << pixelText;
            // The fog value has a name of its own on each side; every texture coordinate carries the same one.
            if (semantic.rfind("FOG", 0) == 0) {
                // Compares just the text before the first space, which is the type.
                EXPECT_EQ(found->second.substr(0, found->second.find(' ')), member.substr(0, member.find(' ')));
            } else {
                EXPECT_EQ(found->second, member) << vertexText << "\n" << pixelText;
            }
        }
        // The base map's coordinates are among them.
        EXPECT_NE(std::find_if(read.begin(), read.end(), [](const auto& r) { return r.second == "float2 UVSet0"; }),
                  read.end());
    }
}

// --- cache and failures -------------------------------------------------------------------------

TEST(NiStandardMaterialPrograms, ASecondRequestIsAnsweredFromTheCache)
{
    Programs programs;
    const P pixel = BaseMapOnly(true);
    ASSERT_FALSE(programs.Pixel(pixel).empty());
    // Saved before the second request, to show that both requests give the very same program
    // object and not an equal copy.
    NiGPUProgramPtr first = programs.pixelProgram;
    NiGPUProgramCache::UniformList uniforms;
    // Calls the material directly, because the helper would throw away the uniform list checked
    // below.
    NiGPUProgramPtr second = programs.material->GetPixelProgram(pixel, uniforms);
    EXPECT_EQ(second.Get(), first.Get());
    EXPECT_EQ(programs.pixelCache->m_kRequests.size(), 1u);
    // The caller's list is filled even when the program comes from the cache, so a cached program
    // can still be given its constants.
    EXPECT_GT(uniforms.GetCount(), 0u);
}

TEST(NiStandardMaterialPrograms, ARefusedProgramIsFailedAndNeverGeneratedAgain)
{
    Programs programs;
    // The cache records the request and then refuses it, so the failure here comes after the text
    // was generated.
    programs.vertexCache->m_bRefuseAll = true;
    const V vertex;
    NiGPUProgramCache::UniformList uniforms;
    EXPECT_FALSE(programs.material->GetVertexProgram(vertex, uniforms));
    ASSERT_EQ(programs.vertexCache->m_kFailed.size(), 1u);
    EXPECT_EQ(programs.vertexCache->m_kRequests.size(), 1u);
    // The second call gives null again, and the unchanged request count shows that no text was
    // generated for it.
    EXPECT_FALSE(programs.material->GetVertexProgram(vertex, uniforms));
    EXPECT_EQ(programs.vertexCache->m_kRequests.size(), 1u);
    // With no cache attached for geometry programs, the request gives null.
    EXPECT_TRUE(programs.material->GetGeometryProgram(vertex, uniforms) == nullptr);
}

// --- texture-transform binding ------------------------------------------------------------------

TEST(NiStandardMaterialPrograms, TexTransformsBindToTheMapThatUsesTheirOutput)
{
    Programs programs;
    // Maps are numbered in order: base 0, first decal 1, second decal 2. Each reads the coordinate
    // set of its own number, so a vertex output's number leads to exactly one map.
    P pixel;
    pixel.SetField(P::BASEMAPCOUNT, 1);
    pixel.SetField(P::DECALMAPCOUNT, 2);
    pixel.SetMapTexCoordSet(0, 0);  // base
    pixel.SetMapTexCoordSet(1, 1);  // decal 0
    pixel.SetMapTexCoordSet(2, 2);  // decal 1
    const V vertex;
    // Offers one transform uniform, as a vertex program would declare it for the given output. The
    // output number travels as the extra index, and the pixel descriptor tells which map reads
    // that output.
    auto bind = [&](int32_t output, test::RecordingConstantMap& map) {
        NiMaterialResourcePtr resource = new NiMaterialResource();
        resource->SetType("float4x4");
        resource->SetSemantic("TexTransform");
        resource->SetVariable("UVSetN_TexTransform");
        resource->SetSource(NiMaterialResource::SOURCE_PREDEFINED);
        resource->SetExtraIndex(output);
        return programs.material->AddResourceToConstantMap(nullptr, &map, resource, vertex, NiMaterialDescriptor(),
                                                           pixel, {}, 0, NiGPUProgram::PROGRAM_VERTEX);
    };
    test::RecordingConstantMap map(NiGPUProgram::PROGRAM_VERTEX);
    EXPECT_TRUE(bind(0, map));
    EXPECT_TRUE(bind(2, map));
    // None of the maps reads output 3, so the uniform has nothing to bind to. The entry count
    // below shows that the refused call added nothing to the map.
    EXPECT_FALSE(bind(3, map));
    ASSERT_EQ(map.m_kEntries.size(), 2u);
    EXPECT_EQ(map.m_kEntries[0].key, "TexTransformBase");
    EXPECT_EQ(map.m_kEntries[0].extra, 0u);
    EXPECT_EQ(map.m_kEntries[1].key, "TexTransformDecal");
    // Output 2 is read by map 2, the second decal. The bound index counts within the kind of map,
    // so it is 1 and not 2.
    EXPECT_EQ(map.m_kEntries[1].extra, 1u);
    EXPECT_EQ(map.m_kEntries[1].variable, "UVSetN_TexTransform");

    P other;
    // With a pixel descriptor under a different identifier the binding must be refused.
    other.SetIdentifier("SomethingElse");
    test::RecordingConstantMap refused(NiGPUProgram::PROGRAM_VERTEX);
    NiMaterialResourcePtr resource = new NiMaterialResource();
    resource->SetSemantic("texTRANSFORM");
    resource->SetSource(NiMaterialResource::SOURCE_PREDEFINED);
    EXPECT_FALSE(programs.material->AddResourceToConstantMap(nullptr, &refused, resource, vertex,
                                                             NiMaterialDescriptor(), other, {}, 0,
                                                             NiGPUProgram::PROGRAM_VERTEX));
}

// --- compile sweep ------------------------------------------------------------------------------

namespace {

// A sweep case fills its descriptors when the test runs (they hold engine strings, which do not
// exist yet when the cases are listed): either the vertex and pixel descriptors directly, or a
// material descriptor whose pass gives them.
struct SweepCase {
    const char* name;
    std::function<void(V&, P&, bool& beyondPs20)> fill;  // beyondPs20: may be refused by ps_2_0
    // Checked first by the test: when it is set, `fill` is not called. A case sets exactly one of
    // the two, since calling an empty std::function throws.
    std::function<void(M&)> fillMaterial;
};

std::vector<SweepCase> SweepCases()
{
    std::vector<SweepCase> cases;
    // Adds a case that writes both descriptors itself. The sweep compiles the two programs one by
    // one and does not compare their inputs and outputs, so these pairs need not match like the
    // programs of a real pass.
    auto add = [&](const char* name, std::function<void(V&, P&, bool&)> fill) {
        cases.push_back({name, std::move(fill), {}});
    };
    add("unlit base map with fog", [](V& v, P& p, bool&) {
        v.SetField(V::FOGTYPE, 1);
        v.SetField(V::OUTPUTUVCOUNT, 1);
        // Replaces the whole pixel descriptor, so it has to come before any field the case sets on
        // it.
        p = BaseMapOnly(false);
        p.SetField(P::FOGENABLED, 1);
    });
    add("range fog, vertex lights, skinned", [](V& v, P& p, bool&) {
        v.SetField(V::TRANSFORM, 2);
        v.SetField(V::NORMAL, 1);
        v.SetField(V::FOGTYPE, 2);
        v.SetField(V::APPLYMODE, 1);
        v.SetField(V::LIGHTINGMODE, 1);
        v.SetField(V::VERTEXLIGHTSONLY, 1);
        v.SetField(V::SPECULAR, 1);
        v.SetField(V::POINTLIGHTCOUNT, 1);
        v.SetField(V::DIRLIGHTCOUNT, 1);
        v.SetField(V::SPOTLIGHTCOUNT, 1);
        v.SetField(V::OUTPUTUVCOUNT, 1);
        // As above, this assignment overwrites the descriptor, so the lighting fields follow it.
        p = BaseMapOnly(true);
        p.SetField(P::PERVERTEXLIGHTING, 1);
        p.SetField(P::SPECULAR, 1);
        p.SetField(P::POINTLIGHTCOUNT, 1);
        p.SetField(P::LIGHTINGMODE, 1);
    });
    add("pixel lights with specular and vertex colours", [](V& v, P& p, bool&) {
        v.SetField(V::NORMAL, 1);
        v.SetField(V::OUTPUTWORLDPOS, 1);
        v.SetField(V::OUTPUTWORLDNBT, 1);
        v.SetField(V::OUTPUTWORLDVIEW, 1);
        v.SetField(V::VERTEXCOLORS, 1);
        v.SetField(V::AMBDIFFEMISSIVE, 1);
        v.SetField(V::APPLYMODE, 1);
        p.SetField(P::APPLYMODE, 1);
        p.SetField(P::WORLDPOSITION, 1);
        p.SetField(P::WORLDNORMAL, 1);
        p.SetField(P::WORLDVIEW, 1);
        p.SetField(P::SPECULAR, 1);
        p.SetField(P::LIGHTINGMODE, 1);
        p.SetField(P::AMBDIFFEMISSIVE, 2);
        p.SetField(P::APPLYAMBIENT, 1);
        p.SetField(P::APPLYEMISSIVE, 1);
        p.SetField(P::POINTLIGHTCOUNT, 1);
        p.SetField(P::DIRLIGHTCOUNT, 1);
        p.SetField(P::SPOTLIGHTCOUNT, 1);
    });
    add("eight pixel lights with specular", [](V& v, P& p, bool& beyond) {
        v.SetField(V::NORMAL, 1);
        v.SetField(V::OUTPUTWORLDPOS, 1);
        v.SetField(V::OUTPUTWORLDNBT, 1);
        v.SetField(V::OUTPUTWORLDVIEW, 1);
        p.SetField(P::APPLYMODE, 1);
        p.SetField(P::WORLDPOSITION, 1);
        p.SetField(P::WORLDNORMAL, 1);
        p.SetField(P::WORLDVIEW, 1);
        p.SetField(P::SPECULAR, 1);
        p.SetField(P::LIGHTINGMODE, 1);
        p.SetField(P::APPLYAMBIENT, 1);
        p.SetField(P::APPLYEMISSIVE, 1);
        p.SetField(P::POINTLIGHTCOUNT, 8);
        // Has an effect with ps_2_0 only, because the test combines it with the profile. With
        // ps_3_0 all eight lights must compile.
        beyond = true;
    });
    add("every map kind", [](V& v, P& p, bool&) {
        v.SetField(V::NORMAL, 2);
        v.SetField(V::OUTPUTWORLDNBT, 1);
        v.SetField(V::OUTPUTTANGENTVIEW, 1);
        v.SetField(V::OUTPUTUVCOUNT, 2);
        v.SetOutputUV(1, 0, true);
        p.SetField(P::WORLDNBT, 1);
        // One map of each of these eight kinds, plus the two decals below, makes ten maps in one
        // pixel program.
        for (auto field : {P::PARALLAXMAPCOUNT, P::BASEMAPCOUNT, P::NORMALMAPCOUNT, P::DARKMAPCOUNT,
                           P::DETAILMAPCOUNT, P::BUMPMAPCOUNT, P::GLOSSMAPCOUNT, P::GLOWMAPCOUNT}) {
            p.SetField(field, 1);
        }
        p.SetField(P::DECALMAPCOUNT, 2);
        // Map 1 reads the second coordinate set, which the vertex descriptor above makes from
        // input set 0 with a transform.
        p.SetMapTexCoordSet(1, 1);
        p.SetField(P::ENVMAPTYPE, 5);
        p.SetField(P::WORLDVIEW, 1);
        v.SetField(V::OUTPUTWORLDVIEW, 1);
    });
    add("projected maps clipped and not, sphere environment", [](V& v, P& p, bool&) {
        v.SetField(V::NORMAL, 1);
        v.SetField(V::OUTPUTWORLDPOS, 1);
        v.SetField(V::ENVMAPTYPE, 3);
        // Counts and types are the same in both descriptors, as both stages take part in projected
        // maps. Clipping is set on the pixel side only.
        v.SetField(V::PROJLIGHTMAPCOUNT, 2);
        v.SetField(V::PROJLIGHTMAPTYPES, 1);
        v.SetField(V::PROJSHADOWMAPCOUNT, 2);
        v.SetField(V::PROJSHADOWMAPTYPES, 2);
        p.SetField(P::WORLDPOSITION, 1);
        p.SetField(P::ENVMAPTYPE, 3);
        p.SetField(P::PROJLIGHTMAPCOUNT, 2);
        p.SetField(P::PROJLIGHTMAPTYPES, 1);
        p.SetField(P::PROJLIGHTMAPCLIPPED, 2);
        p.SetField(P::PROJSHADOWMAPCOUNT, 2);
        p.SetField(P::PROJSHADOWMAPTYPES, 2);
        p.SetField(P::PROJSHADOWMAPCLIPPED, 1);
    });
    // Cases from a material descriptor, through the pass generation: the two programs of one pass.
    // Normals, lights applied, a base map on set 0, then what the case adds.
    auto material = [&](const char* name, std::function<void(M&)> fill) {
        // The second, empty entry leaves `fill` unset, which marks this as a material case. `fill`
        // is captured by value because the closure runs long after this function has returned.
        cases.push_back({name, {}, [fill](M& m) {
                             m.SetField(M::NORMAL, 1);
                             m.SetField(M::APPLYMODE, 1);
                             m.SetField(M::LIGHTINGMODE, 1);
                             m.SetField(M::INPUTUVCOUNT, 1);
                             m.SetField(M::BASEMAPCOUNT, 1);
                             m.SetTextureUsage(0, 0, false);
                             // Runs last, so a case can override the common settings; the vertex
                             // colour cases below use this to set the lighting mode back to 0.
                             fill(m);
                         }});
    };
    const struct {
        const char* name;
        uint32_t kind;
    } environments[] = {
        {"parallel environment map", M::ENVMAP_WORLD_PARALLEL},
        {"perspective environment map", M::ENVMAP_WORLD_PERSPECTIVE},
        {"diffuse cube environment map", M::ENVMAP_DIFFUSE_CUBE},
    };
    for (const auto& e : environments) {
        // Copied into a local so that the closure holds its own value and not a reference into the
        // table, which is gone when the test runs.
        const uint32_t kind = e.kind;
        material(e.name, [kind](M& m) {
            m.SetField(M::ENVMAPTYPE, kind);
            m.SetField(M::PERVERTEXLIGHTING, 1);
            m.SetField(M::POINTLIGHTCOUNT, 1);
        });
    }
    material("skinned with blend indices", [](M& m) {
        m.SetField(M::TRANSFORM, 1);
        m.SetField(M::PERVERTEXLIGHTING, 1);
        m.SetField(M::POINTLIGHTCOUNT, 1);
        m.SetField(M::SPECULAR, 1);
    });
    // Every combination of two colour sources, two lighting modes and lighting per vertex or per
    // pixel: 2 x 2 x 2 = 8 cases.
    const struct {
        const char* name;
        uint32_t source;
        uint32_t lightingMode;
        bool perVertex;
    } colours[] = {
        {"vertex colours emissive, unlit mode, per vertex", 1, 0, true},
        {"vertex colours emissive, lit mode, per vertex", 1, 1, true},
        {"vertex colours ambient diffuse, unlit mode, per vertex", 2, 0, true},
        {"vertex colours ambient diffuse, lit mode, per vertex", 2, 1, true},
        {"vertex colours emissive, unlit mode, per pixel", 1, 0, false},
        {"vertex colours emissive, lit mode, per pixel", 1, 1, false},
        {"vertex colours ambient diffuse, unlit mode, per pixel", 2, 0, false},
        {"vertex colours ambient diffuse, lit mode, per pixel", 2, 1, false},
    };
    for (const auto& v : colours) {
        // Captures the whole row by value, for the same reason as the environment kinds above.
        material(v.name, [v](M& m) {
            m.SetField(M::VERTEXCOLORS, 1);
            m.SetField(M::AMBDIFFEMISSIVE, v.source);
            m.SetField(M::LIGHTINGMODE, v.lightingMode);
            m.SetField(M::PERVERTEXLIGHTING, v.perVertex);
            m.SetField(M::POINTLIGHTCOUNT, 1);
        });
    }
    // PERVERTEXLIGHTING is left unset here and in the next case, which leaves the lighting to the
    // pixel program.
    material("directional light, per-pixel specular", [](M& m) {
        m.SetField(M::SPECULAR, 1);
        m.SetField(M::DIRLIGHTCOUNT, 1);
    });
    material("spot light, per-pixel specular", [](M& m) {
        m.SetField(M::SPECULAR, 1);
        m.SetField(M::SPOTLIGHTCOUNT, 1);
    });
    return cases;
}

// One test of the sweep: a case together with the pair of profiles it is compiled for.
struct SweepParam {
    SweepCase sweep;
    const char* vertexProfile;
    const char* pixelProfile;
};

std::vector<SweepParam> SweepParams()
{
    std::vector<SweepParam> params;
    // Each case is listed once per profile pair, so the 20 cases above give 40 tests.
    for (const SweepCase& c : SweepCases()) {
        params.push_back({c, "vs_2_0", "ps_2_0"});
        params.push_back({c, "vs_3_0", "ps_3_0"});
    }
    return params;
}

class StandardMaterialCompile : public testing::TestWithParam<SweepParam> {
protected:
    // Compiles the generated program (the cache's one request) and checks it: a success code and an
    // empty error buffer. A failure that the test platform's compiler reports as a feature it lacks
    // skips; `mayRefuse` accepts a refusal recorded as failed instead.
    static void ExpectCompiled(const test::TestProgramCache& cache, const NiGPUProgramPtr& program,
                               const char* profile, bool mayRefuse = false)
    {
        // Exactly one request is expected, so each cache must have served a single descriptor
        // before this is called.
        ASSERT_EQ(cache.m_kRequests.size(), 1u) << "the generation failed before compiling";
        ASSERT_EQ(cache.m_kCompiles.size(), 1u);
        const test::HlslCompileResult& result = cache.m_kCompiles[0];
        const std::string& text = cache.m_kRequests[0].text;
        // Comes before the other result checks, so a feature missing from the platform's compiler
        // skips the test and does not count as a failure.
        if (!result.Succeeded() && result.IsCompilerLimitation()) {
            GTEST_SKIP() << "the test platform's HLSL compiler cannot compile this " << profile
                         << " program: " << result.errors << "\n" << text;
        }
        // The permission is optional: if ps_2_0 does accept the program, the function goes on and
        // applies the full checks below.
        if (mayRefuse && !program) {
            EXPECT_EQ(cache.m_kFailed.size(), 1u);  // the case the fallbacks split
            return;
        }
        // An HRESULT of zero or more means success.
        EXPECT_GE(result.hr, 0) << result.errors << "\n" << text;
        // Stricter than success alone: compiler warnings land in the same buffer, so a program
        // that compiles with a warning fails too.
        EXPECT_EQ(result.errors, "") << text;
        EXPECT_GT(result.byteCodeSize, 0u);
        EXPECT_TRUE(program);
        EXPECT_TRUE(cache.m_kFailed.empty());
    }
};

} // namespace

TEST_P(StandardMaterialCompile, TheGeneratedProgramsCompileCleanly)
{
    const SweepParam& param = GetParam();
    Programs programs(param.vertexProfile, param.pixelProfile, true);
    struct {
        V vertex;
        P pixel;
        bool beyondPs20 = false;
    } c;
    // Material cases do not touch `beyondPs20`, so it stays false and their programs must compile
    // for ps_2_0 as well.
    if (param.sweep.fillMaterial) {
        M m;
        param.sweep.fillMaterial(m);
        std::vector<NiFragmentMaterial::PassRecord> passes(NiFragmentMaterial::DEFAULT_MAX_PASSES);
        uint32_t count = 0;
        programs.material->GeneratePassDescriptors(m, passes.data(), NiFragmentMaterial::DEFAULT_MAX_PASSES, count);
        // Only the first record is compiled below, so a material that needed more passes would go
        // partly untested.
        ASSERT_EQ(count, 1u);
        c.vertex.CopyFrom(passes[0].m_kVertexDesc);
        c.pixel.CopyFrom(passes[0].m_kPixelDesc);
    } else {
        param.sweep.fill(c.vertex, c.pixel, c.beyondPs20);
    }
    NiGPUProgramCache::UniformList uniforms;
    const NiGPUProgramPtr vertex = programs.material->GetVertexProgram(c.vertex, uniforms);
    ExpectCompiled(*programs.vertexCache, vertex, param.vertexProfile);
    // A fatal failure or a skip inside the helper returns from the helper only, so the test has to
    // stop itself here. The same check follows the pixel program.
    if (IsSkipped() || HasFatalFailure()) {
        return;
    }
    const NiGPUProgramPtr pixel = programs.material->GetPixelProgram(c.pixel, uniforms);
    // A refusal is accepted only when the case allows it and the profile is ps_2_0.
    ExpectCompiled(*programs.pixelCache, pixel, param.pixelProfile,
                   c.beyondPs20 && std::string(param.pixelProfile) == "ps_2_0");
    if (IsSkipped() || HasFatalFailure()) {
        return;
    }

    // A second request is answered from the cache: the same program, nothing generated or compiled.
    NiGPUProgramCache::UniformList again;
    EXPECT_EQ(programs.material->GetVertexProgram(c.vertex, again).Get(), vertex.Get());
    // This also holds after an accepted refusal: both requests give null, and the failed program
    // is not requested a second time.
    EXPECT_EQ(programs.material->GetPixelProgram(c.pixel, again).Get(), pixel.Get());
    EXPECT_EQ(programs.vertexCache->m_kRequests.size(), 1u);
    EXPECT_EQ(programs.pixelCache->m_kRequests.size(), 1u);
    EXPECT_EQ(programs.vertexCache->m_kCompiles.size(), 1u);
    EXPECT_EQ(programs.pixelCache->m_kCompiles.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Sweep, StandardMaterialCompile, testing::ValuesIn(SweepParams()),
                         [](const testing::TestParamInfo<SweepParam>& info) {
                             // GoogleTest needs unique names, and every case appears with two
                             // profile pairs, so the vertex profile is added to tell them apart.
                             std::string name = std::string(info.param.sweep.name) + "_" + info.param.vertexProfile;
                             std::string identifier;
                             bool upper = true;
                             // Drops everything but letters and digits and capitalises what
                             // follows a dropped character. "spot light, per-pixel
                             // specular_vs_2_0" becomes "SpotLightPerPixelSpecularVs20". Case
                             // names that differ only in punctuation or spacing at the same word
                             // breaks would collide.
                             for (char ch : name) {
                                 // The cast is needed because the character functions are
                                 // undefined for negative values, which a plain char can hold.
                                 if (std::isalnum(static_cast<unsigned char>(ch))) {
                                     identifier += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch))) : ch;
                                     upper = false;
                                 } else {
                                     upper = true;
                                 }
                             }
                             return identifier;
                         });
