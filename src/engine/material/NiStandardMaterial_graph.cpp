// The standard material's program graphs: the generation context, the small linking helpers, the
// arithmetic and splitting nodes, texture sampling and the texture-transform binding. The vertex
// program is put together in NiStandardMaterial_vertex.cpp, the pixel program in
// NiStandardMaterial_pixel.cpp.
#include "engine/material/NiStandardMaterial.h"

#include "engine/main/render/NiShaderConstantMap.h"
#include "engine/main/render/NiShaderMappingTable.h"
#include "engine/main/scene/NiTexturingProperty.h"
#include "engine/material/NiStandardPixelProgramDescriptor.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

namespace {

using P = NiStandardPixelProgramDescriptor;

// A null resource matches no type. WidthSuffix therefore returns null for it, and the nodes below
// that pick their fragment by type fail on a missing operand without a check of their own.
bool IsType(const NiMaterialResource* resource, const char* type)
{
    return resource && resource->GetType().EqualsText(type);
}

// "Float4", "Float3", "Float2" or "Float" by the resource's type; null for another type.
const char* WidthSuffix(const NiMaterialResource* resource, bool scalar)
{
    if (IsType(resource, "float4")) {
        return "Float4";
    }
    if (IsType(resource, "float3")) {
        return "Float3";
    }
    if (IsType(resource, "float2")) {
        return "Float2";
    }
    // Callers pass false for scalar when a plain float should have no fragment, as for normalizing
    // and scaling.
    if (scalar && IsType(resource, "float")) {
        return "Float";
    }
    return nullptr;
}

// The one-bit presence fields of the pixel descriptor by map kind, up to the decals.
constexpr NiMaterialDescriptor::BitField kMapPresence[] = {
    P::PARALLAXMAPCOUNT, P::BASEMAPCOUNT,     P::NORMALMAPCOUNT,   P::DARKMAPCOUNT,     P::DETAILMAPCOUNT,
    P::BUMPMAPCOUNT,     P::GLOSSMAPCOUNT,    P::GLOWMAPCOUNT,     P::CUSTOMMAP00COUNT, P::CUSTOMMAP01COUNT,
    P::CUSTOMMAP02COUNT, P::CUSTOMMAP03COUNT, P::CUSTOMMAP04COUNT,
};

// The texturing property's map-name index of each map kind up to the shader maps, and the
// texture-transform mapping of each kind (shader maps and decals take their number as index).
struct MapNaming {
    // Index passed to NiTexturingProperty::GetMapName, which gives the sampler's name.
    uint32_t m_uiNameIndex;
    // Index passed to NiShaderMappingTable::GetPredefinedName, which gives the name the transform
    // is bound under.
    uint32_t m_uiTransformMapping;
};
// Indexed by map kind, so the rows must stay in the same order as the first eight entries of
// kMapPresence. The name index follows another order: the normal map is kind 2 but has name index
// 6.
constexpr MapNaming kMapNaming[] = {
    {7, 92},  // parallax: TexTransformParallax
    {0, 37},  // base: TexTransformBase
    {6, 88},  // normal: TexTransformNormal
    {1, 41},  // dark: TexTransformDark
    {2, 45},  // detail: TexTransformDetail
    {5, 57},  // bump: TexTransformBump
    {3, 49},  // gloss: TexTransformGloss
    {4, 53},  // glow: TexTransformGlow
};
// Shader maps share one name and one transform mapping and are told apart by their number, as are
// the decals. The third shader map is name index 9 with index 2.
constexpr uint32_t SHADER_MAP_NAME_INDEX = 9;
constexpr uint32_t DECAL_NAME_INDEX = 8;
constexpr uint32_t TEXTRANSFORM_SHADER = 65;
constexpr uint32_t TEXTRANSFORM_DECAL = 61;
constexpr uint32_t SHADER_MAP_COUNT = NiStandardMaterial::MAP_DECAL0 - NiStandardMaterial::MAP_SHADER0;

} // namespace

// --- context and links ------------------------------------------------------------------------

