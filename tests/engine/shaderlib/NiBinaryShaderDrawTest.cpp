// Binary shaders on Wine's device: a shader description with an implementation the device cannot run
// (pixel programs 4.0) and one it can (assembled ps_2_0 programs sampling the base map, tinted by a
// constant colour), compiled by our compiler, loaded through the registry and drawn on a quad.
#include "BinaryShaderTestSupport.h"

#include "engine/dx9/NiDX9ShaderRegistry.h"
#include "engine/main/scene/NiAlphaProperty.h"
#include "engine/main/image/NiImageLoader.h"
#include "engine/main/image/NiStandardImageLoader.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/image/NiSourceTexture.h"
#include "engine/main/scene/NiTexturingProperty.h"
#include "engine/main/geometry/NiTriShape.h"
#include "engine/main/geometry/NiTriShapeData.h"
#include "engine/material/NiSingleShaderMaterial.h"
#include "engine/shaderlib/NSBShaderLib.h"
#include "engine/shaderlib/NiBinaryShader.h"
#include "engine/shaderlib/NiTimeSyncController.h"
#include "engine/system/NiMemObject.h"
#include "support/ImageFileWriters.h"
#include "support/TempDir.h"
#include "support/engine/ShaderReportRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// A ps_2_0 pass: position = the vertex times WorldViewProj (rows in c0-c3), colour = base map x the
// constant in c0.
std::string Shader(const std::string& name, const std::string& prefix, const std::string& extra = "")
{
    // Implementations are numbered by their order in this text: Future is 0 and Today is 1, and
    // the tests below rely on those indices. `extra` lands in Today ahead of its PASS, so it
    // applies to the implementation and not to the pass. Both implementations name the same two
    // program files, so `prefix` must match the one given to WritePrograms.
    return "NSFShader " + name +
           "\n{\n"
           "    PACKINGDEF Mesh { PDP_POSITION 0 PDT_FLOAT3 PDP_TEXCOORD0 7 PDT_FLOAT2 }\n"
           "    IMPLEMENTATION Future\n    {\n"
           "        REQUIREMENTS { PSVERSION = v4.0 }\n"
           "        PACKINGDEF Mesh\n"
           "        PASS { VSPROGRAM " + prefix + ".vsh PSPROGRAM " + prefix + ".psh }\n"
           "    }\n"
           "    IMPLEMENTATION Today\n    {\n"
           "        REQUIREMENTS { VSVERSION = v2.0 PSVERSION = v2.0 }\n"
           "        PACKINGDEF Mesh\n" + extra +
           "        PASS\n        {\n"
           "            RENDERSTATES { CULLMODE = NONE ZENABLE = ZB_FALSE LIGHTING = FALSE }\n"
           "            VS_CONSTANTMAP { CM_DEFINED WorldViewProj 0 0 }\n"
           "            PS_CONSTANTMAP { CM_CONSTANT tint 0 1 0.5, 1.0, 0.25, 1.0 }\n"
           "            VSPROGRAM " + prefix + ".vsh\n"
           "            PSPROGRAM " + prefix + ".psh\n"
           "            STAGE 0 Base { TSS_TEXTURE = NTM_BASE }\n"
           "        }\n"
           "    }\n"
           "}\n";
}

// Writes the vertex and pixel program that Shader() refers to under the same prefix. The tests
// call it before LoadLibrary, so the files are in place when the shader is built.
void WritePrograms(const test::TempDir& dir, const std::string& prefix)
{
    // The position is summed as x*c0 + y*c1 + z*c2 + w*c3, so the matrix has to start at register
    // 0, as the VS_CONSTANTMAP entry in Shader() says. The mesh supplies only three floats for the
    // position; Direct3D 9 fills in w as 1, which adds c3 whole.
    test::WriteText(dir / (prefix + ".vsh"),
                    "vs_2_0\ndcl_position v0\ndcl_texcoord0 v1\nmul r0, v0.x, c0\nmad r0, v0.y, c1, r0\nmad r0, v0.z, c2, r0\nmad oPos, v0.w, c3, r0\nmov oT0.xy, v1\n");
    // s0 is the sampler that STAGE 0 fills with the base map, and c0 is the register that the
    // `tint` entry writes. Changing a register here means changing the description in Shader() as
    // well.
    test::WriteText(dir / (prefix + ".psh"),
                    "ps_2_0\ndcl t0.xy\ndcl_2d s0\ntexld r0, t0, s0\nmul r0, r0, c0\nmov oC0, r0\n");
}

