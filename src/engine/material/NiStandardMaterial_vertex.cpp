// The standard material's vertex program: transforms and skinning, world-space values for the
// pixel program, per-vertex lights and material colours, texture-coordinate outputs with their
// transforms, projected coordinates and the fog factor. The light chain is shared with the pixel
// program.
#include "engine/material/NiStandardMaterial.h"

#include "engine/main/render/NiShaderMappingTable.h"
#include "engine/main/object/NiTextString.h"
#include "engine/material/NiStandardVertexProgramDescriptor.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

using V = NiStandardVertexProgramDescriptor;

// Predefined mappings the vertex program reads.
constexpr uint32_t MAP_PROJ = 1;
// Each number selects a predefined uniform, and the widths passed along with them at the calls
// have to fit: the matrices here are requested with 4, the bone palette with 3 and the other
// values with 0.
constexpr uint32_t MAP_VIEW = 3;
constexpr uint32_t MAP_WORLD = 5;
constexpr uint32_t MAP_VIEWPROJ = 9;
constexpr uint32_t MAP_BONEMATRIX3 = 33;
constexpr uint32_t MAP_MATERIAL_DIFFUSE = 73;
constexpr uint32_t MAP_MATERIAL_AMBIENT = 74;
constexpr uint32_t MAP_MATERIAL_SPECULAR = 75;
constexpr uint32_t MAP_MATERIAL_EMISSIVE = 76;
constexpr uint32_t MAP_MATERIAL_POWER = 77;
constexpr uint32_t MAP_EYEPOS = 78;
constexpr uint32_t MAP_AMBIENT_LIGHT = 87;
constexpr uint32_t MAP_SKINWORLD = 96;
constexpr uint32_t MAP_FOG_DENSITY = 100;
constexpr uint32_t MAP_FOG_NEARFAR = 101;

// Object mappings of the lights and projections.
constexpr uint32_t OBJ_AMBIENT = 5;
// These select a property of one particular light or projection. They are combined with an object
// type and an index, unlike the predefined mappings above, which stand alone.
constexpr uint32_t OBJ_DIFFUSE = 6;
constexpr uint32_t OBJ_SPECULAR = 7;
constexpr uint32_t OBJ_WORLD_POSITION = 8;
constexpr uint32_t OBJ_WORLD_DIRECTION = 10;
constexpr uint32_t OBJ_SPOT_ATTENUATION = 14;
constexpr uint32_t OBJ_ATTENUATION = 15;
constexpr uint32_t OBJ_WORLD_PROJECTION_TRANSFORM = 23;

constexpr uint32_t BONES_INDEXED = 30;  // the palette of a skin with blend indices
// Without blend indices a weight can only belong to the bone at its own position, so four bones
// match the four components of the float4 BlendWeights input.
constexpr uint32_t BONES_UNINDEXED = 4;

constexpr uint32_t OBJECT_ENVIRONMENT_MAP = 8;
constexpr uint32_t OBJECT_PROJECTED_SHADOW = 9;
constexpr uint32_t OBJECT_PROJECTED_LIGHT = 10;

// These values also index the naming table in ChainLight, so the order of its rows depends on
// them.
constexpr uint32_t LIGHT_DIRECTIONAL = 0;
constexpr uint32_t LIGHT_POINT = 1;
constexpr uint32_t LIGHT_SPOT = 2;

// Tells which environment kinds are looked up with a reflection vector. Kinds 1 and 2 use the
// world position and kind 4 the world normal, so they need no view vector.
bool IsReflectionKind(uint32_t environment)
{
    return environment == 3 || environment == 5;
}

} // namespace

// Follows the same steps as GetPixelProgram, with the vertex cache and descriptor. The caller gets
// null without any failure being recorded when no vertex cache exists, so a later call can still
// succeed.
NiGPUProgramPtr NiStandardMaterial::GetVertexProgram(const NiMaterialDescriptor& descriptor,
                                                     NiGPUProgramCache::UniformList& uniforms)
{
    if (!GetCacheForProgramType(NiGPUProgram::PROGRAM_VERTEX)) {
        return nullptr;
    }
    bool failed = false;
    // On a hit the uniforms list is filled by the lookup; on a miss it is filled by Generate
    // further down. Either way the caller receives the list through the same argument.
    NiGPUProgramPtr program = FindCachedProgram(NiGPUProgram::PROGRAM_VERTEX, descriptor, uniforms, &failed);
    if (program || failed) {
        return program;
    }
    char name[NiMaterialDescriptor::IDENTIFIER_LENGTH + 1];
    descriptor.ToIdentifierString(name, sizeof(name));
    V vertex;
    vertex.CopyFrom(descriptor);
    NiTextString dump;
    vertex.ToString(dump);

    ProgramContext context;
    // Generation runs only if both the context and the graph succeeded. The short circuit matters,
    // because GenerateVertexGraph uses the nodes that CreateContext sets up.
    if (CreateContext(context, NiGPUProgram::PROGRAM_VERTEX, dump.GetText()) && GenerateVertexGraph(context, vertex)) {
        program = context.m_spWriter->Generate(name, uniforms);
    }
    if (!program) {
        MarkProgramFailed(NiGPUProgram::PROGRAM_VERTEX, name);
    }
    return program;
}

