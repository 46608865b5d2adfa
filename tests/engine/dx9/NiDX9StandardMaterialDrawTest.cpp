// A new renderer's initial standard material drawing through the fragment shaders it generates: a
// base-mapped quad lit by one point light, with linear fog, read back at its centre and compared
// with a CPU evaluation of the same formulas. The programs are compiled by the test's own program
// cache, so the draw needs no cache files.
#include "DrawTestSupport.h"
#include "TextureTestSupport.h"
#include "support/d3d9/RendererTestSupport.h"

#include "support/d3d9/HlslProgram.h"
#include "support/d3d9/ShaderByteCode.h"

#include "engine/dx9/NiD3DHLSLProgramCreator.h"
#include "engine/dx9/NiDX9FragmentShader.h"
#include "engine/main/scene/NiFogProperty.h"
#include "engine/main/scene/NiMaterialProperty.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/scene/NiPointLight.h"
#include "engine/main/image/NiSourceTexture.h"
#include "engine/main/scene/NiTexturingProperty.h"
#include "engine/main/geometry/NiTriShape.h"
#include "engine/main/geometry/NiTriShapeData.h"
#include "engine/material/NiGPUProgramCache.h"
#include "engine/material/NiStandardFragmentLibrary.h"
#include "engine/material/NiStandardMaterial.h"

#include <d3dx9.h>
#include <gtest/gtest.h>
#include <wrl/client.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

using Microsoft::WRL::ComPtr;
using test::RealRenderer;

namespace {

// Compiles every program text it is given for its profile and makes the program through the HLSL
// creator's compiled-code path. The test platform's compiler misplaces a shader model 3 program's
// fog value, so the byte code is repaired first (ShaderByteCode.h).
class CompilingProgramCache : public NiGPUProgramCache {
public:
    // `profile` is the one target the cache compiles for, while `accepted` is just the list it
    // reports to the material, so the two are given separately.
    CompilingProgramCache(const char* profile, std::vector<const char*> accepted) : m_kProfile(profile)
    {
        for (const char* target : accepted) {
            m_kAccepted.Add(NiSharedString(target));
        }
    }

    // A hit also hands back the uniforms recorded when the program was made, since the caller
    // needs them as much as the program, and leaves `failed` as it was. A miss returns null, with
    // `failed` telling a name that was reported as failed from one not tried yet.
    NiGPUProgramPtr FindCachedProgram(const NiSharedString& name, UniformList& uniforms, bool& failed) override
    {
        const auto found = m_kPrograms.find(name.CStr());
        if (found == m_kPrograms.end()) {
            failed = m_kFailed.count(name.CStr()) != 0;
            return nullptr;
        }
        for (const NiMaterialResourcePtr& uniform : found->second.second) {
            uniforms.Add(uniform);
        }
        return found->second.first;
    }

