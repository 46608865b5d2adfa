// The standard material's pixel program: stage inputs from the vertex program, the texture maps in
// their fixed order, per-pixel lights, shading, environment and glow maps, fog and the final colour.
#include "engine/material/NiStandardMaterial.h"

#include "engine/main/object/NiTextString.h"
#include "engine/material/NiStandardPixelProgramDescriptor.h"

#include <algorithm>
#include <cstdio>

namespace {

using P = NiStandardPixelProgramDescriptor;

// These numbers pick entries in the predefined and object uniform tables. 77 and 87 are declared
// again in the vertex file for the same two uniforms, so a renumbering has to change both files
// together.
constexpr uint32_t MAP_MATERIAL_POWER = 77;
constexpr uint32_t MAP_AMBIENT_LIGHT = 87;
constexpr uint32_t MAP_FOG_COLOR = 102;
constexpr uint32_t MAP_BUMP_MATRIX = 103;
constexpr uint32_t MAP_PARALLAX_OFFSET = 105;
constexpr uint32_t MAP_ALPHA_TEST_FUNCTION = 116;
constexpr uint32_t MAP_ALPHA_TEST_REF = 117;
constexpr uint32_t OBJ_WORLD_CLIPPING_PLANE = 20;
// These object types choose which object's uniforms are bound: 8 for the environment map's
// projection transform, 9 and 10 for the clip planes. The vertex program projects with the same
// three values.
constexpr uint32_t OBJECT_ENVIRONMENT_MAP = 8;
constexpr uint32_t OBJECT_PROJECTED_SHADOW = 9;
constexpr uint32_t OBJECT_PROJECTED_LIGHT = 10;

} // namespace

// Looks in the cache first and builds a graph only on a miss that is not a recorded failure. The
// result is null when there is no pixel cache, when the descriptor failed before, or when any step
// of the build fails now.
NiGPUProgramPtr NiStandardMaterial::GetPixelProgram(const NiMaterialDescriptor& descriptor,
                                                    NiGPUProgramCache::UniformList& uniforms)
{
    if (!GetCacheForProgramType(NiGPUProgram::PROGRAM_PIXEL)) {
        return nullptr;
    }
    // The flag tells a plain miss from an earlier failure. Both give a null program, but only the
    // plain miss goes on to generation, so a descriptor that cannot be built is not rebuilt on
    // each request.
    bool failed = false;
    NiGPUProgramPtr program = FindCachedProgram(NiGPUProgram::PROGRAM_PIXEL, descriptor, uniforms, &failed);
    if (program || failed) {
        return program;
    }
    // The extra element leaves room for the terminator. This identifier names the generated
    // program and also the failure record below, so both refer to the same descriptor.
    char name[NiMaterialDescriptor::IDENTIFIER_LENGTH + 1];
    descriptor.ToIdentifierString(name, sizeof(name));
    P pixel;
    pixel.CopyFrom(descriptor);
    NiTextString dump;
    pixel.ToString(dump);

    ProgramContext context;
    // The order matters: the context supplies the input, uniform and output nodes that the graph
    // builder wires together, and the writer can generate only from a finished graph. A false from
    // either call skips generation.
    if (CreateContext(context, NiGPUProgram::PROGRAM_PIXEL, dump.GetText()) && GeneratePixelGraph(context, pixel)) {
        program = context.m_spWriter->Generate(name, uniforms);
    }
    // This one check covers a failed context, a failed graph and a failed generation, since each
    // of them leaves program null.
    if (!program) {
        MarkProgramFailed(NiGPUProgram::PROGRAM_PIXEL, name);
    }
    return program;
}