// Builds the vertex graph in dependency order: transforms fill the geometry values, then
// reflection, lighting, texture coordinates and fog read them. The order of AddStageOutput calls
// is also the order in which the pixel program reads its inputs, so moving one of these steps
// requires the same move in GeneratePixelGraph.
bool NiStandardMaterial::GenerateVertexGraph(ProgramContext& context, const V& vertex)
{
    const uint32_t lights = vertex.GetField(V::POINTLIGHTCOUNT) + vertex.GetField(V::SPOTLIGHTCOUNT) +
                            vertex.GetField(V::DIRLIGHTCOUNT);
    const uint32_t environment = vertex.GetField(V::ENVMAPTYPE);
    const bool specular = vertex.GetField(V::SPECULAR) != 0;
    // The view vector is computed even when it is not an output, because reflection and specular
    // light need it. Two lights without specular and with environment kind 4 need none; kind 3
    // needs it even with no lights.
    const bool worldView = IsReflectionKind(environment) || (lights > 0 && specular);
    // Fog is worked out from the view-space position, so any fog type makes the projection go
    // through view space instead of using the combined matrix.
    const bool viewPosition = vertex.GetField(V::FOGTYPE) != 0;

    GeometryValues values;
    if (!ChainVertexTransforms(context, vertex, viewPosition, worldView, values)) {
        return false;
    }
    // This runs before lighting, on the normal as it came out of the transform. That normal is not
    // yet unit length, so the reflection node is told to normalize it.
    if (IsReflectionKind(environment) && !ChainReflectionVector(context, true, values)) {
        return false;
    }

    // Lighting.
    if (vertex.GetField(V::APPLYMODE)) {
        const bool vertexLightsOnly = vertex.GetField(V::VERTEXLIGHTSONLY) != 0;
        const uint32_t colorSource = vertex.GetField(V::AMBDIFFEMISSIVE);
        const uint32_t lightingMode = vertex.GetField(V::LIGHTINGMODE);
        if (lights > 0 || vertexLightsOnly) {
            MaterialColors colors;
            // Material colours are fetched only when this stage shades the vertex itself.
            // Otherwise the pixel program applies them, and colors stays empty.
            if (vertexLightsOnly && !ChainMaterialColors(context, specular, colorSource, lightingMode, colors)) {
                return false;
            }
            LightSums sums;
            // Only lighting mode 1 collects light. In any other mode the sums stay empty, and the
            // shading step below works from the material colours alone.
            if (lightingMode == 1) {
                sums.m_pkAmbient = AddPredefinedUniform(context.m_spUniforms, MAP_AMBIENT_LIGHT, 0, 1, 0);
                // The normalized vectors go into a copy, so values keeps the transformed ones that
                // reflection and texture projection use. The two zeros passed to ChainLights are
                // the shadow bits and technique, so lights in this stage are never treated as
                // shadowed.
                GeometryValues lit = values;
                if ((lit.m_pkWorldNormal && !InsertNormalizeNode(context, lit.m_pkWorldNormal, lit.m_pkWorldNormal)) ||
                    (lit.m_pkWorldView && !InsertNormalizeNode(context, lit.m_pkWorldView, lit.m_pkWorldView)) ||
                    !ChainLights(context, specular, vertex.GetField(V::POINTLIGHTCOUNT),
                                 vertex.GetField(V::DIRLIGHTCOUNT), vertex.GetField(V::SPOTLIGHTCOUNT), 0, 0, lit,
                                 colors.m_pkSpecularPower, sums)) {
                    return false;
                }
            }
            if (vertexLightsOnly) {
                NiMaterialResource* diffuse = nullptr;
                NiMaterialResource* specularResult = nullptr;
                if (!ChainShadingCoefficients(context, colors, sums, diffuse, specularResult)) {
                    return false;
                }
                // Colour and opacity travel in one float4 to save an interpolator, and the pixel
                // program splits them again. A material without opacity leaves FinalOpacity
                // unlinked.
                NiMaterialFragmentNode* composite = AddFragment(context, "CompositeFinalRGBAColor");
                if (!composite || !Link(context, diffuse, composite, "FinalColor") ||
                    !LinkIfPresent(context, colors.m_pkOpacity, composite, "FinalOpacity") ||
                    !AddStageOutput(context, Output(composite, "OutputColor"), "float4", "TexCoord", nullptr,
                                    "DiffuseAccum")) {
                    return false;
                }
                // SpecularAccum must follow DiffuseAccum directly and exist only when specular is
                // on. The pixel program reads it under the same condition, and a mismatch would
                // displace the texture coordinates after it.
                if (specular &&
                    !AddStageOutput(context, specularResult, "float3", "TexCoord", nullptr, "SpecularAccum")) {
                    return false;
                }
            }
        } else if (vertex.GetField(V::VERTEXCOLORS) && (colorSource == 1 || (colorSource == 2 && lightingMode == 1))) {
            NiMaterialResource* colours = context.m_spInputs->CreateOutputResource("float4", "Color", nullptr,
                                                                                   "VertexColors");
            if (!AddStageOutput(context, colours, "float4", "Color", nullptr, "VertexColors")) {
                return false;
            }
        }
    }

    // Texture coordinates: the maps' outputs, then the projected ones.
    std::vector<NiMaterialResource*> coords;
    // Map coordinates go in first and projected ones are appended. The position in the vector
    // becomes the texture coordinate number below, so this order decides what the pixel program
    // finds under each name.
    if (!ChainTexCoordOutputs(context, vertex, coords) || !ChainProjectedTexCoords(context, vertex, values, coords)) {
        return false;
    }
    for (size_t k = 0; k < coords.size(); ++k) {
        NiMaterialResource* coord = coords[k];
        // A null entry would leave a gap in the numbering, so it fails the graph. The output takes
        // the type of the resource itself, since map and projected coordinates can differ in
        // width.
        if (!coord || !AddStageOutput(context, coord, coord->GetType(), "TexCoord", nullptr,
                                      GetTexCoordName(static_cast<uint32_t>(k)))) {
            return false;
        }
    }
    // The view position is non-null only if ChainViewProjection took the view-space route, which
    // depends on the same FOGTYPE field, so the two always agree.
    return ChainVertexFog(context, vertex.GetField(V::FOGTYPE), values.m_pkViewPos);
}