// A 2x2 texture of one colour, (200, 100, 40) unless given.
void WriteTexture(const test::TempDir& dir, const char* name, uint8_t r = 200, uint8_t g = 100, uint8_t b = 40)
{
    test::TgaFile tga;
    tga.width = 2;
    tga.height = 2;
    for (int i = 0; i < 4; ++i) {
        // TGA stores blue first, hence the reversed order. All four texels are equal, so neither
        // filtering nor the row order of the image can alter the sampled colour.
        tga.pixels.insert(tga.pixels.end(), {b, g, r});
    }
    const std::vector<uint8_t> bytes = tga.Bytes();
    dir.WriteFile(name, bytes.data(), bytes.size());
}

// A square at x = 5 with texture coordinates: by default half the screen's size around the centre;
// `left` and `right` bound it across the screen (y).
NiPointer<NiTriShape> MakeQuad(NiTexture* base, float left = -0.5f, float right = 0.5f)
{
    // The arrays come from the engine's allocator and are handed to NiTriShapeData below; nothing
    // here frees them.
    auto* vertices = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * 4));
    vertices[0] = {5, left, -0.5f};
    vertices[1] = {5, left, 0.5f};
    vertices[2] = {5, right, -0.5f};
    vertices[3] = {5, right, 0.5f};
    auto* uvs = static_cast<NiPoint2*>(NiMemAlloc(sizeof(NiPoint2) * 4));
    // v runs against z: the corners at z = -0.5 get v = 1 and those at z = 0.5 get v = 0, so the
    // image stands upright along z.
    uvs[0] = {0, 1};
    uvs[1] = {0, 0};
    uvs[2] = {1, 1};
    uvs[3] = {1, 0};
    auto* indices = static_cast<uint16_t*>(NiMemAlloc(sizeof(uint16_t) * 6));
    // The two triangles share the edge between corners 1 and 2 and wind the same way. The shader's
    // CULLMODE = NONE keeps the winding from deciding whether the quad shows.
    const uint16_t list[6] = {0, 1, 2, 2, 1, 3};
    std::copy(std::begin(list), std::end(list), indices);
    NiPointer<NiTriShape> quad = new NiTriShape(new NiTriShapeData(4, vertices, nullptr, nullptr, uvs, 1, 0, 2, indices));
    // Without a base map the quad gets no texturing property at all. That is enough for the attach
    // test, which never draws its shapes.
    if (base) {
        NiPointer<NiTexturingProperty> texturing = new NiTexturingProperty;
        texturing->SetBaseMap(new NiTexturingProperty::Map(base, 0));
        quad->AddProperty(texturing);
    }
    // Comes after AddProperty, so that the refreshed state takes in the texturing property.
    quad->RefreshPropertyState();
    return quad;
}

// Compares each channel with a tolerance of one step, to absorb rounding in the shader and the
// render target. The top byte is ignored: 0x0064640A and 0xFF64640A both match (100, 100, 10).
bool Near(uint32_t rgb, int r, int g, int b)
{
    const int got[3] = {int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF)};
    return std::abs(got[0] - r) <= 1 && std::abs(got[1] - g) <= 1 && std::abs(got[2] - b) <= 1;
}

