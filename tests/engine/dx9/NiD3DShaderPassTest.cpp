// Shader passes, their texture stages and state lists over a standalone recording device: stage
// bookkeeping, stage set-up and disabling, saved render states, computed texture transforms, pools.
#include "support/d3d9/RendererTestSupport.h"

#include "engine/dx9/NiD3DPassStage.h"
#include "engine/dx9/NiD3DRenderStateList.h"
#include "engine/dx9/NiD3DShaderPass.h"
#include "engine/dx9/NiDX9RenderStateManager.h"
#include "engine/main/image/NiSourceTexture.h"
#include "engine/system/NiTObjectPool.h"

#include <gtest/gtest.h>

namespace {

// Gives each test a renderer over a recording device. Tests look at results from two sides: the
// render state manager tells which value is current, the device log tells which calls were made.
class PassFixture : public testing::Test {
protected:
    // The capability editor has to be installed before the renderer is created, because the
    // renderer's capability flags come from what the device reports then. A fatal failure here
    // keeps the test body from running.
    void SetUp() override
    {
        // Non-power-of-two textures only under conditions, so a stage must clamp them.
        m_setup.D3D().Answer().capsEditor = [](D3DDEVTYPE, D3DCAPS9& caps) {
            caps.TextureCaps |= D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_NONPOW2CONDITIONAL;
        };
        m_spRenderer = m_setup.Create(test::WindowedParameters(m_setup.Window()));
        ASSERT_NE(m_spRenderer, nullptr) << NiDX9Renderer::GetLastErrorString();
        // Creating the renderer makes device calls of its own; clearing the log leaves just those
        // made by the test.
        Device().Log().Clear();
    }

    // Dereferences the last device unchecked, so it may be used once creation has succeeded.
    test::RecordingDevice& Device() { return *m_setup.D3D().LastDevice(); }
    NiDX9RenderStateManager& States() { return *m_spRenderer->GetRenderState(); }

    // Whether SetTextureStageState(stage, state, value) reached the device.
    bool StageStateSent(uint32_t stage, D3DTEXTURESTAGESTATETYPE state, DWORD value)
    {
        // The arguments are compared in call order: stage, state, value. A match means the call
        // happened at some point, not that the value is still in force.
        for (const test::D3D9Call& call : Device().Log().Calls("SetTextureStageState")) {
            if (call.args[0] == stage && call.args[1] == state && call.args[2] == value) {
                return true;
            }
        }
        return false;
    }

    static NiD3DPassStagePtr NewStage()
    {
        NiD3DPassStage* stage = nullptr;
        NiD3DPassStage::CreateNewStage(stage);
        // The smart pointer must take its reference before the creation reference is dropped; the
        // other way round the count would reach zero and the stage would be released.
        NiD3DPassStagePtr held = stage;
        stage->DecRefCount();  // the pointer holds the only reference now
        return held;
    }

    static NiD3DShaderPassPtr NewPass()
    {
        NiD3DShaderPass* pass = nullptr;
        NiD3DShaderPass::CreateNewPass(pass);
        // Same hand-over as for stages: the new pass arrives with a count of 1, the pointer raises
        // it to 2 and the release brings it back to 1. Without that release the pass would not
        // return to its pool when the pointer goes.
        NiD3DShaderPassPtr held = pass;
        pass->DecRefCount();
        return held;
    }

