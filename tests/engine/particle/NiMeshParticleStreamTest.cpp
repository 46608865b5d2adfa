// Mesh particle systems on the NIF stream: an effect written by the engine and read back (pools
// filled after linking), debug lines, and hand-made blocks of old files, forced Orders, oversized
// pools and refused links.
#include "MeshTestSupport.h"
#include "ParticleTestSupport.h"

#include "support/NifFileBuilder.h"

#include "engine/particle/NiMeshParticleSystem.h"
#include "engine/particle/NiPSysBoundUpdateModifier.h"
#include "engine/particle/NiPSysMeshEmitter.h"
#include "engine/particle/NiPSysMeshUpdateModifier.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A node holding a mesh particle system with a mesh emitter (on a triangle beside the system), a
// bound update modifier and a mesh update modifier with two meshes; pools of 3 for two generations,
// to be filled after loading; two live particles.
NiPointer<NiNode> MakeEffect()
{
    NiPointer<NiNode> node = new NiNode();
    node->SetName("effect");
    NiPointer<NiTriShape> surface = test::MakeTriangles({NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), NiPoint3(0, 1, 0)},
                                                        {0, 1, 2});
    surface->SetName("surface");
    // The surface must be attached before the system: the tests fetch it as child 0, and SystemOf
    // expects the system at child 1.
    node->AttachChild(surface);

    NiPointer<NiMeshPSysData> data = new NiMeshPSysData(6, false, true, true, false);
    data->SetDefaultPoolSize(3);
    data->SetPoolCount(2);
    data->SetFillPoolsOnLoad(true);
    NiPointer<NiMeshParticleSystem> system = new NiMeshParticleSystem(data);
    system->SetName("sparks");
    node->AttachChild(system);

    NiPointer<NiPSysMeshEmitter> emitter = new NiPSysMeshEmitter();
    emitter->SetName("emitter");
    emitter->SetOrder(1);
    // The emitter refers to a mesh outside its own system. This link between siblings is what the
    // stream and clone tests follow to see whether it lands on the loaded or copied surface.
    emitter->AddEmitterMesh(surface);
    emitter->SetInitVelocityType(NiPSysMeshEmitter::NI_VELOCITY_USE_DIRECTION);
    emitter->SetEmissionType(NiPSysMeshEmitter::NI_EMIT_FROM_FACE_SURFACE);
    emitter->SetEmissionAxis(NiPoint3(0, 0, 1));
    system->AddModifier(emitter);
    NiPointer<NiPSysBoundUpdateModifier> bound = new NiPSysBoundUpdateModifier();
    bound->SetName("bound");
    bound->SetOrder(2);
    bound->SetUpdateSkip(5);
    system->AddModifier(bound);
    NiPointer<NiPSysMeshUpdateModifier> updater = new NiPSysMeshUpdateModifier();
    updater->SetName("meshes");
    updater->SetOrder(NiPSysMeshUpdateModifier::ORDER);
    updater->AddMesh(test::MakeTriangles({NiPoint3(0, 0, 0), NiPoint3(0, 1, 0), NiPoint3(0, 0, 1)}, {0, 1, 2}));
    // The second mesh is a bare node, not a geometry, so the tests also cover a mesh list of mixed
    // types.
    NiPointer<NiNode> second = new NiNode();
    second->SetName("second");
    updater->AddMesh(second);
    system->AddModifier(updater);

    for (uint16_t generation : {0, 1}) {
        const uint16_t index = data->AddParticle();
        // The generation has to be set before InitNewParticle, which picks the mesh by it:
        // generation 0 gets the triangle, generation 1 the node named second.
        data->GetParticleInfo()[index].m_usGeneration = generation;
        system->InitNewParticle(index);
    }
    data->CommitAddedParticles();
    return node;
}

// Returns null when the top object is not a node or its child 1 is not a mesh particle system. The
// fixed index follows from the attach order in MakeEffect.
NiMeshParticleSystem* SystemOf(NiObject* top)
{
    auto* node = NiTypeCastTo<NiNode>(top);
    return node ? NiTypeCastTo<NiMeshParticleSystem>(node->GetAt(1)) : nullptr;
}

} // namespace