// Builds the graph by passing resource pointers from step to step: each Chain method reads the
// current value, adds nodes and stores the new output in its place. Stage inputs must be created
// in the order in which the vertex program adds its outputs: position, normal, binormal, tangent,
// world view, tangent view, light sums, then texture coordinates. A false return abandons the
// whole graph.
bool NiStandardMaterial::GeneratePixelGraph(ProgramContext& context, const P& pixel)
{
    NiMaterialNode* inputs = context.m_spInputs;
    inputs->CreateOutputResource("float4", "Position", "World", "PosProjected");
    // The target is created here but connected only by the last statement, once colour, fog and
    // opacity have been chained.
    NiMaterialResource* color0 = context.m_spOutputs->CreateInputResource("float4", "Color", nullptr, "Color0");

    // World-space stage inputs.
    PixelValues values;
    // This is a reference into values, not a copy. ChainNormalMap replaces the world normal
    // through values, and the ChainLights call further down then lights with the mapped normal
    // through this name.
    GeometryValues& geometry = values.m_kGeometry;
    // Interpolation between vertices shortens unit vectors, so each direction is normalized again
    // per pixel before it is lit, reflected or offset. The caller's pointer receives the
    // normalized value, not the raw input.
    auto normalizedInput = [&](const char* variable, NiMaterialResource*& value) {
        NiMaterialResource* input = inputs->CreateOutputResource("float3", "TexCoord", nullptr, variable);
        return InsertNormalizeNode(context, input, value);
    };
    if (pixel.GetField(P::WORLDPOSITION)) {
        geometry.m_pkWorldPos = inputs->CreateOutputResource("float4", "TexCoord", nullptr, "WorldPos");
    }
    const bool nbt = pixel.GetField(P::WORLDNBT) != 0;
    // A tangent frame also needs the normal, so WORLDNBT alone is enough to read it. The single
    // test keeps it to one input when both fields are set.
    if ((pixel.GetField(P::WORLDNORMAL) || nbt) && !normalizedInput("WorldNormal", geometry.m_pkWorldNormal)) {
        return false;
    }
    if (nbt && (!normalizedInput("WorldBinormal", geometry.m_pkWorldBinormal) ||
                !normalizedInput("WorldTangent", geometry.m_pkWorldTangent))) {
        return false;
    }
    if (pixel.GetField(P::WORLDVIEW) && !normalizedInput("WorldView", geometry.m_pkWorldView)) {
        return false;
    }
    // Only the parallax map uses the view direction in tangent space, and it is read after
    // WorldView because the vertex program writes the two in that order.
    if (pixel.GetField(P::PARALLAXMAPCOUNT) && !normalizedInput("TangentSpaceView", geometry.m_pkTangentView)) {
        return false;
    }

    // Lighting inputs.
    const bool applyMode = pixel.GetField(P::APPLYMODE) != 0;
    const bool perVertex = pixel.GetField(P::PERVERTEXLIGHTING) != 0;
    const bool specular = pixel.GetField(P::SPECULAR) != 0;
    const uint32_t lights =
        pixel.GetField(P::POINTLIGHTCOUNT) + pixel.GetField(P::DIRLIGHTCOUNT) + pixel.GetField(P::SPOTLIGHTCOUNT);
    MaterialColors colors;
    LightSums sums;
    NiMaterialResource* vertexDiffuse = nullptr;
    NiMaterialResource* vertexSpecular = nullptr;
    if (applyMode) {
        if (!perVertex) {
            // The ambient light seeds the running sum. The first light takes it as its incoming
            // accumulator, and with no lights it goes straight to the shading step.
            if (pixel.GetField(P::APPLYAMBIENT)) {
                sums.m_pkAmbient = AddPredefinedUniform(context.m_spUniforms, MAP_AMBIENT_LIGHT, 0, 1, 0);
            }
            if (!ChainMaterialColors(context, specular, pixel.GetField(P::AMBDIFFEMISSIVE),
                                     pixel.GetField(P::LIGHTINGMODE), colors)) {
                return false;
            }
            // The emissive colour is dropped only after ChainMaterialColors has run, because an
            // unlit material takes its opacity from the emissive source. The opacity already split
            // off stays valid, and the shading step puts black in place of the colour.
            if (!pixel.GetField(P::APPLYEMISSIVE)) {
                colors.m_pkEmissive = nullptr;
            }
        } else {
            // The vertex program's sums already hold the ambient term, and it writes no separate
            // ambient sum: reading one would shift every later input off the vertex outputs.
            NiMaterialResource* diffuse = inputs->CreateOutputResource("float4", "TexCoord", nullptr, "DiffuseAccum");
            // The vertex program packs its shaded colour and the material opacity into one float4,
            // so the two are separated again here. The alpha becomes the starting opacity for the
            // base map.
            if (!InsertColorOpacitySplitNode(context, diffuse, vertexDiffuse, colors.m_pkOpacity)) {
                return false;
            }
            if (specular) {
                vertexSpecular = inputs->CreateOutputResource("float3", "TexCoord", nullptr, "SpecularAccum");
            }
            // With no lights the sums stay empty, and the vertex values are used directly as the
            // shaded colours further down instead of passing through the shading node.
            if (lights > 0) {
                sums.m_pkDiffuse = vertexDiffuse;
                sums.m_pkSpecular = vertexSpecular;
            }
        }
    }

    // Texture coordinates: the maps' sets, then the environment and projected coordinates.
    const uint32_t setCount = pixel.GetTexCoordInputCount();
    // The sets are numbered from 0 without gaps, in step with the numbering that
    // ChainTexCoordOutputs gives the vertex outputs.
    for (uint32_t set = 0; set < setCount; ++set) {
        values.m_kTexCoords.push_back(inputs->CreateOutputResource("float2", "TexCoord", nullptr,
                                                                   GetTexCoordName(set)));
    }
    // Numbering goes on where the map sets stop. With two sets, an environment coordinate, one
    // projected light and one projected shadow, the numbers are 0 and 1, then 2, 3 and 4.
    uint32_t next = setCount;
    auto extraInput = [&]() { return inputs->CreateOutputResource("float4", "TexCoord", nullptr, GetTexCoordName(next++)); };
    // With a normal map the coordinate is computed per pixel in ChainEnvironmentMap, so none is
    // read here. The vertex descriptor must then request no environment coordinate either, or the
    // projected coordinates after it would be off by one.
    if (pixel.GetField(P::ENVMAPTYPE) && !pixel.GetField(P::NORMALMAPCOUNT)) {
        values.m_pkEnvironmentCoord = extraInput();
    }
    // Lights come before shadows, the same order as the projections table in
    // ChainProjectedTexCoords. Swapping the two loops would pair each map with the other's
    // coordinates.
    for (uint32_t n = 0; n < pixel.GetField(P::PROJLIGHTMAPCOUNT); ++n) {
        values.m_kProjLightCoords.push_back(extraInput());
    }
    for (uint32_t n = 0; n < pixel.GetField(P::PROJSHADOWMAPCOUNT); ++n) {
        values.m_kProjShadowCoords.push_back(extraInput());
    }

    // The lit opacity (the material's, or the vertex program's sum) is what the base map's opacity
    // multiplies; without it the base map's alpha would stand alone.
    values.m_pkOpacity = colors.m_pkOpacity;
    if (!ChainTextureMaps(context, pixel, values)) {
        return false;
    }
    // Lights run after the texture maps because the normal map has to replace the world normal
    // first. With per-vertex lighting the sums are already complete, and lighting again would
    // count each light twice.
    if (applyMode && !perVertex && lights > 0) {
        NiMaterialResource* power = colors.m_pkSpecularPower;
        if (specular && !power) {
            power = AddPredefinedUniform(context.m_spUniforms, MAP_MATERIAL_POWER, 0, 1, 0);
        }
        if (!ChainLights(context, specular, pixel.GetField(P::POINTLIGHTCOUNT), pixel.GetField(P::DIRLIGHTCOUNT),
                         pixel.GetField(P::SPOTLIGHTCOUNT), pixel.GetField(P::SHADOWMAPFORLIGHT),
                         pixel.GetField(P::SHADOWTECHNIQUE), geometry, power, sums)) {
            return false;
        }
    }

    // Shading.
    NiMaterialResource* diffuse = nullptr;
    NiMaterialResource* specularValue = nullptr;
    if (applyMode) {
        // The shading node is skipped in just one case, per-vertex lighting with no lights, where
        // the vertex program's output is already the finished colour.
        if (!perVertex || lights > 0) {
            // In this mode the material is not lit, so the diffuse and ambient sums are withheld
            // from the shading node. The emissive colour is still passed to it.
            if (pixel.GetField(P::LIGHTINGMODE) == 0) {
                sums.m_pkDiffuse = nullptr;
                sums.m_pkAmbient = nullptr;
            }
            if (!ChainShadingCoefficients(context, colors, sums, diffuse, specularValue)) {
                return false;
            }
            // ChainShadingCoefficients produces a specular output even when specular is off, using
            // a white material colour, so it is discarded here before it can reach the final
            // colour.
            if (!specular) {
                specularValue = nullptr;
            }
        } else {
            diffuse = vertexDiffuse;
            specularValue = vertexSpecular;
        }
        // Lit colour and texture colour are multiplied when both exist, and clamped only if the
        // material asks for saturated textures. If shading gave no diffuse, the texture colour
        // stands alone.
        if (diffuse && values.m_pkTextureColor) {
            if (!InsertMultiplyNode(context, diffuse, values.m_pkTextureColor, diffuse) ||
                (GetSaturateTextures() && !InsertSaturateNode(context, diffuse, diffuse))) {
                return false;
            }
        } else if (!diffuse) {
            diffuse = values.m_pkTextureColor;
        }
        if (!diffuse) {
            return false;
        }
    } else {
        diffuse = values.m_pkTextureColor;
        if (!diffuse) {
            return false;
        }
    }
    values.m_pkDiffuse = diffuse;
    values.m_pkSpecular = specularValue;
    // Gloss scales the lit highlight before ChainEnvironmentAndGlowMaps adds the environment
    // colour to the same specular value. The environment sample gets the gloss separately, as its
    // own starting value.
    if (values.m_pkGloss && values.m_pkSpecular &&
        !InsertMultiplyNode(context, values.m_pkSpecular, values.m_pkGloss, values.m_pkSpecular)) {
        return false;
    }
    if (!ChainEnvironmentAndGlowMaps(context, pixel, values)) {
        return false;
    }

    // The final colour.
    NiMaterialFragmentNode* rgb = AddFragment(context, "CompositeFinalRGBColor");
    if (!rgb || !LinkIfPresent(context, values.m_pkDiffuse, rgb, "DiffuseColor") ||
        !LinkIfPresent(context, values.m_pkSpecular, rgb, "SpecularColor")) {
        return false;
    }
    // The colour is carried as a plain RGB value so that ChainFogColor can replace it by
    // reference. Opacity joins only in the next node, which keeps fog from altering the alpha.
    NiMaterialResource* color = Output(rgb, "OutputColor");
    if (!ChainFogColor(context, pixel, color)) {
        return false;
    }
    NiMaterialFragmentNode* rgba = AddFragment(context, "CompositeFinalRGBAColor");
    if (!rgba || !Link(context, color, rgba, "FinalColor")) {
        return false;
    }
    // Opacity is optional. Without it the alpha test is skipped as well, because there is no value
    // to compare, and FinalOpacity stays unlinked.
    NiMaterialResource* opacity = values.m_pkOpacity;
    if (opacity && (!ChainAlphaTest(context, pixel, opacity) || !Link(context, opacity, rgba, "FinalOpacity"))) {
        return false;
    }
    return context.m_spWriter->ConnectResources(Output(rgba, "OutputColor"), color0);
}

