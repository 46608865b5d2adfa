// The effect-file shader library on the Direct3D 9 renderer (Wine's device, calls recorded): folders
// scanned and loaded in order, techniques chosen by shader name and implementation, shaders that
// draw (shader passes, fixed-function passes, blending, after a device reset), the effect pipeline
// (passes, declaration, time, cached states) and binary effects going to D3DX.
//
// Per-draw parameter values are set on the effect directly by these tests.
#include "engine/dx9/CsGBDX9Renderer.h"
#include "engine/dx9/NiDX9RenderStateManager.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/render/NiVertexInputEntry.h"
#include "engine/main/render/NiShaderRegistry.h"
#include "engine/main/geometry/NiTriShape.h"
#include "engine/main/geometry/NiTriShapeData.h"
#include "engine/material/NiSingleShaderMaterial.h"
#include "engine/shaderlib/NiD3DXEffectFactory.h"
#include "engine/shaderlib/NiD3DXEffectFile.h"
#include "engine/shaderlib/NiD3DXEffectLibrary.h"
#include "engine/shaderlib/NiD3DXEffectParamBinding.h"
#include "engine/shaderlib/NiD3DXEffectShader.h"
#include "engine/shaderlib/NiD3DXEffectShaderLib.h"
#include "engine/shaderlib/NiD3DXEffectStateFilter.h"
#include "engine/shaderlib/NiTimeSyncController.h"
#include "engine/system/NiMemObject.h"
#include "platform/d3dxfx/D3DXFxCompiler.h"
#include "support/ImageFileWriters.h"
#include "support/TempDir.h"
#include "support/TestWindow.h"
#include "support/d3d9/ComRef.h"
#include "support/d3d9/FakeDirect3D9.h"
#include "support/d3d9/RecordingDevice.h"
#include "support/engine/ShaderReportRecorder.h"

#include <gtest/gtest.h>

#include <d3dx9.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The library's start-up and shutdown run with the engine's, as in the game.
[[maybe_unused]] const int s_iInstalled = NiD3DXEffectLibraryInstall();

// Put in front of the other effect sources that need a vertex shader. The identity default returns
// the position unchanged, so while nothing sets the matrix, the quad's coordinates serve directly
// as clip-space positions.
const char kVertexShader[] = R"(
float4x4 WorldViewProj : WORLDVIEWPROJECTION = {1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1};
float4 VS(float4 Position : POSITION) : POSITION { return mul(Position, WorldViewProj); }
)";

// Shader "Probe", implementations 0 and 1, drawing a global colour; a parameter nothing reads.
const std::string kProbe = std::string(kVertexShader) + R"(
float4 ProbeColour < string VarType = "GLOBAL"; > = {1, 0, 0, 1};
float4 OtherColour = {0, 1, 0, 1};
float Unread = 2.0;
float4 PS() : COLOR { return ProbeColour; }
float4 PSOther() : COLOR { return OtherColour; }
technique Probe0 < string shadername = "Probe"; int implementation = 0; >
{
    pass P0
    {
        CullMode = None; ZEnable = FALSE; AlphaBlendEnable = FALSE; TextureFactor = 0x12345678;
        VertexShader = compile vs_2_0 VS();
        PixelShader = compile ps_2_0 PS();
    }
}
technique Probe1 < string shadername = "Probe"; int implementation = 1; >
{
    pass P0
    {
        CullMode = None; ZEnable = FALSE; AlphaBlendEnable = FALSE;
        VertexShader = compile vs_2_0 VS();
        PixelShader = compile ps_2_0 PSOther();
    }
}
)";

// Half-transparent red over the background.
const std::string kBlend = std::string(kVertexShader) + R"(
float4 PS() : COLOR { return float4(1, 0, 0, 0.5); }
technique Blend
{
    pass P0
    {
        CullMode = None; ZEnable = FALSE;
        AlphaBlendEnable = TRUE; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha; BlendOp = Add;
        VertexShader = compile vs_2_0 VS();
        PixelShader = compile ps_2_0 PS();
    }
}
)";

// A fixed-function pass that draws the base map.
const char kTextured[] = R"(
texture BaseMap < string NTM = "base"; >;
technique Textured
{
    pass P0
    {
        CullMode = None; ZEnable = FALSE; Lighting = FALSE; AlphaBlendEnable = FALSE;
        ColorOp[0] = SelectArg1; ColorArg1[0] = Texture; AlphaOp[0] = SelectArg1; AlphaArg1[0] = Texture;
        ColorOp[1] = Disable; AlphaOp[1] = Disable;
        MinFilter[0] = Point; MagFilter[0] = Point; MipFilter[0] = None;
        Texture[0] = <BaseMap>;
    }
}
)";

// No passes, two passes (the second also reading a texture coordinate) and a time reader.
const std::string kPipeline = std::string(kVertexShader) + R"(
float Time : TIME;
struct Out { float4 Position : POSITION; float2 UV : TEXCOORD0; };
Out VSUV(float4 Position : POSITION, float2 UV : TEXCOORD0) { Out o; o.Position = mul(Position, WorldViewProj); o.UV = UV; return o; }
float4 VSTime(float4 Position : POSITION) : POSITION { return Position + float4(Time, 0, 0, 0); }
float4 PS() : COLOR { return float4(1, 1, 1, 1); }
technique Empty { }
technique TwoPasses
{
    pass P0 { VertexShader = compile vs_2_0 VS(); PixelShader = compile ps_2_0 PS(); }
    pass P1 { VertexShader = compile vs_2_0 VSUV(); PixelShader = compile ps_2_0 PS(); }
}
technique Timed
{
    pass P0 { VertexShader = compile vs_2_0 VSTime(); PixelShader = compile ps_2_0 PS(); }
}
)";

