// Standard fragments that compute one light's shadow factor from a shadow map: 1.0 lit, 0.0
// shadowed, values between for the filtered forms. Forms for directional lights (plain, variance,
// percentage-closer filtered), spot lights (the same three) and point lights (cube map); the
// filtered forms have a 2x2 block for ps_2_0 and a 4x4 block for ps_3_0 and later.
//
// The texts share their steps (projection, variance test, filters), which are put together here.
// Per-pixel choices are written as selected values, not branches: the filters and the lookups
// then stay out of flow control.
#include "engine/material/NiStandardFragmentData.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// --- steps shared by the texts (indented for the inside of the light-type branch) -------------

// Directional forms: ShadowUV, fDepth and bOutside from the light's projection.
constexpr const char* DIRECTIONAL_PROJECTION = R"(
        float4 LightProjPos = mul(WorldPos, WorldToLightProjMat);
        float2 ShadowUV = 0.5 * LightProjPos.xy / LightProjPos.w + float2(0.5, 0.5);
        ShadowUV.y = 1.0 - ShadowUV.y;
        float fDepth = LightProjPos.z / LightProjPos.w;
        // Points outside the map are lit.
        bool bOutside = any(saturate(ShadowUV) - ShadowUV);
)";

// Spot forms: bInCone, then ShadowUV and the biased, clamped fDepth (no outside test).
constexpr const char* SPOT_PROJECTION = R"(
        // Pixels outside the cone, or on its edge, are shadowed.
        float3 LightToPixel = normalize(WorldPos.xyz - LightPos);
        bool bInCone = dot(LightDirection, LightToPixel) > CosOfCutoff;

        float4 LightProjPos = mul(WorldPos, WorldToLightProjMat);
        float3 ProjPos = LightProjPos.xyz / LightProjPos.w;
        float2 ShadowUV = 0.5 * ProjPos.xy + float2(0.5, 0.5);
        ShadowUV.y = 1.0 - ShadowUV.y;
        float fDepth = clamp(ProjPos.z - ShadowBias, 0.0, 1.0);
)";

// Variance test of fDepth against the map's mean depth and mean squared depth: fVarianceTest.
constexpr const char* VARIANCE_TEST = R"(
        float2 Moments = tex2D(ShadowMap, ShadowUV).rg;
        float fVariance = min(1.0, max(0.0, Moments.g - Moments.r * Moments.r + ShadowVSMPowerEpsilon.y));
        float fDelta = fDepth - Moments.r;
        float fVarianceTest = pow(fVariance / (fVariance + fDelta * fDelta), ShadowVSMPowerEpsilon.x);
)";

// 2x2 bilinear filter at ShadowUV: fFiltered. LIT is the comparison of fDepth with a sample.
std::string Filter2x2(const char* lit)
{
    auto sample = [lit](const char* offset) {
        return std::string("(fDepth ") + lit + " tex2D(ShadowMap, ShadowUV + " + offset + ").r) ? 1.0 : 0.0;\n";
    };
    return std::string(R"(
        // One texel step, the same along both axes.
        float fTexel = 1.0 / ShadowMapSize.x;
        float2 Lerps = frac(ShadowUV * ShadowMapSize);
)") + "        float fLit00 = " +
           sample("float2(0.0, 0.0)") + "        float fLit10 = " + sample("float2(fTexel, 0.0)") +
           "        float fLit01 = " + sample("float2(0.0, fTexel)") + "        float fLit11 = " +
           sample("float2(fTexel, fTexel)") +
           "        float fFiltered = lerp(lerp(fLit00, fLit10, Lerps.x), lerp(fLit01, fLit11, Lerps.x), Lerps.y);\n";
}

// 4x4 filter starting at ShadowUV, the row loop written out (a loop made compilation slow):
// fFiltered. LIT is the comparison of fDepth with a sample.
std::string Filter4x4(const char* lit)
{
    std::string text = R"(
        // One texel step, the same along both axes.
        float fTexel = 1.0 / ShadowMapSize.x;
        // The outer columns and rows count by how much of them the filter covers.
        float fX = frac(ShadowUV.x * ShadowMapSize.x);
        float fY = frac(ShadowUV.y * ShadowMapSize.y);
        float4 ColumnWeights = float4(1.0 - fX, 1.0, 1.0, fX);
        float4 RowWeights = float4(1.0 - fY, 1.0, 1.0, fY);
        float4 Lit;
        float fSum = 0.0;
)";
    const char* rowWeight[] = {"x", "y", "z", "w"};
    const char* step[] = {"0.0", "fTexel", "2.0 * fTexel", "3.0 * fTexel"};
    for (int row = 0; row < 4; ++row) {
        text += std::string("\n        // Row ") + std::to_string(row) + "\n";
        for (int column = 0; column < 4; ++column) {
            text += std::string("        Lit.") + rowWeight[column] + " = (fDepth " + lit +
                    " tex2D(ShadowMap, ShadowUV + float2(" + step[column] + ", " + step[row] +
                    ")).r) ? 1.0 : 0.0;\n";
        }
        text += std::string("        fSum += RowWeights.") + rowWeight[row] + " * dot(Lit, ColumnWeights);\n";
    }
    text += R"(
        float4 Ones = float4(1.0, 1.0, 1.0, 1.0);
        float fFiltered = fSum / (dot(RowWeights, Ones) * dot(ColumnWeights, Ones));
)";
    return text;
}