// --- maps -------------------------------------------------------------------------------------

bool NiStandardMaterial::ChainTextureMaps(ProgramContext& context, const P& pixel, PixelValues& values)
{
    // The parallax map goes first because it shifts the coordinates that the later maps sample
    // with. Dark and projected light maps gather into the texture colour before the base map is
    // applied, and detail, decals and projected shadows then work on that result. The gloss map is
    // kept in its own value, so its place last does not affect the colour.
    if (pixel.GetField(P::PARALLAXMAPCOUNT) && !ChainParallaxMap(context, pixel, values)) {
        return false;
    }
    if (pixel.GetField(P::NORMALMAPCOUNT) && !ChainNormalMap(context, pixel, values)) {
        return false;
    }
    if (pixel.GetField(P::DARKMAPCOUNT) && !ChainDarkMap(context, pixel, values)) {
        return false;
    }
    if (!ChainProjectedLightMap(context, pixel, values) || !ChainBaseMap(context, pixel, values)) {
        return false;
    }
    if (pixel.GetField(P::DETAILMAPCOUNT) && !ChainDetailMap(context, pixel, values)) {
        return false;
    }
    if (!ChainDecalMap(context, pixel, values) || !ChainCustomMaps(context, pixel, values) ||
        !ChainProjectedShadowMap(context, pixel, values)) {
        return false;
    }
    return !pixel.GetField(P::GLOSSMAPCOUNT) || ChainGlossMap(context, pixel, values);
}

