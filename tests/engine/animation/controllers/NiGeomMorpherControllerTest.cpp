// Morph data and the geometry morpher controller: the rebuild in OnPreDraw (relative base, the 0.001
// weight cut, a geometry the targets cannot cover), name lookup in any case, and the three stream
// forms of the morph data, all loading and saving to the current form.
#include "InterpTestSupport.h"

#include "engine/animation/interpolators/NiFloatInterpolator.h"
#include "engine/animation/controllers/NiGeomMorpherController.h"
#include "engine/animation/controllers/NiMorphData.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/geometry/NiTriShape.h"
#include "engine/main/geometry/NiTriShapeData.h"
#include "engine/main/object/NifStream.h"
#include "engine/system/NiMemObject.h"
#include "support/NifFileBuilder.h"

#include <gtest/gtest.h>

#include <vector>

using test::NifBytes;
using test::NifFileSpec;

namespace {

// A triangle shape of `count` vertices, all at (9, 9, 9).
NiPointer<NiTriShape> Shape(uint16_t count)
{
    // The array comes from the engine's allocator and is handed to the shape data; this function
    // does not free it.
    auto* vertices = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * count));
    for (uint16_t i = 0; i < count; ++i) {
        vertices[i] = NiPoint3(9, 9, 9);
    }
    return NiPointer<NiTriShape>(
        new NiTriShape(new NiTriShapeData(count, vertices, nullptr, nullptr, nullptr, 0, 0, 0, nullptr)));
}

// Relative data of three vertices: "base" and "smile".
NiPointer<NiMorphData> SmileData()
{
    NiPointer<NiMorphData> data(new NiMorphData());
    // Must run before the names and vertices are filled in, since it creates the two targets with
    // three vertices each.
    data->AllocateTargets(2, 3);
    data->SetRelativeTargets(true);
    data->SetTargetName(0, "base");
    data->SetTargetName(1, "smile");
    // The base holds positions and the smile holds offsets, because the targets are relative. At
    // weight 0.5 vertex 2 becomes (2, 1, 0) + 0.5 * (0, 2, 8) = (2, 2, 4).
    for (uint32_t k = 0; k < 3; ++k) {
        data->GetTargetVerts(0)[k] = NiPoint3(float(k), 1, 0);
        data->GetTargetVerts(1)[k] = NiPoint3(0, 2, float(k) * 4);
    }
    return data;
}

// Only target 1 gets an interpolator; target 0 is left with its plain weight. This lets the tests
// see the base weight being overruled while the smile follows its interpolator.
NiPointer<NiGeomMorpherController> Morpher(NiTriShape* shape, NiMorphData* data, float smile)
{
    NiPointer<NiGeomMorpherController> controller(new NiGeomMorpherController());
    controller->AttachMorphData(data, false);
    controller->PutInterpolator(new NiFloatInterpolator(smile), 1);
    controller->SetWeight(0, 0.25f);  // ignored: a relative base always weighs 1
    controller->SetAlwaysUpdate(true);
    controller->SetTarget(shape);
    return controller;
}

} // namespace

// Update takes in the weights and marks the morph as pending; OnPreDraw does the vertex work and
// clears the mark. Code that reads vertices between the two calls still sees the old ones.
TEST(NiGeomMorpherController, RebuildsTheVerticesBeforeDrawing)
{
    // The cut goes by magnitude: 0.0005 and -0.0005 count as 0, while -0.002 is kept and moves the
    // smile backwards, giving y = 1 - 0.004 = 0.996.
    const struct {
        float smile;
        float factor;  // of the smile target in the result
    } cases[] = {{0.5f, 0.5f}, {0.0005f, 0.0f}, {-0.0005f, 0.0f}, {-0.002f, -0.002f}, {1.0f, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.smile);
        NiPointer<NiTriShape> shape = Shape(3);
        NiPointer<NiMorphData> data = SmileData();
        NiPointer<NiGeomMorpherController> controller = Morpher(shape, data, c.smile);
        controller->Update(1.0f);
        EXPECT_TRUE(controller->IsMorphPending());
        EXPECT_EQ(shape->GetModelData()->GetVertices()[0], NiPoint3(9, 9, 9)) << "not before drawing";
        controller->OnPreDraw();
        EXPECT_FALSE(controller->IsMorphPending());
        for (uint32_t k = 0; k < 3; ++k) {
            const NiPoint3 expected(float(k), 1 + c.factor * 2, c.factor * float(k) * 4);
            EXPECT_EQ(shape->GetModelData()->GetVertices()[k], expected) << k;
        }
        // Morpher asked for 0.25, yet the base reads 1 after the rebuild. A smaller base weight
        // would shrink the shape towards the origin.
        EXPECT_EQ(controller->GetWeight(0), 1.0f);
        // The rebuild writes into the existing vertex array, so this mark is how users of the
        // geometry learn that the contents changed.
        EXPECT_NE(shape->GetModelData()->GetChangeMarks() & NiGeometryData::VERTEX_MASK, 0);
        controller->SetTarget(nullptr);
    }

    // More vertices in the geometry than in the targets: left as it is.
    NiPointer<NiTriShape> big = Shape(4);
    // The morph data is passed as a temporary, so the controller's own reference must keep it
    // alive from here on.
    NiPointer<NiGeomMorpherController> controller = Morpher(big, SmileData(), 0.5f);
    controller->Update(1.0f);
    controller->OnPreDraw();
    // Not even the first three vertices may move. Morphing those the targets cover would tear the
    // fourth away from the rest.
    for (uint32_t k = 0; k < 4; ++k) {
        EXPECT_EQ(big->GetModelData()->GetVertices()[k], NiPoint3(9, 9, 9));
    }
    controller->SetTarget(nullptr);
}