// A directional form: other light types are fully shadowed.
std::string DirectionalForm(const std::string& steps, const char* result)
{
    return std::string(R"(
    // Directional lights only: other light types are fully shadowed.
    ShadowOut = 0.0;
    if (LightType == 0)
    {)") + DIRECTIONAL_PROJECTION +
           steps + "        ShadowOut = " + result + ";\n    }\n    ";
}

// A spot form: other light types are lit.
std::string SpotForm(const std::string& steps, const char* result)
{
    return std::string(R"(
    // Spot lights only: other light types are lit.
    ShadowOut = 1.0;
    if (LightType == 2)
    {)") + SPOT_PROJECTION +
           steps + "        ShadowOut = bInCone ? " + result + " : 0.0;\n    }\n    ";
}

std::string ShadowMapText()
{
    return DirectionalForm("        float fStored = tex2D(ShadowMap, ShadowUV).r;\n",
                           "(fStored > fDepth - ShadowBias || bOutside) ? 1.0 : 0.0");
}

std::string VsmShadowMapText()
{
    return DirectionalForm(VARIANCE_TEST, "(fDepth - ShadowBias <= Moments.r || bOutside) ? 1.0 : fVarianceTest");
}

std::string PcfShadowMapText(bool wide)
{
    // A sample is lit when the biased depth lies strictly in front of it.
    const std::string bias = "\n        fDepth -= ShadowBias;";
    return DirectionalForm(bias + (wide ? Filter4x4("<") : Filter2x2("<")), "bOutside ? 1.0 : fFiltered");
}

std::string SpotShadowMapText()
{
    return SpotForm("        float fLit = (tex2D(ShadowMap, ShadowUV).r < fDepth) ? 0.0 : 1.0;\n", "fLit");
}

std::string SpotVsmShadowMapText()
{
    // The lit test takes the bias off the already biased depth once more.
    return SpotForm(std::string(VARIANCE_TEST) +
                        "        float fLit = (fDepth - ShadowBias <= Moments.r) ? 1.0 : fVarianceTest;\n",
                    "fLit");
}

std::string SpotPcfShadowMapText(bool wide)
{
    // A sample is lit when the depth lies in front of it or on it. The 4x4 filter starts one
    // texel before the pixel's position.
    const std::string start =
        "\n        ShadowUV -= float2(1.0 / ShadowMapSize.x, 1.0 / ShadowMapSize.y);";
    return SpotForm(wide ? start + Filter4x4("<=") : Filter2x2("<="), "fFiltered");
}

constexpr const char* SHADOW_CUBE_MAP = R"(
    // Point lights only: other light types are lit.
    ShadowOut = 1.0;
    if (LightType == 1)
    {
        float3 LightToPixel = WorldPos.xyz - LightPos;
        LightToPixel.z = -LightToPixel.z;
        float fStored = texCUBE(ShadowMap, normalize(LightToPixel)).r;
        // ShadowBias scales the light distance into the map's depth units. A stored depth of 0
        // counts as lit.
        float fScaledDepth = length(LightToPixel) * ShadowBias;
        ShadowOut = (fStored == 0.0 || fStored > fScaledDepth) ? 1.0 : 0.0;
    }
    )";

constexpr const char* SHADOW_DESCRIPTION = R"(
    This fragment calculates the shadow coefficient.
    )";

// The filtered forms: a 2x2 block for ps_2_0 on Direct3D 9, a 4x4 block for ps_3_0 and later.
constexpr const char* FILTER_2X2_PLATFORMS = "DX9";
constexpr const char* FILTER_2X2_TARGETS = "ps_2_0";
constexpr const char* FILTER_4X4_PLATFORMS = "DX9/D3D10/Xenon/PS3";
constexpr const char* FILTER_4X4_TARGETS = "ps_3_0/ps_4_0";

