// A Direct3D 10 pass: texture slots and names, the pixel program's register maps, the textures'
// views bound per stage, programs bound into the device state and constant maps bound through the
// renderer's cache.
#include "D3D10RendererFixture.h"

#include "engine/d3d10/NiD3D10ConstantBufferCache.h"
#include "engine/d3d10/NiD3D10DeviceState.h"
#include "engine/d3d10/NiD3D10Pass.h"
#include "engine/d3d10/NiD3D10TextureData.h"
#include "engine/main/image/NiSourceTexture.h"
#include "support/d3d10/ScriptedShaderReflection.h"

#include <gtest/gtest.h>

namespace {

using NiD3D10PassTest = test::D3D10RendererFixture;

// A renderer that gives a source texture a view when asked, counting the requests.
class ViewMakingRenderer : public test::TestD3D10Renderer {
public:
    using TestD3D10Renderer::TestD3D10Renderer;
    // Stands in for real texture creation. The new view starts with one reference, the texture
    // data takes its own, and the Release here drops the first, leaving the data as sole owner.
    // The view therefore goes away with the texture.
    bool CreateSourceTextureRendererData(NiSourceTexture* texture) override
    {
        ++m_iRequests;
        auto* view = new test::CountedShaderResourceView;
        texture->SetRendererData(new NiD3D10TextureData(texture, view));
        view->Release();
        return true;
    }
    // Requests received so far; a texture that already has its data must not raise it.
    int m_iRequests = 0;
};

TEST_F(NiD3D10PassTest, TextureSlotsRunFromZeroToFifteen)
{
    NiD3D10PassPtr pass = new NiD3D10Pass;
    for (uint32_t slot = 0; slot < 16; ++slot) {
        EXPECT_EQ(pass->AddTextureSlot(), slot);
    }
    // Sixteen slots have been handed out, so the seventeenth request gets the marker value instead
    // of a number.
    EXPECT_EQ(pass->AddTextureSlot(), NiD3D10Pass::NO_TEXTURE_SLOT);
}

TEST_F(NiD3D10PassTest, SettingATextureRaisesTheCountButNeverLowersIt)
{
    NiD3D10PassPtr pass = new NiD3D10Pass;
    // Eight added slots make the count 8. Setting slot 5 lies inside it and changes nothing, while
    // setting slot 10 raises it to 10 + 1 = 11.
    for (int i = 0; i < 8; ++i) {
        pass->AddTextureSlot();
    }
    EXPECT_TRUE(pass->SetTexture(5, "base", 0x100, 0x2, 7));
    EXPECT_EQ(pass->GetTextureCount(), 8u);
    EXPECT_TRUE(pass->SetTexture(10, "detail", 0x30000, 0x4, 9));
    EXPECT_EQ(pass->GetTextureCount(), 11u);
    // The two flag arguments are stored combined: 0x30000 | 0x4 = 0x30004.
    EXPECT_EQ(pass->GetTextureFlags(10), 0x30004u);
    EXPECT_EQ(pass->GetTextureIndex(10), 9u);
    EXPECT_EQ(pass->GetTextureFlags(5), 0x102u);
    EXPECT_EQ(pass->GetTextureFlags(11), 0u) << "beyond the count";
    // Slot 16 is one past the last, and the setters report that by returning false.
    EXPECT_FALSE(pass->SetTexture(16, "late", 0, 0, 0));
    EXPECT_FALSE(pass->SetSamplerName(16, "late"));
}

TEST_F(NiD3D10PassTest, ThePixelReflectionMapsRegistersByNameAndUnknownNamesToNothing)
{
    // The program's side of the match: textures \"diffuse\" at register 0 and \"normals\" at
    // register 1, and sampler \"linear\" at register 2. The constant buffer also sits at register
    // 0 but is no texture, so it must not enter the texture map.
    test::ScriptedShaderReflection* reflection = test::ScriptedShaderReflection::Create();
    reflection->AddResource("$Globals", D3D10_SIT_CBUFFER, 0);
    reflection->AddResource("diffuse", D3D10_SIT_TEXTURE, 0);
    reflection->AddResource("normals", D3D10_SIT_TEXTURE, 1);
    reflection->AddResource("linear", D3D10_SIT_SAMPLER, 2);
    NiPointer<NiD3D10PixelShader> pixel = new NiD3D10PixelShader(nullptr, nullptr);
    pixel->SetShaderReflection(reflection, false);
    // The program holds its own reference to the reflection, so the test can drop its one here and
    // the maps can still be built later.
    reflection->Release();

    NiD3D10PassPtr pass = new NiD3D10Pass;
    pass->SetPixelShader(pixel);
    pass->SetTexture(0, "base", 0, 0, 0);
    pass->SetTexture(1, "normals", 0, 0, 0);
    pass->SetSamplerName(0, "point");
    pass->SetSamplerName(1, "linear");
    NiD3D10RenderStateGroupPtr group = new NiD3D10RenderStateGroup;
    pass->SetRenderStateGroup(group);
    // The maps are built during ApplyStates by matching names, so the program, the names and the
    // group have to be in place before it.
    pass->ApplyStates();

    ASSERT_TRUE(pass->AreRegisterMapsBuilt());
    // The maps lead from a program register to a pass slot. An unmatched texture register becomes
    // UNMAPPED and binds a null view, whereas an unmatched sampler register keeps its own number.
    EXPECT_EQ(pass->GetTextureRegisterSlot(0), NiD3D10Pass::UNMAPPED) << "\"diffuse\" names no pass texture";
    EXPECT_EQ(pass->GetTextureRegisterSlot(1), 1u);
    EXPECT_EQ(pass->GetSamplerRegisterSlot(2), 1u);
    EXPECT_EQ(pass->GetSamplerRegisterSlot(0), 0u) << "identity where the program names nothing";
    EXPECT_EQ(m_pkRenderer->GetDeviceState()->GetPSShaderResource(0), nullptr) << "a null view bound";
    // Pixel register 2 takes pass sampler 1, because \"linear\" was given to sampler 1.
    // ApplyStates copies this into the group, where the render-state manager reads it.
    EXPECT_EQ(group->GetSamplerSlots(NiGPUProgram::PROGRAM_PIXEL)[2], 1u)
        << "the group's pixel samplers follow the register map";
}

TEST_F(NiD3D10PassTest, EachStageKeepsItsOwnSixteenTextures)
{
    NiPointer<NiTexture> vertex = new NiSourceTexture;
    NiPointer<NiTexture> geometry = new NiSourceTexture;
    NiPointer<NiTexture> pixel = new NiSourceTexture;
    NiD3D10PassPtr pass = new NiD3D10Pass;
    // Index 3 is used for two stages at once, so storage shared between stages would make one
    // texture replace the other, or show up in the pixel stage.
    pass->SetVertexTexture(3, vertex);
    pass->SetGeometryTexture(3, geometry);
    pass->SetPixelTexture(15, pixel);
    pass->SetPixelTexture(16, vertex);

    EXPECT_EQ(pass->GetVertexTexture(3), vertex);
    EXPECT_EQ(pass->GetGeometryTexture(3), geometry);
    EXPECT_EQ(pass->GetPixelTexture(3), nullptr);
    EXPECT_EQ(pass->GetPixelTexture(15), pixel);
    EXPECT_EQ(pass->GetPixelTexture(16), nullptr) << "an index above 15 is ignored";
}

TEST_F(NiD3D10PassTest, EachStageBindsItsTexturesViewsAndThePixelStageFollowsItsRegisterMap)
{
    // The fixture's own renderer is destroyed before its replacement is made on the same device,
    // so the two never exist together.
    m_pkRenderer.reset();
    auto owned = std::make_unique<ViewMakingRenderer>(m_pkDevice);
    // The fixture takes over ownership through its base type, so a plain pointer is kept for
    // reading the request counter.
    ViewMakingRenderer* renderer = owned.get();
    m_pkRenderer = std::move(owned);
    test::ScriptedShaderReflection* reflection = test::ScriptedShaderReflection::Create();
    // Registers and slots are deliberately crossed: \"normals\" is register 0 but pass slot 1, and
    // \"base\" is register 3 but pass slot 0. Binding by slot number would put the wrong views in
    // place.
    reflection->AddResource("normals", D3D10_SIT_TEXTURE, 0);
    reflection->AddResource("base", D3D10_SIT_TEXTURE, 3);
    NiPointer<NiD3D10PixelShader> pixel = new NiD3D10PixelShader(nullptr, nullptr);
    pixel->SetShaderReflection(reflection, false);
    reflection->Release();
    NiPointer<NiD3D10VertexShader> vertex = new NiD3D10VertexShader(nullptr, nullptr);
    NiPointer<NiSourceTexture> height = new NiSourceTexture;
    NiPointer<NiSourceTexture> base = new NiSourceTexture;
    NiPointer<NiSourceTexture> normals = new NiSourceTexture;
    NiD3D10PassPtr pass = new NiD3D10Pass;
    pass->SetVertexShader(vertex);
    pass->SetPixelShader(pixel);
    // The vertex stage binds by index without a name map, so this texture must arrive at vertex
    // resource 2.
    pass->SetVertexTexture(2, height);
    pass->SetTexture(0, "base", 0, 0, 0);
    pass->SetTexture(1, "normals", 0, 0, 0);
    pass->SetPixelTexture(0, base);
    pass->SetPixelTexture(1, normals);

    pass->ApplyStates();

    EXPECT_EQ(renderer->m_iRequests, 3) << "each texture without data asked the renderer once";
    const NiD3D10DeviceState& state = *m_pkRenderer->GetDeviceState();
    EXPECT_EQ(state.GetVSShaderResource(2), NiD3D10TextureData::ViewOf(height));
    EXPECT_NE(state.GetVSShaderResource(2), nullptr);
    EXPECT_EQ(state.GetVSShaderResource(0), nullptr) << "an empty slot binds no view";
    EXPECT_EQ(state.GetPSShaderResource(0), NiD3D10TextureData::ViewOf(normals)) << "register 0 samples \"normals\"";
    EXPECT_EQ(state.GetPSShaderResource(3), NiD3D10TextureData::ViewOf(base));
    // Pixel slot 1 does hold a texture, but the pixel stage binds what the program names, and it
    // names nothing at register 1.
    EXPECT_EQ(state.GetPSShaderResource(1), nullptr) << "a register the program does not name";
    // The ViewOf calls above would have raised the count if they had asked the renderer again for
    // textures that already have data.
    EXPECT_EQ(renderer->m_iRequests, 3) << "no second request once the data exists";
}

TEST(NiD3D10TextureData, ATextureWithoutDirect3D10DataHasNoView)
{
    EXPECT_EQ(NiD3D10TextureData::ViewOf(nullptr), nullptr);
    NiPointer<NiSourceTexture> texture = new NiSourceTexture;
    EXPECT_EQ(NiD3D10TextureData::ViewOf(texture), nullptr) << "no renderer to make it";

    // Renderer data of a foreign type. ViewOf has to recognise it and answer null rather than read
    // a view out of an unrelated object.
    class OtherData : public NiTexture::RendererData {
    public:
        using RendererData::RendererData;
    };
    texture->SetRendererData(new OtherData(texture));
    EXPECT_EQ(NiD3D10TextureData::ViewOf(texture), nullptr) << "another renderer's data";

    auto* view = new test::CountedShaderResourceView;
    NiPointer<NiSourceTexture> viewed = new NiSourceTexture;
    viewed->SetRendererData(new NiD3D10TextureData(viewed, view));
    // One reference is the test's own from creating the view, the other was taken by the texture
    // data.
    EXPECT_EQ(view->GetRefCount(), 2u) << "the data holds one reference";
    EXPECT_EQ(NiD3D10TextureData::ViewOf(viewed), view);
    // Dropping the last pointer destroys the texture together with its data. The test's own
    // reference keeps the view alive long enough to read the count.
    viewed = nullptr;
    EXPECT_EQ(view->GetRefCount(), 1u) << "and gives it back with the texture";
    view->Release();
}

TEST_F(NiD3D10PassTest, ProgramTextsAreKeptPerStage)
{
    NiD3D10PassPtr pass = new NiD3D10Pass;
    pass->SetProgramFileName(NiGPUProgram::PROGRAM_VERTEX, "water.hlsl");
    pass->SetProgramEntryPoint(NiGPUProgram::PROGRAM_VERTEX, "VSMain");
    pass->SetProgramTarget(NiGPUProgram::PROGRAM_VERTEX, "vs_4_0");
    pass->SetProgramFileName(NiGPUProgram::PROGRAM_PIXEL, "water.hlsl");
    pass->SetProgramTarget(NiGPUProgram::PROGRAM_PIXEL, "ps_4_0");
    // A null target replaces the one set just before; the reader then gets an empty string, never
    // a null pointer.
    pass->SetProgramTarget(NiGPUProgram::PROGRAM_PIXEL, nullptr);

    EXPECT_STREQ(pass->GetProgramFileName(NiGPUProgram::PROGRAM_VERTEX), "water.hlsl");
    EXPECT_STREQ(pass->GetProgramEntryPoint(NiGPUProgram::PROGRAM_VERTEX), "VSMain");
    EXPECT_STREQ(pass->GetProgramTarget(NiGPUProgram::PROGRAM_VERTEX), "vs_4_0");
    EXPECT_STREQ(pass->GetProgramFileName(NiGPUProgram::PROGRAM_PIXEL), "water.hlsl");
    EXPECT_STREQ(pass->GetProgramTarget(NiGPUProgram::PROGRAM_PIXEL), "") << "a null text clears it";
    EXPECT_STREQ(pass->GetProgramEntryPoint(NiGPUProgram::PROGRAM_GEOMETRY), "");
    // The stages are numbered 0 to 2. An invalid one also reads as an empty string, so callers can
    // use the result without a null check.
    EXPECT_STREQ(pass->GetProgramFileName(3), "") << "no such stage";
}

TEST_F(NiD3D10PassTest, AFailingReflectionLeavesTheMapsForTheNextDraw)
{
    test::ScriptedShaderReflection* reflection = test::ScriptedShaderReflection::Create();
    reflection->AddResource("diffuse", D3D10_SIT_TEXTURE, 0);
    // The test keeps its reference to the reflection until the end, because it still has to switch
    // this flag off after the program has taken the object.
    reflection->m_bFailResources = true;
    NiPointer<NiD3D10PixelShader> pixel = new NiD3D10PixelShader(nullptr, nullptr);
    pixel->SetShaderReflection(reflection, false);

    NiD3D10PassPtr pass = new NiD3D10Pass;
    pass->SetPixelShader(pixel);
    pass->SetTexture(0, "diffuse", 0, 0, 0);
    pass->ApplyStates();
    EXPECT_FALSE(pass->AreRegisterMapsBuilt());

    reflection->m_bFailResources = false;
    // The maps were left unbuilt, so the second ApplyStates tries again and now matches
    // \"diffuse\" at register 0 with pass slot 0.
    pass->ApplyStates();
    EXPECT_TRUE(pass->AreRegisterMapsBuilt());
    EXPECT_EQ(pass->GetTextureRegisterSlot(0), 0u);
    reflection->Release();
}

TEST_F(NiD3D10PassTest, ProgramsGoToTheDeviceStateAndMissingOnesClearTheirStage)
{
    // The program takes its own reference to the device shader, which is why the test's one can be
    // released right after construction and the pointer still compared below.
    test::CountedVertexShader* device = new test::CountedVertexShader;
    NiPointer<NiD3D10VertexShader> vertex = new NiD3D10VertexShader(nullptr, device);
    device->Release();
    NiD3D10PassPtr pass = new NiD3D10Pass;
    pass->SetVertexShader(vertex);
    EXPECT_EQ(pass->ApplyShaderPrograms(), 0u);
    EXPECT_EQ(m_pkRenderer->GetDeviceState()->GetVertexShader(), device);
    EXPECT_EQ(m_pkRenderer->GetDeviceState()->GetPixelShader(), nullptr);
}

TEST_F(NiD3D10PassTest, ConstantMapsListsGrowAndAreBoundThroughTheCache)
{
    test::ScriptedShaderReflection* reflection = test::ScriptedShaderReflection::Create();
    // One 16-byte buffer with a single four-float variable, the same size and offset as the entry
    // inserted into the map below.
    reflection->AddBuffer("$Globals", 16).Add({"value", 0, 16});
    NiPointer<NiD3D10VertexShader> vertex = new NiD3D10VertexShader(nullptr, nullptr);
    vertex->SetShaderReflection(reflection, true);
    reflection->Release();

    NiD3D10ShaderConstantMapPtr map = new NiD3D10ShaderConstantMap(0);
    const float value[4] = {1, 2, 3, 4};
    ASSERT_EQ(map->InsertEntry("value", 0x10000000u, 0, 0, 0, nullptr, 16, 16, value, true), 0u);
    NiD3D10PassPtr pass = new NiD3D10Pass;
    pass->SetVertexShader(vertex);
    // Setting index 2 in an empty list grows it to three entries and leaves 0 and 1 null.
    // SetConstants has to pass over those two and still return 0.
    pass->SetConstantMap(0, 2, map);
    EXPECT_EQ(pass->GetConstantMapCount(0), 3u);
    EXPECT_EQ(pass->GetConstantMap(0, 1), nullptr);
    EXPECT_EQ(pass->GetConstantMap(0, 3), nullptr);

    EXPECT_EQ(pass->SetConstants({}), 0u);
    ASSERT_NE(map->GetBufferHolder(), nullptr);
    // The buffer is bound at stage 0, slot 0, although the map sits at list position 2, so the
    // position in the list does not choose the slot.
    EXPECT_EQ(m_pkRenderer->GetConstantBufferCache()->GetBuffer(0, 0), map->GetBufferHolder()->m_spStream->GetBuffer());
}

} // namespace
