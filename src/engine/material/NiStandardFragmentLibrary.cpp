// CreateStandardFragmentLibrary: the library order and the turning of fragment descriptions into
// fragment nodes. The fragments themselves are in NiStandardFragmentLibrary_<group>.cpp.
#include "engine/material/NiStandardFragmentLibrary.h"

#include "engine/main/render/NiMaterialResource.h"
#include "engine/material/NiFragmentCodeBlock.h"
#include "engine/material/NiMaterialFragmentNode.h"
#include "engine/material/NiStandardFragmentData.h"

#include <cassert>
#include <iterator>

namespace {

// The order of creation, which is the order of the library's nodes.
constexpr const char* LIBRARY_ORDER[] = {
    "TransformNormal",
    "TransformNBT",
    "TransformPosition",
    "WorldToTangent",
    "TransformSkinnedPosition",
    "TransformSkinnedPositionNoIndices",
    "ProjectPositionWorldToProj",
    "ProjectPositionWorldToViewToProj",
    "9thOrderSphericalHarmonicLighting",
    "CalculateNormalFromColor",
    "CalculateParallaxOffset",
    "CalculateBumpOffset",
    "OffsetUVFloat2",
    "OffsetUVFloat3",
    "OffsetUVFloat4",
    "TexTransformApply",
    "ProjectTextureCoordinates",
    "TextureRGBSample",
    "TextureRGBASample",
    "TextureRGBProjectSample",
    "TextureRGBCubeSample",
    "CalculateFog",
    "WorldReflect",
    "CalculateViewVector",
    "ClippingPlaneTest",
    "Light",
    "ApplyFog",
    "ApplyAlphaTest",
    "ComputeShadingCoefficients",
    "SplitColorAndOpacity",
    "SplitRGBA",
    "CompositeFinalRGBColor",
    "CompositeFinalRGBAColor",
    "AddFloat4",
    "AddFloat3",
    "AddFloat2",
    "AddFloat",
    "MultiplyFloat4",
    "MultiplyFloat3",
    "MultiplyFloat2",
    "MultiplyFloat",
    "ScaleFloat4",
    "ScaleFloat3",
    "ScaleFloat2",
    "SaturateFloat4",
    "SaturateFloat3",
    "SaturateFloat2",
    "SaturateFloat",
    "LerpFloat4",
    "LerpFloat3",
    "LerpFloat2",
    "LerpFloat",
    "NormalizeFloat4",
    "NormalizeFloat3",
    "NormalizeFloat2",
    "MultiplyScalarSatAddFloat3",
    "MultiplyAddFloat3",
    "FloatToFloat3",
    "FloatToFloat4",
    "Float4ToFloat",
    "Float3ToFloat",
    "ShadowMap",
    "VSMShadowMap",
    "PCFShadowMap",
    "SpotShadowMap",
    "SpotVSMShadowMap",
    "ShadowCubeMap",
    "SpotPCFShadowMap",
};
// This ties the name list to STANDARD_FRAGMENT_COUNT at compile time, so a new fragment needs its
// name here, a higher count in the header and an entry in one of the groups. Only the number is
// compared: a misspelt name still compiles and is first noticed by the lookup in
// CreateStandardFragmentLibrary.
static_assert(std::size(LIBRARY_ORDER) == STANDARD_FRAGMENT_COUNT);

// Builds one input or output of a fragment from its table row. Values that a row gives as nullptr
// go to the setters unchanged; no substitute is chosen here.
NiMaterialResourcePtr MakeResource(const NiStandardResourceData& data)
{
    NiMaterialResourcePtr resource = new NiMaterialResource();
    resource->SetType(data.type);
    resource->SetSemantic(data.semantic);
    resource->SetLabel(data.label);
    resource->SetVariable(data.variable);
    resource->SetDefaultValue(data.defaultValue);
    // The count is the array length of the shader variable, for example 30 for the Bones palette
    // and 9 for SHCoefficients.
    resource->SetCount(data.count);
    return resource;
}

// Turns one description into a node: first the inputs, then the outputs, then the code blocks,
// each in table order. The local smart pointer holds the new node while it is being filled and on
// return to the caller.
NiMaterialFragmentNodePtr MakeFragment(const NiStandardFragmentData& data)
{
    NiMaterialFragmentNodePtr fragment = new NiMaterialFragmentNode();
    fragment->SetNodeType(data.type);
    fragment->SetName(data.name.c_str());
    fragment->SetDescription(data.description.c_str());
    for (const NiStandardResourceData& input : data.inputs) {
        NiMaterialResourcePtr resource = MakeResource(input);
        fragment->AddInputResource(resource);
    }
    for (const NiStandardResourceData& output : data.outputs) {
        NiMaterialResourcePtr resource = MakeResource(output);
        fragment->AddOutputResource(resource);
    }
    for (const NiStandardCodeBlockData& blockData : data.blocks) {
        NiFragmentCodeBlockPtr block = new NiFragmentCodeBlock();
        // The language is the same for every block; only platforms, targets and text come from the
        // table.
        block->SetLanguage(STANDARD_FRAGMENT_LANGUAGE);
        block->SetPlatform(blockData.platforms);
        block->SetTarget(blockData.targets);
        block->SetText(blockData.text.c_str());
        fragment->AddCodeBlock(block);
    }
    return fragment;
}

// A linear search by text that returns the first match, or nullptr if there is none. The result
// points into the list, so it is valid only while the list is alive and nothing is appended to it.
const NiStandardFragmentData* FindFragmentData(const NiStandardFragmentDataList& fragments, const char* name)
{
    for (const NiStandardFragmentData& data : fragments) {
        if (data.name == name) {
            return &data;
        }
    }
    return nullptr;
}

} // namespace

// Works in two passes: the groups first append their descriptions to a temporary list, then
// LIBRARY_ORDER picks them out by name. The order of the Append calls therefore has no effect on
// the order of the nodes.
NiFragmentLibrary* CreateStandardFragmentLibrary()
{
    NiStandardFragmentDataList fragments;
    // Room for the full count up front keeps the vector from reallocating and moving its strings
    // while the groups append.
    fragments.reserve(STANDARD_FRAGMENT_COUNT);
    AppendGeometryFragments(fragments);
    AppendTextureFragments(fragments);
    AppendViewFragments(fragments);
    AppendLightingFragments(fragments);
    AppendArithmeticFragments(fragments);
    AppendShadowFragments(fragments);
    assert(fragments.size() == STANDARD_FRAGMENT_COUNT && "every group's fragments are in the library order");

    auto* library = new NiFragmentLibrary(1);
    for (const char* name : LIBRARY_ORDER) {
        const NiStandardFragmentData* data = FindFragmentData(fragments, name);
        assert(data && "a fragment of the library order is missing from its group");
        // With asserts compiled out, a name without a description is passed over, and the library
        // then holds one node fewer.
        if (data) {
            NiMaterialFragmentNodePtr fragment = MakeFragment(*data);
            library->AddNode(fragment);
        }
    }
    return library;
}
