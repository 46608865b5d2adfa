// Our effects on a device: validation, which parameters a technique reads, the passes applied
// through a state manager (states, shaders, textures, constants laid out as the constant tables
// say) or straight to the device, and the choice of compiler for effect text and binaries.
#include "platform/d3dxfx/D3DXFxCompiler.h"

#include "support/TestWindow.h"

#include <gtest/gtest.h>

#include <d3dx9.h>

#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Keeps what an effect asks of it, by kind.
class RecordingStateManager : public ID3DXEffectStateManager {
public:
    // The out pointer is nulled before the refusal, as COM asks, so a caller that ignores the
    // result does not go on with a stale pointer.
    STDMETHOD(QueryInterface)(REFIID, void** object) override
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHOD_(ULONG, AddRef)() override { return ++refs; }
    // Nothing is deleted when the count falls. The tests make the manager as a local variable, so
    // its scope decides its lifetime and the count is there only to be checked.
    STDMETHOD_(ULONG, Release)() override { return --refs; }
    // Kinds of state that no test looks at are accepted and dropped. They still answer S_OK,
    // because an error code could make the effect report a failed pass.
    STDMETHOD(SetTransform)(D3DTRANSFORMSTATETYPE, const D3DMATRIX*) override { return S_OK; }
    STDMETHOD(SetMaterial)(const D3DMATERIAL9*) override { return S_OK; }
    STDMETHOD(SetLight)(DWORD, const D3DLIGHT9*) override { return S_OK; }
    STDMETHOD(LightEnable)(DWORD, WINBOOL) override { return S_OK; }
    STDMETHOD(SetRenderState)(D3DRENDERSTATETYPE state, DWORD value) override
    {
        // A repeated state overwrites the earlier value, so the map shows the last value of each
        // state and neither the order nor the number of calls.
        renderStates[state] = value;
        return S_OK;
    }
    STDMETHOD(SetTexture)(DWORD stage, IDirect3DBaseTexture9* texture) override
    {
        // The pointer is kept only to be compared with the test's own texture, so no reference is
        // taken on it.
        textures[stage] = texture;
        return S_OK;
    }
    STDMETHOD(SetTextureStageState)(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override
    {
        // Stage and type together form the key, so the same type on two stages gives two entries.
        stageStates[{stage, type}] = value;
        return S_OK;
    }
    STDMETHOD(SetSamplerState)(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) override
    {
        samplerStates[{sampler, type}] = value;
        return S_OK;
    }
    STDMETHOD(SetNPatchMode)(FLOAT) override { return S_OK; }
    STDMETHOD(SetFVF)(DWORD) override { return S_OK; }
    STDMETHOD(SetVertexShader)(IDirect3DVertexShader9* shader) override
    {
        vertexShader = shader;
        return S_OK;
    }
    STDMETHOD(SetVertexShaderConstantF)(UINT start, const FLOAT* data, UINT count) override
    {
        // A register is four floats, so register start + i takes floats 4i to 4i + 3. With start 2
        // and count 2, register 2 gets floats 0 to 3 and register 3 gets floats 4 to 7. The values
        // are copied because the caller's array need not outlive the call.
        for (UINT i = 0; i < count; ++i)
            vertexFloats[start + i].assign(data + i * 4, data + i * 4 + 4);
        return S_OK;
    }
    STDMETHOD(SetVertexShaderConstantI)(UINT, const INT*, UINT) override { return S_OK; }
    STDMETHOD(SetVertexShaderConstantB)(UINT, const WINBOOL*, UINT) override { return S_OK; }
    STDMETHOD(SetPixelShader)(IDirect3DPixelShader9* shader) override
    {
        pixelShader = shader;
        return S_OK;
    }
    STDMETHOD(SetPixelShaderConstantF)(UINT start, const FLOAT* data, UINT count) override
    {
        // The same split as for vertex constants, kept in a map of its own because Direct3D 9
        // numbers vertex and pixel registers separately: register 0 exists in both.
        for (UINT i = 0; i < count; ++i)
            pixelFloats[start + i].assign(data + i * 4, data + i * 4 + 4);
        return S_OK;
    }
    STDMETHOD(SetPixelShaderConstantI)(UINT, const INT*, UINT) override { return S_OK; }
    STDMETHOD(SetPixelShaderConstantB)(UINT, const WINBOOL*, UINT) override { return S_OK; }

    // Starts at 1 for the test that owns the object. An effect that takes and returns its
    // references evenly brings it back to exactly 1.
    ULONG refs = 1;
    // Reading a missing key through operator[] yields 0. The values the tests expect in the state
    // maps are non-zero, so a state that the effect left out still fails its check.
    std::map<DWORD, DWORD> renderStates;
    std::map<std::pair<DWORD, DWORD>, DWORD> stageStates;
    std::map<std::pair<DWORD, DWORD>, DWORD> samplerStates;
    std::map<DWORD, IDirect3DBaseTexture9*> textures;
    // Holds one entry for each register written, so its size also tells a test whether more
    // registers were set than expected.
    std::map<UINT, std::vector<float>> vertexFloats;
    std::map<UINT, std::vector<float>> pixelFloats;
    // Null stands both for "never set" and for "set to null"; the tests do not tell the two apart.
    IDirect3DVertexShader9* vertexShader = nullptr;
    IDirect3DPixelShader9* pixelShader = nullptr;
};

// One text serves the whole fixture. Shaded has shaders and render states, Textured has only
// fixed-function states, and Broken names a state that does not exist, which the compiler must let
// through so that validation can refuse it. Unread is there because no shader reads it.
const char kEffect[] = R"(
float4x4 Transform;
float4 Colour = {0.25, 0.5, 0.75, 1.0};
float Unread = 3.0;
texture BaseMap;
sampler2D BaseSampler = sampler_state { Texture = <BaseMap>; MinFilter = Point; AddressU = Clamp; };

float4 VS(float4 Position : POSITION) : POSITION { return mul(Position, Transform); }
float4 PS() : COLOR { return Colour; }

technique Shaded
{
    pass P0
    {
        AlphaBlendEnable = TRUE;
        SrcBlend = SrcAlpha;
        DestBlend = InvSrcAlpha;
        CullMode = None;
        FogStart = 0.5;
        ColorWriteEnable = RED | GREEN;
        VertexShader = compile vs_2_0 VS();
        PixelShader = compile ps_2_0 PS();
    }
}
technique Textured
{
    pass P0
    {
        ColorOp[0] = SelectArg1;
        ColorArg1[0] = Texture;
        MinFilter[0] = Linear;
        Texture[0] = <BaseMap>;
    }
}
technique Broken
{
    pass P0 { NoSuchState = 1; }
}
)";