bool NiStandardMaterial::ChainParallaxMap(ProgramContext& context, const P& pixel, PixelValues& values)
{
    // This coordinate is kept for two purposes: the height sample uses it unshifted, and the loop
    // below looks for it in order to replace it.
    NiMaterialResource* coord = MapCoord(pixel, values, MAP_PARALLAX);
    NiMaterialResource* height = nullptr;
    if (!ChainTextureMapByKind(context, MAP_PARALLAX, 0, 1, coord, height, nullptr, nullptr)) {
        return false;
    }
    NiMaterialFragmentNode* node = AddFragment(context, "CalculateParallaxOffset");
    if (!node || !Link(context, coord, node, "TexCoord") || !Link(context, height, node, "Height") ||
        !Link(context, AddPredefinedUniform(context.m_spUniforms, MAP_PARALLAX_OFFSET, 0, 1, 0), node,
              "OffsetScale") ||
        !LinkIfPresent(context, values.m_kGeometry.m_pkTangentView, node, "TangentSpaceEyeVec")) {
        return false;
    }
    NiMaterialResource* offset = Output(node, "ParallaxOffsetUV");
    // Each set that holds the sampled coordinate is redirected to the shifted one, so the maps
    // sharing it move together. Sets with another coordinate keep their values. For sets {A, B}
    // with the height map on A, the list becomes {offset, B}.
    for (NiMaterialResource*& set : values.m_kTexCoords) {
        if (set == coord) {
            set = offset;
        }
    }
    return offset != nullptr;
}