// --- transforms -------------------------------------------------------------------------------

bool NiStandardMaterial::ChainVertexTransforms(ProgramContext& context, const V& vertex, bool viewPosition,
                                               bool worldView, GeometryValues& values)
{
    // Position comes first because it sets the world matrix that the normal transform uses. The
    // custom stage runs after both and before projection, so a change it made to the world
    // position would also reach the projected one.
    if (!ChainPositionTransform(context, vertex, values) || !ChainNormalTransform(context, vertex, values) ||
        !ChainCustomVertexStage(context, vertex, values) || !ChainViewProjection(context, viewPosition, values)) {
        return false;
    }
    if (vertex.GetField(V::OUTPUTWORLDPOS) &&
        !AddStageOutput(context, values.m_pkWorldPos, "float4", "TexCoord", nullptr, "WorldPos")) {
        return false;
    }
    // Outputs are added as position, normal, binormal, tangent, world view and tangent view, the
    // order in which the pixel program reads them. The normal is skipped without error if the
    // vertex has none.
    if (vertex.GetField(V::OUTPUTWORLDNBT) && values.m_pkWorldNormal) {
        if (!AddStageOutput(context, values.m_pkWorldNormal, "float3", "TexCoord", nullptr, "WorldNormal")) {
            return false;
        }
        // Binormal and tangent exist only for normal kind 2. With kind 1 only the normal is
        // written, and the pixel descriptor must then not ask for WORLDNBT.
        if (vertex.GetField(V::NORMAL) == 2 &&
            (!AddStageOutput(context, values.m_pkWorldBinormal, "float3", "TexCoord", nullptr, "WorldBinormal") ||
             !AddStageOutput(context, values.m_pkWorldTangent, "float3", "TexCoord", nullptr, "WorldTangent"))) {
            return false;
        }
    }
    const bool outputWorldView = vertex.GetField(V::OUTPUTWORLDVIEW) != 0;
    const bool outputTangentView = vertex.GetField(V::OUTPUTTANGENTVIEW) != 0;
    // Any one of the three requests is enough to compute the vector. It becomes an output only if
    // asked for; when it serves just lighting or reflection it stays inside this stage.
    if (outputWorldView || outputTangentView || worldView) {
        if (!ChainViewVector(context, outputTangentView, values)) {
            return false;
        }
        if (outputWorldView &&
            !AddStageOutput(context, values.m_pkWorldView, "float3", "TexCoord", nullptr, "WorldView")) {
            return false;
        }
        if (outputTangentView &&
            !AddStageOutput(context, values.m_pkTangentView, "float3", "TexCoord", nullptr, "TangentSpaceView")) {
            return false;
        }
    }
    return true;
}

// Produces the world position in one of three ways: 0 for a rigid object, 1 for a skin with blend
// indices, 2 for a skin without them. It also records the matrix used, because
// ChainNormalTransform has to apply the same one.
bool NiStandardMaterial::ChainPositionTransform(ProgramContext& context, const V& vertex, GeometryValues& values)
{
    NiMaterialNode* inputs = context.m_spInputs;
    NiMaterialResource* position = inputs->CreateOutputResource("float3", "Position", "Local", "Position");
    const uint32_t transform = vertex.GetField(V::TRANSFORM);
    if (transform == 0) {
        NiMaterialFragmentNode* node = AddFragment(context, "TransformPosition");
        NiMaterialResource* world = AddPredefinedUniform(context.m_spUniforms, MAP_WORLD, 4, 1, 0);
        if (!node || !Link(context, position, node, "Position") || !Link(context, world, node, "World")) {
            return false;
        }
        values.m_pkWorldPos = Output(node, "WorldPos");
        values.m_pkWorldMatrix = world;
        return values.m_pkWorldPos != nullptr;
    }
    if (transform > 2) {
        return false;
    }
    // Both skin variants share weights, bones and the skin-to-world transform. They differ in the
    // fragment, the number of bones and the index input.
    const bool indexed = transform == 1;
    NiMaterialFragmentNode* node =
        AddFragment(context, indexed ? "TransformSkinnedPosition" : "TransformSkinnedPositionNoIndices");
    NiMaterialResource* weights = inputs->CreateOutputResource("float4", "BlendWeight", "Local", "BlendWeights");
    NiMaterialResource* bones = AddPredefinedUniform(context.m_spUniforms, MAP_BONEMATRIX3, 3,
                                                     indexed ? BONES_INDEXED : BONES_UNINDEXED, 0);
    NiMaterialResource* skinWorld = AddPredefinedUniform(context.m_spUniforms, MAP_SKINWORLD, 4, 1, 0);
    if (!node || !Link(context, position, node, "Position") || !Link(context, weights, node, "BlendWeights") ||
        !Link(context, bones, node, "Bones") || !Link(context, skinWorld, node, "SkinToWorldTransform")) {
        return false;
    }
    // Blend indices are read only by the indexed fragment. Creating the input for the other kind
    // would demand a vertex stream that such a mesh does not supply.
    if (indexed) {
        NiMaterialResource* indices = inputs->CreateOutputResource("int4", "BlendIndices", "Local", "BlendIndices");
        if (!Link(context, indices, node, "BlendIndices")) {
            return false;
        }
    }
    values.m_pkWorldPos = Output(node, "WorldPos");
    // A skinned vertex has no single world matrix, so the one blended by the fragment is stored.
    // Using the plain world uniform for the normals would leave them in the unskinned pose.
    values.m_pkWorldMatrix = Output(node, "SkinBoneTransform");
    return values.m_pkWorldPos && values.m_pkWorldMatrix;
}