// Every test gets a device and a freshly compiled effect of its own, so parameters, the current
// technique and the state manager can be changed without touching the next test.
class FxEffectRuntime : public testing::Test {
protected:
    void SetUp() override
    {
        if (!m_kDevice.IsValid())
            GTEST_SKIP() << "no Direct3D 9 device on this display: " << m_kDevice.Error();
        ID3DXBuffer* errors = nullptr;
        // The array's size counts the terminating zero, and the 1 taken off keeps that zero out of
        // the text handed to the compiler.
        ASSERT_EQ(FxCreateEffect(m_kDevice.Device(), kEffect, sizeof(kEffect) - 1, nullptr, nullptr, 0, nullptr,
                                 &m_pkEffect, &errors),
                  S_OK)
            << (errors ? static_cast<const char*>(errors->GetBufferPointer()) : "");
        // Even a warning would leave a buffer here and fail the set-up, so the unknown state in
        // Broken has to compile without a message.
        ASSERT_EQ(errors, nullptr);
    }
    void TearDown() override
    {
        // The pointer can be null here, because gtest runs TearDown also after SetUp was skipped
        // or failed.
        if (m_pkEffect)
            m_pkEffect->Release();
    }

    // Destroyed with the fixture object, which is after TearDown, so the effect is released while
    // its device still exists.
    test::TestD3D9Device m_kDevice{64, 64};
    ID3DXEffect* m_pkEffect = nullptr;
};

TEST_F(FxEffectRuntime, ValidationNeedsKnownStatesAndADevice)
{
    EXPECT_EQ(m_pkEffect->ValidateTechnique(m_pkEffect->GetTechniqueByName("Shaded")), S_OK);
    EXPECT_EQ(m_pkEffect->ValidateTechnique(m_pkEffect->GetTechniqueByName("Textured")), S_OK);
    EXPECT_TRUE(FAILED(m_pkEffect->ValidateTechnique(m_pkEffect->GetTechniqueByName("Broken"))));

    ID3DXEffect* deviceless = nullptr;
    // A size of 0 is accepted for this zero-terminated text. The null device is fine for compiling
    // and reading the effect, and only the validation after it must fail.
    ASSERT_EQ(FxCreateEffect(nullptr, kEffect, 0, nullptr, nullptr, 0, nullptr, &deviceless, nullptr), S_OK);
    EXPECT_TRUE(FAILED(deviceless->ValidateTechnique(deviceless->GetTechniqueByName("Shaded"))));
    deviceless->Release();
}