// Builds a minimal effect whose one technique has the given name and a single pass with only a
// pixel shader. The technique has no annotations, so its own name serves as the shader name. Dummy
// is read by the pixel shader, which makes it a parameter in use.
std::string Named(const char* name)
{
    return std::string("float4 Dummy = {0,0,0,1};\nfloat4 PS() : COLOR { return Dummy; }\ntechnique ") + name +
           " { pass P0 { PixelShader = compile ps_2_0 PS(); } }\n";
}

// Cuts a path down to its last part, accepting either kind of slash, since the loaded files are
// named by path. "dir\sub/a.fx" gives "a.fx", a name without a slash comes back whole, and null
// gives an empty string.
std::string BaseName(const char* path)
{
    std::string text = path ? path : "";
    const size_t slash = text.find_last_of("\\/");
    return slash == std::string::npos ? text : text.substr(slash + 1);
}

// A renderer on Wine's device, whose calls are recorded, bound to the shader registry.
class EffectLibraryTest : public testing::Test {
protected:
    // Puts the recording layer under the renderer before the renderer exists. A machine without a
    // usable display skips the test instead of failing it. After a skip the test body does not run
    // but TearDown does, so TearDown has to cope with a renderer that was never made.
    void SetUp() override
    {
        ASSERT_TRUE(m_kWindow.IsValid());
        IDirect3D9* real = Direct3DCreate9(D3D_SDK_VERSION);
        if (!real) {
            GTEST_SKIP() << "Direct3DCreate9 failed on this display";
        }
        m_kD3D = test::ComRef<test::FakeDirect3D9>::Adopt(test::FakeDirect3D9::PassThrough(real));
        // Gives up the test's own reference; from here on the wrapper is what keeps the real
        // interface alive.
        real->Release();
        // Has to come before Create, because the renderer makes its device through the interface
        // set here, and only a device made through the wrapper is recorded.
        NiDX9Renderer::UseDirect3D(m_kD3D.Get());
        NiDX9Renderer::CreationParameters parameters;
        parameters.m_uiWidth = 128;
        parameters.m_uiHeight = 128;
        parameters.m_hDeviceWindow = m_kWindow.Handle();
        parameters.m_hFocusWindow = m_kWindow.Handle();
        parameters.m_uiDeviceDesc = NiDX9Renderer::DEVDESC_PURE;
        parameters.m_uiPresentationInterval = NiDX9Renderer::PRESENT_INTERVAL_IMMEDIATE;
        // This swap effect leaves the back buffer's contents intact after presenting, and DrawQuad
        // takes its screenshot only after DisplayFrame.
        parameters.m_uiSwapEffect = D3DSWAPEFFECT_COPY;
        parameters.m_uiFrameBufferMode = NiDX9Renderer::FBMODE_LOCKABLE;
        parameters.m_uiBackBufferCount = 1;
        m_spRenderer = CsGBDX9Renderer::Create(parameters);
        if (!m_spRenderer) {
            GTEST_SKIP() << "no Direct3D 9 renderer on this display: " << NiDX9Renderer::GetLastErrorString();
        }
    }
    // Takes things down from the users to what they use: registered shaders, then libraries, then
    // the fixture's own library, and the renderer only after the factory has let go of it. The
    // registry and the factory are static, so anything left in them would reach the next test.
    void TearDown() override
    {
        NiShaderRegistry::RemoveAllShaders();
        NiShaderRegistry::RemoveAllLibraries();
        m_spLibrary = nullptr;
        NiD3DXEffectFactory::SetRenderer(nullptr);
        // One test turns the fallbacks off; this puts the shared setting back for the tests that
        // follow.
        NiD3DXEffectFactory::SetFallbacksEnabled(true);
        m_spRenderer = nullptr;
        NiDX9Renderer::UseDirect3D(nullptr);
    }

    void Write(const char* name, const std::string& text) const { m_kFolder.WriteFile(name, text); }
    std::string Folder() const { return m_kFolder.Narrow(); }
    // Loads the temporary folder directly, without registering the library, so the shaders are
    // reached through Shader() and not by name through the registry. The returned pointer is
    // borrowed: m_spLibrary owns the library, and a second call replaces it.
    NiD3DXEffectShaderLib* Load()
    {
        const std::string folder = Folder();
        const char* folders[] = {folder.c_str()};
        m_spLibrary = LoadD3DXEffectFiles(m_spRenderer, 1, folders, false);
        return m_spLibrary;
    }
    // Gets a shader from the library and initialises it on first use, since its technique and
    // effect are needed right away. It gives null when no library is loaded or no technique
    // matches. A failed Initialize marks the test as failed but still returns the shader.
    NiD3DXEffectShader* Shader(const char* name, uint32_t implementation = 0)
    {
        NiShader* shader = m_spLibrary ? m_spLibrary->GetShader(m_spRenderer, name, implementation) : nullptr;
        // Unchecked cast: it relies on this library handing out no other kind of shader. EffectOf,
        // which asks the whole registry, checks the type first.
        auto* effectShader = static_cast<NiD3DXEffectShader*>(shader);
        if (effectShader && !effectShader->IsInitialized()) {
            EXPECT_TRUE(effectShader->Initialize());
        }
        return effectShader;
    }
    // Only valid once SetUp has made the renderer, as there is no device before that.
    test::RecordingDevice& Device() { return *m_kD3D->LastDevice(); }

