// Node objects: which entries each draw takes and at which outline distance, option flags that add
// particle-mesh entries, flag save and restore, shader assignment by name, and the object layer's
// holder over a node object.
#include "MapTestSupport.h"

#include "client/map/CGeometry.h"
#include "client/map/CsGBCamera.h"
#include "client/map/CsGBSortList.h"
#include "client/map/CsGBWorld.h"
#include "client/map/CsNodeObj.h"
#include "client/map/nsCSGBFUNC.h"

#include "engine/main/scene/NiBillboardNode.h"
#include "engine/main/scene/NiCamera.h"
#include "engine/main/render/NiMaterial.h"
#include "engine/main/scene/NiZBufferProperty.h"
#include "engine/material/NiSingleShaderMaterial.h"
#include "engine/particle/NiMeshPSysData.h"
#include "engine/particle/NiMeshParticleSystem.h"

#include <cmath>

using namespace map_test;

namespace {

// Fixture around one node object. The base class supplies the recorded draws (DrawnNames) and the
// shader constants that the tests read back.
class NodeObj : public MapTest {
protected:
    // Lets go of the scene before the base class takes down what the tests ran on.
    ~NodeObj() override { m_kNode.Release(); }

    // Three rigid triangles "A", "B" (no depth write) and "C".
    NiPointer<NiNode> ThreeParts()
    {
        // Entries follow the order of the children, so "A", "B" and "C" become entries 0, 1 and 2
        // in the tests below.
        NiTriShape* b = Triangle("B");
        auto* depth = new NiZBufferProperty();
        depth->SetZBufferWrite(false);
        b->AddProperty(depth);
        NiPointer<NiNode> root = Node("Root", {Triangle("A"), b, Triangle("C")});
        root->Update(0.0f);
        return root;
    }

