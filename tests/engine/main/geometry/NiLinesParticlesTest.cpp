// Lines and particles: line segments from the join flags, the lights-only effect rule both share,
// particle removal and clamping, old particle files with quaternion rotations, the particle aliases
// and the draw operation each geometry class reaches.
#include "MeshTestSupport.h"
#include "SceneTestClasses.h"
#include "support/engine/TestRenderer.h"

#include "engine/main/geometry/NiLines.h"
#include "engine/main/geometry/NiParticles.h"
#include "engine/main/scene/NiPointLight.h"
#include "engine/main/geometry/NiTriShape.h"
#include "engine/main/geometry/NiTriStrips.h"

#include <gtest/gtest.h>

#include <cmath>

using test::EngineArray;
using test::GeometryDataFields;
using test::NifBytes;

namespace {

class LinesParticlesTest : public test::MeshTest {};

using Pairs = std::vector<uint16_t>;

// Builds line data from one join flag per point and returns the index pairs GetSegments writes,
// two per segment. Only the number of points matters here, since the positions are never checked.
// For {0, 1, 0, 1} the buffer starts with 8 entries, GetSegments reports 2 segments, and the
// result shrinks to 4 indices.
Pairs Segments(const std::vector<uint8_t>& flags)
{
    const auto count = static_cast<uint16_t>(flags.size());
    std::vector<NiPoint3> points(count);
    NiLinesDataPtr data = new NiLinesData(count, EngineArray(points), nullptr, nullptr, nullptr, 0, 0,
                                          EngineArray(flags));
    // Sized for the worst case, where every flag is set and each point starts a segment: 4 points
    // need 8 indices.
    Pairs pairs(2u * count);
    // The argument runs first, so GetSegments fills the full buffer before resize cuts off the
    // unused tail; the pairs already written at the front stay.
    pairs.resize(2u * data->GetSegments(pairs.data()));
    // With a null buffer GetSegments must only count, so a caller can ask for the number before
    // allocating.
    EXPECT_EQ(data->GetSegments(nullptr), pairs.size() / 2) << "counting alone agrees";
    return pairs;
}

// Particle i gets red i, radius 10 + i, size 20 + i and angle 30 + i, so after a removal any value
// tells which particle it came from and a forgotten array shows up.
NiParticlesDataPtr ThreeParticles()
{
    NiParticlesDataPtr data = new NiParticlesData(3, EngineArray<NiPoint3>({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}), nullptr,
                                                  EngineArray<NiColorRGBA>({{0, 0, 0, 1}, {1, 0, 0, 1}, {2, 0, 0, 1}}),
                                                  nullptr, 0, 0);
    data->SetRadii(EngineArray<float>({10, 11, 12}));
    data->SetSizes(EngineArray<float>({20, 21, 22}));
    data->SetRotationAngles(EngineArray<float>({30, 31, 32}));
    return data;
}

// A particle-data block of a file of `version`: geometry data with `count` positions, then the
// particle fields; `rotations` (w, x, y, z per particle) present when not empty.
std::vector<uint8_t> ParticlesFile(uint32_t version, const char* type, uint16_t count, uint16_t active,
                                   const std::vector<float>& rotations)
{
    GeometryDataFields fields;
    fields.count = count;
    fields.positions.assign(3u * count, 0.5f);
    // The consistency bits travel in the same field as the dirty flags.
    fields.dirty = NiGeometryData::VOLATILE;
    return test::OneBlockFile(version, type, [&](NifBytes& out) {
        fields.Write(out, version);
        // Each optional array is preceded by a presence byte; zero means that no values follow, so
        // the next field starts right after it.
        out.U8(0);  // no radii
        out.U16(active);
        out.U8(0);  // no sizes
        // The byte only says that rotations follow, not how many, so the caller must pass exactly
        // 4 * count floats or the fields after them shift.
        out.U8(rotations.empty() ? 0 : 1);
        for (float f : rotations) {
            out.F32(f);
        }
        if (version >= NifPackVersion(10, 3, 0, 5)) {
            out.U8(0);  // no angles
            out.U8(0);  // no axes
        }
    });
}

} // namespace