TEST(NiGeomMorpherController, NamesTargetsAndBounds)
{
    NiPointer<NiTriShape> shape = Shape(3);
    NiPointer<NiGeomMorpherController> controller = Morpher(shape, SmileData(), 0.5f);
    // The search ignores case, but the name returned by InterpolatorNameAt keeps its stored
    // spelling, "smile".
    EXPECT_EQ(controller->FindInterpolatorIndex("SMILE"), 1);
    EXPECT_EQ(controller->FindInterpolatorIndex("Base"), 0);
    EXPECT_EQ(controller->FindInterpolatorIndex("frown"), NiInterpController::INVALID_INDEX);
    // A null name is answered like an unknown one and needs no check by the caller.
    EXPECT_EQ(controller->FindInterpolatorIndex(nullptr), NiInterpController::INVALID_INDEX);
    EXPECT_EQ(controller->CountInterpolators(), 2);
    EXPECT_STREQ(controller->InterpolatorNameAt(1), "smile");
    EXPECT_TRUE(controller->ChangesVertices());

    controller->RefreshKeyTimeBounds();
    EXPECT_EQ(controller->GetBeginKeyTime(), 0.0f) << "no interpolator has keys";
    EXPECT_EQ(controller->GetEndKeyTime(), 0.0f);

    // A node is no target.
    NiPointer<NiGeomMorpherController> other(new NiGeomMorpherController());
    NiPointer<NiMorphData> data = SmileData();
    other->AttachMorphData(data, false);
    NiPointer<NiNode> node(new NiNode());
    EXPECT_FALSE(other->AcceptsTarget(node));
    // The controller refuses the unsuitable target inside SetTarget and stays without one, so a
    // caller that skips AcceptsTarget does not end up with a node attached.
    other->SetTarget(node);
    EXPECT_EQ(other->GetTarget(), nullptr);
    EXPECT_TRUE(other->AcceptsTarget(shape));
    // OnPreDraw has not run in this test, so the shape's vertices still share the single point (9,
    // 9, 9). A radius above 0 shows that the new bound takes in more than that point.
    controller->UpdateTargetBound();
    EXPECT_GT(shape->GetModelData()->GetBound().GetRadius(), 0.0f);
    controller->SetTarget(nullptr);
}

