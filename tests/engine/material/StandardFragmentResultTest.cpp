// What the standard fragments compute, drawn on the test device: one table of cases, each a
// one-fragment program with its inputs set as constants (the switches the standard material gives
// as literals given as literals), drawn over a small render target in every shader model the case
// names and read back; the result must match the CPU evaluation of the fragment's formula
// (StandardFragmentReference). Vertex fragments pass their output to a pixel program that writes it.
//
// On a floating-point render target values compare within a small tolerance; on 8 bits per channel
// within one step, and cases whose values lie outside [0, 1] are skipped. A case the test
// platform's HLSL compiler cannot compile is skipped with its message.
#include "FragmentDrawHarness.h"
#include "StandardFragmentReference.h"

#include "engine/material/NiStandardFragmentLibrary.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cfloat>
#include <cmath>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

using test::DrawInput;
using test::Literal;
using test::Texel;
using test::Uniform;
namespace ref = test::reference;

namespace {

// The shader models a case is drawn in. Params makes one test out of each entry, so a case with
// this list runs three times.
const std::vector<const char*> VERTEX_AND_PIXEL = {"vs_2_0", "ps_2_0", "ps_3_0"};
const std::vector<const char*> PIXEL = {"ps_2_0", "ps_3_0"};
const std::vector<const char*> VERTEX = {"vs_2_0"};

// The cases fill this struct by position in braces, so the order of the fields matters. New fields
// belong at the end with a default value, as row and exact have.
struct ResultCase {
    std::string name;
    const char* fragment;
    std::vector<DrawInput> inputs;
    const char* output;          // null: a fragment without outputs (drawing the harness colour)
    // Its size also decides how many components are compared: one for a scalar such as the fog
    // factor, three for a colour sum, four for a position.
    std::vector<float> expected; // the first components of the result
    std::vector<const char*> profiles;
    int row = -1;                // a matrix output: the row checked
    bool exact = false;          // on a floating-point target: to the last bits of a float
};

std::vector<float> Of(const ref::Vec3& v)
{
    return {v[0], v[1], v[2]};
}

std::vector<float> Of(const ref::Vec4& v)
{
    return {v[0], v[1], v[2], v[3]};
}

// Gives the switch as bracketed shader text, the form in which IntLiteral writes numbers too.
const char* Bool(bool value)
{
    return value ? "(true)" : "(false)";
}

std::string IntLiteral(int value)
{
    return "(" + std::to_string(value) + ")";
}

// --- CalculateFog -----------------------------------------------------------------------------

void AddFogCases(std::vector<ResultCase>& cases)
{
    struct Fog {
        const char* name;
        int type;
        bool range;
        ref::Vec4 view;
        float density;
        float start, end;
    };
    // (0.6, 0, 0.8, 1): depth 0.8, distance 1.0 (1.414 if w were counted).
    const ref::Vec4 slanted = {0.6f, 0.0f, 0.8f, 1.0f};
    // With the slanted position, depth and range lead to clearly different results: exp(-0.8) =
    // 0.449 against exp(-1) = 0.368 for type 1, and 0.85 against 0.75 for linear fog from 0.5 to
    // 2.5. A w counted by mistake would give exp(-1.414) = 0.243. Beyond the end the linear
    // formula yields (2.5 - 4) / 2 = -0.75, which has to be clamped to 0.
    const Fog fogs[] = {
        {"NoneIsOneNearby", 0, false, slanted, 1.0f, 0.0f, 1.0f},
        {"NoneIsOneFarAway", 0, false, {0, 0, 1000, 1}, 1.0f, 0.0f, 1.0f},
        {"NoneIsOneFarAwayByRange", 0, true, {300, 400, 1200, 1}, 1.0f, 0.0f, 1.0f},
        {"ExponentialByDepth", 1, false, slanted, 1.0f, 0.0f, 1.0f},
        {"ExponentialByRange", 1, true, slanted, 1.0f, 0.0f, 1.0f},
        {"SquaredExponentialByDepth", 2, false, slanted, 1.5f, 0.0f, 1.0f},
        {"SquaredExponentialByRange", 2, true, slanted, 1.5f, 0.0f, 1.0f},
        {"LinearAtTheStart", 3, false, {0, 0, 0.5f, 1}, 1.0f, 0.5f, 2.5f},
        {"LinearAtTheEnd", 3, false, {0, 0, 2.5f, 1}, 1.0f, 0.5f, 2.5f},
        {"LinearBeyondTheEnd", 3, false, {0, 0, 4.0f, 1}, 1.0f, 0.5f, 2.5f},
        {"LinearByDepth", 3, false, slanted, 1.0f, 0.5f, 2.5f},
        {"LinearByRange", 3, true, slanted, 1.0f, 0.5f, 2.5f},
    };
    // The same numbers go to the shader as inputs and to the CPU formula for the expected value,
    // so a new row in the table needs no result worked out by hand.
    for (const Fog& fog : fogs) {
        cases.push_back({std::string("CalculateFog_") + fog.name,
                         "CalculateFog",
                         {Literal("FogType", IntLiteral(fog.type).c_str()), Uniform("FogDensity", {fog.density}),
                          Uniform("ViewPosition", Of(fog.view)), Literal("FogRange", Bool(fog.range)),
                          Uniform("FogStartEnd", {fog.start, fog.end})},
                         "FogOut",
                         {ref::Fog(fog.type, fog.range, fog.view, fog.density, fog.start, fog.end)},
                         VERTEX_AND_PIXEL});
    }
}

// --- ApplyAlphaTest ---------------------------------------------------------------------------

void AddAlphaTestCases(std::vector<ResultCase>& cases)
{
    struct Function {
        const char* name;
        ref::AlphaFunction function;
        std::vector<float> vector;
    };
    // The eight vectors are the eight ways to fill three components with 0 and 1, so one wrong
    // component turns a function into another one: Less {1, 0, 1} with its last component cleared
    // is LessEqual {1, 0, 0}.
    const Function functions[] = {
        {"Less", ref::AlphaFunction::Less, {1, 0, 1}},
        {"Equal", ref::AlphaFunction::Equal, {1, 1, 0}},
        {"LessEqual", ref::AlphaFunction::LessEqual, {1, 0, 0}},
        {"Greater", ref::AlphaFunction::Greater, {0, 1, 1}},
        {"GreaterEqual", ref::AlphaFunction::GreaterEqual, {0, 1, 0}},
        {"NotEqual", ref::AlphaFunction::NotEqual, {0, 0, 1}},
        {"Always", ref::AlphaFunction::Always, {0, 0, 0}},
        {"Never", ref::AlphaFunction::Never, {1, 1, 1}},
    };
    struct Value {
        const char* name;
        float value;
    };
    const float reference = 0.5f;
    // One value on each side of the reference and one equal to it are enough to tell the eight
    // functions apart, since no two of them pass the same set: Less passes the first alone,
    // NotEqual the first and the last. The numbers are exact in binary, so the equal case does not
    // hang on rounding.
    const Value values[] = {{"Below", 0.25f}, {"Equal", 0.5f}, {"Above", 0.75f}};
    for (const Function& function : functions) {
        for (const Value& value : values) {
            // A discarded pixel keeps the clear colour.
            const bool passes = ref::AlphaTestPasses(function.function, value.value, reference);
            // The fragment has no output to read, so its decision is seen in the colour of the
            // pixel: the harness colour if the pixel was kept, the clear colour if it was
            // discarded.
            cases.push_back({std::string("ApplyAlphaTest_") + function.name + "_" + value.name,
                             "ApplyAlphaTest",
                             {Uniform("AlphaTestValue", {value.value}), Uniform("AlphaTestFunction", function.vector),
                              Uniform("AlphaTestRef", {reference})},
                             nullptr,
                             Of(passes ? test::FragmentDrawHarness::kDrawnColor : test::FragmentDrawHarness::kClearColor),
                             PIXEL});
        }
    }
}

// --- Light ------------------------------------------------------------------------------------

std::vector<DrawInput> LightDrawInputs(const ref::LightInputs& in)
{
    // Inputs that the light type should ignore are passed as well, so a fragment that uses one by
    // mistake gives a different result. The type and the specular switch go in as literals, the
    // rest as uniforms.
    return {Uniform("WorldPos", Of(in.worldPos)),
            Uniform("WorldNrm", Of(in.worldNormal)),
            Literal("LightType", IntLiteral(in.type).c_str()),
            Literal("SpecularEnable", Bool(in.specularEnable)),
            Uniform("Shadow", {in.shadow}),
            Uniform("WorldViewVector", Of(in.viewVector)),
            Uniform("LightPos", Of(in.lightPos)),
            Uniform("LightAmbient", Of(in.ambient)),
            Uniform("LightDiffuse", Of(in.diffuse)),
            Uniform("LightSpecular", Of(in.specular)),
            Uniform("LightAttenuation", Of(in.attenuation)),
            Uniform("LightSpotAttenuation", Of(in.spotAttenuation)),
            Uniform("LightDirection", Of(in.direction)),
            Uniform("SpecularPower", Of(in.specularPower)),
            Uniform("AmbientAccum", Of(in.ambientAccum)),
            Uniform("DiffuseAccum", Of(in.diffuseAccum)),
            Uniform("SpecularAccum", Of(in.specularAccum))};
}

// Builds a list of light setups and turns each into three cases, one for each running sum, because
// a case reads back a single output.
void AddLightCases(std::vector<ResultCase>& cases)
{
    struct Setup {
        const char* name;
        ref::LightInputs in;
    };
    // What is not set here keeps the defaults of LightInputs: the surface point is the origin and
    // its normal is +z. The sums start from values other than zero, so a light that replaced them
    // instead of adding to them would show. The colours are small enough for the results to stay
    // within [0, 1], which lets these cases run on an 8-bit target too.
    ref::LightInputs base;
    base.ambient = {0.2f, 0.4f, 0.6f};
    base.diffuse = {0.8f, 0.6f, 0.4f};
    base.specular = {0.5f, 0.4f, 0.3f};
    base.ambientAccum = {0.1f, 0.05f, 0.0f};
    base.diffuseAccum = {0.05f, 0.1f, 0.0f};
    base.specularAccum = {0.1f, 0.1f, 0.1f};
    std::vector<Setup> setups;

    // Directional: the position, the attenuation and the cone do not count; only the shadow does.
    Setup directional{"DirectionalIgnoresPositionAndAttenuation", base};
    directional.in.type = 0;
    // Shining along -z onto a +z normal gives N.L = 1, so the shadow of 0.5 is the one factor
    // left: red diffuse is 0.05 + 0.8 * 0.5 = 0.45.
    directional.in.direction = {0, 0, -1};
    directional.in.lightPos = {3, 4, 5, 1};
    directional.in.attenuation = {2, 3, 4};
    directional.in.spotAttenuation = {0.9f, 0.8f, 3};
    directional.in.shadow = 0.5f;
    setups.push_back(directional);

    // A point light at distance 0.5 with attenuation (0, 1, 0): the sum 0.5 is raised to 1.
    Setup halfway{"PointAtHalfDistanceIsNotBrightened", base};
    halfway.in.type = 1;
    halfway.in.lightPos = {0, 0, 0.5f, 1};
    // Without the floor of 1 the factor would be 1 / 0.5 = 2 and red diffuse 0.05 + 1.6 = 1.65
    // instead of 0.85.
    halfway.in.attenuation = {0, 1, 0};
    setups.push_back(halfway);

    // At distance 2 from (0, 1.2, 1.6): N.L 0.8, attenuation 1 / 1.5, shadowed by 0.75.
    Setup slanted{"PointAttenuatedAndShadowedAtAnAngle", base};
    slanted.in.type = 1;
    slanted.in.lightPos = {0, 1.2f, 1.6f, 1};
    // At distance 2 the sum is 0.5 + 0.25 * 2 + 0.125 * 4 = 1.5. With the shadow the factor is
    // 0.75 / 1.5 = 0.5, so red diffuse is 0.05 + 0.8 * 0.8 * 0.5 = 0.37.
    slanted.in.attenuation = {0.5f, 0.25f, 0.125f};
    slanted.in.shadow = 0.75f;
    setups.push_back(slanted);

    // A spot light from the same place shining along -z: cos 0.8 between the cosines 1 and 0.6.
    Setup inside{"SpotInsideItsCone", base};
    inside.in.type = 2;
    inside.in.lightPos = {0, 1.2f, 1.6f, 1};
    inside.in.direction = {0, 0, -1};
    inside.in.attenuation = {1, 0, 0};
    // The cosine 0.8 lies halfway between 1 and 0.6, and the exponent 2 makes 0.25 of that 0.5.
    // With N.L = 0.8, red diffuse is 0.05 + 0.8 * 0.8 * 0.25 = 0.21.
    inside.in.spotAttenuation = {1.0f, 0.6f, 2.0f};
    setups.push_back(inside);

    // Copies the previous light, so the cone is the one thing that differs between the two setups.
    Setup outside{"SpotOutsideItsCone", inside.in};
    // Now 0.8 is below the outer cosine: (0.8 - 0.9) / 0.1 = -1 is clamped to 0 and the sums keep
    // their starting values. The exponent must stay above 0, because the CPU formula's pow(0, 0)
    // is 1 and would light the surface.
    outside.in.spotAttenuation = {1.0f, 0.9f, 1.0f};
    setups.push_back(outside);

    Setup highlight{"SpecularInFront", base};
    highlight.in.type = 1;
    highlight.in.specularEnable = true;
    highlight.in.lightPos = {0, 1.2f, 1.6f, 1};
    highlight.in.attenuation = {1, 0, 0};
    highlight.in.viewVector = {0, 0, 1};
    // The light direction (0, 0.6, 0.8) plus the view vector gives N.H squared = 0.9, so the
    // fourth power is 0.81 and red specular 0.1 + 0.5 * 0.81 = 0.505. The exponent is in the first
    // component; the zeros behind it would give a power of 1 if one of them were read instead.
    highlight.in.specularPower = {4, 0, 0, 0};
    setups.push_back(highlight);

    // The light below the surface (N.L -0.6) while N.H is 1: no highlight.
    Setup behind{"NoSpecularBehindTheSurface", base};
    behind.in.type = 1;
    behind.in.specularEnable = true;
    behind.in.lightPos = {0, 1.6f, -1.2f, 1};
    behind.in.attenuation = {1, 0, 0};
    // Chosen to cancel against the light direction (0, 0.8, -0.6): the sum is (0, 0, 1), the
    // normal itself. If the side of the light were not tested, red specular would be 0.1 + 0.5 =
    // 0.6 instead of 0.1.
    behind.in.viewVector = {0, -0.8f, 1.6f};
    behind.in.specularPower = {4, 0, 0, 0};
    setups.push_back(behind);

    for (const Setup& setup : setups) {
        const ref::LightSums sums = ref::Light(setup.in);
        // The three cases of a setup share the same inputs and differ in the output they read and
        // the sum they expect.
        const std::vector<DrawInput> inputs = LightDrawInputs(setup.in);
        const std::string name = std::string("Light_") + setup.name;
        cases.push_back({name + "_Ambient", "Light", inputs, "AmbientAccumOut", Of(sums.ambient), VERTEX_AND_PIXEL});
        cases.push_back({name + "_Diffuse", "Light", inputs, "DiffuseAccumOut", Of(sums.diffuse), VERTEX_AND_PIXEL});
        cases.push_back(
            {name + "_Specular", "Light", inputs, "SpecularAccumOut", Of(sums.specular), VERTEX_AND_PIXEL});
    }
}

// --- ClippingPlaneTest, colours, fog colour, normal maps, offsets -----------------------------

void AddClippingCases(std::vector<ResultCase>& cases)
{
    // The fourth component is subtracted from the dot product, so points with z above 2 are in
    // front.
    const ref::Vec4 plane = {0, 0, 1, 2};  // z = 2
    struct Point {
        const char* name;
        ref::Vec4 position;
    };
    // The point on the plane has a distance of exactly 0 and pins down the edge: it gives 0, and 1
    // when inverted, the same as a point behind.
    const Point points[] = {
        {"OnThePlane", {0.3f, 0.7f, 2, 1}}, {"InFront", {0, 0, 3, 1}}, {"Behind", {0, 0, 1, 1}}};
    for (const Point& point : points) {
        for (bool invert : {false, true}) {
            cases.push_back({std::string("ClippingPlaneTest_") + point.name + (invert ? "_Inverted" : ""),
                             "ClippingPlaneTest",
                             {Uniform("WorldPos", Of(point.position)), Uniform("WorldClipPlane", Of(plane)),
                              Literal("InvertClip", Bool(invert))},
                             "Scalar",
                             {ref::ClipScalar(plane, point.position, invert)},
                             VERTEX_AND_PIXEL});
        }
    }
}

// The expected colours are written out here instead of coming from the CPU reference. The first
// case keeps 1.5 and -0.5 in its colour to show that they pass through unclamped, so it can be
// checked on a floating-point target but is skipped on an 8-bit one.
void AddColorCases(std::vector<ResultCase>& cases)
{
    // Only the opacity is clamped.
    cases.push_back({"CompositeFinalRGBAColor_ClampsOpacityAboveOne",
                     "CompositeFinalRGBAColor",
                     {Uniform("FinalColor", {1.5f, 0.25f, -0.5f}), Uniform("FinalOpacity", {1.5f})},
                     "OutputColor",
                     {1.5f, 0.25f, -0.5f, 1.0f},
                     VERTEX_AND_PIXEL});
    // The lower end of the clamp: -0.25 becomes 0 while the colour stays as it is.
    cases.push_back({"CompositeFinalRGBAColor_ClampsOpacityBelowZero",
                     "CompositeFinalRGBAColor",
                     {Uniform("FinalColor", {0.2f, 0.4f, 0.6f}), Uniform("FinalOpacity", {-0.25f})},
                     "OutputColor",
                     {0.2f, 0.4f, 0.6f, 0.0f},
                     VERTEX_AND_PIXEL});
    cases.push_back({"CompositeFinalRGBAColor_KeepsValuesInRange",
                     "CompositeFinalRGBAColor",
                     {Uniform("FinalColor", {0.2f, 0.4f, 0.6f}), Uniform("FinalOpacity", {0.7f})},
                     "OutputColor",
                     {0.2f, 0.4f, 0.6f, 0.7f},
                     VERTEX_AND_PIXEL});

    // The difference between this colour and the fog colour is (-0.3, 0.1, 0.4), the numbers used
    // in the mixed case below.
    const std::vector<float> unfogged = {0.2f, 0.6f, 0.9f};
    const std::vector<float> fogColor = {0.5f, 0.5f, 0.5f};
    struct Amount {
        const char* name;
        float amount;
        std::vector<float> expected;
        bool exact;
    };
    // The amount is the share of the unfogged colour, in the same sense as a fog factor of 1 for
    // no fog. A quarter gives (0.425, 0.525, 0.6); with the two colours exchanged, red would be
    // 0.275.
    const Amount amounts[] = {
        {"OneGivesTheColourExactly", 1.0f, unfogged, true},
        {"ZeroGivesTheFogColour", 0.0f, fogColor, false},
        {"AQuarterMixes", 0.25f, {0.5f - 0.25f * 0.3f, 0.5f + 0.25f * 0.1f, 0.5f + 0.25f * 0.4f}, false},
    };
    for (const Amount& amount : amounts) {
        // The row is written out as -1, its default, because exact comes after it in the struct.
        cases.push_back({std::string("ApplyFog_") + amount.name,
                         "ApplyFog",
                         {Uniform("UnfoggedColor", unfogged), Uniform("FogColor", fogColor),
                          Uniform("FogAmount", {amount.amount})},
                         "FoggedColor",
                         amount.expected,
                         VERTEX_AND_PIXEL,
                         -1,
                         amount.exact});
    }
}

void AddNormalMapCases(std::vector<ResultCase>& cases)
{
    // A rotated frame, so that a mixed-up axis shows: the tangent-space x, y, z land on world y, z, x.
    const ref::Vec3 tangent = {0, 1, 0};
    const ref::Vec3 binormal = {0, 0, 1};
    const ref::Vec3 normal = {1, 0, 0};
    // Blue is 0.1 (ignored by types 1 and 2), alpha 0.9 (x for type 2).
    const ref::Vec4 sample = {0.8f, 0.6f, 0.1f, 0.9f};
    // The sample's x and y unpack to 0.6 and 0.2. Type 0 takes z = -0.8 from blue and needs
    // normalising: the world normal is about (-0.784, 0.588, 0.196). Type 1 rebuilds z as 0.775
    // and gives (0.775, 0.6, 0.2). Type 2 reads x = 0.8 from alpha and gives (0.566, 0.8, 0.2).
    // The negative component means that type 0 is skipped on an 8-bit target.
    for (int type : {0, 1, 2}) {
        cases.push_back({"CalculateNormalFromColor_Type" + std::to_string(type),
                         "CalculateNormalFromColor",
                         {Uniform("NormalMap", Of(sample)), Uniform("WorldNormalIn", Of(normal)),
                          Uniform("WorldBinormalIn", Of(binormal)), Uniform("WorldTangentIn", Of(tangent)),
                          Literal("NormalMapType", IntLiteral(type).c_str())},
                         "WorldNormalOut",
                         Of(ref::NormalFromColor(sample, type, tangent, binormal, normal)),
                         PIXEL});
    }
}

// Inputs and sums are exact in binary, so the expected values can be written out directly: 0.25 +
// 0.125 = 0.375 and 0.5 + 0.25 = 0.75. The components behind the first two must come back as they
// went in.
void AddOffsetCases(std::vector<ResultCase>& cases)
{
    cases.push_back({"OffsetUVFloat3_KeepsTheThirdComponent",
                     "OffsetUVFloat3",
                     {Uniform("TexCoordIn", {0.25f, 0.5f, 0.75f}), Uniform("TexCoordOffset", {0.125f, 0.25f})},
                     "TexCoordOut",
                     {0.375f, 0.75f, 0.75f},
                     VERTEX_AND_PIXEL});
    cases.push_back({"OffsetUVFloat4_KeepsTheLastTwoComponents",
                     "OffsetUVFloat4",
                     {Uniform("TexCoordIn", {0.25f, 0.5f, 0.75f, 0.5f}), Uniform("TexCoordOffset", {0.125f, 0.25f})},
                     "TexCoordOut",
                     {0.375f, 0.75f, 0.75f, 0.5f},
                     VERTEX_AND_PIXEL});
}

// --- ShadowMap --------------------------------------------------------------------------------

void AddShadowCases(std::vector<ResultCase>& cases)
{
    // With the identity as light projection the world position is already the projected one, with
    // w = 1, so the map coordinates can be worked out by hand.
    const ref::Matrix identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    struct Shadow {
        const char* name;
        int lightType;
        ref::Vec4 position;
        float stored;
    };
    // (0.2, 0.2, 0.5) projects to (0.6, 0.4) at depth 0.5; (1.5, 0, 0.5) to u = 1.25.
    const Shadow shadows[] = {
        {"PointLightIsShadowed", 1, {0.2f, 0.2f, 0.5f, 1}, 1.0f},
        {"OutsideTheMapIsLit", 0, {1.5f, 0.0f, 0.5f, 1}, 0.25f},
        {"BehindTheStoredDepthIsShadowed", 0, {0.2f, 0.2f, 0.5f, 1}, 0.25f},
        {"BeforeTheStoredDepthIsLit", 0, {0.2f, 0.2f, 0.5f, 1}, 0.75f},
    };
    // Small beside the distance of 0.25 between the tested depth and the stored ones: 0.495 is
    // compared with 0.25 and 0.75, so the bias does not decide a case.
    const float bias = 0.005f;
    for (const Shadow& shadow : shadows) {
        // Two of the cases would come out the other way if their special rule were missing. The
        // point light has a stored depth of 1.0, which would count as lit for a directional light.
        // The position outside the map has a stored depth of 0.25, which would count as shadowed
        // inside it.
        cases.push_back({std::string("ShadowMap_") + shadow.name,
                         "ShadowMap",
                         {Uniform("WorldPos", Of(shadow.position)), Literal("LightType", IntLiteral(shadow.lightType).c_str()),
                          Texel("ShadowMap", {shadow.stored, 0, 0, 1}), Uniform("ShadowMapSize", {1, 1}),
                          Uniform("WorldToLightProjMat", std::vector<float>(identity.begin(), identity.end())),
                          Uniform("ShadowBias", {bias})},
                         "ShadowOut",
                         {ref::DirectionalShadow(shadow.lightType, shadow.position, identity, shadow.stored, bias)},
                         PIXEL});
    }
}

// --- Vertex transforms ------------------------------------------------------------------------

void AddTransformCases(std::vector<ResultCase>& cases)
{
    // Not orthogonal and with a translation: the translation must not count, nor may the result
    // be normalised.
    const ref::Matrix world = {0.5f, 0.1f, 0, 0, 0, 0.5f, 0, 0, 0.2f, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1};
    // The result is (0.23, 0.13, 0.2). A translation that counted would add 0.5 to each component,
    // and a normalised result would be about three times as long. The entries off the diagonal
    // make a matrix multiplied from the wrong side show as well.
    const ref::Vec3 normal = {0.3f, 0.2f, 0.4f};
    cases.push_back({"TransformNormal_DoesNotNormalise",
                     "TransformNormal",
                     {Uniform("Normal", Of(normal)), Uniform("World", std::vector<float>(world.begin(), world.end()))},
                     "WorldNrm",
                     Of(ref::TransformNormal(normal, world)),
                     VERTEX});

    // Bone k scales by 0.5 and moves by (0.01, 0.02, 0.015) * k.
    std::vector<ref::Matrix4x3> bones(30);
    std::vector<float> palette;
    for (int k = 0; k < 30; ++k) {
        // Three rows of scale and then the translation row, which is at elements 9 to 11. The
        // different translation of each bone shows in the result which bones were blended.
        bones[k] = {0.5f, 0, 0, 0, 0.5f, 0, 0, 0, 0.5f, 0.01f * k, 0.02f * k, 0.015f * k};
        // The shader constant is one flat run of floats, bone after bone, with 12 for each bone
        // and 360 in total.
        palette.insert(palette.end(), bones[k].begin(), bones[k].end());
    }
    // The form without indices is given just the four bones it blends, 4 * 12 = 48 floats.
    const std::vector<float> firstFour(palette.begin(), palette.begin() + 4 * 12);
    const ref::Matrix skinToWorld = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.1f, 0.2f, 0.3f, 1};
    const std::vector<float> skinToWorldValues(skinToWorld.begin(), skinToWorld.end());
    const ref::Vec3 position = {0.5f, 0.25f, 0.125f};
    struct Weights {
        const char* name;
        ref::Vec4 weights;  // the fourth is not a weight: the fourth weight is implied
    };
    // The 0.7 makes the sum of the four numbers wrong on purpose, so a fragment that read it as a
    // weight would miss the expected value. The implied fourth weight is 0 in the first set and
    // 0.125 in the second.
    const Weights weightSets[] = {{"OneBone", {1, 0, 0, 0.7f}}, {"FourBones", {0.5f, 0.25f, 0.125f, 0.7f}}};
    for (const Weights& set : weightSets) {
        // With blend indices.
        const ref::Skinned indexed = ref::SkinPosition(position, {5, 7, 9, 11}, set.weights, bones.data(), skinToWorld);
        // With one bone, bone 5 takes the position to (0.3, 0.225, 0.1375), and the move to the
        // world gives (0.4, 0.425, 0.4375). With four bones the weighted bone number is 6.75, so
        // the blended translation is (0.0675, 0.135, 0.10125). The indices are passed as floats,
        // like the other uniforms.
        cases.push_back({std::string("TransformSkinnedPosition_") + set.name + "_WorldPos",
                         "TransformSkinnedPosition",
                         {Uniform("Position", Of(position)), Uniform("BlendIndices", {5, 7, 9, 11}),
                          Uniform("BlendWeights", Of(set.weights)), Uniform("Bones", palette),
                          Uniform("SkinToWorldTransform", skinToWorldValues)},
                         "WorldPos",
                         Of(indexed.worldPos),
                         VERTEX});

        // Without: the first four bones. The blended transform is also given widened to 4x4:
        // rows (r, 0) and the translation row (t, 1).
        const ref::Skinned fixed = ref::SkinPosition(position, {0, 1, 2, 3}, set.weights, bones.data(), skinToWorld);
        // Shared by the three cases that follow, which read two outputs of the same fragment: the
        // position once and the blended matrix twice.
        const std::vector<DrawInput> inputs = {Uniform("Position", Of(position)),
                                               Uniform("BlendWeights", Of(set.weights)), Uniform("Bones", firstFour),
                                               Uniform("SkinToWorldTransform", skinToWorldValues)};
        const std::string name = std::string("TransformSkinnedPositionNoIndices_") + set.name;
        const ref::Matrix4x3& s = fixed.blended;
        cases.push_back({name + "_WorldPos", "TransformSkinnedPositionNoIndices", inputs, "WorldPos",
                         Of(fixed.worldPos), VERTEX});
        // Row 0 is (0.5, 0, 0, 0) for both weight sets, since the bones have the same scale and
        // the weights add up to 1. It checks the 0 that widening puts into the last column.
        cases.push_back({name + "_SkinBoneTransformRow0", "TransformSkinnedPositionNoIndices", inputs,
                         "SkinBoneTransform", {s[0], s[1], s[2], 0.0f}, VERTEX, 0});
        // The translation row starts at element 9 of the 4x3 form and has to end in 1. For the
        // four bones the weighted bone number is 0.875, which gives 0.00875 in x.
        cases.push_back({name + "_SkinBoneTransformRow3", "TransformSkinnedPositionNoIndices", inputs,
                         "SkinBoneTransform", {s[9], s[10], s[11], 1.0f}, VERTEX, 3});
    }
}