    NiGPUProgramPtr GenerateProgram(const char* name, const char* source, UniformList& uniforms) override
    {
        // Counts attempts, failed ones included. The test expects one per cache, so a second
        // request for the same program has to be met by FindCachedProgram.
        ++m_uiCompiles;
        const char* profile = m_kProfile.CStr();
        test::HlslProgram compiled = test::CompileHlslProgram(source, "Main", profile);
        // Any compiler message counts as a failure, even when code was produced, so a warning in
        // the generated source does not go unnoticed. The source is added to the error text
        // because it is generated and cannot be looked up elsewhere.
        if (!compiled.result.Succeeded() || !compiled.result.errors.empty()) {
            // Once set, this stays set: one failure due to the platform's compiler is enough for
            // the test to skip instead of fail.
            m_bPlatformCannot = m_bPlatformCannot || compiled.result.IsCompilerLimitation();
            m_kError += std::string(profile) + ": " + compiled.result.errors + "\n" + source + "\n";
            uniforms.Clear();
            return nullptr;
        }
        bool repaired = false;
        const std::vector<DWORD> function = test::WithFogInItsOwnRegister(compiled.Function(), repaired);
        ComPtr<ID3DXBuffer> code;
        // The byte code is counted in DWORDs but D3DX buffers are sized in bytes, so 100 DWORDs
        // need 400.
        const UINT bytes = static_cast<UINT>(function.size() * sizeof(DWORD));
        if (FAILED(D3DXCreateBuffer(bytes, &code))) {
            return nullptr;
        }
        std::copy_n(reinterpret_cast<const unsigned char*>(function.data()), bytes,
                    static_cast<unsigned char*>(code->GetBufferPointer()));
        NiD3DHLSLProgramCreator* creator = NiD3DHLSLProgramCreator::GetInstance();
        NiGPUProgramPtr program;
        // The first letter of the profile picks the kind: "vs_3_0" makes a vertex shader, and any
        // profile not starting with 'v' a pixel shader.
        if (profile[0] == 'v') {
            program = creator->CreateVertexShaderFromCompiledBuffer(code.Get(), name, "Main", profile, nullptr, 0,
                                                                    false, 0);
        } else {
            program = creator->CreatePixelShaderFromCompiledBuffer(code.Get(), name, "Main", profile, 0);
        }
        if (!program) {
            m_kError += std::string(profile) + ": the creator refuses the compiled program\n";
            return nullptr;
        }
        // The caller's uniform list is copied next to the program, so that a later hit can fill
        // another list with the same entries.
        std::vector<NiMaterialResourcePtr> list;
        for (uint32_t i = 0; i < uniforms.GetCount(); ++i) {
            list.emplace_back(uniforms.Get(i));
        }
        m_kPrograms[name] = {program, list};
        return program;
    }
    // Only notes the name. FindCachedProgram then reports it as failed until Clear is called.
    void AddFailedProgram(const NiSharedString& name) override { m_kFailed[name.CStr()] = true; }

    const ProfileList& GetAcceptedProfiles() const override { return m_kAccepted; }
    NiSharedString GetShaderProfile() const override { return m_kProfile; }
    NiSharedString GetShaderLanguage() const override { return "hlsl"; }
    NiSharedString GetPlatformName() const override { return "DX9"; }
    // There is no cache on disk behind this class: Load and IsLoaded both answer false, and
    // programs exist only once GenerateProgram has made them.
    bool Load() override { return false; }
    // Forgets programs and failures but keeps the compile count and the error text, which the test
    // reads after drawing.
    void Clear() override
    {
        m_kPrograms.clear();
        m_kFailed.clear();
    }
    bool IsLoaded() const override { return false; }
    const char* GetWorkingDirectory() const override { return ""; }
    void SetWorkingDirectory(const char*) override {}

