// A mesh particle system: one mesh per live particle at the particle's index, hidden until the
// particle is committed, moved and pooled on removal, freed on reset; meshes chosen by generation,
// animated by the particle's age; the scene-graph passes routed to the container.
#include "MeshTestSupport.h"
#include "ParticleTestSupport.h"

#include "engine/main/render/NiCullingProcess.h"
#include "engine/particle/NiMeshParticleSystem.h"
#include "engine/particle/NiPSysMeshUpdateModifier.h"
#include "engine/particle/NiPSysUpdateCtlr.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A controller that records its start and update times.
class RecordingController : public NiTimeController {
    NI_DECLARE_RTTI

public:
    void Start(float time) override
    {
        // Start is passed on to the base class and then recorded, while Update below replaces the
        // base version, so the list holds the exact times the caller passed in.
        NiTimeController::Start(time);
        m_kStarts.push_back(time);
    }
    void Update(float time) override { m_kUpdates.push_back(time); }
    // Lets the same controller sit on a node and on a triangle shape, as the animation test needs.
    bool AcceptsTarget(NiObjectNET*) const override { return true; }
    NiObject* CreateClone(NiCloneContext& context) override
    {
        // The recorded times are not copied, so what a test finds in a copy's lists was received
        // by that copy itself.
        auto* copy = new RecordingController();
        CopyMembers(copy, context);
        return copy;
    }

    std::vector<float> m_kStarts;
    std::vector<float> m_kUpdates;
};

NI_IMPLEMENT_RTTI(RecordingController, NiTimeController);

// Hands every object it is given to the visible set.
class AcceptAll : public NiCullingProcess {
public:
    void Process(NiAVObject* object) override { object->OnVisible(*this); }
};

struct MeshSystem {
    NiPointer<NiMeshParticleSystem> system;
    NiPointer<NiPSysMeshUpdateModifier> updater;
    // Data and Container return plain pointers into the system, so they are valid while the system
    // is held and keeps its data.
    NiMeshPSysData* Data() const { return system->GetMeshPSysData(); }
    NiNode* Container() const { return system->GetContainerNode(); }

    // Adds a particle of `generation` at `position` (not yet live) and lets the modifiers initialise it.
    uint16_t Add(uint16_t generation, const NiPoint3& position = NiPoint3::ZERO, float age = 0.0f)
    {
        // The particle's fields are written before InitNewParticle because the modifier chooses
        // the mesh from the generation. The new particle is not live until CommitAddedParticles
        // runs.
        const uint16_t index = Data()->AddParticle();
        Data()->GetVertices()[index] = position;
        Data()->GetParticleInfo()[index].m_usGeneration = generation;
        Data()->GetParticleInfo()[index].m_fAge = age;
        system->InitNewParticle(index);
        return index;
    }
};

MeshSystem MakeMeshSystem(uint16_t capacity, std::initializer_list<NiAVObject*> meshes, bool worldSpace = true)
{
    MeshSystem made;
    // The data have radii and sizes but no rotations; a test that needs other arrays has to build
    // its system by hand.
    made.system = new NiMeshParticleSystem(new NiMeshPSysData(capacity, false, true, true, false), worldSpace);
    made.updater = new NiPSysMeshUpdateModifier();
    made.updater->SetOrder(NiPSysMeshUpdateModifier::ORDER);
    for (NiAVObject* mesh : meshes) {
        made.updater->AddMesh(mesh);
    }
    made.system->AddModifier(made.updater);
    return made;
}

NiPointer<NiTriShape> Quad()
{
    return test::MakeTriangles({NiPoint3(0, -1, -1), NiPoint3(0, 1, -1), NiPoint3(0, 1, 1), NiPoint3(0, -1, 1)},
                               {0, 1, 2, 0, 2, 3});
}

} // namespace

TEST(NiMeshParticleSystem, EveryLiveParticleHasItsMeshAtItsIndexShownFromItsCommit)
{
    MeshSystem s = MakeMeshSystem(8, {Quad()});
    for (uint16_t i = 0; i < 3; ++i) {
        // Added particles take the next free index, here 0, 1 and 2, and the mesh must appear in
        // the container under the same number.
        EXPECT_EQ(s.Add(0), i);
        ASSERT_NE(s.Container()->GetAt(i), nullptr) << i;
        EXPECT_TRUE(s.Container()->GetAt(i)->GetAppCulled()) << "hidden while only added";
    }
    s.Data()->CommitAddedParticles();
    ASSERT_EQ(s.Data()->GetActiveVertexCount(), 3);
    for (uint16_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(s.Container()->GetAt(i)->GetAppCulled()) << i;
        EXPECT_NE(s.Container()->GetAt(i), s.updater->GetMeshAt(0)) << "a copy, not the modifier's mesh";
    }
    // Two particles of the same generation must not share one mesh, since each is placed
    // separately.
    EXPECT_NE(s.Container()->GetAt(0), s.Container()->GetAt(1));
}