// Kind 0 has no normal and succeeds with the vectors left null, kind 1 transforms the normal, and
// kind 2 the whole frame. Anything above 2 fails the graph. Lighting and environment kinds 3, 4
// and 5 depend on the normal, so they need kind 1 or 2.
bool NiStandardMaterial::ChainNormalTransform(ProgramContext& context, const V& vertex, GeometryValues& values)
{
    const uint32_t normalKind = vertex.GetField(V::NORMAL);
    if (normalKind == 0) {
        return true;
    }
    if (normalKind > 2) {
        return false;
    }
    NiMaterialNode* inputs = context.m_spInputs;
    NiMaterialFragmentNode* node = AddFragment(context, normalKind == 1 ? "TransformNormal" : "TransformNBT");
    NiMaterialResource* normal = inputs->CreateOutputResource("float3", "Normal", "Local", "Normal");
    // The matrix comes from ChainPositionTransform, which must have run before this.
    if (!node || !Link(context, normal, node, "Normal") || !Link(context, values.m_pkWorldMatrix, node, "World")) {
        return false;
    }
    values.m_pkWorldNormal = Output(node, "WorldNrm");
    if (normalKind == 2) {
        NiMaterialResource* binormal = inputs->CreateOutputResource("float3", "Binormal", "Local", "Binormal");
        NiMaterialResource* tangent = inputs->CreateOutputResource("float3", "Tangent", "Local", "Tangent");
        if (!Link(context, binormal, node, "Binormal") || !Link(context, tangent, node, "Tangent")) {
            return false;
        }
        values.m_pkWorldBinormal = Output(node, "WorldBinormal");
        values.m_pkWorldTangent = Output(node, "WorldTangent");
    }
    return values.m_pkWorldNormal != nullptr;
}

// Leaves the geometry values as they are and succeeds, so projection uses the world position
// exactly as the transform step produced it.
bool NiStandardMaterial::ChainCustomVertexStage(ProgramContext&, const V&, GeometryValues&)
{
    return true;
}

// Projects the world position and writes the PosProjected output. With viewPosition set it applies
// the view and projection matrices separately in order to keep the view-space position; otherwise
// it multiplies once with the combined matrix.
bool NiStandardMaterial::ChainViewProjection(ProgramContext& context, bool viewPosition, GeometryValues& values)
{
    NiMaterialFragmentNode* node = nullptr;
    if (viewPosition) {
        node = AddFragment(context, "ProjectPositionWorldToViewToProj");
        if (!node || !Link(context, values.m_pkWorldPos, node, "WorldPosition") ||
            !Link(context, AddPredefinedUniform(context.m_spUniforms, MAP_VIEW, 4, 1, 0), node, "ViewTransform") ||
            !Link(context, AddPredefinedUniform(context.m_spUniforms, MAP_PROJ, 4, 1, 0), node, "ProjTransform")) {
            return false;
        }
        values.m_pkViewPos = Output(node, "ViewPos");
    } else {
        node = AddFragment(context, "ProjectPositionWorldToProj");
        if (!node || !Link(context, values.m_pkWorldPos, node, "WorldPosition") ||
            !Link(context, AddPredefinedUniform(context.m_spUniforms, MAP_VIEWPROJ, 4, 1, 0), node,
                  "ViewProjection")) {
            return false;
        }
    }
    return AddStageOutput(context, Output(node, "ProjPos"), "float4", "Position", "World", "PosProjected");
}

// Derives the view vector from the world position and the camera position, so the position
// transform must come first. With tangentSpace set it also needs normal, binormal and tangent,
// which only normal kind 2 provides.
bool NiStandardMaterial::ChainViewVector(ProgramContext& context, bool tangentSpace, GeometryValues& values)
{
    NiMaterialFragmentNode* node = AddFragment(context, "CalculateViewVector");
    if (!node || !Link(context, values.m_pkWorldPos, node, "WorldPos") ||
        !Link(context, AddPredefinedUniform(context.m_spUniforms, MAP_EYEPOS, 0, 1, 0), node, "CameraPos")) {
        return false;
    }
    values.m_pkWorldView = Output(node, "WorldViewVector");
    // The world vector is kept and the tangent-space one is stored beside it, because specular
    // light and parallax can both be active in one material.
    if (tangentSpace) {
        NiMaterialFragmentNode* toTangent = AddFragment(context, "WorldToTangent");
        if (!toTangent || !Link(context, values.m_pkWorldView, toTangent, "VectorIn") ||
            !Link(context, values.m_pkWorldNormal, toTangent, "WorldNormalIn") ||
            !Link(context, values.m_pkWorldBinormal, toTangent, "WorldBinormalIn") ||
            !Link(context, values.m_pkWorldTangent, toTangent, "WorldTangentIn")) {
            return false;
        }
        values.m_pkTangentView = Output(toTangent, "VectorOut");
    }
    return values.m_pkWorldView != nullptr;
}