TEST_F(LinesParticlesTest, JoinFlagsMakeTheSegments)
{
    EXPECT_EQ(Segments({1, 1, 1, 1}), (Pairs{0, 1, 1, 2, 2, 3, 3, 0})) << "the last flag closes the loop";
    EXPECT_EQ(Segments({1, 1, 1, 0}), (Pairs{0, 1, 1, 2, 2, 3}));
    // Flag i joins point i to the next one, wrapping at the end: flag 1 gives 1-2 and flag 3 gives
    // 3-0, while the clear flags 0 and 2 leave gaps.
    EXPECT_EQ(Segments({0, 1, 0, 1}), (Pairs{1, 2, 3, 0}));
    EXPECT_EQ(Segments({0, 0}), Pairs{});
}

TEST_F(LinesParticlesTest, LinesAndParticlesKeepOnlyTheLightsOfAStateWithTextureEffects)
{
    NiPointer<NiPointLight> light = new NiPointLight();
    NiPointer<test::TestProjectedEffect> environment = new test::TestProjectedEffect(NiDynamicEffect::ENVIRONMENT_MAP);
    NiDynamicEffectStatePtr mixed = new NiDynamicEffectState();
    mixed->AddEffect(light);
    mixed->AddEffect(environment);
    NiDynamicEffectStatePtr lightsOnly = new NiDynamicEffectState();
    lightsOnly->AddEffect(light);

    NiLinesPtr lines = new NiLines(new NiLinesData());
    NiParticlesPtr particles = new NiParticles(new NiParticlesData());
    for (NiGeometry* geometry : {static_cast<NiGeometry*>(lines), static_cast<NiGeometry*>(particles)}) {
        const char* name = geometry->GetType()->GetName();
        geometry->AddMaterial(new test::TestStandardMaterial());
        // Clears the mark first, so the status check below depends only on what
        // UpdateEffectsDownward does.
        geometry->SetMaterialNeedsUpdate(false);

        geometry->UpdateEffectsDownward(mixed);
        NiDynamicEffectState* kept = geometry->GetEffectState();
        ASSERT_NE(kept, nullptr) << name;
        // The stripped state has to be a separate object because the mixed one is shared: the next
        // geometry in the loop and the triangle shape below still need its environment map.
        EXPECT_NE(kept, mixed.Get()) << name << ": a state of its own";
        EXPECT_EQ(NiDynamicEffectState::CountList(kept->GetLightList()), 1u) << name;
        EXPECT_EQ(kept->GetLightList()->m_pkItem, light.Get()) << name;
        EXPECT_EQ(kept->GetEnvironmentMap(), nullptr) << name;
        EXPECT_EQ(geometry->GetMaterialEntry(0).GetStatus(), NiMaterialEntry::STATUS_NO_RECHECK)
            << name << ": its materials are not marked";

        geometry->UpdateEffectsDownward(lightsOnly);
        // Compared by address: a state holding nothing but lights is attached directly, without
        // building a copy.
        EXPECT_EQ(geometry->GetEffectState(), lightsOnly.Get()) << name << ": nothing to strip, the state itself";
        geometry->UpdateEffectsDownward(nullptr);
        EXPECT_EQ(geometry->GetEffectState(), nullptr) << name;
    }

    // Triangle geometry takes the state as it is and marks its materials.
    NiTriShapePtr shape = new NiTriShape(new NiTriShapeData());
    shape->AddMaterial(new test::TestStandardMaterial());
    shape->SetMaterialNeedsUpdate(false);
    shape->UpdateEffectsDownward(mixed);
    EXPECT_EQ(shape->GetEffectState(), mixed.Get());
    EXPECT_EQ(shape->GetMaterialEntry(0).GetStatus(), NiMaterialEntry::STATUS_RECHECK);
}