bool NiStandardMaterial::CreateContext(ProgramContext& context, uint32_t programType, const char* description)
{
    NiGPUProgramCache* cache = GetCacheForProgramType(programType);
    if (!cache) {
        return false;
    }
    const bool vertex = programType == NiGPUProgram::PROGRAM_VERTEX;
    context.m_spWriter = new NiMaterialProgramWriter(cache);
    context.m_spWriter->SetDescription(description);
    // The pixel program reads what the vertex program writes, so its input node has the same name,
    // VertexOut, as the vertex program's output node.
    context.m_spInputs = new NiMaterialResourceProducerNode(vertex ? "VertexIn" : "VertexOut", "Vertex");
    context.m_spUniforms = new NiMaterialResourceProducerNode("Uniforms", "Uniform");
    context.m_spStatics = new NiMaterialResourceProducerNode("Statics", "Static");
    context.m_spOutputs = vertex ? new NiMaterialResourceConsumerNode("VertexOut", "Vertex")
                                 : new NiMaterialResourceConsumerNode("PixelOut", "Pixel");
    // Links are made through the writer, so the fixed nodes join it here, before any fragment is
    // added.
    context.m_spWriter->AddNode(context.m_spInputs);
    context.m_spWriter->AddNode(context.m_spUniforms);
    context.m_spWriter->AddNode(context.m_spStatics);
    context.m_spWriter->AddNode(context.m_spOutputs);
    return true;
}

// Returns null when the material has no fragment of that name, which the callers treat as failure.
// The pointer is borrowed: the local smart pointer lets go on return, and the writer's reference
// keeps the node alive. A node stays in the writer even if linking it fails later.
NiMaterialFragmentNode* NiStandardMaterial::AddFragment(ProgramContext& context, const char* name)
{
    NiMaterialFragmentNodePtr fragment = GetFragment(NiSharedString(name));
    if (!fragment) {
        return nullptr;
    }
    context.m_spWriter->AddNode(fragment);  // the writer holds it from here
    return fragment;
}

// A null resource or node gives false without touching the writer. Callers can therefore pass on
// the result of Output or MapCoord unchecked and test for failure here.
bool NiStandardMaterial::Link(ProgramContext& context, NiMaterialResource* output, NiMaterialNode* node,
                              const char* inputVariable)
{
    return output && node && context.m_spWriter->ConnectToVariable(output, NiSharedString(inputVariable), node);
}

// For optional inputs: a missing resource counts as success and leaves the input unlinked, while a
// resource that is there but cannot be linked is still a failure.
bool NiStandardMaterial::LinkIfPresent(ProgramContext& context, NiMaterialResource* output, NiMaterialNode* node,
                                       const char* inputVariable)
{
    return !output || Link(context, output, node, inputVariable);
}

// Null both for a missing node and for a variable the node does not have, so the result has to be
// checked before it is used as a value.
NiMaterialResource* NiStandardMaterial::Output(NiMaterialNode* node, const char* variable)
{
    return node ? node->GetOutputResourceByVariable(NiSharedString(variable)) : nullptr;
}

// The value is given as program text, for example type "bool" with value "(false)".
NiMaterialResource* NiStandardMaterial::Static(ProgramContext& context, const char* type, const char* value)
{
    return context.m_spStatics->CreateStaticOutput(NiSharedString(type), NiSharedString(value));
}

// Declares an input on the output node and feeds the value into it. The null check comes first so
// that a missing value does not leave behind a stage output with nothing connected to it.
bool NiStandardMaterial::AddStageOutput(ProgramContext& context, NiMaterialResource* value, const char* type,
                                        const char* semantic, const char* label, const char* variable)
{
    if (!value) {
        return false;
    }
    NiMaterialResource* input = context.m_spOutputs->CreateInputResource(type, semantic, label, variable);
    return context.m_spWriter->ConnectResources(value, input);
}

// --- arithmetic -------------------------------------------------------------------------------
//
// The fragment is chosen by the HLSL type of the first operand. Add and multiply pass a lone
// operand through (failing only when both are missing) and keep the first operand, adding nothing,
// when the second is missing or of another type. The others fail on a type they have no fragment
// for.

bool NiStandardMaterial::InsertBinaryNode(ProgramContext& context, const char* prefix, NiMaterialResource* first,
                                          NiMaterialResource* second, NiMaterialResource*& result)
{
    // Lets a caller build up a sum or product starting from null: the first real operand becomes
    // the result without a node. With both missing the result is null and the call fails.
    if (!first) {
        result = second;
        return second != nullptr;
    }
    // This also returns true when the types differ. Adding a float4 to a float3 gives back the
    // float3 and leaves out the float4, so callers that need both must match the widths first, for
    // example with InsertWidthConversionNode.
    if (!second || first->GetType() != second->GetType()) {
        result = first;
        return true;
    }
    const char* suffix = WidthSuffix(first, true);
    if (!suffix) {
        return false;
    }
    // The name is the prefix and the width, so "Add" and a float3 give AddFloat3. The types are
    // equal at this point, so the first operand stands for both.
    NiMaterialFragmentNode* node = AddFragment(context, (std::string(prefix) + suffix).c_str());
    if (!node || !Link(context, first, node, "V1") || !Link(context, second, node, "V2")) {
        return false;
    }
    // Written only after both links are made. The operands are passed as pointers by value, so the
    // caller may use the same variable for an operand and the result, as ChainTextureSample does.
    result = Output(node, "Output");
    return result != nullptr;
}

