// The collision library's fuzz executable: NIF graphs holding collision data, loaded with the
// collision classes registered as the game registers them, then used as the game uses them: the
// scene updated (world volumes, world vertices, box trees), rays picked through it, every pair of
// world volumes tested for overlap and first contact and every volume against every triangle of the
// meshes, then cloned, listed, saved, loaded and saved once more. Faults: a crash or tracker report, a
// loaded graph that does not save, a save that does not load or does not save to as many bytes
// again, and engine objects left alive after the input.
#include "CollisionMeshSupport.h"

#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/collision/NiHalfSpaceBV.h"
#include "engine/collision/NiPicker.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/collision/NiUnionBV.h"
#include "engine/main/scene/NiNode.h"
#include "engine/system/NiDebugStrings.h"
#include "fuzz/engine/support/EngineFuzzEnvironment.h"
#include "fuzz/engine/support/NifGraphs.h"
#include "fuzz/support/FuzzDriver.h"

#include <vector>

namespace {

NiCollisionData* AddVolume(NiAVObject* object, NiBoundingVolume* volume, uint32_t propagation)
{
    auto* data = new NiCollisionData();
    data->SetCollisionMode(NiCollisionData::USE_ABV);
    data->SetPropagationMode(propagation);
    data->SetLocalVelocity(NiPoint3(0.5f, 0.0f, -1.0f));
    object->SetCollisionObject(data);
    data->SetModelSpaceABV(volume);
    return data;
}

std::vector<fuzz::Bytes> CollisionSeeds()
{
    const test::MeshArrays corners = test::Triangles({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 1}, {1, 1, 1}, {3, 0, 2}});
    NiPointer<NiNode> root = new NiNode();
    root->SetName("root");
    test::TreeMesh tree = test::MakeTreeMesh(corners, test::Placed(NiPoint3(1, 0, 0)));
    root->AttachChild(tree.shape);

    const float extents[3] = {1.0f, 2.0f, 0.5f};
    NiTriShapePtr boxed = test::MakeShape(corners, test::Placed(NiPoint3(0, 1, 0), 2.0f));
    AddVolume(boxed, new NiBoxBV(extents, NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), NiPoint3(0, 1, 0), NiPoint3(0, 0, 1)),
              NiCollisionData::PROPAGATE_ON_SUCCESS);
    root->AttachChild(boxed);

    auto* unionVolume = new NiUnionBV();
    unionVolume->AddChild(new NiSphereBV(NiPoint3(0, 0, 1), 1.5f));
    unionVolume->AddChild(new NiCapsuleBV(0.5f, 2.0f, NiPoint3(1, 1, 0), NiPoint3(0, 0, 1)));
    unionVolume->AddChild(new NiHalfSpaceBV(NiPoint3(0, 0, -3), NiPoint3(0, 0, 1)));
    NiPointer<NiNode> group = new NiNode();
    AddVolume(group, unionVolume, NiCollisionData::PROPAGATE_ALWAYS);
    NiTriShapePtr plain = test::MakeShape(corners);
    auto* bound = new NiCollisionData();
    bound->SetCollisionMode(NiCollisionData::USE_NIBOUND);
    plain->SetCollisionObject(bound);
    group->AttachChild(plain);
    root->AttachChild(group);

    std::vector<fuzz::Bytes> seeds = {engine_fuzz::SaveGraph({NiObjectPtr(root.Get())}, "the seed scene")};
    seeds.push_back(engine_fuzz::SaveGraph({NiObjectPtr(tree.shape.Get())}, "the seed tree mesh"));
    return seeds;
}

// A mesh whose file flags claim it is a node: the picker took the flag's word and read a mesh as a
// node's child array.
std::vector<fuzz::Bytes> CollisionRegressions()
{
    NiPointer<NiNode> root = new NiNode();
    NiTriShapePtr shape = test::MakeShape(test::Triangles({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}));
    shape->SetFlags(static_cast<uint16_t>(shape->GetFlags() | NiAVObject::IS_NODE_MASK));
    root->AttachChild(shape);
    return {engine_fuzz::SaveGraph({NiObjectPtr(root.Get())}, "the regression scene")};
}

void CollectData(NiAVObject* object, std::vector<NiCollisionData*>& found, std::vector<NiTriShape*>& shapes)
{
    if (!object) {
        return;
    }
    if (auto* data = NiTypeCastTo<NiCollisionData>(object->GetCollisionObject())) {
        found.push_back(data);
    }
    if (auto* shape = NiTypeCastTo<NiTriShape>(object)) {
        shapes.push_back(shape);
    }
    if (auto* node = NiTypeCastTo<NiNode>(object)) {
        for (unsigned int i = 0; i < node->GetArrayCount(); ++i) {
            CollectData(node->GetAt(i), found, shapes);
        }
    }
}

void Use(NiObject* top)
{
    auto* scene = NiTypeCastTo<NiAVObject>(top);
    if (!scene) {
        return;
    }
    scene->Update(0.0f);
    std::vector<NiCollisionData*> data;
    std::vector<NiTriShape*> shapes;
    CollectData(scene, data, shapes);
    for (NiCollisionData* record : data) {
        record->UpdateWorldData();
        if (record->GetCollisionMode() == NiCollisionData::USE_TRI) {
            record->UpdateWorldVertices();
        }
    }
    NiPicker picker;
    picker.m_spRoot = scene;
    for (const NiPoint3& direction : {NiPoint3(0, 0, 1), NiPoint3(1, 1, 1), NiPoint3(0, -1, 0)}) {
        (void)picker.Pick(NiPoint3(0.5f, 0.5f, -5.0f), direction);
    }
    for (NiCollisionData* a : data) {
        for (NiCollisionData* b : data) {
            float time = 0.0f;
            NiPoint3 point, normalA, normalB;
            (void)NiBoundingVolume::PairOverlaps(1.0f, a->GetWorldSpaceABV(), a->GetWorldVelocity(),
                                                 b->GetWorldSpaceABV(), b->GetWorldVelocity());
            (void)NiBoundingVolume::PairFirstContact(1.0f, a->GetWorldSpaceABV(), a->GetWorldVelocity(),
                                                     b->GetWorldSpaceABV(), b->GetWorldVelocity(), time, point, true,
                                                     normalA, normalB);
        }
        const NiPoint3* vertices = a->GetWorldVertices();
        for (uint16_t v = 0; vertices && v + 2 < a->GetWorldVertexCount(); v += 3) {
            (void)NiBoundingVolume::TriangleOverlaps(1.0f, a->GetWorldSpaceABV(), a->GetWorldVelocity(), vertices[v],
                                                     vertices[v + 1], vertices[v + 2], NiPoint3(0, 0, 0));
        }
    }
    NiDebugStringList strings;
    scene->CollectDebugStrings(strings);
    for (NiCollisionData* record : data) {
        record->CollectDebugStrings(strings);
    }
    FreeDebugStrings(strings);
}

bool RunCollision(const fuzz::Bytes& input)
{
    return engine_fuzz::RunGraph(input, Use);
}

} // namespace

int main(int argc, char** argv)
{
    fuzz::Target collision;
    collision.name = "collision";
    collision.what = "NIF graphs with collision data: load, update, pick, test every volume pair, save and reload";
    collision.makeSeeds = CollisionSeeds;
    collision.makeRegressions = CollisionRegressions;
    collision.run = RunCollision;
    collision.setUp = [] { engine_fuzz::StartEngine({NiCollisionLibraryInstall}); };
    collision.tearDown = engine_fuzz::StopEngine;
    return fuzz::RunFuzzTargets(argc, argv, {collision});
}