    // Declared before the renderer pointer so that it is destroyed after it; the device outlives
    // this fixture's reference to the renderer.
    test::FakeRendererSetup m_setup;
    NiDX9RendererPtr m_spRenderer;
};

TEST_F(PassFixture, StageBookkeepingFollowsTheIndices)
{
    NiD3DShaderPassPtr pass = NewPass();
    const uint32_t samplers = NiD3DShaderPass::GetMaxSamplers();
    NiD3DPassStagePtr stage = NewStage();

    // Valid indices run from 0 to samplers - 1. A return of 1 means refused, and the checks below
    // make sure that neither the current stage nor the count moved.
    EXPECT_EQ(pass->SetStage(samplers, stage), 1u) << "at the sampler count";
    EXPECT_EQ(pass->GetCurrentStage(), 0u);
    EXPECT_EQ(pass->GetStageCount(), 0u);
    EXPECT_EQ(pass->GetStage(samplers), nullptr);

    NiD3DPassStagePtr second = NewStage();
    ASSERT_EQ(pass->SetStage(0, stage), 0u);
    ASSERT_EQ(pass->SetStage(1, second), 0u);
    // The current stage is one past the index last set, so setting index 1 gives 2. Setting a
    // stage also writes its index into the stage object.
    EXPECT_EQ(pass->GetCurrentStage(), 2u);
    EXPECT_EQ(second->GetStageIndex(), 1u);
    EXPECT_EQ(pass->GetStageCount(), 2u);

    // Setting null removes the stage: the current stage drops from 2 to 1.
    ASSERT_EQ(pass->SetStage(1, nullptr), 0u);
    EXPECT_EQ(pass->GetCurrentStage(), 1u) << "removing the last stage lowers the current stage by one";
    EXPECT_EQ(pass->GetStageCount(), 2u) << "the count of stages set only grows";
}

TEST_F(PassFixture, CheckStagesAgainstTheDeviceLimits)
{
    NiD3DShaderPassPtr pass = NewPass();
    const uint32_t blend = NiD3DShaderPass::GetMaxTextureBlendStages();
    const uint32_t textures = NiD3DShaderPass::GetMaxSimultaneousTextures();
    // Both limits apply at once, so the largest count that passes for both arguments is the
    // smaller of the two. The failing calls exceed one limit each, with 0 for the other.
    const uint32_t fits = std::min(blend, textures);
    EXPECT_TRUE(pass->CheckStages(fits, fits));
    EXPECT_FALSE(pass->CheckStages(blend + 1, 0));
    EXPECT_FALSE(pass->CheckStages(0, textures + 1));
}

// Stages 0 and 2 are filled and index 1 stays null. Set-up runs up to the first null stage, then
// turns off the blend stages from there on, including stage 2 although it holds an object.
TEST_F(PassFixture, ANullStageEndsTheSetUpAndDisablesTheRest)
{
    NiD3DShaderPassPtr pass = NewPass();
    NiD3DPassStagePtr first = NewStage();
    NiD3DPassStagePtr third = NewStage();
    first->SetFilterMode(1);
    third->SetFilterMode(2);
    ASSERT_EQ(pass->SetStage(0, first), 0u);
    ASSERT_EQ(pass->SetStage(2, third), 0u);
    // With fewer than three blend stages the loop below would not reach stage 2, the one behind
    // the gap.
    ASSERT_GE(NiD3DShaderPass::GetMaxTextureBlendStages(), 3u);

    pass->SetupRenderingPass();

    EXPECT_EQ(States().GetSamplerState(0, 4), static_cast<DWORD>(D3DTEXF_LINEAR)) << "stage 0 set up";
    EXPECT_EQ(States().GetTextureStageState(0, D3DTSS_TEXCOORDINDEX), 0u);
    for (uint32_t stage = 1; stage < NiD3DShaderPass::GetMaxTextureBlendStages(); ++stage) {
        EXPECT_EQ(States().GetTextureStageState(stage, D3DTSS_COLOROP), static_cast<DWORD>(D3DTOP_DISABLE))
            << "stage " << stage;
        EXPECT_EQ(States().GetTextureStageState(stage, D3DTSS_ALPHAOP), static_cast<DWORD>(D3DTOP_DISABLE));
    }
    EXPECT_NE(States().GetSamplerState(2, 6), static_cast<DWORD>(D3DTEXF_LINEAR))
        << "stage 2 lies behind the gap and is not set up";
    // The state manager shows just the latest value. The log also rules out that stage 0 was
    // disabled in passing.
    EXPECT_FALSE(StageStateSent(0, D3DTSS_COLOROP, D3DTOP_DISABLE));
}

TEST_F(PassFixture, SavedRenderStatesComeBackAfterOneOrTwoApplications)
{
    const DWORD original = States().GetRenderState(D3DRS_ALPHABLENDENABLE);
    // The second application finds the state already changed. If it saved the value again, it
    // would store !original and the restore would bring back the wrong one.
    for (int applications : {1, 2}) {
        NiD3DShaderPassPtr pass = NewPass();
        NiD3DRenderStateList* list = pass->GetOrCreateRenderStateList();
        // The last argument picks the list: true saves the old value for PostProcessRenderingPass
        // to restore, false sets the state for good.
        list->SetRenderState(D3DRS_ALPHABLENDENABLE, !original, true);
        list->SetRenderState(D3DRS_ZWRITEENABLE, FALSE, false);
        for (int i = 0; i < applications; ++i) {
            pass->SetupRenderingPass();
            EXPECT_EQ(States().GetRenderState(D3DRS_ALPHABLENDENABLE), static_cast<DWORD>(!original));
        }
        pass->PostProcessRenderingPass();
        EXPECT_EQ(States().GetRenderState(D3DRS_ALPHABLENDENABLE), original)
            << "after " << applications << " application(s)";
        EXPECT_EQ(States().GetRenderState(D3DRS_ZWRITEENABLE), static_cast<DWORD>(FALSE))
            << "plain states stay";
        // Puts depth writes back on, so that in the next round FALSE has to come from that round's
        // pass and not from this one.
        States().SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    }
}

TEST_F(PassFixture, RenderStateListMovesAStateBetweenItsLists)
{
    NiD3DRenderStateList* list = NiD3DRenderStateList::GetFreeList();
    ASSERT_TRUE(list->IsPooled());
    list->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE, false);
    // Setting the same state again with the other flag must remove it from the plain list. If it
    // stayed in both, one pass would apply two values for one state.
    list->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW, true);
    EXPECT_EQ(list->GetPlainCount(), 0u);
    EXPECT_EQ(list->GetSavedCount(), 1u);
    DWORD value = 0;
    bool saved = false;
    ASSERT_TRUE(list->GetRenderState(D3DRS_CULLMODE, value, saved));
    EXPECT_EQ(value, static_cast<DWORD>(D3DCULL_CW));
    EXPECT_TRUE(saved);
    // Removal takes just the state, so the caller need not know which list holds it.
    list->RemoveRenderState(D3DRS_CULLMODE);
    EXPECT_FALSE(list->GetRenderState(D3DRS_CULLMODE, value, saved));
    NiD3DRenderStateList::ReturnList(list);
}