    // A quad that covers the middle of the target both in clip space (as it is) and through the
    // camera (looking along +x at a 2x2 orthographic window).
    static NiPointer<NiTriShape> MakeQuad()
    {
        // The three buffers are allocated with the engine's allocator because they are handed over
        // to the geometry data and never freed here.
        auto* vertices = static_cast<NiPoint3*>(NiMemAlloc(4 * sizeof(NiPoint3)));
        // As clip-space positions, x runs past both sides of the target and depth falls from 0.75
        // at x = -1 to 0.25 at x = 1, within 0..1, so the middle is covered. Through the camera x
        // is the depth and z the height: the near plane at 1 cuts the quad where z is 0.25, and
        // from there it slopes down to -0.5 at x = 4, crossing the middle of the view at x = 2.
        const NiPoint3 points[4] = {{-1, -1, 0.75f}, {-1, 1, 0.75f}, {4, -1, -0.5f}, {4, 1, -0.5f}};
        std::memcpy(static_cast<void*>(vertices), points, sizeof(points));
        auto* uvs = static_cast<NiPoint2*>(NiMemAlloc(4 * sizeof(NiPoint2)));
        const NiPoint2 coordinates[4] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
        std::memcpy(static_cast<void*>(uvs), coordinates, sizeof(coordinates));
        auto* indices = static_cast<uint16_t*>(NiMemAlloc(6 * sizeof(uint16_t)));
        // Two triangles sharing the edge between vertices 1 and 2, both wound the same way.
        const uint16_t list[6] = {0, 1, 2, 2, 1, 3};
        std::memcpy(indices, list, sizeof(list));
        return new NiTriShape(new NiTriShapeData(4, vertices, nullptr, nullptr, uvs, 1, 0, 2, indices));
    }

    // Draws the quad with the registry's shader of that name in one frame on `background`; the
    // colour at the middle (0xRRGGBB), or 0xFFFFFFFF when the frame failed.
    uint32_t DrawQuad(NiTriShape* quad, const NiColorRGBA& background)
    {
        NiDX9Renderer& renderer = *m_spRenderer;
        renderer.SetBackgroundColor(background);
        // Every failure returns 0xFFFFFFFF. A real colour has its top byte masked off below, so it
        // can never be mistaken for a failed frame.
        if (!renderer.BeginFrame() || !renderer.BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL)) {
            return 0xFFFFFFFFu;
        }
        const NiFrustum frustum(-1.0f, 1.0f, 1.0f, -1.0f, 1.0f, 10.0f, true);
        renderer.SetCameraData(NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), NiPoint3(0, 0, 1), NiPoint3(0, 1, 0), frustum,
                               NiRect<float>(0.0f, 1.0f, 1.0f, 0.0f));
        renderer.RenderShape(quad);
        // Kept for later instead of returned at once, so that EndFrame still runs when ending the
        // group fails. In the condition below EndFrame is called first for the same reason, and
        // DisplayFrame only when both have succeeded.
        const bool ended = renderer.EndRenderTargetGroup();
        if (!renderer.EndFrame() || !ended || !renderer.DisplayFrame()) {
            return 0xFFFFFFFFu;
        }
        NiPixelDataPtr pixels = renderer.TakeScreenShot(nullptr);
        if (!pixels) {
            return 0xFFFFFFFFu;
        }
        // The centre pixel, (64, 64) on the 128x128 target.
        const uint32_t x = pixels->GetWidth() / 2;
        const uint32_t y = pixels->GetHeight() / 2;
        uint32_t value = 0;
        // Takes the rows to be packed tightly, with no padding between them.
        const uint8_t* row = pixels->GetPixels() + size_t(y) * pixels->GetWidth() * pixels->GetPixelStride();
        // Reads four bytes as one little-endian number: blue, green, red and alpha in memory
        // become 0xAARRGGBB. A red pixel thus gives 0xFF0000 once the mask has removed alpha.
        std::memcpy(&value, row + size_t(x) * pixels->GetPixelStride(), sizeof value);
        return value & 0x00FFFFFF;
    }

    // Ties the quad to a shader by name only, so the library that serves the name is registered
    // before the quad is drawn.
    NiPointer<NiTriShape> QuadWith(const char* shaderName)
    {
        NiPointer<NiTriShape> quad = MakeQuad();
        NiMaterialPtr material = NiSingleShaderMaterial::Create(shaderName, true);
        EXPECT_NE(material, nullptr);
        quad->AddMaterial(material);
        return quad;
    }
    // Loads the folder through the registry, which is how materials find their shaders. The create
    // callback is static, so it is set for this one call and cleared again whether or not the load
    // worked. TearDown removes the registered library.
    bool RegisterLibrary()
    {
        const std::string folder = Folder();
        const char* folders[] = {folder.c_str()};
        NiShaderRegistry::SetLibraryCreateCallback(D3DXEffectLibraryCreateCallback);
        const bool loaded = NiShaderRegistry::LoadAndRegisterShaderLibrary("NiD3DXEffectShaderLib", 1, folders, false);
        NiShaderRegistry::SetLibraryCreateCallback(nullptr);
        return loaded;
    }
    // Finds the shader through the registry and initialises it if needed, so calling it also gets
    // a shader ready before a draw. A missing shader or one of another type gives null. The effect
    // is borrowed: callers must not release it.
    ID3DXEffect* EffectOf(const char* shaderName)
    {
        NiShader* shader = NiShaderRegistry::GetInstance()->RetrieveShader(shaderName, NiShaderRegistry::DEFAULT_IMPLEMENTATION, false);
        auto* effectShader = shader && NiD3DXEffectShader::ms_kRTTI.IsBaseOf(shader->GetType())
                                 ? static_cast<NiD3DXEffectShader*>(shader)
                                 : nullptr;
        if (effectShader && !effectShader->IsInitialized()) {
            effectShader->Initialize();
        }
        return effectShader ? effectShader->GetEffect() : nullptr;
    }

    // The order of these members matters because they are destroyed in reverse: library and
    // renderer go before the Direct3D wrapper and the window, and the recorder goes last, so it
    // can still take reports made while the others are going.
    test::ShaderReportRecorder m_kReports;
    test::TempDir m_kFolder;
    test::TestWindow m_kWindow{128, 128};
    test::ComRef<test::FakeDirect3D9> m_kD3D;
    NiDX9RendererPtr m_spRenderer;
    NiPointer<NiD3DXEffectShaderLib> m_spLibrary;
};

