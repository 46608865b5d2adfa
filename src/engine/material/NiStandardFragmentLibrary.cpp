// CreateStandardFragmentLibrary: the library order and the turning of fragment descriptions into
// fragment nodes. The fragments themselves are in NiStandardFragmentLibrary_<group>.cpp.
#include "engine/material/NiStandardFragmentLibrary.h"

#include "engine/main/NiMaterialResource.h"
#include "engine/material/NiFragmentCodeBlock.h"
#include "engine/material/NiMaterialFragmentNode.h"
#include "engine/material/NiStandardFragmentSpec.h"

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
static_assert(std::size(LIBRARY_ORDER) == STANDARD_FRAGMENT_COUNT);

NiMaterialResourcePtr MakeResource(const NiStandardResourceSpec& spec)
{
    NiMaterialResourcePtr resource = new NiMaterialResource();
    resource->SetType(spec.type);
    resource->SetSemantic(spec.semantic);
    resource->SetLabel(spec.label);
    resource->SetVariable(spec.variable);
    resource->SetDefaultValue(spec.defaultValue);
    resource->SetCount(spec.count);
    return resource;
}

NiMaterialFragmentNodePtr MakeFragment(const NiStandardFragmentSpec& spec)
{
    NiMaterialFragmentNodePtr fragment = new NiMaterialFragmentNode();
    fragment->SetNodeType(spec.type);
    fragment->SetName(spec.name.c_str());
    fragment->SetDescription(spec.description.c_str());
    for (const NiStandardResourceSpec& input : spec.inputs) {
        NiMaterialResourcePtr resource = MakeResource(input);
        fragment->AddInputResource(resource);
    }
    for (const NiStandardResourceSpec& output : spec.outputs) {
        NiMaterialResourcePtr resource = MakeResource(output);
        fragment->AddOutputResource(resource);
    }
    for (const NiStandardCodeBlockSpec& blockSpec : spec.blocks) {
        NiFragmentCodeBlockPtr block = new NiFragmentCodeBlock();
        block->SetLanguage(STANDARD_FRAGMENT_LANGUAGE);
        block->SetPlatform(blockSpec.platforms);
        block->SetTarget(blockSpec.targets);
        block->SetText(blockSpec.text.c_str());
        fragment->AddCodeBlock(block);
    }
    return fragment;
}

const NiStandardFragmentSpec* FindSpec(const NiStandardFragmentSpecs& specs, const char* name)
{
    for (const NiStandardFragmentSpec& spec : specs) {
        if (spec.name == name) {
            return &spec;
        }
    }
    return nullptr;
}

} // namespace

NiFragmentLibrary* CreateStandardFragmentLibrary()
{
    NiStandardFragmentSpecs specs;
    specs.reserve(STANDARD_FRAGMENT_COUNT);
    AppendGeometryFragments(specs);
    AppendTextureFragments(specs);
    AppendViewFragments(specs);
    AppendLightingFragments(specs);
    AppendArithmeticFragments(specs);
    AppendShadowFragments(specs);
    assert(specs.size() == STANDARD_FRAGMENT_COUNT && "every group's fragments are in the library order");

    auto* library = new NiFragmentLibrary(1);
    for (const char* name : LIBRARY_ORDER) {
        const NiStandardFragmentSpec* spec = FindSpec(specs, name);
        assert(spec && "a fragment of the library order is missing from its group");
        if (spec) {
            NiMaterialFragmentNodePtr fragment = MakeFragment(*spec);
            library->AddNode(fragment);
        }
    }
    return library;
}