TEST_F(FxEffectRuntime, AParameterIsUsedWhenAShaderOrAStateOfTheTechniqueReadsIt)
{
    D3DXHANDLE shaded = m_pkEffect->GetTechniqueByName("Shaded");
    D3DXHANDLE textured = m_pkEffect->GetTechniqueByName("Textured");
    // BaseMap appears twice on purpose: the same parameter is unused in Shaded, where no shader
    // samples it, and used in Textured, where a texture state names it. The answer therefore
    // depends on the technique and not on the parameter alone.
    const struct {
        const char* parameter;
        D3DXHANDLE technique;
        bool used;
    } cases[] = {
        {"Transform", shaded, true}, {"Colour", shaded, true},    {"Unread", shaded, false},
        {"BaseMap", shaded, false},  {"BaseMap", textured, true}, {"Colour", textured, false},
    };
    for (const auto& c : cases) {
        // The result is a Windows BOOL, in which any non-zero value means true, so it is compared
        // with 0 before it meets the bool of the table.
        EXPECT_EQ(m_pkEffect->IsParameterUsed(m_pkEffect->GetParameterByName(nullptr, c.parameter), c.technique) != 0,
                  c.used)
            << c.parameter;
    }
}

TEST_F(FxEffectRuntime, APassGoesThroughTheStateManagerWithConstantsPlacedByTheTables)
{
    RecordingStateManager manager;
    ASSERT_EQ(m_pkEffect->SetStateManager(&manager), S_OK);
    // Sixteen different values make a transposed or shifted layout visible. Register 0 must
    // receive column 0, which is 1, 5, 9, 13; a row-wise layout would deliver 1, 2, 3, 4.
    D3DXMATRIX transform(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    ASSERT_EQ(m_pkEffect->SetMatrix("Transform", &transform), S_OK);
    ASSERT_EQ(m_pkEffect->SetTechnique("Shaded"), S_OK);
    UINT passes = 0;
    // The flags tell the effect not to save the device's state at Begin, so there is nothing to
    // put back at End.
    ASSERT_EQ(m_pkEffect->Begin(&passes, D3DXFX_DONOTSAVESTATE | D3DXFX_DONOTSAVESHADERSTATE |
                                             D3DXFX_DONOTSAVESAMPLERSTATE),
              S_OK);
    EXPECT_EQ(passes, 1u);
    ASSERT_EQ(m_pkEffect->BeginPass(0), S_OK);

    EXPECT_EQ(manager.renderStates[D3DRS_ALPHABLENDENABLE], 1u);
    EXPECT_EQ(manager.renderStates[D3DRS_SRCBLEND], static_cast<DWORD>(D3DBLEND_SRCALPHA));
    EXPECT_EQ(manager.renderStates[D3DRS_DESTBLEND], static_cast<DWORD>(D3DBLEND_INVSRCALPHA));
    EXPECT_EQ(manager.renderStates[D3DRS_CULLMODE], static_cast<DWORD>(D3DCULL_NONE));
    const float half = 0.5f;
    DWORD halfBits;
    // A float render state travels as the bits of the float inside a DWORD. For 0.5 that is
    // 0x3F000000, where a plain conversion would give 0. Copying the bytes avoids a pointer cast
    // that breaks the aliasing rules.
    memcpy(&halfBits, &half, sizeof(halfBits));
    EXPECT_EQ(manager.renderStates[D3DRS_FOGSTART], halfBits);
    EXPECT_EQ(manager.renderStates[D3DRS_COLORWRITEENABLE],
              static_cast<DWORD>(D3DCOLORWRITEENABLE_RED | D3DCOLORWRITEENABLE_GREEN));
    EXPECT_NE(manager.vertexShader, nullptr);
    EXPECT_NE(manager.pixelShader, nullptr);
    // mul(Position, Transform) with a column-major matrix: register k holds column k.
    ASSERT_EQ(manager.vertexFloats.size(), 4u);
    for (UINT k = 0; k < 4; ++k) {
        EXPECT_EQ(manager.vertexFloats[k], (std::vector<float>{transform.m[0][k], transform.m[1][k],
                                                                transform.m[2][k], transform.m[3][k]}))
            << "register " << k;
    }
    // The pixel shader reads only Colour, so exactly one register may be written. Taking the first
    // entry of the map leaves the choice of register number to the compiler.
    ASSERT_EQ(manager.pixelFloats.size(), 1u);
    EXPECT_EQ(manager.pixelFloats.begin()->second, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));

    // A changed value reaches the shader at the next commit.
    const D3DXVECTOR4 red(1, 0, 0, 1);
    ASSERT_EQ(m_pkEffect->SetVector("Colour", &red), S_OK);
    ASSERT_EQ(m_pkEffect->CommitChanges(), S_OK);
    EXPECT_EQ(manager.pixelFloats.begin()->second, (std::vector<float>{1, 0, 0, 1}));
    EXPECT_EQ(m_pkEffect->EndPass(), S_OK);
    EXPECT_EQ(m_pkEffect->End(), S_OK);
    EXPECT_EQ(m_pkEffect->BeginPass(0), D3DERR_INVALIDCALL) << "outside Begin and End";
    // The manager must be detached inside the test: it dies when the test body ends, while the
    // effect lives on until TearDown and would otherwise be left with a pointer to a dead object.
    m_pkEffect->SetStateManager(nullptr);
    EXPECT_EQ(manager.refs, 1u) << "the effect gave its reference back";
}

