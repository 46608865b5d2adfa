// The particle blocks on the NIF stream: a whole effect written by the engine and read back, the
// older layouts from hand-made files, and files that must be refused.
#include "ParticleTestSupport.h"

#include "support/NifFileBuilder.h"

#include "engine/main/object/NiCloneContext.h"
#include "engine/main/scene/NiNode.h"
#include "engine/particle/NiPSysAgeDeathModifier.h"
#include "engine/particle/NiPSysBoxEmitter.h"
#include "engine/particle/NiPSysColorModifier.h"
#include "engine/particle/NiPSysCylinderEmitter.h"
#include "engine/particle/NiPSysGrowFadeModifier.h"
#include "engine/particle/NiPSysPositionModifier.h"
#include "engine/particle/NiPSysResetOnLoopCtlr.h"
#include "engine/particle/NiPSysRotationModifier.h"
#include "engine/particle/NiPSysSpawnModifier.h"
#include "engine/particle/NiPSysSphereEmitter.h"
#include "engine/particle/NiPSysUpdateCtlr.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Expects the particle system as first child of a top node, the layout the effect tests rely on.
// Yields null if the top object is no node or the child is of another class.
NiParticleSystem* SystemOf(NiObject* top)
{
    auto* node = NiTypeCastTo<NiNode>(top);
    return node ? NiTypeCastTo<NiParticleSystem>(node->GetAt(0)) : nullptr;
}

} // namespace

// Equal contents alone do not show where a link leads, so after the comparisons the links are
// checked by identity: they have to reach objects of the loaded tree, not those of the effect that
// was written.
TEST(NiParticleStream, AnEffectWrittenByTheEngineReadsBackEqual)
{
    NiPointer<NiNode> effect = test::MakeParticleEffect();
    NifStream stream;
    ASSERT_TRUE(test::LoadNif(stream, test::SaveNif(effect))) << stream.GetLastErrorText();
    NiObjectPtr loaded = stream.GetTopObjectAt(0);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->IsEqualTo(effect));
    NiParticleSystem* system = SystemOf(loaded);
    ASSERT_TRUE(system);
    EXPECT_TRUE(system->IsEqualTo(SystemOf(effect)));
    EXPECT_TRUE(system->GetPSysData()->IsEqualTo(SystemOf(effect)->GetPSysData()));

    ASSERT_EQ(system->GetModifierCount(), 7u);
    const char* order[] = {"box", "age", "grow", "color", "spin", "spawn", "move"};
    for (uint32_t i = 0; i < 7; ++i) {
        EXPECT_STREQ(system->GetModifierAt(i)->GetName().CStr(), order[i]);
        // Each modifier's link back to its system has to be restored along with the list itself.
        EXPECT_EQ(system->GetModifierAt(i)->GetSystem(), system);
    }
    auto* box = NiTypeCastTo<NiPSysBoxEmitter>(system->GetModifierAt(0));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->GetEmitterObj(), loaded.Get()) << "the plain link reaches the loaded node";
    auto* ageDeath = NiTypeCastTo<NiPSysAgeDeathModifier>(system->GetModifierAt(1));
    ASSERT_TRUE(ageDeath);
    // The link goes from position 1 to position 5, so it points at a modifier that comes later in
    // the list.
    EXPECT_EQ(ageDeath->GetSpawnModifier(), system->GetModifierAt(5));
    EXPECT_NE(system->GetController(NiPSysUpdateCtlr::ms_kRTTI), nullptr);
    // The update controller comes second, behind the reset controller. Loading must keep this
    // order.
    EXPECT_EQ(system->GetControllers()->GetNext()->GetType(), &NiPSysUpdateCtlr::ms_kRTTI) << "still last";
    EXPECT_FALSE(system->GetModifierAt(6)->GetActive());
    EXPECT_EQ(system->GetPSysData()->GetParticleInfo()[1].m_usCode, 77);

    // A difference in a live particle's record makes the data unequal.
    system->GetPSysData()->GetParticleInfo()[1].m_usCode = 78;
    EXPECT_FALSE(system->GetPSysData()->IsEqualTo(SystemOf(effect)->GetPSysData()));
}

