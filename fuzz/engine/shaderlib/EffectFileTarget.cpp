// The effect-file target: effect text read by our effect compiler as start-up reads a shader folder's
// ".fx" file without a device, then handed to an engine effect file, which parses every parameter and
// technique into its bindings, attributes, global constants and technique sets (the engine's effect-file
// parser). Every set, technique and parameter is then asked what the effect library asks. Faults: a
// crash or tracker report, a parameter or technique reached that the counts deny, and engine objects
// left alive after the input.
#include "ShaderLibTargets.h"

#include "engine/dx9/NiDX9RendererLibrary.h"
#include "engine/shaderlib/NiD3DXEffectFile.h"
#include "engine/shaderlib/NiD3DXEffectParamBinding.h"
#include "engine/shaderlib/NiD3DXEffectParser.h"
#include "engine/shaderlib/NiD3DXEffectTechnique.h"
#include "engine/shaderlib/NiShaderInfo.h"
#include "fuzz/engine/support/EngineFuzzEnvironment.h"
#include "platform/d3dxfx/FxEffect.h"
#include "platform/d3dxfx/FxParser.h"
#include "support/engine/TestShaderRegistry.h"

#include <memory>
#include <string>
#include <vector>

namespace shaderlib_fuzz {

namespace {

// Effect texts of every kind of parameter the parser describes: predefined semantics with their
// decorations, lights and other objects with and without indices, attributes with colours, ranges and
// arrays, texture maps, global constants, and techniques with the engine's annotations.
constexpr const char* kEffectTexts[] = {
    R"(float4x4 A : WorldViewProjIT;
float4x4 B : ViewI;
float4x4 C : WORLDTRANSPOSE;
float4x4 D : NoSuchThing;
float4x4 Bones[20] : SKINBONEMATRIX3;
float Time : TIME;
)",
    R"(float4 P0 : Position < string Object = "PointLight"; >;
float4 P5 : Position < string Object = "PointLight"; int ObjectIndex = 5; >;
float4 P2 < string Object = "pointlight"; string ObjectProperty = "Diffuse"; string Usage = "Undimmed"; >;
float4 D0 : Direction < string Object = "DirectionalLight"; string Space = "Model"; >;
float4x4 S0 : WorldProjection < string Object = "SpotLight"; int ObjectIndex = 2; >;
)",
    R"(float3 Tint : ATTRIBUTE < string UIWidget = "colorswatch"; > = {0.5, 0.25, 1};
float Flat : ATTRIBUTE < float min = 1; float max = 1; > = 1;
float Ranged : ATTRIBUTE < float min = 0; float max = 4; string desc = "Strength"; bool hidden = true; > = 2;
int Steps < string VarType = "attribute"; int min = 1; int max = 8; > = 3;
float3 Offsets[2] : ATTRIBUTE < float3 max[2] = {1,1,1, 2,2,2}; > = {1,2,3, 4,5,6};
bool Shiny : ATTRIBUTE = true;
float4x4 Frame : ATTRIBUTE;
)",
    R"(texture BaseMap < string NTM = "base"; int NTMIndex = 0; >;
texture Glow < string NTM = "glow"; >;
texture Extra < string NTM = "shader"; int NTMIndex = 3; >;
texture Loose;
texture File < string ResourceName = "Textures\\noise.dds"; >;
float3 SunDir < string VarType = "GLOBAL"; > = {1, 2, 3};
float2 Pair : GLOBAL = {4, 5};
float Many[300];
)",
    R"(float4x4 WorldViewProj : WORLDVIEWPROJECTION;
float4 Colour < string VarType = "attribute"; > = {1, 0, 0, 1};
float4 VS(float4 p : POSITION) : POSITION { return mul(p, WorldViewProj); }
float4 PS() : COLOR { return Colour; }
technique Old < string NBTMethod = "max"; int Implementation = 2; string ShaderName = "Glass"; bool UsesNiRenderState = true; string Description = "glass"; int BonesPerPartition = 30; >
{ pass A { VertexShader = compile vs_2_0 VS(); } pass B { VertexShader = compile vs_3_0 VS(); PixelShader = compile ps_2_0 PS(); } }
technique Plain < string NBTMethod = "ATI"; int NBTSourceUV = 1; bool UsesNiLightState = true; > { pass P { } }
technique Lit < string shadername = "Glass"; int implementation = 0; bool SoftwareVP = true; > { pass P { CullMode = None; } }
)",
};