    CsNodeObj m_kNode;
};

TEST_F(NodeObj, EntriesRecordWhetherTheirGeometryWritesDepth)
{
    m_kNode.SetNode(ThreeParts(), CGeometry::MESH_OUTLINE, false);
    ASSERT_EQ(m_kNode.GetEntryCount(), 3);
    EXPECT_EQ(m_kNode.GetEntry(0)->GetFlags() & CGeometry::FLAG_NO_DEPTH_WRITE, 0u);
    EXPECT_NE(m_kNode.GetEntry(1)->GetFlags() & CGeometry::FLAG_NO_DEPTH_WRITE, 0u);
}

TEST_F(NodeObj, RenderExceptSkipsMaskedEntriesAndDrawsWithTheThinnestOutline)
{
    m_kNode.SetNode(ThreeParts(), CGeometry::MESH_OUTLINE, false);
    CGeometry* particle = m_kNode.GetEntry(2);
    // The flag is set by hand on "C", so no particle system is needed. "B" and "C" each carry just
    // one of the two masked bits, which shows that a single matching bit is enough to skip an
    // entry.
    particle->SetFlags(particle->GetFlags() | CGeometry::FLAG_PARTICLE_MESH);
    m_kNode.RenderExcept(CGeometry::FLAG_PARTICLE_MESH | CGeometry::FLAG_NO_DEPTH_WRITE);
    EXPECT_EQ(DrawnNames(), std::vector<std::string>{"A"});
    EXPECT_NEAR(m_kConstants.OutLineSize()[0], std::log(1.5f), 1e-6f) << "distance 1.0";
}

TEST_F(NodeObj, RenderGeometryDrawsWithoutTouchingTheOutlineSize)
{
    m_kNode.SetNode(ThreeParts(), CGeometry::MESH_OUTLINE, false);
    // Writes the marker -7 into the constant. Finding -7 again after the draw proves that nothing
    // wrote an outline size.
    m_kConstants.MarkOutLineSize();
    m_kNode.RenderGeometry(CGeometry::FLAG_NO_DEPTH_WRITE);
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(m_kConstants.OutLineSize()[0], -7.0f);
}

TEST_F(NodeObj, OnlyPlainEntriesHaveNoOutlineDistanceAndLeaveTheOutlineSizeAlone)
{
    m_kNode.SetNode(ThreeParts(), CGeometry::DATA, false);
    // -1 means that there is no entry with an outline to measure; Render then leaves the constant
    // alone, as the marker shows.
    EXPECT_EQ(m_kNode.GetOutlineDistance(), -1.0f);
    m_kConstants.MarkOutLineSize();
    m_kNode.Render();
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(m_kConstants.OutLineSize()[0], -7.0f);
}

TEST_F(NodeObj, TheOutlineDistanceIsMeasuredFromTheGameCamera)
{
    NiPointer<NiNode> root = ThreeParts();
    root->SetTranslate(NiPoint3(0.0f, 0.0f, 850.0f));
    // The distance is taken from world positions, so the moved root is updated before it is
    // measured: 850 - 100 = 750.
    root->Update(0.0f);
    // Straight above the origin at 100.
    sCAMERA_SETUP setup;
    setup.s_fDist = 100.0f;
    // The camera is not passed to the node object, which finds it through the global that the
    // constructor sets.
    CsGBCamera gameCamera;
    gameCamera.Init(nullptr, &setup);
    m_kNode.SetNode(root, CGeometry::MESH_OUTLINE, false);
    EXPECT_FLOAT_EQ(m_kNode.GetOutlineDistance(), 750.0f);
    m_kNode.Render();
    EXPECT_NEAR(m_kConstants.OutLineSize()[0], std::log(3.0f), 1e-5f);
}

TEST_F(NodeObj, RenderSortedDefersBlendedEntriesAndDrawsTheRest)
{
    NiPointer<NiNode> root = ThreeParts();
    // Blending on "A" alone sends that entry to the sort list, to be drawn later, while the other
    // two are drawn at once.
    Blend(root->GetAt(0));
    g_SortList.Init();
    m_kNode.SetNode(root, CGeometry::DATA, false);
    m_kNode.RenderSorted();
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(g_SortList.GetAlphaCount(), 1);
    // The list is global and would otherwise carry the deferred entry into later tests.
    g_SortList.Clear();
}

TEST_F(NodeObj, ParticleMeshesTwiceLeaveOneSetOfParticleEntries)
{
    auto* data = new NiMeshPSysData(4, false, false, false, false);
    // The meshes hang in the particle system's own container and not under the root, so the normal
    // collection does not yield them as particle entries.
    data->SetContainerNode(Node("Meshes", {Triangle("MeshA"), Triangle("MeshB")}));
    auto* system = new NiMeshParticleSystem(data, true);
    NiPointer<NiNode> root = Node("Root", {Triangle("Body"), system});
    EXPECT_EQ(nsCSGBFUNC::GetModelOptionFlags(root), 2u);

    m_kNode.SetNode(root, CGeometry::DATA, false);
    // The count before the flags are applied. The result is checked against it, so the test does
    // not depend on how the system itself is collected.
    const int32_t collected = m_kNode.GetEntryCount();
    // The second pass must replace the particle entries of the first: two meshes give two entries
    // more, not four.
    for (int pass = 0; pass < 2; ++pass)
        m_kNode.ApplyOptionFlags(root, 2, 0.0f);
    ASSERT_EQ(m_kNode.GetEntryCount(), collected + 2);
    std::vector<std::string> particleMeshes;
    for (int32_t i = 0; i < m_kNode.GetEntryCount(); ++i)
        if ((m_kNode.GetEntry(i)->GetFlags() & CGeometry::FLAG_PARTICLE_MESH) != 0)
            particleMeshes.emplace_back(m_kNode.GetEntry(i)->GetNiGeometry()->GetName());
    EXPECT_EQ(particleMeshes, (std::vector<std::string>{"MeshA", "MeshB"}));
    m_kNode.ApplyOptionFlags(root, 0, 0.0f);
    EXPECT_EQ(m_kNode.GetEntryCount(), collected + 2) << "flags 0 change nothing";
}

TEST_F(NodeObj, RemovedEntriesKeepTheOrderOfTheRest)
{
    m_kNode.SetNode(ThreeParts(), CGeometry::DATA, false);
    // The entry in the middle goes, so "C" moves up from index 2 to index 1.
    m_kNode.RemoveEntries(CGeometry::FLAG_NO_DEPTH_WRITE);
    ASSERT_EQ(m_kNode.GetEntryCount(), 2);
    EXPECT_STREQ(m_kNode.GetEntry(0)->GetNiGeometry()->GetName(), "A");
    EXPECT_STREQ(m_kNode.GetEntry(1)->GetNiGeometry()->GetName(), "C");
}

TEST_F(NodeObj, RestoreFlagsPutsBackTheSavedFlagWords)
{
    NiPointer<NiNode> root = ThreeParts();
    m_kNode.SetNode(root, CGeometry::DATA, false);
    m_kNode.SaveFlags();
    // The result tells whether any flag word had to be put back; straight after saving nothing
    // differs.
    EXPECT_FALSE(m_kNode.RestoreFlags());
    NiAVObject* a = root->GetAt(0);
    const uint16_t saved = a->GetFlags();
    // A bit outside the saved word makes the two differ, so that the next restore has something to
    // undo.
    a->SetFlags(saved | 0x4000);
    EXPECT_TRUE(m_kNode.RestoreFlags());
    EXPECT_EQ(a->GetFlags(), saved);
}

TEST_F(NodeObj, NamedShadersSplitCharacterAndOtherEntriesAndLeaveTerrainAlone)
{
    NiPointer<NiNode> root = Node("Root");
    NiNode* bone = Node("Bone");
    root->AttachChild(bone);
    // The bone has no geometry and gives no entry, so the skinned triangle is entry 0 and the
    // rigid one entry 1. Skinned geometry takes the first shader name, the rest the second.
    root->AttachChild(SkinnedTriangle("Skin", root, bone));
    root->AttachChild(Triangle("Rigid"));
    m_kNode.SetNode(root, CGeometry::DATA, false);
    m_kNode.SetShadersByName("Char_OutLine_Blur_Eff", "OutLine_Blur_Eff");
    EXPECT_STREQ(m_kNode.GetEntry(0)->GetNiGeometry()->GetActiveMaterial()->GetName(), "Char_OutLine_Blur_Eff");
    EXPECT_STREQ(m_kNode.GetEntry(1)->GetNiGeometry()->GetActiveMaterial()->GetName(), "OutLine_Blur_Eff");

    CsNodeObj terrain;
    NiPointer<NiNode> ground = Node("Ground", {Triangle("Leaf")});
    terrain.SetNode(ground, CGeometry::TR, false);
    terrain.SetShadersByName("Char", "Other");
    EXPECT_EQ(terrain.GetEntry(0)->GetNiGeometry()->GetActiveMaterial(), nullptr);
    // Released by hand because "ground" was declared after "terrain" and is destroyed before it.
    terrain.Release();
}

TEST_F(NodeObj, RebuildCollectsAgainAndAppliesTheShaders)
{
    NiPointer<NiNode> root = ThreeParts();
    m_kNode.SetNode(root, CGeometry::DATA, false);
    // Works on the root already set. The count stays at 3, so the old entries are dropped before
    // the new ones are collected, now with the outline type.
    m_kNode.Rebuild(CGeometry::MESH_OUTLINE, false);
    ASSERT_EQ(m_kNode.GetEntryCount(), 3);
    EXPECT_EQ(m_kNode.GetEntry(0)->GetType(), CGeometry::MESH_OUTLINE);
    EXPECT_STREQ(m_kNode.GetEntry(0)->GetNiGeometry()->GetActiveMaterial()->GetName(), "OutLine_Normal");
    EXPECT_EQ(m_kNode.GetEntry(1)->GetNiGeometry()->GetActiveMaterial(), nullptr) << "no depth write: no shader";
}

TEST_F(NodeObj, TheObjectLayersHolderSelectsTheColourVariantFromTheShaderValue)
{
    NiPointer<NiNode> root = Node("Root");
    NiNode* bone = Node("Bone");
    root->AttachChild(bone);
    root->AttachChild(SkinnedTriangle("Skin", root, bone));
    CsGBWorld world;
    std::unique_ptr<CsC_NodeHolder> holder = world.CreateNodeHolder();
    holder->SetNode(root, CGeometry::CHAR_OUTLINE, true);
    ASSERT_EQ(holder->GetEntryCount(), 1);
    EXPECT_EQ(holder->GetRoot(), root);
    EXPECT_EQ(holder->GetEntry(0)->GetKind(), CGeometry::CHAR_OUTLINE);
    // The value must be set before the shaders are applied, as it is read when the shader name is
    // chosen: 1 selects the "_Color" variant.
    holder->GetEntry(0)->SetShaderValue(1);
    holder->ApplyShaders();
    EXPECT_STREQ(static_cast<NiGeometry*>(holder->GetEntry(0)->GetGeometry())->GetActiveMaterial()->GetName(),
                 "Char_OutLine_Normal_Color");
    // With a single entry, index 1 is past the end and gives nullptr.
    EXPECT_EQ(holder->GetEntry(1), nullptr);
    holder->Clear();
    EXPECT_EQ(holder->GetEntryCount(), 0);
    EXPECT_EQ(holder->GetRoot(), nullptr);
}

} // namespace