// Links that stay inside the copied tree have to lead to the copies: the emitter object is the
// copied node and the spawn modifier the copied one. Colour data are the exception, and the last
// check compares the pointers to show that both trees use one object.
TEST(NiParticleStream, CopiesOfTheEffectAreEqualAndLinkTheirOwnObjects)
{
    NiPointer<NiNode> effect = test::MakeParticleEffect();
    NiCloneContext context;
    context.m_uiCopyType = NiCloneContext::COPY_EXACT;
    NiObjectPtr copy = effect->CloneWith(context);
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->IsEqualTo(effect));
    NiParticleSystem* system = SystemOf(copy);
    auto* box = NiTypeCastTo<NiPSysBoxEmitter>(system->GetModifierAt(0));
    EXPECT_EQ(box->GetEmitterObj(), copy.Get());
    auto* ageDeath = NiTypeCastTo<NiPSysAgeDeathModifier>(system->GetModifierAt(1));
    EXPECT_EQ(ageDeath->GetSpawnModifier(), system->GetModifierAt(5));
    auto* color = NiTypeCastTo<NiPSysColorModifier>(system->GetModifierAt(3));
    EXPECT_EQ(color->GetColorData(),
              NiTypeCastTo<NiPSysColorModifier>(SystemOf(effect)->GetModifierAt(3))->GetColorData())
        << "colour data are shared";
}

TEST(NiParticleStream, DebugStringsUseTheirLabels)
{
    NiPointer<NiNode> effect = test::MakeParticleEffect();
    const std::vector<std::string> lines = test::DebugLines(SystemOf(effect));
    for (const char* line : {"--- NiParticleSystem ---", "World Space = true", "Name = box", "Order = 0",
                             "Active = true", "Speed = 2", "Radius Variation = 0.25", "Width = 1", "Height = 2",
                             "Depth = 3", "Emitter Object = effect", "Spawn on Death = true", "Spawn Modifier = spawn",
                             "Num Spawn Generations = 1", "Max Num to Spawn = 3", "Spawn Dir Chaos = 0.25",
                             "Grow Time = 0.5", "Fade Generation = 1", "--- NiColorData ---",
                             "Initial Rotation Speed = 3", "Random Rot Speed Sign = true",
                             "Initial Axis = (0,1,0)", "--- NiPSysPositionModifier ---"}) {
        EXPECT_TRUE(test::HasLine(lines, line)) << line;
    }
    const std::vector<std::string> dataLines = test::DebugLines(SystemOf(effect)->GetPSysData());
    // The effect keeps one particle that is added but not committed, starting at index 3, so these
    // two fields show values other than 0.
    EXPECT_TRUE(test::HasLine(dataLines, "NumAddedParticles = 1"));
    EXPECT_TRUE(test::HasLine(dataLines, "AddedParticlesBase = 3"));
    const std::vector<std::string> controllerLines = test::DebugLines(SystemOf(effect)->GetControllers());
    EXPECT_TRUE(test::HasLine(controllerLines, "--- NiPSysResetOnLoopCtlr ---"));
}

// --- hand-made blocks of older files ---

namespace {

// The NiParticlesData and NiPSysData parts after the geometry data; `records` in the file's layout.
struct PSysDataBlock {
    uint16_t count = 2;
    // Live particles, which may be fewer than the slots in count. The arrays in the block are
    // sized by count, not by this field.
    uint16_t active = 2;
    bool angles = false;
    // Raw bytes, so a test can supply fewer records than count promises. Their layout has to suit
    // the version passed to Write.
    std::vector<uint8_t> records;  // built by the test
    uint16_t added = 0;
    // First index of the added particles. With a count of 2 and none added, 2 is just past the end
    // and still valid.
    uint16_t base = 2;
    bool positions = true;
    // Lets a block keep its vertex count while it leaves out the positions.
    bool normals = false;

