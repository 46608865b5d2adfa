// Standard fragments for texture coordinates and texture maps: normal, parallax and bump maps,
// coordinate offsets and transforms, and the texture lookups.
#include "engine/material/NiStandardFragmentData.h"

namespace {

// Holds shader texts for texture-coordinate and texture-map steps and registers each as a named
// fragment. A text is only the body of a fragment: the variables it reads and writes are declared
// beside it, as input and output resources, in AppendTextureFragments. A name or type changed in
// one place must therefore change in the other. Fragments that differ only in types and text come
// from two tables, OFFSET_FORMS and SAMPLE_FORMS, which the append function walks in loops; the
// others are written out singly.
constexpr const char* CALCULATE_NORMAL_FROM_COLOR = R"(
    float4 NormalValue = NormalMap * 2.0 - 1.0;
    if (NormalMapType == 1)
    {
        // Two channels: x and y in red and green; z is rebuilt.
        NormalValue.b = sqrt(1.0 - NormalValue.r * NormalValue.r - NormalValue.g * NormalValue.g);
    }
    else if (NormalMapType == 2)
    {
        // DXT5-packed: x in alpha, y in green; z is rebuilt.
        NormalValue.rg = NormalValue.ag;
        NormalValue.b = sqrt(1.0 - NormalValue.r * NormalValue.r - NormalValue.g * NormalValue.g);
    }

    // The transposed tangent frame times the tangent-space normal.
    WorldNormalOut = normalize(NormalValue.r * WorldTangentIn + NormalValue.g * WorldBinormalIn +
        NormalValue.b * WorldNormalIn);
    )";

// The bias is minus half the scale, so a height of 0.5 moves nothing. With a scale of 0.05, height
// 1.0 gives 0.05 - 0.025 = 0.025 and height 0.0 gives -0.025. The result is then scaled by the
// tangent-space eye vector's x and y, so the shift vanishes when looking straight along the
// normal.
constexpr const char* CALCULATE_PARALLAX_OFFSET = R"(
    // Heights are centred on the middle of the map's range.
    float2 Bias = float2(OffsetScale, OffsetScale) * -0.5;
    float2 Offset = Height.rg * OffsetScale + Bias;
    ParallaxOffsetUV = TexCoord + Offset * TangentSpaceEyeVec.xy;
    )";

// This is a row vector times the matrix: each output takes one column. With DuDv (0.1, 0.2) and
// the matrix (2, 0, 0, 1) the offset is (0.2, 0.2).
constexpr const char* CALCULATE_BUMP_OFFSET = R"(
    // The 2x2 bump matrix is stored as (m00, m01, m10, m11).
    BumpOffset.x = DuDv.x * BumpMatrix[0] + DuDv.y * BumpMatrix[2];
    BumpOffset.y = DuDv.x * BumpMatrix[1] + DuDv.y * BumpMatrix[3];
    )";

constexpr const char* OFFSET_UV_FLOAT2 = R"(
    TexCoordOut = TexCoordIn + TexCoordOffset;
    )";

// The offset is widened with a zero because the operands must have the same width; the third
// component passes through unchanged.
constexpr const char* OFFSET_UV_FLOAT3 = R"(
    TexCoordOut = TexCoordIn + float3(TexCoordOffset, 0.0);
    )";

// The zeros keep z and w as they came in, so a projective divisor held there is not disturbed.
constexpr const char* OFFSET_UV_FLOAT4 = R"(
    TexCoordOut = TexCoordIn + float4(TexCoordOffset, 0.0, 0.0);
    )";

// With z = 0 and w = 1 the matrix's third row drops out and its fourth row is added whole, so the
// translation belongs in the fourth row. Nothing is divided by w here.
constexpr const char* TEX_TRANSFORM_APPLY = R"(
    TexCoordOut = mul(float4(TexCoord.x, TexCoord.y, 0.0, 1.0), TexTransform).xy;
    )";

// The result is not divided, so whoever samples with it has to do the projective divide.
constexpr const char* PROJECT_TEXTURE_COORDINATES = R"(
    // All four components, for a projected lookup.
    TexCoordOut = mul(float4(TexCoord, 1.0), TexTransform);
    )";

constexpr const char* TEXTURE_RGB_SAMPLE = R"(
    ColorOut = tex2D(Sampler, TexCoord).rgb;
    if (Saturate)
    {
        ColorOut = saturate(ColorOut);
    }
    )";