TEST(NiMeshParticleStream, AnEffectReadsBackEqualWithItsPoolsFilled)
{
    NiPointer<NiNode> original = MakeEffect();
    NifStream stream;
    ASSERT_TRUE(test::LoadNif(stream, test::SaveNif(original))) << stream.GetLastErrorText();
    NiMeshParticleSystem* system = SystemOf(stream.GetTopObjectAt(0));
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(system->IsEqualTo(SystemOf(original)));
    EXPECT_TRUE(stream.GetTopObjectAt(0)->IsEqualTo(original));

    NiMeshPSysData* data = system->GetMeshPSysData();
    ASSERT_NE(data, nullptr);
    ASSERT_NE(data->GetContainerNode(), nullptr);
    // One child for each of the two live particles. The pooled meshes checked below are not
    // counted among the container's children.
    EXPECT_EQ(data->GetContainerNode()->GetChildCount(), 2u);
    EXPECT_EQ(data->GetDefaultPoolSize(), 3u);
    ASSERT_EQ(data->GetPoolCount(), 2u);
    for (uint32_t generation : {0u, 1u}) {
        EXPECT_EQ(data->GetPoolCapacity(generation), 3u);
        // Both pools are full although two more meshes are in use by the live particles, so
        // filling does not count live meshes against a pool's capacity of 3.
        EXPECT_EQ(data->GetPoolSize(generation), 3u) << "filled with copies of mesh " << generation;
    }
    EXPECT_TRUE(system->GetDynamicBounds());

    auto* emitter = NiTypeCastTo<NiPSysMeshEmitter>(system->FindModifierByName("emitter"));
    ASSERT_NE(emitter, nullptr);
    ASSERT_EQ(emitter->GetEmitterMeshCount(), 1u);
    // The loaded link must point at the very object that hangs at child 0 of the loaded node, not
    // at a second copy of the surface.
    EXPECT_EQ(emitter->GetEmitterMeshAt(0), NiTypeCastTo<NiNode>(stream.GetTopObjectAt(0))->GetAt(0));
    // The mask makes the check pass when the bits of 0x33 are all set, whatever the other keep
    // flags are.
    EXPECT_EQ(emitter->GetEmitterMeshAt(0)->GetModelData()->GetKeepFlags() & 0x33, 0x33);
    EXPECT_EQ(emitter->GetEmissionAxis(), NiPoint3(0, 0, 1));
    auto* bound = NiTypeCastTo<NiPSysBoundUpdateModifier>(system->FindModifierByName("bound"));
    ASSERT_NE(bound, nullptr);
    EXPECT_EQ(bound->GetUpdateSkip(), 5);
    // The sphere count is expected to follow the update skip: a skip of 5 gives 5 spheres.
    EXPECT_EQ(bound->GetPhaseSphereCount(), 5u);
    auto* updater = NiTypeCastTo<NiPSysMeshUpdateModifier>(system->FindModifierByName("meshes"));
    ASSERT_NE(updater, nullptr);
    ASSERT_EQ(updater->GetMeshCount(), 2u);
    EXPECT_TRUE(NiIsKindOfClass<NiNode>(updater->GetMeshAt(1)));

    // Changes the comparison must see.
    NiPointer<NiNode> changed = MakeEffect();
    // The changes are made one at a time, with a fresh effect before each, so a failed expectation
    // names the one modifier whose difference went unseen.
    NiTypeCastTo<NiPSysMeshEmitter>(SystemOf(changed)->FindModifierByName("emitter"))->SetEmissionType(0);
    EXPECT_FALSE(system->IsEqualTo(SystemOf(changed)));
    changed = MakeEffect();
    NiTypeCastTo<NiPSysBoundUpdateModifier>(SystemOf(changed)->FindModifierByName("bound"))->SetUpdateSkip(4);
    EXPECT_FALSE(system->IsEqualTo(SystemOf(changed)));
    changed = MakeEffect();
    // A null entry is enough to make the mesh lists differ, so the comparison has to notice it
    // even though no real mesh was added.
    NiTypeCastTo<NiPSysMeshUpdateModifier>(SystemOf(changed)->FindModifierByName("meshes"))->AddMesh(nullptr);
    EXPECT_FALSE(system->IsEqualTo(SystemOf(changed)));
}