// --- loading ---

TEST_F(EffectLibraryTest, AFolderLoadsFxThenFxoThenFxlUnlessTheFallbacksAreOff)
{
    // Written in the reverse of the expected order, so the order checked below cannot come from
    // the order of creation.
    Write("c.fxl", Named("Cee"));
    // The upper-case extension shows that case is ignored, and the content is plain source, so the
    // extension alone does not make a file a binary effect.
    Write("b.FXO", Named("Bee"));
    Write("a.fx", Named("Ay"));
    ASSERT_NE(Load(), nullptr);
    ASSERT_EQ(m_spLibrary->GetEffectFileCount(), 3u);
    EXPECT_EQ(BaseName(m_spLibrary->GetEffectFile(0)->GetName()), "a.fx");
    EXPECT_EQ(BaseName(m_spLibrary->GetEffectFile(1)->GetName()), "b.FXO");
    EXPECT_EQ(BaseName(m_spLibrary->GetEffectFile(2)->GetName()), "c.fxl");
    EXPECT_NE(m_spLibrary->GetTechniqueSet("Cee"), nullptr);
    // Lets go of the first library before the same folder is loaded again under the other setting.
    m_spLibrary = nullptr;

    // Turns off the .fxl files alone: a.fx and b.FXO still load, which leaves two files.
    NiD3DXEffectFactory::SetFallbacksEnabled(false);
    ASSERT_NE(Load(), nullptr);
    EXPECT_EQ(m_spLibrary->GetEffectFileCount(), 2u);
    EXPECT_EQ(m_spLibrary->GetTechniqueSet("Cee"), nullptr);
    NiD3DXEffectFile* file = nullptr;
    // Asking the factory for the file by its path goes around the folder scan, so this checks that
    // the setting also holds there.
    const std::string fxl = (m_kFolder / "c.fxl").string();
    EXPECT_FALSE(NiD3DXEffectFactory::CreateEffectFromFile(fxl.c_str(), file)) << "nor accepted";
}

TEST_F(EffectLibraryTest, TheSameFolderTwiceKeepsOneCopyOfEachFile)
{
    Write("a.fx", Named("Ay"));
    Write("b.fx", Named("Bee"));
    const std::string folder = Folder();
    // The same path twice makes the scan meet every file twice; two files are expected, not four.
    const char* folders[] = {folder.c_str(), folder.c_str()};
    m_spLibrary = LoadD3DXEffectFiles(m_spRenderer, 2, folders, false);
    ASSERT_NE(m_spLibrary, nullptr);
    EXPECT_EQ(m_spLibrary->GetEffectFileCount(), 2u);
}

TEST_F(EffectLibraryTest, AFolderWithoutEffectFilesMakesNoLibrary)
{
    Write("notes.txt", "not an effect");
    const std::string folder = Folder();
    const char* folders[] = {folder.c_str()};
    // A deliberately false, non-null value that is never dereferenced. Finding null afterwards
    // proves that the callback wrote the output even though it failed.
    NiShaderLibrary* library = reinterpret_cast<NiShaderLibrary*>(1);
    EXPECT_FALSE(D3DXEffectLibraryCreateCallback("NiD3DXEffectShaderLib", m_spRenderer, 1, folders, false, &library));
    EXPECT_EQ(library, nullptr);
}

