// The Direct3D 9 shader base on Wine's device: binding and the renderer's shader list, the pass
// protocol, program queries, vertex inputs, device resets and the world transform per pass.
#include "DrawTestSupport.h"

#include "engine/dx9/NiD3DShaderDeclaration.h"
#include "engine/main/geometry/NiTriShape.h"
#include "engine/main/geometry/NiTriShapeData.h"
#include "engine/main/render/NiVertexInputEntry.h"

#include <gtest/gtest.h>

using test::RealRenderer;
using test::VertexColorShader;

namespace {

// View, projection and texture matrices go through SetTransform as well, so a plain count of that
// call would be too high. The first argument tells which transform is being set.
size_t WorldTransforms(test::RecordingDevice& device)
{
    size_t count = 0;
    for (const test::D3D9Call& call : device.Log().Calls("SetTransform")) {
        count += call.args[0] == D3DTS_WORLD ? 1 : 0;
    }
    return count;
}

} // namespace

// Follows one shader through binding, a device reset, unregistering and the renderer's end. Counts
// are compared with the number taken at the start, so the renderer's own shaders don't matter.
TEST(NiD3DShader, BindingAndTheShaderList)
{
    RealRenderer real;
    ASSERT_TRUE(real.IsValid()) << real.Error();
    NiDX9Renderer* renderer = real.Renderer();
    const uint32_t own = renderer->GetRegisteredShaderCount();  // the renderer's default and error shaders

    NiPointer<VertexColorShader> shader = new VertexColorShader();
    EXPECT_FALSE(shader->IsInitialized());
    // Initialize takes no renderer: it binds to the current one, which is why it fails at the end
    // of this test once that renderer is gone.
    ASSERT_TRUE(shader->Initialize());
    EXPECT_TRUE(shader->IsInitialized());
    EXPECT_EQ(shader->GetD3DRenderer(), renderer);
    EXPECT_EQ(shader->GetD3DDevice(), renderer->GetD3DDevice());
    EXPECT_EQ(shader->GetD3DRenderState(), renderer->GetRenderState());

    EXPECT_TRUE(renderer->IsShaderRegistered(shader)) << "binding registers";
    // The shader is already in the list from Initialize. Registering it again must not add a
    // second entry, or one removal would leave a stale one behind.
    renderer->RegisterShader(shader);
    EXPECT_EQ(renderer->GetRegisteredShaderCount(), own + 1) << "registered once";

    // A reset takes the shader's device resources and gives them back.
    ASSERT_EQ(renderer->RecreateWithSize(200, 100), NiDX9Renderer::RECREATESTATUS_OK);
    EXPECT_EQ(shader->m_uiReleased, 1u) << "before the reset";
    EXPECT_EQ(shader->m_uiRecreated, 1u) << "after the reset";
    EXPECT_TRUE(shader->IsInitialized()) << "recreated after the reset";

    // Destroying a bound shader takes it out of the list.
    NiPointer<VertexColorShader> second = new VertexColorShader();
    ASSERT_TRUE(second->Initialize());
    EXPECT_EQ(renderer->GetRegisteredShaderCount(), own + 2);
    // This was the test's only reference. The shader is destroyed and the count drops, which shows
    // that the list itself does not keep its shaders alive.
    second = nullptr;
    EXPECT_EQ(renderer->GetRegisteredShaderCount(), own + 1);
    EXPECT_TRUE(renderer->IsShaderRegistered(shader));

    renderer->UnregisterShader(shader);
    EXPECT_EQ(renderer->GetRegisteredShaderCount(), own);
    EXPECT_EQ(shader->GetD3DRenderer(), nullptr) << "unregistering unbinds";
    EXPECT_EQ(shader->GetD3DDevice(), nullptr);

    // The renderer's destruction unbinds what is still registered.
    ASSERT_TRUE(shader->Initialize());
    real.Destroy();
    EXPECT_EQ(shader->GetD3DRenderer(), nullptr);
    EXPECT_FALSE(shader->IsInitialized());
    EXPECT_FALSE(shader->Initialize()) << "no current renderer";
}