TEST(NiMeshParticleStream, DebugLines)
{
    NiPointer<NiNode> effect = MakeEffect();
    // The system's own output is expected to include the lines of its modifiers. The lines are
    // looked up one by one, so their order is not tested.
    const std::vector<std::string> lines = test::DebugLines(SystemOf(effect));
    for (const char* line :
         {"--- NiMeshParticleSystem ---", "--- NiPSysMeshEmitter ---", "Emitter Object = surface",
          "m_eInitVelocityType = NI_VELOCITY_USE_DIRECTION", "m_eEmissionType = NI_EMIT_FROM_FACE_SURFACE",
          "m_kEmissionAxis.z = 1", "--- NiPSysBoundUpdateModifier ---", "Update Skip = 5",
          "--- NiPSysMeshUpdateModifier ---"}) {
        EXPECT_TRUE(test::HasLine(lines, line)) << line;
    }
    NiPointer<NiPSysMeshEmitter> unknown = new NiPSysMeshEmitter();
    // The setters accept plain numbers, so a value without a name can be stored. Printing it must
    // fall back to the UNKNOWN text.
    unknown->SetInitVelocityType(7);
    unknown->SetEmissionType(9);
    const std::vector<std::string> unknownLines = test::DebugLines(unknown);
    EXPECT_TRUE(test::HasLine(unknownLines, "m_eInitVelocityType = UNKNOWN!!!"));
    EXPECT_TRUE(test::HasLine(unknownLines, "m_eEmissionType = UNKNOWN!!!"));
    EXPECT_TRUE(test::HasLine(test::DebugLines(SystemOf(effect)->GetMeshPSysData()), "--- NiMeshPSysData ---"));
}

// --- hand-made blocks ---

namespace {

// Writes the leading fields of a modifier block in the order the loader reads them. The link of -1
// refers to no block, so the modifier can stand alone in its file.
void ModifierBase(test::NifBytes& out, const char* name, uint32_t order)
{
    out.Text(name).U32(order).I32(-1).U8(1);
}

// The NiPSysData part of a block of `count` particles, none live.
void PSysDataPart(test::NifBytes& out, uint32_t version, uint16_t count)
{
    test::GeometryDataFields fields;
    fields.count = count;
    // Three floats per position: 5 particles give 15 zeros. The list must match fields.count, or
    // the fields after it would be read from the wrong offset.
    fields.positions.assign(3u * count, 0.0f);
    fields.Write(out, version);
    out.U8(0).U16(0).U8(0).U8(0);  // no radii, none live, no sizes, no quaternions
    if (version >= NifPackVersion(10, 3, 0, 5)) {
        out.U8(0).U8(0);  // no angles, no axes
    }
    for (uint16_t i = 0; i < count; ++i) {
        out.F32(0).F32(0).F32(0);
        if (version < NifPackVersion(10, 3, 0, 5)) {
            out.F32(0).F32(0).F32(0);
        }
        out.F32(0).F32(1).F32(0).U16(0).U16(0);
    }
    if (version >= NifPackVersion(20, 0, 0, 2)) {
        out.U8(0);
    }
    out.U16(0).U16(0);
}

} // namespace

TEST(NiMeshParticleStream, OldDataGetOnePoolOfTheParticleCapacity)
{
    const uint32_t version = NIF_VERSION_10_1_0_0;
    NifStream stream;
    ASSERT_TRUE(test::LoadNif(stream, test::OneBlockFile(version, "NiMeshPSysData", [&](test::NifBytes& out) {
        // In this version the block goes straight from the particle data to the container link,
        // with no pool fields. The loader therefore has to derive the pool values from the 5
        // particles.
        PSysDataPart(out, version, 5);
        out.I32(-1);  // no container
    }))) << stream.GetLastErrorText();
    auto* data = NiTypeCastTo<NiMeshPSysData>(stream.GetTopObjectAt(0));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetDefaultPoolSize(), 5u);
    ASSERT_EQ(data->GetPoolCount(), 1u);
    EXPECT_EQ(data->GetPoolCapacity(0), 5u);
    EXPECT_EQ(data->GetContainerNode(), nullptr);
}