TEST_F(EffectLibraryTest, AFileThatDoesNotCompileIsReportedAndLeftOut)
{
    Write("good.fx", Named("Good"));
    // The pass sets a state that does not exist. The good file next to it must still load, so one
    // broken effect does not cost the folder its library.
    Write("bad.fx", "technique Bad { pass P0 { NotAState = <Nothing> } }");
    ASSERT_NE(Load(), nullptr);
    EXPECT_EQ(m_spLibrary->GetEffectFileCount(), 1u);
    bool reported = false;
    for (const std::string& text : m_kReports.GetTexts()) {
        // A result of 0 from find means that the report begins with this text; whatever details
        // follow are left open.
        reported = reported || text.find("Failed to compile D3D Effect using Temp Device:") == 0;
    }
    EXPECT_TRUE(reported);
}

TEST_F(EffectLibraryTest, AParameterNoTechniqueReadsIsDropped)
{
    Write("probe.fx", kProbe);
    ASSERT_NE(Load(), nullptr);
    NiD3DXEffectFile* file = m_spLibrary->GetEffectFile(0);
    ASSERT_NE(file, nullptr);
    std::vector<std::string> names;
    for (uint32_t i = 0; i < file->GetParameterCount(); ++i) {
        names.emplace_back(file->GetParameter(i)->GetName().CStr());
    }
    // "Unread" is missing because no shader reads it. "OtherColour" stays although only the second
    // technique uses it, so a single reader anywhere in the file is enough. The order is that of
    // the declarations.
    EXPECT_EQ(names, (std::vector<std::string>{"WorldViewProj", "ProbeColour", "OtherColour"}));
}

TEST_F(EffectLibraryTest, AnIncludeThatLeavesTheEffectFolderIsRefused)
{
    Write("inside.fxh", "float4 Dummy = {0,0,0,1};\n");
    // Dummy is declared only in the included file, so this effect compiles only if an include from
    // its own folder is found.
    Write("ok.fx", std::string("#include \"inside.fxh\"\nfloat4 PS() : COLOR { return Dummy; }\n"
                               "technique Ok { pass P0 { PixelShader = compile ps_2_0 PS(); } }\n"));
    Write("out.fx", std::string("#include \"..\\outside.fxh\"\n") + Named("Out"));
    ASSERT_NE(Load(), nullptr);
    EXPECT_NE(m_spLibrary->GetTechniqueSet("Ok"), nullptr);
    EXPECT_EQ(m_spLibrary->GetTechniqueSet("Out"), nullptr);
}

// --- techniques ---

TEST_F(EffectLibraryTest, ImplementationsAreServedByNumberOrTheFirstThatValidates)
{
    Write("probe.fx", kProbe);
    ASSERT_NE(Load(), nullptr);
    // The annotations decide, not the technique's name: shader name "Probe" with implementation 1
    // leads to the technique called "Probe1".
    NiD3DXEffectShader* second = Shader("Probe", 1);
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(second->GetTechnique()->GetName(), "Probe1");
    EXPECT_EQ(second->GetImplementation(), 1u);

    // No technique has implementation 5, so the first one that validates is served. The shader
    // then reports DEFAULT_IMPLEMENTATION as its implementation, while GetEffectImplementation
    // gives the number of the technique really used, 0.
    NiD3DXEffectShader* best = Shader("Probe", 5);
    ASSERT_NE(best, nullptr);
    EXPECT_STREQ(best->GetTechnique()->GetName(), "Probe0");
    EXPECT_EQ(best->GetImplementation(), NiShaderRegistry::DEFAULT_IMPLEMENTATION);
    EXPECT_EQ(best->GetEffectImplementation(), 0u);

    EXPECT_EQ(Shader("Probe", 1), second) << "kept until released";
    // Keeps the old shader alive after its release from the library. Without this reference its
    // memory could be reused for the new shader, and the comparison of the two pointers below
    // could find them equal by chance.
    NiShaderPtr keep = second;
    EXPECT_TRUE(m_spLibrary->ReleaseShaderByName("Probe", 1));
    // The first call has already removed the entry, so there is nothing left to release and the
    // answer is false.
    EXPECT_FALSE(m_spLibrary->ReleaseShaderByName("Probe", 1));
    EXPECT_NE(Shader("Probe", 1), second);
    EXPECT_EQ(Shader("Nothing", 0), nullptr);
}

TEST_F(EffectLibraryTest, ALaterFilesTechniqueSetOfTheSameNameWins)
{
    Write("a.fx", Named("Same"));
    Write("b.fx", Named("Same"));
    ASSERT_NE(Load(), nullptr);
    ASSERT_EQ(m_spLibrary->GetEffectFileCount(), 2u);
    NiD3DXEffectShader* shader = Shader("Same");
    ASSERT_NE(shader, nullptr);
    // Both files define the same technique name, so only the owning file tells which one was
    // served: index 1, the file loaded second.
    EXPECT_EQ(shader->GetTechnique()->GetFile(), m_spLibrary->GetEffectFile(1));
}

