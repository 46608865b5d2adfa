// The standard material's generated programs drawn on the device: the vertex and pixel programs of
// one pass (a quad with normals, a base map, one point light lit per vertex, linear fog), bound by
// hand with every uniform they list set by name, against a CPU evaluation of the same formulas.
#include "OneFragmentProgram.h"
#include "StandardFragmentReference.h"
#include "TestProgramCache.h"

#include "support/TestWindow.h"
#include "support/d3d9/HlslProgram.h"
#include "support/d3d9/ShaderByteCode.h"

#include "engine/main/render/NiStandardMaterialDescriptor.h"
#include "engine/material/NiStandardFragmentLibrary.h"
#include "engine/material/NiStandardMaterial.h"

#include <d3d9.h>
#include <d3dx9.h>
#include <gtest/gtest.h>
#include <wrl/client.h>

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

using Microsoft::WRL::ComPtr;
using M = NiStandardMaterialDescriptor;
namespace ref = test::reference;

namespace {

struct QuadVertex {
    float position[3];
    float normal[3];
    float uv[2];
};

// Facing the camera, which looks along +z from (0, 0, -4).
constexpr QuadVertex kQuad[4] = {
    {{-1, -1, 0}, {0, 0, -1}, {0, 1}},
    {{-1, 1, 0}, {0, 0, -1}, {0, 0}},
    {{1, -1, 0}, {0, 0, -1}, {1, 1}},
    {{1, 1, 0}, {0, 0, -1}, {1, 0}},
};

// The 2x2 base map, row after row, as (r, g, b, a): a checkerboard, so that bilinear filtering near
// the quad's centre gives the average of the four whichever way the sample point is off by a
// fraction of a pixel (the first-order terms cancel).
constexpr float kTexels[4][4] = {
    {0.9f, 0.7f, 0.5f, 1.0f},
    {0.7f, 0.9f, 0.6f, 0.8f},
    {0.7f, 0.9f, 0.6f, 0.8f},
    {0.9f, 0.7f, 0.5f, 1.0f},
};

constexpr int kTargetSize = 64;

using Values = std::map<std::string, std::vector<float>>;

// The values of the scene's uniforms, by variable: 16 floats for a matrix (rows), else a vector.
Values SceneUniforms()
{
    D3DXMATRIX identity;
    D3DXMATRIX view;
    D3DXMATRIX projection;
    D3DXMatrixIdentity(&identity);
    D3DXMatrixTranslation(&view, 0.0f, 0.0f, 4.0f);
    D3DXMatrixPerspectiveFovLH(&projection, 1.0471976f, 1.0f, 1.0f, 20.0f);
    const auto rows = [](const D3DXMATRIX& m) { return std::vector<float>(&m._11, &m._11 + 16); };
    return {
        {"g_World", rows(identity)},
        {"g_View", rows(view)},
        {"g_Proj", rows(projection)},
        {"g_MaterialEmissive", {0.05f, 0.0f, 0.1f, 1.0f}},
        {"g_MaterialDiffuse", {0.9f, 0.8f, 0.7f, 0.75f}},
        {"g_MaterialAmbient", {0.5f, 0.4f, 0.3f, 1.0f}},
        {"g_AmbientLight", {0.2f, 0.2f, 0.25f, 1.0f}},
        {"g_PointAmbient0", {0.1f, 0.15f, 0.1f, 1.0f}},
        {"g_PointDiffuse0", {0.8f, 0.6f, 0.5f, 1.0f}},
        {"g_PointSpecular0", {1.0f, 1.0f, 1.0f, 1.0f}},
        {"g_PointWorldPosition0", {0.0f, 0.0f, -2.0f, 1.0f}},
        {"g_PointAttenuation0", {1.0f, 0.5f, 0.0f, 0.0f}},
        {"g_FogDensity", {0.3f, 0, 0, 0}},
        {"g_FogNearFar", {1.0f, 9.0f, 0, 0}},
        {"g_FogColor", {0.3f, 0.5f, 0.7f, 1.0f}},
    };
}

// The colour the programs should draw at the quad's centre, from the same formulas.
std::array<float, 4> Expected(const Values& u)
{
    const auto v3 = [&](const char* name) {
        const std::vector<float>& v = u.at(name);
        return ref::Vec3{v[0], v[1], v[2]};
    };
    ref::LightInputs light;
    light.type = 1;
    // Lit per vertex: the four corners are as far from the light and face it alike, so the centre
    // gets a corner's value.
    light.worldPos = {1, 1, 0, 1};
    light.worldNormal = {0, 0, -1};
    light.lightPos = {0, 0, -2, 1};
    light.ambient = v3("g_PointAmbient0");
    light.diffuse = v3("g_PointDiffuse0");
    light.attenuation = v3("g_PointAttenuation0");
    light.ambientAccum = v3("g_AmbientLight");
    const ref::LightSums sums = ref::Light(light);

    const ref::Vec3 emissive = v3("g_MaterialEmissive");
    const ref::Vec3 ambient = v3("g_MaterialAmbient");
    const ref::Vec3 diffuse = v3("g_MaterialDiffuse");
    // The quad lies at view depth 4 everywhere.
    const float fog = ref::Fog(3, false, {0, 0, 4, 1}, u.at("g_FogDensity")[0], u.at("g_FogNearFar")[0],
                               u.at("g_FogNearFar")[1]);
    const ref::Vec3 fogColor = v3("g_FogColor");
    std::array<float, 4> texel{};
    for (const auto& t : kTexels) {
        for (int c = 0; c < 4; ++c) {
            texel[c] += t[c] / 4.0f;
        }
    }
    std::array<float, 4> out{};
    for (int c = 0; c < 3; ++c) {
        const float lit = emissive[c] + ambient[c] * sums.ambient[c] + diffuse[c] * sums.diffuse[c];
        out[c] = fogColor[c] + (lit * texel[c] - fogColor[c]) * fog;
    }
    // The material's opacity, carried by the vertex program's diffuse sum, times the base map's.
    out[3] = u.at("g_MaterialDiffuse")[3] * texel[3];
    return out;
}

// A generated program compiled and made into a device shader.
struct DeviceProgram {
    test::HlslProgram compiled;
    ComPtr<IUnknown> shader;
    std::string error;  // why there is no shader
    bool platformCannot = false;
};

DeviceProgram MakeProgram(IDirect3DDevice9* device, const std::string& text, const char* profile)
{
    DeviceProgram program;
    program.compiled = test::CompileHlslProgram(text.c_str(), "Main", profile);
    if (!program.compiled.result.Succeeded()) {
        program.platformCannot = program.compiled.result.IsCompilerLimitation();
        program.error = std::string("the ") + profile + " program does not compile: " +
                        program.compiled.result.errors + "\n" + text;
        return program;
    }
    bool repaired = false;
    const std::vector<DWORD> function = test::WithFogInItsOwnRegister(program.compiled.Function(), repaired);
    HRESULT hr;
    if (profile[0] == 'v') {
        ComPtr<IDirect3DVertexShader9> shader;
        hr = device->CreateVertexShader(function.data(), &shader);
        program.shader = shader;
    } else {
        ComPtr<IDirect3DPixelShader9> shader;
        hr = device->CreatePixelShader(function.data(), &shader);
        program.shader = shader;
    }
    if (FAILED(hr)) {
        program.error = std::string("the device refuses the ") + profile + " program\n" + text;
    }
    return program;
}

// Sets every uniform of the program's list through the program's constant table. Each must have a
// value; a uniform the compiler dropped has no constant and is left alone. Every constant of the
// table (samplers aside) must come from the list. False with the reason otherwise.
bool SetUniforms(IDirect3DDevice9* device, const DeviceProgram& program, const std::set<std::string>& listed,
                 const Values& values, std::string& error)
{
    ID3DXConstantTable* table = program.compiled.constants.Get();
    if (!table) {
        error = "the program has no constant table";
        return false;
    }
    for (const std::string& name : listed) {
        const auto found = values.find(name);
        if (found == values.end()) {
            error = "the scene has no value for the uniform " + name;
            return false;
        }
        const D3DXHANDLE handle = table->GetConstantByName(nullptr, name.c_str());
        if (!handle) {
            continue;
        }
        const std::vector<float>& v = found->second;
        const HRESULT hr = v.size() == 16
                               ? table->SetMatrix(device, handle, reinterpret_cast<const D3DXMATRIX*>(v.data()))
                               : table->SetFloatArray(device, handle, v.data(), static_cast<UINT>(v.size()));
        if (FAILED(hr)) {
            error = "the constant table refuses " + name;
            return false;
        }
    }
    D3DXCONSTANTTABLE_DESC description;
    if (FAILED(table->GetDesc(&description))) {
        error = "the constant table has no description";
        return false;
    }
    for (UINT i = 0; i < description.Constants; ++i) {
        D3DXCONSTANT_DESC constant;
        UINT count = 1;
        if (FAILED(table->GetConstantDesc(table->GetConstant(nullptr, i), &constant, &count))) {
            error = "a constant has no description";
            return false;
        }
        if (constant.RegisterSet != D3DXRS_SAMPLER && listed.count(constant.Name) == 0) {
            error = std::string("the constant ") + constant.Name + " is not in the program's uniform list";
            return false;
        }
    }
    return true;
}

// The variables of a uniform list, samplers aside.
std::set<std::string> Listed(const NiGPUProgramCache::UniformList& uniforms)
{
    std::set<std::string> names;
    for (uint32_t i = 0; i < uniforms.GetCount(); ++i) {
        const NiMaterialResource* resource = uniforms.Get(i);
        const std::string type = resource->GetType().CStr() ? resource->GetType().CStr() : "";
        if (type.rfind("sampler", 0) != 0) {
            names.insert(resource->GetVariable().CStr());
        }
    }
    return names;
}

} // namespace