// Resources every form has, in table order around the form's own.
const NiStandardResourceData WORLD_POS = {"WorldPos", "float4", "Position", "World"};
const NiStandardResourceData LIGHT_TYPE = {"LightType", "int", "LightType", nullptr, "(0)"};
const NiStandardResourceData SHADOW_MAP_2D = {"ShadowMap", "sampler2D", "Texture"};
const NiStandardResourceData SHADOW_MAP_CUBE = {"ShadowMap", "samplerCUBE", "Texture"};
const NiStandardResourceData SHADOW_MAP_SIZE = {"ShadowMapSize", "float2", nullptr, nullptr, "(512,512)"};
const NiStandardResourceData WORLD_TO_LIGHT = {"WorldToLightProjMat", "float4x4"};
const NiStandardResourceData DIRECTIONAL_BIAS = {"ShadowBias", "float", nullptr, nullptr, "(0.005)"};
const NiStandardResourceData SPOT_BIAS = {"ShadowBias", "float", nullptr, nullptr, "(0.0005)"};
const NiStandardResourceData VSM_POWER_EPSILON = {"ShadowVSMPowerEpsilon", "float2", nullptr, nullptr, "(10.0, 0.001)"};
const NiStandardResourceData LIGHT_DIRECTION = {"LightDirection", "float3", "LightDirection", nullptr, "(1.0, 0.0, 0.0)"};
const NiStandardResourceData LIGHT_POS = {"LightPos", "float3", "Position", "Light"};
const NiStandardResourceData COS_OF_CUTOFF = {"CosOfCutoff", "float", nullptr, nullptr, "(0.0)"};
const NiStandardResourceData SHADOW_OUT = {"ShadowOut", "float", "Shadow"};

NiStandardFragmentData Shadow(const char* name, std::vector<NiStandardResourceData> inputs,
                              std::vector<NiStandardCodeBlockData> blocks)
{
    return {"Pixel", name, SHADOW_DESCRIPTION, std::move(inputs), {SHADOW_OUT}, std::move(blocks)};
}

std::vector<NiStandardResourceData> DirectionalInputs(bool variance)
{
    std::vector<NiStandardResourceData> inputs = {WORLD_POS,       LIGHT_TYPE,      SHADOW_MAP_2D,
                                                  SHADOW_MAP_SIZE, WORLD_TO_LIGHT, DIRECTIONAL_BIAS};
    if (variance) {
        inputs.push_back(VSM_POWER_EPSILON);
    }
    return inputs;
}

std::vector<NiStandardResourceData> SpotInputs(bool variance)
{
    std::vector<NiStandardResourceData> inputs = {WORLD_POS,     LIGHT_TYPE,     SHADOW_MAP_2D,
                                                  SHADOW_MAP_SIZE, LIGHT_DIRECTION, LIGHT_POS,
                                                  COS_OF_CUTOFF, WORLD_TO_LIGHT, SPOT_BIAS};
    if (variance) {
        inputs.push_back(VSM_POWER_EPSILON);
    }
    return inputs;
}

} // namespace

void AppendShadowFragments(NiStandardFragmentDataList& fragments)
{
    fragments.push_back(Shadow("ShadowMap", DirectionalInputs(false),
                           {{STANDARD_FRAGMENT_PLATFORMS, STANDARD_PIXEL_TARGETS, ShadowMapText()}}));
    fragments.push_back(Shadow("VSMShadowMap", DirectionalInputs(true),
                           {{STANDARD_FRAGMENT_PLATFORMS, STANDARD_PIXEL_TARGETS, VsmShadowMapText()}}));
    fragments.push_back(Shadow("PCFShadowMap", DirectionalInputs(false),
                           {{FILTER_2X2_PLATFORMS, FILTER_2X2_TARGETS, PcfShadowMapText(false)},
                            {FILTER_4X4_PLATFORMS, FILTER_4X4_TARGETS, PcfShadowMapText(true)}}));
    fragments.push_back(Shadow("SpotShadowMap", SpotInputs(false),
                           {{STANDARD_FRAGMENT_PLATFORMS, STANDARD_PIXEL_TARGETS, SpotShadowMapText()}}));
    fragments.push_back(Shadow("SpotVSMShadowMap", SpotInputs(true),
                           {{STANDARD_FRAGMENT_PLATFORMS, STANDARD_PIXEL_TARGETS, SpotVsmShadowMapText()}}));
    fragments.push_back(Shadow("ShadowCubeMap",
                           {WORLD_POS, LIGHT_TYPE, SHADOW_MAP_CUBE, SHADOW_MAP_SIZE, LIGHT_POS, SPOT_BIAS},
                           {{STANDARD_FRAGMENT_PLATFORMS, STANDARD_PIXEL_TARGETS, SHADOW_CUBE_MAP}}));
    fragments.push_back(Shadow("SpotPCFShadowMap", SpotInputs(false),
                           {{FILTER_2X2_PLATFORMS, FILTER_2X2_TARGETS, SpotPcfShadowMapText(false)},
                            {FILTER_4X4_PLATFORMS, FILTER_4X4_TARGETS, SpotPcfShadowMapText(true)}}));
}