TEST_F(LinesParticlesTest, ParticleDataStartVolatileAndClampTheirLiveCount)
{
    NiParticlesDataPtr empty = new NiParticlesData();
    EXPECT_EQ(empty->GetConsistency(), NiGeometryData::VOLATILE);
    EXPECT_EQ(empty->GetRadii(), nullptr);
    EXPECT_EQ(empty->GetRotations(), nullptr);

    NiParticlesDataPtr data = ThreeParticles();
    EXPECT_EQ(data->GetConsistency(), NiGeometryData::VOLATILE);
    // Seven exceeds the three particles allocated, so the setter stores 3 instead.
    data->SetActiveVertexCount(7);
    EXPECT_EQ(data->GetActiveVertexCount(), 3) << "never more live particles than particles";
    data->SetActiveVertexCount(2);
    EXPECT_EQ(data->GetActiveVertexCount(), 2);

    NiParticlesPtr particles = new NiParticles(data);
    // Moves the data away from its volatile default, so the check below proves that
    // CalculateConsistency puts it back for particles while leaving the pending vertex change bit
    // set.
    data->SetConsistency(NiGeometryData::STATIC);
    data->MarkAsChanged(NiGeometryData::VERTEX_MASK);
    particles->CalculateConsistency(true);
    EXPECT_EQ(data->GetDirtyFlags(), NiGeometryData::VOLATILE | NiGeometryData::VERTEX_MASK);
}

TEST_F(LinesParticlesTest, RemovingAParticleMovesTheLastLiveOneIntoItsPlace)
{
    NiParticlesDataPtr data = ThreeParticles();
    // Slot 2, the last live one, is copied over slot 0 in every array and the count falls from 3
    // to 2. Order is therefore not kept, and an index held by a caller may name another particle
    // afterwards.
    data->RemoveParticle(0);
    EXPECT_EQ(data->GetActiveVertexCount(), 2);
    EXPECT_EQ(data->GetVertices()[0], NiPoint3(2, 2, 2));
    EXPECT_EQ(data->GetColors()[0], NiColorRGBA(2, 0, 0, 1));
    EXPECT_EQ(data->GetRadii()[0], 12);
    EXPECT_EQ(data->GetSizes()[0], 22);
    EXPECT_EQ(data->GetRotationAngles()[0], 32);

    data->RemoveParticle(1);  // the last live position: only the count drops
    EXPECT_EQ(data->GetActiveVertexCount(), 1);
    // The removed slot keeps its old contents; only the count says that it is no longer live.
    EXPECT_EQ(data->GetVertices()[1], NiPoint3(1, 1, 1));

    // One particle is live, so index 1 lies past the live range and the call changes nothing.
    data->RemoveParticle(1);  // no longer live
    EXPECT_EQ(data->GetActiveVertexCount(), 1);
    data->RemoveParticle(0);
    data->RemoveParticle(0);  // none live: nothing to drop
    EXPECT_EQ(data->GetActiveVertexCount(), 0);
}

TEST_F(LinesParticlesTest, AnOldParticleFileTurnsQuaternionsIntoAnglesAndAxes)
{
    const float s = std::sqrt(0.5f);
    // Stored w first. The angle is 2 * acos(w): w = sqrt(0.5) gives 2 * 45 = 90 degrees, and w = 1
    // gives 0.
    const std::vector<float> rotations = {s, 0, 0, s, 1, 0, 0, 0};  // 90 degrees about z; none
    NifStream stream;
    ASSERT_TRUE(test::LoadBytes(stream, ParticlesFile(NifPackVersion(10, 3, 0, 4), "NiParticlesData", 2, 1, rotations)))
        << stream.GetLastErrorText();
    NiParticlesDataPtr data = NiTypeCastTo<NiParticlesData>(stream.GetTopObjectAt(0));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetRotations(), nullptr) << "converted, then dropped";
    ASSERT_NE(data->GetRotationAngles(), nullptr);
    ASSERT_NE(data->GetRotationAxes(), nullptr);
    EXPECT_NEAR(data->GetRotationAngles()[0], 1.5707963f, 1e-5f);
    EXPECT_NEAR(data->GetRotationAxes()[0].z, 1.0f, 1e-6f);
    EXPECT_EQ(data->GetRotationAngles()[1], 0.0f);
    EXPECT_EQ(data->GetRotationAxes()[1], NiPoint3(0, 0, 0)) << "no rotation: a zero axis";
    EXPECT_EQ(data->GetActiveVertexCount(), 1);
    ASSERT_NE(data->GetRadii(), nullptr) << "radii always exist after a load";
    // The file holds neither radii nor sizes, so both arrays are filled with 1.0, again beyond the
    // live count.
    EXPECT_EQ(data->GetRadii()[1], 1.0f);
    EXPECT_EQ(data->GetSizes()[0], 1.0f);

    // Saved in the newest layout: the filled radii and the angles are written as present.
    NiObjectPtr reloaded = test::RoundTrip(data);
    ASSERT_NE(reloaded, nullptr);
    EXPECT_TRUE(reloaded->IsEqualTo(data));
    EXPECT_NE(static_cast<NiParticlesData*>(reloaded.Get())->GetRotationAxes(), nullptr);

    // From 10.3.0.5 the quaternions stay as they are.
    NifStream current;
    ASSERT_TRUE(test::LoadBytes(current, ParticlesFile(NifPackVersion(10, 3, 0, 5), "NiParticlesData", 2, 2, rotations)))
        << current.GetLastErrorText();
    auto* kept = static_cast<NiParticlesData*>(current.GetTopObjectAt(0));
    ASSERT_NE(kept->GetRotations(), nullptr);
    // Exact comparison works because the floats are read back without any conversion.
    EXPECT_EQ(kept->GetRotations()[0], NiQuaternion(s, 0, 0, s));
    EXPECT_EQ(kept->GetRotationAngles(), nullptr);
}