// Shared by both stages. The vertex stage passes true because its normal is straight from the
// transform; the pixel stage passes false, having normalized the normal on input. The world normal
// and the view vector must both be set before the call.
bool NiStandardMaterial::ChainReflectionVector(ProgramContext& context, bool normalizeNormal, GeometryValues& values)
{
    NiMaterialFragmentNode* node = AddFragment(context, "WorldReflect");
    if (!node || !Link(context, values.m_pkWorldNormal, node, "WorldNrm") ||
        !Link(context, values.m_pkWorldView, node, "WorldViewVector") ||
        !Link(context, Static(context, "bool", normalizeNormal ? "(true)" : "(false)"), node, "NormalizeNormal")) {
        return false;
    }
    values.m_pkReflection = Output(node, "WorldReflect");
    return values.m_pkReflection != nullptr;
}

// --- colours and lights -----------------------------------------------------------------------

bool NiStandardMaterial::ChainMaterialColors(ProgramContext& context, bool specular, uint32_t colorSource,
                                             uint32_t lightingMode, MaterialColors& colors)
{
    NiMaterialNode* uniforms = context.m_spUniforms;
    // Without specular both pointers stay null. The shading step then substitutes white for the
    // colour, and the caller drops or ignores the specular result.
    if (specular) {
        colors.m_pkSpecular = AddPredefinedUniform(uniforms, MAP_MATERIAL_SPECULAR, 0, 1, 0);
        colors.m_pkSpecularPower = AddPredefinedUniform(uniforms, MAP_MATERIAL_POWER, 0, 1, 0);
    }
    NiMaterialResource* vertexColors = nullptr;
    // The vertex colour input is created only if a case below will use it: source 1 takes it as
    // emissive in either mode, source 2 as diffuse and ambient only when lit.
    if (colorSource == 1 || (colorSource == 2 && lightingMode == 1)) {
        vertexColors = context.m_spInputs->CreateOutputResource("float4", "Color", nullptr, "VertexColors");
    }
    const bool lit = lightingMode == 1;
    // The source decides which colours come from the vertex. Source 0 takes none, 1 the emissive,
    // 2 the diffuse and ambient. When unlit, diffuse and ambient stay null whatever the source is.
    switch (colorSource) {
    case 0:
    case 1:
        colors.m_pkEmissive =
            colorSource == 0 ? AddPredefinedUniform(uniforms, MAP_MATERIAL_EMISSIVE, 0, 1, 0) : vertexColors;
        if (lit) {
            colors.m_pkDiffuse = AddPredefinedUniform(uniforms, MAP_MATERIAL_DIFFUSE, 0, 1, 0);
            colors.m_pkAmbient = AddPredefinedUniform(uniforms, MAP_MATERIAL_AMBIENT, 0, 1, 0);
        }
        break;
    case 2:
        colors.m_pkEmissive = AddPredefinedUniform(uniforms, MAP_MATERIAL_EMISSIVE, 0, 1, 0);
        if (lit) {
            colors.m_pkDiffuse = vertexColors;
            colors.m_pkAmbient = vertexColors;
        }
        break;
    // An unknown source fails the graph instead of producing a material with no colours.
    default:
        return false;
    }
    // Opacity is the alpha of the diffuse colour, or of the emissive one when there is no diffuse.
    // Source 2 lit therefore uses the vertex alpha, source 1 unlit also the vertex alpha, and
    // source 0 unlit the alpha of the emissive uniform. The split-off colour itself is not kept.
    NiMaterialResource* opacitySource = colors.m_pkDiffuse ? colors.m_pkDiffuse : colors.m_pkEmissive;
    NiMaterialResource* color = nullptr;
    return !opacitySource || InsertColorOpacitySplitNode(context, opacitySource, color, colors.m_pkOpacity);
}

// Adds one Light node per light, points first, then directional lights, then spots, each taking
// the previous node's sums as input. Both stages call it, and the caller seeds the ambient sum.
// With no lights the sums come back unchanged.
bool NiStandardMaterial::ChainLights(ProgramContext& context, bool specular, uint32_t pointCount, uint32_t dirCount,
                                     uint32_t spotCount, uint32_t shadowBits, uint32_t shadowTechnique,
                                     const GeometryValues& values, NiMaterialResource* specularPower,
                                     LightSums& sums)
{
    const uint32_t kinds[] = {LIGHT_POINT, LIGHT_DIRECTIONAL, LIGHT_SPOT};
    const uint32_t counts[] = {pointCount, dirCount, spotCount};
    // This index runs on across all kinds and matches the bits of shadowBits, while the two
    // counters in the loop restart for each kind. With two points, one directional light and one
    // spot, the spot is index 3 but number 0.
    uint32_t lightIndex = 0;
    for (size_t k = 0; k < std::size(kinds); ++k) {
        uint32_t shadowed = 0;
        uint32_t unshadowed = 0;
        for (uint32_t i = 0; i < counts[k]; ++i, ++lightIndex) {
            NiMaterialResource* shadow = nullptr;
            uint32_t number = 0;
            // The limit of 32 keeps the shift within the width of the mask. Lights beyond it count
            // as unshadowed.
            if (lightIndex < 32 && (shadowBits & (1u << lightIndex)) != 0) {
                number = shadowed++;
                // ChainShadowMap returns false, so a set bit that belongs to an existing light
                // ends the whole graph here.
                if (!ChainShadowMap(context, kinds[k], number, values.m_pkWorldPos, shadowTechnique, shadow)) {
                    return false;
                }
            } else {
                // Shadowed and unshadowed lights are numbered separately because they use
                // different object types. The number is the light's place among those of its own
                // type, not its place in the whole list.
                number = unshadowed++;
            }
            if (!ChainLight(context, kinds[k], number, values, specularPower, sums, specular, shadow)) {
                return false;
            }
        }
    }
    return true;
}