TEST(NiMeshParticleSystem, RemovalMovesTheLastMeshAndPoolsTheRemovedOne)
{
    MeshSystem s = MakeMeshSystem(8, {Quad()});
    // Four places are enough for both removals below, so neither mesh is freed and the pointers
    // noted in `meshes` stay usable.
    s.Data()->SetDefaultPoolSize(4);
    s.Data()->SetPoolCount(1);
    for (int i = 0; i < 5; ++i) {
        s.Add(0);
    }
    s.Data()->CommitAddedParticles();
    std::vector<NiAVObject*> meshes;
    for (uint16_t i = 0; i < 5; ++i) {
        meshes.push_back(s.Container()->GetAt(i));
    }

    // With five live particles, the last one, index 4, moves into the gap at 2. Its mesh moves
    // along, slot 4 becomes empty, and the mesh formerly at 2 goes to the pool.
    s.Data()->RemoveParticle(2);
    EXPECT_EQ(s.Container()->GetAt(2), meshes[4]);
    EXPECT_EQ(s.Container()->GetAt(4), nullptr);
    EXPECT_EQ(meshes[4]->GetParent(), s.Container());
    ASSERT_EQ(s.Data()->GetPoolSize(0), 1u);

    // Four particles are left, so index 3 is now the last. Nothing has to move, and the other
    // slots must keep their meshes.
    s.Data()->RemoveParticle(3);  // the last live one
    EXPECT_EQ(s.Container()->GetAt(3), nullptr);
    for (uint16_t i : {0, 1}) {
        EXPECT_EQ(s.Container()->GetAt(i), meshes[i]);
    }
    EXPECT_EQ(s.Container()->GetAt(2), meshes[4]);
    EXPECT_EQ(s.Data()->GetPoolSize(0), 2u);

    // The pool hands its meshes to the next particles of the generation, the last pooled first.
    EXPECT_EQ(s.Data()->TakeFromPool(0), meshes[3]);
    // With meshes[3] taken out by hand, meshes[2] is the one left in the pool. Three particles are
    // live, so the new one gets index 3.
    s.Add(0);
    EXPECT_EQ(s.Container()->GetAt(3), meshes[2]) << "reused, not cloned";
    EXPECT_EQ(s.Data()->GetPoolSize(0), 0u);
}

TEST(NiMeshParticleSystem, AFullPoolFreesTheMeshAndAResetFreesEveryLiveMesh)
{
    // The counter is shared by the whole process, so the test compares against the value at its
    // start and not against zero.
    const int aliveBefore = test::CountingMesh::s_iAlive;
    {
        MeshSystem s = MakeMeshSystem(8, {test::MakeCountingMesh()});
        s.Data()->SetDefaultPoolSize(2);
        s.Data()->SetPoolCount(1);
        for (int i = 0; i < 6; ++i) {
            s.Add(0);
        }
        s.Data()->CommitAddedParticles();
        EXPECT_EQ(test::CountingMesh::s_iAlive, aliveBefore + 7) << "the modifier's mesh and six copies";

        // Index 0 can be removed repeatedly because the last live particle moves into it. Three
        // removals take the six particles down to three, and the pool of 2 has no room for the
        // third mesh.
        s.Data()->RemoveParticle(0);
        s.Data()->RemoveParticle(0);
        EXPECT_EQ(s.Data()->GetPoolSize(0), 2u);
        EXPECT_EQ(test::CountingMesh::s_iAlive, aliveBefore + 7) << "pooled, not freed";
        s.Data()->RemoveParticle(0);
        EXPECT_EQ(s.Data()->GetPoolSize(0), 2u);
        EXPECT_EQ(test::CountingMesh::s_iAlive, aliveBefore + 6) << "no room: freed";

        // Before the reset six meshes are alive: the modifier's own, two pooled and three in use.
        // The reset frees the three in use and leaves three.
        s.system->ResetParticles();
        EXPECT_EQ(s.Data()->GetActiveVertexCount(), 0);
        EXPECT_EQ(s.Container()->GetChildCount(), 0u);
        EXPECT_EQ(s.Data()->GetPoolSize(0), 2u) << "a reset does not pool";
        EXPECT_EQ(test::CountingMesh::s_iAlive, aliveBefore + 3);
    }
    EXPECT_EQ(test::CountingMesh::s_iAlive, aliveBefore) << "the data free their pools";
}