// A missing term behaves like zero, since the other one is passed through unchanged.
bool NiStandardMaterial::InsertAddNode(ProgramContext& context, NiMaterialResource* first, NiMaterialResource* second,
                                       NiMaterialResource*& result)
{
    return InsertBinaryNode(context, "Add", first, second, result);
}

// A missing factor behaves like one, since the other one is passed through unchanged.
bool NiStandardMaterial::InsertMultiplyNode(ProgramContext& context, NiMaterialResource* first,
                                            NiMaterialResource* second, NiMaterialResource*& result)
{
    return InsertBinaryNode(context, "Multiply", first, second, result);
}

// Takes float2, float3 and float4. A missing value or a plain float has no suffix and fails,
// leaving the result untouched.
bool NiStandardMaterial::InsertNormalizeNode(ProgramContext& context, NiMaterialResource* value,
                                             NiMaterialResource*& result)
{
    const char* suffix = WidthSuffix(value, false);
    NiMaterialFragmentNode* node = suffix ? AddFragment(context, (std::string("Normalize") + suffix).c_str()) : nullptr;
    if (!node || !Link(context, value, node, "VectorIn")) {
        return false;
    }
    result = Output(node, "VectorOut");
    return result != nullptr;
}

// Works for float3 only and needs all three operands. Only the first one's type is checked here.
bool NiStandardMaterial::InsertMultiplyAddNode(ProgramContext& context, NiMaterialResource* first,
                                               NiMaterialResource* second, NiMaterialResource* third,
                                               NiMaterialResource*& result)
{
    NiMaterialFragmentNode* node = IsType(first, "float3") ? AddFragment(context, "MultiplyAddFloat3") : nullptr;
    if (!node || !Link(context, first, node, "V1") || !Link(context, second, node, "V2") ||
        !Link(context, third, node, "V3")) {
        return false;
    }
    result = Output(node, "Output");
    return result != nullptr;
}

// The width comes from the first value alone. The amount may be null, and the fragment's input
// then stays unlinked, but both values are required.
bool NiStandardMaterial::InsertLerpNode(ProgramContext& context, NiMaterialResource* first,
                                        NiMaterialResource* second, NiMaterialResource* amount,
                                        NiMaterialResource*& result)
{
    const char* suffix = WidthSuffix(first, true);
    NiMaterialFragmentNode* node = suffix ? AddFragment(context, (std::string("Lerp") + suffix).c_str()) : nullptr;
    if (!node || !Link(context, first, node, "V1") || !Link(context, second, node, "V2") ||
        !LinkIfPresent(context, amount, node, "LerpAmount")) {
        return false;
    }
    result = Output(node, "Output");
    return result != nullptr;
}

bool NiStandardMaterial::InsertScaleNode(ProgramContext& context, NiMaterialResource* value,
                                         NiMaterialResource* scale, NiMaterialResource*& result)
{
    // A plain float has no scale fragment and is multiplied instead, which changes the rule for a
    // missing scale: a float is passed through unchanged, while a wider value fails at the link
    // below. Callers with an optional scale should test it first.
    if (IsType(value, "float")) {
        return InsertMultiplyNode(context, value, scale, result);
    }
    const char* suffix = WidthSuffix(value, false);
    NiMaterialFragmentNode* node = suffix ? AddFragment(context, (std::string("Scale") + suffix).c_str()) : nullptr;
    if (!node || !Link(context, value, node, "V1") || !Link(context, scale, node, "Scale")) {
        return false;
    }
    result = Output(node, "Output");
    return result != nullptr;
}

// Takes all four widths, including a plain float, and has no pass-through for a missing value.
bool NiStandardMaterial::InsertSaturateNode(ProgramContext& context, NiMaterialResource* value,
                                            NiMaterialResource*& result)
{
    const char* suffix = WidthSuffix(value, true);
    NiMaterialFragmentNode* node = suffix ? AddFragment(context, (std::string("Saturate") + suffix).c_str()) : nullptr;
    if (!node || !Link(context, value, node, "V1")) {
        return false;
    }
    result = Output(node, "Output");
    return result != nullptr;
}