TEST(NiD3DShader, PassesAndQueries)
{
    RealRenderer real;
    ASSERT_TRUE(real.IsValid()) << real.Error();

    NiPointer<VertexColorShader> none = new VertexColorShader(0);
    ASSERT_TRUE(none->Initialize());
    EXPECT_EQ(none->FirstPass(), 0u);
    // With no passes, both "all" queries hold because no pass contradicts them, and both "any"
    // queries fail. A caller that needs a program to be present cannot rely on the "all" form
    // alone.
    EXPECT_TRUE(none->AllPassesHaveVertexPrograms());
    EXPECT_TRUE(none->AllPassesHavePixelPrograms());
    EXPECT_FALSE(none->AnyPassHasVertexProgram());
    EXPECT_FALSE(none->AnyPassHasPixelProgram());

    NiPointer<VertexColorShader> two = new VertexColorShader(2);
    ASSERT_TRUE(two->Initialize());
    // FirstPass selects pass 0 and returns how many passes are left to draw, counting that one.
    // AdvancePass then gives 1 and 0, so a loop can run until the result is 0.
    EXPECT_EQ(two->FirstPass(), 2u);
    EXPECT_EQ(two->GetCurrentPass(), two->GetPass(0));
    EXPECT_EQ(two->AdvancePass(), 1u);
    EXPECT_EQ(two->GetCurrentPass(), two->GetPass(1));
    EXPECT_EQ(two->AdvancePass(), 0u) << "after the last pass";
    EXPECT_EQ(two->GetCurrentPass(), two->GetPass(1)) << "the last pass stays current";
    EXPECT_FALSE(two->AllPassesHaveVertexPrograms()) << "fixed-function passes";

    // This plain pointer adds no reference. Pass 1 is current after the loop above, so only the
    // pass array holds pass 0; FirstPass makes it current again and raises the count to 2.
    // ReleasePasses gives up both references, so the pointer must not be used after it.
    NiD3DShaderPass* pass = two->GetPass(0);
    EXPECT_EQ(pass->GetRefCount(), 1u);
    two->FirstPass();
    EXPECT_EQ(pass->GetRefCount(), 2u) << "array and current pass";
    two->ReleasePasses();
    EXPECT_EQ(two->GetPassCount(), 0u);
    EXPECT_EQ(two->GetCurrentPass(), nullptr);
    EXPECT_EQ(two->FirstPass(), 0u);

    // The configuration flag is the apply-property-states flag.
    EXPECT_FALSE(two->GetApplyPropertyStates());
    EXPECT_TRUE(two->SetConfigurationFlag(true));
    EXPECT_TRUE(two->GetApplyPropertyStates());

    // Uninitialised: pre-processing refuses the object.
    two->ReleaseDeviceResources();
    // Every pointer argument is null, so the initialised check has to come before the arguments
    // are used.
    EXPECT_EQ(two->PreProcessPipeline(nullptr, nullptr, nullptr, nullptr, nullptr, NiTransform(), NiBound()),
              NiD3DShader::NOT_INITIALIZED);
}

