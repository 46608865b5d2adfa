// Standard fragments that light and shade a surface: one light's contribution, spherical-harmonic
// lighting, material colours times light sums, fog, the alpha test, and splitting and composing
// colours.
#include "engine/material/NiStandardFragmentData.h"

namespace {

// LightVector always points from the surface to the light, hence the minus sign for a directional
// light. Its direction is not normalised here and must have unit length. For the other types,
// attenuation (0, 1, 0) at distance 4 gives 1/4, and at distance 0.5 the sum is raised to 1. A
// Shadow of 0.5 halves either result. For a spot with inner cosine 1, outer cosine 0.5 and falloff
// 2, an angle cosine of 0.75 lies halfway, and pow gives 0.25. The normal is used as it comes, so
// it should be of unit length.
constexpr const char* LIGHT = R"(
    float3 LightVector;
    float fAttenuate = Shadow;
    if (LightType == 0)
    {
        // Directional: no distance, no attenuation but the shadow.
        LightVector = -LightDirection;
    }
    else
    {
        LightVector = LightPos.xyz - WorldPos.xyz;
        float fDistanceSquared = dot(LightVector, LightVector);
        float fDistance = length(LightVector);
        LightVector = normalize(LightVector);

        // A sum below 1 is raised to 1, so that attenuation never brightens a light.
        fAttenuate = LightAttenuation.x + LightAttenuation.y * fDistance +
            LightAttenuation.z * fDistanceSquared;
        fAttenuate = 1.0 / max(1.0, fAttenuate);
        fAttenuate *= Shadow;

        if (LightType == 2)
        {
            // The spot cone, between the outer (y) and inner (x) cosines, raised to the falloff.
            float fSpot = dot(-LightVector, LightDirection);
            fSpot = saturate((fSpot - LightSpotAttenuation.y) /
                (LightSpotAttenuation.x - LightSpotAttenuation.y));
            fSpot = pow(fSpot, LightSpotAttenuation.z);
            fAttenuate *= fSpot;
        }
    }

    float fNdotL = dot(LightVector, WorldNrm);
    float fIntensity = max(0.0, fNdotL);

    DiffuseAccumOut = DiffuseAccum + LightDiffuse * fIntensity * fAttenuate;
    // Ambient light is attenuated and shadowed too.
    AmbientAccumOut = AmbientAccum + LightAmbient * fAttenuate;

    SpecularAccumOut = SpecularAccum;
    if (SpecularEnable)
    {
        float3 Half = normalize(LightVector + WorldViewVector);
        // No highlight from a light behind the surface. The factor is selected and multiplied
        // in: assigning the specular term conditionally made the shader compiler generate wrong
        // output.
        float fFacing = (fNdotL > 0.0) ? 1.0 : 0.0;
        float fSpecular = pow(max(0.0, dot(WorldNrm, Half)), SpecularPower.x) * fAttenuate * fFacing;
        SpecularAccumOut += fSpecular * LightSpecular;
    }
    )";

// The basis constants are not in the text, so the nine coefficients must already contain them.
// Their order is fixed: constant, x, y, z, xz, yz, xy, 3z^2 - 1, x^2 - y^2. For the normal (0, 0,
// 1) the sum is coefficient 0 plus coefficient 3 plus twice coefficient 7. The polynomials assume
// a unit normal. The sum is not clamped and can leave [0, 1]; alpha is set to 1.
constexpr const char* SPHERICAL_HARMONIC_LIGHTING = R"(
    float3 Sum = SHCoefficients[0];
    Sum += SHCoefficients[1] * WorldNormal.x;
    Sum += SHCoefficients[2] * WorldNormal.y;
    Sum += SHCoefficients[3] * WorldNormal.z;
    Sum += SHCoefficients[4] * WorldNormal.x * WorldNormal.z;
    Sum += SHCoefficients[5] * WorldNormal.y * WorldNormal.z;
    Sum += SHCoefficients[6] * WorldNormal.x * WorldNormal.y;
    Sum += SHCoefficients[7] * (3.0 * WorldNormal.z * WorldNormal.z - 1.0);
    Sum += SHCoefficients[8] * (WorldNormal.x * WorldNormal.x - WorldNormal.y * WorldNormal.y);
    DiffuseColorOut = float4(Sum, 1.0);
    )";