    uint32_t m_uiCompiles = 0;
    bool m_bPlatformCannot = false;
    std::string m_kError;

private:
    NiSharedString m_kProfile;
    ProfileList m_kAccepted;
    std::map<std::string, std::pair<NiGPUProgramPtr, std::vector<NiMaterialResourcePtr>>> m_kPrograms;
    // Used as a set: a name is present only if it failed, and its value is always true.
    std::map<std::string, bool> m_kFailed;
};

// Factory handed to the renderer for its initial default material. The fallbacks are installed
// before the material is given out, so the renderer receives it ready for use.
NiMaterial* NewStandardMaterial()
{
    auto* material = new NiStandardMaterial(CreateStandardFragmentLibrary(), false);
    material->InstallStandardFallbacks();
    return material;
}

// The 2x2 base map, row after row, as (r, g, b, a): a checkerboard, so that bilinear filtering near
// the quad's centre gives the average of the four whichever way the sample point is off by a
// fraction of a texel.
constexpr float kTexels[4][4] = {
    {0.9f, 0.7f, 0.5f, 1.0f},
    {0.7f, 0.9f, 0.6f, 0.8f},
    {0.7f, 0.9f, 0.6f, 0.8f},
    {0.9f, 0.7f, 0.5f, 1.0f},
};

NiSourceTexturePtr CheckerTexture()
{
    NiPixelDataPtr image = test::MakeRgbaImage(2, 2);
    uint8_t* bytes = image->GetPixels();
    for (int texel = 0; texel < 4; ++texel) {
        for (int c = 0; c < 4; ++c) {
            // Rounds to the nearest byte, with halves going up: 0.5 becomes 127.5 and is stored as
            // 128. A stored channel is thus at most about half a step off the value Expected works
            // with.
            bytes[texel * 4 + c] = static_cast<uint8_t>(std::lround(kTexels[texel][c] * 255.0f));
        }
    }
    return NiSourceTexture::CreateFromPixelData(image, test::Prefs(2, 2, NiTexture::FormatPrefs::MIPMAP_NO));
}

// The test sets up the drawn objects from these values and Expected computes from the same ones,
// so changing a colour here changes both sides together.
struct Scene {
    NiColor emissive{0.05f, 0.0f, 0.1f};
    NiColor ambient{0.5f, 0.4f, 0.3f};
    NiColor diffuse{0.9f, 0.8f, 0.7f};
    NiColor lightAmbient{0.1f, 0.15f, 0.1f};
    NiColor lightDiffuse{0.8f, 0.6f, 0.5f};
    NiColor fogColor{0.3f, 0.5f, 0.7f};
    float fogDepth = 1.0f;
    // The test camera looks along +x from the origin, near 1 and far 10; the quad stands at x = 5.
    float quadDepth = 5.0f;
    float cameraNear = 1.0f;
    float cameraFar = 10.0f;
};

// The centre colour from the standard fragments' formulas: a light far along the view axis with
// constant attenuation 1 reaches every point of the quad head on (N.L = 1, attenuation 1); linear
// fog from the fog property's depth over the camera range; the base map modulates the lit colour.
std::array<float, 3> Expected(const Scene& s)
{
    // With depth 1 the fog spans the whole range from 1 to 10, and the quad at 5 keeps (10 - 5) /
    // 9, or about 0.556, of its own colour. A depth of 0.5 would start the fog at 5.5, and the
    // clamp would leave the quad at 1, without fog.
    const float range = (s.cameraFar - s.cameraNear) * s.fogDepth;
    const float fogStart = s.cameraFar - range;
    const float fogEnd = s.cameraFar;
    const float fog = std::clamp((fogEnd - s.quadDepth) / (fogEnd - fogStart), 0.0f, 1.0f);
    const float emissive[3] = {s.emissive.r, s.emissive.g, s.emissive.b};
    const float ambient[3] = {s.ambient.r, s.ambient.g, s.ambient.b};
    const float diffuse[3] = {s.diffuse.r, s.diffuse.g, s.diffuse.b};
    const float lightAmbient[3] = {s.lightAmbient.r, s.lightAmbient.g, s.lightAmbient.b};
    const float lightDiffuse[3] = {s.lightDiffuse.r, s.lightDiffuse.g, s.lightDiffuse.b};
    const float fogColor[3] = {s.fogColor.r, s.fogColor.g, s.fogColor.b};
    std::array<float, 3> out{};
    for (int c = 0; c < 3; ++c) {
        float texel = 0.0f;
        for (const auto& t : kTexels) {
            texel += t[c] / 4.0f;
        }
        // Red as an example: 0.05 + 0.5 * 0.1 + 0.9 * 0.8 = 0.82 lit, times the average texel 0.8
        // gives 0.656. Blending towards the fog's 0.3 gives 0.3 + 0.356 * 0.556, about 0.498, or
        // 127 of 255. There is no specular term because the light's specular colour is black.
        const float lit = emissive[c] + ambient[c] * lightAmbient[c] + diffuse[c] * lightDiffuse[c];
        out[c] = fogColor[c] + (lit * texel - fogColor[c]) * fog;
    }
    return out;
}

} // namespace