// Stands outside the fixture because it needs a text with a row_major matrix, and therefore makes
// and releases its own device and effect.
TEST(FxEffectRuntimeLayout, ARowMajorMatrixTakesOneRowPerRegister)
{
    test::TestD3D9Device device(64, 64);
    if (!device.IsValid())
        GTEST_SKIP() << "no Direct3D 9 device on this display: " << device.Error();
    const char text[] = R"(
row_major float4x4 Rows;
float4 VS(float4 Position : POSITION) : POSITION { return mul(Position, Rows); }
technique T { pass P0 { VertexShader = compile vs_2_0 VS(); } }
)";
    ID3DXEffect* effect = nullptr;
    ASSERT_EQ(FxCreateEffect(device.Device(), text, 0, nullptr, nullptr, 0, nullptr, &effect, nullptr), S_OK);
    D3DXMATRIX rows(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    ASSERT_EQ(effect->SetMatrix("Rows", &rows), S_OK);
    RecordingStateManager manager;
    effect->SetStateManager(&manager);
    UINT passes = 0;
    ASSERT_EQ(effect->Begin(&passes, 0), S_OK);
    ASSERT_EQ(effect->BeginPass(0), S_OK);
    ASSERT_EQ(manager.vertexFloats.size(), 4u);
    // Register k now holds row k just as it lies in memory. Register 0 is 1, 2, 3, 4, where the
    // column-major test expects 1, 5, 9, 13 from the same sixteen numbers.
    for (UINT k = 0; k < 4; ++k) {
        EXPECT_EQ(manager.vertexFloats[k], (std::vector<float>(&rows.m[k][0], &rows.m[k][0] + 4))) << "register " << k;
    }
    effect->EndPass();
    effect->End();
    // Detached before the release, so that the effect has given up the local manager while both
    // still exist.
    effect->SetStateManager(nullptr);
    effect->Release();
}

TEST_F(FxEffectRuntime, FixedFunctionPassesSetStagesSamplersAndTheirTextures)
{
    IDirect3DTexture9* texture = nullptr;
    // One texel without content is enough, because the test compares the pointer and draws
    // nothing.
    ASSERT_EQ(m_kDevice.Device()->CreateTexture(1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), S_OK);
    ASSERT_EQ(m_pkEffect->SetTexture("BaseMap", texture), S_OK);
    RecordingStateManager manager;
    m_pkEffect->SetStateManager(&manager);
    ASSERT_EQ(m_pkEffect->SetTechnique("Textured"), S_OK);
    UINT passes = 0;
    ASSERT_EQ(m_pkEffect->Begin(&passes, 0), S_OK);
    ASSERT_EQ(m_pkEffect->BeginPass(0), S_OK);
    // The extra parentheses keep the preprocessor from splitting the macro's arguments at the
    // comma inside the braces.
    EXPECT_EQ((manager.stageStates[{0u, D3DTSS_COLOROP}]), static_cast<DWORD>(D3DTOP_SELECTARG1));
    EXPECT_EQ((manager.stageStates[{0u, D3DTSS_COLORARG1}]), static_cast<DWORD>(D3DTA_TEXTURE));
    EXPECT_EQ((manager.samplerStates[{0u, D3DSAMP_MINFILTER}]), static_cast<DWORD>(D3DTEXF_LINEAR));
    EXPECT_EQ(manager.textures[0], texture);
    EXPECT_EQ(manager.vertexShader, nullptr) << "a pass without shaders draws fixed function";
    m_pkEffect->EndPass();
    m_pkEffect->End();
    m_pkEffect->SetStateManager(nullptr);
    // The parameter is cleared first, so the effect no longer refers to the texture when the test
    // gives up its own reference.
    m_pkEffect->SetTexture("BaseMap", nullptr);
    texture->Release();
}