// Samples the map without saturation and uses the world normal, binormal and tangent to turn the
// sample into a new world normal. The descriptor must therefore request WORLDNBT, which is what
// fills all three vectors.
bool NiStandardMaterial::ChainNormalMap(ProgramContext& context, const P& pixel, PixelValues& values)
{
    NiMaterialFragmentNode* sample = AddFragment(context, "TextureRGBASample");
    NiMaterialResource* sampler = AddTextureSampler(context.m_spUniforms, "Normal", 0, 0, 0);
    NiMaterialFragmentNode* node = AddFragment(context, "CalculateNormalFromColor");
    char type[16];
    // The map type is passed to the shader as a literal. The largest 32-bit value has ten digits,
    // so with two parentheses and the terminator it takes 13 of the 16 characters.
    snprintf(type, sizeof(type), "(%u)", pixel.GetField(P::NORMALMAPTYPE));
    GeometryValues& geometry = values.m_kGeometry;
    if (!sample || !node || !Link(context, MapCoord(pixel, values, MAP_NORMAL), sample, "TexCoord") ||
        !Link(context, sampler, sample, "Sampler") ||
        !Link(context, Static(context, "bool", "(false)"), sample, "Saturate") ||
        !Link(context, Output(sample, "ColorOut"), node, "NormalMap") ||
        !Link(context, geometry.m_pkWorldNormal, node, "WorldNormalIn") ||
        !Link(context, geometry.m_pkWorldBinormal, node, "WorldBinormalIn") ||
        !Link(context, geometry.m_pkWorldTangent, node, "WorldTangentIn") ||
        !Link(context, Static(context, "int", type), node, "NormalMapType")) {
        return false;
    }
    // Lights, reflection and environment projection read this same field, so replacing it here is
    // what makes all of them follow the normal map.
    geometry.m_pkWorldNormal = Output(node, "WorldNormalOut");
    values.m_pkBumpOffset = nullptr;
    return geometry.m_pkWorldNormal != nullptr;
}

bool NiStandardMaterial::ChainDarkMap(ProgramContext& context, const P& pixel, PixelValues& values)
{
    return ChainTextureMapByKind(context, MAP_DARK, 1, 1, MapCoord(pixel, values, MAP_DARK), values.m_pkTextureColor,
                                 nullptr, nullptr);
}

// Adds one projected light per coordinate read earlier. The loop runs over the coordinates rather
// than the descriptor's count, so a sample cannot be requested without its input.
bool NiStandardMaterial::ChainProjectedLightMap(ProgramContext& context, const P& pixel, PixelValues& values)
{
    for (uint32_t n = 0; n < values.m_kProjLightCoords.size(); ++n) {
        NiMaterialResource* scalar = nullptr;
        // Bit n belongs to map n. A clipped map gets a scalar from the world-space plane test,
        // which is handed to the sample as its scale, and that test needs the WORLDPOSITION input.
        if (pixel.GetField(P::PROJLIGHTMAPCLIPPED) & (1u << n)) {
            NiMaterialFragmentNode* clip = AddFragment(context, "ClippingPlaneTest");
            NiMaterialResource* plane = AddObjectUniform(context.m_spUniforms, OBJ_WORLD_CLIPPING_PLANE,
                                                         OBJECT_PROJECTED_LIGHT, n, "ProjLightMap", 1);
            if (!clip || !Link(context, values.m_kGeometry.m_pkWorldPos, clip, "WorldPos") ||
                !Link(context, plane, clip, "WorldClipPlane")) {
                return false;
            }
            scalar = Output(clip, "Scalar");
        }
        // The type bits choose the sample kind per map. With bits 10 in binary, map 0 uses kind 1
        // and map 1 uses kind 2.
        const uint32_t kind = (pixel.GetField(P::PROJLIGHTMAPTYPES) & (1u << n)) ? 2 : 1;
        if (!ChainTextureSample(context, "ProjectedLight", n, 1, kind, values.m_kProjLightCoords[n],
                                values.m_pkTextureColor, scalar, nullptr)) {
            return false;
        }
    }
    return true;
}