    // Writes the fields in file order, since the reader has no names to go by: one byte too many
    // or too few shifts everything after it. Each version test switches on a field that older
    // files do not have.
    void Write(test::NifBytes& out, uint32_t version) const
    {
        test::GeometryDataFields fields;
        fields.count = count;
        if (positions) {
            fields.positions.assign(3u * count, 0.0f);
        }
        if (normals) {
            fields.normals.assign(3u * count, 0.0f);
        }
        fields.Write(out, version);
        out.U8(0).U16(active).U8(0).U8(0);  // no radii, no sizes, no quaternions
        if (version >= NifPackVersion(10, 3, 0, 5)) {
            out.U8(angles ? 1 : 0);
            for (uint16_t i = 0; angles && i < count; ++i) {
                out.F32(0.5f);
            }
            out.U8(0);  // no axes
        }
        out.Bytes(records);
        if (version >= NifPackVersion(20, 0, 0, 2)) {
            out.U8(0);
        }
        out.U16(added).U16(base);
    }
};

// Builds records of 28 bytes, or 40 with the obsolete vector. Velocity x, generation and code
// differ from record to record, so reading at a wrong stride shows in the second one.
std::vector<uint8_t> Records(uint16_t count, bool obsoleteVector)
{
    test::NifBytes out;
    for (uint16_t i = 0; i < count; ++i) {
        out.F32(1.0f + i).F32(2.0f).F32(3.0f);
        if (obsoleteVector) {
            // A value that no other field has: if the reader did not skip these three floats, the
            // age would come out as 9 instead of 0.5.
            out.F32(9.0f).F32(9.0f).F32(9.0f);
        }
        out.F32(0.5f).F32(2.0f).F32(0.25f).U16(static_cast<uint16_t>(i)).U16(static_cast<uint16_t>(70 + i));
    }
    return out.Data();
}

} // namespace

TEST(NiParticleStream, OldDataSkipTheObsoleteVector)
{
    constexpr uint32_t version = NifPackVersion(10, 2, 0, 0);
    PSysDataBlock block;
    block.records = Records(2, true);
    NifStream stream;
    ASSERT_TRUE(test::LoadNif(stream, test::OneBlockFile(version, "NiPSysData", [&](test::NifBytes& out) {
        block.Write(out, version);
    }))) << stream.GetLastErrorText();
    auto* data = NiTypeCastTo<NiPSysData>(stream.GetTopObjectAt(0));
    ASSERT_TRUE(data);
    for (uint16_t i = 0; i < 2; ++i) {
        const NiParticleInfo& info = data->GetParticleInfo()[i];
        EXPECT_EQ(info.m_kVelocity, NiPoint3(1.0f + i, 2.0f, 3.0f));
        EXPECT_EQ(info.m_fAge, 0.5f);
        EXPECT_EQ(info.m_fLifeSpan, 2.0f);
        EXPECT_EQ(info.m_fLastUpdate, 0.25f);
        EXPECT_EQ(info.m_usGeneration, i);
        EXPECT_EQ(info.m_usCode, 70 + i);
    }
    // The file has no rotation angles, so no array of speeds may be made up for it.
    EXPECT_EQ(data->GetRotationSpeeds(), nullptr);
}

// Angles without speeds would leave the data half filled, so loading has to create the speed array
// and zero it. No modifier is present here that could supply another value.
TEST(NiParticleStream, DataWithAnglesBeforeRotationSpeedsGetZeroSpeeds)
{
    constexpr uint32_t version = NifPackVersion(20, 0, 0, 1);
    PSysDataBlock block;
    block.angles = true;
    block.records = Records(2, false);
    NifStream stream;
    ASSERT_TRUE(test::LoadNif(stream, test::OneBlockFile(version, "NiPSysData", [&](test::NifBytes& out) {
        block.Write(out, version);
    }))) << stream.GetLastErrorText();
    auto* data = NiTypeCastTo<NiPSysData>(stream.GetTopObjectAt(0));
    ASSERT_TRUE(data);
    ASSERT_NE(data->GetRotationSpeeds(), nullptr);
    EXPECT_EQ(data->GetRotationSpeeds()[1], 0.0f);
}

