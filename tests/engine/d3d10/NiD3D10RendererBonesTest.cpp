// Skinning bone matrices and the model transform.
#include "D3D10RendererFixture.h"

#include "engine/main/geometry/NiSkinData.h"
#include "engine/main/geometry/NiSkinInstance.h"
#include "engine/main/math/NiTransform.h"
#include "engine/main/scene/NiNode.h"

namespace {

using test::D3D10RendererFixture;

// The two bones are not attached to the root or to each other, so each bone's world transform is
// its own local one, and the expected matrices can be read straight from the constructor's
// numbers.
class NiD3D10RendererBonesTest : public D3D10RendererFixture {
protected:
    NiD3D10RendererBonesTest()
    {
        m_spBone0->SetTranslate({1.0f, 2.0f, 3.0f});
        m_spBone1->SetTranslate({4.0f, 5.0f, 6.0f});
        m_spBone1->SetScale(2.0f);
        // Update() derives the world transforms from the local ones set above. With no parent
        // links between the nodes, each needs its own call, or the bones would keep stale world
        // transforms.
        for (NiNode* node : {m_spRoot.Get(), m_spBone0.Get(), m_spBone1.Get()}) {
            node->Update(0.0f);
        }
        NiPointer<NiSkinData> skinData = new NiSkinData(2, NiTransform());
        // This order fixes the layout of the output: m_spBone0 fills the first matrix and
        // m_spBone1 the second.
        NiAVObject* bones[2] = {m_spBone0, m_spBone1};
        m_spSkin = new NiSkinInstance(skinData, m_spRoot, bones);
    }

    // Copies the matrices out. Null becomes an empty vector, so a comparison fails instead of
    // crashing. The caller must not ask for more floats than were calculated: two bones hold 24
    // with three registers and 32 with four.
    std::vector<float> Matrices(size_t floats) const
    {
        const float* matrices = NiD3D10Renderer::GetBoneMatrices(m_spSkin);
        return matrices ? std::vector<float>(matrices, matrices + floats) : std::vector<float>();
    }

    NiPointer<NiNode> m_spRoot = new NiNode;
    NiPointer<NiNode> m_spBone0 = new NiNode;
    NiPointer<NiNode> m_spBone1 = new NiNode;
    NiPointer<NiSkinInstance> m_spSkin;
};

// Three rows of four floats per bone, the translation closing each row. The second bone's scale of
// 2 shows on its diagonal, while its translation 4, 5, 6 stays unscaled.
const std::vector<float> kThreeRows = {1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3,  //
                                       2, 0, 0, 4, 0, 2, 0, 5, 0, 0, 2, 6};

TEST_F(NiD3D10RendererBonesTest, ThreeRegistersHoldTheRowsWithTheTranslationLast)
{
    m_pkRenderer->CalculateBoneMatrices(m_spSkin, NiTransform(), false, 3, false);

    EXPECT_EQ(Matrices(24), kThreeRows) << "48 bytes per bone";
}

TEST_F(NiD3D10RendererBonesTest, TheSameFrameAndRegistersReuseTheMatrices)
{
    m_pkRenderer->CalculateBoneMatrices(m_spSkin, NiTransform(), false, 3, false);
    // Overwriting the stored matrices with a value no calculation here gives shows whether the
    // next call rewrites them.
    auto* poisoned = const_cast<float*>(NiD3D10Renderer::GetBoneMatrices(m_spSkin));
    std::fill(poisoned, poisoned + 24, -7.0f);

    m_pkRenderer->CalculateBoneMatrices(m_spSkin, NiTransform(), false, 3, false);
    EXPECT_EQ(Matrices(24), std::vector<float>(24, -7.0f)) << "not rewritten";

    m_pkRenderer->NextFrame();
    m_pkRenderer->CalculateBoneMatrices(m_spSkin, NiTransform(), false, 3, false);
    EXPECT_EQ(Matrices(24), kThreeRows) << "a new frame recomputes them";
}

TEST_F(NiD3D10RendererBonesTest, APackedFrameDoesNotMakeTheMatricesLookCurrent)
{
    m_pkRenderer->CalculateBoneMatrices(m_spSkin, NiTransform(), false, 3, false);
    m_pkRenderer->NextFrame();
    // The skin's frame mark now equals the current frame although its matrices date from the frame
    // before. The calculation must therefore not take this mark as proof that they are current.
    m_spSkin->SetRendererFrame(m_pkRenderer->GetFrameID());  // as the skinned-shape packer marks it
    auto* poisoned = const_cast<float*>(NiD3D10Renderer::GetBoneMatrices(m_spSkin));
    std::fill(poisoned, poisoned + 24, -7.0f);

    m_pkRenderer->CalculateBoneMatrices(m_spSkin, NiTransform(), false, 3, false);

    EXPECT_EQ(Matrices(24), kThreeRows);
}

TEST_F(NiD3D10RendererBonesTest, FourRegistersArePlainOrTransposed)
{
    m_pkRenderer->CalculateBoneMatrices(m_spSkin, NiTransform(), false, 4, false);
    EXPECT_EQ(Matrices(16), (std::vector<float>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1}));