TEST(NiStandardMaterialDraw, AVertexLitFoggedBaseMappedQuadMatchesTheReference)
{
    // The pass of the scene's material descriptor.
    M m;
    m.SetField(M::NORMAL, 1);
    m.SetField(M::APPLYMODE, 1);
    m.SetField(M::LIGHTINGMODE, 1);
    m.SetField(M::FOGTYPE, 1);  // fog function 0
    m.SetField(M::INPUTUVCOUNT, 1);
    m.SetField(M::BASEMAPCOUNT, 1);
    m.SetTextureUsage(0, 0, false);
    m.SetField(M::PERVERTEXLIGHTING, 1);
    m.SetField(M::POINTLIGHTCOUNT, 1);

    NiFragmentLibraryPtr library = CreateStandardFragmentLibrary();
    NiStandardMaterialPtr material = new NiStandardMaterial(library, false);
    NiPointer<test::TestProgramCache> vertexCache =
        new test::TestProgramCache("vs_3_0", test::AcceptedTargets("vs_3_0"));
    NiPointer<test::TestProgramCache> pixelCache =
        new test::TestProgramCache("ps_3_0", test::AcceptedTargets("ps_3_0"));
    material->AttachProgramCache(vertexCache, NiGPUProgram::PROGRAM_VERTEX);
    material->AttachProgramCache(pixelCache, NiGPUProgram::PROGRAM_PIXEL);
    std::vector<NiFragmentMaterial::PassRecord> passes(NiFragmentMaterial::DEFAULT_MAX_PASSES);
    uint32_t count = 0;
    material->GeneratePassDescriptors(m, passes.data(), NiFragmentMaterial::DEFAULT_MAX_PASSES, count);
    ASSERT_EQ(count, 1u);
    NiGPUProgramCache::UniformList vertexUniforms;
    NiGPUProgramCache::UniformList pixelUniforms;
    ASSERT_TRUE(material->GetVertexProgram(passes[0].m_kVertexDesc, vertexUniforms));
    ASSERT_TRUE(material->GetPixelProgram(passes[0].m_kPixelDesc, pixelUniforms));
    const std::string vertexText = vertexCache->m_kRequests.at(0).text;
    const std::string pixelText = pixelCache->m_kRequests.at(0).text;

    test::TestD3D9Device device(kTargetSize, kTargetSize);
    if (!device.IsValid()) {
        GTEST_SKIP() << "no Direct3D 9 device: " << device.Error();
    }
    IDirect3DDevice9* d3d = device.Device();
    const DeviceProgram vertexProgram = MakeProgram(d3d, vertexText, "vs_3_0");
    const DeviceProgram pixelProgram = MakeProgram(d3d, pixelText, "ps_3_0");
    for (const DeviceProgram* program : {&vertexProgram, &pixelProgram}) {
        if (program->platformCannot) {
            GTEST_SKIP() << "the test platform's compiler cannot: " << program->error;
        }
        ASSERT_TRUE(program->shader) << program->error;
    }

    const D3DVERTEXELEMENT9 elements[] = {
        {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        {0, 12, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_NORMAL, 0},
        {0, 24, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
        D3DDECL_END(),
    };
    ComPtr<IDirect3DVertexDeclaration9> declaration;
    ASSERT_HRESULT_SUCCEEDED(d3d->CreateVertexDeclaration(elements, &declaration));

    ComPtr<IDirect3DTexture9> texture;
    ASSERT_HRESULT_SUCCEEDED(d3d->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr));
    D3DLOCKED_RECT locked;
    ASSERT_HRESULT_SUCCEEDED(texture->LockRect(0, &locked, nullptr, 0));
    for (int i = 0; i < 4; ++i) {
        auto* row = reinterpret_cast<D3DCOLOR*>(static_cast<BYTE*>(locked.pBits) + (i / 2) * locked.Pitch);
        row[i % 2] = D3DCOLOR_COLORVALUE(kTexels[i][0], kTexels[i][1], kTexels[i][2], kTexels[i][3]);
    }
    texture->UnlockRect(0);

    const Values values = SceneUniforms();
    const D3DXHANDLE base = pixelProgram.compiled.constants->GetConstantByName(nullptr, "Base");
    ASSERT_NE(base, nullptr) << "the pixel program samples no \"Base\"\n" << pixelText;
    const UINT sampler = pixelProgram.compiled.constants->GetSamplerIndex(base);

    d3d->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(1, 2, 3), 1.0f, 0);
    ASSERT_HRESULT_SUCCEEDED(d3d->BeginScene());
    d3d->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    d3d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    d3d->SetRenderState(D3DRS_LIGHTING, FALSE);
    d3d->SetRenderState(D3DRS_FOGENABLE, FALSE);
    d3d->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    d3d->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    d3d->SetVertexDeclaration(declaration.Get());
    d3d->SetVertexShader(static_cast<IDirect3DVertexShader9*>(vertexProgram.shader.Get()));
    d3d->SetPixelShader(static_cast<IDirect3DPixelShader9*>(pixelProgram.shader.Get()));
    std::string error;
    const bool set = SetUniforms(d3d, vertexProgram, Listed(vertexUniforms), values, error) &&
                     SetUniforms(d3d, pixelProgram, Listed(pixelUniforms), values, error);
    d3d->SetTexture(sampler, texture.Get());
    d3d->SetSamplerState(sampler, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    d3d->SetSamplerState(sampler, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    d3d->SetSamplerState(sampler, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
    d3d->SetSamplerState(sampler, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    d3d->SetSamplerState(sampler, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    const HRESULT drawn = set ? d3d->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, kQuad, sizeof(QuadVertex)) : E_FAIL;
    d3d->EndScene();
    d3d->SetVertexShader(nullptr);
    d3d->SetPixelShader(nullptr);
    d3d->SetTexture(sampler, nullptr);
    ASSERT_TRUE(set) << error << "\n" << vertexText << "\n" << pixelText;
    ASSERT_HRESULT_SUCCEEDED(drawn);

    D3DCOLOR pixel = 0;
    ASSERT_TRUE(device.ReadBackBufferPixel(kTargetSize / 2, kTargetSize / 2, pixel));
    const std::array<float, 4> expected = Expected(values);
    // Red, green, blue, alpha.
    const int got[4] = {static_cast<int>((pixel >> 16) & 0xff), static_cast<int>((pixel >> 8) & 0xff),
                        static_cast<int>(pixel & 0xff), static_cast<int>((pixel >> 24) & 0xff)};
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        EXPECT_NEAR(got[c], expected[c] * 255.0f, 1.0f) << vertexText << "\n" << pixelText;
    }
}