// Gives each test a temporary folder, a report recorder, a device and an image loader that can
// read the textures. The usual path is to write files into m_kDir, load them as a library, take a
// shader from the registry by name, then draw and read pixels back.
class NiBinaryShaderDrawTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no test draws without a
        // device.
        ASSERT_TRUE(m_kDevice.IsValid()) << m_kDevice.Error();
        // Taken before the replacement is set. The counted pointer keeps the earlier loader alive
        // until TearDown puts it back.
        m_spPreviousLoader = NiImageLoader::GetInstance();
        NiImageLoader::SetInstance(new NiStandardImageLoader);  // reads the TGA base map
    }
    void TearDown() override { NiImageLoader::SetInstance(m_spPreviousLoader); }

    // Returns a plain pointer that holds no reference for the caller. A test that asks for the
    // same shader again and still needs the first one must keep that in an NiPointer.
    NiShader* Retrieve(const char* name, uint32_t implementation)
    {
        return NiShaderRegistry::GetInstance()->RetrieveShader(name, implementation, false);
    }
    // The library is found by its name alone and the cast is unchecked, so the name and the type
    // must stay in step.
    NSBShaderLib* Library()
    {
        return static_cast<NSBShaderLib*>(NiDX9ShaderRegistry::GetDX9Instance()->FindLibrary("NSBShaderLib"));
    }
    // Renders one shape in a frame of its own and returns the pixel at the centre, which the
    // default quad covers. The frame calls use EXPECT because ASSERT cannot be used in a function
    // that returns a value.
    uint32_t Draw(NiTriShape* quad)
    {
        EXPECT_TRUE(m_kDevice.BeginFrame());
        m_kDevice.Renderer()->RenderShape(quad);
        EXPECT_TRUE(m_kDevice.EndFrame());
        return m_kDevice.PixelAt(128, 128);
    }

    // Members are destroyed in reverse order, so the device goes before the recorder and the
    // folder it may still be using.
    test::TempDir m_kDir;
    test::ShaderReportRecorder m_kReports;
    test::BinaryShaderRenderer m_kDevice;
    NiImageLoaderPtr m_spPreviousLoader;
};

} // namespace

TEST_F(NiBinaryShaderDrawTest, BestImplementationDrawsTexelTimesConstantAndOutlivesItsLibrary)
{
    test::WriteText(m_kDir / "Tinted.nsf", Shader("Tinted", "tinted"));
    test::WriteText(m_kDir / "Later.nsf",
                    "NSFShader Later { IMPLEMENTATION Only { REQUIREMENTS { PSVERSION = v4.0 } } }\n");
    // Later has no PASS and so needs no program files.
    WritePrograms(m_kDir, "tinted");
    WriteTexture(m_kDir, "base.tga");
    ASSERT_TRUE(m_kDevice.LoadLibrary(m_kDir.Path()));
    ASSERT_NE(Library(), nullptr);
    // One shader for each .nsf file. Later counts too, although no implementation of it can run
    // here: requirements are judged on retrieval, not on loading.
    EXPECT_EQ(Library()->GetShaderCount(), 2u);

    // Held: the implementation keeps only the last shader built from it.
    NiPointer<NiBinaryShader> shader =
        static_cast<NiBinaryShader*>(Retrieve("Tinted", NiShaderRegistry::DEFAULT_IMPLEMENTATION));
    ASSERT_NE(shader, nullptr);
    ASSERT_TRUE(NiBinaryShader::ms_kRTTI.IsBaseOf(shader->GetType()));
    EXPECT_EQ(shader->GetImplementation(), 0xFFFFFFFFu) << "the number asked for";
    EXPECT_TRUE(shader->IsDefaultImplementation());
    NSBShader* source = Library()->FindShader("Tinted");
    EXPECT_EQ(source->GetImplementationByIndex(1)->GetCachedShader(), shader) << "implementation 1 was chosen";
    // Implementation 0 failed its requirements, so no shader was ever built from it.
    EXPECT_EQ(source->GetImplementationByIndex(0)->GetCachedShader(), nullptr);
    ASSERT_EQ(shader->GetPassCount(), 1u);
    ASSERT_NE(shader->GetPass(0)->GetVertexShader(), nullptr) << "tinted.vsh assembled";
    ASSERT_NE(shader->GetPass(0)->GetPixelShader(), nullptr) << "tinted.psh assembled";

    // Implementation 0 cannot run here: the best one stands in, under the number asked for.
    auto* fallback = static_cast<NiBinaryShader*>(Retrieve("Tinted", 0));
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->GetImplementation(), 0u);
    EXPECT_TRUE(fallback->IsDefaultImplementation());
    // Implementation 1 now caches the shader from this second request. The first one lives on
    // through the `shader` pointer and is the one drawn below.
    EXPECT_EQ(source->GetImplementationByIndex(1)->GetCachedShader(), fallback);

    // Drops what the earlier steps reported, so the message found below can only come from asking
    // for Later.
    m_kReports.Clear();
    EXPECT_EQ(Retrieve("Later", NiShaderRegistry::DEFAULT_IMPLEMENTATION), nullptr);
    const std::vector<std::string> texts = m_kReports.GetTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "* ERROR: Unable to find usable implementation for Later\n"),
              texts.end());

    NiSourceTexturePtr texture = NiSourceTexture::CreateFromFile((m_kDir / "base.tga").string().c_str());
    NiPointer<NiTriShape> quad = MakeQuad(texture);
    quad->AddMaterial(NiSingleShaderMaterial::CreateFromShader(shader, false));
    const uint32_t pixel = Draw(quad);
    // Worked through the channels: 200 * 0.5 = 100, 100 * 1 = 100 and 40 * 0.25 = 10.
    EXPECT_TRUE(Near(pixel, 100, 100, 10)) << std::hex << pixel << ": texel (200, 100, 40) x (0.5, 1, 0.25)";
    EXPECT_EQ(m_kDevice.PixelAt(10, 10), 0u) << "outside the quad";

    // The material holds the shader; its constants were copied out of the binary shader.
    NiShaderRegistry::RemoveAllShaders();
    NiShaderRegistry::RemoveAllLibraries();
    // Compared exactly and not through Near: the same quad, texture and constants must give the
    // very same pixel once the registry is empty.
    EXPECT_EQ(Draw(quad), pixel);
}