// --- the table --------------------------------------------------------------------------------

struct ResultParam {
    // Shared because a case is tested once per profile: the parameters for its profiles point at
    // one constant case instead of copying its inputs.
    std::shared_ptr<const ResultCase> result;
    const char* profile;
};

// GoogleTest finds this by argument type and uses it to print the parameter as a case name and a
// profile.
void PrintTo(const ResultParam& param, std::ostream* out)
{
    *out << param.result->name << " " << param.profile;
}

// Collects the cases of the tables above and spreads them over their profiles. A new group of
// cases takes part once its function is called here.
std::vector<ResultParam> Params()
{
    std::vector<ResultCase> cases;
    AddFogCases(cases);
    AddAlphaTestCases(cases);
    AddLightCases(cases);
    AddClippingCases(cases);
    AddColorCases(cases);
    AddNormalMapCases(cases);
    AddOffsetCases(cases);
    AddShadowCases(cases);
    AddTransformCases(cases);
    std::vector<ResultParam> params;
    for (ResultCase& c : cases) {
        // The case is moved into the shared object, so from here on its profiles must be read
        // through shared and no longer through c.
        auto shared = std::make_shared<const ResultCase>(std::move(c));
        for (const char* profile : shared->profiles) {
            params.push_back({shared, profile});
        }
    }
    return params;
}