TEST(NiMeshParticleSystem, MeshesByGenerationStartAtZeroAndAnimateByAge)
{
    NiPointer<NiNode> animated = new NiNode();
    NiPointer<RecordingController> controller = new RecordingController();
    // One controller sits on the node and another on its child, so the test can tell whether
    // starting and updating reach the whole subtree of a copy.
    controller->SetTarget(animated);
    NiPointer<NiTriShape> child = Quad();
    NiPointer<RecordingController> childController = new RecordingController();
    childController->SetTarget(child);
    animated->AttachChild(child);
    MeshSystem s = MakeMeshSystem(8, {Quad(), animated});

    const uint16_t first = s.Add(0);
    // Generation 5 is beyond the two meshes given, yet the particle must still get one. Its age of
    // 0.75 is used by the update further down.
    const uint16_t fifth = s.Add(5, NiPoint3(1, 2, 3), 0.75f);
    EXPECT_TRUE(NiIsKindOfClass<NiTriShape>(s.Container()->GetAt(first)));
    NiAVObject* copy = s.Container()->GetAt(fifth);
    ASSERT_TRUE(NiIsKindOfClass<NiNode>(copy)) << "generation 5 of two meshes: a copy of mesh 1";
    auto* copied = NiTypeCastTo<RecordingController>(copy->GetControllers());
    ASSERT_NE(copied, nullptr);
    ASSERT_NE(copied, controller.Get());
    // The copy starts at time 0 although the particle already has an age of 0.75.
    EXPECT_EQ(copied->m_kStarts, std::vector<float>{0.0f});
    EXPECT_TRUE(controller->m_kStarts.empty()) << "the modifier's own mesh is left alone";
    ASSERT_NE(NiTypeCastTo<NiNode>(copy)->GetAt(0), nullptr);
    auto* copiedChild = NiTypeCastTo<RecordingController>(NiTypeCastTo<NiNode>(copy)->GetAt(0)->GetControllers());
    ASSERT_NE(copiedChild, nullptr);
    EXPECT_EQ(copiedChild->m_kStarts, std::vector<float>{0.0f}) << "descendants' controllers start too";

    s.Data()->CommitAddedParticles();
    // The scale combines size and radius without the sign: -2 and 1.5 give 3, as checked at the
    // end.
    s.Data()->GetSizes()[fifth] = -2.0f;
    s.Data()->GetRadii()[fifth] = 1.5f;
    // The modifier is called directly with time 10. The controllers must see 0.75, the particle's
    // age, so the system's time must not reach them.
    s.updater->Update(10.0f, s.Data());
    EXPECT_EQ(copied->m_kUpdates, std::vector<float>{0.75f}) << "animated at the particle's age";
    EXPECT_EQ(copiedChild->m_kUpdates, std::vector<float>{0.75f});
    EXPECT_EQ(copy->GetTranslate(), NiPoint3(1, 2, 3));
    EXPECT_EQ(copy->GetScale(), 3.0f);
}

TEST(NiMeshParticleSystem, RotationsTurnTheMeshes)
{
    MeshSystem s;
    // Built by hand because the data here have rotation angles and axes but neither radii nor
    // sizes, a combination MakeMeshSystem does not offer.
    s.system = new NiMeshParticleSystem(new NiMeshPSysData(2, false, false, false, true));
    s.updater = new NiPSysMeshUpdateModifier();
    s.updater->AddMesh(Quad());
    s.system->AddModifier(s.updater);
    const uint16_t index = s.Add(0);
    s.Data()->CommitAddedParticles();
    s.Data()->GetRotationAngles()[index] = 1.0f;
    s.Data()->GetRotationAxes()[index] = NiPoint3(0, 0, 1);
    s.updater->Update(0.0f, s.Data());
    NiMat3 expected;
    // Made from the same angle and axis by the engine's own function, so the two matrices can be
    // compared exactly.
    expected.MakeRotation(1.0f, NiPoint3(0, 0, 1));
    EXPECT_EQ(s.Container()->GetAt(index)->GetRotate(), expected);
    EXPECT_EQ(s.Container()->GetAt(index)->GetScale(), 1.0f) << "no sizes or radii: 1";
}