namespace {

TEST_F(NodeObj, BillboardsTurnToTheGameCamerasActiveCameraAndCarryTheirChildren)
{
    auto* billboard = new NiBillboardNode();
    billboard->SetMode(NiBillboardNode::ALWAYS_FACE_CAMERA);
    NiTriShape* leaf = Triangle("Leaf");
    billboard->AttachChild(leaf);
    NiPointer<NiNode> root = Node("Root", {billboard});
    root->Update(0.0f);
    EXPECT_EQ(nsCSGBFUNC::GetModelOptionFlags(root), 1u);

    // The game camera looking at the origin from the side and above.
    CsGBCamera gameCamera;
    gameCamera.Init(nullptr, nullptr);
    // Any turn will do, as long as the camera does not end up facing along the axes; an unturned
    // billboard could otherwise pass for a turned one.
    gameCamera.SetRotation(0.5f, -0.3f);
    gameCamera.GetTargetNode()->Update(0.0f, false);
    // The twin gives the expected rotation: it has the same mode and place and is turned by the
    // engine directly towards the same active camera.
    NiPointer<NiBillboardNode> twin = new NiBillboardNode();
    twin->SetMode(NiBillboardNode::ALWAYS_FACE_CAMERA);
    twin->Update(0.0f);
    twin->RotateToCamera(*gameCamera.GetActiveNiCamera());

    m_kNode.SetNode(root, CGeometry::DATA, false);
    // Flag 1 turns the billboards. The leaf's world rotation must change in the same call, since
    // nothing updates the tree afterwards.
    m_kNode.ApplyOptionFlags(root, 1, 0.0f);
    EXPECT_FALSE(billboard->GetWorldRotate() == NiMat3::IDENTITY) << "turned";
    EXPECT_TRUE(billboard->GetWorldRotate() == twin->GetWorldRotate());
    EXPECT_TRUE(leaf->GetWorldRotate() == billboard->GetWorldRotate()) << "the child follows";
}

TEST_F(NodeObj, MaterialsSplitCharacterAndOtherEntriesAndTerrainTakesTheOtherOne)
{
    NiPointer<NiNode> root = Node("Root");
    NiNode* bone = Node("Bone");
    root->AttachChild(bone);
    root->AttachChild(SkinnedTriangle("Skin", root, bone));
    root->AttachChild(Triangle("Rigid"));
    NiPointer<NiMaterial> character = NiSingleShaderMaterial::Create("CasterChar", false);
    NiPointer<NiMaterial> other = NiSingleShaderMaterial::Create("CasterOther", false);
    // As terrain, even the skinned entry 0 takes the second material. SetShadersByName differs
    // here, as it leaves terrain without one.
    m_kNode.SetNode(root, CGeometry::TR, false);
    m_kNode.SetShaders(character, other);
    EXPECT_EQ(m_kNode.GetEntry(0)->GetNiGeometry()->GetActiveMaterial(), other) << "terrain: the other one";
    // The old entries are released before the same root is collected again under another type.
    m_kNode.Release();
    m_kNode.SetNode(root, CGeometry::CHAR_OUTLINE, true);
    m_kNode.SetShaders(character, other);
    EXPECT_EQ(m_kNode.GetEntry(0)->GetNiGeometry()->GetActiveMaterial(), character);
    EXPECT_EQ(m_kNode.GetEntry(1)->GetNiGeometry()->GetActiveMaterial(), other);
}

} // namespace