// The numbers run from 1 to 11 with few gaps, so a reader that expected a radius variation after
// the radius would take the 9 for it and get each later field wrong.
TEST(NiParticleStream, EmittersBeforeRadiusVariationKeepItsDefault)
{
    constexpr uint32_t version = NifPackVersion(10, 3, 0, 1);
    NifStream stream;
    ASSERT_TRUE(test::LoadNif(stream, test::OneBlockFile(version, "NiPSysSphereEmitter", [&](test::NifBytes& out) {
        out.Text("ball").U32(7).I32(-1).U8(1);                          // modifier
        out.F32(1).F32(2).F32(3).F32(4).F32(5).F32(6);                  // speed .. planar variation
        out.F32(0.1f).F32(0.2f).F32(0.3f).F32(0.4f).F32(8.0f);          // colour, radius
        out.F32(9.0f).F32(10.0f);                                       // life span, variation
        out.I32(-1).F32(11.0f);                                         // no emitter object, radius
    }))) << stream.GetLastErrorText();
    auto* sphere = NiTypeCastTo<NiPSysSphereEmitter>(stream.GetTopObjectAt(0));
    ASSERT_TRUE(sphere);
    EXPECT_STREQ(sphere->GetName().CStr(), "ball");
    EXPECT_EQ(sphere->GetOrder(), 7u);
    EXPECT_EQ(sphere->GetPlanarAngleVar(), 6.0f);
    EXPECT_EQ(sphere->GetInitialColor(), NiColorRGBA(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(sphere->GetInitialRadius(), 8.0f);
    EXPECT_EQ(sphere->GetRadiusVar(), 0.0f);
    EXPECT_EQ(sphere->GetLifeSpan(), 9.0f);
    EXPECT_EQ(sphere->GetLifeSpanVar(), 10.0f);
    EXPECT_EQ(sphere->GetEmitterObj(), nullptr);
    EXPECT_EQ(sphere->GetEmitterRadius(), 11.0f);
}

namespace {

// A particle system block of a file before 20.1.0.1 (names in place), linking `data` and `modifiers`.
void WriteSystemBlock(test::NifBytes& out, int32_t data, const std::vector<int32_t>& modifiers)
{
    // Links are block indices, and -1 stands for none. The counts of extra data and properties are
    // 0, so no links follow them.
    out.Text("old").U32(0).I32(-1);  // name, no extra data, no controller
    out.U16(0).F32(0).F32(0).F32(0);  // flags, translation
    // The rotation is written as the nine numbers of an identity matrix.
    for (float f : {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f}) {
        out.F32(f);
    }
    out.F32(1.0f).U32(0).I32(-1);  // scale, no properties, no collision object
    out.I32(data).I32(-1).U8(0);   // data, no skin, no shader
    // The world space flag, then the number of modifier links. Null links are included in that
    // number.
    out.U8(1).U32(static_cast<uint32_t>(modifiers.size()));
    for (int32_t link : modifiers) {
        out.I32(link);
    }
}

} // namespace

// The speeds depend on two blocks. The file's data have angles but no speeds, and the value 2.5 is
// in the modifier, which can reach the data only through its system. It can therefore be filled in
// only once the links between the blocks are resolved.
TEST(NiParticleStream, OldRotationModifiersKeepDefaultsAndSetSpeedsAfterLinking)
{
    constexpr uint32_t version = NifPackVersion(20, 0, 0, 1);
    test::NifFileSpec spec;
    spec.version = version;
    spec.types = {"NiParticleSystem", "NiPSysData", "NiPSysRotationModifier"};
    test::NifBytes system = spec.NewBlock();
    // Links to block 1 for the data and to block 2 for the modifier, both of which come later in
    // the file. The -1 in front checks that a null link does not end the list or take a place in
    // it.
    WriteSystemBlock(system, 1, {-1, 2});
    spec.AddBlock(0, system);
    PSysDataBlock block;
    block.angles = true;
    block.records = Records(2, false);
    test::NifBytes data = spec.NewBlock();
    block.Write(data, version);
    spec.AddBlock(1, data);
    test::NifBytes rotation = spec.NewBlock();
    // Name, order 3, the link back to the system in block 0, and the active flag.
    rotation.Text("spin").U32(3).I32(0).U8(1);
    rotation.F32(2.5f).U8(0).F32(0.0f).F32(0.0f).F32(1.0f);  // speed, fixed axis +z
    spec.AddBlock(2, rotation);
    spec.tops = {0};

    NifStream stream;
    ASSERT_TRUE(test::LoadNif(stream, test::BuildNif(spec))) << stream.GetLastErrorText();
    auto* loaded = NiTypeCastTo<NiParticleSystem>(stream.GetTopObjectAt(0));
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->GetModifierCount(), 1u) << "the null modifier link is skipped";
    auto* modifier = NiTypeCastTo<NiPSysRotationModifier>(loaded->GetModifierAt(0));
    ASSERT_TRUE(modifier);
    EXPECT_EQ(modifier->GetInitialRotSpeed(), 2.5f);
    EXPECT_EQ(modifier->GetInitialRotSpeedVar(), 0.0f);
    EXPECT_EQ(modifier->GetInitialRotAngle(), 0.0f);
    EXPECT_FALSE(modifier->GetRandomRotSpeedSign());
    EXPECT_FALSE(modifier->GetRandomInitialAxis());
    EXPECT_EQ(modifier->GetInitialAxis(), NiPoint3(0.0f, 0.0f, 1.0f));
    const float* speeds = loaded->GetPSysData()->GetRotationSpeeds();
    ASSERT_NE(speeds, nullptr);
    // Both live particles get the modifier's speed in place of the zeros that data get without
    // such a modifier.
    EXPECT_EQ(speeds[0], 2.5f);
    EXPECT_EQ(speeds[1], 2.5f);
}

// Each row breaks one rule in a file that is otherwise well formed. The error code is the same for
// all of them, so the reason text is compared too; without it a case could pass by being refused
// for something else.
TEST(NiParticleStream, MalformedBlocksAreRefused)
{
    constexpr uint32_t version = NifPackVersion(20, 0, 0, 1);
    struct Case {
        const char* what;
        uint16_t count;
        size_t recordsKept;  // records actually in the block
        // In the third row 2 added particles starting at index 1 would end at 3, past the 2 slots.
        uint16_t added, base;
        // The row with {1} links block 1, the particle data, where a modifier is expected.
        std::vector<int32_t> modifiers;
        const char* reason;
        // These two come last and have defaults, so rows that do not concern them can leave them
        // out.
        uint16_t active = 0;
        bool positions = true;
    };
    const Case cases[] = {
        {"truncated info records", 2, 1, 0, 2, {}, "a count of 2 does not fit"},
        {"a count past the block", 4000, 0, 0, 2, {}, "a count of 4000 does not fit"},
        {"added particles past the arrays", 2, 2, 2, 1, {}, "added particles reach past"},
        {"a modifier link to another class", 2, 2, 0, 2, {1}, "not a particle modifier"},
        // Base and count fit, but the commit adds to the live ones: 6 live + 1 would make 7 of 6.
        {"live and added particles past the arrays", 6, 6, 1, 3, {}, "added particles reach past", 6},
        // The count stays without the positions every particle needs (normals present, positions not).
        {"particles without positions", 2, 2, 0, 2, {}, "particles without positions", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::NifFileSpec spec;
        spec.version = version;
        spec.types = {"NiParticleSystem", "NiPSysData"};
        test::NifBytes system = spec.NewBlock();
        WriteSystemBlock(system, 1, c.modifiers);
        spec.AddBlock(0, system);
        PSysDataBlock block;
        block.count = c.count;
        block.active = c.active;
        block.positions = c.positions;
        // The normals take over when the positions are left out, so the geometry part still has an
        // array to go with its count.
        block.normals = !c.positions;
        // Only the records are cut short. Positions are still written for the full count, even for
        // 4000, so the block runs out at the records and not earlier.
        block.records = Records(static_cast<uint16_t>(c.recordsKept), false);
        block.added = c.added;
        block.base = c.base;
        test::NifBytes data = spec.NewBlock();
        block.Write(data, version);
        spec.AddBlock(1, data);
        spec.tops = {0};
        NifStream stream;
        EXPECT_FALSE(test::LoadNif(stream, test::BuildNif(spec)));
        EXPECT_EQ(stream.GetLastError(), NifStream::NIF_ERROR_MALFORMED);
        EXPECT_NE(std::string(stream.GetLastErrorText()).find(c.reason), std::string::npos)
            << stream.GetLastErrorText();
    }
}