// For float3 only. The scalar is optional and its input stays unlinked when it is null; the other
// two operands are required.
bool NiStandardMaterial::InsertScaleSaturateAddNode(ProgramContext& context, NiMaterialResource* first,
                                                    NiMaterialResource* second, NiMaterialResource* scalar,
                                                    NiMaterialResource*& result)
{
    NiMaterialFragmentNode* node =
        IsType(first, "float3") ? AddFragment(context, "MultiplyScalarSatAddFloat3") : nullptr;
    if (!node || !Link(context, first, node, "V1") || !Link(context, second, node, "V2") ||
        !LinkIfPresent(context, scalar, node, "Scalar")) {
        return false;
    }
    result = Output(node, "Output");
    return result != nullptr;
}

bool NiStandardMaterial::InsertColorOpacitySplitNode(ProgramContext& context, NiMaterialResource* value,
                                                     NiMaterialResource*& color, NiMaterialResource*& opacity)
{
    // Cleared first so that a value without an alpha channel is reported by a null opacity. The
    // call still returns true in that case, so the caller has to look at opacity and not just at
    // the return value.
    opacity = nullptr;
    if (!IsType(value, "float4")) {
        color = value;
        return true;
    }
    NiMaterialFragmentNode* node = AddFragment(context, "SplitColorAndOpacity");
    if (!node || !Link(context, value, node, "ColorAndOpacity")) {
        return false;
    }
    color = Output(node, "Color");
    opacity = Output(node, "Opacity");
    return color && opacity;
}

// Does not look at the value's type itself, so the link has to accept it. It succeeds only if all
// four channels come out.
bool NiStandardMaterial::InsertChannelSplitNode(ProgramContext& context, NiMaterialResource* value,
                                                NiMaterialResource*& red, NiMaterialResource*& green,
                                                NiMaterialResource*& blue, NiMaterialResource*& alpha)
{
    NiMaterialFragmentNode* node = AddFragment(context, "SplitRGBA");
    if (!node || !Link(context, value, node, "ColorAndOpacity")) {
        return false;
    }
    red = Output(node, "Red");
    green = Output(node, "Green");
    blue = Output(node, "Blue");
    alpha = Output(node, "Alpha");
    return red && green && blue && alpha;
}

// Knows four conversions: float to float3 or float4, and float3 or float4 to float. Any other pair
// fails, including one where the value already has the wanted type, so callers should convert only
// when the widths differ.
bool NiStandardMaterial::InsertWidthConversionNode(ProgramContext& context, NiMaterialResource* value,
                                                   const char* toType, NiMaterialResource*& result)
{
    const char* fragment = nullptr;
    const bool toFloat = std::strcmp(toType, "float") == 0;
    if (IsType(value, "float") && std::strcmp(toType, "float3") == 0) {
        fragment = "FloatToFloat3";
    } else if (IsType(value, "float") && std::strcmp(toType, "float4") == 0) {
        fragment = "FloatToFloat4";
    } else if (IsType(value, "float4") && toFloat) {
        fragment = "Float4ToFloat";
    } else if (IsType(value, "float3") && toFloat) {
        fragment = "Float3ToFloat";
    }
    NiMaterialFragmentNode* node = fragment ? AddFragment(context, fragment) : nullptr;
    if (!node || !Link(context, value, node, "Input")) {
        return false;
    }
    result = Output(node, "Output");
    return result != nullptr;
}

// --- sampling ---------------------------------------------------------------------------------