bool NiStandardMaterial::ChainShadowMap(ProgramContext&, uint32_t, uint32_t, NiMaterialResource*, uint32_t,
                                        NiMaterialResource*&)
{
    // The shadow term comes from the shadow manager's technique, and no technique exists in this
    // program (no shadow manager is ever created, so no pass asks for a shadowed light).
    return false;
}

// Adds a single light and moves the sums on to its outputs. World position and normal are required
// for each kind, and the view vector as well when specular is on.
bool NiStandardMaterial::ChainLight(ProgramContext& context, uint32_t lightKind, uint32_t number,
                                    const GeometryValues& values, NiMaterialResource* specularPower, LightSums& sums,
                                    bool specular, NiMaterialResource* shadow)
{
    struct KindNaming {
        const char* m_pcPrefix;
        uint32_t m_uiObjectType;
        const char* m_pcShadowPrefix;
        uint32_t m_uiShadowObjectType;
        uint32_t m_uiLightType;
    };
    // Rows are looked up by lightKind, so they must stay in the order 0 directional, 1 point, 2
    // spot. An unshadowed point light, kind 1, gives the prefix Point, object type 2 and shader
    // light type 1.
    static const KindNaming kNaming[] = {
        {"Dir", 3, "ShadowDir", 6, 0},
        {"Point", 2, "ShadowPoint", 5, 1},
        {"Spot", 4, "ShadowSpot", 7, 2},
    };
    if (lightKind >= std::size(kNaming)) {
        return false;
    }
    const KindNaming& naming = kNaming[lightKind];
    // The presence of a shadow term switches both prefix and object type, so a shadowed light
    // reads its colours and position from a separate group of uniforms.
    const char* prefix = shadow ? naming.m_pcShadowPrefix : naming.m_pcPrefix;
    const uint32_t objectType = shadow ? naming.m_uiShadowObjectType : naming.m_uiObjectType;
    auto object = [&](uint32_t mapping) {
        return AddObjectUniform(context.m_spUniforms, mapping, objectType, number, prefix, 1);
    };

    NiMaterialFragmentNode* node = AddFragment(context, "Light");
    char lightType[16];
    snprintf(lightType, sizeof(lightType), "(%u)", naming.m_uiLightType);
    // The sums are linked only if present, since the first light may have nothing before it: the
    // vertex and pixel stages seed ambient at most, never diffuse or specular, ahead of the first
    // light.
    if (!node || !Link(context, values.m_pkWorldPos, node, "WorldPos") ||
        !Link(context, values.m_pkWorldNormal, node, "WorldNrm") ||
        !LinkIfPresent(context, sums.m_pkAmbient, node, "AmbientAccum") ||
        !LinkIfPresent(context, sums.m_pkDiffuse, node, "DiffuseAccum") ||
        (specular && !LinkIfPresent(context, sums.m_pkSpecular, node, "SpecularAccum")) ||
        !Link(context, Static(context, "bool", specular ? "(true)" : "(false)"), node, "SpecularEnable") ||
        !LinkIfPresent(context, shadow, node, "Shadow") ||
        !Link(context, Static(context, "int", lightType), node, "LightType") ||
        !Link(context, object(OBJ_AMBIENT), node, "LightAmbient") ||
        !Link(context, object(OBJ_DIFFUSE), node, "LightDiffuse") ||
        !Link(context, object(OBJ_SPECULAR), node, "LightSpecular") ||
        !Link(context, object(OBJ_WORLD_POSITION), node, "LightPos")) {
        return false;
    }
    // Each kind links just the uniforms it has. A point light gets attenuation, a directional
    // light a direction, and a spot both of these plus its cone attenuation.
    if (lightKind != LIGHT_DIRECTIONAL && !Link(context, object(OBJ_ATTENUATION), node, "LightAttenuation")) {
        return false;
    }
    if (lightKind != LIGHT_POINT && !Link(context, object(OBJ_WORLD_DIRECTION), node, "LightDirection")) {
        return false;
    }
    if (lightKind == LIGHT_SPOT && !Link(context, object(OBJ_SPOT_ATTENUATION), node, "LightSpotAttenuation")) {
        return false;
    }
    // The view vector is mandatory here, which is why GenerateVertexGraph computes it for lit
    // specular materials even if it is no output.
    if (specular && (!Link(context, values.m_pkWorldView, node, "WorldViewVector") ||
                     !LinkIfPresent(context, specularPower, node, "SpecularPower"))) {
        return false;
    }
    // Overwriting the sums is what chains the lights: the next call links these outputs as its
    // accumulators. With specular off, the specular sum keeps whatever it held before.
    sums.m_pkAmbient = Output(node, "AmbientAccumOut");
    sums.m_pkDiffuse = Output(node, "DiffuseAccumOut");
    if (specular) {
        sums.m_pkSpecular = Output(node, "SpecularAccumOut");
    }
    return sums.m_pkAmbient && sums.m_pkDiffuse;
}