// Hands out one texture of the test as a non-mipmapped, non-power-of-two one.
IDirect3DBaseTexture9* s_pkPreparedTexture = nullptr;
bool PrepareForTest(NiDX9Renderer*, NiTexture*, NiD3DPassStage::PreparedTexture& prepared)
{
    prepared.m_pkTexture = s_pkPreparedTexture;
    // These two answers drive the test that installs this function: no mipmaps leads to no mip
    // filter, and a non-power-of-two size leads to clamped addressing.
    prepared.m_bMipmaps = false;
    prepared.m_bNonPowerOfTwo = true;
    return true;
}

TEST_F(PassFixture, TransformTypeFourIsTheFixedHalfScaleMatrixWhateverTheCamera)
{
    // The source scales by 2; the camera swaps x and y and moves by 7 along x. Type 4 must show no
    // trace of either.
    D3DMATRIX source{};
    source._11 = source._22 = source._33 = source._44 = 2.0f;
    D3DMATRIX camera{};
    camera._12 = camera._21 = camera._33 = camera._44 = 1.0f;
    camera._41 = 7.0f;
    D3DMATRIX result{};
    ASSERT_TRUE(NiD3DPassStage::ComputeTransform(4, source, camera, result));
    D3DMATRIX expected{};
    // With Direct3D's row vectors this gives x' = 0.5z + 0.5 and y' = 0.5y + 0.5, so inputs from
    // -1 to 1 land between 0 and 1.
    expected._22 = expected._31 = expected._41 = expected._42 = 0.5f;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            EXPECT_FLOAT_EQ(result.m[row][column], expected.m[row][column]) << "m" << row + 1 << column + 1;
        }
    }
    // Types 7 and 0 are refused, reported by false.
    EXPECT_FALSE(NiD3DPassStage::ComputeTransform(7, source, camera, result));
    EXPECT_FALSE(NiD3DPassStage::ComputeTransform(0, source, camera, result));

    // Types 1 and 3: R x A on top; the translation row with or without R's.
    ASSERT_TRUE(NiD3DPassStage::ComputeTransform(1, source, camera, result));
    // R is the camera and A the source: _12 is 1 * 2 = 2 and _41 is 7 * 2 = 14. A full 4x4 product
    // would give 2 in _44, but the fourth column is not filled.
    EXPECT_FLOAT_EQ(result._12, 2.0f);
    EXPECT_FLOAT_EQ(result._41, 14.0f) << "R's translation through A";
    EXPECT_FLOAT_EQ(result._44, 0.0f) << "the fourth column stays 0";
    ASSERT_TRUE(NiD3DPassStage::ComputeTransform(3, source, camera, result));
    // The same result matrix still held 14 here, so type 3 has to write the translation row and
    // not just skip it.
    EXPECT_FLOAT_EQ(result._41, 0.0f);
}