bool NiStandardMaterial::ChainBaseMap(ProgramContext& context, const P& pixel, PixelValues& values)
{
    if (!pixel.GetField(P::BASEMAPCOUNT)) {
        // White is a neutral start for the maps that follow and guarantees a colour even for a
        // material with no textures. A colour left by the dark or projected light maps is kept
        // instead.
        if (!values.m_pkTextureColor) {
            values.m_pkTextureColor = Static(context, "float3", "(1.0f, 1.0f, 1.0f)");
        }
        return true;
    }
    const uint32_t sampleKind = pixel.GetField(P::BASEMAPALPHAONLY) ? 4 : 0;
    NiMaterialResource* opacity = nullptr;
    if (!ChainTextureMapByKind(context, MAP_BASE, 0, sampleKind, MapCoord(pixel, values, MAP_BASE),
                               values.m_pkTextureColor, nullptr, &opacity)) {
        return false;
    }
    // The sampled opacity is combined with the opacity already in values. A failed multiply counts
    // as an error only if the sample delivered an opacity; otherwise the method still succeeds.
    return InsertMultiplyNode(context, values.m_pkOpacity, opacity, values.m_pkOpacity) || !opacity;
}

bool NiStandardMaterial::ChainDetailMap(ProgramContext& context, const P& pixel, PixelValues& values)
{
    // The scale of 2 lets a detail map both darken and brighten: a texel of 0.5 becomes 1.0 and
    // leaves the colour alone, 0.25 halves it and 1.0 doubles it.
    return ChainTextureMapByKind(context, MAP_DETAIL, 0, 1, MapCoord(pixel, values, MAP_DETAIL),
                                 values.m_pkTextureColor, Static(context, "float", "(2.0)"), nullptr);
}

bool NiStandardMaterial::ChainDecalMap(ProgramContext& context, const P& pixel, PixelValues& values)
{
    // Decals occupy the last map slots, so the count is limited to the slots between MAP_DECAL0
    // and MAX_MAPS. Without the limit the map index could run past the end.
    const uint32_t decals = std::min<uint32_t>(pixel.GetField(P::DECALMAPCOUNT), MAX_MAPS - MAP_DECAL0);
    for (uint32_t n = 0; n < decals; ++n) {
        if (!ChainTextureMapByKind(context, MAP_DECAL0 + n, 2, 0, MapCoord(pixel, values, MAP_DECAL0 + n),
                                   values.m_pkTextureColor, nullptr, nullptr)) {
            return false;
        }
    }
    return true;
}

// Adds no nodes and reports success, so the chain goes on from the decals to the projected shadows
// with the texture colour unchanged.
bool NiStandardMaterial::ChainCustomMaps(ProgramContext&, const P&, PixelValues&)
{
    return true;
}

bool NiStandardMaterial::ChainProjectedShadowMap(ProgramContext& context, const P& pixel, PixelValues& values)
{
    for (uint32_t n = 0; n < values.m_kProjShadowCoords.size(); ++n) {
        NiMaterialResource* scalar = nullptr;
        if (pixel.GetField(P::PROJSHADOWMAPCLIPPED) & (1u << n)) {
            NiMaterialFragmentNode* clip = AddFragment(context, "ClippingPlaneTest");
            NiMaterialResource* plane = AddObjectUniform(context.m_spUniforms, OBJ_WORLD_CLIPPING_PLANE,
                                                         OBJECT_PROJECTED_SHADOW, n, "ProjShadowMap", 1);
            if (!clip || !Link(context, values.m_kGeometry.m_pkWorldPos, clip, "WorldPos") ||
                !Link(context, plane, clip, "WorldClipPlane") ||
                !Link(context, Static(context, "bool", "(true)"), clip, "InvertClip")) {
                return false;
            }
            scalar = Output(clip, "Scalar");
        }
        // The same kind of bit mask as for projected lights, but the fragment is picked by name
        // here: a set bit selects the projective sample, a clear bit the plain one.
        const bool perspective = (pixel.GetField(P::PROJSHADOWMAPTYPES) & (1u << n)) != 0;
        NiMaterialFragmentNode* sample = AddFragment(context, perspective ? "TextureRGBProjectSample" : "TextureRGBSample");
        NiMaterialResource* sampler = AddTextureSampler(context.m_spUniforms, "ProjectedShadow", 0, n, 0);
        if (!sample || !Link(context, values.m_kProjShadowCoords[n], sample, "TexCoord") ||
            !Link(context, sampler, sample, "Sampler") ||
            !Link(context, Static(context, "bool", "(false)"), sample, "Saturate") ||
            !InsertScaleSaturateAddNode(context, values.m_pkTextureColor, Output(sample, "ColorOut"), scalar,
                                        values.m_pkTextureColor)) {
            return false;
        }
    }
    return true;
}