TEST_F(EffectLibraryTest, ATechniqueRequiringSoftwareVertexProcessingGetsNoShaderOnAHardwareDevice)
{
    // On a device with software or mixed vertex processing the requirement could be met, and the
    // test would have nothing to show.
    if (m_spRenderer->GetSWVertexProcessing() || m_spRenderer->GetMixedVertexProcessing()) {
        GTEST_SKIP() << "the test device was made with software vertex processing";
    }
    // Both techniques are in one file and use the same vertex shader. As "Hard" gets a shader, the
    // file has compiled, and the null for "Soft" can only come from its annotation.
    Write("software.fx", std::string(kVertexShader) +
                             "technique Soft < bool SoftwareVPRequired = true; >\n"
                             "{ pass P0 { VertexShader = compile vs_2_0 VS(); } }\n"
                             "technique Hard { pass P0 { VertexShader = compile vs_2_0 VS(); } }\n");
    ASSERT_NE(Load(), nullptr);
    EXPECT_EQ(m_spLibrary->GetShader(m_spRenderer, "Soft", 0), nullptr);
    EXPECT_NE(m_spLibrary->GetShader(m_spRenderer, "Hard", 0), nullptr);
}

TEST_F(EffectLibraryTest, AShaderWhoseNameFindsNoTechniqueDoesNotInitialiseAndDrawsNothing)
{
    Write("probe.fx", kProbe);
    ASSERT_NE(Load(), nullptr);
    NiD3DXEffectShader* probe = Shader("Probe", 0);
    ASSERT_NE(probe, nullptr);
    // Built by hand and given a perfectly good technique, but a name that belongs to none.
    // Initialize looks the technique up by name, so having one set beforehand does not help.
    NiPointer<NiD3DXEffectShader> stray = new NiD3DXEffectShader();
    stray->SetTechnique(probe->GetTechnique());
    stray->SetName(NiSharedString("Elsewhere"));
    EXPECT_FALSE(stray->Initialize());
    // Drops everything reported so far, since the check below compares the whole list and expects
    // exactly one message.
    m_kReports.Clear();
    NiPointer<NiTriShape> quad = MakeQuad();
    // A result other than zero means failure. The shader stops before using its arguments, so the
    // null pointers passed here do no harm.
    EXPECT_NE(stray->PreProcessPipeline(quad, nullptr, nullptr, nullptr, nullptr, NiTransform(), NiBound()), 0u);
    EXPECT_EQ(m_kReports.GetTexts(),
              std::vector<std::string>{"NiD3DXEffectShader::PreProcessPipeline - Elsewhere - Effect failed to load\n"});
}

// --- drawing ---

TEST_F(EffectLibraryTest, AShaderMaterialDrawsTheEffectsColourAndAgainAfterADeviceReset)
{
    Write("probe.fx", kProbe);
    ASSERT_TRUE(RegisterLibrary());
    NiPointer<NiTriShape> quad = QuadWith("Probe");
    ID3DXEffect* effect = EffectOf("Probe");
    ASSERT_NE(effect, nullptr);
    // The background is blue, so red at the centre shows that the quad was really drawn, in the
    // default value of ProbeColour.
    EXPECT_EQ(DrawQuad(quad, NiColorRGBA(0, 0, 1, 1)), 0xFF0000u);

    // The global constant reaches the effect through its per-draw values.
    const D3DXVECTOR4 yellow(1, 1, 0, 1);
    // The size has to fit the constant: four floats, 16 bytes, for a float4. The value is set in
    // the registry and not on the effect, so the next draw has to carry it over.
    ASSERT_TRUE(NiShaderRegistry::SetGlobalConstant(NiSharedString("ProbeColour"), sizeof(yellow), &yellow));
    EXPECT_EQ(DrawQuad(quad, NiColorRGBA(0, 0, 1, 1)), 0xFFFF00u) << "the next frame shows the new value";

    // Same size, but the device is still reset. The effect has to come through it, and the colour
    // must still be the yellow set above, not the red default.
    ASSERT_EQ(m_spRenderer->RecreateWithSize(128, 128), NiDX9Renderer::RECREATESTATUS_OK);
    EXPECT_EQ(DrawQuad(quad, NiColorRGBA(0, 0, 1, 1)), 0xFFFF00u);
}

TEST_F(EffectLibraryTest, AReleasedEffectIsCompiledAgainAndRelinkedOnItsNextUse)
{
    Write("probe.fx", kProbe);
    ASSERT_TRUE(RegisterLibrary());
    NiPointer<NiTriShape> quad = QuadWith("Probe");
    ASSERT_NE(EffectOf("Probe"), nullptr);
    EXPECT_EQ(DrawQuad(quad, NiColorRGBA(0, 0, 1, 1)), 0xFF0000u);

    // What a change of device does to every file: the effects go, the parsed content stays.
    NiD3DXEffectFactory::ReleaseAllEffects();
    NiD3DXEffectFile* file = NiD3DXEffectFactory::GetEffectFile((m_kFolder / "probe.fx").string().c_str());
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(file->HasDeviceEffect());
    // WorldViewProj, ProbeColour and OtherColour: the parsed records do not depend on the device
    // effect, so they outlive it.
    EXPECT_EQ(file->GetParameterCount(), 3u);
    // No call asks for a new effect; the draw itself has to notice that it is gone and compile it
    // again.
    EXPECT_EQ(DrawQuad(quad, NiColorRGBA(0, 0, 1, 1)), 0xFF0000u);
    EXPECT_TRUE(file->HasDeviceEffect());
    // A technique handle belongs to one effect object, so the old handle is worthless after the
    // release and a new one must have been linked in.
    EXPECT_NE(file->GetTechniqueSet("Probe")->GetTechnique(0)->GetHandle(), nullptr);
}