constexpr const char* TEXTURE_RGBA_SAMPLE = R"(
    ColorOut = tex2D(Sampler, TexCoord);
    if (Saturate)
    {
        ColorOut = saturate(ColorOut);
    }
    )";

// tex2Dproj divides by w, so z is repeated there to act as the divisor. The coordinate (2, 1, 4)
// samples at (0.5, 0.25).
constexpr const char* TEXTURE_RGB_PROJECT_SAMPLE = R"(
    // The third component is the divisor.
    ColorOut = tex2Dproj(Sampler, TexCoord.xyzz).rgb;
    if (Saturate)
    {
        ColorOut = saturate(ColorOut);
    }
    )";

// The coordinate is a direction from the cube's centre; its length does not affect which texel is
// found, so it need not be normalised.
constexpr const char* TEXTURE_RGB_CUBE_SAMPLE = R"(
    ColorOut = texCUBE(Sampler, TexCoord).rgb;
    if (Saturate)
    {
        ColorOut = saturate(ColorOut);
    }
    )";

// One row per coordinate width for the fragments that add a two-component offset.
struct OffsetForm {
    const char* name;
    // Serves as the type of both TexCoordIn and TexCoordOut and is also put into the description,
    // so it must match the vector width used in the text.
    const char* width;
    const char* text;
};

// The rows are registered in this order. Another width needs a row here and a text that pads the
// offset to that width.
constexpr OffsetForm OFFSET_FORMS[] = {
    {"OffsetUVFloat2", "float2", OFFSET_UV_FLOAT2},
    {"OffsetUVFloat3", "float3", OFFSET_UV_FLOAT3},
    {"OffsetUVFloat4", "float4", OFFSET_UV_FLOAT4},
};

// One row per lookup fragment. The types are plain strings, so nothing in C++ checks them against
// the text.
struct SampleForm {
    const char* name;
    // Type of TexCoord: two components for a plain lookup, three for a divisor or a cube
    // direction.
    const char* coordinate;
    // Must suit the intrinsic in the text: sampler2D for tex2D and tex2Dproj, samplerCUBE for
    // texCUBE.
    const char* sampler;
    // Type of ColorOut: float3 where the text takes .rgb, float4 where it keeps alpha.
    const char* color;
    const char* description;
    const char* text;
};

constexpr SampleForm SAMPLE_FORMS[] = {
    {"TextureRGBSample", "float2", "sampler2D", "float3", R"(
    This fragment samples a texture and returns its RGB result, clamped to [0, 1] when
    Saturate is true.
    )",
     TEXTURE_RGB_SAMPLE},
    {"TextureRGBASample", "float2", "sampler2D", "float4", R"(
    This fragment samples a texture and returns its RGB and alpha result, clamped to [0, 1]
    when Saturate is true.
    )",
     TEXTURE_RGBA_SAMPLE},
    {"TextureRGBProjectSample", "float3", "sampler2D", "float3", R"(
    This fragment samples a texture with a projected coordinate (the third component is the
    divisor) and returns its RGB and alpha result; only RGB is given out. The result is clamped
    to [0, 1] when Saturate is true.
    )",
     TEXTURE_RGB_PROJECT_SAMPLE},
    {"TextureRGBCubeSample", "float3", "samplerCUBE", "float3", R"(
    This fragment samples a cube map and returns its RGB result, clamped to [0, 1] when
    Saturate is true.
    )",
     TEXTURE_RGB_CUBE_SAMPLE},
};

} // namespace