bool NiStandardMaterial::ChainGlossMap(ProgramContext& context, const P& pixel, PixelValues& values)
{
    return ChainTextureMapByKind(context, MAP_GLOSS, 0, 1, MapCoord(pixel, values, MAP_GLOSS), values.m_pkGloss,
                                 nullptr, nullptr);
}

// --- environment, glow, fog and alpha test ----------------------------------------------------

bool NiStandardMaterial::ChainEnvironmentAndGlowMaps(ProgramContext& context, const P& pixel, PixelValues& values)
{
    // The bump map must precede the environment map, which reads the offset it produces. Glow goes
    // last and works on the shaded diffuse colour, so lights do not dim it.
    if (pixel.GetField(P::BUMPMAPCOUNT) && !ChainBumpMap(context, pixel, values)) {
        return false;
    }
    if (pixel.GetField(P::ENVMAPTYPE) && !ChainEnvironmentMap(context, pixel, values)) {
        return false;
    }
    return !pixel.GetField(P::GLOWMAPCOUNT) || ChainGlowMap(context, pixel, values);
}

// Turns the DuDv sample into an offset through the bump matrix and stores it in values. The offset
// moves only the environment lookup; the other maps keep their coordinates.
bool NiStandardMaterial::ChainBumpMap(ProgramContext& context, const P& pixel, PixelValues& values)
{
    NiMaterialResource* dudv = nullptr;
    if (!ChainTextureMapByKind(context, MAP_BUMP, 0, 1, MapCoord(pixel, values, MAP_BUMP), dudv, nullptr, nullptr)) {
        return false;
    }
    NiMaterialFragmentNode* node = AddFragment(context, "CalculateBumpOffset");
    if (!node || !Link(context, dudv, node, "DuDv") ||
        !Link(context, AddPredefinedUniform(context.m_spUniforms, MAP_BUMP_MATRIX, 0, 1, 0), node, "BumpMatrix")) {
        return false;
    }
    values.m_pkBumpOffset = Output(node, "BumpOffset");
    return values.m_pkBumpOffset != nullptr;
}

