/*
 * Builds the table of shader fragments that tests expect the standard material library to hold, as
 * plain text to compare against. Six Add functions append fragments to one shared vector and
 * SphericalHarmonics returns a single one; Build runs them in a fixed sequence, so the order of
 * those calls is the order of the table. A fragment pairs a name and a "Vertex/Pixel" style string
 * with rows for its variables and with blocks of platforms and shader targets. Most fragments are
 * written out literally, while loops generate the arithmetic, texture sample and UV offset
 * families. ExpectedStandardFragments runs Build once and then hands out the same vector.
 */
#include "StandardFragmentTable.h"

namespace test {

namespace {

// These three are plain pointers to literals, so they are already set when the vectors below are
// constructed from them. The slash separates entries inside one string; the order of the names is
// part of the text, and FILTER_BLOCKS spells its platform list in another order.
const char* const ALL = "D3D10/DX9/Xenon/PS3";
const char* const VERTEX_PIXEL = "vs_1_1/ps_2_0/vs_4_0/ps_4_0";
const char* const PIXEL = "ps_2_0/ps_4_0";

// The outer braces make the vector and the inner pair its single block, so one block covers four
// platforms and two generations of vertex and pixel targets.
const std::vector<ExpectedBlock> VP_BLOCK = {{ALL, VERTEX_PIXEL}};
// Same platforms as VP_BLOCK but with the vs_ targets left out, for fragments expected to compile
// for pixel targets only.
const std::vector<ExpectedBlock> PX_BLOCK = {{ALL, PIXEL}};
// The filtered shadow forms: 2x2 for ps_2_0 on DX9, 4x4 for ps_3_0 and later.
const std::vector<ExpectedBlock> FILTER_BLOCKS = {{"DX9", "ps_2_0"}, {"DX9/D3D10/Xenon/PS3", "ps_3_0/ps_4_0"}};

// Appends eight fragments, which become indices 0 to 7 of the finished table because Build calls
// this first on an empty list.
void AddGeometry(std::vector<ExpectedFragment>& list)
{
    // A row reads direction, variable, type, semantic, a qualifier such as a coordinate space, and
    // an optional default after the fifth bar. Input rows come before output rows. The padding
    // only lines the columns up in the source and differs from fragment to fragment.
    list.push_back({"TransformNormal",
                    "Vertex/Pixel",
                    {"in  | Normal   | float3   | Normal      | Local |",
                     "in  | World    | float4x4 | WorldMatrix |       |",
                     "out | WorldNrm | float3   | Normal      | World |"},
                    VP_BLOCK});
    // The semantic column expects Normal for the three outputs alike, so the normal, binormal and
    // tangent are told apart by variable name, not by semantic.
    list.push_back({"TransformNBT",
                    "Vertex/Pixel",
                    {"in  | Normal        | float3   | Normal      | Local |",
                     "in  | Binormal      | float3   | Binormal    | Local |",
                     "in  | Tangent       | float3   | Tangent     | Local |",
                     "in  | World         | float4x4 | WorldMatrix |       |",
                     "out | WorldNrm      | float3   | Normal      | World |",
                     "out | WorldBinormal | float3   | Normal      | World |",
                     "out | WorldTangent  | float3   | Normal      | World |"},
                    VP_BLOCK});
    // The position goes in as float3 and comes out as float4, which is the width the projection
    // fragments below take as their world position.
    list.push_back({"TransformPosition",
                    "Vertex/Pixel",
                    {"in  | Position | float3   | Position    | Local |",
                     "in  | World    | float4x4 | WorldMatrix |       |",
                     "out | WorldPos | float4   | Position    | World |"},
                    VP_BLOCK});
    // VectorIn and VectorOut have no semantic. Their empty cell still needs both bars, or World
    // and Tangent would slide from the fifth column into the fourth.
    list.push_back({"WorldToTangent",
                    "Vertex/Pixel",
                    {"in  | VectorIn        | float3 |          | World   |",
                     "in  | WorldNormalIn   | float3 | Normal   | World   |",
                     "in  | WorldBinormalIn | float3 | Binormal | World   |",
                     "in  | WorldTangentIn  | float3 | Tangent  | World   |",
                     "out | VectorOut       | float3 |          | Tangent |"},
                    VP_BLOCK});
    // An array length is written as part of the variable name, as in Bones[30], while the type
    // column keeps the type of one element, float4x3.
    list.push_back({"TransformSkinnedPosition",
                    "Vertex/Pixel",
                    {"in  | Position             | float3   | Position       | Local |",
                     "in  | BlendIndices         | int4     | BlendIndices   |       |",
                     "in  | BlendWeights         | float4   | BlendWeight    | Local |",
                     "in  | Bones[30]            | float4x3 | SkinBoneMatrix | World |",
                     "in  | SkinToWorldTransform | float4x4 | WorldMatrix    |       |",
                     "out | WorldPos             | float4   | Position       | World |",
                     "out | SkinBoneTransform    | float4x4 | WorldMatrix    |       |"},
                    VP_BLOCK});
    // Differs from the fragment above in two rows: BlendIndices is gone and the bone array shrinks
    // from 30 entries to 4. The remaining rows match, so a change to the shared ones belongs in
    // both places.
    list.push_back({"TransformSkinnedPositionNoIndices",
                    "Vertex/Pixel",
                    {"in  | Position             | float3   | Position       | Local |",
                     "in  | BlendWeights         | float4   | BlendWeight    | Local |",
                     "in  | Bones[4]             | float4x3 | SkinBoneMatrix | World |",
                     "in  | SkinToWorldTransform | float4x4 | WorldMatrix    |       |",
                     "out | WorldPos             | float4   | Position       | World |",
                     "out | SkinBoneTransform    | float4x4 | WorldMatrix    |       |"},
                    VP_BLOCK});
    // Goes from world to projection space with one combined matrix, so there is no view-space
    // output; the next fragment takes two matrices and exposes ViewPos as well.
    list.push_back({"ProjectPositionWorldToProj",
                    "Vertex/Pixel",
                    {"in  | WorldPosition  | float4   | Position       | World |",
                     "in  | ViewProjection | float4x4 | ViewProjMatrix |       |",
                     "out | ProjPos        | float4   | Position       | Proj  |"},
                    VP_BLOCK});
    list.push_back({"ProjectPositionWorldToViewToProj",
                    "Vertex/Pixel",
                    {"in  | WorldPosition | float4   | Position   | World |",
                     "in  | ViewTransform | float4x4 | ViewMatrix |       |",
                     "in  | ProjTransform | float4x4 | ProjMatrix |       |",
                     "out | ViewPos       | float4   | Position   | View  |",
                     "out | ProjPos       | float4   | Position   | Proj  |"},
                    VP_BLOCK});
}

// Appends twelve fragments: three for normal, parallax and bump mapping, three generated UV
// offsets, two texture coordinate transforms and four generated samplers.
void AddTexture(std::vector<ExpectedFragment>& list)
{
    // NormalMapType shows a row with a default: the text after the fifth bar, here (0). Rows that
    // stop at the fifth bar expect no default.
    list.push_back({"CalculateNormalFromColor",
                    "Pixel",
                    {"in  | NormalMap       | float4 | Color         |       |",
                     "in  | WorldNormalIn   | float3 | Normal        | World |",
                     "in  | WorldBinormalIn | float3 | Binormal      | World |",
                     "in  | WorldTangentIn  | float3 | Tangent       | World |",
                     "in  | NormalMapType   | int    | NormalMapType |       | (0)",
                     "out | WorldNormalOut  | float3 | Normal        | World |"},
                    PX_BLOCK});
    // Commas inside a default such as (1.0, 0.0, 0.0) belong to the value; only the bars separate
    // columns.
    list.push_back({"CalculateParallaxOffset",
                    "Pixel",
                    {"in  | TexCoord           | float2 | TexCoord            |         |",
                     "in  | Height             | float2 | Color               |         |",
                     "in  | OffsetScale        | float  | ParallaxOffsetScale |         | (0.05)",
                     "in  | TangentSpaceEyeVec | float3 | ViewVector          | Tangent | (1.0, 0.0, 0.0)",
                     "out | ParallaxOffsetUV   | float2 | TexCoord            |         |"},
                    PX_BLOCK});
    // The qualifier column is empty in these rows, which is why they end in two bars close
    // together; BumpMatrix is a float4 despite its name, hence four numbers in its default.
    list.push_back({"CalculateBumpOffset",
                    "Pixel",
                    {"in  | DuDv       | float2 | Color      | |",
                     "in  | BumpMatrix | float4 | BumpMatrix | | (1.0, 1.0, 1.0, 1.0)",
                     "out | BumpOffset | float2 | UVSet      | |"},
                    PX_BLOCK});
    // The digit ends both the fragment name and the type: "3" gives OffsetUVFloat3 with a float3
    // coordinate in and out. The offset row stays float2 at every width.
    for (const char* width : {"2", "3", "4"}) {
        // One operand has to be a std::string, since two C strings cannot be joined with +.
        // Because type is one, the literals in the rows below can be added to it directly.
        const std::string type = std::string("float") + width;
        list.push_back({std::string("OffsetUVFloat") + width,
                        "Vertex/Pixel",
                        {"in  | TexCoordIn     | " + type + " | TexCoord | |",
                         "in  | TexCoordOffset | float2 | TexCoord | |",
                         "out | TexCoordOut    | " + type + " | UVSet    | |"},
                        VP_BLOCK});
    }
    // Takes and returns float2, whereas ProjectTextureCoordinates below takes float3 and returns
    // float4 with the same matrix row.
    list.push_back({"TexTransformApply",
                    "Vertex/Pixel",
                    {"in  | TexCoord     | float2   | TexCoord     | |",
                     "in  | TexTransform | float4x4 | TexTransform | |",
                     "out | TexCoordOut  | float2   | TexCoord     | |"},
                    VP_BLOCK});
    list.push_back({"ProjectTextureCoordinates",
                    "Vertex/Pixel",
                    {"in  | TexCoord     | float3   | TexCoord     | |",
                     "in  | TexTransform | float4x4 | TexTransform | |",
                     "out | TexCoordOut  | float4   | TexCoord     | |"},
                    VP_BLOCK});
    // Holds the parts in which the four sampling fragments differ; the variable names, the
    // semantics and the Saturate row are fixed in the loop.
    struct Sample {
        const char* name;
        const char* coordinate;
        const char* sampler;
        const char* color;
    };
    // The projected and the cube form both read a float3 coordinate, but only the cube form
    // changes the sampler type. TextureRGBASample is the one that returns float4.
    const Sample samples[] = {
        {"TextureRGBSample", "float2", "sampler2D", "float3"},
        {"TextureRGBASample", "float2", "sampler2D", "float4"},
        {"TextureRGBProjectSample", "float3", "sampler2D", "float3"},
        {"TextureRGBCubeSample", "float3", "samplerCUBE", "float3"},
    };
    for (const Sample& sample : samples) {
        // For TextureRGBCubeSample this yields a float3 TexCoord, a samplerCUBE Sampler, a bool
        // Saturate defaulting to (true) and a float3 ColorOut. The std::string wrappers are needed
        // because the fields are C strings.
        list.push_back({sample.name,
                        "Pixel",
                        {std::string("in  | TexCoord | ") + sample.coordinate + " | TexCoord | |",
                         std::string("in  | Sampler  | ") + sample.sampler + " | Texture  | |",
                         "in  | Saturate | bool |          | | (true)",
                         std::string("out | ColorOut | ") + sample.color + " | Color    | |"},
                        PX_BLOCK});
    }
}

// Appends four fragments that, apart from WorldReflect's output, name a semantic in every row.
void AddView(std::vector<ExpectedFragment>& list)
{
    // FogType is the only input here without a default. The default of ViewPosition has 1.0 as its
    // fourth component, unlike the all-zero default of LightPos in the Light fragment.
    list.push_back({"CalculateFog",
                    "Vertex/Pixel",
                    {"in  | FogType      | int    | FogType     |      |",
                     "in  | FogDensity   | float  | FogDensity  |      | (1.0)",
                     "in  | ViewPosition | float4 | Position    | View | (0.0, 0.0, 0.0, 1.0)",
                     "in  | FogRange     | bool   | FogRange    |      | (false)",
                     "in  | FogStartEnd  | float2 | FogStartEnd |      | (0.0, 1.0)",
                     "out | FogOut       | float  | Fog         |      |"},
                    VP_BLOCK});
    // The output carries neither semantic nor qualifier, so only its name and its type identify
    // it.
    list.push_back({"WorldReflect",
                    "Vertex/Pixel",
                    {"in  | WorldNrm        | float3 | Normal          | World |",
                     "in  | WorldViewVector | float3 | ViewVector      | World |",
                     "in  | NormalizeNormal | bool   | NormalizeNormal |       | (true)",
                     "out | WorldReflect    | float3 |                 |       |"},
                    VP_BLOCK});
    // WorldPos is float4, matching the output of TransformPosition, while the camera position and
    // the resulting vector are float3.
    list.push_back({"CalculateViewVector",
                    "Vertex/Pixel",
                    {"in  | WorldPos        | float4 | Position       | World |",
                     "in  | CameraPos       | float3 | CameraPosition | World | (0.0, 0.0, 0.0)",
                     "out | WorldViewVector | float3 | ViewVector     | World |"},
                    VP_BLOCK});
    list.push_back({"ClippingPlaneTest",
                    "Vertex/Pixel",
                    {"in  | WorldPos       | float4 | Position      | World |",
                     "in  | WorldClipPlane | float4 | ClippingPlane | World | (1.0, 0.0, 0.0, 0.0)",
                     "in  | InvertClip     | bool   | InvertClip    |       | (false)",
                     "out | Scalar         | float  | Scale         | World |"},
                    VP_BLOCK});
}

// Appends eight fragments, from the light itself to the final colour. The spherical harmonics
// fragment is not among them, because Build has to place it earlier in the table.
void AddLighting(std::vector<ExpectedFragment>& list)
{
    // Seventeen inputs and three outputs; only WorldPos and WorldNrm have no default. The
    // accumulators go in as AmbientAccum and come out as AmbientAccumOut, and likewise for diffuse
    // and specular. Those rows share the semantic Color, so the fifth column, which holds a space
    // elsewhere, is what tells Ambient, Diffuse and Specular apart.
    list.push_back({"Light",
                    "Vertex/Pixel",
                    {"in  | WorldPos             | float4 | Position             | World    |",
                     "in  | WorldNrm             | float3 | Normal               | World    |",
                     "in  | LightType            | int    | LightType            |          | (0)",
                     "in  | SpecularEnable       | bool   | Specularity          |          | (false)",
                     "in  | Shadow               | float  | Shadow               |          | (1.0)",
                     "in  | WorldViewVector      | float3 | ViewVector           | World    | (0.0, 0.0, 0.0)",
                     "in  | LightPos             | float4 | LightPos             | World    | (0.0, 0.0, 0.0, 0.0)",
                     "in  | LightAmbient         | float3 | LightAmbient         |          | (1.0, 1.0, 1.0)",
                     "in  | LightDiffuse         | float3 | LightDiffuse         |          | (1.0, 1.0, 1.0)",
                     "in  | LightSpecular        | float3 | LightSpecular        |          | (1.0, 1.0, 1.0)",
                     "in  | LightAttenuation     | float3 | LightAttenuation     |          | (0.0, 1.0, 0.0)",
                     "in  | LightSpotAttenuation | float3 | LightSpotAttenuation |          | (-1.0, -1.0, 0.0)",
                     "in  | LightDirection       | float3 | LightDirection       |          | (1.0, 0.0, 0.0)",
                     "in  | SpecularPower        | float4 | Color                | Specular | (1.0, 1.0, 1.0, 1.0)",
                     "in  | AmbientAccum         | float3 | Color                | Ambient  | (0.0, 0.0, 0.0)",
                     "in  | DiffuseAccum         | float3 | Color                | Diffuse  | (0.0, 0.0, 0.0)",
                     "in  | SpecularAccum        | float3 | Color                | Specular | (0.0, 0.0, 0.0)",
                     "out | AmbientAccumOut      | float3 | Color                | Ambient  |",
                     "out | DiffuseAccumOut      | float3 | Color                | Diffuse  |",
                     "out | SpecularAccumOut     | float3 | Color                | Specular |"},
                    VP_BLOCK});
    // "Pixel/Vertex" and "Vertex/Pixel" are different strings, and both spellings occur in this
    // table, so keep the order given for each fragment.
    list.push_back({"ApplyFog",
                    "Pixel/Vertex",
                    {"in  | UnfoggedColor | float3 | Color | | (0.0, 0.0, 0.0)",
                     "in  | FogColor      | float3 | Color | | (0.0, 0.0, 0.0)",
                     "in  | FogAmount     | float  | Fog   | | (1.0)",
                     "out | FoggedColor   | float3 | Color | |"},
                    VP_BLOCK});
    list.push_back({"ApplyAlphaTest",
                    "Vertex",
                    {"in  | AlphaTestValue    | float  | Alpha    | | (1.0)",
                     "in  | AlphaTestFunction | float3 | Function | | (0.0, 0.0, 0.0)",
                     "in  | AlphaTestRef      | float  | Fog      | | (0.0)"},
                    PX_BLOCK});
    // The seven colour inputs share one semantic and a zero default, leaving the variable name as
    // the only difference between them. Saturate has no semantic, as in the sampling fragments.
    list.push_back({"ComputeShadingCoefficients",
                    "Pixel/Vertex",
                    {"in  | MatEmissive        | float3 | Color | | (0.0, 0.0, 0.0)",
                     "in  | MatDiffuse         | float3 | Color | | (0.0, 0.0, 0.0)",
                     "in  | MatAmbient         | float3 | Color | | (0.0, 0.0, 0.0)",
                     "in  | MatSpecular        | float3 | Color | | (0.0, 0.0, 0.0)",
                     "in  | LightSpecularAccum | float3 | Color | | (0.0, 0.0, 0.0)",
                     "in  | LightDiffuseAccum  | float3 | Color | | (0.0, 0.0, 0.0)",
                     "in  | LightAmbientAccum  | float3 | Color | | (0.0, 0.0, 0.0)",
                     "in  | Saturate           | bool   |       | | (true)",
                     "out | Diffuse            | float3 | Color | |",
                     "out | Specular           | float3 | Color | |"},
                    VP_BLOCK});
    // Splits one float4 into a float3 and a float; SplitRGBA below takes the identical input row
    // but returns four floats, of which only Alpha has a semantic.
    list.push_back({"SplitColorAndOpacity",
                    "Pixel/Vertex",
                    {"in  | ColorAndOpacity | float4 | Color   | | (1.0, 1.0, 1.0, 1.0)",
                     "out | Color           | float3 | Color   | |",
                     "out | Opacity         | float  | Opacity | |"},
                    VP_BLOCK});
    list.push_back({"SplitRGBA",
                    "Pixel/Vertex",
                    {"in  | ColorAndOpacity | float4 | Color   | | (1.0, 1.0, 1.0, 1.0)",
                     "out | Red             | float  |         | |",
                     "out | Green           | float  |         | |",
                     "out | Blue            | float  |         | |",
                     "out | Alpha           | float  | Opacity | |"},
                    VP_BLOCK});
    list.push_back({"CompositeFinalRGBColor",
                    "Pixel/Vertex",
                    {"in  | DiffuseColor  | float3 | Color | | (0.0, 0.0, 0.0)",
                     "in  | SpecularColor | float3 | Color | | (0.0, 0.0, 0.0)",
                     "out | OutputColor   | float3 | Color | |"},
                    VP_BLOCK});
    // The opacity input is expected with the semantic Color, not Opacity as in the split
    // fragments, and defaults to 1.0 where the colour defaults to zero.
    list.push_back({"CompositeFinalRGBAColor",
                    "Pixel/Vertex",
                    {"in  | FinalColor   | float3 | Color | | (0.0, 0.0, 0.0)",
                     "in  | FinalOpacity | float  | Color | | (1.0)",
                     "out | OutputColor  | float4 | Color | |"},
                    VP_BLOCK});
}

// The arithmetic family, as its table gives it: rows of operations, widths from 4 down.
void AddArithmetic(std::vector<ExpectedFragment>& list)
{
    // Suffix completes the fragment name and type fills the rows, so the two must describe the
    // same width.
    struct Width {
        const char* suffix;
        const char* type;
    };
    const Width widths[] = {{"Float4", "float4"}, {"Float3", "float3"}, {"Float2", "float2"}, {"Float", "float"}};
    struct Operation {
        const char* prefix;
        // When false, the plain float width is skipped: Scale gives ScaleFloat4, ScaleFloat3 and
        // ScaleFloat2 but no ScaleFloat.
        bool scalarForm;
        std::vector<std::string> inputs;  // "N" stands for the width's type
        // Name of the output variable; its type is not listed because it always follows the width.
        const char* output;
    };
    const Operation operations[] = {
        {"Add", true, {"V1|N", "V2|N"}, "Output"},
        {"Multiply", true, {"V1|N", "V2|N"}, "Output"},
        {"Scale", false, {"V1|N", "Scale|float"}, "Output"},
        {"Saturate", true, {"V1|N"}, "Output"},
        {"Lerp", true, {"V1|N", "V2|N", "LerpAmount|float"}, "Output"},
        {"Normalize", false, {"VectorIn|N"}, "VectorOut"},
    };
    // Operations form the outer loop, so the widths of one operation stay together: AddFloat4,
    // AddFloat3, AddFloat2, AddFloat, then MultiplyFloat4. Four operations with four widths and
    // two with three give 22 fragments.
    for (const Operation& operation : operations) {
        for (const Width& width : widths) {
            // The conversion to std::string makes this compare text; == on two C strings would
            // compare addresses.
            if (!operation.scalarForm && std::string(width.type) == "float") {
                continue;
            }
            // The rows start empty and are filled below. Normalize uses the spelling
            // "Vertex/Pixel", the other five operations "Pixel/Vertex".
            ExpectedFragment fragment{std::string(operation.prefix) + width.suffix,
                                      std::string(operation.prefix) == "Normalize" ? "Vertex/Pixel" : "Pixel/Vertex",
                                      {},
                                      VP_BLOCK};
            for (const std::string& input : operation.inputs) {
                // Splits at the bar: in "LerpAmount|float" it is at position 10, so the variable
                // is the first ten characters and the type starts at 11. Every input needs a bar;
                // without one, find returns npos, npos + 1 wraps to 0, and the whole string would
                // serve as both variable and type.
                const std::string variable = input.substr(0, input.find('|'));
                std::string type = input.substr(input.find('|') + 1);
                // Only "N" is replaced. LerpFloat3 therefore gets float3 for V1 and V2, while
                // LerpAmount stays float.
                if (type == "N") {
                    type = width.type;
                }
                // The semantic and qualifier cells stay blank. LerpAmount gives "in | LerpAmount |
                // float | | | (0.5)"; other inputs get an empty default, so their row ends with a
                // space after the fifth bar. The parentheses keep the choice from swallowing the
                // concatenation before it.
                fragment.rows.push_back("in | " + variable + " | " + type + " | | | " +
                                        (variable == "LerpAmount" ? "(0.5)" : ""));
            }
            // Added after the loop so that the output follows the inputs, as in the literal
            // fragments.
            fragment.rows.push_back(std::string("out | ") + operation.output + " | " + width.type + " | | |");
            list.push_back(fragment);
        }
    }

    // This fragment and the five after it are spelled out because they carry semantics and
    // defaults that the generated rows leave blank.
    list.push_back({"MultiplyScalarSatAddFloat3",
                    "Pixel",
                    {"in  | V1     | float3 | Color  | | (1.0, 1.0, 1.0)",
                     "in  | V2     | float3 | Color  | | (1.0, 1.0, 1.0)",
                     "in  | Scalar | float  | Scalar | | (0.0)",
                     "out | Output | float3 | Color  | |"},
                    PX_BLOCK});
    // V3 is a full float3 although its semantic is Scalar, and it defaults to ones, whereas the
    // scalar of the fragment above defaults to 0.0.
    list.push_back({"MultiplyAddFloat3",
                    "Vertex/Pixel",
                    {"in  | V1     | float3 | Color  | | (1.0, 1.0, 1.0)",
                     "in  | V2     | float3 | Color  | | (1.0, 1.0, 1.0)",
                     "in  | V3     | float3 | Scalar | | (1.0, 1.0, 1.0)",
                     "out | Output | float3 | Color  | |"},
                    PX_BLOCK});
    // In the four conversions the default has as many components as the input type: (1.0) for a
    // float and four ones for a float4.
    list.push_back({"FloatToFloat3",
                    "Vertex/Pixel",
                    {"in | Input | float | Color | | (1.0)", "out | Output | float3 | Color | |"},
                    PX_BLOCK});
    list.push_back({"FloatToFloat4",
                    "Vertex/Pixel",
                    {"in | Input | float | Color | | (1.0)", "out | Output | float4 | Color | |"},
                    PX_BLOCK});
    list.push_back({"Float4ToFloat",
                    "Vertex/Pixel",
                    {"in | Input | float4 | Color | | (1.0, 1.0, 1.0, 1.0)", "out | Output | float | Color | |"},
                    PX_BLOCK});
    list.push_back({"Float3ToFloat",
                    "Vertex/Pixel",
                    {"in | Input | float3 | Color | | (1.0, 1.0, 1.0)", "out | Output | float | Color | |"},
                    PX_BLOCK});
}

// Appends the last seven fragments, assembled from shared row strings. Editing one of these
// strings changes the expectation of every fragment that uses it.
void AddShadow(std::vector<ExpectedFragment>& list)
{
    const std::string worldPos = "in | WorldPos | float4 | Position | World |";
    const std::string lightType = "in | LightType | int | LightType | | (0)";
    const std::string map2D = "in | ShadowMap | sampler2D | Texture | |";
    // The default has no space after its comma, unlike the other vector defaults in the table; a
    // comparison that keeps inner spaces would notice a change here.
    const std::string mapSize = "in | ShadowMapSize | float2 | | | (512,512)";
    const std::string toLight = "in | WorldToLightProjMat | float4x4 | | |";
    // Two rows for the same variable, differing only in the default: 0.005 here and a tenth of
    // that, 0.0005, in spotBias, which the cube map uses along with the spot forms.
    const std::string directionalBias = "in | ShadowBias | float | | | (0.005)";
    const std::string spotBias = "in | ShadowBias | float | | | (0.0005)";
    const std::string powerEpsilon = "in | ShadowVSMPowerEpsilon | float2 | | | (10.0, 0.001)";
    const std::string direction = "in | LightDirection | float3 | LightDirection | | (1.0, 0.0, 0.0)";
    // A float3 with the semantic Position in Light space, so it is not interchangeable with the
    // float4 LightPos row of the Light fragment.
    const std::string lightPos = "in | LightPos | float3 | Position | Light |";
    const std::string cutoff = "in | CosOfCutoff | float | | | (0.0)";
    const std::string shadowOut = "out | ShadowOut | float | Shadow | |";

    list.push_back({"ShadowMap",
                    "Pixel",
                    {worldPos, lightType, map2D, mapSize, toLight, directionalBias, shadowOut},
                    PX_BLOCK});
    // The ShadowMap rows plus powerEpsilon, which goes after the bias and before the output.
    list.push_back({"VSMShadowMap",
                    "Pixel",
                    {worldPos, lightType, map2D, mapSize, toLight, directionalBias, powerEpsilon, shadowOut},
                    PX_BLOCK});
    // Its rows equal those of ShadowMap; what sets it apart is FILTER_BLOCKS, which expects two
    // blocks with different targets instead of one.
    list.push_back({"PCFShadowMap",
                    "Pixel",
                    {worldPos, lightType, map2D, mapSize, toLight, directionalBias, shadowOut},
                    FILTER_BLOCKS});
    // The spot forms insert direction, position and cutoff between the map size and the light
    // matrix, and they use the smaller bias.
    list.push_back({"SpotShadowMap",
                    "Pixel",
                    {worldPos, lightType, map2D, mapSize, direction, lightPos, cutoff, toLight, spotBias, shadowOut},
                    PX_BLOCK});
    list.push_back(
        {"SpotVSMShadowMap",
         "Pixel",
         {worldPos, lightType, map2D, mapSize, direction, lightPos, cutoff, toLight, spotBias, powerEpsilon, shadowOut},
         PX_BLOCK});
    // The sampler row is written inline because this is the only shadow fragment with a
    // samplerCUBE; the variable is still called ShadowMap. It has no WorldToLightProjMat row and
    // takes the light position instead.
    list.push_back({"ShadowCubeMap",
                    "Pixel",
                    {worldPos, lightType, "in | ShadowMap | samplerCUBE | Texture | |", mapSize, lightPos, spotBias,
                     shadowOut},
                    PX_BLOCK});
    // Same rows as SpotShadowMap, again with the two filter blocks in place of the single pixel
    // block.
    list.push_back({"SpotPCFShadowMap",
                    "Pixel",
                    {worldPos, lightType, map2D, mapSize, direction, lightPos, cutoff, toLight, spotBias, shadowOut},
                    FILTER_BLOCKS});
}

// Fragments of the lighting Part that sit in the library between the geometry and the texture
// fragments, and between the view fragments and the colour fragments.
ExpectedFragment SphericalHarmonics()
{
    // Returned rather than appended, which leaves the choice of its place in the table to Build.
    return {"9thOrderSphericalHarmonicLighting",
            "Vertex/Pixel",
            {"in  | WorldNormal       | float3 | Normal         | World |",
             "in  | SHCoefficients[9] | float3 | SHCoefficients |       |",
             "out | DiffuseColorOut   | float4 | Color          |       |"},
            VP_BLOCK};
}

std::vector<ExpectedFragment> Build()
{
    // The calls add 8, 1, 12, 4, 8, 28 and 7 fragments, 68 in total. Moving a call shifts the
    // index of everything after it; the spherical harmonics fragment, for instance, sits at index
    // 8, right behind the geometry.
    std::vector<ExpectedFragment> list;
    AddGeometry(list);
    list.push_back(SphericalHarmonics());
    AddTexture(list);
    AddView(list);
    AddLighting(list);
    AddArithmetic(list);
    AddShadow(list);
    return list;
}

} // namespace

// Returns a reference to one shared, read-only table that lives until the program ends, so callers
// can keep the reference and need not copy it.
const std::vector<ExpectedFragment>& ExpectedStandardFragments()
{
    // A local static is initialised on the first call only, and since C++11 concurrent first calls
    // wait for it. Build reads VP_BLOCK and the other vectors at namespace scope, so the first
    // call must come after they are constructed, as any call made once main has started does.
    static const std::vector<ExpectedFragment> fragments = Build();
    return fragments;
}

} // namespace test