TEST_F(NiBinaryShaderDrawTest, AttachAddsOneAlphaPropertyAndOneTimeController)
{
    // This time map sits on the implementation and the one added below sits on the pass, so the
    // shader meets sin_time at two levels. Registers 8 and 4 both stay clear of the matrix in
    // c0-c3.
    const std::string blend = "        RENDERSTATES { ALPHABLENDENABLE = TRUE }\n"
                              "        VS_CONSTANTMAP { CM_DEFINED sin_time 8 0 }\n";
    // The 28 in the replacement below is the length of "CM_DEFINED WorldViewProj 0 0" and must
    // change with it. If Shader() no longer held that text, find would return npos and replace
    // would throw std::out_of_range.
    std::string text = Shader("Blended", "blended", blend);
    // A second map that uses the time as well.
    text.replace(text.find("CM_DEFINED WorldViewProj 0 0"), 28, "CM_DEFINED WorldViewProj 0 0 CM_DEFINED sin_time 4 0");
    test::WriteText(m_kDir / "Blended.nsf", text);
    WritePrograms(m_kDir, "blended");
    ASSERT_TRUE(m_kDevice.LoadLibrary(m_kDir.Path()));
    NiShader* shader = Retrieve("Blended", NiShaderRegistry::DEFAULT_IMPLEMENTATION);
    ASSERT_NE(shader, nullptr);

    NiPointer<NiNode> root = new NiNode;
    NiPointer<NiNode> parent = new NiNode;
    root->AttachChild(parent);
    // Starts with no alpha property, so the one found after attaching must have been added by the
    // shader.
    NiPointer<NiTriShape> plain = MakeQuad(nullptr);
    parent->AttachChild(plain);
    ASSERT_TRUE(shader->AttachToGeometry(plain));
    auto* alpha = static_cast<NiAlphaProperty*>(plain->GetPropertyByType(NiProperty::TYPE_ALPHA));
    ASSERT_NE(alpha, nullptr);
    EXPECT_TRUE(alpha->GetAlphaBlending());
    // The description switches on blending only, so the added property must leave testing off.
    EXPECT_FALSE(alpha->GetAlphaTesting());
    uint32_t controllers = 0;
    // Counts only time-sync controllers, so a controller of another kind on the shape would not
    // upset the result.
    for (NiTimeController* c = plain->GetControllers(); c; c = c->GetNext()) {
        controllers += NiTimeSyncController::ms_kRTTI.IsBaseOf(c->GetType()) ? 1 : 0;
    }
    EXPECT_EQ(controllers, 1u) << "two maps use the time, one controller";
    for (NiAVObject* object : {static_cast<NiAVObject*>(plain), static_cast<NiAVObject*>(parent),
                               static_cast<NiAVObject*>(root)}) {
        // Only the shape was passed to AttachToGeometry, yet its parent and grandparent must carry
        // the flag as well.
        EXPECT_TRUE(object->GetFlags() & 0x2) << "selective update up to the root";
    }

    NiPointer<NiTriShape> own = MakeQuad(nullptr);
    NiPointer<NiAlphaProperty> mine = new NiAlphaProperty;
    mine->SetAlphaBlending(true);
    own->AddProperty(mine);
    ASSERT_TRUE(shader->AttachToGeometry(own));
    // Compares pointers: an equal but newly made property would fail here.
    EXPECT_EQ(own->GetPropertyByType(NiProperty::TYPE_ALPHA), mine) << "a blending property of its own stays";
    EXPECT_FALSE(shader->AttachToGeometry(nullptr));
}