std::vector<fuzz::Bytes> EffectSeeds()
{
    std::vector<fuzz::Bytes> seeds;
    for (const char* text : kEffectTexts) {
        seeds.emplace_back(text, text + std::char_traits<char>::length(text));
    }
    return seeds;
}

NiPointer<test::TestShaderRegistry> g_registry;

// What the effect library asks of a parsed file.
void UseFile(NiD3DXEffectFile& file)
{
    for (NiShaderInfo* info = file.GetFirstShaderInfo(); info != nullptr; info = file.GetNextShaderInfo()) {
        (void)info->GetImplementationCount();
        for (uint32_t i = 0; i <= info->GetRequirementInfoCount(); ++i) {
            (void)info->GetRequirementInfo(i);
        }
        (void)info->GetAttributeInfoCount();
    }
    for (NiD3DXEffectTechnique* technique = file.GetFirstTechnique(); technique != nullptr;
         technique = file.GetNextTechnique()) {
        if (file.GetTechniqueSet(technique->GetShaderName() ? technique->GetShaderName() : "") == nullptr &&
            technique->GetShaderName() != nullptr) {
            fuzz::Fail("technique %s is in no set of its shader name", technique->GetName() ? technique->GetName() : "");
        }
        (void)technique->AllPassesHaveVertexShaders();
        (void)technique->AnyPassHasPixelShader();
        uint32_t parameters = 0;
        for (NiD3DXEffectParamBinding* parameter = technique->GetFirstParameter(); parameter != nullptr;
             parameter = technique->GetNextParameter()) {
            ++parameters;
        }
        if (parameters != technique->GetParameterCount()) {
            fuzz::Fail("a technique walks %u parameters of %u", parameters, technique->GetParameterCount());
        }
    }
    for (uint32_t i = 0; i < file.GetParameterCount(); ++i) {
        NiD3DXEffectParamBinding* parameter = file.GetParameter(i);
        if (parameter == nullptr) {
            fuzz::Fail("parameter %u of %u is missing", i, file.GetParameterCount());
        }
        (void)parameter->GetKind();
        (void)parameter->GetElementCount();
    }
}

bool RunEffectFile(const fuzz::Bytes& input)
{
    const std::string text(input.begin(), input.end());
    auto data = std::make_unique<fx::FxEffectData>();
    std::string error;
    if (!fx::ParseEffectText(text, {"input.fx"}, *data, error)) {
        fuzz::Note("refused: %s", error.c_str());
        return false;
    }
    const uint32_t before = engine_fuzz::LiveObjects();
    bool parsed = false;
    {
        NiD3DXEffectFile file;
        file.SetName("input.fx");
        // The file takes the effect's one reference over.
        parsed = file.SetD3DXEffect(new fx::FxEffectCompiler(std::move(data)), nullptr);
        if (parsed) {
            UseFile(file);
        }
    }
    NiD3DXEffectParamBinding::ReleaseScratchBuffers();
    engine_fuzz::CheckNothingLeft(before);
    return parsed;
}

} // namespace

fuzz::Target EffectFileTarget()
{
    fuzz::Target target;
    target.name = "fx-file";
    target.what = "effect text through the engine's effect-file parser: bindings, attributes, globals, technique sets";
    target.makeSeeds = EffectSeeds;
    target.run = RunEffectFile;
    target.setUp = [] {
        engine_fuzz::StartEngine({NiDX9RendererLibraryInstall});
        g_registry = new test::TestShaderRegistry();
        NiD3DXEffectParser::CreateObjectPropertyTable();
    };
    target.tearDown = [] {
        NiD3DXEffectParser::DestroyObjectPropertyTable();
        g_registry = nullptr;
        engine_fuzz::StopEngine();
    };
    return target;
}

} // namespace shaderlib_fuzz