// The emissive colour is added without any light factor, so it shows even when all light sums are
// zero. The clamp comes after the whole sum: 0.2 emissive + 0.5 * 0.4 ambient + 0.8 * 1.0 diffuse
// gives 1.2, which becomes 1. With Saturate off the 1.2 is passed on. Diffuse and specular stay
// separate so that later steps can treat them differently before they are added.
constexpr const char* COMPUTE_SHADING_COEFFICIENTS = R"(
    Diffuse = MatEmissive + MatAmbient * LightAmbientAccum + MatDiffuse * LightDiffuseAccum;
    Specular = MatSpecular * LightSpecularAccum;
    if (Saturate)
    {
        Diffuse = saturate(Diffuse);
        Specular = saturate(Specular);
    }
    )";

// The fog colour is the first argument of lerp, which is why the amount counts how much of the
// surface colour remains. A fog colour of 0.8, a surface colour of 0.4 and an amount of 0.25 give
// 0.7. The amount is not clamped here, so it must arrive within [0, 1].
constexpr const char* APPLY_FOG = R"(
    // A fog amount of 1 leaves the colour unfogged, 0 gives the fog colour.
    FoggedColor = lerp(FogColor, UnfoggedColor, FogAmount);
    )";

constexpr const char* APPLY_ALPHA_TEST = R"(
    // clip() discards the pixel when its argument is negative. The function vector selects the
    // comparisons (0 or 1 each):
    //   x - used by the less, equal and less-or-equal tests
    //   y - used by the equal, greater and greater-or-equal tests
    //   z - used by the less, greater and not-equal tests
    float fLess = AlphaTestValue - AlphaTestRef;
    float fGreater = -fLess;
    float fEqual = (fLess == 0.0) ? -1.0 : 0.0;
    clip(fGreater * AlphaTestFunction.x);
    clip(fLess * AlphaTestFunction.y);
    clip(fEqual * AlphaTestFunction.z);
    )";

// A plain split without scaling: the colour is not multiplied or divided by its opacity.
constexpr const char* SPLIT_COLOR_AND_OPACITY = R"(
    Color = ColorAndOpacity.rgb;
    Opacity = ColorAndOpacity.a;
    )";

// Gives the four channels as separate floats, for programs that use the channels of one texture or
// colour as unrelated values.
constexpr const char* SPLIT_RGBA = R"(
    Red = ColorAndOpacity.r;
    Green = ColorAndOpacity.g;
    Blue = ColorAndOpacity.b;
    Alpha = ColorAndOpacity.a;
    )";

// The sum is not clamped, so 0.5 diffuse and 0.7 specular give 1.2. Any limit has to come from an
// earlier saturate or from the render target.
constexpr const char* COMPOSITE_FINAL_RGB_COLOR = R"(
    OutputColor.rgb = DiffuseColor.rgb + SpecularColor.rgb;
    )";

// An opacity of 1.3 becomes 1 and one of -0.2 becomes 0, while colour values above 1 pass through
// unchanged.
constexpr const char* COMPOSITE_FINAL_RGBA_COLOR = R"(
    // Only the opacity is clamped.
    OutputColor.rgb = FinalColor.rgb;
    OutputColor.a = saturate(FinalOpacity);
    )";

} // namespace