TEST(NiDX9StandardMaterialDraw, TheInitialStandardMaterialDrawsALitFoggedBaseMappedQuad)
{
    test::TextureTestScope textures;  // the image loader that converts the base map
    // The factory is needed only while the renderer is being created. It is taken back right
    // afterwards, before the first ASSERT can leave the test, so that renderers of later tests do
    // not use it.
    NiRenderer::SetInitialDefaultMaterialFactory(&NewStandardMaterial);
    RealRenderer real;
    NiRenderer::SetInitialDefaultMaterialFactory(nullptr);
    ASSERT_TRUE(real.IsValid()) << real.Error();
    NiDX9Renderer* renderer = real.Renderer();
    // The low word of a Direct3D shader version holds major and minor number, 0x0300 for 3.0. The
    // high word marks vertex or pixel shader and has to be masked off before comparing.
    if ((renderer->GetVertexShaderVersion() & 0xFFFFu) < 0x300 || (renderer->GetPixelShaderVersion() & 0xFFFFu) < 0x300) {
        GTEST_SKIP() << "the device has no shader model 3";
    }
    // The cast itself checks nothing; the two assertions after it confirm that this is the
    // factory's material and of the right class before the caches are attached.
    auto* material = static_cast<NiStandardMaterial*>(renderer->GetDefaultMaterial());
    ASSERT_EQ(material, renderer->GetInitialDefaultMaterial());
    ASSERT_TRUE(NiStandardMaterial::ms_kRTTI.IsBaseOf(material->GetType()));
    NiPointer<CompilingProgramCache> vertexCache =
        new CompilingProgramCache("vs_3_0", {"vs_3_0", "vs_2_a", "vs_2_0", "vs_1_1"});
    NiPointer<CompilingProgramCache> pixelCache =
        new CompilingProgramCache("ps_3_0", {"ps_3_0", "ps_2_a", "ps_2_0", "ps_1_4", "ps_1_3", "ps_1_2", "ps_1_1"});
    // Has to happen before the first draw, because drawing the quad is what makes the material ask
    // for its programs.
    material->AttachProgramCache(vertexCache, NiGPUProgram::PROGRAM_VERTEX);
    material->AttachProgramCache(pixelCache, NiGPUProgram::PROGRAM_PIXEL);

    const Scene scene;
    auto* vertices = test::EngineArray<NiPoint3>({{scene.quadDepth, -0.5f, -0.5f},
                                                  {scene.quadDepth, -0.5f, 0.5f},
                                                  {scene.quadDepth, 0.5f, -0.5f},
                                                  {scene.quadDepth, 0.5f, 0.5f}});
    // The normals point back along -x, towards the camera and the light behind it, which gives the
    // N.L of 1 that Expected assumes.
    auto* normals = test::EngineArray<NiPoint3>(4, NiPoint3(-1.0f, 0.0f, 0.0f));
    // The v coordinate runs downwards: the vertices at z = -0.5 get v = 1 and those at z = 0.5 get
    // v = 0.
    auto* uvs = test::EngineArray<NiPoint2>({{0, 1}, {0, 0}, {1, 1}, {1, 0}});
    auto* indices = test::EngineArray<uint16_t>({0, 2, 1, 2, 3, 1});  // counter-clockwise: not culled
    NiPointer<NiTriShape> quad = new NiTriShape(new NiTriShapeData(4, vertices, normals, nullptr, uvs, 1, 0, 2, indices));

    NiSourceTexturePtr texture = CheckerTexture();
    NiPointer<NiTexturingProperty> texturing = new NiTexturingProperty();
    texturing->SetBaseMap(new NiTexturingProperty::Map(texture, 0));
    texturing->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);
    NiPointer<NiMaterialProperty> colours = new NiMaterialProperty();
    colours->SetEmittance(scene.emissive);
    colours->SetAmbientColor(scene.ambient);
    colours->SetDiffuseColor(scene.diffuse);
    colours->SetAlpha(1.0f);
    NiPointer<NiFogProperty> fog = new NiFogProperty();
    fog->SetFog(true);
    fog->SetFogFunction(NiFogProperty::FOG_Z_LINEAR);
    fog->SetDepth(scene.fogDepth);
    fog->SetFogColor(scene.fogColor);
    quad->AddProperty(texturing);
    quad->AddProperty(colours);
    quad->AddProperty(fog);

    NiPointer<NiNode> root = new NiNode();
    NiPointer<NiPointLight> light = new NiPointLight();
    // Far behind the camera on the view axis, 1005 units from the quad, so the light's direction
    // hardly varies over a quad one unit wide. Constant attenuation 1 with the other two at 0
    // gives 1 / 1, so the distance does not dim it.
    light->SetTranslate(NiPoint3(-1000.0f, 0.0f, 0.0f));
    light->SetAmbientColor(scene.lightAmbient);
    light->SetDiffuseColor(scene.lightDiffuse);
    light->SetSpecularColor(NiColor(0.0f, 0.0f, 0.0f));
    light->SetDimmer(1.0f);
    light->SetConstantAttenuation(1.0f);
    light->SetLinearAttenuation(0.0f);
    light->SetQuadraticAttenuation(0.0f);
    root->AttachChild(quad);
    root->AttachChild(light);
    light->AttachAffectedNode(root);
    // The order matters: Update works out the world transforms once everything is attached, then
    // the quad collects the properties and lights that apply to it. RenderShape draws the quad
    // directly, so all of this must be in place beforehand.
    root->Update(0.0f);
    quad->RefreshPropertyState();
    quad->RefreshEffectState();

    ASSERT_TRUE(test::BeginTestFrame(*renderer, NiColorRGBA(0, 0, 0, 1)));
    renderer->RenderShape(quad);
    ASSERT_TRUE(test::EndTestFrame(*renderer));
    // Can be judged only after the frame, since the programs are compiled during the draw.
    // Compiler limits are looked at first, because they also leave error text that the assertion
    // below would treat as a failure.
    if (vertexCache->m_bPlatformCannot || pixelCache->m_bPlatformCannot) {
        GTEST_SKIP() << "the test platform's compiler cannot: " << vertexCache->m_kError << pixelCache->m_kError;
    }
    ASSERT_TRUE(vertexCache->m_kError.empty() && pixelCache->m_kError.empty())
        << vertexCache->m_kError << pixelCache->m_kError;
    EXPECT_EQ(vertexCache->m_uiCompiles, 1u);
    EXPECT_EQ(pixelCache->m_uiCompiles, 1u);

    // The shader the material made for the quad is a fragment shader of this renderer.
    quad->AddMaterial(material);
    NiShader* shader = quad->GetActiveShader();
    ASSERT_NE(shader, nullptr);
    EXPECT_TRUE(NiDX9FragmentShader::ms_kRTTI.IsBaseOf(shader->GetType()));

    NiPixelDataPtr pixels = renderer->TakeScreenShot(nullptr);
    ASSERT_NE(pixels, nullptr);
    // The centre pixel looks at the middle of the quad, where the checkerboard filters to its
    // average. RgbAt returns the channels as 0xRRGGBB, which the shifts below take apart.
    const uint32_t centre = test::RgbAt(*pixels, 128, 128);
    const std::array<float, 3> expected = Expected(scene);
    const int got[3] = {static_cast<int>(centre >> 16 & 0xFF), static_cast<int>(centre >> 8 & 0xFF),
                        static_cast<int>(centre & 0xFF)};
    for (int c = 0; c < 3; ++c) {
        SCOPED_TRACE(c);
        // One step of 255 is allowed for the rounding of the texels, of the shader's arithmetic
        // and of the 8-bit target.
        EXPECT_NEAR(got[c], expected[c] * 255.0f, 1.0f) << std::hex << centre;
    }
}