// One binary shader drawing two objects in a frame: each samples its own base map, not the one the
// first draw bound.
TEST_F(NiBinaryShaderDrawTest, EachObjectDrawsWithItsOwnBaseMap)
{
    test::WriteText(m_kDir / "Tinted.nsf", Shader("Tinted", "tinted"));
    WritePrograms(m_kDir, "tinted");
    // The textures swap red and blue, so the tinted results are far apart: (100, 100, 10) for the
    // first and (20, 100, 50) for the second.
    WriteTexture(m_kDir, "first.tga", 200, 100, 40);
    WriteTexture(m_kDir, "second.tga", 40, 100, 200);
    ASSERT_TRUE(m_kDevice.LoadLibrary(m_kDir.Path()));
    NiShader* shader = Retrieve("Tinted", NiShaderRegistry::DEFAULT_IMPLEMENTATION);
    ASSERT_NE(shader, nullptr);

    NiSourceTexturePtr first = NiSourceTexture::CreateFromFile((m_kDir / "first.tga").string().c_str());
    NiSourceTexturePtr second = NiSourceTexture::CreateFromFile((m_kDir / "second.tga").string().c_str());
    // The squares meet at y = 0 without overlapping, so neither can hide the other.
    NiPointer<NiTriShape> firstQuad = MakeQuad(first, -0.5f, 0.0f);
    NiPointer<NiTriShape> secondQuad = MakeQuad(second, 0.0f, 0.5f);
    for (NiTriShape* quad : {firstQuad.Get(), secondQuad.Get()}) {
        quad->AddMaterial(NiSingleShaderMaterial::CreateFromShader(shader, false));
    }
    // Both shapes go into one frame, back to back, so a texture left bound by the first draw would
    // show up on the second square.
    ASSERT_TRUE(m_kDevice.BeginFrame());
    m_kDevice.Renderer()->RenderShape(firstQuad);
    m_kDevice.Renderer()->RenderShape(secondQuad);
    ASSERT_TRUE(m_kDevice.EndFrame());

    // Which side of the screen each square lands on is the camera's business; each shows its own texel.
    const uint32_t sides[2] = {m_kDevice.PixelAt(96, 128), m_kDevice.PixelAt(160, 128)};
    // If the left pixel is not the first texel, the first square is taken to be on the right. A
    // wrong guess cannot pass: were both sides (100, 100, 10), the second pixel would still fail
    // against (20, 100, 50).
    const bool firstOnLeft = Near(sides[0], 100, 100, 10);
    const uint32_t firstPixel = sides[firstOnLeft ? 0 : 1];
    const uint32_t secondPixel = sides[firstOnLeft ? 1 : 0];
    EXPECT_TRUE(Near(firstPixel, 100, 100, 10)) << std::hex << firstPixel << ": texel (200, 100, 40) x (0.5, 1, 0.25)";
    EXPECT_TRUE(Near(secondPixel, 20, 100, 50)) << std::hex << secondPixel << ": texel (40, 100, 200) x (0.5, 1, 0.25)";
}