TEST_F(FxEffectRuntime, WithoutAStateManagerThePassReachesTheDevice)
{
    IDirect3DDevice9* device = m_kDevice.Device();
    // A start value that differs from the SrcAlpha of the pass. Without it, reading SrcAlpha back
    // would not prove that the pass wrote it.
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    ASSERT_EQ(m_pkEffect->SetTechnique("Shaded"), S_OK);
    UINT passes = 0;
    ASSERT_EQ(m_pkEffect->Begin(&passes, 0), S_OK);
    ASSERT_EQ(m_pkEffect->BeginPass(0), S_OK);
    DWORD value = 0;
    device->GetRenderState(D3DRS_SRCBLEND, &value);
    EXPECT_EQ(value, static_cast<DWORD>(D3DBLEND_SRCALPHA));
    IDirect3DPixelShader9* shader = nullptr;
    // The device adds a reference to the shader it returns, hence the release below.
    device->GetPixelShader(&shader);
    EXPECT_NE(shader, nullptr);
    if (shader)
        shader->Release();
    m_pkEffect->EndPass();
    m_pkEffect->End();
    // Unbinds the shaders of the pass, so the device does not go on using them when the fixture
    // releases the effect.
    device->SetVertexShader(nullptr);
    device->SetPixelShader(nullptr);
    IDirect3DDevice9* owner = nullptr;
    // GetDevice also adds a reference for the caller, which has to be given back even though the
    // device is the fixture's own.
    ASSERT_EQ(m_pkEffect->GetDevice(&owner), S_OK);
    EXPECT_EQ(owner, device);
    owner->Release();
}

// The log function is a plain function pointer that carries no context, so its lines are collected
// at namespace scope. The other tests may add lines too, and the one test that reads the log
// clears it first.
std::vector<std::string> s_kLog;

void Record(const char* text)
{
    s_kLog.emplace_back(text);
}

// Two queries and a compile must share one decision and one log line. Forcing our compiler then
// adds exactly one more line.
TEST(FxCompilerChoice, TheProbeDecidesOnceAndLogsOnceAndTheSwitchForcesOurCompiler)
{
    FxSetLogFunction(Record);
    s_kLog.clear();
    // Forgets a choice made by an earlier test, which would otherwise leave the log empty here.
    FxResetTextCompilerChoice();
    const FxTextCompiler first = FxGetTextCompiler();
    FxGetTextCompiler();
    ID3DXEffectCompiler* compiler = nullptr;
    const char text[] = "technique T { pass P { ZEnable = FALSE; } }";
    ASSERT_EQ(FxCreateEffectCompiler(text, 0, nullptr, nullptr, 0, &compiler, nullptr), S_OK);
    compiler->Release();
    ASSERT_EQ(s_kLog.size(), 1u);
    // Either outcome of the probe is accepted, since it depends on the platform, but the logged
    // text must agree with the value returned.
    EXPECT_NE(s_kLog[0].find(first == FxTextCompiler::D3DX ? "D3DX\n" : "own (D3DX does not compile effect text)"),
              std::string::npos)
        << s_kLog[0];

    FxForceOwnCompiler(true);
    EXPECT_EQ(FxGetTextCompiler(), FxTextCompiler::Own);
    ASSERT_EQ(s_kLog.size(), 2u);
    EXPECT_EQ(s_kLog[1], "Effect text compiler: own (forced)\n");
    // Our compiler answers with our creator text.
    ASSERT_EQ(FxCreateEffectCompiler(text, 0, nullptr, nullptr, 0, &compiler, nullptr), S_OK);
    D3DXEFFECT_DESC desc = {};
    ASSERT_EQ(compiler->GetDesc(&desc), S_OK);
    EXPECT_STREQ(desc.Creator, "Orvanta effect compiler");
    compiler->Release();

    // The switch, the remembered choice and the log function all outlast a test, so each is put
    // back for the tests that follow.
    FxForceOwnCompiler(false);
    FxResetTextCompilerChoice();
    FxSetLogFunction(nullptr);
}