TEST(NiMeshParticleSystem, WithoutMeshesParticlesHaveNone)
{
    // The modifier is present but its mesh list is empty, so the particles get no container
    // children. The steps below run update, removal, reset and a scene update over particles
    // without meshes.
    MeshSystem s = MakeMeshSystem(4, {});
    s.Add(0);
    s.Add(3);
    s.Data()->CommitAddedParticles();
    EXPECT_EQ(s.Container()->GetChildCount(), 0u);
    s.updater->Update(1.0f, s.Data());
    s.Data()->RemoveParticle(0);
    s.system->ResetParticles();
    NiPointer<NiNode> root = new NiNode();
    root->AttachChild(s.system);
    root->Update(0.0f);
    EXPECT_EQ(s.Data()->GetActiveVertexCount(), 0);
}

TEST(NiMeshParticleSystem, SceneGraphPassesPlaceTheMeshesInTheSystemsSpaceAndDrawOnlyThem)
{
    NiPointer<NiNode> root = new NiNode();
    // World space is off, so the particle's position is relative to the system and the root's
    // offset must show up in the mesh's world position.
    MeshSystem s = MakeMeshSystem(4, {Quad()}, false);
    root->AttachChild(s.system);
    root->SetTranslate(NiPoint3(10, 0, 0));
    NiPointer<NiPSysUpdateCtlr> update = new NiPSysUpdateCtlr();
    // This controller is what lets the root's update below commit the particle without a direct
    // call.
    update->SetTarget(s.system);
    s.Add(0, NiPoint3(0, 3, 0));

    root->Update(1.0f);  // commits the particle, places its mesh
    ASSERT_EQ(s.Data()->GetActiveVertexCount(), 1);
    NiAVObject* mesh = s.Container()->GetAt(0);
    ASSERT_NE(mesh, nullptr);
    EXPECT_FALSE(mesh->GetAppCulled());
    EXPECT_EQ(s.Container()->GetTranslate(), NiPoint3(10, 0, 0)) << "the system's world data, world data first";
    // The system's offset plus the particle's position: (10, 0, 0) + (0, 3, 0) = (10, 3, 0).
    EXPECT_EQ(mesh->GetWorldTranslate(), NiPoint3(10, 3, 0));
    // The system reports the bound of its meshes. The radius is checked as well, since two empty
    // bounds would also be equal.
    EXPECT_EQ(s.system->GetWorldBound(), s.Container()->GetWorldBound());
    EXPECT_GT(s.system->GetWorldBound().GetRadius(), 0.0f);

    NiVisibleArray visible;
    AcceptAll culler;
    culler.SetVisibleSet(&visible);
    root->Cull(culler);
    ASSERT_EQ(visible.GetSize(), 1u);
    EXPECT_EQ(visible.GetAt(0), mesh) << "the mesh, never the system's points";

    // Both flags begin with the opposite of the expected value, so a call that left them untouched
    // would fail the checks.
    bool selective = false;
    bool rigid = true;
    s.system->SetSelectiveUpdateFlags(selective, false, rigid);
    EXPECT_TRUE(selective);
    EXPECT_FALSE(rigid);
    EXPECT_FALSE(s.Container()->GetSelectiveUpdateRigid());
}

TEST(NiMeshParticleSystem, CopiesOwnTheirMeshes)
{
    MeshSystem s = MakeMeshSystem(4, {Quad()});
    s.Data()->SetFillPoolsOnLoad(true);
    // A live particle is needed before cloning, so the container holds a mesh whose copy can be
    // compared.
    s.Add(0);
    s.Data()->CommitAddedParticles();
    NiPointer<NiMeshParticleSystem> copy = static_cast<NiMeshParticleSystem*>(s.system->Clone());
    ASSERT_NE(copy->GetMeshPSysData(), nullptr);
    EXPECT_NE(copy->GetMeshPSysData(), s.Data());
    ASSERT_NE(copy->GetContainerNode(), nullptr);
    EXPECT_NE(copy->GetContainerNode(), s.Container());
    ASSERT_NE(copy->GetContainerNode()->GetAt(0), nullptr);
    EXPECT_NE(copy->GetContainerNode()->GetAt(0), s.Container()->GetAt(0));
    EXPECT_TRUE(copy->GetMeshPSysData()->GetFillPoolsOnLoad());
    // Equality goes by content: the checks above have shown that data, container and mesh are
    // different objects.
    EXPECT_TRUE(copy->IsEqualTo(s.system));
    auto* copiedUpdater = NiTypeCastTo<NiPSysMeshUpdateModifier>(copy->GetModifierAt(0));
    ASSERT_NE(copiedUpdater, nullptr);
    EXPECT_NE(copiedUpdater->GetMeshAt(0), s.updater->GetMeshAt(0));
    // The copied modifier must refer to the new system, or its work would still go to the
    // original.
    EXPECT_EQ(copiedUpdater->GetSystem(), copy.Get());
}
