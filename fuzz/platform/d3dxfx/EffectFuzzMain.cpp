// Our effect compiler's fuzz executable: effect text read at the effect level (parameters with
// semantics, annotations and values, sampler states, techniques, passes with their states and shader
// assignments), then every base-effect query the shader library makes of an effect asked of the
// result. The HLSL compile of the passes' shaders is D3DX's and stays out (it would make each input
// slow). Faults: a crash, an escaped exception, and a query that writes more values than it was
// asked for.
#include "fuzz/support/FuzzDriver.h"

#include "platform/d3dxfx/FxEffect.h"
#include "platform/d3dxfx/FxParser.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Weights is the widest case here: three elements of one row by four columns make 12 values, and
// its max annotation is an array of the same shape.
constexpr char kParameters[] = R"(
float Gain : ATTRIBUTE < string desc = "How strong"; float min = 0.5; float max = 2.0; bool hidden = true; > = 1.25;
int Count < int uimin = 1; > = 7;
bool Enabled = true;
float3 Tint : COLOR < string UIWidget = "colorswatch"; > = {0.25, 0.5, 0.75};
float4x4 WorldViewProj : WORLDVIEWPROJECTION;
row_major float3x3 Basis = {1, 2, 3, 4, 5, 6, 7, 8, 9};
float4 Weights[3] < float4 max[3] = {1,1,1,1, 2,2,2,2, 3,3,3,3}; > = {1,2,3,4, 5,6,7,8, 9,10,11,12};
texture BaseMap < string NTM = "base"; int NTMIndex = 2; >;
sampler2D BaseSampler = sampler_state { Texture = <BaseMap>; MinFilter = Linear; AddressU = Clamp; };
string Note = "hello";
)";

// Covers a pass without a name, a null pixel shader and annotations on both a technique and a
// pass. WorldViewProj is declared here as well as in kParameters, so the seed that joins the two
// texts declares it twice.
constexpr char kTechniques[] = R"(
float4x4 WorldViewProj : WORLDVIEWPROJECTION;
float4 Colour < string UIWidget = "color"; > = {1, 0, 0, 1};
float4 VS(float4 position : POSITION) : POSITION { return mul(position, WorldViewProj); }
float4 PS() : COLOR { return Colour; }
technique Lit < string shadername = "Lit"; int implementation = 1; >
{
    pass First < string note = "one"; > { ZEnable = true; VertexShader = compile vs_2_0 VS(); PixelShader = compile ps_2_0 PS(); }
    pass Second { AlphaBlendEnable = false; SrcBlend = SrcAlpha; VertexShader = compile vs_2_0 VS(); PixelShader = null; }
}
technique Plain { pass { CullMode = None; } }
)";

// Copies the characters without the terminating zero, since inputs carry their own length.
fuzz::Bytes Text(const char* text)
{
    return fuzz::Bytes(text, text + std::char_traits<char>::length(text));
}

std::vector<fuzz::Bytes> EffectSeeds()
{
    return {Text(kParameters), Text(kTechniques), Text((std::string(kParameters) + kTechniques).c_str())};
}

// Reads a parameter's values through the typed getters into room for exactly the count it states,
// with a guard after it.
void ReadValues(ID3DXEffectCompiler& effect, D3DXHANDLE parameter)
{
    // Serves annotations as well as parameters, because both are reached through the same kind of
    // handle.
    D3DXPARAMETER_DESC desc = {};
    if (FAILED(effect.GetParameterDesc(parameter, &desc))) {
        fuzz::Fail("a parameter handle has no description");
    }
    // Elements is 0 for a parameter that is not an array, and counts as one here. A float4x4 gives
    // 4 * 4 * 1 = 16, and float4 Weights[3] gives 1 * 4 * 3 = 12.
    const UINT count = desc.Rows * desc.Columns * (desc.Elements ? desc.Elements : 1);
    // The limit of 1048576 values holds the buffer below to about 4 MB.
    if (count > (1u << 20)) {
        fuzz::Fail("a parameter states %u values", count);
    }
    constexpr uint32_t kGuard = 0x5A5A5A5Au;
    // One word more than the stated count, with the guard value in every word. FLOAT, INT and BOOL
    // are each four bytes, so the same room serves all three getters and index count is the first
    // word past their values.
    std::vector<uint32_t> room(count + 1, kGuard);
    // Runs after each getter, so that the failure names the one that overran.
    const auto check = [&](const char* getter) {
        if (room[count] != kGuard) {
            fuzz::Fail("%s wrote past the %u values the parameter states", getter, count);
        }
    };
    (void)effect.GetFloatArray(parameter, reinterpret_cast<FLOAT*>(room.data()), count);
    check("GetFloatArray");
    (void)effect.GetIntArray(parameter, reinterpret_cast<INT*>(room.data()), count);
    check("GetIntArray");
    (void)effect.GetBoolArray(parameter, reinterpret_cast<BOOL*>(room.data()), count);
    check("GetBoolArray");
    const char* text = nullptr;
    // Measuring the length walks the string to its terminator, so the returned pointer is really
    // read.
    if (SUCCEEDED(effect.GetString(parameter, &text)) && text) {
        (void)std::char_traits<char>::length(text);
    }
    // Recurses into each annotation, which gets the same guarded reads. The recursion ends at a
    // handle that states no annotations.
    for (UINT i = 0; i < desc.Annotations; ++i) {
        if (D3DXHANDLE annotation = effect.GetAnnotation(parameter, i)) {
            ReadValues(effect, annotation);
        }
    }
    // The lookup starts at the top level even when the handle is an annotation, so it may find
    // nothing or another parameter; the result is not used.
    if (desc.Name) {
        (void)effect.GetParameterByName(nullptr, desc.Name);
    }
    if (desc.Semantic) {
        (void)effect.GetParameterBySemantic(nullptr, desc.Semantic);
    }
}