TEST(NiMeshParticleStream, PoolsAreCutToTheParticleCapacity)
{
    const uint32_t version = NifPackVersion(20, 0, 0, 1);
    NifStream stream;
    ASSERT_TRUE(test::LoadNif(stream, test::OneBlockFile(version, "NiMeshPSysData", [&](test::NifBytes& out) {
        PSysDataPart(out, version, 2);
        // In order: default pool size, fill flag, pool count, then one capacity for each of the
        // three pools. With 2 particles the default 100000 becomes 2, and the capacities 1000000,
        // 0 and 1 become 2, no pool and 1.
        out.U32(100000).U8(1).U32(3).U32(1000000).U32(0).U32(1);
        out.I32(-1);
    }))) << stream.GetLastErrorText();
    auto* data = NiTypeCastTo<NiMeshPSysData>(stream.GetTopObjectAt(0));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetDefaultPoolSize(), 2u);
    EXPECT_TRUE(data->GetFillPoolsOnLoad());
    ASSERT_EQ(data->GetPoolCount(), 3u);
    EXPECT_EQ(data->GetPoolCapacity(0), 2u) << "a million cut to the two particles";
    // The empty slot still counts towards the three pools, so generation 2 keeps its own index.
    EXPECT_FALSE(data->HasPool(1)) << "0: no pool";
    EXPECT_EQ(data->GetPoolCapacity(2), 1u);
}

TEST(NiMeshParticleStream, MeshUpdateModifiersRunAt6500WhateverTheFileSays)
{
    NifStream stream;
    ASSERT_TRUE(test::LoadNif(stream, test::OneBlockFile(NifPackVersion(20, 0, 0, 1), "NiPSysMeshUpdateModifier",
                                                         [](test::NifBytes& out) {
                                                             // The file asks for order 3000, but the class has a
                                                             // fixed one, so the loaded modifier must report
                                                             // 6500.
                                                             ModifierBase(out, "meshes", 3000);
                                                             out.U32(0);
                                                         })))
        << stream.GetLastErrorText();
    auto* updater = NiTypeCastTo<NiPSysMeshUpdateModifier>(stream.GetTopObjectAt(0));
    ASSERT_NE(updater, nullptr);
    EXPECT_EQ(updater->GetOrder(), 6500u);
    EXPECT_EQ(updater->GetMeshCount(), 0u);
}

TEST(NiMeshParticleStream, MalformedBlocksAreRefused)
{
    const uint32_t version = NifPackVersion(20, 0, 0, 1);
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        const char* reason;
    };
    const Case cases[] = {
        {"a pool count past the block",
         test::OneBlockFile(version, "NiMeshPSysData",
                            [&](test::NifBytes& out) {
                                PSysDataPart(out, version, 2);
                                // The block claims 0x7FFFFFFF pools but holds just two more 4-byte
                                // values. The loader must fail on this instead of trusting the
                                // count.
                                out.U32(2).U8(0).U32(0x7FFFFFFF).U32(1).I32(-1);
                            }),
         ""},
        {"a container that is not a node",
         test::OneBlockFile(version, "NiMeshPSysData",
                            [&](test::NifBytes& out) {
                                PSysDataPart(out, version, 2);
                                // Block 0 is the file's single block, so the link resolves, but to
                                // the particle data itself. That tests the type check on the
                                // target and not a missing link.
                                out.U32(2).U8(0).U32(0).I32(0);  // links itself
                            }),
         "container is not a node"},
        {"an emitter mesh that is not a geometry",
         test::OneBlockFile(version, "NiPSysMeshEmitter",
                            [](test::NifBytes& out) {
                                ModifierBase(out, "emitter", 1);
                                // These zeros fill the emitter fields ahead of the mesh list, so
                                // the reader gets as far as the link under test.
                                for (int i = 0; i < 14; ++i) {
                                    out.F32(0);
                                }
                                // One mesh, linked to block 0, which is the emitter itself. The
                                // velocity type, emission type and axis (1, 0, 0) follow, so the
                                // bad link is the one thing wrong with the block.
                                out.U32(1).I32(0).U32(0).U32(0).F32(1).F32(0).F32(0);
                            }),
         "not a geometry"},
        {"a mesh update modifier's mesh that is not a scene object",
         test::OneBlockFile(version, "NiPSysMeshUpdateModifier",
                            [](test::NifBytes& out) {
                                ModifierBase(out, "meshes", 1);
                                out.U32(1).I32(0);
                            }),
         "not a scene object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new stream per case keeps one case's error from showing up in the next. The checks are
        // EXPECTs, so the remaining cases still run after a failure.
        NifStream stream;
        EXPECT_FALSE(test::LoadNif(stream, c.file));
        EXPECT_EQ(stream.GetLastError(), NifStream::NIF_ERROR_MALFORMED);
        EXPECT_NE(std::string(stream.GetLastErrorText()).find(c.reason), std::string::npos)
            << stream.GetLastErrorText();
    }
}