// Combines material colours with light sums into one diffuse and one specular value. Both stages
// use it, so per-vertex and per-pixel lighting follow the same formula. Missing sums are left
// unlinked, missing colours get a constant.
bool NiStandardMaterial::ChainShadingCoefficients(ProgramContext& context, const MaterialColors& colors,
                                                  const LightSums& sums, NiMaterialResource*& diffuse,
                                                  NiMaterialResource*& specular)
{
    NiMaterialFragmentNode* node = AddFragment(context, "ComputeShadingCoefficients");
    if (!node) {
        return false;
    }
    auto colorOr = [&](NiMaterialResource* value, const char* literal) {
        return value ? value : Static(context, "float3", literal);
    };
    // White is used for a missing diffuse, specular or ambient colour, and black for a missing
    // emissive one. The pixel stage relies on this for per-vertex sums, which already contain the
    // material: white avoids applying its colours a second time.
    if (!Link(context, colorOr(colors.m_pkDiffuse, "(1.0, 1.0, 1.0)"), node, "MatDiffuse") ||
        !Link(context, colorOr(colors.m_pkSpecular, "(1.0, 1.0, 1.0)"), node, "MatSpecular") ||
        !Link(context, colorOr(colors.m_pkAmbient, "(1.0, 1.0, 1.0)"), node, "MatAmbient") ||
        !Link(context, colorOr(colors.m_pkEmissive, "(0.0, 0.0, 0.0)"), node, "MatEmissive") ||
        !LinkIfPresent(context, sums.m_pkDiffuse, node, "LightDiffuseAccum") ||
        !LinkIfPresent(context, sums.m_pkSpecular, node, "LightSpecularAccum") ||
        !LinkIfPresent(context, sums.m_pkAmbient, node, "LightAmbientAccum") ||
        !Link(context, Static(context, "bool", GetSaturateShading() ? "(true)" : "(false)"), node, "Saturate")) {
        return false;
    }
    diffuse = Output(node, "Diffuse");
    specular = Output(node, "Specular");
    // Both outputs are required even if the caller wants no specular; the caller then discards
    // that one.
    return diffuse && specular;
}

// --- texture coordinates and fog --------------------------------------------------------------

bool NiStandardMaterial::ChainTexCoordOutputs(ProgramContext& context, const V& vertex,
                                              std::vector<NiMaterialResource*>& coords)
{
    // Reorders the requested outputs so that untransformed coordinates get the lowest numbers,
    // then stores each under its number. The count is limited to UV_OUTPUT_COUNT because the two
    // arrays below have that fixed size.
    const uint32_t outputCount = std::min<uint32_t>(vertex.GetField(V::OUTPUTUVCOUNT), V::UV_OUTPUT_COUNT);
    uint32_t sets[V::UV_OUTPUT_COUNT] = {};
    bool transformed[V::UV_OUTPUT_COUNT] = {};
    uint32_t largestSet = 0;
    for (uint32_t n = 0; n < outputCount; ++n) {
        vertex.GetOutputUV(n, sets[n], transformed[n]);
        largestSet = std::max(largestSet, sets[n]);
    }
    std::vector<NiMaterialResource*> inputs;
    // Inputs are created for each set up to the largest one, so that the list can be indexed by
    // set number. Outputs from sets 0 and 2 create inputs 0, 1 and 2. The test on outputCount is
    // needed because largestSet is 0 even when nothing is requested.
    for (uint32_t set = 0; outputCount > 0 && set <= largestSet; ++set) {
        inputs.push_back(context.m_spInputs->CreateOutputResource("float2", "TexCoord", nullptr,
                                                                  GetTexCoordName(set)));
    }
    // Untransformed outputs come first, transformed ones after them.
    uint32_t untransformed = 0;
    // The plain outputs are counted first because that total is the first number of a transformed
    // one. For the flags {true, false, true} the count is 1, so output 0 becomes number 1, output
    // 1 becomes 0 and output 2 stays 2.
    for (uint32_t n = 0; n < outputCount; ++n) {
        untransformed += transformed[n] ? 0 : 1;
    }
    // Slots are counted from the current end of the vector, but names and transform indices start
    // at 0. The two agree only if coords is empty on entry, as it is in GenerateVertexGraph.
    const size_t base = coords.size();
    coords.resize(base + outputCount, nullptr);
    uint32_t nextPlain = 0;
    uint32_t nextTransformed = untransformed;
    for (uint32_t n = 0; n < outputCount; ++n) {
        const uint32_t number = transformed[n] ? nextTransformed++ : nextPlain++;
        NiMaterialResource* coord = nullptr;
        const NiSharedString name = GetTexCoordName(number);
        if (!ChainTexTransform(context, inputs[sets[n]], name.CStr(), number, transformed[n], coord)) {
            return false;
        }
        coords[base + number] = coord;
    }
    return true;
}

// Passes a plain coordinate through without adding a node, or multiplies a transformed one by its
// own matrix uniform.
bool NiStandardMaterial::ChainTexTransform(ProgramContext& context, NiMaterialResource* coord, const char* name,
                                           uint32_t index, bool transformed, NiMaterialResource*& result)
{
    if (!transformed) {
        result = coord;
        return coord != nullptr;
    }
    char variable[128];
    // The matrix variable is named after the output number, so two outputs that read the same
    // input set still get separate matrices. A null name counts as empty, and an overlong one is
    // cut off to fit the buffer.
    snprintf(variable, sizeof(variable), "%s_TexTransform", name ? name : "");
    NiMaterialResource* matrix =
        context.m_spUniforms->CreateOutputResource("float4x4", "TexTransform", nullptr, variable, 1,
                                                   NiMaterialResource::SOURCE_PREDEFINED, 0,
                                                   static_cast<int32_t>(index));
    NiMaterialFragmentNode* node = AddFragment(context, "TexTransformApply");
    if (!node || !Link(context, coord, node, "TexCoord") || !Link(context, matrix, node, "TexTransform")) {
        return false;
    }
    result = Output(node, "TexCoordOut");
    return result != nullptr;
}