    // Moving to a new frame keeps the second call from reusing the matrices just made with the
    // other layout.
    m_pkRenderer->NextFrame();
    m_pkRenderer->CalculateBoneMatrices(m_spSkin, NiTransform(), true, 4, false);
    EXPECT_EQ(Matrices(16), (std::vector<float>{1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1}));
}

TEST_F(NiD3D10RendererBonesTest, TheWorldGoesIntoTheBonesOrIntoTheSkinToWorldBlock)
{
    NiTransform world;
    world.m_Translate = {10.0f, 0.0f, 0.0f};

    // The last argument is false, so the world is multiplied into each bone: x is 1 from the bone
    // plus 10 from the world, giving 11.
    m_pkRenderer->CalculateBoneMatrices(m_spSkin, world, false, 3, false);
    EXPECT_EQ(Matrices(4), (std::vector<float>{1, 0, 0, 11})) << "skin space to world composed in";
    EXPECT_EQ(NiD3D10Renderer::GetSkinToWorldMatrix(m_spSkin), nullptr);

    m_pkRenderer->NextFrame();
    // With the last argument true the bone keeps its x of 1, and the world's 10 appears in a
    // separate 4x4 block, in the fourth row.
    m_pkRenderer->CalculateBoneMatrices(m_spSkin, world, false, 3, true);
    EXPECT_EQ(Matrices(4), (std::vector<float>{1, 0, 0, 1})) << "bones stay in world space";
    const float* block = NiD3D10Renderer::GetSkinToWorldMatrix(m_spSkin);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::vector<float>(block, block + 16),
              (std::vector<float>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 0, 0, 1}));
}

TEST_F(NiD3D10RendererBonesTest, TheModelTransformPutsTheTranslationInTheFourthRow)
{
    NiTransform model;
    model.m_Translate = {7.0f, 8.0f, 9.0f};
    model.m_fScale = 2.0f;

    m_pkRenderer->SetModelTransform(model);

    const float* world = m_pkRenderer->GetWorldMatrix();
    EXPECT_EQ(std::vector<float>(world, world + 16),
              (std::vector<float>{2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 7, 8, 9, 1}));
}

TEST_F(NiD3D10RendererBonesTest, ShadersAreListedNewestFirst)
{
    // Made-up addresses with no object behind them, so the test depends on the list just storing
    // and comparing pointers.
    auto* first = reinterpret_cast<NiD3D10ShaderInterface*>(0x1000);
    auto* second = reinterpret_cast<NiD3D10ShaderInterface*>(0x2000);

    m_pkRenderer->AddShader(first);
    m_pkRenderer->AddShader(second);
    EXPECT_EQ(m_pkRenderer->GetShaders(), (std::list<NiD3D10ShaderInterface*>{second, first}));

    m_pkRenderer->RemoveShader(second);
    EXPECT_EQ(m_pkRenderer->GetShaders(), (std::list<NiD3D10ShaderInterface*>{first}));
}

TEST_F(NiD3D10RendererBonesTest, OnlyADirect3D10RendererIsTheCurrentDirect3D10Renderer)
{
    EXPECT_EQ(NiD3D10Renderer::GetCurrentD3D10Renderer(), m_pkRenderer.get());
    EXPECT_STREQ(m_pkRenderer->GetType()->GetName(), "NiD3D10Renderer");
    // Destroying the renderer must also clear the current one. This comes last because
    // m_pkRenderer is null from here on.
    m_pkRenderer.reset();
    EXPECT_EQ(NiD3D10Renderer::GetCurrentD3D10Renderer(), nullptr);
}

} // namespace