bool RunEffect(const fuzz::Bytes& input)
{
    const std::string text(input.begin(), input.end());
    auto data = std::make_unique<fx::FxEffectData>();
    std::string error;
    // Text the parser refuses is an ordinary outcome, not a fault: the reason is noted and the
    // input counts as not taken. The unique_ptr frees the partly filled data on that return.
    if (!fx::ParseEffectText(text, {"input.fx"}, *data, error)) {
        fuzz::Note("refused: %s", error.c_str());
        return false;
    }
    // Takes over the parsed data. The effect is a COM object, ended by Release below rather than
    // by delete, so a new early return after this line must release it too.
    fx::FxEffectCompiler* effect = new fx::FxEffectCompiler(std::move(data));
    D3DXEFFECT_DESC desc = {};
    if (FAILED(effect->GetDesc(&desc))) {
        fuzz::Fail("an effect read has no description");
    }
    // Valid indexes stop one short of the count. The call after the loop asks for the next one,
    // index 10 when there are ten parameters, to exercise the out-of-range path; its answer is
    // ignored.
    for (UINT i = 0; i < desc.Parameters; ++i) {
        ReadValues(*effect, effect->GetParameter(nullptr, i));
    }
    (void)effect->GetParameter(nullptr, desc.Parameters);
    for (UINT t = 0; t < desc.Techniques; ++t) {
        D3DXHANDLE technique = effect->GetTechnique(t);
        D3DXTECHNIQUE_DESC techniqueDesc = {};
        // The index came from the effect's own count, so a missing description means the count and
        // the contents disagree, which is reported as a fault. Passes are held to the same rule.
        if (FAILED(effect->GetTechniqueDesc(technique, &techniqueDesc))) {
            fuzz::Fail("technique %u has no description", t);
        }
        if (techniqueDesc.Name) {
            (void)effect->GetTechniqueByName(techniqueDesc.Name);
        }
        for (UINT a = 0; a < techniqueDesc.Annotations; ++a) {
            ReadValues(*effect, effect->GetAnnotation(technique, a));
        }
        for (UINT p = 0; p < techniqueDesc.Passes; ++p) {
            D3DXHANDLE pass = effect->GetPass(technique, p);
            D3DXPASS_DESC passDesc = {};
            if (FAILED(effect->GetPassDesc(pass, &passDesc))) {
                fuzz::Fail("pass %u of technique %u has no description", p, t);
            }
            // Pass annotations go through ReadValues like those of parameters and techniques; in
            // kTechniques, pass First has one and pass Second none.
            for (UINT a = 0; a < passDesc.Annotations; ++a) {
                ReadValues(*effect, effect->GetAnnotation(pass, a));
            }
        }
    }
    effect->Release();
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    fuzz::Target effect;
    effect.name = "fx";
    effect.what = "effect text (our compiler's reading): parameters, annotations, techniques, passes, every query";
    effect.makeSeeds = EffectSeeds;
    // Needs no setUp or tearDown, because each run builds its effect from the input and releases
    // it before returning.
    effect.run = RunEffect;
    return fuzz::RunFuzzTargets(argc, argv, {effect});
}