bool NiStandardMaterial::ChainTextureSample(ProgramContext& context, const char* samplerName, uint32_t index,
                                            uint32_t combineMode, uint32_t sampleKind, NiMaterialResource* coord,
                                            NiMaterialResource*& current, NiMaterialResource* scale,
                                            NiMaterialResource** opacity)
{
    // Indexed by sampleKind: 0 colour and alpha, 1 colour, 2 projected, 3 cube, 4 the same
    // fragment as 0 but used for its opacity alone.
    static const char* const kSampleFragments[] = {"TextureRGBASample", "TextureRGBSample", "TextureRGBProjectSample",
                                                   "TextureRGBCubeSample", "TextureRGBASample"};
    // Checked before anything is added to the program. It also means that the default case of the
    // switch below is reached by combine mode 2 alone.
    if (sampleKind >= std::size(kSampleFragments) || combineMode > 2) {
        return false;
    }
    NiMaterialFragmentNode* node = AddFragment(context, kSampleFragments[sampleKind]);
    NiMaterialResource* sampler =
        AddTextureSampler(context.m_spUniforms, samplerName, sampleKind == 3 ? 1 : 0, index, 0);
    // A map without coordinates arrives here with a null coord and fails at the first link. The
    // fragment's own saturation is turned off, and clamping is done after combining if the
    // material asks for it.
    if (!node || !sampler || !Link(context, coord, node, "TexCoord") || !Link(context, sampler, node, "Sampler") ||
        !Link(context, Static(context, "bool", "(false)"), node, "Saturate")) {
        return false;
    }
    NiMaterialResource* color = Output(node, "ColorOut");
    NiMaterialResource* alpha = nullptr;
    // Only the two RGBA kinds have an alpha to split off. For the other kinds alpha stays null.
    if ((sampleKind == 0 || sampleKind == 4) && !InsertColorOpacitySplitNode(context, color, color, alpha)) {
        return false;
    }
    // Set before the early return below, since for kind 4 it is the whole result. It is
    // overwritten with null for kinds that have no alpha.
    if (opacity) {
        *opacity = alpha;
    }
    if (sampleKind == 4) {
        return true;  // the opacity only
    }
    // The scale applies to this sample only, so it has to come before the sample is combined with
    // the chain.
    if (scale && !InsertScaleNode(context, color, scale, color)) {
        return false;
    }
    // The first map of a chain has nothing to combine with. Its colour is taken as it is, whatever
    // the combine mode, and is not saturated.
    if (current) {
        bool combined = false;
        switch (combineMode) {
        case 0:
            // The chain goes in as the first operand, so if the types differ InsertBinaryNode
            // keeps the chain and not the new sample.
            combined = InsertMultiplyNode(context, current, color, color);
            break;
        case 1:
            combined = InsertAddNode(context, current, color, color);
            break;
        default:
            // Blends from the chain towards the sample by the sample's alpha. A sample kind
            // without alpha fails here: kind 1 with mode 2 gives false once there is a chain.
            combined = alpha && InsertLerpNode(context, current, color, alpha, color);
            break;
        }
        if (!combined || (GetSaturateTextures() && !InsertSaturateNode(context, color, color))) {
            return false;
        }
    }
    // Replaced only at the end, so a failure above leaves the caller's chain pointing at the last
    // good value.
    current = color;
    return current != nullptr;
}

// Turns a map kind into a sampler name and number and passes the rest on to ChainTextureSample.
bool NiStandardMaterial::ChainTextureMapByKind(ProgramContext& context, uint32_t mapKind, uint32_t combineMode,
                                               uint32_t sampleKind, NiMaterialResource* coord,
                                               NiMaterialResource*& current, NiMaterialResource* scale,
                                               NiMaterialResource** opacity)
{
    uint32_t nameIndex = 0;
    uint32_t index = 0;
    if (mapKind < std::size(kMapNaming)) {
        nameIndex = kMapNaming[mapKind].m_uiNameIndex;
    } else if (mapKind < MAP_DECAL0) {
        // The order of the tests matters: each branch relies on the ones before it having taken
        // the lower kinds, so the subtraction cannot wrap. Decal kind MAP_DECAL0 + 1 becomes name
        // index 8 with index 1.
        nameIndex = SHADER_MAP_NAME_INDEX;
        index = mapKind - MAP_SHADER0;
    } else if (mapKind < MAX_MAPS) {
        nameIndex = DECAL_NAME_INDEX;
        index = mapKind - MAP_DECAL0;
    } else {
        // Kinds 23-46 are the shadow-map samplers, which have no names here: no shadow manager
        // is ever created, so nothing asks for them.
        return false;
    }
    const NiSharedString& name = NiTexturingProperty::GetMapName(nameIndex);
    return name.CStr() &&
           ChainTextureSample(context, name.CStr(), index, combineMode, sampleKind, coord, current, scale, opacity);
}

// --- maps and coordinates ---------------------------------------------------------------------