TEST_F(EffectLibraryTest, AFixedFunctionPassDrawsTheBaseMap)
{
    Write("textured.fx", kTextured);
    test::TgaFile tga;
    tga.width = 2;
    tga.height = 2;
    // All four texels are alike, so neither filtering nor the exact texture coordinates can change
    // the result. The file stores blue, green, red, and 0x30, 0x80, 0xC0 is therefore expected
    // back as 0xC08030.
    tga.pixels = {0x30, 0x80, 0xC0, 0x30, 0x80, 0xC0, 0x30, 0x80, 0xC0, 0x30, 0x80, 0xC0};  // b, g, r
    const std::vector<uint8_t> bytes = tga.Bytes();
    const std::string path = m_kFolder.WriteFile("base.tga", bytes.data(), bytes.size()).string();
    ASSERT_TRUE(RegisterLibrary());
    NiPointer<NiTriShape> quad = QuadWith("Textured");
    ID3DXEffect* effect = EffectOf("Textured");
    ASSERT_NE(effect, nullptr);
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(D3DXCreateTextureFromFileA(m_spRenderer->GetD3DDevice(), path.c_str(), &texture), S_OK);
    // Set on the effect by its parameter name, as the quad's material brings no base map of its
    // own.
    ASSERT_EQ(effect->SetTexture("BaseMap", texture), S_OK);
    EXPECT_EQ(DrawQuad(quad, NiColorRGBA(0, 0, 0, 1)), 0xC08030u);
    // The effect holds its own reference to the texture, so it is cleared here before the local
    // one is released; otherwise the texture would live on as long as the effect.
    effect->SetTexture("BaseMap", nullptr);
    texture->Release();
}

TEST_F(EffectLibraryTest, ABlendingPassGivesTheBlendedColour)
{
    Write("blend.fx", kBlend);
    ASSERT_TRUE(RegisterLibrary());
    NiPointer<NiTriShape> quad = QuadWith("Blend");
    const uint32_t colour = DrawQuad(quad, NiColorRGBA(0, 0, 1, 1));
    const int red = static_cast<int>((colour >> 16) & 0xFF);
    const int blue = static_cast<int>(colour & 0xFF);
    // Source and background each count half: 255 x 0.5 is 127.5, which a device may round either
    // way, hence the tolerance of 1. Green is in neither colour and has to be exactly 0.
    EXPECT_NEAR(red, 128, 1) << std::hex << colour;
    EXPECT_NEAR(blue, 128, 1) << std::hex << colour;
    EXPECT_EQ((colour >> 8) & 0xFF, 0u);
}

// --- the pipeline ---

TEST_F(EffectLibraryTest, FirstPassAndAdvancePassRunTheEffectsPasses)
{
    Write("pipeline.fx", kPipeline);
    ASSERT_NE(Load(), nullptr);
    NiD3DXEffectShader* empty = Shader("Empty");
    ASSERT_NE(empty, nullptr);
    ASSERT_NE(empty->GetEffect(), nullptr);
    // Selected by hand because FirstPass is called here on its own, without the pipeline steps
    // that come before it in a draw.
    empty->GetEffect()->SetTechnique(empty->GetTechniqueHandle());
    // FirstPass returns the number of passes. With none to run, no AdvancePass will follow to end
    // the effect, so FirstPass has to do it, and a further End is then an invalid call.
    EXPECT_EQ(empty->FirstPass(), 0u);
    EXPECT_EQ(empty->GetEffect()->End(), D3DERR_INVALIDCALL) << "already ended";

    NiD3DXEffectShader* two = Shader("TwoPasses");
    ASSERT_NE(two, nullptr);
    two->GetEffect()->SetTechnique(two->GetTechniqueHandle());
    EXPECT_EQ(two->FirstPass(), 2u);
    // Returns how many passes are left, counting the one just begun: 1 for the second pass, then
    // 0, at which point the effect has been ended as well.
    EXPECT_EQ(two->AdvancePass(), 1u);
    EXPECT_EQ(two->AdvancePass(), 0u);
    EXPECT_EQ(two->GetEffect()->End(), D3DERR_INVALIDCALL) << "ended after the last pass";
}

TEST_F(EffectLibraryTest, AnInputTwoPassesReadIsDeclaredOnce)
{
    Write("pipeline.fx", kPipeline);
    ASSERT_NE(Load(), nullptr);
    NiD3DXEffectShader* two = Shader("TwoPasses");
    ASSERT_NE(two, nullptr);
    NiVertexInputEntry entries[16];
    ASSERT_TRUE(two->GetVertexInputs(entries));
    uint32_t count = 0;
    // The list carries no count and ends with a marker entry, so this loop relies on
    // GetVertexInputs having written one within the 16 entries.
    while (entries[count].m_iUsageIndex != NiVertexInputEntry::USAGE_INDEX_END) {
        ++count;
    }
    // The first pass reads POSITION and the second POSITION and TEXCOORD0: three reads, but two
    // distinct inputs.
    EXPECT_EQ(count, 2u) << "POSITION once, TEXCOORD0";
}