// Appends to the list and leaves what is already in it. Each entry gives, in order, the program
// kinds, name, description, inputs, outputs and code blocks.
void AppendTextureFragments(NiStandardFragmentDataList& fragments)
{
    // The text first maps the sample from [0, 1] to [-1, 1], so the colour (0.5, 0.5, 1.0) becomes
    // (0, 0, 1) and yields WorldNormalIn itself. For type 2, alpha must be moved into red before z
    // is rebuilt, since z comes from red and green. The default type 0 uses all three channels as
    // they are.
    fragments.push_back({"Pixel",
                     "CalculateNormalFromColor",
                     R"(
    This fragment turns a normal-map sample into a world-space normal. Normal map types:
        0 - standard: rgb holds the normal in the tangent frame
        1 - two-channel: rg hold x and y; z is rebuilt
        2 - DXT5-packed: a and g hold x and y; z is rebuilt
    )",
                     {{"NormalMap", "float4", "Color"},
                      {"WorldNormalIn", "float3", "Normal", "World"},
                      {"WorldBinormalIn", "float3", "Binormal", "World"},
                      {"WorldTangentIn", "float3", "Tangent", "World"},
                      {"NormalMapType", "int", "NormalMapType", nullptr, "(0)"}},
                     {{"WorldNormalOut", "float3", "Normal", "World"}},
                     {{STANDARD_FRAGMENT_PLATFORMS, STANDARD_PIXEL_TARGETS, CALCULATE_NORMAL_FROM_COLOR}}});

    fragments.push_back({"Pixel",
                     "CalculateParallaxOffset",
                     R"(
    This fragment computes the texture-coordinate offset of a parallax (height) map.
    )",
                     {{"TexCoord", "float2", "TexCoord"},
                      {"Height", "float2", "Color"},
                      {"OffsetScale", "float", "ParallaxOffsetScale", nullptr, "(0.05)"},
                      {"TangentSpaceEyeVec", "float3", "ViewVector", "Tangent", "(1.0, 0.0, 0.0)"}},
                     {{"ParallaxOffsetUV", "float2", "TexCoord"}},
                     {{STANDARD_FRAGMENT_PLATFORMS, STANDARD_PIXEL_TARGETS, CALCULATE_PARALLAX_OFFSET}}});

    // The default matrix is all ones, not the identity: an unlinked matrix gives DuDv.x + DuDv.y
    // on both axes.
    fragments.push_back({"Pixel",
                     "CalculateBumpOffset",
                     R"(
    This fragment computes the texture-coordinate offset of a bump (du/dv) map through the 2x2
    bump matrix.
    )",
                     {{"DuDv", "float2", "Color"}, {"BumpMatrix", "float4", "BumpMatrix", nullptr, "(1.0, 1.0, 1.0, 1.0)"}},
                     {{"BumpOffset", "float2", "UVSet"}},
                     {{STANDARD_FRAGMENT_PLATFORMS, STANDARD_PIXEL_TARGETS, CALCULATE_BUMP_OFFSET}}});

    // Input and output share the row's width, while the offset stays float2 in every form. These
    // fragments are offered to vertex and pixel programs alike.
    for (const OffsetForm& form : OFFSET_FORMS) {
        fragments.push_back({"Vertex/Pixel",
                         form.name,
                         std::string("\n    This fragment applies a two-component offset to a ") + form.width +
                             " texture coordinate.\n    ",
                         {{"TexCoordIn", form.width, "TexCoord"}, {"TexCoordOffset", "float2", "TexCoord"}},
                         {{"TexCoordOut", form.width, "UVSet"}},
                         {{STANDARD_FRAGMENT_PLATFORMS, STANDARD_VERTEX_PIXEL_TARGETS, form.text}}});
    }

    fragments.push_back({"Vertex/Pixel",
                     "TexTransformApply",
                     R"(
    This fragment applies a texture transform to a two-component texture coordinate.
    )",
                     {{"TexCoord", "float2", "TexCoord"}, {"TexTransform", "float4x4", "TexTransform"}},
                     {{"TexCoordOut", "float2", "TexCoord"}},
                     {{STANDARD_FRAGMENT_PLATFORMS, STANDARD_VERTEX_PIXEL_TARGETS, TEX_TRANSFORM_APPLY}}});

    // Takes three components where TexTransformApply takes two, so z takes part in the transform,
    // and gives out all four for the later divide.
    fragments.push_back({"Vertex/Pixel",
                     "ProjectTextureCoordinates",
                     R"(
    This fragment applies a projective texture transform to a three-component coordinate and
    gives four components for a projected lookup.
    )",
                     {{"TexCoord", "float3", "TexCoord"}, {"TexTransform", "float4x4", "TexTransform"}},
                     {{"TexCoordOut", "float4", "TexCoord"}},
                     {{STANDARD_FRAGMENT_PLATFORMS, STANDARD_VERTEX_PIXEL_TARGETS, PROJECT_TEXTURE_COORDINATES}}});

    // Saturate has no semantic, only a default of true, so a sample is clamped unless a caller
    // supplies false.
    for (const SampleForm& form : SAMPLE_FORMS) {
        fragments.push_back({"Pixel",
                         form.name,
                         form.description,
                         {{"TexCoord", form.coordinate, "TexCoord"},
                          {"Sampler", form.sampler, "Texture"},
                          {"Saturate", "bool", nullptr, nullptr, "(true)"}},
                         {{"ColorOut", form.color, "Color"}},
                         {{STANDARD_FRAGMENT_PLATFORMS, STANDARD_PIXEL_TARGETS, form.text}}});
    }
}