int32_t NiStandardMaterial::GetMapOrdinal(const P& pixel, uint32_t kind)
{
    int32_t ordinal = 0;
    for (uint32_t k = 0; k < std::size(kMapPresence); ++k) {
        if (pixel.GetField(kMapPresence[k])) {
            if (k == kind) {
                return ordinal;
            }
            ++ordinal;
        } else if (k == kind) {
            return -1;
        }
    }
    // Decals are stored as a count and not as one bit each, so they are numbered on from the maps
    // before them. The lower bound is tested first to keep the unsigned subtraction from wrapping.
    const uint32_t decals = pixel.GetField(P::DECALMAPCOUNT);
    if (kind >= MAP_DECAL0 && kind < MAX_MAPS && kind - MAP_DECAL0 < decals) {
        return ordinal + static_cast<int32_t>(kind - MAP_DECAL0);
    }
    return -1;
}

bool NiStandardMaterial::AddResourceToConstantMap(NiShader* shader, NiShaderConstantMap* map,
                                                  NiMaterialResource* resource, const NiMaterialDescriptor& vertexDesc,
                                                  const NiMaterialDescriptor& geometryDesc,
                                                  const NiMaterialDescriptor& pixelDesc, const ObjectOffsets& offsets,
                                                  uint32_t passIndex, uint32_t programType)
{
    // Only predefined resources with the TexTransform semantic are handled here. All others, a
    // null resource included, go to the base class. The semantic's text is tested for null before
    // it is compared.
    if (!resource || resource->GetSource() != NiMaterialResource::SOURCE_PREDEFINED ||
        !resource->GetSemantic().CStr() || !resource->GetSemantic().EqualsText("TexTransform")) {
        return NiFragmentMaterial::AddResourceToConstantMap(shader, map, resource, vertexDesc, geometryDesc,
                                                            pixelDesc, offsets, passIndex, programType);
    }
    // Which map uses which coordinate set is recorded in the pixel descriptor, so it is needed
    // whatever program is being bound. With another kind of descriptor the transform cannot be
    // traced to a map and the call fails.
    if (!pixelDesc.GetIdentifier().EqualsText("NiStandardPixelProgramDescriptor")) {
        return false;
    }
    P pixel;
    pixel.CopyFrom(pixelDesc);
    for (uint32_t kind = 0; kind < MAX_MAPS; ++kind) {
        const int32_t ordinal = GetMapOrdinal(pixel, kind);
        // The resource's extra index is a coordinate set. The search looks for the first map that
        // uses this set, and its transform is the one bound. If the base and normal maps share set
        // 0, the base map (kind 1) is met first and mapping 37 is used. The sign test must come
        // before the cast.
        if (ordinal < 0 || pixel.GetMapTexCoordSet(static_cast<uint32_t>(ordinal)) != resource->GetExtraIndex()) {
            continue;
        }
        uint32_t mapping = 0;
        uint32_t index = 0;
        if (kind < std::size(kMapNaming)) {
            mapping = kMapNaming[kind].m_uiTransformMapping;
        } else if (kind < MAP_DECAL0) {
            mapping = TEXTRANSFORM_SHADER;
            index = kind - MAP_SHADER0;
        } else {
            mapping = TEXTRANSFORM_DECAL;
            index = kind - MAP_DECAL0;
        }
        NiSharedString name;
        // Returns on the first match whether or not the entry could be inserted, so a failed
        // insertion does not fall through to another map's transform.
        return NiShaderMappingTable::GetPredefinedName(mapping, name) &&
               map->InsertPredefinedEntry(name, index, 0, resource->GetVariable()) == NiShaderConstantMap::RESULT_OK;
    }
    // Reached when no map of the pass uses the coordinate set. The assertion stops the build if
    // the number of shader map kinds changes, as kMapPresence lists exactly five of them.
    static_assert(SHADER_MAP_COUNT == 5);
    return false;
}

// Finds the coordinates to sample a map with: from kind to position, from position to coordinate
// set, from set to the value. It returns null if the map is absent, has no set or names one beyond
// those available, and ChainTextureSample then fails on the link.
NiMaterialResource* NiStandardMaterial::MapCoord(const P& pixel, const PixelValues& values, uint32_t kind)
{
    const int32_t ordinal = GetMapOrdinal(pixel, kind);
    if (ordinal < 0) {
        return nullptr;
    }
    const int32_t output = pixel.GetMapTexCoordSet(static_cast<uint32_t>(ordinal));
    // The negative case is tested before the cast, since a negative number would turn into a huge
    // index.
    if (output < 0 || static_cast<size_t>(output) >= values.m_kTexCoords.size()) {
        return nullptr;
    }
    return values.m_kTexCoords[static_cast<size_t>(output)];
}