bool NiStandardMaterial::ChainEnvironmentMap(ProgramContext& context, const P& pixel, PixelValues& values)
{
    const uint32_t kind = pixel.GetField(P::ENVMAPTYPE);
    GeometryValues& geometry = values.m_kGeometry;
    NiMaterialResource* coord = values.m_pkEnvironmentCoord;
    // Kinds 3 and 5 need a reflection vector first, which in turn needs the WORLDVIEW input. The
    // local coordinate is then overwritten with one projected from the mapped normal, the
    // reflection or the position, depending on the kind.
    if (pixel.GetField(P::NORMALMAPCOUNT) && geometry.m_pkWorldNormal) {
        // The normal map changed the normal: the coordinate is made here.
        if ((kind == 3 || kind == 5) && !ChainReflectionVector(context, false, geometry)) {
            return false;
        }
        if (!ChainProjectTexCoord(context, geometry, OBJECT_ENVIRONMENT_MAP, kind, 0, coord)) {
            return false;
        }
    }
    if (!coord) {
        return false;
    }
    if (values.m_pkBumpOffset) {
        const char* fragment = nullptr;
        // The offset fragment has to match the width of the coordinate, which varies with where it
        // came from. An unknown type leaves the fragment null and fails the graph.
        if (coord->GetType().EqualsText("float2")) {
            fragment = "OffsetUVFloat2";
        } else if (coord->GetType().EqualsText("float3")) {
            fragment = "OffsetUVFloat3";
        } else if (coord->GetType().EqualsText("float4")) {
            fragment = "OffsetUVFloat4";
        }
        NiMaterialFragmentNode* node = fragment ? AddFragment(context, fragment) : nullptr;
        if (!node || !Link(context, coord, node, "TexCoordIn") ||
            !Link(context, values.m_pkBumpOffset, node, "TexCoordOffset")) {
            return false;
        }
        coord = Output(node, "TexCoordOut");
    }
    // Environment kinds reduce to three sample kinds: 1 and 3 use sample kind 1, 2 uses 2, and 4
    // and 5 use 3.
    uint32_t sampleKind = 1;
    if (kind == 2) {
        sampleKind = 2;
    } else if (kind == 4 || kind == 5) {
        sampleKind = 3;
    }
    // The gloss value goes in as the running colour of the sample. Working on a local pointer
    // keeps values.m_pkGloss itself unchanged.
    NiMaterialResource* environment = values.m_pkGloss;
    if (!ChainTextureSample(context, "EnvironmentMap", 0, 0, sampleKind, coord, environment, nullptr, nullptr)) {
        return false;
    }
    return InsertAddNode(context, values.m_pkSpecular, environment, values.m_pkSpecular);
}

bool NiStandardMaterial::ChainGlowMap(ProgramContext& context, const P& pixel, PixelValues& values)
{
    return ChainTextureMapByKind(context, MAP_GLOW, 1, 1, MapCoord(pixel, values, MAP_GLOW), values.m_pkDiffuse,
                                 nullptr, nullptr);
}

bool NiStandardMaterial::ChainFogColor(ProgramContext& context, const P& pixel, NiMaterialResource*& color)
{
    NiGPUProgramCache* cache = GetCacheForProgramType(NiGPUProgram::PROGRAM_PIXEL);
    const NiSharedString platform = cache ? cache->GetPlatformName() : NiSharedString();
    // On these targets the method succeeds without touching the colour: on DX9 with any profile
    // other than ps_3_0, and on PS3. Elsewhere the descriptor's FOGENABLED field decides.
    if (platform.EqualsText("DX9")) {
        const NiSharedString profile = cache->GetShaderProfile();
        if (!profile.EqualsText("ps_3_0")) {
            return true;  // the vertex program's fog factor does it
        }
    } else if (platform.EqualsText("PS3")) {
        return true;
    }
    if (!pixel.GetField(P::FOGENABLED)) {
        return true;
    }
    // The vertex program writes this value under the name FogOut, so the two stages are paired by
    // the Fog semantic and not by the variable name.
    NiMaterialResource* amount = context.m_spInputs->CreateOutputResource("float", "Fog", nullptr, "FogDepth");
    NiMaterialFragmentNode* node = AddFragment(context, "ApplyFog");
    if (!node || !Link(context, amount, node, "FogAmount") || !Link(context, color, node, "UnfoggedColor") ||
        !Link(context, AddPredefinedUniform(context.m_spUniforms, MAP_FOG_COLOR, 0, 1, 0), node, "FogColor")) {
        return false;
    }
    color = Output(node, "FoggedColor");
    return color != nullptr;
}

bool NiStandardMaterial::ChainAlphaTest(ProgramContext& context, const P& pixel, NiMaterialResource* opacity)
{
    NiGPUProgramCache* cache = GetCacheForProgramType(NiGPUProgram::PROGRAM_PIXEL);
    if (!cache || !cache->GetPlatformName().EqualsText("D3D10") || !pixel.GetField(P::ALPHATEST)) {
        return true;  // Direct3D 9 keeps the alpha test a render state
    }
    // The node's result is not linked to anything. It compares the opacity with the reference
    // value using the function number, and both are uniforms, so they can change without a new
    // program.
    NiMaterialFragmentNode* node = AddFragment(context, "ApplyAlphaTest");
    return node &&
           Link(context, AddPredefinedUniform(context.m_spUniforms, MAP_ALPHA_TEST_FUNCTION, 0, 1, 0), node,
                "AlphaTestFunction") &&
           Link(context, AddPredefinedUniform(context.m_spUniforms, MAP_ALPHA_TEST_REF, 0, 1, 0), node,
                "AlphaTestRef") &&
           Link(context, opacity, node, "AlphaTestValue");
}