TEST_F(EffectLibraryTest, ATimeReaderAttachesOneTimeControllerAndFlagsTheGeometryAndItsAncestors)
{
    Write("pipeline.fx", kPipeline);
    ASSERT_NE(Load(), nullptr);
    NiD3DXEffectShader* timed = Shader("Timed");
    ASSERT_NE(timed, nullptr);
    EXPECT_TRUE(timed->GetTechnique()->UsesTime());
    NiPointer<NiNode> parent = new NiNode();
    NiPointer<NiTriShape> quad = MakeQuad();
    // The quad gets its parent before the shader is attached, because the flag is passed up to the
    // ancestors that exist at that moment.
    parent->AttachChild(quad);
    EXPECT_TRUE(timed->AttachToGeometry(quad));
    uint32_t controllers = 0;
    // Walks the whole chain and counts only controllers of the time-sync kind, so a duplicate
    // would show up as 2.
    for (NiTimeController* controller = quad->GetControllers(); controller; controller = controller->GetNext()) {
        controllers += NiIsKindOf(NiTimeSyncController::ms_kRTTI, controller) ? 1 : 0;
    }
    EXPECT_EQ(controllers, 1u);
    EXPECT_NE(quad->GetFlags() & 2u, 0u);
    EXPECT_NE(parent->GetFlags() & 2u, 0u);

    NiD3DXEffectShader* plain = Shader("TwoPasses");
    NiPointer<NiTriShape> other = MakeQuad();
    // Taken before attaching, so the comparison at the end covers all flag bits and not just the
    // one tested above.
    const uint16_t before = other->GetFlags();
    EXPECT_TRUE(plain->AttachToGeometry(other));
    EXPECT_EQ(other->GetControllers(), nullptr);
    EXPECT_EQ(other->GetFlags(), before);
}

TEST_F(EffectLibraryTest, RedundantStatesReachTheDeviceOnceAndAnEmptyFvfChangesNothing)
{
    Write("probe.fx", kProbe);
    ASSERT_TRUE(RegisterLibrary());
    NiPointer<NiTriShape> quad = QuadWith("Probe");
    ASSERT_NE(EffectOf("Probe"), nullptr);
    // Cleared after EffectOf, so calls made while the shader was being initialised are not
    // counted.
    Device().Log().Clear();
    EXPECT_EQ(DrawQuad(quad, NiColorRGBA(0, 0, 0, 1)), 0xFF0000u);
    EXPECT_EQ(DrawQuad(quad, NiColorRGBA(0, 0, 0, 1)), 0xFF0000u);
    size_t factorCalls = 0;
    for (const test::D3D9Call& call : Device().Log().Calls("SetRenderState")) {
        // The size is tested first, which keeps the two index accesses within the recorded
        // arguments. The comparison adds 1 for each call that sets the texture factor to the value
        // given in the first technique of kProbe.
        factorCalls += call.args.size() >= 2 && call.args[0] == D3DRS_TEXTUREFACTOR && call.args[1] == 0x12345678;
    }
    // Both frames apply the same pass, but the second finds the value already in place, and the
    // filter keeps the repeated call from the device.
    EXPECT_EQ(factorCalls, 1u) << "two draws, one device call";

    NiD3DXEffectStateFilter* filter = NiD3DXEffectStateFilter::GetExisting();
    ASSERT_NE(filter, nullptr);
    Device().Log().Clear();
    // A zero FVF is accepted with S_OK but swallowed: it must reach the device neither as an FVF
    // nor turned into a vertex declaration.
    EXPECT_EQ(filter->SetFVF(0), S_OK);
    EXPECT_EQ(Device().Log().Count("SetFVF"), 0u);
    EXPECT_EQ(Device().Log().Count("SetVertexDeclaration"), 0u);
}

// --- binary effects ---

TEST_F(EffectLibraryTest, ABinaryEffectGoesToD3DXAndLoadsWithNoTechniqueSets)
{
    // The tag and nothing in it: no parameters, techniques, objects, strings or resources.
    const DWORD binary[] = {FX_BINARY_TAG, 0, 0, 0, 0, 0, 0, 0};
    // Written as raw bytes, since the tag at the start, not readable source, is what marks the
    // file as binary.
    m_kFolder.WriteFile("empty.fxo", binary, sizeof(binary));
    ASSERT_NE(Load(), nullptr);
    ASSERT_EQ(m_spLibrary->GetEffectFileCount(), 1u);
    NiD3DXEffectFile* file = m_spLibrary->GetEffectFile(0);
    // The file counts as loaded and has a working effect, yet offers no techniques, so no shader
    // can be asked for from it.
    EXPECT_EQ(file->GetTechniqueSetCount(), 0u);
    ASSERT_TRUE(file->HasDeviceEffect());
    D3DXEFFECT_DESC desc = {};
    ASSERT_EQ(file->GetEffect()->GetDesc(&desc), S_OK);
    // The creator string tells which compiler made the effect. Null is tested first because a
    // std::string must not be built from a null pointer.
    EXPECT_TRUE(desc.Creator == nullptr || std::string(desc.Creator) != "Orvanta effect compiler");
}

} // namespace