TEST(NiMorphData, ThreeStreamFormsLoadAndSaveToTheCurrentOne)
{
    // These versions sit at the borders of the forms: keys per target up to the first, name and
    // weight from the second to the third, name alone in the current one.
    const uint32_t versions[] = {NifPackVersion(10, 1, 0, 103), NifPackVersion(10, 1, 0, 104),
                                 NifPackVersion(20, 1, 0, 2), NIF_VERSION_CURRENT};
    for (uint32_t version : versions) {
        SCOPED_TRACE(version);
        NifFileSpec spec;
        spec.version = version;
        spec.types = {"NiMorphData"};
        if (version >= NIF_VERSION_20_1_0_1) {
            spec.strings = {"base", "smile"};
        }
        NifBytes block = spec.NewBlock();
        if (version < NifPackVersion(10, 1, 0, 114)) {
            block.U32(0);  // group id
        }
        block.U32(2).U32(2).U8(1);
        for (uint32_t target = 0; target < 2; ++target) {
            if (version >= NIF_VERSION_10_1_0_104) {
                if (version >= NIF_VERSION_20_1_0_1) {
                    block.U32(target);
                } else {
                    block.Text(target == 0 ? "base" : "smile");
                }
                if (version <= NifPackVersion(20, 1, 0, 2)) {
                    block.F32(target == 0 ? 0.0f : 0.75f);
                }
            } else if (target == 0) {
                block.U32(0);  // no keys
            } else {
                // Two linear keys, value 0 at time 0 and value 1 at time 1. Target 0 has no keys,
                // so the test covers both a target with a legacy interpolator and one without.
                block.U32(2).U32(static_cast<uint32_t>(AnimKeyType::Linear)).F32(0).F32(0).F32(1).F32(1);
            }
            // Two vertices, (1, 2, 3) and (4, 5, target). The last number differs between the
            // targets, so mixed-up vertex arrays would be noticed.
            block.F32(1).F32(2).F32(3).F32(4).F32(5).F32(float(target));
        }
        spec.AddBlock(0, block);
        spec.tops = {0};
        NifStream stream;
        ASSERT_TRUE(test::LoadNif(stream, test::BuildNif(spec))) << stream.GetLastErrorText();
        auto* data = NiTypeCastTo<NiMorphData>(stream.GetTopObjectAt(0));
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->GetNumTargets(), 2u);
        EXPECT_TRUE(data->GetRelativeTargets());
        EXPECT_EQ(data->GetTargetVerts(1)[1], NiPoint3(4, 5, 1));
        if (version < NIF_VERSION_10_1_0_104) {
            // The oldest form stores no names, so loading makes them up from the target's index.
            EXPECT_STREQ(data->GetTargetName(0).CStr(), "MT 0");
            EXPECT_STREQ(data->GetTargetName(1).CStr(), "MT 1");
            EXPECT_EQ(data->GetLegacyInterpolator(0), nullptr);
            ASSERT_NE(data->GetLegacyInterpolator(1), nullptr);
        } else {
            EXPECT_STREQ(data->GetTargetName(1).CStr(), "smile");
            // The current form has no weight field, so the legacy weight reads 0 there instead of
            // the 0.75 written for the middle versions.
            EXPECT_EQ(data->GetLegacyWeight(1), version <= NifPackVersion(20, 1, 0, 2) ? 0.75f : 0.0f);
        }
        const NiObjectPtr reloaded = test::RoundTrip(data);
        ASSERT_NE(reloaded, nullptr);
        // The current form holds neither weights nor keys, so this equality has to hold without
        // them.
        EXPECT_TRUE(reloaded->IsEqualTo(data));
    }

    // Targets that the file cannot hold fail the load.
    NifFileSpec shortFile;
    shortFile.types = {"NiMorphData"};
    // The header announces one target of 1000 vertices, which needs 12000 bytes, but a single
    // float follows. The load has to report malformed data instead of reading past the end.
    shortFile.AddBlock(0, shortFile.NewBlock().U32(1).U32(1000).U8(0).I32(-1).F32(1));
    shortFile.tops = {0};
    NifStream failing;
    EXPECT_FALSE(test::LoadNif(failing, test::BuildNif(shortFile)));
    EXPECT_EQ(failing.GetLastError(), NifStream::NIF_ERROR_MALFORMED);
}

TEST(NiGeomMorpherController, OldFilesHandTheirWeightsAndInterpolatorsToTheController)
{
    // 20.1.0.2: weights stored in the morph data, interpolators in a list of the controller.
    NifFileSpec spec;
    spec.version = NifPackVersion(20, 1, 0, 2);
    spec.types = {"NiGeomMorpherController", "NiMorphData", "NiFloatInterpolator"};
    spec.strings = {"base", "smile"};
    NifBytes controller = spec.NewBlock();
    controller.I32(-1).U16(NiTimeController::DEFAULT_FLAGS).F32(1).F32(0).F32(0).F32(0).I32(-1);
    // The link 1 leads to the morph data. The list then has two entries, one per target: none for
    // the base and block 2 for the smile.
    controller.U16(0).I32(1).U8(0).U32(2).I32(-1).I32(2);
    spec.AddBlock(0, controller);
    NifBytes data = spec.NewBlock();
    // Two relative targets of one vertex. The base is name 0 with weight 0.5 at (0, 0, 0), the
    // smile is name 1 with weight 0.25 at (1, 1, 1).
    data.U32(2).U32(1).U8(1).U32(0).F32(0.5f).F32(0).F32(0).F32(0).U32(1).F32(0.25f).F32(1).F32(1).F32(1);
    spec.AddBlock(1, data);
    spec.AddBlock(2, spec.NewBlock().F32(0.6f).I32(-1));
    spec.tops = {0};
    NifStream stream;
    ASSERT_TRUE(test::LoadNif(stream, test::BuildNif(spec))) << stream.GetLastErrorText();
    auto* loaded = NiTypeCastTo<NiGeomMorpherController>(stream.GetTopObjectAt(0));
    ASSERT_NE(loaded, nullptr);
    // Nothing has been updated or drawn yet, so the base still shows the 0.5 from the file, not
    // the 1 that a rebuild gives a relative base.
    EXPECT_EQ(loaded->GetWeight(0), 0.5f);
    EXPECT_EQ(loaded->GetWeight(1), 0.25f);
    // The empty link keeps its place in the list. Dropping it would move the smile's interpolator
    // to index 0 and let it drive the base.
    EXPECT_EQ(loaded->InterpolatorAt(0), nullptr);
    ASSERT_NE(NiTypeCastTo<NiFloatInterpolator>(loaded->InterpolatorAt(1)), nullptr);

    const NiObjectPtr reloaded = test::RoundTrip(loaded);
    ASSERT_NE(reloaded, nullptr);
    EXPECT_TRUE(reloaded->IsEqualTo(loaded)) << "saved in the current form with the weights";
}