TEST(NiMeshParticleStream, TheFiveClassesAreRegistered)
{
    for (const char* name : {"NiMeshParticleSystem", "NiMeshPSysData", "NiPSysBoundUpdateModifier",
                             "NiPSysMeshEmitter", "NiPSysMeshUpdateModifier"}) {
        SCOPED_TRACE(name);
        NifStream::CreateFunction create = NifStream::FindCreateFunction(name);
        // Must hold before the call below, since calling an empty function pointer would crash the
        // test run. The type name is then compared to catch a name registered with another class's
        // creator.
        ASSERT_NE(create, nullptr);
        NiObjectPtr object = create();
        EXPECT_STREQ(object->GetType()->GetName(), name);
    }
}

TEST(NiMeshParticleStream, ACopiedEffectsEmitterPlacesOnTheCopiedMesh)
{
    NiPointer<NiNode> original = MakeEffect();
    // The clone is taken from the node and not from the system, because the surface lies beside
    // the system. Both have to be part of the same copy for the emitter's link to move to the new
    // surface.
    NiPointer<NiNode> copy = static_cast<NiNode*>(original->Clone());
    NiMeshParticleSystem* system = SystemOf(copy);
    ASSERT_NE(system, nullptr);
    auto* emitter = NiTypeCastTo<NiPSysMeshEmitter>(system->FindModifierByName("emitter"));
    ASSERT_NE(emitter, nullptr);
    ASSERT_EQ(emitter->GetEmitterMeshCount(), 1u);
    EXPECT_EQ(emitter->GetEmitterMeshAt(0), copy->GetAt(0)) << "the copy's own surface";
    EXPECT_NE(emitter->GetEmitterMeshAt(0), original->GetAt(0));
    // The back link must follow as well: the copied emitter belongs to the copied system.
    EXPECT_EQ(emitter->GetSystem(), system);
    auto* updater = NiTypeCastTo<NiPSysMeshUpdateModifier>(system->FindModifierByName("meshes"));
    ASSERT_NE(updater, nullptr);
    auto* source = NiTypeCastTo<NiPSysMeshUpdateModifier>(SystemOf(original)->FindModifierByName("meshes"));
    ASSERT_EQ(updater->GetMeshCount(), 2u);
    for (uint32_t i = 0; i < 2; ++i) {
        ASSERT_NE(updater->GetMeshAt(i), nullptr);
        EXPECT_NE(updater->GetMeshAt(i), source->GetMeshAt(i)) << "the modifier's meshes are copied too";
        EXPECT_EQ(updater->GetMeshAt(i)->GetType(), source->GetMeshAt(i)->GetType());
    }
    // The meshes of the two live particles are in the copy's own container.
    EXPECT_EQ(system->GetMeshPSysData()->GetContainerNode()->GetChildCount(), 2u);
}