// Appends the environment coordinate, then one per projected light, then one per projected shadow.
// Light and shadow numbers in the pixel program assume exactly this order.
bool NiStandardMaterial::ChainProjectedTexCoords(ProgramContext& context, const V& vertex,
                                                 const GeometryValues& values,
                                                 std::vector<NiMaterialResource*>& coords)
{
    NiMaterialResource* coord = nullptr;
    if (!ChainProjectTexCoord(context, values, OBJECT_ENVIRONMENT_MAP, vertex.GetField(V::ENVMAPTYPE), 0, coord)) {
        return false;
    }
    // Environment kind 0 succeeds with a null coordinate. Nothing is appended then, so the first
    // projected light takes the next free number.
    if (coord) {
        coords.push_back(coord);
    }
    struct Projection {
        uint32_t m_uiObjectType;
        uint32_t m_uiCount;
        uint32_t m_uiTypes;
    };
    const Projection projections[] = {
        {OBJECT_PROJECTED_LIGHT, vertex.GetField(V::PROJLIGHTMAPCOUNT), vertex.GetField(V::PROJLIGHTMAPTYPES)},
        {OBJECT_PROJECTED_SHADOW, vertex.GetField(V::PROJSHADOWMAPCOUNT), vertex.GetField(V::PROJSHADOWMAPTYPES)},
    };
    for (const Projection& projection : projections) {
        for (uint32_t n = 0; n < projection.m_uiCount; ++n) {
            // Bit n gives the type of map n, and both kinds project the world position here. The
            // pixel program tests the same bits to choose its sample, so both descriptors must
            // carry the same mask.
            const uint32_t kind = (projection.m_uiTypes & (1u << n)) ? 2 : 1;
            coord = nullptr;
            // Unlike for the environment, a null coordinate is an error here, since each counted
            // map must have one.
            if (!ChainProjectTexCoord(context, values, projection.m_uiObjectType, kind, n, coord) || !coord) {
                return false;
            }
            coords.push_back(coord);
        }
    }
    return true;
}

// Picks the vector to project from the kind and applies the object's projection transform. Callers
// distinguish two outcomes: true with a null coord means no mapping was asked for, false means a
// required vector was missing or the kind is unknown.
bool NiStandardMaterial::ChainProjectTexCoord(ProgramContext& context, const GeometryValues& values,
                                              uint32_t objectType, uint32_t kind, uint32_t index,
                                              NiMaterialResource*& coord)
{
    // Cleared first, so a failure cannot leave a coordinate from an earlier call in the caller's
    // variable.
    coord = nullptr;
    NiMaterialResource* value = nullptr;
    // Kinds 1 and 2 take the world position, 3 the normalized reflection, 4 the world normal and 5
    // the reflection as it is. For 3 and 5 ChainReflectionVector must have run already.
    switch (kind) {
    case 0:
        return true;
    case 1:
    case 2:
        value = values.m_pkWorldPos;
        break;
    case 3:
        if (!values.m_pkReflection || !InsertNormalizeNode(context, values.m_pkReflection, value)) {
            return false;
        }
        break;
    case 4:
        value = values.m_pkWorldNormal;
        break;
    case 5:
        value = values.m_pkReflection;
        break;
    default:
        return false;
    }
    if (!value) {
        return false;
    }
    // Object type 0 means there is no projecting object, so the vector itself becomes the
    // coordinate.
    if (objectType == 0) {
        coord = value;
        return true;
    }
    NiMaterialFragmentNode* node = AddFragment(context, "ProjectTextureCoordinates");
    // Type and index together select the transform, so the second projected light uses object type
    // 10 with index 1. The environment map passes index 0.
    NiMaterialResource* transform =
        AddObjectUniform(context.m_spUniforms, OBJ_WORLD_PROJECTION_TRANSFORM, objectType, index,
                         NiShaderMappingTable::GetObjectTypeName(objectType), 1);
    if (!node || !Link(context, value, node, "TexCoord") || !Link(context, transform, node, "TexTransform")) {
        return false;
    }
    coord = Output(node, "TexCoordOut");
    return coord != nullptr;
}

// Adds the fog factor output, or nothing at all for type 0. The view position must have been kept
// by ChainViewProjection, which happens for any other type. Type 2 switches the FogRange flag on;
// density and the start and end distances are linked for every type that gets here.
bool NiStandardMaterial::ChainVertexFog(ProgramContext& context, uint32_t fogType, NiMaterialResource* viewPos)
{
    if (fogType == 0) {
        return true;
    }
    NiMaterialFragmentNode* node = AddFragment(context, "CalculateFog");
    if (!node || !Link(context, Static(context, "int", "(3)"), node, "FogType") ||
        !Link(context, Static(context, "bool", fogType == 2 ? "(true)" : "(false)"), node, "FogRange") ||
        !Link(context, AddPredefinedUniform(context.m_spUniforms, MAP_FOG_DENSITY, 0, 1, 0), node, "FogDensity") ||
        !Link(context, AddPredefinedUniform(context.m_spUniforms, MAP_FOG_NEARFAR, 0, 1, 0), node, "FogStartEnd") ||
        !Link(context, viewPos, node, "ViewPosition")) {
        return false;
    }
    // Fog goes out under its own semantic and not as a texture coordinate, so adding it last does
    // not move the numbered outputs before it.
    return AddStageOutput(context, Output(node, "FogOut"), "float", "Fog", nullptr, "FogOut");
}