TEST_F(PassFixture, ATexturedStageSetsItsTransformClampAndWrapStates)
{
    // Clamping depends on this flag, which comes from the capabilities edited in SetUp.
    ASSERT_EQ(m_spRenderer->GetFlags() & NiRenderer::CAPS_NONPOW2_CONDITIONAL_TEXT,
              NiRenderer::CAPS_NONPOW2_CONDITIONAL_TEXT);
    // The preparer is a static hook shared by all stages, so it is reset to null right after Setup
    // to keep it out of other tests.
    NiD3DPassStage::SetTexturePreparer(&PrepareForTest);
    NiD3DPassStagePtr stage = NewStage();
    NiTexturePtr texture = new NiSourceTexture;  // the preparer above stands in for its renderer data
    stage->SetTexture(texture);
    // The transform source sits in the shifted bits and the low bits hold the type, here the fixed
    // matrix of type 4.
    stage->SetTextureTransformFlags((NiD3DPassStage::TTSRC_OWN_COMPUTED << NiD3DPassStage::TT_SOURCE_SHIFT) | 4);
    // The index is set by hand because no pass owns this stage. It selects sampler 1 and
    // D3DTS_TEXTURE1.
    stage->SetStageIndex(1);
    // Given a non-zero value first, so that the 0 expected later must have been written by Setup.
    States().SetRenderState(D3DRS_WRAP3, D3DWRAP_U);
    stage->Setup();
    NiD3DPassStage::SetTexturePreparer(nullptr);

    EXPECT_EQ(States().GetSamplerState(1, 6), static_cast<DWORD>(D3DTEXF_NONE)) << "no mipmaps";
    EXPECT_EQ(States().GetSamplerState(1, 0), static_cast<DWORD>(D3DTADDRESS_CLAMP));
    EXPECT_EQ(States().GetSamplerState(1, 1), static_cast<DWORD>(D3DTADDRESS_CLAMP));
    EXPECT_EQ(States().GetRenderState(D3DRS_WRAP3), 0u);
    EXPECT_EQ(States().GetRenderState(D3DRS_WRAP15), 0u);
    const auto calls = Device().Log().Calls("SetTransform");
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().args[0], D3DTS_TEXTURE1);
    const auto sent = calls.back().DataAs<D3DMATRIX>();
    ASSERT_FALSE(sent.empty());
    // Three cells of the type 4 matrix; _11 is 0, which an identity matrix would fail.
    EXPECT_FLOAT_EQ(sent[0]._22, 0.5f);
    EXPECT_FLOAT_EQ(sent[0]._42, 0.5f);
    EXPECT_FLOAT_EQ(sent[0]._11, 0.0f);
}