// Appends the nine descriptions of this group. The names used in an HLSL text and in its lists
// must agree, so renaming a variable means changing both.
void AppendLightingFragments(NiStandardFragmentDataList& fragments)
{
    // Lights are chained: the three sums that come out of one instance go into the next as
    // AmbientAccum, DiffuseAccum and SpecularAccum, and their zero defaults start the chain at
    // black. The other defaults describe an unshadowed directional light without a highlight, so a
    // caller supplies only what its light type needs. SpecularPower is a float4 of which the text
    // reads x alone. WorldViewVector matters only with SpecularEnable on, and then it must point
    // from the surface towards the viewer and have unit length.
    fragments.push_back({"Vertex/Pixel",
                     "Light",
                     R"(
    This fragment adds the contribution of one light to the running ambient, diffuse and
    specular sums.
    LightType: 0 directional, 1 point, 2 spot. On most shader model 2 hardware it must be a
    compile-time value (a literal), so that the compiler drops the code and the constants that
    the type does not use.
    LightAttenuation: (constant, linear, quadratic); range attenuation is not implemented.
    LightSpotAttenuation: (cos(theta/2), cos(phi/2), falloff) for the inner cone angle theta and
    the outer cone angle phi. The engine only sets phi, so cos(theta/2) is usually 1; values of
    -1 or lower in both cosines switch the spot effect off.
    )",
                     {{"WorldPos", "float4", "Position", "World"},
                      {"WorldNrm", "float3", "Normal", "World"},
                      {"LightType", "int", "LightType", nullptr, "(0)"},
                      {"SpecularEnable", "bool", "Specularity", nullptr, "(false)"},
                      {"Shadow", "float", "Shadow", nullptr, "(1.0)"},
                      {"WorldViewVector", "float3", "ViewVector", "World", "(0.0, 0.0, 0.0)"},
                      {"LightPos", "float4", "LightPos", "World", "(0.0, 0.0, 0.0, 0.0)"},
                      {"LightAmbient", "float3", "LightAmbient", nullptr, "(1.0, 1.0, 1.0)"},
                      {"LightDiffuse", "float3", "LightDiffuse", nullptr, "(1.0, 1.0, 1.0)"},
                      {"LightSpecular", "float3", "LightSpecular", nullptr, "(1.0, 1.0, 1.0)"},
                      {"LightAttenuation", "float3", "LightAttenuation", nullptr, "(0.0, 1.0, 0.0)"},
                      {"LightSpotAttenuation", "float3", "LightSpotAttenuation", nullptr, "(-1.0, -1.0, 0.0)"},
                      {"LightDirection", "float3", "LightDirection", nullptr, "(1.0, 0.0, 0.0)"},
                      {"SpecularPower", "float4", "Color", "Specular", "(1.0, 1.0, 1.0, 1.0)"},
                      {"AmbientAccum", "float3", "Color", "Ambient", "(0.0, 0.0, 0.0)"},
                      {"DiffuseAccum", "float3", "Color", "Diffuse", "(0.0, 0.0, 0.0)"},
                      {"SpecularAccum", "float3", "Color", "Specular", "(0.0, 0.0, 0.0)"}},
                     {{"AmbientAccumOut", "float3", "Color", "Ambient"},
                      {"DiffuseAccumOut", "float3", "Color", "Diffuse"},
                      {"SpecularAccumOut", "float3", "Color", "Specular"}},
                     {{STANDARD_FRAGMENT_PLATFORMS, STANDARD_VERTEX_PIXEL_TARGETS, LIGHT}}});

    // The array length of 9 matches the highest index, 8, in the text. The coefficients have no
    // default value, so the caller must provide them. The result is a float4 and not a float3 like
    // the sums of the Light fragment.
    fragments.push_back({"Vertex/Pixel",
                     "9thOrderSphericalHarmonicLighting",
                     R"(
    This fragment evaluates the diffuse lighting environment compressed in spherical harmonics
    (nine coefficients) for a normal.
    )",
                     {{"WorldNormal", "float3", "Normal", "World"},
                      {"SHCoefficients", "float3", "SHCoefficients", nullptr, nullptr, 9}},
                     {{"DiffuseColorOut", "float4", "Color"}},
                     {{STANDARD_FRAGMENT_PLATFORMS, STANDARD_VERTEX_PIXEL_TARGETS, SPHERICAL_HARMONIC_LIGHTING}}});

    // The colours and sums default to black, so a term that is not supplied adds nothing: without
    // MatEmissive, for example, just the lit parts remain. Clamping is on unless the caller turns
    // it off. The seven colour inputs have the same type and the same "Color" string, so the
    // variable name alone shows which is which.
    fragments.push_back({"Pixel/Vertex",
                     "ComputeShadingCoefficients",
                     R"(
    This fragment combines the material colours with the accumulated light sums:
        Kdiffuse = MatEmissive + MatAmbient * Sum(ambient lights) + MatDiffuse * Sum(diffuse lights)
        Kspecular = MatSpecular * Sum(specular lights)
    )",
                     {{"MatEmissive", "float3", "Color", nullptr, "(0.0, 0.0, 0.0)"},
                      {"MatDiffuse", "float3", "Color", nullptr, "(0.0, 0.0, 0.0)"},
                      {"MatAmbient", "float3", "Color", nullptr, "(0.0, 0.0, 0.0)"},
                      {"MatSpecular", "float3", "Color", nullptr, "(0.0, 0.0, 0.0)"},
                      {"LightSpecularAccum", "float3", "Color", nullptr, "(0.0, 0.0, 0.0)"},
                      {"LightDiffuseAccum", "float3", "Color", nullptr, "(0.0, 0.0, 0.0)"},
                      {"LightAmbientAccum", "float3", "Color", nullptr, "(0.0, 0.0, 0.0)"},
                      {"Saturate", "bool", nullptr, nullptr, "(true)"}},
                     {{"Diffuse", "float3", "Color"}, {"Specular", "float3", "Color"}},
                     {{STANDARD_FRAGMENT_PLATFORMS, STANDARD_VERTEX_PIXEL_TARGETS, COMPUTE_SHADING_COEFFICIENTS}}});

    // The default amount of 1 returns the input colour unchanged, so fog has an effect only once
    // an amount is supplied. Colours have three components; opacity does not pass through this
    // fragment.
    fragments.push_back({"Pixel/Vertex",
                     "ApplyFog",
                     R"(
    This fragment applies the fog factor of CalculateFog to a colour.
    )",
                     {{"UnfoggedColor", "float3", "Color", nullptr, "(0.0, 0.0, 0.0)"},
                      {"FogColor", "float3", "Color", nullptr, "(0.0, 0.0, 0.0)"},
                      {"FogAmount", "float", "Fog", nullptr, "(1.0)"}},
                     {{"FoggedColor", "float3", "Color"}},
                     {{STANDARD_FRAGMENT_PLATFORMS, STANDARD_VERTEX_PIXEL_TARGETS, APPLY_FOG}}});

    // Its type says "Vertex", but its targets are pixel targets.
    fragments.push_back({"Vertex",
                     "ApplyAlphaTest",
                     R"(
    This fragment discards the pixel according to the alpha test function and reference value.
    )",
                     {{"AlphaTestValue", "float", "Alpha", nullptr, "(1.0)"},
                      {"AlphaTestFunction", "float3", "Function", nullptr, "(0.0, 0.0, 0.0)"},
                      {"AlphaTestRef", "float", "Fog", nullptr, "(0.0)"}},
                     {},
                     {{STANDARD_FRAGMENT_PLATFORMS, STANDARD_PIXEL_TARGETS, APPLY_ALPHA_TEST}}});

    // The default is opaque white. Opacity comes out as a separate float, the form in which
    // CompositeFinalRGBAColor takes it back.
    fragments.push_back({"Pixel/Vertex",
                     "SplitColorAndOpacity",
                     R"(
    This fragment splits a colour with opacity into a colour and an opacity.
    )",
                     {{"ColorAndOpacity", "float4", "Color", nullptr, "(1.0, 1.0, 1.0, 1.0)"}},
                     {{"Color", "float3", "Color"}, {"Opacity", "float", "Opacity"}},
                     {{STANDARD_FRAGMENT_PLATFORMS, STANDARD_VERTEX_PIXEL_TARGETS, SPLIT_COLOR_AND_OPACITY}}});

    // Red, Green and Blue carry just a name and a type, while Alpha is also marked "Opacity", as
    // in SplitColorAndOpacity.
    fragments.push_back({"Pixel/Vertex",
                     "SplitRGBA",
                     R"(
    This fragment splits a four-component colour into four floats.
    )",
                     {{"ColorAndOpacity", "float4", "Color", nullptr, "(1.0, 1.0, 1.0, 1.0)"}},
                     {{"Red", "float"}, {"Green", "float"}, {"Blue", "float"}, {"Alpha", "float", "Opacity"}},
                     {{STANDARD_FRAGMENT_PLATFORMS, STANDARD_VERTEX_PIXEL_TARGETS, SPLIT_RGBA}}});

    // Both inputs default to black, so a program without specular light gets its diffuse colour
    // unchanged. They match the Diffuse and Specular outputs of ComputeShadingCoefficients in
    // type.
    fragments.push_back({"Pixel/Vertex",
                     "CompositeFinalRGBColor",
                     R"(
    This fragment forms the final RGB colour from the diffuse and specular colours.
    )",
                     {{"DiffuseColor", "float3", "Color", nullptr, "(0.0, 0.0, 0.0)"},
                      {"SpecularColor", "float3", "Color", nullptr, "(0.0, 0.0, 0.0)"}},
                     {{"OutputColor", "float3", "Color"}},
                     {{STANDARD_FRAGMENT_PLATFORMS, STANDARD_VERTEX_PIXEL_TARGETS, COMPOSITE_FINAL_RGB_COLOR}}});

    // The opacity defaults to 1, which gives an opaque result when none is supplied. It is the
    // counterpart of SplitColorAndOpacity: a float3 and a float are joined into one float4.
    fragments.push_back({"Pixel/Vertex",
                     "CompositeFinalRGBAColor",
                     R"(
    This fragment forms the final RGBA colour from a colour and an opacity.
    )",
                     {{"FinalColor", "float3", "Color", nullptr, "(0.0, 0.0, 0.0)"},
                      {"FinalOpacity", "float", "Color", nullptr, "(1.0)"}},
                     {{"OutputColor", "float4", "Color"}},
                     {{STANDARD_FRAGMENT_PLATFORMS, STANDARD_VERTEX_PIXEL_TARGETS, COMPOSITE_FINAL_RGBA_COLOR}}});
}