TEST(NiD3DShader, VertexInputsFromTheDeclaration)
{
    RealRenderer real;
    ASSERT_TRUE(real.IsValid()) << real.Error();

    NiPointer<VertexColorShader> shader = new VertexColorShader();
    NiVertexInputEntry entries[16];
    // With no declaration set there is nothing to list: the call returns false, and the first
    // entry carries the use-geometry marker instead of the end marker.
    EXPECT_FALSE(shader->GetVertexInputs(entries));
    EXPECT_EQ(entries[0].m_iUsageIndex, NiVertexInputEntry::USAGE_INDEX_USE_GEOMETRY);

    // Room for three entries over two streams. The first argument of DefineEntry counts within a
    // stream, the last names the stream, so the colour is entry 0 of stream 1 and not entry 2.
    NiShaderDeclarationPtr declaration = real.Renderer()->CreateShaderDeclaration(3, 2);
    ASSERT_NE(declaration, nullptr);
    ASSERT_TRUE(declaration->DefineEntry(0, NiShaderDeclaration::SHADERPARAM_POSITION,
                                         NiShaderDeclaration::SPTYPE_FLOAT3, 0));
    ASSERT_TRUE(declaration->DefineEntry(1, NiShaderDeclaration::SHADERPARAM_NORMAL,
                                         NiShaderDeclaration::SPTYPE_FLOAT3, 0));
    ASSERT_TRUE(declaration->DefineEntry(0, NiShaderDeclaration::SHADERPARAM_COLOR,
                                         NiShaderDeclaration::SPTYPE_D3DCOLOR, 1));
    shader->SetVertexDeclaration(declaration);
    EXPECT_EQ(shader->GetVertexDeclaration(), declaration);
    // The streams are flattened in order, stream 0 first, so the colour comes out at index 2 and
    // keeps its stream number. The end marker takes a fourth slot, so the caller's array needs one
    // more than the number of inputs.
    ASSERT_TRUE(shader->GetVertexInputs(entries));
    EXPECT_EQ(entries[0].m_iParameter, NiShaderDeclaration::SHADERPARAM_POSITION);
    EXPECT_EQ(entries[1].m_iParameter, NiShaderDeclaration::SHADERPARAM_NORMAL);
    EXPECT_EQ(entries[2].m_iParameter, NiShaderDeclaration::SHADERPARAM_COLOR);
    EXPECT_EQ(entries[2].m_uiStream, 1u);
    EXPECT_EQ(entries[3].m_iUsageIndex, NiVertexInputEntry::USAGE_INDEX_END);
}

TEST(NiD3DShader, ProtocolOfAnObject)
{
    RealRenderer real;
    ASSERT_TRUE(real.IsValid()) << real.Error();
    NiDX9Renderer* renderer = real.Renderer();
    test::RecordingDevice& device = *real.Device();

    // The test camera looks along +x, so a triangle at x = 5 lies in front of it.
    auto* vertices = test::EngineArray<NiPoint3>({{5, -1, -1}, {5, 1, -1}, {5, -1, 1}});
    auto* colors = test::EngineArray<NiColorRGBA>(3, NiColorRGBA(1, 0, 0, 1));
    NiPointer<NiTriShape> shape =
        new NiTriShape(new NiTriShapeData(3, vertices, nullptr, colors, nullptr, 0, 0, 1,
                                          test::EngineArray<uint16_t>({0, 1, 2})));

    // No passes: pre-process, update and post-process run, nothing is drawn.
    NiPointer<VertexColorShader> none = new VertexColorShader(0);
    ASSERT_TRUE(none->Initialize());
    test::DrawWith(shape, none);
    ASSERT_TRUE(test::BeginTestFrame(*renderer, NiColorRGBA(0, 0, 0, 1)));
    // Cleared after the frame has begun, so that the calls made by its setup are not counted. The
    // frame stays open for all three draws of this test.
    device.Log().Clear();
    renderer->RenderShape(shape);
    EXPECT_EQ(none->m_uiPreProcess, 1u);
    EXPECT_EQ(none->m_uiUpdate, 1u);
    EXPECT_EQ(none->m_uiFinish, 1u);
    // Both draw calls are added up, so the check holds whichever one the geometry would have used.
    EXPECT_EQ(device.Log().Count("DrawIndexedPrimitive") + device.Log().Count("DrawPrimitive"), 0u);

    // Two passes: the world transform of an unskinned object is set on pass 0 only...
    NiPointer<VertexColorShader> two = new VertexColorShader(2);
    ASSERT_TRUE(two->Initialize());
    test::DrawWith(shape, two);
    device.Log().Clear();
    renderer->RenderShape(shape);
    // One indexed draw per pass: the same triangle goes out twice, while its world matrix is set
    // once and stays in force for pass 1.
    EXPECT_EQ(device.Log().Count("DrawIndexedPrimitive"), 2u);
    EXPECT_EQ(WorldTransforms(device), 1u);

    // ...unless the renderer asks for it on every pass.
    renderer->SetPerPassWorldTransform(true);
    device.Log().Clear();
    renderer->RenderShape(shape);
    EXPECT_EQ(WorldTransforms(device), 2u);
    // The setting belongs to the renderer, not the shader, and stays until it is changed back.
    renderer->SetPerPassWorldTransform(false);
    EXPECT_TRUE(test::EndTestFrame(*renderer));
}