TEST(NiD3DObjectPools, DoublingPoolsGrowByEightSixteenThirtyTwoAndReuseReturnedObjects)
{
    NiTObjectPool<int> pool(8, NiTObjectPool<int>::DOUBLING);
    std::vector<int*> taken;
    const unsigned int expectedBlocks[] = {1, 2, 3};
    // Running totals of the block sizes: 8, then 8 + 16 = 24, then 24 + 32 = 56. Taking exactly
    // that many leaves no free object and does not yet force another block.
    const unsigned int takeUntil[] = {8, 24, 56};
    for (size_t step = 0; step < std::size(takeUntil); ++step) {
        while (taken.size() < takeUntil[step]) {
            taken.push_back(pool.GetFreeObject());
        }
        EXPECT_EQ(pool.GetBlockCount(), expectedBlocks[step]);
        EXPECT_EQ(pool.GetFreeCount(), 0u);
    }
    // The block size is that of the next block to be made, already doubled from 32.
    EXPECT_EQ(pool.GetBlockSize(), 64u);
    // Returning the same object twice must leave one free entry; with two, the pool could hand the
    // object to two owners.
    pool.ReleaseObjectOnce(taken[3]);
    pool.ReleaseObjectOnce(taken[3]);
    EXPECT_EQ(pool.GetFreeCount(), 1u) << "an object is returned once";
    EXPECT_EQ(pool.GetFreeObject(), taken[3]);
    EXPECT_EQ(pool.GetBlockCount(), 3u);
}

TEST(NiD3DObjectPools, AReleasedPassGoesBackClearedToItsPool)
{
    ASSERT_NE(NiD3DShaderPass::GetPool(), nullptr) << "the library start-up makes the pools";
    NiD3DShaderPass* pass = nullptr;
    NiD3DShaderPass::CreateNewPass(pass);
    ASSERT_TRUE(pass->IsPooled());
    EXPECT_EQ(pass->GetRefCount(), 1u);
    pass->SetVertexShaderProgramFileName("a.hlsl");
    pass->SetPixelShaderProgramEntryPoint("");
    EXPECT_STREQ(pass->GetVertexShaderProgramFileName(), "a.hlsl");
    EXPECT_EQ(pass->GetPixelShaderProgramEntryPoint(), nullptr) << "an empty name leaves the field null";
    pass->GetOrCreateRenderStateList()->SetRenderState(D3DRS_FOGENABLE, TRUE, false);
    // Read while the pass is out, since creating it has already changed the pool's free count.
    const unsigned int freeBefore = NiD3DShaderPass::GetPool()->GetFreeCount();
    // This drops the last reference, which returns the pass to the pool instead of freeing its
    // memory. That is why its fields can still be read below, and they must have been cleared.
    pass->DecRefCount();
    EXPECT_EQ(NiD3DShaderPass::GetPool()->GetFreeCount(), freeBefore + 1);
    EXPECT_TRUE(NiD3DShaderPass::GetPool()->IsFree(pass));
    EXPECT_EQ(pass->GetVertexShaderProgramFileName(), nullptr);
    EXPECT_EQ(pass->GetRenderStateList(), nullptr);

    NiD3DShaderPass* again = nullptr;
    NiD3DShaderPass::CreateNewPass(again);
    EXPECT_EQ(again, pass) << "the returned pass is handed out next";
    // Gives the pass back, so the shared pool ends with as many free objects as after the first
    // release.
    again->DecRefCount();
}

} // namespace