TEST_F(LinesParticlesTest, AutoNormalParticleFilesLoadAsPlainParticlesAndBadLiveCountsFail)
{
    NifStream stream;
    ASSERT_TRUE(test::LoadBytes(stream, ParticlesFile(NIF_VERSION_CURRENT, "NiAutoNormalParticlesData", 2, 2, {})))
        << stream.GetLastErrorText();
    // The old type name must yield the plain class itself, not a class derived from it.
    EXPECT_TRUE(NiIsExactKindClass<NiParticlesData>(stream.GetTopObjectAt(0)));

    NifStream bad;
    // Three live out of two particles: loading rejects the file, whereas SetActiveVertexCount
    // would clamp the number.
    EXPECT_FALSE(test::LoadBytes(bad, ParticlesFile(NIF_VERSION_CURRENT, "NiParticlesData", 2, 3, {})));
    EXPECT_EQ(bad.GetLastError(), NifStream::NIF_ERROR_MALFORMED);
}

TEST_F(LinesParticlesTest, EachGeometryClassDrawsThroughItsOwnRendererOperation)
{
    test::TestRenderer renderer;
    NiTriShapePtr shape = new NiTriShape(new NiTriShapeData());
    NiTriStripsPtr strips = new NiTriStrips(new NiTriStripsData());
    NiLinesPtr lines = new NiLines(new NiLinesData());
    NiParticlesPtr particles = new NiParticles(new NiParticlesData());
    NiDynamicEffectStatePtr effects = new NiDynamicEffectState();
    // Only the strips receive an effect state; the shape's stays null, which lets the last checks
    // tell the two apart.
    strips->UpdateEffectsDownward(effects);

    shape->RenderImmediate(&renderer);
    strips->RenderImmediate(&renderer);
    lines->Render(&renderer);
    particles->Render(&renderer);
    // Records the geometry in draw order. Even default-constructed data without vertices reaches
    // the renderer.
    EXPECT_EQ(renderer.m_kDrawn, (std::vector<const void*>{shape.Get(), strips.Get(), lines.Get(), particles.Get()}));
    EXPECT_EQ(renderer.CallCount("Do_RenderShape"), 1u);
    EXPECT_EQ(renderer.CallCount("Do_RenderTristrips"), 1u);
    EXPECT_EQ(renderer.CallCount("Do_RenderLines"), 1u);
    EXPECT_EQ(renderer.CallCount("Do_RenderPoints"), 1u);

    // The strips' states were current while they were drawn; RenderShape hands the shape's over.
    renderer.RenderTristrips(strips);
    EXPECT_EQ(renderer.GetCurrentEffectState(), effects.Get());
    // The shape has no effect state, so a null current state shows that the strips' one was
    // replaced rather than left behind.
    renderer.RenderShape(shape);
    EXPECT_EQ(renderer.GetCurrentEffectState(), nullptr);
}