// This test and the next one complement each other: the choice is either D3DX or not, so on a
// given platform one of them runs and the other is skipped.
TEST(FxCompilerChoice, UnderThisPlatformEffectTextGoesToOurCompiler)
{
    FxSetLogFunction(Record);
    FxResetTextCompilerChoice();
    if (FxGetTextCompiler() == FxTextCompiler::D3DX) {
        // GTEST_SKIP returns from the test, so the log function has to be removed on this path as
        // well.
        FxSetLogFunction(nullptr);
        GTEST_SKIP() << "this platform's D3DX compiles effect text; the parity run covers it";
    }
    FxSetLogFunction(nullptr);
    EXPECT_EQ(FxGetTextCompiler(), FxTextCompiler::Own);
}

TEST(FxCompilerChoice, WhereD3DXCompilesEffectTextOurFixturesAgreeWithIt)
{
    FxSetLogFunction(Record);
    FxResetTextCompilerChoice();
    const FxTextCompiler choice = FxGetTextCompiler();
    FxSetLogFunction(nullptr);
    if (choice != FxTextCompiler::D3DX) {
        GTEST_SKIP() << "D3DX on this platform does not compile effect text (techniques, annotations, "
                        "sampler_state and initial values are rejected), so there is nothing to compare with";
    }
    ID3DXEffectCompiler* real = nullptr;
    // Calls D3DX directly, because the layer's own entry point would follow the compiler choice
    // and could not guarantee which side is being measured.
    ASSERT_EQ(D3DXCreateEffectCompiler(kEffect, sizeof(kEffect) - 1, nullptr, nullptr, 0, &real, nullptr), S_OK);
    FxForceOwnCompiler(true);
    ID3DXEffectCompiler* own = nullptr;
    ASSERT_EQ(FxCreateEffectCompiler(kEffect, sizeof(kEffect) - 1, nullptr, nullptr, 0, &own, nullptr), S_OK);
    FxForceOwnCompiler(false);
    D3DXEFFECT_DESC a = {}, b = {};
    ASSERT_EQ(real->GetDesc(&a), S_OK);
    ASSERT_EQ(own->GetDesc(&b), S_OK);
    // Agreement here means equal numbers of parameters and techniques; names, values and the
    // creator text are not compared.
    EXPECT_EQ(a.Parameters, b.Parameters);
    EXPECT_EQ(a.Techniques, b.Techniques);
    real->Release();
    own->Release();
}

// The smallest effect binary: the tag, an empty data block, then no parameters, techniques,
// objects, strings or resources.
std::vector<DWORD> EmptyEffectBinary()
{
    return {FX_BINARY_TAG, 0, 0, 0, 0, 0, 0, 0};
}

TEST(FxCompilerChoice, EffectBinariesGoToD3DX)
{
    test::TestD3D9Device device(64, 64);
    if (!device.IsValid())
        GTEST_SKIP() << "no Direct3D 9 device on this display: " << device.Error();
    // The switch applies to effect text. With it on, a result that does not carry our creator text
    // shows that the binary tag is looked at before the switch.
    FxForceOwnCompiler(true);  // even then
    const std::vector<DWORD> binary = EmptyEffectBinary();
    ID3DXEffect* effect = nullptr;
    ID3DXBuffer* errors = nullptr;
    // The size is given in bytes: eight DWORDs of 4 bytes make 32.
    ASSERT_EQ(FxCreateEffect(device.Device(), binary.data(), static_cast<UINT>(binary.size() * sizeof(DWORD)),
                             nullptr, nullptr, 0, nullptr, &effect, &errors),
              S_OK);
    FxForceOwnCompiler(false);
    D3DXEFFECT_DESC desc = {};
    ASSERT_EQ(effect->GetDesc(&desc), S_OK);
    EXPECT_EQ(desc.Techniques, 0u);
    EXPECT_EQ(desc.Parameters, 0u);
    // D3DX may leave the creator null, so that is tested before strcmp, which must not be given a
    // null pointer.
    EXPECT_TRUE(desc.Creator == nullptr || strcmp(desc.Creator, "Orvanta effect compiler") != 0);
    effect->Release();
    if (errors)
        errors->Release();
}

}  // namespace