// Writes the values as "(0.2, 0.4, 0.6)" for the skip and failure messages.
std::string Show(const std::vector<float>& values)
{
    std::ostringstream out;
    out << "(";
    for (size_t i = 0; i < values.size(); ++i) {
        out << (i ? ", " : "") << values[i];
    }
    out << ")";
    return out.str();
}

// The library and the drawing harness are made once for the whole suite and shared by its cases,
// instead of being built anew for each of the many draws.
class StandardFragmentResult : public testing::TestWithParam<ResultParam> {
public:
    static void SetUpTestSuite()
    {
        ms_spLibrary = CreateStandardFragmentLibrary();
        ms_pkHarness = new test::FragmentDrawHarness();
    }
    static void TearDownTestSuite()
    {
        // The harness is taken down before the library, in the reverse order of their creation.
        delete ms_pkHarness;
        ms_pkHarness = nullptr;
        ms_spLibrary = nullptr;
    }

protected:
    static NiFragmentLibraryPtr ms_spLibrary;
    static test::FragmentDrawHarness* ms_pkHarness;
};

NiFragmentLibraryPtr StandardFragmentResult::ms_spLibrary;
test::FragmentDrawHarness* StandardFragmentResult::ms_pkHarness = nullptr;

} // namespace

// Draws one case in one profile and compares the colour read back with the expected components.
// What the platform cannot do leads to a skip with the reason, while a failure to draw for another
// cause, or a difference in value, fails the test.
TEST_P(StandardFragmentResult, TheDrawnResultMatchesTheFormula)
{
    const ResultCase& c = *GetParam().result;
    const char* profile = GetParam().profile;
    // Fatal and first, because the questions about the render target and the draw need a working
    // harness.
    ASSERT_TRUE(ms_pkHarness->IsValid()) << ms_pkHarness->Error();
    const bool floatTarget = ms_pkHarness->HasFloatTarget();
    // Recorded with the test's result, so that a report shows which of the tolerances applied.
    RecordProperty("render_target", floatTarget ? "A32B32G32R32F" : "A8R8G8B8");
    if (!floatTarget) {
        for (float value : c.expected) {
            // An 8-bit channel holds nothing outside [0, 1]: an expected 1.5 would read back as 1
            // and look like a wrong shader.
            if (value < 0.0f || value > 1.0f) {
                GTEST_SKIP() << "the device offers no floating-point render target, and the expected result "
                             << Show(c.expected) << " lies outside [0, 1]";
            }
        }
    }

    const test::DrawOutcome outcome =
        ms_pkHarness->Draw(*ms_spLibrary, {c.fragment, profile, c.inputs, c.output, c.row});
    // Has to come before the check for Drawn, which would turn this outcome into a failure.
    if (outcome.status == test::DrawOutcome::Status::PlatformCannot) {
        GTEST_SKIP() << "the test platform cannot run this case: " << outcome.message;
    }
    ASSERT_EQ(outcome.status, test::DrawOutcome::Status::Drawn) << outcome.message;

    // Takes as many leading components as the case expects, so a case must not expect more than
    // the colour holds.
    const std::vector<float> drawn(outcome.colour.begin(), outcome.colour.begin() + c.expected.size());
    // On 8 bits the tolerance is one step of 1/255 and a little for rounding. On a float target a
    // fixed part is added to the relative one, so that an expected 0 still has some room: 0.5 may
    // differ by 0.0003. An exact case has no fixed part, and 0.9 may differ by about 0.0000004.
    for (size_t i = 0; i < c.expected.size(); ++i) {
        // "Exactly" allows the last bits: the test platform's compiler writes lerp(a, b, s) as
        // a + s * (b - a), which at s = 1 can miss b by a unit in the last place.
        const float tolerance = !floatTarget ? 1.0f / 255.0f + 1e-6f
                                : c.exact    ? 4.0f * FLT_EPSILON * std::abs(c.expected[i])
                                             : 2e-4f + 2e-4f * std::abs(c.expected[i]);
        EXPECT_NEAR(drawn[i], c.expected[i], tolerance)
            << "component " << i << ": drawn " << Show(drawn) << ", expected " << Show(c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, StandardFragmentResult, testing::ValuesIn(Params()),
                         [](const testing::TestParamInfo<ResultParam>& info) {
                             // The profile is part of the name because GoogleTest requires the
                             // names within a suite to be unique, and a case appears once for each
                             // of its profiles.
                             std::string name = info.param.result->name + "_" + info.param.profile;
                             for (char& ch : name) {
                                 // Test names may hold letters, digits and underscores. The cast
                                 // matters because isalnum is undefined for negative char values.
                                 // Two case names that differ just in a replaced character would
                                 // collide.
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) {
                                     ch = '_';
                                 }
                             }
                             return name;
                         });
